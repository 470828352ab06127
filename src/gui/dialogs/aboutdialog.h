#pragma once

#include <QDialog>

class LinkLabel;
class Preferences;
class QPushButton;

// The program's name, version and a link to its web page.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(const Preferences &preferences, QWidget *parent = nullptr);

    // "Version 1.3", a line break, "Build #24".
    static QString versionText(int major, int minor, int revision);

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyTitle();
    void openProductPage();

    const Preferences &m_preferences;
    LinkLabel *m_linkLabel;
    QPushButton *m_okButton;
};
