#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
namespace maintui {
class ProgressTicker;
}

// "备份/恢复数据库": the backup settings of the set in use with a backup made at once, and
// the restore of the set in use from a backup file.
class TF_Backup : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Backup(QWidget* parent = nullptr);

  // Fills the backup page from the settings row; runs every time the screen is shown.
  void FormActivate();
  // Saves and backs up (page "备份数据") or restores (page "恢复数据").
  void btnOKClick();
  void btnBackClick();
  void btnRestoreClick();
  void chkAutoClick();
  void cxPageChange();
  void Image1Click();
  void btnCloseClick();
  void btnExitClick();

  // The longest folder the settings row keeps.
  static constexpr int kMaxFolderLength = 128;
  static QString folderTooLongText();

  QTabWidget* cxPage() const { return cxPage_; }
  QLineEdit* tPath() const { return tPath_; }
  QLineEdit* tPath1() const { return tPath1_; }
  QCheckBox* chkAuto() const { return chkAuto_; }
  QCheckBox* chkExit() const { return chkExit_; }
  QSpinBox* tsj() const { return tsj_; }
  QComboBox* comDays() const { return comDays_; }
  QProgressBar* progressBar() const { return progressBar_; }
  QProgressBar* progressBar1() const { return progressBar1_; }
  QFrame* RzPanel_Msg() const { return RzPanel_Msg_; }
  QTimer* Timer1() const { return Timer1_; }
  maintui::ProgressTicker* ticker() const { return ticker_; }
  QPushButton* btnOK() const { return btnOK_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void backUpNow();
  void restoreNow();

  QTabWidget* cxPage_ = nullptr;
  QWidget* cxTab1_ = nullptr;
  QWidget* cxTab2_ = nullptr;
  QLineEdit* tPath_ = nullptr;
  QToolButton* btnBack_ = nullptr;
  QCheckBox* chkAuto_ = nullptr;
  QSpinBox* tsj_ = nullptr;
  QComboBox* comDays_ = nullptr;
  QCheckBox* chkExit_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QToolButton* Image1_ = nullptr;
  QFrame* RzPanel_Msg_ = nullptr;
  QLineEdit* tPath1_ = nullptr;
  QToolButton* btnRestore_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnExit_ = nullptr;
  QTimer* Timer1_ = nullptr;
  maintui::ProgressTicker* ticker_ = nullptr;
};
