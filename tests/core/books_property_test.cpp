// The books hold after any sequence of documents: seeded random sequences of receipts (with
// discounts, unit conversions and prices of 8 decimals), sales, sales and purchase returns,
// transfers, losses, stocktakes above and below book, department issues and returns, and
// cancels of any checked document in any order the rules allow.  After every step the cost
// method's own invariant holds (under FIFO: the batches, the stock rows and the ledger are
// one value to the last total decimal, and no goods of 0 pieces in a warehouse keeps a
// value), and every few steps the whole books invariant.  A failure names the seed and the
// step; VERINTO_PROPERTY_SEED and VERINTO_PROPERTY_STEPS replay or lengthen a run by hand.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <functional>
#include <random>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "support/books.h"

using namespace testing_support;
namespace books_property {

using Status = docs::ActionResult::Status;

const QStringList kGoods{"30000001", "30000002", "30000003", "30000004"};
const QStringList kWarehouses{"100001", "100002"};

// A cost method the property runs under: its setting (cs_cs032) and what must hold after
// every step beyond the whole books invariant, which runs every few steps.  A method's
// assertions are its own; the sequences are the same.
struct CostMethod {
  const char* name;
  int setting;
  std::function<QStringList()> stepViolations;
  bool negativeStock = false;
  int returnsOverdrawn = 0;  // purchase returns checked for more than was held  // cs_kc: documents may take more than is held
};

// Under FIFO, per goods and warehouse: the open batches hold the book stock, a batch is worth
// what came in less what its standing pieces took (a batch of no open pieces worth nothing),
// and the batches, the stock row and the ledger's last running value are one figure to the
// last total decimal; a goods of 0 pieces keeps no value anywhere.
QStringList fifoStepViolations() {
  using books::Rows;
  using books::select;
  QStringList out;
  const int td = books::totalDecimals();
  const auto same = [td](double a, double b) { return std::fabs(roundTo(a, td) - roundTo(b, td)) < 1e-9; };
  struct Pair {
    double batchQty = 0, batchValue = 0, stockQty = 0, stockValue = 0, ledgerQty = 0, ledgerValue = 0;
  };
  QMap<QPair<QString, QString>, Pair> pairs;
  QHash<QPair<QString, qlonglong>, double> taken;
  const Rows t = select(QStringLiteral("select coalesce(gl_djh2,''),rkid,sum(gl_zcb) from jxc_cklist where rkid<>0 "
                                       "group by coalesce(gl_djh2,''),rkid"));
  for (int i = 0; i < t.size(); ++i) taken.insert({t.str(i, 0), t.integer(i, 1)}, t.num(i, 2));
  const Rows b = select(QStringLiteral("select g_sn,ck_sn,coalesce(gl_djh,''),id2,gl_sysl,gl_zje from jxc_rklist"));
  for (int i = 0; i < b.size(); ++i) {
    const double value = b.num(i, 5) - taken.value({b.str(i, 2), b.integer(i, 3)});
    Pair& p = pairs[{b.str(i, 0), b.str(i, 1)}];
    if (b.num(i, 4) > 0) {
      p.batchQty += b.num(i, 4);
      p.batchValue += value;
    } else if (!same(value, 0)) {
      out << QStringLiteral("批次%1/%2没有剩余数量却有金额%3").arg(b.str(i, 2)).arg(b.integer(i, 3)).arg(value);
    }
  }
  const Rows k = select(QStringLiteral("select g_sn,ck_sn,kc_zsl,kc_zcb from jxc_kcsp where g_sn<>'00000000'"));
  for (int i = 0; i < k.size(); ++i) {
    Pair& p = pairs[{k.str(i, 0), k.str(i, 1)}];
    p.stockQty = k.num(i, 2);
    p.stockValue = k.num(i, 3);
  }
  const Rows l = select(QStringLiteral(
      "select g_sn,ck_sn,gl_kc,gl_kczje from (select g_sn,ck_sn,gl_kc,gl_kczje,row_number() over (partition by "
      "g_sn,ck_sn order by gl_kdrq desc,id desc) as n from jxc_goodslist where g_sn<>'00000000') x where n=1"));
  for (int i = 0; i < l.size(); ++i) {
    Pair& p = pairs[{l.str(i, 0), l.str(i, 1)}];
    p.ledgerQty = l.num(i, 2);
    p.ledgerValue = l.num(i, 3);
  }
  for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
    const Pair& p = it.value();
    const QString where = QStringLiteral("商品%1仓库%2").arg(it.key().first, it.key().second);
    auto qtyText = [](double x) { return QString::number(x, 'f', books::qtyDecimals()); };
    auto moneyText = [](double x) { return QString::number(x, 'f', books::totalDecimals()); };
    if (std::fabs(p.batchQty - p.stockQty) > 1e-6)
      out << where + QStringLiteral("的批次结存%1不等于账面库存%2").arg(qtyText(p.batchQty), qtyText(p.stockQty));
    if (!same(p.batchValue, p.stockValue) || !same(p.batchValue, p.ledgerValue))
      out << where + QStringLiteral("的批次结存金额%1、库存金额%2、账页结存金额%3不一致")
                         .arg(moneyText(p.batchValue), moneyText(p.stockValue), moneyText(p.ledgerValue));
    if (std::fabs(p.stockQty) < 1e-6 && (!same(p.stockValue, 0) || !same(p.ledgerValue, 0)))
      out << where + QStringLiteral("没有库存却有金额%1（账页%2）").arg(moneyText(p.stockValue), moneyText(p.ledgerValue));
  }
  return out;
}

