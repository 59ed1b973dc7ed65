/*
 * Takes purchase returns from draft to saved document and, once checked, into stock. Lines go into
 * the draft held in returnDraft_, prepareReturnSave answers with a refusal or a list of questions,
 * and runReturnSave is handed back the ones the operator accepted. Preparing comes first, because
 * a shortage question that is not handed back counts as not accepted. Returns left pending are
 * checked singly through docs::prepareCheck and docs::runCheck, or together through
 * documents::checkAll.
 */
#include <gtest/gtest.h>

#include "core/loginstate.h"
#include "core/stockcheck.h"
#include "documents/batchactions.h"
#include "documents/linemath.h"
#include "returnfixture.h"

using documents::SaveResult;
using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using testing_support::text;

namespace {

class ReturnSaveTest : public ReturnTest {};


const QString kSavePending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");
const QString kSaveChecked = QStringLiteral("单据保存后将直接审核，是否确认保存？");

// "True" and an empty setting check the return on saving, while "0" and "False" leave it pending.
// The rounds share one set of books and a pending return moves no stock, so the expected figure
// runs 100, 88, 76, 76, 76.
TEST_P(ReturnSaveTest, SaveChecksUnlessTheSettingSaysNoAndStoresTheAmountsNegated) {
  receive({{QStringLiteral("G1"), 100, 10}});
  struct Case {
    const char* setting;
    SaveResult::Status status;
    int checked;
  };
  const Case cases[] = {{"True", SaveResult::Status::Checked, 1},
                        {"", SaveResult::Status::Checked, 1},
                        {"0", SaveResult::Status::Saved, 0},
                        {"False", SaveResult::Status::Saved, 0}};
  double stock = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    setCheckOnSave(c.setting);
    returnDraft_ = freshDraft();
    addReturnLine(QStringLiteral("G1"), 12, 10);
    documents::TradeEntry e = entry(120, 50);
    e.invoice = 30;
    const docs::Prepared p = purchasing::prepareReturnSave(*returnDraft_, e);
    ASSERT_FALSE(p.refused());
    ASSERT_EQ(p.questions.size(), 1);
    EXPECT_TRUE(p.questions[0].startsWith(c.checked ? kSaveChecked : kSavePending));
    // The second member names the receipt of a whole return; left empty, this is an ordinary
    // return.
    const SaveResult r = purchasing::runReturnSave(*returnDraft_, e, {p.questions, {}});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(returnDraft_->number(), r.number);
    const books::Rows h = books::select(
        QStringLiteral("select th_yfje,th_sfje,th_fpje,th_hkje,th_jsfs,th_status,th_thrq,a_name from jxc_thd where gl_djh=?"),
        {r.number});
    ASSERT_EQ(h.size(), 1);
    // 12 at 10 makes 120 payable, with 50 paid and 30 invoiced. The entry carries these as
    // positive amounts and the header holds them below zero.
    EXPECT_NEAR(h.num(0, 0), -120, 1e-8);
    EXPECT_NEAR(h.num(0, 1), -50, 1e-8);
    EXPECT_NEAR(h.num(0, 2), -30, 1e-8);
    EXPECT_NEAR(h.num(0, 3), 0, 1e-8);
    EXPECT_EQ(h.integer(0, 4), 1);
    EXPECT_EQ(h.integer(0, 5), c.checked);
    EXPECT_EQ(h.str(0, 6), QStringLiteral("2023-05-06 10:00"));
    EXPECT_EQ(h.str(0, 7), QStringLiteral("测试员"));
    if (!c.checked) {
      EXPECT_EQ(lastLog(), QStringLiteral("增加未审核采购退货单") + r.number + QStringLiteral("，共1种商品"));
    }
    if (c.checked) stock -= 12;
    EXPECT_NEAR(stockOf(QStringLiteral("G1")), stock, 1e-8);
    // The single line gives one ledger row when checked and none while pending, so the flag
    // doubles as the expected count.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='ct'"), {r.number}), c.checked);
    EXPECT_TRUE(testing_support::booksViolations().isEmpty());
  }
}

