/*
 * Opens Excel files for import and holds the tools their readers share. Workbook::open tells the
 * format by the first bytes, hands the path to the matching backend and keeps the sheet names;
 * sheet() reads a sheet on first request and caches it. SheetBuilder gathers cells in any order,
 * and its take() leaves each row sorted by column without repeats, which the lookups in SheetData
 * depend on. TextBudget and the cell count stop oversized files with a WorkbookError, whose
 * message is meant for the operator.
 */
#include "platform/excel/workbook.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "platform/excel/backend.h"
#include "platform/grid/numberformat.h"

namespace platform::excel {

WorkbookError::WorkbookError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

QString damagedMessage() { return QStringLiteral("导入文件已损坏，不能进行导入操作！"); }
void damaged() { throw WorkbookError(WorkbookError::Kind::Damaged, damagedMessage()); }
QString notWorkbookMessage() { return QStringLiteral("导入文件不是Excel文件，不能进行导入操作！"); }
QString encryptedMessage() { return QStringLiteral("导入文件设置了密码，请在Excel中取消密码后再进行导入操作！"); }
QString tooLargeMessage() { return QStringLiteral("导入文件的数据太多，不能进行导入操作！"); }
QString textTooLargeMessage() {
  return QStringLiteral("导入文件中的文字太多（超过100万段或3200万个字符），不能进行导入操作！");
}
QString packageTooLargeMessage() {
  return QStringLiteral("导入文件解压后超过128MB，不能进行导入操作！请把数据分成几个文件后再导入。");
}

void TextBudget::addString(qint64 characters) {
  // Counted before the test, so exactly kMaxWorkbookStrings strings pass and the next one throws.
  // The characters are then charged to their own limit.
  if (++strings_ > kMaxWorkbookStrings) throw WorkbookError(WorkbookError::Kind::TooLarge, textTooLargeMessage());
  addCharacters(characters);
}

void TextBudget::addCharacters(qint64 characters) {
  characters_ += characters;
  if (characters_ > kMaxWorkbookCharacters) throw WorkbookError(WorkbookError::Kind::TooLarge, textTooLargeMessage());
}

QString cellText(const QVariant& cell) {
  if (cell.isNull()) return QString();
  // The type id of CellError is assigned at run time, so it cannot be a case label and is tested
  // ahead of the switch.
  if (cell.typeId() == qMetaTypeId<CellError>()) return cell.value<CellError>().text;
  switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return platform::grid::generalNumberText(cell.toDouble());
    case QMetaType::Bool:
      return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return cell.toString();
  }
}

QString errorValue(const QString& text) {
  // Excel's error values, the newer ones of dynamic arrays and data types included.
  static const QStringList errors = {
      QStringLiteral("#NULL!"),  QStringLiteral("#DIV/0!"), QStringLiteral("#VALUE!"),   QStringLiteral("#REF!"),
      QStringLiteral("#NAME?"),  QStringLiteral("#NUM!"),   QStringLiteral("#N/A"),      QStringLiteral("#GETTING_DATA"),
      QStringLiteral("#SPILL!"), QStringLiteral("#CALC!"),  QStringLiteral("#FIELD!"),   QStringLiteral("#BLOCKED!"),
      QStringLiteral("#BUSY!"),  QStringLiteral("#CONNECT!"), QStringLiteral("#UNKNOWN!"), QStringLiteral("#PYTHON!")};
  // The whole text must match, apart from outer spaces and case, and the result is the spelling of
  // the list: " #n/a " gives "#N/A", while "#N/A x" gives nothing.
  const QString t = text.trimmed();
  if (!t.startsWith(QLatin1Char('#'))) return {};
  for (const QString& e : errors)
    if (t.compare(e, Qt::CaseInsensitive) == 0) return e;
  return {};
}

QString firstErrorValue(const QStringList& texts) {
  for (const QString& t : texts) {
    const QString e = errorValue(t);
    if (!e.isEmpty()) return e;
  }
  return {};
}

QString errorCellMessage(const QString& error) { return QStringLiteral("单元格为错误值") + error; }

