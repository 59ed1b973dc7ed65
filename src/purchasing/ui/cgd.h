#pragma once
#include <memory>

#include "purchasing/receipts.h"
#include "documents/ui/orderscreen.h"
#include "purchasing/ui/purchasescreen.h"

class QAction;

// "采购订单": the purchase order screen.  The frame (documents::ui::DocumentScreen) with the
// order's description (orderScreenDescriptor) and what only an order answers: rights cggl
// 18 (entry), 19 (check), 20 (cancel), its save and check without posting, its pending list,
// the query of checked orders with received and remaining quantities, void and un-void, the
// cancel refused while receipts hold lines of the order, and its prints (cgd / cgd2).
class TF_Cgd : public documents::ui::OrderScreen<purchasing::ui::PurchaseScreen> {
  Q_OBJECT
 public:
  explicit TF_Cgd(QWidget* parent = nullptr);
  ~TF_Cgd() override;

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
  bool isActionVisible(documents::ui::DocAction action) const override;
};
