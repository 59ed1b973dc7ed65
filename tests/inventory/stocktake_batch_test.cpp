// The stocktake under FIFO costing: lines that count batches, staged through the picker and
// the line editor and saved; the check through the kind (ledger rows, stock, cost rows, the
// counted batches closed and the stocktake's own made) and its cancel (the batches reopened,
// every table as before), the refusals of both.
#include <gtest/gtest.h>

#include "core/stocktakeposting.h"
#include "inventory/stockquery.h"
#include "inventory/stocktakesxc.h"
#include "transferfixture.h"

namespace stocktake_batch_tests {

using namespace testing_support;
using namespace transfertest;
using Status = docs::ActionResult::Status;
using inventory::CountedBatch;
using inventory::StocktakeEditMode;

// A batch counted: the goods and which of its open batches (oldest first), count and price.
struct BatchCount {
  QString goods;
  int batch = 0;
  double counted = 0;
  double price = 0;
};

class StocktakeBatches : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(1);
    setSetting(QStringLiteral("cs_shdj"), 0);
  }
  // The open batches of the goods in the warehouse, oldest first.
  static CountedBatch batchOf(const QString& goods, int index, const QString& warehouse = kMain) {
    const books::Rows r = books::select("select coalesce(gl_djh,''),id2 from jxc_rklist where g_sn=? and ck_sn=? and "
                                        "gl_sysl<>0 order by gl_kdrq,id",
                                        {goods, warehouse});
    if (index >= r.size()) return {};
    return {goods, r.str(index, 0), r.integer(index, 1)};
  }
  // Stages each count through the line editor and saves the stocktake unchecked, as the
  // screen does; its number.
  static QString storeBatchStocktake(const std::vector<BatchCount>& counts,
                                     const QString& date = QStringLiteral("2023-05-06")) {
    documents::DraftLines draft(inventory::stocktakeKind(), kMe, date);
    for (const BatchCount& c : counts)
      inventory::applyBatchCount({.mode = StocktakeEditMode::Stage, .batch = batchOf(c.goods, c.batch), .warehouse = kMain},
                                 c.counted, c.price, kMe);
    inventory::copyStagedStocktake(&draft, {}, kMe, true);
    const inventory::StocktakeEntry entry{kMain, QStringLiteral("主仓库"), QStringLiteral("100001"), {}, QStringLiteral("月末")};
    const documents::SaveResult r = inventory::runStocktakeSave(draft, entry, {}, true);
    EXPECT_EQ(r.status, documents::SaveResult::Status::Saved) << r.message.toStdString();
    return r.number;
  }
  static docs::ActionResult check(const QString& number) { return docs::runCheck(inventory::stocktakeKind(), number); }
  static QMap<QString, QString> tables() {
    QMap<QString, QString> t = booksTables();
    t.remove(QStringLiteral("jxc_log"));
    return t;
  }
  static void expectSound() { EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString(); }
  static QString sell(const QString& goods, double qty, const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = kMain;
    const QString n = storeSale(h, {{goods, qty, 12}});
    const docs::ActionResult r = checkSale(n);
    EXPECT_TRUE(r.posted()) << r.message.toStdString();
    return n;
  }
  // The value of the goods' open batches in the warehouse, and the ledger's stock value there
  // (its last row's running value; 0 without rows).
  static double batchValue(const QString& goods, const QString& warehouse = kMain) {
    return num("select coalesce(sum(gl_sysl*gl_dj),0) from jxc_rklist where g_sn=? and ck_sn=?", {goods, warehouse});
  }
  static double ledgerValue(const QString& goods, const QString& warehouse = kMain) {
    return num("select coalesce((select gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq desc,id "
               "desc limit 1),0)",
               {goods, warehouse});
  }
  static void expectValuesAgree(const QString& goods) {
    EXPECT_NEAR(batchValue(goods), ledgerValue(goods), 1e-6) << goods.toStdString();
    EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}), ledgerValue(goods), 1e-6)
        << goods.toStdString();
  }
  static double open(const CountedBatch& b) {
    return num("select gl_sysl from jxc_rklist where g_sn=? and coalesce(gl_djh,'')=? and id2=?", {b.goods, b.number, b.link});
  }
};

