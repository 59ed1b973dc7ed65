#pragma once
#include <QDialog>

#include "documents/ui/stockpicker.h"
#include "inventory/stocktakesxc.h"
#include "inventory/ui/kcpd_dialogs.h"

// TF_KcpdXc_Sele ("盘点商品设置"): the counted quantity and price of one batch, for a line of
// the stocktake being entered, a new or a staged row of the picker, or a line of a pending
// stocktake (the request's mode).  It shows the goods, the batch's open quantity ("当前库存："),
// receipt date and document; "确定(F5)" writes count, price and the value of the difference; a
// negative count is refused.
class TF_KcpdXc_Sele : public StocktakeCountDialog {
  Q_OBJECT
 public:
  TF_KcpdXc_Sele(const inventory::BatchCountRequest& request, QWidget* parent = nullptr);
  bool confirm() override;

  QLabel *trkrq = nullptr, *tdjh = nullptr;  // 入库日期, 入库单号
  QLineEdit* tdj = nullptr;                  // 成本价

 private:
  inventory::BatchCountRequest request_;
};

// TF_KcpdXc_Add ("盘点商品添加"): the open batches of the warehouse, all or by class; a batch
// is staged through the line editor (once per batch), or at once by a double click when the
// setting to pick by double click is on (once per goods and receipt date); the staged batches
// are copied onto the document on "确定(F5)" (goods the operator already has on it are
// skipped).
class TF_KcpdXc_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  // draft: the stocktake being entered; otherwise the pending stocktake pendingNumber.
  TF_KcpdXc_Add(const QString& warehouse, documents::DraftLines* draft, const QString& pendingNumber,
                QWidget* parent = nullptr);
  void pickSelected() override;  // "加入所选商品"
  bool confirm() override;       // "确定(F5)"
  void editStaged() override;    // "修改(F9)"
  void stageDirectly();          // the selected batch at once

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;
  void removeStaged(qlonglong id) override { inventory::deleteStagedStocktakeRow(id); }

 private:
  inventory::CountedBatch selectedBatch() const;
  QString warehouse_;
  documents::DraftLines* draft_;
  QString pendingNumber_;
};
