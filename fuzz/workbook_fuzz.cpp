// libFuzzer target for the workbook reader: every input is opened as a workbook, and every
// field of every record of every sheet is read as an import reads it.  A refusal
// (WorkbookError) is a fine outcome; a crash, a sanitizer report, a hang or a large
// allocation is not (run with -rss_limit_mb and -timeout, as scripts/fuzz.sh does).
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"

using platform::excel::Workbook;
using platform::excel::WorkbookError;
using platform::excel::WorkbookTable;

namespace {

// The reader opens files by path: each fuzzing process writes its inputs to one file.
const QString& inputPath() {
  static const QString path = []() -> QString {
    const char* dir = std::getenv("TMPDIR");
    return QString::fromLocal8Bit(dir && *dir ? dir : "/tmp") + QStringLiteral("/verinto-fuzz-") +
           QString::number(getpid()) + QStringLiteral(".bin");
  }();
  return path;
}

// VERINTO_FUZZ_FORMAT=xls or xlsx keeps a run on one reader: every input is given that
// format's signature (its first bytes overwritten when they differ), so that each execution
// counts for that format.  Unset, the inputs are taken as they come.
QByteArray formatSignature() {
  const char* format = std::getenv("VERINTO_FUZZ_FORMAT");
  if (!format) return {};
  if (qstrcmp(format, "xls") == 0) return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (qstrcmp(format, "xlsx") == 0) return QByteArray("PK\x03\x04", 4);
  std::abort();  // a misspelt format would fuzz nothing it names
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QByteArray signature = formatSignature();
  {
    QFile f(inputPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (!signature.isEmpty() && size >= size_t(signature.size()) &&
        std::memcmp(data, signature.constData(), size_t(signature.size())) != 0) {
      f.write(signature);
      data += signature.size();
      size -= size_t(signature.size());
    }
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  try {
    auto book = Workbook::open(inputPath());
    for (const QString& table : book->tableNames()) {
      WorkbookTable t;
      t.open(*book, QStringLiteral("select * from [") + table + QLatin1Char(']'));
      qint64 filled = 0;
      while (t.next())
        for (int i = 0; i < t.fieldCount(); ++i) filled += t.str(i).size();
      if (filled < 0) std::abort();
    }
  } catch (const WorkbookError& e) {
    if (e.message().isEmpty()) std::abort();  // every refusal says why
  }
  return 0;
}
