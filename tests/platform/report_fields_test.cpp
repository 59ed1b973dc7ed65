/*
 * Checks the text side of reports without laying out or painting a page: values are formatted,
 * texts are split into literals and fields, and XML is parsed into a Template. That Template then
 * feeds sampleData, which invents preview values, and checkTemplate, which lists problems. Parsing
 * is therefore asserted fatally wherever later lines read the result. Messages are compared as
 * Chinese text because the wording, line and column are part of what callers get. Registered
 * formatters are shared state outside any Report, so a test that adds one has to remove it again.
 */
#include <gtest/gtest.h>

#include "platform/report/fields.h"
#include "platform/report/reporttemplate.h"
#include "support/testsupport.h"

using namespace platform::report;

namespace {

// Values go in and come out as text. A format is a number mask or a pattern behind the prefix
// date:, and a value that cannot be read as the kind its format needs comes back unchanged.
TEST(ReportFields, FormatsValues) {
  struct Case {
    const char* value;
    const char* format;
    const char* expected;
  } cases[] = {
      {"1250.125", "", "1250.125"},          // no format: the value as handed over
      {"1250.125", "0.00", "1250.13"},       // half away from zero
      {"-1250.125", "0.00", "-1250.13"},
      {"1250.125", "#,##0.00", "1,250.13"},
      {"1234567.5", "#,##0", "1,234,568"},
      {"0.5", "#.00", ".50"},                // no digit before the point below one
      {"0", "#.00", ".00"},
      {"0.5", "0.00", "0.50"},
      {"2.00000000", "0.##", "2"},           // optional decimals drop their zeros
      {"2.50000000", "0.##", "2.5"},
      {"2.125", "0.0#", "2.13"},
      {"-0.001", "0.00", "0.00"},            // no negative zero
      {"", "0.00", ""},                      // empty (a padding row) stays empty
      {"abc", "0.00", "abc"},                // not a number: unchanged
      {"2023-05-06", "date:yyyy年M月d日", "2023年5月6日"},
      {"2023-05-06 14:30", "date:yyyy-MM-dd", "2023-05-06"},
      {"2023-05-06 14:30:15", "date:HH:mm", "14:30"},
      {"not a date", "date:yyyy", "not a date"},
  };
  // 1250.125 is exact in binary, so it is a real tie: rounding half to even would give 1250.12,
  // while the table demands 1250.13. The value and format are streamed out because the loop alone
  // would not tell which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(formatValue(QString::fromUtf8(c.value), QString::fromUtf8(c.format)).toStdString(), c.expected)
        << c.value << " | " << c.format;
}

// The empty format counts as known, since it means the value as handed over. A prefix date:
// without a pattern does not, nor does a comma without a digit placeholder.
TEST(ReportFields, KnownFormatsAndRegisteredFormatters) {
  for (const char* f : {"", "0", "0.00", "#,##0.00", "#.00", "date:yyyy"}) EXPECT_TRUE(isKnownFormat(QString::fromLatin1(f))) << f;
  for (const char* f : {"money", "0.0x", "date:", ","}) EXPECT_FALSE(isKnownFormat(QString::fromLatin1(f))) << f;
  // The name is matched as the whole format text, so from here on formatValue hands the value to
  // this function instead of reading the format as a mask.
  registerFormatter(QStringLiteral("upper"), [](const QString& v) { return v.toUpper(); });
  EXPECT_TRUE(isKnownFormat(QStringLiteral("upper")));
  EXPECT_EQ(formatValue(QStringLiteral("abc"), QStringLiteral("upper")), QStringLiteral("ABC"));
  // A null function takes the name out again. Without this step "upper" would stay known to tests
  // that run later in the same process.
  registerFormatter(QStringLiteral("upper"), nullptr);
  EXPECT_FALSE(isKnownFormat(QStringLiteral("upper")));
}

TEST(ReportFields, SplitsTextIntoLiteralsAndFields) {
  // One text holds the awkward cases together: a doubled bracket standing for a literal one, two
  // fields with nothing between them, and a bracket that is never closed and so stays literal.
  const auto segs = splitFields(QStringLiteral("单号：[djh] 金额[SUM(lines.je)|0.00]，[[注] [lines.g_name][PAGE]/[PAGES] [未闭合"));
  QStringList shape;
  // The segments are flattened into one line so that a single comparison covers their kinds,
  // contents and order. Literals are quoted to make their blanks visible.
  for (const Segment& s : segs) {
    if (!s.isField) {
      shape << QStringLiteral("'") + s.literal + QStringLiteral("'");
      continue;
    }
    const Field& f = s.field;
    // Indexed by the numeric value of the field kind, so the order here must follow the enum, and
    // a kind added there needs its name at the same position.
    const char* kinds[] = {"var", "col", "sum", "count", "page", "pages", "line", "date", "time"};
    shape << QString::fromLatin1(kinds[f.kind]) + QLatin1Char(':') + f.dataset + QLatin1Char('.') + f.name +
                 QLatin1Char('|') + f.format;
  }
  // A plain variable has no dataset and no format, so [djh] becomes var:.djh| with both places
  // empty. The escaped bracket does not start a new segment: comma, [注] and the blank after it are
  // one literal.
  EXPECT_EQ(shape.join(QLatin1Char(' ')).toStdString(),
            "'单号：' var:.djh| ' 金额' sum:lines.je|0.00 '，[注] ' col:lines.g_name| page:.| '/' pages:.| ' [未闭合'");
  // COUNT takes a dataset alone, without a column, unlike SUM.
  EXPECT_EQ(parseField(QStringLiteral("COUNT(lines)")).kind, Field::Count);
  EXPECT_EQ(parseField(QStringLiteral(" de_name ")).name, QStringLiteral("de_name"));
  // In binary floating point 0.1 + 0.2 is 0.30000000000000004, so numberText has to drop the noise
  // digits. A tiny negative must also lose its sign, while the three real decimals of 1250.125
  // survive.
  EXPECT_EQ(numberText(0.1 + 0.2), QStringLiteral("0.3"));
  EXPECT_EQ(numberText(-1e-12), QStringLiteral("0"));
  EXPECT_EQ(numberText(1250.125), QStringLiteral("1250.125"));
}

TEST(ReportTemplateParse, ReadsPageBandsAndObjects) {
  Template t;
  QString error;
  ASSERT_TRUE(parseTemplate(QStringLiteral(
                                "<report name=\"t\" title=\"标题\" font=\"Noto Sans CJK SC\" size=\"9\">"
                                "<page width=\"241\" height=\"140\" orientation=\"portrait\" margins=\"5,6,7,8\"/>"
                                "<variables><var name=\"title\">商品报损</var><var name=\"x\" value=\"1\"/></variables>"
                                "<summary height=\"5\"/>"  // listed before the data band, printed after it
                                "<data height=\"6\" dataset=\"rows\" rowsPerPage=\"10\">"
                                "<text x=\"1\" y=\"0\" w=\"20\" h=\"6\" align=\"right\" valign=\"top\" bold=\"true\" border=\"lb\" "
                                "format=\"0.00\" fill=\"#eeeeee\">[rows.je]</text>"
                                "<line x1=\"0\" y1=\"6\" x2=\"100\" y2=\"6\" style=\"dash\" lineWidth=\"0.5\"/>"
                                "<box x=\"0\" y=\"0\" w=\"10\" h=\"5\"/>"
                                "<barcode x=\"30\" y=\"0\" w=\"40\" h=\"6\" type=\"EAN13\" showText=\"false\">[rows.g_sptm]</barcode>"
                                "<image x=\"80\" y=\"0\" w=\"6\" h=\"6\" file=\"[rows.pic]\"/>"
                                "</data></report>"),
                            &t, &error))
      << error.toStdString();
  EXPECT_EQ(t.title, QStringLiteral("标题"));
  EXPECT_EQ(t.fontFamily, QStringLiteral("Noto Sans CJK SC"));
  EXPECT_DOUBLE_EQ(t.fontSize, 9);
  // The paper is wider than it is high although the orientation says portrait: sizes given in
  // millimetres are kept as written and not swapped.
  EXPECT_EQ(t.paperSizeMm(), QSizeF(241, 140));
  // QMarginsF takes left, top, right, bottom, which is also the order of the attribute.
  EXPECT_EQ(t.margins, QMarginsF(5, 6, 7, 8));
  ASSERT_EQ(t.variables.size(), 2);
  // A variable takes its value from the element's text or from the value attribute; one of each is
  // covered.
  EXPECT_EQ(t.variables[0].value, QStringLiteral("商品报损"));
  EXPECT_EQ(t.variables[1].value, QStringLiteral("1"));
  ASSERT_EQ(t.bands.size(), 2);
  // Bands are stored in printing order, not in file order, so the summary listed first comes
  // second.
  EXPECT_EQ(t.bands[0].kind, BandKind::Data);
  EXPECT_EQ(t.bands[1].kind, BandKind::Summary);
  EXPECT_EQ(t.datasetName(), QStringLiteral("rows"));
  // d and text refer into t. The second parse below reuses t, so neither may be read after it.
  const Band& d = t.bands[0];
  EXPECT_EQ(d.rowsPerPage, 10);
  ASSERT_EQ(d.objects.size(), 5);
  const ReportObject& text = d.objects[0];
  EXPECT_EQ(text.kind, ObjectKind::Text);
  EXPECT_EQ(text.rect, QRectF(1, 0, 20, 6));
  EXPECT_EQ(text.style.align, Qt::AlignRight | Qt::AlignTop);
  EXPECT_TRUE(text.style.bold);
  // Each letter of the border attribute sets one side's bit, so "lb" gives the left and bottom
  // flags combined.
  EXPECT_EQ(text.borders, unsigned(LeftSide | BottomSide));
  EXPECT_EQ(text.format, QStringLiteral("0.00"));
  EXPECT_EQ(text.fill, QColor(0xee, 0xee, 0xee));
  EXPECT_EQ(d.objects[1].lineStyle, Qt::DashLine);
  EXPECT_DOUBLE_EQ(d.objects[1].lineWidth, 0.5);
  // The box names no border and still gets all four sides.
  EXPECT_EQ(d.objects[2].borders, unsigned(AllSides));
  // The type is stored in lower case, whatever the template's spelling.
  EXPECT_EQ(d.objects[3].barcodeType, QStringLiteral("ean13"));
  EXPECT_FALSE(d.objects[3].barcodeText);
  EXPECT_EQ(d.objects[4].content, QStringLiteral("[rows.pic]"));

  // Parsing into a used Template must replace the earlier paper. Landscape turns A4 from 210 × 297
  // into 297 × 210, while the page size itself still answers A4.
  ASSERT_TRUE(parseTemplate(QStringLiteral("<report><page size=\"A4\" orientation=\"landscape\"/></report>"), &t, &error));
  EXPECT_EQ(t.paperSizeMm(), QSizeF(297, 210));
  EXPECT_EQ(t.pageSize.id(), QPageSize::A4);
}

TEST(ReportTemplateParse, RefusesMistakesWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "模板为空"},
      {"<form/>", "根元素必须是 report"},
      {"<report>\n<page size=\"A9\"/></report>", "第2行：纸张 A9 不支持"},
      {"<report>\n<page/><page/></report>", "page 只能出现一次"},
      {"<report>\n\n<data height=\"6\"><txt/></data></report>", "第3行：带区中未知对象 txt"},
      {"<report><data height=\"6\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\" colour=\"red\"/></data></report>",
       "元素 text 没有属性 colour"},
      {"<report><data height=\"6\"><text x=\"a\" w=\"1\" h=\"1\"/></data></report>", "属性 x 不是数字：a"},
      {"<report><data height=\"6\"><text x=\"0\" h=\"1\"/></data></report>", "缺少属性 w"},
      {"<report><data/></report>", "元素 data 缺少属性 height"},
      {"<report><data height=\"6\"/><data height=\"6\"/></report>", "带区 data 只能出现一次"},
      {"<report><data height=\"6\"><barcode x=\"0\" y=\"0\" w=\"1\" h=\"1\" type=\"aztec\"/></data></report>",
       "条码类型 aztec 不支持"},
      {"<report><data height=\"6\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\" align=\"middle\"/></data></report>",
       "align 应为"},
      {"<report><data height=\"6\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\" bold=\"ja\"/></data></report>",
       "属性 bold 应为 true 或 false"},
      {"<report><data height=\"6\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\" border=\"lx\"/></data></report>",
       "属性 border 应为"},
      {"<report><data height=\"6\" dataset=\"a.b\"/></report>", "dataset 名称无效"},
      {"<report><page margins=\"1,2,3\"/></report>", "margins 应为"},
      {"<report><data height=\"6\"></report>", "第1行"},  // not well-formed
  };
  for (const auto& c : cases) {
    // A fresh template and error text for each row, so a message left by the row before cannot
    // satisfy the check.
    Template t;
    QString error;
    EXPECT_FALSE(parseTemplate(QString::fromUtf8(c.text), &t, &error)) << c.text;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.text << " → " << error.toStdString();
  }
}

