#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <utility>
#include <vector>

// Reading Excel workbooks for the imports: the old binary format (.xls) and the Office Open
// XML format (.xlsx).  The file's content decides the reader, whatever its extension says.
//
// A cell reads as one of:
//   - a null QVariant            an empty cell
//   - CellError                  an error value (#N/A, #DIV/0! …): no number and no text, so
//                                that a failed formula never passes for an empty cell
//   - QString                    text; a date or time cell reads as its text "yyyy-MM-dd",
//                                "yyyy-MM-dd HH:mm:ss" or "HH:mm:ss"
//   - double                     a number
//   - bool                       TRUE/FALSE (the old format gives them as the numbers 1 and 0)
namespace platform::excel {

// Every failure of reading a workbook: the message is for the operator, in Chinese.
class WorkbookError : public std::runtime_error {
 public:
  enum class Kind {
    Missing,        // the file does not exist
    NotWorkbook,    // the file is not an Excel workbook
    Encrypted,      // protected by a password
    Damaged,        // a workbook whose content cannot be read
    TooLarge,       // beyond what an import reads
    NoSheet,        // a workbook without worksheets
    MissingSheet,   // the statement names a sheet the workbook lacks
    MissingColumn,  // a column looked up by its title is not in the title row
    BadStatement,   // a statement the reader does not understand
  };
  WorkbookError(Kind kind, const QString& message);
  Kind kind() const { return kind_; }
  const QString& message() const { return message_; }

 private:
  Kind kind_;
  QString message_;
};

// A cell holding one of Excel's error values, by the text Excel shows ("#N/A").
struct CellError {
  QString text;
};

// The text of a cell as the imports read it: "" for empty, numbers in their general form
// (15 significant digits, "12" not "12.0"), TRUE/FALSE as "True"/"False", an error value as
// Excel shows it ("#N/A").
QString cellText(const QVariant& cell);
// The error value a cell's text shows ("#DIV/0!"), "" for any other text.  The imports read
// cells as texts: this is how they tell a failed formula from a figure or a name.
QString errorValue(const QString& text);
// The first of a row's cell texts that shows an error value, "" when none does.
QString firstErrorValue(const QStringList& texts);
// What an import says of a row holding an error cell ("单元格为错误值#N/A").
QString errorCellMessage(const QString& error);

// The cells of one worksheet, kept sparse: only cells that hold something are stored.
struct SheetData {
  // One stored cell, 16 bytes: a sheet may hold millions, and its memory is the cost of
  // reading it.  Texts are kept once, in the workbook's shared strings or in `texts`.
  struct Cell {
    enum class Kind : quint8 { Number, Bool, Shared, Text, Error };
    int column;  // 0-based
    Kind kind;
    union {
      double number;  // Number, Bool (0 or 1)
      qint64 text;    // Shared: index into `shared`; Text, Error: index into `texts`
    };
  };
  // A row's cells by column.  The rows' cells live in one arena of the sheet: a sheet of a
  // hundred thousand rows is a few large allocations, not one per row.
  using Row = std::pmr::vector<Cell>;

  QString name;
  std::shared_ptr<const QStringList> shared;  // the workbook's shared strings the cells name
  std::vector<QString> texts;
  std::shared_ptr<std::pmr::memory_resource> arena;  // before `rows`: outlives them
  std::vector<Row> rows;  // index = 0-based sheet row; ends with the last row holding a cell

  QVariant value(const Cell& c) const;
  QVariant cell(int row, int column) const;
  int rowCount() const { return int(rows.size()); }
  // One past the last column that holds a cell in any row.
  int columnCount() const;
};

class WorkbookBackend;

class Workbook {
 public:
  enum class Format { Xls, Xlsx };

  // Opens a workbook; throws WorkbookError when it is missing, not a workbook, protected by a
  // password or damaged.  Worksheets are read when first asked for.
  static std::shared_ptr<Workbook> open(const QString& path);
  ~Workbook();

  const QString& path() const { return path_; }
  Format format() const { return format_; }

  // The worksheets in workbook order (chart sheets are not listed).
  QStringList sheetNames() const;
  // The worksheets as tables: the sheet name followed by "$" ("Sheet1$").
  QStringList tableNames() const;

  // A worksheet by position, or by its name or table name ("Sheet1" or "Sheet1$", letter case
  // ignored).  Throws MissingSheet for an unknown name, Damaged when it cannot be read.
  std::shared_ptr<const SheetData> sheet(int index);
  std::shared_ptr<const SheetData> sheet(const QString& nameOrTable);

 private:
  Workbook() = default;
  QString path_;
  Format format_ = Format::Xlsx;
  std::unique_ptr<WorkbookBackend> backend_;
  QStringList names_;
  std::vector<std::shared_ptr<const SheetData>> loaded_;
};

// Limits that keep a hostile or broken file from exhausting the machine.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr qint64 kMaxSheetCells = 5'000'000;
// What a package may inflate to, all parts together: a small file cannot unfold into more.
inline constexpr qint64 kMaxPackageBytes = 128LL * 1024 * 1024;
// Shared strings and the characters of all strings of a workbook.
inline constexpr qint64 kMaxWorkbookStrings = 1'000'000;
inline constexpr qint64 kMaxWorkbookCharacters = 32LL * 1024 * 1024;
// Characters between two pieces of markup in a part: a cell holds 32,767 at most, so a far
// longer run is no cell of a workbook.
inline constexpr qint64 kMaxTextRunBytes = 4LL * 1024 * 1024;

}  // namespace platform::excel

Q_DECLARE_METATYPE(platform::excel::CellError)
