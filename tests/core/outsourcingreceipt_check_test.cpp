// The check of an outsourcing receipt on both engines and both cost methods: the cash row of
// the amount paid (also 0), the processor's partner-ledger row, one "ws" ledger row per line
// at the order row's material cost (with the processing price when it counts), the stock row
// made at that cost, the goods' total and average, the order rows' progress, FIFO batches
// dated with the receipt's day, the log line; a second check posting nothing, check then
// cancel leaving every table as it was, a failure at any statement leaving nothing, and the
// refusals of a line whose order is not checked or whose master rows are gone.
#include <gtest/gtest.h>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/outsourcingreturn.h"
#include "core/rounding.h"
#include "db/datamodule.h"

using namespace testing_support;
namespace outsourcing_receipt_check {

using Status = docs::ActionResult::Status;

const QString kProduct = QStringLiteral("52000001");   // the processed product
const QString kFitting = QStringLiteral("52000002");   // a second product
const QString kMaterial = QStringLiteral("52000011");  // the material issued
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");
const QString kProcessor = QStringLiteral("100001");
const QString kTime = QStringLiteral("2023-05-08 10:00");

struct ReceiptLine {
  QString order, goods;
  double qty = 0, price = 0, paid = 0;
};

class OutsourcingReceiptCheck : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
    addGoods(kProduct, QStringLiteral("外壳"), 30, 0);
    addGoods(kFitting, QStringLiteral("配件"), 10, 0);
    addGoods(kMaterial, QStringLiteral("板材"), 2, 0);
    setSetting("cs_cs024", 0);
    setSetting("cs_kc", 1);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  // Each case of a table on books of its own.
  void clearBooks() {
    for (const char* t : {"jxc_goodslist", "jxc_kcsp", "jxc_rklist", "jxc_cklist", "jxc_jhd", "jxc_jhsp", "jxc_lsxsd",
                          "jxc_lsxssp", "jxc_wfjgd", "jxc_wfjgdpl", "jxc_wfshd", "jxc_scjgdwshpl", "jxc_kcjs",
                          "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb", "jxc_log"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    dm().execSql("update jxc_goods set g_kc=0,g_pjjj=0");
    dm().execSql("update jxc_ghsxx set ghs_lwje=0");
    dm().execSql("update jxc_khxx set kh_lwje=0");
  }

  // Material in stock, and a checked outsourcing order of `qty` of the goods whose materials
  // cost `materialCost` a unit (two pieces at half of it), entered by another operator.
  QString checkedOrder(const QString& goods, double qty, double materialCost) {
    DocHeader h;
    h.date = QStringLiteral("2023-05-02");
    const double piece = materialCost / 2;
    cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kMaterial, qty * 2, piece}})));
    const QString n =
        checkfix::storeOutsourcingOrder("2023-05-04", kStore, {goods, qty, 5}, {{kMaterial, qty * 2, piece}}, 0);
    checkfix::checkOutsourcingOrder(n);
    dm().execSql("update jxc_wfjgd set wf_cb=?,a_name='下单员' where gl_djh=?", {materialCost, n});
    return n;
  }

  // A receipt saved as its screen saves it: the header fields on every row.
  QString storeReceipt(const std::vector<ReceiptLine>& lines, const QString& account = QStringLiteral("现金")) {
    const QString n = QStringLiteral("WS2305080000") + QString::number(++serial_);
    for (const ReceiptLine& l : lines)
      dm().execSql("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_bfsl,ws_yfje,ws_sfje,ws_bz,ws_note,"
                   "ws_status,ws_checker,ws_chkrq,ws_kmmc,ws_shbz,id2,u_sn,a_name,gl_djh2) values (?,?,?,?,?,?,0,?,?,"
                   "'',?,0,'','',?,0,(select id2 from jxc_wfjgd where gl_djh=? and g_sn=?),'100001',?,?)",
                   {n, l.goods, kStore, kTime, l.qty, l.price, l.qty * l.price, l.paid, QStringLiteral("按时"), account,
                    l.order, l.goods, books::operatorName(), l.order});
    return n;
  }

  docs::ActionResult check(const QString& n) { return docs::runCheck(docs::kind("WS"), n); }
  double stockOf(const QString& goods, const char* column = "kc_sl", const QString& warehouse = kStore) {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {goods, warehouse});
  }
  void expectSoundBooks() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }

  int serial_ = 0;
};