// Each case: the receipts, the counts, and what the check leaves.
TEST_P(StocktakeBatches, CheckTableAndCancelGiveTheBooksBack) {
  struct Receipt {
    const char* goods;
    double qty, price;
    const char* date;
  };
  struct Case {
    const char* name;
    std::vector<Receipt> receipts;
    std::vector<BatchCount> counts;
    std::vector<double> ledger;  // gl_sl of the "pd" rows in order
    const char* costSide;        // "" none, else fy_lx
    double cost;
    std::vector<std::pair<const char*, double>> stock;  // kc_zsl by goods afterwards
  };
  // A line's price other than its batch's revalues the book quantity with the difference:
  // the value of the "pd" row is (count − book) × line price + book × (line price − batch price).
  const std::vector<Case> cases = {
      {"count equal to the book", {{"G1", 10, 2.5, "2023-05-01"}}, {{"G1", 0, 10, 2.5}}, {}, "", 0, {{"G1", 10}}},
      {"count equal to the book at a higher price",
       {{"G1", 10, 2.5, "2023-05-01"}},
       {{"G1", 0, 10, 3}},
       {0},
       "收入",
       5,
       {{"G1", 10}}},
      {"a shortage at a higher price",
       {{"G1", 10, 2.5, "2023-05-01"}},
       {{"G1", 0, 8, 3}},
       {-2},
       "费用",
       -1,
       {{"G1", 8}}},
      {"a surplus at a lower price and a batch kept at its own",
       {{"G1", 10, 2.5, "2023-05-01"}, {"G2", 4, 4, "2023-05-02"}},
       {{"G1", 0, 12, 2}, {"G2", 0, 4, 4}},
       {2},
       "费用",
       -1,
       {{"G1", 12}, {"G2", 4}}},
      {"two batches of one goods",
       {{"G1", 10, 2.5, "2023-05-01"}, {"G1", 5, 3, "2023-05-02"}},
       {{"G1", 0, 8, 2.5}, {"G1", 1, 6, 3}},
       {-2, 1},
       "费用",
       -2,
       {{"G1", 14}}},
      {"differences summing to 0",
       {{"G1", 10, 2, "2023-05-01"}, {"G2", 5, 4, "2023-05-01"}},
       {{"G1", 0, 9, 2}, {"G2", 0, 5.5, 4}},
       {-1, 0.5},
       "",
       0,
       {{"G1", 9}, {"G2", 5.5}}},
      {"shortage of 30", {{"G1", 10, 3, "2023-05-01"}}, {{"G1", 0, 0, 3}}, {-10}, "费用", -30, {{"G1", 0}}},
      {"surplus of 30", {{"G1", 10, 3, "2023-05-01"}}, {{"G1", 0, 20, 3}}, {10}, "收入", 30, {{"G1", 20}}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goods of the case's own: "G1" of the third case is "K3G1".
    ++index;
    const auto goodsOf = [index](const QString& g) -> QString { return QStringLiteral("K%1").arg(index) + g; };
    for (const char* g : {"G1", "G2"}) addGoods(goodsOf(QString::fromLatin1(g)), QStringLiteral("盘点件"));
    for (const Receipt& r : c.receipts) receive(goodsOf(QString::fromLatin1(r.goods)), r.qty, r.price, kMain, r.date);
    std::vector<BatchCount> counts = c.counts;
    std::vector<CountedBatch> counted;
    for (BatchCount& b : counts) {
      b.goods = goodsOf(b.goods);
      counted.push_back(batchOf(b.goods, b.batch));
    }
    const QString n = storeBatchStocktake(counts);
    const auto before = tables();
    const auto valuesAgree = [&] {
      for (const char* g : {"G1", "G2"}) expectValuesAgree(goodsOf(QString::fromLatin1(g)));
    };
    valuesAgree();
    for (int round = 0; round < 2; ++round) {  // checked again after the cancel
      SCOPED_TRACE(round);
      expectPosted(check(n));
      valuesAgree();
      books::Rows rows = books::select("select gl_sl from jxc_goodslist where gl_djh=? order by id", {n});
      ASSERT_EQ(rows.size(), static_cast<int>(c.ledger.size()));
      for (int i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows.num(i, 0), c.ledger[i], 1e-8);
      EXPECT_EQ(lastLog(), "库存盘点单通过" + n + "审核，共" + QString::number(c.ledger.size()) + "个商品");
      books::Rows fee = books::select("select fy_lx,fy_je,fy_flag from jxc_yyfy where gl_djh=?", {n});
      ASSERT_EQ(fee.size(), QString::fromUtf8(c.costSide).isEmpty() ? 0 : 1);
      if (!fee.empty()) {
        EXPECT_EQ(fee.str(0, 0), QString::fromUtf8(c.costSide));
        EXPECT_NEAR(fee.num(0, 1), c.cost, 1e-8);
        EXPECT_EQ(fee.str(0, 2), c.cost < 0 ? "1" : "2");
      }
      for (const auto& [goods, qty] : c.stock) EXPECT_NEAR(stock(goodsOf(goods), kMain), qty, 1e-8) << goods;
      // The counted batches are closed, the stocktake's own hold the counts at the line's price
      // and receipt date, keyed by the line.
      books::Rows lines = books::select("select id,pd_sl,pd_dj,pd_rkrq from jxc_kcpdsp where gl_djh=? order by id", {n});
      books::Rows made = books::select("select id2,gl_sl,gl_sysl,gl_dj,gl_kdrq,gl_flag from jxc_rklist where gl_djh=? "
                                       "order by id",
                                       {n});
      ASSERT_EQ(made.size(), lines.size());
      for (int i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(open(counted[i]), 0, 1e-8);
        EXPECT_EQ(made.integer(i, 0), lines.integer(i, 0));
        EXPECT_NEAR(made.num(i, 1), lines.num(i, 1), 1e-8);
        EXPECT_NEAR(made.num(i, 2), lines.num(i, 1), 1e-8);
        EXPECT_NEAR(made.num(i, 3), lines.num(i, 2), 1e-8);
        EXPECT_EQ(made.str(i, 4), lines.str(i, 3));
        EXPECT_EQ(made.str(i, 5), "pd");
      }
      expectSound();
      ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
      expectSound();
      valuesAgree();
      EXPECT_EQ(tableDifferences(before, tables()), "");
    }
    // The next case saves a stocktake of the same warehouse and day.
    books::exec("delete from jxc_kcpd where gl_djh=?", {n});
    books::exec("delete from jxc_kcpdsp where gl_djh=?", {n});
  }
}

// After a count that changed a batch's price, a sale takes the counted price from the
// stocktake's batch and the ledger's value falls by the same cost; both cancels give the
// books back.
TEST_P(StocktakeBatches, ASaleAfterARevaluingCountTakesTheCountedPrice) {
  receive("G1", 10, 2.5);
  const QString n = storeBatchStocktake({{"G1", 0, 10, 3}});
  const auto before = tables();
  expectPosted(check(n));
  EXPECT_NEAR(ledgerValue("G1"), 30, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 5, 1e-8);
  const QString sale = sell("G1", 4, "2023-05-07");
  EXPECT_NEAR(num("select coalesce(sum(gl_zcb),0) from jxc_cklist where gl_djh=?", {sale}), 12, 1e-8);
  EXPECT_NEAR(ledgerValue("G1"), 18, 1e-8);
  expectValuesAgree("G1");
  expectSound();
  // The sale holds the stocktake until it is cancelled itself.
  EXPECT_EQ(cancelChecked(n).status, Status::Refused);
  ASSERT_EQ(cancelChecked(sale).status, Status::Cancelled);
  ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
  expectValuesAgree("G1");
  expectSound();
  // The stock's tables are as before the count (the sale stays as a pending document).
  const auto stockTables = [](const QMap<QString, QString>& all) {
    QMap<QString, QString> t;
    for (const char* name : {"jxc_goodslist", "jxc_rklist", "jxc_cklist", "jxc_kcsp", "jxc_yyfy"})
      t.insert(QString::fromLatin1(name), all.value(QString::fromLatin1(name)));
    return t;
  };
  EXPECT_EQ(tableDifferences(stockTables(before), stockTables(tables())), "");
}

TEST_P(StocktakeBatches, TheBookQuantityIsTheBatchOpenAtTheCheck) {
  receive("G1", 10, 2.5);
  const QString n = storeBatchStocktake({{"G1", 0, 7, 2.5}});  // book 10 when picked
  sell("G1", 2, "2023-05-05");
  expectPosted(check(n));
  EXPECT_NEAR(num("select kc_sl from jxc_kcpdsp where gl_djh=?", {n}), 8, 1e-8);
  EXPECT_NEAR(num("select kc_zsl from jxc_kcpdsp where gl_djh=?", {n}), 8, 1e-8);
  EXPECT_NEAR(num("select pd_zje from jxc_kcpdsp where gl_djh=?", {n}), -2.5, 1e-8);
  EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), -1, 1e-8);
  EXPECT_NEAR(stock("G1", kMain), 7, 1e-8);
  expectSound();
}

