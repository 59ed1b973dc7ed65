// The purchase-sales-stock summary against a walk of the ledger row by row, and its edge
// cases, on both engines.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/loginstate.h"
#include "documents/dateranges.h"
#include "reports/stocksummary.h"
#include "summarywalk.h"
#include "support/books.h"

namespace stock_summary_tests {

using namespace testing_support;
using summarywalk::GoodsInfo;
using summarywalk::LedgerRow;
using summarywalk::WalkFigures;
using summarywalk::WalkSearch;

class StockSummary : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1),"
                 "('9101','紧固件',91,90,1),('92','电料',92,1,1)");
    const GoodsInfo list[] = {{"3001", "9101", "LS", "螺丝", "M3"},  {"3002", "9101", "LM", "螺母", "M4"},
                              {"3003", "91", "DZ", "垫圈", "大号"},  {"3004", "92", "DX", "电线", "2.5"},
                              {"3005", "92", "KG", "开关", "单联"}, {"3006", "1000", "QT", "其他", ""}};
    for (const GoodsInfo& g : list) {
      addGoods(g.code, g.name);
      dm().execSql("update jxc_goods set gc_sn=?,g_jm=?,gg_name=? where g_sn=?", {g.classCode, g.jm, g.spec, g.code});
      goods_.insert(g.code, g);
    }
    goods_.insert(reports::kBalancingGoods, {reports::kBalancingGoods, "", "YHSP", "优惠商品", ""});
  }

  // Writes a row with the goods' own texts; returns it with its id.  `cost` {} for a row
  // that names no cost.
  LedgerRow add(const char* flag, const QString& goods, const QString& warehouse, const QString& date, double qty,
                double amount, std::optional<double> cost, double stock, double value) {
    LedgerRow r{.flag = flag, .goods = goods, .warehouse = warehouse, .date = date, .qty = qty, .amount = amount,
                .cost = cost, .stock = stock, .value = value};
    const GoodsInfo& g = goods_[goods];
    r.jm = g.jm, r.name = g.name, r.spec = g.spec;
    r.id = summarywalk::insertLedgerRow(r);
    rows_.push_back(r);
    return r;
  }

  static reports::SummarySearch search(const QDate& from, const QDate& to) {
    reports::SummarySearch s;
    s.range = {from, to};
    return s;
  }

  std::map<QString, reports::SummaryRow> summary(const reports::SummarySearch& s) {
    std::map<QString, reports::SummaryRow> out;
    for (const reports::SummaryRow& r : reports::purchaseSalesStockSummary(s)) {
      EXPECT_FALSE(out.count(r.goods)) << "goods listed twice: " << r.goods.toStdString();
      out[r.goods] = r;
    }
    return out;
  }

  // The report's figures equal the walk's, goods by goods; `allowed` the warehouses the
  // operator may see (all those of the master by default).
  void expectWalk(const reports::SummarySearch& s, const QStringList& allowed = {"100001", "100002"}) {
    WalkSearch w{.from = s.range.fromText(), .to = s.range.toText(), .key = s.keyword, .exact = s.exact,
                 .classCode = s.classCode, .warehouse = s.warehouse == "-1" ? QString() : s.warehouse,
                 .allowed = allowed, .periodOnly = s.periodOnly, .atCost = s.atCost};
    const std::map<QString, WalkFigures> expected = summarywalk::walkSummary(rows_, goods_, w);
    const std::map<QString, reports::SummaryRow> got = summary(s);
    QStringList want, have;
    for (const auto& e : expected) want << e.first;
    for (const auto& g : got) have << g.first;
    EXPECT_EQ(have, want);
    for (const auto& [code, e] : expected) {
      const auto it = got.find(code);
      if (it == got.end()) continue;
      const reports::SummaryRow& r = it->second;
      SCOPED_TRACE(code.toStdString());
      const std::pair<double, double> figures[] = {
          {r.openingQty, e.openingQty}, {r.openingValue, e.openingValue}, {r.inQty, e.inQty},
          {r.inValue, e.inValue},       {r.outQty, e.outQty},             {r.outValue, e.outValue},
          {r.closingQty, e.closingQty}, {r.closingValue, e.closingValue}};
      for (size_t i = 0; i < std::size(figures); ++i) EXPECT_NEAR(figures[i].first, figures[i].second, 1e-6) << "figure " << i;
      if (s.atCost) {
        EXPECT_NEAR(r.diffQty, e.openingQty + e.inQty - e.outQty - e.closingQty, 1e-6);
        EXPECT_NEAR(r.diffValue, e.openingValue + e.inValue - e.outValue - e.closingValue, 1e-6);
      }
      EXPECT_EQ(r.name, goods_[code].name);
    }
  }

  void walkRandomBooks(bool fifo);

  QMap<QString, GoodsInfo> goods_;
  std::vector<LedgerRow> rows_;
};

