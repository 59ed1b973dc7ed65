#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "core/ui/adminui.h"

class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class TF_MainForm;

// Shared pieces of the backup, account-set, maintenance and reminder screens.
namespace maintui {

// The configured font size (fontSize of the login state).
void applyFontSize(QWidget* screen);
// The standard child-screen place, when the main window has computed it.
using adminui::applyFormBounds;

// A push button that never becomes the dialog's default (F5 and Esc drive the screens).
using adminui::button;

// The row of a small dialog's "确定(F5)" (btnOK) and "取消(Esc)" (btnCancel), at its right.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel);

// Two radio buttons side by side that exclude each other, whatever else the parent holds.
QHBoxLayout* radioPair(QWidget* parent, QRadioButton** first, const QString& firstText, const QString& firstName,
                       QRadioButton** second, const QString& secondText, const QString& secondName);

// The main window a screen was opened from (nullptr when it was opened on its own).
TF_MainForm* mainForm(const QWidget* screen);

// Arms the main window's timed backup from the signed-in settings (or stops it).
void armBackupTimer(const QWidget* screen);

// After a restore of the set in use: the main window closes the screens it kept.
void closeScreensAfterRestore(const QWidget* screen);

// The platform's folder and file choices; tests answer them instead.
enum class ChoiceKind { Folder, OpenFile };
using ChoiceHook = std::function<QString(ChoiceKind kind, const QString& title, const QString& filter)>;
// Returns the previous hook; an empty hook restores the real dialogs.
ChoiceHook setChoiceHook(ChoiceHook hook);
// "" when cancelled.
QString chooseFolder(QWidget* parent, const QString& title);
// `folder`: where the dialog opens ("" the last place).
QString chooseOpenFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder = {});

// Drops the keystrokes of the characters ! " % & ' , = ? [ \ ] ^ @ typed into the box.
void dropSymbolKeys(QLineEdit* box);

// The progress display of the backup screens: every 100 ms the bar gains 20 until it
// reaches 100.  The copy itself is finished before the first tick.
class ProgressTicker : public QObject {
  Q_OBJECT
 public:
  ProgressTicker(QTimer* timer, QObject* parent);
  void start(QProgressBar* bar);
  void tick();
  // The work failed: the bar goes back to empty at once, so a failure never shows as a
  // full bar behind its message.
  void fail();

 private:
  QTimer* timer_;
  QProgressBar* bar_ = nullptr;
};

}  // namespace maintui
