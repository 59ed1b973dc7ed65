/*
 * Records the SQL a routine sends to SQLite and reports which of those statements read a whole
 * table. A trace callback gathers the texts into a set while the routine runs; each text is then
 * explained, and its scan steps are led back from alias to table so that exempt tables can be
 * dropped. The callback reaches the set through a file-wide pointer, so one recording can run at a
 * time.
 */
#include "support/plans.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>

#include "db/datamodule.h"
#include "db/sqlitedirect.h"

namespace testing_support {

namespace {

const std::set<std::string> kSmallTables{"jxc_xtcs", "jxc_role",   "jxc_dept",     "jxc_ckxx", "jxc_yhzh",
                                         "jxc_rksp", "jxc_cksp",   "jxc_jgrksp",   "jxc_wfshlist", "jxc_kcjs"};

std::set<std::string>* recording = nullptr;

int record(unsigned, void*, void* statement, void*) {
  // sqlite3_sql gives the text with its placeholders unfilled, so a statement run again with other
  // values adds no second entry.
  if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) recording->insert(sql);
  return 0;
}

// The tables of the books a statement names, by the names it gives them (a table named
// without an alias goes by its own name).
std::map<std::string, std::string> tablesByName(const std::string& sql) {
  static const QRegularExpression named(QStringLiteral("\\b(jxc_\\w+)(?:\\s+(?:as\\s+)?(\\w+))?"),
                                        QRegularExpression::CaseInsensitiveOption);
  // The word after a table is taken for its alias unless listed here: "jxc_plan p where" maps both
  // p and jxc_plan to jxc_plan, "jxc_plan where" only jxc_plan.
  static const QStringList keywords{"where", "on", "join", "left", "inner", "cross", "set", "order", "group",
                                    "limit", "union", "values", "using", "natural", "select", "and", "or",
                                    "having", "window", "except", "intersect", "full", "right", "outer"};
  std::map<std::string, std::string> out;
  QRegularExpressionMatchIterator it = named.globalMatch(QString::fromStdString(sql));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const std::string table = m.captured(1).toLower().toStdString();
    out[table] = table;
    if (!m.captured(2).isEmpty() && !keywords.contains(m.captured(2).toLower()))
      out[m.captured(2).toLower().toStdString()] = table;
  }
  return out;
}

// SQLite: the scans of the plan's rows ("SCAN t", "SCAN t USING INDEX i": every row of t,
// t by its name in the statement).
std::string sqliteScans(const std::string& sql, const std::set<std::string>& masters) {
  sqlite3* db = sqliteHandleOf(dm().ADOConn);
  sqlite3_stmt* plan = nullptr;
  // Placeholders can stay unbound, as only the plan is read. A text SQLite cannot prepare yields
  // no scans.
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) != SQLITE_OK) return {};
  const std::map<std::string, std::string> tables = tablesByName(sql);
  std::string scans;
  while (sqlite3_step(plan) == SQLITE_ROW) {
    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
    if (detail.rfind("SCAN ", 0) != 0) continue;
    // "SCAN p USING INDEX i" gives p; for "SCAN p" find returns npos and substr stops at the end
    // of the text.
    std::string name = detail.substr(5, detail.find(' ', 5) - 5);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto table = tables.find(name);
    // A name not in the map is passed over. Exemptions are matched on the lower-case table name,
    // so masters must be lower-case too.
    if (table != tables.end() && !kSmallTables.count(table->second) && !masters.count(table->second)) scans += "  " + detail + "\n";
  }
  sqlite3_finalize(plan);
  return scans;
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
    // Tracing must also stop on an exception: out is about to be destroyed and recording still
    // points at it.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    recording = nullptr;
    throw;
  }
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  recording = nullptr;
  return out;
}

std::string scansOfGrowingTables(const std::set<std::string>& statements, const std::set<std::string>& masters) {
  std::string found;
  for (const std::string& sql : statements) {
    const std::string scans = sqliteScans(sql, masters);
    if (!scans.empty()) found += sql.substr(0, 3000) + "\n" + scans;
  }
  return found;
}

}  // namespace testing_support
