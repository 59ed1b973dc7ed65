// Print templates (.vrt): an XML file of our own.
//
//   <report name="cgjh" title="采购进货单" font="Noto Sans CJK SC" size="10">
//     <page size="A4" orientation="portrait" margins="10,10,10,10"/>
//           size: A3 A4 A5 B5 Letter Legal, or width="241" height="140" in mm;
//           height="auto" prints one page as long as its content (roll paper)
//     <variables><var name="title">采购进货单</var></variables>   the template's own values
//     <reportTitle height="30"> … </reportTitle>      once, top of the first page
//     <pageHeader height="8" firstPage="true"> …      top of every page
//     <columnHeader height="7"> …                     above the lines of each page
//     <data height="6" dataset="lines" rowsPerPage="0"> …   once per line
//     <columnFooter height="7"> …                     after the lines of each page
//     <summary height="20"> …                         once, after the last line
//     <pageFooter height="8"> …                       bottom of every page
//   </report>
//
// Objects inside a band (x, y, w, h in mm from the band's top-left corner):
//   <text x y w h font size bold italic underline align="left|center|right|justify"
//         valign="top|middle|bottom" wrap shrink color fill border="all|none|ltrb"
//         lineWidth padding format blankZero>literal text with [fields]</text>
//   <line x1 y1 x2 y2 lineWidth color style="solid|dash|dot"/>
//   <box x y w h border lineWidth color fill/>
//   <image x y w h file="logo.png" keepAspect="true"/>     file relative to the report folder
//   <barcode x y w h type="code128|ean13|ean8|upca|code39|qr|datamatrix|pdf417"
//            showText="true">[lines.g_sptm]</barcode>
// Fields are described in fields.h.  Unknown elements and attributes are errors, so a
// misspelt name is reported instead of silently ignored.
#include "platform/report/reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/paths.h"
#include "platform/report/barcode.h"
#include "platform/report/fields.h"

