#include "core/printlines.h"

#include <QHash>

#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/printcommon.h"
#include "db/datamodule.h"

using platform::report::ReportDataset;

namespace {

// The order clause of purchase and sales lines for the configured print order; an
// unknown setting leaves the rows in the database's order.
QString orderClause(const QString& printOrder) {
  if (printOrder == "0") return " order by a.id";
  if (printOrder == "1") return " order by a.g_sn";
  if (printOrder == "2") return " order by b.g_name";
  return {};
}

int paddingRows(const QString& setting) {
  bool ok = false;
  const int n = setting.trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

// The materials of a product line, one row each, and one row with empty material columns
// for a product without materials.  `withWarehouseAndRemark` adds pl_wh and the remark g_bz
// (processing orders; outsourcing orders have neither).
QString productWithMaterials(const QString& lines, const QString& materials, bool withWarehouseAndRemark) {
  const QString wh = withWarehouseAndRemark ? QStringLiteral("c.pl_wh,") : QString();
  const QString whEmpty = withWarehouseAndRemark ? QStringLiteral("'' as pl_wh,") : QString();
  const QString remarkMaterial = withWarehouseAndRemark ? QStringLiteral("d.g_bz,") : QString();
  const QString remarkProduct = withWarehouseAndRemark ? QStringLiteral("b.g_bz,") : QString();
  return "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.g_sn as gsn,c.pl_gsn,c.pl_sl,c.pl_dj,c.pl_cb,"
         "c.pl_zsl,c.pl_zcb," +
         wh +
         "c.pl_note,d.g_name as gname,d.dw_name as dwname,d.gg_name as ggnme,d.color_name as colorname," +
         remarkMaterial + "c.id as pl_id from " + lines + " a join " + materials +
         " c on a.gl_djh=c.gl_djh and a.g_sn=c.g_sn left join jxc_goods b on a.g_sn=b.g_sn "
         "left join jxc_goods d on c.pl_gsn=d.g_sn where a.gl_djh=? "
         "union all "
         "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,'' as gsn,'' as pl_gsn,0 as pl_sl,0 as pl_dj,"
         "0 as pl_cb,0 as pl_zsl,0 as pl_zcb," +
         whEmpty + "'' as pl_note,'' as gname,'' as dwname,'' as ggnme,'' as colorname," + remarkProduct +
         "0 as pl_id from " + lines +
         " a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? and not exists "
         "(select 1 from " +
         materials + " p where p.gl_djh=a.gl_djh and p.g_sn=a.g_sn) order by id,pl_id";
}

// The kind whose lines a prefix prints: the kind printed under it ("khjh": customer loans),
// else the kind of its numbers (LF: scrap documents are department returns).
const docs::DocumentKind* printedKind(const QString& prefix) {
  if (!printLinePrefixes().contains(prefix)) return nullptr;
  for (const docs::DocumentKind& k : docs::documentKinds())
    if (prefix == QLatin1String(k.printPrefix)) return &k;
  return docs::kindByPrefix(prefix);
}

// Composes the statement of a prefix without logging.
PrintLinesStatement compose(const QString& number, const QString& prefix) {
  const docs::DocumentKind* kind = printedKind(prefix);
  if (!kind) return {};
  const QString lines = kind->lines();
  PrintLinesStatement st;
  const LoginState& s = loginState();
  st.printOrder = s.setting("cs_dysx");
  const QString order = orderClause(st.printOrder);
  const QString& p = prefix;
  // The line's goods and its class, for the names printed beside the line's own columns.
  const QString goodsAndClass =
      QStringLiteral(" a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_goodsclass c on b.gc_sn=c.gc_sn ");
  QString sql;
  if (p == "XS") {
    sql = "select a.*,coalesce(b.g_name,'')||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'') as g_name,b.gg_name,"
          "b.color_name,b.hj_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs,c.gc_name,b.dw_name2,b.g_zhxs "
          "from " + lines +
          goodsAndClass + "where a.ls_dzl>0 and a.gl_djh=?" +
          order;
    st.lineTable = lines;
    st.padTo = paddingRows(s.setting("cs_cs005"));
  } else if (p == "XT") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,b.g_sccs,c.gc_name from " + lines +
          goodsAndClass + "where a.gl_djh=? order by a.id";
  } else if (p == "XH") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,b.dw_name,b.g_bz,b.g_sccs,c.gc_name from " + lines +
          goodsAndClass + "where a.gl_djh=? order by a.id";
  } else if (p == "CJ") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,b.g_sccs,c.gc_name from " + lines +
          goodsAndClass + "where a.g_sn<>'' and a.gl_djh=?" +
          order;
    st.lineTable = lines;
    st.padTo = paddingRows(s.setting("cs_cs006"));
  } else if (p == "CT") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,b.g_sccs,c.gc_name from " + lines +
          goodsAndClass + "where a.gl_djh=? order by a.id";
  } else if (p == "CD") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,b.g_bz,b.g_sccs from " + lines +
          " a left join jxc_goods b on a.g_sn=b.g_sn where a.g_sn<>'' and a.gl_djh=?" +
          order;
  } else if (p == "XD") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,a.ls_taxdj*a.ls_dzl as sj,b.g_bz,b.g_sccs from " +
          lines + " a left join jxc_goods b on a.g_sn=b.g_sn where a.ls_dzl>0 and a.gl_djh=?" +
          order;
  } else if (p == "DB") {
    sql = "select b.*,a.g_name,a.gg_name,a.color_name,a.hj_name from " + lines +
          " b left join jxc_goods a on a.g_sn=b.g_sn where b.gl_djh=? order by b.id";
  } else if (p == "BS" || p == "BY") {
    const QString x = p == "BS" ? "bs" : "by";
    sql = "select a." + x + "_sl as sl,a." + x + "_dj as dj,a." + x + "_zje as zje,a." + x +
          "_note as dnote,a.gl_djh,b.g_name,b.dw_name,b.gg_name,b.color_name,b.hj_name,a.g_sn from " + lines +
          " a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id";
  } else if (p == "CF" || p == "KB") {
    sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.hj_name,c.ck_name from " + lines +
          " a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
          "where a.gl_djh=? order by a.id";
  } else if (p == "PD") {
    // The newest line first.
    sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.pd_sl-a.kc_sl as cysl,b.g_sptm from " + lines +
          " a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id desc";
  } else if (p == "khjh") {
    sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from " + lines +
          " a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id";
  } else if (p == "JG") {
    sql = productWithMaterials(lines, "jxc_scjgdpl", true);
  } else if (p == "SC" || p == "ST") {
    sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm,c.gc_name from " + lines +
          goodsAndClass + "where a.gl_djh=? order by a.id";
  } else if (p == "LY" || p == "LT" || p == "LF") {
    sql = "select a.*,b.g_name,b.gg_name,b.color_name,b.hj_name,c.gc_name,b.g_bz from " + lines +
          goodsAndClass + "where a.gl_djh=? order by a.id";
  } else if (p == "WF") {
    sql = productWithMaterials(lines, "jxc_wfjgdpl", false);
  } else if (p == "WS") {
    // Received as ordered (mark 0): the order line's quantity and price; otherwise the
    // receipt's own, under the same names.
    const QString mark =
        dm().queryScalar("select ws_shbz from " + kind->header() + " where gl_djh=? order by id limit 1", {number});
    if (mark == "0")
      sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.wf_sl,c.wf_dj from " + lines +
            " a left join jxc_goods b on a.g_sn=b.g_sn left join " + docs::kind("WF").lines() +
            " c on a.gl_djh2=c.gl_djh and a.g_sn=c.g_sn and a.id2=c.id2 where a.gl_djh=? order by a.id";
    else
      sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,a.ws_sl as wf_sl,a.ws_dj as wf_dj from " + lines +
            " a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id";
  } else if (p == "WT") {
    sql = "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from " + lines +
          " a left join jxc_goods b on a.pl_gsn=b.g_sn where a.gl_djh=? order by a.id";
  } else if (p == "PL") {
    // One row per plan line and material; a line without materials prints no row.
    sql = "select a.*,b.g_name,b.dw_name,b.gg_name,c.g_sn as gsn,c.pl_gsn,c.pl_sl,c.pl_dj,c.pl_cb,c.pl_zsl,"
          "c.pl_zcb,c.pl_note,d.g_name as gname,d.dw_name as dwname,d.gg_name as ggnme,e.ck_name from " + lines +
          " a join jxc_planpl c on a.gl_djh=c.gl_djh and a.g_sn=c.g_sn left join jxc_goods b on a.g_sn=b.g_sn "
          "left join jxc_goods d on c.pl_gsn=d.g_sn left join jxc_ckxx e on c.ck_sn=e.ck_sn "
          "where a.gl_djh=? order by a.id,c.id";
  } else {
    return {};
  }
  st.sql = sql;
  for (int i = 0, n = int(sql.count(QLatin1Char('?'))); i < n; ++i) st.params << number;
  return st;
}