// How a code stores its quantity: the signs it takes and whether its stored quantity is the
// issued one (stock falls by it) rather than the signed change of stock.
struct CodeShape {
  const char* flag;
  bool positive, negative;
  bool issued;
};
const CodeShape kCodes[] = {
    {"cj", true, false, false}, {"ct", false, true, false}, {"xs", true, true, true},   {"xt", false, true, true},
    {"pd", true, true, false},  {"qc", true, true, false},  {"db", true, true, false},  {"bs", false, true, false},
    {"by", true, false, false}, {"cf", true, true, false},  {"kb", true, true, false},  {"dh", true, false, true},
    {"sc", true, false, false}, {"st", false, true, false}, {"ly", true, false, true},  {"lt", false, true, true},
    {"jg", true, false, false}, {"pl", false, true, false}, {"ws", true, false, false}, {"wp", true, true, false},
    {"wt", false, true, false}, {"jh", true, false, true},  {"hh", true, false, false}, {"bf", false, true, false},
    {"bh", true, true, false},
};

// Random books: every code with the signs it takes, three warehouses, back-dated rows
// (ids out of date order), ties on the date, opening and stocktake rows, the balancing
// goods' rows of every code (without quantity).  The running columns follow the stock change of each row in (date, id)
// order, its value at the cost-mode amount; bh rows only for goods 3006.  Purchase returns
// are written as posting writes them: with the value their pieces had (FIFO) or the average
// (moving average) in gl_zcb (with the quantity's sign), which is what the running value
// loses; the balancing goods' write-off with no cost.
void StockSummary::walkRandomBooks(bool fifo) {
  setSetting("cs_cs032", fifo ? 1 : 0);
  QRandomGenerator rnd(20230515);
  const QStringList codes = {"3001", "3002", "3003", "3004", "3005", "3006"};
  const QStringList warehouses = {"100001", "100002"};
  const QStringList times = {"", " 08:00", " 08:00", " 17:30", " 23:59"};
  struct Draft {
    LedgerRow row;
    double change = 0, valueChange = 0;
  };
  std::vector<Draft> drafts;
  for (int i = 0; i < 320; ++i) {
    Draft d;
    LedgerRow& r = d.row;
    const bool balancing = rnd.bounded(10) == 0;
    const CodeShape& c = kCodes[rnd.bounded(int(std::size(kCodes)))];
    r.goods = balancing ? reports::kBalancingGoods : codes[rnd.bounded(codes.size())];
    r.flag = c.flag;
    if (r.flag == "bh" && r.goods != "3006") r.flag = "cj";
    // The balancing goods: mostly discounts, the other codes too (a purchase return's
    // write-off, a sale returned at cost, …).
    if (balancing && rnd.bounded(2)) r.flag = rnd.bounded(2) ? "cj" : "xs";
    r.warehouse = warehouses[rnd.bounded(warehouses.size())];
    r.date = QDate(2023, 3, 1).addDays(rnd.bounded(150)).toString("yyyy-MM-dd") + times[rnd.bounded(times.size())];
    const double size = 1 + rnd.bounded(20);
    const bool negative = c.negative && (!c.positive || rnd.bounded(2));
    r.qty = balancing ? 0 : (negative ? -size : size);
    r.amount = std::round(size * (1 + rnd.bounded(900)) ) / 100.0;
    r.cost = std::round(size * (1 + rnd.bounded(700))) / 100.0;
    if (balancing && rnd.bounded(3) == 0) r.amount = -r.amount;  // a discount given back
    if ((r.flag == "pd" || r.flag == "qc" || r.flag == "bh") && negative) r.amount = -r.amount;
    d.change = QString(c.flag) == r.flag && c.issued ? -r.qty : r.qty;
    if (r.flag == "cj" && QString(c.flag) != "cj") d.change = r.qty = std::abs(r.qty);
    // A purchase return names what the stock lost, the balancing goods' write-off never; a
    // transfer's rows and a production return name what they took or brought in (signed as
    // their quantity).
    if (r.flag == "ct") r.cost = !balancing ? std::optional<double>(-*r.cost) : std::nullopt;
    if (r.flag == "db" || r.flag == "st")
      r.cost = !balancing ? std::optional<double>(r.qty < 0 ? -*r.cost : *r.cost) : std::nullopt;
    const bool atCostOfSale =
        r.flag == "xs" || r.flag == "xt" || ((r.flag == "ct" || r.flag == "db" || r.flag == "st") && r.cost);
    const double magnitude = atCostOfSale ? std::abs(*r.cost) : std::abs(r.amount);
    d.valueChange = (r.flag == "pd" || r.flag == "qc" || r.flag == "bh") ? r.amount : (d.change >= 0 ? magnitude : -magnitude);
    const GoodsInfo& g = goods_[r.goods];
    r.jm = g.jm, r.name = g.name, r.spec = g.spec;
    // A goods renamed since: its older rows carry the old name.
    if (r.goods == "3002" && r.date < "2023-05") r.name = "旧螺母";
    drafts.push_back(d);
  }
  for (Draft& d : drafts) d.row.id = summarywalk::insertLedgerRow(d.row);
  // Running columns in (date, id) order per goods and warehouse.
  std::vector<Draft*> order;
  for (Draft& d : drafts) order.push_back(&d);
  std::sort(order.begin(), order.end(), [](const Draft* a, const Draft* b) {
    return a->row.date != b->row.date ? a->row.date < b->row.date : a->row.id < b->row.id;
  });
  std::map<std::pair<QString, QString>, std::pair<double, double>> running;
  for (Draft* d : order) {
    auto& [stock, value] = running[{d->row.goods, d->row.warehouse}];
    if (d->row.goods != reports::kBalancingGoods) stock += d->change, value += d->valueChange;
    d->row.stock = stock, d->row.value = value;
    dm().execSql("update jxc_goodslist set gl_kc=?,gl_kczje=? where id=?", {stock, value, d->row.id});
  }
  for (const Draft& d : drafts) rows_.push_back(d.row);

  const std::pair<QDate, QDate> ranges[] = {{QDate(2023, 4, 1), QDate(2023, 6, 30)},
                                            {QDate(2023, 5, 15), QDate(2023, 5, 15)},
                                            {QDate(2000, 1, 1), QDate(9999, 12, 31)},
                                            {QDate(2023, 9, 1), QDate(2023, 9, 30)}};
  struct Variant {
    const char* warehouse;
    const char* classCode;
    const char* key;
    bool exact, periodOnly, atCost;
  };
  const Variant variants[] = {
      {"-1", "", "", false, false, false}, {"-1", "", "", false, false, true},   {"-1", "", "", false, true, true},
      {"100002", "", "", false, true, false}, {"100001", "91", "", false, false, true},
      {"-1", "9101", "螺", false, true, true},  {"-1", "", "3002", true, false, false},
      {"-1", "", "旧螺母", true, false, true},  {"-1", "92", "M", false, false, false},
  };
  for (const auto& [from, to] : ranges) {
    for (const Variant& v : variants) {
      reports::SummarySearch s = search(from, to);
      s.warehouse = v.warehouse, s.classCode = v.classCode, s.keyword = v.key;
      s.exact = v.exact, s.periodOnly = v.periodOnly, s.atCost = v.atCost;
      SCOPED_TRACE(from.toString("yyyy-MM-dd").toStdString() + " " + v.warehouse + " " + v.classCode + " " + v.key +
                   (v.periodOnly ? " period" : "") + (v.atCost ? " cost" : ""));
      expectWalk(s);
      if (HasFailure()) return;
      if (!v.atCost || *v.key) continue;
      // At cost the four columns balance for every goods the code sets cover.
      for (const auto& [code, r] : summary(s)) {
        if (code == "3006" || code == reports::kBalancingGoods) continue;
        EXPECT_NEAR(r.diffQty, 0, 1e-6) << code.toStdString();
        EXPECT_NEAR(r.diffValue, 0, 1e-6) << code.toStdString();
      }
    }
  }
  // An operator bound to warehouses sees only theirs under "所有仓库".
  dm().execSql("update jxc_ckxx set ck_asn='100007,' where ck_sn='100002'");
  setSetting("cs_cgyh", 1);
  loginState().operatorSn = "100007";
  loginState().roleSn = "100002";
  reports::SummarySearch bound = search(QDate(2023, 4, 1), QDate(2023, 6, 30));
  bound.warehouse = "-1";
  bound.atCost = true;
  expectWalk(bound, {"100002"});
}

