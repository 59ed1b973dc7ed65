// The detail ledger's list over books with one document of every kind.
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "core/loginstate.h"
#include "core/bookssql.h"
#include "core/rights.h"
#include "inventory/stockquery.h"
#include "ledgerfixture.h"
#include "support/fixedclock.h"
#include "support/plans.h"

namespace ledger_view_tests {

using namespace testing_support;
using namespace ledgerfix;

// Runs the detail ledger's list over known books and checks the rows it returns: labels, inbound
// and outbound columns, filters, warehouse binding and query plans. A test fills the books,
// usually with makeEveryKind, describes a search with mayLedger or a plain LedgerSearch, and reads
// the result through ledgerRows as maps keyed by lower-case column name. The expectation table and
// the raw jxc_goodslist rows serve as the second opinion for the full comparison; the narrower
// tests state their numbers directly. HasFatalFailure is asked after makeEveryKind because a fatal
// assertion inside a helper leaves the helper but not the test.
class LedgerView : public testing_support::FixedClockTest<BooksTest> {
 protected:
  // The fixed day lies inside the range of mayLedger, 1 to 31 May 2023.
  LedgerView() : FixedClockTest(QDateTime(QDate(2023, 5, 14), QTime(9, 0))) {}
};

// The movement table as the screen documents it: how a ledger row is shown.
struct LedgerExpectation {
  const char* flag;
  int sign;  // +1 rows with gl_sl >= 0 (> 0 for db, cf, kb), -1 rows below 0, 0 any
  const char* label;
  bool inbound;
  const char* price;   // ledger column of the unit price
  // With -1 a stored quantity of -3 is shown as 3, so an outbound row normally reads as a positive
  // number in the outbound columns.
  int qtySign;         // quantity = qtySign * gl_sl
  const char* amount;  // ledger column of the amount
  int amountSign;      // 0: its absolute value
};

// The 27 entries carry 26 different labels, because xs below 0 and xt share one. A flag whose
// direction depends on the quantity has two entries with opposite signs; a flag with sign 0 needs
// a single one. A new kind of movement needs its entry here and, if its label is new, a higher
// label count in the first test.
const LedgerExpectation kLedgerExpectations[] = {
    {"qc", 0, "期初数", true, "gl_dj", 1, "gl_zje", 1},          {"cj", 0, "采购入库单", true, "gl_dj", 1, "gl_je", 1},
    {"ct", 0, "采购退货单", false, "gl_dj", -1, "gl_je", -1},     {"xs", 1, "商品销售单", false, "gl_cbj", 1, "gl_zcb", 1},
    {"xs", -1, "销售退货单", true, "gl_cbj", -1, "gl_zcb", 0},    {"xt", 0, "销售退货单", true, "gl_cbj", -1, "gl_zcb", 0},
    {"pd", 0, "库存盘点单", true, "gl_dj", 1, "gl_zje", 1},       {"db", 1, "库存调拨入库", true, "gl_dj", 1, "gl_zje", 1},
    {"db", -1, "库存调拨出库", false, "gl_dj", -1, "gl_zje", -1}, {"bs", 0, "商品报损", false, "gl_dj", -1, "gl_zje", -1},
    {"by", 0, "商品报溢", true, "gl_dj", 1, "gl_zje", 1},         {"cf", -1, "被拆分出库", false, "gl_dj", -1, "gl_zje", -1},
    {"cf", 1, "拆分入库", true, "gl_dj", 1, "gl_zje", 1},         {"kb", -1, "被捆绑出库", false, "gl_dj", -1, "gl_zje", -1},
    {"kb", 1, "捆绑入库", true, "gl_dj", 1, "gl_zje", 1},         {"dh", 0, "积分换赠品", false, "gl_dj", 1, "gl_je", 1},
    {"sc", 0, "生产入库单", true, "gl_dj", 1, "gl_zje", 1},       {"st", 0, "生产退回单", false, "gl_cbj", -1, "gl_zcb", -1},
    {"ly", 0, "部门领用单", false, "gl_dj", 1, "gl_zje", 1},      {"lt", 0, "部门退回单", true, "gl_dj", -1, "gl_zje", -1},
    {"jg", 0, "加工入库", true, "gl_dj", 1, "gl_zje", 1},         {"pl", 0, "配料出库", false, "gl_dj", -1, "gl_zje", -1},
    {"ws", 0, "外发加工收货", true, "gl_dj", 1, "gl_zje", 1},     {"wp", 0, "外发配料消耗", false, "gl_dj", -1, "gl_zje", -1},
    {"wt", 0, "外发配料调整", false, "gl_dj", -1, "gl_zje", -1},  {"jh", 0, "客户借货", false, "gl_dj", 1, "gl_zje", 1},
    {"hh", 0, "客户还货", true, "gl_dj", 1, "gl_zje", 1},
};

// Gives the first entry that fits the flag and the quantity's sign, or null for a flag the table
// lacks. A quantity of 0 falls to the +1 entry, which is right for xs; the caller sorts out zero
// rows of db, cf and kb beforehand.
const LedgerExpectation* ledgerExpectationOf(const QString& flag, double qty) {
  for (const LedgerExpectation& e : kLedgerExpectations) {
    if (flag != QLatin1String(e.flag)) continue;
    if (e.sign == 0 || (e.sign > 0 && qty >= 0) || (e.sign < 0 && qty < 0)) return &e;
  }
  return nullptr;
}

// The field name must be in lower case, as ledgerRows stores it. A null or absent value reads as
// 0.
double ledgerNum(const QMap<QString, QVariant>& row, const char* field) { return row.value(QLatin1String(field)).toDouble(); }

// Returns the first match in list order, or null. The pointer leads into the given list, so the
// caller has to keep that list in a variable while using the row. An empty warehouse matches every
// warehouse.
const QMap<QString, QVariant>* ledgerRowOf(const QList<QMap<QString, QVariant>>& rows, const QString& number, const QString& goods,
                                    const QString& warehouse = {}) {
  for (const auto& r : rows)
    if (r.value("gl_djh").toString() == number && r.value("g_sn").toString() == goods &&
        (warehouse.isEmpty() || r.value("ck_sn").toString() == warehouse))
      return &r;
  return nullptr;
}

// Compares in both directions: each raw movement must appear with the expected values or be
// absent, and the final count leaves no room for additional rows.
TEST_P(LedgerView, EveryMovementIsListedOnceAsItsMemberSays) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  const auto view = ledgerRows(mayLedger());
  // Inserting by id folds duplicates together, so a smaller map than list means that some id came
  // twice.
  QMap<qlonglong, QMap<QString, QVariant>> byId;
  for (const auto& r : view) byId.insert(r.value("id").toLongLong(), r);
  EXPECT_EQ(byId.size(), view.size()) << "a ledger row is listed twice";

