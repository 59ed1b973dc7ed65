#pragma once
#include <QDialog>

#include "shell/accountsetadmin.h"

class QAction;
class QMenu;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// "帐套管理": the account sets of this machine, with adding, changing, deleting, and one
// set's backup and restore.  The program stays connected to the set it is signed into: the
// backups are online copies, and the set in use can be neither deleted nor restored here.
class TF_Ztgl : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Ztgl(QWidget* parent = nullptr);
  ~TF_Ztgl() override;

  void FormActivate();
  void btn_AddClick();
  void btn_ModiClick();
  void btnBackUpClick();
  void btnRestoreClick();
  void btn_DeleClick();
  void btn_ExitClick();

  // Re-reads the list, keeping the current set where it can.
  void refresh();
  // The set of the current row; false when the list is empty.
  bool currentSet(shell::accountsetadmin::SetRow* row) const;
  // Makes the set with this code current.
  void locate(const QString& sn);

  platform::grid::DataGrid* grid() const { return cxGrid1_; }
  QPushButton* btnBackUpMenu() const { return btnBackUpMenu_; }
  QAction* actBackUp() const { return actBackUp_; }
  QAction* actRestore() const { return actRestore_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  platform::grid::DataGrid* cxGrid1_ = nullptr;
  QPushButton* btn_Add_ = nullptr;
  QPushButton* btn_Modi_ = nullptr;
  QPushButton* btnBackUpMenu_ = nullptr;
  QMenu* backupMenu_ = nullptr;
  QAction* actBackUp_ = nullptr;
  QAction* actRestore_ = nullptr;
  QPushButton* btn_Dele_ = nullptr;
  QPushButton* btn_Exit_ = nullptr;
  std::vector<shell::accountsetadmin::SetRow> rows_;
  bool openedList_ = false;
};
