// The reader of the old binary workbook format (BIFF8 in a compound file), our own.
//
// The walk that checks a record is the walk that reads it: every length, offset and count is
// taken from the file only after it is known to fit where it stands, so what was checked is
// exactly what is read.  Nothing is allocated by a size the file states: cells go to the
// bounded SheetBuilder, strings through the workbook's TextBudget, dates through
// serialDateText (capped at 9999-12-31), so a hostile file ends in a refusal, quickly and in
// bounded memory.  (A general-purpose library used earlier trusted what the file said:
// sizes for its cell arrays, dates counted day by day, a second copy of the stream choice;
// a check in front of it could never be proved to mirror it.)
#include <QFile>
#include <QHash>
#include <cmath>
#include <cstring>

#include "platform/excel/backend.h"

namespace platform::excel {

namespace {


QString excel95Message() {
  return QStringLiteral("导入文件是Excel 95或更早版本的格式，请在Excel中另存为.xlsx文件后再导入！");
}

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr qint64 kMaxXlsBytes = 256LL * 1024 * 1024;

quint32 u32(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 4 > b.size()) damaged();
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uchar(b.at(at + i));
  return v;
}
quint16 u16(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 2 > b.size()) damaged();
  return quint16(uchar(b.at(at)) | (uchar(b.at(at + 1)) << 8));
}
double f64(const QByteArray& b, qint64 at) {
  if (at < 0 || at + 8 > b.size()) damaged();
  quint64 bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | uchar(b.at(at + i));
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The compound file, enough of it to read one stream.
class Compound {
 public:
  explicit Compound(QByteArray file) : f_(std::move(file)) {
    if (f_.size() < 512) damaged();
    const int shift = u16(f_, 0x1E);
    if (shift != 9 && shift != 12) damaged();
    sector_ = qint64(1) << shift;
    const int miniShift = u16(f_, 0x20);
    if (miniShift != 6) damaged();
    mini_ = 64;
    cutoff_ = u32(f_, 0x38);
    const qint64 sectors = (f_.size() + sector_ - 1) / sector_;
    // The FAT sectors: 109 in the header, the rest in the DIFAT chain.
    const quint32 numFat = u32(f_, 0x2C);
    if (numFat > quint32(sectors)) damaged();
    for (quint32 i = 0; i < numFat && i < 109; ++i) fatSectors_ << u32(f_, 0x4C + 4 * qint64(i));
    quint32 difat = u32(f_, 0x44);
    for (int guard = 0; quint32(fatSectors_.size()) < numFat; ++guard) {
      if (difat >= 0xFFFFFFFAu || guard > sectors) damaged();
      const qint64 base = offset(difat);
      const int per = int(sector_ / 4) - 1;
      for (int i = 0; i < per && quint32(fatSectors_.size()) < numFat; ++i) fatSectors_ << u32(f_, base + 4 * i);
      difat = u32(f_, base + 4 * per);
    }
    entriesPerFat_ = quint32(sector_ / 4);
    // Directory entries.
    const QByteArray dir = chain(u32(f_, 0x30), -1);
    for (qint64 off = 0; off + 128 <= dir.size(); off += 128) {
      Entry e;
      // Every entry must be sound, used or not: readers convert every name by its length.
      const int len = u16(dir, off + 0x40);
      e.type = uchar(dir.at(off + 0x42));
      if (len > 64 || len % 2 != 0 || (len == 0 && e.type != 0) || e.type > 5 || e.type == 3 || e.type == 4) damaged();
      if (len >= 2)
        e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + off), len / 2 - 1);
      e.left = u32(dir, off + 0x44);
      e.right = u32(dir, off + 0x48);
      e.child = u32(dir, off + 0x4C);
      e.start = u32(dir, off + 0x74);
      e.size = u32(dir, off + 0x78);
      if (e.type != 0 && (qint64(e.size) > f_.size() || u32(dir, off + 0x7C) != 0)) damaged();
      entries_ << e;
    }
    if (entries_.isEmpty() || entries_.first().type != 5) damaged();
  }

  // A stream of the root storage by name (letter case ignored, as the format compares
  // names); nothing when there is none.  Two streams of the same name make the file
  // ambiguous, so it is refused.  Streams below the cut-off live in the mini stream.
  std::optional<QByteArray> stream(const QString& name) {
    const Entry* found = nullptr;
    for (int i : rootChildren()) {
      const Entry& e = entries_.at(i);
      if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0) continue;
      if (found) damaged();
      found = &e;
    }
    if (!found) return std::nullopt;
    if (found->size < cutoff_) return miniStream(found->start, found->size);
    return chain(found->start, found->size);
  }

 private:
  struct Entry {
    QString name;
    int type = 0;
    quint32 left = 0, right = 0, child = 0;  // the directory's tree of siblings
    quint32 start = 0;
    quint32 size = 0;
  };

  // The entries directly inside the root storage: its child's tree of siblings.  A link out
  // of range or back to an entry already met means a damaged directory.
  QList<int> rootChildren() const {
    QList<int> out;
    QList<bool> seen(entries_.size(), false);
    QList<quint32> todo{entries_.first().child};
    while (!todo.isEmpty()) {
      const quint32 id = todo.takeLast();
      if (id == 0xFFFFFFFFu) continue;
      if (id >= quint32(entries_.size()) || id == 0 || seen.at(int(id))) damaged();
      seen[int(id)] = true;
      out << int(id);
      todo << entries_.at(int(id)).left << entries_.at(int(id)).right;
    }
    return out;
  }

  qint64 offset(quint32 s) const {
    const qint64 at = (qint64(s) + 1) * sector_;
    if (at >= f_.size()) damaged();
    return at;
  }

  quint32 next(quint32 s) const {
    const quint32 fatIndex = s / entriesPerFat_;
    if (fatIndex >= quint32(fatSectors_.size())) damaged();
    return u32(f_, offset(fatSectors_[int(fatIndex)]) + 4 * qint64(s % entriesPerFat_));
  }

  // The bytes of a sector chain; `size` < 0 reads the whole chain.
  QByteArray chain(quint32 start, qint64 size) const {
    QByteArray out;
    const qint64 limit = f_.size() / sector_ + 1;
    quint32 s = start;
    for (qint64 n = 0; s != kEndOfChain; ++n) {
      if (n > limit || s >= 0xFFFFFFFAu) damaged();  // a loop or a broken link
      out += f_.mid(offset(s), sector_);
      if (size >= 0 && out.size() >= size) break;
      s = next(s);
    }
    if (size >= 0) {
      if (out.size() < size) damaged();
      out.truncate(size);
    }
    return out;
  }

  QByteArray miniStream(quint32 start, quint32 size) {
    if (!miniLoaded_) {
      miniContainer_ = chain(entries_.first().start, -1);
      const quint32 first = u32(f_, 0x3C);
      miniFat_ = first == kEndOfChain ? QByteArray() : chain(first, -1);
      miniLoaded_ = true;
    }
    QByteArray out;
    const qint64 limit = miniContainer_.size() / mini_ + 1;
    quint32 s = start;
    for (qint64 n = 0; out.size() < qint64(size); ++n) {
      if (n > limit || s >= 0xFFFFFFFAu) damaged();
      const qint64 at = qint64(s) * mini_;
      if (at + mini_ > miniContainer_.size()) damaged();
      out += miniContainer_.mid(at, mini_);
      s = u32(miniFat_, 4 * qint64(s));
    }
    out.truncate(size);
    return out;
  }

  QByteArray f_;
  qint64 sector_ = 512;
  qint64 mini_ = 64;
  quint32 cutoff_ = 4096;
  quint32 entriesPerFat_ = 128;
  QList<quint32> fatSectors_;
  QList<Entry> entries_;
  bool miniLoaded_ = false;
  QByteArray miniContainer_;
  QByteArray miniFat_;
};