struct PostCase {
  int method;
  bool feeInCost;
  double paid;
  double unitCost;
};

// 10 units at a processing price of 5 from an order row costing 12 a unit.
TEST_P(OutsourcingReceiptCheck, PostsMoneyLedgerStockOrderAndBatches) {
  for (const PostCase c : {PostCase{0, false, 30, 12}, PostCase{0, true, 30, 17}, PostCase{1, false, 30, 12},
                           PostCase{1, true, 30, 17}, PostCase{0, false, 0, 12}, PostCase{1, true, 0, 17}}) {
    SCOPED_TRACE(QString("method %1 fee %2 paid %3").arg(c.method).arg(c.feeInCost).arg(c.paid).toStdString());
    clearBooks();
    setSetting("cs_cs032", c.method);
    setSetting("cs_cs024", c.feeInCost ? 1 : 0);
    const QString order = checkedOrder(kProduct, 100, 12);
    const double balanceBefore = num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {kProcessor});
    const double cashBefore = num("select coalesce(sum(xj_je),0) from jxc_xjyh where xj_kmmc='现金'");
    const QString n = storeReceipt({{order, kProduct, 10, 5, c.paid}});
    const docs::ActionResult posted = check(n);
    ASSERT_EQ(posted.status, Status::Posted) << posted.message.toStdString();

    // Every row checked.
    const books::Rows rows = books::select("select ws_status,ws_checker,ws_chkrq from jxc_wfshd where gl_djh=?", {n});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.str(0, 0) + "/" + rows.str(0, 1) + "/" + rows.str(0, 2), "1/测试员/2023-05-12");

    // The ledger row at the material cost, the order's operator and number on it.
    const books::Rows l = books::select(
        "select gl_flag,g_sn,gl_sl,gl_dj,gl_zje,gl_taxdj,gl_je,gl_sysl,gl_kdrq,ck_sn,ghs_sn,a_name,gl_fdmc,id2,u_name,"
        "gl_checker,gl_chkrq,gl_note,gl_dzl,gl_kc,gl_pjjj from jxc_goodslist where gl_djh=? order by id",
        {n});
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.str(0, 0) + "/" + l.str(0, 1), "ws/" + kProduct);
    EXPECT_NEAR(l.num(0, 2), 10, 1e-8);
    EXPECT_NEAR(l.num(0, 3), c.unitCost, 1e-8);
    EXPECT_NEAR(l.num(0, 4), 10 * c.unitCost, 1e-8);
    EXPECT_NEAR(l.num(0, 5), c.unitCost, 1e-8);
    EXPECT_NEAR(l.num(0, 6), 10 * c.unitCost, 1e-8);
    EXPECT_NEAR(l.num(0, 7), 10, 1e-8);
    EXPECT_EQ(l.str(0, 8) + "/" + l.str(0, 9) + "/" + l.str(0, 10) + "/" + l.str(0, 11) + "/" + l.str(0, 12),
              kTime + "/" + kStore + "/" + kProcessor + "/下单员/" + order);
    EXPECT_EQ(l.integer(0, 13), num("select id2 from jxc_wfjgd where gl_djh=?", {order}));
    EXPECT_EQ(l.str(0, 15) + "/" + l.str(0, 16) + "/" + l.str(0, 17), "测试员/2023-05-12/按时");
    EXPECT_NEAR(l.num(0, 19), 10, 1e-8);
    EXPECT_NEAR(l.num(0, 20), c.unitCost, 1e-6);

    // Money: minus the paid amount on the account (a row also for 0), the payable and the
    // paid amount on the processor.
    const books::Rows cash =
        books::select("select xj_je,xj_dlx,xj_kmmc,ghs_sn,ck_name,xj_rq,xj_chk from jxc_xjyh where gl_djh=?", {n});
    ASSERT_EQ(cash.size(), 1);
    EXPECT_NEAR(cash.num(0, 0), -c.paid, 1e-8);
    EXPECT_EQ(cash.str(0, 1) + "/" + cash.str(0, 2) + "/" + cash.str(0, 3) + "/" + cash.str(0, 5) + "/" + cash.str(0, 6),
              "外发加工收货/现金/" + kProcessor + "/" + kTime + "/1");
    EXPECT_NEAR(num("select coalesce(sum(xj_je),0) from jxc_xjyh where xj_kmmc='现金'"), cashBefore - c.paid, 1e-8);
    const books::Rows p = books::select(
        "select k_yfje,k_sfje,k_ljje,k_type,k_djlx,k_djtxt,k_fkfs,k_rq,a_name,u_sn from jxc_ysyfk where gl_djh=?", {n});
    ASSERT_EQ(p.size(), 1);
    EXPECT_NEAR(p.num(0, 0), 50, 1e-8);
    EXPECT_NEAR(p.num(0, 1), c.paid, 1e-8);
    EXPECT_NEAR(p.num(0, 2), balanceBefore + 50 - c.paid, 1e-8);
    EXPECT_EQ(p.str(0, 3) + "/" + p.str(0, 4) + "/" + p.str(0, 5) + "/" + p.str(0, 6) + "/" + p.str(0, 7) + "/" +
                  p.str(0, 8) + "/" + p.str(0, 9),
              "ghs/CJ/外发收货单/现金/" + kTime + "/测试员/100001");
    EXPECT_NEAR(num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {kProcessor}), balanceBefore + 50 - c.paid, 1e-8);

    // Stock: a row made at the unit cost; the goods' total and average.
    EXPECT_NEAR(stockOf(kProduct), 10, 1e-8);
    EXPECT_NEAR(stockOf(kProduct, "kc_zsl"), 10, 1e-8);
    EXPECT_NEAR(stockOf(kProduct, "kc_cbj"), c.unitCost, 1e-6);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kProduct}), 10, 1e-8);
    EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kProduct}), c.unitCost, 1e-6);

    // The order row's progress.
    EXPECT_EQ(text("select wf_flag from jxc_wfjgd where gl_djh=?", {order}), "1");
    EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh=?", {order}), 10, 1e-8);
    EXPECT_NEAR(num("select wf_sfje from jxc_wfjgd where gl_djh=?", {order}), c.paid, 1e-8);

    // FIFO: one batch of the whole quantity, dated with the day of the receipt.
    const books::Rows b = books::select("select gl_flag,gl_kdrq,gl_sl,gl_sysl,gl_dj,gl_zje,ck_sn,id2 from jxc_rklist "
                                        "where gl_djh=?",
                                        {n});
    if (c.method == 1) {
      ASSERT_EQ(b.size(), 1);
      EXPECT_EQ(b.str(0, 0) + "/" + b.str(0, 1) + "/" + b.str(0, 6), "ws/2023-05-08/" + kStore);
      EXPECT_NEAR(b.num(0, 2), 10, 1e-8);
      EXPECT_NEAR(b.num(0, 3), 10, 1e-8);
      EXPECT_NEAR(b.num(0, 4), c.unitCost, 1e-8);
      EXPECT_NEAR(b.num(0, 5), 10 * c.unitCost, 1e-8);
      EXPECT_EQ(b.integer(0, 7), l.integer(0, 13));
    } else {
      EXPECT_EQ(b.size(), 0);
    }
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?",
                    {QString("增加已审核外发收货单" + n + "，共1种配料")}),
              1);
    expectSoundBooks();
    // The cancel takes the stock row the check made with it.
    ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WS"), n));
    EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn=?", {kProduct}), 0);
    expectSoundBooks();
  }
}

