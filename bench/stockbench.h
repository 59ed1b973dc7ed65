#pragma once
// The stock documents' benchmark set (transfers, losses and overflows): a fresh account set
// whose goods were received into the main warehouse, a second warehouse, the writers of the
// saved documents, and the two check measures every stock document kind reports (one
// document, and the check-all walk), each against its ledger floor measured in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <ctime>
#include <functional>

#include "benchdocs.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "documents/batchactions.h"

// A fresh set with `goods` goods received into the main warehouse on 2025-01-01 (1,000,000 of
// each) and a second warehouse 100002: a SQLite file, or with `postgres` a new schema of the
// durable server VERINTO_BENCH_PG names (dropped again when the set closes).
class StockBenchSet {
 public:
  explicit StockBenchSet(int goods, bool postgres = false) : postgres_(postgres) {
    const QDateTime now(QDate(2025, 6, 30), QTime(9, 0));
    if (postgres) {
      schema_ = QStringLiteral("stockbench_%1").arg(QCoreApplication::applicationPid());
      openBenchAccountSetAt(dir_.path(), benchPostgresLocator(schema_), now, goods);
    } else {
      openBenchAccountSet(dir_.path(), now, goods);
    }
    // The seeded set may already hold it: a second row of one code would double every row
    // a posting joins to its warehouse.
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) select "
                                "'100002','分仓库','FCK',0,0 where not exists (select 1 from jxc_ckxx where "
                                "ck_sn='100002')"));
    {
      Transaction tx(dm().ADOConn);
      insertBenchReceipt(QStringLiteral("CJ25010110001"), QStringLiteral("2025-01-01 08:00"), goods, 1000000);
      tx.commit();
    }
    ok_ = checkPurchaseReceipt(QStringLiteral("CJ25010110001")).posted();
  }
  ~StockBenchSet() {
    if (postgres_) dropBenchPostgresSchema(schema_);
    closeBenchAccountSet();
  }
  StockBenchSet(const StockBenchSet&) = delete;
  StockBenchSet& operator=(const StockBenchSet&) = delete;
  bool ok() const { return ok_; }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool ok_ = true;
  bool postgres_ = false;
  QString schema_;
};

// A saved transfer from the main warehouse to the second one of `lines` goods, 1 of each at 5.
inline void storeBenchTransfer(const QString& number, int lines) {
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_dj,db_sj,db_zje,db_zsl,dw_name,"
                                "g_sptm,gl_djh2,idck) values (?,?,'测试员',1,5,0,5,1,'个','','',0)"),
                 {number, benchGoods(i)});
  dm().execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,"
                              "db_note,a_name) values (?,'100001','100002','2025-06-30 09:00',0,'','','100001','',"
                              "'测试员')"),
               {number});
}

// A saved loss (BS…) or overflow (BY…) in the main warehouse of `lines` goods, 1 of each at 5;
// status 1 stands for a checked one as the check leaves its header.
inline void storeBenchLoss(const QString& number, int lines, const QString& date = QStringLiteral("2025-06-30 09:00"),
                           int status = 0) {
  const bool loss = number.startsWith(QLatin1String("BS"));
  const QString x = loss ? QStringLiteral("bs") : QStringLiteral("by");
  const docs::DocumentKind& k = docs::kind(loss ? "BS" : "BY");
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into ") + k.lines() + QStringLiteral(" (gl_djh,g_sn,a_name,") + x +
                     QStringLiteral("_sl,") + x + QStringLiteral("_dj,") + x + QStringLiteral("_zje,") + x +
                     QStringLiteral("_note,gl_djh2,idck) values (?,?,'测试员',1,5,5,'','',0)"),
                 {number, benchGoods(i)});
  dm().execSql(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (gl_djh,ck_sn,") + k.date() +
                   QStringLiteral(",") + k.status() + QStringLiteral(",") + k.checker() + QStringLiteral(",") +
                   k.checkDate() + QStringLiteral(",u_sn,") + x +
                   QStringLiteral("_note,a_name) values (?,'100001',?,?,'','','100001','','测试员')"),
               {number, date, status});
}

// How a stock document kind is measured: its prefix, its writer of a saved document of n
// lines, its check, and the ledger rows one line of it writes when checked (the floor's size).
// A saved issue from the main warehouse to the built-in department of `lines` goods, 1 of each
// at 5.
inline void storeBenchIssue(const QString& number, int lines, const QString& date) {
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,"
                                "ly_flag,gl_djh2,idck,t_ph) values (?,?,'测试员',1,1,1,5,5,'个',1,'',0,'')"),
                 {number, benchGoods(i)});
  dm().execSql(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_flag,u_sn,ly_note,"
                              "ly_checker,ly_chkrq,a_name) values (?,'100001','100001',?,?,0,1,'100001','','','',"
                              "'测试员')"),
               {number, date, 5.0 * lines});
}

