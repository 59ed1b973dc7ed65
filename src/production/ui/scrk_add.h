#pragma once
#include "documents/ui/stockpicker.h"
#include "production/productionreceipts.h"

// TF_Scrk_Add ("添加商品"): the goods a production receipt may take (every goods in use) or a
// production return may give back (the goods checked receipts brought into its warehouse),
// staged at their default cost and copied into the target document on "确定(F5)".  One goods
// picked opens the line editor on it; several are staged at once with quantity 1 (at most
// 300).  The same picker serves the receipt and the return, the entry and the pending tab:
// the target says which.
class TF_Scrk_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  TF_Scrk_Add(production::ProductionTarget target, QWidget* parent = nullptr);

  void pickSelected() override;  // "加入所选商品"
  // Stages the rows at once, without the line editor (several picked, or a double click with
  // immediate staging on: cs_tmzdsc).
  void stageRows(const QList<int>& rows);
  bool confirm() override;       // "确定(F5)"

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;

 private:
  production::ProductionTarget target_;
};
