// Package details of .xlsx files, and the bad input every import must refuse cleanly.
#include <QTemporaryDir>
#include <functional>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"
#include "platform/numbers.h"
#include "printers.h"
#include "support/testsupport.h"
#include "support/workbookfixtures.h"

using platform::excel::Workbook;
using platform::excel::WorkbookError;
using platform::excel::WorkbookTable;
using fixtures::recordTexts;
using Kind = WorkbookError::Kind;

namespace {

QList<QPair<QString, QByteArray>> handMadePackage() {
  const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/><sheets><sheet name="后" sheetId="2" r:id="rId2"/><sheet name="图表" sheetId="3" r:id="rId3"/><sheet name="前" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";
  const QByteArray sst = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>编号</t></si>
<si><r><t>张</t></r><r><rPr><b/></rPr><t xml:space="preserve">三 </t></r><rPh sb="0" eb="1"><t>ZHANG</t></rPh></si>
<si><t>日期</t></si></sst>)";
  const QByteArray styles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="165" formatCode="h:mm:ss"/><numFmt numFmtId="166" formatCode="0.00&quot;元&quot;"/><numFmt numFmtId="167" formatCode="0.00E+00"/><numFmt numFmtId="168" formatCode="General"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="164"/></cellStyleXfs>
<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/><xf numFmtId="168"/></cellXfs></styleSheet>)";
  const QByteArray sheet2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>名称</t></is></c><c t="s"><v>2</v></c><c r="D1" t="str"><f>"时"&amp;"间"</f><v>时间</v></c><c r="E1" t="inlineStr"><is><t>金额</t></is></c></row>
<row><c t="n"><v>7</v></c><c t="s"><v>1</v></c><c s="1"><v>0</v></c><c s="2"><v>0.5</v></c><c s="3"><v>3.25</v></c></row>
<row r="3"><c r="A3" t="e"><v>#N/A</v></c><c r="B3" t="d"><v>2024-02-29T00:00:00</v></c><c r="C3" t="b"><v>1</v></c><c r="D3" s="5"><v>42</v></c><c r="E3" s="4"><v>1E-3</v></c></row>
</sheetData></worksheet>)";
  const QByteArray sheet1 = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="C2" t="inlineStr"><is><t>只有</t></is></c></row></sheetData></worksheet>)";
  return {{"[Content_Types].xml", fixtures::contentTypesXml()},
          {"_rels/.rels", fixtures::rootRelsXml()},
          {"xl/workbook.xml", workbook},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/sharedStrings.xml", sst},
          {"xl/styles.xml", styles},
          {"xl/worksheets/sheet1.xml", sheet1},
          {"xl/worksheets/sheet2.xml", sheet2}};
}

}  // namespace

TEST(XlsxPackage, SheetOrderStringsStylesAndSparseCells) {
  QTemporaryDir dir;
  const QString path = dir.filePath("hand.xlsx");
  fixtures::writeZip(path, handMadePackage());
  auto book = Workbook::open(path);
  // Workbook order, not part order; the chart sheet is no table.
  EXPECT_EQ(book->tableNames(), QStringList({"后$", "前$"}));

  WorkbookTable t;
  t.open(*book, "select * from [后$]");
  EXPECT_EQ(t.fieldNames(), QStringList({"编号", "名称", "日期", "时间", "金额"}));
  ASSERT_EQ(t.recordCount(), 2);
  ASSERT_TRUE(t.next());
  // Rich text without its phonetic run; the 1904 calendar; a time; a number format that is no date.
  EXPECT_EQ(recordTexts(t), QStringList({"7", "张三 ", "1904-01-01", "12:00:00", "3.25"}));
  ASSERT_TRUE(t.next());
  // An error cell reads as its error, never as an empty cell (a failed lookup is no blank
  // price); an ISO date cell; a boolean; general and scientific formats are no dates.
  EXPECT_EQ(recordTexts(t), QStringList({"#N/A", "2024-02-29", "True", "42", "0.001"}));
  EXPECT_FALSE(t.isNull(0));
  EXPECT_EQ(t.value(0).typeId(), qMetaTypeId<platform::excel::CellError>());
  double number = 0;
  EXPECT_FALSE(platform::readNumber(t.value(0), &number));

  // A sheet whose only cell sits at C2: the title row is row 2, the columns start at C.
  t.open(*book, "select * from [前$]");
  EXPECT_EQ(t.fieldNames(), QStringList({"只有"}));
  EXPECT_EQ(t.recordCount(), 0);
  // Sheet names match without regard to letter case or the "$".
  EXPECT_EQ(book->sheet(QString("前"))->name, "前");
}

