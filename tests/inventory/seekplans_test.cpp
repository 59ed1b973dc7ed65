// Checks and cancels find their rows by index: none reads through a table that grows with the
// books.  Every document of the every-kind books is cancelled (the latest first) and checked
// again, under the moving average and under FIFO, with each statement they send recorded;
// SQLite's plan of each (EXPLAIN QUERY PLAN) may scan only the small tables below.  The
// indexes are the same on PostgreSQL.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>

#include "core/docactions.h"
#include "db/sqlitedirect.h"
#include "everykind.h"

namespace {

// Tables a check may read through: the settings row, the roles, departments and warehouses, and
// the stock-in, stock-out, processing-receipt, outsourcing-receipt-list and month-summary tables,
// which the cancels test but nothing of this program writes.
const std::set<std::string> kSmallTables{"jxc_xtcs",  "jxc_role",   "jxc_dept",     "jxc_ckxx", "jxc_rksp",
                                         "jxc_cksp", "jxc_jgrksp", "jxc_wfshlist", "jxc_kcjs"};

// The texts of the statements run while `run` runs.
std::set<std::string> statementsOf(const std::function<void()>& run) {
  static std::set<std::string>* texts = nullptr;
  std::set<std::string> out;
  texts = &out;
  sqlite3* db = sqliteHandleOf(dm().ADOConn);
  sqlite3_trace_v2(
      db, SQLITE_TRACE_STMT,
      [](unsigned, void*, void* statement, void*) {
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) texts->insert(sql);
        return 0;
      },
      nullptr);
  try {
    run();
  } catch (...) {
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    throw;
  }
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  return out;
}

// Each statement that scans a table outside kSmallTables, with the scans of its plan.
std::string scansOf(const std::set<std::string>& statements) {
  sqlite3* db = sqliteHandleOf(dm().ADOConn);
  std::string found;
  for (const std::string& sql : statements) {
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) != SQLITE_OK) continue;
    std::string scans;
    while (sqlite3_step(plan) == SQLITE_ROW) {
      const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
      if (detail.rfind("SCAN jxc_", 0) != 0) continue;
      const std::string table = detail.substr(5, detail.find(' ', 5) - 5);
      if (!kSmallTables.count(table)) scans += "  " + detail + "\n";
    }
    sqlite3_finalize(plan);
    if (!scans.empty()) found += sql.substr(0, 300) + "\n" + scans;
  }
  return found;
}

class SeekPlans : public everykind::MayBooks {
 protected:
  // Cancels every document, the latest first, then checks again those it cancelled; the
  // statements both sent.  Every kind with a check is among them.
  std::set<std::string> cancelAndCheckEveryKind(int costMethod) {
    const everykind::EveryKind k = everykind::makeEveryKind(costMethod);
    const everykind::Baseline& b = k.base;
    const QStringList numbers{b.receiptMain,  b.receiptSecond,       b.production,   b.issue,         b.loan,
                              b.outsourcing,  b.laterSale,           k.purchaseReturn, k.salesReturn, k.sale,
                              k.exchange,     k.transfer,            k.stocktake,    k.loss,          k.overflow,
                              k.split,        k.bundle,              k.productionReturn, k.deptReturn, k.processing,
                              k.outsourcingReceipt, k.loanReturn};
    QStringList cancelled;
    std::set<std::string> statements = statementsOf([&] {
      for (qsizetype i = numbers.size() - 1; i >= 0; --i) {
        const docs::DocumentKind& kind = *docs::kindOfNumber(numbers[i]);
        const docs::Prepared p = docs::prepareCancel(kind, numbers[i], /*batch=*/true);
        if (!p.refused() && docs::runCancel(kind, numbers[i], {.accepted = p.questions, .batch = true}).cancelled())
          cancelled.prepend(numbers[i]);
      }
      for (const QString& n : cancelled) {
        const docs::DocumentKind& kind = *docs::kindOfNumber(n);
        if (!kind.checkable()) continue;
        const docs::Prepared p = docs::prepareCheck(kind, n);
        docs::runCheck(kind, n, {.accepted = p.questions, .prepared = true});
      }
    });
    // The receipts and the outsourcing order keep their checks (later documents drew on
    // them); the stocktake, checked again after later business, is voided.  Every other
    // document was cancelled.
    EXPECT_GE(cancelled.size(), numbers.size() - 4);
    return statements;
  }
};

TEST_P(SeekPlans, UnderTheMovingAverage) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  const std::set<std::string> statements = cancelAndCheckEveryKind(0);
  EXPECT_GT(statements.size(), 300u);
  EXPECT_EQ(scansOf(statements), "");
}

TEST_P(SeekPlans, UnderFifo) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  const std::set<std::string> statements = cancelAndCheckEveryKind(1);
  EXPECT_GT(statements.size(), 300u);
  EXPECT_EQ(scansOf(statements), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, SeekPlans, ::testing::ValuesIn(testing_support::testEngines()),
                         testing_support::EngineName());

}  // namespace
