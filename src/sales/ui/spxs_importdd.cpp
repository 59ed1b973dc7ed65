/*
 * Configures the shared order import dialog so that sales orders can be taken into a delivery. The
 * column builders feed one layout value, which the constructor hands to the base together with the
 * sales order rules and the draft that receives the lines. The constructor then copies the base's
 * grid and label pointers into its own members and last applies the sale price right. Everything
 * beyond this set-up is inherited.
 */
#include "sales/ui/spxs_importdd.h"

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/ui/gridcolumns.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/orderimport.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using namespace documents::ui::columns;

namespace {

QList<GridColumn> spxsImportOrderColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("ls_xsrq", "开单日期", 138), text("kh_name", "客户名称", 160),
          text("ck_name", "仓库名称"), number("ls_yfje", "应收金额", M, true), number("ls_qk", "已导入", N, false, 50),
          text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("gl_djh2", "原始单号"),
          text("ls_note", "备注", 120)};
}

// Shared by the order's lines and the line view, so that both grids show sold, ordered and
// remaining quantity under the same fields and captions.
QList<GridColumn> spxsImportProgress() {
  return {number("ls_cksl", "销售数量", Q, true), number("ls_sl", "订单数量", Q, true), number("dsl", "剩余数量", Q, true)};
}

QList<GridColumn> spxsImportOrderLineColumns() {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("gg_name", "规格型号"),
                      text("dw_name", "单位", 50), number("ls_dj", "单价", M), number("ls_dzl", "打折率", N, false, 50)};
  // The hidden id column keeps the line's id in the grid row without showing it.
  c << spxsImportProgress() << number("ls_zje", "总金额", M, true) << hidden("id");
  return c;
}

QList<GridColumn> spxsImportLineColumns() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("ls_xsrq", "日期", 138), text("g_sn", "商品编号", 90),
                      text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "产品规格")};
  c << spxsImportProgress() << number("ls_dj", "单价", M) << number("ls_dzl", "折扣", N, false, 50)
    << number("ls_zje", "总金额", M, true) << text("kh_name", "客户名称", 160) << text("ck_name", "仓库") << hidden("id");
  return c;
}

// The initialisers must keep the order in which OrderImportLayout declares its members, or this
// does not compile. orderLabelField names kh_name, a field the order columns above also carry.
documents::ui::OrderImportLayout spxsImportLayout() {
  return {.objectName = QStringLiteral("TF_Spxs_ImportDD"),
          .caption = QStringLiteral("导入销售订单"),
          .keyLabel = QStringLiteral("客户/单据号："),
          .linesTitle = QStringLiteral("单据明细："),
          .allTimeFrom = QDate(2010, 1, 1),
          .keyName = QStringLiteral("tchkKey"),
          .fromName = QStringLiteral("tdate11"),
          .toName = QStringLiteral("tdate12"),
          .menuName = QStringLiteral("btnMenu1"),
          .searchName = QStringLiteral("btnSearch1"),
          .okName = QStringLiteral("btn_OK3"),
          .exportName = QStringLiteral("btn_Export"),
          .exitName = QStringLiteral("btn_Exit"),
          .ordersGridName = QStringLiteral("cxGrid1View"),
          .orderLinesGridName = QStringLiteral("cxGrid11View"),
          .linesGridName = QStringLiteral("cxGrid21View"),
          .orderLabelName = QStringLiteral("ghsname"),
          .orderLabelField = QStringLiteral("kh_name"),
          .orderColumns = spxsImportOrderColumns(),
          .orderLineColumns = spxsImportOrderLineColumns(),
          .lineColumns = spxsImportLineColumns()};
}

}  // namespace

TF_Spxs_ImportDD::TF_Spxs_ImportDD(documents::DraftLines& delivery, QWidget* parent)
    : OrderImportDialog(spxsImportLayout(), sales::deliveryOrderImport(), delivery, parent) {
  // These pointers are aliases of widgets the base has already set up, so they can be copied only
  // after the base constructor has run.
  cxGrid1View = ordersGrid_;
  cxGrid11View = orderLinesGrid_;
  cxGrid21View = linesGrid_;
  ghsname = orderLabel_;

  // Activation: the sale prices by the sale-price right, the discount also by cs_jhzk.
  showPrices(loginState().canSeeSalePrice);
}
