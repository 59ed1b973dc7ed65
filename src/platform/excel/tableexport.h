#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

// Writing a table (a grid's visible rows and columns) to an .xlsx workbook or a .csv file.
// Numbers are written as numbers with the column's number format, texts (dates included,
// as they are stored) as texts, and the captions form the first row.  Columns of a banded
// grid carry their band's caption: the workbook shows the bands as a first row of merged
// cells above the captions, the .csv heads each column "band caption".  The file appears only
// when it was written completely: a failure or a cancelled export leaves any earlier file
// with that name untouched.
namespace platform::excel {

class ExportError : public std::runtime_error {
 public:
  explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

struct ExportColumn {
  QString caption;
  // The display pattern of the column ("#,0.00;-#,0.00"); numbers take the equivalent
  // spreadsheet format.  Empty: the general format.
  QString displayFormat = {};
  bool numeric = false;  // numeric texts are written as numbers
  int widthPixels = 80;
  QString band = {};  // the caption of the band above the column ("" none)
};

class ExportRows {
 public:
  virtual ~ExportRows() = default;
  virtual int rowCount() const = 0;
  virtual QVariant value(int row, int column) const = 0;
};

// Called every few hundred rows with the rows written and the total; returning false
// cancels the export.
using ExportProgress = std::function<bool(int done, int total)>;

enum class ExportFormat { Xlsx, Csv };
// The format a file name asks for: ".csv" (any case) gives Csv, anything else Xlsx.
ExportFormat exportFormatFor(const QString& path);

// Each returns true when the file was written, false when the progress callback cancelled;
// throws ExportError when the file cannot be written.
bool exportXlsx(const QString& path, const QList<ExportColumn>& columns, const ExportRows& rows,
                const ExportProgress& progress = {}, const QString& sheetName = QStringLiteral("Sheet1"));
// UTF-8 with a byte-order mark (so spreadsheet programs read Chinese right), comma
// separated, CRLF line ends; numbers with "." and no grouping.  A text beginning with "=",
// "+", "-", "@", a tab or a carriage return gets a leading apostrophe, so that a spreadsheet
// opens it as text and never runs it as a formula; numbers (a numeric column's, negative
// ones too) are written as they are.
bool exportCsv(const QString& path, const QList<ExportColumn>& columns, const ExportRows& rows,
               const ExportProgress& progress = {});

}  // namespace platform::excel
