#include "support/plans.h"

#include <sqlite3.h>

#include "db/datamodule.h"
#include "db/sqlitedirect.h"

namespace testing_support {

namespace {

const std::set<std::string> kSmallTables{"jxc_xtcs", "jxc_role",   "jxc_dept",     "jxc_ckxx", "jxc_yhzh",
                                         "jxc_rksp", "jxc_cksp",   "jxc_jgrksp",   "jxc_wfshlist", "jxc_kcjs"};

std::set<std::string>* recording = nullptr;

int record(unsigned, void*, void* statement, void*) {
  if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) recording->insert(sql);
  return 0;
}

}  // namespace

std::set<std::string> statementsRunBy(const std::function<void()>& run) {
  std::set<std::string> out;
  recording = &out;
  sqlite3* db = sqliteHandleOf(dm().ADOConn);
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, record, nullptr);
  try {
    run();
  } catch (...) {
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    recording = nullptr;
    throw;
  }
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  recording = nullptr;
  return out;
}

std::string scansOfGrowingTables(const std::set<std::string>& statements) {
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

}  // namespace testing_support
