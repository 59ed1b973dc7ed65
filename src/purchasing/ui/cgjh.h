#pragma once
#include <memory>

#include "purchasing/orderimport.h"
#include "purchasing/receipts.h"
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
  documents::TradeEntry entryValues() const;

 protected:
  Statement entryLineRows(const QString& number, const QString& operatorName) const override;
  Statement pendingRows() const override;
  Statement pendingLineRows(const QString& number) const override;
  void applyDisplayRules() override;
  void resetEntryFields() override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  void lineCellEdited(documents::ui::DocTab page, const QVariant& lineKey, const QString& field,
                      const QString& text) override;
  bool isActionVisible(documents::ui::DocAction action) const override;

 private:
  // entry tab
  void receiveKit();
  // The header fields an imported order gives (after a whole order also its number).
  void takeOrderHeader(const documents::OrderHeader& header, bool wholeOrder) override;
  // query tab: the document actions only on the document list
  QString queryActionRefusal(documents::ui::DocAction action) const override;
};