const CostMethod kFifo{"FIFO", 1, fifoStepViolations};

// Under the moving average, per goods and warehouse in the walk's order: no positive stock
// has a negative value, 0 pieces are worth 0, an outgoing row leaves the average as it was
// (but a production return, bundle, transfer or stocktake below book over positive stock that
// stays at or above zero, which takes its own amount off), and the stock row holds the last
// row's running quantity and value; a stock row without rows holds nothing.
QStringList averageStepViolations() {
  QStringList out;
  const double tol = 1e-8;
  const books::Rows r = books::select(QStringLiteral(
      "select g_sn,ck_sn,gl_flag,gl_sl,gl_sqsl,gl_kc,gl_kczje,gl_pjjj,gl_djh from jxc_goodslist where "
      "g_sn<>'00000000' order by g_sn,ck_sn,gl_kdrq,id"));
  QHash<QPair<QString, QString>, std::pair<double, double>> last;
  const QStringList issues{"xs", "xt", "ly", "lt", "dh", "jh"};
  const QStringList ownAmount{"st", "kb", "db", "pd"};
  for (int i = 0; i < r.size(); ++i) {
    const QString where = r.str(i, 0) + QLatin1Char('/') + r.str(i, 1) + QLatin1Char(' ') + r.str(i, 8) +
                          QLatin1Char(' ') + r.str(i, 2) + QStringLiteral("：");
    const QString flag = r.str(i, 2);
    const double sl = r.num(i, 3), before = r.num(i, 4), kc = r.num(i, 5), value = r.num(i, 6), average = r.num(i, 7);
    if (kc > tol && value < -tol) out << where + QStringLiteral("%1件为负金额%2").arg(kc).arg(value);
    if (std::fabs(kc) <= tol && std::fabs(value) > tol) out << where + QStringLiteral("0件却有金额%1").arg(value);
    const bool outgoing = issues.contains(flag) ? sl > tol : sl < -tol;
    const bool sameLedger = i > 0 && r.str(i - 1, 0) == r.str(i, 0) && r.str(i - 1, 1) == r.str(i, 1);
    const bool takesOwnAmount = ownAmount.contains(flag) && before > tol && kc >= -tol;
    if (outgoing && sameLedger && !takesOwnAmount && std::fabs(r.num(i - 1, 7) - average) > tol)
      out << where + QStringLiteral("出库改变了平均价%1→%2").arg(r.num(i - 1, 7)).arg(average);
    last[qMakePair(r.str(i, 0), r.str(i, 1))] = {kc, value};
  }
  const books::Rows k = books::select(
      QStringLiteral("select g_sn,ck_sn,kc_zsl,kc_zcb from jxc_kcsp where g_sn<>'00000000' order by g_sn,ck_sn"));
  for (int i = 0; i < k.size(); ++i) {
    const auto it = last.constFind(qMakePair(k.str(i, 0), k.str(i, 1)));
    const std::pair<double, double> want = it == last.constEnd() ? std::pair{0.0, 0.0} : *it;
    if (std::fabs(k.num(i, 2) - want.first) > tol || std::fabs(k.num(i, 3) - want.second) > tol)
      out << k.str(i, 0) + QLatin1Char('/') + k.str(i, 1) +
                 QStringLiteral("：库存%1/%2，账页%3/%4").arg(k.num(i, 2)).arg(k.num(i, 3)).arg(want.first).arg(want.second);
  }
  return out;
}

const CostMethod kMovingAverage{"moving average", 0, averageStepViolations, true};

