// The department issue's line editor and the picker's quick adds without widgets, on both
// engines: the values each source shows, the stock and batch tests on the quantity in base
// units, the writes into a staging row, the entry line and a pending issue, and the answer to
// the first shortage of a quick add standing for the others.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "production/deptissues.h"
#include "production/issuelines.h"
#include "production/workshopday.h"
#include "support/books.h"

using namespace testing_support;
using production::IssueLineSource;
using production::IssueTarget;
using production::QuickAddStep;
using production::ShortageMemory;

namespace issue_lines_test {

const QString kScrew = QStringLiteral("40000001");
const QString kPlate = QStringLiteral("40000002");
const QString kNew = QStringLiteral("40000004");  // never received
const QString kStore = QStringLiteral("100001");
const QString kDay = QStringLiteral("2023-05-08");

class IssueLines : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    production_fixture::startWorkshopDay(kScrew, kPlate);
    addGoods(kNew, QStringLiteral("新料"), 7, 7);
    dm().execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values (?,'箱',12,'6912')", {kScrew});
    setSetting("cs_fzdw", 1);
    setSetting("cs_kc", 0);
    setSetting("cs_cs032", 0);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  static QString receive(double qty, double price, const QString& date = "2023-05-02", const QString& goods = kScrew) {
    DocHeader h;
    h.date = date;
    const QString n = storePurchaseReceipt(h, {{goods, qty, price}});
    EXPECT_EQ(checkPurchaseReceipt(n).status, docs::ActionResult::Status::Posted);
    return n;
  }
  documents::DraftLines draft() { return {production::issueKind(), loginState().operatorName, kDay}; }
  static IssueTarget entryTarget(documents::DraftLines& d) {
    return {.draft = &d, .warehouse = kStore, .date = kDay};
  }
  static IssueTarget stagingTarget() { return {.warehouse = kStore, .date = kDay}; }
};

// 2 cartons of 12 need 24: more than the 20 held (stock row or batch), whatever the line
// unit says; one carton passes.
TEST_P(IssueLines, TheEditorTestsTheQuantityInBaseUnits) {
  // Received under FIFO: a stock row of 20 and a batch of 20.
  setSetting("cs_cs032", "1");
  receive(20, 3);
  struct Case {
    const char* costing;
    int negative;
    const char* refusal;
    const char* question;
  };
  const Case cases[] = {
      {"0", 0, "领用数量不能大于库存数量，重新输入！", ""},
      {"0", 1, "", "领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?"},
      {"1", 0, "当前批次可用数量小于出库数量，重新输入！", ""},
      {"1", 1, "", "当前批次可用数量小于出库数量，领用后将产生负库存，继续领用吗?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.costing) + "/" + std::to_string(c.negative));
    setSetting("cs_cs032", c.costing);
    setSetting("cs_kc", c.negative);
    std::optional<production::IssueLineValues> v =
        production::issueLineValues(stagingTarget(), IssueLineSource::NewStaged, kScrew, 0);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(v->stock, 20, 1e-8);
    EXPECT_EQ(v->unit, "个");
    v->unit = "箱";
    v->qty = 2;
    docs::Prepared p = production::prepareIssueLineWrite(*v);
    EXPECT_EQ(p.refusal, c.refusal);
    EXPECT_EQ(p.questions.join("|"), c.question);
    v->qty = 1;
    p = production::prepareIssueLineWrite(*v);
    EXPECT_FALSE(p.refused());
    EXPECT_TRUE(p.questions.isEmpty());
    v->qty = 0;
    EXPECT_EQ(production::prepareIssueLineWrite(*v).refusal, "数量不能为0或负数，重新输入！");
  }
}

// Under FIFO a new goods starts on the oldest open batch at its cost; a line whose batch is
// gone takes the oldest open one; a unit's cost is the date's cost times its factor.
TEST_P(IssueLines, FifoValuesComeFromTheOldestOpenBatch) {
  setSetting("cs_cs032", "1");
  const QString older = receive(10, 8.5, "2023-05-01");
  receive(10, 9, "2023-05-03");
  const std::optional<production::IssueLineValues> v =
      production::issueLineValues(stagingTarget(), IssueLineSource::NewStaged, kScrew, 0);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->lot.number, older);
  EXPECT_NEAR(v->price, 8.5, 1e-8);
  EXPECT_NEAR(v->lot.remaining, 10, 1e-8);
  EXPECT_EQ(production::issueLots(kScrew, kStore).size(), 2);
  // A line naming no batch that exists falls back on the oldest.
  documents::DraftLines d = draft();
  const qlonglong line = production::addIssueLine(d, kScrew, 1, kStore);
  dm().execSql("update jxc_bmlysp set gl_djh2='RK-GONE',idck=999 where id=?", {line});
  const std::optional<production::IssueLineValues> e =
      production::issueLineValues(entryTarget(d), IssueLineSource::EntryLine, kScrew, line);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->lot.number, older);
  EXPECT_NEAR(e->lot.remaining, 10, 1e-8);
  EXPECT_NEAR(production::issueUnitCost(stagingTarget(), kScrew, "箱") /
                  production::issueUnitCost(stagingTarget(), kScrew, "个"),
              12, 1e-8);
}

