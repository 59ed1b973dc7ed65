// The return of an outsourcing order's unreceived materials and the order's cancel against
// receipts and returns, on both engines and both cost methods: what comes back is what the
// order issued for the product's open quantity, at the lines' own costs; the stock, ledger,
// month and batches follow; the cancel takes every return back and is refused while a
// receipt names the order or another document drew on a return's batch.
#include <gtest/gtest.h>

#include "deptbooks.h"
#include "core/cancelcheck.h"
#include "core/outsourcingreturn.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "inventory/stockquery.h"
#include "support/failures.h"

using namespace testing_support;
namespace outsourcing_return {

using Status = docs::ActionResult::Status;

const QString kFrame = QStringLiteral("56000001");  // product
const QString kStand = QStringLiteral("56000002");  // product
const QString kSteel = QStringLiteral("56000011");  // material
const QString kPaint = QStringLiteral("56000012");  // material
const QString kGlue = QStringLiteral("56000013");   // material added to the order by hand
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");
const QString kOrderDay = QStringLiteral("2023-05-08");

class OutsourcingReturn : public deptbooks::DeptBooksTest {
 protected:
  void SetUp() override {
    DeptBooksTest::SetUp();
    if (IsSkipped()) return;
    addGoods(kFrame, QStringLiteral("支架"));
    addGoods(kStand, QStringLiteral("底座"));
    addGoods(kSteel, QStringLiteral("钢材"), 4);
    addGoods(kPaint, QStringLiteral("油漆"), 3);
    addGoods(kGlue, QStringLiteral("胶水"), 2);
  }

  void startBooks(int method) {
    clearBooks();
    for (const char* t : {"jxc_wfjgd", "jxc_wfjgdpl", "jxc_wfshd", "jxc_wfshlist", "jxc_lsxsd", "jxc_lsxssp",
                          "jxc_kcjs", "jxc_log"})
      ::dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    costing(method, false);
    receiveGoods(kSteel, QStringLiteral("2023-05-02"), 20, 4);
    receiveGoods(kPaint, QStringLiteral("2023-05-02"), 10, 3);
    receiveGoods(kGlue, QStringLiteral("2023-05-02"), 10, 2);
    ::dm().execSql("update jxc_goodslist set ck_sn=? where g_sn=?", {kOther, kPaint});
    ::dm().execSql("update jxc_kcsp set ck_sn=? where g_sn=?", {kOther, kPaint});
    ::dm().execSql("update jxc_rklist set ck_sn=? where g_sn=?", {kOther, kPaint});
  }

  // 10 frames of 1 steel and 0.5 paint (the other warehouse), 2 stands of 1 steel; checked.
  QString checkedOrder(const std::function<void(const QString&)>& beforeCheck = {}) {
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 10, 2},
                                                      {{kSteel, 10, 4}, paintLine(5)});
    checkfix::addOutsourcingProduct(n, kOrderDay, kStore, {kStand, 2, 1}, {{kSteel, 2, 4}});
    if (beforeCheck) beforeCheck(n);
    EXPECT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    return n;
  }
  static checkfix::Line paintLine(double qty) {
    checkfix::Line l{kPaint, qty, 3};
    l.warehouse = kOther;
    return l;
  }

  qlonglong rowLink(const QString& order, const QString& product) {
    return text("select id2 from jxc_wfjgd where gl_djh=? and g_sn=?", {order, product}).toLongLong();
  }
  double stockOf(const QString& goods, const QString& warehouse) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, warehouse});
  }

  // The return as the query screen runs it: prepared, its question answered Yes.
  docs::ActionResult returnRow(const QString& order, const QString& product) {
    const qlonglong link = rowLink(order, product);
    const docs::Prepared p = prepareMaterialReturn(order, product, link);
    if (p.refused()) return docs::ActionResult::refused(p.refusal);
    EXPECT_EQ(p.questions.size(), 1);
    EXPECT_EQ(returnUnreceivedMaterials(order, product, link).status, Status::Unanswered);
    return returnUnreceivedMaterials(order, product, link, {.accepted = p.questions});
  }

  // The order's materials went out worth `issued`, and its receipts and returns brought that
  // back, to the cent.
  void expectIssuedCameBack(const QString& n, double issued) {
    EXPECT_NEAR(-num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl<0", {n}), issued,
                1e-8);
    const double received = num("select sum(gl_zje) from jxc_goodslist where gl_flag='ws' and gl_fdmc=?", {n});
    const double returned = num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {n});
    EXPECT_NEAR(received + returned, issued, 1e-8);
  }

  QString receive(const QString& order, double qty) {
    const QString n = checkfix::storeOutsourcingReceipt(QStringLiteral("2023-05-10"), order, qty, 0);
    checkfix::checkOutsourcingReceipt(n);
    return n;
  }
  // A receipt checked as its screen checks it: at its share of what the row's materials left.
  QString receiveAtShare(const QString& order, double qty) {
    const QString n = checkfix::storeOutsourcingReceipt(QStringLiteral("2023-05-10"), order, qty, 0);
    EXPECT_EQ(docs::runCheck(docs::kind("WS"), n).status, Status::Posted);
    return n;
  }
};

