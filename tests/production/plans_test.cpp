// The production plan's rules without widgets, on both engines: the save (refusals in order,
// the order number tested again inside the transaction), the bill expansion into the picker's
// staging and the plan's material lines, the check and its cancel, the pending plans' actions
// (refused with nothing changed once another operator checked the plan), the re-dating and
// the workbook import's verdicts.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "documents/headerchange.h"
#include "production/plans.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using production::PlanLineMode;

namespace plans_test {

// The two 51 goods get bill lines in SetUp and serve as products. kX and kY are their materials,
// and kY sits in both bills, so a query on material lines has to name the product as well as the
// material.
const QString kProduct = QStringLiteral("51000001");
const QString kOther = QStringLiteral("51000002");
const QString kX = QStringLiteral("52000001");
const QString kY = QStringLiteral("52000002");
const QString kPlain = QStringLiteral("52000003");  // a goods without a bill
const QString kW = QStringLiteral("100002");
const QString kMain = QStringLiteral("100001");
// The same day as the fixture's fixed clock. The drafts carry it as their date and the check
// stamps the clock's day, so the two have to be changed together, along with the date literals in
// the assertions.
const QString kDay = QStringLiteral("2023-05-08");
// The second operator. Rows in the staging and line tables are told apart by a_name, so writing
// this name into a row by SQL is enough to play another workstation; one test signs in with it
// instead.
const QString kStranger = QStringLiteral("乙操作员");

// Gives each test a small set of books at a fixed time: two products with bills, their materials
// and one goods without a bill. The helpers take the production path, which is staging a product
// with its materials, copying both to the plan and then saving, so a test starts from rows written
// by the code it tests. Rows of another operator are mostly written by plain SQL, because they
// have to appear between two steps of that path.
class Plans : public testing_support::FixedClockTest<BooksTest> {
 public:
  // The time of day matters too: a saved plan's jg_rq is expected as "2023-05-08 09:30".
  Plans() : FixedClockTest(QDateTime(QDate(2023, 5, 8), QTime(9, 30))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    // A skip in the base set-up returns from that function only, so this one has to stop by itself
    // before it writes goods.
    if (IsSkipped()) return;
    // Both products have no price or cost of their own, so a cost found on a plan line can only
    // come from the bill.
    addGoods(kProduct, QStringLiteral("成品甲"), 0, 0);
    addGoods(kOther, QStringLiteral("成品乙"), 0, 0);
    addGoods(kX, QStringLiteral("材料X"), 3, 4);   // reference price 3, average cost 4
    addGoods(kY, QStringLiteral("材料Y"), 8, 10);  // reference price 8, average cost 10
    addGoods(kPlain, QStringLiteral("散件"), 1, 1);
    // Quantities and prices are chosen so that a wrong price shows. At average cost one kProduct
    // costs 13; at the reference prices it would be 2 × 3 + 0.5 × 8 = 10. The two materials also
    // come from different warehouses.
    addBillLine(kProduct, kX, kW, 2, QStringLiteral("主料"));
    addBillLine(kProduct, kY, kMain, 0.5, QString());
    addBillLine(kOther, kY, kMain, 1, QString());
  }

