// The plan query's statements on both engines: the material needs of the checked plans
// against each material's total stock (the shortage rule), the delivered lines, the period on
// the delivery date, the material lines with the stock of their own warehouse, the key kinds
// of the needs, and plans whose department or handler row is gone.
#include <gtest/gtest.h>

#include "core/docactions.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "production/planquery.h"
#include "production/plans.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;

namespace planquery_test {

const QString kBike = QStringLiteral("51000001");
const QString kCart = QStringLiteral("51000002");
const QString kSteel = QStringLiteral("52000001");
const QString kPaint = QStringLiteral("52000002");
const QString kMain = QStringLiteral("100001");
const QString kSide = QStringLiteral("100002");

class PlanQueries : public testing_support::FixedClockTest<BooksTest> {
 public:
  PlanQueries() : FixedClockTest(QDateTime(QDate(2023, 5, 8), QTime(9, 30))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped()) return;
    addGoods(kBike, QStringLiteral("自行车"), 0, 0);
    addGoods(kCart, QStringLiteral("手推车"), 0, 0);
    addGoods(kSteel, QStringLiteral("钢管"), 3, 4);
    addGoods(kPaint, QStringLiteral("油漆"), 8, 10);
    dm().execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values ('金属件',2,3,'1001','JSJ',3)");
    dm().execSql("update jxc_goods set gc_sn='1001' where g_sn=?", {kSteel});
    dm().execSql("update jxc_goods set gc_sn='1000' where g_sn=?", {kPaint});
    // A bike takes 2 steel from the side warehouse; a cart 1 steel from the main one and 1 paint.
    addBillLine(kBike, kSteel, kSide, 2);
    addBillLine(kCart, kSteel, kMain, 1);
    addBillLine(kCart, kPaint, kMain, 1);
    // Steel: 5 in the side warehouse and 2 in the main one (7 in all); paint 10 in the main one.
    setStock(kSteel, kSide, 5);
    setStock(kSteel, kMain, 2);
    setStock(kPaint, kMain, 10);
  }

  static void addBillLine(const QString& product, const QString& material, const QString& warehouse, double qty) {
    dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_note,pl_wh,pl_flag) values (?,?,?,?,'','','1')",
                 {product, material, warehouse, qty});
  }
  // The stock row of a goods in a warehouse and the goods' total over its rows.
  static void setStock(const QString& goods, const QString& warehouse, double qty) {
    dm().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {goods, warehouse});
    dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values (?,?,?,?,1,?,0)",
                 {goods, warehouse, qty, qty, qty});
    dm().execSql("update jxc_goods set g_kc=(select sum(kc_sl) from jxc_kcsp where g_sn=?) where g_sn=?", {goods, goods});
  }
  QString op() const { return loginState().operatorName; }
  // A checked plan of the products, dated `day` and delivered on `delivery`.
  QString checkedPlan(const QString& orderNo, const std::vector<std::pair<QString, double>>& products,
                      const QString& day = QStringLiteral("2023-05-08"),
                      const QString& delivery = QStringLiteral("2023-05-18"), const QString& department = kSide) {
    documents::DraftLines d{production::planKind(), op(), day};
    for (const auto& [product, qty] : products)
      EXPECT_EQ(production::writePlanLine({.mode = production::PlanLineMode::Collect, .number = d.number()}, product,
                                          qty, op()),
                QString());
    production::copyStagedPlanProducts(&d, {}, op());
    const production::PlanEntry e{.department = department, .departmentText = {}, .orderNo = orderNo,
                                  .handler = QStringLiteral("100001"), .handlerText = {}, .deliveryDate = delivery,
                                  .note = {}};
    const production::PlanSaveResult r = production::runPlanSave(d, e);
    EXPECT_TRUE(r.saved) << r.refusal.toStdString();
    EXPECT_TRUE(production::checkPlan(r.number).posted());
    return r.number;
  }
  static books::Rows rows(const Statement& st) { return books::select(st.sql, st.params); }
  static production::PlanQuery thisMonth() { return {.from = QDate(2023, 5, 1), .to = QDate(2023, 5, 31)}; }
  static production::MaterialQuery needsOfMonth() { return {.from = QDate(2023, 5, 1), .to = QDate(2023, 5, 31)}; }
  static int rowOf(const books::Rows& r, const QString& column, const QString& value) {
    for (int i = 0; i < r.size(); ++i)
      if (r.str(i, column) == value) return i;
    return -1;
  }
};

