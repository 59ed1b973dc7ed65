/*
 * Builds the description of the purchase receipt screen as plain data: captions, buttons, partner
 * panel and the column lists of its grids. receiptScreenDescriptor assembles it on each call from
 * the column builders above it and reads no state of its own. The builders in namespace columns
 * also serve the return screen's query, so a change to them shows on both screens. A column ties a
 * field name to a caption, so the rows a grid is filled with have to carry these field names.
 */
#include "purchasing/ui/receiptdescriptor.h"

#include "core/documentkinds.h"
#include "documents/ui/gridcolumns.h"

using documents::ui::ActionButton;
using documents::ui::DocAction;
using documents::ui::DocumentScreenDescriptor;
using platform::grid::GridColumn;

namespace purchasing::ui {

namespace columns {

// The ledger columns the query's lower lists and the detail view share.
QList<GridColumn> ledgerAmounts() {
  // Quantity and the money columns carry the trailing true, while the two unit prices and the tax
  // rate go without it, since adding up prices or rates gives no meaningful figure.
  return {number("gl_dj", "单价", M), number("gl_sl", "数量", Q, true), number("gl_je", "金额", M, true),
          number("gl_tax", "税率", N, false, 50), number("gl_taxdj", "含税单价", M), number("gl_taxje", "税额", M, true),
          number("gl_zje", "总金额", M, true)};
}

// A document's lines put the discount rate right behind the unit price, which is why the price is
// placed by hand here instead of coming with the shared amounts.
QList<GridColumn> ledgerLineColumns() {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      number("gl_dj", "单价", M), number("gl_dzl", "打折率", N, false, 50)};
  // Skips gl_dj because it already stands in front of gl_dzl; without the test the unit price
  // would appear twice. The result runs gl_dj, gl_dzl, gl_sl, gl_je, gl_tax, gl_taxdj, gl_taxje,
  // gl_zje.
  for (const GridColumn& a : ledgerAmounts())
    if (a.field != QLatin1String("gl_dj")) c << a;
  c << text("gg_name", "规格型号") << text("color_name", "颜色", 60) << text("a_name", "操作员", 70) << text("gl_bz", "备注", 120);
  return c;
}

// The figures here are per-goods totals under their own names (sl, je, taxje, zje), not the gl_
// names of ledger rows, so the summary statement must name its sums this way. The stock quantity
// g_kc carries no trailing true, unlike the totals beside it.
QList<GridColumn> goodsSummaryColumns() {
  return {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160),
          text("dw_name", "单位", 50),          number("sl", "数量", Q, true),
          number("je", "金额", M, true),         number("taxje", "税额", M, true),
          number("zje", "总金额", M, true),      number("g_kc", "库存数量", Q),
          text("gg_name", "规格型号"),           text("color_name", "颜色", 60),
          text("gc_name", "商品类别"),           text("g_bz", "备注", 120)};
}

// Leads with the supplier, because the rows belong to one goods and differ by supplier, date and
// document.
QList<GridColumn> goodsSummaryLowerColumns() {
  QList<GridColumn> c{counted(text("ghs_name", "供货商名称", 160)), text("gl_kdrq", "开单日期", 138),
                      text("gl_djh", "单据号", 124), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160)};
  c << ledgerAmounts() << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << text("ck_name", "仓库名称") << text("gl_checker", "审核人", 70) << text("gl_chkrq", "审核日期")
    << text("u_name", "经办人", 70);
  return c;
}

// The goods' note and the document's note stand side by side, so they need the separate names
// goods_note and gl_note; the other lists here get by with a single note field.
QList<GridColumn> ledgerDetailColumns() {
  QList<GridColumn> c{counted(text("gl_kdrq", "开单日期", 138)), text("gl_djh", "单据号", 124),
                      text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160)};
  c << ledgerAmounts() << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << text("gc_name", "商品类别") << text("ck_name", "仓库") << text("gl_djh2", "原始单号")
    << text("gl_checker", "审核人", 70) << text("gl_chkrq", "审核日期") << text("u_name", "经办人", 70)
    << text("ghs_name", "供货商名称", 160) << text("goods_note", "商品备注", 120) << text("gl_note", "单据备注", 120);
  return c;
}

}  // namespace columns

namespace {

using namespace columns;

// The lines of a receipt as the entry and pending grids show them (the pending grid leads
// with the number and shows the operator).
QList<GridColumn> receiptLineColumns(bool pending) {
  // One builder serves both grids so that their shared columns stay alike; `pending` changes the
  // leading number, the order of unit and specification, one caption and the trailing fields.
  QList<GridColumn> c;
  if (pending) c << counted(text("gl_djh", "单据号", 124));
  c << text("g_sn", "商品编号", 90) << text("g_name", "商品名称", 160);
  if (pending)
    c << text("gg_name", "规格型号") << text("color_name", "颜色", 60) << text("dw_name", "单位", 50);
  else
    c << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60);
  // The discounted price is named plain dj, without the jh_ prefix of its neighbours. The tax
  // amount reads 税金 in the pending grid and 税额 in the entry grid, over the same field.
  c << number("jh_dj", "单价", M) << number("jh_sl", "数量", Q, true) << number("jh_tax", "税率", N, false, 50)
    << number("jh_taxdj", "含税单价", M) << number("jh_dzl", "折扣", N, false, 50) << number("dj", "折后价", M)
    << number("jh_je", "金额", M, true) << number("jh_taxje", pending ? "税金" : "税额", M, true)
    << number("jh_zje", "总金额", M, true);
  if (pending) c << text("a_name", "操作员", 70);
  c << text("jh_bz", "备注", 120) << hidden("id");
  // The entry grid carries these fields unseen beside the visible ones, while the pending grid
  // hides just id. a_name is hidden here and visible in the pending grid, so it occurs once in
  // either list.
  if (!pending)
    for (const char* f : {"g_jm", "a_name", "g_sccs", "g_kc", "t_ph", "t_scrq", "g_xlh", "jh_rksl", "jh_zsl", "g_sptm"})
      c << hidden(f);
  return c;
}