namespace platform::report {
namespace {

struct BandName {
  BandKind kind;
  const char* name;
};
// Serves both directions, element name to kind and back. A kind without an entry here could not be
// read from a template, and its name would come out empty in messages.
constexpr BandName kBandNames[] = {
    {BandKind::ReportTitle, "reportTitle"}, {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"}, {BandKind::Data, "data"},
    {BandKind::ColumnFooter, "columnFooter"}, {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"},
};

// A line of 0 or less means the position is unknown, and the text then goes out without a line
// prefix.
QString lineMessage(int line, const QString& text) {
  return line > 0 ? QStringLiteral("第%1行：%2").arg(line).arg(text) : text;
}

// A one-pass reader over a single template text. The read methods start with the reader on an
// element's start tag and, apart from readPage, leave it on the matching end tag, which the
// caller's readNextStartElement needs to find the next sibling. The helpers report a problem by
// storing it in message_ and returning false; run turns that into the final message through fail.
class Parser {
 public:
  explicit Parser(const QString& text) : xml_(text) {}

  // Everything is collected in a local template and copied to *out at the very end, so a failed
  // parse leaves the caller's template as it was.
  bool run(Template* out, QString* error) {
    Template t;
    if (!xml_.readNextStartElement()) return fail(error, QStringLiteral("模板为空或不是XML"));
    if (xml_.name() != QLatin1String("report")) return fail(error, QStringLiteral("根元素必须是 report"));
    if (!readReportAttributes(&t)) return fail(error);
    bool sawPage = false;
    QSet<int> bandsSeen;
    while (xml_.readNextStartElement()) {
      const QString el = xml_.name().toString();
      if (el == QLatin1String("page")) {
        if (sawPage) return fail(error, QStringLiteral("page 只能出现一次"));
        sawPage = true;
        if (!readPage(&t)) return fail(error);
        // readPage looks at attributes only. Without this skip the next readNextStartElement would
        // meet </page>, return false and end the loop before the bands are read.
        xml_.skipCurrentElement();
      } else if (el == QLatin1String("variables")) {
        if (!readVariables(&t)) return fail(error);
      } else if (BandKind kind; bandKindFromName(el, &kind)) {
        // Template::band returns the first band of a kind, so a second one would be dropped from
        // the print without a word; it is refused here instead.
        if (bandsSeen.contains(int(kind))) return fail(error, QStringLiteral("带区 %1 只能出现一次").arg(el));
        bandsSeen.insert(int(kind));
        Band band;
        band.kind = kind;
        if (!readBand(&band)) return fail(error);
        t.bands << band;
      } else {
        return fail(error, QStringLiteral("未知元素 %1").arg(el));
      }
    }
    // The loop above ends both at </report> and at an XML error; only this test tells the two
    // apart.
    if (xml_.hasError()) return xmlFail(error);
    // Nothing but blanks, comments and processing instructions may follow </report>.
    rootClosed_ = true;
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.hasError()) return xmlFail(error);
      if (xml_.isStartElement() || (xml_.isCharacters() && !xml_.isWhitespace()))
        return fail(error, trailingContentText());
    }
    // Bands are kept in print order whatever order the file lists them in.
    std::stable_sort(t.bands.begin(), t.bands.end(),
                     [](const Band& a, const Band& b) { return int(a.kind) < int(b.kind); });
    *out = t;
    return true;
  }

 private:
  // The message passed in goes first, then the one stored by error(), then the XML reader's own
  // error. The line is the reader's current position, so an attribute should be checked before the
  // element's content is read, or the message points further down the file.
  bool fail(QString* error, const QString& message = {}) {
    if (message.isEmpty() && message_.isEmpty() && xml_.hasError()) return xmlFail(error);
    if (error) {
      const QString text = message.isEmpty() ? message_ : message;
      *error = lineMessage(int(xml_.lineNumber()), text.isEmpty() ? xml_.errorString() : text);
    }
    return false;
  }
  // Returns false so that a check can store its message and leave the method in one statement.
  bool error(const QString& message) {
    message_ = message;
    return false;
  }
  static QString trailingContentText() { return QStringLiteral("</report> 之后还有多余的内容"); }
  // The XML reader's own messages are English: the person editing a template reads what
  // is wrong in Chinese, with the line and the column.
  bool xmlFail(QString* error) {
    // Callers may pass no error string when they want only the result.
    if (!error) return false;
    QString what;
    switch (xml_.error()) {
      case QXmlStreamReader::PrematureEndOfDocumentError:
        what = QStringLiteral("文件提前结束，缺少结束标记（如 </report>）");
        break;
      case QXmlStreamReader::NotWellFormedError:
        what = rootClosed_ ? trailingContentText()
                           : QStringLiteral("XML 格式不正确（标记不配对、属性值缺少引号或含有不允许的字符）");
        break;
      case QXmlStreamReader::UnexpectedElementError:
        what = QStringLiteral("出现了不应有的元素");
        break;
      default:
        what = QStringLiteral("XML 无法读取");
        break;
    }
    *error = QStringLiteral("第%1行第%2列：%3").arg(xml_.lineNumber()).arg(xml_.columnNumber()).arg(what);
    return false;
  }

  // Names are compared exactly, letter case included, and an empty list refuses every attribute.
  // An attribute that a read method asks for must also be listed in its call, or templates using
  // it are rejected before it is read.
  bool checkAttributes(std::initializer_list<const char*> allowed) {
    for (const auto& a : xml_.attributes()) {
      bool ok = false;
      for (const char* name : allowed)
        if (a.name() == QLatin1String(name)) ok = true;
      if (!ok) return error(QStringLiteral("元素 %1 没有属性 %2").arg(xml_.name().toString(), a.name().toString()));
    }
    return true;
  }

  // The fallback stands in only for an absent attribute. One that is present but empty gives "",
  // so align="" is an error and does not mean left.
  QString attr(const char* name, const QString& fallback = {}) const {
    const auto attrs = xml_.attributes();
    return attrs.hasAttribute(QLatin1String(name)) ? attrs.value(QLatin1String(name)).toString() : fallback;
  }
  bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

  // An absent attribute gives the fallback, or an error when required; a present one must be a
  // number. The decimal sign is a point whatever the system's language, so "2.5" passes and "2,5"
  // does not. Ranges are left to the callers, and *out keeps its value on an error.
  bool number(const char* name, double* out, double fallback, bool required = false) {
    if (!has(name)) {
      if (required) return error(QStringLiteral("元素 %1 缺少属性 %2").arg(xml_.name().toString(), QLatin1String(name)));
      *out = fallback;
      return true;
    }
    bool ok = false;
    const double v = attr(name).trimmed().toDouble(&ok);
    if (!ok) return error(QStringLiteral("属性 %1 不是数字：%2").arg(QLatin1String(name), attr(name)));
    *out = v;
    return true;
  }
  // Letter case is ignored and 1/0 and yes/no are accepted too; anything else, even an empty
  // value, is an error.
  bool boolean(const char* name, bool* out, bool fallback) {
    if (!has(name)) {
      *out = fallback;
      return true;
    }
    const QString v = attr(name).trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes")) {
      *out = true;
    } else if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no")) {
      *out = false;
    } else {
      return error(QStringLiteral("属性 %1 应为 true 或 false：%2").arg(QLatin1String(name), attr(name)));
    }
    return true;
  }
  // There is no fallback argument: an absent attribute leaves *out as the caller set it up.
  // paintPage relies on this for fill, which it paints only when the colour is valid.
  bool color(const char* name, QColor* out) {
    if (!has(name)) return true;
    const QColor c = QColor::fromString(attr(name).trimmed());
    if (!c.isValid()) return error(QStringLiteral("属性 %1 不是颜色：%2").arg(QLatin1String(name), attr(name)));
    *out = c;
    return true;
  }
  // The sides are bits that add up, so "tb" draws the top and bottom edges and a repeated letter
  // changes nothing. An empty value means no border, and one foreign letter rejects the whole
  // attribute.
  bool borders(unsigned* out, unsigned fallback) {
    if (!has("border")) {
      *out = fallback;
      return true;
    }
    const QString v = attr("border").trimmed().toLower();
    if (v == QLatin1String("all")) {
      *out = AllSides;
    } else if (v == QLatin1String("none") || v.isEmpty()) {
      *out = NoSide;
    } else {
      unsigned sides = NoSide;
      for (QChar c : v) {
        if (c == QLatin1Char('l')) sides |= LeftSide;
        else if (c == QLatin1Char('t')) sides |= TopSide;
        else if (c == QLatin1Char('r')) sides |= RightSide;
        else if (c == QLatin1Char('b')) sides |= BottomSide;
        else return error(QStringLiteral("属性 border 应为 all、none 或 l/t/r/b 的组合：%1").arg(attr("border")));
      }
      *out = sides;
    }
    return true;
  }

