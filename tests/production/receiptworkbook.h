#pragma once
// A production receipt workbook as an operator fills the purchase receipt's template: the
// heading row, then one row per line (code, name, unit cost, quantity, batch number), texts
// as typed.
#include <QList>
#include <QStringList>

#include "platform/excel/tableexport.h"

namespace production_tests {

struct ReceiptSheet : platform::excel::ExportRows {
  QList<QStringList> rows;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  QVariant value(int row, int column) const override { return rows[row].value(column); }
};

inline bool writeReceiptWorkbook(const QString& path, const QList<QStringList>& rows) {
  ReceiptSheet sheet;
  sheet.rows = rows;
  QList<platform::excel::ExportColumn> columns;
  for (const char* caption : {"商品编号", "商品名称", "单价", "数量", "备注"})
    columns.append({QString::fromUtf8(caption), {}, false, 80});
  return platform::excel::exportXlsx(path, columns, sheet);
}

}  // namespace production_tests