TEST_P(PlanQueries, NeedsOfTwoPlansSharingAMaterialAreShortAgainstItsTotalStock) {
  checkedPlan(QStringLiteral("DD-1"), {{kBike, 3}});  // 6 steel
  const books::Rows one = rows(production::materialNeeds(needsOfMonth()));
  const int steelAlone = rowOf(one, "pl_gsn", kSteel);
  ASSERT_GE(steelAlone, 0);
  EXPECT_FALSE(production::materialShort(one.num(steelAlone, "wjsl"), one.num(steelAlone, "g_kc")));
  production::MaterialQuery shortOnly = needsOfMonth();
  shortOnly.shortOnly = true;
  EXPECT_EQ(rows(production::materialNeeds(shortOnly)).size(), 0);  // 6 needed, 7 in stock

  checkedPlan(QStringLiteral("DD-2"), {{kCart, 2}});  // 2 steel and 2 paint more
  const books::Rows all = rows(production::materialNeeds(needsOfMonth()));
  ASSERT_EQ(all.size(), 2);
  const int steel = rowOf(all, "pl_gsn", kSteel);
  const int paint = rowOf(all, "pl_gsn", kPaint);
  ASSERT_GE(steel, 0);
  ASSERT_GE(paint, 0);
  EXPECT_NEAR(all.num(steel, "zsl"), 8, 1e-8);
  EXPECT_NEAR(all.num(steel, "wjsl"), 8, 1e-8);
  EXPECT_NEAR(all.num(steel, "jhsl"), 0, 1e-8);
  EXPECT_NEAR(all.num(steel, "plsl"), 3, 1e-8);  // 2 per bike + 1 per cart
  EXPECT_NEAR(all.num(steel, "zcb"), 8 * 4, 1e-8);  // at the average cost
  EXPECT_NEAR(all.num(steel, "g_kc"), 7, 1e-8);      // both warehouses
  EXPECT_EQ(all.str(steel, "gc_name"), QStringLiteral("金属件"));
  EXPECT_TRUE(production::materialShort(all.num(steel, "wjsl"), all.num(steel, "g_kc")));
  EXPECT_FALSE(production::materialShort(all.num(paint, "wjsl"), all.num(paint, "g_kc")));

  const books::Rows shortRows = rows(production::materialNeeds(shortOnly));
  ASSERT_EQ(shortRows.size(), 1);
  EXPECT_EQ(shortRows.str(0, "pl_gsn"), kSteel);

  // A need equal to the stock is not short; a need of nothing is never listed as short.
  setStock(kSteel, kMain, 3);
  EXPECT_EQ(rows(production::materialNeeds(shortOnly)).size(), 0);
  EXPECT_FALSE(production::materialShort(8, 8));
  EXPECT_TRUE(production::materialShort(0, -1));  // red, but not kept by the shortage filter
  EXPECT_TRUE(production::materialShort(0.30000001, 0.3));
  setStock(kPaint, kMain, -1);
  dm().execSql("update jxc_planpl set pl_jgzsl=pl_zsl where pl_gsn=?", {kPaint});
  EXPECT_EQ(rows(production::materialNeeds(shortOnly)).size(), 0);
}

TEST_P(PlanQueries, NeedsKeyKindsAndTheLineList) {
  const QString a = checkedPlan(QStringLiteral("HT001"), {{kBike, 3}});
  const QString b = checkedPlan(QStringLiteral("HT002"), {{kCart, 2}});
  struct Case {
    const char* what;
    production::MaterialKey kind;
    QString key;
    double steelNeed;  // -1: steel not listed
    int needs, lines;
  };
  const Case cases[] = {
      {"no key", production::MaterialKey::PlanOrMaterial, {}, 8, 2, 3},
      {"plan number", production::MaterialKey::PlanOrMaterial, a, 6, 1, 1},
      {"order number", production::MaterialKey::PlanOrMaterial, QStringLiteral("HT002"), 2, 2, 2},
      {"the plan's product", production::MaterialKey::PlanOrMaterial, QStringLiteral("手推"), 2, 2, 0},
      {"material class name", production::MaterialKey::MaterialClass, QStringLiteral("金属"), 8, 1, 2},
      {"material class code", production::MaterialKey::MaterialClass, QStringLiteral("1000"), -1, 1, 3},
      {"a wildcard is a character", production::MaterialKey::PlanOrMaterial, QStringLiteral("HT_02"), -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    production::MaterialQuery q = needsOfMonth();
    q.keyKind = c.kind;
    q.key = c.key;
    const books::Rows needs = rows(production::materialNeeds(q));
    EXPECT_EQ(needs.size(), c.needs);
    const int steel = rowOf(needs, "pl_gsn", kSteel);
    if (c.steelNeed < 0) {
      EXPECT_EQ(steel, -1);
    } else {
      ASSERT_GE(steel, 0);
      EXPECT_NEAR(needs.num(steel, "wjsl"), c.steelNeed, 1e-8);
    }
    // The line list matches the material (code, name, initials, class), whatever the kind.
    EXPECT_EQ(rows(production::materialLines(q)).size(), c.lines);
  }
  const books::Rows lines = rows(production::materialLines(needsOfMonth()));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.str(0, "gl_djh"), b);  // newest number first
  EXPECT_EQ(lines.str(0, "gname"), QStringLiteral("手推车"));
  EXPECT_EQ(lines.str(0, "de_name"), QStringLiteral("生产部"));
  EXPECT_EQ(lines.str(0, "jg_ddh"), QStringLiteral("HT002"));
  EXPECT_NEAR(lines.num(2, "wjsl"), 6, 1e-8);
  EXPECT_EQ(lines.str(2, "g_name"), QStringLiteral("钢管"));
  EXPECT_EQ(lines.str(2, "ck_name"), text("select ck_name from jxc_ckxx where ck_sn=?", {kSide}));

  // A department filters both lists by its code.
  production::MaterialQuery other = needsOfMonth();
  other.department = QStringLiteral("100003");
  EXPECT_EQ(rows(production::materialNeeds(other)).size(), 0);
  EXPECT_EQ(rows(production::materialLines(other)).size(), 0);
  other.department = kSide;
  EXPECT_EQ(rows(production::materialLines(other)).size(), 3);
}