class BooksProperty : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 9, 30), QTime(9, 0)));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  std::mt19937 rng;
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return pick(100) < percent; }
  // A price of up to 8 decimals: a third, a seventh or cents.
  double price() {
    const double base = 1 + pick(3000) / 100.0;
    switch (pick(3)) {
      case 0: return round8(base / 3);
      case 1: return round8(base / 7);
      default: return base;
    }
  }
  QString day(int step) {
    // Mostly forward, now and then a few days back.
    const int back = chance(10) ? pick(4) : 0;
    return QDate(2023, 5, 1).addDays(std::max(0, step / 25 - back)).toString("yyyy-MM-dd");
  }
  double held(const QString& goods, const QString& warehouse) {
    return num("select coalesce(max(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {goods, warehouse});
  }
  // Whether a document may take goods of which `have` are held; with negative stock allowed
  // it may take up to 3 more than are held (`have` grows by them), else only what is held.
  bool mayTake(double& have) {
    if (!negativeStock) return have >= 1;
    have = std::max(have, 0.0) + 3;
    return true;
  }
  QString someGoods() { return kGoods[pick(kGoods.size())]; }
  QString someWarehouse() { return kWarehouses[pick(kWarehouses.size())]; }

  // Checks the document as a screen does, every question answered "Yes"; a refusal is one of
  // the outcomes a sequence allows.
  bool check(const char* prefix, const QString& number) {
    const docs::DocumentKind& kind = docs::kind(prefix);
    const docs::Prepared p = docs::prepareCheck(kind, number);
    if (p.refused()) return false;
    const docs::ActionResult r = docs::runCheck(kind, number, {.accepted = p.questions, .prepared = true});
    EXPECT_NE(r.status, Status::NoLines) << prefix << " " << number.toStdString();
    if (r.status != Status::Posted) return false;
    posted.push_back({prefix, number});
    return true;
  }
  bool cancelOne() {
    if (posted.empty()) return false;
    const size_t i = size_t(pick(int(posted.size())));
    const docs::DocumentKind& kind = docs::kind(posted[i].first);
    const docs::Prepared p = docs::prepareCancel(kind, posted[i].second);
    if (p.refused()) return false;
    if (!docs::runCancel(kind, posted[i].second, {.accepted = p.questions}).cancelled()) return false;
    posted.erase(posted.begin() + long(i));
    return true;
  }

  bool receipt(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    std::vector<DocLine> lines;
    for (int k = 0, n = 1 + pick(3); k < n; ++k) {
      DocLine l{someGoods(), double(1 + pick(12)), price()};
      if (chance(25)) {
        l.factor = chance(50) ? 6 : 12;
        l.price = round8(l.price * l.factor);
      }
      if (chance(20)) l.taxRate = 13;
      lines.push_back(l);
    }
    const QString n = storePurchaseReceipt(h, lines);
    // A discount on some lines: the amount is the discounted price times the quantity.
    const books::Rows rows = books::select("select id,jh_dj,jh_sl,jh_tax from jxc_jhsp where gl_djh=?", {n});
    for (int i = 0; i < rows.size(); ++i) {
      if (!chance(40)) continue;
      const double rate = (80 + pick(20)) / 100.0;
      const double je = roundTo(rows.num(i, 1) * rows.num(i, 2) * rate, 2);
      const double tax = roundTo(je * rows.num(i, 3) / 100, 2);
      books::exec("update jxc_jhsp set jh_dzl=?,jh_je=?,jh_taxje=?,jh_zje=? where id=?",
                  {rate, je, tax, je + tax, rows.integer(i, 0)});
    }
    books::exec("update jxc_jhd set j_yfje=(select sum(jh_zje) from jxc_jhsp where gl_djh=?) where gl_djh=?", {n, n});
    return check("CJ", n);
  }
  // A batch of the goods in the warehouse holding at least `qty`: its number and link.
  std::pair<QString, qlonglong> someBatch(const QString& goods, const QString& warehouse, double qty) {
    const books::Rows r = books::select("select coalesce(gl_djh,''),id2 from jxc_rklist where g_sn=? and ck_sn=? and "
                                        "gl_sysl>=? and gl_flag='cj' order by id",
                                        {goods, warehouse, qty});
    if (r.empty()) return {};
    const int i = pick(r.size());
    return {r.str(i, 0), r.integer(i, 1)};
  }
  bool sale(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    std::vector<DocLine> lines;
    for (int k = 0, n = 1 + pick(2); k < n; ++k) {
      const QString g = someGoods();
      double have = held(g, h.warehouse);
      if (!mayTake(have)) continue;
      DocLine l{g, double(1 + pick(int(std::min(have, 8.0)))), price()};
      if (chance(30)) {
        const auto [batch, link] = someBatch(g, h.warehouse, l.qty);
        l.layerDoc = batch;
        l.link = link;
      }
      lines.push_back(l);
    }
    if (lines.empty()) return false;
    return check("XS", storeSale(h, lines));
  }
  bool salesReturn(const QString& date) {
    const books::Rows sold = books::select(
        "select a.gl_djh,a.g_sn,a.ls_zsl,a.ls_dj,b.ck_sn,a.idck from jxc_lsxssp a,jxc_lsxsd b where "
        "a.gl_djh=b.gl_djh and b.ls_status=1 and a.g_sn<>'00000000' and a.ls_zsl>=1 order by a.id");
    if (sold.empty()) return false;
    const int s = pick(sold.size());
    DocHeader h;
    h.date = date;
    h.warehouse = sold.str(s, 4);
    // Part of what the line sold, now and then more than its pieces still hold.
    DocLine l{sold.str(s, 1), double(1 + pick(int(sold.num(s, 2)))), sold.num(s, 3)};
    if (chance(75)) {
      l.layerDoc = sold.str(s, 0);
      l.link = sold.integer(s, 5);
    }
    return check("XT", storeSalesReturn(h, {l}));
  }
  bool purchaseReturn(const QString& date) {
    DocHeader h;
    h.date = date;
    h.warehouse = someWarehouse();
    const QString g = someGoods();
    double have = held(g, h.warehouse);
    const double had = have;
    if (!mayTake(have)) return false;
    DocLine l{g, double(1 + pick(int(std::min(have, 6.0)))), price()};
    if (chance(50)) {
      const auto [batch, link] = someBatch(g, h.warehouse, l.qty);
      l.layerDoc = batch;
      l.link = link;
    }
    const bool posted = check("CT", storePurchaseReturn(h, {l}));
    if (posted && had < l.qty) ++returnsOverdrawn;
    return posted;
  }
  bool transfer(const QString& date) {
    const QString from = someWarehouse(), to = from == kWarehouses[0] ? kWarehouses[1] : kWarehouses[0];
    const QString g = someGoods();
    double have = held(g, from);
    if (!mayTake(have)) return false;
    return check("DB", checkfix::storeTransfer(date, from, to, {{g, double(1 + pick(int(std::min(have, 6.0)))), price()}}));
  }
  bool loss(const QString& date) {
    const QString w = someWarehouse(), g = someGoods();
    double have = held(g, w);
    if (!mayTake(have)) return false;
    return check("BS", checkfix::storeLoss(date, w, {{g, double(1 + pick(int(std::min(have, 3.0)))), price()}}));
  }
  bool stocktake(const QString& date) {
    const QString w = someWarehouse(), g = someGoods();
    double have = num("select coalesce(min(gl_sysl),0) from jxc_rklist where g_sn=? and ck_sn=? and gl_sysl>0 "
                            "and gl_kdrq=(select min(gl_kdrq) from jxc_rklist where g_sn=? and ck_sn=? and gl_sysl>0)",
                            {g, w, g, w});
    // Under the moving average, the stock of the goods in the warehouse.
    if (!books::fifoCosting()) have = held(g, w);
    if (have <= 0) return false;
    // The first batch counted above or below its book quantity, now and then at a price of
    // its own.
    const double counted = std::max(0.0, have + (chance(50) ? 1 : -1) * (1 + pick(3)));
    const QString n = checkfix::storeStocktake(date, w, {{g, counted, 0}});
    if (chance(40))
      books::exec("update jxc_kcpdsp set pd_dj=? where id=(select min(id) from jxc_kcpdsp where gl_djh=?)", {price(), n});
    books::exec("update jxc_kcpdsp set pd_zje=(pd_sl-kc_sl)*pd_dj where gl_djh=?", {n});
    return check("PD", n);
  }
  bool deptIssue(const QString& date) {
    const QString w = someWarehouse(), g = someGoods();
    double have = held(g, w);
    if (!mayTake(have)) return false;
    return check("LY", checkfix::storeDeptIssue(date, w, {{g, double(1 + pick(int(std::min(have, 4.0)))), price()}}));
  }
  bool deptReturn(const QString& date) {
    const books::Rows issued = books::select(
        "select i.gl_djh,i.id,i.g_sn,i.ly_zsl-coalesce(i.ly_hhsl,0),h.ck_sn from jxc_bmlysp i,jxc_bmlyd h where "
        "i.gl_djh=h.gl_djh and h.ly_status=1 and h.ly_flag=1 and i.ly_flag=1 and i.ly_zsl-coalesce(i.ly_hhsl,0)>=1 "
        "order by i.id");
    if (issued.empty()) return false;
    const int i = pick(issued.size());
    checkfix::Line back{issued.str(i, 2), double(1 + pick(int(issued.num(i, 3)))), price()};
    back.link = issued.integer(i, 1);
    return check("LT", checkfix::storeDeptReturn(date, issued.str(i, 4), issued.str(i, 0), {back}));
  }

  void play(const CostMethod& method, unsigned seed, int steps) {
    if (qEnvironmentVariableIntValue("VERINTO_PROPERTY_STEPS") > 0)
      steps = qEnvironmentVariableIntValue("VERINTO_PROPERTY_STEPS");
    if (!qEnvironmentVariable("VERINTO_PROPERTY_SEED").isEmpty())
      seed = qEnvironmentVariable("VERINTO_PROPERTY_SEED").toUInt();
    rng.seed(seed);
    setSetting("cs_cs032", method.setting);
    negativeStock = method.negativeStock;
    setSetting("cs_kc", method.negativeStock ? 1 : 0);
    for (int i = 0; i < kGoods.size(); ++i) addGoods(kGoods[i], "商品" + QString::number(i), 3 + i);
    int done = 0, refused = 0, cancelled = 0;
    for (int step = 0; step < steps; ++step) {
      const QString date = day(step);
      const int op = pick(100);
      const char* what = "";
      bool ok = false;
      if (op < 22) {
        what = "receipt";
        ok = receipt(date);
      } else if (op < 40) {
        what = "sale";
        ok = sale(date);
      } else if (op < 47) {
        what = "sales return";
        ok = salesReturn(date);
      } else if (op < 53) {
        what = "purchase return";
        ok = purchaseReturn(date);
      } else if (op < 60) {
        what = "transfer";
        ok = transfer(date);
      } else if (op < 65) {
        what = "loss";
        ok = loss(date);
      } else if (op < 72) {
        what = "stocktake";
        ok = stocktake(date);
      } else if (op < 78) {
        what = "department issue";
        ok = deptIssue(date);
      } else if (op < 83) {
        what = "department return";
        ok = deptReturn(date);
      } else {
        what = "cancel";
        ok = cancelOne();
        if (ok) ++cancelled;
      }
      ok ? ++done : ++refused;
      const auto where = [&] {
        return std::string("seed ") + std::to_string(seed) + ", step " + std::to_string(step) + " (" + what + ")";
      };
      ASSERT_FALSE(HasFailure()) << where();
      const QStringList v = method.stepViolations();
      ASSERT_TRUE(v.isEmpty()) << method.name << ", " << where() << ":\n" << v.join("\n").toStdString();
      if (step % 50 == 49 || step == steps - 1) {
        const QStringList all = booksViolations();
        ASSERT_TRUE(all.isEmpty()) << method.name << ", " << where() << ":\n" << all.join("\n").toStdString();
      }
    }
    EXPECT_GT(done, steps / 2) << refused << " refused";
    EXPECT_GT(cancelled, steps / 20);
    // With negative stock allowed the sequence went below zero, returned more than was held and
    // counted stock.
    if (method.negativeStock) {
      EXPECT_GT(count("select count(*) from jxc_goodslist where gl_kc<0"), 0);
      EXPECT_GT(count("select count(*) from jxc_goodslist where gl_flag='pd'"), 0);
      EXPECT_GT(returnsOverdrawn, 0);
    }
    RecordProperty("done", done);
    RecordProperty("cancelled", cancelled);
  }

  std::vector<std::pair<const char*, QString>> posted;  // checked documents: kind prefix, number
  bool negativeStock = false;
  int returnsOverdrawn = 0;  // purchase returns checked for more than was held
};

// Two seeds of 1,000 steps per engine.
TEST_P(BooksProperty, Fifo) { play(kFifo, 20231215, 1000); }
TEST_P(BooksProperty, FifoAnotherSeed) { play(kFifo, 7, 1000); }
// 2,000 steps per engine under the moving average, negative stock allowed.
TEST_P(BooksProperty, MovingAverageWithNegativeStock) { play(kMovingAverage, 20231216, 2000); }

VERINTO_ENGINES(BooksProperty);

}  // namespace books_property
