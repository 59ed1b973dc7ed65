// The check of a processing order on both engines and both cost methods: "jg" rows of the
// products into the receiving warehouse at the material cost (with labour when it counts), "pl"
// rows of the materials out of their own warehouses, the wages expense at the goods' rate, the
// lines' marks, stock rows (a missing one made at the row's cost), the goods' totals and
// averages, the month's summary, FIFO consumption with the products re-costed from it (a
// product without materials at 0, or its labour where that counts) and a batch per product; the
// shortage test (a material without stock row or batch holds nothing), gone master rows
// refusing, a failure at any statement leaving nothing, and check then cancel leaving the books
// as they were.
#include <gtest/gtest.h>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "materialshortage.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/processingposting.h"
#include "core/rights.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "support/failures.h"

using namespace testing_support;
namespace processing_check {

using Status = docs::ActionResult::Status;

const QString kFrame = QStringLiteral("51000001");  // product, labour rate 5
const QString kStand = QStringLiteral("51000002");  // product, no labour rate
const QString kSteel = QStringLiteral("51000011");  // material, reference price 7
const QString kPaint = QStringLiteral("51000012");  // material, reference price 3
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");
const QString kDept = QStringLiteral("100002");  // 生产部
const QString kTime = QStringLiteral("2023-05-08 10:00");

struct Product {
  QString goods;
  double qty = 0;
  double rate = 0;  // the line's own labour rate jg_rgf
};
struct Material {
  QString product, goods;
  double perUnit = 0, price = 0;
  QString warehouse = kStore;
};

class ProcessingCheck : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
    addGoods(kFrame, QStringLiteral("支架"), 30, 0);
    addGoods(kStand, QStringLiteral("底座"), 20, 0);
    addGoods(kSteel, QStringLiteral("钢材"), 7, 4);
    addGoods(kPaint, QStringLiteral("油漆"), 3, 3);
    dm().execSql("update jxc_goods set g_rgf=5 where g_sn=?", {kFrame});
    dm().execSql("update jxc_goods set g_rgf=0 where g_sn=?", {kStand});
    setSetting("cs_kc", 0);
    setSetting("cs_cs024", 0);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  void clearBooks() {
    for (const char* t : {"jxc_goodslist", "jxc_kcsp", "jxc_rklist", "jxc_cklist", "jxc_jhd", "jxc_jhsp", "jxc_scjgd",
                          "jxc_scjgdlb", "jxc_scjgdpl", "jxc_scjgdwshpl", "jxc_yyfy", "jxc_kcjs", "jxc_ysyfk",
                          "jxc_xjyh", "jxc_fpdjb", "jxc_log"})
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

  // An order saved unchecked as the processing screen saves it: each product line costs
  // what its materials cost at their entered prices.
  QString storeOrder(const std::vector<Product>& products, const std::vector<Material>& materials,
                     const QString& warehouse = kStore, const QString& who = QStringLiteral("测试员")) {
    const QString n = QStringLiteral("JG2305080000") + QString::number(++serial_);
    for (const Product& p : products) {
      double cost = 0;
      for (const Material& m : materials)
        if (m.product == p.goods) cost += m.perUnit * m.price;
      dm().execSql("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,pl_flag,"
                   "a_name) values (?,?,?,?,0,?,?,?,?,'1',?)",
                   {n, p.goods, p.qty, p.qty, cost, cost * p.qty, p.rate, p.rate * p.qty, who});
    }
    for (const Material& m : materials) {
      double qty = 0;
      for (const Product& p : products)
        if (p.goods == m.product) qty = p.qty;
      dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,pl_flag,"
                   "a_name) values (?,?,?,?,?,?,?,?,?,?,'1',?)",
                   {n, m.product, m.goods, m.perUnit, m.price, m.perUnit * m.price, m.perUnit * qty,
                    m.perUnit * qty * m.price, m.perUnit * qty, m.warehouse, who});
    }
    dm().execSql("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,jg_chkrq,u_sn,a_name) "
                 "values (?,?,?,?,'夜班',0,'','','100001',?)",
                 {n, warehouse, kDept, kTime, who});
    return n;
  }

  // 10 frames of 1 steel (store) and 0.5 paint (other warehouse) each, 2 stands of 1 steel.
  QString usualOrder() {
    return storeOrder({{kFrame, 10, 2}, {kStand, 2, 0}},
                      {{kFrame, kSteel, 1, 4}, {kFrame, kPaint, 0.5, 3, kOther}, {kStand, kSteel, 1, 4}});
  }
  void stockUp() {
    receive(kSteel, 20, 4);
    receive(kPaint, 10, 3, kOther);
  }

  docs::ActionResult check(const QString& n, const QStringList& accepted = {}) {
    return docs::runCheck(docs::kind("JG"), n, {.accepted = accepted});
  }
  double stockOf(const QString& goods, const QString& warehouse = kStore, const char* column = "kc_sl") {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {goods, warehouse});
  }
  void expectSoundBooks() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  // What the check derives onto the order's own lines and the goods' last price; the cancel
  // leaves them.
  static QStringList derived() {
    return {"jxc_scjgdlb.id2",    "jxc_scjgdlb.jg_cb",  "jxc_scjgdlb.jg_zcb", "jxc_scjgdlb.jg_rksl",
            "jxc_scjgdpl.id2",    "jxc_scjgdpl.jg_rksl", "*jxc_goods.g_scjj"};
  }

  int serial_ = 0;
};

