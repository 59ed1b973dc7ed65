#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"
#include "purchasing/receipts.h"

struct Statement;

// "采购进货": the purchase receipt screen.  The frame (documents::ui::DocumentScreen) with
// the receipt's description (receiptScreenDescriptor) and the hooks only a receipt answers:
// its rights and settings, its save, its lists, its prints, its barcode entry and kit receipt
// and its hand-offs to the return and issue screens.
class TF_Cgjh : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Cgjh(QWidget* parent = nullptr);
  ~TF_Cgjh() override;

  // The document being entered (its provisional number, date and operator).
  const documents::DraftLines& draft() const { return *draft_; }
  // The entry tab's values as the save and the entry print read them.
  purchasing::ReceiptEntry entryValues() const;
  QString supplierSn() const { return supplierSn_; }

  // Reloads the entry grid from the operator's lines of the shown number and the totals.
  void reloadLines();
  // Recomputes "应付金额" and, by setting, "实付金额".
  void updateBottomJe();
  // The pending list and the query as their search buttons run them.
  void searchPending();
  void searchQuery();

  docs::DocTarget entryTarget() const override;

 protected:
  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  bool hasUnsavedLines() const override;
  void discardDraft() override;
  void onAction(documents::ui::DocAction action) override;
  void lineCellEdited(documents::ui::DocTab page, const QVariant& lineKey, const QString& field,
                      const QString& text) override;
  void documentDateChanged(const QDate& date) override;
  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  bool isActionAllowed(documents::ui::DocAction action) const override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool printNeedsSave() const override;
  bool offersPaymentAccount() const override;
  void barcodeEntered(const QString& code) override;

 private:
  void fillCombos();
  void loadSuppliers(int order);
  void applyDisplayRules();
  // Searches the pending list again (its totals rewritten) and keeps the same receipt and,
  // when given, the same line current.
  void refreshPending(const QVariant& lineKey = {});
  void loadPendingLines();
  void loadQueryLower();
  QString currentPendingNumber() const;
  QString currentQueryNumber() const;

  // entry tab
  void deleteLine();
  void addGoodsThenLine();
  void editCurrentLine();
  void receiveKit();
  // pending tab
  void checkCurrent();
  void checkEveryPending();
  void deleteCurrentPending();
  void deletePendingLineAsked();
  void continuousPrint();
  // query tab
  void cancelCurrent();
  void cancelEvery();
  void handOff(bool toReturn);
  // printing
  void offerChooser();
  void printEntry(bool preview);
  void printStored(const QString& number, bool preview);
  void printList(const QString& templ, platform::grid::DataGrid* grid, bool withTitle);

  std::unique_ptr<documents::DraftLines> draft_;
  QString supplierSn_;
  bool continuousPrinting_ = false;
};
