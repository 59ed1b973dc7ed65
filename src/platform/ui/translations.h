#pragma once

// Qt's own dialogs (file choosers, the print preview, the standard buttons) speak the
// program's language: Qt's Chinese translation is loaded at start.
namespace platform {

// Loads Qt's zh_CN translation from Qt's translations folder and installs it in the
// application; false when the translation is not installed (the dialogs then stay in
// English, everything else works).
bool installQtTranslations();

}  // namespace platform
