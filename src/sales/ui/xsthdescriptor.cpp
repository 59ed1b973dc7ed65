/*
 * Builds the description of the sales return screen that the document-screen frame works from; no
 * data is read here. Small builders each return a column list for one grid, and
 * salesReturnScreenDescriptor puts those lists over the base shared by the sales screens, along
 * with its own captions, note and query views. Columns are tied to data by field name alone, so a
 * name here has to match the field its grid is fed. The order in which columns are appended is
 * their order in the list, and each call builds a new descriptor, with no state shared between
 * calls.
 */
#include "sales/ui/xsthdescriptor.h"

#include "core/documentkinds.h"
#include "documents/ui/gridcolumns.h"
#include "sales/ui/deliverydescriptor.h"

using documents::ui::ActionButton;
using documents::ui::DocAction;
using documents::ui::DocumentScreenDescriptor;
using platform::grid::GridColumn;
using namespace documents::ui::columns;

namespace sales::ui {

namespace {

// The lines of a return as the entry and pending grids show them.
QList<GridColumn> xsthLineColumns(bool pending) {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60), text("dw_name", "单位", 50)};
  // Quantities and amounts pass true as the fourth argument. Prices leave it out, and the rates
  // pass false only to reach the width of 50 behind it.
  c << number("th_cbj", "成本价", M) << number("th_lsj", "零售价", M) << number("th_dj", "单价", M)
    << number("th_dzl", "打折率", N, false, 50) << number("th_sl", "数量", Q, true) << number("th_zcb", "总成本", M, true)
    << number("th_je", "金额", M, true) << number("th_tax", "税率", N, false, 50) << number("th_taxdj", "含税单价", M)
    << number("th_taxje", "税额", M, true) << number("th_zje", "总金额", M, true);
  // Appended at this point so that the operator lands just before the note. The pending grid
  // therefore gets 26 columns (5 + 11 + 1 + 2 + 7) and the entry grid 25.
  if (pending) c << text("a_name", "操作员", 70);
  c << text("th_bz", "备注", 120) << hidden("id");
  // Carried without a caption, so the fields belong to the line without being displayed. Look for
  // code that reads them by name before dropping one.
  for (const char* f : {"g_jm", "g_sccs", "g_kc", "gl_djh2", "idck", "th_zsl", "g_sptm"}) c << hidden(f);
  return c;
}

QList<GridColumn> xsthPendingColumns() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("th_xsrq", "开单日期", 138),
                      text("kh_name", "客户名称", 180),          text("ck_name", "仓库名称"),
                      number("th_yfje", "应付金额", M, true),    number("th_sfje", "实付金额", M, true),
                      number("wfje", "欠款金额", M, true),       text("th_kmmc", "结算方式"),
                      text("u_name", "经办人", 70),              text("a_name", "操作员", 70),
                      text("th_note", "备注", 120)};
  for (const char* f : {"id", "kh_sn", "ck_sn", "u_sn", "th_status", "th_jsfs"}) c << hidden(f);
  return c;
}

// The price, quantity, tax and total run as a separate list, to be spliced into a longer one; it
// has no counted column because the list it joins already starts with one.
QList<GridColumn> xsthLedgerAmounts() {
  return {number("gl_dj", "单价", M),            number("gl_sl", "数量", Q, true),     number("gl_je", "金额", M, true),
          number("gl_tax", "税率", N, false, 50), number("gl_taxdj", "含税单价", M), number("gl_taxje", "税额", M, true),
          number("gl_zje", "总金额", M, true)};
}

QList<GridColumn> xsthDocumentColumns() {
  // Unlike the other hidden fields, ls_yffs has a caption and a place among the visible columns,
  // between the packing fee and the checker.
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("rq", "开单日期", 138),
                      text("kh_name", "客户名称", 180),          text("ck_name", "仓库名称"),
                      number("yfje", "应收金额", M, true),       number("sfje", "实收金额", M, true),
                      number("wfje", "欠款金额", M, true),       number("yhje", "优惠金额", M, true),
                      number("ls_lr", "毛利", M, true),          number("ls_yf", "运费", M, true),
                      number("ls_bzf", "包装费", M, true),       hidden("ls_yffs", "付费方式"),
                      text("checker", "审核人", 70),             text("chkrq", "审核日期"),
                      text("u_name", "经办人", 70),              text("a_name", "操作员", 70),
                      text("gl_djh2", "原始单号"),               text("dnote", "备注", 120)};
  c << hidden("kh_sn") << hidden("ck_sn") << hidden("hkje") << hidden("gtype");
  return c;
}

