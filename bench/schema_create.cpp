// Creating a new account set: every table with its seed rows, built in a temporary file and
// renamed into place, on SQLite (WAL, synchronous=FULL).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchmain.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/paths.h"

static void BM_CreateAccountSet(benchmark::State& state) {
  QTemporaryDir dir;
  platform::paths::setRoot(dir.path());
  platform::paths::ensureDir(platform::paths::dataDir());
  int n = 0;
  for (auto _ : state) {
    accountsets::createAccountSetDatabase(QStringLiteral("jxc_%1.mdb").arg(100000 + ++n));
  }
  platform::paths::setRoot(QString());
}
BENCHMARK(BM_CreateAccountSet)->Unit(benchmark::kMillisecond);

// Re-creating every table of a connected set in place (the "delete all data" choice).
static void BM_CreateAllTablesInPlace(benchmark::State& state) {
  QTemporaryDir dir;
  platform::paths::setRoot(dir.path());
  platform::paths::ensureDir(platform::paths::dataDir());
  accountsets::createAccountSetDatabase(QStringLiteral("jxc.mdb"));
  dm().connectAccountDb(QStringLiteral("jxc.mdb"));
  for (auto _ : state) DBO::createAllTables();
  dm().closeAccountDb();
  platform::paths::setRoot(QString());
}
BENCHMARK(BM_CreateAllTablesInPlace)->Unit(benchmark::kMillisecond);

// The account set is created with the program's identity, as the program creates it.
const bool startupInfoSet = benchmain::atStart([] { dm().setStartupInfo(); });

VERINTO_BENCHMARK_MAIN()