QList<qint64> storedLineIds(const QString& table, const QString& number) {
  QList<qint64> ids;
  Query& q = dm().query("QueryTmp");
  dm().openQuery(q, "select id from " + table + " where gl_djh=? order by id", {number});
  while (q.next()) ids << q.value(0).toLongLong();
  q.close();
  return ids;
}

// Fills the lines up to a multiple of the rows per page.  Every stored line counts, also
// one the statement leaves out (a sales line without discount rate, a purchase line
// without goods): in entry order it keeps its place as an empty row; in another order the
// empty rows follow the printed ones.
void pad(ReportDataset& d, const PrintLinesStatement& st, const QString& number) {
  const QList<qint64> ids = storedLineIds(st.lineTable, number);
  const int n = int(ids.size());
  int k = st.padTo - n % st.padTo;
  if (k == st.padTo) k = 0;
  const QStringList blank(d.columns.size(), QString());
  QList<QStringList> rows;
  if (st.printOrder == "0") {
    const int idColumn = d.columnIndex("id");
    QHash<qint64, int> byId;
    for (int r = 0; r < d.rowCount(); ++r) byId.insert(d.value(r, idColumn).toLongLong(), r);
    for (qint64 id : ids) rows << (byId.contains(id) ? d.rows.at(byId.value(id)) : blank);
  } else {
    rows = d.rows;
    while (rows.size() < n) rows << blank;
  }
  for (int i = 0; i < k; ++i) rows << blank;
  d.rows = rows;
}

}  // namespace