  // This read has a lower date bound and no upper one, so it agrees with mayLedger as long as the
  // books hold no movement after 31 May.
  const books::Rows raw = books::select(
      "select id,gl_flag,gl_dj,gl_sl,gl_je,gl_zje,gl_cbj,gl_zcb from jxc_goodslist where gl_kdrq>='2023-05-01' order by id");
  QSet<QString> labels;
  int expectedRows = 0;
  for (int i = 0; i < raw.size(); ++i) {
    const QString flag = raw.str(i, "gl_flag");
    const double qty = raw.num(i, "gl_sl");
    const qlonglong id = raw.integer(i, "id");
    // These four kinds are left out of the list at quantity 0. The table alone cannot say so: qc
    // has sign 0 and takes any quantity, and the +1 entries of the others accept 0. A stocktake
    // row of 0, by contrast, is still expected.
    const bool none = (flag == "qc" || flag == "db" || flag == "cf" || flag == "kb") && qty == 0;
    const LedgerExpectation* e = none ? nullptr : ledgerExpectationOf(flag, qty);
    SCOPED_TRACE(flag.toStdString() + " row " + std::to_string(id));
    if (!e) {
      EXPECT_FALSE(byId.contains(id)) << "listed though no member takes it";
      continue;
    }
    ++expectedRows;
    // Has to be fatal: the map is not const, so indexing it with a missing id would insert an
    // empty row and the checks below would compare against that.
    ASSERT_TRUE(byId.contains(id));
    const auto& r = byId[id];
    labels << QString::fromUtf8(e->label);
    EXPECT_EQ(r.value("dnote").toString(), QString::fromUtf8(e->label));
    // An amountSign of 0 asks for the absolute value, so a returned sale stored with a cost of -8
    // is expected as 8.
    const double amount = e->amountSign == 0 ? std::fabs(raw.num(i, e->amount)) : e->amountSign * raw.num(i, e->amount);
    const char* in[3] = {"rkdj", "rksl", "rkje"};
    const char* out[3] = {"ckdj", "cksl", "ckje"};
    // The columns of the movement's own direction must hold price, quantity and amount, and the
    // three of the opposite direction must be exactly 0.
    const char* const* shown = e->inbound ? in : out;
    const char* const* zero = e->inbound ? out : in;
    EXPECT_NEAR(ledgerNum(r, shown[0]), raw.num(i, e->price), 1e-8);
    EXPECT_NEAR(ledgerNum(r, shown[1]), e->qtySign * qty, 1e-8);
    EXPECT_NEAR(ledgerNum(r, shown[2]), amount, 1e-8);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(ledgerNum(r, zero[c]), 0.0) << zero[c];
  }
  EXPECT_EQ(view.size(), expectedRows);
  // A set counts the label shared by xs returns and xt once, which gives 26 from 27 entries.
  EXPECT_EQ(labels.size(), 26) << "the fixture should reach every member";
}

