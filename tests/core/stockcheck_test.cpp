// Stock and layer sufficiency checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/comm.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;

namespace {

class StockCheck : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    addGoods("1001", "甲");
    addGoods("2001", "乙");
  }
  void stock(const QString& goods, double book, double atHand = -1) {
    dm().execSql("insert into jxc_kcsp (kc_sl,kc_zsl,g_sn,ck_sn) values (?,?,?,'100001')",
                 {atHand < 0 ? book : atHand, book, goods});
  }
  void saleLine(const QString& goods, double qty) {
    dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_zsl,ls_sl) values ('XS1',?,?,?)", {goods, qty, qty});
  }
  void layer(const QString& doc, const QString& goods, double qty, double left, qlonglong id2 = 1,
             const QString& warehouse = "100001") {
    dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,id2) "
                 "values ('cj',?,'2023-05-01',?,1,?,?,?,0,?,?)",
                 {doc, goods, qty, qty, left, warehouse, id2});
  }
};

TEST_P(StockCheck, SaleAgainstBookStockInBothWordings) {
  struct Case {
    double stock;
    int negativeAllowed;
    QString expected;
  };
  const std::vector<Case> cases = {
      {10, 0, ""},
      {10, 1, ""},
      {9.5, 1, "该单据中至少一种商品库存不足\r\n\r\n“甲（1001）”：销售将会出现负库存，是否继续？"},
      {9.5, 0, "该单据中至少一种商品库存不足，\r\n\r\n“甲（1001）”：不能销售！"},
  };
  saleLine("1001", 10);
  for (const Case& c : cases) {
    dm().execSql("delete from jxc_kcsp where g_sn='1001'");
    stock("1001", c.stock);
    setSetting("cs_kc", c.negativeAllowed);
    EXPECT_EQ(checkDocumentStock("XS1", "100001", "XS"), c.expected) << c.stock << " " << c.negativeAllowed;
  }
}

TEST_P(StockCheck, LinesOfOneGoodsAreSummedAndTheLowestCodeIsNamed) {
  setSetting("cs_kc", 0);
  stock("1001", 10);
  stock("2001", 1);
  saleLine("1001", 6);
  saleLine("1001", 5);
  saleLine("2001", 3);
  EXPECT_EQ(checkDocumentStock("XS1", "100001", "XS"), "该单据中至少一种商品库存不足，\r\n\r\n“甲（1001）”：不能销售！");
}

// A goods without a stock row in the warehouse holds nothing there (its line editor refuses it
// at entry): the stock check finds it short by its whole quantity.  The balancing goods is never
// reported.  (The batch check of a sale does not test a goods that never had a batch there.)
TEST_P(StockCheck, NoStockRowIsShortAndTheBalancingGoodsIsNeverReported) {
  setSetting("cs_kc", 0);
  saleLine("00000000", 6);
  EXPECT_EQ(checkDocumentStock("XS1", "100001", "XS"), "");
  saleLine("1001", 6);
  EXPECT_EQ(checkDocumentStock("XS1", "100001", "XS"), "该单据中至少一种商品库存不足，\r\n\r\n“甲（1001）”：不能销售！");
  // Under FIFO a goods that never had a batch in the warehouse holds nothing there either.
  setSetting("cs_cs032", 1);
  EXPECT_EQ(checkDocumentLots("XS1", "100001", "XS"), "该单据中至少一种商品库存批次不足，\r\n\r\n“甲（1001）”：不能销售！");
}

