#pragma once
#include <QDate>
#include <QHash>
#include <QString>

#include "core/doctarget.h"
#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/wholereturn.h"
#include "sales/deliveries.h"
#include "sales/deliveryqueries.h"

namespace platform::report {
class Report;
}

// The sales return (销售退货单, prefix XT): goods a customer brings back into one warehouse.
// Its header stores the money negated (th_yfje, th_sfje, th_fpje), its lines are positive;
// th_jsfs is always 1 (what is not refunded now stays on the customer's account).  Checking
// goes through the kind's description (docs::runCheck → postSalesReturn), cancelling through
// docs::cancelAsking → unpostSalesReturn.
//
// A screen saves in two steps, like the delivery (the entry's values are a documents::TradeEntry,
// amounts positive as the screen shows them; freight, packing, source number, settlement and
// discount are not used):
//   ReturnSavePrepared p = prepareReturnSave(draft, entry);
//   if (!p.refusal.isEmpty()) { show(p.refusal); return; }
//   if (!ask(p.question)) return;
//   documents::SaveResult r = runReturnSave(draft, entry, wholeReturnOf);   // one transaction
//
// A sale is returned in full at most once: every whole-return route refuses a sale marked
// ls_th 1, the return's save marks it (ls_th 1, ls_fdmc the return's number) in its
// transaction, deleting the pending return (or its last line) clears the mark.
namespace sales {

const docs::DocumentKind& returnKind();

struct ReturnSavePrepared {
  QString refusal;      // the first refusal, "" when none
  QString unknownCost;  // asked first: the goods that would come back at a cost of 0, "" none
  QString question;     // the confirmation by the return's check-on-save setting
  bool settingsReread = false;  // read again first: another operator had changed them
  QStringList questions() const;  // what the screen asks, in order
};
// Under FIFO what no sale piece takes back (a line that names no sale, or the part of a line
// beyond what its sale line still holds) comes back at the line's own cost, else the goods'
// cost at the return's date, else its reference purchase price (unlinkedReturnBaseCost); the
// goods of such lines whose cost is not known anywhere are named in unknownCost, so that a
// return valued at 0 is never silent.
ReturnSavePrepared prepareReturnSave(const documents::DraftLines& draft, const documents::TradeEntry& entry);
// The goods ("code name", once each) of the operator's lines of the return `number` whose
// quantity no sale piece takes back, in part or whole, and whose cost is known nowhere.
QStringList returnGoodsWithoutCost(const QString& number, const QString& operatorName, const QString& warehouse,
                                   const QString& date);
// "以下退货商品没有成本价，将按成本价0入库：…是否继续保存？" for the goods ("code name"), "" for none.
QString unknownReturnCostQuestion(const QStringList& goods);

// In one transaction: the number re-check (another operator's lines or a saved header under
// it move all of the operator's lines to a free number), the header with its amounts negated,
// the whole-return mark on the sale `wholeReturnOf` (refused — CoreError, nothing written —
// when that sale was returned in full meanwhile), and, when saving means checking, the
// approval precheck and the check.  A check that refuses leaves the return saved and pending;
// the log gets "增加未审核销售退货单…" when no check was tried.  The draft follows the number.
documents::SaveResult runReturnSave(documents::DraftLines& draft, const documents::TradeEntry& entry,
                                 const QString& wholeReturnOf = {});

// The refusal of returning a sale in full: "" when the checked sale exists and is not marked,
// the refusal of a second whole return when it is, "单据…不存在或未审核！" when it is missing.
QString wholeReturnRefusal(const QString& sale);

// The sale returned in full (documents/wholereturn.h); customerSn is its partnerSn.
struct WholeReturnSource : documents::WholeReturnSource {
  QString customerSn;
};
// Reads the sale (`target.number`), and unless refused copies every one of its lines in full
// into the return being entered (one transaction through the draft): gl_djh2 the sale, idck
// the sale line's idck (the key its FIFO consumption rows carry), id2 0.  The sale's invoice
// is not taken over.
WholeReturnSource receiveWholeReturn(documents::DraftLines& draft, const docs::DocTarget& target);

// Deletes a pending return with every line under its number, logs it and clears the
// whole-return mark of the sale it named, in one transaction; false when no unchecked header
// of the number exists (nothing done).
documents::PendingChange deletePendingReturn(const QString& number);
// Deletes one line of a pending return: lines left, the header's amounts follow them (every
// line, the balancing goods included; the paid amount stays when it starts at 0 by cs_xsje);
// none left, the header goes too and the sale's mark is cleared.  One transaction.
documents::LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId);
// Rewrites the amounts of a pending return from its lines (after its lines changed), in one
// transaction.
void updatePendingReturnAmounts(const QString& number);

// The entry's 应付金额: the operator's own lines, never the balancing goods.
double entryReturnPayable(const documents::DraftLines& draft);

// ---- lists
Statement entryReturnLines(const QString& number, const QString& operatorName);
Statement pendingReturns(const PendingFilter& filter);
Statement pendingReturnLines(const QString& number);

struct ReturnQuery {
  DeliveryView view = DeliveryView::Documents;
  documents::DateRange range;
  QString key{};  // documents: customer; summary: customer (only when typed); detail: number or customer
};
// The checked returns: the document list (amounts as stored, negative), the goods summary
// over the ledger (its sign kept: negative) and the line list (shown positive).
Statement returnQuery(const ReturnQuery& query);
// The ledger rows of one checked return (the document list's lower list).
Statement returnLedgerRows(const QString& number);
// The returned rows of one goods in the range (the summary's lower list).
Statement goodsReturnRows(const QString& goodsSn, const ReturnQuery& query);

// ---- printing
// "xsth" / "xsth2" with retail prices / "xsth4" without sale prices, as the sign-in chose.
QString returnTemplate();
// Mode 1: the return being entered with the entry's values (amounts positive as shown).
QHash<QString, QString> returnEntryPrintVariables(const documents::TradeEntry& entry);
bool prepareReturnEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry);
// Mode 2: a stored return.
bool prepareStoredReturnPrint(platform::report::Report& report, const QString& number);

}  // namespace sales