  // Inserts without looking for an existing line of the same product and material. A test that
  // wants a different bill has to delete the product's rows first, or the new line is added to the
  // old ones.
  static void addBillLine(const QString& product, const QString& material, const QString& warehouse, double qty,
                          const QString& note) {
    dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_note,pl_wh,pl_flag) values (?,?,?,?,?,'','1')",
                 {product, material, warehouse, qty, note});
  }
  // Read from the login state at each call, so after signIn it gives the new name. A test that
  // changes the operator keeps the first name in a variable beforehand.
  QString op() const { return loginState().operatorName; }
  // The draft's number is not fixed: copying or importing lines can move it when another operator
  // holds it. Tests therefore ask d.number() again after such a step.
  documents::DraftLines draft() { return {production::planKind(), op(), kDay}; }
  // A header that passes the save's tests, so a test can spoil one field and know which refusal it
  // provokes. The department and handler have to exist in jxc_dept and jxc_user, because a save
  // refuses them otherwise.
  static production::PlanEntry entry(const QString& orderNo = QStringLiteral("DD-1")) {
    return {.department = "100002", .departmentText = "生产部", .orderNo = orderNo, .handler = "100001",
            .handlerText = "经办人", .deliveryDate = "2023-05-18", .note = "急件"};
  }
  // Collects the products through the line dialog and copies them into the draft.
  void collect(documents::DraftLines& d, const std::vector<std::pair<QString, double>>& products) {
    // A failed ASSERT leaves this helper only and the calling test goes on, so later failures in a
    // test may start here.
    for (const auto& [product, qty] : products)
      ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::Collect, .number = d.number()}, product, qty, op()),
                QString());
    // With a draft and an empty plan number the staged products go into the draft. Passing nullptr
    // and a number instead aims the same function at a saved, pending plan.
    production::copyStagedPlanProducts(&d, {}, op());
  }
  // A saved pending plan of the products: its number.
  QString savedPlan(const QString& orderNo, const std::vector<std::pair<QString, double>>& products) {
    // Runs both halves of the save, the preparation and then the write. The checks are EXPECT,
    // since gtest's ASSERT macros need a void function; if the save is refused, the failure is
    // reported here and the caller still gets whatever number the result holds.
    documents::DraftLines d = draft();
    collect(d, products);
    const docs::Prepared p = production::preparePlanSave(d, entry(orderNo));
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    const production::PlanSaveResult r = production::runPlanSave(d, entry(orderNo));
    EXPECT_TRUE(r.saved) << r.refusal.toStdString();
    return r.number;
  }
  // Writes the plan's three tables into one string, so a test can compare before and after to show
  // that a refused action changed nothing. The ids are included, so rows deleted and inserted
  // again under new ids count as a change too.
  static QString planTables() {
    struct Table {
      const char* name;
      int columns;
      const char* select;
    };
    // The number has to equal the count of names in the select text beside it: the loop below
    // reads that many columns, and a column added to the text alone would be left out of the
    // comparison.
    const Table tables[] = {
        {"jxc_plan", 9, "id,gl_djh,jg_ddh,jg_rq,jg_note,jg_status,jg_checker,jg_chkrq,a_name"},
        {"jxc_planlb", 9, "id,gl_djh,g_sn,jg_sl,jg_scsl,jg_cb,jg_zcb,id2,a_name"},
        {"jxc_planpl", 10, "id,gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_zsl,pl_zcb,pl_jgzsl,a_name"},
    };
    QString out;
    for (const Table& t : tables) {
      // Ordered by id so that two dumps of unchanged tables are equal whatever order the engine
      // would return the rows in.
      const books::Rows r = books::select(QStringLiteral("select ") + QLatin1String(t.select) + QStringLiteral(" from ") +
                                          QLatin1String(t.name) + QStringLiteral(" order by id"));
      for (int i = 0; i < r.size(); ++i)
        for (int c = 0; c < t.columns; ++c) out += r.str(i, c) + QLatin1Char('|');
      out += QLatin1Char('\n');
    }
    return out;
  }
  // Matches the whole log text, so a change of wording gives 0 rather than a near match.
  static int logCount(const QString& text) {
    return count("select count(*) from jxc_log where log_note=?", {text});
  }
};

TEST_P(Plans, SaveRefusalsInOrder) {
  // Another plan holds "DD-9"; its check was cancelled, so it waits unchecked again.
  const QString earlier = savedPlan(QStringLiteral("DD-9"), {{kOther, 1}});
  // Checking and cancelling leaves the plan in the table with its order number, which is what the
  // last case below relies on.
  ASSERT_TRUE(production::checkPlan(earlier).posted());
  const docs::Prepared cancel = docs::prepareCancel(production::planKind(), earlier);
  ASSERT_FALSE(cancel.refused()) << cancel.refusal.toStdString();
  ASSERT_EQ(cancel.questions, QStringList{QStringLiteral("您的操作将取消该单据的审核，确定取消吗？")});
  // The run gets back the questions the preparation asked, as the ones the operator has agreed to.
  ASSERT_TRUE(docs::runCancel(production::planKind(), earlier, {cancel.questions}).cancelled());

  struct Case {
    const char* what;
    QString orderNo;
    bool withLine;
    QString handler;
    QString refusal;
  };
  // Each case breaks several rules or just the last, and the expected text shows which is tested
  // first. The blank order number also lacks a line and a handler; the "no handler" case uses the
  // taken "DD-9", so its refusal proves that the handler is tested before the order number.
  const Case cases[] = {
      {"no order number (blank)", QStringLiteral("  "), false, QString(), production::kOrderNoMissing},
      {"no line", QStringLiteral("DD-1"), false, QString(), QStringLiteral("单据中没有业务发生，不能保存！")},
      {"no handler", QStringLiteral("DD-9"), true, QString(), documents::kChooseHandler},
      {"order number of a cancelled plan", QStringLiteral("DD-9"), true, QStringLiteral("100001"),
       production::kOrderNoTaken},
  };
  // One draft serves all the cases and the final save, so the refusals must also leave its lines
  // in place.
  documents::DraftLines d = draft();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Collects once: the third case adds the product, and the fourth finds the line there and goes
    // on with it.
    if (c.withLine && count("select count(*) from jxc_planlb where gl_djh=?", {d.number()}) == 0)
      collect(d, {{kProduct, 3}});
    production::PlanEntry e = entry(c.orderNo);
    e.handler = c.handler;
    // The preparation and the run must give the same refusal. The run is called even though the
    // preparation refused, which shows that it tests the rules itself.
    EXPECT_EQ(production::preparePlanSave(d, e).refusal, c.refusal);
    const production::PlanSaveResult r = production::runPlanSave(d, e);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.refusal, c.refusal);
  }
  // The one header is the earlier plan "DD-9"; none of the four refused saves wrote one.
  EXPECT_EQ(count("select count(*) from jxc_plan"), 1);

  // The draft that was just refused now passes with a full header and the line collected in the
  // third case.
  const docs::Prepared p = production::preparePlanSave(d, entry(QStringLiteral("DD-1")));
  EXPECT_EQ(p.questions, QStringList{QStringLiteral(
                             "单据保存后不能再修改，是否确认保存？\r\n\r\n可以在计划查询中整单删除错误的单据！")});
  const production::PlanSaveResult r = production::runPlanSave(d, entry(QStringLiteral("DD-1")));
  ASSERT_TRUE(r.saved);
  const books::Rows h = books::select(
      "select jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,jg_status,jg_checker,jg_chkrq from jxc_plan where "
      "gl_djh=?",
      {r.number});
  ASSERT_EQ(h.size(), 1);
  EXPECT_EQ(h.str(0, 0), "DD-1");
  EXPECT_EQ(h.str(0, 1), "");
  EXPECT_EQ(h.str(0, 2), "100002");
  EXPECT_EQ(h.str(0, 3), "100001");
  EXPECT_EQ(h.str(0, 4), op());
  EXPECT_EQ(h.str(0, 5), "2023-05-18");
  // Saving stores the day with the time. Re-dating a plan stores the bare day, as the re-date test
  // below expects.
  EXPECT_EQ(h.str(0, 6), "2023-05-08 09:30");
  EXPECT_EQ(h.str(0, 7), "急件");
  EXPECT_EQ(h.integer(0, 8), 0);
  EXPECT_EQ(h.str(0, 9), "");
  // The log counts products, not pieces: a quantity of 3 of one product gives 1.
  EXPECT_EQ(logCount(QStringLiteral("增加生产计划单") + r.number + QStringLiteral("，共1种商品")), 1);
}