TEST_P(StockCheck, KindsChooseTheirLinesQuantityAndWord) {
  setSetting("cs_kc", 0);
  stock("1001", 5, 1);
  struct Case {
    const char* kind;
    const char* insert;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"CT", "insert into jxc_thsp (gl_djh,g_sn,th_zsl) values ('D1','1001',6)", "”：不能退货！"},
      {"CJ", "insert into jxc_jhsp (gl_djh,g_sn,jh_zsl) values ('D1','1001',6)", "”：不能出库！"},
      {"XT", "insert into jxc_xsthsp (gl_djh,g_sn,th_zsl) values ('D1','1001',6)", "”：不能出库！"},
      {"DB", "insert into jxc_dbsp (gl_djh,g_sn,db_zsl) values ('D1','1001',6)", "”：不能出库！"},
      {"BS", "insert into jxc_bssp (gl_djh,g_sn,bs_sl) values ('D1','1001',6)", "”：不能出库！"},
      // Department and production documents compare with the quantity at hand (1); an issue
      // compares its base quantity.
      {"LY", "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl) values ('D1','1001',1,2)", "”：不能领用！"},
      {"ST", "insert into jxc_scrksp (gl_djh,g_sn,sc_sl) values ('D1','1001',2)", "”：不能退货！"},
  };
  for (const Case& c : cases) {
    for (const char* t : {"jxc_thsp", "jxc_jhsp", "jxc_xsthsp", "jxc_dbsp", "jxc_bssp", "jxc_bmlysp", "jxc_scrksp"})
      dm().execSql(QStringLiteral("delete from %1").arg(t));
    dm().execSql(c.insert);
    EXPECT_EQ(checkDocumentStock("D1", "100001", c.kind), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“甲（1001）") + c.expected)
        << c.kind;
  }
  EXPECT_EQ(checkDocumentStock("D1", "100001", "QQ"), "");
}

// The cancels of the documents that brought goods in test what they take out again by the
// check's rule: the base quantity of each line, a goods without a stock row in the warehouse
// holding nothing.
TEST_P(StockCheck, TheCancelsOfIncomingDocumentsTestByTheSameRule) {
  setSetting("cs_kc", 0);
  stock("1001", 5, 1);
  struct Case {
    const char* kind;
    const char* insert;  // '%1': the goods
  };
  const Case cases[] = {
      {"CJ", "insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl) values ('D1','%1',1,6)"},
      {"XT", "insert into jxc_xsthsp (gl_djh,g_sn,th_sl,th_zsl) values ('D1','%1',1,6)"},
      {"DB", "insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values ('D1','%1',1,6)"},
      {"SC", "insert into jxc_scrksp (gl_djh,g_sn,sc_sl) values ('D1','%1',2)"},
      {"LT", "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl) values ('D1','%1',1,2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A goods by its name and code; a code that names no goods by the code alone.
    for (const auto& [goods, named] : {std::pair{"1001", "甲（1001）"}, std::pair{"1009", "1009"}}) {
      for (const char* t : {"jxc_jhsp", "jxc_xsthsp", "jxc_dbsp", "jxc_bmlysp", "jxc_scrksp"})
        dm().execSql(QStringLiteral("delete from %1").arg(t));
      dm().execSql(QString::fromLatin1(c.insert).arg(QLatin1String(goods)));
      EXPECT_EQ(checkDocumentStock("D1", "100001", c.kind),
                QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + QString::fromUtf8(named) +
                    QStringLiteral("”：不能出库！"))
          << goods;
    }
  }
}

TEST_P(StockCheck, LayersOfTheWarehouseAreSummed) {
  setSetting("cs_cs032", 1);
  setSetting("cs_kc", 1);
  layer("CJ1", "1001", 4, 4);
  layer("CJ2", "1001", 4, 3, 2);
  layer("CJ3", "1001", 9, 9, 3, "100002");
  saleLine("1001", 7);
  EXPECT_EQ(checkDocumentLots("XS1", "100001", "XS"), "");
  saleLine("1001", 1);
  EXPECT_EQ(checkDocumentLots("XS1", "100001", "XS"),
            "该单据中至少一种商品库存批次不足，\r\n\r\n“甲（1001）”：销售将会出现负库存，是否继续？");
}

TEST_P(StockCheck, ReceiptWhoseLayerWasDrawnOn) {
  setSetting("cs_kc", 0);
  dm().execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_zsl,id2) values ('CJ1','1001',5,8)");
  layer("CJ1", "1001", 5, 5, 8);
  EXPECT_EQ(checkDocumentLots("CJ1", "100001", "CJ"), "");
  EXPECT_EQ(consumedLotMessage("CJ1"), "");
  dm().execSql("update jxc_rklist set gl_sysl=4 where gl_djh='CJ1'");
  EXPECT_EQ(checkDocumentLots("CJ1", "100001", "CJ"), "该单据中至少一种商品库存批次不足，\r\n\r\n“甲（1001）”：不能出库！");
  EXPECT_EQ(consumedLotMessage("CJ1"), "该单据至少有一个商品【1001】入库批次库存不足，\r\n\r\n“1001”：不能取消审核！");
  setSetting("cs_kc", 1);
  EXPECT_EQ(consumedLotMessage("CJ1"),
            "该单据至少有一个商品【1001】入库批次库存不足，\r\n\r\n“1001”：取消审核将会出现负库存，是否继续？");
}