// ---------------------------------------------------------------------------
QVariant SheetData::value(const Cell& c) const {
  // A cell's text member is an index, not a string: into shared for Shared, into texts for Text
  // and Error. Booleans live in number as 0 or 1.
  switch (c.kind) {
    case Cell::Kind::Number: return c.number;
    case Cell::Kind::Bool: return c.number != 0;
    case Cell::Kind::Shared: return shared->at(qsizetype(c.text));
    case Cell::Kind::Text: return texts[size_t(c.text)];
    case Cell::Kind::Error: return QVariant::fromValue(CellError{texts[size_t(c.text)]});
  }
  return QVariant();
}

// Rows hold just the cells that have a value, so the column is found by binary search, which needs
// them in column order. With cells in columns 0 and 3, asking for 2 stops at 3 and gives a null
// value, as does a row outside the sheet.
QVariant SheetData::cell(int row, int column) const {
  if (row < 0 || row >= int(rows.size())) return QVariant();
  const Row& r = rows[size_t(row)];
  auto it = std::lower_bound(r.begin(), r.end(), column, [](const Cell& c, int col) { return c.column < col; });
  return (it != r.end() && it->column == column) ? value(*it) : QVariant();
}

int SheetData::columnCount() const {
  int n = 0;
  // The last cell of a sorted row is its rightmost: cells in columns 0 and 4 give a count of 5. A
  // sheet without cells gives 0.
  for (const Row& r : rows)
    if (!r.empty()) n = std::max(n, r.back().column + 1);
  return n;
}

namespace {

// The blocks of the sheets' cell arenas.  The large ones are mapped on 2 MiB boundaries and
// offered to the kernel for huge pages: filling a sheet of millions of cells then takes a
// handful of page faults instead of one per 4 KiB, which costs more than reading the cells.
class LargeBlocks : public std::pmr::memory_resource {
  static constexpr size_t kHuge = size_t(2) << 20;
  // Rounds up to whole 2 MiB blocks, 3 MiB to 4 MiB. Allocation and release both go through it, so
  // they agree on the size of the mapping.
  static size_t mapped(size_t bytes) { return (bytes + kHuge - 1) / kHuge * kHuge; }