TEST_P(LedgerView, SalesAtCostNegativeSalesAsReturnsTransfersTwiceAndStocktakeLossNegative) {
  const EveryKind k = makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  const auto view = ledgerRows(mayLedger());

  // Two pieces at a cost of 8 make 16; valued at the sale price they would make 24.
  const auto* sale = ledgerRowOf(view, k.sale, kC);
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->value("dnote").toString(), "商品销售单");
  EXPECT_NEAR(ledgerNum(*sale, "cksl"), 2, 1e-8);
  EXPECT_NEAR(ledgerNum(*sale, "ckdj"), 8, 1e-8) << "at cost, not at the sale price 12";
  EXPECT_NEAR(ledgerNum(*sale, "ckje"), 16, 1e-8);

  const auto* takenBack = ledgerRowOf(view, k.exchange, kB);
  ASSERT_TRUE(takenBack);
  EXPECT_EQ(takenBack->value("dnote").toString(), "销售退货单");
  EXPECT_NEAR(ledgerNum(*takenBack, "rksl"), 1, 1e-8);
  EXPECT_EQ(ledgerNum(*takenBack, "cksl"), 0.0);

  // Both halves of a transfer carry the same document number and goods, so the warehouse is what
  // tells them apart. Each shows a positive 3 in its own direction.
  const auto* out = ledgerRowOf(view, k.transfer, kB, kMain);
  const auto* in = ledgerRowOf(view, k.transfer, kB, kSecond);
  ASSERT_TRUE(out && in);
  EXPECT_EQ(out->value("dnote").toString(), "库存调拨出库");
  EXPECT_NEAR(ledgerNum(*out, "cksl"), 3, 1e-8);
  EXPECT_EQ(in->value("dnote").toString(), "库存调拨入库");
  EXPECT_NEAR(ledgerNum(*in, "rksl"), 3, 1e-8);

  // A stocktake has one entry whatever its sign, so a shortage stays in the inbound columns as a
  // negative: 45 - (50 - 2) = -3. It does not move to the outbound side.
  const auto* counted = ledgerRowOf(view, k.stocktake, kC);
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->value("dnote").toString(), "库存盘点单");
  EXPECT_NEAR(ledgerNum(*counted, "rksl"), -3, 1e-8);  // 45 counted of 50 received less 2 sold
  EXPECT_LT(ledgerNum(*counted, "rkje"), 0);
  EXPECT_EQ(ledgerNum(*counted, "cksl"), 0.0);
}

