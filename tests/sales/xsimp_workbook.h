#pragma once
// A workbook as an operator fills the sales template: its title row, then the rows (an empty
// string is an empty cell).
#include <QList>
#include <QVariant>

#include "platform/excel/tableexport.h"

struct XsimpSheet : platform::excel::ExportRows {
  QList<QVariantList> rows;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  QVariant value(int row, int column) const override { return rows[row].value(column); }
};

inline QString xsimpWorkbook(const QString& dir, const QList<QVariantList>& rows) {
  static int serial = 0;
  const QString path = dir + QStringLiteral("/sales%1.xlsx").arg(++serial);
  XsimpSheet sheet;
  sheet.rows = rows;
  QList<platform::excel::ExportColumn> columns;
  for (const char* caption : {"商品编号", "商品名称", "单价", "折扣", "数量", "备注"})
    columns.append({QString::fromUtf8(caption), {}, false, 80});
  platform::excel::exportXlsx(path, columns, sheet);
  return path;
}
