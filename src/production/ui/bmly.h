#pragma once
#include "production/deptissues.h"
#include "production/issuelines.h"
#include "production/ui/deptscreen.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace documents::ui {
class DeptPanel;
}
namespace platform::grid {
class DataGrid;
}

// TF_Bmly ("部门领用"): department material issues on the stock documents' frame.  The entry
// tab holds the warehouse the goods leave (comCk), the receiving department (tBmmc, chosen on the department panel), the
// handler (purchasing staff) and the note, the total cost (tsfje); lines come from the goods
// picker (TF_Bmly_Add), the line editor (TF_Bmly_Sele), the barcode panel, a bill of materials
// ("材料套料领用") and a purchase receipt's whole issue.  The pending tab checks one or all
// issues; the query tab lists checked issues as documents, a summary by goods, their lines or
// per department, filtered by department, and cancels a check.  Rights: xsgl 7 entry, 8 check,
// 9 cancel.
class TF_Bmly : public production::ui::DeptDocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Bmly(QWidget* parent = nullptr);
  ~TF_Bmly() override;

  QComboBox* comBm3 = nullptr;  // the query's department: a name or part of one ("所有部门" first)
  // "综合查询" (the fourth tab): each checked line in a range with its returned and consumed
  // quantities, by key and department name; "查看单据" previews the line's issue, "打印" prints
  // the list on "bmlycx".
  QPushButton *btnCkdj4 = nullptr, *btnDy4 = nullptr;
  void searchOverview();
  void viewOverviewDocument();
  void printOverview();

  production::IssueQuery currentQuery() const;

 protected:
  bool prepareEntryReport(platform::report::Report& report) override;
  Statement queryRows(documents::ui::QueryView view) override;
  Statement documentsOfGoods(const QString& goods) const override;

  void startNewDocument() override;
  void receiveHandOver(const docs::DocTarget& target) override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  QString cancelOffDocumentsMessage() const override { return QStringLiteral("批量取消只能在单据表进行！"); }
  void barcodeEntered(const QString& code) override;
  void searchPeriodTab() override { searchOverview(); }

 private:
  // Whom the picker and the line editor serve: the issue being entered or the selected pending one.
  production::IssueTarget issueTarget(bool pending) const;
  void issueBillOfMaterials();
  void importLines();
  void selectKey(QComboBox* combo, const QString& key);
};