TEST_P(Plans, OrderNumberIsTestedAgainInsideTheSave) {
  documents::DraftLines d = draft();
  collect(d, {{kProduct, 1}});
  // At this moment no plan has "DD-7", so the preparation passes and the refusal below can only
  // come from the run.
  ASSERT_FALSE(production::preparePlanSave(d, entry(QStringLiteral("DD-7"))).refused());
  // Another operator saves the same order number while the question is open.
  dm().execSql("insert into jxc_plan (gl_djh,jg_ddh,jg_rq,jg_status,a_name) values ('PL23050899999','DD-7',?,0,?)",
               {kDay, kStranger});
  const production::PlanSaveResult r = production::runPlanSave(d, entry(QStringLiteral("DD-7")));
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.refusal, production::kOrderNoTaken);
  // The single row is the other operator's; the refused save left no header behind.
  EXPECT_EQ(count("select count(*) from jxc_plan where jg_ddh='DD-7'"), 1);
}

TEST_P(Plans, ExpansionByAverageCostAndRebuildAtANewQuantity) {
  documents::DraftLines d = draft();
  // Collect mode writes to the picker's staging only: the product to jxc_tempspxf and its
  // materials to jxc_scjgdpltmp under the draft's number. Nothing is on the plan until the copy
  // below.
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::Collect, .number = d.number()}, kProduct, 3, op()),
            QString());
  // Staged: the product at 2 × 4 + 0.5 × 10 = 13 per unit, its materials at 3.
  EXPECT_DOUBLE_EQ(num("select ts_dj from jxc_tempspxf where a_name=?", {op()}), 13);
  EXPECT_DOUBLE_EQ(num("select ts_zje from jxc_tempspxf where a_name=?", {op()}), 39);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=? and gl_djh=?", {op(), d.number()}), 2);
  // The copy moves the rows: the product and its materials go to the plan's tables and both
  // staging tables are left empty for this operator.
  EXPECT_EQ(production::copyStagedPlanProducts(&d, {}, op()).lines, 1);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {op()}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {op()}), 0);

  const books::Rows line =
      books::select("select id,jg_sl,jg_cb,jg_zcb,a_name from jxc_planlb where gl_djh=?", {d.number()});
  ASSERT_EQ(line.size(), 1);
  EXPECT_DOUBLE_EQ(line.num(0, 1), 3);
  EXPECT_DOUBLE_EQ(line.num(0, 2), 13);
  EXPECT_DOUBLE_EQ(line.num(0, 3), 39);
  // How the figures hang together, for X at 3 products: perUnit 2 from the bill, price 4 from its
  // average, unitCost 2 × 4 = 8 for one product, qty 2 × 3 = 6 and cost 6 × 4 = 24.
  struct Material {
    QString material, warehouse, note;
    double perUnit, price, unitCost, qty, cost;
  };
  // Compares by position in id order, so the wanted rows have to be listed in the order of the
  // bill lines.
  const auto expectMaterials = [&](const std::vector<Material>& want) {
    const books::Rows m = books::select(
        "select pl_gsn,ck_sn,pl_note,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,a_name from jxc_planpl where gl_djh=? and g_sn=? "
        "order by id",
        {d.number(), kProduct});
    // Ends the lambda on a different row count, before want[i] could be read past its end.
    ASSERT_EQ(m.size(), static_cast<int>(want.size()));
    for (int i = 0; i < m.size(); ++i) {
      SCOPED_TRACE(want[i].material.toStdString());
      EXPECT_EQ(m.str(i, 0), want[i].material);
      EXPECT_EQ(m.str(i, 1), want[i].warehouse);
      EXPECT_EQ(m.str(i, 2), want[i].note);
      EXPECT_NEAR(m.num(i, 3), want[i].perUnit, 1e-8);
      EXPECT_NEAR(m.num(i, 4), want[i].price, 1e-8);
      EXPECT_NEAR(m.num(i, 5), want[i].unitCost, 1e-8);
      EXPECT_NEAR(m.num(i, 6), want[i].qty, 1e-8);
      EXPECT_NEAR(m.num(i, 7), want[i].cost, 1e-8);
      EXPECT_EQ(m.str(i, 8), op());
    }
  };
  expectMaterials({{kX, kW, "主料", 2, 4, 8, 6, 24}, {kY, kMain, "", 0.5, 10, 5, 1.5, 15}});

  // 3 → 4 after X's average rose to 5: the materials are rebuilt at today's average, the line
  // keeps its unit cost and takes its total from it.
  dm().execSql("update jxc_goods set g_pjjj=5 where g_sn=?", {kX});
  // The quantity the dialog opens with for an existing line, here the stored 3.
  EXPECT_EQ(production::planLineStart({.mode = PlanLineMode::EntryLine, .number = d.number(), .id = line.integer(0, 0)},
                                      op()),
            3.0);
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::EntryLine, .number = d.number(), .id = line.integer(0, 0)},
                                      kProduct, 4, op()),
            QString());
  // The total is 4 × 13 = 52, while the rebuilt materials add up to 40 + 20 = 60. After a change
  // of average cost the line and its materials therefore need not agree, and code that sums one
  // must not expect the other.
  EXPECT_DOUBLE_EQ(num("select jg_sl from jxc_planlb where id=?", {line.integer(0, 0)}), 4);
  EXPECT_DOUBLE_EQ(num("select jg_cb from jxc_planlb where id=?", {line.integer(0, 0)}), 13);
  EXPECT_DOUBLE_EQ(num("select jg_zcb from jxc_planlb where id=?", {line.integer(0, 0)}), 52);
  expectMaterials({{kX, kW, "主料", 2, 5, 10, 8, 40}, {kY, kMain, "", 0.5, 10, 5, 2, 20}});

  EXPECT_EQ(production::planQtyRefusal(0), production::kPlanQtyRefusal);
  // The write tests the quantity itself and does not rely on the dialog having asked
  // planQtyRefusal first.
  EXPECT_EQ(production::writePlanLine({.mode = PlanLineMode::EntryLine, .number = d.number(), .id = line.integer(0, 0)},
                                      kProduct, -1, op()),
            production::kPlanQtyRefusal);
}

