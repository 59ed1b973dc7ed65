// The paid-later amount of purchase and sales documents.
#include <gtest/gtest.h>

#include "core/paidlater.h"
#include "coretest.h"
#include "core/bookssql.h"
#include "db/database.h"

namespace {

class PaidLater : public CoreDbTest {};

// One row per table starts at 0 and takes seven changes, each given as new amount minus old: a
// payment cut from 300 to 200 passes -100. The running sum is 300, 200, 200.004, 0, -30, -50, 0,
// so every step builds on the ones before it.
TEST_P(PaidLater, MovesByExactlyTheDifferenceWhateverTheSign) {
  struct Case {
    const char* number;
    const char* table;
    const char* column;
  };
  const Case cases[] = {
      {"CJ20230506-0001", "jxc_jhd", "j_hkje"},
      {"CT20230506-0001", "jxc_thd", "th_hkje"},
      {"XS20230506-0001", "jxc_lsxsd", "ls_hkje"},
      {"XT20230506-0001", "jxc_xsthd", "th_hkje"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
    exec("insert into " + table + " (gl_djh," + column + ") values (?,0)", {QString::fromLatin1(c.number)});
    const QString read = "select " + column + " from " + table + " where gl_djh=?";
    const auto after = [&](double delta) {
      {
        // The block ends the scope and the transaction before the amount is read back, so the read
        // sees the committed value.
        books::StatementScope scope;
        Transaction t(books::conn());
        addPaidLater(QString::fromLatin1(c.number), delta);
        t.commit();
      }
      return number(read, {QString::fromLatin1(c.number)});
    };
    EXPECT_NEAR(after(300), 300, 1e-8);     // a payment saved against it
    EXPECT_NEAR(after(-100), 200, 1e-8);    // its amount changed from 300 to 200
    EXPECT_NEAR(after(0.004), 200.004, 1e-8);
    EXPECT_NEAR(after(-200.004), 0, 1e-8);  // deleted
    // A negative payment of -30, changed to -50, then deleted: -30, -50, 0.
    EXPECT_NEAR(after(-30), -30, 1e-8);
    EXPECT_NEAR(after(-20), -50, 1e-8);
    EXPECT_NEAR(after(50), 0, 1e-8);
  }
  // Other kinds have no such amount.
  books::StatementScope scope;
  // The prefix FK belongs to none of the four tables above, and the call answers false.
  EXPECT_FALSE(addPaidLater(QStringLiteral("FK20230506-0001"), 100));
  // The prefix CJ is known, but no row with this number was inserted, so a missing document gives
  // false too.
  EXPECT_FALSE(addPaidLater(QStringLiteral("CJ20230506-0099"), 100));
}

VERINTO_ENGINES(PaidLater);

}  // namespace