TEST_P(StockCheck, SalesReturnWhoseOwnLayerWasDrawnOn) {
  setSetting("cs_kc", 0);
  dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_zsl,idck,gl_djh2) values ('XT1','1001',3,77,'XS9')");
  const qlonglong line = text("select max(id) from jxc_xsthsp").toLongLong();
  layer("XT1", "1001", 3, 3, line);
  EXPECT_EQ(checkDocumentLots("XT1", "100001", "XT"), "");
  dm().execSql("update jxc_rklist set gl_sysl=2");
  EXPECT_EQ(checkDocumentLots("XT1", "100001", "XT"), "该单据中至少一种商品库存批次不足，\r\n\r\n“甲（1001）”：不能退货！");
}

TEST_P(StockCheck, MaterialsOfProcessingAndOutsourcingOrders) {
  setSetting("cs_kc", 0);
  dm().execSql("insert into jxc_scjgdpl (gl_djh,pl_gsn,ck_sn,pl_zsl) values ('JG1','1001','100001',3)");
  dm().execSql("insert into jxc_wfjgdpl (gl_djh,pl_gsn,ck_sn,pl_zsl) values ('WF1','1001','100001',3)");
  // No layer at all: both are short (a processing order's material holds nothing there).
  EXPECT_EQ(checkDocumentLots("JG1", "", "JG"), "该单据中至少一种配料库存批次不足，\r\n\r\n“甲（1001）”：不能出库！");
  // No stock row either: short under moving average too.
  EXPECT_EQ(checkDocumentStock("JG1", "", "JG"), "该单据中至少一种配料库存不足，\r\n\r\n“甲（1001）”：不能出库！");
  EXPECT_EQ(checkDocumentLots("WF1", "", "WF"), "该单据中至少一种配料库存批次不足，\r\n\r\n“甲（1001）”：不能出库！");
  layer("CJ1", "1001", 2, 2);
  EXPECT_EQ(checkDocumentLots("JG1", "", "JG"), "该单据中至少一种配料库存批次不足，\r\n\r\n“甲（1001）”：不能出库！");
  // An outsourcing order's material without a stock row holds nothing either.
  EXPECT_EQ(checkDocumentStock("WF1", "", "WF"), "该单据中至少一种配料库存不足，\r\n\r\n“甲（1001）”：不能出库！");
  stock("1001", 2);
  setSetting("cs_kc", 1);
  EXPECT_EQ(checkDocumentStock("JG1", "", "JG"), "该单据中至少一种配料库存不足，\r\n\r\n“甲（1001）”：配料将会出现负库存，是否继续？");
  EXPECT_EQ(checkDocumentStock("WF1", "", "WF"), "该单据中至少一种配料库存不足，\r\n\r\n“甲（1001）”：配料将会出现负库存，是否继续？");
}

TEST_P(StockCheck, MaterialShortageLine) {
  layer("CJ1", "1001", 1, 1);
  layer("CJ2", "1001", 2, 2, 2);
  EXPECT_EQ(materialShortageLine("1001", "甲", "100001", "3"), "");
  EXPECT_EQ(materialShortageLine("1001", "甲", "100001", "3.5"), "配料编号：1001，名称：甲，\r\n");
  EXPECT_EQ(materialShortageLine("2001", "乙", "100001", ""), "配料编号：2001，名称：乙，\r\n");
}

