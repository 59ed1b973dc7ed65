#pragma once

// Qt's own dialogs (file choosers, the print preview, the standard buttons) speak the
// program's language: Qt's Chinese translation is loaded at start.
class QLocale;

namespace platform {

// The program's locale, Chinese (China), whatever the system's is.
const QLocale& programLocale();

// Makes the program's locale the default of every widget, then loads Qt's zh_CN translation
// from Qt's translations folder and installs it in the application; false when the
// translation is not installed (the dialogs then stay in English, everything else works).
bool installQtTranslations();

}  // namespace platform
