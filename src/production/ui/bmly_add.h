#pragma once
#include "documents/ui/stockpicker.h"
#include "production/issuelines.h"

// TF_Bmly_Add ("增加商品(部门领用)"): the goods with their stock in the issue's warehouse,
// staged with the default quantity at the proposed cost and copied into the issue being
// entered (through its draft) or into a pending issue on "确定(F5)".  A short goods of an add
// is refused or asked about once: the answer stands for the other short goods of that add.
// "修改(F9)" opens the line editor on the staged row.
class TF_Bmly_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  explicit TF_Bmly_Add(production::IssueTarget target, QWidget* parent = nullptr);

  void pickSelected() override;  // "加入所选商品"
  bool confirm() override;       // "确定(F5)"
  void editStaged() override;

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;
  void removeStaged(qlonglong id) override;

 private:
  production::IssueTarget target_;
};