TEST_P(StockSummary, EqualsTheWalkOfTheLedgerRowByRowUnderTheMovingAverage) { walkRandomBooks(false); }

TEST_P(StockSummary, EqualsTheWalkOfTheLedgerRowByRowUnderFifo) { walkRandomBooks(true); }

// The balancing goods shows its discounts (purchase discounts in, sales discounts out) and
// its rows of the codes that take every goods: a purchase return's write-off out, a sale
// returned at cost in the cost mode; no quantity, no opening or closing.
TEST_P(StockSummary, TheBalancingGoodsCarriesItsDiscounts) {
  add("cj", reports::kBalancingGoods, "100001", "2023-05-02", 0, -12.5, {}, 0, 0);
  add("cj", reports::kBalancingGoods, "100002", "2023-05-03", 0, -2, {}, 0, 0);
  add("xs", reports::kBalancingGoods, "100001", "2023-05-04", 0, -7, {}, 0, 0);
  add("xs", reports::kBalancingGoods, "100001", "2023-04-04", 0, -70, {}, 0, 0);
  add("ct", reports::kBalancingGoods, "100001", "2023-05-05", 0, -3, {}, 0, 0);
  add("xt", reports::kBalancingGoods, "100002", "2023-05-06", 0, -4, 1.5, 0, 0);
  add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50);
  for (bool atCost : {false, true}) {
    reports::SummarySearch s = search(QDate(2023, 5, 1), QDate(2023, 5, 31));
    s.atCost = atCost;
    SCOPED_TRACE(atCost ? "cost" : "default");
    const auto got = summary(s);
    ASSERT_TRUE(got.count(reports::kBalancingGoods));
    const reports::SummaryRow& b = got.at(reports::kBalancingGoods);
    EXPECT_EQ(b.name, "优惠商品");
    EXPECT_NEAR(b.inValue, atCost ? -13 : -14.5, 1e-8);
    EXPECT_NEAR(b.outValue, -4, 1e-8);
    for (double v : {b.inQty, b.outQty, b.openingQty, b.openingValue, b.closingQty, b.closingValue}) EXPECT_EQ(v, 0.0);
    // A class chosen leaves it out: its class code is the root's.
    s.classCode = "91";
    EXPECT_FALSE(summary(s).count(reports::kBalancingGoods));
  }
}

