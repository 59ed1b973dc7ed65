#pragma once
#include <QDateTime>
#include <QStringList>

#include "support/books.h"

// The books of the receivable and payable tests: a ready account set with the seeded
// customer, supplier, staff member and cash account, the clock on 6 May 2023 09:30 and
// saving without checking (cs_shdj off) unless a test turns it on.
class AccountsTest : public testing_support::BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  static void expectBooksHold() {
    const QStringList v = testing_support::booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};
