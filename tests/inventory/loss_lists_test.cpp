// Losses and overflows as their screen runs them: lines, saving, the pending documents, the
// change of date and the query views.
#include <gtest/gtest.h>

#include "inventory/losses.h"
#include "lossfixture.h"

namespace loss_lists_tests {

using namespace testing_support;
using namespace transfertest;
using namespace losstest;
using namespace inventory;
using SaveStatus = documents::SaveResult::Status;

// Holds at most one draft at a time, made when a test first asks for it and kept until the test
// asks for the other kind, drops it or ends. Lines are added to the draft, then the same draft is
// prepared and saved together with the header values of lossEntry.
class LossLists : public LossTest {
 protected:
  // The values stand in the order kind, warehouse number and name, handler number and name, note;
  // the refusal test below blanks the handler or the warehouse in the same order.
  static LossEntry lossEntry(bool loss) { return {loss, kMain, "主仓库", "100001", "默认员工", "损坏"}; }
  // A call for the kind already held returns the same draft, so repeated calls in a test see the
  // same number and lines. A call for the other kind replaces it, and a reference kept from before
  // would then dangle.
  documents::DraftLines& lossDraft(bool loss) {
    if (!lossDraft_ || lossDraftKind_ != loss) {
      lossDraft_ = std::make_unique<documents::DraftLines>(lossKind(loss), kMe, QStringLiteral("2023-05-06"));
      lossDraftKind_ = loss;
    }
    return *lossDraft_;
  }
  void TearDown() override {
    // The draft is destroyed before the base fixture is torn down, because a member would
    // otherwise live on until the fixture object itself goes.
    lossDraft_.reset();
    LossTest::TearDown();
  }
  static int rowsOf(const Statement& st) { return books::select(st.sql, st.params).size(); }
  std::unique_ptr<documents::DraftLines> lossDraft_;
  // Has a meaning only while lossDraft_ holds a draft; after a reset the null check in lossDraft
  // decides first.
  bool lossDraftKind_ = true;
};

TEST_P(LossLists, PriceProposalsByCostMethod) {
  costMethod(0);
  receive("G1", 10, 2.5);
  EXPECT_DOUBLE_EQ(proposeLossLine(true, "G1", kMain).price, 2.5);
  EXPECT_DOUBLE_EQ(proposeLossLine(true, "G2", kMain).price, 0);  // no stock row
  costMethod(1);
  books::exec("update jxc_goods set g_jj=3.5 where g_sn='G2'");
  const QString oldest = receive("G1", 4, 5, kMain, "2023-05-01");
  receive("G1", 4, 6, kMain, "2023-05-03");
  EXPECT_DOUBLE_EQ(proposeLossLine(false, "G2", kMain).price, 3.5);
  const LossLine fifoLoss = proposeLossLine(true, "G1", kMain);
  EXPECT_EQ(fifoLoss.lotNumber, oldest);  // the oldest batch first
  EXPECT_DOUBLE_EQ(fifoLoss.price, 5);
  // Three receipts brought G1 in, but the first came before the change of cost method, and the
  // batch list offers just the two made after it.
  EXPECT_EQ(rowsOf(lossBatches("G1", kMain)), 2);
  // Quick add of a FIFO loss needs a batch with a unit left.
  QString refusal;
  quickLossLine(true, "G2", kMain, &refusal);
  EXPECT_EQ(refusal, "该商品批次可用数量小于报损数量，不能报损！");
  refusal.clear();
  // An overflow brings goods in and so takes from no batch; the same goods that were refused as a
  // loss pass.
  quickLossLine(false, "G2", kMain, &refusal);
  EXPECT_TRUE(refusal.isEmpty());
}

TEST_P(LossLists, LinesRoundTripAndRefuseZero) {
  costMethod(0);
  LossLine l{.goods = "G1", .qty = 2.5, .price = 3.3, .note = "碎了"};
  EXPECT_EQ(lossLineRefusal({.goods = "G1", .qty = 0}), "数量不能为0或负数，重新输入！");
  EXPECT_TRUE(lossLineRefusal(l).isEmpty());
  const qlonglong id = addLossLine(lossDraft(true), true, l);
  books::Rows r = books::select("select bs_sl,bs_zje,bs_note,a_name from jxc_bssp where id=?", {id});
  ASSERT_EQ(r.size(), 1);
  EXPECT_DOUBLE_EQ(r.num(0, 0), 2.5);
  EXPECT_DOUBLE_EQ(r.num(0, 1), 8.25);
  EXPECT_EQ(r.str(0, 2), "碎了");
  const Statement entry = entryLossLines(true, lossDraft(true).number(), kMe);
  books::Rows shown = books::select(entry.sql, entry.params);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_DOUBLE_EQ(shown.num(0, "sl"), 2.5);
  l.qty = 4;
  // The last argument is false for a line of the operator's own draft and true further down for a
  // line of a stored pending document. The amount follows the new quantity: 4 * 3.3 = 13.2.
  rewriteLossLine(lossDraft(true).number(), id, l, false);
  EXPECT_DOUBLE_EQ(num("select bs_zje from jxc_bssp where id=?", {id}), 13.2);
  // The picker's staged lines are copied in their order and the staging empties; an
  // overflow line names no batch; amounts are rounded to the total's decimals.
  stageLossLine({.goods = "G2", .qty = 1, .price = 4, .lotNumber = "X", .lotKey = 9});
  stageLossLine({.goods = "G1", .qty = 3, .price = 0.333});
  std::vector<qlonglong> ids;
  EXPECT_EQ(stagedLossLines(&ids).size(), 2u);
  // Asking for the overflow draft drops the loss draft used above. With a draft and an empty
  // number the staged lines go to the draft; the later call with no draft and a number sends them
  // to that stored document.
  copyStagedLossLines(false, &lossDraft(false), {});
  EXPECT_TRUE(stagedLossLines().empty());
  // 3 * 0.333 = 0.999, which is stored as 1 once rounded to two decimals.
  EXPECT_DOUBLE_EQ(num("select by_zje from jxc_bysp where gl_djh=? and g_sn='G1'", {lossDraft(false).number()}), 1);
  books::Rows picked = books::select("select g_sn,gl_djh2,idck from jxc_bysp where gl_djh=? order by id",
                                     {lossDraft(false).number()});
  ASSERT_EQ(picked.size(), 2);
  EXPECT_EQ(picked.str(0, 0), "G2");
  EXPECT_EQ(picked.str(0, 1), "");
  EXPECT_EQ(picked.str(1, 0), "G1");
  // A line changed on or added to another operator's pending document stays the document's.
  const QString pending = storeLossDoc(true, {{"G1", 1, 2}}, kMain, "2023-05-06 09:30", "", "100001", "别人");
  const qlonglong pid = books::scalar("select id from jxc_bssp where gl_djh=?", {pending}).toLongLong();
  rewriteLossLine(pending, pid, {.goods = "G1", .qty = 3, .price = 2}, true);
  EXPECT_EQ(text("select a_name from jxc_bssp where id=?", {pid}), "别人");
  stageLossLine({.goods = "G2", .qty = 1, .price = 4, .lotNumber = "CJX", .lotKey = 7});
  copyStagedLossLines(true, nullptr, pending);
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=? and a_name=?", {pending, "别人"}), 2);
  EXPECT_EQ(text("select gl_djh2 from jxc_bssp where gl_djh=? and g_sn='G2'", {pending}), "CJX");
}

TEST_P(LossLists, SavingChecksOrLeavesPendingByKind) {
  costMethod(0);
  receive("G1", 10, 8);
  for (bool loss : {true, false}) {
    for (int checks : {0, 1}) {
      SCOPED_TRACE(testing::Message() << loss << checks);
      // With cs_shdj at 1 the save also checks the document; at 0 it leaves it pending. The loop
      // value doubles as the status expected in the header.
      setSetting("cs_shdj", checks);
      addLossLine(lossDraft(loss), loss, {.goods = "G1", .qty = 2, .price = 8});
      const docs::Prepared p = prepareLossSave(lossDraft(loss), lossEntry(loss));
      ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
      EXPECT_TRUE(p.questions.last().startsWith(checks ? "单据保存后将直接审核" : "单据保存后处于“未审核”状态"));
      const documents::SaveResult r = runLossSave(lossDraft(loss), lossEntry(loss));
      EXPECT_EQ(r.status, checks ? SaveStatus::Checked : SaveStatus::Saved) << r.message.toStdString();
      EXPECT_TRUE(r.number.startsWith(loss ? "BS" : "BY"));
      const docs::DocumentKind& k = lossKind(loss);
      // The draft was given only a day, while the stored date also carries a time of day.
      EXPECT_EQ(text("select " + k.date() + " from " + k.header() + " where gl_djh=?", {r.number}), "2023-05-06 10:00");
      EXPECT_EQ(count("select count(*) from " + k.header() + " where gl_djh=? and " + k.status() + "=?",
                      {r.number, checks}),
                1);
      if (!checks) {
        EXPECT_EQ(lastLog(), QString(loss ? "增加未审核商品报损单" : "增加未审核商品报溢单") + r.number + "，共1种商品");
      }
      // Dropped so that the next round starts from a new draft instead of the one just saved.
      lossDraft_.reset();
    }
  }
  // The two checked documents cancel out, 10 - 2 + 2 = 10, and the two left pending move nothing.
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 10);
}