  void* do_allocate(size_t bytes, size_t alignment) override {
#ifdef __linux__
    // do_deallocate must test exactly the same condition, or a mapped block would be handed to
    // operator delete.
    if (bytes >= kHuge && alignment <= kHuge) {
      const size_t size = mapped(bytes);
      // mmap promises page alignment only, so 2 MiB more than needed are mapped and the ends given
      // back. For 3 MiB, 6 MiB are mapped; if they start 0.5 MiB past a boundary, 1.5 MiB go at
      // the front and 0.5 MiB at the back, leaving 4 MiB aligned.
      void* raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (raw == MAP_FAILED) throw std::bad_alloc();
      const auto start = reinterpret_cast<uintptr_t>(raw);
      const uintptr_t aligned = (start + kHuge - 1) / kHuge * kHuge;
      if (aligned > start) munmap(raw, aligned - start);
      if (const size_t tail = start + size + kHuge - (aligned + size)) munmap(reinterpret_cast<void*>(aligned + size), tail);
      madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint: refused, small pages serve
      return reinterpret_cast<void*>(aligned);
    }
#endif
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
#ifdef __linux__
    if (bytes >= kHuge && alignment <= kHuge) {
      munmap(p, mapped(bytes));
      return;
    }
#endif
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  // Blocks may be released only through the object that gave them, so equality is identity.
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

std::shared_ptr<std::pmr::memory_resource> newArena() {
  // Static because the arenas keep a plain pointer to it and may live on inside sheets long after
  // their builder. A monotonic arena frees nothing until it is destroyed, and then everything at
  // once.
  static LargeBlocks blocks;
  return std::make_shared<std::pmr::monotonic_buffer_resource>(size_t(64) << 10, &blocks);
}

}  // namespace

SheetBuilder::SheetBuilder() : arena_(newArena()) {}

SheetData::Cell& SheetBuilder::place(int row, int column) {
  // Repeated cells count here too, even though take() later keeps one of them.
  if (++cells_ > kMaxSheetCells) throw WorkbookError(WorkbookError::Kind::TooLarge, tooLargeMessage());
  // Skipped rows are created empty, so the index in rows_ is the row number: with two rows
  // present, a cell in row 5 adds rows 2 to 5. Each row takes its memory from the arena.
  if (row >= int(rows_.size())) {
    // A new row is given the room the previous one took: rows of a table are alike.
    const size_t hint = rows_.empty() ? 0 : rows_.back().size();
    while (int(rows_.size()) <= row) rows_.emplace_back(arena_.get());
    rows_.back().reserve(hint);
  }
  // A row is marked when the new column is not beyond the last one. An equal column counts as
  // well, because take() has to settle the repeat.
  SheetData::Row& r = rows_[size_t(row)];
  // Cells come in order in every file a program wrote; anything else is sorted once at the end.
  if (!r.empty() && r.back().column >= column) unsorted_.push_back(row);
  // The reference holds until the row grows again, so callers fill in the cell at once.
  SheetData::Cell& c = r.emplace_back();
  c.column = column;
  return c;
}

void SheetBuilder::add(int row, int column, const QVariant& value) {
  // Null values and, further down, empty texts return before place(), so they neither take up a
  // cell nor count against the limit.
  if (value.isNull()) return;
  if (value.typeId() == qMetaTypeId<CellError>()) {
    addError(row, column, value.value<CellError>().text);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      addNumber(row, column, value.toDouble());
      return;
    case QMetaType::Bool: {
      SheetData::Cell& c = place(row, column);
      c.kind = SheetData::Cell::Kind::Bool;
      c.number = value.toBool() ? 1 : 0;
      return;
    }
    default: {
      QString text = value.toString();
      if (text.isEmpty()) return;
      SheetData::Cell& c = place(row, column);
      c.kind = SheetData::Cell::Kind::Text;
      // The index is the size before the push, so the first text gets 0.
      c.text = qint64(texts_.size());
      texts_.push_back(std::move(text));
    }
  }
}

void SheetBuilder::addNumber(int row, int column, double value) {
  SheetData::Cell& c = place(row, column);
  c.kind = SheetData::Cell::Kind::Number;
  c.number = value;
}

void SheetBuilder::addError(int row, int column, const QString& error) {
  // An error value the list does not know is still an error: it reads as the generic one.
  QString text = errorValue(error);
  if (text.isEmpty()) text = QStringLiteral("#VALUE!");
  SheetData::Cell& c = place(row, column);
  c.kind = SheetData::Cell::Kind::Error;
  c.text = qint64(texts_.size());
  texts_.push_back(std::move(text));
}

void SheetBuilder::addShared(int row, int column, const std::shared_ptr<const QStringList>& strings, qsizetype index) {
  // The index must lie within the list; at() does not turn a wrong one into an error the caller
  // could catch.
  if (strings->at(index).isEmpty()) return;
  // The sheet keeps one list, and its cells store just the index, so they must all refer to that
  // same list. Comparing first spares the reference count an update for every cell.
  if (shared_ != strings) shared_ = strings;
  SheetData::Cell& c = place(row, column);
  c.kind = SheetData::Cell::Kind::Shared;
  c.text = index;
}

SheetData SheetBuilder::take(const QString& name) {
  // A row is marked once per misplaced cell; sorting and removing repeats makes the loop below
  // handle it a single time.
  std::sort(unsorted_.begin(), unsorted_.end());
  unsorted_.erase(std::unique(unsorted_.begin(), unsorted_.end()), unsorted_.end());
  for (int row : unsorted_) {
    SheetData::Row& r = rows_[size_t(row)];
    // Stability is what lets the later cell win: columns 3 (a), 1, 3 (b) become 1, 3 (a), 3 (b),
    // and the merge below then replaces a by b.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.column < b.column; });
    // A repeated cell: the later one wins.
    SheetData::Row kept(arena_.get());
    for (const auto& c : r) {
      if (!kept.empty() && kept.back().column == c.column)
        kept.back() = c;
      else
        kept.push_back(c);
    }
    // Both rows use the same arena, so the move takes over the buffer instead of copying the
    // cells.
    r = std::move(kept);
  }
  SheetData sheet;
  sheet.name = name;
  sheet.shared = std::move(shared_);
  sheet.texts = std::move(texts_);
  // The cells lie in the arena's memory, so the sheet must share its ownership for as long as it
  // holds the rows.
  sheet.arena = arena_;
  sheet.rows = std::move(rows_);
  rows_.clear();
  texts_.clear();
  unsorted_.clear();
  cells_ = 0;
  // A fresh arena lets the builder start another sheet whose memory does not depend on the one
  // handed out.
  arena_ = newArena();
  return sheet;
}

namespace {

// "yyyy-MM-dd" and "HH:mm:ss" written digit by digit: a sheet may hold a date in every row,
// and the general formatter costs more than reading the cell.
void putDigits(char16_t*& out, int value, int width) {
  // Fills from the right and pads with zeros: 7 in width 2 gives "07". A value with more digits
  // would lose its leading ones, so callers keep to the range. The pointer then moves past the
  // digits.
  for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = char16_t(u'0' + value % 10);
  out += width;
}
void putDate(char16_t*& out, const QDate& d) {
  putDigits(out, d.year(), 4);
  *out++ = u'-';
  putDigits(out, d.month(), 2);
  *out++ = u'-';
  putDigits(out, d.day(), 2);
}
// Expects less than a day of seconds, which keeps the hours to two digits.
void putTime(char16_t*& out, qint64 seconds) {
  putDigits(out, int(seconds / 3600), 2);
  *out++ = u':';
  putDigits(out, int(seconds / 60 % 60), 2);
  *out++ = u':';
  putDigits(out, int(seconds % 60), 2);
}
QString timeText(qint64 seconds) {
  char16_t buf[8];
  char16_t* out = buf;
  putTime(out, seconds);
  return QString(reinterpret_cast<const QChar*>(buf), 8);
}

}  // namespace

QString serialDateText(double serial, bool date1904, bool timeOnly) {
  // Also turns away negative, infinite and NaN values before they are converted to integers.
  if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return QString();  // up to 9999-12-31
  double day = std::floor(serial);
  // The fraction is rounded to whole seconds: 0.5 gives 43200, noon.
  qint64 seconds = qint64(std::llround((serial - day) * 86400.0));
  // Rounding can reach a full day: 44927.999999 gives 86400 seconds and becomes day 44928 at
  // midnight, shown as a date alone. Without the carry the time would read 24:00:00.
  if (seconds >= 86400) {
    day += 1;
    seconds -= 86400;
  }
  // A pure time at midnight still shows as "00:00:00". From day 1 on, the date is shown even when
  // timeOnly is set.
  if (timeOnly && day == 0) return timeText(seconds);
  QDate date;
  if (date1904) {
    date = QDate(1904, 1, 1).addDays(qint64(day));
  } else {
    // Day 1 is 1900-01-01; day 60 is the 29th of February 1900 that never was, so the days
    // before it are one off from the plain count since 1899-12-30.
    if (day < 1) return seconds ? timeText(seconds) : QString();
    // Days 59 and 60 therefore both give 1900-02-28, and 61 gives 1900-03-01.
    date = day < 60 ? QDate(1899, 12, 31).addDays(qint64(day)) : QDate(1899, 12, 30).addDays(qint64(day));
  }
  // Needed after the first range test because the carry above or the later 1904 start can push a
  // serial past the year 9999, which would not fit four digits.
  if (!date.isValid() || date.year() > 9999) return QString();
  // Room for the longest form: 10 characters of date, a space and 8 of time.
  char16_t buf[19];
  char16_t* out = buf;
  putDate(out, date);
  if (seconds != 0) {
    *out++ = u' ';
    putTime(out, seconds);
  }
  return QString(reinterpret_cast<const QChar*>(buf), out - buf);
}

DateKind builtinDateKind(int id) {
  // Number 22 shows a date with a time and counts as Date.
  if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
    return DateKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) return DateKind::Time;
  return DateKind::None;
}

DateKind customDateKind(const QString& code) {
  // Only the first section matters for positive values.  "General" and scientific formats
  // ("0.00E+00") hold letters that are no date parts.
  if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return DateKind::None;
  bool date = false, time = false;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code.at(i);
    if (c == QLatin1Char('"')) {
      // Quoted text is skipped, so the d in 0"kg dry" makes no date. An unclosed quote ends the
      // scan with what was found so far.
      const int end = code.indexOf(QLatin1Char('"'), i + 1);
      if (end < 0) break;
      i = end;
      continue;
    }
    // Each of these takes the following character as a literal, a width or a fill, so that
    // character is no date part.
    if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('[')) {
      const int end = code.indexOf(QLatin1Char(']'), i + 1);
      if (end < 0) break;
      // Brackets with hours, minutes or seconds, such as [h]:mm, show elapsed time. Other
      // contents, such as the color in [Red]0.00, are passed over with their letters.
      const QString inner = code.mid(i + 1, end - i - 1).toLower();
      if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m") ||
          inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
        time = true;
      i = end;
      continue;
    }
    if (c == QLatin1Char(';')) break;
    const QChar l = c.toLower();
    if (l == QLatin1Char('y') || l == QLatin1Char('d')) date = true;
    if (l == QLatin1Char('h') || l == QLatin1Char('s')) time = true;
    if (l == QLatin1Char('m')) date = true;  // months, or minutes beside hours
  }
  // An m marks a date even when it means minutes; this corrects it when there is a time letter but
  // no year or day. So "h:mm" and "mm:ss" give Time, "yyyy-mm-dd hh:mm" gives Date, and a lone
  // "mm" stays a Date.
  if (time && !code.contains(QLatin1Char('y'), Qt::CaseInsensitive) && !code.contains(QLatin1Char('d'), Qt::CaseInsensitive))
    return DateKind::Time;
  if (date || time) return DateKind::Date;
  return DateKind::None;
}

