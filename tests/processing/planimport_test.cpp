// A checked plan imported into the processing order being entered, on both engines: the open
// plan lines listed, the products not yet on the order added for their remaining quantity with
// only their own material lines, and a number another operator holds moving every line of the
// order.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "documents/draftlines.h"
#include "processing/planimport.h"
#include "processing/processingorders.h"
#include "support/books.h"
#include "support/planrows.h"

using namespace testing_support;

namespace planimport_test {

const QString kDay = QStringLiteral("2023-05-08");

// Each test starts from one stored plan, kPlan, and imports it into a draft order of the signed-in
// operator. The plan's figures in SetUp() are chosen so that remaining quantity, labour, costs and
// material totals all differ, and the expected numbers in the tests are worked out from them.
// Changing a figure there means reworking those expectations.
class PlanImport : public PlanBooksTest {
 public:
  void SetUp() override {
    PlanBooksTest::SetUp();
    // A skip or fatal failure inside the base SetUp() only returns from that function, so it has
    // to be tested here before anything is written to the books.
    if (IsSkipped() || HasFatalFailure()) return;
    // Only P1 gets a labour rate here, which gives 2 × 7 = 14 for its remaining pieces; the tests
    // expect P2 to stay at a rate of 0.
    books::exec(QStringLiteral("update jxc_goods set g_rgf=2 where g_sn=?"), {kP1});
    // P1: 10 planned, 3 done (7 remain); P2: 4 planned.
    storePlanRows({.number = kPlan,
                   .department = QStringLiteral("100002"),
                   .products = {{kP1, 10, 3, 50}, {kP2, 4, 0, 10}},
                   .materials = {{kP1, kX, kW, 2, 3, QStringLiteral("主料")}, {kP1, kY, kMain, 0.5, 8},
                                 {kP2, kY, kMain, 1, 8}}});
  }
  // Read from the login state at each call, so the draft's owner and the name expected on its
  // lines come from the same place.
  QString op() const { return loginState().operatorName; }
  documents::DraftLines draft() { return {processing::processingKind(), op(), kDay}; }
  static books::Rows rows(const Statement& s) { return books::select(s.sql, s.params); }
  // Puts a line on the order that did not come from the plan. Its quantity of 1 differs from the 7
  // pieces P1 has open, so a test can tell whether the import overwrote it or added to it. The
  // rows go under the number store() hands to the callback, not one read beforehand.
  static void ownProductLine(documents::DraftLines& d, const QString& product, bool withMaterial) {
    d.store([&](const QString& number) {
      books::exec(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,1,1,1,?)"),
                  {number, product, loginState().operatorName});
      // The material line is optional because a product counts as being on the order through its
      // product line, with or without materials.
      if (withMaterial)
        books::exec(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_zsl,a_name,ck_sn) values "
                                   "(?,?,?,1,1,?,?)"),
                    {number, product, kX, loginState().operatorName, kW});
    });
  }
};