TEST_P(Plans, ReexpandingAStagedProductKeepsAnotherOperatorsRows) {
  documents::DraftLines d = draft();
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::Collect, .number = d.number()}, kProduct, 1, op()),
            QString());
  // This row has the same number, product and material as the operator's own, so a_name is the one
  // thing that keeps it apart when the expansion is deleted and made again.
  dm().execSql("insert into jxc_scjgdpltmp (gl_djh,g_sn,pl_gsn,pl_sl,pl_zsl,a_name) values (?,?,?,2,2,?)",
               {d.number(), kProduct, kX, kStranger});
  // The staged row's own id: changing a collected product is addressed by it, not by product.
  const qlonglong row = num("select id from jxc_tempspxf where a_name=?", {op()});
  EXPECT_EQ(production::planLineStart({.mode = PlanLineMode::ChangeCollected, .number = d.number(), .id = row}, op()), 1.0);
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::ChangeCollected, .number = d.number(), .id = row}, kProduct,
                                      5, op()),
            QString());
  // Both staging tables follow the new quantity: 5 × 13 = 65 for the product and 2 × 5 = 10 pieces
  // of X.
  EXPECT_DOUBLE_EQ(num("select ts_zje from jxc_tempspxf where id=?", {row}), 65);
  EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_scjgdpltmp where a_name=? and pl_gsn=?", {op(), kX}), 10);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {kStranger}), 1);

  // Candidates: goods with a bill, neither staged nor on the plan.
  const auto candidates = [&] {
    QStringList out;
    const Statement st = production::planCandidates({}, d.number(), op());
    const books::Rows r = books::select(st.sql, st.params);
    for (int i = 0; i < r.size(); ++i) out << r.str(i, 0);
    return out;
  };
  // kProduct is staged, and kPlain, kX and kY have no bill, which leaves kOther.
  EXPECT_EQ(candidates(), QStringList{kOther});
  // Removing a staged product takes its staged materials along and makes it a candidate again.
  production::removeStagedPlanProduct(row, op());
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {op()}), 0);
  EXPECT_EQ(candidates(), (QStringList{kProduct, kOther}));
}

TEST_P(Plans, AnotherOperatorOnTheNumberMovesBothTables) {
  documents::DraftLines d = draft();
  collect(d, {{kProduct, 1}});
  const QString first = d.number();
  // Another operator stores a line under the same number.
  dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,1,0,0,?)",
               {first, kOther, kStranger});
  // The draft's number now has a line of another operator, so this copy has to take a new number.
  // The product collected earlier moves with it, not just the new one.
  collect(d, {{kOther, 2}});
  ASSERT_NE(d.number(), first);
  // Two products, and three materials in the next count: two for kProduct and one for kOther. A
  // move of jxc_planlb alone would leave kProduct's two materials under the first number.
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and a_name=?", {d.number(), op()}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and a_name=?", {d.number(), op()}), 3);
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=?", {first}), 1);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=?", {first}), 0);
}

