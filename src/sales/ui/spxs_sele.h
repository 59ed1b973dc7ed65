#pragma once
#include "documents/ui/lineeditor.h"
#include "sales/lineproposal.h"

// The delivery line editor: one line priced for the customer, costed for the warehouse (under
// FIFO costing tied to the oldest batch with a unit left, or to the batch the line names),
// with the customer's history of the goods; on OK the sales chain of checks and questions,
// then the line goes where the request says.
class TF_Spxs_Sele : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  explicit TF_Spxs_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);

  const documents::LotLink& lot() const { return lot_; }
  double available() const { return available_; }

 protected:
  bool acceptLine(documents::EditedLine& line, double need) override;

 private:
  sales::ProposalContext context_;
  bool fifo_ = false;
  documents::LotLink lot_;
  double lotCost_ = 0;    // the batch's price per base unit
  double available_ = 0;  // what is left of the batch
};