// The XML reader's English never reaches the person editing a template: what is wrong is
// said in Chinese with the line and the column, and nothing may follow </report>.
TEST(ReportTemplateParse, XmlMistakesAreSaidInChineseWithLineAndColumn) {
  // Columns are worked out by hand: two blanks and the 17 characters of the data tag end at column
  // 19, and in size=A4 the unquoted A is the twelfth character of its line.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<report>\n  <data height=\"6\">", "第2行第19列：文件提前结束"},
      {"<report>\n<data height=\"6\"></report>", "第2行"},
      {"<report/>\njunk", "</report> 之后还有多余的内容"},
      {"<report></report>\n<page/>", "第2行"},
      {"<report>\n<page size=A4/></report>", "第2行第12列：XML 格式不正确"},
  };
  for (const auto& c : cases) {
    // Names the input in every failure of this round, including those from the inner word loop.
    SCOPED_TRACE(c.text);
    Template t;
    QString error;
    EXPECT_FALSE(parseTemplate(QString::fromUtf8(c.text), &t, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    // The whole message is searched, so reader text appended behind the Chinese part would fail as
    // well.
    for (const char* english : {"document", "Premature", "Expected", "Unexpected", "tag", "Invalid", "Extra"})
      EXPECT_FALSE(error.contains(QLatin1String(english))) << error.toStdString();
  }
  // Blanks and comments after the end are no content.
  Template t;
  // Passing null for the error text is allowed here.
  EXPECT_TRUE(parseTemplate(QStringLiteral("<report/>\n<!-- 完 -->\n  "), &t, nullptr));
}

// A template previewed without a document gets values that suit its formats, never the
// names of its fields; the company's data is used as it is.
TEST(ReportTemplateSample, ValuesSuitTheFormats) {
  Template t;
  QString error;
  ASSERT_TRUE(parseTemplate(QStringLiteral(
                                "<report><reportTitle height=\"20\">"
                                "<text x=\"0\" y=\"0\" w=\"90\" h=\"5\">[comName][jhDate|date:yyyy年M月d日][yf|0.00][Note]</text>"
                                "</reportTitle><data height=\"20\">"
                                "<text x=\"0\" y=\"0\" w=\"90\" h=\"5\">[lines.g_name][lines.jh_sl|0.##]</text>"
                                "<barcode x=\"0\" y=\"5\" w=\"40\" h=\"10\">[lines.g_sptm]</barcode>"
                                "</data></report>"),
                            &t, &error))
      << error.toStdString();
  // The names say which variables and columns need values, the template supplies their formats,
  // and the last argument holds real values that win over invented ones. "unused" does not occur
  // in the template and still gets a value.
  const SampleData s = sampleData(t, {"comName", "jhDate", "yf", "Note", "unused"}, {"g_name", "jh_sl", "g_sptm"},
                                  {{"comName", "华安贸易有限公司"}});
  EXPECT_EQ(s.variables.value("comName"), QStringLiteral("华安贸易有限公司"));
  EXPECT_EQ(formatValue(s.variables.value("jhDate"), "date:yyyy年M月d日"), QStringLiteral("2024年1月1日"));
  EXPECT_EQ(formatValue(s.variables.value("yf"), "0.00"), QStringLiteral("12.50"));
  EXPECT_EQ(s.variables.value("Note"), QStringLiteral("示例1"));
  EXPECT_TRUE(s.variables.contains("unused"));
  ASSERT_EQ(s.lines.rowCount(), 3);
  // Samples are numbered from 1 while rows count from 0, so row 1 shows 示例2. Its amount is 25.00,
  // twice the 12.50 that the variable got.
  EXPECT_EQ(s.lines.value(1, "g_name"), QStringLiteral("示例2"));
  EXPECT_EQ(s.lines.value(1, "jh_sl"), QStringLiteral("25.00"));
  // A column used in a barcode gets digits instead of a sample text: twelve, the length EAN-13 has
  // before its check digit.
  EXPECT_EQ(s.lines.value(0, "g_sptm"), QStringLiteral("690123456781"));
}

TEST(ReportTemplateCheck, ReportsFieldsTheKindDoesNotProvide) {
  // Images are looked up on disk, and an empty temporary data root makes sure that nosuch.png is
  // not found.
  testing_support::TempDataRoot root;
  Template t;
  QString error;
  ASSERT_TRUE(parseTemplate(QStringLiteral(
                                "<report><page size=\"A4\" margins=\"10,10,10,10\"/>"
                                "<variables><var name=\"own\">x</var></variables>\n"
                                "<reportTitle height=\"10\"><text x=\"0\" y=\"0\" w=\"100\" h=\"10\">[comName][own][xxyf][PAGE]</text></reportTitle>\n"
                                "<data height=\"6\">\n"
                                "<text x=\"0\" y=\"0\" w=\"50\" h=\"6\">[lines.g_name][lines.G_SN][lines.nosuch]</text>\n"
                                "<text x=\"50\" y=\"0\" w=\"50\" h=\"6\">[other.g_name][SUM(lines.je)|0.00][COUNT(lines)][lines.je|money]</text>\n"
                                "<text x=\"150\" y=\"0\" w=\"50\" h=\"8\">宽</text>\n"
                                "<image x=\"0\" y=\"0\" w=\"5\" h=\"5\" file=\"nosuch.png\"/>\n"
                                "</data></report>"),
                            &t, &error))
      << error.toStdString();
  // Several fields must pass without a report: [own] is declared by the template, [PAGE] is built
  // in, and [lines.G_SN] matches g_sn because column names ignore case.
  const QStringList problems = checkTemplate(t, {"comName"}, {"g_name", "g_sn", "je"});
  // Problems come in the order of the template's lines, and one object can cause two. The text at
  // 150 with width 50 ends at 200, past the printable 210 - 10 - 10 = 190, and its height of 8
  // exceeds the band's 6.
  const QStringList expected = {
      "第2行：变量 [xxyf] 不是本类报表提供的变量",
      "第4行：字段 [lines.nosuch] 不是本类报表明细提供的列",
      "第5行：字段 [other.g_name] 的数据集 other 不是本模板的明细数据集 lines",
      "第5行：字段 [lines.je|money] 的格式 money 无法识别",
      "第6行：对象超出带区 data 的高度 6",
      "第6行：对象超出纸张可打印宽度 190",
      "第7行：图片文件不存在：nosuch.png",
  };
  EXPECT_EQ(problems.join('\n').toStdString(), expected.join('\n').toStdString());
  // Providing xxyf and nosuch removes exactly their two problems from the seven; the other five do
  // not depend on the lists.
  EXPECT_TRUE(checkTemplate(t, {"comName", "xxyf"}, {"g_name", "g_sn", "je", "nosuch"}).size() == 5);
}

}  // namespace
