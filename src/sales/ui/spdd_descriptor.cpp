/*
 * Describes the sales order screen as data: the column lists of its grids and the captions around
 * them. The small list builders are combined at the end into one descriptor, which starts from the
 * defaults of the order kind and is then overwritten step by step. Field names are the link to the
 * rest of the screen: the rows must deliver them, and the screen's display rules show or hide
 * columns by the same names.
 */
#include "sales/ui/spdd_descriptor.h"

#include "core/documentkinds.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/ordercolumns.h"
#include "sales/orders.h"
#include "sales/ui/salesentry.h"

using documents::ui::DocumentScreenDescriptor;
using platform::grid::GridColumn;

namespace sales::ui {

namespace {

using namespace documents::ui::columns;

QList<GridColumn> spddPrices() {
  // The price after discount is named sj here but dj in the stored lines, and the display rules
  // treat the two differently: sj needs both the discount setting and the sale price right, dj
  // only the right.
  return {number("ls_dj", "单价", M), number("ls_dzl", "折扣", N, false, 50), number("sj", "折后价", M)};
}
QList<GridColumn> spddAmounts(const char* taxCaption) {
  // The amount columns are derived from the kind, so entry and stored lines get the same set and
  // differ only in the tax caption passed in.
  return documents::ui::orderAmountColumns(docs::kind("XD"), taxCaption);
}

QList<GridColumn> spddEntryLines() {
  QList<GridColumn> c{text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60), number("ls_lsj", "零售价", M)};
  c << spddPrices() << number("ls_sl", "订单数量", Q, true) << spddAmounts("税额") << text("ls_bz", "备注", 120);
  // Hidden columns keep these fields available in the grid's rows without showing them to the
  // operator.
  for (const char* f : {"id", "g_jm", "a_name", "ls_cksl", "ls_zsl", "g_sptm"}) c << hidden(f);
  return c;
}

// The lines of a saved order: the pending tab's with costs, the query's with the progress.
QList<GridColumn> spddStoredLines(bool progress) {
  // With progress false the list carries cost price, retail price and total cost for the pending
  // tab. With progress true it drops those and adds the discounted price, the delivered quantity
  // and the remaining quantity. The conditional appends fix the column order, so moving one moves
  // the column on screen.
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60), text("dw_name", "单位", 50)};
  if (!progress) c << number("ls_cbj", "成本价", M) << number("ls_lsj", "零售价", M);
  c << number("ls_dj", "单价", M) << number("ls_dzl", progress ? "折扣" : "打折率", N, false, 50);
  if (progress) c << number("dj", "折后价", M) << number("ls_cksl", "销售数量", Q, true);
  c << number("ls_sl", "订单数量", Q, true);
  // The remaining quantity arrives as the field dsl of the row; nothing here works it out from
  // ls_sl and ls_cksl.
  if (progress) c << number("dsl", "剩余数量", Q, true);
  if (!progress) c << number("ls_zcb", "总成本", M, true);
  c << spddAmounts(progress ? "税金" : "税额") << text("a_name", "操作员", 70) << text("ls_bz", "备注", 120)
    << hidden("id");
  return c;
}

QList<GridColumn> spddPendingOrders() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("ls_xsrq", "开单日期", 138), text("kh_name", "客户名称", 180),
                      text("ck_name", "仓库名称"), number("ls_yfje", "应收金额", M, true), number("ls_sfje", "实收金额", M, true),
                      text("ls_kmmc", "结算方式"), text("gl_djh2", "原始单号"), text("u_name", "经办人", 70),
                      text("a_name", "操作员", 70), text("ls_note", "备注", 120)};
  // The void mark ls_qk stays hidden for pending orders, whereas the list of checked orders shows
  // it as a column. The remaining names are mostly keys and codes behind the visible texts.
  for (const char* f : {"id", "ls_qk", "kh_sn", "ck_sn", "u_sn", "ls_status", "ls_jsfs"}) c << hidden(f);
  return c;
}

QList<GridColumn> spddCheckedOrders() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("ls_xsrq", "开单日期", 138), text("kh_name", "客户名称", 180),
                      text("ck_name", "仓库名称"), number("ls_yfje", "应收金额", M, true), number("ls_sfje", "实收金额", M, true),
                      number("ls_qk", "作废", N, false, 40), text("ls_checker", "审核人", 70), text("ls_chkrq", "审核日期"),
                      text("gl_djh2", "原始单号"), text("a_name", "操作员", 70), text("u_name", "经办人", 70),
                      text("ls_note", "备注", 120)};
  for (const char* f : {"id", "u_sn", "ls_status", "ls_jsfs"}) c << hidden(f);
  return c;
}

}  // namespace

DocumentScreenDescriptor salesOrderScreenDescriptor() {
  DocumentScreenDescriptor s = documents::ui::kindScreenDescriptor(docs::kind("XD"), QStringLiteral("TF_Spdd"));
  // This has to follow the kind's defaults, because it assigns the customer captions and panels
  // onto the descriptor they came in. The order's own values come after both.
  sales::ui::describeCustomerSide(s);
  s.dateCaption = QStringLiteral("订货日期：");
  s.newDateBySetting = true;
  s.lineColumns = spddEntryLines();
  s.pendingColumns = spddPendingOrders();
  s.pendingLineColumns = spddStoredLines(false);
  // The two views get different columns: the documents view pairs the checked orders with their
  // progress lines, while the detail view builds its columns from the order rules, with the
  // customer as the partner.
  s.queryViews = documents::ui::orderQueryViews(
      spddCheckedOrders(), spddStoredLines(true),
      documents::ui::orderDetailColumns(sales::salesOrderRules(), {.partnerName = "kh_name",
                                                                   .partnerCaption = "客户名称",
                                                                   .progressCaption = "销售数量"}));
  return s;
}

}  // namespace sales::ui
