// Sales returns without their screen: the whole return of a sale (taken over, marked, refused a
// second time, unmarked by the deletes), the FIFO pieces it gives back, the pending amounts and
// the query's three views.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "db/datamodule.h"
#include "returnfixture.h"
#include "support/failures.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using testing_support::text;

namespace {

class SalesReturns : public SalesReturnTest {};
VERINTO_ENGINES(SalesReturns);

books::Rows xtRows(const Statement& st) { return books::select(st.sql, st.params); }

const QString kReturnedTwice = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

// Lines and amounts taken over, the save marks the sale, every route refuses a second whole
// return, deleting the pending return clears the mark; a missing sale only leaves the number.
TEST_P(SalesReturns, WholeReturnMarksAndRefusesASecond) {
  receive(QStringLiteral("G1"), 20, 4);
  receive(QStringLiteral("G2"), 20, 5);
  const QString sale = checkedSale({{QStringLiteral("G1"), 3, 10}, {QStringLiteral("G2"), 2, 7}}, 30);

  const sales::WholeReturnSource w = sales::receiveWholeReturn(*returnDraft_, saleTarget(sale));
  ASSERT_TRUE(w.found);
  EXPECT_TRUE(w.refusal.isEmpty());
  EXPECT_EQ(w.customerSn, QStringLiteral("100001"));
  EXPECT_EQ(w.warehouseSn, QStringLiteral("100001"));
  EXPECT_DOUBLE_EQ(w.payable, 44);
  EXPECT_DOUBLE_EQ(w.paid, 30);
  const QString number = returnDraft_->number();
  const QString lines = QStringLiteral("select g_sn,th_sl,th_zje,gl_djh2,idck,id2 from jxc_xsthsp where gl_djh=? order by id");
  const books::Rows r = books::select(lines, {number});
  ASSERT_EQ(r.size(), 2);
  const books::Rows s = books::select(QStringLiteral("select g_sn,ls_sl,idck from jxc_lsxssp where gl_djh=? order by id"),
                                      {sale});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.str(i, 0), s.str(i, 0));
    EXPECT_DOUBLE_EQ(r.num(i, 1), s.num(i, 1));
    EXPECT_EQ(r.str(i, 3), sale);
    EXPECT_EQ(r.integer(i, 4), s.integer(i, 2));  // the key the sale's consumption rows carry
    EXPECT_EQ(r.integer(i, 5), 0);
  }
  EXPECT_DOUBLE_EQ(sales::entryReturnPayable(*returnDraft_), 44);

  const documents::SaveResult saved = saveReturn(44, 30, sale);
  EXPECT_DOUBLE_EQ(returnHeader("th_yfje", saved.number), -44);
  EXPECT_DOUBLE_EQ(returnHeader("th_sfje", saved.number), -30);
  EXPECT_DOUBLE_EQ(returnHeader("th_jsfs", saved.number), 1);
  EXPECT_DOUBLE_EQ(headerNum("ls_th", sale), 1);
  EXPECT_EQ(headerText("ls_fdmc", sale), saved.number);

  // Every route refuses the sale now.
  docs::DocTarget t;
  EXPECT_EQ(sales::wholeReturn(sale, &t), kReturnedTwice);
  EXPECT_EQ(sales::wholeReturnRefusal(sale), kReturnedTwice);
  documents::DraftLines second(salesReturn(), kMe, QStringLiteral("2023-05-06"));
  EXPECT_EQ(sales::receiveWholeReturn(second, saleTarget(sale)).refusal, kReturnedTwice);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {second.number()}), 0);
  // A save that took the sale over before the first was saved is refused and writes nothing.
  second.store([&](const QString& n) { returnLine(n, QStringLiteral("G1"), 1, 10); });
  const int headers = count(QStringLiteral("select count(*) from jxc_xsthd"));
  EXPECT_THROW(sales::runReturnSave(second, entry(10, 0), sale), CoreError);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthd")), headers);
  EXPECT_EQ(headerText("ls_fdmc", sale), saved.number);

  // Deleting the pending return clears the mark: the sale may be returned in full again.
  ASSERT_TRUE(sales::deletePendingReturn(saved.number));
  EXPECT_DOUBLE_EQ(headerNum("ls_th", sale), 0);
  EXPECT_EQ(headerText("ls_fdmc", sale), QString());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {saved.number}), 0);
  EXPECT_TRUE(sales::wholeReturn(sale, &t).isEmpty());
  EXPECT_EQ(t.kind, &salesReturn());

  // The last line deleted takes the header and the mark with it.
  documents::DraftLines third(salesReturn(), kMe, QStringLiteral("2023-05-06"));
  ASSERT_TRUE(sales::receiveWholeReturn(third, saleTarget(sale)).found);
  returnDraft_ = std::make_unique<documents::DraftLines>(third);
  const QString again = saveReturn(44, 30, sale).number;
  EXPECT_DOUBLE_EQ(headerNum("ls_th", sale), 1);
  const books::Rows ids = books::select(QStringLiteral("select id from jxc_xsthsp where gl_djh=? order by id"), {again});
  for (int i = 0; i < ids.size(); ++i) sales::deletePendingReturnLine(again, ids.integer(i, 0));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthd where gl_djh=?"), {again}), 0);
  EXPECT_DOUBLE_EQ(headerNum("ls_th", sale), 0);

  // A sale that no longer exists: nothing taken over, nothing said.
  documents::DraftLines fourth(salesReturn(), kMe, QStringLiteral("2023-05-06"));
  const sales::WholeReturnSource missing = sales::receiveWholeReturn(fourth, saleTarget(QStringLiteral("XS23050699999")));
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.refusal.isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {fourth.number()}), 0);
  expectBooksHold();
}

