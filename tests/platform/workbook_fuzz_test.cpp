// Many damaged variants of valid workbooks, made here from a fixed seed, fed to both readers:
// each must either read or fail with a WorkbookError carrying a message — never crash, hang
// or throw anything else.  VERINTO_FUZZ_COUNT raises the number of variants for a longer run;
// VERINTO_FUZZ_KEEP names a file that receives each variant before it is read (after a crash
// it holds the culprit).
#include <QTemporaryDir>
#include <random>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"
#include "printers.h"
#include "support/workbookfixtures.h"

using platform::excel::Workbook;
using platform::excel::WorkbookError;
using platform::excel::WorkbookTable;

namespace {

QByteArray mutate(const QByteArray& in, std::mt19937& rng) {
  QByteArray b = in;
  auto pick = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qint64>(0, std::max<qint64>(0, n - 1))(rng)); };
  switch (rng() % 7) {
    case 0: {  // flip a few bits
      const int n = 1 + int(rng() % 8);
      for (int i = 0; i < n && !b.isEmpty(); ++i) b[pick(b.size())] ^= char(1 << (rng() % 8));
      break;
    }
    case 1:  // cut short
      b.truncate(pick(b.size()));
      break;
    case 2: {  // overwrite a run with noise
      const qsizetype at = pick(b.size());
      for (qsizetype i = at; i < std::min(b.size(), at + 1 + qsizetype(rng() % 64)); ++i) b[i] = char(rng());
      break;
    }
    case 3: {  // duplicate a chunk
      const qsizetype at = pick(b.size());
      b.insert(pick(b.size()), b.mid(at, 1 + qsizetype(rng() % 512)));
      break;
    }
    case 4: {  // zero a run
      const qsizetype at = pick(b.size());
      for (qsizetype i = at; i < std::min(b.size(), at + 1 + qsizetype(rng() % 256)); ++i) b[i] = 0;
      break;
    }
    case 5: {  // large values where sizes and counts live
      const qsizetype at = pick(b.size() - 4);
      for (int i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = char(0xFF);
      break;
    }
    default: {  // delete a chunk
      b.remove(pick(b.size()), 1 + qsizetype(rng() % 128));
      break;
    }
  }
  return b;
}

// Reads everything a screen would read; returns the error message, or "" when it read.
QString readingError(const QString& path) {
  try {
    auto book = Workbook::open(path);
    for (const QString& table : book->tableNames()) {
      WorkbookTable t;
      t.open(*book, "select * from [" + table + "]");
      while (t.next())
        for (int i = 0; i < t.fieldCount(); ++i) (void)t.str(i);
    }
    return QString();
  } catch (const WorkbookError& e) {
    return e.message().isEmpty() ? QStringLiteral("(empty message)") : e.message();
  }
}

int variantCount() {
  const int n = qEnvironmentVariableIntValue("VERINTO_FUZZ_COUNT");
  return n > 0 ? n : 250;
}

class WorkbookFuzz : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Seeds, WorkbookFuzz, ::testing::Values("xlsx", "xlsx_stored", "xls", "xls_small"),
                         [](const auto& info) { return info.param; });

}  // namespace

TEST_P(WorkbookFuzz, DamagedFilesFailCleanly) {
  QTemporaryDir dir;
  const std::string kind = GetParam();
  const bool old = kind.rfind("xls_", 0) == 0 || kind == "xls";
  const QString seedPath = dir.filePath(old ? "seed.xls" : "seed.xlsx");
  if (kind == "xls") {
    fixtures::writeSampleXls(seedPath);
  } else if (kind == "xls_small") {
    fixtures::writeFile(seedPath, fixtures::xlsWorkbook(fixtures::sampleSheets(), false, true));
  } else if (kind == "xlsx") {
    fixtures::writeSampleXlsx(seedPath);
  } else {
    // Uncompressed parts, so that damage reaches the XML readers and not only the inflater.
    QTemporaryDir tmp;
    fixtures::writeSampleXlsx(tmp.filePath("a.xlsx"));
    fixtures::writeZip(seedPath,
                       {{"[Content_Types].xml", fixtures::contentTypesXml()},
                        {"_rels/.rels", fixtures::rootRelsXml()},
                        {"xl/workbook.xml",
                         R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
                        {"xl/_rels/workbook.xml.rels",
                         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="sharedStrings.xml"/></Relationships>)"},
                        {"xl/sharedStrings.xml", "<sst><si><t>甲</t></si><si><r><t>乙</t></r></si></sst>"},
                        {"xl/worksheets/sheet1.xml",
                         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row><row r="2"><c r="A2"><v>1.5</v></c><c r="B2" t="inlineStr"><is><t>丙</t></is></c></row></sheetData></worksheet>)"}},
                       true);
  }
  ASSERT_EQ(readingError(seedPath), QString()) << "the seed itself must read";
  const QByteArray seed = fixtures::readFile(seedPath);
  std::mt19937 rng(20230501u + uint32_t(kind.size()));
  int failed = 0;
  const int count = variantCount();
  const QString path = dir.filePath(old ? "variant.xls" : "variant.xlsx");
  for (int i = 0; i < count; ++i) {
    QByteArray bytes = mutate(seed, rng);
    if (rng() % 3 == 0) bytes = mutate(bytes, rng);  // sometimes twice
    fixtures::writeFile(path, bytes);
    if (!qEnvironmentVariableIsEmpty("VERINTO_FUZZ_KEEP")) fixtures::writeFile(qEnvironmentVariable("VERINTO_FUZZ_KEEP"), bytes);
    QString message;
    try {
      message = readingError(path);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "variant " << i << " threw a foreign error: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "variant " << i << " threw a foreign error";
    }
    if (!message.isEmpty()) {
      ++failed;
      EXPECT_NE(message, QStringLiteral("(empty message)")) << "variant " << i;
    }
  }
  // Most damage is noticed; what is not noticed still read without harm.
  EXPECT_GT(failed, count / 10);
}
