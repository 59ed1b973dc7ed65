/*
 * Runs the purchase order rules against a real database: an order is drafted, saved, checked,
 * received against, cancelled, voided and imported into receipts, and the stored rows are compared
 * with what each step should leave. Order headers are read from jxc_cgd and order lines from
 * jxc_cgsp; receipt lines are in jxc_jhsp and point back to the order by its number and line id.
 * Most tests begin with a draft in the inherited order_ or with an order that checkedOrder has
 * already checked. Settings are written before the call they influence, because the rules under
 * test branch on them.
 */
#include <gtest/gtest.h>

#include "core/doccheck.h"
#include "documents/excellines.h"
#include "orderfixture.h"
#include "purchasing/orderimport.h"
#include "purchasing/orderqueries.h"
#include "purchasing/receiptlines.h"

using purchasing::ImportQuantities;
using purchasing::OrderCheck;
using testing_support::count;
using testing_support::num;
using testing_support::text;

namespace {

// Adds to the order fixture what these tests share: a way to post a receipt against an order, a
// filter that shuts nothing out by date, and an empty receipt draft to import into.
class OrderRulesTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    // A skip or fatal failure in the base SetUp returns to this function instead of ending it, so
    // without this test the setting would be written to books that may not have been opened.
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting(QStringLiteral("cs_cs007"), 1);
  }
  // A receipt of `qty` of the order's G1 line, checked (the receipt's posting advances the order).
  static void receive(const QString& order, double qty) {
    // The receipt line is tied to the order in two places: the order line's id goes in before
    // storing, the order's number afterwards by SQL. Both must be there before the check, since
    // posting is what carries the quantity over to the order.
    testing_support::DocLine l(QStringLiteral("G1"), qty, 10);
    l.orderLine = lineIdOf(order);
    const QString receipt = testing_support::storePurchaseReceipt({}, {l});
    dm().execSql(QStringLiteral("update jxc_jhsp set gl_djh2=? where gl_djh=?"), {order, receipt});
    // A fatal assertion in a helper leaves the helper only; the calling test goes on, and its own
    // expectations on the received quantity then fail as well.
    ASSERT_TRUE(checkPurchaseReceipt(receipt).posted());
  }
  // The date range runs from 2000 to 9999, so an order missing from a result was left out for its
  // state and not for its date. Passing true for completed also lists orders received in full.
  static purchasing::OrderImportFilter everything(bool completed = false) {
    return {.range = {QDate(2000, 1, 1), QDate(9999, 12, 31)}, .warehouse = QStringLiteral("-1"), .showCompleted = completed};
  }
  // Each call makes a new draft of kind CJ for the test operator; lines imported into it are
  // stored under the draft's number() until they are saved or discarded.
  documents::DraftLines receiptDraft() { return {docs::kind("CJ"), QStringLiteral("测试员"), QStringLiteral("2023-05-06")}; }
};