struct PostCase {
  int method;
  bool labourInCost;
};

TEST_P(ProcessingCheck, PostsProductsMaterialsWagesAndStock) {
  for (const PostCase c : {PostCase{0, false}, PostCase{0, true}, PostCase{1, false}, PostCase{1, true}}) {
    SCOPED_TRACE(QString("method %1 labour %2").arg(c.method).arg(c.labourInCost).toStdString());
    clearBooks();
    setSetting("cs_cs032", c.method);
    setSetting("cs_cs024", c.labourInCost ? 1 : 0);
    stockUp();
    const QString n = usualOrder();
    ASSERT_EQ(check(n).status, Status::Posted);

    // Products first, in line order, at the material cost (5.5 a frame, 4 a stand).
    const books::Rows p = books::select(
        "select g_sn,gl_sl,gl_dj,gl_zje,ck_sn,ghs_sn,ghs_name,a_name,gl_note,gl_kdrq,gl_checker,gl_chkrq,gl_sysl,u_name "
        "from jxc_goodslist where gl_djh=? and gl_flag='jg' order by id",
        {n});
    ASSERT_EQ(p.size(), 2);
    const double labour = c.labourInCost ? 2 : 0;
    EXPECT_EQ(p.str(0, 0), kFrame);
    EXPECT_NEAR(p.num(0, 1), 10, 1e-8);
    EXPECT_NEAR(p.num(0, 2), 5.5 + labour, 1e-8);
    EXPECT_NEAR(p.num(0, 3), 55 + 10 * labour, 1e-8);
    EXPECT_NEAR(p.num(0, 12), 10, 1e-8);
    EXPECT_EQ(p.str(1, 0), kStand);
    EXPECT_NEAR(p.num(1, 3), 8, 1e-8);
    for (int i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p.str(i, 4) + "/" + p.str(i, 5) + "/" + p.str(i, 6) + "/" + p.str(i, 7) + "/" + p.str(i, 8),
                QString(kStore + "/" + kDept + "/生产部/测试员/夜班"));
      EXPECT_EQ(p.str(i, 9) + "/" + p.str(i, 10) + "/" + p.str(i, 11), QString(kTime + "/测试员/2023-05-12"));
    }
    // Materials out of their own warehouses at their entered cost.
    const books::Rows m = books::select(
        "select g_sn,gl_sl,gl_dj,gl_zje,ck_sn,ghs_sn,gl_sysl from jxc_goodslist where gl_djh=? and gl_flag='pl' "
        "order by id",
        {n});
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m.str(0, 0) + "/" + m.str(1, 0) + "/" + m.str(2, 0), kSteel + "/" + kPaint + "/" + kSteel);
    EXPECT_NEAR(m.num(0, 1), -10, 1e-8);
    EXPECT_NEAR(m.num(0, 3), -40, 1e-8);
    EXPECT_NEAR(m.num(0, 6), 10, 1e-8);
    EXPECT_NEAR(m.num(1, 1), -5, 1e-8);
    EXPECT_NEAR(m.num(1, 2), 3, 1e-8);
    EXPECT_EQ(m.str(1, 4), kOther);
    EXPECT_EQ(m.str(2, 5), kDept);

    // Stock: the products' rows made at the row's cost; the materials' rows lowered.
    EXPECT_NEAR(stockOf(kFrame), 10, 1e-8);
    EXPECT_NEAR(stockOf(kFrame, kStore, "kc_zsl"), 10, 1e-8);
    EXPECT_NEAR(stockOf(kFrame, kStore, "kc_cbj"), 5.5 + labour, 1e-6);
    EXPECT_NEAR(stockOf(kSteel), 8, 1e-8);
    EXPECT_NEAR(stockOf(kPaint, kOther), 5, 1e-8);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kFrame}), 10, 1e-8);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kSteel}), 8, 1e-8);
    EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kFrame}), 5.5 + labour, 0.006);
    EXPECT_NEAR(num("select g_scjj from jxc_goods where g_sn=?", {kFrame}), 5.5 + labour, 1e-8);
    EXPECT_NEAR(num("select g_cgpl from jxc_goods where g_sn=?", {kFrame}), 1, 1e-8);

    // Wages at the goods' rate: 10 frames × 5; the stand has no rate.
    const books::Rows w = books::select(
        "select fy_je,fy_lx,fy_note,de_sn,u_sn,fy_kmmc,fy_sc,fy_flag,fy_chk,fy_rq,a_name from jxc_yyfy where gl_djh=?",
        {n});
    ASSERT_EQ(w.size(), 1);
    EXPECT_NEAR(w.num(0, 0), -50, 1e-8);
    EXPECT_EQ(w.str(0, 1) + "/" + w.str(0, 2) + "/" + w.str(0, 3) + "/" + w.str(0, 4) + "/" + w.str(0, 5) + "/" +
                  w.str(0, 6) + "/" + w.str(0, 7) + "/" + w.str(0, 8) + "/" + w.str(0, 9) + "/" + w.str(0, 10),
              QString("应付工资/产品加工单" + n + "产生的人工费/" + kDept + "/100001/现金/费用/1/1/" + kTime + "/测试员"));

    // The lines' marks and the header.
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and id2=id and jg_rksl=jg_sl", {n}), 2);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and id2=id and jg_rksl=0", {n}), 3);
    EXPECT_EQ(text("select jg_status||'/'||jg_checker||'/'||jg_chkrq from jxc_scjgd where gl_djh=?", {n}),
              "1/测试员/2023-05-12");
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加已审核生产加工单" + n)}), 1);

    if (c.method == 1) {
      // Consumed 12 steel and 5 paint; a batch per product at its ledger row's cost.
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_flag='pl'", {n}), 17, 1e-8);
      const books::Rows b = books::select(
          "select a.g_sn,a.gl_dj,a.gl_sl,a.gl_zje,a.gl_sysl,a.ck_sn,a.gl_kdrq from jxc_rklist a join jxc_scjgdlb l on "
          "l.gl_djh=a.gl_djh and l.id2=a.id2 and l.g_sn=a.g_sn where a.gl_djh=? and a.gl_flag='jg' order by a.id",
          {n});
      ASSERT_EQ(b.size(), 2);
      EXPECT_NEAR(b.num(0, 1), 5.5 + labour, 1e-8);
      EXPECT_NEAR(b.num(0, 3), 55 + 10 * labour, 1e-8);
      EXPECT_NEAR(b.num(0, 4), 10, 1e-8);
      EXPECT_EQ(b.str(0, 5) + "/" + b.str(0, 6), kStore + "/2023-05-08");
      EXPECT_EQ(count("select count(*) from jxc_scjgdwshpl"), 0) << "the scratch served the pricing only";
    } else {
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 0);
    }
    expectSoundBooks();
  }
}