  bool readReportAttributes(Template* t) {
    if (!checkAttributes({"name", "title", "font", "size", "version"})) return false;
    t->name = attr("name");
    t->title = attr("title");
    t->fontFamily = attr("font");
    return number("size", &t->fontSize, 10);
  }

  // A named size supplies the starting width and height, which the width and height attributes may
  // each replace: size="A4" width="100" gives 100 by 297. Without a named size the start is 210 by
  // 297.
  bool readPage(Template* t) {
    if (!checkAttributes({"size", "orientation", "width", "height", "margins"})) return false;
    const QString size = attr("size").trimmed();
    static const QHash<QString, QPageSize::PageSizeId> named = {
        {QStringLiteral("A3"), QPageSize::A3},       {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},       {QStringLiteral("B5"), QPageSize::B5},
        {QStringLiteral("Letter"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal},
    };
    if (!size.isEmpty() && !named.contains(size))
      return error(QStringLiteral("纸张 %1 不支持，请用 A3、A4、A5、B5、Letter、Legal 或 width/height").arg(size));
    QSizeF base = size.isEmpty() ? QSizeF(210, 297) : QPageSize(named.value(size)).size(QPageSize::Millimeter);
    double w = base.width();
    double h = base.height();
    if (!number("width", &w, w)) return false;
    // The starting height stays in place for roll paper so that the page size is complete;
    // width="80" height="auto" gives 80 by 297 here, and layout replaces the height once it knows
    // how far the content reaches.
    if (attr("height").trimmed() == QLatin1String("auto")) {
      t->continuous = true;
    } else if (!number("height", &h, h)) {
      return false;
    }
    if (w <= 0 || h <= 0) return error(QStringLiteral("纸张宽度和高度必须大于0"));
    // A plain named size keeps its identity. As soon as width or height is given the size becomes
    // a custom one, and ExactMatch keeps it from being snapped to a standard size that is merely
    // close.
    if (!size.isEmpty() && !has("width") && !has("height"))
      t->pageSize = QPageSize(named.value(size));
    else
      t->pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QString orientation = attr("orientation", QStringLiteral("portrait")).trimmed();
    if (orientation == QLatin1String("portrait"))
      t->orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape"))
      t->orientation = QPageLayout::Landscape;
    else
      return error(QStringLiteral("orientation 应为 portrait 或 landscape：%1").arg(orientation));
    // Without the attribute the template's default margins stay.
    if (has("margins")) {
      const QStringList parts = attr("margins").split(QLatin1Char(','));
      QList<double> m;
      for (const QString& p : parts) {
        bool ok = false;
        m << p.trimmed().toDouble(&ok);
        if (!ok) return error(QStringLiteral("margins 应为 左,上,右,下 四个数字：%1").arg(attr("margins")));
      }
      // A single number applies to all four sides, so "5" means 5,5,5,5; two or three numbers are
      // refused below.
      if (m.size() == 1) m = {m[0], m[0], m[0], m[0]};
      if (m.size() != 4) return error(QStringLiteral("margins 应为 左,上,右,下 四个数字：%1").arg(attr("margins")));
      t->margins = QMarginsF(m[0], m[1], m[2], m[3]);
    }
    return true;
  }

  // Reads name and value pairs in file order and appends them, so a second variables element adds
  // to the first.
  bool readVariables(Template* t) {
    if (!checkAttributes({})) return false;
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("var")) return error(QStringLiteral("variables 中只能有 var"));
      if (!checkAttributes({"name", "value"})) return false;
      TemplateVariable v;
      v.name = attr("name").trimmed();
      if (v.name.isEmpty()) return error(QStringLiteral("var 缺少 name"));
      // The attributes are fetched before readElementText, which moves the reader to </var>, where
      // they are no longer available. The value attribute wins over the element's text even when
      // it is empty.
      const bool hasValue = has("value");
      const QString value = attr("value");
      const QString text = xml_.readElementText();
      v.value = hasValue ? value : text;
      // readElementText also raises an error for a child element inside var. message_ is empty
      // then, so fail falls back to the reader's error.
      if (xml_.hasError()) return false;
      t->variables << v;
    }
    return !xml_.hasError();
  }

  // Reads the band's own attributes first, then its objects in file order, which is also the order
  // in which they are painted. The caller must have set the kind, since it decides which
  // attributes are allowed.
  bool readBand(Band* band) {
    band->sourceLine = int(xml_.lineNumber());
    if (band->kind == BandKind::Data) {
      if (!checkAttributes({"height", "dataset", "rowsPerPage"})) return false;
      band->dataset = attr("dataset", kDefaultDataset).trimmed();
      // Fields are written as dataset.column, so a dot in the dataset's own name would make them
      // ambiguous.
      if (band->dataset.isEmpty() || band->dataset.contains(QLatin1Char('.')))
        return error(QStringLiteral("dataset 名称无效：%1").arg(band->dataset));
      double rows = 0;
      if (!number("rowsPerPage", &rows, 0)) return false;
      // Fractions are cut off, so 12.9 becomes 12. Negative numbers become 0, which layout treats
      // as no limit.
      band->rowsPerPage = qMax(0, int(rows));
    } else if (band->kind == BandKind::PageHeader) {
      if (!checkAttributes({"height", "firstPage"})) return false;
      if (!boolean("firstPage", &band->onFirstPage, true)) return false;
    } else {
      if (!checkAttributes({"height"})) return false;
    }
    // Each band must state its height. A height of 0 passes here, even for the data band;
    // checkTemplate reports that case.
    if (!number("height", &band->height, 0, true)) return false;
    if (band->height < 0) return error(QStringLiteral("带区高度不能为负数"));
    while (xml_.readNextStartElement()) {
      ReportObject o;
      // Noted before the object is read, because reading its text can move the reader several
      // lines on. checkTemplate uses it in its messages.
      o.sourceLine = int(xml_.lineNumber());
      const QString el = xml_.name().toString();
      bool ok = false;
      if (el == QLatin1String("text")) ok = readText(&o);
      else if (el == QLatin1String("line")) ok = readLine(&o);
      else if (el == QLatin1String("box")) ok = readBox(&o);
      else if (el == QLatin1String("image")) ok = readImage(&o);
      else if (el == QLatin1String("barcode")) ok = readBarcode(&o);
      else return error(QStringLiteral("带区中未知对象 %1").arg(el));
      if (!ok) return false;
      band->objects << o;
    }
    return !xml_.hasError();
  }

  // x and y default to 0 and may be negative, while w and h must be given. Refusing negative sizes
  // keeps left below right and top below bottom, as the bounds checks in checkTemplate assume.
  bool readRect(ReportObject* o) {
    double x = 0, y = 0, w = 0, h = 0;
    if (!number("x", &x, 0) || !number("y", &y, 0) || !number("w", &w, 0, true) || !number("h", &h, 0, true))
      return false;
    if (w < 0 || h < 0) return error(QStringLiteral("宽度和高度不能为负数"));
    o->rect = QRectF(x, y, w, h);
    return true;
  }

  // Shared by lines and boxes, where color is the pen colour. readText does not use it, because
  // there color belongs to the letters.
  bool readPen(ReportObject* o) {
    if (!number("lineWidth", &o->lineWidth, 0.2)) return false;
    if (!color("color", &o->lineColor)) return false;
    const QString style = attr("style", QStringLiteral("solid")).trimmed();
    if (style == QLatin1String("solid")) o->lineStyle = Qt::SolidLine;
    else if (style == QLatin1String("dash")) o->lineStyle = Qt::DashLine;
    else if (style == QLatin1String("dot")) o->lineStyle = Qt::DotLine;
    else return error(QStringLiteral("style 应为 solid、dash 或 dot：%1").arg(style));
    return true;
  }

  bool readText(ReportObject* o) {
    o->kind = ObjectKind::Text;
    if (!checkAttributes({"x", "y", "w", "h", "font", "size", "bold", "italic", "underline", "align", "valign",
                          "wrap", "shrink", "color", "fill", "border", "lineWidth", "padding", "format",
                          "blankZero", "column"}))
      return false;
    if (!readRect(o)) return false;
    TextStyle& s = o->style;
    // An empty font or a size of 0 is not an error: fontFor then takes the report's own font or
    // size.
    s.family = attr("font");
    if (!number("size", &s.size, 0) || !boolean("bold", &s.bold, false) || !boolean("italic", &s.italic, false) ||
        !boolean("underline", &s.underline, false) || !boolean("wrap", &s.wrap, false) ||
        !boolean("shrink", &s.shrink, false) || !boolean("blankZero", &o->blankZero, false))
      return false;
    const QString align = attr("align", QStringLiteral("left")).trimmed();
    Qt::Alignment h;
    if (align == QLatin1String("left")) h = Qt::AlignLeft;
    else if (align == QLatin1String("center")) h = Qt::AlignHCenter;
    else if (align == QLatin1String("right")) h = Qt::AlignRight;
    else if (align == QLatin1String("justify")) h = Qt::AlignJustify;
    else return error(QStringLiteral("align 应为 left、center、right 或 justify：%1").arg(align));
    const QString valign = attr("valign", QStringLiteral("middle")).trimmed();
    Qt::Alignment v;
    if (valign == QLatin1String("top")) v = Qt::AlignTop;
    else if (valign == QLatin1String("middle")) v = Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom")) v = Qt::AlignBottom;
    else return error(QStringLiteral("valign 应为 top、middle 或 bottom：%1").arg(valign));
    // One horizontal and one vertical flag are joined; paintPage hands the sum to drawText.
    s.align = h | v;
    if (!color("color", &s.color) || !color("fill", &o->fill)) return false;
    if (!borders(&o->borders, NoSide)) return false;
    // Only the border's width can be set for a text; its colour and line style keep the object's
    // defaults.
    if (!number("lineWidth", &o->lineWidth, 0.2)) return false;
    // In mm, taken off the left and right sides only: a box 30 wide with 0.6 leaves 28.8 for the
    // text.
    if (!number("padding", &o->padding, 0.6)) return false;
    o->format = attr("format").trimmed();
    // Ties the object to a dataset column: layout leaves the object out when the rows lack that
    // column.
    o->column = attr("column").trimmed();
    // Must come after all attributes, since it moves the reader to the end tag. The text is not
    // trimmed, so blanks and line breaks in the template are printed as part of it.
    o->content = xml_.readElementText();
    return !xml_.hasError();
  }

  bool readLine(ReportObject* o) {
    o->kind = ObjectKind::Line;
    if (!checkAttributes({"x1", "y1", "x2", "y2", "lineWidth", "color", "style"})) return false;
    double x1, y1, x2, y2;
    if (!number("x1", &x1, 0, true) || !number("y1", &y1, 0, true) || !number("x2", &x2, 0, true) ||
        !number("y2", &y2, 0, true) || !readPen(o))
      return false;
    o->line = QLineF(x1, y1, x2, y2);
    // The corners are put in order so that checkTemplate can test a line like any other object. A
    // line from 50,5 to 10,5 gets a rectangle from 10 to 50 with height 0; painting uses o->line
    // and keeps the direction.
    o->rect = QRectF(QPointF(qMin(x1, x2), qMin(y1, y2)), QPointF(qMax(x1, x2), qMax(y1, y2)));
    xml_.skipCurrentElement();
    return true;
  }

  bool readBox(ReportObject* o) {
    o->kind = ObjectKind::Box;
    if (!checkAttributes({"x", "y", "w", "h", "border", "lineWidth", "color", "fill", "style"})) return false;
    // A box has all four borders unless told otherwise, whereas a text starts with none.
    if (!readRect(o) || !borders(&o->borders, AllSides) || !readPen(o) || !color("fill", &o->fill)) return false;
    xml_.skipCurrentElement();
    return true;
  }

  bool readImage(ReportObject* o) {
    o->kind = ObjectKind::Image;
    if (!checkAttributes({"x", "y", "w", "h", "file", "keepAspect"})) return false;
    if (!readRect(o) || !boolean("keepAspect", &o->keepAspect, true)) return false;
    // May contain fields, which layout resolves for each printed instance, so whether the file
    // exists cannot be decided here.
    o->content = attr("file").trimmed();
    if (o->content.isEmpty()) return error(QStringLiteral("image 缺少 file"));
    xml_.skipCurrentElement();
    return true;
  }

  bool readBarcode(ReportObject* o) {
    o->kind = ObjectKind::Barcode;
    if (!checkAttributes({"x", "y", "w", "h", "type", "showText"})) return false;
    if (!readRect(o) || !boolean("showText", &o->barcodeText, true)) return false;
    // Lower-cased before the check, so "QR" and "qr" are the same type.
    o->barcodeType = attr("type", QStringLiteral("code128")).trimmed().toLower();
    if (!isSupportedBarcode(o->barcodeType))
      return error(QStringLiteral("条码类型 %1 不支持，可用：%2")
                       .arg(o->barcodeType, supportedBarcodeTypes().join(QStringLiteral("、"))));
    // Trimmed, unlike a text's content: blanks or line breaks around the field in the template
    // would otherwise be encoded as data.
    o->content = xml_.readElementText().trimmed();
    return !xml_.hasError();
  }

  QXmlStreamReader xml_;
  bool rootClosed_ = false;  // </report> was read: whatever follows is extra content
  QString message_;
};

}  // namespace

