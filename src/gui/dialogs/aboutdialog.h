#pragma once

#include <QDialog>

#include <array>

class LinkLabel;
class Preferences;
class QLabel;
class QPixmap;
class QPushButton;

// The program's name, version and a link to its web page.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(const Preferences &preferences, QWidget *parent = nullptr);

    // "Version 1.3", a line break, "Build #24".
    static QString versionText(int major, int minor, int revision);

    // The program's 32-pixel icon for a screen of that scale, drawn from the image made for the
    // nearest size rather than a scaled-up small one.
    static QPixmap iconPixmap(qreal devicePixelRatio);

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyTitle();
    void showIcons();
    void openProductPage();

    const Preferences &m_preferences;
    LinkLabel *m_linkLabel;
    QPushButton *m_okButton;
    std::array<QLabel *, 2> m_iconLabels {};
};