// Under FIFO the materials leave at what their pieces had, from two batches of different prices
// (the oldest first) and the need beyond them at the material's reference price, and the
// products take that same value, whatever the order was entered at.
TEST_P(ProcessingCheck, FifoProductsCostWhatTheirMaterialsConsumed) {
  setSetting("cs_cs032", 1);
  setSetting("cs_kc", 1);
  receive(kSteel, 6, 4, kStore, "2023-05-01");
  receive(kSteel, 10, 5, kStore, "2023-05-02");
  const QString n = storeOrder({{kFrame, 10, 0}}, {{kFrame, kSteel, 2, 4}});
  const docs::Prepared p = docs::prepareCheck(docs::kind("JG"), n);
  ASSERT_EQ(p.questions.size(), 1);
  ASSERT_EQ(check(n, p.questions).status, Status::Posted);
  // 6 × 4 + 10 × 5 + 4 × 7 = 102 for 20 steel: 10.2 a frame.
  EXPECT_NEAR(num("select jg_zcb from jxc_scjgdlb where gl_djh=?", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select jg_cb from jxc_scjgdlb where gl_djh=?", {n}), 10.2, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='jg'", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=? and gl_flag='jg'", {n}), 102, 1e-8);
  // Value out = value consumed: the pieces, the material line and its "pl" row.
  EXPECT_NEAR(num("select sum(gl_sl*gl_cbj) from jxc_cklist where gl_djh=?", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select pl_dj from jxc_scjgdpl where gl_djh=?", {n}), 5.1, 1e-8);
  EXPECT_NEAR(num("select pl_cb from jxc_scjgdpl where gl_djh=?", {n}), 10.2, 1e-8);
  EXPECT_NEAR(num("select pl_zcb from jxc_scjgdpl where gl_djh=?", {n}), 102, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='pl'", {n}), -102, 1e-8);
  EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=? and gl_flag='pl'", {n}), 5.1, 1e-8);
  EXPECT_NEAR(num("select coalesce(sum(gl_sysl),0) from jxc_rklist where g_sn=?", {kSteel}), 0, 1e-8);
  EXPECT_NEAR(stockOf(kSteel), -4, 1e-8);
}

// Three lines of one frame each, each with its own steel (as a plan's import writes them),
// whose steel is worth 10.00 in all: each line takes its own share in cents (3.33, 3.33 and the
// rest 3.34) at its own unit cost, ledger and batches hold the same 10.00, and a sale of the
// three takes 10.00 and leaves no value on batches of no pieces.
TEST_P(ProcessingCheck, LinesOfOneProductShareTheirMaterialsInCents) {
  setSetting("cs_cs032", 1);
  DocHeader h;
  h.date = QStringLiteral("2023-05-02");
  cancelbooks::expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kSteel, 3, 10.0 / 3}})));
  ASSERT_NEAR(num("select gl_zje from jxc_rklist where g_sn=?", {kSteel}), 10, 1e-8);
  const QString n = storeOrder({{kFrame, 1, 0}, {kFrame, 1, 0}, {kFrame, 1, 0}}, {});
  for (int i = 0; i < 3; ++i)
    dm().execSql("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,pl_flag,"
                 "a_name) values (?,?,?,1,3.33,3.33,1,3.33,1,?,'1','测试员')",
                 {n, kFrame, kSteel, kStore});
  ASSERT_EQ(check(n).status, Status::Posted);

  const books::Rows lines = books::select("select jg_cb,jg_zcb from jxc_scjgdlb where gl_djh=? order by id", {n});
  const books::Rows rows = books::select("select gl_dj,gl_zje from jxc_goodslist where gl_djh=? and gl_flag='jg' "
                                         "order by id",
                                         {n});
  ASSERT_EQ(lines.size(), 3);
  ASSERT_EQ(rows.size(), 3);
  const double shares[] = {3.33, 3.33, 3.34};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(lines.num(i, 0), shares[i], 1e-8);
    EXPECT_NEAR(lines.num(i, 1), shares[i], 1e-8);
    EXPECT_NEAR(rows.num(i, 0), shares[i], 1e-8);
    EXPECT_NEAR(rows.num(i, 1), shares[i], 1e-8);
  }
  EXPECT_NEAR(num("select g_scjj from jxc_goods where g_sn=?", {kFrame}), 3.34, 1e-8);
  EXPECT_NEAR(num("select sum(gl_zje) from jxc_rklist where gl_djh=? and gl_flag='jg'", {n}), 10, 1e-8);
  EXPECT_NEAR(stockOf(kFrame, kStore, "kc_zcb"), 10, 1e-8);
  expectSoundBooks();

  DocHeader s;
  s.date = QStringLiteral("2023-05-09");
  const QString sale = storeSale(s, {{kFrame, 3, 20}});
  cancelbooks::expectPosted(checkSale(sale));
  EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {sale}), 10, 1e-8);
  EXPECT_NEAR(stockOf(kFrame), 0, 1e-8);
  EXPECT_NEAR(stockOf(kFrame, kStore, "kc_zcb"), 0, 1e-8);
  EXPECT_NEAR(num("select coalesce(sum(gl_zje-coalesce(gl_ckzcb,0)),0) from jxc_rklist where g_sn=?", {kFrame}), 0,
              1e-8);
  expectSoundBooks();

  // The sale's cancel and the order's give the steel back its 10.00, exactly.
  ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("XS"), sale));
  ASSERT_TRUE(cancelbooks::cancelConfirmed(docs::kind("JG"), n));
  EXPECT_NEAR(num("select sum(gl_zje-coalesce(gl_ckzcb,0)) from jxc_rklist where g_sn=?", {kSteel}), 10, 1e-8);
  EXPECT_NEAR(stockOf(kSteel, kStore, "kc_zcb"), 10, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=?", {kFrame}), 0);
  expectSoundBooks();
}

