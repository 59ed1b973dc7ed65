#pragma once
#include <QList>

#include "documents/ui/lineeditor.h"
#include "purchasing/returnpicking.h"

// The purchase return's line editor: return lines (jxc_thsp), the goods' receipts as history,
// under FIFO costing the open batches of the warehouse to take the goods back from; the line
// is tested against the stock or the batch's remaining quantity before it is written.
class TF_Cgth_Sele : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  explicit TF_Cgth_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);

  // The batch the line takes back and what is left of it.
  const documents::LotLink& lot() const { return lot_; }
  double available() const { return available_; }
  // A click on a batch row: its price in the base unit, its number and remaining quantity.
  void takeLot(int row);

 protected:
  bool acceptLine(documents::EditedLine& line, double need) override;

 private:
  void lotClicked(int row) override { takeLot(row); }

  bool fifo_ = false;
  documents::LotLink lot_;
  double available_ = 0;
};
