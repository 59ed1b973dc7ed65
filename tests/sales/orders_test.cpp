// Sales orders without widgets: the states an order goes through, its check, the cancel rule
// shared with purchase orders, the deliveries that advance it, the header change, the lines
// its picker, editor and barcode entry write, and the customer's quotations.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/lookups.h"
#include "deliveryfixture.h"
#include "documents/orderrules.h"
#include "sales/orderlists.h"
#include "sales/orders.h"
#include "sales/salestaging.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using testing_support::text;
using Status = docs::ActionResult::Status;

namespace {

class SalesOrderTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setSetting(QStringLiteral("cs_cs008"), 1);
    order_ = freshOrder();
  }
  void TearDown() override {
    order_.reset();
    DeliveryTest::TearDown();
  }
  static std::unique_ptr<documents::DraftLines> freshOrder() {
    return std::make_unique<documents::DraftLines>(sales::salesOrderKind(), kMe, QStringLiteral("2023-05-06"));
  }
  // An order line as the adding paths store it (delivered = ordered until the check).
  static void orderLine(const QString& number, const QString& op, const QString& goods, double qty, double price) {
    dm().execSql(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,ls_dzl,"
                                "ls_je,ls_zje,ls_taxje,ls_qxsl,ls_dhbz,dw_name,g_zhxs,t_zp) "
                                "values (?,?,?,?,?,?,?,?,0,1,?,?,0,0,0,'个',1,'')"),
                 {number, goods, op, qty, qty, qty, price, price, qty * price, qty * price});
  }
  void addOrderLine(const QString& goods = QStringLiteral("G1"), double qty = 10, double price = 10) {
    order_->store([&](const QString& n) { orderLine(n, kMe, goods, qty, price); });
  }
  QString savedOrder(bool checked, const std::vector<std::pair<QString, double>>& lines = {{QStringLiteral("G1"), 10}}) {
    order_ = freshOrder();
    for (const auto& [goods, qty] : lines) addOrderLine(goods, qty);
    setSetting(QStringLiteral("cs_shdj"), checked ? 1 : 0);
    return sales::runSalesOrderSave(*order_, entry(100, 100)).number;
  }
  static qlonglong orderLineId(const QString& order, const QString& goods = QStringLiteral("G1")) {
    return text(QStringLiteral("select id from jxc_xssp where gl_djh=? and g_sn=? order by id"), {order, goods}).toLongLong();
  }
  static double line(const char* column, const QString& order, const QString& goods = QStringLiteral("G1")) {
    return num(QStringLiteral("select %1 from jxc_xssp where gl_djh=? and g_sn=?").arg(QLatin1String(column)), {order, goods});
  }
  static QString head(const char* column, const QString& order) {
    return text(QStringLiteral("select %1 from jxc_xsd where gl_djh=? order by id").arg(QLatin1String(column)), {order});
  }
  // A delivery of `qty` of the order's G1 line (pending, its line linked by id3).
  static QString deliveryOf(const QString& order, double qty) {
    testing_support::DocLine l(QStringLiteral("G1"), qty, 10);
    l.orderLine = orderLineId(order);
    return testing_support::storeSale({}, {l});
  }
  static docs::ActionResult cancelDelivery(const QString& n) {
    const docs::Prepared p = docs::prepareCancel(deliveryKind(), n);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return docs::runCancel(deliveryKind(), n, {p.questions});
  }
  static const docs::DocumentKind& deliveryKind() { return docs::kind("XS"); }
  std::unique_ptr<documents::DraftLines> order_;
};
VERINTO_ENGINES(SalesOrderTest);