// One entry of 100 due and 90 paid is saved under five combinations of settings, and the header
// and log are read back each time.
TEST_P(OrderRulesTest, SaveWritesTheHeaderByTheCheckAndSettlementSettings) {
  struct Case {
    const char* checkOnSave;
    int settlement;
    const char* spread;  // cs_xsjgts
    double payable, paid;
    int status;
  };
  // The stored payable falls to the 90 paid only where settlement and cs_xsjgts are both 0; with
  // either at 1 it stays 100. An empty check-on-save value ends in status 1, the same as "1", so
  // an unset setting means the order is checked at once.
  const Case cases[] = {{"", 0, "0", 90, 90, 1},  {"0", 0, "0", 90, 90, 0}, {"0", 1, "0", 100, 90, 0},
                        {"0", 0, "1", 100, 90, 0}, {"1", 1, "1", 100, 90, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.checkOnSave) + "/" + std::to_string(c.settlement) + "/" + c.spread);
    // A new draft for each case gives each save a number of its own, and the queries below that
    // filter on r.number see that case alone.
    order_ = freshOrder();
    addOrderLine();
    setCheckOnSave(c.checkOnSave);
    testing_support::setSetting(QStringLiteral("cs_xsjgts"), QString::fromLatin1(c.spread));
    setCheckOnSave(c.checkOnSave);
    const purchasing::OrderSaveResult r = purchasing::runOrderSave(*order_, entry(100, 90, c.settlement));
    EXPECT_EQ(r.checked, c.status == 1);
    EXPECT_NEAR(num(QStringLiteral("select j_yfje from jxc_cgd where gl_djh=?"), {r.number}), c.payable, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select j_sfje from jxc_cgd where gl_djh=?"), {r.number}), c.paid, 1e-8);
    EXPECT_EQ(text(QStringLiteral("select j_status from jxc_cgd where gl_djh=?"), {r.number}).toInt(), c.status);
    // The header keeps a time of day after the date, so comparing it with the bare date would
    // fail.
    EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_cgd where gl_djh=?"), {r.number}), QStringLiteral("2023-05-06 10:00"));
    // An order saved pending logs one line with its number and its count of goods, here 1. One
    // that is checked during the save must not log itself as unchecked, hence 0 for status 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note=?"),
                    {QString(QStringLiteral("增加未审核采购订单") + r.number + QStringLiteral("，共1种商品"))}),
              c.status == 1 ? 0 : 1);
    // No books effect.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {r.number}), 0);
  }
  // A draft without lines is refused at the preparation step, before anything is written.
  EXPECT_EQ(purchasing::prepareOrderSave(*freshOrder(), entry(0, 0)).refusal, QStringLiteral("单据中没有业务发生，不能保存！"));
  // With a line on the draft and check-on-save off, the preparation gives a question instead of a
  // refusal; the operator has to confirm that the order will stay pending.
  addOrderLine();
  setCheckOnSave("0");
  EXPECT_TRUE(purchasing::prepareOrderSave(*order_, entry(100, 100)).question.contains(QStringLiteral("待审核\r\n\r\n采购订单")));
}

// Two operators can hold the same number while their orders are pending. The check lets the
// checked order keep it and moves the other operator's header and lines away together.
TEST_P(OrderRulesTest, CheckPreparesTheLinesAndMovesAnotherOperatorsNamesakeToANewNumber) {
  addOrderLine(QStringLiteral("G1"), 10);
  setCheckOnSave("0");
  const QString number = purchasing::runOrderSave(*order_, entry(100, 100)).number;
  // Another operator saved a header and a line under the same number.
  dm().execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,a_name,j_status,j_qk) values "
                              "(?,'100001','100001','100001','2023-05-06 09:00','其他人',0,0)"),
               {number});
  orderLine(number, QStringLiteral("其他人"), QStringLiteral("G2"), 3, 4);
  // Counted after the save, which logs a line itself, so that a difference later on can come from
  // the check alone.
  const int logLines = count(QStringLiteral("select count(*) from jxc_log"));
  EXPECT_EQ(purchasing::checkOrder(number).status, OrderCheck::Status::Checked);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgd where gl_djh=?"), {number}), 1);
  EXPECT_EQ(text(QStringLiteral("select j_checker from jxc_cgd where gl_djh=?"), {number}), QStringLiteral("测试员"));
  EXPECT_EQ(text(QStringLiteral("select j_chkrq from jxc_cgd where gl_djh=?"), {number}), QStringLiteral("2023-05-06"));
  // Before the check a line may carry its own quantity in jh_rksl, as the scanned lines further
  // down do. From the check on the field counts what receipts have brought in, so it has to start
  // at 0. The count of 1 also shows that the other operator's line is gone from this number.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=? and jh_rksl=0 and jh_qxsl=0 and id2=id"), {number}), 1);
  // The other operator's order keeps its header and its line under a number of its own.
  const QString moved = text(QStringLiteral("select gl_djh from jxc_cgd where a_name='其他人'"));
  // The moved order gets another CD number, stays pending with status 0 and still owns its G2
  // line; being moved does not check it.
  EXPECT_NE(moved, number);
  EXPECT_TRUE(moved.startsWith(QStringLiteral("CD")));
  EXPECT_EQ(text(QStringLiteral("select j_status from jxc_cgd where gl_djh=?"), {moved}).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select g_sn from jxc_cgsp where gl_djh=?"), {moved}), QStringLiteral("G2"));
  // No ledger, stock or money rows, no log line.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logLines);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
  // A second check leaves the lines alone; a vanished order is reported, nothing written.
  dm().execSql(QStringLiteral("update jxc_cgsp set jh_rksl=1 where gl_djh=?"), {number});
  // Preparing the lines sets jh_rksl to 0, so the 1 written by hand survives only if the second
  // check leaves them untouched. Otherwise a repeated check would wipe out what had been received.
  EXPECT_EQ(purchasing::checkOrder(number).status, OrderCheck::Status::AlreadyChecked);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=? and jh_rksl=1"), {number}), 1);
  // Of the two numbers passed in, only the missing one yields a message; the order that is already
  // checked adds nothing to the list.
  const QStringList reports =
      documents::checkOrders(purchasing::purchaseOrderRules(), {QStringLiteral("CD23050699999"), number});
  EXPECT_EQ(reports, QStringList{QStringLiteral("单据CD23050699999已被删除，不能审核！")});
}

