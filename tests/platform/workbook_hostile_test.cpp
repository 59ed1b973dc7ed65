// Files made to crash, hang or exhaust workbook readers (tests/data/hostile-workbooks, with a
// README saying what each one does), and packages made here that unfold into more strings or
// text than an import reads.  Each ends in a clear refusal or a correct read, quickly, and
// never takes the memory it asks for.
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"
#include "printers.h"
#include "support/testsupport.h"
#include "support/workbookfixtures.h"

using platform::excel::Workbook;
using platform::excel::WorkbookError;
using platform::excel::WorkbookTable;
using Kind = WorkbookError::Kind;

namespace {

const QString kDamaged = "导入文件已损坏，不能进行导入操作！";
const QString kNoSheet = "导入文件中没有工作表，不能进行导入操作！";
const QString kInflated = "导入文件解压后超过128MB，不能进行导入操作！请把数据分成几个文件后再导入。";
const QString kText = "导入文件中的文字太多（超过100万段或3200万个字符），不能进行导入操作！";

// Every field of every record of every sheet read as text, as an import reads them: the
// refusal, or per sheet "name: fields, records, filled fields", then the last record's texts.
struct Outcome {
  QString refusal;
  QStringList sheets;
  QStringList lastRecord;
  int lastSheetRow = 0;
};

Outcome readOutcome(const QString& path) {
  Outcome out;
  try {
    auto book = Workbook::open(path);
    for (const QString& table : book->tableNames()) {
      WorkbookTable t;
      t.open(*book, "select * from [" + table + "]");
      qint64 filled = 0;
      while (t.next()) {
        out.lastRecord.clear();
        for (int i = 0; i < t.fieldCount(); ++i) {
          out.lastRecord << t.str(i);
          filled += out.lastRecord.last().isEmpty() ? 0 : 1;
        }
        out.lastSheetRow = t.sheetRow();
      }
      out.sheets << QStringLiteral("%1: %2, %3, %4").arg(t.sheetName()).arg(t.fieldCount()).arg(t.recordCount()).arg(filled);
    }
  } catch (const WorkbookError& e) {
    out.refusal = e.message();
  }
  return out;
}

qint64 peakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}

constexpr qint64 kMemoryBound = 256LL * 1024 * 1024;

}  // namespace

TEST(HostileWorkbooks, EveryFileIsRefusedOrReadInBoundedMemory) {
  struct Case {
    const char* file;
    QString refusal;
    QStringList sheets;  // when read
  };
  const QList<Case> cases = {
      // Date serials far beyond 9999-12-31 are no dates: they read as the numbers they are.
      {"xls_date_serial_int_overflow.xls", "", {"Sheet1: 1, 1, 1"}},
      {"xls_date_serial_slow_1cell.xls", "", {"Sheet1: 1, 1, 1"}},
      {"xls_date_serial_slow_64cells.xls", "", {"Sheet1: 8, 8, 64"}},
      // Damaged variants of a sample: what their cells hold is read, nothing else.
      {"xls_freexl_heap_overflow_destroy_cell.xls", "", {"商品: 7, 4, 16"}},
      {"xls_freexl_leak_date_text.xls", "", {"商品: 7, 4, 16"}},
      // Their only sheet does not begin as a worksheet: no table to read.
      {"xls_freexl_heap_overflow_destroy_cell_2.xls", kNoSheet, {}},
      {"xls_freexl_leak_8x256MB.xls", kNoSheet, {}},
      {"xls_freexl_leak_allocate_cells.xls", kNoSheet, {}},
      {"xls_unchecked_stream_alone.xls", kDamaged, {}},
      // Beside the damaged "Book" stream stands a sound "Workbook": the one Excel 97 and later read.
      {"xls_unchecked_stream_book_first.xls", "", {"商品: 7, 4, 17", "Sheet2: 2, 2, 1"}},
      // Two workbook streams whose names differ in letter case only: ambiguous, so refused.
      {"xls_unchecked_stream_case.xls", kDamaged, {}},
      // Cells at A1 and XFD1048576: the one record that holds something, not a million empty ones.
      {"xlsx_sparse_2cells_1M_records.xlsx", "", {"S: 16384, 1, 1"}},
      {"xlsx_sst_bomb_1.3MB_to_3.7GB.xlsx", kInflated, {}},
      {"xlsx_text_bomb_0.5MB_to_3.6GB.xlsx", kInflated, {}},
  };
  const QDir dir(testing_support::testDataDir() + "/hostile-workbooks");
  ASSERT_EQ(dir.entryList({"*.xls", "*.xlsx"}, QDir::Files).size(), cases.size()) << "every file has its case";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(dir.exists(c.file));
    const Outcome o = readOutcome(dir.filePath(c.file));
    EXPECT_EQ(o.refusal, c.refusal);
    EXPECT_EQ(o.sheets, c.sheets);
    EXPECT_LT(peakMemoryBytes(), kMemoryBound);
  }
}

