#pragma once

#include <QDialog>

class Preferences;
class QLabel;
class QPushButton;

// The program's name, version and a link to its web page.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(const Preferences &preferences, QWidget *parent = nullptr);

    // "Version 1.3", a line break, "Build #24".
    static QString versionText(int major, int minor, int revision);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyTitle();
    void setLinkUnderlined(bool underlined);
    void openProductPage();

    const Preferences &m_preferences;
    QLabel *m_link;
    QPushButton *m_ok;
};