TEST_P(ReturnSaveTest, AGoodsWithoutStockRowComesBeforeTheStockTest) {
  receive({{QStringLiteral("G1"), 5, 10}});
  addReturnLine(QStringLiteral("G1"), 1, 10);
  addReturnLine(QStringLiteral("G2"), 1, 4);
  // With cs_kc at 0 a shortage is a refusal and no question is offered; at 1 the same draft gets
  // questions instead. G1 has 5 for the 1 returned, so the shortage messages concern G2 alone.
  setSetting(QStringLiteral("cs_kc"), 0);
  docs::Prepared p = purchasing::prepareReturnSave(*returnDraft_, entry(14, 14));
  EXPECT_EQ(p.refusal, QStringLiteral("当前仓库中商品‘螺母’库存不足，\r\n\r\n不能退货。"));
  EXPECT_TRUE(p.questions.isEmpty());
  setSetting(QStringLiteral("cs_kc"), 1);
  p = purchasing::prepareReturnSave(*returnDraft_, entry(14, 14));
  EXPECT_FALSE(p.refused());
  // The goods without a stock row is asked about first; the batch test (FIFO, the account
  // set's costing) then finds it short too, as the stock test does under the moving average: a
  // goods that never had a batch in the warehouse holds nothing there.
  ASSERT_EQ(p.questions.size(), 3);
  EXPECT_EQ(p.questions[0], QStringLiteral("当前仓库中商品‘螺母’不存在，\r\n\r\n退货将会出现负库存，是否继续？"));
  EXPECT_EQ(p.questions[1], QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“螺母（G2）”：退货将会出现负库存，是否继续？"));
  EXPECT_TRUE(p.questions[2].startsWith(kSaveChecked));
}

// Moving average and FIFO: 5 received, 6 returned.
TEST_P(ReturnSaveTest, ShortageIsAQuestionWithNegativeStockAndARefusalWithout) {
  for (const char* method : {"0", "1"}) {
    SCOPED_TRACE(method);
    setSetting(QStringLiteral("cs_cs032"), QString::fromLatin1(method));
    const QString received = receive({{QStringLiteral("G1"), 5, 10}});
    const double before = stockOf(QStringLiteral("G1"));
    returnDraft_ = freshDraft();
    // One more than is there: 5 in stock gives 6, and 6 at 10 is the 60 in the entry.
    addReturnLine(QStringLiteral("G1"), before + 1, 10);
    // Called again after cs_kc changes, since a refusal and a question are worded differently.
    // Method "1" is checked by batch and "0" by total stock.
    const auto shortageNow = [&] {
      return QString::fromLatin1(method) == QLatin1String("1")
                 ? checkDocumentLots(returnDraft_->number(), QStringLiteral("100001"), QStringLiteral("CT"))
                 : checkDocumentStock(returnDraft_->number(), QStringLiteral("100001"), QStringLiteral("CT"));
    };
    setSetting(QStringLiteral("cs_kc"), 0);
    docs::Prepared p = purchasing::prepareReturnSave(*returnDraft_, entry(60, 60));
    ASSERT_FALSE(shortageNow().isEmpty());
    EXPECT_EQ(p.refusal, shortageNow());
    EXPECT_TRUE(p.questions.isEmpty());
    setSetting(QStringLiteral("cs_kc"), 1);
    const QString shortage = shortageNow();
    p = purchasing::prepareReturnSave(*returnDraft_, entry(60, 60));
    ASSERT_EQ(p.questions.size(), 2);
    EXPECT_EQ(p.questions[0], shortage);
    // The shortage not accepted: the check refuses and the return stays pending.
    const int ledgerRows = count(QStringLiteral("select count(*) from jxc_goodslist"));
    // The save question, questions[1], is accepted and the shortage, questions[0], is held back.
    // The document is therefore stored, but its posting is refused.
    SaveResult r = purchasing::runReturnSave(*returnDraft_, entry(60, 60), {{p.questions[1]}, {}});
    EXPECT_EQ(r.status, SaveResult::Status::CheckRefused);
    EXPECT_EQ(r.message, shortage);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), ledgerRows);
    EXPECT_NEAR(stockOf(QStringLiteral("G1")), before, 1e-8);
    EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {r.number}), QStringLiteral("0"));
    // Checked from the pending list with the question accepted.
    const docs::Prepared c = docs::prepareCheck(returnKind(), r.number);
    ASSERT_EQ(c.questions, QStringList{shortage});
    EXPECT_TRUE(docs::runCheck(returnKind(), r.number, {c.questions}).posted());
    EXPECT_NEAR(stockOf(QStringLiteral("G1")), -1, 1e-8);
    // Under FIFO no batch can hold the negative stock.
    if (QString::fromLatin1(method) == QLatin1String("0")) { EXPECT_TRUE(testing_support::booksViolations().isEmpty()); }
    // Back to where the case started.
    EXPECT_TRUE(docs::runCancel(returnKind(), r.number, {docs::prepareCancel(returnKind(), r.number).questions}).cancelled());
    // The return is cancelled before the receipt it drew on: -1 + 6 = 5, then 5 - 5 = 0. The FIFO
    // round can then start from nothing and use the same numbers.
    EXPECT_TRUE(docs::runCancel(receipt(), received, {docs::prepareCancel(receipt(), received).questions}).cancelled());
    EXPECT_NEAR(stockOf(QStringLiteral("G1")), 0, 1e-8);
    EXPECT_EQ(testing_support::booksViolations(), QStringList{});
  }
}

