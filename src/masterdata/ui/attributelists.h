#pragma once
#include <functional>
#include <optional>

#include "masterdata/attributes.h"
#include "masterdata/ui/masterlistdialog.h"

class QLineEdit;

namespace masterdata {

// What a list hands back to the goods dialog that opened it: the name of the list's current
// row (empty when the list is empty), after every add and delete and on 确定.  No write-back
// when the list was opened from elsewhere (the unit dialog).
using AttributeWriteBack = std::function<void(const QString& chosen)>;

// The four attribute lists on the master-list base: 增加, 删除, 确定 (also a double click) and
// 退出.
class AttributeList : public MasterListDialog {
  Q_OBJECT
 public:
  AttributeList(attributes::Attribute attribute, AttributeWriteBack writeBack, QWidget* parent);

  void addRow() override;
  void modifyRow() override { confirm(); }
  void searchRows() override {}
  // 确定: the write-back, then the list closes.
  void confirm();
  // Stores a new entry as its add dialog does and writes back (units, colours, specs).
  void entryAdded(const QString& code);

 protected:
  std::unique_ptr<Query> openRows() override;
  QString deleteRefusal(const QString& code) override;
  QString deleteRecord(const QString& code) override;

 private:
  void writeBack();
  attributes::Attribute attribute_;
  AttributeWriteBack writeBack_;
};

// The add dialogs "增加单位", "颜色", "增加规格型号", "增加货架信息".
class AttributeAdd : public adminui::AdminDialog {
  Q_OBJECT
 public:
  AttributeAdd(attributes::Attribute attribute, QWidget* parent);
  void save();
  const QString& savedCode() const { return savedCode_; }

 private:
  attributes::Attribute attribute_;
  QLineEdit* name_ = nullptr;
  QString savedCode_;
};

// Opens the list of the attribute for one use.
void openAttributeList(attributes::Attribute attribute, const AttributeWriteBack& writeBack, QWidget* parent);

}  // namespace masterdata

class TF_Dwgl : public masterdata::AttributeList {
  Q_OBJECT
 public:
  explicit TF_Dwgl(masterdata::AttributeWriteBack w = {}, QWidget* parent = nullptr)
      : AttributeList(masterdata::attributes::Attribute::Units, std::move(w), parent) {}
};
class TF_Color : public masterdata::AttributeList {
  Q_OBJECT
 public:
  explicit TF_Color(masterdata::AttributeWriteBack w = {}, QWidget* parent = nullptr)
      : AttributeList(masterdata::attributes::Attribute::Colours, std::move(w), parent) {}
};
class TF_Ggxh : public masterdata::AttributeList {
  Q_OBJECT
 public:
  explicit TF_Ggxh(masterdata::AttributeWriteBack w = {}, QWidget* parent = nullptr)
      : AttributeList(masterdata::attributes::Attribute::Specs, std::move(w), parent) {}
};
class TF_HJxx : public masterdata::AttributeList {
  Q_OBJECT
 public:
  explicit TF_HJxx(masterdata::AttributeWriteBack w = {}, QWidget* parent = nullptr)
      : AttributeList(masterdata::attributes::Attribute::ShelfPlaces, std::move(w), parent) {}
};
