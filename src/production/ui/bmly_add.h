#pragma once
#include "documents/ui/stockpicker.h"
#include "production/issuelines.h"

// TF_Bmly_Add ("领用商品添加"): the goods with their stock in the issue's warehouse,
// staged with the default quantity at the proposed cost and copied into the issue being
// entered (through its draft) or into a pending issue on "确定(F5)"; one goods picked goes
// through the line editor.  A short goods of an add of several
// is refused or asked about once: the answer stands for the other short goods of that add.
// "修改(F9)" opens the line editor on the staged row.
class TF_Bmly_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  explicit TF_Bmly_Add(production::IssueTarget target, QWidget* parent = nullptr);

  // "加入所选商品": one goods through the line editor, several at once with the default quantity.
  void pickSelected() override;
  // A double click with immediate staging on (cs_tmzdsc): the goods at once, as several are.
  void autoSelect();
  bool confirm() override;       // "确定(F5)"
  void editStaged() override;

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;

 private:
  void quickAdd(const QList<int>& rows);

  production::IssueTarget target_;
};
