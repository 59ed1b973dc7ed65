// The check of an outsourcing order on both engines and both cost methods: one "wp" row per
// material line out of the line's own warehouse at its entered cost, with the processor, the
// handler of its product row and the order's date and note; stock rows (a missing one made at
// the row's cost), goods' totals and the month's summary fall; under FIFO the oldest batches
// are consumed, the materials leave at what their pieces were worth and the product rows take
// that (a row without materials, nothing); the product rows marked checked with id2 = id; the
// shortage test (a material without stock row or batch holds nothing); gone master rows
// refusing; a failure at any statement leaving nothing; check then cancel leaving the books as
// they were.
#include <gtest/gtest.h>

#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "materialshortage.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/outsourcingposting.h"
#include "core/rights.h"
#include "db/database.h"
#include "db/datamodule.h"

using namespace testing_support;
namespace outsourcing_check {

using Status = docs::ActionResult::Status;

const QString kFrame = QStringLiteral("54000001");  // product
const QString kStand = QStringLiteral("54000002");  // product
const QString kSteel = QStringLiteral("54000011");  // material, reference price 7
const QString kPaint = QStringLiteral("54000012");  // material, reference price 3
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");
const QString kMaker = QStringLiteral("300001");
const QString kTime = QStringLiteral("2023-05-08 10:00");

struct Product {
  QString goods;
  double qty = 0;
  double price = 0;  // processing price wf_dj
};
struct Material {
  QString product, goods;
  double perUnit = 0, price = 0;
  QString warehouse = kStore;
};

class OutsourcingCheck : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
    addGoods(kFrame, QStringLiteral("支架"), 30, 0);
    addGoods(kStand, QStringLiteral("底座"), 20, 0);
    addGoods(kSteel, QStringLiteral("钢材"), 7, 4);
    addGoods(kPaint, QStringLiteral("油漆"), 3, 3);
    addSupplier(kMaker, QStringLiteral("外协厂"));
    setSetting("cs_kc", 0);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  void clearBooks() {
    for (const char* t : {"jxc_goodslist", "jxc_kcsp", "jxc_rklist", "jxc_cklist", "jxc_jhd", "jxc_jhsp", "jxc_wfjgd",
                          "jxc_wfjgdpl", "jxc_scjgdwshpl", "jxc_kcjs", "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb", "jxc_log"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
    dm().execSql("update jxc_goods set g_kc=0,g_cgpl=0,g_pjjj=0 where g_sn in (?,?,?,?)", {kFrame, kStand, kSteel, kPaint});
  }

  void receive(const QString& goods, double qty, double price, const QString& warehouse = kStore,
               const QString& date = QStringLiteral("2023-05-02")) {
    DocHeader h;
    h.date = date;
    h.warehouse = warehouse;
    cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{goods, qty, price}})));
  }

  // An order saved unchecked as the outsourcing screen saves it: one row per product carrying
  // the header fields, each costing what its materials cost at their entered prices.
  QString storeOrder(const std::vector<Product>& products, const std::vector<Material>& materials,
                     const QString& who = QStringLiteral("测试员")) {
    const QString n = QStringLiteral("WF230508%1").arg(10000 + ++serial_);
    for (const Product& p : products) {
      double cost = 0;
      for (const Material& m : materials)
        if (m.product == p.goods) cost += m.perUnit * m.price;
      dm().execSql("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_wcrq,wf_sl,wf_cb,wf_zcb,wf_dj,"
                   "wf_yfje,wf_sfje,wf_shsl,wf_thsl,wf_status,wf_checker,wf_chkrq,wf_flag,wf_bz,wf_note,u_sn,wf_pl,"
                   "a_name) values (?,?,?,'100002','',?,'2023-05-20',?,?,?,?,?,0,0,0,0,'','','0','','加急','100001',"
                   "'0',?)",
                   {n, p.goods, kMaker, kTime, p.qty, cost, cost * p.qty, p.price, p.price * p.qty, who});
    }
    for (const Material& m : materials) {
      double qty = 0;
      for (const Product& p : products)
        if (p.goods == m.product) qty = p.qty;
      dm().execSql("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,a_name) "
                   "values (?,?,?,?,?,?,?,?,?,'',?)",
                   {n, m.product, m.goods, m.perUnit, m.price, m.perUnit * m.price, m.perUnit * qty,
                    m.perUnit * qty * m.price, m.warehouse, who});
    }
    return n;
  }

  // 10 frames of 1 steel (store) and 0.5 paint (other warehouse) each, 2 stands of 1 steel.
  QString usualOrder() {
    return storeOrder({{kFrame, 10, 2}, {kStand, 2, 1}},
                      {{kFrame, kSteel, 1, 4}, {kFrame, kPaint, 0.5, 3, kOther}, {kStand, kSteel, 1, 4}});
  }
  void stockUp() {
    receive(kSteel, 20, 4);
    receive(kPaint, 10, 3, kOther);
  }

  docs::ActionResult check(const QString& n, const QStringList& accepted = {}) {
    return docs::runCheck(docs::kind("WF"), n, {.accepted = accepted});
  }
  double stockOf(const QString& goods, const QString& warehouse = kStore, const char* column = "kc_sl") {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {goods, warehouse});
  }
  void expectSoundBooks() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }

  // The books before a check: their tables without the log, and every table but for what the
  // check derives onto the order's product rows (their key and cost), which its cancel leaves.
  struct BooksBefore {
    QMap<QString, QString> tables;
    checkfix::Snapshot rows;
  };
  static QStringList derived() { return {"jxc_wfjgd.id2", "jxc_wfjgd.wf_cb", "jxc_wfjgd.wf_zcb"}; }
  static BooksBefore booksBefore(const QString& n) {
    BooksBefore b{booksTables(), checkfix::snapshotAll(derived(), n)};
    b.tables.remove(QStringLiteral("jxc_log"));
    return b;
  }
  // The order's cancel, confirmed, leaves the books as they were before its check.
  void expectCancelLeaves(const QString& n, const BooksBefore& before) {
    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WF"), n,
                                             QStringLiteral("您的操作将取消该单据及\r\n\r\n物料调整信息与本单据有关的信"
                                                            "息，\r\n\r\n确定取消审核吗？")));
    QMap<QString, QString> cancelled = booksTables();
    cancelled.remove(QStringLiteral("jxc_log"));
    EXPECT_TRUE(cancelled == before.tables) << "the books' tables (the log apart) are as before the check";
    EXPECT_EQ(checkfix::describeDifferences(before.rows, checkfix::snapshotAll(derived(), n)).toStdString(), "");
  }

  int serial_ = 0;
};