TEST_P(OutsourcingReturn, ReturnsWhatTheOrderIssuedForTheOpenQuantity) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    ::dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,0,0)", {kOther});
    const QString n = checkedOrder();
    receive(n, 4);
    const double paintMonth = num("select js_sl from jxc_kcjs where js_rq='2023-05' and ck_sn=?", {kOther});
    // The materials' rows are no cost code: their goods keep their average.
    ::dm().execSql("update jxc_goods set g_pjjj=6.5 where g_sn=?", {kSteel});
    const qlonglong link = rowLink(n, kFrame);
    const docs::Prepared p = prepareMaterialReturn(n, kFrame, link);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    EXPECT_EQ(p.questions, QStringList{QStringLiteral("您的操作将会退回单据：") + n +
                                       QStringLiteral("，产品编号：") + kFrame +
                                       QStringLiteral(" \r\n\r\n剩余未收货的外发产品的配料，未收货的商品数量：6，\r\n\r\n"
                                                      "该产品数量对应的配料将退回。确认吗？")});
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);

    // 6 frames' materials: 6 steel at 4, 3 paint at 3; the stands' steel stays out.
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and idck=id", {n}), 2);
    EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and pl_gsn=?", {n, kSteel}), -6);
    EXPECT_DOUBLE_EQ(num("select pl_zcb from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and pl_gsn=?", {n, kPaint}), -9);
    EXPECT_EQ(count("select count(*) from jxc_goodslist a join jxc_wfjgdpl b on b.id=a.id2 where a.gl_djh=? and "
                    "a.gl_flag='wp' and a.gl_sl>0 and b.pl_note='-99' and a.gl_kdrq=? and a.gl_note='外发单据退回配料'",
                    {n, kOrderDay}),
              2);
    EXPECT_DOUBLE_EQ(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0 and g_sn=?",
                         {n, kSteel}),
                     24);
    EXPECT_DOUBLE_EQ(stockOf(kSteel, kStore), 20 - 12 + 6);
    EXPECT_DOUBLE_EQ(stockOf(kPaint, kOther), 10 - 5 + 3);
    EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn=?", {kSteel}), 14);
    EXPECT_DOUBLE_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {kSteel}), 6.5);
    EXPECT_DOUBLE_EQ(num("select js_sl from jxc_kcjs where js_rq='2023-05' and ck_sn=?", {kOther}), paintMonth + 3);
    EXPECT_DOUBLE_EQ(num("select wf_thsl from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kFrame}), 6);
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?",
                    {QVariant(QStringLiteral("外发加工单退回剩余数量：") + n + QStringLiteral("，共6个产品的对应配料数量"))}),
              1);
    if (method == 1) {
      // One batch per return row, named by the return line, dated with the order.
      EXPECT_EQ(count("select count(*) from jxc_rklist a join jxc_goodslist b on b.gl_djh=a.gl_djh and b.id2=a.id2 "
                      "and b.g_sn=a.g_sn where a.gl_djh=? and a.gl_flag='wp' and a.gl_sysl=b.gl_sl and a.gl_kdrq=?",
                      {n, kOrderDay}),
                2);
    }
    // Nothing is open any more; the other product still is.
    EXPECT_EQ(prepareMaterialReturn(n, kFrame, link).refusal, QStringLiteral("该单据收货已完成，不能退回配料。"));
    ASSERT_EQ(returnRow(n, kStand).status, Status::Posted);
    EXPECT_DOUBLE_EQ(stockOf(kSteel, kStore), 16);
    expectSoundBooks();
  }
}