// A record with the CONTINUE records after it, read as one run of bytes that knows where
// each piece began (strings switch their character width at those places).
class Logical {
 public:
  Logical(const QByteArray& stream, qint64 at, int len) { add(stream, at, len); }
  void add(const QByteArray& stream, qint64 at, int len) {
    starts_ << bytes_.size();
    bytes_ += stream.mid(at, len);
  }
  qint64 pos = 0;
  qint64 size() const { return bytes_.size(); }
  uchar byte() {
    if (pos >= bytes_.size()) damaged();
    return uchar(bytes_.at(pos++));
  }
  quint16 word() {
    const quint16 v = u16(bytes_, pos);
    pos += 2;
    return v;
  }
  quint32 dword() {
    const quint32 v = u32(bytes_, pos);
    pos += 4;
    return v;
  }
  void skip(qint64 n) {
    if (n < 0 || pos + n > bytes_.size()) damaged();
    pos += n;
  }
  // A whole string: length, flags, characters (a piece boundary inside them brings a fresh
  // flag byte), rich-text runs and phonetic data.  The characters are checked against the
  // bytes before any room is taken for them.
  QString string(bool longLength) {
    const quint32 cch = longLength ? word() : byte();
    const uchar flags = byte();
    const quint16 runs = (flags & 0x08) ? word() : 0;
    const quint32 ext = (flags & 0x04) ? dword() : 0;
    if (qint64(cch) > bytes_.size() - pos) damaged();
    QString text;
    text.reserve(qsizetype(cch));
    bool wide = flags & 1;
    for (quint32 i = 0; i < cch; ++i) {
      if (pos > 0 && atPieceStart()) wide = byte() & 1;
      if (wide) {
        text.append(QChar(word()));
      } else {
        text.append(QChar(byte()));  // compressed: the high byte of UTF-16 left out
      }
    }
    skip(qint64(runs) * 4);
    skip(qint64(ext));
    return text;
  }

