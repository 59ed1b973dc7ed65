#pragma once
#include "documents/ui/deptstockscreen.h"
#include "production/productionqueries.h"
#include "production/productionreceipts.h"

class QLabel;
class QLineEdit;
class QPushButton;

// TF_Scrk ("生产入库"): production receipts on the stock documents' frame.  The entry tab holds
// the producing department (tBmmc, chosen on the department panel, whose "添加(F8)" shows on
// this tab only), the receiving warehouse (comCk, bound to the operator's warehouses by
// cs_cgyh), the date, the handler (purchasing staff), the note and the total cost (tsfje, the
// lines' sum); lines come from the goods picker (TF_Scrk_Add), the line editor (TF_Scrk_Sele)
// and the barcode panel, or from a workbook (TF_Scrk_Import).  The pending tab edits,
// deletes, re-dates (TF_ModiDateLy) and checks one or all receipts; the query tab ("生产入库查询") shows the checked ones as documents, a
// summary per department and goods, and ledger rows, by number or goods key and department
// text (typed, or picked on the department panel without touching the entry's department),
// and cancels a check from the document list.  Rights:
// cggl 8 check, 9 cancel (the menu opened the screen for 7, 8 or 9).
class TF_Scrk : public documents::ui::DeptStockScreen {
  Q_OBJECT
 public:
  explicit TF_Scrk(QWidget* parent = nullptr);
  ~TF_Scrk() override;

  QLabel* lzje = nullptr;  // "总金额："
  // The query tab's key ("单据编号信息：" on the document list, "商品名称编号：" otherwise) and
  // department text with the button that picks it on the department panel.
  QLabel* lKey3 = nullptr;
  QLineEdit* tkey3 = nullptr;
  QLineEdit* tBmmc3 = nullptr;
  QPushButton* btnBm3 = nullptr;

  void reloadLines() override;
  production::ProductionEntry entryValues() const;
  production::ProductionQuery currentQuery() const;

 protected:
  // The production return's screen (TF_Sctk) with `isReturn`.
  TF_Scrk(bool isReturn, QWidget* parent);

  bool prepareEntryReport(platform::report::Report& report) override;
  Statement queryRows(documents::ui::QueryView view) override;
  Statement documentsOfGoods(const QString& goods) const override;
  QString cancelOffDocumentsMessage() const override;
  void departmentChosen(const QString& code, const QString& name) override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void barcodeEntered(const QString& code) override;
  bool offersBarcodePanel() const override;
  // "单据导入": TF_Scrk_Import into the receipt being entered.
  void onAction(documents::ui::DocAction action) override;

 private:
  const bool isReturn_;
  production::ProductionTarget target(bool pending) const;
  // The department panel was opened for the query's department text: its choice fills that
  // text and the entry's department stays as it was.
  bool panelForQuery_ = false;
  QString entryDeptName_;
};

// TF_Sctk ("生产退库"): production returns on the receipt's screen.  The goods leave the
// chosen warehouse for the department; the picker and the line editor serve the return (under
// FIFO each line names the receipt batch it gives back); no barcode panel; the pending tab's
// "退库成本" and the header's totals are negative.  Rights: cggl 11 check, 12 cancel (the menu
// opened the screen for 10, 11 or 12).
class TF_Sctk : public TF_Scrk {
  Q_OBJECT
 public:
  explicit TF_Sctk(QWidget* parent = nullptr) : TF_Scrk(true, parent) {}
};
