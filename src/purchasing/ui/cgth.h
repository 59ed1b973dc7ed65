#pragma once
#include <memory>

#include "purchasing/ui/purchasescreen.h"

// "采购退货": the purchase return screen.  The frame (documents::ui::DocumentScreen) with the
// return's description (returnScreenDescriptor) and the hooks only a return answers: its
// rights and settings, its save (stock row, stock or batch test, negated amounts), the whole
// return of a receipt handed over by the receipt screen, its lists and prints.
class TF_Cgth : public purchasing::ui::PurchaseScreen {
  Q_OBJECT
 public:
  explicit TF_Cgth(QWidget* parent = nullptr);
  ~TF_Cgth() override;

  // The entry tab's values as the save and the entry print read them (amounts positive).
  purchasing::ReceiptEntry entryValues() const;
  // The receipt this entry returns in full ("" none).
  const QString& wholeReturnOf() const { return wholeReturnOf_; }

  void reloadLines() override;
  // Recomputes "应收金额" from the operator's lines and, by setting, "实收金额".
  void updateBottomJe();
  void searchPending() override;

 protected:
  void startNewDocument() override;
  void receiveHandOver(const docs::DocTarget& target) override;
  SaveOutcome saveDocument() override;
  Statement pendingLinesOf(const QString& number) const override;
  Statement queryStatement(const purchasing::ReceiptQuery& query) const override;
  Statement ledgerRowsOf(const QString& number) const override;
  Statement goodsRowsOf(const QString& goodsSn, const purchasing::ReceiptQuery& query) const override;
  // The number of the current row of any view (the summary's lower list).
  QString currentQueryNumber() const override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionAllowed(documents::ui::DocAction action) const override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool offersBarcodePanel() const override { return false; }
  bool mayEditPartners() const override;

 private:
  void applyDisplayRules();
  void showLines();
  docs::DocTarget pendingTarget() const;

  void addGoods();
  void deleteCurrentPending();
  void deletePendingLineAsked();
  void cancelCurrent();
  void printEntry(bool preview);
  void printStored(const QString& number);

  QString wholeReturnOf_;
};