// Under FIFO a product line brings in what its materials took and nothing else: 6 stands
// entered at 10.00 each (60.00) with no material line on the order took nothing from any batch,
// so they come in at 0, or at their labour alone (1.5 a stand) where cs_cs024 counts it; the
// frames keep what their steel took.  Under the moving average the entered cost stands, as
// before.  Check then cancel leaves the books as they were.
TEST_P(ProcessingCheck, AProductLineWithoutMaterialsBringsInOnlyItsLabour) {
  struct Case {
    int method;
    bool labourInCost;
    double standCost, standValue;  // the line's jg_cb and its "jg" row's (and batch's) value
    double frameValue;
  };
  for (const Case c : {Case{1, false, 0, 0, 40}, Case{1, true, 0, 9, 60}, Case{0, false, 10, 60, 40}}) {
    SCOPED_TRACE(QString("method %1 labour %2").arg(c.method).arg(c.labourInCost).toStdString());
    clearBooks();
    setSetting("cs_cs032", c.method);
    setSetting("cs_cs024", c.labourInCost ? 1 : 0);
    stockUp();
    receive(kFrame, 1, 6);
    const QString n = storeOrder({{kFrame, 10, 2}, {kStand, 6, 1.5}}, {{kFrame, kSteel, 1, 4}});
    dm().execSql("update jxc_scjgdlb set jg_cb=10,jg_zcb=60 where gl_djh=? and g_sn=?", {n, kStand});
    const checkfix::Snapshot before = checkfix::snapshotAll(derived(), n);
    ASSERT_EQ(check(n).status, Status::Posted);

    const books::Rows stand =
        books::select("select jg_cb,jg_zcb from jxc_scjgdlb where gl_djh=? and g_sn=?", {n, kStand});
    ASSERT_EQ(stand.size(), 1);
    EXPECT_NEAR(stand.num(0, 0), c.standCost, 1e-8);
    EXPECT_NEAR(stand.num(0, 1), c.standCost * 6, 1e-8);
    EXPECT_NEAR(num("select jg_zcb from jxc_scjgdlb where gl_djh=? and g_sn=?", {n, kFrame}), 40, 1e-8);
    const QString row = QStringLiteral("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='jg' and g_sn=?");
    EXPECT_NEAR(num(row, {n, kStand}), c.standValue, 1e-8);
    EXPECT_NEAR(num(row, {n, kFrame}), c.frameValue, 1e-8);
    EXPECT_NEAR(stockOf(kStand, kStore, "kc_zcb"), c.standValue, 1e-8);
    if (c.method == 1) {
      const QString batch = QStringLiteral("select gl_zje-coalesce(gl_ckzcb,0) from jxc_rklist where gl_djh=? and "
                                           "gl_flag='jg' and g_sn=?");
      EXPECT_NEAR(num(batch, {n, kStand}), c.standValue, 1e-8);
      EXPECT_NEAR(num(batch, {n, kFrame}), c.frameValue, 1e-8);
    }
    expectSoundBooks();

    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("JG"), n));
    // The average of a goods nobody holds any more stays as the check left it.
    dm().execSql("update jxc_goods set g_pjjj=0 where g_sn=?", {kStand});
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll(derived(), n)).toStdString(), "");
    expectSoundBooks();
  }
}

// A material beyond its warehouse's stock: refused without negative stock, asked with it; a
// material its warehouse never held (no stock row, no batch) holds nothing there; two
// products' needs of one material add up.
TEST_P(ProcessingCheck, ShortMaterialsAreRefusedOrAsked) {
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
      docs::kind("JG"), "pl", kStore, cases,
      [this](int method) {
        clearBooks();
        setSetting("cs_cs032", method);
        receive(kSteel, 20, 4);
      });
}

