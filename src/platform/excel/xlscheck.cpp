// A structural check of an old-format workbook before freexl reads it.  freexl trusts the
// lengths written in the file; a damaged or hostile file can make it read past its buffers.
// This walk reads the compound file's workbook stream and its records and refuses any file
// whose records or strings do not fit where they stand, so freexl only ever sees files whose
// framing is sound.
#include <QFile>

#include "platform/excel/backend.h"

namespace platform::excel {

namespace {

[[noreturn]] void damaged() { throw WorkbookError(WorkbookError::Kind::Damaged, damagedMessage()); }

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
      e.start = u32(dir, off + 0x74);
      e.size = u32(dir, off + 0x78);
      if (e.type != 0 && (qint64(e.size) > f_.size() || u32(dir, off + 0x7C) != 0)) damaged();
      entries_ << e;
    }
    if (entries_.isEmpty() || entries_.first().type != 5) damaged();
  }

  // A stream by name (letter case ignored); nothing when there is none.
  std::optional<QByteArray> stream(const QString& name) {
    for (const Entry& e : entries_) {
      if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0) continue;
      if (e.size < cutoff_) return miniStream(e.start, e.size);
      return chain(e.start, e.size);
    }
    return std::nullopt;
  }

 private:
  struct Entry {
    QString name;
    int type = 0;
    quint32 start = 0;
    quint32 size = 0;
  };

  qint64 offset(quint32 s) const {
    const qint64 at = (qint64(s) + 1) * sector_;
    if (at + sector_ > f_.size() + sector_ - 1 || at >= f_.size()) damaged();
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
  void add(const QByteArray& stream, qint64 at, int len) {
    starts_ << bytes_.size();
    bytes_ += stream.mid(at, len);
  }
  qint64 pos = 0;
  qint64 size() const { return bytes_.size(); }
  bool atPieceStart(qint64 p) const { return p > 0 && starts_.contains(p); }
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
  // A unicode string's characters: a piece boundary inside them brings a fresh flag byte.
  void chars(quint32 count, bool wide) {
    for (quint32 i = 0; i < count; ++i) {
      if (atPieceStart(pos)) wide = byte() & 1;
      skip(wide ? 2 : 1);
    }
  }
  // A whole string: length, flags, characters, rich-text runs and phonetic data.
  void string(bool longLength) {
    const quint32 cch = longLength ? word() : byte();
    const uchar flags = byte();
    const quint16 runs = (flags & 0x08) ? word() : 0;
    const quint32 ext = (flags & 0x04) ? dword() : 0;
    chars(cch, flags & 1);
    skip(qint64(runs) * 4);
    skip(qint64(ext));
  }

 private:
  QByteArray bytes_;
  QList<qint64> starts_;
};

void checkStringRecord(const QByteArray& s, qint64 body, int len, int headerBytes, bool longLength) {
  Logical l;
  l.add(s, body, len);
  l.skip(headerBytes);
  l.string(longLength);
}

}  // namespace