QString bandElementName(BandKind kind) {
  for (const auto& b : kBandNames)
    if (b.kind == kind) return QString::fromLatin1(b.name);
  return {};
}

// The match respects letter case, so "Data" is not a band. *kind is left untouched when nothing
// matches.
bool bandKindFromName(const QString& name, BandKind* kind) {
  for (const auto& b : kBandNames)
    if (name == QLatin1String(b.name)) {
      *kind = b.kind;
      return true;
    }
  return false;
}

// The pointer leads into the template's own list, so it is valid only while bands is not changed
// and the template lives.
const Band* Template::band(BandKind kind) const {
  for (const Band& b : bands)
    if (b.kind == kind) return &b;
  return nullptr;
}

// A template without a data band still answers to the default name, so a sum or count in its
// summary can reach the rows.
QString Template::datasetName() const {
  const Band* d = band(BandKind::Data);
  return d ? d->dataset : kDefaultDataset;
}

// pageSize is stored unturned and landscape swaps its sides: A4 becomes 297 by 210, and
// width="241" height="140" becomes 140 by 241.
QSizeF Template::paperSizeMm() const {
  QSizeF s = pageSize.size(QPageSize::Millimeter);
  if (orientation == QPageLayout::Landscape) s.transpose();
  return s;
}

bool parseTemplate(const QString& text, Template* out, QString* error) {
  Parser parser(text);
  return parser.run(out, error);
}