// The month's summary of each warehouse follows the order's rows where the month is settled.
TEST_P(ProcessingCheck, MonthSummaryFollowsEachWarehouse) {
  setSetting("cs_cs032", 0);
  stockUp();
  for (const QString& w : {kStore, kOther})
    dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,100,1000)", {w});
  const QString n = usualOrder();
  ASSERT_EQ(check(n).status, Status::Posted);
  // Store: +10 frames (55) +2 stands (8) −12 steel (48); other: −5 paint (15).
  EXPECT_NEAR(num("select js_sl from jxc_kcjs where ck_sn=?", {kStore}), 100, 1e-8);
  EXPECT_NEAR(num("select js_zje from jxc_kcjs where ck_sn=?", {kStore}), 1015, 1e-8);
  EXPECT_NEAR(num("select js_sl from jxc_kcjs where ck_sn=?", {kOther}), 95, 1e-8);
  EXPECT_NEAR(num("select js_zje from jxc_kcjs where ck_sn=?", {kOther}), 985, 1e-8);
}

// A second check does nothing; check then cancel leaves every table as it was; checked again
// the order posts afresh.
TEST_P(ProcessingCheck, CheckTwiceCancelAndCheckAgain) {
  for (int method : {0, 1}) {
    for (int labour : {0, 1}) {
      SCOPED_TRACE(QString("%1 %2").arg(method).arg(labour).toStdString());
      clearBooks();
      setSetting("cs_cs032", method);
      setSetting("cs_cs024", labour);
      stockUp();
      // The frames were held before; the stands never were (their stock row goes with the cancel).
      receive(kFrame, 1, 6);
      const QString n = usualOrder();
      const checkfix::Snapshot before = checkfix::snapshotAll(derived(), n);
      ASSERT_EQ(check(n).status, Status::Posted);
      expectSoundBooks();
      const checkfix::Snapshot checked = checkfix::snapshotAll();
      EXPECT_EQ(check(n).status, Status::AlreadyChecked);
      EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
      EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("JG"), n));
      // The average of a goods nobody holds any more stays as the check left it (the stands'
      // 4); everything else is as before.
      EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kStand}), 4, 1e-8);
      dm().execSql("update jxc_goods set g_pjjj=0 where g_sn=?", {kStand});
      EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn=?", {kStand}), 0);
      EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll(derived(), n)).toStdString(), "");
      ASSERT_EQ(check(n).status, Status::Posted);
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 5);
      expectSoundBooks();
    }
  }
}

// A header whose handler, warehouse or department is gone, or a line whose product, material
// or material warehouse is gone, refuses the check and writes nothing.
TEST_P(ProcessingCheck, MissingMasterRowsRefuseTheCheck) {
  struct Gone {
    const char* sql;
    const char* message;
  };
  for (const Gone& g :
       {Gone{"update jxc_scjgd set u_sn='999999' where gl_djh=?", "单据%1的经办人、仓库或生产部门不存在，不能审核！"},
        Gone{"update jxc_scjgd set ck_sn='999999' where gl_djh=?", "单据%1的经办人、仓库或生产部门不存在，不能审核！"},
        Gone{"update jxc_scjgd set de_sn='999999' where gl_djh=?", "单据%1的经办人、仓库或生产部门不存在，不能审核！"},
        Gone{"update jxc_scjgdlb set g_sn='99999999' where gl_djh=?", "单据中的商品“99999999”不存在，不能审核！"},
        Gone{"update jxc_scjgdpl set pl_gsn='99999999' where gl_djh=?", ""},
        Gone{"update jxc_scjgdpl set ck_sn='999999' where gl_djh=?", ""}}) {
    SCOPED_TRACE(g.sql);
    setSetting("cs_kc", 1);  // the shortage a gone row may cause is accepted
    receive(kSteel, 20, 4);
    const QString n = storeOrder({{kFrame, 2, 0}}, {{kFrame, kSteel, 1, 4}});
    dm().execSql(QString::fromUtf8(g.sql), {n});
    const QString books = booksSnapshot();
    const docs::Prepared p = docs::prepareCheck(docs::kind("JG"), n);
    const docs::ActionResult r = check(n, p.questions);
    EXPECT_EQ(r.status, Status::Refused);
    if (*g.message) {
      EXPECT_EQ(r.message.toStdString(), QString::fromUtf8(g.message).arg(n).toStdString());
    }
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(booksSnapshot(), books);
    EXPECT_EQ(text("select jg_status from jxc_scjgd where gl_djh=?", {n}), "0");
    clearBooks();
  }
}

TEST_P(ProcessingCheck, AFailureAtAnyStatementLeavesNothing) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    stockUp();
    for (const QString& w : {kStore, kOther})
      dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,0,0)", {w});
    cancelbooks::expectEveryFailedStatementLeavesNothing(docs::kind("JG"), usualOrder());
    expectSoundBooks();
  }
}

VERINTO_ENGINES(ProcessingCheck);