TEST_P(StocktakeBatches, LaterBusinessRefusesFromTheStocktakesMinute) {
  receive("G1", 10, 2.5);
  const QString n = storeBatchStocktake({{"G1", 0, 9, 2.5}});
  const QString date = text("select pd_rq from jxc_kcpd where gl_djh=?", {n});
  ASSERT_EQ(date, "2023-05-06 10:00");
  const QString sameMinute = sell("G1", 1, "2023-05-06 10:00");
  EXPECT_EQ(stocktakeCheckRefusal(n), "");
  const QString nextMinute = sell("G1", 1, "2023-05-06 10:01");
  const QString refusal = "在【2023-05-06 10:00】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【" + nextMinute +
                          "】，\r\n\r\n不能盘点，该盘点单 " + n + " 已作废！";
  EXPECT_EQ(stocktakeCheckRefusal(n), refusal);
  EXPECT_EQ(docs::prepareCheck(inventory::stocktakeKind(), n).refusal, refusal);
  // The check that follows the preparation tests it again inside its transaction: refused,
  // the stocktake stays pending.
  const auto stored = tables();
  const docs::ActionResult r = docs::runCheck(inventory::stocktakeKind(), n, {.accepted = {}, .prepared = true});
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, refusal);
  EXPECT_EQ(tableDifferences(stored, tables()), "");
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {n}), 0);
  Q_UNUSED(sameMinute);
}

