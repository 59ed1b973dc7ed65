#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receipts.h"

struct Statement;
namespace platform::report {
class Report;
}

// What the purchase document screens (receipt, return, order) share on the document-screen
// frame: the document being entered through its draft and its supplier, the entry tab's line
// actions (picker, new goods, editor, delete, Excel lines, barcode, handler and remark), the
// totals, the supplier panel, the pending tab's list with its line actions, deletes, checks and
// header change, and the query over the goods ledger in three views (receipt and return).  A
// client gives its lists as statements, its display rules and the fields its fresh entry
// resets, and handles the actions that are its own (save, query actions, prints).
namespace purchasing::ui {

// A setting that is on, by its column ("cs_kp"); a purchasing right by its position in "cggl".
bool settingOn(const char* column);
bool purchaseRight(int position);

class PurchaseScreen : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  explicit PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent = nullptr);
  ~PurchaseScreen() override;

  // The document being entered (its provisional number, date and operator).
  const documents::DraftLines& draft() const { return *draft_; }
  QString supplierSn() const { return supplierSn_; }

  // Reloads the entry grid from the operator's lines of the shown number and the totals.
  virtual void reloadLines();
  // Recomputes "应付金额" and, by setting, "实付金额".
  virtual void updateBottomJe();
  // The pending list as its search button runs it.
  void searchPending();
  // The query's view as its search button runs it, with the lower list of its current row.
  virtual void searchQuery();
  // The query's bounds as the tab shows them, for a view.
  ReceiptQuery queryOf(documents::ui::QueryView view) const;

  docs::DocTarget entryTarget() const override;

 protected:
  // ---- for the client
  // The operator's lines of the document being entered; the pending documents; the lines of one.
  virtual Statement entryLineRows(const QString& number, const QString& operatorName) const = 0;
  virtual Statement pendingRows() const = 0;
  virtual Statement pendingLineRows(const QString& number) const = 0;
  // Column visibility by rights and settings.
  virtual void applyDisplayRules() = 0;
  // The fields of a fresh entry beyond the shared ones (the combos are filled by then).
  virtual void resetEntryFields() {}
  // The reports of the document being entered and of a stored one; false when there is nothing
  // to print (the template is missing, the document is gone: said already).
  virtual bool prepareEntryReport(platform::report::Report& report) = 0;
  virtual bool prepareStoredReport(platform::report::Report& report, const QString& number) = 0;
  // Before a document print (the receipt offers its template chooser).
  virtual void beforeDocumentPrint() {}
  // Printing the document being entered (print dialog or preview) and a stored one.
  void printEntry(bool preview);
  void printStored(const QString& number, bool preview);
  // The pending tab's check of the current document ("单据审核(&W)", no precheck) and of every
  // listed one (the batch walk with its precheck); the kind's check by default.
  virtual void checkCurrent();
  virtual void checkEveryPending();
  // Deleting a pending document and one line of it (the receipt's and the order's by default).
  virtual bool deletePendingDocument(const QString& number);
  virtual LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId);
  // The query over the goods ledger: a view's rows, the ledger rows of one document, the rows of
  // one goods (the summary's lower list).  A screen with a query of its own overrides
  // searchQuery and loadQueryLower instead.
  virtual Statement queryStatement(const ReceiptQuery& query) const;
  virtual Statement ledgerRowsOf(const QString& number) const;
  virtual Statement goodsRowsOf(const QString& goodsSn, const ReceiptQuery& query) const;
  // The document the query's current row names (the document view's number by default).
  virtual QString currentQueryNumber() const;
  virtual void loadQueryLower();
  // The entry's supplier, warehouse, handler, date, amounts, account and note.
  ReceiptEntry sharedEntryValues() const;
  // Handles the shared actions; false for an action that is the client's.
  bool runSharedAction(documents::ui::DocAction action);

  void startNewDocument() override;
  void discardDraft() override;
  void documentDateChanged(const QDate& date) override;
  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  bool offersPaymentAccount() const override;
  bool printNeedsSave() const override;
  void barcodeEntered(const QString& code) override;

  QString currentPendingNumber() const;
  // Searches the pending list again and keeps the same document and, when given, the same
  // line current.
  void refreshPending(const QVariant& lineKey = {});
  void loadPendingLines();

  std::unique_ptr<documents::DraftLines> draft_;
  QString supplierSn_;

 private:
  void fillCombos();
  void loadSuppliers(int order);
  void deleteLine();
  void addGoodsThenLine();
  void editCurrentLine();
  void deleteCurrentPending();
  void deletePendingLineAsked();
};

}  // namespace purchasing::ui