TEST(HostileWorkbooks, FarApartCellsAndOutOfRangeDatesReadAsTheyStand) {
  const QDir dir(testing_support::testDataDir() + "/hostile-workbooks");
  Outcome o = readOutcome(dir.filePath("xlsx_sparse_2cells_1M_records.xlsx"));
  EXPECT_EQ(o.lastSheetRow, 1048576);
  ASSERT_EQ(o.lastRecord.size(), 16384);
  EXPECT_EQ(o.lastRecord.last(), "2");
  EXPECT_EQ(o.lastRecord.first(), "");
  o = readOutcome(dir.filePath("xls_date_serial_slow_1cell.xls"));
  EXPECT_EQ(o.lastRecord, QStringList({"2147483000"}));
  o = readOutcome(dir.filePath("xls_date_serial_int_overflow.xls"));
  EXPECT_EQ(o.lastRecord, QStringList({"6900000000000"}));
}

// Packages within the inflated limit whose strings still unfold too far: refused by count,
// by characters, or by one run of text longer than any cell holds.
TEST(HostileWorkbooks, StringsBeyondTheLimitsAreRefusedBeforeTheyAreHeld) {
  QTemporaryDir dir;
  auto package = [&](const QString& name, const QByteArray& sst, const QByteArray& sheetData) {
    const QString path = dir.filePath(name);
    fixtures::writeZip(path,
                       {{"[Content_Types].xml", fixtures::contentTypesXml()},
                        {"_rels/.rels", fixtures::rootRelsXml()},
                        {"xl/workbook.xml", R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
                        {"xl/_rels/workbook.xml.rels",
                         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="sharedStrings.xml"/></Relationships>)"},
                        {"xl/sharedStrings.xml", "<sst>" + sst + "</sst>"},
                        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}},
                       true);
    return path;
  };
  const QByteArray cell = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
  const QByteArray megabyte(1024 * 1024, 'x');
  struct Case {
    QString name;
    QString path;
    QString refusal;
  };
  const QList<Case> cases = {
      {"a million and one strings", package("count.xlsx", QByteArray("<si><t>a</t></si>").repeated(1'000'001), cell),
       kText},
      {"33 runs of a million characters in one string",
       package("runs.xlsx", "<si>" + QByteArray("<r><t>" + megabyte + "</t></r>").repeated(33) + "</si>", cell), kText},
      {"five megabytes without markup", package("run.xlsx", "<si><t>" + megabyte.repeated(5) + "</t></si>", cell), kText},
      {"the same strings within the limits", package("fine.xlsx", "<si><t>" + megabyte + "</t></si>", cell), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const Outcome o = readOutcome(c.path);
    EXPECT_EQ(o.refusal, c.refusal);
    EXPECT_LT(peakMemoryBytes(), kMemoryBound);
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(o.sheets, QStringList({"S: 1, 0, 0"}));
    }
  }
}