TEST_P(StocktakeBatches, ABatchGoneNamedTwiceOrWithoutHandlerRefusesCheckAndCancel) {
  receive("G1", 10, 2.5);
  receive("G2", 4, 4);
  const struct {
    const char* name;
    std::function<void(const QString&)> spoil;
    const char* message;
  } cases[] = {
      {"named twice",
       [](const QString& n) {
         books::exec("update jxc_kcpdsp set gl_djh2=(select gl_djh2 from jxc_kcpdsp k where k.gl_djh=? and k.g_sn='G1'),"
                     "idck=(select idck from jxc_kcpdsp k where k.gl_djh=? and k.g_sn='G1'),g_sn='G1' where gl_djh=? and "
                     "g_sn='G2'",
                     {n, n, n});
       },
       "】重复盘点，不能审核！"},
      // The header's handler is gone: nothing is posted and no batch is replaced.
      {"handler gone", [](const QString& n) { books::exec("update jxc_kcpd set u_sn='999999' where gl_djh=?", {n}); },
       "经办人或仓库不存在"},
      {"batch gone", [](const QString&) { books::exec("delete from jxc_rklist where g_sn='G2'"); },
       "盘点的批次【G2 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString n = storeBatchStocktake({{"G1", 0, 9, 2.5}, {"G2", 0, 4, 4}});
    c.spoil(n);
    const auto stored = tables();
    const docs::ActionResult r = check(n);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
    EXPECT_EQ(tableDifferences(stored, tables()), "");
    books::exec("delete from jxc_kcpd");
    books::exec("delete from jxc_kcpdsp");
  }
  // A checked stocktake whose counted batch went refuses its cancel and changes nothing.
  const QString n = storeBatchStocktake({{"G1", 0, 9, 2.5}});
  expectPosted(check(n));
  books::exec("update jxc_rklist set id2=id2+1000 where g_sn='G1' and gl_djh<>?", {n});
  const auto checked = tables();
  const docs::ActionResult r = cancelChecked(n);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_TRUE(r.message.contains("已经不存在，不能取消审核！")) << r.message.toStdString();
  EXPECT_EQ(tableDifferences(checked, tables()), "");
}

// A sale before the stocktake drew on a counted batch: it stays cancellable while the
// stocktake stands (its pieces go back to the closed batch), and the stocktake's cancel then
// reopens the batch with what the count took.
TEST_P(StocktakeBatches, ASaleBeforeTheStocktakeStaysCancellable) {
  receive("G1", 10, 2.5);
  const QString sale = sell("G1", 3, "2023-05-05");
  const CountedBatch batch = batchOf("G1", 0);
  const QString n = storeBatchStocktake({{"G1", 0, 6, 2.5}});
  expectPosted(check(n));
  expectSound();
  EXPECT_NEAR(open(batch), 0, 1e-8);
  ASSERT_EQ(cancelChecked(sale).status, Status::Cancelled);
  expectSound();
  EXPECT_NEAR(open(batch), 3, 1e-8);
  EXPECT_NEAR(stock("G1", kMain), 9, 1e-8);
  ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
  expectSound();
  EXPECT_NEAR(open(batch), 10, 1e-8);
  EXPECT_NEAR(stock("G1", kMain), 10, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 0);
}

TEST_P(StocktakeBatches, PickerStagesBatchesAndCopiesThemOncePerGoods) {
  receive("G1", 10, 2.5);
  receive("G1", 5, 3);  // the same receipt date
  const CountedBatch first = batchOf("G1", 0), second = batchOf("G1", 1);
  // Through the line editor both batches of the goods are staged, each once.
  for (const CountedBatch& b : {first, second})
    inventory::applyBatchCount({.mode = StocktakeEditMode::Stage, .batch = b, .warehouse = kMain}, 4, 2, kMe);
  EXPECT_EQ(inventory::batchStagingRefusal(first, kMe), "该商品已加入，不能重复加入！");
  EXPECT_EQ(inventory::batchStagingRefusal(batchOf("G1", 5), kMe), "");
  documents::DraftLines draft(inventory::stocktakeKind(), kMe, "2023-05-06");
  EXPECT_EQ(inventory::copyStagedStocktake(&draft, {}, kMe, true).copied, 2);
  books::Rows lines = books::select("select gl_djh2,idck,kc_sl,kc_zsl,pd_sl,pd_dj,pd_zje from jxc_kcpdsp where gl_djh=? "
                                    "order by id",
                                    {draft.number()});
  ASSERT_EQ(lines.size(), 2);
  const double booked[] = {10, 5};
  const CountedBatch batches[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lines.str(i, 0), batches[i].number);
    EXPECT_EQ(lines.integer(i, 1), batches[i].link);
    EXPECT_NEAR(lines.num(i, 2), booked[i], 1e-8);
    EXPECT_NEAR(lines.num(i, 3), booked[i], 1e-8);
    EXPECT_NEAR(lines.num(i, 6), (4 - booked[i]) * 2, 1e-8);
  }
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {kMe}), 0);
  // At once by double click: the second batch of the same receipt date is refused; a goods
  // already on the document is not copied again.
  EXPECT_EQ(inventory::stageStocktakeBatch(first, kMain, kMe), "");
  EXPECT_EQ(inventory::stageStocktakeBatch(second, kMain, kMe), "该商品已加入，不能重复加入！");
  EXPECT_NEAR(num("select ts_sl from jxc_tempspxf where a_name=?", {kMe}), 10, 1e-8);
  EXPECT_EQ(inventory::copyStagedStocktake(&draft, {}, kMe, true).copied, 0);
  // "删除" takes all the operator's batches of the goods; another operator's line stays.
  books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,a_name,gl_djh2,idck) values "
              "(?,'G1',1,1,1,1,0,'别人','',0)",
              {draft.number()});
  inventory::deleteEntryStocktakeGoods(
      draft, static_cast<qlonglong>(num("select min(id) from jxc_kcpdsp where gl_djh=?", {draft.number()})));
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {draft.number()}), 1);
  EXPECT_EQ(text("select a_name from jxc_kcpdsp where gl_djh=?", {draft.number()}), "别人");
}

