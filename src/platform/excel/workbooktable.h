#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/excel/workbook.h"

// One worksheet read as a table, the way the import screens read it: the first row that
// holds anything is the title row (its texts are the field names; an empty title is "F" and
// the column's number), every later row up to the last one holding a cell is a record
// (empty rows in between included, so positions match the sheet).  Columns start at the
// first column holding a cell.  A sheet whose cells lie so far apart that this grid would
// pass the cell limit presents only the rows that hold something (sheetRow() still gives
// each one's place); one whose real rows alone pass it is refused.
//
// The import screens compose the statement as "select * from [" + table + "]", optionally
// followed by "where 1>2" to read the titles only.  The table is walked like a query:
// open, next() until it returns false, read fields by position or by title.
namespace platform::excel {

class WorkbookTable {
 public:
  // The statement used when none was set.
  static inline const QString kDefaultStatement = QStringLiteral("select * from [ddd$] where 1>2");

  WorkbookTable() = default;

  void setSql(const QString& statement);
  const QString& sql() const { return sql_.isEmpty() ? kDefaultStatement : sql_; }

  // Runs the statement on the workbook.  Throws WorkbookError (BadStatement, MissingSheet,
  // Damaged...) and then stays closed.
  void open(Workbook& book);
  void open(Workbook& book, const QString& statement);
  // Opens a sheet of a workbook file in one step (first sheet when `table` is empty).
  void open(const QString& path, const QString& table = {});
  void close();
  bool isOpen() const { return open_; }

  // Moves to the next record; false after the last.  A fresh table stands before the first.
  bool next();
  // Back before the first record.
  void first();
  bool eof() const;
  int recordCount() const;
  // The 0-based record the cursor stands on (-1 before the first).
  int recordIndex() const { return cursor_; }
  // The sheet row (1-based, as Excel numbers it) of the current record.
  int sheetRow() const;

  int fieldCount() const { return int(fields_.size()); }
  QString fieldName(int index) const { return fields_.value(index); }
  const QStringList& fieldNames() const { return fields_; }
  // The position of a title: exact first, then ignoring letter case and surrounding blanks;
  // -1 when missing.
  int fieldIndex(const QString& title) const;
  // Throws MissingColumn naming the first title that is not in the title row.
  void requireFields(const QStringList& titles) const;

  // Values of the current record.  By position, a position beyond the columns reads empty;
  // by title, a title that is not there throws MissingColumn.
  QVariant value(int index) const;
  QVariant value(const QString& title) const;
  // Text as cellText gives it ("" for empty).
  QString str(int index) const;
  QString str(const QString& title) const;
  // A number; empty or non-numeric text reads as 0.
  double num(int index) const;
  double num(const QString& title) const;
  bool isNull(int index) const { return value(index).isNull(); }
  bool isNull(const QString& title) const { return value(title).isNull(); }

  // The sheet name and table name read ("Sheet1", "Sheet1$").
  const QString& sheetName() const { return sheetName_; }

 private:
  int checkedIndex(const QString& title) const;
  int rowOfRecord(int record) const;  // 0-based sheet row

  QString sql_;
  bool open_ = false;
  std::shared_ptr<const SheetData> sheet_;
  std::shared_ptr<Workbook> ownedBook_;  // when opened from a path
  QString sheetName_;
  QStringList fields_;
  int titleRow_ = 0;   // 0-based sheet row of the titles
  int firstCol_ = 0;   // 0-based sheet column of field 0
  int records_ = 0;
  std::vector<int> recordRows_;  // the records' sheet rows, when only rows holding cells are presented
  int cursor_ = -1;
};

// Parses "select * from [Sheet1$] [where <number> <op> <number>]" (letter case and blanks
// free, an optional ";" at the end).  Returns false when the text has another shape.
bool parseTableStatement(const QString& statement, QString* table, bool* titlesOnly);

}  // namespace platform::excel
