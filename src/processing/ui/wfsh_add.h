#pragma once
#include "documents/ui/stockpicker.h"

// TF_Wfsh_Add ("添加收货产品"): the open product rows of the processor's checked outsourcing
// orders, every one on "商品清单" and those of a goods class on "商品列表", each staged through
// the line dialog (TF_Wfsh_Sele); a row whose product and order are staged or already on the
// receipt is not offered.  "确定(F5)" moves the staged lines under the receipt's number (a
// number another operator holds gives way to the next free one of the receipt's date).
namespace processing::ui {

class TF_Wfsh_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  // `number` and `date` ("yyyy-MM-dd") of the receipt being entered, `processor` its supplier.
  TF_Wfsh_Add(QString processor, QString number, QString date, QWidget* parent = nullptr);

  void pickSelected() override;  // "加入所选商品"
  bool confirm() override;       // "确定(F5)"
  // The number the lines went to (the receipt's, or the one that replaced it).
  QString number() const { return number_; }

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;
  void removeStaged(qlonglong id) override;

 private:
  QString processor_;
  QString number_;
  QString date_;
};

}  // namespace processing::ui
