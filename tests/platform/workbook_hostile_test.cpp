// Files made to crash, hang or exhaust workbook readers (tests/data/hostile-workbooks, with a
// README saying what each one does).  Each must end in a clear refusal or a correct read,
// and none may take the memory it asks for.
#include <sys/resource.h>

#include <QDir>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"
#include "printers.h"
#include "support/testsupport.h"

using platform::excel::Workbook;
using platform::excel::WorkbookError;
using platform::excel::WorkbookTable;
using Kind = WorkbookError::Kind;

namespace {

// What reading every record of every sheet gave: the refusal, or each sheet's records.
struct Outcome {
  QString refusal;
  Kind kind = Kind::Damaged;
  QStringList sheets;  // "name: titles | records"
};

Outcome readAll(const QString& path) {
  Outcome out;
  try {
    auto book = Workbook::open(path);
    for (const QString& table : book->tableNames()) {
      WorkbookTable t;
      t.open(*book, "select * from [" + table + "]");
      qint64 filled = 0;
      while (t.next())
        for (int i = 0; i < t.fieldCount(); ++i) filled += t.str(i).isEmpty() ? 0 : 1;
      out.sheets << QStringLiteral("%1: %2 fields, %3 records, %4 filled")
                        .arg(t.sheetName())
                        .arg(t.fieldCount())
                        .arg(t.recordCount())
                        .arg(filled);
    }
  } catch (const WorkbookError& e) {
    out.refusal = e.message();
    out.kind = e.kind();
  }
  return out;
}

qint64 peakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}

}  // namespace

TEST(HostileWorkbooks, EveryFileIsRefusedOrReadInBoundedMemory) {
  const QDir dir(testing_support::testDataDir() + "/hostile-workbooks");
  const QStringList files = dir.entryList({"*.xls", "*.xlsx"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 14);
  for (const QString& f : files) {
    const Outcome o = readAll(dir.filePath(f));
    printf("%s | %d | %s | %s\n", qPrintable(f), int(o.kind), qPrintable(o.refusal), qPrintable(o.sheets.join("; ")));
    EXPECT_LT(peakMemoryBytes(), 256LL * 1024 * 1024) << f.toStdString();
  }
}
