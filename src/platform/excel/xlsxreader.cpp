// The Office Open XML reader: a ZIP package read with minizip, its parts with
// QXmlStreamReader.  Only what an import needs is read: the sheet list and order, shared
// strings, the number formats that mark dates, and the cells' values.
#include <minizip/unzip.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <vector>

#include "platform/excel/backend.h"

namespace platform::excel {

namespace {

[[noreturn]] void damaged() { throw WorkbookError(WorkbookError::Kind::Damaged, damagedMessage()); }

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

  bool has(const QString& name) { return unzLocateFile(zip_, name.toUtf8().constData(), 2) == UNZ_OK; }

  // The bytes of a part; nothing when the part is missing.  A part that does not inflate
  // cleanly or fails its checksum means a damaged file.
  std::optional<QByteArray> read(const QString& name) {
    if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) damaged();
    if (info.flag & 1) throw WorkbookError(WorkbookError::Kind::Encrypted, encryptedMessage());
    if (qint64(info.uncompressed_size) > kMaxPartBytes)
      throw WorkbookError(WorkbookError::Kind::TooLarge, tooLargeMessage());
    if (unzOpenCurrentFile(zip_) != UNZ_OK) damaged();
    QByteArray out;
    out.reserve(qsizetype(std::min<quint64>(info.uncompressed_size, 64u * 1024 * 1024)));
    char buf[65536];
    for (;;) {
      const int n = unzReadCurrentFile(zip_, buf, sizeof buf);
      if (n < 0) {
        unzCloseCurrentFile(zip_);
        damaged();
      }
      if (n == 0) break;
      out.append(buf, n);
      if (out.size() > kMaxPartBytes || quint64(out.size()) > info.uncompressed_size) {
        unzCloseCurrentFile(zip_);
        damaged();
      }
    }
    if (unzCloseCurrentFile(zip_) != UNZ_OK) damaged();  // CRC error
    return out;
  }

 private:
  unzFile zip_ = nullptr;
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
QString readStringItem(QXmlStreamReader& x) {
  QString text;
  const auto endName = x.name().toString();
  while (x.readNext() != QXmlStreamReader::Invalid) {
    if (x.isEndElement() && x.name() == endName) break;
    if (x.isStartElement()) {
      if (x.name() == QLatin1StringView("rPh")) {
        x.skipCurrentElement();
      } else if (x.name() == QLatin1StringView("t")) {
        text += x.readElementText(QXmlStreamReader::IncludeChildElements);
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

// The number formats that show dates or times: built-in ones, and custom codes holding
// date or time letters outside quotes and brackets.
enum class DateKind { None, Date, Time };

DateKind builtinDateKind(int id) {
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
      const int end = code.indexOf(QLatin1Char('"'), i + 1);
      if (end < 0) break;
      i = end;
      continue;
    }
    if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('[')) {
      const int end = code.indexOf(QLatin1Char(']'), i + 1);
      if (end < 0) break;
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
  if (time && !code.contains(QLatin1Char('y'), Qt::CaseInsensitive) && !code.contains(QLatin1Char('d'), Qt::CaseInsensitive))
    return DateKind::Time;
  if (date || time) return DateKind::Date;
  return DateKind::None;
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
    const auto bytes = pkg_.read(parts_.at(index));
    if (!bytes) damaged();
    SheetBuilder builder;
    QXmlStreamReader x(*bytes);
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
        inlineText = readStringItem(x);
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
    const auto bytes = pkg_.read(part);
    if (!bytes) return;
    QXmlStreamReader x(*bytes);
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1StringView("si")) shared_ << readStringItem(x);
    }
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
  QList<DateKind> xfDateKinds_;
  bool date1904_ = false;
};

}  // namespace

std::unique_ptr<WorkbookBackend> openXlsx(const QString& path) { return std::make_unique<XlsxBackend>(path); }

}  // namespace platform::excel
