/*
 * Writes a table, read cell by cell through ExportRows, to a workbook or a CSV file. Both writers
 * let numericValue choose between number and text, report progress every kProgressStep rows and
 * stop when the callback returns false. The workbook is built under a temporary name beside the
 * target and moved into place by replaceWith once it has closed without error; the CSV leaves that
 * step to QSaveFile. Write errors end in writeFailed, which throws.
 */
#include "platform/excel/tableexport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>

#include "platform/grid/numberformat.h"
#include "platform/numbers.h"

namespace platform::excel {

namespace {

// A cell is written as a number when the value is one; a text only in a numeric column
// (a code such as "000123" in a text column stays text), a yes/no value never.
bool numericValue(const QVariant& v, bool numericColumn, double* out) {
  if (v.typeId() == QMetaType::Bool) return false;
  if (v.typeId() == QMetaType::QString && !numericColumn) return false;
  // Other types, such as int or double, get here even in a text column.
  return readNumber(v, out);
}

constexpr int kProgressStep = 500;
// The most characters an Excel cell holds; longer texts are cut to this length.
constexpr int kMaxCellText = 32767;
// The rows of an .xlsx sheet, heading rows included.
constexpr int kMaxRows = 1048576;

bool anyBand(const QList<ExportColumn>& columns) {
  for (const ExportColumn& c : columns)
    if (!c.band.isEmpty()) return true;
  return false;
}

QString plainNumber(double d) {
  // Whole numbers print without a decimal point or exponent, 1200000.0 as "1200000". The bound
  // keeps the cast within qint64; larger and fractional values take the general form.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
  return platform::grid::generalNumberText(d);
}

// A spreadsheet opening a .csv runs a cell that begins with one of these as a formula
// ("=HYPERLINK(…)", "+1", "@SUM", a tab or a carriage return before "=").  A leading apostrophe
// makes it open as the text it is; a number of a numeric column is written as a number.
QString csvText(const QString& text) {
  // Only the first character decides: "-5" from a text column becomes "'-5", while "5-3" stays.
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  if (!text.isEmpty() && formulaStarts.contains(text.front())) return QLatin1Char('\'') + text;
  return text;
}

// Throws in every case, so the code after a call to it is not reached. The message names the
// target, not the temporary file.
void writeFailed(const QString& path) {
  throw ExportError(QStringLiteral("导出文件不能写入：") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\r\n\r\n请确认文件没有被其他程序打开，并且有写入的权限！"));
}

// A file name beside the target for writing before the final rename.
QString siblingTempName(const QString& path) {
  // The file is created to obtain a unique name and removed again, because the workbook library
  // creates the file itself. Being in the target's folder, it can later be renamed without
  // crossing file systems, and a folder that refuses new files shows up before any row is read.
  QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/.export-XXXXXX.") + QFileInfo(path).suffix());
  if (!probe.open()) writeFailed(path);
  const QString name = probe.fileName();
  probe.close();
  probe.remove();
  return name;
}

// QFile::rename does not overwrite, so an existing target has to go first. If either step fails,
// the temporary file is removed before the throw.
void replaceWith(const QString& temp, const QString& path) {
  if (QFileInfo::exists(path) && !QFile::remove(path)) {
    QFile::remove(temp);
    writeFailed(path);
  }
  if (!QFile::rename(temp, path)) {
    QFile::remove(temp);
    writeFailed(path);
  }
}

}  // namespace

ExportFormat exportFormatFor(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? ExportFormat::Csv
                                                                                           : ExportFormat::Xlsx;
}

bool exportXlsx(const QString& path, const QList<ExportColumn>& columns, const ExportRows& rows,
                const ExportProgress& progress, const QString& sheetName) {
  const int total = rows.rowCount();
  // The heading rows count too: with one heading row 1048575 records just fit, with bands one
  // fewer.
  if (total + (anyBand(columns) ? 2 : 1) > kMaxRows)
    throw ExportError(QStringLiteral("导出的记录太多（超过") + QString::number(kMaxRows - 1) +
                      QStringLiteral("条），请先过滤后再导出！"));
  const QString temp = siblingTempName(path);
  const QByteArray tempName = QFile::encodeName(temp);
  lxw_workbook_options options{};
  // In this mode libxlsxwriter writes a row out once a later one begins, so cells must come from
  // the top row down: bands, captions, data.
  options.constant_memory = LXW_TRUE;  // rows go straight to disk: large grids stay cheap
  options.use_zip64 = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
  if (!wb) writeFailed(path);
  // Excel allows at most 31 characters in a sheet name.
  const QByteArray sheet = (sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName.left(31)).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
  if (!ws) {
    workbook_close(wb);
    QFile::remove(temp);
    writeFailed(path);
  }
  lxw_format* head = workbook_add_format(wb);
  format_set_bold(head);
  // One entry per column, null where there is no display pattern, so that the index matches the
  // column when the cells are written.
  QList<lxw_format*> formats;
  for (int c = 0; c < columns.size(); ++c) {
    const ExportColumn& col = columns.at(c);
    lxw_format* f = nullptr;
    if (!col.displayFormat.isEmpty()) {
      f = workbook_add_format(wb);
      format_set_num_format(f, platform::grid::spreadsheetFormat(col.displayFormat).toUtf8().constData());
    }
    formats << f;
    // Pixels to character widths of the default font, roughly.
    const double chars = std::clamp(col.widthPixels / 7.0, 4.0, 100.0);
    // The default 80 pixels give about 11.4 characters; 14 pixels would give 2 and are raised to
    // 4.
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), chars, nullptr);
  }
  // Bands first: one merged cell over each run of columns under the same band.
  const lxw_row_t headRows = anyBand(columns) ? 2 : 1;
  if (headRows == 2) {
    lxw_format* band = workbook_add_format(wb);
    format_set_bold(band);
    format_set_align(band, LXW_ALIGN_CENTER);
    // The loop moves on by whole runs. Bands "", "A", "A", "B" give a plain cell, a merged cell
    // over the second and third columns and another plain cell. A run of one is written plainly
    // because the library refuses to merge a single cell.
    for (int c = 0; c < columns.size();) {
      int last = c;
      while (last + 1 < columns.size() && columns.at(last + 1).band == columns.at(c).band) ++last;
      const QByteArray text = columns.at(c).band.toUtf8();
      if (last > c)
        worksheet_merge_range(ws, 0, lxw_col_t(c), 0, lxw_col_t(last), text.constData(), band);
      else
        worksheet_write_string(ws, 0, lxw_col_t(c), text.constData(), band);
      c = last + 1;
    }
  }
  for (int c = 0; c < columns.size(); ++c)
    worksheet_write_string(ws, headRows - 1, lxw_col_t(c), columns.at(c).caption.toUtf8().constData(), head);
  worksheet_freeze_panes(ws, headRows, 0);

