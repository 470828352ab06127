#pragma once

// Shows every message box of the program as a real QMessageBox with the program's title.
void installWidgetMessages();
