#pragma once

class Preferences;

// Shows every message box of the program as a real QMessageBox with the program's title, its
// buttons in the language the preferences hold when the box opens. The preferences must outlive
// the handler.
void installWidgetMessages(const Preferences &preferences);
