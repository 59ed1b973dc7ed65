#pragma once
#include "inventory/stocktakes.h"
#include "documents/ui/stockscreen.h"

#include <memory>

class QLineEdit;
namespace platform::grid {
class DataGrid;
}

// The screen descriptions of the two stocktakes (the batch one under FIFO when `batches`).
documents::ui::DocumentScreenDescriptor kcpdDescriptor(bool batches);

// TF_Kcpd ("库存盘点"): the stocktake under moving-average costing on the document-screen frame.
// The entry tab holds the counted warehouse (comCk, fixed while the stocktake has lines), the
// handler, the remark and the totals "库存数量：" (tkcsl) and "盘点数量：" (tpdsl) of the
// operator's lines; lines come from the barcode panel, the goods picker (TF_Kcpd_Add), the
// Excel import (TF_Kcpd_Import) and the line editor (TF_Kcpd_Sele).  The pending tab checks
// one stocktake, or all of them on the shared batch walk, each refused when its goods moved
// later (the kind's check refusal, tested again inside the check), and changes a stocktake's
// date through TF_ModiDate; the query tab lists checked stocktakes as documents (单据表) or
// lines (明细表), cancels a check and, shown only with the cancel right, cancels every
// document posted after the last stocktake.  Rights: kcgl 5 entry, 6 check, 7 cancel.
class TF_Kcpd : public documents::ui::StockDocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Kcpd(QWidget* parent = nullptr);
  ~TF_Kcpd() override;

  QLineEdit* tkcsl = nullptr;  // 库存数量
  QLineEdit* tpdsl = nullptr;  // 盘点数量
  QLineEdit* tkey3 = nullptr;  // the query's key

  void reloadLines() override;
  void updateBottomJe() override;
  inventory::StocktakeEntry entryValues() const;
  QString entryWarehouse() const;

 protected:
  // For the batch stocktake: its own description and rules.
  TF_Kcpd(documents::ui::DocumentScreenDescriptor desc, const documents::ui::StockDocumentRules& rules,
          QWidget* parent);
  // The save stores the time of saving with the date.
  virtual bool savesTime() const { return false; }
  // The line editor on the current line of `grid` (an entry or pending line) and the goods
  // picker into the document being entered (draft) or a pending one.
  virtual std::unique_ptr<QDialog> makeLineEditor(bool pending, platform::grid::DataGrid* grid,
                                                  const QString& warehouse);
  virtual std::unique_ptr<QDialog> makePicker(const QString& warehouse, documents::DraftLines* draft,
                                              const QString& pendingNumber);

  Statement entryLineRows(const QString& number, const QString& operatorName) const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  Statement queryRows(documents::ui::QueryView view) override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  void barcodeEntered(const QString& code) override;
  void checkEveryPending() override;

 private:
  void cancelAfterLastStocktake();
};
