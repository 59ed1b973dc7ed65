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
  documents::TradeEntry entryValues() const;
  // "整单退货" of the entry tab: refused while the entry has lines or lacks a supplier, a
  // warehouse or a handler; otherwise the receipt and return query picks the receipt whose
  // lines the entry takes over.
  void pickWholeReturn();

  // Supplier and warehouse stay as they are while the return has lines; a return that lost
  // all its lines returns no receipt in full any more.
  void reloadLines() override;
  // "应收金额" counts the operator's own lines; "实收金额" follows by setting.
  void updateBottomJe() override;

 protected:
  Statement entryLineRows(const QString& number, const QString& operatorName) const override;
  Statement pendingRows() const override;
  Statement pendingLineRows(const QString& number) const override;
  void applyDisplayRules() override;
  void resetEntryFields() override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  documents::PendingChange deletePendingDocument(const QString& number) override;
  purchasing::LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId) override;
  Statement queryStatement(const purchasing::ReceiptQuery& query) const override;
  Statement ledgerRowsOf(const QString& number) const override;
  Statement goodsRowsOf(const QString& goodsSn, const purchasing::ReceiptQuery& query) const override;
  // The number of the current row of any view (the summary's lower list).
  QString currentQueryNumber() const override;

  void receiveHandOver(const docs::DocTarget& target) override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool offersBarcodePanel() const override { return false; }

 private:
  void addGoods();
  // Takes a receipt over in full: its supplier, warehouse, handler, note and every line, and
  // `withInvoice` its invoice number and amount.
  void takeWholeReturn(const QString& receipt, bool withInvoice);
};
