/*
 * Turns one worksheet into a table of records walked with a cursor. The statement is parsed into a
 * sheet name and a titles-only flag, then the stored cells are scanned for the title row and the
 * bounds of the grid. Rows are not copied: a read translates the current record and a field
 * position into a sheet row and column and asks the shared sheet data. The other two forms of
 * open() end in open(Workbook&), which takes its statement from sql(). Values come back empty
 * until next() has moved the cursor onto a record.
 */
#include "platform/excel/workbooktable.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/numbers.h"

namespace platform::excel {

namespace {

// An error value is neither null nor a string, so it counts as content when the bounds are found.
bool isEmptyCell(const QVariant& v) {
  return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

[[noreturn]] void missingColumn(const QString& title) {
  throw WorkbookError(WorkbookError::Kind::MissingColumn, QStringLiteral("导入文件的标题行中没有“") + title +
                                                              QStringLiteral("”列，请按导入模板的标题准备数据！"));
}

}  // namespace

// The outputs stay untouched when the pattern does not match; a name of blanks only matches but
// still returns false.
bool parseTableStatement(const QString& statement, QString* table, bool* titlesOnly) {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*select\s+\*\s+from\s+\[([^\]]+)\]\s*(?:where\s+(-?\d+(?:\.\d+)?)\s*(<>|>=|<=|=|<|>)\s*(-?\d+(?:\.\d+)?)\s*)?;?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(statement);
  if (!m.hasMatch()) return false;
  *table = m.captured(1).trimmed();
  *titlesOnly = false;
  // The condition compares two constants, so it holds for all rows or for none: "where 1>2" gives
  // a=1, b=2, is false and sets titlesOnly.
  if (!m.captured(3).isEmpty()) {
    const double a = m.captured(2).toDouble();
    const double b = m.captured(4).toDouble();
    const QString op = m.captured(3);
    bool holds = false;
    if (op == QLatin1String("=")) holds = a == b;
    else if (op == QLatin1String("<>")) holds = a != b;
    else if (op == QLatin1String("<")) holds = a < b;
    else if (op == QLatin1String(">")) holds = a > b;
    else if (op == QLatin1String("<=")) holds = a <= b;
    else if (op == QLatin1String(">=")) holds = a >= b;
    *titlesOnly = !holds;
  }
  return !table->isEmpty();
}

void WorkbookTable::setSql(const QString& statement) {
  close();
  sql_ = statement;
}

void WorkbookTable::open(Workbook& book, const QString& statement) {
  setSql(statement);
  open(book);
}

void WorkbookTable::open(const QString& path, const QString& table) {
  close();
  std::shared_ptr<Workbook> book = Workbook::open(path);
  const QString t = table.isEmpty() ? book->tableNames().value(0) : table;
  sql_ = QStringLiteral("select * from [") + t + QLatin1Char(']');
  open(*book);
  // Stored only now because open(Workbook&) calls close(), which would release it; if that call
  // throws, the local pointer frees the workbook.
  ownedBook_ = std::move(book);
}

void WorkbookTable::open(Workbook& book) {
  // close() leaves sql_ alone, so the statement is still there to parse below.
  close();
  QString table;
  bool titlesOnly = false;
  if (!parseTableStatement(sql(), &table, &titlesOnly))
    throw WorkbookError(WorkbookError::Kind::BadStatement, QStringLiteral("不能识别的Excel查询语句：") + sql());
  std::shared_ptr<const SheetData> sheet = book.sheet(table);

  // The title row is the first row holding anything; columns start at the first column
  // holding anything, and end at the last one.
  int title = -1;
  int firstCol = -1, lastCol = -1, lastRow = -1;
  for (int r = 0; r < sheet->rowCount(); ++r) {
    for (const SheetData::Cell& c : sheet->rows[size_t(r)]) {
      // Stored cells with empty text must not stretch the grid or pass for a title row.
      if (isEmptyCell(sheet->value(c))) continue;
      const int col = c.column;
      if (title < 0) title = r;
      firstCol = firstCol < 0 ? col : std::min(firstCol, col);
      lastCol = std::max(lastCol, col);
      lastRow = r;
    }
  }
  sheet_ = std::move(sheet);
  sheetName_ = sheet_->name;
  fields_.clear();
  titleRow_ = std::max(title, 0);
  firstCol_ = std::max(firstCol, 0);
  if (title >= 0) {
    for (int c = firstCol; c <= lastCol; ++c) {
      QString name = cellText(sheet_->cell(title, c));
      // Numbered from the first used column, not from A: with firstCol 2, an untitled column 4
      // becomes "F3".
      if (name.isEmpty()) name = QStringLiteral("F") + QString::number(c - firstCol + 1);
      fields_ << name;
    }
  }
  // With titles in row 2 and the last content in row 10, rows 3 to 10 give 8 records.
  records_ = (title < 0 || titlesOnly) ? 0 : lastRow - title;
  recordRows_.clear();
  // A sheet whose few cells lie far apart would present a vast grid of empty places: it
  // presents only its rows that hold something instead, each still knowing its sheet row.
  const qint64 width = std::max<qint64>(fields_.size(), 1);
  // The product is taken in 64 bits because rows times columns can exceed an int. A titles-only
  // read has 0 records and never gets here.
  if (qint64(records_) * width > kMaxSheetCells) {
    for (int r = titleRow_ + 1; r <= lastRow; ++r)
      if (std::any_of(sheet_->rows[size_t(r)].begin(), sheet_->rows[size_t(r)].end(),
                      [this](const SheetData::Cell& c) { return !isEmptyCell(sheet_->value(c)); }))
        recordRows_.push_back(r);
    if (qint64(recordRows_.size()) * width > kMaxSheetCells) {
      const QString name = sheetName_;
      close();
      throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("导入文件的工作表“") + name +
                                                             QStringLiteral("”中数据的行列太多，不能进行导入操作！"));
    }
    // The list cannot be empty here, since lastRow lies below the title and holds a cell;
    // rowOfRecord() relies on that to tell the two layouts apart.
    records_ = int(recordRows_.size());
  }
  cursor_ = -1;
  open_ = true;
}

