// The Office Open XML reader: a ZIP package read with minizip, its parts with
// QXmlStreamReader.  Only what an import needs is read: the sheet list and order, shared
// strings, the number formats that mark dates, and the cells' values.
#include <minizip/unzip.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/excel/backend.h"

namespace platform::excel {

namespace {


// One part of a package, inflated as it is read, so that a sheet is parsed without being held
// whole.  It stops (ends its data) when the package has inflated more than it may, when a
// run of text without markup grows beyond any cell, or when the data is damaged; finish()
// then names the reason.
class PartStream : public QIODevice {
 public:
  PartStream(unzFile zip, qint64* inflated) : zip_(zip), inflated_(inflated) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);  // its readers keep buffers of their own
  }
  ~PartStream() override {
    if (!closed_) unzCloseCurrentFile(zip_);
  }
  bool isSequential() const override { return true; }

  // Throws when the reading stopped early or the checksum fails.
  void finish() {
    if (tooLarge_) throw WorkbookError(WorkbookError::Kind::TooLarge, packageTooLargeMessage());
    if (runTooLong_) throw WorkbookError(WorkbookError::Kind::TooLarge, textTooLargeMessage());
    if (broken_) damaged();
    closed_ = true;
    if (unzCloseCurrentFile(zip_) != UNZ_OK) damaged();  // CRC error
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (tooLarge_ || runTooLong_ || broken_) return -1;
    // Small pieces, so that a run of text inside one piece is always far below the limit.
    const int want = int(std::min<qint64>(maxSize, 65536));
    const int n = unzReadCurrentFile(zip_, data, unsigned(want));
    if (n < 0) {
      broken_ = true;
      return -1;
    }
    *inflated_ += n;
    if (*inflated_ > kMaxPackageBytes) {
      tooLarge_ = true;
      return -1;
    }
    const char* lt = static_cast<const char*>(std::memchr(data, '<', size_t(n)));
    if (!lt) {
      sinceMarkup_ += n;
    } else {
      sinceMarkup_ += lt - data;
      if (sinceMarkup_ <= kMaxTextRunBytes) sinceMarkup_ = data + n - 1 - static_cast<const char*>(memrchr(data, '<', size_t(n)));
    }
    if (sinceMarkup_ > kMaxTextRunBytes) {
      runTooLong_ = true;
      return -1;
    }
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  unzFile zip_;
  qint64* inflated_;
  qint64 sinceMarkup_ = 0;
  bool tooLarge_ = false;
  bool runTooLong_ = false;
  bool broken_ = false;
  bool closed_ = false;
};

class Package {
 public:
  explicit Package(const QString& path) {
    zip_ = unzOpen64(QFile::encodeName(path).constData());
    if (!zip_) damaged();
  }
  ~Package() {
    if (zip_) unzClose(zip_);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // A part to read as it inflates; nothing when the part is missing.  One part at a time.
  std::unique_ptr<PartStream> stream(const QString& name) {
    if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK) return nullptr;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) damaged();
    if (info.flag & 1) throw WorkbookError(WorkbookError::Kind::Encrypted, encryptedMessage());
    // The stated size is only a hint; the stream counts what really comes out.
    if (qint64(info.uncompressed_size) > kMaxPackageBytes - inflated_)
      throw WorkbookError(WorkbookError::Kind::TooLarge, packageTooLargeMessage());
    if (unzOpenCurrentFile(zip_) != UNZ_OK) damaged();
    return std::make_unique<PartStream>(zip_, &inflated_);
  }

  // The bytes of a small part (relationships, the workbook, styles); nothing when missing.
  std::optional<QByteArray> read(const QString& name) {
    auto part = stream(name);
    if (!part) return std::nullopt;
    QByteArray out;
    char buf[65536];
    for (;;) {
      const qint64 n = part->read(buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, qsizetype(n));
    }
    part->finish();
    return out;
  }

 private:
  unzFile zip_ = nullptr;
  qint64 inflated_ = 0;
};

QString attr(const QXmlStreamReader& x, QLatin1StringView name) { return x.attributes().value(name).toString(); }