TEST_P(LedgerView, OpeningViewShowsZeroRowsUnlessHidden) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  // The search starts from the defaults, without the May range, so the opening flag alone selects
  // the rows.
  inventory::LedgerSearch s;
  s.opening = true;
  const auto all = ledgerRows(s);
  ASSERT_EQ(all.size(), 2);
  for (const auto& r : all) EXPECT_EQ(r.value("dnote").toString(), "期初数");
  s.hideZero = true;
  const auto nonZero = ledgerRows(s);
  // Fatal because first() below needs a list that is not empty. The remaining row is 4 pieces
  // worth 32; the one hidden has a quantity of 0.
  ASSERT_EQ(nonZero.size(), 1);
  EXPECT_NEAR(ledgerNum(nonZero.first(), "rksl"), 4, 1e-8);
  EXPECT_NEAR(ledgerNum(nonZero.first(), "rkje"), 32, 1e-8);
  // The movement view never shows the opening row of 0.
  int openings = 0;
  for (const auto& r : ledgerRows(mayLedger())) openings += r.value("dnote").toString() == "期初数";
  EXPECT_EQ(openings, 1);
}

TEST_P(LedgerView, KeywordMatchesExactlyOrAsPartClassesTakeTheirSubclasses) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  // Collects goods codes into a set, so the number of movements a goods has does not matter to the
  // comparison.
  auto goodsOf = [](const inventory::LedgerSearch& s) {
    QSet<QString> g;
    for (const auto& r : ledgerRows(s)) g << r.value("g_sn").toString();
    return g;
  };
  struct Case {
    const char* keyword;
    bool exact;
    QSet<QString> goods;
  };
  // The part "螺" finds two goods but equals no complete name, hence the empty exact result. The
  // underscore must find nothing: it is a one-character wildcard in SQL LIKE, and unescaped it
  // would match every goods.
  const Case cases[] = {
      {"螺", false, {kA, kB}}, {"螺", true, {}}, {"螺丝", true, {kA}}, {"20000003", true, {kC}},
      {"000000", false, {kA, kB, kC, kD, kE}}, {"_", false, {}},
  };
  for (const Case& c : cases) {
    inventory::LedgerSearch s = mayLedger();
    s.keyword = QString::fromUtf8(c.keyword);
    s.exact = c.exact;
    EXPECT_EQ(goodsOf(s), c.goods) << c.keyword << (c.exact ? " exact" : " like");
  }

  // The parent link goes by key: 0101 has gc_pid 2, the gc_key of 01, while 02 stands beside 01
  // under key 1.
  dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('01','五金',2,1,1),"
               "('0101','紧固件',3,2,1),('02','板材',4,1,1)");
  dm().execSql("update jxc_goods set gc_sn='0101' where g_sn=?", {kA});
  dm().execSql("update jxc_goods set gc_sn='01' where g_sn=?", {kB});
  dm().execSql("update jxc_goods set gc_sn='02' where g_sn=?", {kC});
  inventory::LedgerSearch s = mayLedger();
  // Class 01 finds kB directly and kA through its subclass 0101; kC in 02 stays out. Choosing 0101
  // does not reach up to the goods of 01.
  s.classCode = "01";
  EXPECT_EQ(goodsOf(s), (QSet<QString>{kA, kB}));
  s.classCode = "0101";
  EXPECT_EQ(goodsOf(s), QSet<QString>{kA});
}

