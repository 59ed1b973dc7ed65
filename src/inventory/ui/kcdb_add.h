#pragma once
#include "inventory/transferlines.h"
#include "documents/ui/stockpicker.h"

namespace documents {
class DraftLines;
}

// Where the picker's goods go: the transfer being entered (through its draft) or a pending
// transfer; and the sending warehouse and date they are priced by.
struct TransferPickTarget {
  inventory::TransferSource source;
  documents::DraftLines* draft = nullptr;
  QString pendingNumber;
};

// TF_Kcdb_Add ("增加商品(库存调拨)"): the goods stocked in the sending warehouse, picked one by
// one through the line editor or several with the default quantity into the operator's
// staging rows, copied into the transfer on "确定(F5)".
class TF_Kcdb_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  TF_Kcdb_Add(const TransferPickTarget& target, QWidget* parent = nullptr);

  void pickSelected() override;  // "加入所选商品"
  // A double click with "选择商品时，双击商品可以自动选择" on: the focused goods staged at once
  // with the default quantity.
  void autoAdd();
  bool confirm() override;       // "确定(F5)"

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;

 private:
  double defaultQty() const;
  // The goods of the visible list's `rows` staged with the default quantity.
  void stageWithDefaultQty(const QList<int>& rows);

  TransferPickTarget target_;
};