LoadStatus loadTemplateFile(const QString& path, Template* out, QString* error) {
  QFileInfo info(path);
  // A folder of that name also counts as missing.
  if (!info.exists() || !info.isFile()) {
    if (error) *error = QStringLiteral("文件不存在");
    return LoadStatus::Missing;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("文件无法读取，请检查读取权限");
    return LoadStatus::Unreadable;
  }
  // The bytes are always decoded as UTF-8. The parser receives finished text, so an encoding named
  // in the XML declaration has no effect.
  const QString text = QString::fromUtf8(file.readAll());
  return parseTemplate(text, out, error) ? LoadStatus::Ok : LoadStatus::Invalid;
}

// A name with a slash, or an absolute path, is used as given, without adding an extension. A bare
// name is looked up in the report folder with the template extension, so "cgjh" and "cgjh.xml"
// lead to the same file.
QString templatePath(const QString& nameOrPath) {
  const QString name = nameOrPath.trimmed();
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
    return QDir::cleanPath(QDir::fromNativeSeparators(name));
  QString base = name;
  const QString suffix = QFileInfo(name).suffix();
  // Removes the suffix together with its dot; only the last suffix goes, so dots earlier in the
  // name stay.
  if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
  return QDir(paths::reportDir()).filePath(base + QLatin1Char('.') + kTemplateExtension);
}