// A save that checks saves the header first; the loss's shortage is the check's: refused
// without negative stock, asked with it, and either way the document stays pending until a
// "是" checks it.
TEST_P(LossLists, SaveRefusalsAndTheLossShortage) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    costMethod(method);
    setSetting("cs_shdj", 1);
    // With cs_kc at 0 stock may not go below zero. No receipt in this test brings G2 in, so a loss
    // of 5 is short.
    setSetting("cs_kc", 0);
    EXPECT_EQ(prepareLossSave(lossDraft(true), lossEntry(true)).refusal, "请选择商品！");
    addLossLine(lossDraft(true), true, {.goods = "G2", .qty = 5, .price = 4});
    EXPECT_EQ(prepareLossSave(lossDraft(true), {true, kMain, "主仓库", "", "", ""}).refusal, "请选择经办人！");
    EXPECT_EQ(prepareLossSave(lossDraft(true), {true, "", "", "100001", "默认员工", ""}).refusal, "请选择仓库！");
    // Only the save question comes before the save.
    docs::Prepared p = prepareLossSave(lossDraft(true), lossEntry(true));
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    EXPECT_EQ(p.questions.size(), 1);
    EXPECT_TRUE(p.questions.first().startsWith("单据保存后将直接审核"));
    documents::SaveResult r = runLossSave(lossDraft(true), lossEntry(true));
    // The refusal comes after the document is stored, so the result still carries a number, under
    // which the header is pending and the ledger holds no row.
    EXPECT_EQ(r.status, SaveStatus::CheckRefused);
    EXPECT_TRUE(r.message.contains("G2")) << r.message.toStdString();
    EXPECT_EQ(count("select count(*) from jxc_bsd where gl_djh=? and bs_status=0", {r.number}), 1);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {r.number}), 0);
    lossDraft_.reset();

    // Negative stock allowed: saved, and the check asks; "否" leaves it pending, "是" checks it.
    setSetting("cs_kc", 1);
    addLossLine(lossDraft(true), true, {.goods = "G2", .qty = 5, .price = 4});
    EXPECT_EQ(prepareLossSave(lossDraft(true), lossEntry(true)).questions.size(), 1);
    r = runLossSave(lossDraft(true), lossEntry(true));
    EXPECT_EQ(r.status, SaveStatus::CheckAsks);
    // The result says only that the check has a question; its text comes from prepareCheck on the
    // stored number.
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(count("select count(*) from jxc_bsd where gl_djh=? and bs_status=0", {r.number}), 1);
    const docs::Prepared check = docs::prepareCheck(lossKind(true), r.number);
    ASSERT_EQ(check.questions.size(), 1);
    EXPECT_TRUE(check.questions.first().contains("G2"));
    // Answers with nothing accepted count as a no, so the status may be anything but Posted.
    EXPECT_NE(docs::runCheck(lossKind(true), r.number, {}).status, docs::ActionResult::Status::Posted);  // "否"
    EXPECT_EQ(count("select count(*) from jxc_bsd where gl_djh=? and bs_status=0", {r.number}), 1);
    docs::Answers yes;
    yes.accepted = check.questions;
    EXPECT_EQ(docs::runCheck(lossKind(true), r.number, yes).status, docs::ActionResult::Status::Posted);
    EXPECT_EQ(count("select count(*) from jxc_bsd where gl_djh=? and bs_status=1", {r.number}), 1);
    lossDraft_.reset();
    books::exec("delete from jxc_bsd");
    books::exec("delete from jxc_bssp");
  }
}

