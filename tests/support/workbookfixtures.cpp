/*
 * Builds workbook files for tests: the binary .xls form byte by byte, the .xlsx form through
 * libxlsxwriter, and zip packages from parts the caller supplies. For .xls, the sheets become one
 * run of records, that run is wrapped in a sector-based compound file, and the finished bytes are
 * written to disk in one go. Offsets and sector numbers are worked out before or while the bytes
 * are joined, so the order of appending is part of the format. One set of sample sheets feeds both
 * the .xls and the .xlsx writer, which lets the two formats be compared cell by cell.
 */
#include "support/workbookfixtures.h"

#include "platform/excel/workbooktable.h"

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <QDate>
#include <QFile>
#include <QTime>
#include <QtEndian>
#include <cstring>
#include <stdexcept>

namespace fixtures {

namespace {

// Keeps the low 16 bits of v, so a value such as 0xFFF5 goes in unchanged even though the
// parameter is signed.
void put16(QByteArray& b, int v) {
  const quint16 x = qToLittleEndian(quint16(v));
  b.append(reinterpret_cast<const char*>(&x), 2);
}
void put32(QByteArray& b, quint32 v) {
  const quint32 x = qToLittleEndian(v);
  b.append(reinterpret_cast<const char*>(&x), 4);
}
void putDouble(QByteArray& b, double d) {
  quint64 bits;
  std::memcpy(&bits, &d, 8);
  const quint64 x = qToLittleEndian(bits);
  b.append(reinterpret_cast<const char*>(&x), 8);
}
// Overwrites four bytes in place and does not grow the array, so at + 4 must not pass b.size().
void set32(QByteArray& b, int at, quint32 v) {
  const quint32 x = qToLittleEndian(v);
  std::memcpy(b.data() + at, &x, 4);
}
void set16(QByteArray& b, int at, int v) {
  const quint16 x = qToLittleEndian(quint16(v));
  std::memcpy(b.data() + at, &x, 2);
}

// Two bytes per UTF-16 code unit and no terminator, so a two-character name gives 4 bytes. Callers
// store the length themselves, in characters or in bytes as the field requires.
QByteArray utf16(const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }

// The length field counts the payload without the four bytes of type and length. It is 16 bits
// wide, so a payload must stay below 65536 bytes.
QByteArray record(int type, const QByteArray& payload) {
  QByteArray r;
  put16(r, type);
  put16(r, int(payload.size()));
  return r + payload;
}

QByteArray bof(int kind) {
  QByteArray p;
  put16(p, 0x0600);
  put16(p, kind);
  put16(p, 0x0DBB);
  put16(p, 0x07CC);
  put32(p, 0);
  put32(p, 6);
  return record(0x0809, p);
}

// kEnd closes a sector chain. kFree and kNoStream share a value but serve different places: unused
// allocation slots and absent directory links.
constexpr quint32 kEnd = 0xFFFFFFFEu;
constexpr quint32 kFree = 0xFFFFFFFFu;
constexpr quint32 kFatSect = 0xFFFFFFFDu;
constexpr quint32 kNoStream = 0xFFFFFFFFu;

// Whole days since 1899-12-30 plus the fraction of the day: 2023-05-01 gives 45047, and 13:45:10
// adds 49510 / 86400. Starting at 30 December makes up for the 29 February 1900 that the
// spreadsheet calendar counts, so serials agree from March 1900 on.
double serial(const QDateTime& dt) {
  const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
  return double(days) + QTime(0, 0).secsTo(dt.time()) / 86400.0;
}

}  // namespace

// The file is laid out as header, allocation table (FAT), directory, regular streams, mini
// container, mini FAT. Sector numbers count from just after the header, so sector 0 is the first
// FAT sector.
QByteArray compoundFile(const QList<QPair<QString, QByteArray>>& streams, bool miniStreams) {
  // Regular streams in 512-byte sectors; small ones (when asked) in 64-byte mini sectors kept
  // inside the root entry's own stream.
  QList<QByteArray> data;
  // These lists run parallel to the streams: a mini stream leaves an empty entry in data, a
  // regular one a 0 in miniStarts, so one index serves them all.
  QList<bool> inMini;
  QByteArray miniContainer;
  QList<quint32> miniFat;
  QList<quint32> miniStarts;
  int streamSectors = 0;
  for (const auto& s : streams) {
    QByteArray d = s.second;
    // 4096 is also the cutoff written into the header at 0x38. A reader picks the mini or the
    // regular table by comparing a stream's size with it, so the two must change together.
    const bool small = miniStreams && d.size() < 4096;
    inMini << small;
    if (small) {
      const int first = int(miniContainer.size() / 64);
      const int n = int((d.size() + 63) / 64);
      miniStarts << quint32(first);
      // Each slot names the next mini sector. A first stream of 130 bytes takes (130 + 63) / 64 =
      // 3 sectors, adds 1, 2, kEnd and is padded to 192 bytes.
      for (int i = 0; i < n; ++i) miniFat << (i + 1 < n ? quint32(first + i + 1) : kEnd);
      d.append(QByteArray(n * 64 - d.size(), '\0'));
      miniContainer += d;
      data << QByteArray();
      continue;
    }
    miniStarts << 0;
    // A regular stream is padded to at least 4096 bytes, or its size would send the reader to the
    // mini sectors. So 100 bytes become 4096, and 5000 become 10 sectors, 5120 bytes.
    const int size = std::max<int>(4096, int((d.size() + 511) / 512 * 512));
    d.append(QByteArray(size - d.size(), '\0'));
    data << d;
    streamSectors += size / 512;
  }
  // Taken before the padding to whole sectors, because the root entry records this length.
  const int miniSize = int(miniContainer.size());
  // The outer remainder keeps a container that already fills its sectors from gaining another: 192
  // bytes get 320 more, 512 get none.
  miniContainer.append(QByteArray((512 - miniContainer.size() % 512) % 512, '\0'));
  const int containerSectors = int(miniContainer.size() / 512);
  QByteArray miniFatBytes;
  for (quint32 e : miniFat) put32(miniFatBytes, e);
  while (miniFatBytes.size() % 512) put32(miniFatBytes, kFree);
  const int miniFatSectors = int(miniFatBytes.size() / 512);

  const int fixed = 1 + streamSectors + containerSectors + miniFatSectors;  // directory + the rest
  // Each FAT sector holds 128 entries, and the table must also cover its own sectors, so nFat
  // grows until it fits. With fixed = 127 one sector is enough (128 entries for 128 sectors); with
  // 128 it takes two.
  int nFat = 1;
  while (nFat * 128 < nFat + fixed) ++nFat;
  QList<quint32> fat(nFat * 128, kFree);
  for (int i = 0; i < nFat; ++i) fat[i] = kFatSect;
  int next = nFat;
  // Claims the next count sectors in a row, links them and returns the first. With one FAT sector
  // the directory gets sector 1, and a 4096-byte stream then gets 2 to 9, with slot 9 holding
  // kEnd. A count of 0 claims nothing yet still returns a number, hence the checks for empty parts
  // below.
  auto chainOf = [&](int count) {
    const int first = next;
    for (int i = 0; i < count; ++i) fat[next + i] = i + 1 < count ? quint32(next + i + 1) : kEnd;
    next += count;
    return first;
  };
  const int dirSector = chainOf(1);
  QList<int> starts;
  // Chains are claimed in the order in which the parts are joined at the end. Changing one order
  // without the other would make the directory point at the wrong sectors.
  for (int i = 0; i < data.size(); ++i) starts << (inMini[i] ? 0 : chainOf(int(data[i].size() / 512)));
  const int containerStart = containerSectors ? chainOf(containerSectors) : -1;
  const int miniFatStart = miniFatSectors ? chainOf(miniFatSectors) : -1;

  QByteArray header(512, '\0');
  const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  std::memcpy(header.data(), sig, 8);
  set16(header, 0x18, 0x003E);
  set16(header, 0x1A, 0x0003);
  set16(header, 0x1C, 0xFFFE);
  // Sector sizes as powers of two: 2^9 = 512 and 2^6 = 64, the sizes used in the arithmetic above.
  set16(header, 0x1E, 9);
  set16(header, 0x20, 6);
  set32(header, 0x2C, quint32(nFat));
  set32(header, 0x30, quint32(dirSector));
  set32(header, 0x38, 4096);
  set32(header, 0x3C, miniFatStart < 0 ? kEnd : quint32(miniFatStart));
  set32(header, 0x40, quint32(miniFatSectors));
  set32(header, 0x44, kEnd);
  // The FAT sectors come first in the file, so the i-th one is sector i. The header lists 109 of
  // them, which limits a fixture to 109 × 128 = 13952 sectors, about 7 MB.
  for (int i = 0; i < 109; ++i) set32(header, 0x4C + 4 * i, i < nFat ? quint32(i) : kFree);

  QByteArray fatBytes;
  for (quint32 e : fat) put32(fatBytes, e);

  // One 128-byte directory entry. The stored name length is in bytes and includes the terminator:
  // "Workbook" gives 16 + 2 = 18. Names must fit in 31 characters, as the copy stops at 62 bytes.
  auto entry = [](const QString& name, int type, quint32 left, quint32 right, quint32 child, quint32 start, quint32 size) {
    QByteArray e(128, '\0');
    const QByteArray n = utf16(name);
    std::memcpy(e.data(), n.constData(), size_t(std::min<qsizetype>(n.size(), 62)));
    set16(e, 0x40, name.isEmpty() ? 0 : int(n.size() + 2));
    e[0x42] = char(type);
    e[0x43] = 1;  // black
    set32(e, 0x44, left);
    set32(e, 0x48, right);
    set32(e, 0x4C, child);
    set32(e, 0x74, start);
    set32(e, 0x78, size);
    return e;
  };
  QByteArray dir;
  // The root's start and size describe the mini container, and its child link 1 is the directory
  // index of the first stream.
  dir += entry(QStringLiteral("Root Entry"), 5, kNoStream, kNoStream, streams.isEmpty() ? kNoStream : 1,
               containerStart < 0 ? kEnd : quint32(containerStart), quint32(miniSize));
  // Stream i sits at directory index i + 1 and links to the next through its right sibling, so the
  // tree is a plain chain. A mini stream keeps its true size; a regular one reports the padded
  // size, so its reader also gets the trailing zeros.
  for (int i = 0; i < streams.size(); ++i) {
    const quint32 size = inMini[i] ? quint32(streams.at(i).second.size()) : quint32(data.at(i).size());
    dir += entry(streams.at(i).first, 2, kNoStream, i + 1 < streams.size() ? quint32(i + 2) : kNoStream, kNoStream,
                 inMini[i] ? miniStarts.at(i) : quint32(starts.at(i)), size);
  }
  while (dir.size() < 512) dir += entry(QString(), 0, kNoStream, kNoStream, kNoStream, 0, 0);
  // The directory has a single sector of four entries: the root and at most three streams.
  if (dir.size() > 512) throw std::logic_error("too many streams for the fixture writer");

  QByteArray out = header + fatBytes + dir;
  for (const QByteArray& d : data) out += d;
  return out + miniContainer + miniFatBytes;
}

// Workbook-wide records come first, then each sheet's records, all in one stream named "Workbook".
QByteArray xlsWorkbook(const QList<XlsSheet>& sheets, bool encrypted, bool miniStreams) {
  // Shared strings, in order of first use.
  QStringList sst;
  // Text cells store an index into this list, looked up by the same toString() value, so equal
  // texts share one entry.
  for (const XlsSheet& s : sheets)
    for (const XlsCell& c : s.cells)
      if (c.type == XlsCell::Type::Text && !sst.contains(c.value.toString())) sst << c.value.toString();

  QByteArray globals = bof(0x0005);
  // Adds the record that announces encryption but leaves the records after it in plain form, which
  // is enough to exercise how a reader reacts to the announcement.
  if (encrypted) {
    QByteArray p;
    put16(p, 1);  // RC4
    put16(p, 1);
    put16(p, 1);
    p.append(QByteArray(48, '\x5A'));
    globals += record(0x002F, p);
  }
  {
    QByteArray p;
    put16(p, 1200);  // UTF-16
    globals += record(0x0042, p);
    QByteArray d;
    put16(d, 0);  // 1900 dates
    globals += record(0x0022, d);
  }
  // Extended formats: 0-14 style records, 15 general cells, 16 dates (format 14), 17 date-times (22).
  for (int i = 0; i < 18; ++i) {
    // Cells refer to a format by its position in this run, so the 15, 16 and 17 in the cell loop
    // depend on the order and count here.
    QByteArray p;
    put16(p, 0);
    put16(p, i == 16 ? 14 : (i == 17 ? 22 : 0));
    put16(p, i < 15 ? 0xFFF5 : 0x0001);
    p.append(QByteArray(14, '\0'));
    globals += record(0x00E0, p);
  }
  QList<int> boundsheetAt;
  for (const XlsSheet& s : sheets) {
    // The 4 skips the record's type and length, giving the position of the offset field. It stays
    // valid later because globals opens the final stream.
    boundsheetAt << int(globals.size()) + 4;
    QByteArray p;
    put32(p, 0);  // patched below
    p.append('\0');
    p.append('\0');
    // The length byte counts characters, not bytes, and the 1 after it marks the text as two bytes
    // per character.
    p.append(char(s.name.size()));
    p.append('\1');
    p += utf16(s.name);
    globals += record(0x0085, p);
  }
  {
    QByteArray p;
    put32(p, quint32(sst.size()));
    put32(p, quint32(sst.size()));
    for (const QString& t : sst) {
      put16(p, int(t.size()));
      p.append('\1');
      p += utf16(t);
    }
    // 8224 bytes is the most one record may carry. A longer table would need continuation records,
    // which are not written here.
    if (p.size() > 8224) throw std::logic_error("fixture shared strings too long");
    globals += record(0x00FC, p);
  }
  globals += record(0x000A, {});

  QByteArray stream = globals;
  for (int si = 0; si < sheets.size(); ++si) {
    // Must run before the sheet's first record is appended: the stream's size at this point is the
    // sheet's start.
    set32(stream, boundsheetAt.at(si), quint32(stream.size()));
    const XlsSheet& s = sheets.at(si);
    // Both end up one past the last used index, so the first sample sheet gives 5 rows and 7
    // columns, and a sheet without cells gives 0 and 0.
    int lastRow = 0, lastCol = 0;
    for (const XlsCell& c : s.cells) {
      lastRow = std::max(lastRow, c.row + 1);
      lastCol = std::max(lastCol, c.col + 1);
    }
    stream += bof(0x0010);
    QByteArray dim;
    put32(dim, 0);
    put32(dim, quint32(lastRow));
    put16(dim, 0);
    put16(dim, lastCol);
    put16(dim, 0);
    stream += record(0x0200, dim);
    for (const XlsCell& c : s.cells) {
      QByteArray p;
      put16(p, c.row);
      put16(p, c.col);
      switch (c.type) {
        case XlsCell::Type::Text:
          put16(p, 15);
          put32(p, quint32(sst.indexOf(c.value.toString())));
          stream += record(0x00FD, p);
          break;
        case XlsCell::Type::Number:
          put16(p, 15);
          putDouble(p, c.value.toDouble());
          stream += record(0x0203, p);
          break;
        case XlsCell::Type::Integer:
          put16(p, 15);
          // The value sits in the upper 30 bits and bit 1 marks it as an integer: 100 is stored as
          // 402, -3 as -10. Values must lie between -536870912 and 536870911.
          put32(p, quint32(qint32(c.value.toInt()) << 2) | 2u);
          stream += record(0x027E, p);
          break;
        case XlsCell::Type::Date:
          // A date is stored as an ordinary number; the format index alone tells a reader to show
          // it as a date.
          put16(p, 16);
          putDouble(p, serial(QDateTime(c.value.toDate(), QTime(0, 0))));
          stream += record(0x0203, p);
          break;
        case XlsCell::Type::DateTime:
          put16(p, 17);
          putDouble(p, serial(c.value.toDateTime()));
          stream += record(0x0203, p);
          break;
        case XlsCell::Type::Bool:
          put16(p, 15);
          p.append(c.value.toBool() ? '\1' : '\0');
          p.append('\0');
          stream += record(0x0205, p);
          break;
        case XlsCell::Type::Blank:
          put16(p, 15);
          stream += record(0x0201, p);
          break;
        case XlsCell::Type::Error:
          put16(p, 15);
          // Shares its record type with Bool; the second byte, 1 here and 0 there, tells an error
          // code from a truth value.
          p.append(char(c.value.toInt()));
          p.append('\1');
          stream += record(0x0205, p);
          break;
      }
    }
    stream += record(0x000A, {});
  }
  return compoundFile({{QStringLiteral("Workbook"), stream}}, miniStreams);
}

// Parts are added in list order and an existing file at the path is replaced. With stored set, the
// bytes go in uncompressed.
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts, bool stored) {
  zipFile z = zipOpen64(QFile::encodeName(path).constData(), 0);
  if (!z) throw std::runtime_error("cannot create zip");
  for (const auto& p : parts) {
    zip_fileinfo info{};
    const QByteArray name = p.first.toUtf8();
    if (zipOpenNewFileInZip(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                            stored ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK)
      throw std::runtime_error("cannot add zip entry");
    zipWriteInFileInZip(z, p.second.constData(), unsigned(p.second.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
}

// A short write counts as a failure too. The file is closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write fixture");
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Column 0 holds text, a small integer and a 13-digit number in turn, so a reader meets the same
// kind of field stored in different ways. Changing a value here changes both sample files.
QList<XlsSheet> sampleSheets() {
  using T = XlsCell::Type;
  XlsSheet goods{QStringLiteral("商品"), {}};
  const QStringList titles = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"),
                              QStringLiteral("数量"),     QStringLiteral("日期"),     QStringLiteral("备注"),
                              QStringLiteral("启用")};
  for (int c = 0; c < titles.size(); ++c) goods.cells << XlsCell{0, c, T::Text, titles.at(c)};
  goods.cells << XlsCell{1, 0, T::Text, QStringLiteral("1001")} << XlsCell{1, 1, T::Text, QStringLiteral("螺丝钉")}
              << XlsCell{1, 2, T::Number, 12.5} << XlsCell{1, 3, T::Integer, 100}
              << XlsCell{1, 4, T::Date, QDate(2023, 5, 1)} << XlsCell{1, 5, T::Blank, {}} << XlsCell{1, 6, T::Bool, true};
  // Row 2 gets no cells at all, which leaves a gap between the filled rows.
  goods.cells << XlsCell{3, 0, T::Integer, 1002} << XlsCell{3, 1, T::Text, QStringLiteral("O'Brien, \"quoted\"")}
              << XlsCell{3, 2, T::Number, 0.1} << XlsCell{3, 3, T::Integer, -3}
              << XlsCell{3, 4, T::DateTime, QDateTime(QDate(2023, 5, 2), QTime(13, 45, 10))}
              << XlsCell{3, 5, T::Text, QStringLiteral("备注文字")} << XlsCell{3, 6, T::Bool, false};
  // This row ends after column 3. 6901234567890 does not fit the 30-bit integer record, so it is
  // stored as a double.
  goods.cells << XlsCell{4, 0, T::Number, 6901234567890.0} << XlsCell{4, 1, T::Text, QStringLiteral("大数")}
              << XlsCell{4, 2, T::Number, 1234567.891} << XlsCell{4, 3, T::Integer, 0};
  XlsSheet second{QStringLiteral("Sheet2"), {XlsCell{0, 0, T::Text, QStringLiteral("x")}, XlsCell{2, 1, T::Integer, 5}}};
  return {goods, second};
}

void writeSampleXls(const QString& path) { writeFile(path, xlsWorkbook(sampleSheets())); }

// Writes the same cells as the .xls sample, except that Number and Integer both become plain
// numbers.
void writeSampleXlsx(const QString& path) {
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* dateTime = workbook_add_format(wb);
  format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
  for (const XlsSheet& s : sampleSheets()) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.toUtf8().constData());
    for (const XlsCell& c : s.cells) {
      const lxw_row_t r = lxw_row_t(c.row);
      const lxw_col_t col = lxw_col_t(c.col);
      switch (c.type) {
        case XlsCell::Type::Text:
          worksheet_write_string(ws, r, col, c.value.toString().toUtf8().constData(), nullptr);
          break;
        case XlsCell::Type::Number:
        case XlsCell::Type::Integer:
          worksheet_write_number(ws, r, col, c.value.toDouble(), nullptr);
          break;
        case XlsCell::Type::Date: {
          const QDate d = c.value.toDate();
          lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
          worksheet_write_datetime(ws, r, col, &dt, date);
          break;
        }
        case XlsCell::Type::DateTime: {
          const QDateTime t = c.value.toDateTime();
          lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                          double(t.time().second())};
          worksheet_write_datetime(ws, r, col, &dt, dateTime);
          break;
        }
        case XlsCell::Type::Bool:
          worksheet_write_boolean(ws, r, col, c.value.toBool() ? 1 : 0, nullptr);
          break;
        case XlsCell::Type::Blank:
          // libxlsxwriter ignores a blank cell written without a format, so one is passed to make
          // the cell appear in the file.
          worksheet_write_blank(ws, r, col, date);  // a formatted empty cell
          break;
        case XlsCell::Type::Error:
          break;  // the sample holds none
      }
    }
  }
  // Closing assembles the file on disk and frees the workbook with its sheets and formats, so none
  // of them may be used afterwards.
  if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("cannot write sample workbook");
}

// Types are given by extension alone, so a part whose name ends in neither .rels nor .xml has
// none.
QByteArray contentTypesXml() {
  return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>)";
}

// Names xl/workbook.xml as the main part, so a package using this must store its workbook under
// that path.
QByteArray rootRelsXml() {
  return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
}

// Position i in the list is field i; a table without fields gives an empty list.
QStringList recordTexts(const platform::excel::WorkbookTable& table) {
  QStringList out;
  for (int i = 0; i < table.fieldCount(); ++i) out << table.str(i);
  return out;
}

}  // namespace fixtures
