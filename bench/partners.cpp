// Partner saves and deletes over large books: the rename of a supplier whose name copies sit
// on 500,000 goods-ledger and cash rows among others, and the delete test of a partner named
// by 100,000 rows (it must find one row by index, not walk them).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "masterdata/partners.h"

namespace pt = masterdata::partners;

namespace {

constexpr int kCopies = 250000;     // rows per table (goods ledger and cash) carrying the partner
constexpr int kOthers = 50000;      // rows of another partner per table
constexpr int kDeleteRows = 100000;  // rows naming the partner of the delete test

struct Books {
  QTemporaryDir dir;
  QString renamed, busy;
  Books() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 1);
    pt::PartnerEntry e;
    e.name = QStringLiteral("大宗供货商");
    renamed = pt::addPartner(pt::Kind::Supplier, e).code;
    e.name = QStringLiteral("繁忙客户");
    busy = pt::addPartner(pt::Kind::Customer, e).code;
    Transaction tx(dm().ADOConn);
    auto fill = [](const char* table, int n, const QString& sn, const QString& name) {
      for (int i = 0; i < n; ++i)
        dm().execSql(QStringLiteral("insert into ") + QLatin1String(table) +
                         QStringLiteral(" (gl_djh,ghs_sn,ghs_name) values (?,?,?)"),
                     {QStringLiteral("CJ%1").arg(i), sn, name});
    };
    for (const char* t : {"jxc_goodslist", "jxc_xjyh"}) {
      fill(t, kCopies, renamed, QStringLiteral("大宗供货商"));
      fill(t, kOthers, QStringLiteral("999999"), QStringLiteral("别家"));
    }
    for (int i = 0; i < kDeleteRows; ++i)
      dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn) values (?,?)"), {QStringLiteral("XS%1").arg(i), busy});
    tx.commit();
  }
  ~Books() { closeBenchAccountSet(); }
};

Books& books() {
  static Books b;
  return b;
}

void BM_RenameCascade500k(benchmark::State& state) {
  Books& b = books();
  int round = 0;
  for (auto _ : state) {
    pt::PartnerEntry e;
    e.name = QStringLiteral("大宗供货商%1").arg(++round);
    if (!pt::modifyPartner(pt::Kind::Supplier, b.renamed, e).saved()) state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_RenameCascade500k)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DeleteRefusal100k(benchmark::State& state) {
  Books& b = books();
  for (auto _ : state)
    if (pt::deleteRefusal(pt::Kind::Customer, b.busy).isEmpty()) state.SkipWithError("not refused");
}
BENCHMARK(BM_DeleteRefusal100k)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