// A line naming the 10 @9 batch over 10 @8.5 + 10 @9, without negative stock: 12 pass the
// editor (the check takes the named 10 and 2 of the other), 21 are more than the warehouse holds.
TEST_P(IssueLines, ANamedBatchShortOfTheLineIsToppedUpFromTheWarehouse) {
  setSetting("cs_cs032", "1");
  setSetting("cs_kc", 0);
  receive(10, 8.5, "2023-05-01");
  receive(10, 9, "2023-05-03");
  std::optional<production::IssueLineValues> v =
      production::issueLineValues(stagingTarget(), IssueLineSource::NewStaged, kScrew, 0);
  ASSERT_TRUE(v.has_value());
  v->lot = production::issueLots(kScrew, kStore).last();
  EXPECT_NEAR(v->lot.price, 9, 1e-8);
  v->qty = 12;
  docs::Prepared p = production::prepareIssueLineWrite(*v);
  EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
  EXPECT_TRUE(p.questions.isEmpty());
  v->qty = 21;
  EXPECT_EQ(production::prepareIssueLineWrite(*v).refusal, "当前批次可用数量小于出库数量，重新输入！");
}

// The editor's values go to a new staging row, the staged row, the entry line and a pending
// issue's line (which keeps its operator; the issue's total follows).
TEST_P(IssueLines, TheEditorWritesEachSource) {
  receive(100, 3);
  const QString op = loginState().operatorName;
  production::IssueLineValues v =
      production::issueLineValues(stagingTarget(), IssueLineSource::NewStaged, kScrew, 0).value();
  v.unit = "箱";
  v.qty = 2;
  v.price = 36;
  v.remark = "左侧，右侧";
  ASSERT_TRUE(production::writeIssueLineValues(IssueLineSource::NewStaged, 0, v, op));
  const qlonglong staged = text("select max(id) from jxc_tempspxf2 where a_name=?", {op}).toLongLong();
  EXPECT_NEAR(num("select ts_zsl from jxc_tempspxf2 where id=?", {staged}), 24, 1e-8);
  EXPECT_NEAR(num("select ts_zje from jxc_tempspxf2 where id=?", {staged}), 72, 1e-8);
  EXPECT_EQ(text("select ts_note from jxc_tempspxf2 where id=?", {staged}), "左侧");
  EXPECT_EQ(text("select g_sptm from jxc_tempspxf2 where id=?", {staged}), "6912");
  // The staged row edited: one carton.
  v = production::issueLineValues(stagingTarget(), IssueLineSource::StagedRow, QString(), staged).value();
  EXPECT_EQ(v.unit, "箱");
  EXPECT_NEAR(v.qty, 2, 1e-8);
  v.qty = 1;
  ASSERT_TRUE(production::writeIssueLineValues(IssueLineSource::StagedRow, staged, v, op));
  EXPECT_NEAR(num("select ts_zsl from jxc_tempspxf2 where id=?", {staged}), 12, 1e-8);
  // Copied into the issue, the line keeps the carton's factor.
  documents::DraftLines d = draft();
  EXPECT_EQ(production::copyStagedIntoIssue(d), 1);
  const qlonglong line = text("select max(id) from jxc_bmlysp where gl_djh=?", {d.number()}).toLongLong();
  EXPECT_NEAR(num("select g_zhxs from jxc_bmlysp where id=?", {line}), 12, 1e-8);
  EXPECT_NEAR(num("select ly_zsl from jxc_bmlysp where id=?", {line}), 12, 1e-8);
  // The entry line back to 5 pieces at 3.
  v = production::issueLineValues(entryTarget(d), IssueLineSource::EntryLine, kScrew, line).value();
  v.unit = "个";
  v.qty = 5;
  v.price = 3;
  ASSERT_TRUE(production::writeIssueLineValues(IssueLineSource::EntryLine, line, v, op));
  EXPECT_NEAR(num("select ly_zsl from jxc_bmlysp where id=?", {line}), 5, 1e-8);
  EXPECT_NEAR(num("select g_zhxs from jxc_bmlysp where id=?", {line}), 1, 1e-8);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlysp where id=?", {line}), 15, 1e-8);
  // Saved pending, its line edited by another operator.
  setSetting("cs_shdj", 0);
  const production::IssueEntry entry{.warehouse = kStore, .warehouseText = "主仓库", .department = "100002",
                                     .departmentText = "生产部", .handler = "100001", .handlerText = "经办人",
                                     .note = {}};
  const docs::Prepared p = production::prepareIssueSave(d, entry);
  ASSERT_FALSE(p.refused());
  const QString number = production::runIssueSave(d, entry, p.questions).number;
  const IssueTarget pending = production::pendingIssueTarget(number);
  EXPECT_EQ(pending.warehouse, kStore);
  EXPECT_EQ(pending.date, kDay);
  v = production::issueLineValues(pending, IssueLineSource::PendingLine, kScrew, line).value();
  v.qty = 4;
  ASSERT_TRUE(production::writeIssueLineValues(IssueLineSource::PendingLine, line, v, "另一操作员"));
  EXPECT_EQ(text("select a_name from jxc_bmlysp where id=?", {line}), op);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {number}), 12, 1e-8);
  EXPECT_FALSE(production::writeIssueLineValues(IssueLineSource::PendingLine, line + 1000, v, op));
}