TEST_P(OutsourcingCheck, IssuesEveryMaterialLineFromItsWarehouse) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    stockUp();
    dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,100,1000)", {kStore});
    const QString n = usualOrder();
    // A consumption row already under the number is no business of the check's.
    dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_djh2,gl_sysl,ck_sn,id2,rkid) values "
                 "('pl',?,'2023-05-01',?,0,'',0,?,0,0)",
                 {n, kPaint, kOther});
    ASSERT_EQ(check(n).status, Status::Posted);

    // One row per material line in line order, at the entered cost, out of the line's warehouse.
    const books::Rows r = books::select(
        "select g_sn,gl_sl,gl_dj,gl_taxdj,gl_zje,gl_je,gl_sysl,ck_sn,ck_name,ghs_sn,ghs_name,u_name,a_name,gl_kdrq,"
        "gl_note,gl_checker,gl_chkrq,gl_dzl,gl_lr,g_name,coalesce(gl_fdmc,''),coalesce(g_xlh,'') from jxc_goodslist "
        "where gl_djh=? and gl_flag='wp' order by id",
        {n});
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.str(0, 0) + "/" + r.str(1, 0) + "/" + r.str(2, 0), kSteel + "/" + kPaint + "/" + kSteel);
    EXPECT_NEAR(r.num(0, 1), -10, 1e-8);
    EXPECT_NEAR(r.num(0, 2), 4, 1e-8);
    EXPECT_NEAR(r.num(0, 3), 4, 1e-8);
    EXPECT_NEAR(r.num(0, 4), -40, 1e-8);
    EXPECT_NEAR(r.num(0, 5), -40, 1e-8);
    EXPECT_NEAR(r.num(0, 6), 1, 1e-8) << "the quantity per product unit";
    EXPECT_NEAR(r.num(1, 1), -5, 1e-8);
    EXPECT_NEAR(r.num(1, 4), -15, 1e-8);
    EXPECT_NEAR(r.num(1, 6), 0.5, 1e-8);
    EXPECT_EQ(r.str(1, 7), kOther);
    EXPECT_NEAR(r.num(2, 1), -2, 1e-8);
    const QString handler = text("select u_name from jxc_user where u_sn='100001'");
    for (int i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r.str(i, 9) + "/" + r.str(i, 10) + "/" + r.str(i, 11) + "/" + r.str(i, 12) + "/" + r.str(i, 13) + "/" +
                    r.str(i, 14) + "/" + r.str(i, 15) + "/" + r.str(i, 16),
                QString(kMaker + "/外协厂/" + handler + "/测试员/" + kTime + "/加急/测试员/2023-05-12"));
      EXPECT_NEAR(r.num(i, 17), 1, 1e-8);
      EXPECT_NEAR(r.num(i, 18), 0, 1e-8);
      EXPECT_EQ(r.str(i, 20) + r.str(i, 21), "");
    }
    EXPECT_EQ(r.str(0, 19), "钢材");

    // Stock, totals and the month's summary fall; the warehouse without a summary row stays without.
    EXPECT_NEAR(stockOf(kSteel), 8, 1e-8);
    EXPECT_NEAR(stockOf(kSteel, kStore, "kc_zsl"), 8, 1e-8);
    EXPECT_NEAR(stockOf(kPaint, kOther), 5, 1e-8);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kSteel}), 8, 1e-8);
    EXPECT_NEAR(num("select js_sl from jxc_kcjs where ck_sn=?", {kStore}), 88, 1e-8);
    EXPECT_NEAR(num("select js_zje from jxc_kcjs where ck_sn=?", {kStore}), 952, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_kcjs where ck_sn=?", {kOther}), 0);
    EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn in (?,?)", {kFrame, kStand}), 0) << "products stay out";

    // The product rows: checked, keyed, receiving afresh.
    EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status=1 and id2=id and wf_checker='测试员' "
                    "and wf_chkrq='2023-05-12' and wf_flag='0' and wf_shsl=0 and wf_thsl=0",
                    {n}),
              2);
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加已审核外发加工单" + n + "，共3种配料")}),
              1);
    EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and g_sn=? and gl_sl=0", {n, kPaint}), 1);
    dm().execSql("delete from jxc_cklist where gl_djh=? and gl_sl=0", {n});
    if (method == 1) {
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_flag='pl'", {n}), 17, 1e-8);
      EXPECT_NEAR(num("select coalesce(sum(gl_sysl),0) from jxc_rklist where g_sn=?", {kSteel}), 8, 1e-8);
      EXPECT_EQ(count("select count(*) from jxc_scjgdwshpl"), 0) << "the scratch served the pricing only";
    } else {
      EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {n}), 0);
    }
    expectSoundBooks();
  }
}

