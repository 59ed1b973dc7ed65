// Saving a delivery being entered: the header it writes, the number re-checks, the settled
// difference, and the one transaction.
#include <gtest/gtest.h>

#include "core/oplog.h"
#include "sales/linearithmetic.h"
#include "deliveryfixture.h"
#include "support/failures.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using SaveStatus = documents::SaveResult::Status;

namespace {

class DeliverySave : public DeliveryTest {};
VERINTO_ENGINES(DeliverySave);

TEST_P(DeliverySave, Refusals) {
  documents::TradeEntry e = entry(100, 100);
  EXPECT_EQ(sales::prepareDeliverySave(*draft_, e).refusal, QStringLiteral("单据中没有业务发生，不能保存！"));
  addLine();
  e.partnerText = QStringLiteral("  ");
  EXPECT_EQ(sales::prepareDeliverySave(*draft_, e).refusal, QStringLiteral("请选择客户！"));
  e = entry(100, 100);
  e.handlerText.clear();
  e.handlerSn.clear();
  EXPECT_EQ(sales::prepareDeliverySave(*draft_, e).refusal, QStringLiteral("请选择经办人！"));
  e = entry(100, 100);
  e.warehouseText.clear();
  EXPECT_EQ(sales::prepareDeliverySave(*draft_, e).refusal, QStringLiteral("请选择仓库！"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
}

// Receivable and received as the header stores them, by settlement mode and the balancing
// setting; the difference is settled either way.
TEST_P(DeliverySave, HeaderBySettlementAndBalancing) {
  struct Case {
    int settlement;
    int balancingGoods;  // cs_xsjgts
    double yfje, sfje;
    int balancingLines;
    double linesTotal;
  };
  const std::vector<Case> cases = {{0, 1, 100, 90, 1, 90}, {0, 0, 90, 90, 0, 90},
                                   {1, 1, 100, 90, 0, 100}, {1, 0, 100, 90, 0, 100}};
  for (const Case& c : cases) {
    setSetting(QStringLiteral("cs_xsjgts"), c.balancingGoods);
    draft_ = std::make_unique<documents::DraftLines>(sale(), kMe, QStringLiteral("2023-05-06"));
    addLine(QStringLiteral("G1"), 10, 10);
    const documents::SaveResult r = save(entry(100, 90, c.settlement));
    ASSERT_EQ(r.status, SaveStatus::Saved);
    const QString n = r.number;
    EXPECT_DOUBLE_EQ(headerNum("ls_yfje", n), c.yfje) << c.settlement << c.balancingGoods;
    EXPECT_DOUBLE_EQ(headerNum("ls_sfje", n), c.sfje);
    EXPECT_DOUBLE_EQ(headerNum("ls_jsfs", n), c.settlement);
    EXPECT_EQ(headerText("ls_xsrq", n), QStringLiteral("2023-05-06 10:00"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and g_sn=?"), {n, books::kBalancingGoods}),
              c.balancingLines);
    EXPECT_NEAR(num(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=?"), {n}), c.linesTotal, 1e-8);
  }
}

TEST_P(DeliverySave, FreightPayer) {
  struct Case {
    double freight, packing;
    bool wePay;
    const char* stored;
  };
  const std::vector<Case> cases = {{0, 0, true, ""}, {5, 0, true, "我方付运费"}, {0, 3, false, "对方付运费"}};
  for (const Case& c : cases) {
    draft_ = std::make_unique<documents::DraftLines>(sale(), kMe, QStringLiteral("2023-05-06"));
    addLine();
    documents::TradeEntry e = entry(100, 100);
    e.freight = c.freight;
    e.packing = c.packing;
    e.wePayFreight = c.wePay;
    e.discount = 0.95;
    const QString n = save(e).number;
    EXPECT_EQ(headerText("ls_yffs", n), QString::fromUtf8(c.stored));
    EXPECT_DOUBLE_EQ(headerNum("ls_yf", n), c.freight);
    EXPECT_DOUBLE_EQ(headerNum("ls_dzl", n), 0.95);
    EXPECT_EQ(headerText("ht_sn", n), QString());
  }
  EXPECT_TRUE(testing_support::text(QStringLiteral("select log_note from jxc_log order by id desc limit 1"))
                  .startsWith(QStringLiteral("增加未审核销售单XS230506")));
}

// A header saved meanwhile under the shown number: the delivery takes the next free number and
// all its lines move with it.
TEST_P(DeliverySave, NumberSavedMeanwhileMovesTheLines) {
  addLine(QStringLiteral("G1"), 1, 10);
  addLine(QStringLiteral("G2"), 2, 4);
  const QString shown = draft_->number();
  testing_support::DocHeader other;
  other.number = shown;
  other.enteredBy = QStringLiteral("别人");
  testing_support::DocLine theirs(QStringLiteral("G1"), 1, 10);
  theirs.enteredBy = other.enteredBy;
  testing_support::storeSale(other, {theirs});
  const documents::SaveResult r = save(entry(18, 18));
  EXPECT_NE(r.number, shown);
  EXPECT_EQ(draft_->number(), r.number);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and a_name=?"), {r.number, kMe}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and a_name=?"), {shown, kMe}), 0);
}

// Two operators shown the same number: each header's receivable is his own lines only.
TEST_P(DeliverySave, TwoOperatorsRightReceivables) {
  documents::DraftLines theirs(sale(), QStringLiteral("别人"), QStringLiteral("2023-05-06"));
  ASSERT_EQ(theirs.number(), draft_->number());
  addLine(QStringLiteral("G1"), 2, 10);
  theirs.store([&](const QString& n) { saleLine(n, QStringLiteral("别人"), QStringLiteral("G2"), 5, 4); });
  EXPECT_DOUBLE_EQ(sales::entryReceivable(*draft_), 20);
  EXPECT_DOUBLE_EQ(sales::entryReceivable(theirs), 20);
  const QString mine = save(entry(sales::entryReceivable(*draft_), 20)).number;
  const documents::TradeEntry e = entry(sales::entryReceivable(theirs), 0);
  const QString other = sales::runDeliverySave(theirs, e, sales::prepareDeliverySave(theirs, e).questions).number;
  EXPECT_NE(mine, other);
  EXPECT_DOUBLE_EQ(headerNum("ls_yfje", mine), 20);
  EXPECT_DOUBLE_EQ(headerNum("ls_yfje", other), 20);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {mine}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {other}), 1);
}

// A failure anywhere in the save (the header, the settled difference, the log) leaves no
// header and the lines where they were.
TEST_P(DeliverySave, InjectedFailureLeavesNoHeader) {
  setSetting(QStringLiteral("cs_xsjgts"), 1);
  addLine(QStringLiteral("G1"), 10, 10);
  const QString shown = draft_->number();
  const documents::TradeEntry e = entry(100, 90, 0);
  const QStringList questions = sales::prepareDeliverySave(*draft_, e).questions;
  // No header, the one line under the number shown, and that number.
  const testing_support::View unsaved{{QStringLiteral("headers"), QStringLiteral("0")},
                                      {QStringLiteral("lines"), QStringLiteral("1")},
                                      {QStringLiteral("number"), shown}};
  const auto watched = [&] {
    return testing_support::View{
        {QStringLiteral("headers"), QString::number(count(QStringLiteral("select count(*) from jxc_lsxsd")))},
        {QStringLiteral("lines"),
         QString::number(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {shown}))},
        {QStringLiteral("number"), draft_->number()}};
  };
  ASSERT_EQ(watched(), unsaved);
  ASSERT_NO_FATAL_FAILURE(testing_support::expectFailureOnEachTable(
      {.action = [&] { sales::runDeliverySave(*draft_, e, questions); },
       .watched = watched,
       .raises = testing_support::Raises::Anything},
      {QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_log")}));
  EXPECT_EQ(save(e).status, SaveStatus::Saved);
}

// Saving means checking (cs_shdj): the save's stock and prepayment answers carry into the
// check, which posts in the same transaction.
TEST_P(DeliverySave, SaveIsCheck) {
  setSetting(QStringLiteral("cs_shdj"), 1);
  setSetting(QStringLiteral("cs_cs001"), 1);
  receive(QStringLiteral("G1"), 1, 4);
  addLine(QStringLiteral("G1"), 3, 10);  // short by 2: the shortage question
  const documents::TradeEntry e = entry(30, 0, 1);
  const sales::DeliverySavePrepared p = sales::prepareDeliverySave(*draft_, e);
  ASSERT_EQ(p.questions.size(), 3);
  EXPECT_TRUE(p.questions.at(0).contains(QStringLiteral("销售将会出现负库存")));
  EXPECT_TRUE(p.questions.at(1).startsWith(QStringLiteral("该客户当前的预付款余额为：0，")));
  EXPECT_TRUE(p.questions.at(2).startsWith(QStringLiteral("单据保存后将直接审核")));
  const documents::SaveResult r = sales::runDeliverySave(*draft_, e, p.questions);
  EXPECT_EQ(r.status, SaveStatus::Checked) << r.message.toStdString();
  EXPECT_DOUBLE_EQ(headerNum("ls_status", r.number), 1);
  expectBooksHold();

  // Negative stock not allowed: the save is refused with the shortage.
  setSetting(QStringLiteral("cs_kc"), 0);
  addLine(QStringLiteral("G2"), 1, 4);
  EXPECT_TRUE(sales::prepareDeliverySave(*draft_, entry(4, 4)).refusal.endsWith(QStringLiteral("”：不能销售！")));
}

// A shortage the operator accepted for a goods while entering the delivery (its line editor's
// stock or batch question answered Yes) is not asked again at the save when every goods the
// save finds short was accepted so; it still goes with the answers, so the check does not ask
// it either.  Under both costing methods, goods of each case's own: A (1 in stock) sold 3, B
// (5 in stock) sold 4 or 6.
TEST_P(DeliverySave, AShortageAcceptedWhileEnteringIsNotAskedAgain) {
  setSetting(QStringLiteral("cs_shdj"), 1);
  struct Case {
    const char* name;
    double b;
    const char* accepted;  // the goods accepted, of "AB"
    bool asked;
  };
  const std::vector<Case> cases = {
      {"nothing accepted", 4, "", true},
      {"the short goods accepted", 4, "A", false},
      {"another goods accepted", 4, "B", true},
      {"one of two short goods accepted", 6, "A", true},
      {"both short goods accepted", 6, "AB", false},
  };
  int serial = 0;
  for (int fifo : {0, 1}) {
    setSetting(QStringLiteral("cs_cs032"), fifo);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fifo ? " under FIFO" : " under the moving average"));
      ++serial;
      const QString a = QStringLiteral("S%1A").arg(serial), b = QStringLiteral("S%1B").arg(serial);
      testing_support::addGoods(a, QStringLiteral("甲"), 4);
      testing_support::addGoods(b, QStringLiteral("乙"), 4);
      receive(a, 1, 4);
      receive(b, 5, 4);
      documents::DraftLines draft(sale(), kMe, QStringLiteral("2023-05-06"));
      draft.store([&](const QString& n) {
        saleLine(n, kMe, a, 3, 10);
        saleLine(n, kMe, b, c.b, 10);
      });
      for (const char* g = c.accepted; *g; ++g) draft.acceptShortage(*g == 'A' ? a : b);
      const documents::TradeEntry e = entry(10 * (3 + c.b), 10 * (3 + c.b), 0);
      const sales::DeliverySavePrepared p = sales::prepareDeliverySave(draft, e);
      ASSERT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
      const QString shortage = QStringLiteral("销售将会出现负库存");
      EXPECT_EQ((c.asked ? p.questions : p.answered).filter(shortage).size(), 1);
      EXPECT_EQ((c.asked ? p.answered : p.questions).filter(shortage).size(), 0);
      const documents::SaveResult r = sales::runDeliverySave(draft, e, p.accepted());
      EXPECT_EQ(r.status, SaveStatus::Checked) << r.message.toStdString();
      // The books of the case's goods (those of the other costing method's cases have no batches).
      const QStringList v = testing_support::booksViolations();
      EXPECT_TRUE(v.filter(a).isEmpty() && v.filter(b).isEmpty()) << v.join(QStringLiteral("\n")).toStdString();
    }
  }
}

