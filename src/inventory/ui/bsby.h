#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "documents/ui/documentscreen.h"
#include "inventory/losses.h"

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
class TF_Bsby : public documents::ui::DocumentScreen {
  Q_OBJECT
 public:
  explicit TF_Bsby(QWidget* parent = nullptr);
  ~TF_Bsby() override;

  QComboBox* comDjlx = nullptr;  // "商品报损", "商品报溢"
  QComboBox* comType = nullptr;  // the query's kind
  QLineEdit* tchkKey3 = nullptr;  // the query's key: number or remark
  QPushButton* btn_Cx = nullptr;

  const documents::DraftLines& draft() const { return *draft_; }
  // -1 while no type is chosen, else true for a loss.
  bool typeChosen() const;
  bool entryIsLoss() const;
  void reloadLines();
  void searchPending();
  void searchQuery();
  QString currentPendingNumber() const;
  inventory::LossEntry entryValues() const;
  inventory::LossQuery currentQuery() const;
  void setQueryFilters(const QString& warehouse, const QString& handler);

 protected:
  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void discardDraft() override;
  void onAction(documents::ui::DocAction action) override;
  void documentDateChanged(const QDate& date) override;
  bool isActionVisible(documents::ui::DocAction action) const override;
  bool mayEditPartners() const override { return false; }
  bool printNeedsSave() const override;
  bool offersPaymentAccount() const override { return false; }
  bool offersBarcodePanel() const override { return false; }

 private:
  void typeChanged();
  void newDraft();
  void lockTypeAndWarehouse();
  void applyDisplayRules();
  void loadPendingLines();
  void loadQueryLower();
  void editEntryLine();
  void deleteEntryLine();
  void pickGoods(bool pending);
  void editPendingLine();
  void deletePendingLine();
  void deletePending();
  void checkCurrent();
  void checkEveryPending();
  void changePendingDate();
  void advancedSearch();
  void cancelCheck();
  void printEntry(bool preview);
  void printStored(const QString& number);
  void printList(bool pending);
  QString currentQueryNumber() const;

  std::unique_ptr<documents::DraftLines> draft_;
  QString warehouseFilter_, handlerFilter_;
  bool keepType_ = false;  // set by a save: the next document keeps its type
};
