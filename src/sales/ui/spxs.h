#pragma once
#include <memory>

#include "documents/draftlines.h"
#include "sales/deliveryqueries.h"
#include "sales/orderimport.h"
#include "sales/ui/salesdraftscreen.h"

struct Statement;
class NumberEdit;
namespace platform::report {
class Report;
}

// "商品销售": the sales delivery screen.  The sales frame (sales::ui::SalesDraftScreen) with the
// delivery's description (deliveryScreenDescriptor) and the hooks a delivery answers: its
// rights and settings, the customer and salesman, the whole-document discount, its save,
// check and cancel, its lists, its prints and the hand-over of a whole return.  Goods
// pickers, line editors, barcode entry, imports and the header change are the framework's
// shared dialogs (dialoghooks.h).
class TF_Spxs : public sales::ui::SalesDraftScreen {
  Q_OBJECT
 public:
  explicit TF_Spxs(QWidget* parent = nullptr);
  ~TF_Spxs() override;

  // The entry tab's values as the save and the entry print read them.
  documents::TradeEntry entryValues() const;
  // 应收金额 (the operator's own lines) and, by setting, 实收金额; the warehouse is fixed while
  // the delivery has lines.
  void updateBottomJe() override;
  // The query's current view with the lower list of its current row.
  void searchQuery() override;

  docs::DocTarget entryTarget() const override;

  NumberEdit* tdzl = nullptr;  // the whole-document discount

 protected:
  const sales::ui::SalesDraftLists& lists() const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  // The check asks the prepayment question too.
  void checkCurrent() override;
  QStringList batchCheckQuestions(const QString& number) const override;
  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  void barcodeEntered(const QString& code) override;
  // "材料套料销售": the recipe picker, then its ingredients as lines.
  void sellRecipe();
  void lineCellEdited(documents::ui::DocTab page, const QVariant& lineKey, const QString& field,
                      const QString& text) override;
  bool isActionVisible(documents::ui::DocAction action) const override;

 private:
  // entry tab
  void applyDisplayRules() override;
  void applyDocumentDiscount();
  // The header an imported sales order gives; its number as source number after a whole order.
  void takeOrderHeader(const documents::OrderHeader& header, bool wholeOrder) override;
  // query tab
  sales::DeliveryQuery queryOf(documents::ui::QueryView view) const;
  Statement queryLedgerRows(const QString& number) const override;
  Statement queryGoodsRows(const QString& goodsSn) const override;
  // The document actions and the continuous print only on the document list.
  QString queryActionRefusal(documents::ui::DocAction action) const override;
  // printing
  void printList();
};