// Every state of an order and the moves between them, as one table of steps.
TEST_P(SalesOrderTest, StatesAndTheirMoves) {
  struct Step {
    const char* what;
    std::function<void(const QString&)> act;
    int headers;  // -1: the header's state is not read
    int status;
    int isVoid;
    int lines;
  };
  addOrderLine(QStringLiteral("G1"), 10);
  addOrderLine(QStringLiteral("G2"), 5);
  // entering: lines only, under the operator's name
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and a_name=?"), {order_->number(), kMe}), 2);
  setSetting(QStringLiteral("cs_shdj"), 0);
  const sales::SalesOrderSavePrepared p = sales::prepareSalesOrderSave(*order_, entry(100, 100));
  EXPECT_TRUE(p.question.contains(QStringLiteral("待审核\r\n\r\n销售订单")));
  const sales::SalesOrderSaveResult saved = sales::runSalesOrderSave(*order_, entry(150, 150));
  const QString n = saved.number;
  EXPECT_FALSE(saved.checked);
  EXPECT_EQ(head("ls_xsrq", n), QStringLiteral("2023-05-06 10:00"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note=?"),
                  {QString(QStringLiteral("增加未审核销售订单") + n + QStringLiteral("，共2种商品"))}),
            1);
  const std::vector<Step> steps = {
      {"pending", [](const QString&) {}, 1, 0, 0, 2},
      {"checked", [](const QString& x) { EXPECT_EQ(sales::checkSalesOrder(x).status, Status::Posted); }, 1, 1, 0, 2},
      {"voided", [](const QString& x) { documents::setOrderVoid(sales::salesOrderRules(), x, true); }, 1, 1, 1, 2},
      {"cancelled keeps the void flag",
       [](const QString& x) { EXPECT_EQ(documents::cancelOrderCheck(sales::salesOrderRules(), x).status, Status::Cancelled); },
       1, 0, 1, 2},
      {"checked again", [](const QString& x) { EXPECT_EQ(sales::checkSalesOrder(x).status, Status::Posted); }, 1, 1, 1, 2},
      {"un-voided", [](const QString& x) { documents::setOrderVoid(sales::salesOrderRules(), x, false); }, 1, 1, 0, 2},
      {"back to pending", [](const QString& x) { documents::cancelOrderCheck(sales::salesOrderRules(), x); }, 1, 0, 0, 2},
      {"one line deleted",
       [](const QString& x) { EXPECT_FALSE(sales::deletePendingSalesOrderLine(x, orderLineId(x, QStringLiteral("G2"))).headerDeleted); },
       1, 0, 0, 1},
      {"deleted with its last line",
       [](const QString& x) { EXPECT_TRUE(sales::deletePendingSalesOrderLine(x, orderLineId(x)).headerDeleted); }, 0, -1, -1, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(n);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd where gl_djh=?"), {n}), s.headers);
    if (s.status >= 0) {
      EXPECT_EQ(head("ls_status", n).toInt(), s.status);
      EXPECT_EQ(head("ls_qk", n).toInt(), s.isVoid);
      EXPECT_EQ(head("ls_checker", n), s.status == 1 ? kMe : QString());
      EXPECT_EQ(head("ls_chkrq", n), s.status == 1 ? QStringLiteral("2023-05-06") : QString());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {n}), s.lines);
  }
  // A pending order deleted as a whole, logged; a checked one cannot be.
  const QString pending = savedOrder(false);
  const QString checked = savedOrder(true);
  EXPECT_EQ(head("ls_status", checked).toInt(), 1);
  EXPECT_FALSE(sales::deletePendingSalesOrder(checked));
  EXPECT_TRUE(sales::deletePendingSalesOrder(pending));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {pending}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note=?"),
                  {QString(QStringLiteral("删除商品销售单：") + pending)}),
            1);
  // Orders post nothing.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
}

// The check: lines made ready to be delivered, another operator's unchecked namesake moved to a
// number of its own, a vanished header
// reported with nothing written, a second check leaving the lines alone.
TEST_P(SalesOrderTest, CheckPreparesLinesAndHandlesNamesakesAndVanishedOrders) {
  const QString n = savedOrder(false);
  // Another operator saved a header and a line under the same number.
  dm().execSql(QStringLiteral("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,a_name,ls_status,ls_qk) values "
                              "(?,'100001','100001','100001','2023-05-06 09:00','其他人',0,0)"),
               {n});
  orderLine(n, QStringLiteral("其他人"), QStringLiteral("G2"), 3, 4);
  EXPECT_EQ(sales::checkSalesOrder(n).status, Status::Posted);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd where gl_djh=?"), {n}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and ls_cksl=0 and id2=id and ls_dhbz=0"), {n}), 1);
  const QString moved = text(QStringLiteral("select gl_djh from jxc_xsd where a_name='其他人'"));
  EXPECT_NE(moved, n);
  EXPECT_EQ(head("ls_status", moved).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select g_sn from jxc_xssp where gl_djh=?"), {moved}), QStringLiteral("G2"));
  // Progress made meanwhile stays through a second check.
  dm().execSql(QStringLiteral("update jxc_xssp set ls_cksl=2 where gl_djh=? and g_sn='G1'"), {n});
  EXPECT_EQ(sales::checkSalesOrder(n).status, Status::AlreadyChecked);
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 2);
  // Deleted by another operator meanwhile.
  const QString gone = savedOrder(false);
  const QString other = savedOrder(false);
  dm().execSql(QStringLiteral("delete from jxc_xsd where gl_djh=?"), {gone});
  const docs::ActionResult r = sales::checkSalesOrder(gone);
  EXPECT_EQ(r.status, Status::NoLines);
  EXPECT_TRUE(r.message.contains(gone));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd where gl_djh=?"), {gone}), 0);
  EXPECT_DOUBLE_EQ(line("ls_cksl", gone), 10);  // untouched
  // 审核全部 goes on past it.
  const QStringList reports = documents::checkOrders(sales::salesOrderRules(), {gone, other});
  EXPECT_EQ(reports.size(), 1);
  EXPECT_EQ(head("ls_status", other).toInt(), 1);
}

