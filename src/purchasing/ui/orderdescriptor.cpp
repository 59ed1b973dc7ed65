/*
 * Describes the purchase order screen as data for the shared document-screen frame.
 * orderScreenDescriptor starts from the defaults of the kind "CD" and overwrites the captions,
 * grids and supplier panels. The column builders above it share the price and amount blocks, so
 * the entry, pending and query grids show these fields alike. Fields that the grids carry without
 * showing them are added as hidden columns.
 */
#include "purchasing/ui/orderdescriptor.h"

#include "core/documentkinds.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/ordercolumns.h"
#include "purchasing/orders.h"

using documents::ui::DocumentScreenDescriptor;
using platform::grid::GridColumn;

namespace purchasing::ui {

namespace {

using namespace columns;

// Price, discount and discounted price; amounts and taxes after the quantities.
QList<GridColumn> prices() {
  return {number("jh_dj", "单价", M), number("jh_dzl", "折扣", N, false, 50), number("dj", "折后价", M)};
}
// The caption is a parameter because the entry grid says 税额 and the stored lines say 税金.
QList<GridColumn> amounts(const char* taxCaption) { return documents::ui::orderAmountColumns(docs::kind("CD"), taxCaption); }

QList<GridColumn> entryLines() {
  QList<GridColumn> c{text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60)};
  c << prices() << number("jh_sl", "订单数量", Q, true) << amounts("税额") << text("jh_bz", "备注", 120);
  // Hidden columns keep these values in the row without showing them; dropping a name here removes
  // the field from the entry grid.
  for (const char* f : {"id", "g_jm", "a_name", "jh_rksl", "jh_zsl", "g_sptm"}) c << hidden(f);
  return c;
}

// The lines of a saved order (pending tab; the query tab adds the progress).
QList<GridColumn> storedLines(bool progress) {
  // With progress the quantities run received, ordered, remaining; without it only the ordered one
  // appears. Nothing here computes dsl, so the rows of the query tab must bring it along.
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60), text("dw_name", "单位", 50)};
  c << prices();
  if (progress) c << number("jh_rksl", "采购数量", Q, true);
  c << number("jh_sl", "订单数量", Q, true);
  if (progress) c << number("dsl", "剩余数量", Q, true);
  c << amounts("税金") << text("a_name", "操作员", 70) << text("jh_bz", "备注", 120) << hidden("id");
  return c;
}

// Unlike the checked list, this one carries ghs_sn, ck_sn and j_dhbz as hidden fields, and keeps
// j_qk out of sight.
QList<GridColumn> pendingOrders() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("j_jhrq", "开单日期", 138), text("ghs_name", "供货商", 180),
                      text("ck_name", "仓库名称"), number("j_yfje", "应付金额", M, true), number("j_sfje", "实付金额", M, true),
                      text("a_name", "操作员", 70), text("u_name", "经办人", 70), text("gl_djh2", "原始单号"),
                      text("j_note", "备注", 120)};
  for (const char* f : {"id", "j_qk", "ghs_sn", "ck_sn", "u_sn", "j_dhbz", "j_status", "j_jsfs"}) c << hidden(f);
  return c;
}

// Adds the checker and the check date, and shows j_qk as a narrow column, where the pending list
// hides it.
QList<GridColumn> checkedOrders() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("j_jhrq", "开单日期", 138), text("ghs_name", "供货商", 180),
                      text("ck_name", "仓库名称"), number("j_yfje", "应付金额", M, true), number("j_sfje", "实付金额", M, true),
                      text("j_checker", "审核人", 70), text("j_chkrq", "审核日期"), text("gl_djh2", "原始单号"),
                      text("a_name", "操作员", 70), text("u_name", "经办人", 70), number("j_qk", "作废", N, false, 40),
                      text("j_note", "备注", 120)};
  for (const char* f : {"id", "u_sn", "j_status", "j_jsfs"}) c << hidden(f);
  return c;
}

}  // namespace

DocumentScreenDescriptor orderScreenDescriptor() {
  // Has to come first, since the assignments below replace parts of what it returns.
  DocumentScreenDescriptor s = documents::ui::kindScreenDescriptor(docs::kind("CD"), QStringLiteral("TF_Cgd"));
  s.dateCaption = QStringLiteral("订购日期：");
  s.newDateBySetting = true;
  s.importCaption = QStringLiteral("从Excel导入采购进货单(&E)");
  s.exportCaption = QStringLiteral("导出采购进货单到Excel(&X)");
  s.lineColumns = entryLines();
  s.partnerPanel = documents::ui::supplierPanelDescriptor();
  s.partnerPicker = documents::ui::supplierPickerDescriptor();
  s.pendingColumns = pendingOrders();
  // The same builder serves both tabs: false here leaves out the received and remaining
  // quantities, true in the query views includes them.
  s.pendingLineColumns = storedLines(false);
  s.queryViews = documents::ui::orderQueryViews(
      checkedOrders(), storedLines(true),
      documents::ui::orderDetailColumns(purchasing::purchaseOrderRules(), {.partnerName = "ghs_name",
                                                                           .partnerCaption = "供货商名称",
                                                                           .progressCaption = "采购数量"}));
  return s;
}

}  // namespace purchasing::ui