TEST_P(Plans, CheckMarksTheLinesAndCancelOnlyUnchecks) {
  const QString number = savedPlan(QStringLiteral("DD-1"), {{kProduct, 3}, {kOther, 1}});
  // Both are read after the save and before the check, so the comparisons below cover the check
  // and its cancel alone.
  const QString before = booksSnapshot();
  const int logs = count("select count(*) from jxc_log");
  ASSERT_TRUE(production::checkPlan(number).posted());
  const books::Rows h = books::select("select jg_status,jg_checker,jg_chkrq from jxc_plan where gl_djh=?", {number});
  EXPECT_EQ(h.integer(0, 0), 1);
  EXPECT_EQ(h.str(0, 1), op());
  EXPECT_EQ(h.str(0, 2), "2023-05-08");
  // The check writes each line's own id into id2 and sets the produced quantity jg_scsl to 0; both
  // lines have to be marked.
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and id2=id and jg_scsl=0", {number}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and pl_jgzsl=0", {number}), 3);
  // Neither the check nor its cancel writes a log entry, unlike saving and deleting a plan.
  EXPECT_EQ(count("select count(*) from jxc_log"), logs);
  EXPECT_EQ(booksSnapshot(), before);  // no stock, no ledger, no money

  // Checked: every pending action is refused.
  EXPECT_EQ(production::checkPlan(number).message, documents::kAlreadyChecked);

  const docs::Prepared p = docs::prepareCancel(production::planKind(), number);
  ASSERT_FALSE(p.refused());
  ASSERT_TRUE(docs::runCancel(production::planKind(), number, {p.questions}).cancelled());
  const books::Rows u = books::select("select jg_status,jg_checker,jg_chkrq from jxc_plan where gl_djh=?", {number});
  EXPECT_EQ(u.integer(0, 0), 0);
  EXPECT_EQ(u.str(0, 1), "");
  EXPECT_EQ(u.str(0, 2), "");
  // The cancel clears the status, checker and date in the header but leaves id2 on the lines. A
  // filled id2 is therefore no sign that a plan is checked.
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and id2=id", {number}), 2);
  EXPECT_EQ(count("select count(*) from jxc_log"), logs);
  EXPECT_EQ(booksSnapshot(), before);
}

TEST_P(Plans, PendingActionsOnAPlanCheckedMeanwhileChangeNothing) {
  const QString number = savedPlan(QStringLiteral("DD-1"), {{kProduct, 3}, {kOther, 1}});
  // The first line, that of kProduct; the change and remove cases below aim at it.
  const qlonglong line = num("select min(id) from jxc_planlb where gl_djh=?", {number});
  // The list was read while the plan was pending; another operator checks it now.
  dm().execSql("update jxc_plan set jg_status=1,jg_checker=?,jg_chkrq=? where gl_djh=?", {kStranger, kDay, number});
  // Gives the "product add" case something to copy. Staging is allowed although the plan is
  // checked and the goods has no bill; the refusal comes when the staged product is copied to the
  // plan.
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::Collect, .number = number}, kPlain, 1, op()), QString());
  // Taken after the other operator's check, so the comparison also shows that the refused actions
  // leave his mark in the header.
  const QString before = planTables();

  struct Case {
    const char* what;
    std::function<QString()> run;
  };
  const Case cases[] = {
      {"check", [&] { return production::checkPlan(number).message; }},
      {"delete", [&] { return production::deletePendingPlan(number); }},
      {"re-date", [&] { return production::redatePlan(number, "2023-05-09", "x").refusal; }},
      {"product add", [&] { return production::copyStagedPlanProducts(nullptr, number, op()).refusal; }},
      {"product change",
       [&] {
         return production::writePlanLine({.mode = PlanLineMode::PendingLine, .number = number, .id = line}, kProduct, 9,
                                          op());
       }},
      {"product remove", [&] { return production::deletePendingPlanLine(number, line).refusal; }},
  };
  // The cases run one after another on the same plan. Comparing after each one names the action
  // that changed something, and a delete that went through would not hide behind the later
  // refusals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), documents::kAlreadyChecked);
    EXPECT_EQ(planTables(), before);
  }
}