void checkXlsStructure(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) damaged();
  if (file.size() > kMaxXlsBytes) throw WorkbookError(WorkbookError::Kind::TooLarge, tooLargeMessage());
  Compound cf(file.readAll());
  std::optional<QByteArray> stream = cf.stream(QStringLiteral("Workbook"));
  if (!stream) {
    if (cf.stream(QStringLiteral("Book")))
      throw WorkbookError(WorkbookError::Kind::NotWorkbook,
                          QStringLiteral("导入文件是Excel 95或更早版本的格式，请在Excel中另存为.xlsx文件后再导入！"));
    throw WorkbookError(WorkbookError::Kind::NotWorkbook, notWorkbookMessage());
  }
  const QByteArray& s = *stream;
  // Workbook globals first: a BOF record of the Excel 97-2003 format.
  if (s.size() < 20 || u16(s, 0) != 0x0809 || u16(s, 2) < 8) damaged();
  if (u16(s, 4) != 0x0600)
    throw WorkbookError(WorkbookError::Kind::NotWorkbook,
                        QStringLiteral("导入文件是Excel 95或更早版本的格式，请在Excel中另存为.xlsx文件后再导入！"));
  if (u16(s, 6) != 0x0005) damaged();

  // Substreams nest (a chart may sit inside a worksheet); each worksheet states its extent
  // once, before its cells, and every cell must lie inside it.
  struct Sub {
    int kind = 0;
    bool dimensioned = false;
    quint32 rows = 0;
    quint32 cols = 0;
  };
  QList<Sub> subs;
  QList<quint32> sheetOffsets;  // where the sheet list says the sheets begin
  QList<quint32> topLevelBofs;  // where the walk met them
  quint32 sstCount = 0;
  bool sstSeen = false;
  auto cellAt = [&](qint64 body, int len, int minLen, int lastColOffset = -1) {
    if (len < minLen) damaged();
    if (subs.isEmpty() || subs.last().kind != 0x0010) return;  // not in a worksheet: ignored by readers
    const Sub& sheet = subs.last();
    if (!sheet.dimensioned) damaged();
    const quint32 row = u16(s, body);
    const quint32 col = u16(s, body + 2);
    const quint32 lastCol = lastColOffset < 0 ? col : u16(s, body + lastColOffset);
    if (row >= sheet.rows || col >= sheet.cols || lastCol >= sheet.cols || lastCol < col) damaged();
  };

  qint64 at = 0;
  while (at + 4 <= s.size()) {
    const int type = u16(s, at);
    const int len = u16(s, at + 2);
    const qint64 body = at + 4;
    if (len > 8224 || body + len > s.size()) damaged();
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
        break;
      case 0x0200: {  // DIMENSIONS
        if (subs.isEmpty() || subs.last().kind != 0x0010) break;
        Sub& sheet = subs.last();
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
      case 0x0085: {  // BOUNDSHEET: the sheet's BOF must stand where it says
        if (len < 8) damaged();
        const quint32 sheetAt = u32(s, body);
        if (qint64(sheetAt) + 4 > s.size() || u16(s, sheetAt) != 0x0809) damaged();
        sheetOffsets << sheetAt;
        checkStringRecord(s, body, len, 6, false);
        break;
      }
      case 0x00FD:  // LABELSST
        cellAt(body, len, 10);
        if (!sstSeen || u32(s, body + 6) >= sstCount) damaged();
        break;
      case 0x0203:  // NUMBER
        cellAt(body, len, 14);
        break;
      case 0x027E:  // RK
        cellAt(body, len, 10);
        break;
      case 0x0201:  // BLANK
        cellAt(body, len, 6);
        break;
      case 0x0205:  // BOOLERR
        cellAt(body, len, 8);
        break;
      case 0x0006:  // FORMULA
        cellAt(body, len, 20);
        break;
      case 0x00BD:  // MULRK: row, first column, (format, value) per cell, last column
        if (len < 6 || (len - 6) % 6 != 0) damaged();
        cellAt(body, len, 6, len - 2);
        if (u16(s, body + len - 2) - u16(s, body + 2) + 1 != (len - 6) / 6) damaged();
        break;
      case 0x00BE:  // MULBLANK: row, first column, format per cell, last column
        if (len < 6 || (len - 6) % 2 != 0) damaged();
        cellAt(body, len, 6, len - 2);
        if (u16(s, body + len - 2) - u16(s, body + 2) + 1 != (len - 6) / 2) damaged();
        break;
      case 0x0204:  // LABEL
      case 0x00D6:  // RSTRING
        cellAt(body, len, 9);
        checkStringRecord(s, body, len, 6, true);
        break;
      case 0x041E:  // FORMAT
        checkStringRecord(s, body, len, 2, true);
        break;
      case 0x0207:    // STRING (a formula's text result)
      case 0x00FC: {  // SST, with its CONTINUE records
        Logical l;
        l.add(s, body, len);
        qint64 next = body + len;
        while (next + 4 <= s.size() && u16(s, next) == 0x003C) {
          const int clen = u16(s, next + 2);
          if (clen > 8224 || next + 4 + clen > s.size()) damaged();
          l.add(s, next + 4, clen);
          next += 4 + clen;
        }
        if (type == 0x0207) {
          l.string(true);
        } else {
          if (sstSeen) damaged();
          l.skip(4);
          const quint32 unique = l.dword();
          if (unique > quint32(l.size())) damaged();  // every string takes three bytes at least
          for (quint32 i = 0; i < unique; ++i) l.string(true);
          sstSeen = true;
          sstCount = unique;
        }
        at = next;
        continue;
      }
      default:
        break;
    }
    at = body + len;
  }
  // A sheet must begin where a record begins: read from anywhere else the bytes would frame
  // other records than the ones checked here.
  for (quint32 offset : sheetOffsets)
    if (!topLevelBofs.contains(offset)) damaged();
}

}  // namespace platform::excel
