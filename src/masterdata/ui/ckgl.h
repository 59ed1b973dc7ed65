#pragma once
#include <QString>
#include <memory>

#include "core/ui/adminui.h"
#include "masterdata/ui/masterlistdialog.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The warehouse list "仓库管理" with its add, modify and search dialogs.
class TF_Ckgl : public masterdata::MasterListDialog {
  Q_OBJECT
 public:
  explicit TF_Ckgl(QWidget* parent = nullptr);

  void addRow() override;
  void modifyRow() override;
  void searchRows() override;

 protected:
  std::unique_ptr<Query> openRows() override;
  QString deleteRefusal(const QString& sn) override;
  QString deleteRecord(const QString& sn) override;
};

// The add (empty code) and modify dialogs share one layout: the texts, "默认仓库" and the
// check tree of operators allowed in the warehouse.
class TF_Ckgl_Edit : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Ckgl_Edit(const QString& sn, QWidget* parent);

  void saveValue();
  bool modifying() const { return !sn_.isEmpty(); }
  const QString& savedCode() const { return savedCode_; }
  QTreeWidget* operatorTree() const { return chkTree_; }

 private:
  void load();

  QString sn_;
  QString savedCode_;
  QLineEdit* tname_ = nullptr;
  QLineEdit* tfzr_ = nullptr;
  QLineEdit* ttele_ = nullptr;
  QLineEdit* taddress_ = nullptr;
  QLineEdit* tnote_ = nullptr;
  QCheckBox* chkDefault_ = nullptr;
  QCheckBox* chkPos_ = nullptr;
  QTreeWidget* chkTree_ = nullptr;
  QTreeWidgetItem* root_ = nullptr;
};

class TF_Ckgl_Add : public TF_Ckgl_Edit {
  Q_OBJECT
 public:
  explicit TF_Ckgl_Add(QWidget* parent = nullptr) : TF_Ckgl_Edit(QString(), parent) {}
};

class TF_Ckgl_Modi : public TF_Ckgl_Edit {
  Q_OBJECT
 public:
  TF_Ckgl_Modi(const QString& sn, QWidget* parent = nullptr) : TF_Ckgl_Edit(sn, parent) {}
};

// "仓库查找": name (also in the pinyin initials), person in charge, phone, address, joined with AND.
class TF_Ckgl_Search : public masterdata::SearchDialog {
  Q_OBJECT
 public:
  explicit TF_Ckgl_Search(QWidget* parent = nullptr);
};

namespace masterdata {

// For the opening-stock screens: when the account set holds no warehouse, says so and
// opens the warehouse list.  Returns true when it did (the caller then closes itself).
bool openWarehouseListWhenNone(QWidget* parent);

}  // namespace masterdata