TEST_P(PlanImport, TwoProductsIntoAnEmptyOrder) {
  documents::DraftLines d = draft();
  // Kept to compare after the import: with no other operator on the number, the order must stay
  // under it.
  const QString number = d.number();
  const std::optional<processing::PlanImportHeader> h = processing::planImportHeader(kPlan);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->department, QStringLiteral("100002"));
  EXPECT_EQ(h->departmentName, QStringLiteral("生产部"));
  EXPECT_EQ(h->handlerName, QStringLiteral("默认员工"));
  EXPECT_EQ(h->note, QStringLiteral("计划备注"));
  EXPECT_EQ(processing::planImportQuestion(kPlan),
            QStringLiteral("您的操作将单据“PL230508001”导入到产品加工单中，\r\n\r\n确认吗？"));

  const processing::PlanImportResult r = processing::importPlanIntoOrder(d, kPlan);
  EXPECT_EQ(r.products, 2);
  EXPECT_EQ(r.materials, 3);
  EXPECT_EQ(d.number(), number);
  const books::Rows p = books::select(QStringLiteral("select g_sn,jg_sl,jg_rgf,jg_zrgf,jg_bfsl,jg_cb,jg_zcb,id2,jg_zzdh,"
                                                     "pl_flag,a_name,jg_rksl,jg_bz from jxc_scjgdlb where gl_djh=? order by id"),
                                      {number});
  ASSERT_EQ(p.size(), 2);
  struct ProductCase {
    QString product;
    double qty, rate, cost;
  };
  // Quantities are what the plan leaves open: 10 − 3 = 7 for P1 and 4 − 0 = 4 for P2. P1 then
  // totals 2 × 7 = 14 in labour and 50 × 7 = 350 in cost, P2 0 and 40.
  const ProductCase products[] = {{kP1, 7, 2, 50}, {kP2, 4, 0, 10}};
  // Rows are read in id order, so comparing by index also checks that products are written in the
  // plan's line order.
  for (int i = 0; i < 2; ++i) {
    const ProductCase& c = products[i];
    EXPECT_EQ(p.str(i, "g_sn"), c.product);
    expectColumnsNear([&](const char* f) { return p.num(i, QString::fromLatin1(f)); },
                      {{"jg_sl", c.qty}, {"jg_rgf", c.rate}, {"jg_zrgf", c.rate * c.qty}, {"jg_bfsl", 0},
                       {"jg_cb", c.cost}, {"jg_zcb", c.cost * c.qty}, {"id2", 0}, {"jg_rksl", c.qty}});
    EXPECT_EQ(p.str(i, "jg_zzdh"), QStringLiteral("DD-1"));
    EXPECT_EQ(p.str(i, "pl_flag"), QStringLiteral("1"));
    EXPECT_EQ(p.str(i, "a_name"), op());
    EXPECT_EQ(p.str(i, "jg_bz"), QString());
  }
  const books::Rows m = books::select(QStringLiteral("select g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,a_name,"
                                                     "ck_sn,pl_flag,jg_rksl from jxc_scjgdpl where gl_djh=? order by id"),
                                      {number});
  ASSERT_EQ(m.size(), 3);
  struct MaterialCase {
    QString product, material, warehouse;
    double perUnit, unitCost, qty;
  };
  // The last figure is the open quantity of the product, not of the material. X for P1 needs 2 × 7
  // = 14 and costs 3 × 2 = 6 a product piece, 84 in all; Y for P1 needs 0.5 × 7 = 3.5 and costs 4
  // a piece, 28 in all.
  const MaterialCase materials[] = {{kP1, kX, kW, 2, 3, 7}, {kP1, kY, kMain, 0.5, 8, 7}, {kP2, kY, kMain, 1, 8, 4}};
  for (int i = 0; i < 3; ++i) {
    const MaterialCase& c = materials[i];
    EXPECT_EQ(m.str(i, "g_sn"), c.product);
    EXPECT_EQ(m.str(i, "pl_gsn"), c.material);
    EXPECT_EQ(m.str(i, "ck_sn"), c.warehouse);
    const double perProductUnit = c.unitCost * c.perUnit;  // the plan's pl_cb, kept
    expectColumnsNear([&](const char* f) { return m.num(i, QString::fromLatin1(f)); },
                      {{"pl_sl", c.perUnit}, {"pl_dj", c.unitCost}, {"pl_cb", perProductUnit},
                       {"pl_zsl", c.perUnit * c.qty}, {"pl_zcb", perProductUnit * c.qty}, {"jg_rksl", c.perUnit * c.qty}});
    EXPECT_EQ(m.str(i, "pl_flag"), QStringLiteral("1"));
    EXPECT_EQ(m.str(i, "a_name"), op());
  }
  // In SetUp() only X's line for P1 is given a note, and it must arrive with that line.
  EXPECT_EQ(m.str(0, "pl_note"), QStringLiteral("主料"));

  // Imported again: nothing more.
  const processing::PlanImportResult again = processing::importPlanIntoOrder(d, kPlan);
  // The import leaves the plan's done quantity at 3, so P1 still has 7 open there. What stops a
  // second copy is that both products are already on the order.
  EXPECT_EQ(again.products, 0);
  EXPECT_EQ(again.materials, 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {number}), 3);
  // The plan is not changed.
  EXPECT_EQ(num("select jg_scsl from jxc_planlb where gl_djh=? and g_sn=?", {kPlan, kP1}), 3);
}