// 3 pieces issued for 10.00, 1 product received (3.33): the other 2 pieces come back worth
// what the receipt left, 6.67, in cents, so that issued = received + returned to the cent;
// the order's cancel gives back exactly that.
TEST_P(OutsourcingReturn, TheReturnTakesBackWhatTheReceiptsLeft) {
  const QString wire = QStringLiteral("56000014");
  addGoods(wire, QStringLiteral("钢丝"), 3);
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    receiveGoods(wire, QStringLiteral("2023-05-02"), 3, 10.0 / 3);
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 3, 2}, {{wire, 3, 10.0 / 3}});
    // The order's own cost, as its screen prices it.
    ::dm().execSql("update jxc_wfjgd set wf_cb=3.33333333,wf_zcb=10 where gl_djh=?", {n});
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    const QString r = checkfix::storeOutsourcingReceipt(QStringLiteral("2023-05-10"), n, 1, 0);
    ASSERT_EQ(docs::runCheck(docs::kind("WS"), r).status, Status::Posted);
    ASSERT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {r}), 3.33, 1e-8);
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);

    EXPECT_NEAR(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {n}), -2, 1e-8);
    EXPECT_NEAR(num("select pl_zcb from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {n}), -6.67, 1e-8);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {n}), 6.67, 1e-8);
    expectIssuedCameBack(n, 10);
    if (method == 1) {
      EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=? and gl_flag='wp'", {n}), 6.67, 1e-8);
      // The wire in stock again: its 2 returned pieces, worth what the ledger holds.
      EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {wire, kStore}), 6.67, 1e-8);
    }
    expectSoundBooks();
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WS"), r));
    ::dm().execSql("delete from jxc_wfshd where gl_djh=?", {r});
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WF"), n, QStringLiteral("物料调整信息与本单据有关的信息")));
    if (method == 1) {
      EXPECT_NEAR(num("select coalesce(sum(gl_zje-coalesce(gl_ckzcb,0)),0) from jxc_rklist where g_sn=?", {wire}), 10,
                  1e-8);
    }
    expectSoundBooks();
  }
}

// An order with its product on two rows, each with its own material lines (3 steel at 4 a row,
// so each row sent 12.00): a return keyed by the row takes back the materials of that row's open
// quantity only, worth what that row has left, and the other row's receipts still bring in all
// it sent; the order's cancel takes everything back.
TEST_P(OutsourcingReturn, ARowsReturnLeavesTheOtherRowOfItsProduct) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 3, 2}, {{kSteel, 3, 4}});
    checkfix::addOutsourcingProduct(n, kOrderDay, kStore, {kFrame, 3, 2}, {{kSteel, 3, 4}});
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    const books::Rows rows = books::select("select id2 from jxc_wfjgd where gl_djh=? order by id", {n});
    ASSERT_EQ(rows.size(), 2);
    const qlonglong first = rows.integer(0, 0), second = rows.integer(1, 0);
    const auto receiveOn = [&](qlonglong link, double qty) {
      const QString r = checkfix::storeOutsourcingReceipt(QStringLiteral("2023-05-10"), n, qty, 0);
      ::dm().execSql("update jxc_wfshd set id2=? where gl_djh=?", {link, r});
      EXPECT_EQ(docs::runCheck(docs::kind("WS"), r).status, Status::Posted);
      return r;
    };
    const QString r1 = receiveOn(first, 1);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {r1}), 4, 1e-8);
    const double steelBefore = stockOf(kSteel, kStore);
    const docs::Prepared p = prepareMaterialReturn(n, kFrame, first);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    ASSERT_EQ(returnUnreceivedMaterials(n, kFrame, first, {.accepted = p.questions}).status, Status::Posted);
    // The first row's 2 open frames: a third of each of the product's two steel lines.
    EXPECT_NEAR(stockOf(kSteel, kStore) - steelBefore, 2, 1e-8);
    EXPECT_NEAR(num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {n}), 8, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and gl_djh2=?",
                    {n, QString::number(first)}),
              2);
    // The second row is untouched: its 3 frames bring in the 12.00 it sent.
    EXPECT_NEAR(num("select wf_thsl from jxc_wfjgd where gl_djh=? and id2=?", {n, second}), 0, 1e-8);
    const QString r2 = receiveOn(second, 3);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {r2}), 12, 1e-8);
    expectIssuedCameBack(n, 24);
    expectSoundBooks();

    for (const QString& r : {r1, r2}) {
      ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WS"), r));
      ::dm().execSql("delete from jxc_wfshd where gl_djh=?", {r});
    }
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WF"), n, QStringLiteral("物料调整信息与本单据有关的信息")));
    EXPECT_NEAR(stockOf(kSteel, kStore), 20, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {n}), 0);
    expectSoundBooks();
  }
}

