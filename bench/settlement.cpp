// The data settlement on SQLite (WAL, synchronous FULL) and, on the durable
// server VERINTO_BENCH_PG names, on PostgreSQL: three years of books, the first two
// closed in one transaction — 300,000 goods-ledger rows, 60,000 partner rows, 30,000
// journal rows, 40,000 batches with as many consumption rows, 75,000 documents with two
// lines each — against a verified backup of the same set, measured in the same run; and the
// same settlement after five earlier yearly settlements' number floors against none.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <exception>

#include "benchdocs.h"
#include "benchmain.h"
#include "inventory/settlement.h"
#include "shell/backup.h"
#include "shell/pgdump.h"

namespace {

// The engine the rows are loaded on: the few expressions the two engines write differently.
bool onPostgres() { return !dm().ADOConn.isSqlite(); }

// `n` rows from the numbers 0…n-1 (a recursive select on SQLite, generate_series on
// PostgreSQL), one statement.
void fill(const QString& insert, const QString& select, int n) {
  const QString numbers = onPostgres()
                              ? QStringLiteral(" from generate_series(0,%1) as n(i)").arg(n - 1)
                              : QStringLiteral(" from (with recursive m(i) as (select 0 union all select i+1 from m where i<%1) "
                                               "select i from m) as n")
                                    .arg(n - 1);
  dm().execSql(insert + QLatin1Char(' ') + select + numbers);
}

// A day of 2022…2024 spread by i over `period` steps, as yyyy-MM-dd.
QString dayOf(const char* i, int period) {
  const QString offset = QStringLiteral("((") + QLatin1String(i) + QStringLiteral(")*1095/") + QString::number(period) +
                         QLatin1Char(')');
  return onPostgres() ? QStringLiteral("to_char(date '2022-01-01'+") + offset + QStringLiteral(",'YYYY-MM-DD')")
                      : QStringLiteral("date('2022-01-01','+'||") + offset + QStringLiteral("||' days')");
}

// The whole number `x` as text of `width` digits, zeros in front.
QString padded(const QString& x, int width) {
  return onPostgres() ? QStringLiteral("lpad((%1)::text,%2,'0')").arg(x).arg(width)
                      : QStringLiteral("substr('%1'||(%2),-%3)").arg(QString(width, QLatin1Char('0')), x).arg(width);
}

void fillThreeYears() {
  Transaction tx(dm().ADOConn);
  // 2,000 goods and warehouse pairs of 150 ledger rows.
  fill(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_dj,gl_sl,gl_zje,gl_sqsl,"
                      "gl_sqje,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name)"),
       QStringLiteral("select case when i%3=0 then 'xs' else 'cj' end,'CJ'||(100000+i/4),") + dayOf("i%150", 150) +
           QStringLiteral(",'2'||") + padded(QStringLiteral("(i/150)%1000"), 7) +
           QStringLiteral(",'商品','10000'||(1+(i/150)/1000),'仓库',5,5,25,0,0,i%150,5,(i%150)*5,'测试员','供货商'"),
       300000);
  fill(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_zcb)"),
       QStringLiteral("select '2'||") + padded(QStringLiteral("i%1000"), 7) + QStringLiteral(",'10000'||(1+i/1000),149,149,745"), 2000);
  // 1,000 partners of 60 rows, 10 accounts of 3,000 journal rows.
  fill(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_qcje,k_yfje,k_sfje,k_ljje)"),
       QStringLiteral("select 'XS'||(100000+i),") + dayOf("i%60", 60) +
           QStringLiteral(",case when (i/60)%2=0 then 'kh' else 'ghs' end,'9'||") + padded(QStringLiteral("i/60"), 5) +
           QStringLiteral(",0,10,5,(i%60+1)*5"),
       60000);
  fill(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc)"),
       QStringLiteral("select ") + dayOf("i%3000", 3000) +
           QStringLiteral(",'SK'||(100000+i),'收款',10,(i%3000+1)*10,'1','帐户'||(i/3000)"),
       30000);
  // 40,000 batches, half of them spent, each named by one consumption row.
  fill(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,ck_sn,id2)"),
       QStringLiteral("select 'cj','CJ'||(200000+i),") + dayOf("i%40000", 40000) +
           QStringLiteral(",'2'||") + padded(QStringLiteral("i%1000"), 7) +
           QStringLiteral(",5,10,50,case when i%2=0 then 0 else 5 end,'100001',i+1"),
       40000);
  fill(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,"
                      "ckid,id2)"),
       QStringLiteral("select 'xs','XS'||(300000+i),") + dayOf("i%40000", 40000) +
           QStringLiteral(",'2'||") + padded(QStringLiteral("i%1000"), 7) +
           QStringLiteral(",5,5,25,5,'CJ'||(200000+i),'100001',i+1,i+1,i+1"),
       40000);
  // 75,000 documents: 40,000 sales and 35,000 receipts, two lines each.
  fill(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_status)"),
       QStringLiteral("select 'XS'||(400000+i),'900001','100001',") + dayOf("i%40000", 40000) + QStringLiteral(",20,1"), 40000);
  fill(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl)"),
       QStringLiteral("select 'XS'||(400000+i/2),'2'||") + padded(QStringLiteral("i%1000"), 7) + QStringLiteral(",2"), 80000);
  fill(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_status)"),
       QStringLiteral("select 'CJ'||(500000+i),'900002','100001',") + dayOf("i%35000", 35000) + QStringLiteral(",50,1"), 35000);
  fill(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl)"),
       QStringLiteral("select 'CJ'||(500000+i/2),'2'||") + padded(QStringLiteral("i%1000"), 7) + QStringLiteral(",5"), 70000);
  tx.commit();
}