// `rows` receipt ledger rows of the goods after the issue's day, spread over the months to the
// end of June (their running columns as a walk leaves them is what the check re-walks).
inline void insertLaterLedgerRows(int goods, int rows) {
  Transaction tx(dm().ADOConn);
  for (int r = 0; r < rows; ++r) {
    const QString day = QDate(2025, 1, 10).addDays(r % 170).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00");
    dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je,"
                                "gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj,id2,idck,gl_djh2,gl_fdmc) values "
                                "('cj','CJ25011099999',?,?,'100001',5,1,5,5,0,0,0,0,5,0,0,'','')"),
                 {day, benchGoods(r % goods)});
  }
  dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where ck_sn='100001'"),
               {rows / goods, rows / goods});
  tx.commit();
}

// Earlier business of the goods: `rows` ledger rows of the months before, spread over `goods`.
inline void insertEarlierRows(int rows, int goods) {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement insert(QStringLiteral(
      "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je) values "
      "('zz','EARLIER','2024-12-31 09:00',?,'100001',5,0,0,0)"));
  for (int i = 0; i < rows; ++i) {
    insert.bind(0, benchGoods(i % goods));
    insert.exec();
  }
  tx.commit();
}

// Open batches of the main warehouse: `perGoods` of each goods, 10 open in each.
inline void insertOpenBatches(int goods, int perGoods) {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement insert(QStringLiteral(
      "insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) values "
      "('cj','CJ25020110001','2025-02-01 08:00',?,5,10,50,'100001',10,0,?)"));
  for (int i = 0; i < goods * perGoods; ++i) {
    insert.bind(0, benchGoods(i % goods));
    insert.bind(1, 100000 + i);
    insert.exec();
  }
  tx.commit();
}

struct StockBenchKind {
  const char* prefix = "";
  std::function<void(const QString& number, int lines)> store = {};
  std::function<docs::ActionResult(const QString& number)> check = {};
  int ledgerRowsPerLine = 1;
};

// Checking one saved document of `lines` lines per iteration: check_ms, the statements it
// ran, and floor_ms (inserting its ledger rows in one transaction); the same two measured in
// the thread's CPU time (check_cpu_ms, floor_cpu_ms, cpu_ratio_to_floor).  With `postgres`, on
// the durable server VERINTO_BENCH_PG names (skipped without it).
inline void benchStockCheckOne(benchmark::State& state, const StockBenchKind& k, int lines, bool postgres = false) {
  if (!benchEngineAvailable(state, postgres)) return;
  StockBenchSet set(lines, postgres);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<double> checks, floors, checkCpu, floorCpu;
  int n = 0;
  int statements = 0;
  for (auto _ : state) {
    const QString number = QString::fromLatin1(k.prefix) + QStringLiteral("250630%1").arg(10001 + n++);
    k.store(number, lines);
    books::testhooks::resetStatementCount();
    const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    double c0 = benchThreadCpuMs();
    if (!k.check(number).posted()) state.SkipWithError("not checked");
    checkCpu.push_back(benchThreadCpuMs() - c0);
    checks.push_back(elapsedMs(t0));
    statements = books::testhooks::statementsRun();
    c0 = benchThreadCpuMs();
    floors.push_back(benchLedgerFloor(lines * k.ledgerRowsPerLine));
    floorCpu.push_back(benchThreadCpuMs() - c0);
  }
  state.SetLabel(k.prefix);
  state.counters["check_ms"] = medianOf(checks);
  state.counters["statements"] = statements;
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(checks) / medianOf(floors) : 0;
  state.counters["check_cpu_ms"] = medianOf(checkCpu);
  state.counters["floor_cpu_ms"] = medianOf(floorCpu);
  state.counters["cpu_ratio_to_floor"] = medianOf(floorCpu) > 0 ? medianOf(checkCpu) / medianOf(floorCpu) : 0;
}

// The pending tab's check of all `documents` saved five-line documents: check_all_ms against
// floor_ms (inserting their ledger rows).
inline void benchStockCheckAll(benchmark::State& state, const StockBenchKind& k, int documents) {
  StockBenchSet set(5);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<double> walk, floors;
  for (auto _ : state) {
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int d = 0; d < documents; ++d) {
        numbers << QString::fromLatin1(k.prefix) + QStringLiteral("250630%1").arg(10001 + d);
        k.store(numbers.last(), 5);
      }
      tx.commit();
    }
    const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    const documents::BatchSummary s = documents::checkAll(docs::kind(k.prefix), numbers);
    walk.push_back(elapsedMs(t0));
    if (s.done != documents) state.SkipWithError("not every document was checked");
    floors.push_back(benchLedgerFloor(documents * 5 * k.ledgerRowsPerLine));
  }
  state.counters["check_all_ms"] = medianOf(walk);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(walk) / medianOf(floors) : 0;
}