// Saving: the receivable follows the settlement and the spread rule; saving means checking by
// cs_shdj; the refusals are the delivery's.
TEST_P(SalesOrderTest, SaveWritesTheHeaderBySettlementAndCheckSetting) {
  struct Case {
    int checkOnSave, settlement;
    const char* spread;
    double receivable, received;
  };
  const Case cases[] = {{1, 0, "0", 90, 90}, {0, 1, "0", 100, 90}, {0, 0, "1", 100, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settlement);
    order_ = freshOrder();
    addOrderLine();
    setSetting(QStringLiteral("cs_shdj"), c.checkOnSave);
    setSetting(QStringLiteral("cs_xsjgts"), QString::fromLatin1(c.spread));
    const sales::SalesOrderSaveResult r = sales::runSalesOrderSave(*order_, entry(100, 90, c.settlement));
    EXPECT_EQ(r.checked, c.checkOnSave == 1);
    EXPECT_NEAR(head("ls_yfje", r.number).toDouble(), c.receivable, 1e-8);
    EXPECT_NEAR(head("ls_sfje", r.number).toDouble(), c.received, 1e-8);
    EXPECT_EQ(head("ls_status", r.number).toInt(), c.checkOnSave);
    EXPECT_DOUBLE_EQ(line("ls_cksl", r.number), c.checkOnSave ? 0 : 10);
  }
  EXPECT_EQ(sales::prepareSalesOrderSave(*freshOrder(), entry(0, 0)).refusal, QStringLiteral("单据中没有业务发生，不能保存！"));
  documents::TradeEntry noHandler = entry(0, 0);
  noHandler.handlerText.clear();
  order_ = freshOrder();
  addOrderLine();
  EXPECT_EQ(sales::prepareSalesOrderSave(*order_, noHandler).refusal, QStringLiteral("请选择经办人！"));
}

// A delivery's check moves the order line's delivered quantity, completion and last delivery
// date; its cancel moves them back.
TEST_P(SalesOrderTest, DeliveriesAdvanceTheOrderAndTheirCancelTakesItBack) {
  receive(QStringLiteral("G1"), 50, 4);
  const QString n = savedOrder(true);
  const QString first = deliveryOf(n, 4);
  ASSERT_TRUE(docs::runCheck(deliveryKind(), first).posted());
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 4);
  EXPECT_DOUBLE_EQ(line("ls_dhbz", n), 0);
  EXPECT_EQ(text(QStringLiteral("select t_jhrq from jxc_xssp where gl_djh=?"), {n}), QStringLiteral("2023-05-06"));
  const QString second = deliveryOf(n, 6);
  ASSERT_TRUE(docs::runCheck(deliveryKind(), second).posted());
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 10);
  EXPECT_DOUBLE_EQ(line("ls_dhbz", n), 1);
  EXPECT_TRUE(books::select(sales::salesOrderLines(n).sql, sales::salesOrderLines(n).params).num(0, QStringLiteral("dsl")) == 0);
  EXPECT_EQ(cancelDelivery(second).status, Status::Cancelled);
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 4);
  EXPECT_DOUBLE_EQ(line("ls_dhbz", n), 0);
  EXPECT_EQ(cancelDelivery(first).status, Status::Cancelled);
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 0);
  EXPECT_EQ(text(QStringLiteral("select t_jhrq from jxc_xssp where gl_djh=?"), {n}), QString());
  // With sales orders off ("启用销售订单功能") a delivery leaves the order alone.
  setSetting(QStringLiteral("cs_cs008"), 0);
  ASSERT_TRUE(docs::runCheck(deliveryKind(), deliveryOf(n, 3)).posted());
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 0);
  expectBooksHold();
}

