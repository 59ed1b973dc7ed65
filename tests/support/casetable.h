#pragma once
// A table of named cases run one after the other on one set of books: each case's name
// is on every failure it reports, and a fatal failure stops the table.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testing_support {

struct NamedCase {
  const char* name;
  std::function<void()> run;
};

inline void runCaseTable(const std::vector<NamedCase>& cases) {
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace testing_support