QList<GridColumn> xsthDocumentLineColumns() {
  // The shared helper lays out the goods columns and is handed the cost price to include; what is
  // appended below follows whatever it returns.
  QList<GridColumn> c = goodsSpecFirst({number("gl_cbj", "成本价", M)});
  c << number("gl_dj", "单价", M) << number("gl_dzl", "打折率", N, false, 50) << number("gl_sl", "数量", Q, true)
    << number("gl_zcb", "总成本", M, true) << number("gl_je", "金额", M, true) << number("gl_tax", "税率", N, false, 50)
    << number("gl_taxdj", "含税单价", M) << number("gl_taxje", "税额", M, true) << number("gl_zje", "总金额", M, true)
    << text("gl_bz", "备注", 120) << text("a_name", "操作员", 70);
  return c;
}

QList<GridColumn> xsthSummaryLowerColumns() {
  QList<GridColumn> c{counted(text("ghs_name", "客户名称", 160)), text("gl_djh", "单据号", 124),
                      text("gl_kdrq", "开单日期", 138)};
  // Streaming a list into a list appends its elements, so this gives 3 + 7 + 4 = 14 columns.
  c << xsthLedgerAmounts() << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << text("gc_name", "商品类别");
  return c;
}

QList<GridColumn> xsthDetailColumns() {
  // xsthLedgerAmounts cannot be reused here: this view names its fields sl, je, taxje and zje,
  // without the gl_ prefix, while the prices and the tax rate keep it.
  QList<GridColumn> c{counted(text("gl_kdrq", "销售日期", 138)), text("gl_djh", "单据号", 124),
                      text("g_sn", "商品编号", 90),  text("g_name", "商品名称", 160),
                      text("dw_name", "单位", 50),   number("gl_dj", "单价", M),
                      number("gl_taxdj", "含税单价", M), number("sl", "数量", Q, true),
                      number("je", "金额", M, true), number("gl_tax", "税率", N, false, 50),
                      number("taxje", "税额", M, true), number("zje", "总金额", M, true)};
  c << text("gg_name", "规格型号") << text("color_name", "颜色", 60) << text("ghs_name", "客户名称", 160)
    << text("ck_name", "仓库名称") << text("u_name", "经办人", 70) << text("gl_checker", "审核人", 70)
    << text("gl_chkrq", "审核日期") << text("gl_bz", "备注", 120);
  return c;
}

}  // namespace

DocumentScreenDescriptor salesReturnScreenDescriptor() {
  // The base must come first, since the assignments below replace members of it; whatever is not
  // assigned stays as the base set it.
  DocumentScreenDescriptor s = salesScreenBase(docs::kind("XT"), QStringLiteral("TF_Xsth"));
  // A return runs a sale backwards: goods come into the warehouse and money goes out to the
  // customer, hence receiving and paying captions.
  s.warehouseCaption = QStringLiteral("收货仓库：");
  s.dateCaption = QStringLiteral("收货日期：");
  s.payableCaption = QStringLiteral("应付金额：");
  s.paidCaption = QStringLiteral("实付金额：");
  s.accountCaption = QStringLiteral("同时选择付款账户：");
  s.addOldCaption = QStringLiteral("添加商品(F2)");
  s.addNewCaption = QStringLiteral("新商品添加");
  s.queryPartnerCaption = QStringLiteral("客户/单据号：");
  // F7 runs it; the button itself stays hidden.
  s.extraEntryButtons = {ActionButton{DocAction::HandOffReturn, QStringLiteral("btnZdth"), QStringLiteral("整单退货(F7)")}};
  s.lineColumns = xsthLineColumns(false);
  s.pendingColumns = xsthPendingColumns();
  // Same builder as the entry grid, so a column added there appears in both.
  s.pendingLineColumns = xsthLineColumns(true);
  // This tells the operator that a pending return leaves stock and accounts alone and can be
  // edited, while an approved one cannot; keep the wording in step with what approval does.
  s.pendingNote = QStringLiteral("说明：“待审核”的退货单不会使库存变化，不影响帐务，且允许修改。“已审核”的单据会影响帐务，"
                                 "且不允许修改。");
  // Each view is filled by position: name, caption, upper grid with its columns, lower grid with
  // its columns. The detail view leaves the last two empty, having no lower grid.
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid31View"), xsthDocumentColumns(),
                   QStringLiteral("cxGrid32View"), xsthDocumentLineColumns()},
                  {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid33View"), salesSummaryColumns(),
                   QStringLiteral("cxGrid34View"), xsthSummaryLowerColumns()},
                  {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid35View"), xsthDetailColumns(), {}, {}}};
  return s;
}

}  // namespace sales::ui