// Scrap of a checked order's product line and its reversal.
class ProcessingScrap : public ProcessingCheck {
 public:
  // A checked order of 10 frames and 2 stands; frames received later (05-10) so that the
  // scrap's walk reaches rows after it.
  QString checkedOrder(int method) {
    clearBooks();
    setSetting("cs_cs032", method);
    setSetting("cs_kc", 0);
    stockUp();
    const QString n = usualOrder();
    EXPECT_EQ(check(n).status, Status::Posted);
    receive(kFrame, 3, 6, kStore, "2023-05-10");
    return n;
  }
  qlonglong lineOf(const QString& n, const QString& goods, int nth = 0) {
    const books::Rows r =
        books::select("select id from jxc_scjgdlb where gl_djh=? and g_sn=? order by id", {n, goods});
    return r.integer(nth, 0);
  }
  docs::ActionResult scrap(const QString& n, qlonglong line, double q, const QStringList& accepted = {}) {
    return scrapProcessedLine(n, line, q, {.accepted = accepted});
  }
  docs::ActionResult reverse(const QString& n, qlonglong line) {
    return reverseScrap(n, line, {.accepted = {scrapReversalQuestion(n)}});
  }
  // The books without the log, which keeps both lines.
  static QMap<QString, QString> books() {
    QMap<QString, QString> t = booksTables();
    t.remove("jxc_log");
    return t;
  }
  void expectSameBooks(const QMap<QString, QString>& before) {
    const QMap<QString, QString> now = books();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
      EXPECT_EQ(now.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
  }
};

// Refusals and the question, each writing nothing: a quantity of 0 or below, without right
// scjg 4, a line not flagged "1", above the processed quantity, above the batches (FIFO),
// above the warehouse's stock under moving average (refused without negative stock, asked
// with it).  4 of the 10 frames went into stands, so with the 3 received later 9 are left.
TEST_P(ProcessingScrap, RefusalsAndTheStockQuestion) {
  struct RefusalCase {
    const char* name;
    int method;  // -1 both
    double qty;
    const char* refusal;
    std::function<void(ProcessingScrap&, const QString&)> before = {};
  };
  const QString role = text("select scjg from jxc_role where r_sn=?", {loginState().roleSn});
  const std::vector<RefusalCase> cases{
      {"zero", -1, 0, "报废数量不能为0！"},
      {"negative", -1, -2, "报废数量不能为0！"},
      {"no right", -1, 1, "您没有报废产品的权限！",
       [](ProcessingScrap&, const QString&) {
         dm().execSql("update jxc_role set scjg='0010000000000000' where r_sn=?", {loginState().roleSn});
       }},
      {"not a product line", -1, 1, "只有加工产品才能报废产品！",
       [](ProcessingScrap&, const QString& n) {
         dm().execSql("update jxc_scjgdlb set pl_flag='2' where gl_djh=? and g_sn=?", {n, kFrame});
       }},
      {"above the processed quantity", -1, 10.5, "报废数量不能大于加工数量！"},
      {"above the batches", 1, 10, "报废数量不能大于库存批次的数量！"},
      {"above the stock", 0, 10, "商品“51000001”库存不足，不能报废！"},
  };
  for (int method : {0, 1}) {
    for (const RefusalCase& c : cases) {
      if (c.method >= 0 && c.method != method) continue;
      SCOPED_TRACE(QString("%1 %2").arg(method).arg(c.name).toStdString());
      const QString n = checkedOrder(method);
      const QString stands = storeOrder({{kStand, 4, 0}}, {{kStand, kFrame, 1, 5.5}});
      ASSERT_EQ(check(stands).status, Status::Posted);
      if (c.before) c.before(*this, n);
      const QString all = booksSnapshot();
      const qlonglong line = lineOf(n, kFrame);
      const docs::Prepared p = prepareScrap(n, line, c.qty);
      EXPECT_EQ(p.refusal.toStdString(), std::string(c.refusal));
      EXPECT_TRUE(p.questions.isEmpty());
      const docs::ActionResult r = scrap(n, line, c.qty);
      EXPECT_EQ(r.status, Status::Refused);
      EXPECT_EQ(r.message, p.refusal);
      EXPECT_EQ(booksSnapshot(), all);
      EXPECT_EQ(num("select jg_bfsl from jxc_scjgdlb where id=?", {line}), 0);
      dm().execSql("update jxc_role set scjg=? where r_sn=?", {role, loginState().roleSn});
    }
  }
}

TEST_P(ProcessingScrap, BeyondTheStockIsAskedWhereNegativeStockIsAllowed) {
  const QString n = checkedOrder(0);
  const QString stands = storeOrder({{kStand, 4, 0}}, {{kStand, kFrame, 1, 5.5}});
  ASSERT_EQ(check(stands).status, Status::Posted);
  setSetting("cs_kc", 1);
  const qlonglong line = lineOf(n, kFrame);
  // 9 frames held: 10 goes below zero.
  const docs::Prepared p = prepareScrap(n, line, 10);
  EXPECT_TRUE(p.refusal.isEmpty());
  ASSERT_EQ(p.questions, QStringList{"商品“51000001”库存不足，报废将会出现负库存，是否继续？"});
  const QString all = booksSnapshot();
  EXPECT_EQ(scrap(n, line, 10).status, Status::Unanswered);
  EXPECT_EQ(booksSnapshot(), all);
  ASSERT_EQ(scrap(n, line, 10, p.questions).status, Status::Posted);
  EXPECT_NEAR(stockOf(kFrame), -1, 1e-8);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kFrame}), -1, 1e-8);
  expectSoundBooks();
}

