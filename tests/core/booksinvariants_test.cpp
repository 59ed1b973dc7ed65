// The invariant check of the books: it flags tampered books, and it holds after random
// sequences of receipts, returns, sales, sales returns, receipts and payments.
#include <gtest/gtest.h>

#include <random>

#include "core/bookssql.h"
#include "core/comm.h"
#include "core/documentmoney.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

// The fixture fixes the clock at 25 May 2023, 09:00, before the test body posts anything. Tests
// post documents through the check functions, then ask booksViolations() for its list of messages,
// where an empty list means the books agree. RandomBooks derives from it and draws its dates from
// 1 to 20 May, so no document there is dated after the fixed day.
class BooksInvariants : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip in the base SetUp() only returns from that function, so it has to be tested here
    // before going on.
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 25), QTime(9, 0)));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // Matches by substring, so a test names only the telling part of a message. An empty list flags
  // nothing.
  static bool flags(const QStringList& v, const QString& part) {
    for (const QString& line : v)
      if (line.contains(part)) return true;
    return false;
  }
};

TEST_P(BooksInvariants, TamperedBooksAreFlagged) {
  // 1 selects FIFO costing and 0 the moving average, as the RandomBooks runs pass them.
  setSetting("cs_cs032", 1);
  addGoods("20000001", "螺丝", 4);
  DocHeader h;
  // 10 of the 50 (10 pieces at 5) is paid, so the one receipt gives the partner and the cash
  // tampers below something to change.
  h.paid = 10;
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{"20000001", 10, 5}})).status, Status::Posted);
  // The books must agree before the first tamper, or a message already there could pass for the
  // one expected.
  ASSERT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();

  // The repair must undo breakIt exactly, because all the tampers run in turn on the same
  // database.
  struct Tamper {
    const char* name;
    const char* breakIt;
    const char* repair;
    const char* flagged;
  };
  // Updates without a where clause rely on the single receipt being all there is. The ghost
  // account is flagged under 现金, the name the books still refer to, not under the new one. For the
  // paid-later amount a null counts as 0 when broken and comes back as 0, not null, so the check
  // has to take a 0 there as agreeing.
  const std::vector<Tamper> tampers = {
      {"book stock", "update jxc_kcsp set kc_zsl=kc_zsl+1 where g_sn='20000001'",
       "update jxc_kcsp set kc_zsl=kc_zsl-1 where g_sn='20000001'", "账面库存"},
      {"stock value", "update jxc_kcsp set kc_zcb=kc_zcb+1 where g_sn='20000001'",
       "update jxc_kcsp set kc_zcb=kc_zcb-1 where g_sn='20000001'", "库存金额"},
      {"running quantity", "update jxc_goodslist set gl_kc=gl_kc+1", "update jxc_goodslist set gl_kc=gl_kc-1", "结存"},
      {"goods total", "update jxc_goods set g_kc=g_kc+1 where g_sn='20000001'",
       "update jxc_goods set g_kc=g_kc-1 where g_sn='20000001'", "库存合计"},
      {"open layers", "update jxc_rklist set gl_sysl=gl_sysl-1", "update jxc_rklist set gl_sysl=gl_sysl+1", "批次结存"},
      {"partner balance", "update jxc_ysyfk set k_ljje=k_ljje+1", "update jxc_ysyfk set k_ljje=k_ljje-1", "往来账"},
      {"partner row", "update jxc_ghsxx set ghs_lwje=ghs_lwje+1 where ghs_sn='100001'",
       "update jxc_ghsxx set ghs_lwje=ghs_lwje-1 where ghs_sn='100001'", "往来余额"},
      {"cash balance", "update jxc_xjyh set xj_ljje=xj_ljje+1", "update jxc_xjyh set xj_ljje=xj_ljje-1", "现金银行"},
      {"ghost account", "update jxc_yhzh set yh_name='幽灵' where yh_name='现金'",
       "update jxc_yhzh set yh_name='现金' where yh_name='幽灵'", "账户“现金”不存在"},
      {"paid later", "update jxc_jhd set j_hkje=coalesce(j_hkje,0)+50", "update jxc_jhd set j_hkje=j_hkje-50",
       "回款金额"},
  };
  for (const Tamper& t : tampers) {
    SCOPED_TRACE(t.name);
    dm().execSql(t.breakIt);
    const QStringList v = booksViolations();
    EXPECT_TRUE(flags(v, t.flagged)) << v.join("\n").toStdString();
    dm().execSql(t.repair);
    // Proves the repair took, so the next tamper starts from agreeing books and its message is its
    // own.
    EXPECT_TRUE(booksViolations().isEmpty());
  }
}