TEST_P(Plans, PendingProductsDeleteAndList) {
  const QString number = savedPlan(QStringLiteral("DD-1"), {{kProduct, 3}, {kOther, 1}});
  // Added to the pending plan through the picker, changed in place.
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::Collect, .number = number}, kProduct, 1, op()), QString());
  // The plan already has kProduct, yet the copy adds a second line for it, which makes three. On a
  // saved plan a product can thus occur twice, so lines are addressed by id.
  EXPECT_EQ(production::copyStagedPlanProducts(nullptr, number, op()).lines, 1);
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=?", {number}), 3);
  const qlonglong other = num("select id from jxc_planlb where gl_djh=? and g_sn=?", {number, kOther});
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::PendingLine, .number = number, .id = other}, kOther, 4,
                                      op()),
            QString());
  // One kY for each kOther, times the new quantity 4: changing a pending line rebuilds its
  // materials as it does in the draft.
  EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_planpl where gl_djh=? and g_sn=?", {number, kOther}), 4);

  // The list keeps plans whose department or handler row is gone.
  dm().execSql("delete from jxc_dept where de_sn='100002'");
  dm().execSql("delete from jxc_user where u_sn='100001'");
  const Statement list = production::pendingPlanLines(QStringLiteral("成品乙"));
  // The search text picks the one line with that product name. The empty text returns 3, one row
  // for each line of the plan and not one for each plan.
  EXPECT_EQ(books::select(list.sql, list.params).size(), 1);
  const Statement all = production::pendingPlanLines({});
  EXPECT_EQ(books::select(all.sql, all.params).size(), 3);
  // Made again for the plans saved below: a save refuses a department or handler that is gone.
  dm().execSql("insert into jxc_dept (de_sn,de_name) values ('100002','生产部')");
  dm().execSql("insert into jxc_user (u_sn,u_name) values ('100001','默认员工')");

  // Removing products: their material lines go; the last one takes the header.
  const books::Rows lines = books::select("select id,g_sn from jxc_planlb where gl_djh=? order by id", {number});
  production::PlanLineRemoval r = production::deletePendingPlanLine(number, lines.integer(2, 0));
  EXPECT_EQ(r.refusal, QString());
  EXPECT_FALSE(r.headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and g_sn=?", {number, kOther}), 1);
  r = production::deletePendingPlanLine(number, lines.integer(1, 0));
  EXPECT_FALSE(r.headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and g_sn=?", {number, kOther}), 0);
  r = production::deletePendingPlanLine(number, lines.integer(0, 0));
  // headerDeleted tells the caller that the plan itself is gone and its number leads nowhere any
  // more.
  EXPECT_TRUE(r.headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=?", {number}), 0);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=?", {number}), 0);

  // The whole plan.
  const QString second = savedPlan(QStringLiteral("DD-2"), {{kProduct, 3}});
  EXPECT_EQ(production::deletePendingPlan(second), QString());
  for (const char* t : {"jxc_plan", "jxc_planlb", "jxc_planpl"})
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + QLatin1String(t) + QStringLiteral(" where gl_djh=?"),
                    {second}),
              0)
        << t;
  EXPECT_EQ(logCount(QStringLiteral("删除生产计划单") + second), 1);
}

// Another operator adds and changes products of a pending plan: the lines are the plan's, so
// its check keeps them under its number.
TEST_P(Plans, ProductsAnotherOperatorAddsStayWithThePlanThroughTheCheck) {
  // Kept before the sign-in, because op() gives the stranger's name afterwards.
  const QString owner = op();
  const QString number = savedPlan(QStringLiteral("DD-1"), {{kProduct, 3}});
  signIn(kStranger);
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::Collect, .number = number}, kOther, 2, kStranger), QString());
  EXPECT_EQ(production::copyStagedPlanProducts(nullptr, number, kStranger).lines, 1);
  const qlonglong line = num("select id from jxc_planlb where gl_djh=? and g_sn=?", {number, kProduct});
  ASSERT_EQ(production::writePlanLine({.mode = PlanLineMode::PendingLine, .number = number, .id = line}, kProduct, 5,
                                      kStranger),
            QString());
  // The added product and the changed one both carry the name of the plan's owner, not of the
  // operator who worked on them. The materials do as well: two for kProduct and one for kOther.
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and a_name=?", {number, owner}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and a_name=?", {number, owner}), 3);
  ASSERT_TRUE(production::checkPlan(number).posted());
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=?", {number}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=?", {number}), 3);
  // The checker, by contrast, is whoever is signed in when the plan is checked.
  EXPECT_EQ(text("select jg_checker from jxc_plan where gl_djh=?", {number}), kStranger);
  signIn(owner);
}

TEST_P(Plans, RedateKeepsTheNumberUnlessAnotherOperatorsLinesHoldIt) {
  const QString number = savedPlan(QStringLiteral("DD-1"), {{kProduct, 3}});
  // The note is given with blanks around it and a straight quote inside; it is stored trimmed and
  // with the quote replaced by ‘.
  production::PlanRedate r = production::redatePlan(number, QStringLiteral("2023-05-02"), QStringLiteral(" 改'期 "));
  EXPECT_EQ(r.refusal, QString());
  // The date moves to the 2nd while the number keeps its 230508, so a plan's date must not be read
  // from its number.
  EXPECT_EQ(r.number, number);
  EXPECT_EQ(text("select jg_rq from jxc_plan where gl_djh=?", {number}), "2023-05-02");
  EXPECT_EQ(text("select jg_note from jxc_plan where gl_djh=?", {number}), QStringLiteral("改‘期"));

  // Another operator is entering a plan under the same number: the plan takes a free number
  // of the new date with its own lines; his line stays.
  dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,1,0,0,?)",
               {number, kOther, kStranger});
  r = production::redatePlan(number, QStringLiteral("2023-05-03"), QString());
  EXPECT_EQ(r.refusal, QString());
  EXPECT_TRUE(r.number.startsWith(QStringLiteral("PL230503"))) << r.number.toStdString();
  EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=? and jg_rq='2023-05-03'", {r.number}), 1);
  // One line and two materials follow the plan to the new number, and no material stays under the
  // old one.
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=?", {r.number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=?", {r.number}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=?", {number}), 0);
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and a_name=?", {number, kStranger}), 1);
}

