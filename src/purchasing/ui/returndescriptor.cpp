/*
 * Builds the description of the purchase return screen by taking the generic descriptor of the
 * document kind and overwriting what differs. The line, pending and document columns are its own,
 * while the ledger and goods summary columns come from the receipt descriptor, so both screens
 * show the same query lists. It holds no state, and each call yields a fresh descriptor.
 */
#include "purchasing/ui/returndescriptor.h"

#include "core/documentkinds.h"
#include "purchasing/ui/receiptdescriptor.h"

using documents::ui::DocumentScreenDescriptor;
using platform::grid::GridColumn;

namespace purchasing::ui {

namespace {

using namespace columns;

// The lines of a return (read-only grids); the pending grid leads with the number and shows
// the operator.
QList<GridColumn> returnLineColumns(bool pending) {
  // As on the receipt, one builder serves both grids; just the order of unit and specification
  // depends on `pending`, with the colour following in either case.
  QList<GridColumn> c;
  if (pending) c << counted(text("gl_djh", "单据号", 124));
  c << text("g_sn", "商品编号", 90) << text("g_name", "商品名称", 160);
  if (pending)
    c << text("gg_name", "规格型号") << text("dw_name", "单位", 50);
  else
    c << text("dw_name", "单位", 50) << text("gg_name", "规格型号");
  c << text("color_name", "颜色", 60) << number("th_dj", "单价", M) << number("th_dzl", "打折率", N, false, 50)
    << number("th_sl", "数量", Q, true) << number("th_je", "金额", M, true) << number("th_tax", "税率", N, false, 50)
    << number("th_taxdj", "含税单价", M) << number("th_taxje", "税额", M, true) << number("th_zje", "总金额", M, true);
  if (pending) c << text("a_name", "操作员", 70);
  c << text("th_bz", "备注", 120) << hidden("id");
  // Both grids carry these hidden fields, whereas the receipt adds its longer hidden list to the
  // entry grid alone.
  for (const char* f : {"g_jm", "g_sccs", "g_kc", "gl_djh2", "idck", "th_zsl", "g_sptm"}) c << hidden(f);
  return c;
}

// On a return the supplier owes the money, so th_yfje and th_sfje are captioned 应收 and 实收 although
// the receipt captions its matching fields 应付 and 实付.
QList<GridColumn> pendingReturnColumns() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("th_thrq", "开单日期", 138),
                      text("ghs_name", "供货商", 180),          text("ck_name", "仓库名称"),
                      number("th_yfje", "应收金额", M, true),   number("th_sfje", "实收金额", M, true),
                      text("th_kmmc", "结算方式"),              text("u_name", "经办人", 70),
                      text("a_name", "操作员", 70),             text("th_note", "备注", 120)};
  for (const char* f : {"id", "ghs_sn", "ck_sn", "u_sn", "th_status", "th_jsfs"}) c << hidden(f);
  return c;
}

// Same field names as the receipt's document view, but without the original number, freight,
// packing, payment mode and contract columns.
QList<GridColumn> documentsView() {
  QList<GridColumn> c{counted(text("djh", "单据号", 124)), text("rq", "开单日期", 138), text("ghs_name", "供货商名称", 180),
                      text("ck_name", "仓库名称"),        number("yfje", "应付金额", M, true), number("sfje", "实付金额", M, true),
                      number("wfje", "欠款金额", M, true), number("yhje", "优惠金额", M, true), text("checker", "审核人", 70),
                      text("chkrq", "审核日期"),          text("u_name", "经办人", 70),       text("a_name", "操作员", 70),
                      text("dnote", "备注", 120)};
  c << hidden("hkje", "付款金额") << hidden("gtype", "单据类型");
  return c;
}

}  // namespace

DocumentScreenDescriptor returnScreenDescriptor() {
  // The generic descriptor has to come first: the assignments below replace single parts of it,
  // and whatever is not assigned keeps the value it gets here.
  DocumentScreenDescriptor s = documents::ui::kindScreenDescriptor(docs::kind("CT"), QStringLiteral("TF_Cgth"));
  s.warehouseCaption = QStringLiteral("出货仓库：");
  s.dateCaption = QStringLiteral("退货日期：");
  s.payableCaption = QStringLiteral("应收金额：");
  s.paidCaption = QStringLiteral("实收金额：");
  // A receipt picked in the receipt and return query is returned in full.
  s.extraEntryButtons = {documents::ui::ActionButton{documents::ui::DocAction::HandOffReturn, QStringLiteral("btnZdth"),
                                                     QStringLiteral("整单退货")}};
  s.lineColumns = returnLineColumns(false);
  s.partnerPanel = documents::ui::supplierPanelDescriptor();
  s.partnerPicker = documents::ui::supplierPickerDescriptor();
  s.pendingColumns = pendingReturnColumns();
  s.pendingLineColumns = returnLineColumns(true);
  s.pendingNote = QStringLiteral("说明：“待审核”的退货单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                 "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
  // The view keys equal the receipt's but the grid names do not: cxGrid21View is the document list
  // here and the goods summary on the receipt, so a grid name identifies a list only together with
  // its screen.
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid21View"), documentsView(),
                   QStringLiteral("cxGrid22View"), ledgerLineColumns()},
                  {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid23View"), goodsSummaryColumns(),
                   QStringLiteral("cxGrid24View"), goodsSummaryLowerColumns()},
                  {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid5View"), ledgerDetailColumns(), {}, {}}};
  return s;
}

}  // namespace purchasing::ui
