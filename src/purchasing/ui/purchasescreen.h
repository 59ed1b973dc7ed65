#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"

struct Statement;

// What the purchase document screens (receipt, order) share on the document-screen frame: the
// document being entered through its draft and its supplier, the entry tab's line actions
// (picker, new goods, editor, delete, Excel lines, barcode), the totals, the supplier panel,
// and the pending tab's list with its line actions and header change.  A client gives its
// lists as statements, its display rules and the fields its fresh entry resets, and handles
// the actions that are its own (save, check, query, prints).
namespace purchasing::ui {

class PurchaseScreen : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  explicit PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent = nullptr);
  ~PurchaseScreen() override;

  // The document being entered (its provisional number, date and operator).
  const documents::DraftLines& draft() const { return *draft_; }
  QString supplierSn() const { return supplierSn_; }

  // Reloads the entry grid from the operator's lines of the shown number and the totals.
  void reloadLines();
  // Recomputes "应付金额" and, by setting, "实付金额".
  void updateBottomJe();
  // The pending list as its search button runs it.
  void searchPending();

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
  // Printing the document being entered (print dialog or preview) and a stored one.
  virtual void printEntry(bool preview) = 0;
  virtual void printStored(const QString& number, bool preview) = 0;
  // The pending tab's check of the current document and of every listed one.
  virtual void checkCurrent() = 0;
  virtual void checkEveryPending() = 0;
  // Handles the shared actions; false for an action that is the client's.
  bool runSharedAction(documents::ui::DocAction action);

  void startNewDocument() override;
  void discardDraft() override;
  void documentDateChanged(const QDate& date) override;
  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  bool offersPaymentAccount() const override;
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
