/*
 * Fits the shared order import dialog to purchase orders. Three column lists and a layout of
 * captions and widget names go to the base constructor, together with the order rules and the
 * draft of the receipt being entered. The constructor body then publishes the base's widgets under
 * this dialog's names, fills the warehouse filter and sets the price display.
 */
#include "purchasing/ui/cgjh_importdd.h"

#include <QComboBox>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/orderimport.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using namespace documents::ui::columns;

namespace {

QList<GridColumn> orderColumns() {
  QList<GridColumn> c{counted(text("ghs_name", "供货商名称", 160)), text("gl_djh", "单据号", 124),
                      text("j_jhrq", "开单日期", 138), text("ck_name", "入库仓库"), number("j_yfje", "订单金额", M, true),
                      number("j_qk", "已导入", N, false, 50), text("j_checker", "审核人", 70), text("j_chkrq", "审核时间"),
                      text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("j_note", "备注", 120),
                      text("gl_djh2", "原始单号")};
  return c;
}

// Shared by both line lists, so ordered, received and remaining quantities keep the same fields
// and order in each.
QList<GridColumn> progress() {
  return {number("jh_rksl", "采购数量", Q, true), number("jh_sl", "订单数量", Q, true), number("dsl", "剩余数量", Q, true)};
}

QList<GridColumn> orderLineColumns() {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "产品规格"), number("jh_dj", "单价", M), number("jh_dzl", "折扣", N, false, 50)};
  // The id travels with the row without being shown, here and in the line view.
  c << progress() << number("jh_zje", "总金额", M, true) << hidden("id");
  return c;
}

QList<GridColumn> lineViewColumns() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("j_jhrq", "日期", 138), text("g_sn", "商品编号", 90),
                      text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "产品规格")};
  // Here the quantities stand before the price, while the list of a single order's lines has price
  // and discount first.
  c << progress() << number("jh_dj", "单价", M) << number("jh_dzl", "折扣", N, false, 50)
    << number("jh_zje", "总金额", M, true) << text("ghs_name", "供货商", 160) << text("ck_name", "仓库") << hidden("id");
  return c;
}

documents::ui::OrderImportLayout cgjhImportLayout() {
  return {.objectName = QStringLiteral("TF_Cgjh_ImportDD"),
          .caption = QStringLiteral("导入采购订单"),
          .warehouseLabel = QStringLiteral("收货仓库："),
          .keyLabel = QStringLiteral("供货商/单据号："),
          .linesTitle = QStringLiteral("单据的详细信息："),
          .keyName = QStringLiteral("tKey3"),
          .fromName = QStringLiteral("tdate31"),
          .toName = QStringLiteral("tdate32"),
          .menuName = QStringLiteral("btnMenu"),
          .searchName = QStringLiteral("btnSearch3"),
          .okName = QStringLiteral("btn_OK3"),
          .exportName = QStringLiteral("btn_Export3"),
          .exitName = QStringLiteral("btn_Exit3"),
          .ordersGridName = QStringLiteral("cxGrid1View"),
          .orderLinesGridName = QStringLiteral("cxGrid2View"),
          .linesGridName = QStringLiteral("cxGrid3View"),
          .orderLabelName = QStringLiteral("lblOrder"),
          .orderLabelField = QStringLiteral("ck_name"),
          .orderColumns = orderColumns(),
          .orderLineColumns = orderLineColumns(),
          .lineColumns = lineViewColumns()};
}

}  // namespace

TF_Cgjh_ImportDD::TF_Cgjh_ImportDD(documents::DraftLines& receipt, QWidget* parent)
    : OrderImportDialog(cgjhImportLayout(), purchasing::receiptOrderImport(), receipt, parent) {
  // The base constructor has already assigned these widgets, so the members are second names for
  // them and nothing new is created. Only the combo is renamed here; the grids take their names
  // from the layout.
  comCk3 = warehouseCombo_;
  comCk3->setObjectName(QStringLiteral("comCk3"));
  cxGrid1View = ordersGrid_;
  cxGrid2View = orderLinesGrid_;
  cxGrid3View = linesGrid_;

  // Activation: warehouses by the operator's binding, the prices by the cost right.
  documents::ui::fillWarehouseFilter(comCk3);
  // The cost right is read once, at construction, and applied when the grids are already there.
  showPrices(loginState().canSeeCostPrice);
}
