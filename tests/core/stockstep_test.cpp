// The stock step driven directly: movements in and out, FIFO batches taken by name or oldest
// first, a shortfall, and the take-back of a document whose batch a later one drew on.
#include <gtest/gtest.h>

#include <functional>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/comm.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;
using books::stock::Movement;

namespace stockstep_tests {

const QString kGoods = QStringLiteral("20000001");
const QString kStore = QStringLiteral("100001");

// What one case leaves behind.
struct Outcome {
  double stock = 0;                // kc_sl of the goods in the warehouse
  double value = 0;                // kc_zcb
  std::vector<double> batches = {};  // gl_sysl of the batches, oldest first (FIFO)
  double taken = 0;                // cost of the last take (FIFO)
  double uncovered = 0;            // quantity the last take found no batch for
  QString refusal = {};            // the drawn-on test of the first receipt, "" when it may go
};

class StockStep : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    setSetting("cs_kc", 1);
    addGoods(kGoods, QStringLiteral("螺丝"), 7.5);
  }

  // A receipt of `qty` at `cost`: its ledger row, its stock and, under FIFO, its batch named
  // by (number, link).
  void in(const QString& number, const QString& date, double qty, double cost, qlonglong link) {
    books::StatementScope scope;
    Movement m{.goods = kGoods, .warehouse = kStore, .quantity = qty, .value = qty * cost, .cost = cost,
               .flag = QStringLiteral("cj"), .number = number, .date = date, .link = link,
               .refreshAverage = true};
    m.ledgerId = testing_support::writeLedgerRow(m);
    books::stock::Step step;
    step.post(m);
    if (books::fifoCosting()) books::stock::makeBatchesFromLedger(number, QStringLiteral("cj"), date, "gl_zje", true);
  }

  // A loss of `qty`: under FIFO it takes from the batch `batch` names first (with its link),
  // then from the oldest; its value is what it took.
  void out(const QString& number, const QString& date, double qty, const QString& batch = {}, qlonglong link = 0) {
    books::StatementScope scope;
    Movement m{.goods = kGoods, .warehouse = kStore, .quantity = -qty, .flag = QStringLiteral("bs"),
               .number = number, .date = date, .link = link};
    if (books::fifoCosting()) {
      const LotTake t = books::stock::consumeBatches(m, batch, !batch.isEmpty());
      last_ = t;
    }
    m.value = -last_.cost;
    m.cost = qty > 0 ? last_.cost / qty : 0;
    m.ledgerId = testing_support::writeLedgerRow(m);
    books::stock::Step step;
    step.post(m);
  }

  // Takes back everything `number` moved, as its cancel does.
  void takeBack(const QString& number) {
    books::StatementScope scope;
    books::stock::Step step;
    const books::Rows rows = books::select(
        "select id,g_sn,ck_sn,gl_sl,gl_zje,gl_dj,gl_kdrq,gl_flag from jxc_goodslist where gl_djh=? order by id",
        {number});
    for (const Movement& m : books::stock::movementsOf(rows)) step.takeBack(m);
    step.finish(number);
    books::stock::takeBackBatches(number, {.consumed = true, .made = number.startsWith("CJ")});
  }

  Outcome outcome() {
    books::StatementScope scope;
    Outcome o;
    o.stock = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kGoods, kStore});
    o.value = num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {kGoods, kStore});
    const books::Rows b = books::select("select gl_sysl from jxc_rklist where g_sn=? order by gl_kdrq,id", {kGoods});
    for (int i = 0; i < b.size(); ++i) o.batches.push_back(b.num(i, 0));
    o.taken = last_.cost;
    o.uncovered = last_.uncovered;
    // The drawn-on test is a FIFO cancel's.
    if (books::fifoCosting())
      o.refusal = books::cancel::layersInUse(
        "CJ1", books::cancel::expectedLayers("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where gl_djh=? "
                                             "group by g_sn,ck_sn",
                                             {QStringLiteral("CJ1")}));
    return o;
  }

  LotTake last_;
};

struct Case {
  const char* name;
  int costMethod;  // 0 moving average, 1 FIFO
  std::function<void(StockStep&)> run;
  Outcome expected;
  bool refused = false;  // the first receipt's take-back is refused
};

