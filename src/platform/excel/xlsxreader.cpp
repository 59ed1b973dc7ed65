// The Office Open XML reader: a ZIP package read with minizip, its parts with
// QXmlStreamReader.  Only what an import needs is read: the sheet list and order, shared
// strings, the number formats that mark dates, and the cells' values.
#include <minizip/unzip.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cstring>
#include <vector>

#include "platform/excel/backend.h"

namespace platform::excel {

namespace {

[[noreturn]] void damaged() { throw WorkbookError(WorkbookError::Kind::Damaged, damagedMessage()); }

// One part of a package, inflated as it is read, so that a sheet is parsed without being held
// whole.  It stops (ends its data) when the package has inflated more than it may, when a
// run of text without markup grows beyond any cell, or when the data is damaged; finish()
// then names the reason.
class PartStream : public QIODevice {
 public:
  PartStream(unzFile zip, qint64* inflated) : zip_(zip), inflated_(inflated) { open(QIODevice::ReadOnly); }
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
bool parseRef(QStringView ref, int* row, int* col) {
  int i = 0;
  qint64 c = 0;
  while (i < ref.size() && ref[i].isLetter()) {
    const char16_t ch = ref[i].toUpper().unicode();
    if (ch < u'A' || ch > u'Z') return false;
    c = c * 26 + (ch - u'A' + 1);
    if (c > kMaxSheetColumns) return false;
    ++i;
  }
  if (i == 0 || i == ref.size()) return false;
  qint64 r = 0;
  for (; i < ref.size(); ++i) {
    if (!ref[i].isDigit()) return false;
    r = r * 10 + (ref[i].unicode() - u'0');
    if (r > kMaxSheetRows) return false;
  }
  if (r < 1) return false;
  *row = int(r - 1);
  *col = int(c - 1);
  return true;
}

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
    QXmlStreamReader x(part.get());
    int rowIndex = -1;
    int nextCol = 0;
    bool inSheetData = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isEndElement() && x.name() == QLatin1StringView("sheetData")) inSheetData = false;
      if (!x.isStartElement()) continue;
      const auto name = x.name();
      if (name == QLatin1StringView("sheetData")) {
        inSheetData = true;
      } else if (inSheetData && name == QLatin1StringView("row")) {
        const QString r = attr(x, QLatin1StringView("r"));
        if (r.isEmpty()) {
          ++rowIndex;
        } else {
          bool ok = false;
          const qint64 n = r.toLongLong(&ok);
          if (!ok || n < 1 || n > kMaxSheetRows) damaged();
          rowIndex = int(n - 1);
        }
        nextCol = 0;
      } else if (inSheetData && name == QLatin1StringView("c")) {
        if (rowIndex < 0) rowIndex = 0;
        int row = rowIndex, col = nextCol;
        const QString ref = attr(x, QLatin1StringView("r"));
        if (!ref.isEmpty() && !parseRef(ref, &row, &col)) damaged();
        if (col >= kMaxSheetColumns) damaged();
        rowIndex = row;
        nextCol = col + 1;
        builder.add(row, col, readCell(x));
      }
    }
    part->finish();
    checkXml(x);
    return builder.take(names_.at(index));
  }

 private:
  // Reads one <c> element, leaving the reader on its end.
  QVariant readCell(QXmlStreamReader& x) {
    const QString type = attr(x, QLatin1StringView("t"));
    const QString style = attr(x, QLatin1StringView("s"));
    QString v;
    bool haveV = false;
    QString inlineText;
    bool haveInline = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isEndElement() && x.name() == QLatin1StringView("c")) break;
      if (!x.isStartElement()) continue;
      if (x.name() == QLatin1StringView("v")) {
        v = x.readElementText(QXmlStreamReader::SkipChildElements);
        haveV = true;
      } else if (x.name() == QLatin1StringView("is")) {
        inlineText = readStringItem(x, strings_);
        haveInline = true;
      } else {
        x.skipCurrentElement();  // formulas and anything else
      }
    }
    if (type == QLatin1String("inlineStr")) return haveInline ? QVariant(inlineText) : QVariant(v);
    if (!haveV) return QVariant();
    if (type == QLatin1String("s")) {
      bool ok = false;
      const qint64 i = v.trimmed().toLongLong(&ok);
      if (!ok || i < 0 || i >= shared_.size()) damaged();
      return shared_.at(qsizetype(i));
    }
    if (type == QLatin1String("str")) return v;
    if (type == QLatin1String("b")) return QVariant(v.trimmed() == QLatin1String("1") || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    if (type == QLatin1String("e")) return QVariant();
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
    bool okStyle = false;
    const int xf = style.toInt(&okStyle);
    if (okStyle && xf >= 0 && xf < xfDateKinds_.size() && xfDateKinds_.at(xf) != DateKind::None) {
      const QString text = serialDateText(number, date1904_, xfDateKinds_.at(xf) == DateKind::Time);
      if (!text.isEmpty()) return text;
    }
    return number;
  }

  void readSharedStrings(const QString& part) {
    const auto stream = pkg_.stream(part);
    if (!stream) return;
    QXmlStreamReader x(stream.get());
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1StringView("si")) {
        QString text = readStringItem(x, strings_);
        strings_.addString(0);
        shared_ << std::move(text);
      }
    }
    stream->finish();
    checkXml(x);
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
  QStringList shared_;
  TextBudget strings_;  // shared and inline strings together
  QList<DateKind> xfDateKinds_;
  bool date1904_ = false;
};

}  // namespace

std::unique_ptr<WorkbookBackend> openXlsx(const QString& path) { return std::make_unique<XlsxBackend>(path); }

}  // namespace platform::excel
