// Quantities that hold together: an order row's progress in its own unit and its closed mark
// from what still stands, a return within what its sale line still holds, and the checks
// that test again what the entry refuses (a goods without a stock row, a goods counted twice).
#include <gtest/gtest.h>

#include "checkfixtures.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/datamodule.h"
#include "core/salesposting.h"
#include "support/books.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

const QString kScrew = QStringLiteral("20000001");
const QString kMain = QStringLiteral("100001");
const QString kEmpty = QStringLiteral("100002");

class Quantities : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 0);
    addGoods(kScrew, "螺丝", 4.5);
    // The account set may hold the second warehouse already: a second row of it would join
    // every posting there twice.
    if (count("select count(*) from jxc_ckxx where ck_sn=?", {kEmpty}) == 0) addWarehouse(kEmpty, "二号库");
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  void expectPosted(const docs::ActionResult& r) { ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString(); }
  void expectBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  void receive(double qty, double price, const QString& date = "2023-05-01") {
    DocHeader h;
    h.date = date;
    expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kScrew, qty, price}})));
  }
  void cancel(const char* prefix, const QString& number) {
    const docs::Prepared p = docs::prepareCancel(docs::kind(prefix), number, true);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    ASSERT_TRUE(docs::runCancel(docs::kind(prefix), number, {p.questions, true}).cancelled());
  }
  void returnWithinItsSaleLine(bool fifo);
  void checkFromAWarehouseWithoutTheGoodsIsShort(bool fifo);
};

// An order row of 1 box (12 pieces) received or delivered as 12 pieces counts 1 and is
// closed; a second document of the row that is cancelled leaves it closed, the last one
// reopens it.  Three documents of 4 pieces each complete it too.
TEST_P(Quantities, OrderProgressCountsInTheRowsUnit) {
  receive(100, 5);
  struct Side {
    bool sales;
    const char *setting, *orders, *done, *closed;
  };
  for (const Side& side : {Side{false, "cs_cs007", "jxc_cgsp", "jh_rksl", "jh_qxsl"},
                           Side{true, "cs_cs008", "jxc_xssp", "ls_cksl", "ls_dhbz"}}) {
    SCOPED_TRACE(side.sales ? "sales order" : "purchase order");
    setSetting(side.setting, 1);
    if (side.sales)
      dm().execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_zsl,g_zhxs,ls_cksl,ls_dhbz,dw_name) values "
                   "('XD1',?,1,12,12,0,0,'盒')",
                   {kScrew});
    else
      dm().execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_rksl,jh_qxsl,dw_name) values "
                   "('CD1',?,1,12,0,0,'盒')",
                   {kScrew});
    const QString orders = QLatin1String(side.orders);
    dm().execSql("update " + orders + " set id2=id");
    const qlonglong row = num("select max(id) from " + orders);
    const auto store = [&](double qty) {
      DocLine l{kScrew, qty, 6};
      l.orderLine = row;
      return side.sales ? storeSale({}, {l}) : storePurchaseReceipt({}, {l});
    };
    const auto check = [&](const QString& n) { expectPosted(side.sales ? checkSale(n) : checkPurchaseReceipt(n)); };
    const auto progress = [&] {
      return std::pair<double, int>(
          num("select " + QLatin1String(side.done) + " from " + orders + " where id=?", {row}),
          int(num("select " + QLatin1String(side.closed) + " from " + orders + " where id=?", {row})));
    };
    const char* prefix = side.sales ? "XS" : "CJ";
    // Both documents imported the open row before either was checked.
    const QString first = store(12), second = store(12);
    check(first);
    EXPECT_NEAR(progress().first, 1, 1e-8);
    EXPECT_EQ(progress().second, 1);
    check(second);
    EXPECT_NEAR(progress().first, 2, 1e-8);
    cancel(prefix, second);
    EXPECT_NEAR(progress().first, 1, 1e-8);
    EXPECT_EQ(progress().second, 1) << "still fully received by the first";
    cancel(prefix, first);
    EXPECT_NEAR(progress().first, 0, 1e-8);
    EXPECT_EQ(progress().second, 0);
    // Three thirds of the box.
    std::vector<QString> thirds;
    for (int i = 0; i < 3; ++i) thirds.push_back(store(4));
    for (const QString& n : thirds) check(n);
    EXPECT_NEAR(progress().first, 1, 1e-6);
    EXPECT_EQ(progress().second, 1);
    cancel(prefix, thirds.back());
    EXPECT_EQ(progress().second, 0);
    expectBooksHold();
  }
}