// What the layers of a goods hold is what they have left, spent layers holding nothing and the
// rare layers below zero (a receipt line of a negative quantity) taking from the rest; the test
// reads the open layers alone however many are spent, and settles a need that the first few
// cover without adding up the others.  A goods that never had a layer in the warehouse is short
// for every kind (a sale too, as under the moving average).  What the goods owes in the
// warehouse (pieces taken beyond its layers, less what later layers covered of them) is taken
// from its layers first.
TEST_P(StockCheck, LayersHoldWhatTheyHaveLeftWhateverTheirNumber) {
  setSetting("cs_cs032", 1);
  setSetting("cs_kc", 0);
  struct Case {
    const char* what;
    std::vector<double> left;  // remaining quantities of the goods' layers in the warehouse
    double need;
    bool saleShort, otherShort;
    double owed = 0;     // a piece of no layer the goods owes in the warehouse
    double covered = 0;  // what a later layer covered of it
  };
  const std::vector<double> twelve(12, 1.0);
  std::vector<double> twelveAndSpent = twelve, twelveBelow = twelve;
  twelveAndSpent.insert(twelveAndSpent.begin(), 30, 0.0);
  twelveBelow.push_back(-2);
  const std::vector<Case> cases = {
      {"no layer", {}, 1, true, true},
      {"spent layers", {0, 0, 0}, 1, true, true},
      {"within the first few", twelveAndSpent, 3, false, false},
      {"beyond the first few", twelveAndSpent, 12, false, false},
      {"beyond every layer", twelveAndSpent, 12.5, true, true},
      {"a layer below zero takes from the rest", twelveBelow, 10, false, false},
      {"beyond the rest", twelveBelow, 10.5, true, true},
      {"below zero within the first few", twelveBelow, 6, false, false},
      {"what is owed takes from the layers", {5}, 3, true, true, 3},
      {"what is owed within the layers", {6}, 3, false, false, 3},
      {"what a cover took is owed no more", {5}, 3, false, false, 3, 2},
  };
  const QString goodsHead = "该单据中至少一种商品库存批次不足，\r\n\r\n“甲（1001）";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"jxc_rklist", "jxc_lsxssp", "jxc_dbsp", "jxc_scjgdpl", "jxc_cklist"})
      dm().execSql(QStringLiteral("delete from %1").arg(t));
    if (c.owed > 0) {
      dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,ck_sn,rkid,ckid) "
                   "values ('xs','XS0','2023-05-02','1001',?,1,?,?,'100001',0,0)",
                   {c.owed, c.owed, c.owed});
      // Owed elsewhere: counts for nothing here.
      dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,ck_sn,rkid,ckid) "
                   "values ('xs','XS0','2023-05-02','1001',40,1,40,40,'100002',0,0)");
    }
    if (c.covered > 0)
      dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,"
                   "ckid,id2) select 'bq','XS0','2023-05-03','1001',?,1,?,0,'CJ0','100001',1,min(id),0 from jxc_cklist "
                   "where gl_djh='XS0'",
                   {c.covered, c.covered});
    for (size_t i = 0; i < c.left.size(); ++i)
      layer(QStringLiteral("CJ%1").arg(i), "1001", std::max(c.left[i], 1.0), c.left[i], qlonglong(i) + 1);
    layer("CJ99", "1001", 50, 50, 99, "100002");  // another warehouse's layer counts for nothing
    saleLine("1001", c.need);
    dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_zsl) values ('DB1','1001',?)", {c.need});
    dm().execSql("insert into jxc_scjgdpl (gl_djh,pl_gsn,ck_sn,pl_zsl) values ('JG1','1001','100001',?)", {c.need});
    EXPECT_EQ(checkDocumentLots("XS1", "100001", "XS"), c.saleShort ? goodsHead + "”：不能销售！" : QString());
    EXPECT_EQ(checkDocumentLots("DB1", "100001", "DB"), c.otherShort ? goodsHead + "”：不能出库！" : QString());
    EXPECT_EQ(checkDocumentLots("JG1", "", "JG"),
              c.otherShort ? QStringLiteral("该单据中至少一种配料库存批次不足，\r\n\r\n“甲（1001）”：不能出库！") : QString());
    EXPECT_EQ(materialShortageLine("1001", "甲", "100001", QString::number(c.need)),
              c.otherShort ? QStringLiteral("配料编号：1001，名称：甲，\r\n") : QString());
  }
}

VERINTO_ENGINES(StockCheck);

}  // namespace
