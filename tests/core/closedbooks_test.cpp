// The books' closing date on both engines: every kind refuses to check or cancel a document
// dated on or before the latest settlement date, with one message naming the date, and leaves
// it as it was; a document dated the day after is not refused for its date.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "db/bookstatements.h"
#include "platform/clock.h"
#include "support/books.h"
#include "support/fixedclock.h"
#include "support/settledday.h"

namespace closedbooks_tests {

using namespace testing_support;
namespace closing = books::closing;

const QString kClosed = QStringLiteral("2023-12-31");

class ClosedBooks : public FixedClockTest<BooksTest> {
 protected:
  ClosedBooks() : FixedClockTest(QDateTime(QDate(2024, 3, 5), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Transaction tx(books::conn());
    closing::recordClosingDate(kClosed, QStringLiteral("2024-03-05"));
    tx.commit();
  }

  // A bare document of the kind under `number`: its header (or its one row, where the rows
  // carry the header) with the date and status, and one line.
  static void storeBare(const docs::DocumentKind& k, const QString& number, const QString& date, int status) {
    QString columns = QStringLiteral("gl_djh,") + k.date() + QLatin1Char(',') + k.status() + QStringLiteral(",a_name");
    QVariantList values{number, date, status, books::operatorName()};
    if (status == 1) {
      columns += QLatin1Char(',') + k.checker();
      values << books::operatorName();
    }
    books::exec(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (") + columns + QStringLiteral(") values (?,?,?,?") +
                    (status == 1 ? QStringLiteral(",?)") : QStringLiteral(")")),
                values);
    if (!k.rowsCarryHeader && k.lines() != k.header())
      books::exec(QStringLiteral("insert into ") + k.lines() + QStringLiteral(" (gl_djh,a_name,g_sn) values (?,?,?)"),
                  {number, books::operatorName(), QStringLiteral("20000001")});
  }

  static int statusOf(const docs::DocumentKind& k, const QString& number) {
    return count(QStringLiteral("select max(") + k.status() + QStringLiteral(") from ") + k.header() +
                 QStringLiteral(" where gl_djh=?"),
                 {number});
  }
};

TEST_P(ClosedBooks, TheMessageNamesTheClosingDateAndEachAction) {
  EXPECT_EQ(closing::closingDate(), kClosed);
  EXPECT_EQ(closing::closedRefusal(QStringLiteral("2023-12-31"), closing::Action::Save), settledRefusal("保存"));
  EXPECT_EQ(closing::closedRefusal(QStringLiteral("2023-01-01 08:00"), closing::Action::Check), settledRefusal("审核"));
  EXPECT_EQ(closing::closedRefusal(QStringLiteral("2023-01-01"), closing::Action::Cancel), settledRefusal("取消审核"));
  EXPECT_EQ(closing::closedRefusal(QStringLiteral("2023-01-01"), closing::Action::Change), settledRefusal("修改"));
  EXPECT_EQ(closing::closedRefusal(QStringLiteral("2024-01-01"), closing::Action::Save), QString());
  EXPECT_EQ(closing::closedRefusal(QString(), closing::Action::Save), QString());
  // A later settlement moves the date; an earlier one recorded again changes nothing.
  Transaction tx(books::conn());
  closing::recordClosingDate(QStringLiteral("2024-01-31"), QStringLiteral("2024-03-05"));
  closing::recordClosingDate(QStringLiteral("2023-06-30"), QStringLiteral("2024-03-05"));
  tx.commit();
  EXPECT_EQ(closing::closingDate(), QStringLiteral("2024-01-31"));
  EXPECT_EQ(count("select count(*) from jxc_jsrq"), 3);
}

TEST_P(ClosedBooks, AnEntryScreenProposesTheDayAfterTheClosingDate) {
  EXPECT_EQ(closing::proposedEntryDate(QStringLiteral("2023-12-31")), QStringLiteral("2024-01-01"));
  EXPECT_EQ(closing::proposedEntryDate(QStringLiteral("2023-05-01")), QStringLiteral("2024-01-01"));
  EXPECT_EQ(closing::proposedEntryDate(QStringLiteral("2024-03-05")), QStringLiteral("2024-03-05"));
  EXPECT_EQ(closing::entryDay(), QDate(2024, 3, 5));
}

// Every kind with a check: dated on or before the closing date it is refused at the
// preparation and at the check, and stays unchecked.
TEST_P(ClosedBooks, EveryKindsCheckRefusesASettledDate) {
  int serial = 10001;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    if (!k.checkable()) continue;
    for (const SettledDay& d : kSettledDays) {
      SCOPED_TRACE(std::string(k.prefix) + " " + d.name);
      const QString number = k.prefixText() + QStringLiteral("230615") + QString::number(serial++);
      storeBare(k, number, QString::fromLatin1(d.date), 0);
      const docs::Prepared p = docs::prepareCheck(k, number);
      if (d.refused) {
        EXPECT_EQ(p.refusal, settledRefusal("审核"));
        const docs::ActionResult r = docs::runCheck(k, number, {});
        EXPECT_FALSE(r.posted());
        EXPECT_EQ(r.message, settledRefusal("审核"));
        EXPECT_EQ(statusOf(k, number), 0);
      } else {
        EXPECT_NE(p.refusal, settledRefusal("审核"));
        try {
          EXPECT_NE(docs::runCheck(k, number, {}).message, settledRefusal("审核"));
        } catch (const std::exception&) {
          // A bare document may fail in its posting; it was not refused for its date.
        }
      }
    }
  }
}

// Every kind with a cancel: a checked document dated on or before the closing date is refused
// at the preparation and at the cancel, and stays checked.
TEST_P(ClosedBooks, EveryKindsCancelRefusesASettledDate) {
  int serial = 20001;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    if (!k.cancel) continue;
    for (const SettledDay& d : kSettledDays) {
      SCOPED_TRACE(std::string(k.prefix) + " " + d.name);
      const QString number = k.prefixText() + QStringLiteral("230615") + QString::number(serial++);
      storeBare(k, number, QString::fromLatin1(d.date), 1);
      const docs::Prepared p = docs::prepareCancel(k, number);
      if (d.refused) {
        EXPECT_EQ(p.refusal, settledRefusal("取消审核"));
        docs::Answers answers;
        answers.accepted = p.questions;
        const docs::ActionResult r = docs::runCancel(k, number, answers);
        EXPECT_EQ(r.message, settledRefusal("取消审核"));
        EXPECT_EQ(statusOf(k, number), 1);
      } else {
        EXPECT_NE(p.refusal, settledRefusal("取消审核"));
      }
    }
  }
}

VERINTO_ENGINES(ClosedBooks);

}  // namespace closedbooks_tests