QList<GridColumn> pendingReceiptColumns() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)),
                      text("j_jhrq", "开单日期", 138),
                      text("ghs_name", "供货商", 180),
                      text("ck_name", "仓库名称"),
                      number("j_yfje", "应付金额", M, true),
                      number("j_sfje", "实付金额", M, true),
                      number("wfje", "欠款金额", M, true),
                      number("j_yhje", "优惠金额", M, true),
                      text("j_kmmc", "结算方式"),
                      text("gl_djh2", "原始单号"),
                      number("j_yf", "运费", M, true),
                      number("j_bzf", "包装费", M, true),
                      text("a_name", "操作员", 70),
                      text("u_name", "经办人", 70),
                      text("j_note", "备注", 120)};
  // Keys and state codes travel with the row without being shown: the supplier, warehouse and
  // handler appear by name above and are identified by their _sn fields here.
  for (const char* f : {"id", "ghs_sn", "ck_sn", "u_sn", "j_dhbz", "j_status", "j_jsfs"}) c << hidden(f);
  // These two are hidden as well but bring a caption, unlike the bare field names before them.
  c << hidden("j_yffs", "付费方式") << hidden("ht_sn", "合同编号");
  return c;
}

}  // namespace

DocumentScreenDescriptor receiptScreenDescriptor() {
  DocumentScreenDescriptor s;
  // The descriptor stores a pointer, not a copy, so the kind that docs::kind returns has to
  // outlive the descriptor.
  s.kind = &docs::kind("CJ");
  s.className = QStringLiteral("TF_Cgjh");
  s.caption = QStringLiteral("采购进货");
  s.newDateBySetting = true;
  s.entryCaption = QStringLiteral("采购进货");
  s.pendingCaption = QStringLiteral("待审核采购单");
  s.queryCaption = QStringLiteral("采购进货查询");
  s.importCaption = QStringLiteral("从Excel导入采购进货单(&E)");
  s.exportCaption = QStringLiteral("导出采购进货单到Excel(&X)");
  s.extraEntryButtons = {ActionButton{DocAction::ImportOrder, QStringLiteral("btnCgdImport"), QStringLiteral("导入订单")},
                         ActionButton{DocAction::KitReceipt, QStringLiteral("btnImportCl"), QStringLiteral("材料套料入库")}};
  s.lineColumns = receiptLineColumns(false);
  // The names must match fields of receiptLineColumns(false). The discounted price dj and the
  // amounts jh_je, jh_taxje and jh_zje are left out, so they are not offered for typing.
  s.editableLineFields = {QStringLiteral("jh_dj"), QStringLiteral("jh_sl"), QStringLiteral("jh_tax"),
                          QStringLiteral("jh_taxdj"), QStringLiteral("jh_dzl")};
  s.partnerPanel = documents::ui::supplierPanelDescriptor();
  s.partnerPicker = documents::ui::supplierPickerDescriptor();
  s.pendingColumns = pendingReceiptColumns();
  s.pendingLineColumns = receiptLineColumns(true);
  s.pendingNote = QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                 "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");

  // The query uses neutral names such as djh, rq and yfje where the pending list has gl_djh,
  // j_jhrq and j_yfje; the return screen's document view shares these names.
  QList<GridColumn> documentsView{counted(text("djh", "单据号", 124)),
                                  text("rq", "开单日期", 138),
                                  text("ghs_name", "供货商名称", 180),
                                  text("ck_name", "仓库名称"),
                                  number("yfje", "应付金额", M, true),
                                  number("sfje", "实付金额", M, true),
                                  number("wfje", "欠款金额", M, true),
                                  number("yhje", "优惠金额", M, true),
                                  text("checker", "审核人", 70),
                                  text("chkrq", "审核日期"),
                                  text("u_name", "经办人", 70),
                                  text("a_name", "操作员", 70),
                                  text("gl_djh2", "原始单号"),
                                  text("dnote", "备注", 120),
                                  number("j_yf", "运费", M, true),
                                  number("j_bzf", "包装费", M, true)};
  documentsView << hidden("hkje", "付款金额") << hidden("gtype", "单据类型") << hidden("j_yffs", "付费方式")
                << hidden("ht_sn", "合同编号");
  // Each view gives its key, caption, upper grid with columns, then lower grid with columns. The
  // detail view leaves the last two empty because its rows are already single ledger lines and
  // have nothing to unfold below.
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid1View"), documentsView,
                   QStringLiteral("cxGrid11View"), ledgerLineColumns()},
                  {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid21View"), goodsSummaryColumns(),
                   QStringLiteral("cxGrid22View"), goodsSummaryLowerColumns()},
                  {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid35View"), ledgerDetailColumns(), {}, {}}};
  s.handOffButtons = {ActionButton{DocAction::HandOffReturn, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货")},
                      ActionButton{DocAction::HandOffIssue, QStringLiteral("btn_Zdly"), QStringLiteral("整单领用")}};
  return s;
}

}  // namespace purchasing::ui
