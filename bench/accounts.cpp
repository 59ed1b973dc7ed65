// The partner ledger at size: the receivables summary of one year over 300 customers with
// 60,000 ledger rows of three years, against a plain read of the same rows in the same run;
// and the check of 1,000 receivable documents after 2,000 and after 20,000 earlier rows of
// the same customers (the time per document must not grow with the history); and 1,000
// receipts against one sale each, posted as they are saved, after the same two histories.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "accounts/ledgerviews.h"
#include "accounts/moneydocs.h"
#include "core/documentmoney.h"
#include "benchdocs.h"
#include "benchmain.h"

namespace {

constexpr int kCustomers = 300;
constexpr int kLedgerRows = 60000;
constexpr int kDocuments = 1000;
constexpr int kCheckCustomers = 50;

QString customerSn(int i) { return QStringLiteral("3%1").arg(i, 5, 10, QLatin1Char('0')); }

// Customers 3xxxxx and `rows` ledger rows spread over them and over the days from 2021 on.
void fillLedger(int customers, int rows, const QDate& firstDay, int days) {
  Transaction tx(dm().ADOConn);
  for (int c = 0; c < customers; ++c)
    dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn,ck_sn,kh_lwje) "
                                "values (?,?,'',0,'1000','-1',0)"),
                 {customerSn(c), QStringLiteral("客户%1").arg(c)});
  std::vector<double> balance(customers, 0);
  for (int i = 0; i < rows; ++i) {
    const int c = (i * 7919) % customers;
    const QString date = firstDay.addDays(i % days).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00");
    const bool received = i % 3 == 0;
    const double amount = 10 + i % 97;
    balance[c] += received ? -amount : amount;
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,"
                                "k_yhje,k_qcje,k_ljje,k_flag,k_note,u_sn,a_name) values (?,?,?,'kh',?,'','',?,?,0,0,0,1,'',"
                                "'100001','测试员')"),
                 {QStringLiteral("H%1").arg(i), date, customerSn(c), received ? QStringLiteral("SK") : QStringLiteral("YS"),
                  received ? 0.0 : amount, received ? amount : 0.0});
  }
  tx.commit();
  // The running balances as the postings leave them.
  accounts::recalcLedger(accounts::receivablesLedger(), {}, QStringLiteral("2000-01-01"));
}

void BM_ReceivablesSummaryOneYear(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2023, 12, 31), QTime(9, 0)), 0);
  fillLedger(kCustomers, kLedgerRows, QDate(2021, 1, 1), 3 * 365);
  const accounts::LedgerFilter f{.start = QStringLiteral("2023-01-01"), .end = QStringLiteral("2023-12-31"),
                                 .allPartners = true};
  const Statement summary = accounts::ledgerSummary(accounts::receivablesLedger(), f);
  const Statement scan{QStringLiteral("select * from jxc_ysyfk"), {}};
  int listed = 0;
  for (auto _ : state) listed = readRows(summary, 1 << 30);
  const double summaryMs = medianRunMs([&] { readRows(summary, 1 << 30); }, 5);
  const double scanMs = medianRunMs([&] { readRows(scan, 1 << 30); }, 5);
  state.counters["customers_listed"] = listed;
  state.counters["summary_ms"] = summaryMs;
  state.counters["plain_scan_ms"] = scanMs;
  state.counters["ratio_to_scan"] = scanMs > 0 ? summaryMs / scanMs : 0;
}
BENCHMARK(BM_ReceivablesSummaryOneYear)->Iterations(3)->Unit(benchmark::kMillisecond);

// Checks 1,000 new documents of the customers after `history` earlier rows; ms in all.
double checkAllAfter(int history) {
  const BenchAccountSet set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 0);
  fillLedger(kCheckCustomers, history, QDate(2021, 1, 1), 1000);
  const accounts::MoneySide& side = accounts::moneySide(accounts::MoneyKind::Receivable);
  QStringList numbers;
  for (int i = 0; i < kDocuments; ++i)
    numbers << accounts::saveMoneyDocument(side, accounts::MoneyEntry{.date = QStringLiteral("2024-03-01"),
                                                                      .partner = customerSn(i % kCheckCustomers),
                                                                      .handler = QStringLiteral("100001"),
                                                                      .amount = 10.0 + i})
                   .number;
  const auto start = std::chrono::steady_clock::now();
  for (const QString& n : numbers)
    if (!accounts::checkMoneyDocument(side, n).posted()) return -1;
  const double ms = elapsedMs(start);
  return ms;
}

void BM_CheckAll1000Receivables(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small = checkAllAfter(2000);
    large = checkAllAfter(20000);
  }
  state.counters["check_all_ms_after_2k"] = small;
  state.counters["check_all_ms_after_20k"] = large;
  state.counters["per_document_ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_CheckAll1000Receivables)->Iterations(1)->Unit(benchmark::kMillisecond);

// Saves 1,000 receipts against sales of the customers after `history` earlier ledger rows,
// saving checks (each is posted as it is saved); ms in all, -1 when one was not posted.
double receiveAllAfter(int history) {
  const BenchAccountSet set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 0);
  fillLedger(kCheckCustomers, history, QDate(2021, 1, 1), 1000);
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_shdj=1"));
  loadSystemSettings();
  QStringList sales;
  {
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < kDocuments; ++i) {
      sales << QStringLiteral("XS240301%1").arg(10001 + i);
      dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_kmmc,"
                                  "ls_note,ls_status) values (?,?,'100001','2024-03-01 08:00',100,0,0,'现金','',1)"),
                   {sales.last(), customerSn(i % kCheckCustomers)});
    }
    tx.commit();
  }
  const auto start = std::chrono::steady_clock::now();
  for (const QString& n : sales)
    if (!docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = n,
                                                     .date = QStringLiteral("2024-03-01"),
                                                     .amount = 60,
                                                     .handlerSn = QStringLiteral("100001"),
                                                     .account = QStringLiteral("现金"),
                                                     .note = QStringLiteral("尾款")})
             .posted)
      return -1;
  const double ms = elapsedMs(start);
  return ms;
}

void BM_Receive1000SalesPostedAtSave(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small = receiveAllAfter(2000);
    large = receiveAllAfter(20000);
  }
  state.counters["receive_all_ms_after_2k"] = small;
  state.counters["receive_all_ms_after_20k"] = large;
  state.counters["per_receipt_ms_after_20k"] = large / kDocuments;
  state.counters["per_receipt_ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_Receive1000SalesPostedAtSave)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