// Cancelling an order's check is refused while a document filled from it names one of its
// lines (saved or still being entered) or a line shows progress; voiding stays allowed.  The
// same rule holds for purchase orders.
TEST_P(SalesOrderTest, CancelRefusedWhileDeliveriesHoldTheOrder) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> link;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"nothing delivered", [](const QString&) {}, false},
      {"a draft delivery line", [](const QString& n) {
         DeliveryTest::saleLine(QStringLiteral("XS230506-0009"), kMe, QStringLiteral("G1"), 1, 10);
         dm().execSql(QStringLiteral("update jxc_lsxssp set id3=? where gl_djh='XS230506-0009'"), {orderLineId(n)});
       }, true},
      {"a saved pending delivery", [](const QString& n) { deliveryOf(n, 2); }, true},
      {"progress on a line", [](const QString& n) {
         dm().execSql(QStringLiteral("update jxc_xssp set ls_cksl=1 where gl_djh=?"), {n});
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
    dm().execSql(QStringLiteral("delete from jxc_lsxsd"));
    const QString n = savedOrder(true);
    c.link(n);
    EXPECT_EQ(documents::orderCancelRefusal(sales::salesOrderRules(), n),
              c.refused ? sales::kSalesOrderDelivered : QString());
    const docs::ActionResult r = documents::cancelOrderCheck(sales::salesOrderRules(), n);
    EXPECT_EQ(r.status, c.refused ? Status::Refused : Status::Cancelled);
    EXPECT_EQ(head("ls_status", n).toInt(), c.refused ? 1 : 0);
    // Voiding changes no quantity and is never refused.
    const double before = line("ls_cksl", n);
    documents::setOrderVoid(sales::salesOrderRules(), n, true);
    EXPECT_EQ(head("ls_qk", n).toInt(), 1);
    EXPECT_DOUBLE_EQ(line("ls_cksl", n), before);
  }
  // The purchase order: a receipt line still being entered that names an order line.
  const documents::OrderRules purchase{.kind = &docs::kind("CD"), .progress = "jh_rksl", .filledLines = "jxc_jhsp",
                                       .filledNumber = "gl_djh2"};
  dm().execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_rksl,id2) values ('CD230506-0001','G1',?,5,0,0)"),
               {kMe});
  dm().execSql(QStringLiteral("update jxc_cgsp set id2=id where gl_djh='CD230506-0001'"));
  EXPECT_FALSE(documents::orderHasProgress(purchase, QStringLiteral("CD230506-0001")));
  draftLine(QStringLiteral("CJ230506-0001"), kMe);
  dm().execSql(QStringLiteral("update jxc_jhsp set id3=(select id2 from jxc_cgsp where gl_djh='CD230506-0001')"));
  EXPECT_TRUE(documents::orderHasProgress(purchase, QStringLiteral("CD230506-0001")));
}

// The mended re-check: once a delivery was made, the cancel is refused, so a re-check can no
// longer put delivered goods back on offer.
TEST_P(SalesOrderTest, DeliveredGoodsAreNeverOfferedAgain) {
  receive(QStringLiteral("G1"), 50, 4);
  const QString n = savedOrder(true);
  const QString d = deliveryOf(n, 4);
  ASSERT_TRUE(docs::runCheck(deliveryKind(), d).posted());
  EXPECT_EQ(documents::cancelOrderCheck(sales::salesOrderRules(), n).status, Status::Refused);
  EXPECT_EQ(sales::checkSalesOrder(n).status, Status::AlreadyChecked);
  EXPECT_DOUBLE_EQ(line("ls_cksl", n), 4);
}