// An order of 3 whose material is worth 10.00, received 1 + 1 + 1: each receipt comes in at its
// share in cents of what the row has left (10.00 ÷ 3, then 6.67 ÷ 2) and the one that completes
// the order takes the rest, so 10.00 comes in for the 10.00 that went out; a receipt cancelled
// and received again, early or last, keeps it so.
// The processing price adds its own amount when it counts.
TEST_P(OutsourcingReceiptCheck, ReceiptsInPartsBringInWhatTheOrderSent) {
  for (int method : {0, 1}) {
    for (int fee : {0, 1}) {
      SCOPED_TRACE(QString("method %1 fee %2").arg(method).arg(fee).toStdString());
      clearBooks();
      setSetting("cs_cs032", method);
      setSetting("cs_cs024", fee);
      DocHeader h;
      h.date = QStringLiteral("2023-05-02");
      cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kMaterial, 3, 10.0 / 3}})));
      const QString order =
          checkfix::storeOutsourcingOrder("2023-05-04", kStore, {kProduct, 3, 5}, {{kMaterial, 3, 10.0 / 3}}, 0);
      // The order's own cost, as its screen prices it (under FIFO the check writes it again).
      dm().execSql("update jxc_wfjgd set wf_cb=3.33333333,wf_zcb=10 where gl_djh=?", {order});
      checkfix::checkOutsourcingOrder(order);
      EXPECT_NEAR(num("select -sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='wp'", {order}), 10, 1e-8);

      std::vector<QString> receipts;
      for (int i = 0; i < 3; ++i) {
        receipts.push_back(storeReceipt({{order, kProduct, 1, 5, 0}}));
        ASSERT_EQ(check(receipts.back()).status, Status::Posted);
      }
      const double feeOf = fee ? 5 : 0;
      const double shares[] = {3.33, 3.34, 3.33};
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {receipts[i]}), shares[i] + feeOf, 1e-8);
        EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=?", {receipts[i]}), shares[i] + feeOf, 1e-8);
      }
      // The material value the standing receipts brought in, their processing amounts left out.
      const auto brought = [&] {
        return num("select sum(gl_zje)-?*count(*) from jxc_goodslist where gl_flag='ws' and gl_fdmc=?", {feeOf, order});
      };
      EXPECT_NEAR(brought(), 10, 1e-8);
      if (method == 1) {
        EXPECT_NEAR(num("select sum(gl_zje) from jxc_rklist where g_sn=?", {kProduct}), 10 + 3 * feeOf, 1e-8);
      }
      expectSoundBooks();

      // The first receipt cancelled and received again: the order is complete again at 10.00.
      ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WS"), receipts[0]));
      EXPECT_NEAR(brought(), 6.67, 1e-8);
      dm().execSql("delete from jxc_wfshd where gl_djh=?", {receipts[0]});
      receipts[0] = storeReceipt({{order, kProduct, 1, 5, 0}});
      ASSERT_EQ(check(receipts[0]).status, Status::Posted);
      EXPECT_NEAR(brought(), 10, 1e-8);
      // The last one (3.33) likewise.
      ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WS"), receipts[2]));
      EXPECT_NEAR(brought(), 6.67, 1e-8);
      ASSERT_EQ(check(receipts[2]).status, Status::Posted);
      EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {receipts[2]}), 3.33 + feeOf, 1e-8);
      EXPECT_NEAR(brought(), 10, 1e-8);
      if (method == 1) {
        EXPECT_NEAR(stockOf(kProduct, "kc_zcb"), 10 + 3 * feeOf, 1e-8);
      }
      expectSoundBooks();
    }
  }
}