// An attribute by local name in any namespace (r:id).
QString attrAnyNs(const QXmlStreamReader& x, QLatin1StringView local) {
  for (const QXmlStreamAttribute& a : x.attributes())
    if (a.name() == local) return a.value().toString();
  return QString();
}

void checkXml(const QXmlStreamReader& x) {
  if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError) damaged();
  if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError) damaged();
}

// Reads the text of a string item (<si> or <is>): the <t> runs, leaving out phonetic runs.
QString readStringItem(QXmlStreamReader& x, TextBudget& budget) {
  QString text;
  int depth = 0;  // below the item's own element
  while (x.readNext() != QXmlStreamReader::Invalid) {
    if (x.isEndElement()) {
      if (depth-- == 0) break;
    } else if (x.isStartElement()) {
      ++depth;
      if (x.name() == QLatin1StringView("rPh")) {
        x.skipCurrentElement();
        --depth;
      } else if (x.name() == QLatin1StringView("t")) {
        const QString run = x.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth;
        budget.addCharacters(run.size());
        if (text.isEmpty())
          text = run;  // the usual item: one run, kept without a copy
        else
          text += run;
      }
    }
    if (x.atEnd()) break;
  }
  return text;
}

QString resolveTarget(const QString& baseDir, const QString& target) {
  if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
  QString path = QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + QLatin1Char('/') + target);
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return path;
}

// Relationship id -> target part.
QHash<QString, QString> readRels(Package& pkg, const QString& relsPath, const QString& baseDir) {
  QHash<QString, QString> out;
  const auto bytes = pkg.read(relsPath);
  if (!bytes) return out;
  QXmlStreamReader x(*bytes);
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1StringView("Relationship")) {
      if (attr(x, QLatin1StringView("TargetMode")).compare(QLatin1StringView("External"), Qt::CaseInsensitive) == 0) continue;
      out.insert(attr(x, QLatin1StringView("Id")), resolveTarget(baseDir, attr(x, QLatin1StringView("Target"))));
    }
  }
  checkXml(x);
  return out;
}

// "A12" -> (11, 0); false when the reference is malformed or out of the sheet.
bool parseRef(QByteArrayView ref, int* row, int* col) {
  qsizetype i = 0;
  qint64 c = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    c = c * 26 + ((ref[i] & ~0x20) - 'A' + 1);
    if (c > kMaxSheetColumns) return false;
    ++i;
  }
  if (i == 0 || i == ref.size()) return false;
  qint64 r = 0;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return false;
    r = r * 10 + (ref[i] - '0');
    if (r > kMaxSheetRows) return false;
  }
  if (r < 1) return false;
  *row = int(r - 1);
  *col = int(c - 1);
  return true;
}

// The markup of a worksheet part read straight from its UTF-8 bytes as they inflate: tags
// with their attributes, and the text between them where the caller asks for it.  A sheet
// is millions of small elements, and a general XML reader spends most of an import on them;
// this one knows only what a worksheet holds (elements, attributes, text, entities, CDATA,
// comments, processing instructions) and refuses the rest (a DTD) or anything unbalanced as
// damaged.
class SheetScanner {
 public:
  struct Tag {
    QByteArrayView localName;  // without its namespace prefix
    QByteArrayView attributes;
    bool closing = false;
    bool empty = false;  // <x/>
    // An attribute's raw value; a null view when the tag has none of that name.
    QByteArrayView attribute(QByteArrayView name) const {
      qsizetype i = 0;
      const qsizetype n = attributes.size();
      while (i < n) {
        while (i < n && isSpace(attributes[i])) ++i;
        const qsizetype nameStart = i;
        while (i < n && attributes[i] != '=' && !isSpace(attributes[i])) ++i;
        const QByteArrayView attrName = attributes.sliced(nameStart, i - nameStart);
        while (i < n && isSpace(attributes[i])) ++i;
        if (i >= n || attributes[i] != '=') damaged();
        ++i;
        while (i < n && isSpace(attributes[i])) ++i;
        if (i >= n || (attributes[i] != '"' && attributes[i] != '\'')) damaged();
        const char quote = attributes[i++];
        const qsizetype valueStart = i;
        while (i < n && attributes[i] != quote) ++i;
        if (i >= n) damaged();
        if (attrName == name) return attributes.sliced(valueStart, i - valueStart);
        ++i;
      }
      return QByteArrayView();
    }
  };