TEST(XlsCells, AnErrorCellReadsAsItsErrorNotEmpty) {
  QTemporaryDir dir;
  const QString path = dir.filePath("errors.xls");
  using T = fixtures::XlsCell::Type;
  // #N/A and #DIV/0! by their codes, and a code the format does not define.
  fixtures::writeFile(path, fixtures::xlsWorkbook({{QStringLiteral("Sheet1"),
                                                    {{0, 0, T::Text, QStringLiteral("a")},
                                                     {0, 1, T::Text, QStringLiteral("b")},
                                                     {0, 2, T::Text, QStringLiteral("c")},
                                                     {1, 0, T::Error, 0x2A},
                                                     {1, 1, T::Error, 0x07},
                                                     {1, 2, T::Error, 0x63}}}}));
  WorkbookTable t;
  t.open(path);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(recordTexts(t), QStringList({"#N/A", "#DIV/0!", "#VALUE!"}));
  for (int c = 0; c < 3; ++c) {
    EXPECT_FALSE(t.isNull(c));
    double number = 0;
    EXPECT_FALSE(platform::readNumber(t.value(c), &number));
    EXPECT_EQ(platform::excel::errorValue(t.str(c)), t.str(c));
  }
  // The imports read texts: an error's text names it, any other text is none.
  EXPECT_EQ(platform::excel::firstErrorValue({"1", " #n/a "}), "#N/A");
  EXPECT_EQ(platform::excel::firstErrorValue({"1", "#1", "N/A"}), "");
}

TEST(WorkbookStatement, ShapesTheImportScreensCompose) {
  struct Case {
    const char* sql;
    bool ok;
    const char* table;
    bool titlesOnly;
  } cases[] = {
      {"select * from [Sheet1$]", true, "Sheet1$", false},
      {"select * from [Sheet1$] ", true, "Sheet1$", false},
      {"select * from [ddd$] where 1>2", true, "ddd$", true},
      {"SELECT  *  FROM [商品 信息$] WHERE 1 = 1;", true, "商品 信息$", false},
      {"select * from [a$] where 2>1", true, "a$", false},
      {"select g_sn from [a$]", false, "", false},
      {"select * from a$", false, "", false},
      {"select * from [a$] where g_sn='1'", false, "", false},
      {"delete from [a$]", false, "", false},
  };
  for (const Case& c : cases) {
    QString table;
    bool titlesOnly = false;
    EXPECT_EQ(platform::excel::parseTableStatement(c.sql, &table, &titlesOnly), c.ok) << c.sql;
    if (!c.ok) continue;
    EXPECT_EQ(table, QString(c.table)) << c.sql;
    EXPECT_EQ(titlesOnly, c.titlesOnly) << c.sql;
  }
}

