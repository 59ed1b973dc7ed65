/*
 * Runs the goods catalogue's statements and batch changes against a test database and checks the
 * rows they list or leave behind. Tests start from the four goods of addSample, call a catalogue
 * function, then read the result back through codes, price or a direct query on the shared dm()
 * connection. Expected values are worked out from the stock, price, class and disabled flag of
 * these samples, so changing a sample changes many expectations. The suite is parameterised by
 * database engine, so SQL used here has to run on both.
 */
#include <gtest/gtest.h>

#include "catalogfixture.h"
#include "core/loginstate.h"
#include "masterdata/goodscatalogue.h"

namespace {

namespace cat = masterdata::catalogue;
using mdtest::CatalogueTest;

class GoodsCatalogueTest : public CatalogueTest {
 protected:
  // The codes a statement lists, in order.
  static QStringList codes(const Statement& s) {
    // Runs the statement with its own parameters and keeps the row order, so one comparison covers
    // both which goods are listed and how they are sorted.
    Query q(&dm().ADOConn);
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    while (q.next()) out << q.str(QStringLiteral("g_sn"));
    return out;
  }
  // Same result for a report dataset, which is already in memory and is walked by row index
  // instead of a query.
  static QStringList codes(const platform::report::ReportDataset& d) {
    QStringList out;
    for (int r = 0; r < d.rowCount(); ++r) out << d.value(r, QStringLiteral("g_sn"));
    return out;
  }
  // A column name cannot be bound as a parameter, so it is joined into the text, while the code
  // goes through the placeholder.
  static double price(const QString& column, const QString& code) {
    return value(QStringLiteral("select ") + column + QStringLiteral(" from jxc_goods where g_sn=?"), {code}).toDouble();
  }
  // The values after the class code are stock and sale price, then the disabled flag, the second
  // unit's factor and the spec. A_1 carries an underscore, a LIKE wildcard, and BA1 contains an A
  // without the underscore, so an unescaped search for "A_" can be told from a literal one. D1 is
  // the single disabled sample, and its stock of 100 would stand out in any total that wrongly
  // included it.
  void addSample() {
    goods({"A_1", "扳手", "1000", 5, 10});
    goods({"BA1", "锤子", "1000100", 7, 20, false, 0, "大号"});
    goods({"C1", "钳子", "1001", 11, 30, false, 1, "10mm"});
    goods({"D1", "旧扳手", "1000", 100, 5, true});
  }
};

TEST_P(GoodsCatalogueTest, SearchAndClassStatements) {
  addSample();
  struct Case {
    const char* what;
    cat::ListRequest request;
    QStringList expected;
  };
  // Request fields left out of a designated initialiser keep their defaults, so an empty request
  // means no search, no class filter, enabled goods only and order by code. By stock, the
  // descending order is 11, 7, 5. By second unit stock, BA1 has factor 0 and comes first, while C1
  // with 11 / 1 = 11 comes last. The sort field with SQL in it must fall back to the code and
  // never reach the statement.
  const Case cases[] = {
      {"everything enabled, by code", {}, {"A_1", "BA1", "C1"}},
      {"disabled goods and the built-in one only with the box", {.showDisabled = true}, {"00000000", "A_1", "BA1", "C1", "D1"}},
      {"wildcards of the text are themselves", {.search = "A_"}, {"A_1"}},
      {"name", {.search = "扳手"}, {"A_1"}},
      {"spec", {.search = "大号"}, {"BA1"}},
      {"letter case ignored", {.search = "10MM"}, {"C1"}},
      {"a class with its sub-classes", {.classCode = "1000", .byClass = true}, {"A_1", "BA1"}},
      {"a sub-class", {.classCode = "1000100", .byClass = true}, {"BA1"}},
      {"the root", {.byClass = true}, {"A_1", "BA1", "C1"}},
      {"sorted by stock, descending", {.sortField = "g_kc", .descending = true}, {"C1", "BA1", "A_1"}},
      {"sorted by the class name", {.sortField = "gc_name"}, {"C1", "BA1", "A_1"}},
      {"sorted by the second unit's stock (none without a factor)", {.sortField = "fzkc"}, {"BA1", "A_1", "C1"}},
      {"a field not listed sorts by code", {.sortField = "g_sn;drop table jxc_goods"}, {"A_1", "BA1", "C1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(codes(cat::listStatement(c.request)), c.expected);
  }
  // Every listed column sorts on both engines.
  for (const QString& field : cat::sortableFields()) {
    SCOPED_TRACE(field.toStdString());
    // Three rows are the enabled samples; sorting by a column must not drop goods whose value
    // there is empty.
    EXPECT_EQ(codes(cat::listStatement({.sortField = field, .descending = true})).size(), 3);
  }
}

TEST_P(GoodsCatalogueTest, SecondUnitStockAndStockTotal) {
  addSample();
  // E1 has stock 10 and factor 4, which gives the 2.5 expected below.
  goods({"E1", "螺母", "1000", 10, 0, false, 4});
  Query q(&dm().ADOConn);
  const Statement s = cat::listStatement({.search = "E1"});
  q.setSql(s.sql, s.params);
  q.open();
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.num(QStringLiteral("fzkc")), 2.5);
  // Enabled goods only, by text and class; the disabled D1 never counts.
  EXPECT_DOUBLE_EQ(cat::stockTotal({}, {}), 5 + 7 + 11 + 10);
  // The name of D1 contains the search text too; counting it would give 105 instead of 5.
  EXPECT_DOUBLE_EQ(cat::stockTotal(QStringLiteral("扳手"), {}), 5);
  EXPECT_DOUBLE_EQ(cat::stockTotal({}, QStringLiteral("1000")), 5 + 7 + 10);
  // Text and class narrow together: A_1 matches the text but sits in the parent class 1000, so
  // BA1's 7 is all that remains.
  EXPECT_DOUBLE_EQ(cat::stockTotal(QStringLiteral("A"), QStringLiteral("1000100")), 7);
  // No matching goods must come out as 0, although an SQL sum over no rows is null.
  EXPECT_DOUBLE_EQ(cat::stockTotal(QStringLiteral("无此商品"), {}), 0);
}

TEST_P(GoodsCatalogueTest, PriceLevels) {
  addSample();
  // Gives every goods the same known level price, so a later 3 proves that a row was not touched.
  dm().execSql(QStringLiteral("update jxc_goods set g_sj1=3"));
  // Targets and bases are numbered separately: the preset sale price is item 6 among the targets
  // but item 0 among the bases. The two asserts below stop the test if the lists are reordered,
  // since the prices checked after them would then belong to other columns.
  const int sale = 6, level1 = 0, purchase = 7;  // the items of the two combos
  ASSERT_EQ(cat::priceTargetCaptions().at(sale), QStringLiteral("预设售价"));
  ASSERT_EQ(cat::priceBaseCaptions().at(0), QStringLiteral("预设售价"));
  // Ratio 1 from the price itself leaves every price.
  EXPECT_EQ(cat::setPriceLevel(sale, 0, 1, std::nullopt), 5);
  EXPECT_DOUBLE_EQ(price(QStringLiteral("g_sj"), QStringLiteral("BA1")), 20);
  // The current class only: its sub-classes keep their prices.
  EXPECT_EQ(cat::setPriceLevel(level1, 0, 0.9, QStringLiteral("1000")), 2);
  EXPECT_DOUBLE_EQ(price(QStringLiteral("g_sj1"), QStringLiteral("A_1")), 9);
  EXPECT_DOUBLE_EQ(price(QStringLiteral("g_sj1"), QStringLiteral("D1")), 4.5);
  EXPECT_DOUBLE_EQ(price(QStringLiteral("g_sj1"), QStringLiteral("BA1")), 3);
  EXPECT_DOUBLE_EQ(price(QStringLiteral("g_sj1"), QStringLiteral("C1")), 3);
  // Ratio 0 zeroes the target; an unset base counts as 0.
  cat::setPriceLevel(level1, purchase, 0, std::nullopt);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_sj1<>0")), 0);
}

TEST_P(GoodsCatalogueTest, BatchChangesOfTheSelectedGoods) {
  addSample();
  const QList<qint64> ids = {idOf("A_1"), idOf("BA1"), idOf("C1")};
  // The message carries the number of changed goods, and 2.5 is stored as 3.
  EXPECT_EQ(cat::setMinimumStock(ids, 2.5), "成功修改：3  个商品信息。");
  // A whole number on both engines.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_zdkc=3")), 3);
  EXPECT_EQ(cat::setFixedCost(ids, true), "成功设置：3  个商品预设进价作为销售成本价。");
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_gdcbj=1")), 3);
  // Clearing the flag for one of the three goods leaves 2 and switches the message to its
  // cancelling form.
  EXPECT_EQ(cat::setFixedCost({ids[0]}, false), "成功取消：1  个商品预设进价作为销售成本价。");
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_gdcbj=1")), 2);

  // The class changes, the codes stay.
  ASSERT_TRUE(cat::changeClass({ids[0], ids[2]}, QStringLiteral("1000100")));
  EXPECT_EQ(value(QStringLiteral("select gc_sn from jxc_goods where g_sn='C1'")), "1000100");
  // A goods stores both the code and the id of its class, so a class change has to write the two
  // together.
  EXPECT_EQ(value(QStringLiteral("select gc_cid from jxc_goods where g_sn='C1'")),
            value(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn='1000100'")));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_sn in ('A_1','C1')")), 2);
  EXPECT_FALSE(cat::changeClass(ids, QString()));  // the root is no class
  EXPECT_FALSE(cat::changeClass(ids, QStringLiteral("9999")));

  // The blanks, lower case and quote test the clean-up: the stored code must be upper case and
  // start with CZ.
  cat::setShortCode(ids[1], QStringLiteral("  cz'1 "));
  EXPECT_EQ(value(QStringLiteral("select g_jm from jxc_goods where id=?"), {ids[1]}),
            value(QStringLiteral("select g_jm from jxc_goods where id=?"), {ids[1]}).toUpper());
  EXPECT_TRUE(value(QStringLiteral("select g_jm from jxc_goods where id=?"), {ids[1]}).startsWith(QStringLiteral("CZ")));
  cat::setShortCode(ids[1], QString());
  EXPECT_EQ(value(QStringLiteral("select g_jm from jxc_goods where id=?"), {ids[1]}), "");

  // Disabling flips each flag; the built-in goods never changes.
  const qint64 builtIn = idOf(QStringLiteral("00000000"));
  // Read beforehand, because the check needs the value the built-in goods started with, whichever
  // it is.
  const QString builtInFlag = value(QStringLiteral("select g_jy from jxc_goods where g_sn='00000000'"));
  // Three ids go in but the count is 2, as the built-in goods is skipped. A_1 becomes disabled and
  // D1 enabled in the same call.
  EXPECT_EQ(cat::toggleDisabled({ids[0], idOf("D1"), builtIn}), 2);
  EXPECT_EQ(value(QStringLiteral("select g_jy from jxc_goods where g_sn='A_1'")), "1");
  EXPECT_EQ(value(QStringLiteral("select g_jy from jxc_goods where g_sn='D1'")), "0");
  EXPECT_EQ(value(QStringLiteral("select g_jy from jxc_goods where g_sn='00000000'")), builtInFlag);
}

TEST_P(GoodsCatalogueTest, PriceTags) {
  addSample();
  // The company on the tags comes from the global login state, so it has to be set before the
  // dataset is built.
  loginState().companyShortName = QStringLiteral("华安");
  // The selected goods, in the order selected, with the company.
  const platform::report::ReportDataset chosen = cat::priceTagsOf({idOf("C1"), idOf("A_1")});
  EXPECT_EQ(codes(chosen), (QStringList{"C1", "A_1"}));
  EXPECT_EQ(chosen.value(0, QStringLiteral("company")), "华安");
  EXPECT_EQ(chosen.value(0, QStringLiteral("gc_name")), "五金");
  EXPECT_TRUE(cat::priceTagsOf({}).isEmpty());
  // An empty selection has no rows but still its columns.
  EXPECT_FALSE(cat::priceTagsOf({}).columns.isEmpty());
  // A class: that class only, not its sub-classes; a search text ignores the class.
  EXPECT_EQ(codes(cat::priceTagsOfAll({}, QStringLiteral("1000"), false)), QStringList{"A_1"});
  // The last argument adds disabled goods, which brings in D1.
  EXPECT_EQ(codes(cat::priceTagsOfAll({}, QStringLiteral("1000"), true)), (QStringList{"A_1", "D1"}));
  EXPECT_EQ(codes(cat::priceTagsOfAll(QStringLiteral("扳手"), QStringLiteral("1001"), false)), QStringList{"A_1"});
  EXPECT_EQ(codes(cat::priceTagsOfAll({}, {}, false)), (QStringList{"A_1", "BA1", "C1"}));
  // Many selected goods are read in parts.
  QList<qint64> many;
  // The same id repeated must give one tag each time, so neither the splitting nor the lookup may
  // merge duplicates.
  for (int i = 0; i < 1200; ++i) many << idOf("BA1");
  EXPECT_EQ(cat::priceTagsOf(many).rowCount(), 1200);
}

// A TEST_P body runs nothing until its suite is instantiated with parameters, here the database
// engines.
VERINTO_ENGINES(GoodsCatalogueTest);

}  // namespace
