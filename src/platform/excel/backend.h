#pragma once
// Internal to the workbook reader: one backend per file format.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/excel/workbook.h"

namespace platform::excel {

class WorkbookBackend {
 public:
  virtual ~WorkbookBackend() = default;
  virtual QStringList sheetNames() const = 0;
  virtual SheetData readSheet(int index) = 0;
};

// Both throw WorkbookError.
std::unique_ptr<WorkbookBackend> openXlsx(const QString& path);
std::unique_ptr<WorkbookBackend> openXls(const QString& path);

// Refuses an old-format workbook whose compound file, records or strings do not fit where
// they stand (throws WorkbookError), so that freexl never reads past its buffers.
void checkXlsStructure(const QString& path);

// Messages shared by the readers.
QString damagedMessage();
QString notWorkbookMessage();
QString encryptedMessage();
QString tooLargeMessage();

// Builds SheetData from cells met in any order; later cells at the same place win.
class SheetBuilder {
 public:
  void add(int row, int column, QVariant value);  // empty values are dropped
  SheetData take(const QString& name);

 private:
  struct Entry {
    int row;
    int column;
    QVariant value;
  };
  std::vector<Entry> cells_;
};

// Excel's serial day number (with the time as the fraction) as the system's text:
// "yyyy-MM-dd" when there is no time part, "yyyy-MM-dd HH:mm:ss" otherwise, "HH:mm:ss" for a
// pure time when `timeOnly` is set.  Empty for values outside the calendar.
QString serialDateText(double serial, bool date1904, bool timeOnly);

}  // namespace platform::excel
