#pragma once
#include <memory>

#include "purchasing/receipts.h"
#include "purchasing/ui/purchasescreen.h"

class QAction;

// "采购订单": the purchase order screen.  The frame (documents::ui::DocumentScreen) with the
// order's description (orderScreenDescriptor) and what only an order answers: rights cggl
// 18 (entry), 19 (check), 20 (cancel), its save and check without posting, its pending list,
// the query of checked orders with received and remaining quantities, void and un-void, the
// cancel refused while receipts hold lines of the order, and its prints (cgd / cgd2).
class TF_Cgd : public purchasing::ui::PurchaseScreen {
  Q_OBJECT
 public:
  explicit TF_Cgd(QWidget* parent = nullptr);
  ~TF_Cgd() override;

  purchasing::ReceiptEntry entryValues() const;

  void searchQuery() override;
  // The void item of the document list's pop-up ("单据作废(&Z)" / "取消作废(&Z)").
  void toggleVoid();

  // the query tab's own filters
  QComboBox* comCk3 = nullptr;
  QLineEdit* tKey3 = nullptr;  // "单据号/备注/供货商："
  QCheckBox* chkZf = nullptr;  // "显示作废单据"
  QAction* voidAction = nullptr;

 protected:
  Statement entryLineRows(const QString& number, const QString& operatorName) const override;
  Statement pendingRows() const override;
  Statement pendingLineRows(const QString& number) const override;
  void applyDisplayRules() override;
  void resetEntryFields() override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  void checkCurrent() override;
  void checkEveryPending() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool mayEditPartners() const override;

 private:
  void buildQueryFilters();
  void loadQueryLower() override;
  bool detailView() const;
  QString currentQueryNumber() const override;

  void cancelCurrent();
};
