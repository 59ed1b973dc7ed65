#pragma once
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Barcodes drawn through libzint.  Types by name: code128, ean13, ean8, upca, code39,
// qr, datamatrix, pdf417.
namespace platform::report {

struct BarcodeSymbol {
  bool ok = false;
  bool twoDimensional = false;
  QString error;            // libzint's message when encoding failed
  QSizeF size;              // the symbol's size in its own units
  QList<QRectF> bars;       // dark rectangles in symbol units
  struct Caption {
    QPointF at;             // baseline centre (halign 0), left (1) or right (2)
    double fontSize = 0;    // in symbol units
    int halign = 0;
    QString text;
  };
  QList<Caption> captions;  // human-readable text
};

QStringList supportedBarcodeTypes();
bool isSupportedBarcode(const QString& type);

// Encodes `data` as a symbol of `type`; `withText` adds the human-readable line.
BarcodeSymbol encodeBarcode(const QString& type, const QString& data, bool withText);

// Draws the symbol into `target` (device units).  Linear codes stretch to the target,
// two-dimensional ones keep square modules and are centred.  A symbol that could not be
// encoded is drawn as its data text so the fault shows on the page.
void paintBarcode(QPainter& painter, const QRectF& target, const BarcodeSymbol& symbol,
                  const QString& data);

// The barcode as a picture of the given pixel size (white background).
QImage barcodeImage(const QString& type, const QString& data, const QSize& size, bool withText = true);

}  // namespace platform::report