// Rows received piece by piece where a piece is worth a fraction of a cent, or whose unit cost
// has more decimals than the money decimals: each receipt takes its share of what the row has
// left (left × its quantity ÷ the quantity still open, in cents), so none is worth less than 0
// or more than what is left, and the receipts (with the return of what was not received) add up
// to what the row sent; the product sold out leaves 0 pieces worth 0.
struct PartsCase {
  const char* name;
  int method;
  double ordered, materialQty, materialPrice;  // the row and what its material cost
  double unitCost;                            // wf_cb as the order's screen rounds it
  std::vector<double> receipts;               // quantities received in turn
  bool returnRest;                            // the rest written off, its materials back
  std::vector<double> values;                 // what the receipts take (empty: only bounds)
};

TEST_P(OutsourcingReceiptCheck, PartsTakeTheirShareOfWhatTheRowHasLeft) {
  const std::vector<double> pieces(30, 1.0), allButOne(29, 1.0);
  const std::vector<PartsCase> cases{
      {"FIFO, 30 worth 0.20, one by one", 1, 30, 2, 0.1, 0.00666667, pieces, false, {}},
      {"moving average, 30 worth 0.20, one by one", 0, 30, 2, 0.1, 0.01, pieces, false, {}},
      {"FIFO, 30 worth 0.20, 29 then the last returned", 1, 30, 2, 0.1, 0.00666667, allButOne, true, {}},
      {"moving average, 1,000 worth 1,665.00, 999 + 1", 0, 1000, 500, 3.33, 1.67, {999, 1}, false, {1663.34, 1.66}},
      {"FIFO, 1,000 worth 1,665.00, 999 + 1", 1, 1000, 500, 3.33, 1.665, {999, 1}, false, {1663.34, 1.66}},
      {"moving average, 1,000 worth 1,665.00, 999 then 1 returned", 0, 1000, 500, 3.33, 1.67, {999}, true,
       {1663.34}},
  };
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.name);
    clearBooks();
    setSetting("cs_cs032", c.method);
    DocHeader h;
    h.date = QStringLiteral("2023-05-02");
    cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kMaterial, c.materialQty, c.materialPrice}})));
    const QString order = checkfix::storeOutsourcingOrder("2023-05-04", kStore, {kProduct, c.ordered, 5},
                                                          {{kMaterial, c.materialQty, c.materialPrice}}, 0);
    dm().execSql("update jxc_wfjgd set wf_cb=?,wf_zcb=? where gl_djh=?",
                 {c.unitCost, roundTo(c.materialQty * c.materialPrice, 2), order});
    checkfix::checkOutsourcingOrder(order);
    const double sent = -num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='wp'", {order});
    ASSERT_NEAR(sent, roundTo(c.materialQty * c.materialPrice, 2), 1e-8);

    double left = sent;
    for (size_t i = 0; i < c.receipts.size(); ++i) {
      const QString r = storeReceipt({{order, kProduct, c.receipts[i], 0, 0}});
      ASSERT_EQ(check(r).status, Status::Posted) << i;
      const double value = num("select gl_zje from jxc_goodslist where gl_djh=?", {r});
      EXPECT_GE(value, 0) << "receipt " << i;
      EXPECT_LE(value, left + 1e-9) << "receipt " << i;
      if (i < c.values.size()) { EXPECT_NEAR(value, c.values[i], 1e-8) << "receipt " << i; }
      left = roundTo(left - value, 2);
    }
    double returned = 0;
    if (c.returnRest) {
      const qlonglong link = text("select id2 from jxc_wfjgd where gl_djh=?", {order}).toLongLong();
      const docs::Prepared p = prepareMaterialReturn(order, kProduct, link);
      ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
      ASSERT_EQ(returnUnreceivedMaterials(order, kProduct, link, {.accepted = p.questions}).status, Status::Posted);
      returned = num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl>0", {order});
      EXPECT_NEAR(returned, left, 1e-8);
      EXPECT_GE(returned, 0);
      EXPECT_GE(num("select min(-pl_zcb) from jxc_wfjgdpl where gl_djh=? and pl_note='-99'", {order}), 0);
    }
    const double received = num("select sum(gl_zje) from jxc_goodslist where gl_flag='ws' and gl_fdmc=?", {order});
    EXPECT_NEAR(received + returned, sent, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_sl>0 and gl_zje<0"), 0);
    if (c.method == 1) { EXPECT_EQ(count("select count(*) from jxc_rklist where gl_sl>0 and gl_zje<0"), 0); }
    expectSoundBooks();

    // Sold out: 0 pieces worth 0; under FIFO the sale took exactly what came in.
    const double made = num("select coalesce(sum(ws_sl),0) from jxc_wfshd where gl_djh2=?", {order});
    DocHeader s;
    s.date = QStringLiteral("2023-05-11");
    const QString sale = storeSale(s, {{kProduct, made, 9}});
    cancelbooks::expectPosted(checkSale(sale));
    if (c.method == 1) { EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {sale}), received, 1e-8); }
    EXPECT_NEAR(stockOf(kProduct), 0, 1e-8);
    EXPECT_NEAR(stockOf(kProduct, "kc_zcb"), 0, 1e-8);
    expectSoundBooks();
  }
}