// Every bad input gives its own clear message, and the table stays closed with no rows.
TEST(WorkbookBadInput, ClearMessageAndNothingRead) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.xlsx");
  fixtures::writeSampleXlsx(good);
  const QByteArray goodBytes = fixtures::readFile(good);

  struct Case {
    const char* name;
    std::function<QString()> make;  // returns the path to read
    QString statement;              // "" = the first sheet
    Kind kind;
    QString message;
  };
  const QString notWorkbook = "导入文件不是Excel文件，不能进行导入操作！";
  const QString damaged = "导入文件已损坏，不能进行导入操作！";
  const QString encrypted = "导入文件设置了密码，请在Excel中取消密码后再进行导入操作！";
  auto file = [&](const char* name, const QByteArray& bytes) {
    const QString p = dir.filePath(QString::fromUtf8(name));
    fixtures::writeFile(p, bytes);
    return p;
  };
  const QList<Case> cases = {
      {"missing file", [&] { return dir.filePath("nosuch.xlsx"); }, "", Kind::Missing, "导入文件不存在，请重新选择！"},
      {"a folder", [&] { return dir.path(); }, "", Kind::NotWorkbook, notWorkbook},
      {"text named .xlsx", [&] { return file("text.xlsx", "商品编号,商品名称\r\n1001,螺丝钉\r\n"); }, "",
       Kind::NotWorkbook, notWorkbook},
      {"empty .xls", [&] { return file("empty.xls", ""); }, "", Kind::NotWorkbook, notWorkbook},
      {"web page saved as .xls", [&] { return file("page.xls", "<html><body><table><tr><td>1</td></tr></table></body></html>"); },
       "", Kind::NotWorkbook, notWorkbook},
      {"a zip that is no workbook",
       [&] {
         const QString p = dir.filePath("doc.xlsx");
         fixtures::writeZip(p, {{"[Content_Types].xml", fixtures::contentTypesXml()}, {"word/document.xml", "<w/>"}});
         return p;
       },
       "", Kind::NotWorkbook, notWorkbook},
      {"other Office document (compound)",
       [&] { return file("doc.xls", fixtures::compoundFile({{"WordDocument", QByteArray(5000, 'x')}})); }, "",
       Kind::NotWorkbook, notWorkbook},
      {"truncated .xlsx", [&] { return file("cut.xlsx", goodBytes.left(goodBytes.size() / 2)); }, "", Kind::Damaged, damaged},
      {"checksum mismatch",
       [&] {
         const QString p = dir.filePath("crc.xlsx");
         fixtures::writeZip(p, handMadePackage(), true);
         QByteArray b = fixtures::readFile(p);
         const qsizetype at = b.indexOf("<v>7</v>");
         b[at + 3] = '8';  // still well-formed XML: only the checksum can tell
         return file("crc.xlsx", b);
       },
       "select * from [后$]", Kind::Damaged, damaged},
      {"malformed sheet XML",
       [&] {
         auto parts = handMadePackage();
         parts[7].second.replace("</sheetData>", "</sheetDat>");
         const QString p = dir.filePath("xml.xlsx");
         fixtures::writeZip(p, parts);
         return p;
       },
       "select * from [后$]", Kind::Damaged, damaged},
      {"cell outside the sheet",
       [&] {
         auto parts = handMadePackage();
         parts[6].second.replace("C2", "C99999999");
         const QString p = dir.filePath("ref.xlsx");
         fixtures::writeZip(p, parts);
         return p;
       },
       "select * from [前$]", Kind::Damaged, damaged},
      {"password-protected .xlsx",
       [&] {
         return file("secret.xlsx", fixtures::compoundFile({{"EncryptionInfo", QByteArray(200, '\1')},
                                                            {"EncryptedPackage", QByteArray(5000, '\2')}}));
       },
       "", Kind::Encrypted, encrypted},
      {"old-format workbook not starting with its BOF record",
       [&] {
         QByteArray b = fixtures::xlsWorkbook(fixtures::sampleSheets());
         b[1536] = '\x0D';  // the first record of the workbook stream (sector 2)
         b[1537] = '\xCC';
         return file("bof.xls", b);
       },
       "", Kind::Damaged, damaged},
      {"compound directory entry with a broken name length",
       [&] {
         QByteArray b = fixtures::xlsWorkbook(fixtures::sampleSheets());
         b[1024 + 0x40] = '\xBE';  // the root entry's name length (directory in sector 1)
         b[1024 + 0x41] = '\x96';
         return file("dir.xls", b);
       },
       "", Kind::Damaged, damaged},
      {"shared string longer than its record",
       [&] {
         QByteArray b = fixtures::xlsWorkbook(fixtures::sampleSheets());
         const qsizetype sst = b.indexOf(QByteArray("\xFC\x00", 2), 1536);
         if (sst < 0 || b.at(sst + 12) != 4) throw std::logic_error("fixture layout changed");  // "商品编号"
         b[sst + 12] = '\xFF';  // the first string's length
         b[sst + 13] = '\x7F';
         return file("sst.xls", b);
       },
       "", Kind::Damaged, damaged},
      {"Excel 95 workbook",
       [&] {
         QByteArray b = fixtures::xlsWorkbook(fixtures::sampleSheets());
         b[1536 + 5] = '\x05';  // BOF version 0x0500
         return file("old.xls", b);
       },
       "", Kind::NotWorkbook, "导入文件是Excel 95或更早版本的格式，请在Excel中另存为.xlsx文件后再导入！"},
      {"password-protected .xls", [&] { return file("secret.xls", fixtures::xlsWorkbook(fixtures::sampleSheets(), true)); },
       "", Kind::Encrypted, encrypted},
      {"missing sheet", [&] { return good; }, "select * from [库存$]", Kind::MissingSheet,
       "导入文件中没有工作表“库存”，不能进行导入操作！"},
      {"statement of another shape", [&] { return good; }, "select g_sn from [商品$]", Kind::BadStatement,
       "不能识别的Excel查询语句：select g_sn from [商品$]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.make();
    WorkbookTable t;
    try {
      auto book = Workbook::open(path);
      t.open(*book, c.statement.isEmpty() ? "select * from [" + book->tableNames().value(0) + "]" : c.statement);
      while (t.next()) {
      }
      ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
      EXPECT_EQ(int(e.kind()), int(c.kind));
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
    }
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(t.recordCount(), 0);
  }
}