TEST_P(PlanImport, AProductAlreadyOnTheOrderIsSkippedWithItsMaterials) {
  for (const bool withMaterial : {true, false}) {
    SCOPED_TRACE(withMaterial ? "with a material line" : "without material lines");
    documents::DraftLines d = draft();
    // Both passes use the same operator and day, so each has to begin with an order free of
    // earlier lines.
    d.discard();
    ownProductLine(d, kP1, withMaterial);
    const processing::PlanImportResult r = processing::importPlanIntoOrder(d, kPlan);
    // Only P2 is left to add, with its single line of Y.
    EXPECT_EQ(r.products, 1);
    EXPECT_EQ(r.materials, 1);
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and g_sn=?", {d.number(), kP1}), 1);
    // Still the operator's own 1: neither replaced by the plan's 7 nor raised to 8.
    EXPECT_NEAR(num("select jg_sl from jxc_scjgdlb where gl_djh=? and g_sn=?", {d.number(), kP1}), 1, 1e-8);
    // P1's own material lines stay as they were: none are added for it.
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and g_sn=?", {d.number(), kP1}), withMaterial ? 1 : 0);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and g_sn=?", {d.number(), kP2}), 1);
    d.discard();
  }
}

TEST_P(PlanImport, ANumberAnotherOperatorHoldsMovesEveryLineOfTheOrder) {
  documents::DraftLines d = draft();
  const QString first = d.number();
  ownProductLine(d, kP1, true);  // entered before the import
  const QString other = QStringLiteral("乙操作员");
  // Written straight to the table, past the draft, so the clash is already there when the import
  // stores its lines.
  books::exec(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,a_name) values (?,?,1,?)"), {first, kP2, other});
  processing::importPlanIntoOrder(d, kPlan);
  // Fatal on purpose: if the number had not changed, the counts below would mix both operators'
  // lines and prove nothing.
  ASSERT_NE(d.number(), first);
  // P1 entered by hand before the import and P2 from the plan. P1 is skipped by the import but
  // still has to move along.
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and a_name=?", {d.number(), op()}), 2);
  // X from the hand-entered P1 and Y from the imported P2; the plan's own materials for P1 are not
  // added.
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {d.number(), op()}), 2);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {first}), 1);  // his line stays
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {first}), 0);
  // The order's date moves both tables on.
  d.changeDate(QStringLiteral("2023-05-09"));
  // number() is asked again after the date change, as the lines are expected under whatever number
  // the draft then has.
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {d.number()}), 2);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {d.number()}), 2);
}

