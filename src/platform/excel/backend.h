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

// Messages shared by the readers.
QString damagedMessage();
// Refuses a damaged file: throws WorkbookError of the kind Damaged.
[[noreturn]] void damaged();
QString notWorkbookMessage();
QString encryptedMessage();
QString tooLargeMessage();
QString textTooLargeMessage();
QString packageTooLargeMessage();

// The number formats that show dates or times: built-in ones by their number, and custom
// codes holding date or time letters outside quotes and brackets.
enum class DateKind { None, Date, Time };
DateKind builtinDateKind(int id);
DateKind customDateKind(const QString& code);

// Counts the text a workbook's strings take, so that a small file cannot unfold into more
// strings or characters than an import reads (throws TooLarge before the memory is spent).
class TextBudget {
 public:
  void addString(qint64 characters);
  void addCharacters(qint64 characters);

 private:
  qint64 strings_ = 0;
  qint64 characters_ = 0;
};

// Builds SheetData from cells met in any order; later cells at the same place win.  Empty
// values are dropped.
class SheetBuilder {
 public:
  SheetBuilder();
  void add(int row, int column, const QVariant& value);
  void addNumber(int row, int column, double value);
  // A cell holding an error value, by the text Excel shows.
  void addError(int row, int column, const QString& error);
  // A cell showing shared string `index` of `strings` (the same list for every such cell).
  void addShared(int row, int column, const std::shared_ptr<const QStringList>& strings, qsizetype index);
  SheetData take(const QString& name);

 private:
  SheetData::Cell& place(int row, int column);  // a new cell, counted against the limit

  std::shared_ptr<std::pmr::memory_resource> arena_;
  std::vector<SheetData::Row> rows_;
  std::vector<QString> texts_;
  std::shared_ptr<const QStringList> shared_;
  std::vector<int> unsorted_;  // rows whose cells came out of order
  qint64 cells_ = 0;
};

// Excel's serial day number (with the time as the fraction) as the system's text:
// "yyyy-MM-dd" when there is no time part, "yyyy-MM-dd HH:mm:ss" otherwise, "HH:mm:ss" for a
// pure time when `timeOnly` is set.  Empty for values outside the calendar.
QString serialDateText(double serial, bool date1904, bool timeOnly);

}  // namespace platform::excel