// ---------------------------------------------------------------------------
namespace {

quint32 le32(const QByteArray& b, qint64 at) {
  // A read outside the data gives all ones instead of failing. Callers take that as the end of a
  // chain, as le16's value falls outside the sector shifts and name lengths they accept.
  if (at < 0 || at + 4 > b.size()) return 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint16 le16(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 2 > b.size()) return 0xFFFF;
  const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
  return quint16(p[0] | (p[1] << 8));
}

// The names of the streams of a compound file (the container of the old binary formats and
// of password-protected Office files).  Best effort: an unreadable directory gives none.
QStringList compoundStreamNames(QFile& file) {
  QStringList names;
  const QByteArray header = file.read(512);
  if (header.size() < 512) return names;
  const int shift = le16(header, 0x1E);
  // The sector size is stored as a power of two; 512 and 4096 bytes are accepted.
  if (shift != 9 && shift != 12) return names;
  const qint64 sectorSize = qint64(1) << shift;
  const quint32 numFat = le32(header, 0x2C);
  quint32 dirSector = le32(header, 0x30);
  QList<quint32> fatSectors;
  // The header has room for 109 allocation table sectors. A chain that leads beyond them ends in
  // nextSector, and the names found until then are returned.
  for (quint32 i = 0; i < std::min<quint32>(numFat, 109); ++i) fatSectors << le32(header, 0x4C + 4 * i);
  auto readSector = [&](quint32 s) -> QByteArray {
    // Numbers from here up are markers such as free or end of chain, not sectors.
    if (s >= 0xFFFFFFFAu) return {};
    // The header takes the place of one sector, hence the plus one: with 512-byte sectors, sector
    // 3 begins at byte 2048.
    if (!file.seek((qint64(s) + 1) * sectorSize)) return {};
    return file.read(sectorSize);
  };
  auto nextSector = [&](quint32 s) -> quint32 {
    // The allocation table holds the next sector number in 4 bytes per sector, 128 entries in 512
    // bytes. Sector 300 is entry 44 of the third table sector.
    const quint32 perSector = quint32(sectorSize / 4);
    const quint32 fatIndex = s / perSector;
    if (fatIndex >= quint32(fatSectors.size())) return 0xFFFFFFFEu;
    const QByteArray fat = readSector(fatSectors[int(fatIndex)]);
    return le32(fat, qint64(s % perSector) * 4);
  };
  // Follow the directory chain; a bounded walk, so a looping chain cannot hang.
  for (int guard = 0; guard < 4096 && dirSector < 0xFFFFFFFAu; ++guard) {
    const QByteArray dir = readSector(dirSector);
    if (dir.size() < sectorSize) break;
    for (qint64 off = 0; off + 128 <= dir.size(); off += 128) {
      // A directory entry has 128 bytes: the UTF-16 name first, its length in bytes with the
      // closing null at 0x40. "Book" is stored with length 10, and 10 / 2 - 1 gives its 4
      // characters. Unused entries have length 0 and are skipped.
      const int len = le16(dir, off + 0x40);
      if (len < 2 || len > 64) continue;
      names << QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + off), len / 2 - 1);
    }
    dirSector = nextSector(dirSector);
  }
  return names;
}

}  // namespace