// An order of 10 is received as 4 and then 6. The line's jh_qxsl stays 0 while goods are
// outstanding and turns 1 when 4 + 6 reaches the ordered quantity.
TEST_P(OrderRulesTest, ReceiptsAdvanceTheOrderAndTheCancelIsRefusedOnceAnythingIsLinked) {
  const QString order = checkedOrder();
  receive(order, 4);
  EXPECT_NEAR(received(order), 4, 1e-8);
  EXPECT_EQ(text(QStringLiteral("select jh_qxsl from jxc_cgsp where gl_djh=?"), {order}).toDouble(), 0);
  // A part receipt is enough to block the cancel; the order need not be complete.
  EXPECT_EQ(documents::orderCancelRefusal(purchasing::purchaseOrderRules(), order), purchasing::kOrderReceived);
  receive(order, 6);
  EXPECT_NEAR(received(order), 10, 1e-8);
  EXPECT_EQ(text(QStringLiteral("select jh_qxsl from jxc_cgsp where gl_djh=?"), {order}).toDouble(), 1);
  // The refusal query above only reports. This calls the action itself, which must make the same
  // test, return the same message and leave the order at status 1.
  const docs::ActionResult r = documents::cancelOrderCheck(purchasing::purchaseOrderRules(), order);
  EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
  EXPECT_EQ(r.message, purchasing::kOrderReceived);
  EXPECT_EQ(text(QStringLiteral("select j_status from jxc_cgd where gl_djh=?"), {order}).toInt(), 1);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// The link counts from the moment a draft receipt holds a line of the order, before that receipt
// is saved or posted. Otherwise the order could go back to pending under a receipt that refers to
// it.
TEST_P(OrderRulesTest, AReceiptStillBeingEnteredAlsoRefusesTheCancel) {
  const QString order = checkedOrder();
  documents::DraftLines receipt = receiptDraft();
  ASSERT_EQ(purchasing::importWholeOrder(receipt, order, {}), 1);
  EXPECT_EQ(documents::cancelOrderCheck(purchasing::purchaseOrderRules(), order).status,
            docs::ActionResult::Status::Refused);
  // Discarding the draft removes its lines and with them the link, so the same cancel now goes
  // through.
  receipt.discard();
  EXPECT_EQ(documents::orderCancelRefusal(purchasing::purchaseOrderRules(), order), QString());
  EXPECT_TRUE(documents::cancelOrderCheck(purchasing::purchaseOrderRules(), order).cancelled());
  // The cancel takes back the checker and the check date along with the status. The coalesce
  // accepts null and an empty string alike.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgd where gl_djh=? and j_status=0 and coalesce(j_checker,'')='' "
                                  "and coalesce(j_chkrq,'')=''"),
                  {order}),
            1);
}

