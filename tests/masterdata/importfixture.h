#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "masterfixture.h"
#include "platform/excel/tableexport.h"

// Workbooks as an operator fills an import template: a title row, then rows of texts (an
// empty text leaves the cell empty), written as .xlsx into the test's own folder.
namespace mdtest {

class ImportSheetRows : public platform::excel::ExportRows {
 public:
  explicit ImportSheetRows(const QList<QStringList>& rows) : rows_(rows) {}
  int rowCount() const override { return static_cast<int>(rows_.size()); }
  QVariant value(int row, int column) const override {
    const QString t = rows_[row].value(column);
    return t.isEmpty() ? QVariant() : QVariant(t);
  }

 private:
  QList<QStringList> rows_;
};

inline QString writeImportWorkbook(const QString& path, const QStringList& titles, const QList<QStringList>& rows) {
  QList<platform::excel::ExportColumn> columns;
  for (const QString& t : titles) columns.append({t, {}, false, 80});
  platform::excel::exportXlsx(path, columns, ImportSheetRows(rows));
  return path;
}

class ImportTest : public MasterDataTest {
 protected:
  QString workbook(const QString& name, const QStringList& titles, const QList<QStringList>& rows) {
    return writeImportWorkbook(dir_.path() + QLatin1Char('/') + name + QStringLiteral(".xlsx"), titles, rows);
  }
  QTemporaryDir dir_;
};

}  // namespace mdtest