// The header change: a new date renumbers header and lines together, the stored time is kept
// otherwise, a warehouse lacking a goods is refused, and a failure leaves everything as it was.
TEST_P(SalesOrderTest, HeaderChangeMovesHeaderAndLinesTogether) {
  const QString n = savedOrder(false, {{QStringLiteral("G1"), 10}, {QStringLiteral("G2"), 2}});
  testing_support::addWarehouse(QStringLiteral("100002"), QStringLiteral("二仓"));
  testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("二客户"));
  for (const char* row : {"100001,G1", "100001,G2", "100002,G1"}) {
    const QStringList r = QString::fromLatin1(row).split(QLatin1Char(','));
    dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl) values (?,?,0)"), {r[0], r[1]});
  }
  documents::TradeEntry e = entry(100, 77);
  e.warehouseSn = QStringLiteral("100002");
  try {
    sales::changeSalesOrderHeader(n, e);
    ADD_FAILURE() << "a warehouse without G2 was taken";
  } catch (const CoreError& refusal) {
    EXPECT_EQ(QString::fromUtf8(refusal.what()), QStringLiteral("当前仓库中不存在商品：“G2”，不能更换仓库！"));
  }
  // Same date, other customer: number and stored time stay.
  e = entry(100, 77);
  e.partnerSn = QStringLiteral("100002");
  EXPECT_EQ(sales::changeSalesOrderHeader(n, e), n);
  EXPECT_EQ(head("ls_xsrq", n), QStringLiteral("2023-05-06 10:00"));
  EXPECT_EQ(head("kh_sn", n), QStringLiteral("100002"));
  EXPECT_NEAR(head("ls_sfje", n).toDouble(), 77, 1e-8);
  // A failure on the lines' renumbering rolls the header back too.
  e.date = QStringLiteral("2023-05-01");
  books::testhooks::failAtStatement(3);
  EXPECT_ANY_THROW(sales::changeSalesOrderHeader(n, e));
  books::testhooks::failAtStatement(0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd where gl_djh=?"), {n}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {n}), 2);
  // A new date: header and every line move to a free number of it.
  const QString moved = sales::changeSalesOrderHeader(n, e);
  EXPECT_TRUE(moved.startsWith(QStringLiteral("XD230501")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd where gl_djh=?"), {moved}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {moved}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {n}), 0);
  // Checked meanwhile: refused.
  sales::checkSalesOrder(moved);
  EXPECT_THROW(sales::changeSalesOrderHeader(moved, e), CoreError);
}

// The order line editor's checks: no stock test, prices compared at 2 decimals.
TEST_P(SalesOrderTest, LineChecksCompareAtTwoDecimalsAndNeverTestStock) {
  setSetting(QStringLiteral("cs_zdzk"), QStringLiteral("0.5"));
  struct Case {
    double price, discount, qty, purchase, cost;
    const char* refusal;
    int questions;
  };
  const Case cases[] = {
      {10.00004, 1, 1, 10.00005, 0, "", 0},   // equal at 2 decimals
      {9.99, 1, 1, 10, 0, "", 1},             // below the purchase price
      {9.99, 1, 1, 10, 10, "", 2},            // and below the cost
      {10, 1, 1000000, 0, 0, "", 0},          // far beyond any stock
      {10, 0, 1, 0, 0, "打折率错误，重新输入！", 0},
      {10, 1, 0, 0, 0, "数量不能为0或负数，重新输入！", 0},
      {10, 0.4, 1, 0, 0, "商品的最低折扣为：“0.5”，", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    const sales::OrderLineVerdict v = sales::checkOrderLine(
        {.price = c.price, .discount = c.discount, .qty = c.qty, .factor = 1, .purchasePrice = c.purchase, .cost = c.cost});
    if (*c.refusal) {
      EXPECT_TRUE(v.refusal.startsWith(QString::fromUtf8(c.refusal))) << v.refusal.toStdString();
    } else {
      EXPECT_TRUE(v.refusal.isEmpty()) << v.refusal.toStdString();
    }
    EXPECT_EQ(v.questions.size(), c.questions);
  }
}

// The picker's staging for an order: no discount, the date's cost price even under FIFO, and
// the copy with the delivered quantity equal to the quantity.
TEST_P(SalesOrderTest, StagedLinesCarryNoDiscountAndCopyIntoTheOrder) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 5, 4);
  sales::SaleStagingContext c;
  c.proposal = {QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")};
  c.number = order_->number();
  c.operatorName = kMe;
  c.order = true;
  EXPECT_EQ(sales::stageSalePicks(c, {{QStringLiteral("G1"), 5}, {QStringLiteral("G2"), 0}}, 3,
                                  [](const QString&) { return true; }, [](const QString&) {}),
            2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=? and ts_dzl=1 and ts_sl=3"), {kMe}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=? and coalesce(idck,0)<>0"), {kMe}), 0);
  EXPECT_EQ(sales::copyOrderStaging(*order_), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and ls_cksl=ls_sl and ls_dzl=1"),
                  {order_->number()}),
            2);
  EXPECT_NEAR(line("ls_cbj", order_->number()), costPriceAtDate(QStringLiteral("G1"), QStringLiteral("100001"),
                                                               QStringLiteral("2023-05-06")),
              1e-8);
  // A goods without stock, negative stock off: refused once for the pick, nothing staged.
  setSetting(QStringLiteral("cs_kc"), 0);
  QStringList told;
  EXPECT_EQ(sales::stageSalePicks(c, {{QStringLiteral("G2"), 0}}, 1, [](const QString&) { return true; },
                                  [&](const QString& m) { told << m; }),
            0);
  EXPECT_EQ(told, QStringList{sales::kPickShortRefusal});
}