  bool cancelled = false;
  for (int r = 0; r < total && !cancelled; ++r) {
    for (int c = 0; c < columns.size(); ++c) {
      const QVariant v = rows.value(r, c);
      if (v.isNull()) continue;
      double d = 0;
      const lxw_row_t row = lxw_row_t(r) + headRows;
      // Tested before numericValue, which turns booleans down and would send them on to be written
      // as text.
      if (v.typeId() == QMetaType::Bool) {
        worksheet_write_boolean(ws, row, lxw_col_t(c), v.toBool() ? 1 : 0, nullptr);
      } else if (numericValue(v, columns.at(c).numeric, &d)) {
        worksheet_write_number(ws, row, lxw_col_t(c), d, formats.at(c));
      } else {
        const QString text = v.toString();
        if (text.isEmpty()) continue;
        worksheet_write_string(ws, row, lxw_col_t(c), text.left(kMaxCellText).toUtf8().constData(), nullptr);
      }
    }
    // Rows are reported as counts, 500 first, then 1000; a false answer ends the outer loop.
    if (progress && (r + 1) % kProgressStep == 0 && !progress(r + 1, total)) cancelled = true;
  }
  // Closed on cancel as well, since this call releases the workbook. It is also where the package
  // is put together, so a full disk may first show in its result.
  const lxw_error rc = workbook_close(wb);
  if (cancelled) {
    QFile::remove(temp);
    return false;
  }
  if (rc != LXW_NO_ERROR) {
    QFile::remove(temp);
    writeFailed(path);
  }
  // The answer is ignored here: the workbook is complete and takes its place regardless.
  if (progress) progress(total, total);
  replaceWith(temp, path);
  return true;
}

bool exportCsv(const QString& path, const QList<ExportColumn>& columns, const ExportRows& rows,
               const ExportProgress& progress) {
  // Writes go to a temporary file until commit(); leaving without it, by a throw or a cancel,
  // keeps the earlier file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) writeFailed(path);
  // Quotes a field that holds a comma, a quote or a line break, and doubles the quotes inside: a"b
  // becomes "a""b". It is applied after csvText, so the apostrophe ends up inside the quotes.
  auto field = [](const QString& text) -> QString {
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r'))) {
      QString t = text;
      t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return text;
  };
  QByteArray out("\xEF\xBB\xBF");
  QStringList line;
  for (const ExportColumn& c : columns) line << field(c.band.isEmpty() ? c.caption : c.band + QLatin1Char(' ') + c.caption);
  out += line.join(QLatin1Char(',')).toUtf8() + "\r\n";
  const int total = rows.rowCount();
  for (int r = 0; r < total; ++r) {
    line.clear();
    for (int c = 0; c < columns.size(); ++c) {
      const QVariant v = rows.value(r, c);
      double d = 0;
      if (v.isNull())
        line << QString();
      else if (v.typeId() == QMetaType::Bool)
        line << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
      else if (numericValue(v, columns.at(c).numeric, &d))
        line << plainNumber(d);
      else
        line << field(csvText(v.toString()));
    }
    out += line.join(QLatin1Char(',')).toUtf8() + "\r\n";
    // Written out once more than 1 MiB has gathered, so memory does not grow with the table. The
    // remainder follows after the loop.
    if (out.size() > (1 << 20)) {
      if (file.write(out) != out.size()) writeFailed(path);
      out.clear();
    }
    if (progress && (r + 1) % kProgressStep == 0 && !progress(r + 1, total)) {
      file.cancelWriting();
      return false;
    }
  }
  if (file.write(out) != out.size() || !file.commit()) writeFailed(path);
  if (progress) progress(total, total);
  return true;
}

}  // namespace platform::excel
