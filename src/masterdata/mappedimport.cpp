/*
 * Carries a mapped import from workbook to database. The sheet is read into memory as texts, its
 * titles are matched to catalogue fields in the operator's map, and the rows are staged for
 * selection. The walk then hands each selected row to the caller's import function and writes the
 * outcome back to the staged row. What a row means is left to that callback; transactions, counts
 * and status are handled here.
 */
#include "masterdata/mappedimport.h"

#include "core/bookssql.h"
#include "core/errors.h"
#include "core/smallroutines.h"
#include "db/database.h"
#include "platform/excel/tableexport.h"
#include "platform/excel/workbooktable.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace masterdata::imports {

namespace {

// Cell texts and outcome messages are cut to these lengths before they are stored, and the rows in
// memory get the same cut text, so both agree.
constexpr int kStagedTextLength = 128;  // id_exceldata
constexpr int kStatusLength = 64;       // id_status

// A template has its title row only.
class TitleRowOnly : public platform::excel::ExportRows {
 public:
  int rowCount() const override { return 0; }
  QVariant value(int, int) const override { return {}; }
};

}  // namespace

QString Sheet::cell(int record, const QString& title) const {
  if (title.isEmpty()) return {};
  // The first match wins, so if two columns share a title only the left one can be read.
  const int column = static_cast<int>(titles.indexOf(title));
  if (column < 0) return {};
  // A record shorter than the titles gives "" here. The record number is not checked: it must lie
  // between 0 and recordCount() - 1.
  return records[record].value(column);
}

Sheet readSheet(const QString& path) {
  platform::excel::WorkbookTable table;
  table.open(path);
  Sheet sheet;
  sheet.titles = table.fieldNames();
  sheet.records.reserve(table.recordCount());
  const int columns = table.fieldCount();
  while (table.next()) {
    QStringList cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c) cells << table.str(c);
    sheet.records.push_back(std::move(cells));
  }
  return sheet;
}

QStringList readTitles(const QString& path) {
  auto book = platform::excel::Workbook::open(path);
  const QStringList tables = book->tableNames();
  // A workbook can open and still list no sheets; first() below needs at least one.
  if (tables.isEmpty())
    throw platform::excel::WorkbookError(platform::excel::WorkbookError::Kind::NoSheet, QStringLiteral("工作簿中没有工作表"));
  platform::excel::WorkbookTable table;
  // The condition 1>2 is never true, so the query yields the field names without any records.
  table.open(*book, QStringLiteral("select * from [") + tables.first() + QStringLiteral("] where 1>2"));
  return table.fieldNames();
}

QList<FieldCaption> fieldCaptions(const QString& table) {
  QList<FieldCaption> out;
  const books::Rows r =
      books::select(QStringLiteral("select i_fieldid,i_fieldname from jxc_import where i_tablename=? order by id"), {table});
  for (int i = 0; i < r.size(); ++i) out.append({r.str(i, 0), r.str(i, 1)});
  return out;
}

void writeMapping(const QString& op, const QString& table, const QStringList& titles) {
  // Caption to field id. Captions arrive by id and the contains test keeps the first, so a
  // repeated caption goes to the field with the lowest id; a plain insert would let the last one
  // win.
  QMap<QString, QString> byCaption;
  for (const FieldCaption& f : fieldCaptions(table))
    if (!byCaption.contains(f.caption)) byCaption.insert(f.caption, f.fieldId);
  // The delete and the inserts commit together, so a failure midway leaves the operator's previous
  // map in place.
  Transaction tx(books::conn());
  books::exec(QStringLiteral("delete from jxc_importchk where a_name=?"), {op});
  for (const QString& title : titles) {
    const QString field = byCaption.value(title);
    books::exec(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image,a_name) values (?,?,?,0,?)"),
                {field, title.left(64), field.isEmpty() ? 0 : 1, op});
  }
  tx.commit();
}

QList<MappingRow> readMapping(const QString& op) {
  QList<MappingRow> out;
  const books::Rows r = books::select(
      QStringLiteral("select id,i_excelfield,i_fieldid,i_sele from jxc_importchk where a_name=? order by id"), {op});
  for (int i = 0; i < r.size(); ++i) out.append({r.integer(i, 0), r.str(i, 1), r.str(i, 2), r.integer(i, 3) != 0});
  return out;
}