  explicit SheetScanner(QIODevice& in) : in_(in) { buf_.reserve(4 * kChunk); }

  // The next tag; the text before it is appended to `text` when given.  False at the end.
  bool next(Tag& tag, QByteArray* text) {
    for (;;) {
      const qsizetype lt = find('<', pos_);
      if (lt < 0) {
        if (text) text->append(buf_.constData() + pos_, buf_.size() - pos_);
        pos_ = buf_.size();
        return false;
      }
      if (text) text->append(buf_.constData() + pos_, lt - pos_);
      pos_ = lt;
      if (!startsWith("<!") && !startsWith("<?")) return readTag(tag);
      if (startsWith("<!--")) {
        skipPast("-->");
        continue;
      }
      if (startsWith("<![CDATA[")) {
        const qsizetype end = find(QByteArrayView("]]>"), pos_ + 9);
        if (end < 0) damaged();
        // Kept as an entity-free run: its text is taken as it stands.
        if (text) appendCData(*text, pos_ + 9, end);
        pos_ = end + 3;
        continue;
      }
      if (startsWith("<?")) {
        skipPast("?>");
        continue;
      }
      damaged();  // a document type: no part of a workbook has one
    }
  }

  // True when the part ended with its root element closed.
  bool finished() const { return rootClosed_ && open_.empty(); }

 private:
  // The tag at pos_ (an element's start or end).
  bool readTag(Tag& tag) {
    {
      const qsizetype gt = findTagEnd();
      if (gt < 0) damaged();
      QByteArrayView inner(buf_.constData() + pos_ + 1, gt - pos_ - 1);
      pos_ = gt + 1;
      tag.closing = !inner.isEmpty() && inner[0] == '/';
      if (tag.closing) inner = inner.sliced(1);
      tag.empty = !inner.isEmpty() && inner.back() == '/';
      if (tag.empty) inner.chop(1);
      qsizetype nameEnd = 0;
      while (nameEnd < inner.size() && !isSpace(inner[nameEnd])) ++nameEnd;
      if (nameEnd == 0) damaged();
      const QByteArrayView qualified = inner.first(nameEnd);
      tag.attributes = inner.sliced(nameEnd);
      const qsizetype colon = qualified.lastIndexOf(':');
      tag.localName = colon < 0 ? qualified : qualified.sliced(colon + 1);
      // Elements must nest: each end tag closes the last one opened.
      const size_t hash = qHash(qualified);
      if (tag.closing) {
        if (open_.empty() || open_.back() != hash) damaged();
        open_.pop_back();
        if (open_.empty()) rootClosed_ = true;
      } else if (!tag.empty) {
        if (rootClosed_ || open_.size() > 64) damaged();
        open_.push_back(hash);
      }
      return true;
    }
  }

 public:

