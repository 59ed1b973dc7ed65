#pragma once
// Workbook files made by the tests themselves: the old binary format written record by
// record into a compound file, hand-made Office Open XML packages, and a sample written by
// libxlsxwriter.  Both sample workbooks hold the same cells.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::excel {
class WorkbookTable;
}

namespace fixtures {

// A cell of the binary-format writer (an Error's value is its code: 0x2A for #N/A).
struct XlsCell {
  enum class Type { Text, Number, Integer, Date, DateTime, Bool, Blank, Error };
  int row = 0;
  int col = 0;
  Type type = Type::Text;
  QVariant value;
};

struct XlsSheet {
  QString name;
  QList<XlsCell> cells;
};

// A compound file holding the given streams.  Streams are padded with zeros to 4096 bytes at
// least, or, with `miniStreams`, streams under 4096 bytes are kept in the mini stream the way
// small files are stored.
QByteArray compoundFile(const QList<QPair<QString, QByteArray>>& streams, bool miniStreams = false);
// A BIFF8 workbook in a compound file; `encrypted` adds the password record.
QByteArray xlsWorkbook(const QList<XlsSheet>& sheets, bool encrypted = false, bool miniStreams = false);

// A ZIP package; `stored` keeps the parts uncompressed (so a test can damage bytes of a part
// and expect the checksum to catch it).
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts, bool stored = false);

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The sample workbook, in both formats.  Sheets "商品" and "Sheet2"; on "商品":
//   row 1: 商品编号 商品名称 单价 数量 日期 备注 启用
//   row 2: "1001" 螺丝钉 12.5 100 2023-05-01 (empty) TRUE
//   row 3: (empty)
//   row 4: 1002 O'Brien, "quoted" 0.1 -3 2023-05-02 13:45:10 备注文字 FALSE
//   row 5: 6901234567890 大数 1234567.891 0
// On "Sheet2": A1 "x", B3 5.
void writeSampleXlsx(const QString& path);
void writeSampleXls(const QString& path);
QList<XlsSheet> sampleSheets();

// The texts of the table's current record, field by field.
QStringList recordTexts(const platform::excel::WorkbookTable& table);

// Minimal package parts for hand-made .xlsx files.
QByteArray contentTypesXml();
QByteArray rootRelsXml();

}  // namespace fixtures