// Under FIFO the materials leave at what their pieces had, from two batches of different prices
// (the oldest first) and the need beyond them at the material's reference price; the product
// rows take that same value, whatever the order was entered at.
TEST_P(OutsourcingCheck, FifoMaterialsLeaveAtTheValueTheirPiecesHad) {
  setSetting("cs_cs032", 1);
  setSetting("cs_kc", 1);
  receive(kSteel, 6, 4, kStore, "2023-05-01");
  receive(kSteel, 10, 5, kStore, "2023-05-02");
  const QString n = storeOrder({{kFrame, 10, 0}}, {{kFrame, kSteel, 2, 4}});
  const docs::Prepared p = docs::prepareCheck(docs::kind("WF"), n);
  ASSERT_EQ(p.questions.size(), 1);
  ASSERT_EQ(check(n, p.questions).status, Status::Posted);
  // 6 × 4 + 10 × 5 + 4 × 7 = 102 for 20 steel: 10.2 a frame.
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=?", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select wf_cb from jxc_wfjgd where gl_djh=?", {n}), 10.2, 1e-8);
  EXPECT_NEAR(num("select sum(gl_sl*gl_cbj) from jxc_cklist where gl_djh=?", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='wp'", {n}), -102, 1e-8);
  EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=? and gl_flag='wp'", {n}), 5.1, 1e-8);
  EXPECT_NEAR(num("select pl_dj from jxc_wfjgdpl where gl_djh=?", {n}), 5.1, 1e-8);
  EXPECT_NEAR(num("select pl_cb from jxc_wfjgdpl where gl_djh=?", {n}), 10.2, 1e-8);
  EXPECT_NEAR(num("select pl_zcb from jxc_wfjgdpl where gl_djh=?", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select coalesce(sum(gl_sysl),0) from jxc_rklist where g_sn=?", {kSteel}), 0, 1e-8);
  EXPECT_NEAR(stockOf(kSteel), -4, 1e-8);
}

// Under FIFO two rows of one product share what its materials took by quantity, in cents, the
// last taking the rest, each at its own unit cost: 3 steel worth 10.00 for rows of 1 and 2.
TEST_P(OutsourcingCheck, RowsOfOneProductShareTheirMaterialsInCents) {
  setSetting("cs_cs032", 1);
  receive(kSteel, 3, 10.0 / 3);
  const QString n = storeOrder({{kFrame, 1, 0}, {kFrame, 2, 0}}, {{kFrame, kSteel, 1, 4}});
  dm().execSql("update jxc_wfjgdpl set pl_zsl=3,pl_zcb=12 where gl_djh=?", {n});
  ASSERT_EQ(check(n).status, Status::Posted);
  const books::Rows rows = books::select("select wf_cb,wf_zcb from jxc_wfjgd where gl_djh=? order by id", {n});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_NEAR(rows.num(0, 1), 3.33, 1e-8);
  EXPECT_NEAR(rows.num(0, 0), 3.33, 1e-8);
  EXPECT_NEAR(rows.num(1, 1), 6.67, 1e-8);
  EXPECT_NEAR(rows.num(1, 0), 3.335, 1e-8);
  EXPECT_NEAR(num("select -sum(gl_zje) from jxc_goodslist where gl_djh=?", {n}), 10, 1e-8);
  expectSoundBooks();
}

// Under FIFO a product row brings in what its materials took and nothing else: 6 stands entered
// at 10.00 each (60.00) with no material line on the order took nothing from any batch, so the
// check leaves them worth 0 for their receipts to bring in; the frames keep what their steel
// took.  Check then cancel leaves the books as they were.
TEST_P(OutsourcingCheck, FifoARowWithoutMaterialsIsWorthNothing) {
  setSetting("cs_cs032", 1);
  stockUp();
  const QString n = storeOrder({{kFrame, 10, 2}, {kStand, 6, 1}}, {{kFrame, kSteel, 1, 4}});
  dm().execSql("update jxc_wfjgd set wf_cb=10,wf_zcb=60 where gl_djh=? and g_sn=?", {n, kStand});
  const BooksBefore before = booksBefore(n);
  ASSERT_EQ(check(n).status, Status::Posted);

  const books::Rows stand = books::select("select wf_cb,wf_zcb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kStand});
  ASSERT_EQ(stand.size(), 1);
  EXPECT_NEAR(stand.num(0, 0), 0, 1e-8);
  EXPECT_NEAR(stand.num(0, 1), 0, 1e-8);
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kFrame}), 40, 1e-8);
  EXPECT_NEAR(num("select wf_cb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kFrame}), 4, 1e-8);
  expectSoundBooks();

  expectCancelLeaves(n, before);
  expectSoundBooks();
}

// A material whose need runs past the first few batches its warehouse holds reads on to the
// next ones, and a second line of it takes up after the first: 11 batches of 1 steel at 1 to
// 11; 9 frames take the first nine (45), 2 stands the last two (21).  The cancel gives each
// batch its piece back, and the books stand as before.
TEST_P(OutsourcingCheck, MaterialsReadOnPastTheFirstBatches) {
  setSetting("cs_cs032", 1);
  for (int i = 1; i <= 11; ++i)
    receive(kSteel, 1, i, kStore, QDate(2023, 4, 19).addDays(i).toString(QStringLiteral("yyyy-MM-dd")));
  const QMap<QString, QString> before = booksTables();
  const QString n = storeOrder({{kFrame, 9, 0}, {kStand, 2, 0}}, {{kFrame, kSteel, 1, 4}, {kStand, kSteel, 1, 4}});
  ASSERT_EQ(check(n).status, Status::Posted);
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kFrame}), 45, 1e-8);
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kStand}), 21, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and gl_sl=1", {n}), 11);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<>0", {kSteel}), 0);
  EXPECT_NEAR(stockOf(kSteel, kStore, "kc_zcb"), 0, 1e-8);
  expectSoundBooks();
  EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("WF"), n,
                                           QStringLiteral("您的操作将取消该单据及\r\n\r\n物料调整信息与本单据有关的信"
                                                          "息，\r\n\r\n确定取消审核吗？")));
  QMap<QString, QString> after = booksTables(), kept = before;
  after.remove(QStringLiteral("jxc_log"));
  kept.remove(QStringLiteral("jxc_log"));
  EXPECT_TRUE(after == kept) << "the books' tables (the log apart) are as before the check";
  expectSoundBooks();
}

