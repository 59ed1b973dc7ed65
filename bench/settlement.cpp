// The data settlement on SQLite (WAL, synchronous FULL) and, on the durable
// server VERINTO_BENCH_PG names, on PostgreSQL: three years of books, the first two
// closed in one transaction — 300,000 goods-ledger rows, 60,000 partner rows, 30,000
// journal rows, 40,000 batches with as many consumption rows, 75,000 documents with two
// lines each — against a verified backup of the same set, measured in the same run; and the
// same settlement after five earlier yearly settlements' number floors against none.
//
// Books as a shop builds them (BM_YearlySettlementsOfCheckedBooks): documents saved and checked
// one by one through the checks over 2023 and 2024 — purchase receipts and sales of 1-4 lines
// over 300 goods, 300 customers, moving-average costing, about 3 % of them cancelled on the way
// and then checked again or deleted — then the yearly settlements of 2023 and of 2024, each in
// its own transaction (three rounds, two rolled back; medians on the clock and in CPU time):
// the second against the first (the books' second year costs what its first did), and the
// same two after five years of number floors.  4,000 documents unless
// VERINTO_BENCH_CHECKED_DOCS says how many (160,000 take about ten minutes to build on
// SQLite); the building reports its progress on stderr.  The settlement ranks every number
// floor it keeps, 18,000 rows after five years: 10-25 ms, a large share of a year of the
// 4,000 documents' books (about 50 ms), a small one of a year of 160,000 (about 3 s).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/numbering.h"
#include "documents/tradeentry.h"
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
  // The three years of rows fillThreeYears() loads over 1,000 goods.
  explicit SettlementBooks(bool postgres) : SettlementBooks(postgres, 1000) {
    fillThreeYears();
    // A server in use has its statistics from autovacuum; a fresh bulk load not yet.
    if (postgres) dm().execSql(QStringLiteral("analyze"));
  }
  // A set of `goods` goods and nothing else, for the caller to fill.
  SettlementBooks(bool postgres, int goods) : postgres_(postgres) {
    target_ = dir_.path() + QStringLiteral("/books.sqlite");
    if (postgres) {
      schema_ = QStringLiteral("settlebench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
      target_ = benchPostgresLocator(schema_);
    }
    openBenchAccountSetAt(dir_.path(), target_, QDateTime(QDate(2025, 1, 5), QTime(9, 0)), goods);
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

  // SQLite: the file copied aside (closed meanwhile, its log folded in), to settle again.
  bool copyAside() {
    dm().ADOConn.close();
    const bool copied = QFile::copy(target_, copyPath());
    dm().ADOConn.open(target_);
    loadSystemSettings();
    return copied;
  }
  // SQLite: the copy opened in place of the set.
  void openCopy() {
    dm().ADOConn.close();
    dm().ADOConn.open(copyPath());
    loadSystemSettings();
  }

 private:
  QString copyPath() const { return dir_.path() + QStringLiteral("/aside.sqlite"); }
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

// ---- Books built by checks -------------------------------------------------------------

constexpr int kCheckedGoods = 300;
constexpr int kCheckedCustomers = 300;
constexpr int kCheckedSuppliers = 5;
constexpr int kCheckedDays = 731;  // 2023 and 2024
// A cancel takes one of the last checked documents: a shop corrects what it entered lately.
constexpr size_t kCancelWindow = 200;

int checkedDocumentCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("VERINTO_BENCH_CHECKED_DOCS", &ok);
  return ok && n > 0 ? n : 4000;
}

QString checkedCustomer(int i) { return QStringLiteral("3%1").arg(i, 5, 10, QLatin1Char('0')); }
QString checkedSupplier(int i) { return QStringLiteral("4%1").arg(i, 5, 10, QLatin1Char('0')); }

// What building the books did, for the counters.
struct CheckedHistory {
  int saved = 0;
  int cancelled = 0;
  int checkedAgain = 0;
  int deleted = 0;
  int refusedCancels = 0;
  double buildSeconds = 0;
  std::vector<double> cancelMs;
};

// A document saved as the entry screens save it, in one transaction: the lines over `goods`
// and the header, a third of them paid in cash, the rest owed.  The number it got.
QString saveCheckedDocument(bool receipt, const QString& date, const QString& partner, const std::vector<int>& goods,
                            int quantity, double price, bool paid) {
  Transaction tx(dm().ADOConn);
  const QString number = nextDocNumberForDate(receipt ? QStringLiteral("jxc_jhsp") : QStringLiteral("jxc_lsxssp"),
                                              QStringLiteral("gl_djh"), receipt ? QStringLiteral("CJ") : QStringLiteral("XS"),
                                              date);
  const BenchTrade t{.number = number, .date = date, .partner = partner, .goods = goods, .quantity = double(quantity),
                     .price = price, .paid = paid};
  receipt ? insertBenchReceipt(t) : insertBenchSale(t);
  tx.commit();
  return number;
}

docs::ActionResult checkSaved(bool receipt, const QString& number) {
  return receipt ? checkPurchaseReceipt(number) : checkSale(number, true);
}

// Saves and checks `count` documents dated in order over 2023 and 2024: three in ten
// purchase receipts of 20 a line, the rest sales of 1-3 a line, each of 1-4 of the goods;
// after about one in thirty a document among the last checked is cancelled, then checked
// again or deleted.  Throws (SqlError) when a check is refused or a cancel goes wrong.
CheckedHistory buildCheckedHistory(int count) {
  CheckedHistory h;
  const auto start = std::chrono::steady_clock::now();
  {
    Transaction tx(dm().ADOConn);
    for (int c = 0; c < kCheckedCustomers; ++c)
      dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn,ck_sn,kh_lwje) "
                                  "values (?,?,'',0,'1000','-1',0)"),
                   {checkedCustomer(c), QStringLiteral("客户%1").arg(c)});
    for (int s = 0; s < kCheckedSuppliers; ++s)
      dm().execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn,ghs_lwje) "
                                  "values (?,?,'',0,'-1',0)"),
                   {checkedSupplier(s), QStringLiteral("供货商%1").arg(s)});
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0,cs_kc=1"));
    tx.commit();
  }
  loadSystemSettings();
  // The opening stock: 100 of every goods, received on the first day.
  std::vector<int> all(kCheckedGoods);
  for (int g = 0; g < kCheckedGoods; ++g) all[size_t(g)] = g;
  const QString opening =
      saveCheckedDocument(true, QStringLiteral("2023-01-01"), checkedSupplier(0), all, 100, 5, true);
  if (!checkPurchaseReceipt(opening).posted()) throw SqlError(QStringLiteral("the opening stock was not checked"));

  unsigned seed = 149;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % n);
  };
  std::deque<std::pair<bool, QString>> recent;  // (receipt, number) of the last checked documents
  for (int i = 0; i < count; ++i) {
    const QString date =
        QDate(2023, 1, 1).addDays(qint64(i) * kCheckedDays / count).toString(QStringLiteral("yyyy-MM-dd"));
    const bool receipt = next(10) < 3;
    std::vector<int> goods;
    for (int lines = 1 + next(4); int(goods.size()) < lines;) {
      const int g = next(kCheckedGoods);
      if (std::find(goods.begin(), goods.end(), g) == goods.end()) goods.push_back(g);
    }
    const QString partner = receipt ? checkedSupplier(next(kCheckedSuppliers)) : checkedCustomer(next(kCheckedCustomers));
    const QString number = saveCheckedDocument(receipt, date, partner, goods, receipt ? 20 : 1 + next(3),
                                               receipt ? 4 + next(3) : 8, next(3) == 0);
    ++h.saved;
    const docs::ActionResult checked = checkSaved(receipt, number);
    if (!checked.posted()) throw SqlError(QStringLiteral("check of ") + number + QStringLiteral(" refused: ") + checked.message);
    recent.emplace_back(receipt, number);
    if (recent.size() > kCancelWindow) recent.pop_front();

    if (next(100) < 3) {
      const size_t k = size_t(next(unsigned(recent.size())));
      const auto [isReceipt, cancelled] = recent[k];
      const docs::DocumentKind& kind = docs::kind(isReceipt ? "CJ" : "XS");
      const auto t0 = std::chrono::steady_clock::now();
      const docs::Prepared p = docs::prepareCancel(kind, cancelled);
      if (p.refused()) {
        ++h.refusedCancels;
      } else {
        const docs::ActionResult r = docs::runCancel(kind, cancelled, {.accepted = p.questions});
        if (!r.cancelled()) throw SqlError(QStringLiteral("cancel of ") + cancelled + QStringLiteral(" failed: ") + r.message);
        h.cancelMs.push_back(elapsedMs(t0));
        ++h.cancelled;
        recent.erase(recent.begin() + long(k));
        // Corrected and checked again, or taken back.
        if (next(2) == 0) {
          const docs::ActionResult again = checkSaved(isReceipt, cancelled);
          if (!again.posted())
            throw SqlError(QStringLiteral("check again of ") + cancelled + QStringLiteral(" refused: ") + again.message);
          ++h.checkedAgain;
        } else {
          const documents::PendingChange gone = documents::deletePendingTrade(kind, cancelled);
          if (gone.refused()) throw SqlError(QStringLiteral("delete of ") + cancelled + QStringLiteral(" refused: ") + gone.refusal);
          ++h.deleted;
        }
      }
    }
    if ((i + 1) % 10000 == 0)
      std::fprintf(stderr, "checked books: %d of %d documents, %.0f s\n", i + 1, count, elapsedMs(start) / 1000);
  }
  h.buildSeconds = elapsedMs(start) / 1000;
  return h;
}

