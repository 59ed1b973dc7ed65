#pragma once
#include "inventory/losses.h"
#include "documents/ui/stockscreen.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// TF_Bsby ("商品报损/报溢"): losses (BS) and overflows (BY) on one document-screen frame.  The
// entry tab's type combo comDjlx chooses the kind of each document (none is preselected);
// type and warehouse are fixed while the document has lines.  Lines come from the goods
// picker (TF_Bsby_Add) and the line editor (TF_Bsby_Sele).  The pending tab lists both kinds,
// checks one or all by prefix and changes a document's date through TF_ModiDate; the query
// tab lists checked documents of the kind chosen in comType as documents, a summary by goods
// or their lines, with the filters of TF_Bsby_Cx, and cancels a check.  Rights: kcgl 8 entry,
// 9 check, 10 cancel.
class TF_Bsby : public documents::ui::StockDocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Bsby(QWidget* parent = nullptr);
  ~TF_Bsby() override;

  QComboBox* comDjlx = nullptr;  // "商品报损", "商品报溢"
  QComboBox* comType = nullptr;  // the query's kind
  QLineEdit* tchkKey3 = nullptr;  // the query's key: number or remark
  QPushButton* btn_Cx = nullptr;

  // -1 while no type is chosen, else true for a loss.
  bool typeChosen() const;
  bool entryIsLoss() const;
  void reloadLines() override;
  inventory::LossEntry entryValues() const;
  inventory::LossQuery currentQuery() const;
  void setQueryFilters(const QString& warehouse, const QString& handler);

 protected:
  // ---- the draft screen's statements and reports
  Statement entryLineRows(const QString& number, const QString& operatorName) const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  // ---- the stock screen's
  const docs::DocumentKind& kindOf(const QString& number) const override;
  void pickGoods(bool pending) override;
  Statement queryRows(documents::ui::QueryView view) override;
  Statement documentsOfGoods(const QString& goods) const override;
  QHash<QString, QString> queryListVariables(const QString& viewName) const override;

  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  bool offersBarcodePanel() const override { return false; }

 private:
  void typeChanged();
  void newDraft();
  void advancedSearch();

  QString warehouseFilter_, handlerFilter_;
  bool keepType_ = false;  // set by a save: the next document keeps its type
};