// The labour a product line takes from its goods' rate is rounded as labour typed on the
// order is: to the total decimals where totals keep their own.
TEST_P(PlanImport, ImportedLabourIsRoundedAsTypedLabour) {
  // A rate with three decimals makes the product 7 × 0.333 need a third decimal, so rounding to
  // two becomes visible.
  books::exec(QStringLiteral("update jxc_goods set g_rgf=0.333 where g_sn=?"), {kP1});
  setSetting(QStringLiteral("cs_jews"), 2);
  for (const int own : {1, 0}) {
    SCOPED_TRACE(own);
    // With 1 the total is cut to the two decimals set above, giving 2.33; with 0 it keeps 2.331.
    setSetting(QStringLiteral("cs_zjews"), own);
    documents::DraftLines d = draft();
    // Without an empty order the second pass would skip P1 as already present and read the labour
    // written under the previous setting.
    d.discard();
    processing::importPlanIntoOrder(d, kPlan);
    // 7 remaining at 0.333: 2.331.
    EXPECT_NEAR(num("select jg_zrgf from jxc_scjgdlb where gl_djh=? and g_sn=?", {d.number(), kP1}),
                books::roundLineTotal(7 * 0.333), 1e-9);
    // The figures are also given outright, so a mistake in roundLineTotal() itself cannot pass
    // unnoticed by agreeing with the import.
    EXPECT_NEAR(num("select jg_zrgf from jxc_scjgdlb where gl_djh=? and g_sn=?", {d.number(), kP1}),
                own ? 2.33 : 2.331, 1e-9);
    d.discard();
  }
}

// A plan that lists one product on two lines: the order gets each plan line once, and each
// product line the material lines that plan gives that product, as many as the plan lines of it
// that join them (nothing written again for every further line of the same product).
TEST_P(PlanImport, AProductOnTwoPlanLinesIsImportedOnce) {
  const QString plan = QStringLiteral("PL230508002");
  storePlanRows({.number = plan,
                 .orderNo = QStringLiteral("DD-2"),
                 .products = {{kP2, 1, 0, 10}, {kP2, 2, 0, 10}},
                 .materials = {{kP2, kY, kMain, 1, 8}}});
  documents::DraftLines d = draft();
  d.discard();
  const processing::PlanImportResult r = processing::importPlanIntoOrder(d, plan);
  EXPECT_EQ(r.products, 2);
  // The rule that skips products already on the order looks at what was there before the import. A
  // line the same import has just written must not block the plan's second line of P2.
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and g_sn=?", {d.number(), kP2}), 2);
  EXPECT_NEAR(num("select sum(jg_sl) from jxc_scjgdlb where gl_djh=?", {d.number()}), 3, 1e-8);
  // The one material line of the product, once for each plan line: 1 and 2 pieces.
  EXPECT_EQ(r.materials, 2);
  // 1 × 1 + 1 × 2 = 3. Writing the material set again for each of the two lines would leave four
  // rows adding up to 6.
  EXPECT_NEAR(num("select sum(pl_zsl) from jxc_scjgdpl where gl_djh=?", {d.number()}), 3, 1e-8);
  d.discard();
}

// A plan whose check was cancelled (or that was deleted) after it was listed adds nothing.
TEST_P(PlanImport, APlanNoLongerCheckedIsNotImported) {
  // The changes build on each other: the first pass unchecks the plan, the second deletes its
  // header. The delete leaves the plan's product rows in jxc_planlb, and those alone must not make
  // it importable.
  for (const char* change : {"update jxc_plan set jg_status=0 where gl_djh=?", "delete from jxc_plan where gl_djh=?"}) {
    SCOPED_TRACE(change);
    books::exec(QString::fromUtf8(change), {kPlan});
    documents::DraftLines d = draft();
    const processing::PlanImportResult r = processing::importPlanIntoOrder(d, kPlan);
    EXPECT_EQ(r.refusal, QStringLiteral("计划单PL230508001未审核或已不存在，不能导入！"));
    EXPECT_EQ(r.products + r.materials, 0);
    // Counted without a number filter, so a line left under any number at all would fail the test.
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb"), 0);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl"), 0);
  }
}