Workbook::~Workbook() = default;

std::shared_ptr<Workbook> Workbook::open(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    throw WorkbookError(WorkbookError::Kind::Missing, QStringLiteral("导入文件不存在，请重新选择！"));
  if (!info.isFile()) throw WorkbookError(WorkbookError::Kind::NotWorkbook, notWorkbookMessage());
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw WorkbookError(WorkbookError::Kind::Missing, QStringLiteral("导入文件不能打开，请先关闭正在使用它的程序！"));
  // The first bytes decide and the extension plays no part, so a zip package named .xls opens as
  // Xlsx.
  const QByteArray magic = file.read(8);
  std::shared_ptr<Workbook> book(new Workbook);
  book->path_ = path;
  static const QByteArray kZip("PK\x03\x04", 4);
  static const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (magic.startsWith(kZip)) {
    book->format_ = Format::Xlsx;
    book->backend_ = openXlsx(path);
  } else if (magic == kCompound) {
    // Eight bytes have been read already, and compoundStreamNames expects to start at the header.
    file.seek(0);
    const QStringList streams = compoundStreamNames(file);
    file.close();
    // A password-protected .xlsx is a compound file with these streams, so it is recognized here
    // before the .xls reader sees it.
    if (streams.contains(QStringLiteral("EncryptedPackage")) || streams.contains(QStringLiteral("EncryptionInfo")))
      throw WorkbookError(WorkbookError::Kind::Encrypted, encryptedMessage());
    book->format_ = Format::Xls;
    book->backend_ = openXls(path);
  } else {
    throw WorkbookError(WorkbookError::Kind::NotWorkbook, notWorkbookMessage());
  }
  book->names_ = book->backend_->sheetNames();
  if (book->names_.isEmpty())
    throw WorkbookError(WorkbookError::Kind::NoSheet, QStringLiteral("导入文件中没有工作表，不能进行导入操作！"));
  // One empty slot per sheet, filled when the sheet is first asked for.
  book->loaded_.resize(size_t(book->names_.size()));
  return book;
}