// The scrap's row, stock, total, the walk of the later rows and (FIFO) the line's own batch;
// its reversal leaves every book as before.  The full processed quantity is allowed too.
TEST_P(ProcessingScrap, ScrapAndReversalLeaveTheBooksAsBefore) {
  for (int method : {0, 1}) {
    for (double q : {3.0, 10.0}) {
      SCOPED_TRACE(QString("%1 %2").arg(method).arg(q).toStdString());
      const QString n = checkedOrder(method);
      const qlonglong line = lineOf(n, kFrame);
      const QMap<QString, QString> before = books();
      ASSERT_TRUE(prepareScrap(n, line, q).questions.isEmpty());
      // The row takes the goods' average as it stands before the scrap.
      const double average = num("select g_pjjj from jxc_goods where g_sn=?", {kFrame});
      platform::clock::fix(QDateTime(QDate(2023, 6, 3), QTime(16, 45, 12)));
      ASSERT_EQ(scrap(n, line, q).status, Status::Posted);

      const books::Rows r = books::select(
          "select gl_kdrq,gl_dj,gl_sl,gl_zje,gl_je,gl_sysl,gl_taxdj,ck_sn,ghs_sn,ghs_name,gl_checker,gl_chkrq,gl_note,"
          "a_name,id2,g_name,ck_name,u_name from jxc_goodslist where gl_djh=? and gl_flag='bf'",
          {n});
      ASSERT_EQ(r.size(), 1);
      EXPECT_EQ(r.str(0, 0), kTime);
      EXPECT_NEAR(r.num(0, 1), average, 1e-8);
      EXPECT_NEAR(r.num(0, 2), -q, 1e-8);
      EXPECT_NEAR(r.num(0, 3), -5.5 * q, 1e-8);
      EXPECT_NEAR(r.num(0, 4), -5.5 * q, 1e-8);
      EXPECT_NEAR(r.num(0, 5), q, 1e-8);
      EXPECT_NEAR(r.num(0, 6), 5.5, 1e-8);
      EXPECT_EQ(r.str(0, 7) + "/" + r.str(0, 8) + "/" + r.str(0, 9) + "/" + r.str(0, 10) + "/" + r.str(0, 11) + "/" +
                    r.str(0, 12) + "/" + r.str(0, 13) + "/" + r.str(0, 15) + "/" + r.str(0, 16),
                QString(kStore + "/" + kDept + "/生产部/测试员/2023-06-03 16:45/夜班/测试员/支架/" +
                        text("select ck_name from jxc_ckxx where ck_sn=?", {kStore})));
      EXPECT_EQ(r.integer(0, 14), line);
      EXPECT_EQ(num("select jg_bfsl from jxc_scjgdlb where id=?", {line}), q);
      EXPECT_NEAR(stockOf(kFrame), 13 - q, 1e-8);
      EXPECT_NEAR(stockOf(kFrame, kStore, "kc_zsl"), 13 - q, 1e-8);
      EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kFrame}), 13 - q, 1e-8);
      // The later receipt's running stock follows the scrap dated before it.
      EXPECT_NEAR(num("select gl_kc from jxc_goodslist where g_sn=? and gl_flag='cj'", {kFrame}), 13 - q, 1e-8);
      EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加报废产品" + n + "(" + kFrame + ")")}),
                1);
      if (method == 1) {
        // From the line's own batch.
        EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_flag='bf' and ckid=? and rkid=?",
                        {n, line, line}),
                    q, 1e-8);
        EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=? and id2=?", {n, line}), 10 - q, 1e-8);
        EXPECT_NEAR(num("select gl_sysl from jxc_rklist where g_sn=? and gl_djh<>?", {kFrame, n}), 3, 1e-8);
      }
      expectSoundBooks();

      // The reversal asks first; unanswered it writes nothing.
      const docs::Prepared p = prepareScrapReversal(n, line);
      EXPECT_TRUE(p.refusal.isEmpty());
      ASSERT_EQ(p.questions, QStringList{"您的操作将删除当前选中商品的报废信息：" + n + "，确认吗？"});
      const QString scrapped = booksSnapshot();
      EXPECT_EQ(reverseScrap(n, line).status, Status::Unanswered);
      EXPECT_EQ(booksSnapshot(), scrapped);
      ASSERT_EQ(reverse(n, line).status, Status::Cancelled);
      expectSameBooks(before);
      EXPECT_EQ(num("select jg_bfsl from jxc_scjgdlb where id=?", {line}), 0);
      EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("删除报废产品" + n + "(" + kFrame + ")")}),
                1);
      expectSoundBooks();
      platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
    }
  }
}