// Hand-added lines and changed quantities come back as issued, whatever the bill says now.
// A third of what was issued comes back in the 8 decimals every stored quantity keeps, not
// rounded to the quantity decimals the screens show: the stock row, the ledger's running stock
// and the batches agree.
TEST_P(OutsourcingReturn, AThirdComesBackInTheStoredDecimals) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 3, 2}, {{kSteel, 4, 4}});
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    receive(n, 2);
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);
    const double back = round8(4.0 / 3);
    EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {n}), -back);
    EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {n}), back);
    EXPECT_NEAR(stockOf(kSteel, kStore), 20 - 4 + back, 1e-8);
    expectSoundBooks();
  }
}

TEST_P(OutsourcingReturn, TheOrdersOwnLinesComeBackNotTheBill) {
  startBooks(0);
  ::dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,ck_sn) values (?,?,3,?)", {kFrame, kSteel, kStore});
  const QString n = checkedOrder([](const QString& number) {
    ::dm().execSql("update jxc_wfjgdpl set pl_zsl=6,pl_zcb=18 where gl_djh=? and pl_gsn=?", {number, kPaint});
    ::dm().execSql("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,a_name) "
                   "values (?,?,?,0.2,2,0.4,2,4,?,'','测试员')",
                   {number, kFrame, kGlue, kStore});
  });
  ::dm().execSql("update jxc_plxx set pl_sl=5 where g_sn=?", {kFrame});
  receive(n, 5);
  ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);
  EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and pl_gsn=?", {n, kSteel}), -5);
  EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and pl_gsn=?", {n, kPaint}), -3);
  EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99' and pl_gsn=?", {n, kGlue}), -1);
  EXPECT_DOUBLE_EQ(stockOf(kGlue, kStore), 10 - 2 + 1);
  expectSoundBooks();
}

// A receipt being entered for the row refuses; a receipt cancelled later re-opens its
// quantity, and the next return adds its own lines beside the first return's.
TEST_P(OutsourcingReturn, PendingReceiptsRefuseAndCancelledOnesReopen) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    const QString n = checkedOrder();
    const QString pending = checkfix::storeOutsourcingReceipt(QStringLiteral("2023-05-10"), n, 3, 0);
    const QString before = booksSnapshot();
    EXPECT_EQ(returnRow(n, kFrame).message,
              QStringLiteral("该产品有未审核的外发收货单，请先审核或删除该收货单，然后再退回配料！"));
    EXPECT_EQ(booksSnapshot(), before);
    checkfix::checkOutsourcingReceipt(pending);
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);  // 7 frames
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WS"), pending));
    // The cancelled receipt is pending again: it refuses until it is deleted.
    EXPECT_EQ(returnRow(n, kFrame).status, Status::Refused);
    ::dm().execSql("delete from jxc_wfshd where gl_djh=?", {pending});
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);  // the 3 received before
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and g_sn=? and pl_note='-99'", {n, kFrame}), 4);
    EXPECT_DOUBLE_EQ(num("select wf_thsl from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kFrame}), 10);
    EXPECT_DOUBLE_EQ(stockOf(kSteel, kStore), 20 - 12 + 10);
    if (method == 1) {
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 4);
    }
    expectSoundBooks();
  }
}

