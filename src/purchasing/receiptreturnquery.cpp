#include "purchasing/receiptreturnquery.h"

#include "core/bookssql.h"
#include "core/fifoowed.h"
#include "core/numbering.h"
#include "core/rounding.h"
#include "documents/documentlist.h"
#include "documents/listfilters.h"
#include "purchasing/receipts.h"
#include "purchasing/returns.h"

namespace purchasing {

using documents::classPrefix;
using documents::containsAny;
using documents::equalsIfGiven;
using documents::restrictWarehouses;

namespace {

// What a receipt and a return still owe (a return's is negative while the supplier owes us).
const QString kReceiptOwed = documents::owedAmount(QStringLiteral("j_"), true);
const QString kReturnOwed = documents::owedAmount(QStringLiteral("th_"), false);
const QString& kOwing = documents::kOwesSomething;

// The document list's sides: a kind's columns where the two differ.
const documents::FilteredListSide<KindFilter> kDocumentSides[] = {
    {KindFilter::Returns,
     {"select a.gl_djh as djh,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,%1 as wfje,a.j_yhje as yhje,"
      "cast(? as varchar(16)) as gtype,a.j_note as dnote,a.gl_djh2,a.j_th,cast(? as varchar(4)) as dsort,a.ht_sn,"
      "a.j_checker as checker,a.j_chkrq as chkrq,a.j_hkje as hkje,a.j_yf,a.j_bzf,a.j_yffs,",
      "jxc_jhd", "j_status", "j_jhrq", "j_chkrq", "j_note", "gl_djh2", &kReceiptOwed, "采购进货", "1"}},
    {KindFilter::Receipts,
     {"select a.gl_djh as djh,a.th_thrq as rq,a.th_yfje as yfje,a.th_sfje as sfje,%1 as wfje,0 as yhje,"
      "cast(? as varchar(16)) as gtype,a.th_note as dnote,cast('' as varchar(16)) as gl_djh2,0 as j_th,"
      "cast(? as varchar(4)) as dsort,cast('' as varchar(8)) as ht_sn,a.th_checker as checker,a.th_chkrq as chkrq,"
      "a.th_hkje as hkje,0 as j_yf,0 as j_bzf,cast('' as varchar(16)) as j_yffs,",
      "jxc_thd", "th_status", "th_thrq", "th_chkrq", "th_note", "", &kReturnOwed, "采购退货", "2"}},
};

// Checked receipts and returns with the list's columns and every filter, ordered as one list.
Statement receiptReturnDocumentList(const ReceiptReturnQuery& q, bool ordered = true) {
  return documents::documentList(
      documents::sidesKept(kDocumentSides, q.kind),
      {.sharedColumns = "a.ghs_sn,a.ck_sn,a.u_sn,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name",
       .partnerJoin = " left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn",
       .partnerText = {QStringLiteral("a.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
       .numberColumn = "djh"},
      {.range = q.range,
       .byCheckDate = q.byCheckDate,
       .newestFirst = q.newestFirst,
       .text = q.text,
       .openOnly = q.kind == KindFilter::Owing,
       .advanced = q.advanced},
      ordered);
}

// The movement codes of the goods views.
void ledgerKinds(KindFilter kind, QString& sql, QVariantList& params) {
  sql += QStringLiteral(" and ") + documentLineSql(QStringLiteral("c"));
  if (kind == KindFilter::Receipts || kind == KindFilter::Returns) {
    sql += QStringLiteral(" and c.gl_flag=?");
    params << (kind == KindFilter::Receipts ? QStringLiteral("cj") : QStringLiteral("ct"));
    return;
  }
  sql += QStringLiteral(" and c.gl_flag in (?,?)");
  params << QStringLiteral("cj") << QStringLiteral("ct");
  if (kind == KindFilter::Owing)
    sql += QStringLiteral(" and c.gl_djh in (select a.gl_djh from jxc_jhd a where a.j_status=1 and ") + kReceiptOwed +
           kOwing + QStringLiteral(" union all select a.gl_djh from jxc_thd a where a.th_status=1 and ") + kReturnOwed +
           kOwing + QLatin1Char(')');
}

// The ledger rows c (with d the supplier, e the warehouse, g the goods) within the query's
// bounds: kind, dates, warehouse binding, text on `textColumns`, the advanced filters.
void ledgerBounds(const ReceiptReturnQuery& q, const QStringList& textColumns, QString& sql, QVariantList& params) {
  const QString date = q.byCheckDate ? QStringLiteral("c.gl_chkrq") : QStringLiteral("c.gl_kdrq");
  ledgerKinds(q.kind, sql, params);
  sql += QStringLiteral(" and ") + date + QStringLiteral(">=? and ") + date + QStringLiteral("<=?");
  params << q.range.fromText() << q.range.toText();
  restrictWarehouses(QStringLiteral("e"), sql, params);
  containsAny(textColumns, q.text, sql, params);
  equalsIfGiven(QStringLiteral("c.ck_sn"), q.advanced.warehouseSn, sql, params);
  equalsIfGiven(QStringLiteral("c.a_name"), q.advanced.operatorName, sql, params);
}

const QString kLedgerJoins = QStringLiteral(
    " from jxc_goodslist c left join jxc_goods g on c.g_sn=g.g_sn left join jxc_goodsclass k on g.gc_sn=k.gc_sn "
    "left join jxc_ghsxx d on c.ghs_sn=d.ghs_sn left join jxc_ckxx e on c.ck_sn=e.ck_sn where c.gl_djh<>''");

QString ledgerOrder(const ReceiptReturnQuery& q) {
  const QString date = q.byCheckDate ? QStringLiteral("c.gl_chkrq") : QStringLiteral("c.gl_kdrq");
  return q.newestFirst ? QStringLiteral(" order by ") + date + QStringLiteral(" desc,c.gl_flag,c.gl_djh desc,c.id desc")
                       : QStringLiteral(" order by ") + date + QStringLiteral(",c.gl_flag,c.gl_djh,c.id");
}

}  // namespace

Statement receiptReturnRows(const ReceiptReturnQuery& q) {
  Statement st;
  switch (q.view) {
    case QueryView::Documents:
      return receiptReturnDocumentList(q);
    case QueryView::Summary: {
      QString inner =
          QStringLiteral(
              "select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,sum(c.gl_taxje) as taxje") +
          kLedgerJoins;
      ledgerBounds(q,
                   {QStringLiteral("c.gl_djh"), QStringLiteral("d.ghs_name"), QStringLiteral("d.ghs_jm"),
                    QStringLiteral("d.ghs_sn"), QStringLiteral("c.gl_note")},
                   inner, st.params);
      classPrefix(QStringLiteral("g"), q.advanced.classCode, inner, st.params);
      st.sql = documents::goodsSummaryOver(inner);
      return st;
    }
    case QueryView::Detail: {
      st.sql = QStringLiteral("select c.*,g.g_bz as goods_note,k.gc_name") + kLedgerJoins;
      ledgerBounds(q, {QStringLiteral("c.gl_djh"), QStringLiteral("c.ghs_name"), QStringLiteral("c.gl_note")}, st.sql,
                   st.params);
      classPrefix(QStringLiteral("g"), q.advanced.classCode, st.sql, st.params);
      st.sql += ledgerOrder(q);
      return st;
    }
  }
  return st;
}

Statement receiptReturnTotals(const ReceiptReturnQuery& q) {
  return documents::listTotalsOf(receiptReturnDocumentList(q, false),
                                 {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                  QStringLiteral("hkje"), QStringLiteral("yhje")});
}

Statement receiptReturnGoodsRows(const QString& goodsSn, const ReceiptReturnQuery& q) {
  Statement st;
  st.sql = QStringLiteral("select c.*,g.g_bz as goods_note,k.gc_name") + kLedgerJoins + QStringLiteral(" and c.g_sn=?");
  st.params << goodsSn;
  ledgerBounds(q,
               {QStringLiteral("c.ghs_sn"), QStringLiteral("c.ghs_name"), QStringLiteral("d.ghs_jm"),
                QStringLiteral("c.gl_djh"), QStringLiteral("c.gl_note")},
               st.sql, st.params);
  classPrefix(QStringLiteral("g"), q.advanced.classCode, st.sql, st.params);
  st.sql += ledgerOrder(q);
  return st;
}

QString paymentNeededRefusal(const QString& number, double due, double paid, double discount, double paidLater) {
  const bool receipt = docnumber::hasPrefix(number, "CJ");
  // A receipt is settled once paid, discount and paid later reach the amount due; a return's
  // amounts are negative, so it is settled once the refunds no longer stay above it.
  const double settled = round8(receipt ? paid + discount + paidLater - due : paid + paidLater - due);
  const bool needsNone = receipt ? settled >= 0 : settled <= 0;
  return needsNone ? QStringLiteral("该单据不需要付款！") : QString();
}

QString wholeReturnPick(const QString& number, docs::DocTarget* target) {
  if (!docnumber::hasPrefix(number, "CJ"))
    return QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！");
  return wholeReturn(number, target);
}

documents::BatchSummary cancelReceiptsAndReturns(const QStringList& numbers, const documents::AskQuestion& ask) {
  return documents::cancelAllByPrefix(numbers, ask);
}

}  // namespace purchasing