void clearMapping(const QString& op) { books::exec(QStringLiteral("delete from jxc_importchk where a_name=?"), {op}); }

void setMappingSelected(const QString& op, qint64 id, bool selected) {
  if (selected)
    books::exec(QStringLiteral("update jxc_importchk set i_sele=1 where id=? and a_name=?"), {id, op});
  else
    books::exec(QStringLiteral("update jxc_importchk set i_sele=0,i_fieldid='' where id=? and a_name=?"), {id, op});
}

void setMappingField(const QString& op, qint64 id, const QString& fieldId) {
  // The i_sele condition makes this a no-op on an unticked row, which keeps the rule that an
  // unticked row has no field.
  books::exec(QStringLiteral("update jxc_importchk set i_fieldid=? where id=? and a_name=? and i_sele<>0"), {fieldId, id, op});
}

QMap<QString, QString> sourceTitles(const QList<MappingRow>& map, const QStringList& fields) {
  QMap<QString, QString> out;
  for (const MappingRow& row : map)
    if (row.selected && !row.fieldId.isEmpty() && fields.contains(row.fieldId)) out.insert(row.fieldId, row.excelField);
  return out;
}

std::vector<StagedRow> stageRows(const QString& op, const std::vector<std::pair<int, QString>>& rows, bool selected) {
  std::vector<StagedRow> out;
  out.reserve(rows.size());
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {op});
  for (const auto& [record, text] : rows)
    books::exec(QStringLiteral("insert into jxc_importdata (id_exceldata,id_status,id_sele,id_image,a_name) values (?,'',?,1,?)"),
                {text.left(kStagedTextLength), selected ? 1 : 0, op});
  // The new ids are paired with the given rows by position, which relies on ids growing in insert
  // order. The delete above ensures that only the rows just inserted are found, and reading before
  // the commit keeps it so.
  const books::Rows ids = books::select(QStringLiteral("select id from jxc_importdata where a_name=? order by id"), {op});
  tx.commit();
  for (int i = 0; i < ids.size() && i < static_cast<int>(rows.size()); ++i)
    out.push_back({ids.integer(i, 0), rows[i].first, rows[i].second.left(kStagedTextLength), selected, 1, {}});
  return out;
}

std::vector<StagedRow> readStagedRows(const QString& op) {
  std::vector<StagedRow> out;
  const books::Rows r = books::select(
      QStringLiteral("select id,id_exceldata,id_sele,id_image,id_status from jxc_importdata where a_name=? order by id"), {op});
  out.reserve(r.size());
  for (int i = 0; i < r.size(); ++i)
    out.push_back({r.integer(i, 0), i, r.str(i, 1), r.integer(i, 2) != 0, static_cast<int>(r.integer(i, 3)), r.str(i, 4)});
  return out;
}

void clearStagedRows(const QString& op) { books::exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {op}); }

void setAllSelected(const QString& op, bool selected) {
  books::exec(QStringLiteral("update jxc_importdata set id_sele=? where a_name=?"), {selected ? 1 : 0, op});
}

void setRowSelected(const QString& op, qint64 id, bool selected) {
  books::exec(QStringLiteral("update jxc_importdata set id_sele=? where id=? and a_name=?"), {selected ? 1 : 0, id, op});
}

QString summaryText(const ImportCounts& c) {
  return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
      .arg(c.total)
      .arg(c.imported)
      .arg(c.failed())
      .arg(c.cancelled);
}

namespace {
constexpr int kRowsForStatistics = 1000;  // an import of fewer rows leaves them as they are
}  // namespace

