#pragma once
#include <memory>

#include "documents/ui/orderscreen.h"
#include "sales/ui/salesdraftscreen.h"

struct Statement;
class QAction;
class QCheckBox;
namespace platform::report {
class Report;
}

// "销售订单": the sales order screen.  The sales frame (sales::ui::SalesDraftScreen) with the order's
// description (salesOrderScreenDescriptor) and what only an order answers: rights xsgl 18
// (entry), 19 (check), 20 (cancel), its save and check without posting, its pending list, the
// query of checked orders with delivered and remaining quantities, void and un-void, the
// cancel refused while deliveries hold lines of the order, the barcode entry and its prints
// (xsd / xsd2).  The goods picker, line editor and header change are the sales dialogs'
// (TF_Spdd_Add, TF_Spdd_Sele, TF_Spdd_Modi).
class TF_Spdd : public documents::ui::OrderScreen<sales::ui::SalesDraftScreen> {
  Q_OBJECT
 public:
  explicit TF_Spdd(QWidget* parent = nullptr);
  ~TF_Spdd() override;

  // The entry tab's values as the save and the entry print read them.
  documents::TradeEntry entryValues() const;
  // The receivable of every operator's lines of the number and, by setting, the received
  // amount; the warehouse is fixed while the order has lines.
  void updateBottomJe() override;

 protected:
  const sales::ui::SalesDraftLists& lists() const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  void startNewDocument() override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  void barcodeEntered(const QString& code) override;
  bool isActionVisible(documents::ui::DocAction action) const override;

 private:
  void applyDisplayRules() override;
  void fillQueryWarehouses();
};
