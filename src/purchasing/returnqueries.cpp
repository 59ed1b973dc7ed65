/*
 * Builds the statements behind the return screens: lines being entered, pending returns, and the
 * query over checked ones. Pending returns and the document view read the headers in jxc_thd, told
 * apart by th_status 0 and 1; summary, detail and the per-goods list read the "ct" rows of
 * jxc_goodslist through ledgerRows. Conditions and their values are appended side by side, so text
 * and parameters must grow in the same order, with grouping and sorting last.
 */
#include "purchasing/returnqueries.h"

#include "core/fifoowed.h"
#include "documents/listfilters.h"

namespace purchasing {

using documents::containsAny;
using documents::restrictWarehouses;

namespace {

// The entry standing for all suppliers becomes an empty text, which means no filter; otherwise it
// would be searched for as a name.
QString supplierText(const QString& typed) { return isAllSuppliers(typed.trimmed()) ? QString() : typed; }

const QString kGoodsColumns = QStringLiteral("b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz");

// The "ct" ledger rows of the range, with the warehouse binding; the caller adds its filters.
const QString kGoodsJoins =
    QStringLiteral(" left join jxc_goods g on c.g_sn=g.g_sn left join jxc_goodsclass k on g.gc_sn=k.gc_sn");

// Ends inside an open where clause, so callers add further " and" conditions before any group or
// order. The select and joins passed in must hold no question marks, as the range values are bound
// first. The warehouse is joined here as e for the binding, so callers need other aliases.
Statement ledgerRows(const ReceiptQuery& q, const QString& select, const QString& joins = kGoodsJoins) {
  Statement st;
  st.sql = select + QStringLiteral(" from jxc_goodslist c") + joins +
           QStringLiteral(" left join jxc_ckxx e on c.ck_sn=e.ck_sn where c.gl_flag='ct' and c.gl_kdrq>=? and c.gl_kdrq<=? and ") +
           documentLineSql(QStringLiteral("c"));
  st.params << q.range.fromText() << q.range.toText();
  restrictWarehouses(QStringLiteral("e"), st.sql, st.params);
  return st;
}

}  // namespace

Statement entryReturnLines(const QString& number, const QString& operatorName) {
  return documents::linesWithGoods(docs::kind("CT"), kGoodsColumns, number, operatorName);
}

// The supplier text and the key are separate filters and both must match; each may match in any
// one of its columns.
Statement pendingReturns(const PendingSearch& search) {
  Statement st;
  st.sql = QStringLiteral(
      "select a.*,b.ghs_name,c.ck_name,d.u_name from jxc_thd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
      "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn where a.th_status=0");
  restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  containsAny({QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"), QStringLiteral("b.ghs_sn")},
              supplierText(search.supplier), st.sql, st.params);
  containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"), QStringLiteral("a.th_note")},
              search.key, st.sql, st.params);
  // Number and id follow the date so that returns of the same moment keep a fixed order.
  st.sql += search.newestFirst ? QStringLiteral(" order by a.th_thrq desc,a.gl_djh desc,a.id desc")
                               : QStringLiteral(" order by a.th_thrq,a.gl_djh,a.id");
  return st;
}

Statement pendingReturnLines(const QString& number) {
  return documents::linesWithGoods(docs::kind("CT"), kGoodsColumns, number);
}

// The search text covers different columns per view: the document view and the summary look in the
// supplier table, the detail view in the supplier name kept on the ledger row.
Statement returnQuery(const ReceiptQuery& q) {
  const QString supplier = supplierText(q.supplier);
  switch (q.view) {
    case QueryView::Documents: {
      Statement st;
      // wfje is due less paid less paid later, with nulls as 0: -100, -60 and -10 leave -30. The
      // constant yhje gives the rows a discount column.
      st.sql = QStringLiteral(
          "select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.th_thrq as rq,a.th_yfje as yfje,a.th_sfje as sfje,"
          "(coalesce(a.th_yfje,0)-coalesce(a.th_sfje,0)-coalesce(a.th_hkje,0)) as wfje,0 as yhje,"
          "cast(? as varchar(16)) as gtype,a.u_sn,a.th_note as dnote,a.a_name,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,"
          "a.th_checker as checker,a.th_chkrq as chkrq,a.th_hkje as hkje from jxc_thd a "
          "left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn left join jxc_user c on a.u_sn=c.u_sn "
          "left join jxc_ckxx d on a.ck_sn=d.ck_sn where a.th_status=1 and a.th_thrq>=? and a.th_thrq<=?");
      // The type text comes first because its question mark stands in the select list, ahead of
      // the range.
      st.params << QStringLiteral("采购退货") << q.range.fromText() << q.range.toText();
      restrictWarehouses(QStringLiteral("d"), st.sql, st.params);
      containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")}, supplier, st.sql,
                  st.params);
      st.sql += QStringLiteral(" order by a.gl_djh desc");
      return st;
    }
    case QueryView::Summary: {
      // Passing its own joins replaces the goods joins with the supplier table, whose columns the
      // search below needs.
      Statement st = ledgerRows(q, QStringLiteral("select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,"
                                                  "sum(c.gl_taxje) as taxje"),
                                QStringLiteral(" left join jxc_ghsxx d on c.ghs_sn=d.ghs_sn"));
      containsAny({QStringLiteral("c.gl_djh"), QStringLiteral("d.ghs_name"), QStringLiteral("d.ghs_jm")}, supplier, st.sql,
                  st.params);
      // The ledger rows are summed per goods in an inner select, and the goods' fields are joined
      // to the finished sums. The search was appended before this wrapping, so it limits the rows
      // being summed. A g_sn without a row in jxc_goods drops out through the inner join.
      st.sql = QStringLiteral("select g.id,s.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,k.gc_name,"
                              "s.sl,s.zje,s.je,s.taxje from (") +
               st.sql +
               QStringLiteral(" group by c.g_sn) s join jxc_goods g on g.g_sn=s.g_sn left join jxc_goodsclass k on "
                              "g.gc_sn=k.gc_sn order by g.id");
      return st;
    }
    case QueryView::Detail: {
      Statement st = ledgerRows(q, QStringLiteral("select c.*,g.g_bz as goods_note,k.gc_name"));
      containsAny({QStringLiteral("c.gl_djh"), QStringLiteral("c.ghs_name")}, supplier, st.sql, st.params);
      st.sql += QStringLiteral(" order by c.id");
      return st;
    }
  }
  // Reached for a view value outside the three cases; the statement is then empty.
  return {};
}

Statement returnLedgerRows(const QString& number) {
  return {QStringLiteral("select * from jxc_goodslist x where gl_djh=? and gl_flag='ct' and ") +
              documentLineSql(QStringLiteral("x")) + QStringLiteral(" order by id"),
          {number}};
}

// The goods code is bound after the range and any warehouse values and before the supplier text,
// matching the order of the conditions.
Statement goodsReturnRows(const QString& goodsSn, const ReceiptQuery& q) {
  Statement st = ledgerRows(q, QStringLiteral("select c.*"));
  st.sql += QStringLiteral(" and c.g_sn=?");
  st.params << goodsSn;
  containsAny({QStringLiteral("c.gl_djh"), QStringLiteral("c.ghs_name")}, supplierText(q.supplier), st.sql, st.params);
  st.sql += QStringLiteral(" order by c.id");
  return st;
}

}  // namespace purchasing