TEST_P(PlanImport, ListsOpenLinesOfCheckedPlans) {
  storePlanRows({.number = QStringLiteral("PL230508002"), .orderNo = QStringLiteral("DD-2"), .status = 0,
                 .products = {{kP1, 1, 0, 1}}});  // unchecked
  storePlanRows({.number = QStringLiteral("PL230508003"), .orderNo = QStringLiteral("DD-3"),
                 .products = {{kP1, 2, 2, 1}}});  // nothing left
  storePlanRows({.number = QStringLiteral("PL230401001"), .orderNo = QStringLiteral("DD-4"),
                 .date = QStringLiteral("2023-04-01 08:00"), .products = {{kP2, 1, 0, 1}}});
  // The last minute of the month checks that the end date covers its whole day. Its missing
  // department and handler check that such a plan is listed all the same.
  storePlanRows({.number = QStringLiteral("PL230531001"), .orderNo = QStringLiteral("DD-5"),
                 .date = QStringLiteral("2023-05-31 23:59"), .department = QStringLiteral("100099"),
                 .handler = QStringLiteral("100099"), .products = {{kP2, 3, 1, 1}}});  // department and handler gone
  struct Case {
    const char* what;
    QString from, to, key;
    // Compared as an ordered list: later plans come first, and within a plan P1 comes before P2.
    QStringList lines;  // plan:product
  };
  // The unchecked plan and the fully produced one appear in no expected list, even for all time.
  // As a LIKE pattern "DD_" would match DD-1 and the other order numbers, so an empty result shows
  // the underscore is searched for as typed.
  const Case cases[] = {
      {"this month", "2023-05-01", "2023-05-31", "",
       {"PL230531001:" + kP2, kPlan + ":" + kP1, kPlan + ":" + kP2}},
      {"all time", "2000-01-01", "9999-12-31", "",
       {"PL230531001:" + kP2, kPlan + ":" + kP1, kPlan + ":" + kP2, "PL230401001:" + kP2}},
      {"order number", "2000-01-01", "9999-12-31", "DD-4", {"PL230401001:" + kP2}},
      {"product name", "2023-05-01", "2023-05-31", "成品甲", {kPlan + ":" + kP1}},
      {"wildcard taken literally", "2000-01-01", "9999-12-31", "DD_", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const books::Rows r = rows(processing::importablePlanLines(c.from, c.to, c.key));
    QStringList got;
    for (int i = 0; i < r.size(); ++i) got << r.str(i, "gl_djh") + ":" + r.str(i, "g_sn");
    EXPECT_EQ(got, c.lines);
  }
  // A range of one day, from and to alike, still finds the plan dated 23:59.
  const books::Rows gone = rows(processing::importablePlanLines("2023-05-31", "2023-05-31", ""));
  ASSERT_EQ(gone.size(), 1);
  EXPECT_EQ(gone.str(0, "de_name"), QString());
  EXPECT_EQ(gone.str(0, "u_name"), QString());
  const std::optional<processing::PlanImportHeader> header = processing::planImportHeader("PL230531001");
  ASSERT_TRUE(header.has_value());
  // The code comes from the plan itself and survives; only the name that would be looked up for it
  // is empty.
  EXPECT_EQ(header->department, QStringLiteral("100099"));
  EXPECT_EQ(header->departmentName, QString());
  EXPECT_EQ(header->handlerName, QString());  // the order's handler: none chosen
  EXPECT_FALSE(processing::planImportHeader("PL000000000").has_value());
  // 3 planned less 1 done leaves 2.
  EXPECT_NEAR(gone.num(0, "sysl"), 2, 1e-8);

  // The materials of a line: no stock row yet, listed with an empty stock; then with the stock.
  books::Rows m = rows(processing::planProductMaterials(kPlan, kP1));
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m.value(0, m.column("g_kc")).isNull());
  EXPECT_EQ(m.str(0, "g_name"), QStringLiteral("材料X"));
  // The stock is entered in kW, the warehouse the plan names for X, and is the 6 expected in g_kc.
  books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values (?,?,6,3)"), {kX, kW});
  m = rows(processing::planProductMaterials(kPlan, kP1));
  EXPECT_NEAR(m.num(0, "g_kc"), 6, 1e-8);
}

// TEST_P only defines test patterns; they run once the suite is instantiated with its parameters,
// here the database engines.
VERINTO_ENGINES(PlanImport);

}  // namespace planimport_test