// The edge cases of the report, each on its own small books.
TEST_P(StockSummary, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void(StockSummary&)> seed;
    std::function<void(reports::SummarySearch&)> adjust;
    const char* goods;  // the goods looked at; "" when it must be absent
    WalkFigures want;
    bool absent = false;
  };
  const QDate may1(2023, 5, 1), may31(2023, 5, 31);
  // A receipt of 10, a sale of 4 (value 48, cost 20), a return (cost 5) and a sale taken
  // back (cost 5).
  const auto salesAndReturns = [](StockSummary& t) {
    t.add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50);
    t.add("xs", "3001", "100001", "2023-05-03", 4, 48, 20, 6, 30);
    t.add("xt", "3001", "100001", "2023-05-04", -1, -12, -5, 7, 35);
    t.add("xs", "3001", "100001", "2023-05-05", -1, -12, 5, 8, 40);
  };
  // Under FIFO 10 at 5 and 10 at 8 received, 12 returned at 6 (72) taking 10 at 5 and 2 at
  // 8 (66, with the quantity's sign) from the stock, which keeps 8 worth 64.
  const auto fifoReturn = [](StockSummary& t) {
    t.add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50);
    t.add("cj", "3001", "100001", "2023-05-03", 10, 80, {}, 20, 130);
    t.add("ct", "3001", "100001", "2023-05-06", -12, -72, -66, 8, 64);
  };
  const Case cases[] = {
      {"rows only before the period",
       [](StockSummary& t) { t.add("cj", "3001", "100001", "2023-04-10", 5, 25, {}, 5, 25); }, [](auto&) {}, "3001",
       {.openingQty = 5, .openingValue = 25, .closingQty = 5, .closingValue = 25}},
      {"rows only before the period, this period only",
       [](StockSummary& t) { t.add("cj", "3001", "100001", "2023-04-10", 5, 25, {}, 5, 25); },
       [](auto& s) { s.periodOnly = true; }, "3001", {}, true},
      {"latest date tie takes the largest id",
       [](StockSummary& t) {
         t.add("cj", "3001", "100001", "2023-05-20 10:00", 5, 25, {}, 5, 25);
         t.add("cj", "3001", "100001", "2023-05-20 10:00", 2, 10, {}, 7, 35);
         t.add("cj", "3001", "100001", "2023-05-19", 1, 5, {}, 99, 99);  // back-dated, larger id
       },
       [](auto&) {}, "3001", {.inQty = 8, .inValue = 40, .closingQty = 7, .closingValue = 35}},
      {"opening row inside and before the period",
       [](StockSummary& t) {
         t.add("qc", "3001", "100001", "2023-04-01", 4, 20, {}, 4, 20);
         t.add("qc", "3001", "100001", "2023-05-01", 3, 15, {}, 7, 35);
       },
       [](auto&) {}, "3001", {.openingQty = 4, .openingValue = 20, .inQty = 3, .inValue = 15, .closingQty = 7, .closingValue = 35}},
      {"two warehouses summed",
       [](StockSummary& t) {
         t.add("cj", "3001", "100001", "2023-04-01", 4, 20, {}, 4, 20);
         t.add("cj", "3001", "100002", "2023-05-03", 6, 30, {}, 6, 30);
         t.add("ly", "3001", "100001", "2023-05-04", 1, 5, {}, 3, 15);
       },
       [](auto&) {}, "3001",
       {.openingQty = 4, .openingValue = 20, .inQty = 6, .inValue = 30, .outQty = 1, .outValue = 5, .closingQty = 9, .closingValue = 45}},
      {"a code in no set moves the closing only",
       [](StockSummary& t) {
         t.add("cj", "3001", "100001", "2023-05-02", 4, 20, {}, 4, 20);
         t.add("bh", "3001", "100001", "2023-05-03", -1, -5, {}, 3, 15);
       },
       [](auto& s) { s.atCost = true; }, "3001", {.inQty = 4, .inValue = 20, .closingQty = 3, .closingValue = 15}},
      {"a document at 23:59 of the last day",
       [](StockSummary& t) { t.add("cj", "3001", "100001", "2023-05-31 23:59", 4, 20, {}, 4, 20); }, [](auto&) {}, "3001",
       {.inQty = 4, .inValue = 20, .closingQty = 4, .closingValue = 20}},
      {"a return of outsourcing materials is inbound",
       [](StockSummary& t) {
         t.add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50);
         t.add("wp", "3001", "100001", "2023-05-03", -6, -30, {}, 4, 20);
         t.add("wp", "3001", "100001", "2023-05-04", 2, 10, {}, 6, 30);
       },
       [](auto& s) { s.atCost = true; }, "3001",
       {.inQty = 12, .inValue = 60, .outQty = 6, .outValue = 30, .closingQty = 6, .closingValue = 30}},
      {"sales at their value by default",
       salesAndReturns,
       [](auto&) {}, "3001", {.inQty = 12, .inValue = 74, .outQty = 4, .outValue = 48, .closingQty = 8, .closingValue = 40}},
      {"sales at their cost in the cost mode",
       salesAndReturns,
       [](auto& s) { s.atCost = true; }, "3001", {.inQty = 12, .inValue = 60, .outQty = 4, .outValue = 20, .closingQty = 8, .closingValue = 40}},
      {"a purchase return at its amount by default",
       fifoReturn, [](auto&) {}, "3001",
       {.inQty = 20, .inValue = 130, .outQty = 12, .outValue = 72, .closingQty = 8, .closingValue = 64}},
      {"a purchase return under FIFO at what the stock lost in the cost mode",
       fifoReturn, [](auto& s) { s.atCost = true; }, "3001",
       {.inQty = 20, .inValue = 130, .outQty = 12, .outValue = 66, .closingQty = 8, .closingValue = 64}},
      {"a purchase return naming no cost at its amount in the cost mode",
       [](StockSummary& t) {
         t.add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50);
         t.add("cj", "3001", "100001", "2023-05-03", 10, 80, {}, 20, 130);
         t.add("ct", "3001", "100001", "2023-05-06", -12, -72, {}, 8, 52);
       },
       [](auto& s) { s.atCost = true; }, "3001",
       {.inQty = 20, .inValue = 130, .outQty = 12, .outValue = 72, .closingQty = 8, .closingValue = 52}},
      {"rows of a warehouse no longer in the master count nowhere",
       [](StockSummary& t) { t.add("cj", "3001", "100009", "2023-05-02", 10, 50, {}, 10, 50); }, [](auto&) {}, "3001",
       {}, true},
      {"a key with % is taken literally",
       [](StockSummary& t) { t.add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50); },
       [](auto& s) { s.keyword = "螺_"; }, "3001", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql("delete from jxc_goodslist");
    rows_.clear();
    c.seed(*this);
    reports::SummarySearch s = search(may1, may31);
    c.adjust(s);
    const auto got = summary(s);
    if (c.absent) {
      EXPECT_FALSE(got.count(c.goods));
      expectWalk(s);
      continue;
    }
    ASSERT_TRUE(got.count(c.goods));
    const reports::SummaryRow& r = got.at(c.goods);
    const std::pair<double, double> figures[] = {
        {r.openingQty, c.want.openingQty}, {r.openingValue, c.want.openingValue}, {r.inQty, c.want.inQty},
        {r.inValue, c.want.inValue},       {r.outQty, c.want.outQty},             {r.outValue, c.want.outValue},
        {r.closingQty, c.want.closingQty}, {r.closingValue, c.want.closingValue}};
    for (size_t i = 0; i < std::size(figures); ++i) EXPECT_NEAR(figures[i].first, figures[i].second, 1e-8) << "figure " << i;
    if (s.atCost) {
      EXPECT_NEAR(r.diffQty, c.want.openingQty + c.want.inQty - c.want.outQty - c.want.closingQty, 1e-8);
      EXPECT_NEAR(r.diffValue, c.want.openingValue + c.want.inValue - c.want.outValue - c.want.closingValue, 1e-8);
    }
    expectWalk(s);
  }
  EXPECT_EQ(documents::presetRange(documents::DatePreset::LastMonth, QDate(2023, 3, 15)).from, QDate(2023, 2, 1));
  EXPECT_EQ(documents::presetRange(documents::DatePreset::LastMonth, QDate(2023, 3, 15)).to, QDate(2023, 3, 15));
}