void WorkbookTable::close() {
  open_ = false;
  sheet_.reset();
  ownedBook_.reset();
  fields_.clear();
  recordRows_.clear();
  records_ = 0;
  cursor_ = -1;
}

// The cursor stops at records_: with 2 records it goes 0, 1, 2, and further calls leave it at 2.
bool WorkbookTable::next() {
  if (!open_ || cursor_ >= records_) return false;
  ++cursor_;
  return cursor_ < records_;
}

void WorkbookTable::first() { cursor_ = -1; }

// Stays false while the last record is current; it turns true once next() has failed, or at once
// when there are no records.
bool WorkbookTable::eof() const { return !open_ || cursor_ >= records_ || records_ == 0; }

int WorkbookTable::recordCount() const { return open_ ? records_ : 0; }

int WorkbookTable::rowOfRecord(int record) const {
  return recordRows_.empty() ? titleRow_ + 1 + record : recordRows_[size_t(record)];
}

int WorkbookTable::sheetRow() const { return cursor_ < 0 || cursor_ >= records_ ? 0 : rowOfRecord(cursor_) + 1; }

// Among equal titles the leftmost wins.
int WorkbookTable::fieldIndex(const QString& title) const {
  const int exact = int(fields_.indexOf(title));
  if (exact >= 0) return exact;
  const QString t = title.trimmed();
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_.at(i).trimmed().compare(t, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int WorkbookTable::checkedIndex(const QString& title) const {
  const int i = fieldIndex(title);
  if (i < 0) missingColumn(title);
  return i;
}

void WorkbookTable::requireFields(const QStringList& titles) const {
  for (const QString& t : titles) checkedIndex(t);
}

QVariant WorkbookTable::value(int index) const {
  if (!open_ || cursor_ < 0 || cursor_ >= records_ || index < 0 || index >= fields_.size()) return QVariant();
  return sheet_->cell(rowOfRecord(cursor_), firstCol_ + index);
}

// The title is checked before the cursor, so an unknown one throws even when no record is current.
QVariant WorkbookTable::value(const QString& title) const { return value(checkedIndex(title)); }

QString WorkbookTable::str(int index) const { return cellText(value(index)); }
QString WorkbookTable::str(const QString& title) const { return cellText(value(title)); }

double WorkbookTable::num(int index) const { return numberOrZero(value(index)); }
double WorkbookTable::num(const QString& title) const { return num(checkedIndex(title)); }

}  // namespace platform::excel
