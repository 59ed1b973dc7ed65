/*
 * Tests the stored note, the search in it and the daily tips. What is stored runs as TEST_P on an
 * account-set database, with VERINTO_ENGINES at the end supplying the parameters; the search works
 * on plain strings and needs none. Tips are named by their place among the seeded rows, not by
 * fixed ids.
 */
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "shell/notes.h"
#include "shell/tips.h"

namespace {

class NotesTest : public AdminDbTest {};

// The second store replaces the first, so one row remains. The quote in O'Brien has to survive the
// trip through SQL.
TEST_P(NotesTest, TheNoteRoundTripsInTheFirstRow) {
  EXPECT_EQ(notes::loadNote(), QString());
  notes::storeNote(QStringLiteral("<p><b>加粗</b> O'Brien</p>"));
  EXPECT_EQ(notes::loadNote(), QStringLiteral("<p><b>加粗</b> O'Brien</p>"));
  notes::storeNote(QStringLiteral("第二版"));
  EXPECT_EQ(notes::loadNote(), QStringLiteral("第二版"));
  EXPECT_EQ(count(QStringLiteral("jxc_bqjl")), 1);
}

// Positions count from 0 and -1 means not found. The search word is trimmed, so " hello " finds
// Hello at 0, and blanks alone find nothing.
TEST(NotesSearch, FindsFromTheBeginningWithoutRegardToCase) {
  EXPECT_EQ(notes::findInNote(QStringLiteral("Hello world hello"), QStringLiteral(" hello ")), 0);
  EXPECT_EQ(notes::findInNote(QStringLiteral("abc WORLD"), QStringLiteral("world")), 4);
  EXPECT_EQ(notes::findInNote(QStringLiteral("abc"), QStringLiteral("x")), -1);
  EXPECT_EQ(notes::findInNote(QStringLiteral("abc"), QStringLiteral("  ")), -1);
}

class TipsTest : public AdminDbTest {
 protected:
  // n counts from 1 in id order, so the ids may start anywhere and have gaps.
  static qint64 seededId(int n) {
    return scalar(QStringLiteral("select id from jxc_mryt order by id limit 1 offset ") + QString::number(n - 1)).toLongLong();
  }
  // One opening of the tip window: choose, then mark. The next choice depends on the stored mark,
  // so both steps belong together.
  static tips::Tip open(const QDate& day) {
    const tips::Tip t = tips::openingTip(day);
    tips::markShown(t, tips::showAtStart(), day);
    return t;
  }
};

// Three openings on one day give tips 2, 3 and 2, so the walk follows the marks and does not
// simply count upwards.
TEST_P(TipsTest, OpeningsWalkTheTipsAsTheMarksSay) {
  ASSERT_EQ(count(QStringLiteral("jxc_mryt")), 16);
  const QDate today(2024, 3, 10);
  EXPECT_EQ(open(today).id, seededId(2));
  EXPECT_EQ(open(today).id, seededId(3));
  EXPECT_EQ(open(today).id, seededId(2));
  // Exactly one tip is marked, dated today.
  EXPECT_EQ(count(QStringLiteral("jxc_mryt"), QStringLiteral("mr_state='1'")), 1);
  EXPECT_EQ(scalar(QStringLiteral("select mr_rq from jxc_mryt where mr_state='1'")), QStringLiteral("2024-03-10"));
  // A first tip shown today (or never) is shown itself.
  exec(QStringLiteral("update jxc_mryt set mr_rq='2024-03-11' where id=?"), {seededId(1)});
  EXPECT_EQ(open(QDate(2024, 3, 11)).id, seededId(1));
  exec(QStringLiteral("update jxc_mryt set mr_rq='' where id=?"), {seededId(1)});
  exec(QStringLiteral("update jxc_mryt set mr_state='0'"));
  EXPECT_EQ(tips::openingTip(QDate(2024, 3, 12)).id, seededId(1));
}

TEST_P(TipsTest, PagingWrapsAroundAtBothEnds) {
  EXPECT_EQ(tips::nextTip(seededId(16)).id, seededId(1));
  EXPECT_EQ(tips::previousTip(seededId(1)).id, seededId(16));
  EXPECT_EQ(tips::nextTip(seededId(5)).id, seededId(6));
  EXPECT_EQ(tips::previousTip(seededId(5)).id, seededId(4));
  EXPECT_FALSE(tips::nextTip(seededId(5)).text.isEmpty());
}

// An id of 0 stands for no tip, and paging from it is allowed.
TEST_P(TipsTest, ASingleTipAndAnEmptyTable) {
  exec(QStringLiteral("delete from jxc_mryt where id<>?"), {seededId(1)});
  EXPECT_EQ(tips::openingTip(QDate(2024, 3, 10)).id, seededId(1));  // no second row: the first of all
  exec(QStringLiteral("delete from jxc_mryt"));
  EXPECT_EQ(tips::openingTip(QDate(2024, 3, 10)).id, 0);
  EXPECT_EQ(tips::nextTip(0).id, 0);
  // The box is stored even when there is no tip to mark.
  tips::markShown({}, false, QDate(2024, 3, 10));
  EXPECT_FALSE(tips::showAtStart());
}

TEST_P(TipsTest, TheShowAtStartBoxIsStored) {
  EXPECT_TRUE(tips::showAtStart());
  tips::storeShowAtStart(false);
  EXPECT_EQ(scalar(QStringLiteral("select t_mryt from jxc_txdisp")), QStringLiteral("0"));
  tips::storeShowAtStart(true);
  EXPECT_TRUE(tips::showAtStart());
}

VERINTO_ENGINES(NotesTest);
VERINTO_ENGINES(TipsTest);

}  // namespace
