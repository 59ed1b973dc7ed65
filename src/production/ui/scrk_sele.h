#pragma once
#include <QDialog>

#include "production/productionreceipts.h"
#include "production/ui/lineform.h"


// TF_Scrk_Sele ("生产入库商品设置", for a return "生产退库商品设置"): the unit cost, quantity and
// remark of one goods, for a line of the document being entered or of a pending one, a staged
// row of the picker or a goods about to be staged.  For a return under FIFO it also chooses the
// receipt batch ("库存批次选择": the 20 oldest "sc" batches with anything open) the goods goes
// back to.  Whom it serves is typed: the target (receipt or return, entry or pending) and the
// source of the values.
class TF_Scrk_Sele : public production::ui::LineEditorDialog {
  Q_OBJECT
 public:
  TF_Scrk_Sele(production::ProductionTarget target, production::LineSource source, QString goods, qlonglong id,
               QWidget* parent = nullptr);

  QLineEdit* tgpjjj = nullptr;
  QLineEdit* tsl = nullptr;
  QLineEdit* tnote = nullptr;

  // "确定(F5)": writes the values; false (the message shown) for a quantity not above 0.
  bool confirm() override;
  // Takes the batch of a row of the batch grid.
  void takeLot(int row);

 private:
  production::ProductionTarget target_;
  production::LineSource source_;
  QString goods_;
  qlonglong id_;
  production::ProductionLineFields fields_;
};
