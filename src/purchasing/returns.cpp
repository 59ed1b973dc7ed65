/*
 * Checks, saves and deletes purchase returns on top of the shared routines in documents and docs.
 * Control runs in two steps: prepareReturnSave only collects a refusal or questions, and
 * runReturnSave then writes, taking the accepted questions back so that the check can match them.
 * A return is either typed in line by line or copied from a receipt by receiveWholeReturn. The
 * rules from wholeReceipt tie that copy, the mark set on the receipt at the save and the clearing
 * of the mark on deletion together, so all of them must use the same rules object.
 */
#include "purchasing/returns.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "documents/linemath.h"
#include "documents/pendingdocs.h"

namespace purchasing {

using books::exec;
using books::exists;

const docs::DocumentKind& returnKind() { return docs::kind("CT"); }

namespace {

// The name of the operator's first line (in entry order) whose goods has no stock row in the
// warehouse; "" when every goods has one.
QString goodsWithoutStockRow(const documents::DraftLines& draft, const QString& warehouse) {
  // The left join keeps a line whose goods record is missing and falls back to its code, so such a
  // line still yields a name to show. Only the operator's own lines under the number count, and
  // the balancing goods is left out.
  const books::Rows r = books::select(
      QStringLiteral("select coalesce(g.g_name,s.g_sn) from jxc_thsp s left join jxc_goods g on g.g_sn=s.g_sn "
                     "where s.gl_djh=? and s.a_name=? and s.g_sn<>? and not exists "
                     "(select 1 from jxc_kcsp k where k.g_sn=s.g_sn and k.ck_sn=?) order by s.id limit 1"),
      {draft.number(), draft.operatorName(), books::kBalancingGoods, warehouse});
  return r.empty() ? QString() : r.str(0, 0);
}

// The receipt returned in full: its lines copied with gl_djh2 the receipt and idck the
// receipt line's stable key.
const documents::WholeReturnRules& wholeReceipt() {
  // The first two placeholders of lineCopy fill gl_djh and a_name, and the third picks the
  // receipt. Target and source columns pair by position, so a column added to one list must be
  // added at the same place in the other. A receipt line with a null id2 gets idck 0.
  static const documents::WholeReturnRules rules{
    .source = &receiptKind(),
    .linkColumn = "j_dhdid",
    .lineCopy = "insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zje,th_je,th_tax,th_taxdj,th_taxje,th_zsl,dw_name,"
                "g_sptm,th_dzl,th_bz,id2,gl_djh2,idck) select ?,?,g_sn,jh_dj,jh_sl,jh_zje,jh_je,jh_tax,jh_taxdj,jh_taxje,"
                "jh_zsl,dw_name,g_sptm,jh_dzl,jh_bz,0,gl_djh,coalesce(id2,0) from jxc_jhsp where gl_djh=? order by id"};
  return rules;
}

}  // namespace

docs::Prepared prepareReturnSave(const documents::DraftLines& draft, const documents::TradeEntry& e) {
  docs::Prepared p;
  // The four refusals are the receipt's.
  p.refusal = prepareSave(draft, e).refusal;
  if (p.refused()) return p;
  const bool negative = books::negativeStockAllowed();
  // The same finding ends the save or becomes a question, depending on whether negative stock is
  // allowed. In the second case the shortage test below still runs, so the user can be asked about
  // both.
  if (const QString name = goodsWithoutStockRow(draft, e.warehouseSn); !name.isEmpty()) {
    if (!negative) {
      p.refusal = QStringLiteral("当前仓库中商品‘") + name + QStringLiteral("’库存不足，\r\n\r\n不能退货。");
      return p;
    }
    p.questions << QStringLiteral("当前仓库中商品‘") + name + QStringLiteral("’不存在，\r\n\r\n退货将会出现负库存，是否继续？");
  }
  if (const QString shortage = checkDocumentShortage(draft.number(), e.warehouseSn, QStringLiteral("CT")); !shortage.isEmpty()) {
    if (!negative) {
      p.questions.clear();
      p.refusal = shortage;
      return p;
    }
    p.questions << shortage;
  }
  // The confirmation goes in last, after the stock warnings, and is present whenever nothing was
  // refused. Its text depends on whether saving also checks the return.
  p.questions << documents::saveQuestion(documents::checksOnSave(returnKind()), QStringLiteral("进退货查询"),
                                          QStringLiteral("退货单，可以在“待审核\r\n\r\n退货单"));
  return p;
}

documents::SaveResult runReturnSave(documents::DraftLines& draft, const documents::TradeEntry& e, const ReturnSaveAnswers& answers) {
  const docs::DocumentKind& k = returnKind();
  const double paid = documents::savedSettled(e.settled);
  const auto write = [&](const QString& number) {
    // The mark and the insert use the number handed to this callback, not draft.number(), because
    // the save can move the lines to another number.
    if (!answers.wholeReturnOf.isEmpty()) documents::markWholeReturn(wholeReceipt(), answers.wholeReturnOf, number);
    // The screen's positive amounts change sign here: a due amount of 120.5 is stored as th_yfje
    // -120.5, and the paid and invoice amounts likewise. The return starts unchecked, with
    // th_status 0 and an empty checker and check date. The note is trimmed and sanitized before it
    // is cut to 200 characters.
    exec(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,th_hkje,u_sn,th_note,th_status,"
                        "th_checker,th_chkrq,th_jsfs,th_kmmc,th_fpno,th_fpje,a_name,th_qk) "
                        "values (?,?,?,?,?,?,0,?,?,0,'','',1,?,?,?,?,0)"),
         {number, e.partnerSn, e.warehouseSn,
          documents::savedAt(draft.date()),
          round8(-e.due), round8(-paid), e.handlerSn, sanitizeName(e.note.trimmed()).left(200), e.account,
          e.invoiceNo.trimmed(), round8(-e.invoice), draft.operatorName()});
  };
  return documents::saveTradeDocument(k, draft, e, write, [&](const QString& number) {
    return documents::checkAnswered(k, number, answers.accepted);
  });
}

WholeReturnSource receiveWholeReturn(documents::DraftLines& draft, const QString& receipt) {
  const documents::WholeReturnSource w = documents::receiveWholeReturn(draft, wholeReceipt(), receipt);
  WholeReturnSource out{w, w.partnerSn};
  // A missing or refused receipt goes back with its reason and without invoice data. For the
  // others, the invoice is read from the checked header, and stays "" and 0 if no such row is
  // found.
  if (!w.found || !w.refusal.isEmpty()) return out;
  const books::Rows h = books::select(
      QStringLiteral("select coalesce(j_fpno,''),coalesce(j_fpje,0) from jxc_jhd where gl_djh=? and j_status=1 "
                     "order by id limit 1"),
      {receipt});
  if (!h.empty()) {
    out.invoiceNo = h.str(0, 0);
    out.invoice = h.num(0, 1);
  }
  return out;
}

documents::PendingChange deletePendingReturn(const QString& number) {
  // The mark is cleared through the shared deletion's callback, so the receipt does not stay
  // marked for a return that is gone.
  return documents::deletePendingDocument(returnKind(), number,
                                         [&] { documents::clearWholeReturnMark(wholeReceipt(), number); });
}

LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId) {
  // The header went with its last line: a whole return it was is one no longer.
  return deletePendingLine(returnKind(), number, lineId,
                           [&] { documents::clearWholeReturnMark(wholeReceipt(), number); });
}

}  // namespace purchasing