// Voiding hides an order from import and from the normal list but deletes nothing: the 4 already
// received stay on the line, and lifting the void makes the rest importable again.
TEST_P(OrderRulesTest, AVoidOrderKeepsItsQuantitiesAndLeavesEveryImportView) {
  const QString order = checkedOrder({{QStringLiteral("G1"), 10}, {QStringLiteral("G2"), 5}});
  receive(order, 4);
  ASSERT_FALSE(documents::isOrderVoid(purchasing::purchaseOrderRules(), order));
  EXPECT_EQ(documents::orderVoidQuestion(purchasing::purchaseOrderRules(), false),
            QStringLiteral("单据作废后不能继续导入到采购进货，确认吗？"));
  documents::setOrderVoid(purchasing::purchaseOrderRules(), order, true);
  EXPECT_TRUE(documents::isOrderVoid(purchasing::purchaseOrderRules(), order));
  EXPECT_NEAR(received(order), 4, 1e-8);
  // Both views are tried because the one that includes completed orders is the wider of the two
  // and could let a void order back in.
  for (bool completed : {false, true}) {
    EXPECT_FALSE(column(purchasing::importableOrders(everything(completed)), QStringLiteral("gl_djh")).contains(order));
    EXPECT_FALSE(column(purchasing::importableLines(everything(completed)), QStringLiteral("gl_djh")).contains(order));
  }
  documents::DraftLines receipt = receiptDraft();
  // Asking for the ordered quantity disregards what was received, so a result of 0 here can only
  // come from the void state and not from an empty remainder.
  EXPECT_EQ(purchasing::importWholeOrder(receipt, order, {.original = true}), 0);
  documents::OrderQuery q{.range = {QDate(2000, 1, 1), QDate(9999, 12, 31)}, .warehouse = QStringLiteral("-1")};
  EXPECT_FALSE(column(purchasing::orderQuery(q), QStringLiteral("gl_djh")).contains(order));
  q.showVoid = true;
  EXPECT_TRUE(column(purchasing::orderQuery(q), QStringLiteral("gl_djh")).contains(order));
  q.detail = true;
  // With detail on, the query gives one row for each order line instead of one for the order, here
  // G1 and G2.
  EXPECT_EQ(column(purchasing::orderQuery(q), QStringLiteral("dsl")).size(), 2);
  documents::setOrderVoid(purchasing::purchaseOrderRules(), order, false);
  EXPECT_TRUE(column(purchasing::importableOrders(everything()), QStringLiteral("gl_djh")).contains(order));
}

