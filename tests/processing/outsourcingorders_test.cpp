// Outsourcing orders without widgets: the product dialog's proposals and refusals (price from
// the newest order row, quantity 0, a second pick, FIFO shortage refused without a question,
// a product without bill lines at its own average cost, the operator's own staging rows), the
// extra-material candidates, the material quantity tested against the material's own stock,
// the copy of the staging into both tables, the pending re-date moving both tables, and every
// pending action refused on an order checked meanwhile.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "documents/draftlines.h"
#include "processing/bom.h"
#include "processing/outsourcingorders.h"
#include "processing/billfixture.h"
#include "support/books.h"

namespace outsourcingorders_tests {

using namespace testing_support;
using namespace processing;

const QString kStore = QStringLiteral("100002");
const QString kOrder = QStringLiteral("WF23050600001");
const QString kOther = QStringLiteral("李四");

class OutsourcingOrderTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    processing_fixture::startBillDay();
    // W, a raw material outside every bill: 50 at 3.
    processing_fixture::goods("W", "原材料", 3, 3);
    books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('W','100002',50,3)"));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // A saved pending order of P × 2 with its two material lines (X 1 × 4, Y 2 × 2 per unit).
  static qlonglong pendingOrder(const QString& number = kOrder) {
    books::exec(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,u_sn,ck_sn,wf_fdrq,wf_wcrq,wf_sl,wf_cb,"
                               "wf_zcb,wf_dj,wf_yfje,wf_sfje,wf_shsl,wf_thsl,wf_status,wf_checker,wf_chkrq,wf_flag,wf_bz,"
                               "wf_note,wf_zzdh,wf_pl,a_name) values (?,'P',?,?,?,'','2023-05-06 10:00','2023-06-05',2,8,"
                               "16,5,10,0,0,0,0,'','','0','','备注','','0',?)"),
                {number, defaultSupplierSn(), scalarOf("select min(de_sn) from jxc_dept"),
                 scalarOf("select min(u_sn) from jxc_user"), kMe});
    books::exec(QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,"
                               "a_name) values (?,'P','X',1,4,4,2,8,'','100002',?),(?,'P','Y',2,2,4,4,8,'','100002',?)"),
                {number, kMe, number, kMe});
    return static_cast<qlonglong>(num("select max(id) from jxc_wfjgd"));
  }
  static QString scalarOf(const char* sql) { return books::scalar(QString::fromUtf8(sql)); }
  static qlonglong materialLine(const QString& material) {
    return static_cast<qlonglong>(num("select id from jxc_wfjgdpl where gl_djh=? and pl_gsn=?", {kOrder, material}));
  }
  // Both tables of the order as text, to compare before and after.
  static QString orderSnapshot() {
    QString out;
    for (const char* sql : {"select gl_djh,g_sn,wf_sl,wf_cb,wf_zcb,wf_status,wf_fdrq,wf_note from jxc_wfjgd order by id",
                            "select gl_djh,g_sn,pl_gsn,pl_sl,pl_cb,pl_zsl,pl_zcb,ck_sn from jxc_wfjgdpl order by id"}) {
      const books::Rows r = books::select(QString::fromUtf8(sql));
      for (int i = 0; i < r.size(); ++i)
        for (int c = 0; c < 8; ++c) out += r.str(i, c) + QLatin1Char('|');
      out += QLatin1Char('\n');
    }
    return out;
  }
  static OutsourcingLineTarget stageAdd() { return {.mode = ExpansionMode::StageAdd, .number = kOrder}; }
};
VERINTO_ENGINES(OutsourcingOrderTest);

// A new product's price: the goods' processing price, or when that is 0 the price of the
// newest outsourcing row of the product; quantity 1, completion in 30 days.
TEST_P(OutsourcingOrderTest, StartPriceFromGoodsOrNewestOrderRow) {
  pendingOrder(QStringLiteral("WF23050100001"));
  books::exec("update jxc_wfjgd set wf_dj=3");
  pendingOrder(QStringLiteral("WF23050200001"));
  books::exec("update jxc_wfjgd set wf_dj=6 where gl_djh='WF23050200001'");
  struct Case {
    double goodsRate;
    double price;
  } cases[] = {{0, 6}, {7.5, 7.5}};
  for (const Case& c : cases) {
    books::exec("update jxc_goods set g_rgf=? where g_sn='P'", {c.goodsRate});
    const std::optional<OutsourcingValues> v = outsourcingStart(stageAdd(), QStringLiteral("P"));
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->price, c.price, 1e-8) << c.goodsRate;
    EXPECT_NEAR(v->qty, 1, 1e-8);
    EXPECT_EQ(v->completionDate, "2023-06-05");
  }
}

