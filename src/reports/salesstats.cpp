/*
 * Builds the SQL of sales statistics: a list of sale and return documents, the lines of one
 * document, sums per goods and salesperson, and a customer list. Nothing is run here; each
 * function returns a Statement of SQL text and its bindings. The document list reads the header
 * tables, while the line and sum queries read the ledger jxc_goodslist through one shared
 * condition. Placeholders are positional, so every helper that appends a "?" must append its value
 * at the same step.
 */
#include "reports/salesstats.h"

#include <QStringList>

#include "core/bookssql.h"
#include "core/fifoowed.h"
#include "core/rights.h"
#include "documents/listfilters.h"

namespace reports {

namespace salesstatsparts {

// Describes one header table, so that sales and returns share one select. The column names are
// pasted into the SQL as identifiers, while text and sort are bound as values. The constants below
// fill the fields by position, so two swapped names would still compile and put amounts in the
// wrong columns.
struct DocumentSide {
  const char* header;
  const char* status;
  const char* date;
  const char* due;
  const char* paid;
  const char* profit;
  const char* note;
  const char* text;  // fktype
  int sort;
};

const DocumentSide kSales{"jxc_lsxsd", "ls_status", "ls_xsrq", "ls_yfje", "ls_sfje", "ls_lr", "ls_note", "销售付款", 1};
const DocumentSide kReturns{"jxc_xsthd", "th_status", "th_xsrq", "th_yfje", "th_sfje", "th_lr", "th_note", "退货支出", 2};

QString c(const char* column) { return QStringLiteral("h.") + QString::fromLatin1(column); }

// Appends its bindings to params and returns one branch of the union. Both branches yield the same
// columns in the same order, as a union needs. The joins are inner, so a header whose customer,
// user or warehouse has no master row is not listed. The margin lrl is profit over the due amount:
// profit 25 on 200 gives 12.5, and a due amount of 0 gives 0 instead of a division by zero.
QString documentSide(const DocumentSide& side, const SalesStatsSearch& s, QVariantList& params) {
  QString sql = QStringLiteral("select h.gl_djh as djh,") + c(side.date) + QStringLiteral(" as rq,u.u_name as uname,") +
                QStringLiteral("d.ck_name as ckname,cast(? as varchar(16)) as fktype,") + c(side.due) +
                QStringLiteral(" as yfje,") + c(side.paid) + QStringLiteral(" as sfje,") + c(side.profit) +
                QStringLiteral(" as lr,case when ") + c(side.due) + QStringLiteral("<>0 then ") +
                books::sqlRound(c(side.profit) + QStringLiteral("*100.0/") + c(side.due), 2) +
                QStringLiteral(" else 0 end as lrl,h.a_name as aname,") +
                QStringLiteral("k.kh_name as khname,") + c(side.note) +
                QStringLiteral(" as dnote,h.kh_sn,cast(? as integer) as dsort from ") + QString::fromLatin1(side.header) +
                QStringLiteral(" h,jxc_khxx k,jxc_user u,jxc_ckxx d where k.kh_sn=h.kh_sn and u.u_sn=h.u_sn and d.ck_sn=h.ck_sn and ") +
                c(side.status) + QStringLiteral("=1 and ") + c(side.date) + QStringLiteral(">=? and ") + c(side.date) +
                QStringLiteral("<=?");
  // The order follows the placeholders in the text: the two casts in the select list come before
  // the two dates. The filters below add to the end of both lists, so they have to stay after this
  // line.
  params << QString::fromUtf8(side.text) << side.sort << s.range.fromText() << s.range.toText();
  documents::restrictWarehouses(QStringLiteral("d"), sql, params);
  documents::equalsIfGiven(QStringLiteral("u.u_name"), s.salesperson, sql, params);
  documents::equalsIfGiven(QStringLiteral("h.kh_sn"), s.filter.customerSn, sql, params);
  documents::equalsIfGiven(QStringLiteral("d.ck_name"), s.filter.warehouseName, sql, params);
  return sql;
}

// The sale and return rows of the ledger (x) in the range, with the binding and the salesperson.
QString ledgerRows(const SalesStatsSearch& s, QVariantList& params) {
  // The text starts with a space because callers end theirs with a bare "and" or "where".
  // Customer, warehouse name and document type are not applied here; soldLines adds them itself.
  QString sql = QStringLiteral(" x.gl_flag in (?,?) and x.gl_kdrq>=? and x.gl_kdrq<=? and ") +
                documentLineSql(QStringLiteral("x"));
  params << QStringLiteral("xs") << QStringLiteral("xt") << s.range.fromText() << s.range.toText();
  documents::restrictWarehouseColumn(QStringLiteral("x.ck_sn"), sql, params);
  documents::equalsIfGiven(QStringLiteral("x.u_name"), s.salesperson, sql, params);
  return sql;
}

}  // namespace salesstatsparts

// At least one branch is always present, since the two tests exclude different types; All takes
// both. Sales are built first, so their bindings precede those of the returns, as in the joined
// text.
Statement salesDocuments(const SalesStatsSearch& search) {
  using namespace salesstatsparts;
  Statement st;
  QStringList parts;
  if (search.filter.documentType != SalesDocumentType::Returns) parts << documentSide(kSales, search, st.params);
  if (search.filter.documentType != SalesDocumentType::Sales) parts << documentSide(kReturns, search, st.params);
  st.sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") q order by rq desc,djh desc");
  return st;
}