TEST_P(Plans, ImportVerdicts) {
  documents::DraftLines d = draft();
  // Puts kOther on the draft, which makes its row in the sheet a duplicate of a line already
  // there.
  collect(d, {{kOther, 1}});
  struct Case {
    production::PlanSheetRow row;
    int status;
    const char* text;
  };
  // The order is part of the test, since all rows are read as one sheet. The first kProduct row is
  // accepted, and the later ones with a bad quantity still get the quantity's verdict rather than
  // the duplicate's, so the quantity is tested first. Status 0 marks a row to import and 2 a
  // refused one. A quantity as small as 1e-9 counts as zero.
  const Case cases[] = {
      {{kProduct, "成品甲", "2"}, 0, "可顺利导入"},
      {{kProduct, "成品甲", "1"}, 2, "重复的商品不能导入"},   // earlier in the sheet
      {{kOther, "成品乙", "1"}, 2, "重复的商品不能导入"},     // already on the plan
      {{kPlain, "散件", "1"}, 2, "商品配料不存在"},
      {{"99999999", "无", "1"}, 2, "商品配料不存在"},
      {{kProduct, "别名", ""}, 2, "数量不能为空"},
      {{kProduct, "成品甲", "0"}, 2, "数量不能为零或负数"},
      {{kProduct, "成品甲", "-2"}, 2, "数量不能为零或负数"},
      {{kProduct, "成品甲", "abc"}, 2, "数量格式不正确"},
      {{kProduct, "成品甲", "nan"}, 2, "数量格式不正确"},
      {{kProduct, "成品甲", "1e308"}, 2, "数值超出范围"},
      {{kProduct, "成品甲", "1e20"}, 2, "数值超出范围"},
      {{kProduct, "成品甲", "1e-9"}, 2, "数量不能为零或负数"},
      {{kProduct, "成品甲", "#N/A"}, 2, "单元格为错误值#N/A"},
  };
  std::vector<production::PlanSheetRow> rows;
  for (const Case& c : cases) rows.push_back(c.row);
  const documents::ExcelStaging s = production::stagePlanRows(rows, d.number(), op());
  EXPECT_EQ(s.read, 14);
  EXPECT_EQ(s.failures, 13);
  // Refused rows are staged too, with their verdict as the note, so the operator can see the whole
  // sheet; id order is the order of the sheet.
  const books::Rows staged = books::select("select ts_dzl,ts_note,ts_sl from jxc_tempspxf where a_name=? order by id", {op()});
  ASSERT_EQ(staged.size(), 14);
  for (int i = 0; i < staged.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(staged.integer(i, 0), cases[i].status);
    EXPECT_EQ(staged.str(i, 1), QString::fromUtf8(cases[i].text));
  }
  EXPECT_DOUBLE_EQ(staged.num(5, 2), 0);  // an empty quantity is staged as 0
  // Row 8 is "abc": text that is no number is staged as 0 as well.
  EXPECT_DOUBLE_EQ(staged.num(8, 2), 0);
  EXPECT_DOUBLE_EQ(staged.num(10, 2), 0);  // 1e308 is not staged

  // A name that differs from the goods master is imported with its warning.
  std::vector<production::PlanSheetRow> renamed{{kProduct, "别名", "1"}};
  // The query below names no row, so it relies on this reading replacing the 14 rows staged
  // before. With them still there, kProduct would be a duplicate.
  production::stagePlanRows(renamed, d.number(), op());
  EXPECT_EQ(text("select ts_note from jxc_tempspxf where a_name=?", {op()}), "商品名称和编号不一致");
}

TEST_P(Plans, ImportThreeRowsOneZero) {
  addGoods(QStringLiteral("51000003"), QStringLiteral("成品丙"), 0, 0);
  addBillLine(QStringLiteral("51000003"), kX, kW, 1, QString());
  documents::DraftLines d = draft();
  // Kept to show below that the import gave the draft another number.
  const QString shown = d.number();
  // Another operator's line holds the shown number: the import moves to a free one.
  dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,1,0,0,?)",
               {shown, kOther, kStranger});
  const std::vector<production::PlanSheetRow> rows{
      {kProduct, "成品甲", "3"}, {kOther, "成品乙", "0"}, {"51000003", "成品丙", "2"}};
  // The rows and their materials are staged under the number shown, before the draft moves; the
  // import has to carry both to the new one.
  const documents::ExcelStaging s = production::stagePlanRows(rows, d.number(), op());
  EXPECT_EQ(s.read, 3);
  EXPECT_EQ(s.successes(), 2);
  EXPECT_EQ(s.failures, 1);
  const documents::ExcelStaging done = production::importStagedPlanLines(d, s);
  EXPECT_EQ(done.successes(), 2);
  EXPECT_NE(d.number(), shown);
  EXPECT_EQ(production::planImportSummary(done),
            "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条\r\n\r\n重复的商品不能导入！");
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and a_name=?", {d.number(), op()}), 2);
  // 3 × 13 = 39, the same cost that collecting through the dialog gives.
  EXPECT_DOUBLE_EQ(num("select jg_zcb from jxc_planlb where gl_djh=? and g_sn=?", {d.number(), kProduct}), 39);
  // Two materials for kProduct and one for the third product. The refused kOther row brings none.
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=?", {d.number()}), 3);
  EXPECT_DOUBLE_EQ(num("select pl_zsl from jxc_planpl where gl_djh=? and g_sn=? and pl_gsn=?", {d.number(), kProduct, kX}),
                   6);
  // The import clears the refused row from the staging together with the two it took over.
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {op()}), 0);
}