// The materials' rows are no cost code: the check moves each material's total stock and
// leaves its average as it was, under either cost method.
TEST_P(OutsourcingCheck, MaterialsKeepTheirGoodsAverage) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    receive(kSteel, 10, 8);
    dm().execSql("update jxc_goods set g_pjjj=6.5 where g_sn=?", {kSteel});
    const QString n = storeOrder({{kFrame, 4, 0}}, {{kFrame, kSteel, 1, 8}});
    ASSERT_EQ(check(n).status, Status::Posted);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kSteel}), 6, 1e-8);
    EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kSteel}), 6.5, 1e-8);
  }
}

// Two products whose materials share one: each line issues its own quantity in its own row,
// and the shortage test adds their needs up.
TEST_P(OutsourcingCheck, TwoProductsSharingAMaterial) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    setSetting("cs_kc", 1);
    receive(kSteel, 20, 4);
    const QString n = storeOrder({{kFrame, 8, 0}, {kStand, 7, 0}}, {{kFrame, kSteel, 1, 4}, {kStand, kSteel, 2, 4}});
    // 8 + 14 steel of 20: short together, though each line alone is not.
    const docs::Prepared p = docs::prepareCheck(docs::kind("WF"), n);
    ASSERT_EQ(p.questions.size(), 1);
    ASSERT_EQ(check(n, p.questions).status, Status::Posted);
    const books::Rows r =
        books::select("select g_sn,gl_sl from jxc_goodslist where gl_djh=? and gl_flag='wp' order by id", {n});
    ASSERT_EQ(r.size(), 2);
    EXPECT_NEAR(r.num(0, 1), -8, 1e-8);
    EXPECT_NEAR(r.num(1, 1), -14, 1e-8);
    EXPECT_NEAR(stockOf(kSteel), -2, 1e-8);
    if (method == 1) {
      EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kFrame}), 32, 1e-8);
      // 12 left at 4, 2 beyond the batches at 7.
      EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=? and g_sn=?", {n, kStand}), 62, 1e-8);
    }
  }
}

