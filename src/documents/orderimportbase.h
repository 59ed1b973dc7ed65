#pragma once
#include <QString>

#include "documents/draftlines.h"

// What the order imports of the receipt and the delivery share: the quantity they take and
// the question before a whole order replaces the lines already entered.
namespace documents {

// "导入单据的原始数量": the ordered quantity instead of what is still outstanding (and then
// lines completed in full too).
struct ImportQuantities {
  bool original = false;
};

// The question before a whole order replaces the operator's lines already on the document;
// "" when the document has none.
QString wholeOrderQuestion(const DraftLines& draft);

}  // namespace documents