// FIFO: a sale line that drew on two layers is taken over with the key its two consumption
// pieces carry, so the posting can find both.
TEST_P(SalesReturns, FifoWholeReturnNamesBothPieces) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 5, 4);
  receive(QStringLiteral("G1"), 5, 6);
  const QString saleNo = checkedSale({{QStringLiteral("G1"), 8, 10}});
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cklist where gl_djh=?"), {saleNo}), 2);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh=?"), {saleNo}), 38);
  ASSERT_TRUE(sales::receiveWholeReturn(*returnDraft_, saleTarget(saleNo)).found);
  const books::Rows line = books::select(QStringLiteral("select idck,gl_djh2,th_zsl from jxc_xsthsp where gl_djh=?"),
                                         {returnDraft_->number()});
  ASSERT_EQ(line.size(), 1);
  EXPECT_NE(line.integer(0, 0), 0);
  EXPECT_EQ(line.str(0, 1), saleNo);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(gl_sl) from jxc_cklist where gl_djh=? and ckid=?"),
                       {saleNo, line.integer(0, 0)}),
                   line.num(0, 2));
  expectBooksHold();
}

// FIFO: the posting gives both pieces back, the return costs what the sale cost, and the books
// hold after sale, return and their cancels.  Runs once the posting matches every piece of the
// linked sale line (the return lines' core change); until then the posting looks for one piece.
TEST_P(SalesReturns, FifoWholeReturnGivesBackBothPieces) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 5, 4);
  receive(QStringLiteral("G1"), 5, 6);
  const QString saleNo = checkedSale({{QStringLiteral("G1"), 8, 10}});
  ASSERT_TRUE(sales::receiveWholeReturn(*returnDraft_, saleTarget(saleNo)).found);
  const QString number = saveReturn(80, 0, saleNo).number;
  const docs::ActionResult checked = docs::runCheck(salesReturn(), number, {});
  ASSERT_TRUE(checked.posted()) << checked.message.toStdString();
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(gl_sysl) from jxc_cklist where gl_djh=?"), {saleNo}), 0);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select th_zcb from jxc_xsthsp where gl_djh=?"), {number}), 38);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(kc_zsl) from jxc_kcsp where g_sn='G1'")), 10);
  expectBooksHold();
  const docs::ActionResult cancelled =
      docs::runCancel(salesReturn(), number, {docs::prepareCancel(salesReturn(), number).questions});
  ASSERT_EQ(cancelled.status, docs::ActionResult::Status::Cancelled) << cancelled.message.toStdString();
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(gl_sysl) from jxc_cklist where gl_djh=?"), {saleNo}), 8);
  expectBooksHold();
  ASSERT_TRUE(sales::deletePendingReturn(number));
  ASSERT_EQ(docs::runCancel(DeliveryTest::sale(), saleNo, {docs::prepareCancel(DeliveryTest::sale(), saleNo).questions})
                .status,
            docs::ActionResult::Status::Cancelled);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(kc_zsl) from jxc_kcsp where g_sn='G1'")), 10);
  expectBooksHold();
}