TEST(WorkbookBadInput, TitleThatIsNotThereNamesTheColumn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("good.xlsx");
  fixtures::writeSampleXlsx(path);
  WorkbookTable t;
  t.open(path);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.fieldIndex("规格型号"), -1);
  const QString expected = "导入文件的标题行中没有“规格型号”列，请按导入模板的标题准备数据！";
  for (auto read : std::initializer_list<std::function<void()>>{
           [&] { t.str("规格型号"); }, [&] { t.num("规格型号"); }, [&] { t.value("规格型号"); },
           [&] { t.requireFields({"商品编号", "规格型号", "颜色"}); }}) {
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
      EXPECT_EQ(int(e.kind()), int(Kind::MissingColumn));
      EXPECT_EQ(e.message(), expected);
    }
  }
  EXPECT_NO_THROW(t.requireFields({"商品编号", "单价"}));
}

// The forms of XML that producers write around the cells: prefixed element names, comments,
// CDATA, entities, rich text with phonetic runs, formulas with cached text.
TEST(XlsxPackage, MarkupFormsAroundTheCellsReadAsTheirText) {
  auto book = Workbook::open(testing_support::testDataDir() + "/workbooks/markup.xlsx");
  WorkbookTable t;
  t.open(*book, "select * from [商品$]");
  EXPECT_EQ(t.fieldNames(), QStringList({"商品编号", "商品名称", "数&量", "日期", "F5", "F6"}));
  ASSERT_EQ(t.recordCount(), 2);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(recordTexts(t), QStringList({"1001", "螺丝钉 ", "12.5", "2023-03-15", "", ""}));
  ASSERT_TRUE(t.next());
  // The third cell holds an error value: it reads as its error, not as an empty cell.
  EXPECT_EQ(recordTexts(t), QStringList({"1002", "True", "#N/A", "2023-03-15 12:00:00", "2024-02-29", "<x>\n一"}));
  t.open(*book, "select * from [Sheet2$]");
  EXPECT_EQ(t.fieldNames(), QStringList({"x", "F2"}));
  ASSERT_EQ(t.recordCount(), 2);
  ASSERT_TRUE(t.next());
  ASSERT_TRUE(t.next());
  EXPECT_EQ(recordTexts(t), QStringList({"", "5"}));
}