TEST_P(StocktakeBatches, NegativeOpenBatchesAreListedAndCounted) {
  receive("G1", 10, 2.5);
  books::exec("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) values "
              "('cj','CJ230401','2023-04-01','G2',4,1,4,?,-2,0,77)",
              {kMain});
  const Statement st = inventory::stocktakeBatchList(kMain, {});
  const books::Rows r = books::select(st.sql, st.params);
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r.str(1, QStringLiteral("g_sn")), "G2");
  EXPECT_NEAR(r.num(1, QStringLiteral("gl_sysl")), -2, 1e-8);
  const inventory::BatchCountRequest stage{.mode = StocktakeEditMode::Stage, .batch = {"G2", "CJ230401", 77}, .warehouse = kMain};
  const inventory::BatchCountStart start = inventory::batchCountStart(stage);
  EXPECT_TRUE(start.found);
  EXPECT_NEAR(start.open, -2, 1e-8);
  EXPECT_EQ(start.receiptDate, "2023-04-01");
  inventory::applyBatchCount(stage, 0, 4, kMe);
  EXPECT_NEAR(num("select ts_zje from jxc_tempspxf where a_name=?", {kMe}), 8, 1e-8);
  EXPECT_EQ(inventory::stocktakeCountRefusal(-1), "数量不能为负数！");
}

