/*
 * Prints documents from a test database through the shipped templates and compares the rendered
 * pages with texts written out here. Rows go in through the fixture, prepareDocumentPrint fills a
 * Report for a template name and a document number, and render gives a ReportDocument whose pages,
 * bands and rows the tests read. Other tests cover the PDF file, the messages shown when printing
 * is refused, and the choice of a form by document number. The last three walk through whole sets
 * of templates or forms, so a newly added one is tested without being named here, apart from its
 * document number.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/printforms.h"
#include "core/printvars.h"
#include "platform/report/report.h"
#include "platform/report/reporttemplate.h"
#include "printfixture.h"

using namespace platform::report;
using namespace Qt::StringLiterals;
using testing_support::ScriptedMessages;

namespace {

class PrintGoldenTest : public PrintDbTest {
 protected:
  void SetUp() override {
    PrintDbTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it has to
    // be asked for here before more work is done on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    installShippedTemplates();
  }
  static ReportDocument printed(const QString& templateName, const QString& number) {
    Report r;
    // EXPECT and not ASSERT, because the fatal form can't be used in a function that returns a
    // value. After a failure the render still runs, and the caller's checks fail as well.
    EXPECT_TRUE(prepareDocumentPrint(r, templateName, number));
    return r.render();
  }
  // The texts of one data row, in placing order.
  static QStringList rowTexts(const ReportDocument& doc, int row) {
    // The first page that holds texts for the row gives the answer. Rows count from 0, and a row
    // found on no page gives an empty list, which is how the receipt test shows that three lines
    // print no fourth row.
    for (const RenderedPage& page : doc.pages) {
      QStringList texts;
      for (const PlacedItem& item : page.itemsOf(BandKind::Data))
        if (item.row == row) texts << item.text;
      if (!texts.isEmpty()) return texts;
    }
    return {};
  }
  static QStringList bandTexts(const RenderedPage& page, BandKind band) {
    QStringList texts;
    for (const PlacedItem& item : page.itemsOf(band)) texts << item.text;
    return texts;
  }
};
VERINTO_ENGINES(PrintGoldenTest);

TEST_P(PrintGoldenTest, PurchaseReceiptOnItsDefaultTemplate) {
  purchaseReceipt(3);
  const ReportDocument doc = printed(u"cgjh.fr3"_s, u"CJ23050610001"_s);
  ASSERT_EQ(doc.pageCount(), 1);
  // The amount in words spells out the 1,250.13 due. This figure is not the sum of the goods
  // lines, which is 63.00 below, so a template that mixed up the document's amount and the line
  // total would fail.
  for (const QString& text :
       {u"华安贸易有限公司"_s, u"采购进货单"_s, u"供 应 商：东方五金"_s, u"单　　号：CJ23050610001"_s,
        u"日　　期：2023-05-06"_s, u"联 系 人：赵六"_s, u"仓　　库：一号仓"_s, u"经 手 人：李四"_s,
        u"金额大写：壹仟贰佰伍拾元壹角叁分"_s, u"应付金额：1,250.13"_s, u"实付金额：1,000.00"_s, u"制单：张三"_s,
        u"审核：admin"_s, u"第1页　共1页"_s})
    EXPECT_TRUE(doc.pageShows(0, text)) << text.toStdString();
  // Every goods line: number, code, name, specification, unit, quantity, price, amount, note.
  const QStringList names = {u"螺丝"_s, u"螺母"_s, u"螺母"_s};
  const QStringList specs = {u"M6"_s, u"M8"_s, u"M8"_s};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // The whole list is compared, so the order of the columns counts as well as their texts. Row 0
    // must read 1, G001, 螺丝, M6, 个, 2, 10.50, 21.00, 行1, where 2 times 10.50 is the 21.00.
    EXPECT_EQ(rowTexts(doc, row), (QStringList{QString::number(row + 1), row == 0 ? u"G001"_s : u"G002"_s, names[row],
                                               specs[row], u"个"_s, u"2"_s, u"10.50"_s, u"21.00"_s,
                                               QStringLiteral("行%1").arg(row + 1)}));
  }
  EXPECT_TRUE(rowTexts(doc, 3).isEmpty());
  // Totals: quantity 6, amount 63.
  EXPECT_TRUE(bandTexts(doc.pages[0], BandKind::Summary).contains(u"63.00"_s));
  EXPECT_TRUE(bandTexts(doc.pages[0], BandKind::Summary).contains(u"6"_s));
}

// Sixty lines of quantity 2 and amount 21.00 fill two pages. Where the break falls is left open:
// the test takes the row range of each page from the document and works out the expected subtotals
// from it.
TEST_P(PrintGoldenTest, LongDocumentBreaksOntoFurtherPagesWithPageAndReportTotals) {
  purchaseReceipt(60);
  const ReportDocument doc = printed(u"cgjh"_s, u"CJ23050610001"_s);
  ASSERT_EQ(doc.pageCount(), 2);
  int rows = 0;
  for (int p = 0; p < doc.pageCount(); ++p) {
    SCOPED_TRACE(p);
    const RenderedPage& page = doc.pages[p];
    ASSERT_GE(page.firstRow, 0);
    // Both ends of the range belong to the page, hence the 1 added. The assert before it stops the
    // test at a page without a valid first row, for which this count would mean nothing.
    const int onPage = page.lastRow - page.firstRow + 1;
    rows += onPage;
    const QStringList footer = bandTexts(page, BandKind::ColumnFooter);
    EXPECT_TRUE(footer.contains(u"本页小计"_s));
    EXPECT_TRUE(footer.contains(QString::number(onPage * 2))) << "page quantity";
    // The English locale puts a comma between thousands: a page of 50 lines would have to show
    // 1,050.00, not 1050.00. The quantity above is compared without a separator.
    EXPECT_TRUE(footer.contains(QLocale(QLocale::English).toString(onPage * 21.0, 'f', 2))) << "page amount";
    EXPECT_TRUE(doc.pageShows(p, QStringLiteral("第%1页　共2页").arg(p + 1)));
  }
  EXPECT_EQ(rows, 60);
  EXPECT_EQ(doc.pages[0].firstRow, 0);
  // Together with the sum of 60 and the start at row 0, this shows that no line is lost or printed
  // twice at the page break.
  EXPECT_EQ(doc.pages[1].firstRow, doc.pages[0].lastRow + 1);
  // The title block is on the first page only; the following pages repeat a short header.
  EXPECT_TRUE(doc.pageShows(0, u"供 应 商：东方五金"_s));
  EXPECT_FALSE(doc.pageShows(1, u"供 应 商：东方五金"_s));
  EXPECT_TRUE(doc.pageShows(1, u"华安贸易有限公司　采购进货单（续）"_s));
  EXPECT_TRUE(doc.pageShows(1, u"单号：CJ23050610001"_s));
  // The report total closes the last page.
  const QStringList summary = bandTexts(doc.pages[1], BandKind::Summary);
  EXPECT_TRUE(summary.contains(u"合　　计"_s));
  // 60 lines of 21.00 make 1,260.00, and 60 times 2 makes the quantity of 120. The summary band
  // must be missing from page one, or a reader could take a total there for the end of the
  // document.
  EXPECT_TRUE(summary.contains(u"1,260.00"_s));
  EXPECT_TRUE(summary.contains(u"120"_s));
  EXPECT_TRUE(bandTexts(doc.pages[0], BandKind::Summary).isEmpty());
}

TEST_P(PrintGoldenTest, PdfOfAStoredDocument) {
  purchaseReceipt(60);
  QTemporaryDir dir;
  const QString file = dir.filePath(u"cgjh.pdf"_s);
  ASSERT_TRUE(printDocumentToPdf(u"cgjh"_s, u"CJ23050610001"_s, file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_GT(pdf.size(), 2000);
  EXPECT_TRUE(pdf.startsWith("%PDF-1."));
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
  // The character after the word tells a page object from the page tree, whose type is /Pages.
  // Counting the bare text /Type /Page would count the tree too.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 2) << "one PDF page per report page";
}

// Each block scripts one message and then asks whether it was used up, so a refusal without a word
// fails just like a wrong result. The false result alone would not show that the user was told the
// reason.
TEST_P(PrintGoldenTest, NoStoredHeaderOrNoTemplateIsToldNotPrinted) {
  purchaseReceipt(1);
  {
    ScriptedMessages box;
    box.expectInfo(u"单据CJ23050699999不存在，无法打印！"_s);
    Report r;
    EXPECT_FALSE(prepareDocumentPrint(r, u"cgjh"_s, u"CJ23050699999"_s));
    // A refused document must leave the report without a template, so that nothing can be rendered
    // from it by mistake.
    EXPECT_FALSE(r.isLoaded());
    EXPECT_TRUE(box.allConsumed());
  }
  {
    ScriptedMessages box;
    box.expectInfo(u"不是单据的打印模板：nosuch"_s);
    Report r;
    EXPECT_FALSE(prepareDocumentPrint(r, u"nosuch"_s, u"CJ23050610001"_s));
    EXPECT_TRUE(box.allConsumed());
  }
  {
    // Deleting the file from the report folder leaves the form itself known. The message is
    // therefore about the missing file and not, as for nosuch, about a name that is no print
    // template.
    QFile::remove(QDir(platform::paths::reportDir()).filePath(u"cgjh2.vrt"_s));
    ScriptedMessages box;
    box.expectInfo(u"报表模板文件不存在："_s);
    Report r;
    EXPECT_FALSE(prepareDocumentPrint(r, u"cgjh2.fr3"_s, u"CJ23050610001"_s));
    EXPECT_FALSE(r.isLoaded());
    EXPECT_TRUE(box.allConsumed());
  }
  {
    ScriptedMessages box;
    box.expectInfo(u"导出失败："_s);
    // The document and its template are fine here; the folder does not exist, so the failure comes
    // from writing the file.
    EXPECT_FALSE(printDocumentToPdf(u"cgjh"_s, u"CJ23050610001"_s, u"/nonexistent-folder/x.pdf"_s));
    EXPECT_TRUE(box.allConsumed());
  }
}

// The number's prefix settles what the template name leaves open: bsby prints a BY number as spby,
// and bsby2 prints a BS number as spbs. Kind and line prefix may differ, as bmthd with an LT
// number shows: its kind is LY while its lines are read under LT.
TEST_P(PrintGoldenTest, FormsThatServeTwoDocuments) {
  PrintForm f;
  ASSERT_TRUE(findPrintForm(u"bsby.fr3"_s, u"BY23050610001"_s, &f));
  EXPECT_EQ(f.printKind, u"spby"_s);
  EXPECT_EQ(f.linePrefix, u"BY"_s);
  ASSERT_TRUE(findPrintForm(u"bsby2"_s, u"BS23050610001"_s, &f));
  EXPECT_EQ(f.printKind, u"spbs"_s);
  ASSERT_TRUE(findPrintForm(u"bmthd"_s, u"LT23050610001"_s, &f));
  EXPECT_EQ(f.printKind, u"LY"_s);
  EXPECT_EQ(f.linePrefix, u"LT"_s);
  // This name belongs to no document form, so the search answers false.
  EXPECT_FALSE(findPrintForm(u"cgjhmxb.fr3"_s, QString(), &f));

  addAllDocuments();
  // One line of G002, 3 at 2 making 6, gives the BY document the goods name 螺母 that is looked for
  // below.
  insert("jxc_bysp", {{"gl_djh", "BY23050610001"}, {"g_sn", "G002"}, {"by_sl", 3}, {"by_dj", 2}, {"by_zje", 6}});
  const ReportDocument overflow = printed(u"bsby"_s, u"BY23050610001"_s);
  EXPECT_TRUE(overflow.pageShows(0, u"商品报溢单"_s));
  EXPECT_TRUE(overflow.pageShows(0, u"螺母"_s));
  const ReportDocument loss = printed(u"bsby"_s, u"BS23050610001"_s);
  EXPECT_TRUE(loss.pageShows(0, u"商品报损"_s));
  const ReportDocument giveBack = printed(u"khjh"_s, u"HH23050610001"_s);
  EXPECT_TRUE(giveBack.pageShows(0, u"客户还货单"_s));
}

// Every shipped template loads, and every variable and column it uses is provided by its kind.
TEST_P(PrintGoldenTest, EveryShippedTemplateUsesOnlyWhatItsKindProvides) {
  const QDir dir(shippedTemplateDir());
  QStringList files = dir.entryList({u"*.vrt"_s}, QDir::Files);
  for (const PrintForm& form : printForms()) {
    SCOPED_TRACE(form.templateName.toStdString());
    const QString file = form.templateName + u".vrt"_s;
    // Each form takes its file off the list. What remains at the end is a template without a form,
    // and a form whose file is missing, or already taken by another form, stops the test here.
    ASSERT_TRUE(files.removeOne(file)) << "no shipped template";
    Template t;
    QString error;
    ASSERT_EQ(loadTemplateFile(dir.filePath(file), &t, &error), LoadStatus::Ok) << error.toStdString();
    EXPECT_EQ(t.title, form.caption);
    QStringList variables;
    QStringList columns;
    ASSERT_TRUE(printFormProvides(form.templateName, &variables, &columns));
    // The cash and expense vouchers print one entry's fields and no lines.
    if (!QStringList{u"xjyhd"_s, u"fyd"_s}.contains(form.templateName)) { EXPECT_FALSE(columns.isEmpty()); }
    const QStringList problems = checkTemplate(t, variables, columns);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  }
  EXPECT_TRUE(files.isEmpty()) << "templates without a form: " << files.join(' ').toStdString();
}

// Every shipped template passes its kind's check and previews without a document: the
// company's own data and a sample value for every other field, never a field's name.
TEST_P(PrintGoldenTest, EveryShippedTemplatePreviewsWithSampleValues) {
  const QDir dir(shippedTemplateDir());
  const QStringList files = dir.entryList({u"*.vrt"_s}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  const QHash<QString, QString> company = printFormSampleValues();
  EXPECT_EQ(company.value(u"comName"_s), u"华安贸易有限公司"_s);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QFile in(dir.filePath(file));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    Template t;
    QString error;
    ASSERT_TRUE(parseTemplate(text, &t, &error)) << error.toStdString();
    QStringList variables;
    QStringList columns;
    // The name goes in with its .vrt suffix here and without one in the test above; both must find
    // the form.
    ASSERT_TRUE(printFormProvides(file, &variables, &columns));
    const QStringList problems = checkTemplate(t, variables, columns);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();

    // The values come from the template and the company data, and the text is loaded straight into
    // the Report. No document is read, unlike in the tests that go through prepareDocumentPrint.
    const SampleData sample = sampleData(t, variables, columns, company);
    Report r;
    ASSERT_TRUE(r.loadText(text, &error)) << error.toStdString();
    for (auto it = sample.variables.constBegin(); it != sample.variables.constEnd(); ++it) r.setVariable(it.key(), it.value());
    r.setLines(sample.lines);
    const ReportDocument doc = r.render();
    ASSERT_GE(doc.pageCount(), 1);
    QStringList names = variables + columns;
    // Names of up to three characters are not searched for, since such short words could turn up
    // by chance in ordinary printed text.
    names.removeIf([](const QString& n) { return n.size() < 4; });
    for (int p = 0; p < doc.pageCount(); ++p)
      for (const QString& shown : doc.texts(p)) {
        EXPECT_FALSE(shown.contains(u'[')) << "a field left unfilled: " << shown.toStdString();
        // The word boundaries keep a name from matching inside a longer Latin word. Chinese
        // characters do not count as word characters in this pattern, so a field name standing
        // between them is still found.
        for (const QString& name : names)
          EXPECT_FALSE(shown.contains(QRegularExpression(u"\\b"_s + name + u"\\b"_s)))
              << "the field name " << name.toStdString() << " printed: " << shown.toStdString();
      }
    if (text.contains(u"[comName]"_s)) { EXPECT_TRUE(doc.pageShows(0, u"华安贸易有限公司"_s, true)); }
  }
}

// Every document form prints its fixture document as a business document.
TEST_P(PrintGoldenTest, EveryDocumentFormPrintsItsDocument) {
  addAllDocuments();
  // The map goes by print kind, which need not be the prefix of the number: LY stands with an LT
  // number. A new document kind needs its number here and its document in the fixture.
  const QHash<QString, QString> numbers = {
      {u"cgjh"_s, u"CJ23050610001"_s}, {u"cgth"_s, u"CT23050610001"_s}, {u"cgd"_s, u"CD23050610001"_s},
      {u"spxs"_s, u"XS23050610001"_s}, {u"xsth"_s, u"XT23050610001"_s}, {u"xshh"_s, u"XH23050610001"_s},
      {u"spdd"_s, u"XD23050610001"_s}, {u"kcdb"_s, u"DB23050610001"_s}, {u"kcpd"_s, u"PD23050610001"_s},
      {u"spbs"_s, u"BS23050610001"_s}, {u"spcf"_s, u"CF23050610001"_s}, {u"spkb"_s, u"KB23050610001"_s},
      {u"khjh"_s, u"JH23050610001"_s}, {u"JG"_s, u"JG23050610001"_s}, {u"SC"_s, u"SC23050610001"_s},
      {u"LY"_s, u"LT23050610001"_s}, {u"WF"_s, u"WF23050610001"_s}, {u"WS"_s, u"WS23050810001"_s},
      {u"WT"_s, u"WT23050810001"_s}, {u"plan"_s, u"PL23050610001"_s}};
  for (const PrintForm& form : printForms()) {
    // Forms without a kind, and the pos form, have no number in the map and are passed over. For
    // the others a missing number ends the test.
    if (form.printKind.isEmpty() || form.printKind == u"pos"_s) continue;
    SCOPED_TRACE(form.templateName.toStdString());
    const QString number = numbers.value(form.printKind);
    ASSERT_FALSE(number.isEmpty());
    const ReportDocument doc = printed(form.templateName, number);
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pageShows(0, u"华安贸易有限公司"_s));
    EXPECT_TRUE(doc.pageShows(0, number, true)) << "the document number";
    // The date is cut before its last digit and looked for as part of a text, so it fits documents
    // of 2023-05-06 as well as 2023-05-08.
    EXPECT_TRUE(doc.pageShows(0, u"2023-05-0"_s, true)) << "the document date";
    // The last page must call itself page 1 of 1, so a fixture document that grew onto a second
    // page would fail here.
    EXPECT_TRUE(doc.pageShows(doc.pageCount() - 1, u"第1页　共1页"_s));
  }
}

}  // namespace