 private:
  bool atPieceStart() {
    while (piece_ < starts_.size() && starts_.at(piece_) < pos) ++piece_;
    return piece_ < starts_.size() && starts_.at(piece_) == pos;
  }
  QByteArray bytes_;
  QList<qint64> starts_;
  qsizetype piece_ = 0;
};

// RK: a number packed in 30 bits, an integer or the high bits of a double, maybe /100.
double rkValue(quint32 rk) {
  double v;
  if (rk & 2) {
    v = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 1) ? v / 100 : v;
}

// An error value by its code in BOOLERR and in a formula's cached result; a code the format
// does not define is still an error (the builder reads it as the generic one).
QString errorText(int code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return {};
  }
}

constexpr int kWorksheet = 0x0010;

// The workbook stream, checked record by record when opened; a worksheet's cells are read
// when first asked for, by the same rules.
class XlsBackend : public WorkbookBackend {
 public:
  explicit XlsBackend(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) damaged();
    if (file.size() > kMaxXlsBytes) throw WorkbookError(WorkbookError::Kind::TooLarge, tooLargeMessage());
    Compound cf(file.readAll());
    file.close();
    std::optional<QByteArray> stream = cf.stream(QStringLiteral("Workbook"));
    if (!stream) {
      if (cf.stream(QStringLiteral("Book"))) throw WorkbookError(WorkbookError::Kind::NotWorkbook, excel95Message());
      throw WorkbookError(WorkbookError::Kind::NotWorkbook, notWorkbookMessage());
    }
    s_ = std::move(*stream);
    // Workbook globals first: a BOF record of the Excel 97-2003 format.
    if (s_.size() < 20 || u16(s_, 0) != 0x0809 || u16(s_, 2) < 8) damaged();
    if (u16(s_, 4) != 0x0600) throw WorkbookError(WorkbookError::Kind::NotWorkbook, excel95Message());
    if (u16(s_, 6) != 0x0005) damaged();
    walk(0, nullptr);
  }

  QStringList sheetNames() const override {
    QStringList names;
    for (const Sheet& sheet : sheets_) names << sheet.name;
    return names;
  }

  SheetData readSheet(int index) override {
    SheetBuilder builder;
    walk(sheets_.at(index).offset, &builder);
    return builder.take(sheets_.at(index).name);
  }

 private:
  struct Sheet {
    QString name;
    quint32 offset = 0;
  };

  // Substreams nest (a chart may sit inside a worksheet); each worksheet states its extent
  // once, before its cells, and every cell must lie inside it.
  struct Sub {
    int kind = 0;
    bool dimensioned = false;
    quint32 rows = 0;
    quint32 cols = 0;
  };

  // Walks the records from `from`.  Without a builder: the whole stream, checking every
  // record and keeping the globals (sheets, strings, formats).  With one: the worksheet that
  // begins at `from`, its cells into the builder, up to its end.
  void walk(qint64 from, SheetBuilder* cells) {
    const QByteArray& s = s_;
    QList<Sub> subs;
    QList<quint32> sheetOffsets;  // where the sheet list says the sheets begin
    QList<quint32> topLevelBofs;  // where the walk met them
    bool sstSeen = false;
    // A formula whose text result follows in a STRING record.
    int pendingRow = -1, pendingCol = -1;

    // Is the record at `body` a cell of the worksheet being read?  Throws when it does not fit.
    auto cellAt = [&](qint64 body, int len, int minLen, int lastColOffset = -1) -> bool {
      if (len < minLen) damaged();
      if (subs.isEmpty() || subs.last().kind != kWorksheet) return false;  // not in a worksheet: ignored
      const Sub& sheet = subs.last();
      if (!sheet.dimensioned) damaged();
      const quint32 row = u16(s, body);
      const quint32 col = u16(s, body + 2);
      const quint32 lastCol = lastColOffset < 0 ? col : u16(s, body + lastColOffset);
      if (row >= sheet.rows || col >= sheet.cols || lastCol >= sheet.cols || lastCol < col) damaged();
      return cells && subs.size() == 1;
    };
    auto put = [&](qint64 body, double number) {
      const int row = u16(s, body), col = u16(s, body + 2);
      cells->add(row, col, numberValue(number, u16(s, body + 4)));
    };

    qint64 at = from;
    while (at + 4 <= s.size()) {
      const int type = u16(s, at);
      const int len = u16(s, at + 2);
      const qint64 body = at + 4;
      if (len > 8224 || body + len > s.size()) damaged();
      if (type != 0x0207) pendingRow = -1;
      switch (type) {
        case 0x0809: {  // BOF
          if (len < 8 || subs.size() > 8) damaged();
          Sub sub;
          sub.kind = u16(s, body + 2);
          if (sub.kind == 0x0005 && at != 0) damaged();  // the globals come first, once
          if (subs.isEmpty()) topLevelBofs << quint32(at);
          subs << sub;
          break;
        }
        case 0x000A:  // EOF
          if (!subs.isEmpty()) subs.removeLast();
          if (cells && subs.isEmpty()) return;  // the end of the sheet being read
          break;
        case 0x0200: {  // DIMENSIONS: once per worksheet, wherever it stands in the nesting
          if (subs.isEmpty()) break;
          Sub& sheet = subs.last();
          if (sheet.kind != kWorksheet) break;
          if (len != 14 || sheet.dimensioned) damaged();
          const quint32 firstRow = u32(s, body), endRow = u32(s, body + 4);
          const quint32 firstCol = u16(s, body + 8), endCol = u16(s, body + 10);
          if (firstRow > endRow || endRow > 65536 || firstCol > endCol || endCol > 256) damaged();
          sheet.dimensioned = true;
          sheet.rows = endRow;
          sheet.cols = endCol;
          break;
        }
        case 0x002F:  // FILEPASS
          throw WorkbookError(WorkbookError::Kind::Encrypted, encryptedMessage());
        case 0x0022:  // DATEMODE
          if (len < 2) damaged();
          if (!cells) date1904_ = u16(s, body) == 1;
          break;
        case 0x0085: {  // BOUNDSHEET: the sheet's BOF must stand where it says
          if (len < 8) damaged();
          const quint32 sheetAt = u32(s, body);
          if (qint64(sheetAt) + 8 > s.size() || u16(s, sheetAt) != 0x0809) damaged();
          sheetOffsets << sheetAt;
          Logical l(s, body, len);
          l.skip(4);
          l.byte();  // visibility: hidden sheets are read too
          const int sheetType = l.byte();
          const QString name = l.string(false);
          // Worksheets only (a worksheet's BOF says so): chart and macro sheets are no tables.
          if (!cells && sheetType == 0 && u16(s, sheetAt + 6) == kWorksheet) sheets_ << Sheet{name, sheetAt};
          break;
        }
        case 0x00E0:  // XF: the number format of each extended format
          if (len < 4) damaged();
          if (!cells) xfFormats_ << u16(s, body + 2);
          break;
        case 0x041E: {  // FORMAT
          Logical l(s, body, len);
          const int id = l.word();
          const QString code = l.string(true);
          if (!cells) customFormats_.insert(id, customDateKind(code));
          break;
        }
        case 0x00FD: {  // LABELSST
          if (!sstSeen && !cells) damaged();
          const bool read = cellAt(body, len, 10);
          const quint32 index = u32(s, body + 6);
          if (index >= quint32(sst_.size())) damaged();
          if (read) cells->add(u16(s, body), u16(s, body + 2), sst_.at(qsizetype(index)));
          break;
        }
        case 0x0203:  // NUMBER
          if (cellAt(body, len, 14)) put(body, f64(s, body + 6));
          break;
        case 0x027E:  // RK
          if (cellAt(body, len, 10)) put(body, rkValue(u32(s, body + 6)));
          break;
        case 0x0201:  // BLANK
          cellAt(body, len, 6);
          break;
        case 0x0205:  // BOOLERR: the old format gives TRUE and FALSE as 1 and 0; an error as its code
          if (cellAt(body, len, 8)) {
            if (uchar(s.at(body + 7)) == 0)
              cells->add(u16(s, body), u16(s, body + 2), double(uchar(s.at(body + 6)) ? 1 : 0));
            else
              cells->addError(u16(s, body), u16(s, body + 2), errorText(uchar(s.at(body + 6))));
          }
          break;
        case 0x0006: {  // FORMULA: its cached result
          const bool read = cellAt(body, len, 20);
          if (!read) break;
          if (u16(s, body + 12) != 0xFFFF) {
            put(body, f64(s, body + 6));
          } else if (uchar(s.at(body + 6)) == 0) {
            pendingRow = u16(s, body);
            pendingCol = u16(s, body + 2);
          } else if (uchar(s.at(body + 6)) == 1) {
            cells->add(u16(s, body), u16(s, body + 2), double(uchar(s.at(body + 8)) ? 1 : 0));
          } else if (uchar(s.at(body + 6)) == 2) {
            cells->addError(u16(s, body), u16(s, body + 2), errorText(uchar(s.at(body + 8))));
          }
          break;
        }
        case 0x00BD: {  // MULRK: row, first column, (format, value) per cell, last column
          if (len < 6 || (len - 6) % 6 != 0) damaged();
          const bool read = cellAt(body, len, 6, len - 2);
          const int first = u16(s, body + 2);
          if (u16(s, body + len - 2) - first + 1 != (len - 6) / 6) damaged();
          if (read)
            for (int i = 0; i < (len - 6) / 6; ++i)
              cells->add(u16(s, body), first + i,
                         numberValue(rkValue(u32(s, body + 6 + 6 * i)), u16(s, body + 4 + 6 * i)));
          break;
        }
        case 0x00BE:  // MULBLANK: row, first column, format per cell, last column
          if (len < 6 || (len - 6) % 2 != 0) damaged();
          cellAt(body, len, 6, len - 2);
          if (u16(s, body + len - 2) - u16(s, body + 2) + 1 != (len - 6) / 2) damaged();
          break;
        case 0x0204:    // LABEL
        case 0x00D6: {  // RSTRING
          const bool read = cellAt(body, len, 9);
          Logical l(s, body, len);
          l.skip(6);
          const QString text = l.string(true);
          if (read) cells->add(u16(s, body), u16(s, body + 2), text);
          break;
        }
        case 0x0207:    // STRING (a formula's text result)
        case 0x00FC: {  // SST, with its CONTINUE records
          Logical l(s, body, len);
          qint64 next = body + len;
          while (next + 4 <= s.size() && u16(s, next) == 0x003C) {
            const int clen = u16(s, next + 2);
            if (clen > 8224 || next + 4 + clen > s.size()) damaged();
            l.add(s, next + 4, clen);
            next += 4 + clen;
          }
          if (type == 0x0207) {
            const QString text = l.string(true);
            if (cells && pendingRow >= 0) cells->add(pendingRow, pendingCol, text);
            pendingRow = -1;
          } else if (!cells) {
            if (sstSeen) damaged();
            l.skip(4);
            const quint32 unique = l.dword();
            if (unique > quint32(l.size())) damaged();  // every string takes three bytes at least
            for (quint32 i = 0; i < unique; ++i) {
              QString text = l.string(true);
              strings_.addString(text.size());
              sst_ << std::move(text);
            }
            sstSeen = true;
          }
          at = next;
          continue;
        }
        default:
          break;
      }
      at = body + len;
    }
    if (cells) damaged();  // a worksheet without its end
    // A sheet must begin where a record begins: read from anywhere else the bytes would frame
    // other records than the ones checked here.
    for (quint32 offset : sheetOffsets)
      if (!topLevelBofs.contains(offset)) damaged();
  }

  // A number cell: text for the date and time formats, the number otherwise.
  QVariant numberValue(double number, int xf) const {
    if (!std::isfinite(number)) return QVariant();
    if (xf < xfFormats_.size()) {
      const int format = xfFormats_.at(xf);
      const DateKind kind = customFormats_.contains(format) ? customFormats_.value(format) : builtinDateKind(format);
      if (kind != DateKind::None) {
        const QString text = serialDateText(number, date1904_, kind == DateKind::Time);
        if (!text.isEmpty()) return text;
      }
    }
    return number;
  }

  QByteArray s_;
  QList<Sheet> sheets_;
  QStringList sst_;
  TextBudget strings_;
  QList<int> xfFormats_;
  QHash<int, DateKind> customFormats_;
  bool date1904_ = false;
};

}  // namespace

std::unique_ptr<WorkbookBackend> openXls(const QString& path) { return std::make_unique<XlsBackend>(path); }

}  // namespace platform::excel
