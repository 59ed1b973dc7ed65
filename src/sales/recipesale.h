#pragma once
#include <QString>
#include <functional>

#include "documents/draftlines.h"
#include "documents/kitchoice.h"
#include "sales/lineproposal.h"

// "材料套料销售": the ingredients of a recipe goods, times a number of sets, as lines of the
// delivery being entered, priced at the customer's level and costed by the cost method.
namespace sales {

struct RecipeSaleResult {
  QString refusal;   // a refusal (the choice, or a short ingredient with negative stock off)
  bool declined = false;
  int linesAdded = 0;
  QString note;      // the remark the entry takes when lines were added
  QString shortage;  // FIFO: the short ingredients, then "库存不足，不能出库。"
};

// Moving average: the first ingredient short in the warehouse (or, only when none is short,
// without a stock row) refuses or asks; every ingredient then gets its line, costed at the
// warehouse's cost or, without a stock row, the goods' average cost.  FIFO: each ingredient
// tested against its batches in the delivery's warehouse (the one its line leaves from) and
// costed at the oldest of them, short ones skipped and named together.  All lines in one
// transaction through the draft; an empty choice or sets ≤ 0 writes nothing.
RecipeSaleResult sellRecipe(documents::DraftLines& draft, const ProposalContext& context,
                            const documents::KitChoice& choice, const std::function<bool(const QString&)>& ask);

}  // namespace sales
