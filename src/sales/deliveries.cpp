/*
 * Prepares, saves, checks and deletes deliveries, and hands a checked one over to a return. A save
 * has two stages: prepareDeliverySave gathers a refusal or the questions to ask, then
 * runDeliverySave takes the accepted answers and gives documents::saveTradeDocument one callback
 * that writes the header and one that checks the document. Answers are matched by the full text of
 * the question, so the same wording must come out at asking and at checking. The prepayment
 * question is therefore built in one function, from the entry before the save and from the stored
 * header at a check.
 */
#include "sales/deliveries.h"

#include <algorithm>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/salesposting.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "documents/pendingdocs.h"
#include "platform/numbers.h"
#include "sales/returns.h"

namespace sales {

using books::exec;
using books::scalar;

const docs::DocumentKind& deliveryKind() { return docs::kind("XS"); }

bool checkOnSave() { return documents::checksOnSave(deliveryKind()); }

// The customer's balance is negated, so a balance of -500 counts as a prepayment of 500. An unpaid
// 800 then brings the question, while an unpaid 500 returns an empty string, which callers read as
// nothing to ask.
QString prepaymentQuestion(const QString& customerSn, double unpaid) {
  if (!books::settingOn(QStringLiteral("cs_cs001"))) return {};
  const double prepayment =
      -core_detail::toNumber(partnerBalanceBefore(customerSn, QStringLiteral("kh"), QStringLiteral("0"),
                                                  QStringLiteral("9999-12-31")));
  if (!(unpaid > prepayment + platform::kQuantityTolerance)) return {};
  return QStringLiteral("该客户当前的预付款余额为：") + core_detail::numberText(prepayment) + QStringLiteral("，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("不足以支付本单的金额。") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("继续保存吗？");
}

namespace {

// Whether every goods the delivery's lines leave short was accepted short while they were
// entered (the line editor's or the goods picker's question answered Yes).
bool shortageAnsweredAtEntry(const documents::DraftLines& draft, const QString& number, const QString& warehouse) {
  const QStringList shortGoods = documentShortGoods(number, warehouse, deliveryKind().prefixText());
  // The empty list is ruled out first because all_of is true for it, and a delivery with nothing
  // short would otherwise count as answered.
  return !shortGoods.isEmpty() && std::all_of(shortGoods.begin(), shortGoods.end(), [&](const QString& g) {
    return draft.shortageAccepted().contains(g);
  });
}

}  // namespace

// A refusal returns at once, with no questions gathered. Otherwise the general save question comes
// last, so a result without a refusal has at least one question.
DeliverySavePrepared prepareDeliverySave(const documents::DraftLines& draft, const documents::TradeEntry& e) {
  DeliverySavePrepared p;
  const documents::EntryRefusal entry = documents::tradeEntryRefusal(deliveryKind(), draft, e);
  p.refusal = entry.refusal;
  p.settingsReread = entry.settingsReread;
  if (!p.refusal.isEmpty()) return p;
  const QString shortage = checkDocumentShortage(draft.number(), e.warehouseSn, deliveryKind().prefixText());
  if (!shortage.isEmpty()) {
    // The same shortage text is a refusal when negative stock is not allowed and something to
    // confirm when it is.
    if (!books::negativeStockAllowed()) {
      p.refusal = shortage;
      return p;
    }
    // A shortage fully accepted during entry goes to the answered list, so it is not put to the
    // user twice; one unaccepted goods is enough to ask again.
    const bool answered = shortageAnsweredAtEntry(draft, draft.number(), e.warehouseSn);
    (answered ? p.answered : p.questions) << shortage;
  }
  if (e.settlement == 1) {
    const QString q = prepaymentQuestion(e.partnerSn, e.due - e.settled);
    if (!q.isEmpty()) p.questions << q;
  }
  p.questions << documents::saveQuestion(checkOnSave(), QStringLiteral("销售退货查询"),
                                          QStringLiteral("销售单，可以在“待审核销\r\n\r\n售单"));
  return p;
}

documents::SaveResult runDeliverySave(documents::DraftLines& draft, const documents::TradeEntry& e, const QStringList& accepted) {
  const docs::DocumentKind& k = deliveryKind();
  const double received = documents::savedSettled(e.settled);
  const auto write = [&](const QString& number) {
    // The header starts with ls_status 0, the state storedPrepaymentQuestion looks for. The values
    // are bound by position, so a changed column needs its placeholder and its argument moved
    // together.
    exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,"
                        "ls_yhje,ls_fpno,ls_fpje,ls_yf,ls_bzf,ls_status,ls_checker,ls_chkrq,ls_crk,ls_jsfs,ls_kmmc,ls_th,"
                        "ls_hkje,ls_dhbz,ls_qk,ls_yffs,ht_sn,ls_dzl) "
                        "values (?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,0,'','',1,?,?,0,0,0,1,?,?,?)"),
         {number, e.partnerSn, e.warehouseSn,
          documents::savedAt(draft.date()), round8(documents::dueIsSettled(e) ? received : e.due), received, e.handlerSn,
          sanitizeName(e.note.trimmed()).left(200), draft.operatorName(), e.sourceNumber.trimmed(), e.invoiceNo.trimmed(),
          round8(e.invoice), round8(e.freight), round8(e.packing), e.settlement, e.account, freightPayer(e), e.contractSn,
          round8(e.discount)});
    if (!e.contractSn.isEmpty()) linkContract(e.contractSn, e.partnerSn, number);
    // What the line editor's question covered stays with the lines, for a check made later;
    // only where it covered every short goods, so that the save's own question and the check's
    // name the same goods.
    if (shortageAnsweredAtEntry(draft, number, e.warehouseSn))
      recordConfirmedShortfalls(number, e.warehouseSn, draft.shortageAccepted());
    // With settlement 0, a due of 100 against 95 received passes both figures on to
    // settleSaleDiscount; a difference below the money tolerance is left alone.
    if (e.settlement == 0 && std::abs(e.due - received) >= platform::kMoneyTolerance)
      settleSaleDiscount(number, received, e.due);
  };
  return documents::saveTradeDocument(k, draft, e, write,
                                      [&](const QString& number) { return checkDelivery(number, accepted); });
}

