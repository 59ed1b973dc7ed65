#pragma once
#include <QColor>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QHash>

#include "platform/report/reportdata.h"

// The print template: a page, its bands and the objects on them.  Templates are XML
// files with the extension .vrt in the folder report/ under the data root; the format is
// described in report/README.md and at the top of reporttemplate.cpp.  All lengths are
// millimetres, font sizes are points.
namespace platform::report {

inline const QString kTemplateExtension = QStringLiteral("vrt");
inline const QString kDefaultDataset = QStringLiteral("lines");

enum class BandKind {
  ReportTitle,   // once, at the top of the first page
  PageHeader,    // at the top of every page
  ColumnHeader,  // above the lines, on every page that shows lines
  Data,          // once per row of the line dataset
  ColumnFooter,  // below the lines of each page: page totals
  Summary,       // once, after the last line: report totals
  PageFooter,    // at the bottom of every page
};

// The XML element name of a band ("reportTitle", "data" …) and back.
QString bandElementName(BandKind kind);
bool bandKindFromName(const QString& name, BandKind* kind);

enum class ObjectKind { Text, Line, Box, Image, Barcode };

enum Sides : unsigned { NoSide = 0, LeftSide = 1, TopSide = 2, RightSide = 4, BottomSide = 8, AllSides = 15 };

struct TextStyle {
  QString family;             // empty: the template's font
  double size = 0;            // points; 0: the template's size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool wrap = false;
  bool shrink = false;        // reduce the font until a single line fits the width
  QColor color = Qt::black;
};

struct ReportObject {
  ObjectKind kind = ObjectKind::Text;
  QRectF rect;                // relative to the band's top-left corner (text, box, image, barcode)
  QLineF line;                // relative to the band (line)
  QString content;            // text with fields; image file; barcode data
  QString format;             // default format of the fields of a text without their own
  TextStyle style;
  unsigned borders = NoSide;  // text and box
  double lineWidth = 0.2;     // borders and lines, mm
  Qt::PenStyle lineStyle = Qt::SolidLine;
  QColor lineColor = Qt::black;
  QColor fill;                // invalid: transparent
  double padding = 0.6;       // text inner margin left and right, mm
  QString barcodeType;        // "code128", "ean13", "qr" …
  bool barcodeText = true;    // human-readable text under a linear barcode
  bool keepAspect = true;     // image
  bool blankZero = false;     // a text whose every field is a zero number prints empty
  // Text: the line column it belongs to (a column's caption, cells and total).  It prints only
  // while the line dataset holds that column, so a list printed without the columns its
  // operator may not see leaves their captions and totals out too.
  QString column;
  int sourceLine = 0;         // line of the template text, for messages
};

struct Band {
  BandKind kind = BandKind::Data;
  double height = 0;
  bool onFirstPage = true;    // page header: also on the first page
  int rowsPerPage = 0;        // data band: break after this many rows (0: as many as fit)
  QString dataset = kDefaultDataset;  // data band: the name fields use for the line dataset
  QList<ReportObject> objects;
  int sourceLine = 0;
};

struct TemplateVariable {
  QString name;
  QString value;
};

struct Template {
  QString name;               // the template's own name (informative)
  QString title;              // document title for the preview window and PDF metadata
  QPageSize pageSize = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  bool continuous = false;    // roll paper: one page as long as the content
  QMarginsF margins = QMarginsF(10, 10, 10, 10);
  QString fontFamily;         // empty: the application's font
  double fontSize = 10;
  QList<TemplateVariable> variables;  // the template's own variables with their values
  QList<Band> bands;

  const Band* band(BandKind kind) const;
  QString datasetName() const;        // the data band's dataset name (default "lines")
  QSizeF paperSizeMm() const;         // width and height as printed, orientation applied
};

// Parses template text.  On failure returns false and sets `error` to a message with
// the line number.
bool parseTemplate(const QString& text, Template* out, QString* error);

// Reads and parses a template file (UTF-8).
enum class LoadStatus { Ok, Missing, Unreadable, Invalid };
LoadStatus loadTemplateFile(const QString& path, Template* out, QString* error);

// The file a caller means by a template name: "cgjh", "cgjh.fr3" (a catalogue file name)
// and "cgjh.vrt" all give <report dir>/cgjh.vrt; a path with a folder is used as it is.
QString templatePath(const QString& nameOrPath);

// Checks a template against what its kind provides: the variable names the program sets
// and the columns of its line dataset (the template's own variables count as provided).
// Returns one message per problem, empty when the template is sound.
QStringList checkTemplate(const Template& tmpl, const QStringList& variables,
                          const QStringList& columns);

// Values for previewing a template without a document: every variable the kind provides
// and every column of its lines gets a value that suits the format the template prints it
// with (a date for a date format, a number for a number format, a short Chinese text
// otherwise), so a preview never shows a field's name.  `known` values (the company's own
// data) are used as they are.
struct SampleData {
  QHash<QString, QString> variables;
  ReportDataset lines;
};
SampleData sampleData(const Template& tmpl, const QStringList& variables, const QStringList& columns,
                      const QHash<QString, QString>& known = {});

}  // namespace platform::report