// The set of one run: a SQLite file in a temporary folder, or a new schema of the
// PostgreSQL server benchPostgresServer() names (dropped again when the run closes it).
class SettlementBooks {
 public:
  explicit SettlementBooks(bool postgres) : postgres_(postgres) {
    target_ = dir_.path() + QStringLiteral("/books.sqlite");
    if (postgres) {
      schema_ = QStringLiteral("settlebench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
      target_ = benchPostgresLocator(schema_);
    }
    openBenchAccountSetAt(dir_.path(), target_, QDateTime(QDate(2025, 1, 5), QTime(9, 0)), 1000);
    fillThreeYears();
    // A server in use has its statistics from autovacuum; a fresh bulk load not yet.
    if (postgres) dm().execSql(QStringLiteral("analyze"));
  }
  ~SettlementBooks() {
    if (postgres_) dropBenchPostgresSchema(schema_);
    closeBenchAccountSet();
  }
  SettlementBooks(const SettlementBooks&) = delete;
  SettlementBooks& operator=(const SettlementBooks&) = delete;

  // The verified backup of the set, as the run writes before settling: a checked copy of
  // the SQLite file, a dump read back on PostgreSQL.
  shell::BackupResult backup() const {
    return postgres_ ? shell::writePostgresDump(target_, dir_.path(), QStringLiteral("copy.DAT"))
                     : shell::writeVerifiedBackup(target_, dir_.path(), QStringLiteral("copy.DAT"));
  }

 private:
  QTemporaryDir dir_;
  QString target_;
  QString schema_;
  bool postgres_;
  static inline int counter_ = 0;
};

// Settles the first two years in one transaction; false (the state told why) when it failed.
bool settleTwoYears(benchmark::State& state) {
  try {
    Transaction tx(dm().ADOConn);
    inventory::settlement::settle(QStringLiteral("2023-12-31"), QStringLiteral("2025-01-05"));
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
}

void settlementOfTwoOfThreeYears(benchmark::State& state, bool postgres) {
  if (!benchEngineAvailable(state, postgres)) return;
  std::vector<double> settles, backups;
  int ledgerLeft = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SettlementBooks books(postgres);
      auto start = std::chrono::steady_clock::now();
      const shell::BackupResult copy = books.backup();
      backups.push_back(elapsedMs(start));
      if (!copy.ok()) {
        state.SkipWithError(copy.error.toStdString().c_str());
        break;
      }
      state.ResumeTiming();
      start = std::chrono::steady_clock::now();
      if (!settleTwoYears(state)) break;
      settles.push_back(elapsedMs(start));
      state.PauseTiming();
      ledgerLeft = dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist")).toInt();
    }
    state.ResumeTiming();
  }
  state.counters["settle_ms"] = medianOf(settles);
  state.counters["backup_ms"] = medianOf(backups);
  state.counters["ratio_to_backup"] = medianOf(backups) > 0 ? medianOf(settles) / medianOf(backups) : 0;
  state.counters["ledger_rows_left"] = ledgerLeft;
}

// The floors five earlier yearly settlements left: one per kind and day of 2018…2022, ten
// kinds (about 3,600 a year).
void fillFiveYearsOfFloors() {
  static const char* const kinds[] = {"CJ", "CT", "XS", "XT", "DB", "BS", "BY", "LY", "SK", "FK"};
  Transaction tx(dm().ADOConn);
  for (const char* k : kinds)
    fill(QStringLiteral("insert into jxc_djh_floor (gl_djh)"),
         QStringLiteral("select '") + QLatin1String(k) + QStringLiteral("'||") +
             (onPostgres() ? QStringLiteral("to_char(date '2018-01-01'+i,'YYMMDD')")
                           : QStringLiteral("substr(replace(date('2018-01-01','+'||i||' days'),'-',''),3)")) +
             QStringLiteral("||'1'||") + padded(QStringLiteral("i%9999"), 4),
         1826);
  tx.commit();
}

// The settlement of the same books with no floor rows and with five years of them: the
// number-floor step must cost what the floors it adds and keeps cost, not their square.
void settlementAfterFiveYears(benchmark::State& state, bool postgres) {
  if (!benchEngineAvailable(state, postgres)) return;
  std::vector<double> settles[2];
  for (auto _ : state) {
    for (int withFloors = 0; withFloors < 2; ++withFloors) {
      SettlementBooks books(postgres);
      if (withFloors) fillFiveYearsOfFloors();
      const auto start = std::chrono::steady_clock::now();
      if (!settleTwoYears(state)) return;
      settles[withFloors].push_back(elapsedMs(start));
    }
  }
  state.counters["settle_ms_no_floors"] = medianOf(settles[0]);
  state.counters["settle_ms_five_years"] = medianOf(settles[1]);
  state.counters["ratio"] = medianOf(settles[0]) > 0 ? medianOf(settles[1]) / medianOf(settles[0]) : 0;
}

void BM_SettlementAfterFiveYearsOfFloors(benchmark::State& state) { settlementAfterFiveYears(state, false); }
BENCHMARK(BM_SettlementAfterFiveYearsOfFloors)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettlementAfterFiveYearsOfFloorsPostgres(benchmark::State& state) { settlementAfterFiveYears(state, true); }
BENCHMARK(BM_SettlementAfterFiveYearsOfFloorsPostgres)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettlementOfTwoOfThreeYears(benchmark::State& state) { settlementOfTwoOfThreeYears(state, false); }
BENCHMARK(BM_SettlementOfTwoOfThreeYears)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettlementOfTwoOfThreeYearsPostgres(benchmark::State& state) { settlementOfTwoOfThreeYears(state, true); }
BENCHMARK(BM_SettlementOfTwoOfThreeYearsPostgres)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VERINTO_BENCHMARK_MAIN();