// A return naming its sale line takes back no more than the line still holds, under both
// methods: 6 against a line of 4 is refused and moves nothing; 3 pass, and then 2 more are
// refused at the check and, with a pending return of 1 counted, 1 more at entry.  A return
// naming no sale stays free.
void Quantities::returnWithinItsSaleLine(bool fifo) {
  setSetting("cs_cs032", fifo ? 1 : 0);
  receive(10, 5);
  const QString sale = storeSale({}, {{kScrew, 4, 20}});
  expectPosted(checkSale(sale));
  const qlonglong link = fifo ? qlonglong(num("select idck from jxc_lsxssp where gl_djh=?", {sale})) : 0;
  const auto back = [&](double qty) {
    DocLine l{kScrew, qty, 20};
    l.layerDoc = sale;
    l.link = link;
    return storeSalesReturn({}, {l});
  };
  const auto drop = [](const QString& n) {
    dm().execSql("delete from jxc_xsthsp where gl_djh=?", {n});
    dm().execSql("delete from jxc_xsthd where gl_djh=?", {n});
  };
  const QString six = back(6);
  const QString before = booksSnapshot();
  const docs::ActionResult refused = checkSalesReturn(six);
  EXPECT_EQ(refused.status, Status::Refused);
  EXPECT_EQ(refused.message.toStdString(),
            QString("退货商品【螺丝】超过销售单【" + sale + "】该商品行的可退数量，该行还可退 4个，不能审核！")
                .toStdString());
  EXPECT_EQ(booksSnapshot(), before);
  drop(six);

  expectPosted(checkSalesReturn(back(3)));
  const QString two = back(2);
  const docs::ActionResult second = checkSalesReturn(two);
  EXPECT_EQ(second.status, Status::Refused);
  EXPECT_NE(second.message.indexOf("该行还可退 1个，不能审核！"), -1) << second.message.toStdString();
  drop(two);
  // At entry the pending returns count: with 3 checked and 1 pending nothing is left for a new
  // line; the pending line itself still fits.
  const QString pending = back(1);
  const SaleLineHeld fresh = saleLineHeld(sale, kScrew, link, "XT23050600099", true);
  EXPECT_NEAR(fresh.left(), 0, 1e-8);
  EXPECT_EQ(returnBeyondSaleMessage(fresh, fresh.left(), "不能退货！").toStdString(),
            QString("退货商品【螺丝】超过销售单【" + sale + "】该商品行的可退数量，该行还可退 0个，不能退货！")
                .toStdString());
  const qlonglong own = qlonglong(num("select id from jxc_xsthsp where gl_djh=?", {pending}));
  EXPECT_NEAR(saleLineHeld(sale, kScrew, link, pending, true, own).left(), 1, 1e-8);
  // Without the pending ones (the check's count) 1 is left too.
  EXPECT_NEAR(saleLineHeld(sale, kScrew, link, "XT23050600099", false).left(), 1, 1e-8);
  expectPosted(checkSalesReturn(pending));
  // Goods sold elsewhere: free.
  expectPosted(checkSalesReturn(storeSalesReturn({}, {{kScrew, 6, 20}})));
  expectBooksHold();
}