// A yearly settlement's time: the medians of its rounds on the clock and in the thread's
// CPU time (which the other work of a busy machine lengthens less).
struct SettlementTime {
  double ms = -1;
  double cpuMs = -1;
  bool failed() const { return ms < 0; }
};

// The yearly settlement up to `date` after the tests the settlement screen makes, three
// times, each in a transaction of its own: the first two rolled back, the last committed.
// Failed (the state told why) when it refused or failed.
SettlementTime timedYearlySettlement(benchmark::State& state, bool postgres, const QString& date) {
  QStringList open;
  for (const auto& u : inventory::settlement::unfinishedWork(date))
    open << u.kind + QStringLiteral(" ") + QString::number(u.count) + QStringLiteral(" ") + u.firstNumber;
  for (const auto& u : inventory::settlement::documentsNamingSettled(date))
    open << u.kind + QStringLiteral(" ") + QString::number(u.count) + QStringLiteral(" ") + u.firstNumber;
  if (!open.isEmpty()) {
    const QString why = QStringLiteral("unfinished work up to ") + date + QStringLiteral(": ") + open.join(QStringLiteral(", "));
    state.SkipWithError(why.toStdString().c_str());
    return {};
  }
  constexpr int kRounds = 3;
  std::vector<double> ms, cpuMs;
  for (int round = 0; round < kRounds; ++round) {
    foldWriteAheadLog(postgres);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = benchThreadCpuMs();
    try {
      Transaction tx(dm().ADOConn);
      inventory::settlement::settle(date, QStringLiteral("2025-01-05"));
      if (round + 1 < kRounds)
        tx.rollback();
      else
        tx.commit();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return {};
    }
    ms.push_back(elapsedMs(start));
    cpuMs.push_back(benchThreadCpuMs() - cpuStart);
  }
  return {medianOf(ms), medianOf(cpuMs)};
}

