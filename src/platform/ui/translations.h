#pragma once

// Qt's own dialogs (file choosers, the print preview, the standard buttons) speak the
// program's language: Qt's Chinese translation is loaded at start.
class QLocale;
class QString;

namespace platform {

// The program's locale, Chinese (China), whatever the system's is.
const QLocale& programLocale();

// The folder beside the program that holds the copy of Qt's Chinese catalogue the build
// ships (translations/qtbase_zh_CN.qm).
QString shippedQtTranslationsDir();

// Makes the program's locale the default of every widget, then loads Qt's zh_CN translation
// from Qt's translations folder, or else the copy shipped beside the program, and installs it
// in the application; false, with a warning on the error output, when neither is there (the
// dialogs then stay in English, everything else works).
bool installQtTranslations();

}  // namespace platform