// A material beyond its warehouse's stock: refused without negative stock, asked with it, on
// both cost methods; a material its warehouse never held (no stock row, no batch) holds
// nothing there, and the check makes its stock row at the line's cost.
TEST_P(OutsourcingCheck, ShortMaterialsAreRefusedOrAsked) {
  const std::vector<materialshortage::Case> cases{
      {"beyond the stock", [this] { return storeOrder({{kFrame, 30, 0}}, {{kFrame, kSteel, 1, 4}}); },
       kSteel},
      {"no stock row or batch",
       [this] { return storeOrder({{kFrame, 2, 0}}, {{kFrame, kPaint, 1, 3}}); }, kPaint},
      {"two products sharing a material",
       [this] {
         return storeOrder({{kFrame, 12, 0}, {kStand, 10, 0}}, {{kFrame, kSteel, 1, 4}, {kStand, kSteel, 1, 4}});
       },
       kSteel},
  };
  materialshortage::expectRefusedOrAsked(
      docs::kind("WF"), "wp", kStore, cases,
      [this](int method) {
        clearBooks();
        setSetting("cs_cs032", method);
        receive(kSteel, 20, 4);
      },
      [this](const materialshortage::Case& c) {
        if (c.goods == kPaint) {
          // Made at the line's cost; under the moving average the walk leaves it where it ends.
          EXPECT_NEAR(stockOf(kPaint, kStore, "kc_cbj"),
                      books::fifoCosting() ? 3
                                           : num("select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=? order by id "
                                                 "desc limit 1",
                                                 {kPaint, kStore}),
                      1e-8);
        }
      });
}