// The order's cancel: refused while a receipt names it, whatever its state; after returns it
// leaves the books as before the check; under FIFO refused once a sale drew on a return batch.
TEST_P(OutsourcingReturn, TheOrderCancelAgainstReceiptsAndReturns) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 10, 2}, {{kSteel, 10, 4}, paintLine(5)});
    // What the check derives and its cancel leaves: the checker, the key, the products' costs
    // from what their materials consumed, the goods' averages.
    const QStringList derived{"jxc_wfjgd.wf_checker", "jxc_wfjgd.wf_chkrq", "jxc_wfjgd.id2",
                              "jxc_wfjgd.wf_cb",      "jxc_wfjgd.wf_zcb",   "jxc_wfjgdpl.pl_dj",
                              "jxc_wfjgdpl.pl_cb",    "jxc_wfjgdpl.pl_zcb", "*jxc_goods.g_pjjj"};
    const checkfix::Snapshot unchecked = checkfix::snapshotAll(derived);
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    const struct {
      const char* status;
      const char* refusal;
    } receipts[] = {{nullptr, "该单据已有外发收货单，不能取消审核！"},
                    {"0", "该单据已有外发收货单，不能取消审核！"},
                    {"1", "该单据已经收货，不能取消审核！"}};
    for (const auto& c : receipts) {
      const QString r = checkfix::storeOutsourcingReceipt(QStringLiteral("2023-05-10"), n, 2, 0);
      ::dm().execSql("update jxc_wfshd set ws_status=? where gl_djh=?",
                     {c.status ? QVariant(QString::fromLatin1(c.status)) : QVariant(), r});
      const docs::Prepared p = docs::prepareCancel(docs::kind("WF"), n);
      EXPECT_EQ(p.refusal, QString::fromUtf8(c.refusal));
      EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {r}), 1);
      ::dm().execSql("delete from jxc_wfshd where gl_djh=?", {r});
    }
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);
    if (method == 1) {
      // 10 steel of the purchase's batch are left: a sale of 12 draws on the return's batch.
      DocHeader h;
      h.date = QStringLiteral("2023-05-11");
      const QString sale = storeSale(h, {{kSteel, 12, 6}});
      cancelbooks::expectPosted(checkSale(sale));
      const QString refusal = docs::prepareCancel(docs::kind("WF"), n).refusal;
      EXPECT_NE(refusal.indexOf(sale), -1) << refusal.toStdString();
      ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("XS"), sale));
      for (const char* t : {"jxc_lsxsd", "jxc_lsxssp"})
        ::dm().execSql(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where gl_djh=?"), {sale});
    }
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WF"), n, QStringLiteral("物料调整信息与本单据有关的信息")));
    EXPECT_EQ(checkfix::describeDifferences(unchecked, checkfix::snapshotAll(derived)).toStdString(), "");
    expectSoundBooks();
  }
}

// A row of 100 whose materials take 0.5 of each of four materials worth 0.50 each (2.00),
// 99 received (1.98): the 0.02 left comes back as four shares each between 0.00 and 0.02 that
// add up to 0.02, never a last one of −0.01, and the set is still worth the 2.00 it held.
TEST_P(OutsourcingReturn, WhatIsLeftComesBackAsSharesOfNoLessThanNothing) {
  const QStringList materials{"56000021", "56000022", "56000023", "56000024"};
  for (const QString& m : materials) addGoods(m, QStringLiteral("配件") + m.right(1), 0.01);
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    std::vector<checkfix::Line> lines;
    for (const QString& m : materials) {
      receiveGoods(m, QStringLiteral("2023-05-02"), 50, 0.01);
      lines.push_back({m, 50, 0.01});
    }
    const QString set = QStringLiteral("select coalesce(sum(kc_zcb),0) from jxc_kcsp where g_sn in (?,?,?,?,?)");
    const QVariantList setGoods{materials[0], materials[1], materials[2], materials[3], kFrame};
    ASSERT_NEAR(num(set, setGoods), 2, 1e-8);
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 100, 2}, lines);
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    const QString r = receiveAtShare(n, 99);
    ASSERT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {r}), 1.98, 1e-8);
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);

    const books::Rows back = books::select(
        "select b.pl_gsn,b.pl_zsl,b.pl_zcb,a.gl_sl,a.gl_zje from jxc_wfjgdpl b join jxc_goodslist a on a.id2=b.id and "
        "a.gl_djh=b.gl_djh and a.gl_flag='wp' and a.gl_sl>0 where b.gl_djh=? and b.pl_note='-99' order by b.id",
        {n});
    ASSERT_EQ(back.size(), 4);
    double total = 0;
    for (int i = 0; i < back.size(); ++i) {
      SCOPED_TRACE(back.str(i, 0).toStdString());
      EXPECT_NEAR(back.num(i, 1), -0.5, 1e-8);
      EXPECT_NEAR(back.num(i, 3), 0.5, 1e-8);
      EXPECT_NEAR(back.num(i, 4), -back.num(i, 2), 1e-8);
      EXPECT_GE(back.num(i, 4), -1e-9);
      EXPECT_LE(back.num(i, 4), 0.02 + 1e-9);
      total += back.num(i, 4);
    }
    EXPECT_NEAR(total, 0.02, 1e-8);
    expectIssuedCameBack(n, 2);
    if (method == 1) {
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=? and gl_flag='wp' and gl_zje<0", {n}), 0);
    }
    EXPECT_NEAR(num(set, setGoods), 2, 1e-8);
    // The current stock query shows each material at what its stock row holds, its rows adding
    // up to its footer.
    const Statement st = inventory::stock::stockStatement({.warehouse = kStore, .text = QStringLiteral("5600002")});
    const books::Rows shown = books::select(st.sql, st.params);
    ASSERT_EQ(shown.size(), 4);
    double rows = 0;
    for (int i = 0; i < shown.size(); ++i) {
      const double value = shown.num(i, shown.column(QStringLiteral("kczje")));
      const QString goods = shown.str(i, shown.column(QStringLiteral("g_sn")));
      SCOPED_TRACE(goods.toStdString());
      EXPECT_NEAR(value, roundTo(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kStore}), 2), 1e-8);
      rows += value;
    }
    EXPECT_NEAR(inventory::stock::stockTotals({.warehouse = kStore, .text = QStringLiteral("5600002")}).stockValue, rows,
                1e-8);
    expectSoundBooks();
  }
}

