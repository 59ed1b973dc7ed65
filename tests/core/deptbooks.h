#pragma once
// What the department issue and return check tests share: a fixed clock, books emptied for
// each case of a table, the cost method, checked purchase receipts, the books' invariant.
#include <QDateTime>
#include <gtest/gtest.h>

#include "cancelbooks.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "db/datamodule.h"
#include "platform/clock.h"

namespace deptbooks {

class DeptBooksTest : public testing_support::BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  // Every case of a table starts from empty books.
  void clearBooks() {
    for (const char* t : {"jxc_goodslist", "jxc_kcsp", "jxc_rklist", "jxc_cklist", "jxc_jhd", "jxc_jhsp", "jxc_yyfy",
                          "jxc_bmlyd", "jxc_bmlysp", "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb"})
      ::dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    ::dm().execSql("update jxc_goods set g_kc=0");
  }

  void costing(int method, bool negativeAllowed) {
    testing_support::setSetting("cs_cs032", method);
    testing_support::setSetting("cs_kc", negativeAllowed ? 1 : 0);
  }

  // A checked purchase receipt of `qty` of the goods at `price`.
  QString receiveGoods(const QString& goods, const QString& date, double qty, double price) {
    testing_support::DocHeader h;
    h.date = date;
    const QString n = testing_support::storePurchaseReceipt(h, {{goods, qty, price}});
    cancelbooks::expectPosted(checkPurchaseReceipt(n));
    return n;
  }

  // The check posts, a second check does nothing, and the cancel leaves every table as it
  // was before the check; the books hold after each.
  void expectCheckTwiceThenCancel(const docs::DocumentKind& kind, const QString& number) {
    const checkfix::Snapshot before = checkfix::snapshotAll();
    ASSERT_EQ(docs::runCheck(kind, number).status, docs::ActionResult::Status::Posted);
    expectSoundBooks();
    const checkfix::Snapshot checked = checkfix::snapshotAll();
    EXPECT_EQ(docs::runCheck(kind, number).status, docs::ActionResult::Status::AlreadyChecked);
    EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
    EXPECT_TRUE(cancelbooks::cancelConfirmed(kind, number));
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
    expectSoundBooks();
  }

  void expectSoundBooks() {
    const QStringList v = testing_support::booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};

}  // namespace deptbooks