TEST_P(Quantities, ReturnWithinItsSaleLineMovingAverage) { returnWithinItsSaleLine(false); }
TEST_P(Quantities, ReturnWithinItsSaleLineFifo) { returnWithinItsSaleLine(true); }

// A sale (or a purchase return) from a warehouse that never held the goods is short by its
// whole quantity, under either costing method (no stock row there, or no batch): refused with
// negative stock not allowed, asked where it is allowed.
void Quantities::checkFromAWarehouseWithoutTheGoodsIsShort(bool fifo) {
  setSetting("cs_cs032", fifo ? 1 : 0);
  receive(10, 5);
  struct Case {
    const char* prefix;
    bool allowed;
  };
  for (const Case& c : {Case{"XS", false}, Case{"CT", false}, Case{"XS", true}}) {
    SCOPED_TRACE(std::string(c.prefix) + (c.allowed ? " allowed" : " not allowed"));
    setSetting("cs_kc", c.allowed ? 1 : 0);
    DocHeader h;
    h.warehouse = kEmpty;
    const QString n = QLatin1String(c.prefix) == QLatin1String("XS") ? storeSale(h, {{kScrew, 4, 20}})
                                                                     : storePurchaseReturn(h, {{kScrew, 4, 5}});
    const docs::Prepared p = docs::prepareCheck(docs::kind(c.prefix), n);
    const QString word = QLatin1String(c.prefix) == QLatin1String("XS") ? "销售" : "退货";
    if (c.allowed) {
      ASSERT_EQ(p.questions.size(), 1);
      EXPECT_NE(p.questions.first().indexOf(kScrew + "）”：" + word + "将会出现负库存，是否继续？"), -1);
    } else {
      EXPECT_NE(p.refusal.indexOf(kScrew + "）”：不能" + word + "！"), -1) << p.refusal.toStdString();
    }
    const QString before = booksSnapshot();
    const docs::ActionResult r = docs::runCheck(docs::kind(c.prefix), n, {});
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(booksSnapshot(), before);
    EXPECT_EQ(count("select count(*) from jxc_kcsp where ck_sn=? and g_sn=?", {kEmpty, kScrew}), 0);
    if (!c.allowed) continue;
    expectPosted(docs::runCheck(docs::kind(c.prefix), n, {p.questions, true}));
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 1);
    EXPECT_NEAR(num("select kc_zsl from jxc_kcsp where ck_sn=? and g_sn=?", {kEmpty, kScrew}), -4, 1e-8);
  }
  expectBooksHold();
}

TEST_P(Quantities, MovingAverageCheckWithoutStockRowIsShort) { checkFromAWarehouseWithoutTheGoodsIsShort(false); }
TEST_P(Quantities, FifoCheckWithoutBatchIsShort) { checkFromAWarehouseWithoutTheGoodsIsShort(true); }

// A stocktake that counts one goods on two lines is refused at its check with the entry's own
// message, whichever way it is checked, and changes nothing.
TEST_P(Quantities, StocktakeCountsAGoodsOnce) {
  receive(10, 5);
  const QString n = checkfix::storeStocktake("2023-05-06", kMain, {{kScrew, 4, 5}, {kScrew, 6, 5}});
  const QString message = QStringLiteral("该商品已经存在，不能重复盘点！\r\n\r\n商品编号：") + kScrew;
  EXPECT_EQ(docs::prepareCheck(docs::kind("PD"), n).refusal, message);
  const QString before = booksSnapshot();
  const docs::ActionResult r = docs::runCheck(docs::kind("PD"), n, {});
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, message);
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kScrew, kMain}), 10);
  // Counted once, it passes.
  dm().execSql("delete from jxc_kcpdsp where gl_djh=? and pd_sl=6", {n});
  expectPosted(docs::runCheck(docs::kind("PD"), n, {}));
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kScrew, kMain}), 4);
  expectBooksHold();
}

}  // namespace

VERINTO_ENGINES(Quantities);
