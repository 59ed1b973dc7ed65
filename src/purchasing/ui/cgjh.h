#pragma once
#include <memory>

#include "purchasing/ui/purchasescreen.h"

struct Statement;

// "采购进货": the purchase receipt screen.  The frame (documents::ui::DocumentScreen) with
// the receipt's description (receiptScreenDescriptor) and the hooks only a receipt answers:
// its rights and settings, its save, its lists, its prints, its barcode entry and kit receipt
// and its hand-offs to the return and issue screens.
class TF_Cgjh : public purchasing::ui::PurchaseScreen {
  Q_OBJECT
 public:
  explicit TF_Cgjh(QWidget* parent = nullptr);
  ~TF_Cgjh() override;

  // The entry tab's values as the save and the entry print read them.
  purchasing::ReceiptEntry entryValues() const;

  void reloadLines() override;
  // Recomputes "应付金额" and, by setting, "实付金额".
  void updateBottomJe();
  void searchPending() override;

 protected:
  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  Statement pendingLinesOf(const QString& number) const override;
  Statement queryStatement(const purchasing::ReceiptQuery& query) const override;
  Statement ledgerRowsOf(const QString& number) const override;
  Statement goodsRowsOf(const QString& goodsSn, const purchasing::ReceiptQuery& query) const override;
  void onAction(documents::ui::DocAction action) override;
  void lineCellEdited(documents::ui::DocTab page, const QVariant& lineKey, const QString& field,
                      const QString& text) override;
  bool isActionAllowed(documents::ui::DocAction action) const override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  void barcodeEntered(const QString& code) override;

 private:
  void fillCombos();
  void applyDisplayRules();
  // Searches the pending list again (its totals rewritten) and keeps the same receipt and,
  // when given, the same line current.
  void refreshPending(const QVariant& lineKey = {});

  // entry tab
  void addGoodsThenLine();
  void receiveKit();
  // pending tab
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

  bool continuousPrinting_ = false;
};
