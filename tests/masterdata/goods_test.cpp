/*
 * Adds, checks, pastes, modifies and deletes goods records, then reads the tables back with SQL to
 * see what was stored. The database tests start from a valid entry, change a few fields and pass
 * it to the check or save functions. Checks come back as an ordered list of refusals and
 * questions, and the tests compare that whole list. Several tests force a table to fail in the
 * middle of a save and compare the books before and after. The plain TEST cases cover opener and
 * price rules without the fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "core/documentkinds.h"
#include "core/errors.h"
#include "db/database.h"
#include "masterdata/goods.h"
#include "masterdata/goodsunits.h"
#include "masterdata/pictures.h"
#include "masterfixture.h"
#include "platform/clock.h"
#include "support/books.h"

namespace {

namespace gd = masterdata::goods;
namespace gu = masterdata::goodsunits;
using gd::Check;
using gd::Opener;
using mdtest::MasterDataTest;

class GoodsTest : public MasterDataTest {
 protected:
  // An entry that passes the catalogue checks as it stands, so a test that changes one field sees
  // only the result of that field. Class id 2 and code 1000 must belong to the same class, since
  // both are handed to the save.
  static gd::GoodsEntry entry(const QString& code, const QString& name = QStringLiteral("螺丝")) {
    gd::GoodsEntry e;
    e.classCode = QStringLiteral("1000");
    e.classId = 2;
    e.className = QStringLiteral("默认类别");
    e.code = code;
    e.name = name;
    e.unit = QStringLiteral("个");
    e.warehouseSn = QStringLiteral("100001");
    e.warehouseName = value(QStringLiteral("select ck_name from jxc_ckxx where ck_sn='100001'"));
    return e;
  }
  // EXPECT is used because a googletest ASSERT cannot stand in a function that returns a value.
  // After a refused save the test therefore continues with whatever code came back.
  static QString add(const gd::GoodsEntry& e, Opener opener = Opener::Catalogue) {
    const masterdata::SaveResult r = gd::addGoods(e, opener);
    EXPECT_TRUE(r.saved()) << r.refusal.toStdString();
    return r.code;
  }
  // Marks a refusal with R: and a question with Q:, so one list comparison covers kind, wording
  // and order together.
  static QStringList texts(const QList<Check>& checks) {
    QStringList out;
    for (const Check& c : checks) out << (c.kind == Check::Kind::Refusal ? QStringLiteral("R:") : QStringLiteral("Q:")) + c.text;
    return out;
  }
  static qint64 idOf(const QString& code) {
    return value(QStringLiteral("select id from jxc_goods where g_sn=?"), {code}).toLongLong();
  }
  // Writes a ledger row directly, with quantity 0 so that it moves no stock. Unit 个 and colour 红
  // are fixed, and the rename test counts on them as the previous values.
  static void ledgerRow(const QString& code, const QString& name, const QString& spec = {}) {
    dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gg_name,color_name,ck_sn,gl_sl) "
                                "values ('jh','CJ2305060001','2023-05-06',?,?,'个',?,'红',  '100001',0)"),
                 {code, name, spec});
  }
};

TEST(GoodsOpeners, OpeningQuantityAndScreenKind) {
  const std::tuple<Opener, const char*, bool> cases[] = {
      {Opener::Catalogue, "spxxgl", true}, {Opener::Purchase, "cgjh", false}, {Opener::PurchasePending, "cgjhsh", true},
      {Opener::Sales, "spxs", true},       {Opener::SalesPending, "spxssh", true}};
  // Of these five openers only Purchase hides the opening quantity; its pending counterpart shows
  // it.
  for (const auto& [opener, kind, shown] : cases) {
    EXPECT_EQ(gd::screenKindText(opener), kind);
    EXPECT_EQ(gd::openingQuantityShown(opener), shown) << kind;
  }
}

TEST(GoodsOpeners, DocumentScreensAndPickersByKindAndPage) {
  using Page = docs::DocTarget::Page;
  const std::tuple<const char*, Page, Opener> cases[] = {
      {"CJ", Page::Entry, Opener::Purchase},  {"CJ", Page::Pending, Opener::PurchasePending},
      {"CD", Page::Entry, Opener::Purchase},  {"CD", Page::Pending, Opener::PurchasePending},
      {"XS", Page::Entry, Opener::Sales},     {"XS", Page::Pending, Opener::SalesPending}};
  // The prefix decides between purchase and sales, with CJ and CD giving the same openers, and the
  // page decides between the entry and the pending variant.
  for (const auto& [prefix, page, opener] : cases) {
    docs::DocTarget t;
    t.kind = &docs::kind(prefix);
    t.page = page;
    EXPECT_EQ(gd::openerOf(t), opener) << prefix;
  }
}

TEST(GoodsPrices, FactorMultipliesEveryPrice) {
  gd::Prices p;
  p.purchase = 2;
  p.sale = 3;
  p.levels = {1, 2, 3, 4, 5};
  p.retail = 3.5;
  // With factor 12 the sale price 3 becomes 36 and the retail price 3.5 becomes 42. Checking
  // levels[4], 5 to 60, shows that the multiplication reaches the last of the five levels.
  const gd::Prices t = p.times(12);
  EXPECT_DOUBLE_EQ(t.sale, 36);
  EXPECT_DOUBLE_EQ(t.purchase, 24);
  EXPECT_DOUBLE_EQ(t.levels[4], 60);
  EXPECT_DOUBLE_EQ(t.retail, 42);
}

// Follows one opening of 10 pieces at 2.5 through every table it reaches. Quantity 10 and value 25
// have to agree in the ledger, the stock row and the month summary.
TEST_P(GoodsTest, OpeningStockWritesLedgerRowBatchAndStockRow) {
  gd::GoodsEntry e = entry(QStringLiteral("20000001"));
  e.prices.purchase = 2.5;
  e.openingQty = 10;
  // The straight apostrophe is there on purpose: the ledger note is expected to hold ‘ in its
  // place.
  e.remark = QStringLiteral("期初'备注");
  const QString month = platform::clock::today().toString(QStringLiteral("yyyy-MM"));
  // The summary row of the current month is seeded with 1 and 1, so the test can tell adding from
  // overwriting. The opening makes it 1 + 10 = 11 and 1 + 25 = 26, and deleting the goods must
  // bring both back to 1.
  dm().execSql(QStringLiteral("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values (?,'100001',1,1)"), {month});
  EXPECT_TRUE(texts(gd::addChecks(e, Opener::Catalogue)).isEmpty());
  const QString code = add(e);
  ASSERT_EQ(code, "20000001");
  // The opening is dated 1 January five years before the current year. The expected text is worked
  // out from the same clock as the month, so the test does not depend on the year it runs in.
  const QString year5 = QString::number(platform::clock::today().year() - 5) + QStringLiteral("-01-01");
  EXPECT_EQ(value(QStringLiteral("select gl_kdrq||'|'||ghs_name||'|'||gl_note||'|'||gl_djh||'|'||ck_sn from jxc_goodslist "
                                 "where gl_flag='qc' and g_sn=?"),
                  {code}),
            year5 + QStringLiteral("|期初建账|期初‘备注||100001"));
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select gl_zje from jxc_goodslist where g_sn=?"), {code}), 25);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select gl_kc from jxc_goodslist where g_sn=?"), {code}), 10);
  // The batch row carries the full 10 in gl_sysl and refers to itself, its id2 being equal to its
  // own id.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_rklist where g_sn=? and gl_sysl=10 and id2=id"), {code}), 1);
  for (const auto& [column, want] : {std::pair{"kc_sl", 10.0}, {"kc_cbj", 2.5}, {"kc_zcb", 25.0}, {"kc_zsl", 10.0}})
    EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from jxc_kcsp where g_sn=?"), {code}), want)
        << column;
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {code}), 10);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select js_sl from jxc_kcjs where js_rq=?"), {month}), 11);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select js_zje from jxc_kcjs where js_rq=?"), {month}), 26);
  // Goods 00000000 must have as many stock rows as there are warehouses, and adding another goods
  // may not disturb that.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_kcsp where g_sn='00000000'")),
            rows(QStringLiteral("select count(*) from jxc_ckxx")));
  EXPECT_EQ(testing_support::booksViolations(), QStringList());
  // The new record's starting values.
  EXPECT_EQ(value(QStringLiteral("select dw_name2||'|'||g_jy||'|'||gc_cid||'|'||g_lx||'|'||ghs_sn from jxc_goods where g_sn=?"),
                  {code}),
            "个|0|2|原材料|" + value(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id")));
  // The purchase price 2.5 is also the starting value of these three columns.
  for (const char* column : {"g_scjj", "g_cbj", "g_pjjj"})
    EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from jxc_goods where g_sn=?"), {code}), 2.5);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_zhxs from jxc_goods where g_sn=?"), {code}), 1);
  // Deleted while it has no business, the goods takes its opening back out of the summary.
  EXPECT_EQ(gd::deleteGoods(code), "");
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select js_sl from jxc_kcjs where js_rq=?"), {month}), 1);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select js_zje from jxc_kcjs where js_rq=?"), {month}), 1);
}

TEST_P(GoodsTest, OpeningStockOnlyWhereTheOpenerShowsIt) {
  for (const auto& [opener, posted] : {std::pair{Opener::Purchase, false}, std::pair{Opener::PurchasePending, true}}) {
    // The opener's text serves as the goods code, which gives each pass its own code in the same
    // database.
    gd::GoodsEntry e = entry(gd::screenKindText(opener));
    e.prices.purchase = 1;
    e.openingQty = 5;
    const QString code = add(e, opener);
    // A quantity entered through an opener that hides it is ignored without a refusal. The same 5
    // pieces leave no ledger or stock row through Purchase, but are posted in full through
    // PurchasePending.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn=?"), {code}), posted ? 1 : 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_kcsp where g_sn=?"), {code}), posted ? 1 : 0);
    EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {code}), posted ? 5 : 0);
  }
  EXPECT_EQ(testing_support::booksViolations(), QStringList());
}

// A sales opener needs goods it can sell, so a zero opening is refused when cs_kc is 0 and becomes
// a question when it is 1. The Sales opener asks for this only with cs_cs032 at 1, while
// SalesPending already does so at 0.
TEST_P(GoodsTest, SalesOpenersCheckTheStock) {
  const QString kZero = QStringLiteral("R:期初库存数量必须大于零！");
  const QString kNegative = QStringLiteral("Q:库存为零，销售后将产生负库存，继续销售吗?");
  const QString kPrices = QStringLiteral("Q:预设进价、预设售价应该大于零，确认保存吗？");
  const QString kOpeningPrice = QStringLiteral("Q:建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n点击“是”保存数据，点击“否”修改预设进价。");
  struct Case {
    Opener opener;
    const char* fifo;  // cs_cs032
    int negativeAllowed;
    double qty, price;
    QStringList expected;
  };
  // Quantity 3 at price 0 passes the stock check but raises both price questions. Quantity 0 at
  // price 0, with negative stock allowed, raises the stock question and the general price
  // question; the opening price question is missing because nothing is opened.
  const Case cases[] = {
      {Opener::SalesPending, "0", 0, 0, 1, {kZero}},
      {Opener::SalesPending, "0", 1, 0, 1, {kNegative}},
      {Opener::SalesPending, "0", 1, 0, 0, {kNegative, kPrices}},
      {Opener::SalesPending, "0", 0, 3, 1, {}},
      {Opener::SalesPending, "0", 0, 3, 0, {kPrices, kOpeningPrice}},
      {Opener::Sales, "0", 0, 0, 1, {}},  // moving average: no stock check
      {Opener::Sales, "1", 0, 0, 1, {kZero}},
      {Opener::Sales, "1", 0, 2, 1, {}},
      {Opener::Catalogue, "1", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gd::screenKindText(c.opener).toStdString() + " fifo " + c.fifo);
    // Both settings are written on every pass, since a value left by the previous case would
    // otherwise carry over.
    testing_support::setSetting(QStringLiteral("cs_cs032"), QString::fromLatin1(c.fifo));
    testing_support::setSetting(QStringLiteral("cs_kc"), c.negativeAllowed);
    gd::GoodsEntry e = entry(QStringLiteral("S1"));
    e.openingQty = c.qty;
    // Purchase and sale price move together, so these cases do not show which of the two triggers
    // the price question. Nothing is saved in the loop, which is why code S1 can be used again.
    e.prices.purchase = e.prices.sale = c.price;
    EXPECT_EQ(texts(gd::addChecks(e, c.opener)), c.expected);
  }
}

TEST_P(GoodsTest, ChecksComeInTheirOrder) {
  // G1 is the twin for the duplicate cases: they collide with its code, its name 垫片 or the barcode
  // set below.
  add(entry(QStringLiteral("G1"), QStringLiteral("垫片")));
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='690001' where g_sn='G1'"));
  struct Case {
    std::function<void(gd::GoodsEntry&)> change;
    QStringList expected;
  };
  const QString kOpeningPrice =
      QStringLiteral("Q:建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n点击“是”保存数据，点击“否”修改预设进价。");
  // Each case changes a fresh entry, and its list is the complete expected result, so an
  // additional question would fail it too. A single space counts as empty, and " G1 " is found as
  // G1, so padding does not get round the duplicate check. The kNew items count as no valid
  // choice.
  const Case cases[] = {
      {[](gd::GoodsEntry& e) { e.className = QStringLiteral(" "); }, {"R:类别名称必须填写！"}},
      {[](gd::GoodsEntry& e) { e.code = QStringLiteral(" "); }, {"R:商品编号必须填写！"}},
      {[](gd::GoodsEntry& e) { e.name.clear(); }, {"R:商品名称必须填写！"}},
      {[](gd::GoodsEntry& e) { e.unit = gd::kNewUnitItem; }, {"R:商品单位必须填写！"}},
      {[](gd::GoodsEntry& e) { e.spec = gd::kNewSpecItem; }, {"R:商品规格型号错误，请重新填写！"}},
      {[](gd::GoodsEntry& e) { e.colour = gd::kNewColourItem; }, {"R:商品颜色错误，请重新填写！"}},
      {[](gd::GoodsEntry& e) { e.code = QStringLiteral(" G1 "); }, {"R:商品编号已经存在，请重新输入！"}},
      {[](gd::GoodsEntry& e) { e.barcode = QStringLiteral("690001"); }, {"Q:商品条码已经存在，确认输入吗？"}},
      {[](gd::GoodsEntry& e) { e.name = QStringLiteral("垫片"); }, {}},  // no question unless asked for
      {[](gd::GoodsEntry& e) {
         e.name = QStringLiteral("垫片");
         e.nameWarning = true;
       },
       {"Q:商品名称已经存在，确认输入吗？"}},
      {[](gd::GoodsEntry& e) { e.openingQty = 1; }, {kOpeningPrice}},
      // A negative price becomes the opening's cost: refused as 期初建账 refuses it.
      {[](gd::GoodsEntry& e) {
         e.openingQty = 4;
         e.prices.purchase = -3;
       },
       {"R:成本价不能为负数！"}},
      {[](gd::GoodsEntry& e) { e.prices.purchase = -3; }, {}},  // no opening: a price as typed
  };
  for (const Case& c : cases) {
    gd::GoodsEntry e = entry(QStringLiteral("G2"));
    c.change(e);
    const QStringList got = texts(gd::addChecks(e, Opener::Catalogue));
    EXPECT_EQ(got, c.expected);
    // value(0) yields an empty string for an empty list, where an index would be out of range. For
    // a refusal the save is tried as well: addGoods must refuse by itself with the same text,
    // which mid(2) frees from its R: mark.
    if (c.expected.value(0).startsWith(QLatin1String("R:"))) {
      EXPECT_EQ(gd::addGoods(e, Opener::Catalogue).refusal, c.expected[0].mid(2));
    }
  }
  // A check also names the field to return to, here g_jj for the opening without a price. The
  // entry is built in a lambda because only this one line needs it.
  EXPECT_EQ(gd::addChecks([&] { auto e = entry(QStringLiteral("G2")); e.openingQty = 1; return e; }(), Opener::Catalogue)[0].focus,
            "g_jj");
  // Leaving out 00000000, G1 is the only goods, so none of the refused saves left a row behind.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_sn<>'00000000'")), 1);
}

TEST_P(GoodsTest, StagedUnitsAndBarcodesThatRepeatAreDropped) {
  // These rows occupy a barcode in four different places: 111 as the main barcode of a goods, 222
  // as an additional one, 333 on a unit, and 444 on a unit another operator has staged.
  add(entry(QStringLiteral("OLD")));
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='111' where g_sn='OLD'"));
  dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('OLD','222','')"));
  dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('OLD','箱','333',10)"));
  dm().execSql(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','件','444',5,'别人')"));
  // The rows are staged while the base unit is 盒, so 个 can be staged as a further unit. It becomes
  // a repeat only when the entry is saved with 个 as its base unit.
  const gu::Context staged{gu::Mode::StagedAdd, 0, {}, QStringLiteral("盒"), QStringLiteral("999")};
  struct Barcode {
    const char* barcode;
    bool kept;
  };
  // Staging accepts all seven, so the repeats have to be dropped when the goods is saved. 999 goes
  // because the entry uses it as its main barcode; 555 and 556 have no twin and stay.
  const Barcode barcodes[] = {{"111", false}, {"222", false}, {"333", false}, {"444", false},
                              {"999", false}, {"555", true},  {"556", true}};
  for (const Barcode& b : barcodes)
    ASSERT_TRUE(gu::saveBarcode(staged, {0, QString::fromLatin1(b.barcode), QStringLiteral("注")}).saved()) << b.barcode;
  struct Unit {
    const char* unit;
    const char* barcode;
    double factor;
    bool kept;
  };
  // 打 and 袋 are dropped for their barcodes although their names are new. An empty barcode is no
  // repeat, so 包 stays, and 捆 shows that a factor below 1 is accepted.
  const Unit units[] = {{"打", "111", 12, false}, {"袋", "222", 6, false}, {"捆", "777", 0.5, true},
                        {"个", "", 2, false},  // the base unit, changed to after staging, without a barcode
                        {"包", "", 3, true}};
  for (const Unit& u : units) {
    gu::UnitRow r{0, QString::fromUtf8(u.unit), u.factor, QString::fromLatin1(u.barcode), {}};
    r.prices.sale = 3 * u.factor;
    ASSERT_TRUE(gu::saveUnit(staged, r).saved()) << u.unit;
  }
  gd::GoodsEntry e = entry(QStringLiteral("NEW"));
  e.barcode = QStringLiteral("999");
  add(e);
  for (const Barcode& b : barcodes)
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodstm where g_sn='NEW' and g_sptm=?"), {QString::fromLatin1(b.barcode)}),
              b.kept ? 1 : 0)
        << b.barcode;
  for (const Unit& u : units)
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='NEW' and dw_name=?"), {QString::fromUtf8(u.unit)}),
              u.kept ? 1 : 0)
        << u.unit;
  // The second unit is the first kept unit by id, and the staging rows are gone.
  EXPECT_EQ(value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='NEW'")), "捆");
  // The factor has to come from 捆 as well; 12 or 6 would mean that a dropped unit had been used.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_zhxs from jxc_goods where g_sn='NEW'")), 0.5);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdwtmp where a_name=?"), {loginState().operatorName}), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodstmp where a_name=?"), {loginState().operatorName}), 0);
  // Staging is cleared by operator name, so another operator's unfinished work must survive this
  // save.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdwtmp where a_name='别人'")), 1);
}

TEST_P(GoodsTest, PasteTakesTheDescriptiveFieldsAndANewCode) {
  gd::GoodsEntry e = entry(QStringLiteral("2001"), QStringLiteral("扳手"));
  e.spec = QStringLiteral("10mm");
  e.colour = QStringLiteral("红色");
  e.type = QStringLiteral("成品");
  e.shelf = QStringLiteral("默认库位");
  e.minStock = 4;
  e.prices.purchase = 5;
  e.prices.sale = 8;
  e.prices.levels = {1, 1, 1, 1, 1};
  e.barcode = QStringLiteral("690");
  e.maker = QStringLiteral("厂");
  e.remark = QStringLiteral("注");
  e.gift = true;
  add(e);
  // The source is read by its id and comes back as an entry that is not yet stored. The result is
  // optional and has to be tested before it is used.
  const std::optional<gd::GoodsEntry> p = gd::pasteEntry(idOf(QStringLiteral("2001")));
  ASSERT_TRUE(p);
  // The copy gets the number after its source, 2001 + 1, because a code can belong to one goods
  // only.
  EXPECT_EQ(p->code, "2002");
  EXPECT_EQ(p->className, "默认类别");
  EXPECT_EQ(p->classCode, "1000");
  for (const auto& [got, want] : {std::pair{p->name, e.name}, {p->spec, e.spec}, {p->colour, e.colour}, {p->type, e.type},
                                  {p->shelf, e.shelf}, {p->maker, e.maker}, {p->remark, e.remark}, {p->unit, e.unit}})
    EXPECT_EQ(got, want);
  EXPECT_EQ(p->minStock, 4);
  EXPECT_DOUBLE_EQ(p->prices.purchase, 5);
  EXPECT_DOUBLE_EQ(p->prices.sale, 8);
  // The source had barcode 690, five level prices of 1 and the gift mark. Empty, 0 and false here
  // show that these three are left out of the copy.
  EXPECT_TRUE(p->barcode.isEmpty());
  EXPECT_DOUBLE_EQ(p->prices.levels[0], 0);
  EXPECT_FALSE(p->gift);
}

TEST_P(GoodsTest, AFailureAfterTheGoodsRowLeavesNothing) {
  gd::GoodsEntry e = entry(QStringLiteral("F1"));
  e.prices.purchase = 2;
  e.openingQty = 3;
  // A staged barcode is included because saving moves it to the real table. After the failure it
  // has to be in staging again, or the operator would lose it.
  ASSERT_TRUE(gu::saveBarcode({gu::Mode::StagedAdd, 0, {}, {}, {}}, {0, QStringLiteral("8801"), {}}).saved());
  const QString before = testing_support::booksSnapshot();
  // The opening of 3 pieces is what makes the save write to this batch table. Without a quantity
  // the injected failure would not be reached and no exception would come.
  testing_support::injectTableFailure(QStringLiteral("jxc_rklist"));
  EXPECT_THROW(gd::addGoods(e, Opener::Catalogue), SqlError);
  testing_support::removeTableFailure(QStringLiteral("jxc_rklist"));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_sn='F1'")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodstm")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodstmp")), 1);  // still staged
  EXPECT_EQ(testing_support::booksSnapshot(), before);
  // Depth 0 shows that the exception also closed the transaction; an open one would swallow later
  // work on this connection.
  EXPECT_EQ(dm().ADOConn.transactionDepth(), 0);
}

TEST_P(GoodsTest, AutomaticCodesFollowTheSetting) {
  // An empty setting counts as on, so automatic codes are the default. Both 0 and False switch
  // them off.
  for (const auto& [setting, on] : {std::pair{"", true}, std::pair{"1", true}, std::pair{"0", false}, std::pair{"False", false}}) {
    // The value is changed in the login state held in memory, not in the settings table.
    loginState().systemSettings[QStringLiteral("cs_spbh")] = QString::fromLatin1(setting);
    EXPECT_EQ(gd::automaticCode(2).has_value(), on) << setting;
  }
  // The next code of a class follows the last one stored under its id.
  const QString first = gd::nextCodeOfClass(2);
  add(entry(first));
  // The codes are compared as numbers: once the first suggestion is stored, the next must be
  // exactly one higher.
  EXPECT_EQ(gd::nextCodeOfClass(2).toLongLong(), first.toLongLong() + 1);
}

TEST_P(GoodsTest, AFailedModifyChangesNothing) {
  add(entry(QStringLiteral("T1"), QStringLiteral("旧名")));
  // A further unit and a ledger row give the modification dependent data, so a half-finished
  // change could show outside the goods row too.
  ASSERT_TRUE(gu::saveUnit({gu::Mode::RealAdd, 0, QStringLiteral("T1"), QStringLiteral("个"), {}},
                           {0, QStringLiteral("箱"), 6, {}, {}})
                  .saved());
  ledgerRow(QStringLiteral("T1"), QStringLiteral("旧名"));
  gd::GoodsEntry e = gd::goodsByCode(QStringLiteral("T1"))->entry;
  e.name = QStringLiteral("新名");
  e.unit = QStringLiteral("盒");
  const QString before = testing_support::booksSnapshot();
  // A new name and a new unit both have to be carried into the ledger, so a failure of this table
  // strikes within the save.
  testing_support::injectTableFailure(QStringLiteral("jxc_goodslist"));
  EXPECT_THROW(gd::modifyGoods(idOf(QStringLiteral("T1")), e), SqlError);
  testing_support::removeTableFailure(QStringLiteral("jxc_goodslist"));
  EXPECT_EQ(value(QStringLiteral("select g_name from jxc_goods where g_sn='T1'")), "旧名");
  EXPECT_EQ(value(QStringLiteral("select dw_name from jxc_goods where g_sn='T1'")), "个");
  // The log entry belongs to the same transaction: a change that was rolled back may not be
  // reported as done.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_log where log_note like '修改商品%'")), 0);
  EXPECT_EQ(testing_support::booksSnapshot(), before);
}

TEST_P(GoodsTest, TheCodeIsUniqueEvenPastTheCheck) {
  add(entry(QStringLiteral("U1")));
  // A second operator's row of the same code, stored past the dialog's check, is refused by the database.
  EXPECT_THROW(testing_support::addGoods(QStringLiteral("U1"), QStringLiteral("另一个")), SqlError);
}

TEST_P(GoodsTest, RenameTouchesOnlyThisGoodsLedgerRows) {
  add(entry(QStringLiteral("A1"), QStringLiteral("A")));
  // Both goods are called A, so an update that matched ledger rows by name alone would also rename
  // the row of A2.
  add(entry(QStringLiteral("A2"), QStringLiteral("A")));
  ledgerRow(QStringLiteral("A1"), QStringLiteral("A"), QStringLiteral("旧"));
  // This row already carries an older name than the one being replaced. The rename matches code
  // and previous name together, so it has to stay as it is.
  ledgerRow(QStringLiteral("A1"), QStringLiteral("更早的名称"), QStringLiteral("更旧"));
  ledgerRow(QStringLiteral("A2"), QStringLiteral("A"), QStringLiteral("旧"));
  gd::GoodsEntry e = gd::goodsByCode(QStringLiteral("A1"))->entry;
  e.name = QStringLiteral("B");
  ASSERT_TRUE(gd::modifyGoods(idOf(QStringLiteral("A1")), e).saved());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A1' and g_name='B'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A1' and g_name='更早的名称'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A2' and g_name='A'")), 1);
  // The spec is rewritten on every row of the goods, whatever it held.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A1' and gg_name='旧'")), 1);
  // The first save left the spec unchanged, so the ledger still held 旧 and 更旧. Now both rows of A1
  // take the new one, stored with ‘ for the apostrophe.
  e.spec = QStringLiteral("新'规格");
  ASSERT_TRUE(gd::modifyGoods(idOf(QStringLiteral("A1")), e).saved());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A1' and gg_name=?"), {QStringLiteral("新‘规格")}), 2);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A2' and gg_name='旧'")), 1);
  // The unit and colour follow where they held the previous value.
  e.unit = QStringLiteral("盒");
  e.colour = QStringLiteral("蓝");
  // The entry was read before the goods had a colour, so the stored row is set to 红 here. The
  // ledger rows follow only if the previous value is taken from the database at the time of
  // saving.
  dm().execSql(QStringLiteral("update jxc_goods set color_name='红' where g_sn='A1'"));
  ASSERT_TRUE(gd::modifyGoods(idOf(QStringLiteral("A1")), e).saved());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A1' and dw_name='盒' and color_name='蓝'")), 2);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='A2' and dw_name='个' and color_name='红'")), 1);
  // The old spec is quoted as stored, with ‘, and the new one as typed, with the straight
  // apostrophe. The changed unit and colour do not appear in the text.
  EXPECT_EQ(value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
            QStringLiteral("修改商品，原商品信息，编号：A1，名称：B，规格型号：新‘规格"
                           "。新商品信息，编号：A1，名称：B，规格型号：新'规格。"));
}

TEST_P(GoodsTest, CodeChangeCarriesUnitsBarcodesAndPicture) {
  add(entry(QStringLiteral("C1")));
  // RealAdd writes to the unit and barcode tables at once under code C1, unlike the staged mode,
  // so these rows must follow when the code changes.
  const gu::Context real{gu::Mode::RealAdd, 0, QStringLiteral("C1"), QStringLiteral("个"), {}};
  ASSERT_TRUE(gu::saveUnit(real, {0, QStringLiteral("箱"), 12, QStringLiteral("77"), {}}).saved());
  ASSERT_TRUE(gu::saveBarcode(real, {0, QStringLiteral("78"), {}}).saved());
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_FALSE(masterdata::pictures::saveFrame(image, QStringLiteral("C1")).isEmpty());
  gd::GoodsEntry e = gd::goodsByCode(QStringLiteral("C1"))->entry;
  // Units, barcodes and a picture do not lock the code, so the change below is permitted.
  EXPECT_FALSE(gd::codeLocked(QStringLiteral("C1")));
  e.code = QStringLiteral("C9");
  ASSERT_TRUE(gd::modifyGoods(idOf(QStringLiteral("C1")), e).saved());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='C9'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodstm where g_sn='C9'")), 1);
  EXPECT_EQ(value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='C9'")), "箱");
  EXPECT_TRUE(QFile::exists(masterdata::pictures::picturePath(QStringLiteral("C9"))));
  // The picture is moved and not copied; a file left under C1 would show up for a goods that later
  // received that code.
  EXPECT_FALSE(QFile::exists(masterdata::pictures::picturePath(QStringLiteral("C1"))));
}

TEST_P(GoodsTest, CodeIsLockedByAReceiptLineOrAStockRow) {
  for (const char* table : {"jxc_jhsp", "jxc_kcsp"}) {
    SCOPED_TRACE(table);
    // Each table gets its own goods, so the second pass starts from an unlocked code.
    const QString code = QStringLiteral("L_") + QLatin1String(table);
    add(entry(code));
    EXPECT_FALSE(gd::codeLocked(code));
    // Only the code is filled in, so the lock depends on the row being there and not on a quantity
    // or document.
    dm().execSql(QStringLiteral("insert into ") + QLatin1String(table) + QStringLiteral(" (g_sn) values (?)"), {code});
    EXPECT_TRUE(gd::codeLocked(code));
    gd::GoodsEntry e = gd::goodsByCode(code)->entry;
    e.code = code + QStringLiteral("X");
    // The save tests the lock itself, so a caller that did not ask codeLocked first is still
    // refused.
    EXPECT_EQ(gd::modifyGoods(idOf(code), e).refusal, "该商品已发生业务，商品编号不能修改！");
  }
}

TEST_P(GoodsTest, ModifyChecksAndClassCommission) {
  add(entry(QStringLiteral("M1"), QStringLiteral("甲")));
  add(entry(QStringLiteral("M2"), QStringLiteral("乙")));
  add(entry(QStringLiteral("M3"), QStringLiteral("丙")));
  // Code 1000100 begins with 1000, so a commission spread by prefix would wrongly reach M3. Its
  // barcode 5 is the twin for the barcode question.
  dm().execSql(QStringLiteral("update jxc_goods set gc_sn='1000100', g_sptm='5' where g_sn='M3'"));
  gd::GoodsEntry e = gd::goodsByCode(QStringLiteral("M1"))->entry;
  const qint64 id = idOf(QStringLiteral("M1"));
  EXPECT_TRUE(texts(gd::modifyChecks(e, id)).isEmpty());  // its own code and name are no twins
  e.code = QStringLiteral("M2");
  EXPECT_EQ(texts(gd::modifyChecks(e, id)), QStringList{"R:商品编号已存在！"});
  e.code = QStringLiteral("M1");
  e.barcode = QStringLiteral("5");
  e.name = QStringLiteral("乙");
  // A name that exists already is questioned only with this flag set, as when adding, though the
  // wording here asks about modifying.
  e.nameWarning = true;
  EXPECT_EQ(texts(gd::modifyChecks(e, id)),
            (QStringList{"Q:商品条码已经存在，确认输入吗？", "Q:商品名称已经存在，确认修改吗？"}));
  e.commissionKind = 2;
  e.commission = 5;
  e.sameCommissionForClass = true;
  // The save succeeds although both questions still apply: only refusals stop it, and asking the
  // user is left to the caller.
  ASSERT_TRUE(gd::modifyGoods(id, e).saved());
  // M1 and M2 share class 1000, which makes two rows. The commission is rounded so that a
  // floating-point remainder cannot spoil the comparison.
  EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_goods where g_tclb=2 and round(g_tc,2)=5")), "2");
  EXPECT_EQ(value(QStringLiteral("select g_tclb from jxc_goods where g_sn='M3'")), "0");  // a sub-class is not included
}

// The TEST_P cases receive their engine here; without an instantiation none of them would run.
VERINTO_ENGINES(GoodsTest);

}  // namespace
