#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/draftscreen.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receipts.h"

struct Statement;
namespace platform::report {
class Report;
}

// What the purchase document screens (receipt, return, order) share beyond what every screen
// of a drafted document shares (documents::ui::DraftScreen: the draft, line actions, totals,
// pending list, checks, deletes, document prints): the supplier and its panel, the combos,
// barcode entry, and the query over the goods ledger in three views (receipt and return).  A
// client gives its lists as statements, its display rules and the fields its fresh entry
// resets, and handles the actions that are its own (save, query actions, prints).
namespace purchasing::ui {

// A setting that is on, by its column ("cs_kp"); a purchasing right by its position in "cggl".
bool settingOn(const char* column);
bool purchaseRight(int position);

class PurchaseScreen : public documents::ui::DraftScreen {
  Q_OBJECT
 public:
  explicit PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent = nullptr);
  ~PurchaseScreen() override;

  QString supplierSn() const { return supplierSn_; }

  // The query's view as its search button runs it, with the lower list of its current row.
  void searchQuery() override;
  // The query's bounds as the tab shows them, for a view.
  ReceiptQuery queryOf(documents::ui::QueryView view) const;

  docs::DocTarget entryTarget() const override;

 protected:
  // ---- for the client
  // Column visibility by rights and settings.
  virtual void applyDisplayRules() = 0;
  // The fields of a fresh entry beyond the shared ones (the combos are filled by then).
  virtual void resetEntryFields() {}
  // Deleting a pending document and one line of it (the receipt's and the order's by default).
  documents::PendingChange deletePendingDocument(const QString& number) override;
  LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId) override;
  // The query over the goods ledger: a view's rows, the ledger rows of one document, the rows of
  // one goods (the summary's lower list).  A screen with a query of its own overrides
  // searchQuery and loadQueryLower instead.
  virtual Statement queryStatement(const ReceiptQuery& query) const;
  virtual Statement ledgerRowsOf(const QString& number) const;
  virtual Statement goodsRowsOf(const QString& goodsSn, const ReceiptQuery& query) const;
  // The document the query's current row names (the document view's number by default).
  QString currentQueryNumber() const override;
  void loadQueryLower() override;
  // The entry's supplier, warehouse, handler, date, amounts, account and note.
  documents::TradeEntry sharedEntryValues() const;

  void startNewDocument() override;
  // The supplier panel's "添加(F8)" and "修改(F9)": right "供货商设置" (qtcz 2).
  bool mayEditPartners() const override;
  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  void barcodeEntered(const QString& code) override;

  QString supplierSn_;

 private:
  void fillCombos();
  void loadSuppliers(int order);
};

}  // namespace purchasing::ui