// Two lines of two orders: one row each, both orders move, the log counts 2; the stock-
// weighted average of goods held before, the unit cost where the stock sums to 0.
TEST_P(OutsourcingReceiptCheck, SeveralLinesAndTheGoodsAverage) {
  setSetting("cs_cs032", 0);
  const QString first = checkedOrder(kProduct, 50, 12);
  const QString second = checkedOrder(kFitting, 20, 3);
  // 10 held at 20 in the store: (200 + 120) / 20.
  DocHeader h;
  h.date = QStringLiteral("2023-05-03");
  cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kProduct, 10, 20}})));
  // 4 fittings short in the other warehouse: with these 4 the stock sums to 0.
  DocHeader s;
  s.date = QStringLiteral("2023-05-03");
  s.warehouse = kOther;
  cancelbooks::expectPosted(checkSale(storeSale(s, {{kFitting, 4, 9}}), true));
  dm().execSql("update jxc_goods set g_pjjj=99 where g_sn=?", {kFitting});

  const QString n = storeReceipt({{first, kProduct, 10, 5, 20}, {second, kFitting, 4, 1, 4}});
  ASSERT_EQ(check(n).status, Status::Posted);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='ws'", {n}), 2);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kProduct}), 16, 1e-6);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kFitting}), 3, 1e-6);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kFitting}), 0, 1e-8);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh=?", {first}), 10, 1e-8);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh=?", {second}), 4, 1e-8);
  EXPECT_NEAR(num("select wf_sfje from jxc_wfjgd where gl_djh=?", {second}), 4, 1e-8);
  EXPECT_NEAR(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), 54, 1e-8);
  EXPECT_NEAR(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), 24, 1e-8);
  EXPECT_NEAR(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), -24, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加已审核外发收货单" + n + "，共2种配料")}), 1);
  expectSoundBooks();
}