// A line holding a scrap refuses a second one and the order's cancel until it is reversed;
// the reversal's right, and a reversal of nothing, are refused.
TEST_P(ProcessingScrap, ASecondScrapAndTheCancelWaitForTheReversal) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    const QString n = checkedOrder(method);
    const qlonglong line = lineOf(n, kFrame);
    EXPECT_EQ(prepareScrapReversal(n, line).refusal, "该产品没有报废信息！");
    ASSERT_EQ(scrap(n, line, 2).status, Status::Posted);
    const QString all = booksSnapshot();
    const docs::ActionResult second = scrap(n, line, 1);
    EXPECT_EQ(second.status, Status::Refused);
    EXPECT_EQ(second.message, "该产品已经报废，请先删除报废信息！");
    const docs::Prepared cancel = docs::prepareCancel(docs::kind("JG"), n);
    EXPECT_EQ(cancel.refusal, "该单据已经出现报废信息，不能取消审核！");
    const docs::ActionResult refusedCancel = docs::runCancel(docs::kind("JG"), n, {});
    EXPECT_EQ(refusedCancel.status, Status::Refused);
    EXPECT_EQ(refusedCancel.message, cancel.refusal);
    EXPECT_EQ(booksSnapshot(), all);

    const QString role = text("select scjg from jxc_role where r_sn=?", {loginState().roleSn});
    dm().execSql("update jxc_role set scjg='0010000000000000' where r_sn=?", {loginState().roleSn});
    EXPECT_EQ(reverse(n, line).message, "您没有删除报废的权限！");
    dm().execSql("update jxc_role set scjg=? where r_sn=?", {role, loginState().roleSn});
    EXPECT_EQ(booksSnapshot(), all);

    ASSERT_EQ(reverse(n, line).status, Status::Cancelled);
    EXPECT_EQ(reverse(n, line).message, "该产品没有报废信息！");
    EXPECT_TRUE(cancelbooks::cancelConfirmed(docs::kind("JG"), n));
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
    expectSoundBooks();
  }
}

// Two lines of one product keep their scraps apart: each row carries its line's id2 and
// each consumption its line's key, and a reversal takes back its own line only.
TEST_P(ProcessingScrap, TwoLinesOfOneProductStayApart) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    clearBooks();
    setSetting("cs_cs032", method);
    stockUp();
    const QString n = storeOrder({{kFrame, 4, 0}, {kFrame, 6, 0}}, {{kFrame, kSteel, 1, 4}});
    ASSERT_EQ(check(n).status, Status::Posted);
    const qlonglong a = lineOf(n, kFrame, 0), b = lineOf(n, kFrame, 1);
    const QMap<QString, QString> before = books();
    ASSERT_EQ(scrap(n, a, 2).status, Status::Posted);
    const QMap<QString, QString> afterA = books();
    ASSERT_EQ(scrap(n, b, 5).status, Status::Posted) << "the other line is scrapped on its own";
    EXPECT_NEAR(stockOf(kFrame), 3, 1e-8);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_flag='bf' and id2=?", {a}), -2, 1e-8);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_flag='bf' and id2=?", {b}), -5, 1e-8);
    if (method == 1) {
      // Line b's batch holds 6; its 5 come from it, line a's 2 from a's batch.
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_flag='bf' and ckid=? and rkid=?", {b, b}), 5, 1e-8);
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_flag='bf' and ckid=? and rkid=?", {a, a}), 2, 1e-8);
    }
    expectSoundBooks();
    ASSERT_EQ(reverse(n, b).status, Status::Cancelled);
    expectSameBooks(afterA);
    EXPECT_NEAR(num("select jg_bfsl from jxc_scjgdlb where id=?", {a}), 2, 1e-8);
    ASSERT_EQ(reverse(n, a).status, Status::Cancelled);
    expectSameBooks(before);
    expectSoundBooks();
  }
}

// Under FIFO a scrap beyond what is left of the line's own batch takes the rest from the
// oldest other batch, and the reversal gives each piece back to its own batch.
TEST_P(ProcessingScrap, OwnBatchFirstThenTheOldest) {
  const QString n = checkedOrder(1);
  const QString stands = storeOrder({{kStand, 4, 0}}, {{kStand, kFrame, 1, 5.5}});
  ASSERT_EQ(check(stands).status, Status::Posted);
  const qlonglong line = lineOf(n, kFrame);
  const QMap<QString, QString> before = books();
  ASSERT_EQ(scrap(n, line, 8).status, Status::Posted);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=? and id2=?", {n, line}), 0, 1e-8);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where g_sn=? and gl_flag='cj'", {kFrame}), 1, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and gl_flag='bf' and ckid=?", {n, line}), 2);
  expectSoundBooks();
  ASSERT_EQ(reverse(n, line).status, Status::Cancelled);
  expectSameBooks(before);
  expectSoundBooks();
}

// A database failure in the middle of a scrap or of its reversal leaves nothing of it.
TEST_P(ProcessingScrap, AFailureLeavesNothing) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    QStringList tables{QStringLiteral("jxc_kcsp"), QStringLiteral("jxc_goods"), QStringLiteral("jxc_log")};
    if (method == 1) tables << QStringLiteral("jxc_cklist");
    const QString n = checkedOrder(method);
    const qlonglong line = lineOf(n, kFrame);
    const auto watched = [&] {
      return View{{QStringLiteral("books"), booksSnapshot()},
                  {QStringLiteral("scrapped"), QString::number(num("select jg_bfsl from jxc_scjgdlb where id=?", {line}))}};
    };
    EXPECT_EQ(num("select jg_bfsl from jxc_scjgdlb where id=?", {line}), 0);
    ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(
        {.action = [&] { scrap(n, line, 2); }, .watched = watched, .raises = Raises::Anything}, tables));

    ASSERT_EQ(scrap(n, line, 2).status, Status::Posted);
    EXPECT_EQ(num("select jg_bfsl from jxc_scjgdlb where id=?", {line}), 2);
    ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(
        {.action = [&] { reverse(n, line); }, .watched = watched, .raises = Raises::Anything}, tables));
    ASSERT_EQ(reverse(n, line).status, Status::Cancelled);
    expectSoundBooks();
  }
}

VERINTO_ENGINES(ProcessingScrap);

}  // namespace processing_check