// Saving (and checking at once) is one transaction: a failure at any statement leaves no header,
// the sale unmarked, nothing posted and the lines under the draft's number.
TEST_P(SalesReturns, SaveAndCheckAreOneTransaction) {
  setSetting(QStringLiteral("cs_shdj"), 1);
  receive(QStringLiteral("G1"), 20, 4);
  const QString first = checkedSale({{QStringLiteral("G1"), 2, 10}});
  ASSERT_TRUE(sales::receiveWholeReturn(*returnDraft_, saleTarget(first)).found);
  documents::SaveResult saved;
  // The save's own statements (its prepare reads the settings' stamp besides).
  ASSERT_TRUE(sales::prepareReturnSave(*returnDraft_, entry(20, 20)).refusal.isEmpty());
  const int statements =
      testing_support::statementsOf([&] { saved = sales::runReturnSave(*returnDraft_, entry(20, 20), first); });
  ASSERT_EQ(saved.status, documents::SaveResult::Status::Checked) << saved.message.toStdString();
  ASSERT_GT(statements, 10);  // header, mark, check and posting

  const QString second = checkedSale({{QStringLiteral("G1"), 3, 10}});
  returnDraft_ = std::make_unique<documents::DraftLines>(salesReturn(), kMe, QStringLiteral("2023-05-06"));
  ASSERT_TRUE(sales::receiveWholeReturn(*returnDraft_, saleTarget(second)).found);
  const testing_support::FailingAction save{
      .action = [&] { sales::runReturnSave(*returnDraft_, entry(30, 30), second); },
      .watched =
          [&] {
            const QString number = returnDraft_->number();
            return testing_support::View{
                {"number", number},
                {"headers", text(QStringLiteral("select count(*) from jxc_xsthd where gl_djh=?"), {number})},
                {"lines", text(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {number})},
                {"the sale's return mark", QString::number(headerNum("ls_th", second))},
                {"ledger rows", text(QStringLiteral("select count(*) from jxc_goodslist"))},
            };
          },
  };
  // No header, the line under the draft's number, the sale unmarked.
  const testing_support::View start = save.watched();
  ASSERT_EQ(start.value("headers"), "0");
  ASSERT_EQ(start.value("lines"), "1");
  ASSERT_EQ(start.value("the sale's return mark"), "0");
  ASSERT_NO_FATAL_FAILURE(testing_support::expectFailureAtStatements(save, statements));
  EXPECT_EQ(sales::runReturnSave(*returnDraft_, entry(30, 30), second).status,
            documents::SaveResult::Status::Checked);
  EXPECT_DOUBLE_EQ(headerNum("ls_th", second), 1);
  expectBooksHold();
}

// A pending return's amounts follow its lines, the balancing goods included, where the paid
// amount followed the total; with the paid amount starting at 0 (cs_xsje on) and the rest left
// to the ledger, only the amount due is rewritten.
TEST_P(SalesReturns, PendingAmountsCountTheBalancingGoods) {
  for (int startsAtZero : {0, 1}) {
    setSetting(QStringLiteral("cs_xsje"), startsAtZero);
    documents::DraftLines d(salesReturn(), kMe, QStringLiteral("2023-05-06"));
    d.store([](const QString& n) {
      returnLine(n, QStringLiteral("G1"), 2, 10);
      returnLine(n, QStringLiteral("G2"), 1, 30);
      returnLine(n, books::kBalancingGoods, 1, -5);
    });
    returnDraft_ = std::make_unique<documents::DraftLines>(d);
    EXPECT_DOUBLE_EQ(sales::entryReturnPayable(*returnDraft_), 50);  // the entry never counts it
    const double paid = startsAtZero ? 12 : 45;  // typed, or the total with the balancing goods
    const QString number = saveReturn(50, paid).number;
    EXPECT_DOUBLE_EQ(returnHeader("th_sfje", number), -paid);
    const qlonglong g2 = count(QStringLiteral("select id from jxc_xsthsp where gl_djh=? and g_sn='G2'"), {number});
    const documents::LineDeletion del = sales::deletePendingReturnLine(number, g2);
    EXPECT_TRUE(del.lineDeleted);
    EXPECT_FALSE(del.headerDeleted);
    EXPECT_DOUBLE_EQ(returnHeader("th_yfje", number), -15);
    EXPECT_DOUBLE_EQ(returnHeader("th_sfje", number), startsAtZero ? -12 : -15);
    dm().execSql(QStringLiteral("update jxc_xsthsp set th_zje=40 where gl_djh=? and g_sn='G1'"), {number});
    sales::updatePendingReturnAmounts(number);
    EXPECT_DOUBLE_EQ(returnHeader("th_yfje", number), -35);
    EXPECT_DOUBLE_EQ(returnHeader("th_sfje", number), startsAtZero ? -12 : -35);
  }
}