// The order has 10 boxes of 2 with 4 boxes received. By default the import takes 10 - 4 = 6 boxes,
// which is 12 in the base unit; with original set it takes the full 10 and 20.
TEST_P(OrderRulesTest, ImportTakesWhatIsStillOutstandingOrTheOrderedQuantity) {
  order_ = freshOrder();
  addOrderLine(QStringLiteral("G1"), 10, 10, 20);  // 10 boxes of 2
  setCheckOnSave("1");
  const QString order = purchasing::runOrderSave(*order_, entry(100, 100)).number;
  dm().execSql(QStringLiteral("update jxc_cgsp set jh_rksl=4 where gl_djh=?"), {order});
  struct Case {
    bool original;
    bool stockIn;  // cs_sprk
    double qty, baseQty, received;
  };
  // The last figure is jh_rksl on the new receipt line: the imported quantity while cs_sprk is 0,
  // and 0 when it is 1, since goods are then received by separate stock-in documents.
  for (const Case& c : {Case{false, false, 6, 12, 6}, Case{true, false, 10, 20, 10}, Case{false, true, 6, 12, 0}}) {
    SCOPED_TRACE(std::to_string(c.original) + std::to_string(c.stockIn));
    testing_support::setSetting(QStringLiteral("cs_sprk"), c.stockIn ? 1 : 0);
    documents::DraftLines receipt = receiptDraft();
    ASSERT_EQ(purchasing::importWholeOrder(receipt, order, {.original = c.original}), 1);
    const books::Rows r = books::select(QStringLiteral("select jh_sl,jh_zsl,jh_rksl,jh_zje,jh_je,gl_djh2,id3,jh_bz from jxc_jhsp "
                                                       "where gl_djh=?"),
                                        {receipt.number()});
    EXPECT_NEAR(r.num(0, 0), c.qty, 1e-8);
    EXPECT_NEAR(r.num(0, 1), c.baseQty, 1e-8);
    EXPECT_NEAR(r.num(0, 2), c.received, 1e-8);
    // The amounts are worked out again from the imported quantity at price 10, so 6 boxes give 60
    // and not the order line's 100.
    EXPECT_NEAR(r.num(0, 3), c.qty * 10, 1e-8);
    EXPECT_NEAR(r.num(0, 4), c.qty * 10, 1e-8);
    // The order number and the line id must travel with the line; they are what ties the receipt
    // to the order line it came from.
    EXPECT_EQ(r.str(0, 5), order);
    EXPECT_EQ(r.integer(0, 6), lineIdOf(order));
    EXPECT_EQ(r.str(0, 7), QStringLiteral("备注"));
    // Discarded so that the next case starts with no receipt line still linked to this order.
    receipt.discard();
  }
  // Received in full: nothing to import without the ordered quantity.
  dm().execSql(QStringLiteral("update jxc_cgsp set jh_rksl=10 where gl_djh=?"), {order});
  // Now 10 of 10 are received, so the remainder is 0 and both ways of importing add no line. Only
  // jh_rksl was changed by hand, not jh_qxsl, so the result follows from the quantity received.
  documents::DraftLines receipt = receiptDraft();
  EXPECT_EQ(purchasing::importWholeOrder(receipt, order, {}), 0);
  EXPECT_EQ(purchasing::importSelectedLines(receipt, {lineIdOf(order)}, {}), 0);
  EXPECT_FALSE(column(purchasing::importableOrders(everything()), QStringLiteral("gl_djh")).contains(order));
  EXPECT_TRUE(column(purchasing::importableOrders(everything(true)), QStringLiteral("gl_djh")).contains(order));
}

// The two imports treat existing lines differently: a whole order replaces them, which is why it
// has a question to ask first, while selected lines are appended.
TEST_P(OrderRulesTest, AWholeOrderReplacesOnlyTheOperatorsLinesAndSelectedLinesAreAdded) {
  testing_support::addSupplier(QStringLiteral("200001"), QStringLiteral("第二供货商"));
  const QString first = checkedOrder({{QStringLiteral("G1"), 10}});
  const QString second = checkedOrder({{QStringLiteral("G2"), 5}});
  // The second order gets its own supplier and note so that the header check at the end can tell
  // which order was followed.
  dm().execSql(QStringLiteral("update jxc_cgd set ghs_sn='200001',j_note='二号' where gl_djh=?"), {second});
  documents::DraftLines receipt = receiptDraft();
  // An empty receipt has nothing to lose, so no question is asked; the same call returns one as
  // soon as a line is stored.
  EXPECT_EQ(purchasing::wholeOrderQuestion(receipt), QString());
  receipt.store([&](const QString& n) { draftLine(n, QStringLiteral("测试员"), QStringLiteral("G2"), 1, 4); });
  EXPECT_EQ(purchasing::wholeOrderQuestion(receipt), QStringLiteral("当前单据已有商品，整单导入将替换这些商品，确认吗？"));
  ASSERT_EQ(purchasing::importWholeOrder(receipt, first, {}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {receipt.number()}), 1);
  EXPECT_EQ(text(QStringLiteral("select g_sn from jxc_jhsp where gl_djh=?"), {receipt.number()}), QStringLiteral("G1"));
  // Selected lines of two orders are added to those on the receipt; the header follows the first.
  const QList<qlonglong> chosen{lineIdOf(second, QStringLiteral("G2")), lineIdOf(first)};
  // The G1 line of the first order is already on this receipt and is taken a second time: lines of
  // a draft do not lower what is outstanding. One line kept plus two added makes three.
  EXPECT_EQ(purchasing::importSelectedLines(receipt, chosen, {}), 2);
  EXPECT_EQ(linesOf(receipt.number(), QStringLiteral("测试员")), 3);
  // The second order's line comes first in the selection, so its supplier and note are the ones
  // offered for the receipt header.
  const auto header = purchasing::orderHeaderForReceipt(purchasing::orderOfLine(chosen.first()));
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->supplierName, QStringLiteral("第二供货商"));
  EXPECT_EQ(header->note, QStringLiteral("二号"));
  EXPECT_EQ(header->warehouseName, QStringLiteral("主仓库"));
}