// The settlements of 2023 and of 2024 of the open books: false when one refused or failed.
bool settleBothYears(benchmark::State& state, bool postgres, SettlementTime* first, SettlementTime* second) {
  *first = timedYearlySettlement(state, postgres, QStringLiteral("2023-12-31"));
  if (first->failed()) return false;
  *second = timedYearlySettlement(state, postgres, QStringLiteral("2024-12-31"));
  return !second->failed();
}

// The counters `name`_ms and `name`_cpu_ms of a settlement, and with a `ratioName` its
// ratios to `base` on the clock and in CPU time.
void settlementCounters(benchmark::State& state, const std::string& name, const SettlementTime& t,
                        const std::string& ratioName = {}, const SettlementTime& base = {}) {
  state.counters[name + "_ms"] = t.ms;
  state.counters[name + "_cpu_ms"] = t.cpuMs;
  if (ratioName.empty()) return;
  state.counters[ratioName] = base.ms > 0 ? t.ms / base.ms : 0;
  state.counters[ratioName + "_cpu"] = base.cpuMs > 0 ? t.cpuMs / base.cpuMs : 0;
}

void yearlySettlementsOfCheckedBooks(benchmark::State& state, bool postgres) {
  if (!benchEngineAvailable(state, postgres)) return;
  const int count = checkedDocumentCount();
  for (auto _ : state) {
    CheckedHistory h;
    SettlementTime first, second, firstFloors, secondFloors;
    {
      SettlementBooks books(postgres, kCheckedGoods);
      try {
        h = buildCheckedHistory(count);
      } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
      }
      if (postgres) dm().execSql(QStringLiteral("analyze"));
      if (!postgres && !books.copyAside()) {
        state.SkipWithError("the books could not be copied aside");
        return;
      }
      if (!settleBothYears(state, postgres, &first, &second)) return;
      // The same books again with five earlier years' number floors: the copy on SQLite,
      // built again on PostgreSQL.
      if (!postgres) {
        books.openCopy();
        fillFiveYearsOfFloors();
        if (!settleBothYears(state, postgres, &firstFloors, &secondFloors)) return;
      }
    }
    if (postgres) {
      SettlementBooks again(postgres, kCheckedGoods);
      try {
        buildCheckedHistory(count);
      } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
      }
      dm().execSql(QStringLiteral("analyze"));
      fillFiveYearsOfFloors();
      if (!settleBothYears(state, postgres, &firstFloors, &secondFloors)) return;
    }
    state.counters["docs"] = h.saved;
    state.counters["cancelled"] = h.cancelled;
    state.counters["checked_again"] = h.checkedAgain;
    state.counters["deleted"] = h.deleted;
    state.counters["refused_cancels"] = h.refusedCancels;
    state.counters["cancel_median_ms"] = medianOf(h.cancelMs);
    state.counters["build_s"] = h.buildSeconds;
    settlementCounters(state, "first", first);
    settlementCounters(state, "second", second, "ratio", first);
    settlementCounters(state, "first_with_floors", firstFloors, "ratio_first_with_floors", first);
    settlementCounters(state, "second_with_floors", secondFloors, "ratio_second_with_floors", first);
  }
}

void BM_YearlySettlementsOfCheckedBooks(benchmark::State& state) { yearlySettlementsOfCheckedBooks(state, false); }
BENCHMARK(BM_YearlySettlementsOfCheckedBooks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_YearlySettlementsOfCheckedBooksPostgres(benchmark::State& state) { yearlySettlementsOfCheckedBooks(state, true); }
BENCHMARK(BM_YearlySettlementsOfCheckedBooksPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
