#pragma once
#include <QtGlobal>
#include <array>
#include <vector>

// Rows of an id and five numbers handed to one statement as they are, read there as the table
// bound_rows(?) with the columns id, a, b, c, d and e: a rewrite of many rows joins them by id
// without writing every number as text for the statement to parse back.  Bound with
// DirectStatement::bind (db/bookstatements.h) on connections that run in process; the rows
// must stay as they are until the statement has run.
struct BoundRows {
  static constexpr int kWidth = 5;
  std::vector<qint64> ids;
  std::vector<double> values;  // kWidth a row, in the order of ids
  bool ascending = true;       // the ids were added in ascending order
  void add(qint64 id, const std::array<double, kWidth>& row);
};
