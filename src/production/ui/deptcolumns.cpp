/*
 * Builds the column sets for the summary and ledger views, taking from the caller only the
 * captions that differ between documents. Field names are fixed, so the rows put into either grid
 * have to use these names whatever the caption says.
 */
#include "production/ui/deptcolumns.h"

#include "documents/ui/gridcolumns.h"

namespace production::ui {

using namespace documents::ui::columns;

// de_sn is carried along hidden, so a row still holds its department's code while the view shows
// just the name.
QList<platform::grid::GridColumn> deptSummaryColumns(const char* department, const char* quantity) {
  return {counted(text("de_name", department, 100)), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160),
          text("dw_name", "单位", 50), text("gg_name", "规格型号"), text("color_name", "颜色", 60),
          number("zsl", quantity, Q, true), number("zje", "总成本", M, true), hidden("de_sn")};
}

QList<platform::grid::GridColumn> deptLedgerColumns(const char* date, const char* department, const char* warehouse) {
  return {counted(text("gl_djh", "单据号", 124)), text("gl_kdrq", date, 124), text("g_sn", "商品编号", 90),
          text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
          text("color_name", "颜色", 60), number("gl_dj", "单价", M), number("gl_sl", "数量", Q, true),
          number("gl_zje", "总成本", M, true), text("ghs_name", department), text("ck_name", warehouse),
          text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("gl_checker", "审核人", 70),
          text("gl_chkrq", "审核日期"), text("gl_bz", "备注", 120)};
}

}  // namespace production::ui