  // Text as the part writes it (UTF-8 with entities) as a string.
  static QString text(const QByteArray& raw) {
    if (raw.contains('\r')) {
      // Line ends read as one line feed, as XML has them.
      QByteArray lf = raw;
      lf.replace("\r\n", "\n");
      lf.replace('\r', '\n');
      return text(lf);
    }
    if (!raw.contains('&')) return QString::fromUtf8(raw);
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out.append(raw[i]);
        continue;
      }
      const qsizetype semi = raw.indexOf(';', i);
      if (semi < 0 || semi - i > 12) damaged();
      const QByteArrayView entity(raw.constData() + i + 1, semi - i - 1);
      if (entity == "lt") out.append('<');
      else if (entity == "gt") out.append('>');
      else if (entity == "amp") out.append('&');
      else if (entity == "quot") out.append('"');
      else if (entity == "apos") out.append('\'');
      else if (entity.startsWith('#')) {
        const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
        bool ok = false;
        const uint code = QByteArray(entity.sliced(hex ? 2 : 1).toByteArray()).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) damaged();
        const char32_t c = char32_t(code);
        out.append(QString::fromUcs4(&c, 1).toUtf8());
      } else {
        damaged();
      }
      i = semi;
    }
    return QString::fromUtf8(out);
  }

  // A number as a cell's <v> holds it, blanks around it allowed; NaN when there is none.
  static double number(QByteArrayView raw, bool* ok) {
    raw = raw.trimmed();
    *ok = true;
    if (raw.isEmpty()) return std::numeric_limits<double>::quiet_NaN();
    if (raw[0] == '+') raw = raw.sliced(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    *ok = ec == std::errc() && end == raw.data() + raw.size();
    return value;
  }

  // A whole number attribute; -1 when it is none.
  static qint64 integer(QByteArrayView raw) {
    raw = raw.trimmed();
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    return ec == std::errc() && end == raw.data() + raw.size() && !raw.isEmpty() ? value : -1;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // Reads on until the buffer holds more bytes; false at the end of the part.
  bool more() {
    if (pos_ > 0 && pos_ >= buf_.size() / 2) {
      // Moved down by hand: the buffer keeps its room, so reading on allocates nothing.
      const qsizetype keep = buf_.size() - pos_;
      std::memmove(buf_.data(), buf_.constData() + pos_, size_t(keep));
      buf_.resize(keep);
      pos_ = 0;
    }
    const qsizetype old = buf_.size();
    buf_.resize(old + kChunk);
    const qint64 n = in_.read(buf_.data() + old, kChunk);
    buf_.resize(old + std::max<qint64>(n, 0));
    if (!started_ && n > 0) {
      started_ = true;
      if (buf_.startsWith("\xEF\xBB\xBF")) pos_ = 3;  // a byte order mark
      if (buf_.startsWith("\xFF\xFE") || buf_.startsWith("\xFE\xFF")) damaged();  // UTF-16: no program writes it
    }
    return n > 0;
  }

  // The position of `c` (or of the text `s`) at `from` or after, reading on as needed; -1
  // when the part ends first.  Reading on may move the buffer's bytes: the result is a
  // position in the buffer as it then stands, and so is pos_.
  qsizetype find(char c, qsizetype from) { return find(QByteArrayView(&c, 1), from); }
  qsizetype find(QByteArrayView s, qsizetype from) {
    qsizetype ahead = from - pos_;  // the search resumes this far past pos_
    for (;;) {
      const qsizetype at = buf_.indexOf(s, pos_ + ahead);
      if (at >= 0) return at;
      ahead = std::max<qsizetype>(buf_.size() - pos_ - (s.size() - 1), ahead);
      if (!more()) return -1;
    }
  }
  // The '>' that ends the tag at pos_: one inside a quoted attribute value does not.
  qsizetype findTagEnd() {
    qsizetype ahead = 1;
    char quote = 0;
    for (;;) {
      if (pos_ + ahead >= buf_.size()) {
        if (!more()) return -1;
        continue;
      }
      const char c = buf_[pos_ + ahead];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return pos_ + ahead;
      }
      ++ahead;
    }
  }

  bool startsWith(const char* s) {
    const qsizetype n = qsizetype(std::strlen(s));
    while (buf_.size() - pos_ < n)
      if (!more()) break;
    return QByteArrayView(buf_).sliced(pos_).startsWith(s);
  }
  void skipPast(const char* end) {
    const qsizetype at = find(QByteArrayView(end), pos_);
    if (at < 0) damaged();
    pos_ = at + qsizetype(std::strlen(end));
  }
  void appendCData(QByteArray& text, qsizetype from, qsizetype to) {
    // Escape what the entity decoding would otherwise take for markup.
    for (qsizetype i = from; i < to; ++i) {
      if (buf_[i] == '&')
        text.append("&amp;");
      else
        text.append(buf_[i]);
    }
  }

  static constexpr qsizetype kChunk = 65536;
  QIODevice& in_;
  QByteArray buf_;
  qsizetype pos_ = 0;
  std::vector<size_t> open_;  // hashes of the open elements' names
  bool rootClosed_ = false;
  bool started_ = false;
};