// Only a header still at ls_status 0 with settlement 1 can raise the question; an unknown number
// gives an empty string. A stored due of 800 with 200 settled asks about 600.
QString storedPrepaymentQuestion(const QString& number) {
  if (!books::settingOn(QStringLiteral("cs_cs001"))) return {};
  books::Rows head = books::select(
      QStringLiteral("select kh_sn,ls_jsfs,ls_yfje,ls_sfje from jxc_lsxsd where gl_djh=? and ls_status=0 order by id limit 1"),
      {number});
  if (head.empty() || head.integer(0, 1) != 1) return {};
  return prepaymentQuestion(head.str(0, 0), head.num(0, 2) - head.num(0, 3));
}

docs::Prepared prepareDeliveryCheck(const QString& number) {
  docs::Prepared p = docs::prepareCheck(deliveryKind(), number);
  if (p.refused()) return p;
  const QString q = storedPrepaymentQuestion(number);
  if (!q.isEmpty()) p.questions << q;
  return p;
}

// The question is worked out afresh here. If the prepayment moved from 500 to 300 since the user
// answered, the text differs, the old answer no longer matches, and the check stops as Unanswered
// before runCheck is reached.
docs::ActionResult checkDelivery(const QString& number, const QStringList& accepted) {
  const QString q = storedPrepaymentQuestion(number);
  if (!q.isEmpty() && !accepted.contains(q)) {
    docs::ActionResult r;
    r.status = docs::ActionResult::Status::Unanswered;
    r.questions << q;
    return r;
  }
  return docs::runCheck(deliveryKind(), number, {accepted});
}

documents::PendingChange deletePendingDelivery(const QString& number) { return documents::deletePendingTrade(deliveryKind(), number); }

documents::LineDeletion deletePendingDeliveryLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingTradeLine(deliveryKind(), number, lineId);
}

// A refusal found here returns before target is passed on, so the caller's target stays as it was.
QString wholeReturn(const QString& number, docs::DocTarget* target) {
  // A sale already returned in full is refused here too, not only when the return is saved.
  if (const QString refusal = wholeReturnRefusal(number); !refusal.isEmpty()) return refusal;
  return documents::handOverChecked(deliveryKind(), number, "XT", target);
}

}  // namespace sales