// 0.004 kg of glue a product: the return of 1 product brings back its 0.004 kg, kept to the
// stored decimals, with the 0.01 the row's glue has left (0.08 sent, 0.07 received with 9).
// A return whose materials would come to nothing even in the stored decimals is refused, and
// the row stays open.
TEST_P(OutsourcingReturn, EveryMaterialComesBackWithItsQuantity) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 1 ? "FIFO" : "moving average");
    startBooks(method);
    ASSERT_EQ(loginState().qtyDecimals, 2);
    const QString n = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 10, 2}, {{kGlue, 0.04, 2}});
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), n).status, Status::Posted);
    receiveAtShare(n, 9);
    ASSERT_EQ(returnRow(n, kFrame).status, Status::Posted);
    EXPECT_NEAR(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {n}), -0.004, 1e-9);
    EXPECT_NEAR(num("select pl_zcb from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {n}), -0.01, 1e-9);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {n}), 0.004, 1e-9);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {n}), 0.01, 1e-9);
    EXPECT_NEAR(stockOf(kGlue, kStore), 10 - 0.04 + 0.004, 1e-9);
    expectIssuedCameBack(n, 0.08);
    expectSoundBooks();

    const QString tiny = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kStand, 10, 1}, {{kGlue, 0.00000002, 2}});
    ASSERT_EQ(docs::runCheck(docs::kind("WF"), tiny).status, Status::Posted);
    receiveAtShare(tiny, 9);
    const QString before = booksSnapshot();
    const docs::ActionResult refused = returnRow(tiny, kStand);
    EXPECT_EQ(refused.status, Status::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("该产品未收货数量对应的配料数量为0，没有配料可以退回，不能退回配料！"));
    EXPECT_EQ(booksSnapshot(), before);
    EXPECT_NEAR(num("select wf_thsl from jxc_wfjgd where gl_djh=?", {tiny}), 0, 1e-9);
  }
}

// Only right scjg 8 returns materials; a row of an unchecked order is no row to return.
TEST_P(OutsourcingReturn, RightsAndUncheckedOrders) {
  startBooks(0);
  const QString n = checkedOrder();
  const QString unchecked = checkfix::storeOutsourcingOrder(kOrderDay, kStore, {kFrame, 1, 2}, {{kSteel, 1, 4}});
  EXPECT_EQ(prepareMaterialReturn(unchecked, kFrame, 0).refusal,
            QStringLiteral("单据") + unchecked + QStringLiteral("未审核或已不存在，不能退回配料！"));
  ::dm().execSql("update jxc_role set scjg='1111111000000000' where r_sn=?", {loginState().roleSn});
  EXPECT_EQ(prepareMaterialReturn(n, kFrame, rowLink(n, kFrame)).refusal, QStringLiteral("您没有退回配料的权限！"));
}

// A statement failing anywhere in the return leaves every table as it was.
TEST_P(OutsourcingReturn, AFailedStatementLeavesNothing) {
  startBooks(1);
  const QString n = checkedOrder();
  ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(
      {.action =
           [&] {
             const qlonglong link = rowLink(n, kFrame);
             returnUnreceivedMaterials(n, kFrame, link, {.accepted = prepareMaterialReturn(n, kFrame, link).questions});
           },
       .watched = [] { return View{{QStringLiteral("books"), booksSnapshot()}}; },
       .raises = Raises::Anything},
      {QStringLiteral("jxc_wfjgdpl"), QStringLiteral("jxc_goodslist"), QStringLiteral("jxc_kcsp"),
       QStringLiteral("jxc_rklist"), QStringLiteral("jxc_log")}));
  EXPECT_EQ(returnRow(n, kFrame).status, Status::Posted);
  expectSoundBooks();
}

VERINTO_ENGINES(OutsourcingReturn);

}  // namespace outsourcing_return