QStringList Workbook::sheetNames() const { return names_; }

QStringList Workbook::tableNames() const {
  QStringList out;
  // "Sheet1" becomes "Sheet1$", a form that sheet() accepts as well.
  for (const QString& n : names_) out << n + QLatin1Char('$');
  return out;
}

std::shared_ptr<const SheetData> Workbook::sheet(int index) {
  if (index < 0 || index >= names_.size())
    throw WorkbookError(WorkbookError::Kind::MissingSheet, QStringLiteral("导入文件中没有第") + QString::number(index + 1) +
                                                               QStringLiteral("个工作表，不能进行导入操作！"));
  auto& slot = loaded_[size_t(index)];
  // If reading throws, the slot stays empty and the next call tries again. Afterwards callers
  // share one unchangeable sheet, which stays alive as long as they hold it.
  if (!slot) {
    SheetData data = backend_->readSheet(index);
    data.name = names_.at(index);
    slot = std::make_shared<const SheetData>(std::move(data));
  }
  return slot;
}

std::shared_ptr<const SheetData> Workbook::sheet(const QString& nameOrTable) {
  QString name = nameOrTable.trimmed();
  // Table names may come quoted ('My Sheet$') the way some drivers list them.
  if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\''))) name = name.mid(1, name.size() - 2);
  // The first pass looks for an exact match in all sheets before the second ignores case, so an
  // exact name further back beats a looser match in front. Both accept the name with or without
  // the "$".
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < names_.size(); ++i) {
      const QString& n = names_.at(i);
      const bool hit = pass == 0 ? (n == name || n + QLatin1Char('$') == name)
                                 : (n.compare(name, Qt::CaseInsensitive) == 0 ||
                                    QString(n + QLatin1Char('$')).compare(name, Qt::CaseInsensitive) == 0);
      if (hit) return sheet(i);
    }
  }
  QString shown = name;
  // The message shows the sheet name without the "$" of the table form.
  if (shown.endsWith(QLatin1Char('$'))) shown.chop(1);
  throw WorkbookError(WorkbookError::Kind::MissingSheet,
                      QStringLiteral("导入文件中没有工作表“") + shown + QStringLiteral("”，不能进行导入操作！"));
}

}  // namespace platform::excel