// The product dialog's refusals and questions, in order, by cost method and settings.
TEST_P(OutsourcingOrderTest, ProductDialogRefusalsAndQuestions) {
  struct Case {
    const char* name;
    int fifo;
    int negativeStock;
    QString product;
    double qty;
    QString orderNo;
    QString refusal;
    QStringList questions;
  } cases[] = {
      {"quantity 0", 0, 0, "P", 0, "", "数量必须大于0，重新输入！", {}},
      {"within stock", 0, 0, "P", 2, "", "", {}},
      {"short, no negative stock", 0, 0, "P", 11, "", "此产品配料库存不足或没有库存，不能添加生产！", {}},
      {"short, negative stock asks", 0, 1, "P", 11, "", "", {"此产品配料库存不足或没有库存，继续生产吗?"}},
      {"unknown order number asks", 0, 0, "P", 1, "ZZ1", "", {"制造单号不存在，继续生产吗?"}},
      {"FIFO short refused without a question", 1, 1, "P", 11, "ZZ1", "此产品配料 X 不足或没有库存，不能添加生产！", {}},
      {"FIFO within batches", 1, 1, "P", 10, "ZZ1", "", {}},
      {"no bill lines", 0, 0, "N", 3, "", "", {}},
  };
  for (const Case& c : cases) {
    setSetting("cs_cs032", c.fifo);
    setSetting("cs_kc", c.negativeStock);
    const docs::Prepared p = prepareOutsourcingLine(stageAdd(), c.product, {.qty = c.qty, .orderNo = c.orderNo});
    EXPECT_EQ(p.refusal, c.refusal) << c.name;
    EXPECT_EQ(p.questions, c.questions) << c.name;
  }
  // A material without a stock row in its bill warehouse, under both methods.
  books::exec("delete from jxc_kcsp where g_sn='Y'");
  for (int fifo : {0, 1}) {
    setSetting("cs_cs032", fifo);
    EXPECT_EQ(prepareOutsourcingLine(stageAdd(), "S", {.qty = 1}).refusal, "此产品配料库存不足或没有库存，不能添加生产！");
  }
}

// A product staged or already on the order is refused at the pick: product rows and their
// material lines stay one to one.
TEST_P(OutsourcingOrderTest, SecondPickOfAProductRefused) {
  const QString twice = QStringLiteral("该产品已经添加到当前单据中，不能重复添加！");
  ASSERT_TRUE(writeOutsourcingLine(stageAdd(), "P", {.qty = 1, .price = 2}));
  EXPECT_EQ(prepareOutsourcingLine(stageAdd(), "P", {.qty = 1}).refusal, twice);
  EXPECT_EQ(prepareOutsourcingLine(stageAdd(), "S", {.qty = 1}).refusal, "");
  // Changing the staged row itself is no second pick.
  EXPECT_EQ(prepareOutsourcingLine({.mode = ExpansionMode::StageModify, .number = kOrder, .id = 1}, "P", {.qty = 2})
                .refusal,
            "");
  books::exec("delete from jxc_tempspxf2");
  pendingOrder();
  EXPECT_EQ(prepareOutsourcingLine(stageAdd(), "P", {.qty = 1}).refusal, twice);
}

