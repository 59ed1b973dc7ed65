/*
 * Builds the SQL for the stock, batch, stock check, alarm and receivable screens as text with
 * positional parameters; most functions hand the statement back unrun, while the footer totals,
 * the check rows and the batch deletion run theirs here. Small helpers return a condition and
 * append its values to the caller's parameter list in one step. The database matches values to
 * question marks by position, so a fragment's values must be appended in the order the fragments
 * stand in the final text. The helpers also rely on fixed table aliases, which each query has to
 * supply. The stock page and its footer value share one row builder, so both follow the same
 * costing and rounding.
 */
#include "inventory/stockquery.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/lastledger.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "inventory/ledger.h"

namespace inventory::stock {
namespace {

using books::sqlRound;

bool stockAllWarehouses(const QString& w) { return w.isEmpty() || w == QLatin1String("-1"); }

// "(lower(c1) like ? escape '\' or lower(c2) like ? ...)" for the columns, one parameter each.
QString stockTextCondition(const QStringList& columns, const QString& text, QVariantList& params) {
  // Letter case is ignored on both engines (a server's LIKE would compare it).
  const QString pattern = likeContaining(sanitizeInput(text.trimmed()).toLower());
  QStringList parts;
  // The pattern is bound once per column, so seven columns add seven values. The pattern was
  // lowered above and the column is lowered here; dropping either would bring case back into the
  // match.
  for (const QString& c : columns) {
    parts << QStringLiteral("lower(") + c + QStringLiteral(") like ? escape '\\'");
    params << pattern;
  }
  return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The contains pattern starts with a percent sign, and cutting that first character leaves a
// prefix match: class 01 finds 01 and 0102 but not 201.
QString stockClassCondition(const QString& column, const QString& classSn, QVariantList& params) {
  params << likeContaining(classSn).mid(1);  // the class and its subclasses: "code%"
  return QStringLiteral(" and ") + column + QStringLiteral(" like ? escape '\\'");
}

const QStringList& stockGoodsTextColumns() {
  static const QStringList c{"a.g_sn", "a.g_jm", "a.g_name", "a.g_sccs", "a.gg_name", "a.g_sptm", "a.color_name"};
  return c;
}

// The page filters on goods a and the stock figures b.kcsl.
QString stockFilters(const StockSearch& s, QVariantList& params, bool withDialog) {
  // Usable only where goods are aliased a and a source b offers kcsl. The caller must already have
  // bound the values for question marks that stand earlier in its text, because the values here
  // are appended behind them.
  QString f;
  if (!s.classSn.isEmpty()) f += stockClassCondition(QStringLiteral("a.gc_sn"), s.classSn, params);
  if (!s.text.trimmed().isEmpty()) f += stockTextCondition(stockGoodsTextColumns(), s.text, params);
  if (s.hideZero) f += QStringLiteral(" and b.kcsl<>0");
  if (!s.showDisabled) f += QStringLiteral(" and a.g_jy=0");
  if (withDialog) {
    if (!s.supplierSn.isEmpty()) {
      f += QStringLiteral(" and a.ghs_sn=?");
      params << s.supplierSn;
    }
    // The operator is joined into the SQL as text, since it cannot be a bound value, so only these
    // six spellings pass. With >= and 5 the condition becomes b.kcsl>=? with 5 bound; an empty or
    // other operator adds nothing and the quantity is ignored.
    static const QStringList comparisons{"=", ">=", "<=", "<>", ">", "<"};
    if (comparisons.contains(s.comparison)) {
      f += QStringLiteral(" and b.kcsl") + s.comparison + QStringLiteral("?");
      params << s.quantity;
    }
  }
  return f;
}

// Needs jxc_ckxx under the alias y. Without a binding in force it returns no text and binds
// nothing, so text and parameters stay in step.
QString stockBindingCondition(QVariantList& params) {
  if (!warehouseBound()) return {};
  params << likeContaining(loginState().operatorSn);
  return QStringLiteral(" and y.ck_asn like ? escape '\\'");
}

// Current stock divided by the factor: 30 pieces at a factor of 12 give 2.5, then rounded to the
// quantity decimals. A factor of 0 or null falls to the else branch and shows 0, which also avoids
// dividing by zero.
QString stockSecondUnit() {
  return QStringLiteral("case when a.g_zhxs<>0 then ") + sqlRound(QStringLiteral("b.kcsl/a.g_zhxs"), books::qtyDecimals()) +
         QStringLiteral(" else 0 end as fzkc");
}

// The page's rows (stockStatement) unordered, with the search dialog's conditions when
// `withDialog`.
Statement stockRows(const StockSearch& s, bool withDialog) {
  const bool fifo = books::fifoCosting();
  const int m = books::moneyDecimals();
  // Amounts use their own number of decimals when that is switched on, otherwise those of money.
  const int t = books::ownTotalDecimals() ? books::totalDecimals() : m;
  Statement st;
  if (!stockAllWarehouses(s.warehouse)) {
    // Bound before the filters run, because the warehouse's question mark sits in the inner
    // select, ahead of theirs. The average is rounded in that inner select, so under moving
    // average the value is built from the cost as shown: 1.256 at two decimals becomes 1.26, and
    // 10 pieces give 12.60, not 12.56.
    st.params << s.warehouse;
    st.sql = QStringLiteral("select a.*,c.gc_name,b.kcsl,b.kczsl,b.xssl,b.cbjj,") + stockSecondUnit() + QLatin1Char(',') +
             (fifo ? sqlRound(QStringLiteral("b.zcb"), t) : sqlRound(QStringLiteral("b.cbjj*b.kcsl"), t)) +
             QStringLiteral(" as kczje,a.g_sj*b.kcsl as xszje from jxc_goods a left join jxc_goodsclass c on a.gc_sn=c.gc_sn "
                            "inner join (select g_sn,kc_sl as kcsl,kc_zsl as kczsl,kc_xssl as xssl,") +
             sqlRound(QStringLiteral("kc_cbj"), m) +
             QStringLiteral(" as cbjj,kc_zcb as zcb from jxc_kcsp where ck_sn=?) b on a.g_sn=b.g_sn where a.g_sn<>'00000000'") +
             stockFilters(s, st.params, withDialog);
    return st;
  }
  // The binding's question mark lies in the grouped select, before the filters, so its value has
  // to go in first.
  const QString binding = stockBindingCondition(st.params);
  const QString value = fifo ? QStringLiteral("sum(x.kc_zcb)") : QStringLiteral("sum(x.kc_zsl*x.kc_cbj)");
  // The outer select exists because cbjj is computed one level down and cannot be multiplied in
  // the same select list. Under moving average, book stocks of 10 at 2 and 30 at 4 give 140 / 40 =
  // 3.5, and a current stock of 38 is then worth 133. The filters see the sums over the
  // warehouses, so a goods with 5 in one and -5 in another counts as zero stock.
  st.sql = QStringLiteral("select d.*,") +
           (fifo ? sqlRound(QStringLiteral("d.zje"), t) : sqlRound(QStringLiteral("d.cbjj*d.kcsl"), t)) +
           QStringLiteral(" as kczje from (select a.*,c.gc_name,b.kcsl,b.kczsl,b.xssl,b.zje,"
                          "case when b.kczsl<>0 then abs(") +
           sqlRound(QStringLiteral("b.zje/b.kczsl"), m) + QStringLiteral(") else a.g_pjjj end as cbjj,") + stockSecondUnit() +
           QStringLiteral(",a.g_sj*b.kcsl as xszje from jxc_goods a left join jxc_goodsclass c on a.gc_sn=c.gc_sn inner join "
                          "(select x.g_sn,sum(x.kc_sl) as kcsl,sum(x.kc_zsl) as kczsl,sum(x.kc_xssl) as xssl,") +
           value +
           QStringLiteral(" as zje from jxc_kcsp x inner join jxc_ckxx y on x.ck_sn=y.ck_sn where x.g_sn<>'00000000'") + binding +
           QStringLiteral(" group by x.g_sn) b on a.g_sn=b.g_sn where a.g_sn<>'00000000'") + stockFilters(s, st.params, withDialog) +
           QStringLiteral(") d");
  return st;
}

}  // namespace

Statement stockStatement(const StockSearch& s) {
  Statement st = stockRows(s, true);
  // The order is added here and not in the row builder, which the footer wraps in a select of its
  // own. The outermost alias differs between the two forms: d over all warehouses, a for one.
  st.sql += stockAllWarehouses(s.warehouse) ? QStringLiteral(" order by d.g_sn") : QStringLiteral(" order by a.g_sn");
  return st;
}

StockTotals stockTotals(const StockSearch& s) {
  QVariantList params;
  QString sql = QStringLiteral(
      "select sum(b.kcsl),sum(b.kczsl),sum(b.xssl),sum(b.kcsl*b.cbj),sum(b.kcsl*a.g_sj) from jxc_goods a inner join "
      "(select g_sn,ck_sn,kc_sl as kcsl,kc_zsl as kczsl,kc_xssl as xssl,kc_cbj as cbj from jxc_kcsp) b on a.g_sn=b.g_sn "
      "where a.g_sn<>'00000000'");
  if (!stockAllWarehouses(s.warehouse)) {
    sql += QStringLiteral(" and b.ck_sn=?");
    params << s.warehouse;
  }
  // The dialog's conditions are left out here and in the row select below; the two flags must
  // agree, or the quantities and the value would cover different goods.
  sql += stockFilters(s, params, false);
  const books::Rows r = books::select(sql, params);
  // The stock value is the sum of the rows' values as the page shows them, each rounded.
  const Statement rows = stockRows(s, false);
  // Summing the rounded column keeps the footer equal to the visible rows: three rows of 0.334
  // show 0.33 each and add up to 0.99, not 1.00. With no rows the coalesce yields 0.
  const double value =
      books::select(QStringLiteral("select coalesce(sum(kczje),0) from (") + rows.sql + QStringLiteral(") z"), rows.params)
          .num(0, 0);
  return {.qty = r.num(0, 0), .book = r.num(0, 1), .sold = r.num(0, 2), .stockValue = value, .saleValue = r.num(0, 4)};
}

Statement historyStatement(const HistorySearch& h) {
  // The end of the day is the limit, so movements stamped with a time on that day still count.
  // From the result come the gl_ columns as of that day, while kc_sl and kc_zsl are today's stock.
  const Statement last = books::lastLedgerRowsStatement(books::endOfDay(h.date), {.warehouse = h.warehouse});
  Statement st;
  st.params = last.params;
  st.sql = QStringLiteral(
               "select a.g_sn,a.g_name,a.dw_name,a.g_pjjj,b.kc_sl,b.kc_zsl,b.ck_sn,d.ck_name,a.gg_name,a.color_name,d.gl_kc,"
               "d.gl_pjjj,d.gl_kczje,c.gc_name from jxc_goods a inner join jxc_kcsp b on a.g_sn=b.g_sn "
               "left join jxc_goodsclass c on a.gc_sn=c.gc_sn inner join (") +
           last.sql +
           QStringLiteral(") d on b.g_sn=d.g_sn and b.ck_sn=d.ck_sn where a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=?");
  // The ledger select's values come first because it stands in the from clause; this one belongs
  // to the where clause and precedes class and text. The warehouse is compared as given, so "-1"
  // has no special meaning here.
  st.params << h.warehouse;
  if (!h.classSn.isEmpty()) st.sql += stockClassCondition(QStringLiteral("a.gc_sn"), h.classSn, st.params);
  if (!h.text.trimmed().isEmpty())
    st.sql += stockTextCondition({"a.g_sn", "a.g_name", "a.g_jm", "a.gg_name", "a.color_name", "d.ck_name"}, h.text, st.params);
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

Statement batchStatement(const BatchSearch& b) {
  const int d = books::ownTotalDecimals() ? books::totalDecimals() : books::moneyDecimals();
  Statement st;
  // Here a is the batch and b the goods, the reverse of the stock page, so the shared stock
  // filters do not fit and the conditions are built separately. A flag outside the list gets an
  // empty dnote.
  st.sql = QStringLiteral("select a.*,b.g_name,b.g_jm,c.gc_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_bz,d.ck_name,") +
           sqlRound(batchValueSql(QStringLiteral("a")), d) +
           QStringLiteral(
               " as zje,case a.gl_flag when 'qc' then '期初数' when 'cj' then '采购入库单' when 'xt' then '销售退货单' "
               "when 'pd' then '库存盘点单' when 'db' then '库存调拨入库' when 'by' then '商品报溢' when 'sc' then '生产入库' "
               "when 'lt' then '部门退回' else '' end as dnote from jxc_rklist a inner join jxc_goods b on a.g_sn=b.g_sn "
               "inner join jxc_ckxx d on a.ck_sn=d.ck_sn left join jxc_goodsclass c on b.gc_sn=c.gc_sn where b.g_jy=0");
  if (!b.showZero) st.sql += QStringLiteral(" and a.gl_sysl<>0");
  if (!b.classSn.isEmpty()) st.sql += stockClassCondition(QStringLiteral("b.gc_sn"), b.classSn, st.params);
  if (!b.text.trimmed().isEmpty()) st.sql += stockTextCondition({"a.g_sn", "b.g_jm", "b.g_name"}, b.text, st.params);
  if (!stockAllWarehouses(b.warehouse)) {
    st.sql += QStringLiteral(" and a.ck_sn=?");
    st.params << b.warehouse;
  }
  // Within a goods the oldest batch comes first, and the id settles batches of the same date.
  st.sql += QStringLiteral(" order by a.g_sn,a.gl_kdrq,a.id");
  return st;
}

int deleteExhaustedBatches(const QString& warehouse) {
  // A consumption row names a batch by both id2 and document number. The coalesce lets a null
  // number match an empty one; a plain comparison with null would never hold, and a batch still
  // named would be deleted.
  QString sql = QStringLiteral(
      "delete from jxc_rklist where gl_sysl=0 and not exists (select 1 from jxc_cklist k where k.rkid=jxc_rklist.id2 "
      "and coalesce(k.gl_djh2,'')=coalesce(jxc_rklist.gl_djh,''))");
  QVariantList params;
  if (!stockAllWarehouses(warehouse)) {
    sql += QStringLiteral(" and ck_sn=?");
    params << warehouse;
  }
  books::StatementScope scope;
  // The transaction opens inside the retried body, so a repeated attempt starts afresh and the
  // count returned is that of the attempt that committed.
  return retryTransient(books::conn(), [&] {
    Transaction tx(books::conn());
    const int n = books::exec(sql, params);
    tx.commit();
    return n;
  });
}

// stockSyncWays tests the same two settings to choose the ways it offers, so a change here has to
// be made there too, or the list would compare one stock figure and the sync offer to replace
// another.
bool bookStockShown() {
  return books::settingOn(QStringLiteral("cs_sprk")) || books::settingOn(QStringLiteral("cs_spck"));
}

Statement stockCheckStatement(const QString& warehouse, const QString& text) {
  const bool one = !stockAllWarehouses(warehouse);
  // A limit far in the future makes the last ledger row count whatever its date. An empty
  // warehouse asks for all of them.
  const Statement last = books::lastLedgerRowsStatement(QStringLiteral("9999-12-31 23:59:59"),
                                                        {.warehouse = one ? warehouse : QString()});
  Statement st;
  st.params = last.params;
  // Disabled goods are not filtered out, unlike in the history. The quantities are compared
  // exactly: with current 8, book 10 and ledger 10, the row is listed only while both settings are
  // off.
  st.sql = QStringLiteral(
               "select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.g_pjjj,b.kc_sl,b.kc_zsl,b.ck_sn,d.ck_name,a.gg_name,a.color_name,"
               "d.gl_kc,d.gl_kczje from jxc_goods a inner join jxc_kcsp b on a.g_sn=b.g_sn inner join (") +
           last.sql + QStringLiteral(") d on b.g_sn=d.g_sn and b.ck_sn=d.ck_sn where ") +
           (bookStockShown() ? QStringLiteral("b.kc_zsl<>d.gl_kc") : QStringLiteral("b.kc_sl<>d.gl_kc"));
  if (one) {
    st.sql += QStringLiteral(" and b.ck_sn=?");
    st.params << warehouse;
  }
  if (!text.trimmed().isEmpty())
    st.sql += stockTextCondition({"a.g_sn", "a.g_name", "a.g_jm", "a.gg_name", "a.color_name", "d.ck_name"}, text, st.params);
  st.sql += QStringLiteral(" order by a.g_sn,b.ck_sn");
  return st;
}

std::vector<StockCheckRow> stockCheckRows(const QString& warehouse, const QString& text) {
  const Statement st = stockCheckStatement(warehouse, text);
  std::vector<StockCheckRow> rows;
  // Columns are read by position, so a change to the select list above must be carried over here.
  // Current and book stock are both taken, whichever was compared, because syncStock works from
  // these loaded figures and derives its opening row from book less balance.
  books::scan(st.sql, st.params, [&](const books::RowView& v) {
    rows.push_back({.goods = v.text(0),
                    .warehouse = v.text(7),
                    .warehouseName = v.text(8),
                    .current = v.number(5),
                    .book = v.number(6),
                    .balance = v.number(11),
                    .balanceValue = v.number(12)});
  });
  return rows;
}

Statement alarmStatement(const QString& warehouse, const QString& text, bool activeOnly) {
  Statement st;
  const QString key = text.trimmed();
  // Reads the total kept on the goods, so no join is needed and activeOnly changes nothing, as
  // disabled goods are already out. With a minimum of 10, a total of 12 is not listed here, though
  // a warehouse holding 4 of them lists the goods below. Stock equal to the minimum is not listed.
  if (stockAllWarehouses(warehouse)) {
    st.sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zdkc,a.g_kc as kc from jxc_goods a "
        "where a.g_kc<a.g_zdkc and a.g_sn<>'00000000' and a.g_jy=0");
    if (!key.isEmpty()) st.sql += stockTextCondition({"a.g_sn", "a.g_name", "a.g_jm"}, key, st.params);
    st.sql += QStringLiteral(" order by a.g_kc,a.g_sn");
    return st;
  }
  // The inner join leaves out goods that have no stock row in this warehouse.
  st.sql = QStringLiteral(
      "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zdkc,b.kc_sl as kc from jxc_goods a inner join jxc_kcsp b "
      "on a.g_sn=b.g_sn where b.kc_sl<a.g_zdkc and a.g_sn<>'00000000' and b.ck_sn=?");
  st.params << warehouse;
  if (activeOnly) st.sql += QStringLiteral(" and a.g_jy=0");
  if (!key.isEmpty()) st.sql += stockTextCondition({"a.g_sn", "a.g_name", "a.g_jm"}, key, st.params);
  st.sql += QStringLiteral(" order by b.kc_sl,a.g_sn");
  return st;
}

namespace {

enum class ReceivableCustomers { All, One, Nobody };

Statement receivableSelect(ReceivableCustomers who, const QString& customerSn, bool bound) {
  // Each customer's latest row: the pair (customer, latest date), then the largest id on it.
  Statement st;
  // The source is swapped under the same alias b, so the rest of the query reads alike with or
  // without the binding.
  QString customers = QStringLiteral("jxc_khxx b");
  if (bound && warehouseBindingApplies()) {
    // Each customer once, whether it belongs to one of the operator's warehouses or to all.
    customers = QStringLiteral(
        "(select m.* from jxc_khxx m where m.kh_forbid=0 and (m.ck_sn='-1' or m.ck_sn in "
        "(select n.ck_sn from jxc_ckxx n where n.ck_asn like ? escape '\\'))) b");
    st.params << likeContaining(loginState().operatorSn);
  }
  // One customer's latest row is looked for among that customer's rows alone.
  const bool one = who == ReceivableCustomers::One;
  // The date decides before the id because a back-dated row can have the higher id: id 9 dated the
  // 1st loses to id 8 dated the 3rd. The balance is tested on the chosen row only, so a customer
  // whose latest balance is 0 drops out instead of appearing with an older one.
  st.sql = QStringLiteral("select a.*,b.kh_name,b.kh_tele,b.kh_address,c.u_name from jxc_ysyfk a inner join ") +
           customers +
           QStringLiteral(
               " on a.k_ghskh=b.kh_sn left join jxc_user c on a.u_sn=c.u_sn "
               "where a.k_type='kh' and b.kh_forbid=0 and a.k_ljje<>0 and a.id in (select max(x.id) from jxc_ysyfk x "
               "inner join (select k_ghskh,max(k_rq) as rq from jxc_ysyfk where k_type='kh'") +
           (one ? QStringLiteral(" and k_ghskh=?") : QString()) +
           QStringLiteral(" group by k_ghskh) y on x.k_ghskh=y.k_ghskh and x.k_rq=y.rq where x.k_type='kh' group by "
                          "x.k_ghskh)");
  if (one) {
    st.sql += QStringLiteral(" and a.k_ghskh=?");
    // Bound twice: once for the inner search for the latest date, once for the outer row. The
    // operator's pattern, if any, is already in front, as its question mark is in the from clause.
    st.params << customerSn << customerSn;
  } else if (who == ReceivableCustomers::Nobody) {
    st.sql += QStringLiteral(" and 1=0");  // the list keeps its columns and lists no row
  }
  st.sql += QStringLiteral(" order by a.k_ghskh,a.k_rq,a.id");
  return st;
}

}  // namespace

Statement receivableStatement(const QString& customerSn, bool bound) {
  return receivableSelect(customerSn.isEmpty() ? ReceivableCustomers::All : ReceivableCustomers::One, customerSn, bound);
}

Statement receivableReminderStatement(const QString& typedName, const QString& pickedSn, bool bound) {
  // The typed name only tells whether the box is in use; it is never searched for. The code picked
  // decides which customer is listed.
  const QString name = typedName.trimmed();
  if (name.isEmpty() || name == QStringLiteral("全部客户")) return receivableSelect(ReceivableCustomers::All, {}, bound);
  return receivableSelect(pickedSn.isEmpty() ? ReceivableCustomers::Nobody : ReceivableCustomers::One, pickedSn, bound);
}

Statement activeCustomersStatement() {
  // The left join keeps customers without a matching type; their ktname is null.
  return {QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a left join jxc_khtype b on a.kt_sn=b.kt_sn "
                         "where a.kh_forbid=0 order by a.id"),
          {}};
}

}  // namespace inventory::stock
