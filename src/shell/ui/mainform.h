#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "shell/backup.h"
#include "shell/menumap.h"

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class TF_Login;
class TF_Skin;

// The main window: the top bar, the seven menu groups of the left bar with their panels
// of picture buttons, the status bar, the timers and the exit.  Every button is dispatched
// through the menu map.
class QStackedLayout;

class TF_MainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TF_MainForm(QWidget* parent = nullptr);
  ~TF_MainForm() override;

  // First show: title, skin, the first login, the status bar and the start timer.
  // False when the login was left without signing in (the program then ends).
  bool FormShow();
  // The steps after the first login: the first group, settings, set-dependent steps, and
  // the window shown maximized.
  void FormActivate();
  // FormShow and, after a sign-in, FormActivate.  False when the program must end.
  bool startUp();

  // Once, 200 ms after the first show: the tip of the day and today's reminders.
  void Timer1Timer();
  // Every configured number of hours while the timed backup is on.  A failure is logged and
  // told once in the status bar (RzStatusPane_Backup) until a backup succeeds again.
  void TimerBackUpTimer();
  // Every minute: this program's presence row in the set in use is refreshed.
  void TimerPresenceTimer();

  // The click of a button of the map (by its objectName).
  void dispatch(const QString& buttonName);
  // Shows one menu group's panel and lays it out for the current settings.
  void showGroup(shell::MenuGroup group);
  // The re-login from the top bar (or from the screen `caller`): once signed in, the kept
  // screens other than `caller` are closed as after a restore.
  void relogin(const QWidget* caller = nullptr);
  // After a restore of the set in use: every kept screen (other than `caller`) is closed
  // and freed, so none goes on showing or writing what was there before; the next use
  // builds it again on the restored set.
  void closeScreensAfterRestore(const QWidget* caller);
  // One backup of the signed-in set by the timed and exit rules.
  shell::BackupResult backupDatabase();

  // The screen object kept for a class (nullptr before its first use).
  QDialog* keptScreen(const QString& className) const;
  // The panel shown now.
  shell::MenuGroup currentGroup() const { return currentGroup_; }
  QTimer* timer1() const { return Timer1_; }
  QTimer* timerBackUp() const { return TimerBackUp_; }
  QTimer* timerPresence() const { return TimerPresence_; }
  TF_Skin* skin() const { return skin_; }
  // True once the program was told to end (login left, or exit confirmed).
  bool applicationEnded() const { return appEnded_; }
  const QString& appClosing() const { return appClosing_; }

 signals:
  // The program must end now.
  void endApplication();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildTopBar(QWidget* host);
  void buildLeftBar(QWidget* host);
  void buildPanels(QWidget* host);
  QFrame* buildPanel(shell::MenuGroup group, const QSize& picture, const std::vector<std::vector<QString>>& rows);
  QToolButton* makePictureButton(const QString& name, QWidget* parent);
  // Places the shown buttons of a group's picture, row by row.
  void layoutPanel(shell::MenuGroup group);
  void openScreen(const shell::MenuEntry& entry, bool afterHandOver = false);
  void runHandOvers(const shell::MenuEntry& entry);
  // Shows a screen modally; a document screen opened from the menu starts a fresh document.
  void showScreen(QDialog* screen, bool afterHandOver);
  // The steps that depend on the account set: title, the stock rows of the balancing
  // goods and the backup timer.
  void runAccountSetSteps();
  // The operator's lines a desk of his left unsaved (shell::leftlines): kept or dropped.
  void offerLeftLines();
  void armBackupTimer(bool stopWhenOff);
  void refreshTitle();  // the brand, the company's short name and the version
  void writeStatusPanes();
  void endProgram();
  // Opens a help page beside the program (or in the data root), or says why it cannot.
  void openHelpPage(const QString& fileName);

  QHash<QString, QPointer<QDialog>> kept_;
  QHash<QString, QWidget*> buttons_;
  QHash<shell::MenuGroup, QFrame*> panels_;
  // One panel shown at a time; the stack is as large as its largest panel whatever is shown,
  // so switching groups never changes the window's size.
  QStackedLayout* panelStack_ = nullptr;
  QHash<shell::MenuGroup, std::vector<QStringList>> panelRows_;
  QPointer<TF_Login> reloginForm_;
  TF_Skin* skin_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QTimer* TimerBackUp_ = nullptr;
  QTimer* TimerPresence_ = nullptr;
  QLabel* paneRj_ = nullptr;
  QLabel* paneAdmin_ = nullptr;
  QLabel* paneLoginTime_ = nullptr;
  QLabel* paneOthers_ = nullptr;
  QLabel* paneBtns_ = nullptr;
  QLabel* paneBackup_ = nullptr;
  shell::TimedBackupNotice backupNotice_;
  shell::MenuGroup currentGroup_ = shell::MenuGroup::Inbound;
  QString appClosing_;
  bool appEnded_ = false;
};
