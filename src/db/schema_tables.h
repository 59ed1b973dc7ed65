/*
 * Lets a table description spell each column as one short call, such as Var("gl_djh", 16), and
 * declares one accessor per group of tables.
 */
#pragma once
// Shared by the table description files only.
#include <vector>

#include "db/schema.h"

namespace schema::detail {

// The 0 fills the length field; among these helpers only Var and NVar take a length.
constexpr ColumnDef Int(const char* name) { return {name, ColType::Int, 0}; }
constexpr ColumnDef Integer(const char* name) { return {name, ColType::Integer, 0}; }
constexpr ColumnDef Bit(const char* name) { return {name, ColType::Bit, 0}; }
constexpr ColumnDef Num(const char* name) { return {name, ColType::Numeric, 0}; }
constexpr ColumnDef Var(const char* name, int length) { return {name, ColType::Varchar, length}; }
constexpr ColumnDef NVar(const char* name, int length) { return {name, ColType::NVarchar, length}; }
constexpr ColumnDef Text(const char* name) { return {name, ColType::Text, 0}; }

const std::vector<TableDef>& masterTables();
// Built on the first call as a function-local static, so it is complete even when another file's
// static initialiser asks for it.
const std::vector<TableDef>& tradeTables();
const std::vector<TableDef>& stockTables();
const std::vector<TableDef>& productionTables();
const std::vector<TableDef>& ledgerTables();
const std::vector<TableDef>& adminTables();
const std::vector<TableDef>& posTables();
const std::vector<TableDef>& assetsTables();
const std::vector<TableDef>& stagingTables();

}  // namespace schema::detail
