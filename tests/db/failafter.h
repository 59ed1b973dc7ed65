#pragma once
#include "db/database.h"
#include "db/dbo.h"

// Stops createAllTables with an error once it has made `after` tables.
class FailAfter {
 public:
  explicit FailAfter(int after) {
    DBO::setProgressObserver([after](int done, int, const QString&) {
      if (done == after) throw SqlError("disk full");
    });
  }
  ~FailAfter() { DBO::setProgressObserver({}); }
};