TEST_P(PlanQueries, DeliveredLinesAndProducts) {
  const QString a = checkedPlan(QStringLiteral("DD-1"), {{kBike, 3}, {kCart, 1}});
  checkedPlan(QStringLiteral("DD-2"), {{kBike, 2}});
  // The bike line of the first plan is processed in full.
  dm().execSql("update jxc_planlb set jg_scsl=jg_sl where gl_djh=? and g_sn=?", {a, kBike});

  production::PlanQuery open = thisMonth();
  const books::Rows openLines = rows(production::planLines(open));
  ASSERT_EQ(openLines.size(), 2);
  EXPECT_EQ(rowOf(openLines, "gl_djh", a), 1);  // newest number first
  EXPECT_EQ(openLines.str(1, "g_sn"), kCart);
  EXPECT_NEAR(openLines.num(0, "sysl"), 2, 1e-8);
  EXPECT_EQ(openLines.str(0, "de_name"), QStringLiteral("生产部"));
  production::PlanQuery delivered = open;
  delivered.delivered = true;
  const books::Rows doneLines = rows(production::planLines(delivered));
  ASSERT_EQ(doneLines.size(), 1);
  EXPECT_EQ(doneLines.str(0, "gl_djh"), a);
  EXPECT_EQ(doneLines.str(0, "g_sn"), kBike);
  EXPECT_NEAR(doneLines.num(0, "sysl"), 0, 1e-8);

  // Per product: bikes 5 planned, 3 processed; carts 1, none.
  const books::Rows summary = rows(production::planProductSummary(open));
  ASSERT_EQ(summary.size(), 2);
  EXPECT_EQ(summary.str(0, "g_sn"), kBike);
  EXPECT_NEAR(summary.num(0, "jgsl"), 5, 1e-8);
  EXPECT_NEAR(summary.num(0, "jhsl"), 3, 1e-8);
  EXPECT_NEAR(summary.num(0, "wjsl"), 2, 1e-8);
  EXPECT_EQ(rows(production::planProductSummary(delivered)).size(), 0);
  dm().execSql("update jxc_planlb set jg_scsl=jg_sl where g_sn=?", {kBike});
  const books::Rows doneSummary = rows(production::planProductSummary(delivered));
  ASSERT_EQ(doneSummary.size(), 1);
  EXPECT_EQ(doneSummary.str(0, "g_sn"), kBike);

  // The summary's materials of a product: its lines in every plan of the period, the stock of
  // each line's warehouse, whatever "查看已交货的单据" says.
  const books::Rows bikeMaterials = rows(production::planProductMaterials(kBike, delivered));
  ASSERT_EQ(bikeMaterials.size(), 2);
  EXPECT_NEAR(bikeMaterials.num(0, "pl_zsl"), 6, 1e-8);
  EXPECT_NEAR(bikeMaterials.num(0, "g_kc"), 5, 1e-8);
  EXPECT_EQ(bikeMaterials.str(0, "g_name"), QStringLiteral("钢管"));
  production::PlanQuery byNumber = open;
  byNumber.key = a;
  EXPECT_EQ(rows(production::planProductMaterials(kBike, byNumber)).size(), 1);
  byNumber.key = QStringLiteral("自行车");  // the key matches the plan and order numbers only
  EXPECT_EQ(rows(production::planProductMaterials(kBike, byNumber)).size(), 0);
  byNumber.delivered = true;
  EXPECT_EQ(rows(production::planLines(byNumber)).size(), 2);  // the list matches the product too
}