// Rows another operator is still picking under the number (no status, no warehouse) take no
// part in the check and stay as they were.
TEST_P(OutsourcingReceiptCheck, PickedRowsTakeNoPart) {
  setSetting("cs_cs032", 1);
  const QString order = checkedOrder(kProduct, 100, 12);
  const QString second = checkedOrder(kFitting, 20, 3);
  const QString n = storeReceipt({{order, kProduct, 10, 5, 30}});
  dm().execSql("insert into jxc_wfshd (gl_djh,g_sn,ws_sl,ws_dj,ws_yfje,ws_sfje,id2,a_name,gl_djh2) values "
               "(?,?,2,1,2,2,(select id2 from jxc_wfjgd where gl_djh=?),'另一员',?)",
               {n, kFitting, second, second});
  ASSERT_EQ(check(n).status, Status::Posted);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 1);
  EXPECT_NEAR(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), 50, 1e-8);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh=?", {second}), 0, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and ws_status is null and a_name='另一员'", {n}), 1);
  expectSoundBooks();
}

// A second check posts nothing; the cancel leaves every table as before the check, and the
// receipt posts again.
TEST_P(OutsourcingReceiptCheck, CheckTwiceCancelAndCheckAgain) {
  for (int method : {0, 1}) {
    for (int fee : {0, 1}) {
      SCOPED_TRACE(QString("%1 %2").arg(method).arg(fee).toStdString());
      clearBooks();
      setSetting("cs_cs032", method);
      setSetting("cs_cs024", fee);
      const QString order = checkedOrder(kProduct, 100, 12);
      const QString second = checkedOrder(kFitting, 20, 3);
      // Both held before: their averages come back with the cancel.
      DocHeader h;
      h.date = QStringLiteral("2023-05-03");
      cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kProduct, 1, 20}, {kFitting, 1, 4}})));
      const QString n = storeReceipt({{order, kProduct, 10, 5, 30}, {second, kFitting, 2, 1, 0}});
      cancelbooks::expectCheckTwiceCancelAndCheckAgain(docs::kind("WS"), n);
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 2);
      expectSoundBooks();
    }
  }
}