// Finds what the parser cannot judge, because it depends on the variables and columns a kind of
// report offers, on files, or on the paper. It collects all problems and does not stop at the
// first; an empty list means none was found.
QStringList checkTemplate(const Template& tmpl, const QStringList& variables, const QStringList& columns) {
  QStringList problems;
  QSet<QString> vars(variables.begin(), variables.end());
  for (const auto& v : tmpl.variables) vars.insert(v.name);
  QSet<QString> cols;
  // Columns are compared in lower case to match columnIndex, which ignores case. Variables are
  // compared exactly, as layout looks them up by their exact name.
  for (const QString& c : columns) cols.insert(c.toLower());
  const QString dataset = tmpl.datasetName();
  const QSizeF paper = tmpl.paperSizeMm();
  // Object positions count from the left margin, so the usable width is the paper less both side
  // margins: A4 with 10 on each side leaves 190.
  const double contentWidth = paper.width() - tmpl.margins.left() - tmpl.margins.right();
  QSet<QString> reported;
  auto report = [&](int line, const QString& text) {
    const QString m = lineMessage(line, text);
    // A field repeated within one object would give the same line and text again; it is listed
    // once.
    if (!reported.contains(m)) {
      reported.insert(m);
      problems << m;
    }
  };
  auto checkFields = [&](const ReportObject& o, const QString& text) {
    for (const Segment& s : splitFields(text)) {
      if (!s.isField) continue;
      const Field& f = s.field;
      const QString shown = QLatin1Char('[') + f.source + QLatin1Char(']');
      switch (f.kind) {
        case Field::Variable:
          if (f.name.isEmpty())
            report(o.sourceLine, QStringLiteral("空字段 %1").arg(shown));
          else if (!vars.contains(f.name))
            report(o.sourceLine, QStringLiteral("变量 %1 不是本类报表提供的变量").arg(shown));
          break;
        case Field::Column:
        case Field::Sum:
        // A count needs only the right dataset; its column is not compared, because layout does
        // not read one for it.
        case Field::Count:
          if (f.dataset != dataset)
            report(o.sourceLine, QStringLiteral("字段 %1 的数据集 %2 不是本模板的明细数据集 %3")
                                     .arg(shown, f.dataset, dataset));
          else if (f.kind != Field::Count && !cols.contains(f.name.toLower()))
            report(o.sourceLine, QStringLiteral("字段 %1 不是本类报表明细提供的列").arg(shown));
          break;
        default:
          break;
      }
      // The field's own format goes before the object's, the same choice layout makes when
      // printing.
      const QString format = f.format.isEmpty() ? o.format : f.format;
      if (!isKnownFormat(format))
        report(o.sourceLine, QStringLiteral("字段 %1 的格式 %2 无法识别").arg(shown, format));
    }
  };
  for (const Band& band : tmpl.bands) {
    // Rows of height 0 would not move the print position down and would all land on top of each
    // other.
    if (band.kind == BandKind::Data && band.height <= 0)
      report(band.sourceLine, QStringLiteral("明细带区的高度必须大于0"));
    for (const ReportObject& o : band.objects) {
      if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Image)
        checkFields(o, o.content);
      if (!o.column.isEmpty() && !cols.contains(o.column.toLower()))
        report(o.sourceLine, QStringLiteral("属性 column 的 %1 不是本类报表明细提供的列").arg(o.column));
      if (o.kind == ObjectKind::Text && !isKnownFormat(o.format))
        report(o.sourceLine, QStringLiteral("格式 %1 无法识别").arg(o.format));
      // A name containing a field can differ from row to row, so only fixed names are looked up.
      // The path is formed as in layout, so this tests the very file that would be printed.
      if (o.kind == ObjectKind::Image && !o.content.contains(QLatin1Char('['))) {
        const QString file = QFileInfo(o.content).isAbsolute() ? o.content : QDir(paths::reportDir()).filePath(o.content);
        if (!QFileInfo::exists(file)) report(o.sourceLine, QStringLiteral("图片文件不存在：%1").arg(o.content));
      }
      // The 0.001 mm allows for rounding. In a band 6 high, y 2 with h 4 fits, and h 4.1 is
      // reported.
      if (o.rect.bottom() > band.height + 0.001)
        report(o.sourceLine, QStringLiteral("对象超出带区 %1 的高度 %2").arg(bandElementName(band.kind)).arg(band.height));
      if (o.rect.right() > contentWidth + 0.001 || o.rect.left() < -0.001)
        report(o.sourceLine, QStringLiteral("对象超出纸张可打印宽度 %1").arg(contentWidth));
    }
  }
  return problems;
}