// Under FIFO the batches (what came in less what their pieces took), the stock row and the
// ledger are one value to the cent: 3 bought for 10.00 and 1 sold leave 2 worth 6.67 everywhere.  A cent spoiled anywhere is flagged, with no
// allowance for the rows or batches there are; so is a piece that lost its batch.
TEST_P(BooksInvariants, FifoValueIsExactToTheCent) {
  setSetting("cs_cs032", 1);
  addGoods("20000001", "螺丝", 4);
  // The unit price has no exact value in cents: the line is worth 10.00, the piece sold takes
  // 3.33, and 10.00 - 3.33 leaves 6.67.
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 3, 10.0 / 3}})).status, Status::Posted);
  ASSERT_EQ(checkSale(storeSale({}, {{"20000001", 1, 20}})).status, Status::Posted);
  ASSERT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='20000001'"), 6.67, 1e-8);
  ASSERT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();

  // One tamper can upset several comparisons, so flagged holds a list and each part of it must
  // turn up among the messages.
  struct Tamper {
    const char* name;
    const char* breakIt;
    const char* repair;
    std::vector<const char*> flagged;
  };
  // Batches, stock row and ledger are compared in pairs, so the two pairs with the spoiled figure
  // in them disagree. A batch raised to 10.01 leaves 10.01 - 3.33 = 6.68 against 6.67 in the other
  // two; a piece lowered to 3.32 gives the same 6.68 from the other side. The ledger tamper
  // touches only the sale's row (xs), the one that carries the closing 6.67.
  const std::vector<Tamper> tampers = {
      {"what a batch brought in by a cent", "update jxc_rklist set gl_zje=gl_zje+0.01",
       "update jxc_rklist set gl_zje=gl_zje-0.01",
       {"批次结存金额6.68不等于库存金额6.67", "批次结存金额6.68不等于账页结存金额6.67"}},
      {"a batch's unit cost", "update jxc_rklist set gl_dj=gl_dj+0.005", "update jxc_rklist set gl_dj=gl_dj-0.005",
       {"单位成本"}},
      {"a piece's value by a cent", "update jxc_cklist set gl_zcb=gl_zcb-0.01",
       "update jxc_cklist set gl_zcb=gl_zcb+0.01",
       {"批次结存金额6.68不等于库存金额6.67", "批次结存金额6.68不等于账页结存金额6.67"}},
      {"a stock row's value by a cent", "update jxc_kcsp set kc_zcb=kc_zcb+0.01 where g_sn='20000001'",
       "update jxc_kcsp set kc_zcb=kc_zcb-0.01 where g_sn='20000001'",
       {"批次结存金额6.67不等于库存金额6.68", "库存金额6.68不等于账页结存金额6.67"}},
      {"the ledger's running value by a cent",
       "update jxc_goodslist set gl_kczje=gl_kczje-0.01 where gl_flag='xs'",
       "update jxc_goodslist set gl_kczje=gl_kczje+0.01 where gl_flag='xs'", {"批次结存金额6.67不等于账页结存金额6.66"}},
      {"a piece's cost", "update jxc_cklist set gl_cbj=gl_cbj+0.01", "update jxc_cklist set gl_cbj=gl_cbj-0.01",
       {"单位成本"}},
      {"a piece whose batch is gone", "update jxc_cklist set rkid=rkid+1000", "update jxc_cklist set rkid=rkid-1000",
       {"的批次", "不存在"}},
  };
  for (const Tamper& t : tampers) {
    SCOPED_TRACE(t.name);
    dm().execSql(t.breakIt);
    const QStringList v = booksViolations();
    for (const char* part : t.flagged) EXPECT_TRUE(flags(v, QString::fromUtf8(part))) << part << "\n" << v.join("\n").toStdString();
    dm().execSql(t.repair);
    EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  }
}

// ---------------------------------------------------------------------------
struct PlayRun {
  // Written to cs_cs032: 0 for moving average, 1 for FIFO. FIFO also opens the branches of play()
  // that tie a return to a batch or a piece.
  int costMethod;
  unsigned seed;
};

