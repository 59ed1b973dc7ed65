#pragma once
#include <functional>
#include <optional>

#include "core/doctarget.h"
#include "sales/deliveryqueries.h"
#include "sales/returns.h"
#include "sales/ui/salesdraftscreen.h"

struct Statement;
namespace platform::report {
class Report;
}

// "销售退货": the sales return screen.  The sales frame (sales::ui::SalesDraftScreen) with the
// return's description (salesReturnScreenDescriptor) and the hooks a return answers: its
// rights (xsgl 4 lines, 5 check, 6 cancel) and settings, the customer and salesman, its save
// (amounts negated), the whole return of a sale (handed over by the delivery screen, or
// picked in the sales document query by F7), its pending and query lists and its prints.
// The goods picker, line editor and barcode entry of returns are the framework's dialogs.
class TF_Xsth : public sales::ui::SalesDraftScreen {
  Q_OBJECT
 public:
  explicit TF_Xsth(QWidget* parent = nullptr);
  ~TF_Xsth() override;

  // The entry tab's values as the save and the entry print read them (amounts positive).
  documents::TradeEntry entryValues() const;
  // "整单退货(F7)": refused without a warehouse, while the entry has lines or without a
  // customer; otherwise the sales document query picks the sale the entry takes over.
  void pickWholeReturn();
  // Takes a checked sale over in full: its customer, warehouse, handler, note and every line;
  // customer and warehouse stay locked while the return has lines.
  void takeWholeReturn(const docs::DocTarget& sale);

  // 应付金额 (the operator's own lines, never the balancing goods); 实付金额 follows by cs_xsje;
  // customer and warehouse are fixed while the return has lines.
  void updateBottomJe() override;
  void searchQuery() override;

 protected:
  const sales::ui::SalesDraftLists& lists() const override;
  bool prepareEntryReport(platform::report::Report& report) override;
  bool prepareStoredReport(platform::report::Report& report, const QString& number) override;
  Statement queryLedgerRows(const QString& number) const override;
  Statement queryGoodsRows(const QString& goodsSn) const override;

  void startNewDocument() override;
  void receiveHandOver(const docs::DocTarget& target) override;
  SaveOutcome saveDocument() override;
  void onAction(documents::ui::DocAction action) override;
  // A customer added on the panel is only listed: a return's customer is chosen.
  void onPartnerAdd() override { DocumentScreen::onPartnerAdd(); }
  bool isActionVisible(documents::ui::DocAction action) const override;
  void barcodeEntered(const QString& code) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyDisplayRules() override;
  sales::ReturnQuery queryOf(documents::ui::QueryView view) const;
  void printList();
};

namespace sales::ui {
// The sales document query (TF_Xsdjcx) opened by the return's F7 to pick the sale returned in
// full; nothing when it was closed without one.  One replaceable entry: the query's screen
// puts itself here (tests script it); until then the "not built yet" screen shows.
using SalePicker = std::function<std::optional<docs::DocTarget>(QWidget* parent)>;
SalePicker& saleQueryPicker();
std::optional<docs::DocTarget> pickSaleForWholeReturn(QWidget* parent);
}  // namespace sales::ui
