#pragma once
#include "documents/ui/deptstockscreen.h"
#include "production/plans.h"

class QDateEdit;
class QLabel;
class QLineEdit;

// TF_Plan ("计划制定"): production plans on the stock documents' frame, the entry and the
// pending tab.  The entry tab holds the producing department (tBmmc, chosen on the department
// panel), the order number (tddh), the delivery date (tJhrq, today + 10 at each fresh plan),
// the plan date (a future date is asked; the operator's lines follow a new number), the
// handler (purchasing staff, none chosen) and the note; products come from the plan picker
// (TF_Plan_Add) and are changed in the line dialog (TF_Plan_Sele), each with its material
// lines, or come from a workbook (TF_Plan_Import).  A plan is always saved unchecked.  The
// pending tab lists one row per product line with its material lines below; it adds, changes
// and removes products, deletes, re-dates (TF_ModiDate: the number is kept unless another
// operator's lines hold it), prints, exports and checks one plan or all.  Rights: scjg 14 the
// check; nothing else is gated here (the menu opened the screen for 13, 14 or 15).
namespace production::ui {

class TF_Plan : public documents::ui::DeptStockScreen {
  Q_OBJECT
 public:
  explicit TF_Plan(QWidget* parent = nullptr);
  ~TF_Plan() override;

  QLineEdit* tddh = nullptr;
  QDateEdit* tJhrq = nullptr;
  QLabel* lPlansh2 = nullptr;  // "产品配料信息：" and the current row's product

  PlanEntry entryValues() const;

 protected:
  Statement pendingLineRows(const QString& number) const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  void editLine(bool pending) override;
  documents::PendingChange deletePendingDocument(const QString& number) override;
  documents::LineDeletion deletePendingDocumentLine(const QString& number, qlonglong lineId) override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool offersBarcodePanel() const override { return false; }
  void checkCurrent() override;

 private:
  void importWorkbook();
  void removePendingProduct();
};

}  // namespace production::ui
