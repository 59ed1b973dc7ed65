/*
 * Assembles the column lists and the view list that order screens give to their grids. Field names
 * come from the kind's line table and from the order rules, next to fixed ones such as gl_djh and
 * dsl, while captions that differ between kinds are passed in by the caller. It reads no data and
 * keeps no state.
 */
#include "documents/ui/ordercolumns.h"

#include "core/documentkinds.h"
#include "documents/ui/gridcolumns.h"

namespace documents::ui {

using namespace columns;

QList<GridColumn> orderAmountColumns(const docs::DocumentKind& kind, const char* taxCaption) {
  const docs::LineColumns& l = kind.line;
  return {number(l.amount, "金额", M, true), number(l.taxRate, "税率", N, false, 50), number(l.taxPrice, "含税单价", M),
          number(l.taxAmount, taxCaption, M, true), number(l.total, "总金额", M, true)};
}

// The rules are read through their kind pointer, so it must be set before this is called.
QList<GridColumn> orderDetailColumns(const OrderRules& rules, const OrderColumnTexts& texts) {
  const docs::DocumentKind& k = *rules.kind;
  const docs::LineColumns& l = k.line;
  // The finished quantity is read from the field the rules name, but the remaining quantity is
  // read from dsl for every kind.
  QList<GridColumn> c{counted(text(k.dateColumn, "开单日期", 138)), text("gl_djh", "单据号", 124),
                      text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160), number(l.price, "单价", M),
                      number(l.discount, "折扣", N, false, 50), number(l.taxRate, "税率", N, false, 50),
                      number(l.taxPrice, "含税单价", M), number(l.amount, "金额", M, true),
                      number(l.taxAmount, "税额", M, true), number(rules.progress, texts.progressCaption, Q, true),
                      number(l.qty, "订单数量", Q, true), number("dsl", "剩余数量", Q, true),
                      number(l.total, "总金额", M, true), number(rules.voidColumn, "作废", N, false, 40),
                      text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                      text(texts.partnerName, texts.partnerCaption, 160), text("ck_name", "仓库名称"),
                      text("u_name", "经办人", 70), text(k.checkerColumn, "审核人", 70), text(k.checkDateColumn, "审核日期"),
                      text(l.remark, "备注", 120)};
  // These two travel with each row without being shown, so code can still read them from the grid.
  c << hidden("color_name", "颜色") << hidden("id");
  return c;
}

QList<QueryViewDescriptor> orderQueryViews(QList<GridColumn> orders, QList<GridColumn> orderLines,
                                           QList<GridColumn> detail) {
  // The empty last two members leave the detail view without a lower grid; only the document view
  // has one.
  return {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid31View"), std::move(orders),
           QStringLiteral("cxGrid32View"), std::move(orderLines)},
          {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid33View"), std::move(detail), {}, {}}};
}

}  // namespace documents::ui
