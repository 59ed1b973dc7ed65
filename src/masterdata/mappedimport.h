#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What the mapped imports (goods, suppliers, customers) share: the first sheet of a workbook
// read as a table (title row, then records), the operator's column map (jxc_importchk) that
// ties each title to a field of the catalogue jxc_import, the operator's staged rows
// (jxc_importdata) with their selection, icon and status, and the import walk that writes
// each row whole or not at all.  Every read and write of the two tables is limited to the
// operator's own rows (a_name), so two operators importing at once keep their own lists.
namespace masterdata::imports {

// The first sheet: its titles and every record below the title row (empty rows included, so
// positions match the sheet).  Cells as their texts, not trimmed.
struct Sheet {
  QStringList titles;
  std::vector<QStringList> records;
  int recordCount() const { return static_cast<int>(records.size()); }
  // The cell of a record under a title; "" when the title is empty or not in the sheet.
  QString cell(int record, const QString& title) const;
};
// Throws platform::excel::WorkbookError (its sheets cannot be listed, it is no workbook).
Sheet readSheet(const QString& path);
// The title row only.
QStringList readTitles(const QString& path);

// ---- The column map

struct MappingRow {
  qint64 id = 0;
  QString excelField;  // i_excelfield: the column title
  QString fieldId;     // i_fieldid: the field it feeds, "" for none
  bool selected = false;
};

// The catalogue's fields of a table ("jxc_goods", "jxc_ghsxx", "jxc_khxx"): i_fieldid and
// its caption i_fieldname, by id.
struct FieldCaption {
  QString fieldId;
  QString caption;
};
QList<FieldCaption> fieldCaptions(const QString& table);

// Replaces the operator's map by one row per title: the field whose caption equals the
// title (ticked), or none (unticked).
void writeMapping(const QString& op, const QString& table, const QStringList& titles);
QList<MappingRow> readMapping(const QString& op);
void clearMapping(const QString& op);
// Unticking clears the row's field; a ticked row's field is set by setMappingField.
void setMappingSelected(const QString& op, qint64 id, bool selected);
void setMappingField(const QString& op, qint64 id, const QString& fieldId);

// The source title of each field among `fields`, from the ticked rows only (an unticked row
// feeds nothing); a later row mapped to the same field wins.
QMap<QString, QString> sourceTitles(const QList<MappingRow>& map, const QStringList& fields);

// ---- The staged rows

struct StagedRow {
  qint64 id = 0;
  int record = 0;  // the sheet record it came from
  QString text;    // id_exceldata
  bool selected = true;
  int image = 1;   // 1 listed, 2 imported, 3 failed
  QString status;
};
// Replaces the operator's staged rows by one per given row (its record and text), in order;
// the rows come back with their ids.
std::vector<StagedRow> stageRows(const QString& op, const std::vector<std::pair<int, QString>>& rows, bool selected);
std::vector<StagedRow> readStagedRows(const QString& op);
void clearStagedRows(const QString& op);
void setAllSelected(const QString& op, bool selected);
void setRowSelected(const QString& op, qint64 id, bool selected);

// ---- The walk

struct ImportCounts {
  int total = 0;      // the staged rows walked
  int imported = 0;
  int cancelled = 0;  // not selected
  int failed() const { return total - imported - cancelled; }
};
// "导入完毕\r\n\r\n共n条记录\r\n\r\n成功导入s条\r\n\r\n失败f条\r\n\r\n取消导入c条"
QString summaryText(const ImportCounts& counts);

// What importing one row gave: imported (with its status text) or refused (with the reason).
struct RowOutcome {
  bool imported = false;
  QString status;
  static RowOutcome done(const QString& text = QStringLiteral("导入成功")) { return {true, text}; }
  static RowOutcome refused(const QString& text) { return {false, text}; }
};

// Rows written per commit: other operators get the writer lock between chunks.
inline constexpr int kRowsPerCommit = 250;

// Runs `importRow` for rows 0 … count-1, each inside a savepoint of its own, so a row is
// written whole or not at all: a refusal or a database error rolls the row back and the
// walk goes on, the error's message becoming the outcome's text.  `record` runs after each
// row (its outcome known) inside the same transaction; the work is committed every
// `rowsPerCommit` rows, so other operators get the writer lock between chunks.
// `chunkStart` runs first in each chunk's transaction (what it reads stays true until the
// chunk commits: no other writer gets in).
void walkRowsAtomically(int count, const std::function<RowOutcome(int)>& importRow,
                        const std::function<void(int, const RowOutcome&)>& record,
                        const std::function<void()>& chunkStart = {}, int rowsPerCommit = kRowsPerCommit);

// Walks the staged rows in order: an unselected row counts as cancelled; every other row is
// imported by `importRow` as walkRowsAtomically runs it, and its icon (2 imported, 3
// failed) and status are written to its staged row.
ImportCounts walkStagedRows(const QString& op, std::vector<StagedRow>& rows,
                            const std::function<RowOutcome(const StagedRow&)>& importRow,
                            const std::function<void()>& chunkStart = {}, int rowsPerCommit = kRowsPerCommit);

// Apostrophes as the imports store them: the full-width "‘".
QString fullWidthQuotes(const QString& text);

}  // namespace masterdata::imports