// A shortage confirmed while entering the lines is kept with them: a delivery saved pending and
// checked later is not asked again while its goods are short by no more than was confirmed; it
// is asked where another document took stock meanwhile, or where nobody confirmed it.  A goods
// of each case's own, 10 in stock, sold 12; under both costing methods.
TEST_P(DeliverySave, AShortageConfirmedAtEntryIsNotAskedAtALaterCheck) {
  struct Case {
    const char* name;
    bool confirmed;
    double takenMeanwhile;  // sold and checked by another delivery before the check
    bool asked;
  };
  const std::vector<Case> cases = {
      {"confirmed", true, 0, false},
      {"confirmed, then 3 taken by another delivery", true, 3, true},
      {"entered without the question", false, 0, true},
  };
  int serial = 0;
  for (int fifo : {0, 1}) {
    setSetting(QStringLiteral("cs_cs032"), fifo);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fifo ? " under FIFO" : " under the moving average"));
      setSetting(QStringLiteral("cs_shdj"), 0);
      const QString g = QStringLiteral("Q%1").arg(++serial);
      testing_support::addGoods(g, QStringLiteral("丙"), 4);
      receive(g, 10, 4);
      documents::DraftLines draft(sale(), kMe, QStringLiteral("2023-05-06"));
      draft.store([&](const QString& n) { saleLine(n, kMe, g, 12, 10); });
      if (c.confirmed) draft.acceptShortage(g);
      const documents::TradeEntry e = entry(120, 120, 0);
      const sales::DeliverySavePrepared p = sales::prepareDeliverySave(draft, e);
      ASSERT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
      const documents::SaveResult r = sales::runDeliverySave(draft, e, p.accepted());
      ASSERT_EQ(r.status, SaveStatus::Saved) << r.message.toStdString();
      EXPECT_NEAR(num(QStringLiteral("select sum(ls_qrqk) from jxc_lsxssp where gl_djh=?"), {r.number}),
                  c.confirmed ? 2 : 0, 1e-8);
      if (c.takenMeanwhile > 0) {
        setSetting(QStringLiteral("cs_shdj"), 1);
        documents::DraftLines other(sale(), kMe, QStringLiteral("2023-05-06"));
        other.store([&](const QString& n) { saleLine(n, kMe, g, c.takenMeanwhile, 10); });
        const documents::TradeEntry oe = entry(10 * c.takenMeanwhile, 10 * c.takenMeanwhile, 0);
        const sales::DeliverySavePrepared op = sales::prepareDeliverySave(other, oe);
        EXPECT_EQ(sales::runDeliverySave(other, oe, op.accepted()).status, SaveStatus::Checked);
      }
      const docs::Prepared check = docs::prepareCheck(sale(), r.number);
      ASSERT_FALSE(check.refused()) << check.refusal.toStdString();
      EXPECT_EQ(check.questions.filter(QStringLiteral("销售将会出现负库存")).size(), c.asked ? 1 : 0)
          << check.questions.join(QStringLiteral("\n")).toStdString();
      EXPECT_EQ(docs::runCheck(sale(), r.number, {check.questions}).status, docs::ActionResult::Status::Posted);
      const QStringList v = testing_support::booksViolations();
      EXPECT_TRUE(v.filter(g).isEmpty()) << v.join(QStringLiteral("\n")).toStdString();
    }
  }
}

}  // namespace
