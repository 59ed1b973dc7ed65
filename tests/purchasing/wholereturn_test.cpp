/*
 * Returns whole purchase receipts: the receipt's lines are copied into a return draft, the save
 * marks the receipt, and deleting the pending return takes the mark away again. receiveWholeReturn
 * comes first and fills the draft; the save is then given the same receipt number, which tells it
 * what to mark. That mark is the state that refuses a second whole return. Further cases cover the
 * batch drawn on under FIFO and a save that fails partway.
 */
#include <gtest/gtest.h>

#include "core/doccheck.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "returnfixture.h"
#include "support/failures.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using testing_support::text;

namespace {

class WholeReturnTest : public ReturnTest {
 protected:
  // The lines come to 10 × 10 + 5 × 4 - 6 = 114. The third has a negative price, so the copy is
  // also tried on a line that lowers the total.
  QString receiptWithBalancingLine() {
    return receive({{QStringLiteral("G1"), 10, 10}, {QStringLiteral("G2"), 5, 4}, {QStringLiteral("00000000"), 1, -6}});
  }
  // Gives "0/" for an unmarked receipt and "1/" plus the return's number for a marked one.
  // coalesce is needed because joining a null with || would make the whole text null.
  static QString mark(const QString& receipt) {
    return text(QStringLiteral("select coalesce(j_th,0)||'/'||coalesce(j_dhdid,'') from jxc_jhd where gl_djh=?"), {receipt});
  }
};

TEST_P(WholeReturnTest, EveryReceiptLineIsCopiedInFullWithItsBatchLink) {
  const QString receipt = receiptWithBalancingLine();
  // The draft is made anew after the clock moves, so that its number is drawn for 9 May and begins
  // with CT230509.
  platform::clock::fix(QDateTime(QDate(2023, 5, 9), QTime(9, 0)));
  returnDraft_ = std::make_unique<documents::DraftLines>(returnKind(), QStringLiteral("测试员"), QStringLiteral("2023-05-09"));
  const purchasing::WholeReturnSource w = purchasing::receiveWholeReturn(*returnDraft_, receipt);
  ASSERT_TRUE(w.refusal.isEmpty()) << w.refusal.toStdString();
  EXPECT_EQ(w.supplierSn, QStringLiteral("100001"));
  EXPECT_EQ(w.warehouseSn, QStringLiteral("100001"));
  EXPECT_EQ(w.handlerSn, QStringLiteral("100001"));
  EXPECT_NEAR(w.payable, num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {receipt}), 1e-8);
  EXPECT_TRUE(returnDraft_->number().startsWith(QStringLiteral("CT230509")));
  // The join goes by document and goods, not by idck, so that idck can be compared with the
  // receipt line's id independently. It gives one row per copied line because no goods occurs
  // twice in this receipt.
  const books::Rows copied = books::select(
      QStringLiteral("select t.g_sn,t.th_sl,t.th_dj,t.th_zje,t.gl_djh2,t.idck,t.id2,j.id,t.a_name from jxc_thsp t "
                     "join jxc_jhsp j on j.gl_djh=t.gl_djh2 and j.g_sn=t.g_sn where t.gl_djh=? order by t.id"),
      {returnDraft_->number()});
  ASSERT_EQ(copied.size(), 3);
  const char* goods[] = {"G1", "G2", "00000000"};
  const double qty[] = {10, 5, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copied.str(i, 0), QString::fromLatin1(goods[i]));
    EXPECT_NEAR(copied.num(i, 1), qty[i], 1e-8);
    EXPECT_EQ(copied.str(i, 4), receipt);
    EXPECT_EQ(copied.integer(i, 5), copied.integer(i, 7)) << "idck names the receipt line";
    EXPECT_EQ(copied.integer(i, 6), 0);
    EXPECT_EQ(copied.str(i, 8), QStringLiteral("测试员"));
  }
  EXPECT_EQ(mark(receipt), QStringLiteral("0/")) << "nothing is marked before the save";
}