TEST_P(LossLists, TwoOperatorsOnOneNumberKeepTheirOwnLines) {
  costMethod(0);
  setSetting("cs_shdj", 0);
  addLossLine(lossDraft(false), false, {.goods = "G1", .qty = 1, .price = 2});
  const QString shown = lossDraft(false).number();
  // Puts another operator's line under the number this draft shows, so that two operators have
  // lines under one number.
  books::exec("insert into jxc_bysp (gl_djh,g_sn,a_name,by_sl,by_dj,by_zje) values (?,'G2','别人',1,4,4)", {shown});
  const documents::SaveResult r =
      runLossSave(lossDraft(false), lossEntry(false));
  EXPECT_NE(r.number, shown);
  // The save moves just the lines of its own operator to the new number; the other line stays
  // where it was.
  EXPECT_EQ(count("select count(*) from jxc_bysp where gl_djh=? and a_name=?", {r.number, kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_bysp where gl_djh=? and a_name='别人'", {shown}), 1);
}

TEST_P(LossLists, PendingListDeleteAndChangeOfDate) {
  costMethod(0);
  const QString a = storeLoss({{"G1", 1, 2}, {"G2", 1, 4}});
  const QString b = storeOverflow({{"G1", 1, 2}}, kMain, "2023-05-06 09:30", "找到");
  books::Rows pending = books::select(pendingLosses({}).sql, pendingLosses({}).params);
  ASSERT_EQ(pending.size(), 2);
  EXPECT_EQ(pending.str(0, "djlx"), "商品报损");
  EXPECT_EQ(pending.str(1, "djlx"), "商品报溢");
  const Statement byKey = pendingLosses("找到");
  EXPECT_EQ(rowsOf(byKey), 1);
  EXPECT_EQ(rowsOf(lossLinesOf(a)), 2);
  // The document being entered keeps its number and lines through another's change of date.
  addLossLine(lossDraft(true), true, {.goods = "G1", .qty = 1, .price = 2});
  const QString entering = lossDraft(true).number();
  // An empty new number means the document keeps its own, while date and note change. The time
  // becomes 10:00, where it was stored with 09:30.
  const QString moved = changePendingLossDate(a, {}, "2023-05-02", "改日期");
  EXPECT_EQ(moved, a);
  EXPECT_EQ(text("select bs_bsrq||'/'||bs_note from jxc_bsd where gl_djh=?", {a}), "2023-05-02 10:00/改日期");
  const QString renumbered = changePendingLossDate(a, "BS23050210001", "2023-05-02", "改日期");
  EXPECT_EQ(renumbered, "BS23050210001");
  // Both lines have to follow the header to the new number, or the document would lose them.
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=?", {renumbered}), 2);
  EXPECT_EQ(lossDraft(true).number(), entering);
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=? and a_name=?", {entering, kMe}), 1);
  // The last line takes the header with it.
  const qlonglong only = books::scalar("select id from jxc_bysp where gl_djh=?", {b}).toLongLong();
  EXPECT_TRUE(deletePendingLossLine(b, only).headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_byd where gl_djh=?", {b}), 0);
  EXPECT_TRUE(deletePendingLoss(renumbered));
  EXPECT_EQ(lastLog(), "删除商品报损单：" + renumbered);
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=?", {renumbered}), 0);
}

TEST_P(LossLists, QueryViewsFiltersAndTheStocktakeLoss) {
  costMethod(0);
  // Nothing is received in this test, so the losses can be checked only with negative stock
  // allowed.
  setSetting("cs_kc", 1);
  const QString plain = storeLoss({{"G1", 2, 3}}, kMain, "2023-05-06 23:10", "损坏");
  const QString counted = storeLoss({{"G1", 1, 3}}, kSecond, "2023-05-05 09:00", "盘点库存报损");
  // The overflow has the same note as the stocktake's loss, yet the summary of overflows lists it:
  // the note leaves out losses, not overflows.
  const QString over = storeOverflow({{"G2", 4, 1}}, kMain, "2023-05-04 09:00", "盘点库存报损");
  for (const QString& n : {plain, counted}) ASSERT_TRUE(checkLoss(n, true).posted());
  ASSERT_TRUE(checkOverflow(over).posted());
  // Empty filters restrict nothing; the steps below set one at a time and clear it again, so each
  // count comes from a single filter.
  LossQuery q{true, QDate(2023, 5, 1), QDate(2023, 5, 6), {}, {}, {}};
  EXPECT_EQ(rowsOf(checkedLosses(q)), 2);  // 23:10 on the last day is inside
  EXPECT_EQ(rowsOf(lossDetails(q)), 2);
  books::Rows sum = books::select(lossSummary(q).sql, lossSummary(q).params);
  ASSERT_EQ(sum.size(), 1);
  EXPECT_DOUBLE_EQ(sum.num(0, "sl"), 2);  // the stocktake's loss is left out of the summary only
  EXPECT_EQ(rowsOf(lossesOfGoods("G1", q)), 2);
  LossQuery overflows = q;
  overflows.loss = false;
  EXPECT_EQ(rowsOf(lossSummary(overflows)), 1);
  q.warehouse = kSecond;
  EXPECT_EQ(rowsOf(checkedLosses(q)), 1);
  q.warehouse.clear();
  q.handler = "999999";
  EXPECT_EQ(rowsOf(checkedLosses(q)), 0);
  q.handler.clear();
  // Matches the note of the first loss; the other's note holds 报损 but not 损坏.
  q.key = "损坏";
  EXPECT_EQ(rowsOf(checkedLosses(q)), 1);
  q.key = "%' or '1'='1";  // bound, wildcards literal
  EXPECT_EQ(rowsOf(checkedLosses(q)), 0);
  EXPECT_EQ(rowsOf(lossDetails(q)), 0);
  EXPECT_EQ(lossListPrintVariables(overflows, "汇总表").value("bTitle"), "商品报溢汇总表");
  const QHash<QString, QString> entry = entryLossPrintVariables("2023-05-06 10:00", lossEntry(false));
  EXPECT_EQ(entry.value("title"), "商品报溢单");
  EXPECT_EQ(entry.value("jhDate"), "2023-05-06");
  EXPECT_EQ(entry.value("ckName"), "主仓库");
  EXPECT_EQ(entry.value("uName"), "默认员工");
  EXPECT_EQ(entry.value("aName"), kMe);
}

VERINTO_ENGINES(LossLists);

}  // namespace loss_lists_tests