const QStringList& printLinePrefixes() {
  static const QStringList list = {"CJ", "CT", "CD", "XS", "XT", "XH", "XD", "DB", "PD", "BS", "BY", "CF",
                                   "KB", "khjh", "JG", "SC", "ST", "LY", "LT", "LF", "WF", "WS", "WT", "PL"};
  return list;
}

QString printLogText(const QString& prefix) {
  // The prints that name their document otherwise than its kind does (scrap documents are
  // department returns in the books).
  static const QHash<QString, QString> ownTexts = {
      {"ST", "打印生产退回单"}, {"LF", "打印部门报废单"}, {"WT", "打印外发调整单"}};
  const docs::DocumentKind* kind = printedKind(prefix);
  if (!kind) return {};
  return ownTexts.value(prefix, QStringLiteral("打印") + kind->nameText());
}

PrintLinesStatement printLinesSql(const QString& docNumber, const QString& prefix) {
  PrintLinesStatement st = compose(docNumber, prefix);
  if (!st.sql.isEmpty()) writeLog(printLogText(prefix));
  return st;
}

ReportDataset printLines(const QString& docNumber, const QString& prefix) {
  const PrintLinesStatement st = printLinesSql(docNumber, prefix);
  if (st.sql.isEmpty()) return {};
  ReportDataset d = print_detail::readLines(st.sql, st.params);
  if (st.padTo > 0) pad(d, st, docNumber);
  return d;
}

QStringList printLineColumns(const QString& prefix) {
  const PrintLinesStatement st = compose(QString(), prefix);
  if (st.sql.isEmpty()) return {};
  Query& q = dm().query("QueryTmp");
  dm().openQuery(q, st.sql, st.params);
  QStringList columns;
  for (int i = 0, n = q.fieldCount(); i < n; ++i) columns << q.fieldName(i);
  q.close();
  return columns;
}
