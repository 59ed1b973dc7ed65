#pragma once
#include <QDateTime>
#include <QStringList>

#include "support/books.h"
#include "support/fixedclock.h"

// The books of the receivable and payable tests: a ready account set with the seeded
// customer, supplier, staff member and cash account, the clock on 6 May 2023 09:30 and
// saving without checking (cs_shdj off) unless a test turns it on.
class AccountsTest : public testing_support::FixedClockTest<testing_support::BooksTest> {
 protected:
  AccountsTest() : FixedClockTest(QDateTime(QDate(2023, 5, 6), QTime(9, 30))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped()) return;
    testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  }
  static void expectBooksHold() {
    const QStringList v = testing_support::booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};
