#pragma once
#include "inventory/transfers.h"
#include "documents/ui/stockscreen.h"

class QComboBox;
class QPushButton;

// TF_Kcdb ("库存调拨"): stock transfers on the document-screen frame.  The entry tab holds the
// sending warehouse (comCk) and the receiving one (comCk2), no partner and no money; lines
// come from the goods picker (TF_Kcdb_Add), the line editor (TF_Kcdb_Sele), the barcode panel
// and the Excel import (TF_Kcdb_Import).  The pending tab checks one or all transfers and
// changes a transfer's date through TF_ModiDate; the query tab lists checked transfers as
// documents, a summary by goods or their lines, with the filters of TF_Kcdb_Cx, and cancels a
// check.  Rights: kcgl 2 entry, 3 check, 4 cancel.
class TF_Kcdb : public documents::ui::StockDocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Kcdb(QWidget* parent = nullptr);
  ~TF_Kcdb() override;

  QComboBox* comCk2 = nullptr;
  QPushButton* btn_Cx = nullptr;

  // Reloads the entry grid from the operator's lines of the shown number.
  void reloadLines() override;
  inventory::TransferEntry entryValues() const;
  inventory::TransferQuery currentQuery() const;
  // The advanced search's filters ("" none).
  void setQueryFilters(const QString& out, const QString& in, const QString& handler);

 protected:
  // ---- the draft screen's reports
  bool prepareEntryReport(platform::report::Report& report) override;
  // ---- the stock screen's
  Statement queryRows(documents::ui::QueryView view) override;
  Statement documentsOfGoods(const QString& goods) const override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  void barcodeEntered(const QString& code) override;

 private:
  inventory::TransferSource entrySource() const;
  inventory::TransferSource pendingSource() const;
  void advancedSearch();

  QString outFilter_, inFilter_, handlerFilter_;
  // The view the filters were set for: choosing another view clears them.
  documents::ui::QueryView filtersView_ = documents::ui::QueryView::Documents;
};