class XlsxBackend : public WorkbookBackend {
 public:
  explicit XlsxBackend(const QString& path) : pkg_(path) {
    // The workbook part, as the package relationships name it.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    {
      const auto rootRels = readRels(pkg_, QStringLiteral("_rels/.rels"), QString());
      // The office document relationship is the one whose target ends in workbook.xml (or the
      // only one that is a part we can read).
      for (auto it = rootRels.cbegin(); it != rootRels.cend(); ++it)
        if (it.value().endsWith(QLatin1String("workbook.xml"), Qt::CaseInsensitive)) workbookPart = it.value();
    }
    const auto wb = pkg_.read(workbookPart);
    if (!wb) throw WorkbookError(WorkbookError::Kind::NotWorkbook, notWorkbookMessage());
    const QString baseDir = workbookPart.contains(QLatin1Char('/')) ? workbookPart.section(QLatin1Char('/'), 0, -2) : QString();
    const QString relsPath = (baseDir.isEmpty() ? QString() : baseDir + QLatin1Char('/')) + QStringLiteral("_rels/") +
                             workbookPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
    const auto rels = readRels(pkg_, relsPath, baseDir);

    QXmlStreamReader x(*wb);
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement()) continue;
      if (x.name() == QLatin1StringView("workbookPr")) {
        const QString v = attr(x, QLatin1StringView("date1904"));
        date1904_ = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
      } else if (x.name() == QLatin1StringView("sheet")) {
        const QString name = attr(x, QLatin1StringView("name"));
        const QString target = rels.value(attrAnyNs(x, QLatin1StringView("id")));
        // Chart sheets and dialog sheets are not tables.
        if (target.isEmpty() || target.contains(QLatin1String("chartsheets/"), Qt::CaseInsensitive) ||
            target.contains(QLatin1String("dialogsheets/"), Qt::CaseInsensitive))
          continue;
        names_ << name;
        parts_ << target;
      }
    }
    checkXml(x);

    // Shared strings and styles: their part names come from the workbook relationships, with
    // the usual names as fallback.
    QString sstPart = baseDir + QStringLiteral("/sharedStrings.xml");
    QString stylesPart = baseDir + QStringLiteral("/styles.xml");
    for (auto it = rels.cbegin(); it != rels.cend(); ++it) {
      if (it.value().endsWith(QLatin1String("sharedStrings.xml"), Qt::CaseInsensitive)) sstPart = it.value();
      if (it.value().endsWith(QLatin1String("styles.xml"), Qt::CaseInsensitive)) stylesPart = it.value();
    }
    readSharedStrings(sstPart);
    readStyles(stylesPart);
  }

  QStringList sheetNames() const override { return names_; }

  SheetData readSheet(int index) override {
    const auto part = pkg_.stream(parts_.at(index));
    if (!part) damaged();
    SheetBuilder builder;
    SheetScanner scan(*part);
    int rowIndex = -1;
    int nextCol = 0;
    bool inSheetData = false;
    // The cell being read: its place, type and style, and the texts of its value.
    struct {
      bool open = false;
      int row = 0, col = 0;
      QByteArray type, style;
      QByteArray v;
      bool haveV = false;
      QString inlineText;
      bool haveInline = false;
    } cell;
    int collect = 0;    // 1: the <v> text, 2: a <t> run of an inline string
    int phonetic = 0;   // depth inside <rPh>, whose runs are no part of the text
    QByteArray run;     // raw text of the <t> being read
    SheetScanner::Tag tag;
    while (scan.next(tag, collect ? (collect == 1 ? &cell.v : &run) : nullptr)) {
      const QByteArrayView name = tag.localName;
      if (tag.closing) {
        if (name == "sheetData") {
          inSheetData = false;
        } else if (cell.open && name == "v" && collect == 1) {
          collect = 0;
        } else if (cell.open && name == "t" && collect == 2) {
          collect = 0;
          QString text = SheetScanner::text(run);
          strings_.addCharacters(text.size());
          cell.inlineText += text;
        } else if (cell.open && name == "rPh") {
          phonetic = std::max(0, phonetic - 1);
        } else if (cell.open && name == "c") {
          finishCell(builder, cell.row, cell.col, cell.type, cell.style, cell.v, cell.haveV, cell.inlineText,
                     cell.haveInline);
          cell.open = false;
          collect = 0;
        }
        continue;
      }
      if (name == "sheetData") {
        inSheetData = !tag.empty;
      } else if (inSheetData && name == "row" && !cell.open) {
        const QByteArrayView r = tag.attribute("r");
        if (r.isNull()) {
          ++rowIndex;
        } else {
          const qint64 n = SheetScanner::integer(r);
          if (n < 1 || n > kMaxSheetRows) damaged();
          rowIndex = int(n - 1);
        }
        nextCol = 0;
      } else if (inSheetData && name == "c" && !cell.open) {
        if (rowIndex < 0) rowIndex = 0;
        int row = rowIndex, col = nextCol;
        const QByteArrayView ref = tag.attribute("r");
        if (!ref.isEmpty() && !parseRef(ref, &row, &col)) damaged();
        if (col >= kMaxSheetColumns) damaged();
        rowIndex = row;
        nextCol = col + 1;
        cell.row = row;
        cell.col = col;
        // resize(0) keeps the room taken: a sheet of a million cells allocates nothing per cell.
        cell.type.resize(0);
        cell.type.append(tag.attribute("t"));
        cell.style.resize(0);
        cell.style.append(tag.attribute("s"));
        cell.v.resize(0);
        cell.haveV = false;
        cell.inlineText.clear();
        cell.haveInline = false;
        phonetic = 0;
        if (tag.empty)
          finishCell(builder, row, col, cell.type, cell.style, cell.v, false, cell.inlineText, false);
        else
          cell.open = true;
      } else if (cell.open && name == "v" && !cell.haveInline) {
        cell.v.resize(0);
        cell.haveV = true;
        collect = tag.empty ? 0 : 1;
      } else if (cell.open && name == "is") {
        cell.haveInline = true;
      } else if (cell.open && name == "rPh") {
        if (!tag.empty) ++phonetic;
      } else if (cell.open && cell.haveInline && name == "t" && phonetic == 0) {
        run.resize(0);
        collect = tag.empty ? 0 : 2;
      }
    }
    if (!scan.finished()) damaged();
    part->finish();
    return builder.take(names_.at(index));
  }

 private:
  // Adds a cell from its type, style and texts (the <v> text still as the part's bytes).  The
  // two common cells, a plain number and a shared string, go in without a QVariant.
  void finishCell(SheetBuilder& builder, int row, int col, const QByteArray& typeBytes, const QByteArray& styleBytes,
                  const QByteArray& raw, bool haveV, const QString& inlineText, bool haveInline) {
    const QLatin1StringView type(typeBytes);
    if (haveV && type == QLatin1String("s")) {
      const qint64 i = SheetScanner::integer(raw);
      if (i < 0 || i >= shared_->size()) damaged();
      builder.addShared(row, col, shared_, qsizetype(i));
      return;
    }
    if (haveV && (type.isEmpty() || type == QLatin1String("n")) && !raw.contains('&') &&
        !dateStyled(QLatin1StringView(styleBytes))) {
      bool ok = false;
      const double number = SheetScanner::number(raw, &ok);
      if (!ok) damaged();
      if (!std::isnan(number)) builder.addNumber(row, col, number);  // NaN: an empty <v/>
      return;
    }
    builder.add(row, col, cellValue(typeBytes, styleBytes, raw, haveV, inlineText, haveInline));
  }

  // True when the style shows numbers as dates or times.
  bool dateStyled(QLatin1StringView style) const {
    if (style.isEmpty()) return false;
    bool ok = false;
    const int xf = style.toInt(&ok);
    return ok && xf >= 0 && xf < xfDateKinds_.size() && xfDateKinds_.at(xf) != DateKind::None;
  }

  // A cell's value from its type, style and texts (the <v> text still as the part's bytes).
  QVariant cellValue(const QByteArray& typeBytes, const QByteArray& styleBytes, const QByteArray& raw, bool haveV,
                      const QString& inlineText, bool haveInline) {
    const QLatin1StringView type(typeBytes);
    const QLatin1StringView style(styleBytes);
    if (haveV && (type.isEmpty() || type == QLatin1String("n")) && !raw.contains('&')) {
      // The common cell, a plain number: read straight from the bytes.
      bool ok = false;
      const double number = SheetScanner::number(raw, &ok);
      if (!ok) damaged();
      if (std::isnan(number)) return QVariant();  // an empty <v/>
      return numberCell(number, style);
    }
    if (haveV && type == QLatin1String("s")) {
      const qint64 i = SheetScanner::integer(raw);
      if (i < 0 || i >= shared_->size()) damaged();
      return shared_->at(qsizetype(i));
    }
    const QString v = SheetScanner::text(raw);
    if (type == QLatin1String("inlineStr")) return haveInline ? QVariant(inlineText) : QVariant(v);
    if (!haveV) return QVariant();
    if (type == QLatin1String("s")) {
      bool ok = false;
      const qint64 i = v.trimmed().toLongLong(&ok);
      if (!ok || i < 0 || i >= shared_->size()) damaged();
      return shared_->at(qsizetype(i));
    }
    if (type == QLatin1String("str")) return v;
    if (type == QLatin1String("b")) return QVariant(v.trimmed() == QLatin1String("1") || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    if (type == QLatin1String("e")) return QVariant::fromValue(CellError{v.left(32)});
    if (type == QLatin1String("d")) {
      // An ISO 8601 date written as text.
      QString t = v.trimmed();
      t.replace(QLatin1Char('T'), QLatin1Char(' '));
      if (t.endsWith(QLatin1Char('Z'))) t.chop(1);
      const int dot = t.indexOf(QLatin1Char('.'));
      if (dot > 0) t.truncate(dot);
      if (t.endsWith(QLatin1String(" 00:00:00"))) t.chop(9);
      return t;
    }
    const QString trimmed = v.trimmed();
    if (trimmed.isEmpty()) return QVariant();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok) damaged();
    return numberCell(number, style);
  }

  // A number, or its date or time text when the cell's style shows a date or time.
  QVariant numberCell(double number, QLatin1StringView style) const {
    if (dateStyled(style)) {
      const QString text = serialDateText(number, date1904_, xfDateKinds_.at(style.toInt()) == DateKind::Time);
      if (!text.isEmpty()) return text;
    }
    return number;
  }

  void readSharedStrings(const QString& part) {
    const auto stream = pkg_.stream(part);
    if (!stream) return;
    QXmlStreamReader x(stream.get());
    QStringList strings;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1StringView("si")) {
        QString text = readStringItem(x, strings_);
        strings_.addString(0);
        strings << std::move(text);
      }
    }
    stream->finish();
    checkXml(x);
    shared_ = std::make_shared<const QStringList>(std::move(strings));
  }

  void readStyles(const QString& part) {
    const auto bytes = pkg_.read(part);
    if (!bytes) return;
    QHash<int, DateKind> custom;
    QXmlStreamReader x(*bytes);
    bool inCellXfs = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isEndElement() && x.name() == QLatin1StringView("cellXfs")) inCellXfs = false;
      if (!x.isStartElement()) continue;
      if (x.name() == QLatin1StringView("numFmt")) {
        custom.insert(attr(x, QLatin1StringView("numFmtId")).toInt(), customDateKind(attr(x, QLatin1StringView("formatCode"))));
      } else if (x.name() == QLatin1StringView("cellXfs")) {
        inCellXfs = true;
      } else if (inCellXfs && x.name() == QLatin1StringView("xf")) {
        const int id = attr(x, QLatin1StringView("numFmtId")).toInt();
        xfDateKinds_ << (custom.contains(id) ? custom.value(id) : builtinDateKind(id));
        x.skipCurrentElement();
      }
    }
    checkXml(x);
  }

  Package pkg_;
  QStringList names_;
  QStringList parts_;
  std::shared_ptr<const QStringList> shared_ = std::make_shared<const QStringList>();  // the sheets' cells keep it
  TextBudget strings_;  // shared and inline strings together
  QList<DateKind> xfDateKinds_;
  bool date1904_ = false;
};

}  // namespace

std::unique_ptr<WorkbookBackend> openXlsx(const QString& path) { return std::make_unique<XlsxBackend>(path); }

}  // namespace platform::excel