TEST_P(OutsourcingReceiptCheck, AFailureAtAnyStatementLeavesNothing) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    const QString order = checkedOrder(kProduct, 100, 12);
    const QString second = checkedOrder(kFitting, 20, 3);
    dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,0,0)", {kStore});
    cancelbooks::expectEveryFailedStatementLeavesNothing(
        docs::kind("WS"), storeReceipt({{order, kProduct, 10, 5, 30}, {second, kFitting, 2, 1, 2}}));
    expectSoundBooks();
  }
}

// Refused inside the check's transaction, writing nothing: a line whose order's check was
// cancelled (its materials are not issued), a gone paying account, handler, warehouse, goods,
// order row or processor.
TEST_P(OutsourcingReceiptCheck, RefusalsWriteNothing) {
  struct Refusal {
    const char* change;  // over the receipt's number (?1) and its order (?2)
    const char* message; // %1 the receipt, %2 the order
  };
  for (const Refusal& r :
       {Refusal{"update jxc_wfjgd set wf_status=0 where gl_djh=?2", "单据中的外发加工单“%2”未审核，不能审核！"},
        Refusal{"update jxc_wfshd set ws_kmmc='旧账户' where gl_djh=?1", "单据%1的经办人、仓库或付款账户不存在，不能审核！"},
        Refusal{"update jxc_wfshd set u_sn='999999' where gl_djh=?1", "单据%1的经办人、仓库或付款账户不存在，不能审核！"},
        Refusal{"update jxc_wfshd set ck_sn='999999' where gl_djh=?1", "单据%1的经办人、仓库或付款账户不存在，不能审核！"},
        Refusal{"update jxc_wfshd set g_sn='99999999' where gl_djh=?1", "单据中的商品“99999999”不存在，不能审核！"},
        Refusal{"update jxc_wfshd set gl_djh2='WF23050400999' where gl_djh=?1",
                "单据中的外发加工单“WF23050400999”没有产品“52000001”，不能审核！"},
        Refusal{"update jxc_wfjgd set ghs_sn='999999' where gl_djh=?2", "外发加工单“%2”的外发厂商不存在，不能审核！"}}) {
    SCOPED_TRACE(r.change);
    clearBooks();
    setSetting("cs_cs032", 0);
    const QString order = checkedOrder(kProduct, 100, 12);
    const QString n = storeReceipt({{order, kProduct, 10, 5, 30}});
    QString change = QString::fromUtf8(r.change);
    const QString which = change.contains("?1") ? n : order;
    dm().execSql(change.replace("?1", "?").replace("?2", "?"), {which});
    const checkfix::Snapshot before = checkfix::snapshotAll();
    const docs::ActionResult result = check(n);
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_EQ(result.message.toStdString(),
              QString::fromUtf8(r.message).replace("%1", n).replace("%2", order).toStdString());
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
    EXPECT_EQ(text("select ws_status from jxc_wfshd where gl_djh=? order by id limit 1", {n}), "0");
  }
}

VERINTO_ENGINES(OutsourcingReceiptCheck);

}  // namespace outsourcing_receipt_check