TEST_P(StocktakeBatches, TheValueIsRoundedByOwnTotalDecimals) {
  receive("G1", 1, 0.3333);
  setSetting(QStringLiteral("cs_jews"), 2);
  for (const auto& [own, value] : std::vector<std::pair<int, double>>{{1, 0.67}, {0, 0.6666}}) {
    SCOPED_TRACE(own);
    setSetting(QStringLiteral("cs_zjews"), own);
    books::exec("delete from jxc_tempspxf");
    inventory::applyBatchCount({.mode = StocktakeEditMode::Stage, .batch = batchOf("G1", 0), .warehouse = kMain}, 3,
                               0.3333, kMe);
    EXPECT_NEAR(num("select ts_zje from jxc_tempspxf where a_name=?", {kMe}), value, 1e-8);
  }
}

// A batch touched by an out-of-order cancel is worth a cent more than its open quantity at its
// unit cost: a box of 6 for 10.00 sells 1 and 1 and the first sale is cancelled, 5 worth 8.34.
// Counted as booked at its own price it keeps that value: no ledger row, no income or expense.
TEST_P(StocktakeBatches, ACountAsBookedKeepsTheBatchValue) {
  receive("G1", 6, 10.0 / 6);
  const QString first = sell("G1", 1, "2023-05-07");
  sell("G1", 1, "2023-05-07");
  ASSERT_EQ(cancelChecked(first).status, Status::Cancelled);
  const auto openValue = [] {
    return num("select coalesce(sum(gl_zje-coalesce(gl_ckzcb,0)),0) from jxc_rklist where g_sn='G1' and ck_sn=? and "
               "gl_sysl>0",
               {kMain});
  };
  ASSERT_NEAR(open(batchOf("G1", 0)), 5, 1e-8);
  ASSERT_NEAR(openValue(), 8.34, 1e-8);
  // The batch page shows what the batch holds.
  const auto listed = [] {
    const Statement st = inventory::stock::batchStatement({.warehouse = kMain});
    const books::Rows r = books::select(QStringLiteral("select q.zje from (") + st.sql + QStringLiteral(") q"), st.params);
    return r.size() == 1 ? r.num(0, 0) : -1.0;
  };
  EXPECT_NEAR(listed(), 8.34, 1e-8);
  const double price = num("select gl_dj from jxc_rklist where g_sn='G1' and ck_sn=? and gl_sysl>0", {kMain});
  const QString n = storeBatchStocktake({{"G1", 0, 5, price}}, QStringLiteral("2023-05-08"));
  expectPosted(check(n));
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
  EXPECT_NEAR(openValue(), 8.34, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=?", {n}), 8.34, 1e-8);
  EXPECT_NEAR(ledgerValue("G1"), 8.34, 1e-8);
  EXPECT_NEAR(listed(), 8.34, 1e-8);
  expectSound();
  // The last piece sold takes what the batch holds.
  sell("G1", 5, "2023-05-09");
  EXPECT_NEAR(ledgerValue("G1"), 0, 1e-8);
  expectSound();
}

// Re-dated, the stocktake holds the date alone: later business counts from the end of that day.
TEST_P(StocktakeBatches, PendingDateChangeStoresTheDateOnly) {
  receive("G1", 10, 2.5, kMain, "2023-05-01");
  const QString n = storeBatchStocktake({{"G1", 0, 9, 2.5}});
  const QString moved = inventory::changePendingBatchStocktakeDate(n, n, "2023-05-04", "改");
  EXPECT_EQ(text("select pd_rq from jxc_kcpd where gl_djh=?", {moved}), "2023-05-04");
  EXPECT_EQ(text("select pd_note from jxc_kcpd where gl_djh=?", {moved}), "改");
  sell("G1", 1, "2023-05-04 11:00");
  EXPECT_EQ(stocktakeCheckRefusal(moved), "");
  const QString next = sell("G1", 1, "2023-05-05 09:00");
  EXPECT_TRUE(stocktakeCheckRefusal(moved).contains("单号为：【" + next + "】")) << stocktakeCheckRefusal(moved).toStdString();
  EXPECT_EQ(docs::runCheck(inventory::stocktakeKind(), moved, {.accepted = {}, .prepared = true}).status, Status::Refused);
}

// On a pending stocktake a line goes alone (the goods' other batch stays); the last one takes
// the header with it.
TEST_P(StocktakeBatches, PendingLinesAreDeletedOneBatchAtATime) {
  receive("G1", 10, 2.5);
  receive("G1", 5, 3);
  const QString n = storeBatchStocktake({{"G1", 0, 9, 2.5}, {"G1", 1, 4, 3}});
  const books::Rows lines = books::select("select id from jxc_kcpdsp where gl_djh=? order by id", {n});
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(inventory::deletePendingStocktakeBatch(n, lines.integer(0, 0)).lineDeleted);
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {n}), 1);
  EXPECT_NEAR(num("select pd_sl from jxc_kcpd where gl_djh=?", {n}), 4, 1e-8);
  EXPECT_NEAR(num("select kc_sl from jxc_kcpd where gl_djh=?", {n}), 5, 1e-8);
  EXPECT_TRUE(inventory::deletePendingStocktakeBatch(n, lines.integer(1, 0)).headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_kcpd where gl_djh=?", {n}), 0);
}

VERINTO_ENGINES(StocktakeBatches);

}  // namespace stocktake_batch_tests