// A product that reached the plan after the reading keeps its own line: the summary counts it
// as not imported.
TEST_P(Plans, ImportSummaryCountsOnlyTheRowsImported) {
  documents::DraftLines d = draft();
  const documents::ExcelStaging s =
      production::stagePlanRows({{kProduct, "成品甲", "3"}, {kOther, "成品乙", "2"}}, d.number(), op());
  EXPECT_EQ(s.successes(), 2);
  // Written under the operator's own name, so the draft keeps its number and the row for kOther
  // meets a line of the same product.
  dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,5,0,0,?)",
               {d.number(), kOther, op()});
  // The import tests for duplicates again and returns new counts. The summary has to be made from
  // these, since s still says 2 successes.
  const documents::ExcelStaging done = production::importStagedPlanLines(d, s);
  EXPECT_EQ(production::planImportSummary(done),
            "导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n重复的商品不能导入！");
  // The line keeps its 5: the sheet's 2 neither replaces it nor is added to it.
  EXPECT_DOUBLE_EQ(num("select jg_sl from jxc_planlb where gl_djh=? and g_sn=?", {d.number(), kOther}), 5);
}

TEST_P(Plans, ImportTotalTakesTheTotalDecimals) {
  dm().execSql("update jxc_goods set g_pjjj=1.005 where g_sn=?", {kY});
  // The bill is written afresh with one kY for each product, so the unit cost is exactly the
  // average of kY.
  dm().execSql("delete from jxc_plxx where g_sn=?", {kOther});
  addBillLine(kOther, kY, kMain, 1, QString());
  setSetting(QStringLiteral("cs_zjews"), 1);
  setSetting(QStringLiteral("cs_jews"), 2);  // two decimals for totals
  documents::DraftLines d = draft();
  production::stagePlanRows({{kOther, "成品乙", "1"}}, d.number(), op());
  EXPECT_NEAR(num("select ts_dj from jxc_tempspxf where a_name=?", {op()}), 1.005, 1e-8);
  // The unit cost stays at 1.005 and the total is rounded half up to 1.01. As a binary number
  // 1.005 lies slightly below its decimal value, so rounding the raw double to two places would
  // give 1.00.
  EXPECT_NEAR(num("select ts_zje from jxc_tempspxf where a_name=?", {op()}), 1.01, 1e-8);
}

// The line dialog's requirement grid: demand at the reference price, the stock of the bill
// warehouse; short or without a stock row is drawn red.  The entry print's sums.
TEST_P(Plans, RequirementGridAndEntryPrintVariables) {
  // Clears the stock of both materials, then gives kX 5 pieces in its bill warehouse and leaves kY
  // without a row, so the two reasons for a shortage are tested apart.
  dm().execSql("delete from jxc_kcsp where g_sn in (?,?)", {kX, kY});
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values (?,?,5,5,4,20,0)", {kX, kW});
  const std::vector<processing::PreviewRow> rows = production::planRequirement(kProduct, 3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].material, kX);
  EXPECT_DOUBLE_EQ(rows[0].demand, 6);
  EXPECT_DOUBLE_EQ(rows[0].demandCost, 18);  // at g_jj 3
  EXPECT_DOUBLE_EQ(rows[0].stock, 5);
  EXPECT_TRUE(production::requirementShort(rows[0]));  // 6 needed, 5 in stock
  EXPECT_TRUE(production::requirementShort(rows[1]));  // no stock row
  // For 2 products the need is 4 of the 5 in stock. The shortage depends on the quantity asked
  // for, not on the material alone.
  EXPECT_FALSE(production::requirementShort(production::planRequirement(kProduct, 2)[0]));

  documents::DraftLines d = draft();
  collect(d, {{kProduct, 3}, {kOther, 1}});
  const QHash<QString, QString> v = production::entryPlanPrintVariables(d.number(), kDay, entry());
  EXPECT_EQ(v.value("tDdh"), "DD-1");
  EXPECT_EQ(v.value("jhDate"), kDay);
  EXPECT_EQ(v.value("tJhrq"), "2023-05-18");
  EXPECT_EQ(v.value("uName"), "经办人");
  // The quantities of all products added up, 3 + 1.
  EXPECT_DOUBLE_EQ(v.value("zsl").toDouble(), 4);
  EXPECT_DOUBLE_EQ(v.value("zcb").toDouble(), 49);  // 3 × 13 + 1 × 10
}

// Tests written with TEST_P run only once the suite is instantiated with its parameters, here the
// database engines; without this line none of the tests above would run.
VERINTO_ENGINES(Plans);

}  // namespace plans_test