// Selects by document number alone, without a period, and keeps the lines in id order.
Statement salesDocumentLines(const QString& number) {
  return {QStringLiteral("select x.g_sn,g.g_name,x.dw_name,g.gg_name,g.color_name,x.gl_cbj as cbj,x.gl_dj as dj,"
                         "x.gl_sl as sl,x.gl_zcb as zcb,x.gl_je as je,x.gl_tax as tax,x.gl_taxdj as taxdj,"
                         "x.gl_taxje as taxje,x.gl_zje as zje from jxc_goodslist x,jxc_goods g "
                         "where g.g_sn=x.g_sn and x.gl_djh=? and ") +
              documentLineSql(QStringLiteral("x")) + QStringLiteral(" order by x.id"),
          {number}};
}

// One row per goods and salesperson. g.g_kc is grouped, not summed, so goods sold by two
// salespersons show the same figure on both rows.
Statement salesGoodsSummary(const SalesStatsSearch& search) {
  using namespace salesstatsparts;
  Statement st;
  st.sql = QStringLiteral(
               "select x.g_sn,g.g_name,x.u_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,g.g_kc,"
               "sum(x.gl_sl) as sl,sum(x.gl_je) as je,sum(x.gl_taxje) as taxje,sum(x.gl_zje) as zje,sum(x.gl_lr) as lr "
               "from jxc_goodslist x,jxc_goods g where g.g_sn=x.g_sn and") +
           ledgerRows(search, st.params) +
           QStringLiteral(" group by x.g_sn,g.g_name,x.u_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs,g.g_bz,g.g_kc "
                          "order by x.g_sn,x.u_name");
  return st;
}

// Uses the same ledgerRows condition as salesGoodsSummary, so the same search reaches the same
// rows for one goods number. The goods placeholder stands after that condition, hence goodsSn is
// bound last.
Statement salesGoodsLines(const SalesStatsSearch& search, const QString& goodsSn) {
  using namespace salesstatsparts;
  Statement st;
  st.sql = QStringLiteral("select x.gl_djh,x.gl_kdrq,x.dw_name,x.gl_cbj,x.gl_dj,x.gl_sl,x.gl_zcb,x.gl_je,x.gl_tax,"
                          "x.gl_taxdj,x.gl_taxje,x.gl_zje,x.gl_lr,x.gg_name,x.color_name,x.ghs_name from jxc_goodslist x "
                          "where") +
           ledgerRows(search, st.params) + QStringLiteral(" and x.g_sn=? order by x.gl_djh,x.id");
  st.params << goodsSn;
  return st;
}

Statement soldLines(const SalesStatsSearch& search) {
  using namespace salesstatsparts;
  Statement st;
  // Here the margin divides by the line amount gl_je: profit 30 on 120 gives 25, and an amount of
  // 0 gives 0. The goods join also supplies g_jm and g_name for the key match below.
  st.sql = QStringLiteral(
               "select x.id,x.gl_flag,x.gl_djh,x.gl_kdrq,x.g_sn,g.g_name,x.dw_name,x.gl_cbj,x.gl_dj,x.gl_sl,x.gl_zcb,"
               "x.gl_je,x.gl_tax,x.gl_taxdj,x.gl_taxje,x.gl_zje,x.gl_lr,x.gg_name,x.color_name,x.u_name,x.ghs_sn,"
               "x.ghs_name,x.ck_name,case when x.gl_je<>0 then ") +
           books::sqlRound(QStringLiteral("x.gl_lr*100.0/x.gl_je"), 2) +
           QStringLiteral(" else 0 end as lrl from jxc_goodslist x,jxc_goods g where g.g_sn=x.g_sn and") +
           ledgerRows(search, st.params);
  documents::equalsIfGiven(QStringLiteral("x.ghs_sn"), search.filter.customerSn, st.sql, st.params);
  documents::equalsIfGiven(QStringLiteral("x.ck_name"), search.filter.warehouseName, st.sql, st.params);
  // ledgerRows already admits both flags, so this extra equality narrows them to one; All needs no
  // further condition.
  if (search.filter.documentType != SalesDocumentType::All) {
    st.sql += QStringLiteral(" and x.gl_flag=?");
    st.params << (search.filter.documentType == SalesDocumentType::Sales ? QStringLiteral("xs") : QStringLiteral("xt"));
  }
  documents::containsAny({QStringLiteral("x.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name")}, search.key,
                         st.sql, st.params);
  st.sql += QStringLiteral(" order by x.gl_kdrq desc,x.gl_djh");
  return st;
}

}  // namespace reports

namespace reports {

Statement salesStatsCustomers() {
  Statement s{QStringLiteral("select kh_sn,kh_name,kh_jm from jxc_khxx where kh_forbid=0 "), {}};
  // The condition and its single binding are added together or not at all. The spaces around the
  // pieces keep "and" and "order by" apart from their neighbours.
  if (warehouseBindingApplies()) {
    s.sql += QStringLiteral("and ") + warehouseBoundCondition(QStringLiteral("ck_sn")) + QStringLiteral(" ");
    s.params << operatorWarehousePattern();
  }
  s.sql += QStringLiteral("order by kh_sn");
  return s;
}

}  // namespace reports
