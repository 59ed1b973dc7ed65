#pragma once
#include "inventory/stocktakesxc.h"
#include "inventory/ui/kcpd.h"

// TF_KcpdXc ("库存盘点"): the stocktake under FIFO costing, the same kind and frame as TF_Kcpd
// with one line per counted batch.  Lines come from the batch picker (TF_KcpdXc_Add) and are
// changed in the batch line editor (TF_KcpdXc_Sele); "删除" on the entry tab takes all the
// batches of the line's goods.  Saving keeps the time of saving, so the later-business
// refusal of a check counts from the stocktake's minute; a date change stores the date only.  No barcode
// entry, no import and no cancel of everything after the last stocktake.
class TF_KcpdXc : public TF_Kcpd {
  Q_OBJECT
 public:
  explicit TF_KcpdXc(QWidget* parent = nullptr);

 protected:
  bool savesTime() const override { return true; }
  bool offersBarcodePanel() const override { return false; }
  std::unique_ptr<QDialog> makeLineEditor(bool pending, platform::grid::DataGrid* grid,
                                          const QString& warehouse) override;
  std::unique_ptr<QDialog> makePicker(const QString& warehouse, documents::DraftLines* draft,
                                      const QString& pendingNumber) override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
};
