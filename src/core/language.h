#pragma once

// The languages the program runs in; the user chooses one in the settings dialog.
enum class Language { English, Swedish };