// The staged row's costs from its material lines (the operator's own staging rows only), the
// fee by the processing price; a product without bill lines at its own average cost.
TEST_P(OutsourcingOrderTest, StagedCostsFromOwnRowsAndAverageCostWithoutBill) {
  // Another operator stages the same product under the same number at other costs.
  books::exec(QStringLiteral("insert into jxc_scjgdpltmp (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,"
                             "a_name) values (?,'P','W',1,100,100,2,200,'100002',?)"),
              {kOrder, kOther});
  const std::optional<OutsourcingCost> c =
      writeOutsourcingLine(stageAdd(), "P", {.qty = 2, .price = 5, .completionDate = "2023-06-01"});
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->unitCost, 8, 1e-8);  // X 1 × 4 + Y 2 × 2
  EXPECT_NEAR(c->totalCost, 16, 1e-8);
  EXPECT_NEAR(c->fee, 10, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=? and g_sn='P'", {kMe}), 2);
  EXPECT_NEAR(num("select ts_dzl from jxc_tempspxf2 where g_sn='P'"), 8, 1e-8);
  EXPECT_NEAR(num("select ts_zhdj from jxc_tempspxf2 where g_sn='P'"), 16, 1e-8);
  EXPECT_EQ(books::scalar("select t_ph from jxc_tempspxf2 where g_sn='P'"), "2023-06-01");

  const std::optional<OutsourcingCost> n = writeOutsourcingLine(stageAdd(), "N", {.qty = 3, .price = 1});
  ASSERT_TRUE(n);
  EXPECT_NEAR(n->unitCost, 7, 1e-8);
  EXPECT_NEAR(n->totalCost, 21, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where g_sn='N'"), 0);
}

// The picker's OK copies the staged products into the order's rows (unsaved) and their
// materials into its material lines, and empties the staging.
TEST_P(OutsourcingOrderTest, CopyStagingIntoBothTables) {
  documents::DraftLines draft(outsourcingKind(), kMe, "2023-05-06");
  const OutsourcingLineTarget t{.mode = ExpansionMode::StageAdd, .number = draft.number()};
  ASSERT_TRUE(writeOutsourcingLine(t, "P", {.qty = 2, .price = 5, .completionDate = "2023-06-01", .orderNo = "M1"}));
  ASSERT_TRUE(writeOutsourcingLine(t, "S", {.qty = 3, .price = 1, .completionDate = "2023-06-02"}));
  EXPECT_EQ(copyStagedOutsourcing(draft, kMe), 2);
  const QString number = draft.number();
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status is null and a_name=?", {number, kMe}), 2);
  EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=?", {number}), 3);
  EXPECT_NEAR(num("select wf_yfje from jxc_wfjgd where gl_djh=? and g_sn='P'", {number}), 10, 1e-8);
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=? and g_sn='S'", {number}), 6, 1e-8);
  EXPECT_EQ(books::scalar("select wf_zzdh from jxc_wfjgd where gl_djh=? and g_sn='P'", {number}), "M1");
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2"), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp"), 0);
}

// The extra material is never the product itself nor a material already on the order, and
// only raw or semi-finished goods.
TEST_P(OutsourcingOrderTest, ExtraMaterialCandidates) {
  pendingOrder();
  const Statement st = extraMaterialCandidates(kOrder, "P", "");
  const books::Rows r = books::select(st.sql, st.params);
  QStringList codes;
  for (int i = 0; i < r.size(); ++i) codes << r.str(i, 0);
  EXPECT_EQ(codes, QStringList({"S", "W"}));
  const Statement forS = extraMaterialCandidates(kOrder, "S", "W名");
  EXPECT_EQ(books::select(forS.sql, forS.params).size(), 1);
  // The rule refuses them too.
  EXPECT_EQ(addExtraMaterial({.number = kOrder, .product = "P", .material = "X", .warehouse = kStore}).refusal,
            "配料信息已存在");
  EXPECT_EQ(addExtraMaterial({.number = kOrder, .product = "P", .material = "P", .warehouse = kStore}).refusal,
            "配料信息已存在");
  // Added at the material's cost in the warehouse; the product's cost follows.
  const PendingChange added =
      addExtraMaterial({.number = kOrder, .product = "P", .material = "W", .warehouse = kStore, .note = "补", .qty = 2});
  EXPECT_TRUE(added.done()) << added.refusal.toStdString();
  EXPECT_NEAR(num("select pl_zcb from jxc_wfjgdpl where pl_gsn='W'"), 6, 1e-8);
  EXPECT_NEAR(num("select wf_cb from jxc_wfjgd where gl_djh=?", {kOrder}), 4 + 4 + 6, 1e-8);
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=?", {kOrder}), 8 + 8 + 6, 1e-8);
  EXPECT_EQ(addExtraMaterial({.number = kOrder, .product = "P", .material = "W", .warehouse = kStore, .qty = 0}).refusal,
            "数量必须大于0，重新输入！");
}