// Choosing all warehouses is withheld only when cs_cgyh is on and the operator's role is not the
// administrator's. Each step changes one of the two conditions.
TEST_P(OrderRulesTest, AnOperatorBoundToWarehousesIsOfferedNoAllWarehouses) {
  EXPECT_TRUE(purchasing::orderWarehouseFilter().offersAll);
  testing_support::setSetting(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
  EXPECT_TRUE(purchasing::orderWarehouseFilter().offersAll);  // the administrator role
  loginState().roleSn = QStringLiteral("100002");
  EXPECT_FALSE(purchasing::orderWarehouseFilter().offersAll);
  // With ck_asn emptied on every warehouse none is assigned to this operator, and the list comes
  // back empty instead of falling back to all of them.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn=''"));
  EXPECT_TRUE(column(purchasing::orderWarehouseFilter().warehouses, QStringLiteral("ck_sn")).isEmpty());
}

TEST_P(OrderRulesTest, BarcodesAddALineEachScanCutAtTheCommaAndCanRefuseRepeats) {
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
  testing_support::setSetting(QStringLiteral("cs_possk"), 1);  // merging is the receipt's, never the order's
  EXPECT_EQ(purchasing::scanBarcode(*order_, QStringLiteral("6901"), {}).status, purchasing::ScanResult::Status::Added);
  // The text is cut at the full-width comma, leaving 6901, which finds G1. The second scan of the
  // same goods makes a second line with quantity 1 instead of raising the first to 2.
  EXPECT_EQ(purchasing::scanBarcode(*order_, QStringLiteral("6901，红色"), {}).status, purchasing::ScanResult::Status::Added);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=? and jh_sl=1 and jh_rksl=1"), {order_->number()}), 2);
  const purchasing::ScanResult refused = purchasing::scanBarcode(*order_, QStringLiteral("6901"), {.refuseRepeatedGoods = true});
  EXPECT_EQ(refused.status, purchasing::ScanResult::Status::AlreadyAdded);
  // A refused repeat must leave the draft as it was, and the scans must not have ended up among
  // the receipt lines.
  EXPECT_EQ(order_->lineCount(), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
}

TEST_P(OrderRulesTest, PendingDeletesAndTheHeaderChange) {
  addOrderLine(QStringLiteral("G1"), 10);
  addOrderLine(QStringLiteral("G2"), 5, 4);
  setCheckOnSave("0");
  const QString number = purchasing::runOrderSave(*order_, entry(120, 120)).number;
  // The other operator's line adds 1 x 4, which is why the changed header is entered with 124.
  orderLine(number, QStringLiteral("其他人"), QStringLiteral("G2"), 1, 4);
  // A date change moves every line of the order, whoever entered it.
  documents::TradeEntry e = entry(124, 124);
  e.date = QStringLiteral("2023-05-04");
  e.handlerSn.clear();
  // Without a handler the change is refused and the order keeps its number; the next call can
  // therefore still use it.
  EXPECT_THROW(purchasing::changeOrderHeader(number, e), CoreError);
  e.handlerSn = QStringLiteral("100001");
  e.note = QStringLiteral("改过");
  const QString moved = purchasing::changeOrderHeader(number, e);
  // The new date becomes part of the number, so all three lines have to be moved to it or they
  // would lose their header.
  EXPECT_TRUE(moved.startsWith(QStringLiteral("CD230504")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=?"), {moved}), 3);
  EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_cgd where gl_djh=?"), {moved}), QStringLiteral("2023-05-04 10:00"));
  EXPECT_EQ(text(QStringLiteral("select j_note from jxc_cgd where gl_djh=?"), {moved}), QStringLiteral("改过"));
  // Deleting a line rewrites the totals; the last line takes the order with it, without a log line.
  const purchasing::LineDeletion d = purchasing::deletePendingLine(moved, lineIdOf(moved));
  EXPECT_TRUE(d.lineDeleted && !d.headerDeleted);
  EXPECT_NEAR(num(QStringLiteral("select j_yfje from jxc_cgd where gl_djh=?"), {moved}), 24, 1e-8);
  // Deleting the whole order removes header and lines and writes a log entry. A second call finds
  // nothing and returns false without throwing.
  EXPECT_TRUE(purchasing::deletePendingReceipt(moved));
  EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")), QStringLiteral("删除采购订单：") + moved);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=?"), {moved}), 0);
  EXPECT_FALSE(purchasing::deletePendingReceipt(moved));
  // A checked order refuses the header change.
  const QString checked = checkedOrder();
  EXPECT_THROW(purchasing::changeOrderHeader(checked, entry(100, 100)), CoreError);
}

// Workbook lines keep an empty price and carry the batch in the note; with stock-in documents
// kept separately (cs_sprk) they come in with nothing received, otherwise with their quantity.
TEST_P(OrderRulesTest, ExcelLinesKeepAnEmptyPriceAndPutTheBatchIntoTheNote) {
  for (const char* stockIn : {"0", "1"}) {
    SCOPED_TRACE(stockIn);
    testing_support::setSetting(QStringLiteral("cs_sprk"), QString::fromLatin1(stockIn));
    // The price cell is empty, the quantity arrives as text, and the last cell is the batch.
    const std::vector<documents::ExcelLine> rows{{QStringLiteral("G1"), QStringLiteral("螺丝"), QString(), QStringLiteral("3"),
                                                 QStringLiteral("B-07")}};
    // Import goes in two steps: the rows are first staged under the operator's name, then moved
    // from there into the draft order.
    documents::stageExcelLines(QStringLiteral("测试员"), rows, false);
    ASSERT_EQ(documents::importStagedLines(*order_), 1);
    // Both passes add to the same draft, so the newest line is sorted first and row 0 belongs to
    // the current pass.
    const books::Rows r = books::select(
        QStringLiteral("select jh_dj,jh_zje,jh_bz,coalesce(t_ph,''),jh_rksl from jxc_cgsp where gl_djh=? order by id desc"),
        {order_->number()});
    EXPECT_EQ(r.num(0, 0), 0);
    EXPECT_EQ(r.num(0, 1), 0);
    EXPECT_EQ(r.str(0, 2), QStringLiteral("B-07"));
    // The batch must appear in the note alone; the line's own batch column stays empty.
    EXPECT_EQ(r.str(0, 3), QString());
    EXPECT_EQ(r.num(0, 4), QByteArray(stockIn) == "1" ? 0 : 3);
  }
}

// Tests written with TEST_P run only for the parameters a suite is instantiated with, so this line
// is needed for the ones above to run.
VERINTO_ENGINES(OrderRulesTest);

}  // namespace