TEST_P(PlanQueries, DeliveryDateFilterFindsADeliveryLaterThisMonth) {
  // Planned on 2 May, delivered on the 25th; another planned in April, delivered on 6 May.
  const QString may = checkedPlan(QStringLiteral("DD-1"), {{kBike, 1}}, QStringLiteral("2023-05-02"),
                                  QStringLiteral("2023-05-25"));
  const QString april = checkedPlan(QStringLiteral("DD-2"), {{kCart, 1}}, QStringLiteral("2023-04-20"),
                                    QStringLiteral("2023-05-06"));
  struct Case {
    const char* what;
    QDate from, to;
    bool byDelivery;
    QStringList numbers;
  };
  const Case cases[] = {
      {"plan dates of this month up to today", QDate(2023, 5, 1), QDate(2023, 5, 8), false, {may}},
      {"deliveries up to today", QDate(2023, 5, 1), QDate(2023, 5, 8), true, {april}},
      {"deliveries of the whole month", QDate(2023, 5, 1), QDate(2023, 5, 31), true, {may, april}},
      {"deliveries on the last day", QDate(2023, 5, 25), QDate(2023, 5, 25), true, {may}},
      {"plan dates of April", QDate(2023, 4, 1), QDate(2023, 4, 30), false, {april}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    production::PlanQuery q{.from = c.from, .to = c.to, .byDeliveryDate = c.byDelivery};
    QStringList numbers;
    const books::Rows lines = rows(production::planLines(q));
    for (int i = 0; i < lines.size(); ++i) numbers << lines.str(i, "gl_djh");
    QStringList wanted = c.numbers;
    std::sort(wanted.begin(), wanted.end(), std::greater<>());
    EXPECT_EQ(numbers, wanted);
    EXPECT_EQ(rows(production::planProductSummary(q)).size(), c.numbers.size());
  }
  // The line's materials with the stock of each line's warehouse; a material without a stock
  // row there is listed with an empty stock.
  dm().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {kPaint, kMain});
  const books::Rows materials = rows(production::planLineMaterials(april, kCart));
  ASSERT_EQ(materials.size(), 2);
  EXPECT_EQ(materials.str(0, "pl_gsn"), kSteel);
  EXPECT_NEAR(materials.num(0, "g_kc"), 2, 1e-8);
  EXPECT_NEAR(materials.num(0, "sysl"), 1, 1e-8);
  EXPECT_EQ(materials.str(1, "pl_gsn"), kPaint);
  EXPECT_TRUE(materials.value(1, materials.column("g_kc")).isNull());
}

TEST_P(PlanQueries, PlansWithoutTheirDepartmentOrHandlerRowStayListedAndCanBeUnchecked) {
  const QString plan = checkedPlan(QStringLiteral("DD-1"), {{kBike, 1}}, QStringLiteral("2023-05-08"),
                                   QStringLiteral("2023-05-18"), QStringLiteral("100004"));
  dm().execSql("delete from jxc_dept where de_sn='100004'");
  dm().execSql("delete from jxc_user where u_sn='100001'");
  const books::Rows lines = rows(production::planLines(thisMonth()));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.str(0, "gl_djh"), plan);
  EXPECT_TRUE(lines.str(0, "de_name").isEmpty());
  EXPECT_TRUE(lines.str(0, "u_name").isEmpty());
  production::PlanQuery q = thisMonth();
  q.department = QStringLiteral("100004");
  EXPECT_EQ(rows(production::planLines(q)).size(), 1);
  EXPECT_EQ(rows(production::planProductMaterials(kBike, q)).size(), 1);
  EXPECT_EQ(rows(production::materialLines(needsOfMonth())).size(), 1);
  EXPECT_EQ(rows(production::materialNeeds(needsOfMonth())).size(), 1);

  // Its check is cancelled through the kind; the plan leaves the query.
  const docs::Prepared cancel = docs::prepareCancel(production::planKind(), plan);
  ASSERT_FALSE(cancel.refused()) << cancel.refusal.toStdString();
  ASSERT_TRUE(docs::runCancel(production::planKind(), plan, {cancel.questions}).cancelled());
  EXPECT_EQ(rows(production::planLines(thisMonth())).size(), 0);
  EXPECT_EQ(rows(production::materialNeeds(needsOfMonth())).size(), 0);
  EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=? and jg_status=0", {plan}), 1);
}

VERINTO_ENGINES(PlanQueries);

}  // namespace planquery_test