TEST_P(LedgerView, BoundOperatorSeesHisWarehousesWithAllWarehousesChosen) {
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  setSetting("cs_cgyh", 1);
  loginState().roleSn = "100002";
  loginState().operatorSn = "007";
  dm().execSql("update jxc_ckxx set ck_asn='001,007' where ck_sn=?", {kMain});
  dm().execSql("update jxc_ckxx set ck_asn='0071' where ck_sn=?", {kSecond});
  // The same search object is used for all three readings. What changes is the binding in jxc_ckxx
  // or the role in the login state, so both must be taken into account whenever the list is read.
  inventory::LedgerSearch s = mayLedger();
  s.warehouse = "-1";
  QSet<QString> warehouses;
  for (const auto& r : ledgerRows(s)) warehouses << r.value("ck_sn").toString();
  // "0071" contains "007" as well: the binding is a contains-match, as the warehouse lists are.
  EXPECT_EQ(warehouses.size(), 2);
  // With "008" the second warehouse no longer contains "007", which leaves the main one.
  dm().execSql("update jxc_ckxx set ck_asn='008' where ck_sn=?", {kSecond});
  warehouses.clear();
  for (const auto& r : ledgerRows(s)) warehouses << r.value("ck_sn").toString();
  EXPECT_EQ(warehouses, QSet<QString>{kMain});
  // The administrator sees everything.
  loginState().roleSn = kAdministratorRole;
  warehouses.clear();
  for (const auto& r : ledgerRows(s)) warehouses << r.value("ck_sn").toString();
  EXPECT_EQ(warehouses.size(), 2);
}

// The range ends on a date without a time. A comparison with the midnight that begins 31 May would
// lose the row of 23:59:30, and ending the range on 30 May must lose it.
TEST_P(LedgerView, TheLastDayCountsUpToItsLastSecond) {
  addGoods(kA, "螺丝");
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_dj,gl_sl,gl_je,gl_zje) values "
               "('cj','CJ23053100001','2023-05-31 23:59:30',?,?,'主仓',5,1,5,5)",
               {kA, kMain});
  EXPECT_EQ(ledgerRows(mayLedger()).size(), 1);
  // A movement stays listed when its goods has no class or is gone.
  dm().execSql("delete from jxc_goods where g_sn=?", {kA});
  EXPECT_EQ(ledgerRows(mayLedger()).size(), 1);
  inventory::LedgerSearch s = mayLedger();
  s.range.to = QDate(2023, 5, 30);
  EXPECT_TRUE(ledgerRows(s).isEmpty());
}

// The ledger of one goods by its exact code, in one warehouse or in all, reads that goods' rows
// by index: none of its statements reads the ledger or another growing table through.  The
// goods master, matched on any of its four names, may be read through: it grows with the
// catalogue, not with the books.
TEST_P(LedgerView, OneGoodsLedgerReadsNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  makeEveryKind();
  ASSERT_FALSE(HasFatalFailure());
  for (bool oneWarehouse : {false, true}) {
    SCOPED_TRACE(oneWarehouse ? "one warehouse" : "every warehouse");
    inventory::LedgerSearch s = mayLedger();
    s.keyword = kA;
    s.exact = true;
    if (oneWarehouse) s.warehouse = kMain;
    qsizetype rows = 0;
    // The statements are collected while the list really runs, and the row count comes out through
    // the captured reference.
    const std::set<std::string> statements = testing_support::statementsRunBy([&] { rows = ledgerRows(s).size(); });
    // Makes sure that the search found movements, so the plans examined belong to a ledger that
    // has something to show.
    EXPECT_GT(rows, 3);
    EXPECT_EQ(testing_support::scansOfGrowingTables(statements, {"jxc_goods"}), "");
  }
}

// One customer's balance (the stock screens' receivables) is read from that customer's rows.
TEST_P(LedgerView, OneCustomersBalanceReadsNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  // Here the statement's text is examined without running it, so the test needs no documents in
  // the books.
  const Statement st = inventory::stock::receivableStatement(QStringLiteral("200001"));
  EXPECT_EQ(testing_support::scansOfGrowingTables({st.sql.toStdString()}), "");
}

VERINTO_ENGINES(LedgerView);

}  // namespace ledger_view_tests
