// A bare Qt window with the widget kinds of the main window and nothing in them: a menu bar with
// three menus and a submenu, two rule frames, an empty tree, headings, an empty list in a fixed
// font, a bold total, three buttons and a status bar with two panels and a clock timer. What the
// program's start-up is measured against.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));

    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Revert"));
    file->addAction(QStringLiteral("&Save"))->setShortcut(QKeySequence::Save);
    file->addSeparator();
    file->addAction(QStringLiteral("&Print..."));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"))->setShortcut(QKeySequence::Quit);
    QMenu *edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Settings..."));
    edit->addAction(QStringLiteral("&Employee information..."));
    QMenu *help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    QMenu *web = help->addMenu(QStringLiteral("On the &web"));
    web->addAction(QStringLiteral("Product page"));
    web->addAction(QStringLiteral("Other programs"));
    help->addSeparator();
    help->addAction(QStringLiteral("&About..."));

    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    for (const int top : { 2, 4 }) {
        auto *line = new QFrame(client);
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        line->setBackgroundRole(top == 2 ? QPalette::Dark : QPalette::Base);
        line->setGeometry(0, top, 640, 1);
    }
    auto *tree = new QTreeWidget(client);
    tree->setHeaderHidden(true);
    tree->setGeometry(8, 16, 160, 290);
    int x = 180;
    for (const char *heading : { "date", "km", "route" }) {
        (new QLabel(QString::fromLatin1(heading), client))->setGeometry(x, 16, 100, 16);
        x += 110;
    }
    auto *list = new QListWidget(client);
    QFont fixed(QStringLiteral("Courier New"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    list->setFont(fixed);
    list->setUniformItemSizes(true);
    list->setGeometry(180, 34, 450, 260);
    auto *total = new QLabel(QStringLiteral("Total:"), client);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    total->setGeometry(180, 298, 300, 16);
    x = 380;
    for (const char *caption : { "Delete", "Edit...", "Add..." }) {
        (new QPushButton(QString::fromLatin1(caption), client))->setGeometry(x, 318, 80, 24);
        x += 86;
    }
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(QStringLiteral("00:00:00"), window.statusBar());
        panel->setContentsMargins(6, 0, 6, 0);
        window.statusBar()->addPermanentWidget(panel);
    }
    QTimer clock;
    clock.start(1000);

    window.resize(648, 400);
    window.show();
    return QApplication::exec();
}
