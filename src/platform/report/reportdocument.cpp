/*
 * Turns a template, variable values and row data into pages of placed objects, then paints those
 * pages. Layouter works in two passes: the first stacks bands down the pages, the second resolves
 * their fields, because a page's row range and the page count are known only once all bands have a
 * place. The resulting document holds millimetres and finished text, so paintPage needs neither
 * template nor dataset and scales by the device's resolution. The PDF and picture exports both go
 * through paintPage. Image files are loaded only while painting.
 */
#include "platform/report/reportdocument.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <limits>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/report/barcode.h"
#include "platform/report/fields.h"

namespace platform::report {

// ---------------------------------------------------------------- dataset

int ReportDataset::columnIndex(const QString& name) const {
  // If two columns differ only in letter case, the leftmost one wins.
  for (int i = 0; i < columns.size(); ++i)
    if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString ReportDataset::value(int row, int column) const {
  // The -1 that columnIndex returns for an unknown name ends here too, so callers may pass its
  // result on unchecked.
  if (row < 0 || row >= rows.size() || column < 0) return {};
  const QStringList& r = rows.at(row);
  // addRow takes rows of any length, so a row can be shorter than the column list; its absent
  // cells read as empty.
  return column < r.size() ? r.at(column) : QString();
}

// ---------------------------------------------------------------- document

QStringList RenderedPage::texts() const {
  QStringList out;
  for (const PlacedItem& item : items)
    if (item.object.kind == ObjectKind::Text) out << item.text;
  return out;
}

QList<PlacedItem> RenderedPage::itemsOf(BandKind band) const {
  QList<PlacedItem> out;
  for (const PlacedItem& item : items)
    if (item.band == band) out << item;
  return out;
}

QStringList ReportDocument::texts(int page) const {
  return page >= 0 && page < pages.size() ? pages.at(page).texts() : QStringList();
}

bool ReportDocument::pageShows(int page, const QString& text, bool partial) const {
  for (const QString& t : texts(page))
    if (partial ? t.contains(text) : t == text) return true;
  return false;
}

// The margins are zero because layout has already added the template's margins to each object's
// position; setting them here too would apply them twice.
QPageLayout ReportDocument::pageLayout() const {
  return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// ---------------------------------------------------------------- layout

namespace {

// One band put on one page, noted before its fields can be resolved. The pointer leads into the
// template's band list, which must not change during layout.
struct Instance {
  const Band* band = nullptr;
  int page = 0;
  double y = 0;  // top of the band on the page, mm from the paper's top edge
  int row = -1;
};

// Serves a single run, since its counters and lists are not reset. It keeps references to the
// template, variables and rows, so these must outlive it.
class Layouter {
 public:
  Layouter(const Template& t, const QHash<QString, QString>& vars, const ReportDataset& lines)
      : t_(t), vars_(vars), lines_(lines) {}

  ReportDocument run() {
    const QSizeF paper = t_.paperSizeMm();
    const Band* title = t_.band(BandKind::ReportTitle);
    const Band* colHeader = t_.band(BandKind::ColumnHeader);
    const Band* data = t_.band(BandKind::Data);
    const Band* colFooter = t_.band(BandKind::ColumnFooter);
    const Band* summary = t_.band(BandKind::Summary);
    pageFooter_ = t_.band(BandKind::PageFooter);
    pageHeader_ = t_.band(BandKind::PageHeader);
    const double footerH = pageFooter_ ? pageFooter_->height : 0;
    // The lowest point rows may reach, with the page footer's height kept free. Paper 297 mm high
    // with a bottom margin of 10 and a footer of 8 gives 279. On roll paper the limit is so large
    // that height does not break a page.
    limit_ = t_.continuous ? std::numeric_limits<double>::max()
                           : paper.height() - t_.margins.bottom() - footerH;

    newPage(title);
    if (colHeader) place(colHeader);
    const double colFooterH = colFooter ? colFooter->height : 0;
    if (data) {
      int onPage = 0;
      for (int row = 0; row < lines_.rowCount(); ++row) {
        // Each row also reserves the column footer's height, so that footer still fits when this
        // row is the page's last. With a limit of 279, rows of 6 and a column footer of 7, a row
        // can start at 266 at the latest. The 1e-9 absorbs rounding from adding up heights.
        const bool noRoom = y_ + data->height + colFooterH > limit_ + 1e-9;
        const bool rowLimit = data->rowsPerPage > 0 && onPage >= data->rowsPerPage;
        // A page takes at least one row: without the onPage test, a row taller than the page would
        // be preceded by a page of headers alone.
        if (onPage > 0 && (noRoom || rowLimit)) {
          if (colFooter) place(colFooter);
          finishPage();
          newPage(nullptr);
          if (colHeader) place(colHeader);
          onPage = 0;
        }
        place(data, row);
        PageRows& pr = pageRows_[page_];
        if (pr.first < 0) pr.first = row;
        pr.last = row;
        ++onPage;
      }
    }
    if (colFooter) place(colFooter);
    if (summary) {
      // A summary moved to a new page gets the page header but no column header. That page holds
      // no rows, so its row range stays at -1.
      if (y_ + summary->height > limit_ + 1e-9) {
        finishPage();
        newPage(nullptr);
      }
      place(summary);
    }
    finishPage();

    ReportDocument doc;
    doc.title = t_.title;
    doc.fontFamily = t_.fontFamily;
    doc.fontSize = t_.fontSize;
    doc.orientation = t_.orientation;
    doc.pageSize = t_.pageSize;
    doc.paperSizeMm = paper;
    if (t_.continuous) {
      // Roll paper: the page is as long as what was printed on it.
      const double height = qMax(10.0, endY_ + t_.margins.bottom());
      // The paper width already has the orientation applied; Portrait keeps a landscape template
      // from being swapped a second time.
      doc.orientation = QPageLayout::Portrait;
      doc.paperSizeMm = QSizeF(paper.width(), height);
      doc.pageSize = QPageSize(doc.paperSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    pageCount_ = page_ + 1;
    for (int p = 0; p < pageCount_; ++p) {
      RenderedPage page;
      page.firstRow = pageRows_[p].first;
      page.lastRow = pageRows_[p].last;
      doc.pages << page;
    }
    // Instances are kept in placing order, and so are the items of a page; when painted, later
    // ones cover earlier ones.
    for (const Instance& inst : instances_) resolve(inst, &doc.pages[inst.page]);
    return doc;
  }

 private:
  struct PageRows {
    int first = -1;
    int last = -1;
  };

  // pageRows_ grows in step with page_, so it can be indexed by page number. The title is passed
  // for the first page only and goes above the page header.
  void newPage(const Band* title) {
    ++page_;
    pageRows_ << PageRows{};
    y_ = t_.margins.top();
    if (title) place(title);
    if (pageHeader_ && (page_ > 0 || pageHeader_->onFirstPage)) place(pageHeader_);
  }

  // Must run before newPage, while page_ still names the page being closed. On sheets the footer
  // sits at limit_ however much room the rows left; on roll paper it follows the last band
  // directly, and endY_ then gives the roll its length.
  void finishPage() {
    if (pageFooter_) {
      y_ = t_.continuous ? y_ : limit_;
      place(pageFooter_);
    }
    endY_ = y_;
  }

  void place(const Band* band, int row = -1) {
    instances_ << Instance{band, page_, y_, row};
    y_ += band->height;
  }

  // Rows a field of this band sums or reads: the page's rows for the bands that repeat
  // with each page, all rows otherwise.
  bool pageScoped(BandKind kind) const {
    return kind == BandKind::PageHeader || kind == BandKind::ColumnHeader || kind == BandKind::ColumnFooter ||
           kind == BandKind::PageFooter;
  }

  // first and last bound the rows, both included. A field that names another dataset leaves the
  // switch with an empty value.
  QString fieldValue(const Field& f, const Instance& inst, const QString& defaultFormat, bool blankZero) const {
    int first = 0;
    int last = lines_.rowCount() - 1;
    if (pageScoped(inst.band->kind)) {
      first = pageRows_[inst.page].first;
      last = pageRows_[inst.page].last;
      if (first < 0) last = -1;
    }
    QString value;
    bool numeric = false;
    switch (f.kind) {
      case Field::Variable:
        value = vars_.value(f.name);
        break;
      case Field::Column: {
        if (f.dataset != dataset_) break;
        // A data band reads its own row, a band repeated with each page reads that page's first
        // row, and the title or summary reads row 0. A negative row reads as empty.
        const int row = inst.band->kind == BandKind::Data ? inst.row : first;
        value = lines_.value(row, f.name);
        break;
      }
      case Field::Sum: {
        if (f.dataset != dataset_) break;
        const int col = lines_.columnIndex(f.name);
        // The total of a column that lines with columns do not hold (a list printed without
        // a column its operator may not see) is no figure at all, not a 0.
        if (col < 0 && !lines_.columns.isEmpty()) break;
        double sum = 0;
        for (int r = first; r <= last && col >= 0; ++r) sum += numberValue(lines_.value(r, col));
        value = numberText(sum);
        numeric = true;
        break;
      }
      case Field::Count:
        if (f.dataset != dataset_) break;
        // Rows 10 to 24 count as 15. On a page without rows both ends are -1, which would count as
        // one row without the test on first.
        value = QString::number(last >= first && first >= 0 ? last - first + 1 : 0);
        numeric = true;
        break;
      case Field::Page:
        value = QString::number(inst.page + 1);
        break;
      case Field::Pages:
        value = QString::number(pageCount_);
        break;
      case Field::Line:
        value = inst.row >= 0 ? QString::number(inst.row + 1) : QString();
        break;
      case Field::Date:
        value = clock::todayText();
        break;
      case Field::Time:
        value = clock::now().toString(kTimeFormat);
        break;
    }
    // Tested on the raw value, so a zero is blanked whatever its format would make of it.
    if (blankZero) {
      bool ok = false;
      const double v = numberValue(value, &ok);
      if ((ok || numeric) && v == 0) return {};
    }
    return formatValue(value, f.format.isEmpty() ? defaultFormat : f.format);
  }

  QString resolveText(const QString& text, const Instance& inst, const ReportObject& o) const {
    QString out;
    for (const Segment& s : splitFields(text))
      out += s.isField ? fieldValue(s.field, inst, o.format, o.blankZero) : s.literal;
    return out;
  }

  void resolve(const Instance& inst, RenderedPage* page) const {
    // inst.y already contains the top margin, so only the left one is added. With a left margin of
    // 10, an object at 5, 1 in a band at height 40 lands at 15, 41.
    const QPointF offset(t_.margins.left(), inst.y);
    for (const ReportObject& o : inst.band->objects) {
      // An object tied to a column vanishes, frame included, when the dataset lacks that column.
      if (!o.column.isEmpty() && lines_.columnIndex(o.column) < 0) continue;
      PlacedItem item;
      item.object = o;
      item.band = inst.band->kind;
      item.row = inst.row;
      item.object.rect = o.rect.translated(offset);
      item.object.line = o.line.translated(offset);
      switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::Barcode:
          item.text = resolveText(o.content, inst, o);
          break;
        case ObjectKind::Image: {
          const QString file = resolveText(o.content, inst, o);
          // An empty name stays empty; joined to the report folder it would become the folder's
          // own path.
          item.text = file.isEmpty() || QFileInfo(file).isAbsolute() ? file : QDir(paths::reportDir()).filePath(file);
          break;
        }
        default:
          break;
      }
      page->items << item;
    }
  }

  const Template& t_;
  const QHash<QString, QString>& vars_;
  const ReportDataset& lines_;
  // Initialised from t_, so it must stay declared after it.
  const QString dataset_ = t_.datasetName();
  const Band* pageHeader_ = nullptr;
  const Band* pageFooter_ = nullptr;
  QList<Instance> instances_;
  QList<PageRows> pageRows_;
  int page_ = -1;
  int pageCount_ = 0;
  double y_ = 0;
  double endY_ = 0;
  double limit_ = 0;
};

}  // namespace

ReportDocument layoutReport(const Template& tmpl, const QHash<QString, QString>& variables,
                            const ReportDataset& lines) {
  return Layouter(tmpl, variables, lines).run();
}

// ---------------------------------------------------------------- painting

namespace {

QPen penFor(const ReportObject& o, double dpm) {
  QPen pen(o.lineColor);
  // Widths are millimetres but do not drop below half a dot: 0.1 mm at 96 dpi is 0.38 dots and is
  // raised to 0.5.
  pen.setWidthF(qMax(0.5, o.lineWidth * dpm));
  pen.setStyle(o.lineStyle);
  // Square caps reach half a pen width past each end, which closes the corners where drawBorders
  // draws sides one by one.
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void drawBorders(QPainter& p, const QRectF& r, const ReportObject& o, double dpm) {
  if (o.borders == NoSide) return;
  p.setPen(penFor(o, dpm));
  p.setBrush(Qt::NoBrush);
  if (o.borders == AllSides) {
    p.drawRect(r);
    return;
  }
  if (o.borders & LeftSide) p.drawLine(r.topLeft(), r.bottomLeft());
  if (o.borders & TopSide) p.drawLine(r.topLeft(), r.topRight());
  if (o.borders & RightSide) p.drawLine(r.topRight(), r.bottomRight());
  if (o.borders & BottomSide) p.drawLine(r.bottomLeft(), r.bottomRight());
}

QFont fontFor(const ReportDocument& doc, const TextStyle& s) {
  QFont f;
  const QString family = s.family.isEmpty() ? doc.fontFamily : s.family;
  if (!family.isEmpty()) f.setFamily(family);
  f.setPointSizeF(s.size > 0 ? s.size : (doc.fontSize > 0 ? doc.fontSize : 10));
  f.setBold(s.bold);
  f.setItalic(s.italic);
  f.setUnderline(s.underline);
  return f;
}

}  // namespace

void paintPage(QPainter& p, const ReportDocument& doc, int pageIndex) {
  if (pageIndex < 0 || pageIndex >= doc.pages.size()) return;
  QPaintDevice* device = p.device();
  // An inch is 25.4 mm, so 600 dpi gives about 23.6 dots per mm. The two directions are scaled
  // separately; pen widths use their mean.
  const double dpmX = device->logicalDpiX() / 25.4;
  const double dpmY = device->logicalDpiY() / 25.4;
  const double dpm = (dpmX + dpmY) / 2;
  auto toDevice = [&](const QRectF& r) {
    return QRectF(r.x() * dpmX, r.y() * dpmY, r.width() * dpmX, r.height() * dpmY);
  };
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const PlacedItem& item : doc.pages.at(pageIndex).items) {
    const ReportObject& o = item.object;
    const QRectF r = toDevice(o.rect);
    switch (o.kind) {
      case ObjectKind::Text: {
        // The fill comes first so that it does not cover text or borders. Empty text still gets
        // both fill and borders.
        if (o.fill.isValid()) p.fillRect(r, o.fill);
        if (!item.text.isEmpty()) {
          QFont font = fontFor(doc, o.style);
          const QRectF inner = r.adjusted(o.padding * dpmX, 0, -o.padding * dpmX, 0);
          int flags = int(o.style.align);
          if (o.style.wrap) flags |= Qt::TextWordWrap;
          if (o.style.shrink && !o.style.wrap) {
            // Shrink the font (down to half) until the widest line fits the box.
            const double minSize = font.pointSizeF() / 2;
            while (font.pointSizeF() > minSize &&
                   QFontMetricsF(font, device).boundingRect(inner, flags, item.text).width() > inner.width())
              font.setPointSizeF(font.pointSizeF() - 0.5);
          }
          p.setFont(font);
          p.setPen(o.style.color);
          p.drawText(inner, flags, item.text);
        }
        drawBorders(p, r, o, dpm);
        break;
      }
      case ObjectKind::Line:
        p.setPen(penFor(o, dpm));
        p.drawLine(QPointF(o.line.x1() * dpmX, o.line.y1() * dpmY), QPointF(o.line.x2() * dpmX, o.line.y2() * dpmY));
        break;
      case ObjectKind::Box:
        if (o.fill.isValid()) p.fillRect(r, o.fill);
        drawBorders(p, r, o, dpm);
        break;
      case ObjectKind::Image: {
        const QImage image(item.text);
        // An image that cannot be loaded leaves its place blank and the rest of the page is still
        // painted.
        if (image.isNull()) break;
        QRectF target = r;
        if (o.keepAspect) {
          // A 200 by 100 picture in a 100 by 100 box becomes 100 by 50 and is moved down by 25 to
          // sit in the middle.
          const QSizeF s = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
          target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(),
                          s.height());
        }
        p.drawImage(target, image);
        break;
      }
      case ObjectKind::Barcode:
        paintBarcode(p, r, encodeBarcode(o.barcodeType, item.text, o.barcodeText), item.text);
        break;
    }
  }
  p.restore();
}

bool paintDocument(QPagedPaintDevice& device, const ReportDocument& doc) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (int i = 0; i < doc.pageCount(); ++i) {
    // The device supplies the first page when painting begins, so newPage is called only between
    // pages.
    if (i > 0 && !device.newPage()) return false;
    paintPage(painter, doc, i);
  }
  return painter.end();
}

bool exportPdf(const ReportDocument& doc, const QString& file) {
  if (doc.pageCount() == 0) return false;
  {
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Verinto"));
    if (!writer.setPageLayout(doc.pageLayout())) return false;
    if (!paintDocument(writer, doc)) return false;
  }
  // The inner block has ended, so the writer is destroyed and its file closed before the size is
  // read.
  return QFileInfo(file).size() > 0;
}

QImage pageImage(const ReportDocument& doc, int page, int dpi) {
  // A4 at 150 dpi becomes 1240 by 1754 pixels.
  const QSize px(qRound(doc.paperSizeMm.width() / 25.4 * dpi), qRound(doc.paperSizeMm.height() / 25.4 * dpi));
  QImage image(px, QImage::Format_RGB32);
  // paintPage takes its scale from the image's density, so this must match the pixel size computed
  // above; 150 dpi is 5906 dots per metre.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter p(&image);
  paintPage(p, doc, page);
  return image;
}

QStringList exportImages(const ReportDocument& doc, const QString& file, int dpi) {
  QStringList written;
  const QFileInfo info(file);
  QString suffix = info.suffix().toLower();
  if (suffix.isEmpty()) suffix = QStringLiteral("png");
  const QByteArray format = (suffix == QLatin1String("jpg") ? QByteArray("jpeg") : suffix.toLatin1());
  for (int i = 0; i < doc.pageCount(); ++i) {
    // Only the last suffix is split off, so a.b.png is followed by a.b_2.png. Without a suffix the
    // first file keeps its bare name and the later ones get .png: list, then list_2.png.
    const QString name = i == 0 ? file
                                : QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) +
                                                             (info.suffix().isEmpty() ? suffix : info.suffix()));
    if (!pageImage(doc, i, dpi).save(name, format.constData(), format == "jpeg" ? 90 : -1)) return {};
    written << name;
  }
  return written;
}

}  // namespace platform::report