// A second check does nothing; check then cancel leaves every table as it was (the log and
// the values the check derives onto the product rows apart); checked again the order posts
// afresh.
TEST_P(OutsourcingCheck, CheckTwiceCancelAndCheckAgain) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    stockUp();
    const QString n = usualOrder();
    const BooksBefore before = booksBefore(n);
    ASSERT_EQ(check(n).status, Status::Posted);
    expectSoundBooks();
    const checkfix::Snapshot checked = checkfix::snapshotAll();
    EXPECT_EQ(check(n).status, Status::AlreadyChecked);
    EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
    expectCancelLeaves(n, before);
    ASSERT_EQ(check(n).status, Status::Posted);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 3);
    expectSoundBooks();
  }
}

// A processor or handler that is gone, or a material line whose product row, material or
// warehouse is gone, refuses the check and writes nothing.
TEST_P(OutsourcingCheck, MissingMasterRowsRefuseTheCheck) {
  struct Gone {
    const char* sql;
    const char* message;
  };
  for (const Gone& g :
       {Gone{"update jxc_wfjgd set u_sn='999999' where gl_djh=?", "单据%1的经办人或外发厂商不存在，不能审核！"},
        Gone{"update jxc_wfjgd set ghs_sn='999999' where gl_djh=?", "单据%1的经办人或外发厂商不存在，不能审核！"},
        Gone{"update jxc_wfjgd set u_sn='999999' where gl_djh=? and g_sn='54000002'",
             "单据%1的经办人或外发厂商不存在，不能审核！"},
        Gone{"update jxc_wfjgdpl set g_sn='99999999' where gl_djh=? and g_sn='54000002'",
             "单据中配料“54000011”的加工产品不存在，不能审核！"},
        Gone{"update jxc_wfjgdpl set pl_gsn='99999999' where gl_djh=?", "单据中的配料“99999999”不存在，不能审核！"},
        Gone{"update jxc_wfjgdpl set ck_sn='999999' where gl_djh=?", "单据中配料的仓库“999999”不存在，不能审核！"},
        Gone{"update jxc_wfjgdpl set ck_sn=null where gl_djh=?", "单据中配料的仓库“”不存在，不能审核！"}}) {
    SCOPED_TRACE(g.sql);
    for (int method : {0, 1}) {
      clearBooks();
      setSetting("cs_cs032", method);
      setSetting("cs_kc", 1);  // the shortage a gone row may cause is accepted
      receive(kSteel, 20, 4);
      const QString n = storeOrder({{kFrame, 2, 0}, {kStand, 1, 0}}, {{kFrame, kSteel, 1, 4}, {kStand, kSteel, 1, 4}});
      dm().execSql(QString::fromUtf8(g.sql), {n});
      const QString books = booksSnapshot();
      const docs::Prepared p = docs::prepareCheck(docs::kind("WF"), n);
      const docs::ActionResult r = check(n, p.questions);
      EXPECT_EQ(r.status, Status::Refused);
      const QString message = QString::fromUtf8(g.message);
      EXPECT_EQ(r.message.toStdString(),
                (message.contains(QLatin1String("%1")) ? message.arg(n) : message).toStdString());
      EXPECT_EQ(booksSnapshot(), books);
      EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status<>0", {n}), 0);
    }
  }
}

TEST_P(OutsourcingCheck, AFailureAtAnyStatementLeavesNothing) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    stockUp();
    for (const QString& w : {kStore, kOther})
      dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,0,0)", {w});
    cancelbooks::expectEveryFailedStatementLeavesNothing(docs::kind("WF"), usualOrder());
    expectSoundBooks();
  }
}

VERINTO_ENGINES(OutsourcingCheck);

}  // namespace outsourcing_check
