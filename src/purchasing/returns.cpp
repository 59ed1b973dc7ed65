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
#include "platform/clock.h"

namespace purchasing {

using books::exec;
using books::exists;

const docs::DocumentKind& returnKind() { return docs::kind("CT"); }

namespace {

bool negativeStockAllowed() { return books::settingOn(QStringLiteral("cs_kc")); }

// The shortage of the lines under the number in the warehouse: batches under FIFO, stock
// quantities otherwise; "" when everything suffices.
QString shortageOf(const QString& number, const QString& warehouse) {
  return books::fifoCosting() ? checkDocumentLots(number, warehouse, QStringLiteral("CT"))
                              : checkDocumentStock(number, warehouse, QStringLiteral("CT"));
}

// The name of the operator's first line (in entry order) whose goods has no stock row in the
// warehouse; "" when every goods has one.
QString goodsWithoutStockRow(const documents::DraftLines& draft, const QString& warehouse) {
  const books::Rows r = books::select(
      QStringLiteral("select coalesce(g.g_name,s.g_sn) from jxc_thsp s left join jxc_goods g on g.g_sn=s.g_sn "
                     "where s.gl_djh=? and s.a_name=? and s.g_sn<>? and not exists "
                     "(select 1 from jxc_kcsp k where k.g_sn=s.g_sn and k.ck_sn=?) order by s.id limit 1"),
      {draft.number(), draft.operatorName(), books::kBalancingGoods, warehouse});
  return r.empty() ? QString() : r.str(0, 0);
}

// The receipt's whole-return mark: "" free, else the refusal of a second whole return.
QString returnedRefusal(const QString& receipt) {
  const books::Rows r =
      books::select(QStringLiteral("select coalesce(j_th,0) from jxc_jhd where gl_djh=? and j_status=1 order by id limit 1"),
                    {receipt});
  if (r.empty()) return QStringLiteral("单据") + receipt + QStringLiteral("不存在或未审核！");
  if (r.integer(0, 0) == 1) return docs::DocumentKind::text(receiptKind().texts.alreadyReturned);
  return {};
}

}  // namespace

docs::Prepared prepareReturnSave(const documents::DraftLines& draft, const ReceiptEntry& e) {
  docs::Prepared p;
  // The four refusals are the receipt's.
  p.refusal = prepareSave(draft, e).refusal;
  if (p.refused()) return p;
  const bool negative = negativeStockAllowed();
  if (const QString name = goodsWithoutStockRow(draft, e.warehouseSn); !name.isEmpty()) {
    if (!negative) {
      p.refusal = QStringLiteral("当前仓库中商品‘") + name + QStringLiteral("’库存不足，\r\n\r\n不能退货。");
      return p;
    }
    p.questions << QStringLiteral("当前仓库中商品‘") + name + QStringLiteral("’不存在，\r\n\r\n退货将会出现负库存，是否继续？");
  }
  if (const QString shortage = shortageOf(draft.number(), e.warehouseSn); !shortage.isEmpty()) {
    if (!negative) {
      p.questions.clear();
      p.refusal = shortage;
      return p;
    }
    p.questions << shortage;
  }
  p.questions << documents::saveQuestion(checkOnSave(), QStringLiteral("进退货查询"),
                                          QStringLiteral("退货单，可以在“待审核\r\n\r\n退货单"));
  return p;
}

SaveResult runReturnSave(documents::DraftLines& draft, const ReceiptEntry& e, const ReturnSaveAnswers& answers) {
  const docs::DocumentKind& k = returnKind();
  const double paid = books::settingOn(QStringLiteral("cs_zjews")) ? roundTo(e.paid, books::totalDecimals()) : round8(e.paid);
  const int lines = draft.lineCount();
  SaveResult result;
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString number = draft.ownNumber();
  if (!answers.wholeReturnOf.isEmpty()) {
    // Two returns of one receipt in full: the second one is refused whichever route it took.
    if (const QString refusal = returnedRefusal(answers.wholeReturnOf); !refusal.isEmpty()) throw CoreError(refusal);
    exec(QStringLiteral("update jxc_jhd set j_th=1,j_dhdid=? where gl_djh=?"), {number, answers.wholeReturnOf});
  }
  exec(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,th_hkje,u_sn,th_note,th_status,"
                      "th_checker,th_chkrq,th_jsfs,th_kmmc,th_fpno,th_fpje,a_name,th_qk) "
                      "values (?,?,?,?,?,?,0,?,?,0,'','',1,?,?,?,?,0)"),
       {number, e.supplierSn, e.warehouseSn,
        QString(draft.date() + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"))),
        round8(-e.payable), round8(-paid), e.handlerSn, sanitizeName(e.note.trimmed()).left(200), e.account,
        e.invoiceNo.trimmed(), round8(-e.invoice), draft.operatorName()});
  checkAfterSave(k, number, draft.date(), lines, answers.accepted, result);
  tx.commit();
  draft.adopt(number);
  result.number = number;
  return result;
}

WholeReturnSource receiveWholeReturn(documents::DraftLines& draft, const QString& receipt) {
  WholeReturnSource w;
  w.receipt = receipt;
  w.refusal = returnedRefusal(receipt);
  w.found = exists(QStringLiteral("select id from jxc_jhd where gl_djh=? and j_status=1 limit 1"), {receipt});
  if (!w.found) w.refusal.clear();
  if (!w.found || !w.refusal.isEmpty()) return w;
  const books::Rows h = books::select(
      QStringLiteral("select a.ghs_sn,coalesce(b.ghs_name,''),a.ck_sn,coalesce(c.ck_name,''),a.u_sn,coalesce(d.u_name,''),"
                     "coalesce(a.j_note,''),a.j_yfje,a.j_sfje,coalesce(a.j_fpno,''),coalesce(a.j_fpje,0) from jxc_jhd a "
                     "left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
                     "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                     "where a.gl_djh=? and a.j_status=1 order by a.id limit 1"),
      {receipt});
  w.supplierSn = h.str(0, 0);
  w.supplierName = h.str(0, 1);
  w.warehouseSn = h.str(0, 2);
  w.warehouseName = h.str(0, 3);
  w.handlerSn = h.str(0, 4);
  w.handlerName = h.str(0, 5);
  w.note = h.str(0, 6);
  w.payable = h.num(0, 7);
  w.paid = h.num(0, 8);
  w.invoiceNo = h.str(0, 9);
  w.invoice = h.num(0, 10);
  draft.store([&](const QString& number) {
    exec(QStringLiteral("insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zje,th_je,th_tax,th_taxdj,th_taxje,"
                        "th_zsl,dw_name,g_sptm,th_dzl,th_bz,id2,gl_djh2,idck) "
                        "select ?,?,g_sn,jh_dj,jh_sl,jh_zje,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_zsl,dw_name,g_sptm,jh_dzl,"
                        "jh_bz,0,gl_djh,coalesce(id2,0) from jxc_jhsp where gl_djh=? order by id"),
         {number, draft.operatorName(), receipt});
  });
  return w;
}

bool deletePendingReturn(const QString& number) {
  return documents::deletePendingDocument(returnKind(), number, [&] {
    exec(QStringLiteral("update jxc_jhd set j_th=0,j_dhdid='' where j_dhdid=?"), {number});
  });
}

LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId) {
  // The header went with its last line: a whole return it was is one no longer.
  return deletePendingLine(returnKind(), number, lineId, [&] {
    exec(QStringLiteral("update jxc_jhd set j_th=0,j_dhdid='' where j_dhdid=?"), {number});
  });
}

}  // namespace purchasing
