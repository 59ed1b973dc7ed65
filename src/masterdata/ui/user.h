#pragma once
#include <QString>
#include <memory>

#include "core/ui/adminui.h"
#include "masterdata/ui/masterlistdialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class NumberEdit;
namespace platform::grid {
class DataGrid;
}

// The staff list "员工信息" with its add, modify and search dialogs, and the staff picker
// "选择经办人" that document screens open beside their handler combo.
class TF_User : public masterdata::MasterListDialog {
  Q_OBJECT
 public:
  explicit TF_User(QWidget* parent = nullptr);

  void addRow() override;
  void modifyRow() override;
  void searchRows() override;
  void setRowDisabled(bool disabled) override;

 protected:
  std::unique_ptr<Query> openRows() override;
  QString deleteRefusal(const QString& sn) override;
  QString deleteRecord(const QString& sn) override;
};

// The add (id 0) and modify dialogs share one layout.
class TF_User_Edit : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_User_Edit(qint64 id, QWidget* parent);

  // Checks and stores; closes when stored, stays open with its entries after a refusal.
  void saveValue();
  bool modifying() const { return id_ != 0; }
  // The code of the saved member ("" until saved).
  const QString& savedCode() const { return savedCode_; }

 private:
  void load();
  void fillWarehouses(const QString& storedSn, const QString& storedName);

  qint64 id_ = 0;
  QString savedCode_;
  QLineEdit* tname_ = nullptr;
  QLineEdit* tduty_ = nullptr;
  NumberEdit* ttc_ = nullptr;
  QComboBox* comTcfs_ = nullptr;
  NumberEdit* tzdlr_ = nullptr;
  QLineEdit* ttele_ = nullptr;
  QLineEdit* taddress_ = nullptr;
  QLineEdit* tnote_ = nullptr;
  QCheckBox* chkCg_ = nullptr;
  QCheckBox* chkXs_ = nullptr;
  QCheckBox* chkKc_ = nullptr;
  QCheckBox* chkJy_ = nullptr;
  QLabel* labCk_ = nullptr;
  QComboBox* comCk_ = nullptr;
};

class TF_User_Add : public TF_User_Edit {
  Q_OBJECT
 public:
  explicit TF_User_Add(QWidget* parent = nullptr) : TF_User_Edit(0, parent) {}
};

class TF_User_Modi : public TF_User_Edit {
  Q_OBJECT
 public:
  TF_User_Modi(qint64 id, QWidget* parent = nullptr) : TF_User_Edit(id, parent) {}
};

// "员工查询": name (also found in the pinyin initials), post, phone and address, joined with OR.
class TF_User_Search : public masterdata::SearchDialog {
  Q_OBJECT
 public:
  explicit TF_User_Search(QWidget* parent = nullptr);
};

// The staff picker: active staff (shrunk to the operator's warehouses under binding), a key
// box filtering at every change, add and modify (right qtcz 4), OK by F5 or a double click.
class TF_User2 : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_User2(QWidget* parent = nullptr);

  platform::grid::DataGrid* grid() const { return grid_; }
  QLineEdit* keyBox() const { return tkey_; }
  // Confirms the current row (nothing without one).
  void confirm();
  void addStaff();
  void modifyStaff();
  // The confirmed member's code and name ("" before OK).
  const QString& pickedSn() const { return pickedSn_; }
  const QString& pickedName() const { return pickedName_; }

 protected:
  bool onKey(int key) override;

 private:
  void reload(const QString& selectSn = {});
  void applyKey();

  platform::grid::DataGrid* grid_ = nullptr;
  QLineEdit* tkey_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnModi_ = nullptr;
  QStringList added_;  // members added here: listed until the picker is opened again
  QString pickedSn_;
  QString pickedName_;
};
