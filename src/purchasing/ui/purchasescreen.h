#pragma once
#include <memory>

#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receipts.h"

// What the purchase document screens (receipt, return) share on top of the frame: the draft
// of the entry tab with its supplier, the supplier panels, the handler, warehouse and account
// combos, line edits and deletes through the shared dialogs, the pending tab's lines, checks
// and the close question's drop of the draft.  A screen adds its description, its save, its
// lists and prints.
namespace purchasing::ui {

class PurchaseScreen : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  // The document being entered (its provisional number, date and operator).
  const documents::DraftLines& draft() const { return *draft_; }
  QString supplierSn() const { return supplierSn_; }

  // Reloads the entry grid from the operator's lines of the shown number and the totals.
  virtual void reloadLines() = 0;
  // The pending list as its search button runs it.
  virtual void searchPending() = 0;
  // The query's view as its search button runs it, with the lower list of its current row.
  void searchQuery();
  // The query's bounds as the tab shows them, for a view.
  ReceiptQuery queryOf(documents::ui::QueryView view) const;

  docs::DocTarget entryTarget() const override;

 protected:
  explicit PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent = nullptr);

  // The lines of a pending document, every operator's.
  virtual Statement pendingLinesOf(const QString& number) const = 0;
  // The query's rows of a view, the ledger rows of one document and of one goods.
  virtual Statement queryStatement(const ReceiptQuery& query) const = 0;
  virtual Statement ledgerRowsOf(const QString& number) const = 0;
  virtual Statement goodsRowsOf(const QString& goodsSn, const ReceiptQuery& query) const = 0;
  // The document the query's current row names (the document view's number by default).
  virtual QString currentQueryNumber() const;
  void loadQueryLower();

  // A fresh draft of the kind under the accepted date, its number shown.
  void startDraft();
  // Handler (purchase staff), warehouse and account combos, first items chosen.
  void fillPurchaseCombos();
  void loadSuppliers(int order);
  // The entry's supplier, warehouse, handler, date, amounts, account, note and invoice.
  ReceiptEntry sharedEntryValues() const;

  bool hasUnsavedLines() const override;
  void discardDraft() override;
  void documentDateChanged(const QDate& date) override;
  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  bool printNeedsSave() const override;
  // The actions every purchase screen runs alike: line edit and delete, handler and remark
  // pickers, the pending search and checks, the query search.
  void onAction(documents::ui::DocAction action) override;
  bool offersPaymentAccount() const override;

  void editCurrentLine();
  void deleteLine();
  QString currentPendingNumber() const;
  void loadPendingLines();
  void checkCurrent();       // "单据审核(&W)": no precheck
  void checkEveryPending();  // "审核全部": the batch walk with its precheck

  std::unique_ptr<documents::DraftLines> draft_;
  QString supplierSn_;
};

}  // namespace purchasing::ui