// Each save finds 10 of G1, as the pending returns before it have moved nothing, so both returns
// of 8 can be saved. checkAll then posts in turn: the first leaves 2, the second needs 8 and is
// refused, and the third still goes through, taking G2 from 10 to 8.
TEST_P(ReturnSaveTest, CheckAllLeavesAShortReturnPendingAndChecksTheOthers) {
  setSetting(QStringLiteral("cs_kc"), 0);
  setSetting(QStringLiteral("cs_shdj"), 0);
  receive({{QStringLiteral("G1"), 10, 10}, {QStringLiteral("G2"), 10, 4}});
  addReturnLine(QStringLiteral("G1"), 8, 10);
  const QString first = saveAccepting(entry(80, 80)).number;
  returnDraft_ = freshDraft();
  addReturnLine(QStringLiteral("G1"), 8, 10);
  const QString second = saveAccepting(entry(80, 80)).number;
  returnDraft_ = freshDraft();
  addReturnLine(QStringLiteral("G2"), 2, 4);
  const QString third = saveAccepting(entry(8, 8)).number;
  const documents::BatchSummary s = documents::checkAll(returnKind(), {first, second, third});
  EXPECT_EQ(s.done, 2);
  ASSERT_EQ(s.refusals.size(), 1u);
  EXPECT_EQ(s.refusals[0].number, second);
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {second}), QStringLiteral("0"));
  EXPECT_NEAR(stockOf(QStringLiteral("G1")), 2, 1e-8);
  EXPECT_NEAR(stockOf(QStringLiteral("G2")), 8, 1e-8);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

TEST_P(ReturnSaveTest, TheEntryTotalCountsOnlyTheOperatorsOwnLines) {
  receive({{QStringLiteral("G1"), 10, 10}});
  addReturnLine(QStringLiteral("G1"), 2, 10);
  // Written by SQL under the same document number but for a different a_name. Its 50 must stay
  // out: 2 at 10 gives 20, where summing by number alone would give 70.
  books::exec(QStringLiteral("insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zsl,th_dzl,th_zje) values (?,?,?,10,5,5,1,50)"),
              {returnDraft_->number(), QStringLiteral("别人"), QStringLiteral("G1")});
  EXPECT_NEAR(documents::draftTotal(returnKind(), returnDraft_->number(), QStringLiteral("测试员")), 20, 1e-8);
}

VERINTO_ENGINES(ReturnSaveTest);

}  // namespace