// Plays random documents against the books. Every choice draws from the one generator, so a seed
// repeats its run, and adding, removing or reordering a draw changes everything after it. The
// standard leaves the distribution's algorithm open, so another standard library may play a
// different sequence from the same seed.
class RandomBooks : public BooksInvariants {
 protected:
  std::mt19937 rng;
  // Gives 0 to n-1. n must be at least 1, since the distribution needs a range that isn't
  // reversed; callers leave early on empty lists and low stock for this reason.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return pick(100) < percent; }
  // From 0.01 up to maxCents/100, never zero: amount(2000) gives 0.01 to 20.00.
  double amount(int maxCents) { return std::uniform_int_distribution<int>(1, maxCents)(rng) / 100.0; }

  const QStringList goods{"20000001", "20000002", "20000003", "20000004"};
  // play() adds only 100003, so the other two must exist before it starts.
  const QStringList warehouses{"100001", "100002", "100003"};

  // A day from 1 to 20 May, in about three cases of ten with a time from 08:00 to 17:59. Dates
  // don't rise with the steps, so a later document often lands before earlier ones.
  QString someDate() {
    QString d = QDate(2023, 5, 1).addDays(pick(20)).toString("yyyy-MM-dd");
    if (chance(30)) d += QStringLiteral(" %1:%2").arg(8 + pick(10), 2, 10, QLatin1Char('0')).arg(pick(60), 2, 10, QLatin1Char('0'));
    return d;
  }
  double bookStock(const QString& g, const QString& w) {
    return num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {g, w});
  }
  // The fields common to the stock documents. Settlement is 0 or 1, and only 0 can lead to a
  // discount in play(). A sales return replaces the warehouse afterwards with that of its sale.
  DocHeader header(const QString& partner) {
    DocHeader h;
    h.date = someDate();
    h.partner = partner;
    h.warehouse = warehouses[pick(warehouses.size())];
    h.settlement = pick(2);
    if (chance(20)) {
      h.freightPayer = "我方付运费";
      h.freight = amount(3000);
    }
    if (chance(30)) {
      h.invoice = amount(50000);
      h.invoiceNo = "FP" + QString::number(pick(1000));
    }
    return h;
  }

  // The invariants are checked every `every` steps and at the end.
  void play(const PlayRun& run, int steps, int every = 10) {
    // VERINTO_RANDOM_STEPS and VERINTO_RANDOM_SEED make longer or other runs by hand.
    if (qEnvironmentVariableIntValue("VERINTO_RANDOM_STEPS") > 0) steps = qEnvironmentVariableIntValue("VERINTO_RANDOM_STEPS");
    // An unset variable reads as 0, which leaves the run's own seed as it is.
    rng.seed(run.seed + qEnvironmentVariableIntValue("VERINTO_RANDOM_SEED"));
    setSetting("cs_cs032", run.costMethod);
    for (int i = 0; i < goods.size(); ++i) addGoods(goods[i], "商品" + QString::number(i), 3 + i);
    addWarehouse("100003", "三号库");
    addSupplier("100002", "二号供货商");
    addCustomer("100002", "二号客户");
    int posted = 0, refused = 0;
    // A step that finds nothing to work on goes on to the next one: it counts as neither posted
    // nor refused and makes no periodic check.
    for (int step = 0; step < steps; ++step) {
      // The setting changes between documents, so the books have to hold across a mix of both
      // values.
      if (chance(10)) setSetting("cs_kp", pick(2));
      // Out of 100: 35 receipts, 15 purchase returns, 30 sales, 12 sales returns and 8 money
      // documents.
      const int op = pick(100);
      docs::ActionResult r;
      if (op < 35) {
        DocHeader h = header(chance(50) ? "100001" : "100002");
        std::vector<DocLine> lines;
        for (int k = 0, n = 1 + pick(3); k < n; ++k) {
          // Braced initialisers are evaluated left to right, so the three draws keep their order.
          // The same goods can come up on more than one line.
          DocLine l{goods[pick(goods.size())], double(1 + pick(20)), amount(2000)};
          if (chance(20)) l.factor = 6;
          if (chance(30)) l.taxRate = 13;
          lines.push_back(l);
        }
        const QString n = storePurchaseReceipt(h, lines);
        // Read back from the stored lines, since factor and tax rate are applied outside this
        // loop.
        const double payable = num("select sum(jh_zje) from jxc_jhsp where gl_djh=?", {n});
        // 50 to 99 percent of the payable, cut to whole units: 87.40 at 0.70 is 61.18, so 61 is
        // paid. This must be in the document before it is checked.
        const double paid = std::floor(payable * (0.5 + pick(50) / 100.0));
        dm().execSql("update jxc_jhd set j_sfje=? where gl_djh=?", {paid, n});
        if (h.settlement == 0 && chance(50)) {
          setSetting("cs_xsjgts", pick(2));
          settleReceiptDiscount(n, paid, payable);
        }
        r = checkPurchaseReceipt(n);
      } else if (op < 50) {
        DocHeader h = header("100001");
        const QString g = goods[pick(goods.size())];
        const double have = bookStock(g, h.warehouse);
        if (have < 1) continue;
        // Never more than is in stock: with 7.5 held, pick(7) gives 1 to 7. The test for less than
        // 1 above keeps pick()'s range valid.
        DocLine l{g, double(1 + pick(int(std::min(have, 10.0)))), amount(2000)};
        if (run.costMethod == 1 && chance(50)) {
          // Ties the return to the oldest batch with enough left for the whole quantity. If there
          // is none, the line stays without a link.
          const QString layer = text("select gl_djh from jxc_rklist where gl_flag='cj' and g_sn=? and ck_sn=? and "
                                     "gl_sysl>=? order by id limit 1",
                                     {g, h.warehouse, l.qty});
          if (!layer.isEmpty()) {
            l.layerDoc = layer;
            // The quantity is asked for again because one receipt can hold the same goods on
            // several lines, and the link must point to one with enough left.
            l.link = num("select id2 from jxc_rklist where gl_djh=? and g_sn=? and ck_sn=? and gl_sysl>=? order by id limit 1",
                         {layer, g, h.warehouse, l.qty});
          }
        }
        h.paid = chance(50) ? l.qty * l.price : 0;
        r = checkPurchaseReturn(storePurchaseReturn(h, {l}));
      } else if (op < 80) {
        DocHeader h = header(chance(50) ? "100001" : "100002");
        std::vector<DocLine> lines;
        for (int k = 0, n = 1 + pick(2); k < n; ++k) {
          const QString g = goods[pick(goods.size())];
          const double have = bookStock(g, h.warehouse);
          // Skips only this line. Two in stock is the least for which half still gives pick() a
          // range.
          if (have < 2) continue;
          // At most half the stock, so two ordinary lines of the same goods still fit together:
          // with 9 held, each takes 1 to 4.
          DocLine l{g, double(1 + pick(int(std::min(have / 2, 8.0)))), amount(3000)};
          if (chance(15)) l.qty = std::floor(have) + 1;  // more than the warehouse holds: refused
          l.cost = num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {g, h.warehouse});
          if (chance(20)) l.gift = "赠品";
          lines.push_back(l);
        }
        // A sale without lines is not stored, which keeps the NoLines assertion below true.
        if (lines.empty()) continue;
        const QString n = storeSale(h, lines);
        const double receivable = num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {n});
        const double received = std::floor(receivable * (0.5 + pick(50) / 100.0));
        dm().execSql("update jxc_lsxsd set ls_sfje=? where gl_djh=?", {received, n});
        if (h.settlement == 0 && chance(50)) {
          setSetting("cs_xsjgts", pick(2));
          settleSaleDiscount(n, received, receivable);
        }
        r = checkSale(n);
      } else if (op < 92) {
        // A return of part of a sale line.
        const books::Rows sold = books::select(
            "select a.gl_djh,a.g_sn,a.ls_zsl,a.ls_dj,b.ck_sn,b.kh_sn,a.id from jxc_lsxssp a,jxc_lsxsd b where "
            "a.gl_djh=b.gl_djh and b.ls_status=1 and a.g_sn<>'00000000' and a.g_zhxs=1 and a.ls_zsl>=1 order by a.id");
        if (sold.empty()) continue;
        // The rows come ordered by id, so the same draw finds the same sale line on a repeated
        // run. The numbers passed to str() and num() below are positions in the select list and
        // must change with it.
        const int s = pick(sold.size());
        DocHeader h = header(sold.str(s, 5));
        h.warehouse = sold.str(s, 4);
        // One piece at the price it was sold for; the select takes only lines of at least one.
        DocLine l{sold.str(s, 1), 1, sold.num(s, 3)};
        l.layerDoc = sold.str(s, 0);
        // Under FIFO most returns name a piece of the sale with at least one left to return. The
        // others take the stock row's present unit cost.
        if (run.costMethod == 1 && chance(70)) {
          l.link = num("select b.idck from jxc_cklist a,jxc_lsxssp b where a.gl_djh=? and a.g_sn=? and "
                       "a.gl_sysl>=1 and b.gl_djh=a.gl_djh and b.idck=a.ckid order by a.id limit 1",
                       {l.layerDoc, l.goods});
        } else {
          l.cost = num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {l.goods, h.warehouse});
        }
        h.paid = chance(50) ? l.price : 0;
        r = checkSalesReturn(storeSalesReturn(h, {l}));
      } else if (chance(40)) {
        // Money paid or received later against one checked receipt or sale, of either sign:
        // the document's paid-later amount follows it.
        const bool purchase = chance(50);
        const books::Rows paidFor =
            books::select(purchase ? "select gl_djh from jxc_jhd where j_status=1 order by id"
                                   : "select gl_djh from jxc_lsxsd where ls_status=1 order by id");
        if (paidFor.empty()) continue;
        const double a = (chance(30) ? -1 : 1) * amount(20000);
        const docs::DocumentMoneySaved saved =
            docs::saveDocumentMoney({.documentNumber = paidFor.str(pick(paidFor.size()), 0),
                                     .date = someDate().left(10),
                                     .amount = a,
                                     .handlerSn = "100001",
                                     .account = "现金"});
        // The save may already have posted the document, and then it isn't checked a second time.
        if (saved.posted)
          r.status = Status::Posted;
        else
          r = purchase ? checkSupplierPayment(saved.number) : checkCustomerReceipt(saved.number);
      } else {
        MoneyDoc d;
        // SK goes to the customer check and FK to the supplier one. Both partner numbers serve
        // either kind, as play() adds 100002 as supplier and as customer.
        d.kind = chance(50) ? "SK" : "FK";
        d.partner = chance(50) ? "100001" : "100002";
        d.date = someDate();
        d.paid = amount(50000);
        d.writeOff = chance(40) ? amount(90) : 0;
        const QString n = storeMoneyDocument(d);
        r = d.kind == QLatin1String("SK") ? checkCustomerReceipt(n) : checkSupplierPayment(n);
      }
      // Any status other than Posted counts as refused, except that NoLines ends the run just
      // below.
      if (r.status == Status::Posted)
        ++posted;
      else
        ++refused;
      ASSERT_NE(r.status, Status::NoLines);
      // With every = 10 the check falls on steps 9, 19, 29 and so on. It narrows a break down to a
      // few documents, and the check after the loop covers the rest.
      if (step % every == every - 1) {
        const QStringList v = booksViolations();
        ASSERT_TRUE(v.isEmpty()) << "after step " << step << ":\n" << v.join("\n").toStdString();
      }
    }
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
    // Guards against a run that agrees only because little happened: of 60 steps at least 31 must
    // post, and at least one must be refused, so that refusals are shown to leave the books
    // agreeing too.
    EXPECT_GT(posted, steps / 2) << refused << " refused";
    EXPECT_GT(refused, 0);
    RecordProperty("posted", posted);
    RecordProperty("refused", refused);
    EXPECT_GT(count("select count(*) from jxc_goodslist"), steps / 2);
  }
};

TEST_P(RandomBooks, MovingAverage) { play({0, 20230506}, 60); }
TEST_P(RandomBooks, MovingAverageAnotherSeed) { play({0, 7}, 60); }
TEST_P(RandomBooks, Fifo) { play({1, 20230506}, 60); }
TEST_P(RandomBooks, FifoAnotherSeed) { play({1, 7}, 60); }

// A long back-dated history on a server, where the running balances and goods walks are
// rewritten set-based: a thousand receipts, returns, sales, sales returns and money
// documents dated at random inside three weeks, each landing before many later rows.
TEST_P(RandomBooks, ThousandBackdatedDocumentsOnServer) {
  if (!isPostgres()) GTEST_SKIP() << "the shorter runs cover SQLite";
  // Moving average, checked every 100 steps to keep the long run affordable; more than 500
  // documents must post.
  play({0, 1000}, 1000, 100);
}

VERINTO_ENGINES(BooksInvariants);
// Parameterised tests are instantiated by suite, so the derived fixture needs its own line; the
// tamper tests are not run again under it.
VERINTO_ENGINES(RandomBooks);

}  // namespace
