/*
 * Checks how an operator's unsaved lines stay together under one document number while other
 * operators, saved headers, date changes and failures interfere. A DraftLines object proposes a
 * number when it is built, and store() settles the number again before it hands it to the caller's
 * write callback. The tests plant rows with draftLine() behind the object's back, then compare the
 * number it reports with what linesOf() counts in the tables. Both must agree after a success and
 * after a refusal, because lines left under a number the draft no longer shows would be lost to
 * the operator.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "docfixture.h"
#include "documents/draftlines.h"

using documents::DraftLines;
using testing_support::count;

namespace {

class DraftLinesTest : public DocumentsTest {};

// Serials follow the date: CJ, then 230506 for 2023-05-06, then a five-digit serial that starts at
// 10001. These two are the first and second numbers of that day.
const QString kFirst = QStringLiteral("CJ23050610001");
const QString kSecond = QStringLiteral("CJ23050610002");

TEST_P(DraftLinesTest, StartsOnTheNextNumberOfTheDateAndKeepsItWhileItIsTheOperators) {
  DraftLines draft(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  EXPECT_EQ(draft.number(), kFirst);
  // The callback must write under the number it is given, not under one read earlier from
  // number(), since store() may switch numbers just before calling it.
  draft.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
  draft.store([](const QString& n) { draftLine(n, QStringLiteral("测试员"), QStringLiteral("G2")); });
  // Two stores leave the number at serial 10001: the operator's own first line does not count as
  // the number being taken.
  EXPECT_EQ(draft.number(), kFirst);
  EXPECT_EQ(draft.lineCount(), 2);
}

// Who holds the number before the operator stores his next line, and where his lines are then.
struct HolderCase {
  const char* name;
  bool otherLines;    // another operator's lines under the number
  bool savedHeader;   // a saved header under the number
  bool moves;
};


TEST_P(DraftLinesTest, NoNumberSwitchHidesLines) {
  const HolderCase cases[] = {
      {"nobody else", false, false, false},
      {"another operator's lines", true, false, true},
      {"a saved header", false, true, true},
  };
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied so that each case starts at kFirst again; leftovers of the previous
    // case would occupy that number.
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    dm().execSql(QStringLiteral("delete from jxc_jhd"));
    DraftLines mine(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
    mine.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
    // The number is taken between the two stores, when the operator already has a line under it.
    // The second store therefore has to carry the old line along as well as write the new one.
    if (c.otherLines) draftLine(kFirst, QStringLiteral("别人"));
    // The header is saved without lines, so it is the header alone that makes the number taken
    // here.
    if (c.savedHeader) testing_support::storePurchaseReceipt({.number = kFirst, .enteredBy = QStringLiteral("别人")}, {});
    mine.store([](const QString& n) { draftLine(n, QStringLiteral("测试员"), QStringLiteral("G2")); });
    const QString expected = c.moves ? kSecond : kFirst;
    EXPECT_EQ(mine.number(), expected);
    // Every line of the operator went along: none stays behind under the old number.
    EXPECT_EQ(linesOf(expected, QStringLiteral("测试员")), 2);
    if (c.moves) { EXPECT_EQ(linesOf(kFirst, QStringLiteral("测试员")), 0); }
    // Only the lines of the moving operator change their number; the other operator's line stays
    // where it was.
    if (c.otherLines) { EXPECT_EQ(linesOf(kFirst, QStringLiteral("别人")), 1); }
  }
}

TEST_P(DraftLinesTest, TwoOperatorsOnOneNumberEndOnTwo) {
  DraftLines a(receipt(), QStringLiteral("甲"), QStringLiteral("2023-05-06"));
  DraftLines b(receipt(), QStringLiteral("乙"), QStringLiteral("2023-05-06"));
  // Building a draft reserves nothing, so both operators are shown the same number until one of
  // them stores.
  ASSERT_EQ(a.number(), b.number());
  a.store([](const QString& n) { draftLine(n, QStringLiteral("甲")); });
  // The line of 甲 already holds the number, so 乙 gives way before his first write. That leaves 甲
  // alone on kFirst, and his next store has no reason to move.
  b.store([](const QString& n) { draftLine(n, QStringLiteral("乙")); });
  a.store([](const QString& n) { draftLine(n, QStringLiteral("甲")); });
  EXPECT_EQ(a.number(), kFirst);
  EXPECT_EQ(b.number(), kSecond);
  EXPECT_EQ(linesOf(kFirst, QStringLiteral("甲")), 2);
  EXPECT_EQ(linesOf(kSecond, QStringLiteral("乙")), 1);
}

TEST_P(DraftLinesTest, DateChangeMovesAllLinesToANumberOfTheNewDate) {
  DraftLines draft(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  draft.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
  // Written directly and not through store(), so the date change has to find the lines in the
  // table; moving only those the object stored itself would leave this one behind.
  draftLine(kFirst, QStringLiteral("测试员"), QStringLiteral("G2"));
  draft.changeDate(QStringLiteral("2023-05-01"));
  EXPECT_EQ(draft.number(), QStringLiteral("CJ23050110001"));
  EXPECT_EQ(draft.date(), QStringLiteral("2023-05-01"));
  EXPECT_EQ(linesOf(QStringLiteral("CJ23050110001"), QStringLiteral("测试员")), 2);
  EXPECT_EQ(linesOf(kFirst, QStringLiteral("测试员")), 0);
}

TEST_P(DraftLinesTest, AFailedDateChangeIsReportedAndLosesNothing) {
  DraftLines draft(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  draft.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
  // The failure is set on the table that holds the lines, so the move breaks while the date is
  // being changed. It must be removed again before the checks that follow.
  testing_support::injectTableFailure(QStringLiteral("jxc_jhsp"));
  EXPECT_THROW(draft.changeDate(QStringLiteral("2023-05-01")), SqlError);
  testing_support::removeTableFailure(QStringLiteral("jxc_jhsp"));
  // Number and date are checked as well as the rows: the object may take over the new values only
  // once the move has succeeded.
  EXPECT_EQ(draft.number(), kFirst);
  EXPECT_EQ(draft.date(), QStringLiteral("2023-05-06"));
  EXPECT_EQ(linesOf(kFirst, QStringLiteral("测试员")), 1);
}

TEST_P(DraftLinesTest, AFailedWriteKeepsTheNumberAndTheLines) {
  DraftLines draft(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  draft.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
  // This line forces a move to a new number ahead of the write, so the failing callback strikes
  // after the lines have already been moved.
  draftLine(kFirst, QStringLiteral("别人"));
  EXPECT_THROW(draft.store([](const QString&) { throw SqlError(QStringLiteral("disk full")); }), SqlError);
  EXPECT_EQ(draft.number(), kFirst);
  EXPECT_EQ(linesOf(kFirst, QStringLiteral("测试员")), 1);  // the move was rolled back with the write
}

TEST_P(DraftLinesTest, DiscardDeletesOnlyThisOperatorsLinesOfTheNumber) {
  DraftLines draft(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  draft.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
  // One line differs from the discarded one only in its operator, the next only in its number. A
  // delete that ignored either condition would remove one of them.
  draftLine(kFirst, QStringLiteral("别人"));
  draftLine(kSecond, QStringLiteral("测试员"));
  draft.discard();
  EXPECT_EQ(linesOf(kFirst, QStringLiteral("测试员")), 0);
  EXPECT_EQ(linesOf(kFirst, QStringLiteral("别人")), 1);
  EXPECT_EQ(linesOf(kSecond, QStringLiteral("测试员")), 1);
}

// A day whose last serial is taken has no number left for lines that must move: the store and
// the date change are refused with the numbering's own text, and nothing moves.
TEST_P(DraftLinesTest, ADayWithoutSerialsLeftRefusesTheMoveAndMovesNothing) {
  // Both refusals below aim at the same day, so the same text, with the prefix CJ230506, fits the
  // store and the date change.
  const QString used = QStringLiteral("单据编号CJ230506的流水号已达到99999，当天无法再生成新的单据编号！");
  DraftLines mine(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  mine.store([](const QString& n) { draftLine(n, QStringLiteral("测试员")); });
  draftLine(kFirst, QStringLiteral("别人"));
  // With 99999 in use the day counts as full, although 10002 to 99998 are free: the next serial
  // follows the highest one and gaps are not filled.
  draftLine(QStringLiteral("CJ23050699999"), QStringLiteral("别人"));
  // Taken after the setup rows are written, so that any difference later comes from the refused
  // store alone.
  const QString before = testing_support::booksSnapshot();
  try {
    mine.store([](const QString& n) { draftLine(n, QStringLiteral("测试员"), QStringLiteral("G2")); });
    // The try block is used because EXPECT_THROW checks only the type, while here the message
    // matters too. Without this line a store that went through would skip the message check
    // unnoticed.
    ADD_FAILURE() << "the store was not refused";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), used);
  }
  EXPECT_EQ(testing_support::booksSnapshot(), before);
  EXPECT_EQ(mine.number(), kFirst);

  // A second draft on the following day, which still has serials, so its first store succeeds and
  // only the change to the full day can be refused.
  DraftLines moving(receipt(), QStringLiteral("乙"), QStringLiteral("2023-05-07"));
  moving.store([](const QString& n) { draftLine(n, QStringLiteral("乙")); });
  const QString beforeDate = testing_support::booksSnapshot();
  try {
    moving.changeDate(QStringLiteral("2023-05-06"));
    ADD_FAILURE() << "the date change was not refused";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), used);
  }
  EXPECT_EQ(testing_support::booksSnapshot(), beforeDate);
  EXPECT_EQ(moving.number(), QStringLiteral("CJ23050710001"));
  EXPECT_EQ(moving.date(), QStringLiteral("2023-05-07"));
  // Neither refused move may leave a row in this table.
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_djh_moves")), 0);
}

// A TEST_P suite runs only when it is given parameters, and nothing else here does that for this
// one.
VERINTO_ENGINES(DraftLinesTest);

}  // namespace