TEST_P(WholeReturnTest, TheSaveMarksTheReceiptAndASecondWholeReturnIsRefused) {
  const QString receipt = receiptWithBalancingLine();
  ASSERT_TRUE(purchasing::receiveWholeReturn(*returnDraft_, receipt).refusal.isEmpty());
  const documents::SaveResult r = saveAccepting(entry(94, 94), receipt);
  EXPECT_EQ(r.status, documents::SaveResult::Status::Checked);
  EXPECT_EQ(mark(receipt), QStringLiteral("1/") + r.number);
  const QString refusal = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
  // Every route refuses: the receipt query's hand-off and the return screen's copy.
  docs::DocTarget target;
  EXPECT_EQ(purchasing::wholeReturn(receipt, &target), refusal);
  returnDraft_ = freshDraft();
  const purchasing::WholeReturnSource again = purchasing::receiveWholeReturn(*returnDraft_, receipt);
  EXPECT_EQ(again.refusal, refusal);
  EXPECT_EQ(returnDraft_->lineCount(), 0);
  // A return received before the first was saved cannot be saved as a whole return any more.
  addReturnLine(QStringLiteral("G1"), 1, 10);
  // The receipt is marked by now, so naming it makes the save throw instead of returning a status.
  // The count below stays at 1, the header from the first save.
  EXPECT_THROW(purchasing::runReturnSave(*returnDraft_, entry(10, 10), {{}, receipt}), CoreError);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd")), 1);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

TEST_P(WholeReturnTest, DeletingThePendingReturnClearsTheMark) {
  // With cs_shdj at 0 the save leaves the return pending, which is the state deletePendingReturn
  // applies to.
  setSetting(QStringLiteral("cs_shdj"), 0);
  const QString receipt = receiptWithBalancingLine();
  ASSERT_TRUE(purchasing::receiveWholeReturn(*returnDraft_, receipt).refusal.isEmpty());
  const QString number = saveAccepting(entry(94, 94), receipt).number;
  EXPECT_EQ(mark(receipt), QStringLiteral("1/") + number);
  EXPECT_TRUE(purchasing::deletePendingReturn(number));
  EXPECT_EQ(mark(receipt), QStringLiteral("0/"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {number}), 0);
  EXPECT_EQ(lastLog(), QStringLiteral("删除采购退货单：") + number);
  // The second deletion finds no such return and answers false. With the mark gone, the empty text
  // from wholeReturn means the receipt can be returned whole again.
  EXPECT_FALSE(purchasing::deletePendingReturn(number));
  docs::DocTarget target;
  EXPECT_TRUE(purchasing::wholeReturn(receipt, &target).isEmpty());
}

TEST_P(WholeReturnTest, DeletingThePendingReturnsLastLineTakesTheHeaderAndTheMark) {
  setSetting(QStringLiteral("cs_shdj"), 0);
  const QString receipt = receive({{QStringLiteral("G1"), 10, 10}, {QStringLiteral("G2"), 5, 4}});
  ASSERT_TRUE(purchasing::receiveWholeReturn(*returnDraft_, receipt).refusal.isEmpty());
  const QString number = saveAccepting(entry(120, 120), receipt).number;
  // The ids are read before anything is deleted. Row 0 is the G1 line worth 100, so deleting it
  // leaves 20 of the 120, stored as -20. The next deletion takes the last line, and with it the
  // header and the mark.
  const books::Rows lines = books::select(QStringLiteral("select id from jxc_thsp where gl_djh=? order by id"), {number});
  purchasing::LineDeletion d = purchasing::deletePendingReturnLine(number, lines.integer(0, 0));
  EXPECT_TRUE(d.lineDeleted);
  EXPECT_FALSE(d.headerDeleted);
  EXPECT_NEAR(num(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {number}), -20, 1e-8);
  d = purchasing::deletePendingReturnLine(number, lines.integer(1, 0));
  EXPECT_TRUE(d.headerDeleted);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd where gl_djh=?"), {number}), 0);
  EXPECT_EQ(mark(receipt), QStringLiteral("0/"));
}

// Under FIFO the return takes the quantity back from the batch its line names, not the oldest.
TEST_P(WholeReturnTest, UnderFifoTheReturnTakesBackTheNamedBatch) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  const QString older = receive({{QStringLiteral("G1"), 10, 10}}, QStringLiteral("2023-05-01"));
  const QString newer = receive({{QStringLiteral("G1"), 10, 12}});
  ASSERT_TRUE(purchasing::receiveWholeReturn(*returnDraft_, newer).refusal.isEmpty());
  const documents::SaveResult r = saveAccepting(entry(120, 120), newer);
  ASSERT_EQ(r.status, documents::SaveResult::Status::Checked) << r.message.toStdString();
  const auto remaining = [](const QString& doc) {
    return num(QStringLiteral("select sum(gl_sysl) from jxc_rklist where gl_djh=?"), {doc});
  };
  // Total stock is 10 whichever batch is used, so the batches are read one by one. Taking the
  // oldest first would leave 0 and 10 here rather than 10 and 0.
  EXPECT_NEAR(remaining(older), 10, 1e-8);
  EXPECT_NEAR(remaining(newer), 0, 1e-8);
  EXPECT_NEAR(stockOf(QStringLiteral("G1")), 10, 1e-8);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// A failure at any statement of the save rolls everything back: no header, no mark, no
// posting, the lines where they were under the same number.
TEST_P(WholeReturnTest, AFailingSaveLeavesEverythingAsItWas) {
  const QString receipt = receiptWithBalancingLine();
  ASSERT_TRUE(purchasing::receiveWholeReturn(*returnDraft_, receipt).refusal.isEmpty());
  const docs::Prepared p = purchasing::prepareReturnSave(*returnDraft_, entry(114, 114));
  // As it was: no return header, the receipt unmarked, the three lines in the draft.
  ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_thd")), 0);
  ASSERT_EQ(mark(receipt), QStringLiteral("0/"));
  ASSERT_EQ(returnDraft_->lineCount(), 3);
  const testing_support::FailingAction save{
      .action = [&] { purchasing::runReturnSave(*returnDraft_, entry(114, 114), {p.questions, receipt}); },
      .watched =
          [&] {
            // The draft's number and line count are watched beside the tables, because a database
            // rollback does not restore what an object holds in memory.
            testing_support::View v = testing_support::booksTables();
            v.insert(QStringLiteral("the draft's number"), returnDraft_->number());
            v.insert(QStringLiteral("the draft's lines"), QString::number(returnDraft_->lineCount()));
            return v;
          },
      .counted =
          [&] {
            // The successful run goes through a second draft object for the same kind, operator
            // and day, so that returnDraft_ is not the one saved here.
            documents::DraftLines probe(returnKind(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
            EXPECT_EQ(purchasing::runReturnSave(probe, entry(114, 114), {p.questions, receipt}).status,
                      documents::SaveResult::Status::Checked);
          },
  };
  ASSERT_NO_FATAL_FAILURE(testing_support::expectFailureAtEveryStatement(save, 5));
  // This save names the same receipt, so it can pass only if no earlier attempt, the successful
  // one included, has left a mark behind.
  EXPECT_EQ(purchasing::runReturnSave(*returnDraft_, entry(114, 114), {p.questions, receipt}).status,
            documents::SaveResult::Status::Checked);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

VERINTO_ENGINES(WholeReturnTest);

}  // namespace