// A material's quantity is tested against the material's own stock in its line's warehouse;
// its per-unit quantity and cost stay.
TEST_P(OutsourcingOrderTest, MaterialQuantityAgainstItsOwnStock) {
  pendingOrder();
  const qlonglong x = materialLine("X");
  struct Case {
    double qty;
    const char* refusal;
  } cases[] = {{0, "数量必须大于0，重新输入！"},
               {-1, "数量必须大于0，重新输入！"},
               {10.5, "此产品配料库存不足，不能生产！"}};
  const QString before = orderSnapshot();
  for (const Case& c : cases) {
    EXPECT_EQ(changeMaterialQty(x, c.qty).refusal, QString::fromUtf8(c.refusal)) << c.qty;
    EXPECT_EQ(orderSnapshot(), before);
  }
  EXPECT_TRUE(changeMaterialQty(x, 5).done());
  EXPECT_NEAR(num("select pl_zsl from jxc_wfjgdpl where id=?", {x}), 5, 1e-8);
  EXPECT_NEAR(num("select pl_zcb from jxc_wfjgdpl where id=?", {x}), 20, 1e-8);
  EXPECT_NEAR(num("select pl_sl from jxc_wfjgdpl where id=?", {x}), 1, 1e-8);
  EXPECT_NEAR(num("select pl_cb from jxc_wfjgdpl where id=?", {x}), 4, 1e-8);
  EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=?", {kOrder}), 28, 1e-8);
  // No stock row of the material where its line issues it from.
  books::exec("update jxc_wfjgdpl set ck_sn='100001' where id=?", {x});
  EXPECT_EQ(changeMaterialQty(x, 1).refusal, "此产品配料库存不足，不能添加生产！");
}

// Deleting the last material line of a product deletes its row too.
TEST_P(OutsourcingOrderTest, LastMaterialLineTakesTheProductRow) {
  pendingOrder();
  const PendingChange first = deleteMaterialLine(materialLine("X"));
  EXPECT_TRUE(first.done());
  EXPECT_FALSE(first.productDeleted);
  EXPECT_NEAR(num("select wf_cb from jxc_wfjgd where gl_djh=?", {kOrder}), 4, 1e-8);
  const PendingChange last = deleteMaterialLine(materialLine("Y"));
  EXPECT_TRUE(last.productDeleted);
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=?", {kOrder}), 0);
}

// The re-date moves both tables; a number another order holds gives way to a free one.
TEST_P(OutsourcingOrderTest, RedateMovesBothTables) {
  pendingOrder();
  pendingOrder(QStringLiteral("WF23050400001"));
  const QString moved = redatePendingOutsourcing(kOrder, "WF23050400001", "2023-05-04", " 新备注 ");
  EXPECT_TRUE(moved.startsWith("WF230504")) << moved.toStdString();
  EXPECT_NE(moved, "WF23050400001");
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_fdrq='2023-05-04' and wf_note='新备注'", {moved}),
            1);
  EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=?", {moved}), 2);
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=?", {kOrder}), 0);
  EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=?", {kOrder}), 0);
}

// Every pending action re-tests inside its transaction that the order is still unchecked: one
// checked meanwhile is refused and nothing changes.
TEST_P(OutsourcingOrderTest, PendingActionsOnAnOrderCheckedMeanwhileChangeNothing) {
  const qlonglong row = pendingOrder();
  const qlonglong x = materialLine("X");
  books::exec("update jxc_wfjgd set wf_status=1,id2=id");
  const QString before = orderSnapshot();
  const QString refusal = QStringLiteral("该单据已审核，不能修改！");
  struct Case {
    const char* name;
    std::function<QString()> run;
  } cases[] = {
      {"material quantity", [&] { return changeMaterialQty(x, 1).refusal; }},
      {"extra material", [&] { return addExtraMaterial({.number = kOrder, .product = "P", .material = "W", .warehouse = kStore}).refusal; }},
      {"delete material", [&] { return deleteMaterialLine(x).refusal; }},
      {"delete product", [&] { return deletePendingProduct(kOrder, "P").refusal; }},
      {"product dialog",
       [&] {
         return writeOutsourcingLine({.mode = ExpansionMode::PendingLine, .number = kOrder, .id = row}, "P", {.qty = 1})
                    ? QString()
                    : refusal;
       }},
      {"re-date",
       [&] {
         try {
           redatePendingOutsourcing(kOrder, "WF23050100001", "2023-05-01", "");
         } catch (const CoreError& e) {
           return QString::fromUtf8(e.what());
         }
         return QString();
       }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), refusal) << c.name;
    EXPECT_EQ(orderSnapshot(), before) << c.name;
  }
  EXPECT_FALSE(deletePendingOutsourcing(kOrder));
  EXPECT_EQ(orderSnapshot(), before);
}

}  // namespace outsourcingorders_tests
