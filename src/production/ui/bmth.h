#pragma once
#include "production/deptreturns.h"
#include "production/ui/deptscreen.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace documents::ui {
class DatePresetMenu;
class DeptPanel;
}
namespace platform::grid {
class DataGrid;
}

// TF_Bmth ("部门退回"): department returns (LT) and scrap documents (LF) on the stock
// documents' frame, as the issue screen is.  The entry tab holds the warehouse that takes the
// goods back, the returning department (tBmmc, chosen on the department panel), the handler and
// the note, the total cost; lines come from the return picker (TF_Bmth_Add) and the line editor
// (TF_Bmth_Sele).  The pending tab checks returns and scrap documents by their prefix and
// changes a header through the registry's header dialog.  The query tab lists checked ones as
// documents, a summary per department and goods, or the ledger detail, and cancels a check.
// "待退回单据查询" lists the checked issues with outstanding lines: "整单退回" takes one into the
// entry tab, "取消退回" writes its rest off.  Rights: xsgl 11 check, 12 cancel.
class TF_Bmth : public production::ui::DeptDocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Bmth(QWidget* parent = nullptr);
  ~TF_Bmth() override;

  QLineEdit* tBmmc3 = nullptr;  // the query's department name
  // "待退回单据查询" (the fourth tab): the issues in cxGrid8View, their outstanding lines below.
  QPushButton *btnZdth = nullptr, *btnQxth = nullptr;
  platform::grid::DataGrid* cxGrid9View = nullptr;

  void searchOutstanding();
  void returnWholeIssue();  // "整单退回"
  void writeOffIssue();     // "取消退回"

 protected:
  const docs::DocumentKind& kindOf(const QString& number) const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  void pickGoods(bool pending) override;
  Statement queryRows(documents::ui::QueryView view) override;
  Statement documentsOfGoods(const QString& goods) const override;

  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  void searchPeriodTab() override { searchOutstanding(); }
  // The return is entered from the outstanding issue lines: no barcode entry.
  bool offersBarcodePanel() const override { return false; }
  QString cancelOffDocumentsMessage() const override { return QStringLiteral("批量取消只能在单据表进行！"); }

 private:
  production::ReturnQuery currentQuery() const;
  void selectText(QComboBox* combo, const QString& text);
};
