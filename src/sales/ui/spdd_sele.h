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
  // The order's checks and questions on the line as typed, before a total becomes a price.
  bool checkLine(const documents::EditedLine& line, double need) override;
  bool acceptLine(documents::EditedLine& line, double need) override;

 private:
  void showCustomerQuotes();
  // The goods' proposal in the line's unit, the line's unit factor and the cost per base unit
  // (an order is costed at its date whatever the costing method); nothing when the goods is gone.
  struct OrderCosting {
    sales::LineProposal proposal;
    double factor = 1, baseCost = 0;
  };
  std::optional<OrderCosting> costing(const documents::EditedLine& line, double need) const;

  sales::ProposalContext context_;
  int quoteCount_ = 0;
};
