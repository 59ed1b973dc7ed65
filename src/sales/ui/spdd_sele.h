#pragma once
#include "documents/ui/lineeditor.h"
#include "sales/lineproposal.h"

// "商品信息(销售订单)": the sales order's line editor.  One line priced for the customer and
// costed at the order date's cost price, the customer's order history of the goods and, when
// the customer has quoted prices for it, the tab "报价记录" (shown first; a double click takes
// the quoted price in the base unit).  On OK the delivery editor's checks without any stock
// test, prices compared at 2 decimals; the delivered quantity is the quantity until the check.
class TF_Spdd_Sele : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  explicit TF_Spdd_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);

  // The quotations shown (rows of "报价记录"); 0 when the tab is not shown.
  int quoteCount() const { return quoteCount_; }

 protected:
  bool acceptLine(documents::EditedLine& line, double need) override;

 private:
  void showCustomerQuotes();

  sales::ProposalContext context_;
  int quoteCount_ = 0;
};
