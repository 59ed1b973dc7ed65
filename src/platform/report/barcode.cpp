/*
 * Turns a type name and data into a symbol through libzint and paints that symbol with QPainter.
 * encodeBarcode copies libzint's vector output into a BarcodeSymbol, in the symbol's own units;
 * paintBarcode scales it to the target. A failure travels inside the symbol as ok = false with an
 * error text, so painting needs no separate error path. barcodeImage runs both steps on a white
 * picture.
 */
#include "platform/report/barcode.h"

#include <zint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cstring>
#include <memory>

namespace platform::report {
namespace {

struct Symbology {
  const char* name;
  int id;
  bool twoD;
};

// ean13 and ean8 share one libzint symbology, which picks the variant from the number of digits.
constexpr Symbology kSymbologies[] = {
    {"code128", BARCODE_CODE128, false}, {"ean13", BARCODE_EANX, false},
    {"ean8", BARCODE_EANX, false},       {"upca", BARCODE_UPCA, false},
    {"code39", BARCODE_CODE39, false},   {"qr", BARCODE_QRCODE, true},
    {"datamatrix", BARCODE_DATAMATRIX, true}, {"pdf417", BARCODE_PDF417, true},
};

const Symbology* findSymbology(const QString& type) {
  // Names match whatever their case or surrounding blanks, so " QR " finds "qr".
  const QString t = type.trimmed().toLower();
  for (const auto& s : kSymbologies)
    if (t == QLatin1String(s.name)) return &s;
  return nullptr;
}

// Lets unique_ptr release the symbol through libzint on each return path of encodeBarcode.
struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

QStringList supportedBarcodeTypes() {
  QStringList out;
  for (const auto& s : kSymbologies) out << QString::fromLatin1(s.name);
  return out;
}

bool isSupportedBarcode(const QString& type) { return findSymbology(type) != nullptr; }

BarcodeSymbol encodeBarcode(const QString& type, const QString& data, bool withText) {
  // ok starts as false, so the early returns below need only fill in the error.
  BarcodeSymbol out;
  const Symbology* sym = findSymbology(type);
  if (!sym) {
    out.error = QStringLiteral("条码类型不支持：") + type;
    return out;
  }
  if (data.isEmpty()) {
    out.error = QStringLiteral("条码内容为空");
    return out;
  }
  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  symbol->symbology = sym->id;
  // Two-dimensional codes get no readable line, even when withText is true.
  symbol->show_hrt = (withText && !sym->twoD) ? 1 : 0;
  // Tells libzint that the input is UTF-8, matching the toUtf8 conversion below.
  symbol->input_mode = UNICODE_MODE;
  if (sym->id == BARCODE_QRCODE) symbol->option_1 = 2;  // error correction level M
  const QByteArray utf8 = data.toUtf8();
  const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                   int(utf8.size()), 0);
  // Return codes below ZINT_ERROR are warnings and still leave a usable symbol.
  if (rc >= ZINT_ERROR || !symbol->vector) {
    out.error = QString::fromUtf8(symbol->errtxt);
    return out;
  }
  out.ok = true;
  out.twoDimensional = sym->twoD;
  out.size = QSizeF(symbol->vector->width, symbol->vector->height);
  // The vector belongs to the libzint symbol and dies with it, so bars and captions are copied
  // out.
  for (auto* r = symbol->vector->rectangles; r; r = r->next) {
    if (r->colour > 0 && r->colour == 8) continue;  // white
    out.bars << QRectF(r->x, r->y, r->width, r->height);
  }
  for (auto* s = symbol->vector->strings; s; s = s->next) {
    BarcodeSymbol::Caption c;
    c.at = QPointF(s->x, s->y);
    c.fontSize = s->fsize;
    c.halign = s->halign;
    c.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
    out.captions << c;
  }
  return out;
}

void paintBarcode(QPainter& painter, const QRectF& target, const BarcodeSymbol& symbol, const QString& data) {
  // Pen, brush and font change below; each way out must restore them for the caller.
  painter.save();
  // isEmpty also catches a zero width or height, which would otherwise be a divisor below.
  if (!symbol.ok || symbol.size.isEmpty()) {
    QFont f = painter.font();
    f.setPixelSize(qMax(6, int(target.height() / 4)));
    painter.setFont(f);
    painter.setPen(Qt::red);
    // The error text appears only when there is no data to show.
    painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, data.isEmpty() ? symbol.error : data);
    painter.restore();
    return;
  }
  double sx = target.width() / symbol.size.width();
  double sy = target.height() / symbol.size.height();
  QPointF origin = target.topLeft();
  if (symbol.twoDimensional) {
    // The smaller scale keeps modules square, and the slack is split evenly. A 50 by 50 symbol in
    // a 200 by 100 target has scales 4 and 2; it is drawn at 2, 100 wide, and moved 50 to the
    // right.
    const double s = qMin(sx, sy);
    sx = sy = s;
    origin += QPointF((target.width() - symbol.size.width() * s) / 2,
                      (target.height() - symbol.size.height() * s) / 2);
  }
  // An outline would widen the bars and narrow the gaps between them.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const QRectF& r : symbol.bars)
    painter.drawRect(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
  painter.setPen(Qt::black);
  for (const auto& c : symbol.captions) {
    QFont f = painter.font();
    // Captions follow the vertical scale only, so stretching a linear code sideways does not
    // enlarge its text. Qt needs a pixel size above zero, hence the minimum of 1.
    f.setPixelSize(qMax(1, int(c.fontSize * sy)));
    painter.setFont(f);
    const QPointF at(origin.x() + c.at.x() * sx, origin.y() + c.at.y() * sy);
    // Measured for the painter's own device, because text widths depend on its resolution.
    const double w = QFontMetricsF(f, painter.device()).horizontalAdvance(c.text);
    // drawText takes the left end of the baseline, so centred text moves back by half its width
    // and right-aligned text by all of it.
    double x = at.x() - w / 2;
    if (c.halign == 1) x = at.x();
    if (c.halign == 2) x = at.x() - w;
    painter.drawText(QPointF(x, at.y()), c.text);
  }
  painter.restore();
}

QImage barcodeImage(const QString& type, const QString& data, const QSize& size, bool withText) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  paintBarcode(p, QRectF(QPointF(0, 0), QSizeF(size)), encodeBarcode(type, data, withText), data);
  return image;
}

}  // namespace platform::report