void walkRowsAtomically(int count, const std::function<RowOutcome(int)>& importRow,
                        const std::function<void(int, const RowOutcome&)>& record, const std::function<void()>& chunkStart,
                        int rowsPerCommit) {
  Connection& conn = books::conn();
  int next = 0;
  while (next < count) {
    // Each pass is one chunk: 600 rows at 250 per commit run as 0 to 249, 250 to 499 and 500 to
    // 599. rowsPerCommit must be at least 1, because next advances only in the inner loop.
    books::StatementScope scope;
    Transaction chunk(conn);
    if (chunkStart) chunkStart();
    for (int n = 0; n < rowsPerCommit && next < count; ++n, ++next) {
      RowOutcome outcome;
      {
        // The row's own savepoint within the chunk. A refusal is rolled back just like an error,
        // so importRow may write first and refuse later without leaving part of the row behind.
        Transaction one(conn);
        try {
          outcome = importRow(next);
          if (outcome.imported)
            one.commit();
          else
            one.rollback();
        } catch (const SqlError& e) {
          one.rollback();
          outcome = RowOutcome::refused(e.message());
        } catch (const CoreError& e) {
          one.rollback();
          outcome = RowOutcome::refused(e.message());
        } catch (const std::exception& e) {
          one.rollback();
          // The fallback for other standard exceptions, which offer only what(); the two types
          // above are caught first for their message().
          outcome = RowOutcome::refused(QString::fromUtf8(e.what()));
        }
      }
      // Runs after the savepoint has ended, so the status of a refused row survives that row's
      // rollback. It is also outside the try: an exception from record or chunkStart ends the
      // walk, and the chunks already committed stay.
      record(next, outcome);
    }
    chunk.commit();
  }
  // An import may add many times the rows the planner's statistics were taken over.
  if (count >= kRowsForStatistics) conn.refreshPlannerStatistics();
}

ImportCounts walkStagedRows(const QString& op, std::vector<StagedRow>& rows,
                            const std::function<RowOutcome(const StagedRow&)>& importRow,
                            const std::function<void()>& chunkStart, int rowsPerCommit) {
  ImportCounts counts;
  // Pointers into the caller's vector, so the outcome lands in the caller's own rows. The
  // callbacks must not add or remove elements of it during the walk.
  std::vector<StagedRow*> selected;
  for (StagedRow& row : rows) {
    // Counts every staged row, selected or not, since failures are derived from it: 10 rows with 2
    // unselected and 7 imported give 1 failed.
    ++counts.total;
    if (row.selected)
      selected.push_back(&row);
    else
      ++counts.cancelled;
  }
  const QString setStatus = QStringLiteral("update jxc_importdata set id_image=?,id_status=? where id=? and a_name=?");
  walkRowsAtomically(
      static_cast<int>(selected.size()), [&](int i) { return importRow(*selected[i]); },
      [&](int i, const RowOutcome& outcome) {
        StagedRow& row = *selected[i];
        if (outcome.imported) ++counts.imported;
        row.image = outcome.imported ? 2 : 3;
        row.status = outcome.status.left(kStatusLength);
        // Written in the chunk's transaction, so a row's status and its imported data are
        // committed together.
        books::exec(setStatus, {row.image, row.status, row.id, op});
      },
      chunkStart, rowsPerCommit);
  return counts;
}

QString templateFile(const QString& fileName, const QStringList& titles) {
  const QString path = platform::paths::templateDir() + QLatin1Char('/') + fileName;
  // An existing file is returned untouched, so a template the operator has edited is not
  // overwritten.
  if (QFileInfo::exists(path)) return path;
  // The copy that ships with the program comes first.
  platform::paths::installShippedFolder(QStringLiteral("模板文件"));
  if (QFileInfo::exists(path)) return path;
  // Neither a file in place nor a shipped copy: a workbook with just the title row is built from
  // the given titles.
  QDir().mkpath(platform::paths::templateDir());
  QList<platform::excel::ExportColumn> columns;
  for (const QString& t : titles) columns.append({t, {}, false, 100});
  try {
    platform::excel::exportXlsx(path, columns, TitleRowOnly());
  } catch (const platform::excel::ExportError&) {
    // A folder that cannot be written: the link opens nothing.
  }
  // The path is returned even when the export failed, so the caller cannot take it as proof that
  // the file exists.
  return path;
}

QString fullWidthQuotes(const QString& text) {
  QString out = text;
  // replace() changes the string in place, hence the copy. One character takes the place of one,
  // so the length stays the same: 5' becomes 5‘.
  return out.replace(QLatin1Char('\''), QStringLiteral("‘"));
}

}  // namespace masterdata::imports
