/*
 * Takes a purchase receipt from the entered draft to the stored document and on to later changes.
 * prepareSave yields a refusal or a question; once it is answered, runSave gives
 * documents::saveTradeDocument two callbacks, one writing the header and what depends on it, one
 * checking the stored number. The j_status of jxc_jhd divides the rest: a header is changed while
 * it is 0, and a whole return looks for 1. Lines in jxc_jhsp hang on their header by gl_djh alone,
 * so both must carry the same number.
 */
#include "purchasing/receipts.h"

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/purchaseposting.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/linemath.h"
#include "documents/pendingdocs.h"
#include "platform/numbers.h"

namespace purchasing {

using books::exec;
using books::exists;
using books::scalar;

const docs::DocumentKind& receiptKind() { return docs::kind("CJ"); }

bool checkOnSave() { return documents::checksOnSave(receiptKind()); }

// A refusal returns early with the question still empty, so the caller must look at the refusal
// first; settingsReread is passed on in both cases.
SavePrepared prepareSave(const documents::DraftLines& draft, const documents::TradeEntry& e) {
  SavePrepared p;
  const documents::EntryRefusal entry = documents::tradeEntryRefusal(receiptKind(), draft, e);
  p.refusal = entry.refusal;
  p.settingsReread = entry.settingsReread;
  if (!p.refusal.isEmpty()) return p;
  p.question = documents::saveQuestion(checkOnSave(), QStringLiteral("进退货查询"),
                                       QStringLiteral("采购单，可以在“待审核采\r\n\r\n购单"));
  return p;
}

namespace {

// Settlement at the amount paid: the difference becomes a balancing line or is spread; a
// balancing line the header no longer calls for goes.
void settle(const QString& number, const documents::TradeEntry& e, double paid) {
  resettleReceiptDiscount(number, e.settlement, paid, e.due);
}

}  // namespace

// Both callbacks work on the number they are handed, not on the draft's, because saving may move
// the draft to another number.
documents::SaveResult runSave(documents::DraftLines& draft, const documents::TradeEntry& e) {
  const docs::DocumentKind& k = receiptKind();
  const double paid = documents::savedSettled(e.settled);
  const auto write = [&](const QString& number) {
    // When the due itself is settled, the amount paid is stored as the amount due: due 100 and
    // paid 95 give j_yfje 95 and j_sfje 95. Otherwise j_yfje stays 100 and 5 remains open.
    const bool spread = documents::dueIsSettled(e);
    // The header goes in with j_status 0 and no checker, so a check that refuses later leaves an
    // ordinary pending receipt.
    exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,gl_djh2,j_yhje,"
                        "j_hkje,j_th,j_crk,j_qk,j_fpno,j_fpje,j_yf,j_bzf,j_yffs,j_status,j_checker,j_chkrq,j_jsfs,j_kmmc,"
                        "ht_sn) values (?,?,?,?,?,?,?,?,?,?,0,0,0,1,1,?,?,?,?,?,0,'','',?,?,?)"),
         {number, e.partnerSn, e.warehouseSn,
          documents::savedAt(draft.date()), round8(spread ? paid : e.due), paid, e.handlerSn, e.note.trimmed(), draft.operatorName(),
          e.sourceNumber.trimmed(), e.invoiceNo.trimmed(), round8(e.invoice), round8(e.freight), round8(e.packing),
          freightPayer(e), e.settlement, e.account, e.contractSn});
    // With cs_sprk off each line counts as received in full: a jh_sl of 10 gives jh_rksl 10 and
    // jh_qxsl 0.
    if (!books::settingOn(QStringLiteral("cs_sprk")))
      exec(QStringLiteral("update jxc_jhsp set jh_rksl=jh_sl,jh_qxsl=0 where gl_djh=?"), {number});
    if (!e.contractSn.isEmpty()) linkContract(e.contractSn, e.partnerSn, number);
    settle(number, e, paid);
  };
  return documents::saveTradeDocument(k, draft, e, write,
                                      [&](const QString& number) { return documents::checkAnswered(k, number, {}); });
}

namespace {

// A receipt's number, or an order's: both keep their header and lines in the same columns.
const docs::DocumentKind& purchaseKindOf(const QString& number) {
  // A number without the CD prefix is treated as a receipt's, whatever it looks like.
  return docnumber::hasPrefix(number, "CD") ? docs::kind("CD") : receiptKind();
}

}  // namespace

documents::PendingChange deletePendingReceipt(const QString& number) { return documents::deletePendingTrade(purchaseKindOf(number), number); }

LineDeletion deletePendingLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingTradeLine(purchaseKindOf(number), number, lineId);
}

// Everything from the closed-books test to the moved lines runs in one transaction, so header and
// lines change number together or not at all.
QString changePendingHeader(const QString& number, const documents::TradeEntry& e) {
  const docs::DocumentKind& k = receiptKind();
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(e.date, books::closing::Action::Change);
  books::Rows head =
      books::select(QStringLiteral("select id,j_jhrq,coalesce(ht_sn,'') from jxc_jhd where gl_djh=? and j_status=0 order by id"),
                    {number});
  if (head.empty()) throw CoreError(QStringLiteral("单据") + number + QStringLiteral("已审核或已被删除，不能修改！"));
  const QString storedAt = head.str(0, 1);
  QString target = number;
  QString savedAt = storedAt;
  // The first ten characters are the date; the time of day is left out, so an unchanged date keeps
  // both number and stored save time.
  if (e.date.left(10) != storedAt.left(10)) {
    target = documents::DraftLines::freeNumber(k, e.date);
    savedAt = documents::savedAt(e.date.left(10));
  }
  const double paid = documents::savedSettled(e.settled);
  // The row is addressed by its id, since gl_djh itself may change here. The contract column ht_sn
  // is left as stored.
  exec(QStringLiteral("update jxc_jhd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,j_jhrq=?,j_fpno=?,j_fpje=?,j_yf=?,j_bzf=?,"
                      "j_yfje=?,j_sfje=?,j_note=?,j_jsfs=?,j_kmmc=?,j_yffs=? where id=?"),
       {target, e.partnerSn, e.warehouseSn, e.handlerSn, savedAt, e.invoiceNo.trimmed(), round8(e.invoice),
        round8(e.freight), round8(e.packing), round8(e.due), paid, sanitizeName(e.note.trimmed()).left(200),
        e.settlement, e.account, freightPayer(e), head.integer(0, 0)});
  // Must follow the header's new number, or the lines would stay behind under the old one.
  if (target != number) exec(QStringLiteral("update jxc_jhsp set gl_djh=? where gl_djh=?"), {target, number});
  settle(target, e, paid);
  // The contract comes from the stored header, not from the entry; the supplier and number passed
  // on are the new ones.
  if (!head.str(0, 2).isEmpty()) linkContract(head.str(0, 2), e.partnerSn, target);
  tx.commit();
  return target;
}

// A j_th of 1 on the first checked header means returned already and ends here; other values leave
// the decision to handOverChecked.
QString wholeReturn(const QString& number, docs::DocTarget* target) {
  const docs::DocumentKind& k = receiptKind();
  if (scalar(QStringLiteral("select j_th from jxc_jhd where gl_djh=? and j_status=1 order by id limit 1"), {number})
          .toInt() == 1)
    return docs::DocumentKind::text(k.texts.alreadyReturned);
  return documents::handOverChecked(k, number, "CT", target);
}

QString wholeIssue(const QString& number, docs::DocTarget* target) {
  return documents::handOverChecked(receiptKind(), number, "LY", target);
}

}  // namespace purchasing
