#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"
#include "purchasing/receipts.h"

// "采购退货": the purchase return screen.  The frame (documents::ui::DocumentScreen) with the
// return's description (returnScreenDescriptor) and the hooks only a return answers: its
// rights and settings, its save (stock row, stock or batch test, negated amounts), the whole
// return of a receipt handed over by the receipt screen, its lists and prints.
class TF_Cgth : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Cgth(QWidget* parent = nullptr);
  ~TF_Cgth() override;

  const documents::DraftLines& draft() const { return *draft_; }
  // The entry tab's values as the save and the entry print read them (amounts positive).
  purchasing::ReceiptEntry entryValues() const;
  QString supplierSn() const { return supplierSn_; }
  // The receipt this entry returns in full ("" none).
  const QString& wholeReturnOf() const { return wholeReturnOf_; }

  // Reloads the entry grid from the operator's lines of the shown number and the totals.
  void reloadLines();
  // Recomputes "应收金额" from the operator's lines and, by setting, "实收金额".
  void updateBottomJe();
  void searchPending();
  void searchQuery();

  docs::DocTarget entryTarget() const override;

 protected:
  void startNewDocument() override;
  void receiveHandOver(const docs::DocTarget& target) override;
  SaveOutcome saveDocument() override;
  bool hasUnsavedLines() const override;
  void discardDraft() override;
  void onAction(documents::ui::DocAction action) override;
  void documentDateChanged(const QDate& date) override;
  void entryPartnerChosen(const QString& code) override;
  void partnerOrderChanged(int order) override;
  bool isActionAllowed(documents::ui::DocAction action) const override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool printNeedsSave() const override;
  bool offersBarcodePanel() const override { return false; }
  bool offersPaymentAccount() const override;

 private:
  void fillCombos();
  void loadSuppliers(int order);
  void applyDisplayRules();
  void showLines();
  void loadPendingLines();
  void loadQueryLower();
  QString currentPendingNumber() const;
  QString currentQueryNumber() const;
  docs::DocTarget pendingTarget() const;

  void addGoods();
  void editCurrentLine();
  void deleteLine();
  void checkCurrent();
  void checkEveryPending();
  void deleteCurrentPending();
  void deletePendingLineAsked();
  void cancelCurrent();
  void printEntry(bool preview);
  void printStored(const QString& number);

  std::unique_ptr<documents::DraftLines> draft_;
  QString supplierSn_;
  QString wholeReturnOf_;
};