// Barcode entry: cut at the full-width comma, priced for the customer, no stock question, the
// repeat refusal when asked for.
TEST_P(SalesOrderTest, BarcodeEntryWritesOneUnit) {
  receive(QStringLiteral("G1"), 5, 4);
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
  const sales::ProposalContext ctx{QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")};
  sales::SaleScanResult r = sales::scanOrderBarcode(*order_, ctx, QStringLiteral("6901，红色"), {});
  ASSERT_EQ(r.status, sales::SaleScanResult::Status::Added);
  EXPECT_DOUBLE_EQ(line("ls_sl", order_->number()), 1);
  EXPECT_DOUBLE_EQ(line("ls_cksl", order_->number()), 1);
  EXPECT_EQ(text(QStringLiteral("select g_sptm from jxc_xssp where id=?"), {r.lineId}), QStringLiteral("6901"));
  r = sales::scanOrderBarcode(*order_, ctx, QStringLiteral("6901"), {.refuseRepeatedGoods = true});
  EXPECT_EQ(r.status, sales::SaleScanResult::Status::AlreadyAdded);
  r = sales::scanOrderBarcode(*order_, ctx, QStringLiteral("7777"), {});
  EXPECT_EQ(r.message, sales::kScanNotFound);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp")), 1);
}

// The customer's quotations: the last ten, newest first, only his.
TEST_P(SalesOrderTest, CustomerQuotesNewestFirst) {
  for (int i = 1; i <= 12; ++i)
    dm().execSql(QStringLiteral("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,kb_note) values "
                                "('G1',?,'100001','2023-05-01','100001','')"),
                 {i});
  dm().execSql(QStringLiteral("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn) values ('G1',99,'100002','2023-05-01','100001')"));
  const QList<sales::CustomerQuote> q = sales::customerQuotes(QStringLiteral("G1"), QStringLiteral("100001"));
  ASSERT_EQ(q.size(), 10);
  EXPECT_DOUBLE_EQ(q.first().quoted, 12);
  EXPECT_DOUBLE_EQ(q.last().quoted, 3);
  EXPECT_TRUE(sales::customerQuotes(QStringLiteral("G2"), QStringLiteral("100001")).isEmpty());
}

// The query: checked orders only, void ones with "显示作废单据", remaining quantities.
TEST_P(SalesOrderTest, QueryListsCheckedOrdersAndVoidOnesOnRequest) {
  const QString pending = savedOrder(false);
  const QString a = savedOrder(true);
  const QString b = savedOrder(true);
  documents::setOrderVoid(sales::salesOrderRules(), b, true);
  documents::OrderQuery q{.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)}, .warehouse = QStringLiteral("-1")};
  const auto numbers = [](const Statement& st) {
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, QStringLiteral("gl_djh"));
    return out;
  };
  EXPECT_EQ(numbers(sales::salesOrderQuery(q)), QStringList{a});
  q.showVoid = true;
  EXPECT_EQ(numbers(sales::salesOrderQuery(q)), (QStringList{b, a}));
  q.detail = true;
  EXPECT_EQ(numbers(sales::salesOrderQuery(q)).size(), 2);
  EXPECT_EQ(numbers(sales::pendingSalesOrders({})), QStringList{pending});
}

}  // namespace
