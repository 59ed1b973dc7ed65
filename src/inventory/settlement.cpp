#include "inventory/settlement.h"

#include <QByteArray>

#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentkinds.h"
#include "core/fifo.h"
#include "core/fifoowed.h"
#include "core/lastledger.h"
#include "core/numbering.h"
#include "core/rounding.h"
#include "core/settledsources.h"
#include "db/database.h"
#include "db/schema.h"
#include "platform/numbers.h"

namespace inventory::settlement {
namespace {

using books::exec;

// Binds the end of the date once per '?' of a fixed condition.
QVariantList momentParams(const char* filter, const QString& moment) {
  QVariantList params;
  for (const char* p = filter; *p; ++p)
    if (*p == '?') params << moment;
  return params;
}

// The headers of an item up to the moment: " from <header> h where ..." and its values.
struct HeaderScope {
  QString where;
  QVariantList params;
};
HeaderScope headerScope(const SummaryItem& item, const QString& moment) {
  HeaderScope s;
  s.where = QStringLiteral(" where h.") + QLatin1String(item.dateColumn) + QStringLiteral("<=?");
  s.params << moment;
  if (*item.status) s.where += QStringLiteral(" and h.") + QLatin1String(item.status) + QStringLiteral("=1");
  if (*item.filter) {
    s.where += QStringLiteral(" and (") + QLatin1String(item.filter) + QLatin1Char(')');
    s.params += momentParams(item.filter, moment);
  }
  if (*item.prefix)
    s.where += QStringLiteral(" and ") + docnumber::hasPrefixSql(QStringLiteral("h.gl_djh"), QLatin1String(item.prefix), s.params);
  return s;
}

double sumOf(const SummaryItem& item, const SummarySum& sum, const QString& moment) {
  if (!*sum.expression) return 0;
  const HeaderScope s = headerScope(item, moment);
  QString from = QStringLiteral(" from ");
  if (*sum.lines)
    from += QLatin1String(sum.lines) + QStringLiteral(" l inner join ") + QLatin1String(item.header) +
            QStringLiteral(" h on l.gl_djh=h.gl_djh");
  else
    from += QLatin1String(item.header) + QStringLiteral(" h");
  return books::scalarNum(QStringLiteral("select sum(") + QLatin1String(sum.expression) + QLatin1Char(')') + from + s.where,
                          s.params);
}

QString lineDeletion(const char* lines, const char* header, const char* dateColumn, const char* filter) {
  return QStringLiteral("delete from ") + QLatin1String(lines) + QStringLiteral(" where gl_djh in (select gl_djh from ") +
         QLatin1String(header) + QStringLiteral(" where ") + QLatin1String(dateColumn) + QStringLiteral("<=?") +
         (*filter ? QString(QStringLiteral(" and (") + QLatin1String(filter) + QLatin1Char(')')) : QString()) + QLatin1Char(')');
}

// A running ledger collapsed to one row per key: the row with the largest id on the key's
// latest date up to the moment (among the rows `kept` allows) stays, every other row up to
// the moment goes.
struct Collapse {
  const char* table;
  const char* dateColumn;
  const char* keys;            // "fp_type,fp_ghskh"
  const char* kept = "";       // a condition a kept row meets (on the table itself)
  const char* zeroBalance = "";  // the running balance: a kept row at 0 goes as well
};

void collapse(const Collapse& c, const QString& moment) {
  const QString table = QLatin1String(c.table);
  const QString date = QLatin1String(c.dateColumn);
  const QStringList keys = QString::fromLatin1(c.keys).split(QLatin1Char(','));
  QString join, group;
  for (const QString& k : keys) {
    join += (join.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral("x.") + k + QStringLiteral("=y.") + k;
    group += (group.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("x.") + k;
  }
  // The kept condition names its columns "#col": plain in the inner select, "x.col" outside.
  const QString kept = QString::fromLatin1(c.kept);
  const QString keptInner = kept.isEmpty() ? QString() : QString(QStringLiteral(" and ") + QString(kept).remove(QLatin1Char('#')));
  const QString keptOuter =
      kept.isEmpty() ? QString() : QString(QStringLiteral(" and ") + QString(kept).replace(QLatin1Char('#'), QStringLiteral("x.")));
  const QString survivors = QStringLiteral("select max(x.id) from ") + table + QStringLiteral(" x inner join (select ") +
                            QLatin1String(c.keys) + QStringLiteral(",max(") + date + QStringLiteral(") as d from ") + table +
                            QStringLiteral(" where ") + date + QStringLiteral("<=?") + keptInner + QStringLiteral(" group by ") +
                            QLatin1String(c.keys) + QStringLiteral(") y on ") + join + QStringLiteral(" and x.") + date +
                            QStringLiteral("=y.d") + keptOuter + QStringLiteral(" group by ") + group;
  exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + date + QStringLiteral("<=? and id not in (") +
           survivors + QLatin1Char(')'),
       {moment, moment});
  if (*c.zeroBalance)
    exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + date + QStringLiteral("<=? and ") +
             books::sqlRound(QStringLiteral("coalesce(") + QLatin1String(c.zeroBalance) + QStringLiteral(",0)"), 8) +
             QStringLiteral("=0"),
         {moment});
}

// A settlement removes the numbers of every document up to the moment, and blanks them on the
// ledger rows it collapses, so that no row need carry them any more; yet a settled number must
// not be handed out again (the backup and the printed copies still hold it).  Per prefix and
// day the largest of them is kept as that day's floor, which numbering reads as a number
// still stored.  Rows the settlement keeps count too: their numbers stay taken anyway.  Only
// one floor per prefix and day is kept, the highest.
void keepNumberFloors(const QString& moment);

// The condition under which a row of jxc_cklist up to the date goes (`t` names the table:
// "h." or ""; each '?' binds the end of the date).  A piece stays while a later return's
// give-back names it (by its number and id2), and with it every give-back that names it
// (by gl_djh2 and id2), so that the piece still states what it holds: its open quantity and
// its value less its give-backs'.  A give-back of a piece dated later stays as well.  The
// keys are compared as one text so that each test is one lookup in a set built once.
// The pieces owed (of no batch: rkid 0, no batch number, not a give-back, cover or correction)
// that a settlement keeps, with their covers ("bq") and corrections ("bc", both by the owed
// piece's id in ckid): a piece still owed in part stays owed after it and is covered later as
// before; a piece dated later keeps its covers, whatever their date (a batch dated before the
// piece may cover it: a cancel gives pieces back to an older batch); a piece stays while a
// cover of it is dated later, or took from a batch still open, or
// while a later give-back names it (and with it, its covers); the give-backs of a piece owed
// that stays stay with it, so that it still states what came back of it.
// The '?' binds the end of the date.
QByteArray owedPiecesThatStay() {
  // What is owed, and how much of it, as the covers read it.
  const QString s = QStringLiteral("s");
  return "select s.id from jxc_cklist s where " + owedPieceSql(s).toUtf8() + " and (s.gl_kdrq>? or " +
         owedQuantitySql(s).toUtf8() + ">" + platform::kQuantityToleranceSql.toUtf8() +
         " or exists (select 1 from jxc_cklist c where c.gl_djh=s.gl_djh and c.ckid=s.id and c.gl_flag in ('bq','bc') "
         "and (c.gl_kdrq>? or exists (select 1 from jxc_rklist b where c.gl_flag='bq' and b.gl_djh=c.gl_djh2 and "
         "b.id2=c.rkid and b.gl_sysl>0))) or coalesce(s.gl_djh,'')||'/'||coalesce(s.id2,0) in (select "
         "g.gl_djh2||'/'||g.id2 from jxc_cklist g where g.gl_kdrq>? and coalesce(g.rkid,0)=0 and g.gl_djh2 is not null "
         "and g.id2 is not null))";
}

QByteArray settledPiecesFilter(const char* t) {
  const QByteArray namedLater =
      "select g.gl_djh2||'/'||g.id2 from jxc_cklist g where g.gl_kdrq>? and coalesce(g.rkid,0)=0 and "
      "g.gl_djh2 is not null and g.id2 is not null";
  const auto givesBack = [](const QByteArray& a) -> QByteArray {
    return "coalesce(" + a + "rkid,0)=0 and coalesce(" + a + "gl_flag,'') in ('xt','lt') and " + a + "gl_sysl=0";
  };
  const QByteArray a(t);
  return QByteArray("coalesce(") + a + "gl_djh,'')||'/'||coalesce(" + a + "id2,0) not in (" + namedLater + ") and not (" +
         givesBack(a) + " and coalesce(" + a + "gl_djh2,'')||'/'||coalesce(" + a + "id2,0) in (" + namedLater +
         " union all select coalesce(p.gl_djh,'')||'/'||coalesce(p.id2,0) from jxc_cklist p where p.gl_kdrq>? and not (" +
         givesBack("p.") + ") union all select coalesce(o.gl_djh,'')||'/'||coalesce(o.id2,0) from jxc_cklist o where "
         "o.id in (" + owedPiecesThatStay() + "))) and not (" + a + "id in (" + owedPiecesThatStay() + ") or (coalesce(" + a +
         "gl_flag,'') in ('bq','bc') and " + a + "ckid in (" + owedPiecesThatStay() + ")))";
}

}  // namespace

QString carryForwardMoment(const QString& date) { return date.left(10) + QStringLiteral(" 23:59:00"); }

const std::vector<SummaryItem>& summaryItems() {
  static const QByteArray summaryPieces = settledPiecesFilter("h.") + " and coalesce(h.gl_flag,'') not in ('bq','bc')";
  // What a batch holds is its own value, not its open quantity at its unit cost.
  static const QByteArray batchValue = batchValueSql(QStringLiteral("h")).toUtf8();
  static const std::vector<SummaryItem> items = {
      {.item = "采购进货单", .header = "jxc_jhd", .dateColumn = "j_jhrq", .status = "j_status",
       .quantity = {"jxc_jhsp", "l.jh_sl"}, .amount = {"", "h.j_yfje"}},
      {.item = "采购退货单", .header = "jxc_thd", .dateColumn = "th_thrq", .status = "th_status",
       .quantity = {"jxc_thsp", "l.th_sl"}, .amount = {"", "-h.th_yfje"}},
      {.item = "商品销售单", .header = "jxc_lsxsd", .dateColumn = "ls_xsrq", .status = "ls_status",
       .quantity = {"jxc_lsxssp", "l.ls_sl"}, .amount = {"", "h.ls_yfje"}},
      {.item = "销售退货单", .header = "jxc_xsthd", .dateColumn = "th_xsrq", .status = "th_status",
       .quantity = {"jxc_xsthsp", "l.th_sl"}, .amount = {"", "-h.th_yfje"}},
      {.item = "商品入库单", .header = "jxc_rkd", .dateColumn = "rk_rq", .status = "rk_status",
       .quantity = {"jxc_rksp", "l.rk_sl"}},
      {.item = "商品出库单", .header = "jxc_ckd", .dateColumn = "ck_rq", .status = "ck_status",
       .quantity = {"jxc_cksp", "l.ck_sl"}},
      {.item = "库存调拨单", .header = "jxc_kcdbd", .dateColumn = "db_dbrq", .status = "db_status",
       .quantity = {"jxc_dbsp", "l.db_sl"}},
      {.item = "商品报损单", .header = "jxc_bsd", .dateColumn = "bs_bsrq", .status = "bs_status",
       .quantity = {"jxc_bssp", "l.bs_sl"}, .amount = {"jxc_bssp", "l.bs_zje"}},
      {.item = "商品报溢单", .header = "jxc_byd", .dateColumn = "by_byrq", .status = "by_status",
       .quantity = {"jxc_bysp", "l.by_sl"}, .amount = {"jxc_bysp", "l.by_zje"}},
      {.item = "被拆分商品", .header = "jxc_cfd", .dateColumn = "cf_cfrq", .status = "cf_status",
       .quantity = {"", "h.cf_sl"}, .amount = {"", "h.cf_sl*h.cf_cbj"}},
      {.item = "拆分成的商品", .header = "jxc_cfd", .dateColumn = "cf_cfrq", .status = "cf_status",
       .quantity = {"jxc_cfsp", "l.cf_sl"}, .amount = {"jxc_cfsp", "l.cf_zje"}, .countOfItemBefore = true},
      {.item = "捆绑成的商品", .header = "jxc_kbd", .dateColumn = "kb_kbrq", .status = "kb_status",
       .quantity = {"", "h.kb_sl"}, .amount = {"", "h.kb_sl*h.kb_cbj"}},
      {.item = "被捆绑的商品", .header = "jxc_kbd", .dateColumn = "kb_kbrq", .status = "kb_status",
       .quantity = {"jxc_kbsp", "l.kb_sl"}, .amount = {"jxc_kbsp", "l.kb_zje"}, .countOfItemBefore = true},
      {.item = "库存盘点单", .header = "jxc_kcpd", .dateColumn = "pd_rq", .status = "pd_status",
       .quantity = {"", "h.pd_sl"}, .amount = {"", "h.kc_sl"}},
      {.item = "客户借货单", .header = "jxc_khjh", .dateColumn = "jh_rq",
       .quantity = {"jxc_khjhsp", "l.jh_sl"}, .amount = {"jxc_khjhsp", "l.jh_zje"}},
      {.item = "费用及收入--费用", .header = "jxc_yyfy", .dateColumn = "fy_rq", .filter = "h.fy_flag='1'",
       .amount = {"", "h.fy_je"}},
      {.item = "费用及收入--收入", .header = "jxc_yyfy", .dateColumn = "fy_rq", .filter = "h.fy_flag='2'",
       .amount = {"", "h.fy_je"}},
      {.item = "赠品兑换单", .header = "jxc_dhd", .dateColumn = "dh_dhrq", .quantity = {"", "h.dh_sl"}},
      {.item = "采购订单", .header = "jxc_cgd", .dateColumn = "j_jhrq", .status = "j_status",
       .quantity = {"jxc_cgsp", "l.jh_sl"}, .amount = {"", "h.j_yfje"}},
      {.item = "销售订单", .header = "jxc_xsd", .dateColumn = "ls_xsrq", .status = "ls_status",
       .quantity = {"jxc_xssp", "l.ls_sl"}, .amount = {"", "h.ls_yfje"}},
      {.item = "部门领用单", .header = "jxc_bmlyd", .dateColumn = "ly_rq", .status = "ly_status",
       .prefix = "LY", .quantity = {"jxc_bmlysp", "l.ly_sl"}, .amount = {"", "h.ly_zje"}},
      {.item = "部门退回单", .header = "jxc_bmlyd", .dateColumn = "ly_rq", .status = "ly_status",
       .prefix = "LT", .quantity = {"jxc_bmlysp", "l.ly_sl"}, .amount = {"", "-h.ly_zje"}},
      {.item = "生产入库单", .header = "jxc_scrkd", .dateColumn = "sc_rq", .status = "sc_status",
       .prefix = "SC", .quantity = {"jxc_scrksp", "l.sc_sl"}, .amount = {"", "h.sc_yfje"}},
      {.item = "生产退库单", .header = "jxc_scrkd", .dateColumn = "sc_rq", .status = "sc_status",
       .prefix = "ST", .quantity = {"jxc_scrksp", "l.sc_sl"}, .amount = {"", "-h.sc_yfje"}},
      {.item = "生产加工单", .header = "jxc_scjgd", .dateColumn = "jg_scrq", .status = "jg_status",
       .quantity = {"jxc_scjgdlb", "l.jg_sl"}, .amount = {"jxc_scjgdlb", "l.jg_zcb"}},
      {.item = "外发加工单", .header = "jxc_wfjgd", .dateColumn = "wf_fdrq", .status = "wf_status",
       .quantity = {"", "h.wf_sl"}, .amount = {"", "h.wf_yfje"}},
      {.item = "外发加工单配料", .header = "jxc_wfjgd", .dateColumn = "wf_fdrq", .status = "wf_status",
       .quantity = {"jxc_wfjgdpl", "l.pl_zsl"}, .amount = {"jxc_wfjgdpl", "l.pl_zcb"}, .countOfItemBefore = true},
      {.item = "外发收货单", .header = "jxc_wfshd", .dateColumn = "ws_shrq", .status = "ws_status",
       .quantity = {"", "h.ws_sl"}, .amount = {"", "h.ws_yfje"}},
      // Counted by its own documents: the adjustments are not the receipts listed before.
      {.item = "外发加工单配料调整", .header = "jxc_wftzd", .dateColumn = "wt_rq", .status = "wt_status",
       .quantity = {"jxc_wftzdpl", "l.pl_zsl"}, .amount = {"jxc_wftzdpl", "l.pl_zcb"}},
      {.item = "生产计划单", .header = "jxc_plan", .dateColumn = "jg_rq", .status = "jg_status",
       .quantity = {"jxc_planlb", "l.jg_sl"}, .amount = {"jxc_planlb", "l.jg_zcb"}},
      {.item = "返厂维修单", .header = "jxc_fcwxd", .dateColumn = "wx_rq", .quantity = {"", "h.wx_sl"}},
      // The batch rows as they are deleted: pieces and batches later documents still need stay.
      // Covers and corrections of pieces owed are no pieces that went out: left out.
      {.item = "出库批次表", .header = "jxc_cklist", .dateColumn = "gl_kdrq", .filter = summaryPieces.constData(),
       .quantity = {"", "h.gl_sl"}, .amount = {"", "h.gl_zcb"}},
      {.item = "入库批次表", .header = "jxc_rklist", .dateColumn = "gl_kdrq",
       .filter = "h.gl_sysl<=0 and coalesce(h.gl_djh,'')||'/'||coalesce(h.id2,0) not in (select "
                 "coalesce(k.gl_djh2,'')||'/'||coalesce(k.rkid,0) from jxc_cklist k where k.gl_kdrq>? or "
                 "coalesce(k.gl_djh,'')||'/'||coalesce(k.id2,0) in (select g.gl_djh2||'/'||g.id2 from jxc_cklist g "
                 "where g.gl_kdrq>? and coalesce(g.rkid,0)=0 and g.gl_djh2 is not null and g.id2 is not null) "
                 "union all select coalesce(s.gl_djh2,'')||'/'||coalesce(s.idck,0) from jxc_kcpdsp s where "
                 "coalesce(s.gl_djh,'') not in (select coalesce(p.gl_djh,'') from jxc_kcpd p where p.pd_rq<=?) "
                 "union all select coalesce(s.gl_djh,'')||'/'||coalesce(s.id2,0) from jxc_kcpdsp s where "
                 "coalesce(s.gl_djh,'') not in (select coalesce(p.gl_djh,'') from jxc_kcpd p where p.pd_rq<=?))",
       .quantity = {"", "h.gl_sysl"}, .amount = {"", batchValue.constData()}},
  };
  return items;
}

const std::vector<DocumentDeletion>& documentDeletions() {
  static const QByteArray pieces = settledPiecesFilter("");
  static const std::vector<DocumentDeletion> deletions = {
      {"jxc_log", "log_time"},
      {"jxc_jhd", "j_jhrq", {"jxc_jhsp"}},
      {"jxc_thd", "th_thrq", {"jxc_thsp"}},
      {"jxc_lsxsd", "ls_xsrq", {"jxc_lsxssp", "jxc_planpd"}},
      {"jxc_xsthd", "th_xsrq", {"jxc_xsthsp"}},
      {"jxc_rkd", "rk_rq", {"jxc_rksp"}},
      {"jxc_ckd", "ck_rq", {"jxc_cksp"}},
      {"jxc_kcdbd", "db_dbrq", {"jxc_dbsp"}},
      {"jxc_bsd", "bs_bsrq", {"jxc_bssp"}},
      {"jxc_byd", "by_byrq", {"jxc_bysp"}},
      {"jxc_cfd", "cf_cfrq", {"jxc_cfsp"}},
      {"jxc_kbd", "kb_kbrq", {"jxc_kbsp"}},
      {"jxc_jhgl", "jh_rq"},
      {"jxc_kcpd", "pd_rq", {"jxc_kcpdsp"}},
      {"jxc_kcjs", "js_rq"},
      {"jxc_posxsd", "pos_xsrq", {"jxc_posxssp"}},
      {"jxc_cgd", "j_jhrq", {"jxc_cgsp"}},
      {"jxc_xsd", "ls_xsrq", {"jxc_xssp"}},
      {"jxc_posthd", "pos_xsrq", {"jxc_posthsp"}},
      {"jxc_tempspbd", "t_rq"},
      {"jxc_wxd", "wx_wxrq", {"jxc_wxsp"}},
      {"jxc_bmlyd", "ly_rq", {"jxc_bmlysp"}},
      {"jxc_fcwxd", "wx_rq"},
      {"jxc_scjgd", "jg_scrq", {"jxc_scjgdlb", "jxc_scjgdpl"}},
      {"jxc_scrkd", "sc_rq", {"jxc_scrksp"}},
      {"jxc_wfjgd", "wf_fdrq", {"jxc_wfjgdpl"}},
      {"jxc_wftzd", "wt_rq", {"jxc_wftzdpl"}},
      {"jxc_wfshd", "ws_shrq"},
      {"jxc_plan", "jg_rq", {"jxc_planlb", "jxc_planpl"}},
      {"jxc_dhd", "dh_dhrq", {"jxc_dhzp"}},
      {"jxc_crk", "crk_rq"},
      {"jxc_kdd", "kd_rq"},
      {"jxc_planpd", "plan_yqrq"},
      // FIFO: the pieces as settledPiecesFilter keeps them; a spent batch stays while a row
      // that stays names it, evaluated after the documents and pieces went: a piece (by the
      // batch's number and id2), a stocktake line (the batch it counted, by gl_djh2 and idck,
      // so that its cancel can reopen it) or the stocktake's own batch (by the stocktake's
      // number and the line's id2: a later stocktake's "pd" batches carry the older date of
      // the batch they replaced).
      {"jxc_cklist", "gl_kdrq", {}, pieces.constData()},
      {"jxc_rklist", "gl_kdrq", {},
       "gl_sysl<=0 and coalesce(gl_djh,'')||'/'||coalesce(id2,0) not in (select "
       "coalesce(k.gl_djh2,'')||'/'||coalesce(k.rkid,0) from jxc_cklist k union all select "
       "coalesce(s.gl_djh2,'')||'/'||coalesce(s.idck,0) from jxc_kcpdsp s union all select "
       "coalesce(s.gl_djh,'')||'/'||coalesce(s.id2,0) from jxc_kcpdsp s)"},
  };
  return deletions;
}

std::vector<SummaryRow> summaryRows(const QString& date) {
  const QString moment = books::endOfDay(date);
  std::vector<SummaryRow> rows;
  qlonglong before = 0;
  for (const SummaryItem& item : summaryItems()) {
    SummaryRow row{.item = QString::fromUtf8(item.item)};
    if (item.countOfItemBefore) {
      row.documents = before;
    } else {
      const HeaderScope s = headerScope(item, moment);
      row.documents = static_cast<qlonglong>(books::scalarNum(
          QStringLiteral("select count(*) from ") + QLatin1String(item.header) + QStringLiteral(" h") + s.where, s.params));
    }
    before = row.documents;
    row.quantity = round8(sumOf(item, item.quantity, moment));
    row.amount = round8(sumOf(item, item.amount, moment));
    if (row.documents == 0 && books::isZero(row.quantity) && books::isZero(row.amount)) continue;
    rows.push_back(row);
  }
  return rows;
}

bool settledBefore(const QString& date) {
  // The kept closing dates: the summary rows may have been deleted, or never written.
  return books::closing::settledUpTo(date);
}

std::vector<UnfinishedKind> unfinishedWork(const QString& date) {
  const QString moment = books::endOfDay(date);
  struct Source {
    const char* kind;
    const char* table;
    const char* dateColumn;
    const char* condition;  // on the table "h"
  };
  static const Source sources[] = {
      {"采购进货单（未审核）", "jxc_jhd", "j_jhrq", "coalesce(h.j_status,0)<>1"},
      {"采购退货单（未审核）", "jxc_thd", "th_thrq", "coalesce(h.th_status,0)<>1"},
      {"商品销售单（未审核）", "jxc_lsxsd", "ls_xsrq", "coalesce(h.ls_status,0)<>1"},
      {"销售退货单（未审核）", "jxc_xsthd", "th_xsrq", "coalesce(h.th_status,0)<>1"},
      {"商品入库单（未审核）", "jxc_rkd", "rk_rq", "coalesce(h.rk_status,0)<>1"},
      {"商品出库单（未审核）", "jxc_ckd", "ck_rq", "coalesce(h.ck_status,0)<>1"},
      {"库存调拨单（未审核）", "jxc_kcdbd", "db_dbrq", "coalesce(h.db_status,0)<>1"},
      {"商品报损单（未审核）", "jxc_bsd", "bs_bsrq", "coalesce(h.bs_status,0)<>1"},
      {"商品报溢单（未审核）", "jxc_byd", "by_byrq", "coalesce(h.by_status,0)<>1"},
      {"商品拆分单（未审核）", "jxc_cfd", "cf_cfrq", "coalesce(h.cf_status,0)<>1"},
      {"商品捆绑单（未审核）", "jxc_kbd", "kb_kbrq", "coalesce(h.kb_status,0)<>1"},
      {"库存盘点单（未审核）", "jxc_kcpd", "pd_rq", "coalesce(h.pd_status,0)<>1"},
      {"采购订单（未审核）", "jxc_cgd", "j_jhrq", "coalesce(h.j_status,0)<>1"},
      {"销售订单（未审核）", "jxc_xsd", "ls_xsrq", "coalesce(h.ls_status,0)<>1"},
      {"部门领用退回单（未审核）", "jxc_bmlyd", "ly_rq", "coalesce(h.ly_status,0)<>1"},
      {"生产入库退库单（未审核）", "jxc_scrkd", "sc_rq", "coalesce(h.sc_status,0)<>1"},
      {"生产加工单（未审核）", "jxc_scjgd", "jg_scrq", "coalesce(h.jg_status,0)<>1"},
      {"外发加工单（未审核）", "jxc_wfjgd", "wf_fdrq", "coalesce(h.wf_status,0)<>1"},
      {"外发收货单（未审核）", "jxc_wfshd", "ws_shrq", "coalesce(h.ws_status,0)<>1"},
      {"外发加工单配料调整（未审核）", "jxc_wftzd", "wt_rq", "coalesce(h.wt_status,0)<>1"},
      {"生产计划单（未审核）", "jxc_plan", "jg_rq", "coalesce(h.jg_status,0)<>1"},
      {"维修单（未审核）", "jxc_wxd", "wx_wxrq", "coalesce(h.wx_status,0)<>1"},
      {"收付款单据（未审核）", "jxc_ysyfk_dj", "k_rq", "coalesce(h.k_check,0)<>1"},
      {"现金银行日记账（未审核）", "jxc_xjyh", "xj_rq", "coalesce(h.xj_chk,'')<>'1'"},
      {"发票登记（未审核）", "jxc_fpdjb", "fp_rq", "coalesce(h.fp_check,0)=0"},
      {"采购订单（未完成）", "jxc_cgd", "j_jhrq",
       "h.j_status=1 and exists (select 1 from jxc_cgsp l where l.gl_djh=h.gl_djh and coalesce(l.jh_rksl,0)<l.jh_sl)"},
      {"销售订单（未完成）", "jxc_xsd", "ls_xsrq",
       "h.ls_status=1 and exists (select 1 from jxc_xssp l where l.gl_djh=h.gl_djh and coalesce(l.ls_cksl,0)<l.ls_sl)"},
      // A product row is done once received or written off (its unreceived materials returned).
      {"外发加工单（未完成）", "jxc_wfjgd", "wf_fdrq",
       "h.wf_status=1 and coalesce(h.wf_shsl,0)+coalesce(h.wf_thsl,0)<h.wf_sl"},
  };
  std::vector<UnfinishedKind> out;
  for (const Source& s : sources) {
    // Documents, not rows: an outsourcing order is one row per product.
    const books::Rows r = books::select(QStringLiteral("select count(distinct h.gl_djh),min(coalesce(h.gl_djh,'')) from ") +
                                            QLatin1String(s.table) + QStringLiteral(" h where h.") +
                                            QLatin1String(s.dateColumn) + QStringLiteral("<=? and ") +
                                            QLatin1String(s.condition),
                                        {moment});
    const qlonglong n = r.empty() ? 0 : r.integer(0, 0);
    if (n > 0) out.push_back({.kind = QString::fromUtf8(s.kind), .count = n, .firstNumber = r.str(0, 1)});
  }
  return out;
}

std::vector<UnfinishedKind> documentsNamingSettled(const QString& date) {
  const QString moment = books::endOfDay(date);
  std::vector<UnfinishedKind> out;
  for (const books::sources::SourceReference& ref : books::sources::sourceReferences()) {
    const docs::DocumentKind& naming = docs::kind(ref.prefix);
    const docs::DocumentKind& source = docs::kind(ref.source);
    const QString table = QLatin1String(ref.table);
    // Rows that carry their header name it by themselves.
    const QString header = table == naming.header()
                               ? table + QStringLiteral(" r inner join ") + table + QStringLiteral(" h on h.id=r.id")
                               : table + QStringLiteral(" r inner join ") + naming.header() +
                                     QStringLiteral(" h on h.gl_djh=r.gl_djh");
    QVariantList params;
    const QString named = docnumber::hasPrefixSql(QStringLiteral("r.gl_djh"), naming.prefixText(), params);
    params << moment << moment;
    const books::Rows r = books::select(
        QStringLiteral("select count(distinct r.gl_djh),min(r.gl_djh) from ") + header +
            QStringLiteral(" where ") + named + QStringLiteral(" and h.") +
            naming.date() + QStringLiteral(">? and coalesce(h.") + naming.status() +
            QStringLiteral(",0)<>1 and r.gl_djh2 in (select s.gl_djh from ") + source.header() +
            QStringLiteral(" s where s.") + source.date() + QStringLiteral("<=?)"),
        params);
    const qlonglong n = r.empty() ? 0 : r.integer(0, 0);
    if (n > 0)
      out.push_back({.kind = naming.nameText() + QStringLiteral("（未审核）"), .count = n, .firstNumber = r.str(0, 1)});
  }
  return out;
}

std::vector<RecordedRow> recordedRows() {
  std::vector<RecordedRow> rows;
  books::scan(QStringLiteral("select id,nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je from jxc_nj order by nj_year desc,id"), {},
              [&](const books::RowView& r) {
                rows.push_back({.id = r.integer(0),
                                .runDay = r.text(1),
                                .date = r.text(2),
                                .item = r.text(3),
                                .documents = r.integer(4),
                                .quantity = r.number(5),
                                .amount = r.number(6)});
              });
  return rows;
}

void deleteRecordedRow(qlonglong id) {
  Transaction tx(books::conn());
  exec(QStringLiteral("delete from jxc_nj where id=?"), {id});
  tx.commit();
}

void settle(const QString& date, const QString& runDay) {
  const QString day = date.left(10);
  const QString moment = books::endOfDay(day);
  const QString carried = carryForwardMoment(day);
  books::StatementScope scope;

  // The summary first, from the books as they stand.
  for (const SummaryRow& row : summaryRows(day))
    exec(QStringLiteral("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je) values (?,?,?,?,?,?)"),
         {runDay, day, row.item, row.documents, row.quantity, row.amount});

  keepNumberFloors(moment);
  books::closing::recordClosingDate(day, runDay);

  // The documents with their lines (lines first: they are chosen by their headers).
  for (const DocumentDeletion& d : documentDeletions()) {
    const QVariantList filterParams = momentParams(d.filter, moment);
    // A FIFO batch is worth what came in less what its standing pieces took: the pieces that
    // go first take their value out of what their batch came in with, so that a batch that
    // stays keeps the value it has.
    if (QLatin1String(d.header) == QLatin1String("jxc_cklist")) {
      // What the batch keeps as taken by its standing pieces falls by the same figure.
      const QString gone = QStringLiteral("coalesce((select sum(k.gl_zcb) from jxc_cklist k where "
                                          "k.rkid=jxc_rklist.id2 and k.rkid<>0 and coalesce(k.gl_djh2,'')="
                                          "coalesce(jxc_rklist.gl_djh,'') and k.id in (select id from jxc_cklist "
                                          "where gl_kdrq<=? and (") +
                           QLatin1String(d.filter) + QStringLiteral("))),0)");
      exec(QStringLiteral("update jxc_rklist set gl_zje=") + books::sqlRound(QStringLiteral("gl_zje-") + gone, 8) +
               QStringLiteral(",gl_ckzcb=nullif(") +
               books::sqlRound(QStringLiteral("coalesce(gl_ckzcb,0)-") + gone, 8) + QStringLiteral(",0)"),
           QVariantList{moment} + filterParams + QVariantList{moment} + filterParams);
    }
    for (const char* lines : d.lines) exec(lineDeletion(lines, d.header, d.dateColumn, d.filter), QVariantList{moment} + filterParams);
    exec(QStringLiteral("delete from ") + QLatin1String(d.header) + QStringLiteral(" where ") + QLatin1String(d.dateColumn) +
             QStringLiteral("<=?") + (*d.filter ? QString(QStringLiteral(" and (") + QLatin1String(d.filter) + QLatin1Char(')')) : QString()),
         QVariantList{moment} + filterParams);
  }

  // Goods ledger: per goods and warehouse the row that stood last at the moment becomes the
  // opening row; its running stock, average and value are its quantity, price and amount.
  const Statement last = books::lastLedgerRowsStatement(moment);
  exec(QStringLiteral("delete from jxc_goodslist where gl_kdrq<=? and id not in (select d.id from (") + last.sql +
           QStringLiteral(") d)"),
       QVariantList{moment} + last.params);
  // The opening row opens the ledger: nothing stands before it.
  exec(QStringLiteral("update jxc_goodslist set gl_sl=gl_kc,gl_dj=gl_pjjj,gl_zje=gl_kczje,gl_je=gl_kczje,gl_sqje=0,"
                      "gl_sqsl=0,gl_djh='',gl_flag='qc',ghs_name=?,gl_note=?,gl_kdrq=? where gl_kdrq<=?"),
       {kCarryForward, kCarryForward, carried, moment});

  // Invoice ledger: per supplier and customer the last checked row carries the balance.
  collapse({.table = "jxc_fpdjb", .dateColumn = "fp_rq", .keys = "fp_type,fp_ghskh",
            .kept = "#fp_check<>0 and #fp_type in ('ghs','kh')", .zeroBalance = "fp_ljje"},
           moment);
  exec(QStringLiteral("update jxc_fpdjb set gl_djh='',fp_yfje=fp_ljje,fp_qcje=0,fp_sfje=0,fp_kpje=0,fp_djtxt=?,fp_note=?,"
                      "fp_rq=? where fp_rq<=?"),
       {kCarryForward, kCarryForward, carried, moment});

  // Cash and bank journal: per account its last checked row, even at a balance of 0.
  collapse({.table = "jxc_xjyh", .dateColumn = "xj_rq", .keys = "xj_kmmc", .kept = "#xj_chk='1'"}, moment);
  exec(QStringLiteral("update jxc_xjyh set xj_je=xj_ljje,gl_djh='',xj_note=?,xj_rq=?,xj_dlx=?,ghs_name='' where xj_rq<=?"),
       {kCarryForward, carried, kCarryForward, moment});

  // Partner ledger: per supplier and customer its last row, checked or not.
  collapse({.table = "jxc_ysyfk", .dateColumn = "k_rq", .keys = "k_type,k_ghskh",
            .kept = "#k_type in ('ghs','kh')", .zeroBalance = "k_ljje"},
           moment);
  exec(QStringLiteral("update jxc_ysyfk set gl_djh='',k_yfje=k_ljje,k_sfje=0,k_yhje=0,k_qcje=0,k_djtxt=?,k_note=?,"
                      "k_rq=? where k_rq<=?"),
       {kCarryForward, kCarryForward, carried, moment});

  // Money documents, expenses and income.
  exec(QStringLiteral("delete from jxc_ysyfk_dj where k_rq<=?"), {moment});
  exec(QStringLiteral("delete from jxc_yyfy where fy_rq<=?"), {moment});

  // Summary rows of nothing, of any run.
  exec(QStringLiteral("delete from jxc_nj where nj_sl=0 and nj_ds=0"));
}

namespace {

void keepNumberFloors(const QString& moment) {
  std::vector<std::pair<QString, QString>> dated;  // table, date column
  for (const DocumentDeletion& d : documentDeletions()) {
    const schema::TableDef* t = schema::findTable(QLatin1String(d.header));
    if (t && t->column(QStringLiteral("gl_djh"))) dated.emplace_back(QLatin1String(d.header), QLatin1String(d.dateColumn));
  }
  for (const auto& [table, date] : {std::pair{"jxc_goodslist", "gl_kdrq"}, {"jxc_fpdjb", "fp_rq"}, {"jxc_xjyh", "xj_rq"},
                                    {"jxc_ysyfk", "k_rq"}, {"jxc_ysyfk_dj", "k_rq"}, {"jxc_yyfy", "fy_rq"}})
    dated.emplace_back(QLatin1String(table), QLatin1String(date));
  QString removed;
  QVariantList params;
  for (const auto& [table, date] : dated) {
    removed += (removed.isEmpty() ? QString() : QStringLiteral(" union all ")) + QStringLiteral("select gl_djh from ") +
               table + QStringLiteral(" where ") + date + QStringLiteral("<=? and ") +
               docnumber::hasNumberLengthSql(QStringLiteral("gl_djh"));
    params << moment;
  }
  exec(QStringLiteral("insert into jxc_djh_floor (gl_djh) select max(gl_djh) from (") + removed +
           QStringLiteral(") removed group by ") + docnumber::dayPrefixSql(QStringLiteral("gl_djh")),
       params);
  // One floor per prefix and day stays, the highest (of two equal ones the later row).  The
  // table only grows, a row per kind and settled day: the rows below the highest are ranked
  // in one pass, not each compared with every other row of its day.
  exec(QStringLiteral("delete from jxc_djh_floor where id in (select r.id from (select id,row_number() over (partition by ") +
       docnumber::dayPrefixSql(QStringLiteral("gl_djh")) +
       QStringLiteral(" order by gl_djh desc,id desc) as n from jxc_djh_floor where gl_djh is not null) r where r.n>1)"));
}

}  // namespace

}  // namespace inventory::settlement
