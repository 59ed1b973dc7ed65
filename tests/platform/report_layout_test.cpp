/*
 * Renders templates into pages and checks the placed items, their positions and the page breaks,
 * then follows the same pages into a painter, PDF files and images. A Report is loaded first, then
 * given variables and lines, then rendered into a ReportDocument that the checks read. The order
 * matters because loading resets the variables, while lines stay from one load to the next.
 * Template files live in a temporary data root that must exist before anything is written or
 * loaded. Barcodes are also encoded and drawn on their own, without a report.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include "platform/clock.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "report_fixture.h"
#include "support/testsupport.h"

using namespace platform::report;
using testing_support::ScriptedMessages;
using testing_support::TempDataRoot;

namespace {

// A paint target that records the text runs QPainter hands to its engine, page by page.
class RecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating what an engine lacks, so texts arrive as
  // text items and not as outlines.
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  // Must return true, otherwise QPainter does not become active and nothing is recorded.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // QPainter may split one string into several items, for example where the font changes.
  // Appending without a separator joins them again, so callers can only search for parts of the
  // result.
  void drawTextItem(const QPointF&, const QTextItem& item) override { text += item.text(); }
  // Adds the number of shapes, not of calls. Qt's integer overloads convert their arguments and
  // end up here and in drawLines.
  void drawRects(const QRectF*, int count) override { rects += count; }
  void drawLines(const QLineF*, int count) override { lines += count; }
  // Polygons are ignored, so shapes drawn that way do not appear in the counts.
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  Type type() const override { return QPaintEngine::User; }
  QString text;
  int rects = 0;
  int lines = 0;
};

// Poses as an A4 sheet with ten dots to the millimetre, so that painting needs no printer or
// screen.
class RecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine_; }
  RecordingEngine& engine() { return engine_; }

 protected:
  // The answers have to agree with each other, because the painter derives its scale and font
  // sizes from them: 254 dpi is 10 dots per mm, hence 210 mm gives 2100 and 297 mm gives 2970.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 2100;
      case PdmHeight: return 2970;
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 254;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      // Qt divides this value by the same factor to get the fractional pixel ratio, so it comes
      // out as 1, in line with the case above.
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  // Mutable because paintEngine() is const but has to hand out a writable engine.
  mutable RecordingEngine engine_;
};

// What a recording device saw when painting one page.
QString paintedText(const ReportDocument& doc, int page, int* rects = nullptr) {
  // Declared before the painter, so that the device outlives it.
  RecordingDevice device;
  QPainter p(&device);
  paintPage(p, doc, page);
  // Painting is finished before the recording is read.
  p.end();
  // Borders may arrive as rectangles or as lines, so the caller gets the sum of both.
  if (rects) *rects = device.engine().rects + device.engine().lines;
  return device.engine().text;
}

class ReportLayoutTest : public ::testing::Test {
 protected:
  // The file must be written before load looks for it, and the variables set after load, which
  // would discard earlier ones.
  void SetUp() override {
    writeTemplate(QStringLiteral("fixture.vrt"), QString::fromUtf8(kFixtureTemplate));
    ASSERT_TRUE(report_.load(QStringLiteral("fixture")));
    setFixtureVariables(report_);
  }
  // Declared ahead of the report, so the temporary data root is there first and goes last.
  TempDataRoot root_;
  Report report_;
};

TEST_F(ReportLayoutTest, ThreeLinesShowVariablesAndEveryLine) {
  report_.setLines(fixtureLines(3));
  const ReportDocument doc = report_.render();
  ASSERT_EQ(doc.pageCount(), 1);
  // The list is searched for whole texts, so "1" has to be a line number of its own and is not
  // satisfied by "1.25".
  const QStringList texts = doc.texts(0);
  for (const char* expected : {"华安贸易有限公司", "单号：CJ23050610001", "供应商：东方五金", "页眉 CJ23050610001", "商品1",
                               "商品2", "商品3", "1.25", "2.25", "3.25", "1", "2", "3", "本页小计", "6.75",
                               "合计 6.75", "共3行", "第1页 共1页"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " not in " << texts.join('|').toStdString();
  // The line rows are stacked under the column header, 6 mm apart.
  const auto rows = doc.pages[0].itemsOf(BandKind::Data);
  // Three rows of three texts, which makes items 0, 3 and 6 the first cell of each row.
  ASSERT_EQ(rows.size(), 9);
  // Positions count from the paper's edge: margin 10 + title 20 + page header 10 + column header 8
  // = 48.
  EXPECT_DOUBLE_EQ(rows[0].object.rect.top(), 48.0);
  EXPECT_DOUBLE_EQ(rows[3].object.rect.top(), 54.0);
  EXPECT_DOUBLE_EQ(rows[6].object.rect.top(), 60.0);
  // Row numbers in placed items count from 0, unlike the printed [LINE].
  EXPECT_EQ(rows[8].row, 2);
}

TEST_F(ReportLayoutTest, RecordingPainterDrawsTheResolvedTexts) {
  report_.setLines(fixtureLines(3));
  int shapes = 0;
  const QString painted = paintedText(report_.render(), 0, &shapes);
  for (const char* expected : {"华安贸易有限公司", "CJ23050610001", "东方五金", "商品1", "商品2", "商品3", "3.25", "6.75",
                               "第1页 共1页"})
    EXPECT_TRUE(painted.contains(QString::fromUtf8(expected))) << expected;
  EXPECT_FALSE(painted.contains(QLatin1Char('['))) << "no field is left unresolved";
  EXPECT_GT(shapes, 0) << "the bordered cells are drawn";
}

TEST_F(ReportLayoutTest, ManyLinesBreakOntoFollowingPagesWithRepeatedHeaders) {
  // Rows must end by 271 mm: 297 less margin 10, page footer 8 and column footer 8. Page 1 starts
  // them at 48, and 223 / 6 gives 37. Later pages have no title and start at 28, and 243 / 6 gives
  // 40. That leaves 120 - 37 - 40 - 40 = 3 for page 4.
  report_.setLines(fixtureLines(120));
  const ReportDocument doc = report_.render();
  // Page 1: 37 rows below title and headers; pages 2 and 3: 40 rows; page 4: the last 3.
  ASSERT_EQ(doc.pageCount(), 4);
  // First and last row of each page, counted from 0 and both inclusive.
  const int expectedRows[][2] = {{0, 36}, {37, 76}, {77, 116}, {117, 119}};
  int placed = 0;
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    const RenderedPage& page = doc.pages[p];
    EXPECT_EQ(page.firstRow, expectedRows[p][0]);
    EXPECT_EQ(page.lastRow, expectedRows[p][1]);
    placed += page.lastRow - page.firstRow + 1;
    // Compares two truth values: the title band has to be missing exactly on the pages after the
    // first.
    EXPECT_EQ(page.itemsOf(BandKind::ReportTitle).isEmpty(), p != 0) << "the title only on the first page";
    EXPECT_TRUE(doc.pageShows(p, QStringLiteral("页眉 CJ23050610001")));
    EXPECT_TRUE(doc.pageShows(p, QStringLiteral("商品名称")));
    EXPECT_TRUE(doc.pageShows(p, QStringLiteral("第%1页 共4页").arg(p + 1)));
    // Rows never run into the page footer.
    for (const PlacedItem& item : page.itemsOf(BandKind::Data)) EXPECT_LE(item.object.rect.bottom(), 279.0);
    // The page total is the sum of the page's own rows.
    double sum = 0;
    // Row r holds the line numbered r + 1, whose amount is r + 1.25.
    for (int r = page.firstRow; r <= page.lastRow; ++r) sum += r + 1 + 0.25;
    EXPECT_TRUE(doc.pageShows(p, QLocale(QLocale::English).toString(sum, 'f', 2))) << "page total " << sum;
    EXPECT_TRUE(doc.pageShows(p, QStringLiteral("商品%1").arg(page.firstRow + 1)));
    EXPECT_TRUE(doc.pageShows(p, QStringLiteral("商品%1").arg(page.lastRow + 1)));
  }
  // Together with the ranges above, this shows that no row is lost or printed twice at a page
  // break.
  EXPECT_EQ(placed, 120);
  // Report total: 1+…+120 + 120×0.25 = 7290; the summary is on the last page only.
  EXPECT_TRUE(doc.pageShows(3, QStringLiteral("合计 7,290.00")));
  EXPECT_TRUE(doc.pageShows(3, QStringLiteral("共120行")));
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(doc.pages[p].itemsOf(BandKind::Summary).isEmpty());
  // Concrete page totals: page 1 rows 1..37 → 703 + 9.25.
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("712.25")));
  // Page 2 as painted.
  const QString painted = paintedText(doc, 1);
  EXPECT_TRUE(painted.contains(QStringLiteral("商品38")));
  EXPECT_TRUE(painted.contains(QStringLiteral("第2页 共4页")));
  EXPECT_FALSE(painted.contains(QStringLiteral("华安贸易有限公司")));
}

TEST_F(ReportLayoutTest, SummaryThatDoesNotFitMovesToANewPage) {
  // 37 rows fill page 1 exactly down to the column footer; the summary goes to page 2.
  report_.setLines(fixtureLines(37));
  // The rows end at 48 + 37 × 6 = 270 and the column footer needs 8 more, so 1 mm is left above
  // the page footer at 279 for a summary of 10.
  const ReportDocument doc = report_.render();
  ASSERT_EQ(doc.pageCount(), 2);
  // -1 marks a page without any rows. Such a page still counts in the total, but the column header
  // is not repeated on it.
  EXPECT_EQ(doc.pages[1].firstRow, -1);
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("共37行")));
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("第2页 共2页")));
  EXPECT_TRUE(doc.pages[1].itemsOf(BandKind::ColumnHeader).isEmpty());
}

TEST_F(ReportLayoutTest, NoLinesStillPrintsTheDocument) {
  // No lines were ever set, yet the total prints 0.00. This differs from lines that lack the
  // summed column, where the total stays blank.
  const ReportDocument doc = report_.render();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("合计 0.00")));
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("共0行")));
  EXPECT_TRUE(doc.pages[0].itemsOf(BandKind::Data).isEmpty());
}

TEST_F(ReportLayoutTest, VariablesOfTheTemplateCanBeKeptOverwrittenOrCleared) {
  EXPECT_EQ(report_.variable(QStringLiteral("own")), QStringLiteral("模板自带"));
  report_.setVariable(QStringLiteral("own"), QStringLiteral("程序设置"));
  EXPECT_EQ(report_.variable(QStringLiteral("own")), QStringLiteral("程序设置"));
  // Clears the template's own variables along with those set by the program.
  report_.clearVariables();
  EXPECT_FALSE(report_.hasVariable(QStringLiteral("own")));
  EXPECT_FALSE(report_.hasVariable(QStringLiteral("comName")));
  // An unknown variable prints empty; names are case-sensitive.
  report_.setVariable(QStringLiteral("comname"), QStringLiteral("小写"));
  const ReportDocument doc = report_.render();
  // The caption stands alone because [djh] resolved to nothing; the text around an empty field is
  // kept.
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("单号：")));
  EXPECT_FALSE(doc.pageShows(0, QStringLiteral("小写"), true));
  // Loading again restores the template's own values.
  ASSERT_TRUE(report_.load(QStringLiteral("fixture")));
  // Only the template's variable is left: the one set before this load is gone, so callers must
  // set theirs after loading.
  EXPECT_EQ(report_.variableNames(), QStringList{QStringLiteral("own")});
}

TEST_F(ReportLayoutTest, PdfExportIsAValidPdfWithOnePagePerReportPage) {
  report_.setLines(fixtureLines(120));
  const QString file = QDir(root_.path()).filePath(QStringLiteral("out.pdf"));
  ASSERT_TRUE(report_.exportPdf(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(8).toStdString();
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
  // The character behind /Page is part of each pattern so that the /Pages tree node is not
  // counted. Three variants cover the different ways the name can be followed.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 4);
}

TEST_F(ReportLayoutTest, ImageExportWritesOnePicturePerPage) {
  report_.setLines(fixtureLines(45));  // two pages
  const QString file = QDir(root_.path()).filePath(QStringLiteral("page.png"));
  const QStringList written = report_.exportImages(file, 96);
  ASSERT_EQ(written.size(), 2);
  // The first page keeps the requested name; later ones get their page number before the
  // extension.
  EXPECT_EQ(written[0], file);
  EXPECT_TRUE(written[1].endsWith(QStringLiteral("page_2.png")));
  const QImage first(written[0]);
  ASSERT_FALSE(first.isNull());
  // Paper in mm, through inches, to pixels at 96 dpi: 210 gives 793.7 and so 794, and 297 gives
  // 1122.5 and so 1123.
  EXPECT_EQ(first.width(), qRound(210 / 25.4 * 96));
  EXPECT_EQ(first.height(), qRound(297 / 25.4 * 96));
  // Something dark was painted on the white page.
  int dark = 0;
  // Every second pixel in both directions is enough to tell a printed page from a blank one.
  for (int y = 0; y < first.height(); y += 2)
    for (int x = 0; x < first.width(); x += 2) dark += qGray(first.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);
  const QStringList jpeg = report_.exportImages(QDir(root_.path()).filePath(QStringLiteral("page.jpg")), 72);
  ASSERT_EQ(jpeg.size(), 2);
  QFile j(jpeg[0]);
  ASSERT_TRUE(j.open(QIODevice::ReadOnly));
  // The extension alone chose the format: JPEG data starts with these three bytes.
  EXPECT_TRUE(j.read(3).startsWith("\xFF\xD8\xFF"));
}

TEST(ReportLoad, MissingTemplateIsReportedAndNothingRenders) {
  TempDataRoot root;
  ScriptedMessages messages;
  // Announced before load, which reports the problem itself and only returns false to its caller.
  messages.expectInfo(QStringLiteral("报表模板文件不存在："));
  Report r;
  EXPECT_FALSE(r.load(QStringLiteral("nosuch")));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].text.endsWith(QStringLiteral("nosuch.vrt")));
  EXPECT_EQ(messages.shown()[0].title, QStringLiteral("系统提示"));
  EXPECT_FALSE(r.isLoaded());
  // Without a template there are no pages, and an export fails without leaving a file behind.
  EXPECT_EQ(r.render().pageCount(), 0);
  EXPECT_FALSE(r.exportPdf(QDir(root.path()).filePath(QStringLiteral("x.pdf"))));
  EXPECT_FALSE(QFile::exists(QDir(root.path()).filePath(QStringLiteral("x.pdf"))));
}

TEST(ReportLoad, MalformedTemplateIsReportedWithItsLine) {
  TempDataRoot root;
  // The template is well-formed XML; the mistake is a height that is no number, on the third line.
  writeTemplate(QStringLiteral("broken.vrt"), QStringLiteral("<report>\n  <page size=\"A4\"/>\n  <data height=\"x\"/>\n</report>"));
  ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("报表模板文件格式错误："));
  Report r;
  EXPECT_FALSE(r.load(QStringLiteral("broken")));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("第3行")));
  EXPECT_FALSE(r.isLoaded());
}

TEST(ReportLoad, CatalogueFileNamesMapToOurTemplates) {
  TempDataRoot root;
  const QString expected = QDir(platform::paths::reportDir()).filePath(QStringLiteral("cgjh.vrt"));
  // A bare name and both extensions lead to the same .vrt file in the report folder, while an
  // absolute path is returned as given.
  EXPECT_EQ(templatePath(QStringLiteral("cgjh")), expected);
  EXPECT_EQ(templatePath(QStringLiteral("cgjh.fr3")), expected);
  EXPECT_EQ(templatePath(QStringLiteral("cgjh.vrt")), expected);
  EXPECT_EQ(templatePath(QStringLiteral("/tmp/x/y.vrt")), QStringLiteral("/tmp/x/y.vrt"));
}

TEST(ReportLayout, RowsPerPageAndRollPaper) {
  TempDataRoot root;
  Report r;
  ASSERT_TRUE(r.loadText(QStringLiteral(
      "<report><page width=\"80\" height=\"auto\" margins=\"3,3,3,3\"/>"
      "<reportTitle height=\"10\"><text x=\"0\" y=\"0\" w=\"74\" h=\"10\">[sTitle]</text></reportTitle>"
      "<data height=\"5\"><text x=\"0\" y=\"0\" w=\"74\" h=\"5\">[lines.g_name]</text></data>"
      "<summary height=\"6\"><text x=\"0\" y=\"0\" w=\"74\" h=\"6\">[SUM(lines.je)]</text></summary></report>")));
  r.setVariable(QStringLiteral("sTitle"), QStringLiteral("POS销售单"));
  r.setLines(fixtureLines(100));
  ReportDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1) << "roll paper never breaks";
  EXPECT_DOUBLE_EQ(doc.paperSizeMm.width(), 80.0);
  // With automatic height the paper grows with its content: margins, title, 100 rows of 5 mm and
  // summary add up to 522 mm.
  EXPECT_DOUBLE_EQ(doc.paperSizeMm.height(), 3 + 10 + 100 * 5 + 6 + 3);
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("5075")));  // 5050 + 100 × 0.25

  // The lines set above survive this second load, which is why setLines is not called again.
  ASSERT_TRUE(r.loadText(QStringLiteral(
      "<report><page size=\"A5\" orientation=\"landscape\"/>"
      "<data height=\"5\" rowsPerPage=\"8\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">[LINE]</text></data></report>")));
  doc = r.render();
  // Eight rows take only 40 mm, so the row limit breaks the page and not the height. Twelve full
  // pages hold 96 rows, and page 13 starts at row 96 with the last four. [LINE] keeps counting
  // across pages, up to 100.
  EXPECT_EQ(doc.pageCount(), 13);  // 100 rows, 8 a page
  EXPECT_DOUBLE_EQ(doc.paperSizeMm.width(), 210.0);
  EXPECT_DOUBLE_EQ(doc.paperSizeMm.height(), 148.0);
  EXPECT_EQ(doc.pages[12].firstRow, 96);
  EXPECT_TRUE(doc.pageShows(12, QStringLiteral("100")));
}

TEST(ReportLayout, FieldsOutsideTheDataBandReadTheFirstRowOfTheirScope) {
  TempDataRoot root;
  Report r;
  ASSERT_TRUE(r.loadText(QStringLiteral(
      "<report><page size=\"A4\"/>"
      "<reportTitle height=\"10\"><text x=\"0\" y=\"0\" w=\"90\" h=\"10\">[lines.g_name]/[DATE]</text></reportTitle>"
      "<pageHeader height=\"10\" firstPage=\"false\"><text x=\"0\" y=\"0\" w=\"90\" h=\"10\">续 [lines.g_name]</text></pageHeader>"
      "<data height=\"100\"><text x=\"0\" y=\"0\" w=\"90\" h=\"10\" blankZero=\"true\">[lines.je|0.00]</text></data></report>")));
  // Fixing the clock makes [DATE] predictable. It is released right after rendering, before the
  // first fatal check, so a failure cannot leave it fixed for other tests.
  platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
  ReportDataset lines = fixtureLines(4);
  lines.rows[1][1] = QStringLiteral("0");
  r.setLines(lines);
  const ReportDocument doc = r.render();
  platform::clock::release();
  ASSERT_EQ(doc.pageCount(), 2);
  EXPECT_TRUE(doc.pageShows(0, QStringLiteral("商品1/2023-05-06")));
  EXPECT_FALSE(doc.pageShows(0, QStringLiteral("续"), true)) << "page header not on the first page";
  // A page header reads the first row of its own page, here the third line because two rows of 100
  // mm fit on a page; the report title reads the first row of all.
  EXPECT_TRUE(doc.pageShows(1, QStringLiteral("续 商品3")));
  // The blanked zero still yields a text, an empty one, so the list keeps its length.
  EXPECT_EQ(doc.texts(0), (QStringList{QStringLiteral("商品1/2023-05-06"), QStringLiteral("1.25"), QString()}))
      << "blankZero leaves the zero amount empty";
}

// A list printed without a column (the operator may not see it): the texts marked with that
// column are left out, caption and total included, and a total of it prints nothing, not 0.
TEST(ReportLayout, TextsOfAColumnTheLinesDoNotHoldAreLeftOut) {
  TempDataRoot root;
  Report r;
  ASSERT_TRUE(r.loadText(QStringLiteral(
      "<report><page size=\"A4\"/>"
      "<columnHeader height=\"10\"><text x=\"0\" y=\"0\" w=\"40\" h=\"10\">商品</text>"
      "<text column=\"je\" x=\"40\" y=\"0\" w=\"40\" h=\"10\">金额</text></columnHeader>"
      "<data height=\"10\"><text x=\"0\" y=\"0\" w=\"40\" h=\"10\">[lines.g_name]</text>"
      "<text column=\"JE\" x=\"40\" y=\"0\" w=\"40\" h=\"10\">[lines.je|0.00]</text></data>"
      "<summary height=\"10\"><text x=\"0\" y=\"0\" w=\"40\" h=\"10\">合计[SUM(lines.je)|0.00]</text>"
      "<text column=\"je\" x=\"40\" y=\"0\" w=\"40\" h=\"10\">[SUM(lines.je)|0.00]</text></summary></report>")));
  r.setLines(fixtureLines(2));
  // The marks je and JE both match the column, so column names ignore case here too.
  EXPECT_EQ(r.render().texts(0),
            (QStringList{"商品", "金额", "商品1", "1.25", "商品2", "2.25", "合计3.50", "3.50"}));
  ReportDataset names = fixtureLines(2);
  // The name and the last cell of each row go together, because cells are found by their column's
  // position.
  names.columns.removeLast();
  for (QStringList& row : names.rows) row.removeLast();
  r.setLines(names);
  // The unmarked summary text stays and only its total is blank, whereas marked texts disappear
  // altogether.
  EXPECT_EQ(r.render().texts(0), (QStringList{"商品", "商品1", "商品2", "合计"}));
  // The template editor checks the marked column against what the kind provides.
  EXPECT_TRUE(checkTemplate(r.templ(), {}, {QStringLiteral("g_name")}).join('\n').contains(QStringLiteral("属性 column")));
  EXPECT_TRUE(checkTemplate(r.templ(), {}, {QStringLiteral("g_name"), QStringLiteral("je")}).isEmpty());
}

// One barcode to try: ok tells whether encoding should succeed, and twoD, which is only checked on
// success, whether the symbol is two-dimensional.
struct BarcodeCase {
  const char* type;
  const char* data;
  bool ok;
  bool twoD;
};

class BarcodeTest : public ::testing::TestWithParam<BarcodeCase> {};

TEST_P(BarcodeTest, EncodesAndRenders) {
  const BarcodeCase c = GetParam();
  const BarcodeSymbol s = encodeBarcode(QString::fromLatin1(c.type), QString::fromLatin1(c.data), true);
  EXPECT_EQ(s.ok, c.ok) << s.error.toStdString();
  // A refused code must say why, and there is nothing to draw, so the case ends here.
  if (!c.ok) {
    EXPECT_FALSE(s.error.isEmpty());
    return;
  }
  EXPECT_EQ(s.twoDimensional, c.twoD);
  EXPECT_GT(s.bars.size(), 10);
  const QImage image = barcodeImage(QString::fromLatin1(c.type), QString::fromLatin1(c.data), QSize(300, 150));
  ASSERT_FALSE(image.isNull());
  int dark = 0, light = 0;
  // The conditional picks which of the two counters is incremented. Of 45,000 pixels both shades
  // need over 1000, which rules out a blank image as well as a solid one.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) (qGray(image.pixel(x, y)) < 128 ? dark : light)++;
  EXPECT_GT(dark, 1000);
  EXPECT_GT(light, 1000);
  if (!c.twoD) {
    EXPECT_FALSE(s.captions.isEmpty()) << "the digits are printed under a linear code";
  }
}

// EAN-13 is accepted with 12 digits or with all 13. For 690123456789 the weighted sum is 128, so
// the check digit is 2, as in the longer case. Letters and unknown types must fail.
INSTANTIATE_TEST_SUITE_P(Types, BarcodeTest,
                         ::testing::Values(BarcodeCase{"code128", "6901234567892", true, false},
                                           BarcodeCase{"code128", "CJ23050610001", true, false},
                                           BarcodeCase{"ean13", "690123456789", true, false},
                                           BarcodeCase{"ean13", "6901234567892", true, false},
                                           BarcodeCase{"ean13", "ABC", false, false},
                                           BarcodeCase{"qr", "CJ23050610001 华安贸易", true, true},
                                           BarcodeCase{"datamatrix", "G0001", true, true},
                                           BarcodeCase{"nosuch", "1", false, false}),
                         [](const ::testing::TestParamInfo<BarcodeCase>& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores; the index separates cases of the same type, such as
                           // code128_0 and code128_1.
                           return std::string(info.param.type) + "_" + std::to_string(info.index);
                         });

TEST(ReportLayout, BarcodesAndImagesArePlacedOnThePage) {
  TempDataRoot root;
  // The folder has to exist before the logo can be saved into it.
  platform::paths::ensureDir(platform::paths::reportDir());
  // The picture has the same 2:1 shape as its 20 × 10 mm box, so it fills the box even if its
  // proportions are kept.
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(QDir(platform::paths::reportDir()).filePath(QStringLiteral("logo.png"))));
  Report r;
  ASSERT_TRUE(r.loadText(QStringLiteral(
      "<report><page width=\"60\" height=\"40\" margins=\"0,0,0,0\"/>"
      "<reportTitle height=\"40\">"
      "<image x=\"0\" y=\"0\" w=\"20\" h=\"10\" file=\"logo.png\"/>"
      "<barcode x=\"0\" y=\"15\" w=\"60\" h=\"25\" type=\"code128\">[code]</barcode>"
      "</reportTitle></report>")));
  r.setVariable(QStringLiteral("code"), QStringLiteral("G0001"));
  const ReportDocument doc = r.render();
  ASSERT_EQ(doc.pages[0].items.size(), 2);
  // A placed item carries its resolved content: the data to encode for a barcode, the full file
  // path for an image.
  EXPECT_EQ(doc.pages[0].items[1].text, QStringLiteral("G0001"));
  EXPECT_TRUE(doc.pages[0].items[0].text.endsWith(QStringLiteral("report/logo.png")));
  const QImage page = pageImage(doc, 0, 200);
  // Counts dark pixels with both edges included, so the area must lie inside the image.
  auto darkIn = [&](QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += qGray(page.pixel(x, y)) < 128;
    return n;
  };
  // Pixels per millimetre at 200 dpi, about 7.87.
  const double px = 200 / 25.4;
  // The area starts 2 pixels in and spans 18 × 8 mm, so it stays clear of the logo's edges; a
  // tenth of it may be light.
  EXPECT_GT(darkIn(QRect(2, 2, int(18 * px), int(8 * px))), int(18 * px * 8 * px * 0.9)) << "the logo fills its box";
  EXPECT_GT(darkIn(QRect(0, int(16 * px), page.width() - 1, int(15 * px))), 2000) << "bars";
  // This area starts at 25 mm, right of the logo's end at 20, and stops at 12 mm, above the
  // barcode's start at 15.
  EXPECT_EQ(darkIn(QRect(int(25 * px), 0, int(30 * px), int(12 * px))), 0) << "nothing else";
}

}  // namespace