// A quick add of three goods, the first two without stock: the answer to the first stands for
// the second under moving average; under FIFO each goods without a batch is asked about.
TEST_P(IssueLines, TheFirstShortageAnswerStandsForTheAdd) {
  setSetting("cs_cs032", "1");
  receive(5, 3, "2023-05-02", kPlate);
  using Kind = QuickAddStep::Kind;
  struct Case {
    const char* costing;
    int negative;
    bool yes;
    std::vector<Kind> steps;  // kNew, kScrew, kPlate
    std::vector<bool> staged;
  };
  const Case cases[] = {
      {"0", 0, false, {Kind::Refuse, Kind::Skip, Kind::Stage}, {false, false, true}},
      {"0", 1, false, {Kind::Ask, Kind::Skip, Kind::Stage}, {false, false, true}},
      {"0", 1, true, {Kind::Ask, Kind::Stage, Kind::Stage}, {true, true, true}},
      {"1", 0, false, {Kind::Refuse, Kind::Skip, Kind::Stage}, {false, false, true}},
      {"1", 1, true, {Kind::Ask, Kind::Ask, Kind::Stage}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.costing) + "/" + std::to_string(c.negative) + "/" + (c.yes ? "yes" : "no"));
    setSetting("cs_cs032", c.costing);
    setSetting("cs_kc", c.negative);
    ShortageMemory memory = ShortageMemory::None;
    const QString goods[] = {kNew, kScrew, kPlate};
    const double stock[] = {0, 0, 5};
    for (int i = 0; i < 3; ++i) {
      const QuickAddStep step = production::quickAddStep(goods[i], stock[i], 1, kStore, memory);
      EXPECT_EQ(step.kind, c.steps[i]) << i;
      EXPECT_EQ(production::quickAddStages(step, c.yes), c.staged[i]) << i;
      memory = production::afterQuickAdd(step, c.yes, memory);
    }
  }
}

// A quick add stages the picker's quantity, and tests that quantity: the stock under moving
// average, one batch that holds it under FIFO, whose price and key the staged row takes.
TEST_P(IssueLines, AQuickAddTestsTheQuantityItStages) {
  setSetting("cs_cs032", "1");
  receive(2, 3, "2023-05-02", kPlate);
  receive(10, 4, "2023-05-03", kPlate);
  using Kind = QuickAddStep::Kind;
  struct Case {
    const char* costing;
    double qty;
    Kind kind;
  };
  const Case cases[] = {
      {"0", 12, Kind::Stage}, {"0", 12.5, Kind::Refuse}, {"1", 2, Kind::Stage},
      {"1", 3, Kind::Stage},  {"1", 10, Kind::Stage},    {"1", 11, Kind::Refuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.costing) + "/" + std::to_string(c.qty));
    setSetting("cs_cs032", c.costing);
    EXPECT_EQ(production::quickAddStep(kPlate, 12, c.qty, kStore, ShortageMemory::None).kind, c.kind);
  }
  // Three under FIFO: the first batch holds two, so the row names the second at its price.
  setSetting("cs_cs032", "1");
  const QString op = loginState().operatorName;
  production::stageIssueGoods({kPlate}, 3, kStore, kDay, op);
  EXPECT_NEAR(num("select ts_dj from jxc_tempspxf2 where a_name=?", {op}), 4, 1e-8);
  EXPECT_NEAR(num("select ts_sl from jxc_tempspxf2 where a_name=?", {op}), 3, 1e-8);
  EXPECT_EQ(text("select idck from jxc_tempspxf2 where a_name=?", {op}),
            text("select id2 from jxc_rklist where g_sn=? and gl_dj=4", {kPlate}));
}

VERINTO_ENGINES(IssueLines);

}  // namespace issue_lines_test