// A search writes nothing: the books and the scratch tables stay as they were.
TEST_P(StockSummary, ASearchWritesNothing) {
  add("cj", "3001", "100001", "2023-05-02", 10, 50, {}, 10, 50);
  const QString before = booksSnapshot();
  const int scratch = count("select count(*) from jxc_jxchz") + count("select count(*) from jxc_tempspxf");
  reports::SummarySearch s = search(QDate(2023, 5, 1), QDate(2023, 5, 31));
  s.atCost = true;
  EXPECT_EQ(summary(s).size(), 1u);
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(count("select count(*) from jxc_jxchz") + count("select count(*) from jxc_tempspxf"), scratch);
}

// The warehouse choice: every warehouse, or under the binding the operator's own.
TEST_P(StockSummary, WarehouseChoiceFollowsTheBinding) {
  auto keys = [] {
    QStringList k;
    for (const reports::ChoiceItem& i : reports::summaryWarehouses()) k << i.key;
    return k;
  };
  EXPECT_EQ(keys(), QStringList({"-1", "100001", "100002"}));
  dm().execSql("update jxc_ckxx set ck_asn='100007,' where ck_sn='100002'");
  setSetting("cs_cgyh", 1);
  loginState().operatorSn = "100007";
  loginState().roleSn = "100002";
  EXPECT_EQ(keys(), QStringList({"-1", "100002"}));
  loginState().roleSn = "100001";
  EXPECT_EQ(keys(), QStringList({"-1", "100001", "100002"})) << "the administrator is never bound";
}

VERINTO_ENGINES(StockSummary);

}  // namespace stock_summary_tests
