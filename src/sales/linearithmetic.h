#pragma once
#include <QString>
#include <optional>

#include "documents/draftlines.h"
#include "documents/linemath.h"

// The arithmetic of delivery lines on the document framework's pure functions
// (documents/linemath.h): a typed cell of one line, the whole-document discount, and the
// totals of the delivery being entered and of a pending one.  The sales pickers, line editors
// and imports reach the lines through the same functions.
namespace sales {

// The lowest discount rate a line may take (cs_zdzk); 0 when none is set.
double minimumDiscount();
// "商品的最低折扣为：“…”，…已恢复到无折扣状态！"
QString minimumDiscountMessage();

// A typed discount below the minimum becomes 1 (no discount); others stay.
double allowedDiscount(double discount);

// The minimum-discount rule of a typed cell: a discount below the minimum is stored as "1"
// with minimumDiscountMessage(); any other text is stored as typed.
documents::CellVerdict minimumDiscountVerdict(documents::LineCell cell, const QString& typed);

struct CellEditResult {
  bool applied = false;  // false: the line no longer exists, the text is no number, or the
                         // pending delivery was checked or deleted meanwhile
  QString message;       // the refusal of a text that is no number, the minimum-discount
                         // refusal (the discount stored as 1) or the pending document's
                         // refusal, to be shown ("" none)
};
// A cell ("dj", "sl", "taxdj", "tax", "dzl", with or without the "ls_" of its column) typed
// into a line of the delivery being entered or of a pending delivery (whose header amounts
// then follow), in one transaction.  An empty cell counts as cleared (quantity and discount 1,
// the others 0); a text that is no number is refused and the line stays as it was.  A
// discount below the minimum is refused with the message and stored as 1.
CellEditResult editLineCell(qlonglong lineId, const QString& field, const QString& typed, documents::LinePage page,
                            const QString& shownNumber = {});

// The line with the whole-document discount `discount`: every amount from the price, the
// tax rate and the quantity (the stored tax price is not read), rounded to `amountDecimals`
// when the totals have decimals of their own, else kept unrounded (8 places).
documents::LineValues withDocumentDiscount(documents::LineValues line, double discount,
                                           std::optional<int> amountDecimals);
// Applies the whole-document discount to the operator's lines of the delivery being entered;
// nothing for a discount that is not above 0.  The minimum discount does not apply.
void applyDocumentDiscount(const documents::DraftLines& draft, double discount);

// 应收金额 of the delivery being entered: the operator's own lines, the balancing goods left
// out, rounded to the totals' decimals when they have their own.
double entryReceivable(const documents::DraftLines& draft);
// 实收金额 after the lines changed: the receivable when the received amount follows it
// (cs_xsje "0"), else what the operator typed.
double followingReceived(double receivable, double typed);


}  // namespace sales
