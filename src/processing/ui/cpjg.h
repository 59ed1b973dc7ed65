#pragma once
#include <QString>
#include <functional>

#include "documents/ui/deptstockscreen.h"
#include "processing/processingorders.h"


// TF_Cpjg ("产品加工"): processing orders on the stock documents' frame, the entry and the
// pending tab.  The entry tab holds the producing department (tBmmc, chosen on the department
// panel, whose "添加(F8)" shows on this tab only), the receiving warehouse (comCk, bound to the
// operator's warehouses by cs_cgyh), the date, the handler (purchasing staff, none chosen), the
// note; products come from the bill picker (TF_Cpjg_Add) and are changed in the expansion
// dialog (TF_Cpjg_Sele), each with its material lines.  A fresh entry drops the operator's
// lines left under its number.  The pending tab edits, deletes, re-dates (TF_ModiDateLy),
// prints and checks one or all orders.  Rights: scjg 2 the entry's products, 3 the check; cost
// prices the view and the list print; the document date right the re-dating.
namespace processing::ui {

class TF_Cpjg : public documents::ui::DeptStockScreen {
  Q_OBJECT
 public:
  explicit TF_Cpjg(QWidget* parent = nullptr);
  ~TF_Cpjg() override;

  ProcessingEntry entryValues() const;

  // "导入生产计划单" (shown with cs_scjh): the plan import (TF_Cpjg_Import unless replaced).
  static std::function<void(TF_Cpjg*)>& planImport();
  // Imports a checked plan into the order being entered (processing/planimport.h) and takes
  // the plan's department, handler (none chosen when he is not listed) and note.
  void importPlan(const QString& plan);

 protected:
  bool prepareEntryReport(platform::report::Report& report) override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool offersBarcodePanel() const override { return false; }
};

}  // namespace processing::ui