TEST_P(StockStep, MovementsAndTheirTakeBack) {
  const std::vector<Case> cases = {
      {"in", 0, [](StockStep& t) { t.in("CJ1", "2023-05-01", 5, 10, 1); }, {.stock = 5, .value = 50}},
      {"in under FIFO makes a batch", 1, [](StockStep& t) { t.in("CJ1", "2023-05-01", 5, 10, 1); },
       {.stock = 5, .value = 50, .batches = {5}}},
      {"out at the moving average", 0,
       [](StockStep& t) {
         t.in("CJ1", "2023-05-01", 5, 10, 1);
         t.in("CJ2", "2023-05-02", 5, 20, 2);
         t.out("BS1", "2023-05-03", 4);
       },
       {.stock = 6, .value = 90}},
      {"FIFO named batch first", 1,
       [](StockStep& t) {
         t.in("CJ1", "2023-05-01", 5, 10, 1);
         t.in("CJ2", "2023-05-02", 5, 20, 2);
         t.out("BS1", "2023-05-03", 3, "CJ2", 2);
       },
       {.stock = 7, .value = 90, .batches = {5, 2}, .taken = 60}},
      {"FIFO oldest first", 1,
       [](StockStep& t) {
         t.in("CJ1", "2023-05-01", 5, 10, 1);
         t.in("CJ2", "2023-05-02", 5, 20, 2);
         t.out("BS1", "2023-05-03", 3);
       },
       {.stock = 7, .value = 120, .batches = {2, 5}, .taken = 30},
       true},
      {"shortfall valued at the purchase price", 1,
       [](StockStep& t) {
         t.in("CJ1", "2023-05-01", 2, 10, 1);
         t.out("BS1", "2023-05-03", 5);
       },
       {.stock = -3, .value = -22.5, .batches = {0}, .taken = 20 + 3 * 7.5, .uncovered = 3},
       true},
      {"take-back of the later draw gives its pieces back", 1,
       [](StockStep& t) {
         t.in("CJ1", "2023-05-01", 5, 10, 1);
         t.out("BS1", "2023-05-03", 3);
         t.takeBack("BS1");
       },
       {.stock = 5, .value = 50, .batches = {5}, .taken = 30}},
      {"take-back of the receipt after the draw is gone", 1,
       [](StockStep& t) {
         t.in("CJ1", "2023-05-01", 5, 10, 1);
         t.out("BS1", "2023-05-03", 3);
         t.takeBack("BS1");
         t.takeBack("CJ1");
       },
       {.stock = 0, .value = 0, .taken = 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql("delete from jxc_goodslist");
    dm().execSql("delete from jxc_kcsp");
    dm().execSql("delete from jxc_rklist");
    dm().execSql("delete from jxc_cklist");
    dm().execSql("update jxc_goods set g_kc=0,g_pjjj=0 where g_sn=?", {kGoods});
    last_ = {};
    setSetting("cs_cs032", c.costMethod);
    c.run(*this);
    ASSERT_FALSE(HasFatalFailure());
    const Outcome o = outcome();
    EXPECT_NEAR(o.stock, c.expected.stock, 1e-8);
    EXPECT_NEAR(o.value, c.expected.value, 1e-8);
    EXPECT_EQ(o.batches.size(), c.expected.batches.size());
    for (size_t i = 0; i < std::min(o.batches.size(), c.expected.batches.size()); ++i)
      EXPECT_NEAR(o.batches[i], c.expected.batches[i], 1e-8) << "batch " << i;
    EXPECT_NEAR(o.taken, c.expected.taken, 1e-8);
    EXPECT_NEAR(o.uncovered, c.expected.uncovered, 1e-8);
    if (c.refused)
      EXPECT_EQ(o.refusal.toStdString(),
                "该单据的商品【20000001】入库批次已被单据【BS1】使用，不能取消审核！\r\n\r\n"
                "请先取消审核单据【BS1】，然后再取消审核！");
    else
      EXPECT_EQ(o.refusal, "");
    // The goods' total follows the stock rows and the ledger's running columns their rows.
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kGoods}), c.expected.stock, 1e-8);
    if (!QString::fromLatin1(c.name).startsWith("shortfall")) {
      EXPECT_EQ(booksViolations().join("\n").toStdString(), "");
    }
  }
}

