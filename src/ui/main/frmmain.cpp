/*
 * Gives the main window its object name, title and starting size.
 */
#include "ui/main/frmmain.h"

#include "app/module1.h"

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Module1::programTitle());
    resize(648, 354);
}
