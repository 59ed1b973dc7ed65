// The data settlement on SQLite (WAL, synchronous FULL): three years of books, the first two
// closed in one transaction — 300,000 goods-ledger rows, 60,000 partner rows, 30,000
// journal rows, 40,000 batches with as many consumption rows, 75,000 documents with two
// lines each — against a verified backup of the same set, measured in the same run.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "inventory/settlement.h"
#include "shell/backup.h"

namespace {

// `n` rows from the numbers 0…n-1 of a recursive select, one statement.
void fill(const QString& insert, const QString& select, int n, const QVariantList& extra = {}) {
  dm().execSql(insert + QStringLiteral(" with recursive n(i) as (select 0 union all select i+1 from n where i<?) ") + select +
                   QStringLiteral(" from n"),
               QVariantList{n - 1} + extra);
}

// A day of 2022…2024 spread by i over `period` steps.
QString dayOf(const char* i, int period) {
  return QStringLiteral("date('2022-01-01','+'||((") + QLatin1String(i) + QStringLiteral(")*1095/") + QString::number(period) +
         QStringLiteral(")||' days')");
}

void fillThreeYears() {
  Transaction tx(dm().ADOConn);
  // 2,000 goods and warehouse pairs of 150 ledger rows.
  fill(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_dj,gl_sl,gl_zje,gl_sqsl,"
                      "gl_sqje,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name)"),
       QStringLiteral("select case when i%3=0 then 'xs' else 'cj' end,'CJ'||(100000+i/4),") + dayOf("i%150", 150) +
           QStringLiteral(",'2'||substr('0000000'||((i/150)%1000),-7),'商品','10000'||(1+(i/150)/1000),'仓库',5,5,25,0,0,"
                          "i%150,5,(i%150)*5,'测试员','供货商'"),
       300000);
  fill(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_zcb)"),
       QStringLiteral("select '2'||substr('0000000'||(i%1000),-7),'10000'||(1+i/1000),149,149,745"), 2000);
  // 1,000 partners of 60 rows, 10 accounts of 3,000 journal rows.
  fill(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_qcje,k_yfje,k_sfje,k_ljje)"),
       QStringLiteral("select 'XS'||(100000+i),") + dayOf("i%60", 60) +
           QStringLiteral(",case when (i/60)%2=0 then 'kh' else 'ghs' end,'9'||substr('00000'||(i/60),-5),0,10,5,(i%60+1)*5"),
       60000);
  fill(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,xj_kmmc)"),
       QStringLiteral("select ") + dayOf("i%3000", 3000) +
           QStringLiteral(",'SK'||(100000+i),'收款',10,(i%3000+1)*10,'1','帐户'||(i/3000)"),
       30000);
  // 40,000 batches, half of them spent, each named by one consumption row.
  fill(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,ck_sn,id2)"),
       QStringLiteral("select 'cj','CJ'||(200000+i),") + dayOf("i%40000", 40000) +
           QStringLiteral(",'2'||substr('0000000'||(i%1000),-7),5,10,50,case when i%2=0 then 0 else 5 end,'100001',i+1"),
       40000);
  fill(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,"
                      "ckid,id2)"),
       QStringLiteral("select 'xs','XS'||(300000+i),") + dayOf("i%40000", 40000) +
           QStringLiteral(",'2'||substr('0000000'||(i%1000),-7),5,5,25,5,'CJ'||(200000+i),'100001',i+1,i+1,i+1"),
       40000);
  // 75,000 documents: 40,000 sales and 35,000 receipts, two lines each.
  fill(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_status)"),
       QStringLiteral("select 'XS'||(400000+i),'900001','100001',") + dayOf("i%40000", 40000) + QStringLiteral(",20,1"), 40000);
  fill(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl)"),
       QStringLiteral("select 'XS'||(400000+i/2),'2'||substr('0000000'||(i%1000),-7),2"), 80000);
  fill(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_status)"),
       QStringLiteral("select 'CJ'||(500000+i),'900002','100001',") + dayOf("i%35000", 35000) + QStringLiteral(",50,1"), 35000);
  fill(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_sl)"),
       QStringLiteral("select 'CJ'||(500000+i/2),'2'||substr('0000000'||(i%1000),-7),5"), 70000);
  tx.commit();
}

void BM_SettlementOfTwoOfThreeYears(benchmark::State& state) {
  std::vector<double> settles, backups;
  int ledgerLeft = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 1, 5), QTime(9, 0)), 1000);
    fillThreeYears();
    // The verified backup of the same set, as the run writes before settling.
    auto start = std::chrono::steady_clock::now();
    const shell::BackupResult copy =
        shell::writeVerifiedBackup(dir.path() + QStringLiteral("/books.sqlite"), dir.path(), QStringLiteral("copy.DAT"));
    backups.push_back(elapsedMs(start));
    if (!copy.ok()) state.SkipWithError(copy.error.toStdString().c_str());
    state.ResumeTiming();
    start = std::chrono::steady_clock::now();
    {
      Transaction tx(dm().ADOConn);
      inventory::settlement::settle(QStringLiteral("2023-12-31"), QStringLiteral("2025-01-05"));
      tx.commit();
    }
    settles.push_back(elapsedMs(start));
    state.PauseTiming();
    ledgerLeft = dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist")).toInt();
    closeBenchAccountSet();
    state.ResumeTiming();
  }
  state.counters["settle_ms"] = medianOf(settles);
  state.counters["backup_ms"] = medianOf(backups);
  state.counters["ratio_to_backup"] = medianOf(backups) > 0 ? medianOf(settles) / medianOf(backups) : 0;
  state.counters["ledger_rows_left"] = ledgerLeft;
}
BENCHMARK(BM_SettlementOfTwoOfThreeYears)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VERINTO_BENCHMARK_MAIN();
