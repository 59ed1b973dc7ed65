#include "sales/salesquery.h"

#include <cmath>

#include "core/bookssql.h"
#include "core/fifoowed.h"
#include "core/numbering.h"
#include "core/rounding.h"
#include "documents/documentlist.h"
#include "sales/deliveries.h"

namespace sales {

using documents::classPrefix;
using documents::containsAny;
using documents::equalsIfGiven;
using documents::restrictWarehouses;

namespace {

// What a sale and a return still owe (a return's is negative while we owe the customer).
const QString kSaleOpen = documents::owedAmount(QStringLiteral("ls_"), true);
const QString kReturnOpen = documents::owedAmount(QStringLiteral("th_"), false);
const QString& kOpen = documents::kOwesSomething;

// The document list's sides: a kind's columns where the two differ.
const documents::FilteredListSide<SalesKindFilter> kSalesDocSides[] = {
    {SalesKindFilter::Returns,
     {"select a.gl_djh,a.ls_fdmc,a.ls_xsrq as rq,a.ls_yfje as yfje,a.ls_sfje as sfje,%1 as wfje,a.ls_yhje as yhje,"
      "cast(? as varchar(16)) as gtype,a.ls_note as dnote,a.gl_djh2,a.ls_lr,a.ls_th,cast(? as varchar(4)) as dsort,"
      "a.ht_sn,a.ls_checker as checker,a.ls_chkrq as chkrq,a.ls_ckrq as ckrq,a.ls_hkje as hkje,a.ls_yf,a.ls_bzf,"
      "a.ls_yffs,",
      "jxc_lsxsd", "ls_status", "ls_xsrq", "ls_chkrq", "ls_note", "ls_fdmc", &kSaleOpen, "商品销售", "1"}},
    {SalesKindFilter::Sales,
     {"select a.gl_djh,cast('' as varchar(32)) as ls_fdmc,a.th_xsrq as rq,a.th_yfje as yfje,a.th_sfje as sfje,"
      "%1 as wfje,0 as yhje,cast(? as varchar(16)) as gtype,a.th_note as dnote,cast('' as varchar(16)) as gl_djh2,"
      "0 as ls_lr,0 as ls_th,cast(? as varchar(4)) as dsort,cast('' as varchar(8)) as ht_sn,"
      "a.th_checker as checker,a.th_chkrq as chkrq,cast('' as varchar(16)) as ckrq,a.th_hkje as hkje,0 as ls_yf,"
      "0 as ls_bzf,cast('' as varchar(16)) as ls_yffs,",
      "jxc_xsthd", "th_status", "th_xsrq", "th_chkrq", "th_note", "", &kReturnOpen, "顾客退货", "2"}},
};

// Checked sales and returns with the list's columns and every filter, ordered as one list.
Statement salesDocumentList(const SalesDocQuery& q, bool ordered = true) {
  return documents::documentList(
      documents::sidesKept(kSalesDocSides, q.kind),
      {.sharedColumns = "a.kh_sn,a.ck_sn,a.u_sn,a.a_name,b.kh_name,b.kh_jm,b.kh_tele,c.u_name,d.ck_name",
       .partnerJoin = " left join jxc_khxx b on a.kh_sn=b.kh_sn",
       .partnerText = {QStringLiteral("a.kh_sn"), QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm"),
                       QStringLiteral("b.kh_tele")},
       .numberColumn = "gl_djh"},
      {.range = q.range,
       .byCheckDate = q.byCheckDate,
       .newestFirst = q.newestFirst,
       .text = q.text,
       .openOnly = q.kind == SalesKindFilter::Owing,
       .advanced = q.advanced},
      ordered);
}

// The open documents the list shows under "qk".
QString openDocumentsCondition() {
  return QStringLiteral(" and c.gl_djh in (select a.gl_djh from jxc_lsxsd a where a.ls_status=1 and ") + kSaleOpen +
         kOpen + QStringLiteral(" union all select a.gl_djh from jxc_xsthd a where a.th_status=1 and ") +
         kReturnOpen + kOpen + QLatin1Char(')');
}

// The movement codes a kind filter takes.
QStringList salesLedgerFlags(SalesKindFilter kind) {
  if (kind == SalesKindFilter::Sales) return {QStringLiteral("xs")};
  if (kind == SalesKindFilter::Returns) return {QStringLiteral("xt")};
  return {QStringLiteral("xs"), QStringLiteral("xt")};
}

// The movement codes of the goods views.  "qk" takes sales and returns, limited to the open
// documents the list shows (the flag itself is no movement code).
void salesLedgerKinds(SalesKindFilter kind, QString& sql, QVariantList& params) {
  const QStringList flags = salesLedgerFlags(kind);
  sql += flags.size() == 1 ? QStringLiteral(" and c.gl_flag=?") : QStringLiteral(" and c.gl_flag in (?,?)");
  for (const QString& f : flags) params << f;
  sql += QStringLiteral(" and ") + documentLineSql(QStringLiteral("c"));
  if (kind == SalesKindFilter::Owing) sql += openDocumentsCondition();
}

QString salesLedgerDate(const SalesDocQuery& q) {
  return q.byCheckDate ? QStringLiteral("c.gl_chkrq") : QStringLiteral("c.gl_kdrq");
}

// The ledger rows c (with d the customer, e the warehouse, g the goods) within the query's
// bounds (the caller adds the kind): dates, warehouse binding, text on `textColumns`, the advanced filters.
// Answers the joins the bounds named: the customer d, the warehouse e, the goods g.
struct SalesLedgerJoins {
  bool customer = false, warehouse = false, goods = false;
};
SalesLedgerJoins salesLedgerBounds(const SalesDocQuery& q, const QStringList& textColumns, QString& sql,
                                   QVariantList& params) {
  SalesLedgerJoins used;
  const QString date = salesLedgerDate(q);
  sql += QStringLiteral(" and ") + date + QStringLiteral(">=? and ") + date + QStringLiteral("<=?");
  params << q.range.fromText() << q.range.toText();
  qsizetype before = sql.size();
  restrictWarehouses(QStringLiteral("e"), sql, params);
  used.warehouse = sql.size() != before;
  before = sql.size();
  containsAny(textColumns, q.text, sql, params);
  used.customer = sql.size() != before;
  equalsIfGiven(QStringLiteral("c.ck_sn"), q.advanced.warehouseSn, sql, params);
  equalsIfGiven(QStringLiteral("c.a_name"), q.advanced.operatorName, sql, params);
  before = sql.size();
  classPrefix(QStringLiteral("g"), q.advanced.classCode, sql, params);
  used.goods = sql.size() != before;
  return used;
}

const QString kSalesLedgerJoins = QStringLiteral(
    " from jxc_goodslist c left join jxc_goods g on c.g_sn=g.g_sn left join jxc_goodsclass k on g.gc_sn=k.gc_sn "
    "left join jxc_khxx d on c.ghs_sn=d.kh_sn left join jxc_ckxx e on c.ck_sn=e.ck_sn where c.gl_djh<>''");

// The ledger rows with what the line list and the goods rows show.
const QString kSalesLedgerColumns = QStringLiteral(
    "select c.*,c.gl_lr as lr,case when c.gl_je<>0 then c.gl_lr*100.00/c.gl_je else 0 end as lrl,k.gc_name,"
    "d.kh_name,d.kh_address,d.kh_lxr,d.kh_tele,g.g_bz as goods_note");

QStringList salesLedgerTextColumns() {
  return {QStringLiteral("c.gl_djh"),  QStringLiteral("d.kh_name"), QStringLiteral("d.kh_jm"),
          QStringLiteral("d.kh_sn"),   QStringLiteral("d.kh_tele"), QStringLiteral("c.gl_note"),
          QStringLiteral("c.gl_fdmc")};
}

// The line list and the goods rows: one select per movement code, merged in the list's
// order (each code's rows come in date order from the ledger's code and date index, so the
// first rows show without sorting the whole period).
Statement salesLedgerRows(const SalesDocQuery& q, const QString& goodsSn) {
  Statement st;
  QStringList arms;
  for (const QString& flag : salesLedgerFlags(q.kind)) {
    QString arm = kSalesLedgerColumns + kSalesLedgerJoins + QStringLiteral(" and c.gl_flag=? and ") +
                  documentLineSql(QStringLiteral("c"));
    st.params << flag;
    if (q.kind == SalesKindFilter::Owing) arm += openDocumentsCondition();
    if (!goodsSn.isEmpty()) {
      arm += QStringLiteral(" and c.g_sn=?");
      st.params << goodsSn;
    }
    salesLedgerBounds(q, salesLedgerTextColumns(), arm, st.params);
    arms << arm;
  }
  const QString date = q.byCheckDate ? QStringLiteral("gl_chkrq") : QStringLiteral("gl_kdrq");
  st.sql = arms.join(QStringLiteral(" union all ")) +
           (q.newestFirst ? QStringLiteral(" order by ") + date + QStringLiteral(" desc,gl_flag,gl_djh desc,id desc")
                          : QStringLiteral(" order by ") + date + QStringLiteral(",gl_flag,gl_djh,id"));
  return st;
}

Statement salesChartRows(const SalesDocQuery& q) {
  // The customer and the warehouse are joined only when the key or the warehouse binding
  // needs them: a year's rows are read whole.
  Statement st;
  QString where = QStringLiteral(" where c.gl_flag in (?,?) and c.gl_kdrq>=? and c.gl_kdrq<=? and ") +
                  documentLineSql(QStringLiteral("c"));
  st.params << QStringLiteral("xs") << QStringLiteral("xt") << q.range.fromText() << q.range.toText();
  QString joins;
  QString bound;
  restrictWarehouses(QStringLiteral("e"), bound, st.params);
  if (!bound.isEmpty()) joins += QStringLiteral(" join jxc_ckxx e on c.ck_sn=e.ck_sn");
  QString keyed;
  containsAny({QStringLiteral("c.gl_djh"), QStringLiteral("d.kh_sn"), QStringLiteral("d.kh_jm"),
               QStringLiteral("d.kh_name"), QStringLiteral("d.kh_tele"), QStringLiteral("c.gl_fdmc")},
              q.text, keyed, st.params);
  if (!keyed.isEmpty()) joins += QStringLiteral(" left join jxc_khxx d on c.ghs_sn=d.kh_sn");
  // Summed per code and time stamp first, in the order of the ledger's code and date index,
  // then per day over those few sums.
  st.sql = QStringLiteral(
               "select sum(t.sl) as xssl,sum(t.zje) as xsje,substr(t.gl_kdrq,1,10) as ls_xsrq,max(t.gsn) as gsn,"
               "sum(t.lr) as xslr from (select c.gl_kdrq,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,"
               "max(c.g_sn) as gsn,sum(c.gl_lr) as lr from jxc_goodslist c") +
           joins + where + bound + keyed +
           QStringLiteral(
               " group by c.gl_flag,c.gl_kdrq) t group by substr(t.gl_kdrq,1,10) order by substr(t.gl_kdrq,1,10)");
  return st;
}

}  // namespace

Statement salesDocRows(const SalesDocQuery& q) {
  Statement st;
  switch (q.view) {
    case SalesQueryView::Documents:
      return salesDocumentList(q);
    case SalesQueryView::Summary: {
      // A period's rows are read whole: customer, warehouse and goods are joined only when a
      // bound names them.
      QString bounds;
      salesLedgerKinds(q.kind, bounds, st.params);
      const SalesLedgerJoins used = salesLedgerBounds(q, salesLedgerTextColumns(), bounds, st.params);
      QString joins;
      if (used.goods) joins += QStringLiteral(" left join jxc_goods g on c.g_sn=g.g_sn");
      if (used.customer) joins += QStringLiteral(" left join jxc_khxx d on c.ghs_sn=d.kh_sn");
      if (used.warehouse) joins += QStringLiteral(" left join jxc_ckxx e on c.ck_sn=e.ck_sn");
      const QString inner =
          QStringLiteral(
              "select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,sum(c.gl_taxje) as taxje "
              "from jxc_goodslist c") +
          joins + QStringLiteral(" where c.gl_djh<>''") + bounds;
      st.sql = documents::goodsSummaryOver(inner);
      return st;
    }
    case SalesQueryView::Lines:
      return salesLedgerRows(q, QString());
    case SalesQueryView::Chart:
      return salesChartRows(q);
  }
  return st;
}

Statement salesDocTotals(const SalesDocQuery& q) {
  SalesDocQuery list = q;
  list.view = SalesQueryView::Documents;
  return documents::listTotalsOf(salesDocumentList(list, false),
                                 {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                  QStringLiteral("hkje"), QStringLiteral("yhje"), QStringLiteral("ls_lr")});
}

Statement salesDocLedgerRows(const QString& number) {
  return {QStringLiteral("select a.*,a.gl_dj*a.gl_dzl as sj from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn "
                         "where a.gl_djh=? and ") +
              documentLineSql(QStringLiteral("a")) + QStringLiteral(" order by a.id"),
          {number}};
}

Statement salesDocGoodsRows(const QString& goodsSn, const SalesDocQuery& q) { return salesLedgerRows(q, goodsSn); }

Statement chartGoodsList() {
  // The balancing goods carries discounts, not sales of its own.
  return {QStringLiteral("select a.g_sn,a.g_name,b.gc_name,a.dw_name,a.gg_name,a.color_name,a.g_bz,a.g_jm "
                         "from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn where a.g_sn<>? order by a.id"),
          {books::kBalancingGoods}};
}

Statement goodsChartRows(const QString& goodsSn, const documents::DateRange& range) {
  // Checked deliveries only, one row per day: a sale time stamp is no day of its own.  Quantities
  // in base pieces (a box of 10 is 10), as every ledger report counts them, and the goods'
  // purchase price is a piece's.
  return {QStringLiteral(
              "select sum(a.ls_zsl) as xssl,sum(a.ls_zje) as xsje,substr(b.ls_xsrq,1,10) as ls_xsrq,max(c.g_sn) as gsn,"
              "sum(a.ls_zje-a.ls_zsl*coalesce(c.g_jj,0)) as xslr from jxc_lsxssp a join jxc_lsxsd b on a.gl_djh=b.gl_djh "
              "join jxc_goods c on a.g_sn=c.g_sn where b.ls_status=1 and b.ls_xsrq>=? and b.ls_xsrq<=? and a.g_sn=? "
              "group by substr(b.ls_xsrq,1,10) order by substr(b.ls_xsrq,1,10)"),
          {range.fromText(), range.toText(), goodsSn}};
}

QString receiptNeededRefusal(const QString& number, double due, double received, double discount,
                             double receivedLater) {
  const bool sale = docnumber::hasPrefix(number, "XS");
  const bool settled = sale ? round8(std::fabs(due) - std::fabs(received + discount + receivedLater)) <= 0
                            : round8(received + receivedLater - due) <= 0;
  return settled ? QStringLiteral("该单据不需要收款！") : QString();
}

QString salesWholeReturnPick(const QString& number, docs::DocTarget* target) {
  if (!docnumber::hasPrefix(number, "XS"))
    return QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！");
  if (books::exists(QStringLiteral("select gl_djh from jxc_lsxsd where gl_djh=? and ls_th=1"), {number}))
    return QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
  return wholeReturn(number, target);
}

documents::BatchSummary cancelSalesAndReturns(const QStringList& numbers, const documents::AskQuestion& ask) {
  return documents::cancelAllByPrefix(numbers, ask);
}

}  // namespace sales
