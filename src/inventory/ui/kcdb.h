#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"
#include "inventory/transfers.h"

class QComboBox;
class QPushButton;

// TF_Kcdb ("库存调拨"): stock transfers on the document-screen frame.  The entry tab holds the
// sending warehouse (comCk) and the receiving one (comCk2), no partner and no money; lines
// come from the goods picker (TF_Kcdb_Add), the line editor (TF_Kcdb_Sele), the barcode panel
// and the Excel import (TF_Kcdb_Import).  The pending tab checks one or all transfers and
// changes a transfer's date through TF_ModiDate; the query tab lists checked transfers as
// documents, a summary by goods or their lines, with the filters of TF_Kcdb_Cx, and cancels a
// check.  Rights: kcgl 2 entry, 3 check, 4 cancel.
class TF_Kcdb : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Kcdb(QWidget* parent = nullptr);
  ~TF_Kcdb() override;

  QComboBox* comCk2 = nullptr;
  QPushButton* btn_Cx = nullptr;

  const documents::DraftLines& draft() const { return *draft_; }
  // Reloads the entry grid from the operator's lines of the shown number.
  void reloadLines();
  void searchPending();
  void searchQuery();
  QString currentPendingNumber() const;
  inventory::TransferEntry entryValues() const;
  inventory::TransferQuery currentQuery() const;
  // The advanced search's filters ("" none).
  void setQueryFilters(const QString& out, const QString& in, const QString& handler);

 protected:
  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void discardDraft() override;
  void onAction(documents::ui::DocAction action) override;
  void documentDateChanged(const QDate& date) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool mayEditPartners() const override { return false; }
  bool printNeedsSave() const override;
  bool offersPaymentAccount() const override { return false; }
  void barcodeEntered(const QString& code) override;

 private:
  void applyDisplayRules();
  void loadPendingLines();
  void loadQueryLower();
  inventory::TransferSource entrySource() const;
  inventory::TransferSource pendingSource() const;
  void editEntryLine();
  void deleteEntryLine();
  void pickGoods(bool pending);
  void editPendingLine();
  void deletePendingLine();
  void deletePending();
  void checkCurrent();
  void checkEveryPending();
  void changePendingDate();
  void advancedSearch();
  void cancelCheck();
  void printEntry(bool preview);
  void printStored(const QString& number);
  void printList(bool pending);
  QString currentQueryNumber() const;

  std::unique_ptr<documents::DraftLines> draft_;
  QString outFilter_, inFilter_, handlerFilter_;
  // The view the filters were set for: choosing another view clears them.
  documents::ui::QueryView filtersView_ = documents::ui::QueryView::Documents;
};