// What one posting's movements leave on the stock rows, the goods and the ledger's running
// columns, without the ids (the sequences of PostgreSQL do not roll back).
QString postedBooks() {
  QString out;
  for (const char* sql : {"select g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb from jxc_kcsp order by id",
                          "select g_sn,g_kc,g_pjjj,g_cgpl,g_scjj,ghs_sn from jxc_goods order by g_sn",
                          "select g_sn,ck_sn,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from jxc_goodslist order by id"}) {
    const books::Rows r = books::select(QString::fromLatin1(sql));
    for (int i = 0; i < r.size(); ++i) {
      for (int c = 0; c < r.names().size(); ++c) out += QString::number(r.num(i, c), 'f', 8) + r.str(i, c) + '|';
      out += '\n';
    }
  }
  return out;
}

// Many movements posted at once (postAll: walks read and written together, stock rows and
// goods set-based where a goods moves once) leave exactly what post() leaves one by one: a
// goods twice in one warehouse, goods once, a warehouse without its stock row yet, a walk
// over earlier rows of the day and a return walked from the day's first row; and, with every
// goods moving once, stock rows missing between rows that are there (made in the movements'
// order, as one by one makes them).
TEST_P(StockStep, PostingManyMovementsAtOnceLeavesWhatOneByOneLeaves) {
  for (int costMethod : {0, 1})
  for (bool everyGoodsOnce : {false, true}) {
    SCOPED_TRACE(costMethod);
    SCOPED_TRACE(everyGoodsOnce);
    setSetting("cs_cs032", costMethod);
    dm().execSql("delete from jxc_goodslist");
    dm().execSql("delete from jxc_kcsp");
    dm().execSql("delete from jxc_rklist");
    for (const char* g : {"20000002", "20000003"})
      if (count("select count(*) from jxc_goods where g_sn=?", {QString::fromLatin1(g)}) == 0)
        addGoods(QString::fromLatin1(g), QStringLiteral("垫片"), 3);
    dm().execSql("update jxc_goods set g_kc=0,g_pjjj=0,g_cgpl=0,g_scjj=0,ghs_sn=''");
    in("CJ1", "2023-05-01 08:00", 5, 10, 1);
    std::vector<Movement> moved;
    {
      books::StatementScope scope;
      auto add = [&](const char* goods, const char* warehouse, const char* date, double qty, double cost,
                     const char* flag, bool wholeDay) {
        Movement m{.goods = QString::fromLatin1(goods), .warehouse = QString::fromLatin1(warehouse), .quantity = qty,
                   .value = qty * cost, .cost = cost, .flag = QString::fromLatin1(flag),
                   .number = QStringLiteral("CJ2"), .date = QString::fromLatin1(date),
                   .link = static_cast<qlonglong>(moved.size() + 10), .partner = QStringLiteral("100001"),
                   .counter = QStringLiteral("g_cgpl"), .counterStep = 1, .refreshAverage = true,
                   .lastPurchase = true, .walkWholeDay = wholeDay};
        m.ledgerId = testing_support::writeLedgerRow(m);
        moved.push_back(m);
      };
      if (everyGoodsOnce) {
        add("20000003", "100002", "2023-05-02 09:00", 6, 7, "cj", false);
        add("20000001", "100001", "2023-05-01 09:00", 4, 12, "cj", false);
        add("20000002", "100001", "2023-05-02 09:00", 3, 5, "cj", false);
        add("20000001", "100002", "2023-05-02 09:00", 2, 9, "cj", false);
      } else {
        // The return opens its ledger below zero, so it leaves at the goods' average: it comes
        // before the receipts of the goods elsewhere that move that average.
        add("20000001", "100002", "2023-05-02 09:00", -1, 9, "ct", true);
        add("20000001", "100001", "2023-05-01 09:00", 4, 12, "cj", false);
        add("20000002", "100001", "2023-05-02 09:00", 3, 5, "cj", false);
        add("20000001", "100001", "2023-05-01 07:00", 2, 20, "cj", false);
        add("20000003", "100002", "2023-05-02 09:00", 6, 7, "cj", false);
      }
    }
    auto posted = [&](bool atOnce) {
      books::StatementScope scope;
      Transaction tx(dm().ADOConn);
      books::stock::Step step;
      if (atOnce) {
        step.postAll(moved);
      } else {
        for (const Movement& m : moved) step.post(m);
      }
      return postedBooks();
    };
    const QString oneByOne = posted(false);
    EXPECT_EQ(posted(true).toStdString(), oneByOne.toStdString());
    EXPECT_NE(oneByOne, postedBooks());  // the postings wrote, and were rolled back
  }
}

VERINTO_ENGINES(StockStep);

}  // namespace stockstep_tests