// Makes up data to fill a template without a real query. The formats used in the template decide
// what kind of value each variable and column gets; values in known replace made-up ones.
SampleData sampleData(const Template& tmpl, const QStringList& variables, const QStringList& columns,
                      const QHash<QString, QString>& known) {
  // The format each field is printed with (the object's default when the field names none);
  // a field a barcode encodes takes digits.
  const QString barcode = QStringLiteral("barcode");
  QHash<QString, QString> variableFormats;
  QHash<QString, QString> columnFormats;
  for (const Band& band : tmpl.bands)
    for (const ReportObject& o : band.objects)
      for (const Segment& seg : splitFields(o.content)) {
        if (!seg.isField) continue;
        const QString format =
            o.kind == ObjectKind::Barcode ? barcode : seg.field.format.isEmpty() ? o.format : seg.field.format;
        // When a name occurs several times, the last occurrence decides its format. Column names
        // are lowered because their case does not matter; variable names are kept as written.
        if (seg.field.kind == Field::Variable) variableFormats.insert(seg.field.name, format);
        if (seg.field.kind == Field::Column || seg.field.kind == Field::Sum)
          columnFormats.insert(seg.field.name.toLower(), format);
      }
  // n must stay between 1 and 9, as the date sample has a fixed 0 in front of it. A number format
  // gives 12.50, 25.00 and 37.50 for 1 to 3; a field without a format gets a numbered text.
  const auto sample = [&barcode](const QString& format, int n) {
    if (format == barcode) return QStringLiteral("69012345678%1").arg(n);
    if (format.startsWith(QLatin1String("date:"))) return QStringLiteral("2024-01-0%1 09:30").arg(n);
    if (!format.isEmpty()) return QString::number(12.5 * n, 'f', 2);
    return QStringLiteral("示例%1").arg(n);
  };
  SampleData out;
  for (const QString& v : variables)
    out.variables.insert(v, known.contains(v) ? known.value(v) : sample(variableFormats.value(v), 1));
  // Also adds known values that the variables list does not mention.
  for (auto it = known.constBegin(); it != known.constEnd(); ++it) out.variables.insert(it.key(), it.value());
  out.lines.columns = columns;
  for (int i = 1; i <= 3; ++i) {
    QStringList row;
    // Cells follow the order of columns, which is what ties a cell to its name in the dataset.
    for (const QString& c : columns) row << sample(columnFormats.value(c.toLower()), i);
    out.lines.addRow(row);
  }
  return out;
}

}  // namespace platform::report
