#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "core/ui/adminui.h"
#include "masterdata/partners.h"
#include "masterdata/ui/masterlistdialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class NumberEdit;

namespace masterdata {

// The supplier list "供货商信息" and the customer list "客户信息": one list on the master-list
// base, told apart by the partner kind.
class PartnerList : public MasterListDialog {
  Q_OBJECT
 public:
  PartnerList(partners::Kind kind, QWidget* parent);

  void addRow() override;
  void modifyRow() override;
  void searchRows() override;
  void setRowDisabled(bool disabled) override;
  // 修改简码: the short-code dialog for the current row.
  void editShortCode();
  // 复制 (suppliers only): a customer copied into the suppliers.
  void copyCustomer();
  // 导入: the partner import.
  void importRows();

 protected:
  std::unique_ptr<Query> openRows() override;
  QString deleteRefusal(const QString& sn) override;
  QString deleteRecord(const QString& sn) override;

 private:
  partners::Kind kind_;
};

// The add (empty code) and modify dialogs of either kind share one layout.
class PartnerEdit : public adminui::AdminDialog {
  Q_OBJECT
 public:
  PartnerEdit(partners::Kind kind, const QString& sn, QWidget* parent);

  // Asks about a twin name, checks and stores; closes when stored.
  void saveValue();
  bool modifying() const { return !sn_.isEmpty(); }
  const QString& savedCode() const { return savedCode_; }
  // The saved partner's stored name ("" until saved).
  QString savedName() const;
  // The type or level button: the list opened hands back its choice.
  void chooseType();
  // The area button shows the area panel: the areas, filtered by what the area box holds.
  // Its 确定 (or a double click) takes the current area's name into the box and hides the
  // panel, 退出 hides it, 添加 opens the area list and reads the areas again.
  void chooseZone();
  void takeZone();
  void addZone();
  QFrame* zonePanel() const { return zonePanel_; }
  platform::grid::DataGrid* zoneGrid() const { return zoneGrid_; }
  // Checks or unchecks a salesman (customers); false when the tree has none of that name.
  bool setSalesmanChecked(const QString& name, bool checked);

 private:
  void load();
  void fillSalesmen(const QString& storedList);
  void fillTypes();

  partners::Kind kind_;
  QString sn_;
  qint64 id_ = 0;
  QString storedLevel_;
  QString savedCode_;
  QLineEdit* tname_ = nullptr;
  QComboBox* comType_ = nullptr;
  QLineEdit* tZone_ = nullptr;
  QLineEdit* tlxr_ = nullptr;
  QLineEdit* ttele_ = nullptr;
  NumberEdit* tlwje_ = nullptr;
  QCheckBox* chkDefault_ = nullptr;
  QCheckBox* chkForbid_ = nullptr;
  QLineEdit* taddress_ = nullptr;
  QLineEdit* tnote_ = nullptr;
  QLabel* labCk_ = nullptr;
  QComboBox* comCk_ = nullptr;
  QTreeWidget* chkTree_ = nullptr;
  QTreeWidgetItem* root_ = nullptr;
  QFrame* zonePanel_ = nullptr;
  platform::grid::DataGrid* zoneGrid_ = nullptr;
};

// "复制客户资料到供货商信息": the active customers with a key box; F5, 确定 or a double
// click copies the current one into the suppliers.
class CustomerCopyDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit CustomerCopyDialog(QWidget* parent);
  platform::grid::DataGrid* grid() const { return grid_; }
  void copyCurrent();
  const QString& savedCode() const { return savedCode_; }

 private:
  platform::grid::DataGrid* grid_ = nullptr;
  QString savedCode_;
};

// The short-code dialog "修改简码" of both lists.
class ShortCodeDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  ShortCodeDialog(const QString& name, const QString& shortCode, QWidget* parent);
  QString shortCode() const;

 private:
  QLineEdit* tjm_ = nullptr;
};

// The import of partners from Excel, opened by the lists' 导入: the not-built screen until the
// import fills this entry; true when partners were imported.
using PartnerImport = std::function<bool(QWidget*, partners::Kind)>;
PartnerImport& partnerImport();

// Opens the add or modify dialog of the kind; the typed entry points of the shared dialogs.
struct PartnerPick {
  QString code;
  QString name;
};
std::optional<PartnerPick> addPartnerDialog(partners::Kind kind, QWidget* parent);
bool modifyPartnerDialog(partners::Kind kind, const QString& sn, QWidget* parent);

}  // namespace masterdata

class TF_Ghsgl : public masterdata::PartnerList {
  Q_OBJECT
 public:
  explicit TF_Ghsgl(QWidget* parent = nullptr) : PartnerList(masterdata::partners::Kind::Supplier, parent) {}
};

class TF_Khgl : public masterdata::PartnerList {
  Q_OBJECT
 public:
  explicit TF_Khgl(QWidget* parent = nullptr) : PartnerList(masterdata::partners::Kind::Customer, parent) {}
};

class TF_Ghsgl_Add : public masterdata::PartnerEdit {
  Q_OBJECT
 public:
  explicit TF_Ghsgl_Add(QWidget* parent = nullptr) : PartnerEdit(masterdata::partners::Kind::Supplier, {}, parent) {}
};

class TF_Ghsgl_Modi : public masterdata::PartnerEdit {
  Q_OBJECT
 public:
  TF_Ghsgl_Modi(const QString& sn, QWidget* parent = nullptr)
      : PartnerEdit(masterdata::partners::Kind::Supplier, sn, parent) {}
};

class TF_Khgl_Add : public masterdata::PartnerEdit {
  Q_OBJECT
 public:
  explicit TF_Khgl_Add(QWidget* parent = nullptr) : PartnerEdit(masterdata::partners::Kind::Customer, {}, parent) {}
};

class TF_Khgl_Modi : public masterdata::PartnerEdit {
  Q_OBJECT
 public:
  TF_Khgl_Modi(const QString& sn, QWidget* parent = nullptr)
      : PartnerEdit(masterdata::partners::Kind::Customer, sn, parent) {}
};
