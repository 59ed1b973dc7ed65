// The floor every posting is measured against: inserting rows in one transaction on a
// WAL-mode SQLite file with synchronous=FULL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchmain.h"
#include "db/database.h"

static void BM_InsertRowsInOneTransaction(benchmark::State& state) {
  QTemporaryDir dir;
  Connection c("bench");
  c.openSqliteFile(dir.path() + "/floor.sqlite", true);
  c.exec("create table jxc_t (id integer primary key autoincrement, g_sn varchar(32), gl_sl real, gl_je real)");
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Transaction tx(c);
    for (int i = 0; i < rows; ++i) c.exec("insert into jxc_t (g_sn, gl_sl, gl_je) values (?, ?, ?)", {QString::number(i), 1.0, 2.5});
    tx.commit();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_InsertRowsInOneTransaction)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

VERINTO_BENCHMARK_MAIN()