// "全部客户" and "当前客户" in the customer box stand for every customer: the pending
// deliveries and the pending returns of each are listed, a typed name lists its own.
TEST_P(SalesReturns, ThePendingListsTakeTheCaptionsForEveryCustomer) {
  testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("乙方客户"));
  QStringList sales, returns;
  for (const char* customer : {"100001", "100002"}) {
    testing_support::DocHeader h;
    h.partner = QString::fromLatin1(customer);
    sales << testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
    returns << testing_support::storeSalesReturn(h, {{QStringLiteral("G1"), 1, 10}});
  }
  // Saved as the delivery screen saves them: no order delivery yet.
  dm().execSql(QStringLiteral("update jxc_lsxsd set ls_dhbz=0"));
  const auto numbers = [](const Statement& st) {
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, QStringLiteral("gl_djh"));
    out.sort();
    return out;
  };
  sales.sort();
  returns.sort();
  for (const QString& caption : {QStringLiteral("全部客户"), QStringLiteral("当前客户")}) {
    SCOPED_TRACE(caption.toStdString());
    EXPECT_EQ(numbers(sales::pendingDeliveries({.customer = caption})), sales);
    EXPECT_EQ(numbers(sales::pendingReturns({.customer = caption})), returns);
  }
  EXPECT_EQ(numbers(sales::pendingDeliveries({.customer = QStringLiteral("乙方")})), QStringList{sales.at(1)});
}

// The query: documents as stored (negative), the summary with the ledger's sign, the line list
// positive; typed keys are bound; "所有时间" reaches every checked return.
TEST_P(SalesReturns, QueryViewsSignsAndBinding) {
  receive(QStringLiteral("G1"), 20, 4);
  returnDraft_->store([](const QString& n) { returnLine(n, QStringLiteral("G1"), 2, 10); });
  const QString number = saveReturn(20, 20).number;
  ASSERT_TRUE(docs::runCheck(salesReturn(), number, {}).posted());
  const documents::DateRange month{QDate(2023, 5, 1), QDate(2023, 5, 31)};
  struct Case {
    sales::DeliveryView view;
    const char* column;
    double value;
  };
  const std::vector<Case> cases = {{sales::DeliveryView::Documents, "yfje", -20},
                                   {sales::DeliveryView::Documents, "sfje", -20},
                                   {sales::DeliveryView::Summary, "sl", -2},
                                   {sales::DeliveryView::Summary, "zje", -20},
                                   {sales::DeliveryView::Detail, "sl", 2},
                                   {sales::DeliveryView::Detail, "zje", 20}};
  for (const Case& c : cases) {
    const books::Rows r = xtRows(sales::returnQuery({c.view, month, {}}));
    ASSERT_EQ(r.size(), 1) << c.column;
    EXPECT_DOUBLE_EQ(r.num(0, QString::fromLatin1(c.column)), c.value) << c.column;
  }
  EXPECT_EQ(xtRows(sales::returnLedgerRows(number)).size(), 1);
  EXPECT_EQ(xtRows(sales::goodsReturnRows(QStringLiteral("G1"), {sales::DeliveryView::Summary, month, {}}))
                .size(),
            1);
  // Typed text is bound and taken literally.
  for (const QString& key : {QStringLiteral("x'y"), QStringLiteral("%"), QStringLiteral("_")})
    for (sales::DeliveryView v : {sales::DeliveryView::Documents, sales::DeliveryView::Summary, sales::DeliveryView::Detail})
      EXPECT_EQ(xtRows(sales::returnQuery({v, month, key})).size(), 0) << key.toStdString();
  EXPECT_EQ(xtRows(sales::returnQuery({sales::DeliveryView::Detail, month, number})).size(), 1);
  // Another month sees nothing; every time sees it.
  EXPECT_EQ(xtRows(sales::returnQuery({sales::DeliveryView::Documents,
                                                      {QDate(2023, 6, 1), QDate(2023, 6, 30)}, {}}))
                .size(),
            0);
  EXPECT_EQ(xtRows(sales::returnQuery({sales::DeliveryView::Documents,
                                                      {QDate(2000, 1, 1), QDate(9999, 12, 31)}, {}}))
                .size(),
            1);
  // The pending list is empty now; its statement binds too.
  EXPECT_EQ(xtRows(sales::pendingReturns({QStringLiteral("x'y"), {}, false})).size(), 0);
}

}  // namespace
