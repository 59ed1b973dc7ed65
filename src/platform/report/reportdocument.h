#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/report/reportdata.h"
#include "platform/report/reporttemplate.h"

class QPainter;
class QPagedPaintDevice;

// A laid-out report: the pages with every object placed and every field resolved.
// It is what the preview, the printer, the PDF and the image exports paint, and what
// tests inspect.
namespace platform::report {

struct PlacedItem {
  ReportObject object;   // style and kind; rect and line in page millimetres
  QString text;          // resolved text, barcode data or image file path
  BandKind band = BandKind::Data;
  int row = -1;          // the dataset row of a data band item
};

struct RenderedPage {
  QList<PlacedItem> items;
  // The texts of the page's text objects, in placing order.
  QStringList texts() const;
  // The items of one band (all rows of a data band).
  QList<PlacedItem> itemsOf(BandKind band) const;
  int firstRow = -1;     // dataset rows placed on this page: [firstRow, lastRow]
  int lastRow = -1;
};

struct ReportDocument {
  QString title;
  QPageSize pageSize;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paperSizeMm;    // as printed, orientation applied
  QString fontFamily;
  double fontSize = 10;
  QList<RenderedPage> pages;

  int pageCount() const { return int(pages.size()); }
  QStringList texts(int page) const;
  // True when a text object of the page shows exactly `text`, or contains it when
  // `partial` is set.
  bool pageShows(int page, const QString& text, bool partial = false) const;
  // The page size the printer and the PDF writer are set to.
  QPageLayout pageLayout() const;
};

// Lays out the template with the variables and the line dataset.
ReportDocument layoutReport(const Template& tmpl, const QHash<QString, QString>& variables,
                            const ReportDataset& lines);

// Paints one page with its top-left paper corner at the painter's origin; millimetres
// are mapped through the device's resolution.
void paintPage(QPainter& painter, const ReportDocument& doc, int page);
// Paints every page onto a paged device (printer, PDF writer), one device page each.
// The device's page size and margins are set by the caller (see pageLayout()).
bool paintDocument(QPagedPaintDevice& device, const ReportDocument& doc);

// Writes the document as a PDF file; false when it cannot be written.
bool exportPdf(const ReportDocument& doc, const QString& file);
// One picture per page.
QImage pageImage(const ReportDocument& doc, int page, int dpi = 150);
// Writes every page as a picture: the first to `file`, the others beside it with the page
// number ("x.png", "x_2.png" …); the format comes from the suffix (png, jpg/jpeg, bmp).
// Returns the files written, empty when any failed.
QStringList exportImages(const ReportDocument& doc, const QString& file, int dpi = 150);

}  // namespace platform::report
