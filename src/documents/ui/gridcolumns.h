#pragma once
#include "platform/ui/grid/gridcolumn.h"

// Short forms of the document screens' grid columns (captions are UTF-8 literals).
namespace documents::ui::columns {

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

inline GridColumn text(const char* field, const char* caption, int width = 80) {
  return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

inline GridColumn hidden(const char* field, const char* caption = "") {
  GridColumn c = text(field, caption);
  c.visible = false;
  return c;
}

inline GridColumn number(const char* field, const char* caption, ColumnKind kind, bool summed = false, int width = 80) {
  GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), width, kind);
  if (summed) c.summary = SummaryKind::Sum;
  return c;
}

// The column whose footer counts the rows ("记录数：n").
inline GridColumn counted(GridColumn c) {
  c.summary = SummaryKind::Count;
  c.summaryFormat = QStringLiteral("记录数：0");
  return c;
}

// The columns under one band of a banded grid.
inline QList<GridColumn> band(const char* caption, QList<GridColumn> columns) {
  for (GridColumn& c : columns) c.band = QString::fromUtf8(caption);
  return columns;
}

// The column shown only when `visible` (a price or an amount behind a price right).
inline GridColumn shownIf(bool visible, GridColumn c) {
  c.visible = visible;
  return c;
}

// The goods' identity a goods list opens with (its code counting the rows, name, unit,
// specification and colour), followed by `rest`.
inline QList<GridColumn> goodsFirst(const QList<GridColumn>& rest) {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60)};
  return c << rest;
}

// The goods' identity of the lists that show the specification and colour before the unit
// (its code counting the rows, name, specification, colour and unit), followed by `rest`.
inline QList<GridColumn> goodsSpecFirst(const QList<GridColumn>& rest) {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("gg_name", "规格型号"),
                      text("color_name", "颜色", 60), text("dw_name", "单位", 50)};
  return c << rest;
}

// The lines of several documents: `goods` (a goods list opening with its counted code) under
// the document's number, which counts the rows in the code's stead.
inline QList<GridColumn> numbered(QList<GridColumn> goods) {
  goods.first().summary = SummaryKind::None;
  goods.first().summaryFormat.clear();
  goods.prepend(counted(text("gl_djh", "单据号", 124)));
  return goods;
}

// The goods a picker has staged: their name (counting the rows) and unit, followed by `rest`.
inline QList<GridColumn> stagedFirst(const QList<GridColumn>& rest) {
  QList<GridColumn> c{counted(text("g_name", "商品名称", 160)), text("dw_name", "单位", 50)};
  return c << rest;
}

// The product's identity a product list opens with (its code counting the rows, name, unit and
// specification), followed by `rest`.
inline QList<GridColumn> productFirst(const QList<GridColumn>& rest) {
  QList<GridColumn> c{counted(text("g_sn", "产品编号", 90)), text("g_name", "产品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "规格型号")};
  return c << rest;
}

constexpr ColumnKind M = ColumnKind::Money;
constexpr ColumnKind Q = ColumnKind::Quantity;
constexpr ColumnKind N = ColumnKind::Number;

}  // namespace documents::ui::columns
