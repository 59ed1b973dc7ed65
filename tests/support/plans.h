#pragma once
// The plans of what a routine sends, read on SQLite: which statements read a table of the
// books through instead of finding their rows by index.
#include <functional>
#include <set>
#include <string>

namespace testing_support {

// The texts of the statements the connection ran while `run` ran (SQLite only).
std::set<std::string> statementsRunBy(const std::function<void()>& run);

// Each of `statements` whose plan (EXPLAIN QUERY PLAN) scans a table that grows with the
// books, with those scans; "" when none does.  The settings row, the roles, departments,
// warehouses and bank accounts may be scanned, and the stock-in, stock-out, processing-receipt, outsourcing
// receipt list and month-summary tables, which the cancels test but nothing of this program
// writes.
// `masters` are tables the caller lets be read through besides (a master that grows with the
// catalogue rather than with the books).
std::string scansOfGrowingTables(const std::set<std::string>& statements, const std::set<std::string>& masters = {});

}  // namespace testing_support
