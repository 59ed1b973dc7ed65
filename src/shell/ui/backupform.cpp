/*
 * Runs the backup and restore dialog: one page writes a backup and stores the backup settings, the
 * other replaces the current account set from a file. Each show reloads the settings into the
 * controls; the OK button and F5 then act on the page in front. A backup goes from the checks
 * through the file and the settings row to the login state and the timer, and old files are purged
 * last. Failures come back as result objects or SqlError and end in a message, with the dialog
 * still open.
 */
#include "shell/ui/backupform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "db/database.h"
#include "platform/files.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "shell/accountsetadmin.h"
#include "shell/backup.h"
#include "shell/datafiles.h"
#include "shell/restore.h"
#include "shell/ui/maintui.h"

namespace {

QString noteText() {
  return QString(10, QLatin1Char(' ')) +
         QStringLiteral("自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开到第一次关闭)。比如设置为“每隔1小时备份一次”，"
                        "那么软件打开后开始计时，计够一个小时，就会自动备份一次数据。如果中间重新打开软件，将会重新从零开始计时。");
}

}  // namespace

TF_Backup::TF_Backup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Backup"));
  setWindowTitle(QStringLiteral("备份/恢复数据库"));
  maintui::applyFontSize(this);
  auto* layout = new QVBoxLayout(this);

  cxPage_ = new QTabWidget(this);
  cxPage_->setObjectName(QStringLiteral("cxPage"));
  layout->addWidget(cxPage_);

  // Page "备份数据".
  cxTab1_ = new QWidget;
  cxTab1_->setObjectName(QStringLiteral("cxTab1"));
  auto* g1 = new QGridLayout(cxTab1_);
  g1->addWidget(new QLabel(QStringLiteral("备份路径："), cxTab1_), 0, 0);
  tPath_ = new QLineEdit(cxTab1_);
  tPath_->setObjectName(QStringLiteral("tPath"));
  g1->addWidget(tPath_, 0, 1, 1, 4);
  btnBack_ = new QToolButton(cxTab1_);
  btnBack_->setObjectName(QStringLiteral("btnBack"));
  btnBack_->setText(QStringLiteral("..."));
  g1->addWidget(btnBack_, 0, 5);
  chkAuto_ = new QCheckBox(QStringLiteral("自动备份"), cxTab1_);
  chkAuto_->setObjectName(QStringLiteral("chkAuto"));
  g1->addWidget(chkAuto_, 1, 0);
  g1->addWidget(new QLabel(QStringLiteral("每隔"), cxTab1_), 1, 1);
  tsj_ = new QSpinBox(cxTab1_);
  tsj_->setObjectName(QStringLiteral("tsj"));
  tsj_->setRange(1, 24);
  tsj_->setValue(1);
  g1->addWidget(tsj_, 1, 2);
  g1->addWidget(new QLabel(QStringLiteral("小时备份一次"), cxTab1_), 1, 3);
  Image1_ = new QToolButton(cxTab1_);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setText(QStringLiteral("?"));
  Image1_->setToolTip(QStringLiteral("说明"));
  g1->addWidget(Image1_, 1, 4);
  g1->addWidget(new QLabel(QStringLiteral("保留最近："), cxTab1_), 2, 0);
  comDays_ = new QComboBox(cxTab1_);
  comDays_->setObjectName(QStringLiteral("comDays"));
  // The days are handled as text, both when they are saved and when FormActivate looks a stored
  // value up in this list.
  comDays_->addItems({QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15")});
  comDays_->setCurrentText(QStringLiteral("7"));
  g1->addWidget(comDays_, 2, 1);
  g1->addWidget(new QLabel(QStringLiteral("天的备份"), cxTab1_), 2, 2);
  chkExit_ = new QCheckBox(QStringLiteral("系统退出时自动备份"), cxTab1_);
  chkExit_->setObjectName(QStringLiteral("chkExit"));
  g1->addWidget(chkExit_, 3, 0, 1, 3);
  g1->addWidget(new QLabel(QStringLiteral("备份进度："), cxTab1_), 4, 0);
  progressBar_ = new QProgressBar(cxTab1_);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setRange(0, 100);
  g1->addWidget(progressBar_, 4, 1, 1, 5);

  RzPanel_Msg_ = new QFrame(cxTab1_);
  RzPanel_Msg_->setObjectName(QStringLiteral("RzPanel_Msg"));
  RzPanel_Msg_->setFrameShape(QFrame::StyledPanel);
  auto* msgLayout = new QVBoxLayout(RzPanel_Msg_);
  msgLayout->addWidget(new QLabel(QStringLiteral("说明："), RzPanel_Msg_));
  auto* note = new QLabel(noteText(), RzPanel_Msg_);
  note->setObjectName(QStringLiteral("lNote"));
  note->setWordWrap(true);
  msgLayout->addWidget(note);
  // A local is enough for this button, since its parent owns it and it is only needed again for
  // the connect below.
  auto* btnClose = maintui::button(QStringLiteral("关闭(Esc)"), QStringLiteral("btnClose"), RzPanel_Msg_);
  msgLayout->addWidget(btnClose, 0, Qt::AlignRight);
  // The note lies over the page while it is shown, outside the page's layout: the whole
  // text has the page's room, and the dialog keeps its size when the note closes.
  RzPanel_Msg_->setAutoFillBackground(true);
  RzPanel_Msg_->hide();
  cxPage_->addTab(cxTab1_, QStringLiteral("备份数据"));

  // Page "恢复数据".
  cxTab2_ = new QWidget;
  cxTab2_->setObjectName(QStringLiteral("cxTab2"));
  auto* g2 = new QGridLayout(cxTab2_);
  g2->addWidget(new QLabel(QStringLiteral("恢复文件："), cxTab2_), 0, 0);
  tPath1_ = new QLineEdit(cxTab2_);
  tPath1_->setObjectName(QStringLiteral("tPath1"));
  g2->addWidget(tPath1_, 0, 1);
  btnRestore_ = new QToolButton(cxTab2_);
  btnRestore_->setObjectName(QStringLiteral("btnRestore"));
  btnRestore_->setText(QStringLiteral("..."));
  g2->addWidget(btnRestore_, 0, 2);
  g2->addWidget(new QLabel(QStringLiteral("恢复进度："), cxTab2_), 1, 0);
  progressBar1_ = new QProgressBar(cxTab2_);
  progressBar1_->setObjectName(QStringLiteral("progressBar1"));
  progressBar1_->setRange(0, 100);
  g2->addWidget(progressBar1_, 1, 1, 1, 2);
  g2->setRowStretch(2, 1);
  cxPage_->addTab(cxTab2_, QStringLiteral("恢复数据"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK_ = maintui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  btnExit_ = maintui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnExit_);
  layout->addLayout(buttons);

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  // Backup and restore share this ticker and its timer; start is told which of the two progress
  // bars to move.
  ticker_ = new maintui::ProgressTicker(Timer1_, this);

  connect(btnOK_, &QPushButton::clicked, this, &TF_Backup::btnOKClick);
  connect(btnExit_, &QPushButton::clicked, this, &TF_Backup::btnExitClick);
  connect(btnBack_, &QToolButton::clicked, this, &TF_Backup::btnBackClick);
  connect(btnRestore_, &QToolButton::clicked, this, &TF_Backup::btnRestoreClick);
  // clicked is sent for user clicks only, not for setChecked, so FormActivate has to set the state
  // of the hours box itself.
  connect(chkAuto_, &QCheckBox::clicked, this, &TF_Backup::chkAutoClick);
  connect(cxPage_, &QTabWidget::currentChanged, this, &TF_Backup::cxPageChange);
  connect(Image1_, &QToolButton::clicked, this, &TF_Backup::Image1Click);
  connect(btnClose, &QPushButton::clicked, this, &TF_Backup::btnCloseClick);
}

QString TF_Backup::folderTooLongText() {
  return QStringLiteral("备份路径不能超过128个字符，请选择层次较浅的文件夹！");
}

// Runs at each show event, so reopening the dialog drops unsaved input and reads the stored
// settings again.
void TF_Backup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Puts the controls into a blank state first and then lays the stored settings over it. With no
// settings row, or after a failed read, the blank state remains and only the default folder is
// filled in.
void TF_Backup::FormActivate() {
  maintui::applyFontSize(this);
  // The page is tall enough for the whole note at the page's width (in the font now set).
  const int width = qMax(cxTab1_->width(), cxTab1_->minimumSizeHint().width()) - 8;
  // The 8 pixels are the two 4-pixel margins that Image1Click leaves around the note: a page 600
  // wide gives the note 592, and the height needed at that width gets 8 added back.
  cxTab1_->setMinimumHeight(RzPanel_Msg_->layout()->totalHeightForWidth(width) + 8);
  {
    // Blocks currentChanged during the switch, so cxPageChange runs only when the page changes
    // outside this block.
    const QSignalBlocker block(cxPage_);
    cxPage_->setCurrentIndex(0);
  }
  tPath_->clear();
  chkAuto_->setChecked(false);
  chkExit_->setChecked(false);
  tsj_->setEnabled(false);
  // The timer stops before the bar is reset, so a tick left from an earlier run cannot move it
  // again.
  Timer1_->stop();
  progressBar_->setValue(0);
  try {
    if (const std::optional<shell::BackupSettings> stored = shell::readBackupSettings()) {
      tPath_->setText(QDir::toNativeSeparators(shell::resolvedBackupFolder(stored->folder)));
      chkAuto_->setChecked(stored->autoBackup);
      chkExit_->setChecked(stored->onExit);
      // The spin box holds its value within 1 to 24, so a stored 48 would show as 24.
      tsj_->setValue(stored->hours);
      // A stored number of days that is not in the list, such as 30, shows as 7.
      const int index = comDays_->findText(stored->days);
      comDays_->setCurrentIndex(index >= 0 ? index : comDays_->findText(QStringLiteral("7")));
      tsj_->setEnabled(chkAuto_->isChecked());
    }
  } catch (const SqlError& e) {
    // The message does not end the method: the default folder below is still offered.
    platform::info(e.message());
  }
  // Without a stored folder the data root's backup folder is offered.
  if (tPath_->text().trimmed().isEmpty()) tPath_->setText(QDir::toNativeSeparators(platform::paths::backupDir()));
}

// The button and F5 both come here, and the page in front decides what is run.
void TF_Backup::btnOKClick() {
  if (cxPage_->currentWidget() == cxTab2_)
    restoreNow();
  else
    backUpNow();
}

// The order matters: an unusable folder text is refused before anything starts, the backup is
// tried before the settings are saved because its result goes into the save, and old files are
// deleted only after a good backup.
void TF_Backup::backUpNow() {
  const QString folder = tPath_->text().trimmed();
  if (folder.isEmpty()) {
    platform::info(shell::accountsetadmin::pathRequiredText());
    return;
  }
  // A folder the settings row cannot keep would leave the timed and exit backups without
  // a folder, silently: it is refused before anything is saved.
  if (folder.size() > kMaxFolderLength) {
    platform::info(folderTooLongText());
    return;
  }
  ticker_->start(progressBar_);

  // A folder is kept only once a backup was made there: a mistyped folder or a drive that is
  // not there leaves the timed and exit backups where they were.  The other settings are kept
  // either way.  A typed relative folder lies under the data root, as the stored one does.
  const QString target = shell::withSlash(shell::resolvedBackupFolder(folder));
  // The offered folder of the data root is made on first use; any other folder must exist.
  if (QDir::cleanPath(QDir::fromNativeSeparators(target)) == QDir::cleanPath(platform::paths::backupDir()))
    platform::files::ensurePrivateDir(platform::paths::backupDir());
  LoginState& state = loginState();
  shell::BackupResult result;
  // A missing folder becomes a failed result instead of an early return, so the settings below are
  // still saved.
  if (!QFileInfo(target).isDir()) {
    result.error = shell::kMissingFolderText;
    result.folder = target;
  } else {
    // A PostgreSQL locator is passed on as it stands; a database file name is first turned into a
    // path in the data folder.
    const QString source = isPostgresLocator(state.accountSetDbFile) ? state.accountSetDbFile
                                                                      : platform::paths::data(state.accountSetDbFile);
    result =
        shell::writeVerifiedBackup(source, target, shell::backupFileName(state.accountSetName, platform::clock::now()));
  }

  // The settings row is replaced, never updated: one row after a save.
  try {
    // The folder goes in as typed and not as the resolved target, so a relative one is not turned
    // into an absolute path here. The result goes along because it decides whether the folder is
    // kept.
    shell::saveManualBackupSettings({.autoBackup = chkAuto_->isChecked(),
                                     .onExit = chkExit_->isChecked(),
                                     .hours = tsj_->value(),
                                     .days = comDays_->currentText(),
                                     .folder = folder},
                                    result);
  } catch (const SqlError& e) {
    // Leaves before the login state and the timer are touched, so the running program keeps its
    // former settings. A backup file written above remains.
    ticker_->fail();
    platform::info(e.message());
    return;
  }
  // The login state is changed only once the row is stored, and before the timer is armed again.
  state.autoBackupOn = chkAuto_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  state.backupOnExit = chkExit_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  state.backupHours = tsj_->value();
  maintui::armBackupTimer(this);

  // A failed backup is reported only now, after the settings have been saved and put to use. The
  // missing folder has its own complete text; other errors are wrapped in the general failure
  // message.
  if (!result.ok()) {
    ticker_->fail();
    platform::info(result.error == shell::kMissingFolderText
                       ? shell::kMissingFolderText
                       : shell::accountsetadmin::backupFailedText(result.error));
    return;
  }
  platform::info(shell::accountsetadmin::backupDoneText());
  try {
    // Reached only after a successful backup, so a failed one never costs older files. The name of
    // the new file is passed along with the folder and the account set.
    shell::deleteBackupFiles(target, state.accountSetName, result.file);
  } catch (const SqlError&) {
    // The backup stands; old files stay until the next purge.
  }
}

// Nothing is touched until a file is named and the question is answered with yes. A failure
// returns before the timer and the other screens are involved, and the dialog stays open for
// another try.
void TF_Backup::restoreNow() {
  const QString file = tPath1_->text().trimmed();
  if (file.isEmpty()) {
    platform::info(shell::accountsetadmin::restorePathRequiredText());
    return;
  }
  if (!platform::askDestructive(shell::restoreQuestion())) return;
  // Started after the question, so the bar does not move while the user is still deciding.
  ticker_->start(progressBar1_);
  const shell::RestoreResult result = shell::restoreCurrentSet(file, platform::clock::now());
  if (!result.ok) {
    ticker_->fail();
    platform::info(shell::restoreFailedText(result.error));
    return;
  }
  // The restored set's own backup settings take over, and no screen goes on with the rows
  // of the set as it was: the kept screens are freed and this one closes.
  maintui::armBackupTimer(this);
  maintui::closeScreensAfterRestore(this);
  platform::info(shell::accountsetadmin::restoreDoneText());
  accept();
}

// An empty answer from the chooser keeps the folder already in the box.
void TF_Backup::btnBackClick() {
  const QString folder = maintui::chooseFolder(this, QStringLiteral("选择备份目录"));
  if (!folder.isEmpty()) tPath_->setText(QDir::toNativeSeparators(folder));
}

// Starts in the data root's backup folder, even when backups are being written to another one.
void TF_Backup::btnRestoreClick() {
  const QString file =
      maintui::chooseOpenFile(this, QStringLiteral("选择恢复文件"), QStringLiteral("备份文件 (*.dat *.DAT);;所有文件 (*)"),
                                platform::paths::backupDir());
  if (!file.isEmpty()) tPath1_->setText(QDir::toNativeSeparators(file));
}

void TF_Backup::chkAutoClick() { tsj_->setEnabled(chkAuto_->isChecked()); }

// Entering the restore page clears its bar and its file, so a file named earlier has to be chosen
// again. Going back to the backup page changes nothing.
void TF_Backup::cxPageChange() {
  if (cxPage_->currentWidget() != cxTab2_) return;
  progressBar1_->setValue(0);
  tPath1_->clear();
}

void TF_Backup::Image1Click() {
  // No layout places the note, so its size is taken from the page each time it opens, and raise
  // puts it above the other controls. It does not follow a resize while it is open.
  RzPanel_Msg_->setGeometry(cxTab1_->rect().adjusted(4, 4, -4, -4));
  RzPanel_Msg_->raise();
  RzPanel_Msg_->show();
}
void TF_Backup::btnCloseClick() { RzPanel_Msg_->hide(); }
void TF_Backup::btnExitClick() { reject(); }

// F5 and Esc are handled here and do not reach QDialog. Esc works in two steps: it closes an open
// note first, and only with the note hidden does it close the dialog.
void TF_Backup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    btnOKClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    if (!RzPanel_Msg_->isHidden())
      RzPanel_Msg_->hide();
    else
      reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
