#pragma once
#include "documents/ui/lineeditor.h"
#include "sales/lineconfirm.h"
#include "sales/lineproposal.h"

class QPushButton;

// The sales line editors' common part: the sales context of the request, and under FIFO
// costing the batch tab and the batch the line takes (the one a stored line names while it
// exists, else the oldest open one; a click on a batch row takes that one).
class SaleLineEditor : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  SaleLineEditor(const documents::ui::LineEditorVariant& variant, const documents::ui::LineEditRequest& request,
                 QWidget* parent);

  const documents::LotLink& lot() const { return lot_; }
  double available() const { return available_; }
  void takeLot(int row);

 protected:
  void lotClicked(int row) override { takeLot(row); }
  // Asks the verdict's questions in order; false at the first No.  A Yes to its shortage
  // question is kept by the delivery being entered (acceptShortage), so that its save and check
  // do not ask the negative-stock question again for the goods.
  bool askVerdict(const sales::SaleLineVerdict& v);

  sales::ProposalContext context_;
  bool fifo_ = false;
  documents::LotLink lot_;
  double lotCost_ = 0;    // the batch's price per base unit
  double available_ = 0;  // what is left of the batch
};

// The delivery line editor: one line priced for the customer, costed for the warehouse (under
// FIFO costing tied to the batch chosen on its batch tab), with the customer's history of the
// goods; the price-level chooser, the goods' picture (F4) and the delivery's whole-document
// discount, which locks the discount field; on OK the sales chain of checks and questions,
// then the line goes where the request says.
class TF_Spxs_Sele : public SaleLineEditor {
  Q_OBJECT
 public:
  explicit TF_Spxs_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);

 protected:
  bool checkLine(const documents::EditedLine& line, double need) override;
  bool acceptLine(documents::EditedLine& line, double need) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The base cost per base unit the line takes: the chosen batch's under FIFO costing (0 with
  // none), else the proposal's cost price at the document date.
  double baseCost(const sales::LineProposal& p) const;

  double documentDiscount_ = 1;
  // "tlsj": the stored line's retail price, the unit's after a change of unit.
  double retail_ = 0;
};
