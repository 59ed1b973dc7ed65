// Processing orders without widgets: the stock test of a product's materials (tolerance,
// missing stock rows and batches, by cost method and cs_kc), the expansion's costs (the
// operator's own staged rows; a product without bill lines by cost method; labour), the copy
// of the staging into the order being entered, the deletes that keep other operators'
// product and material lines, and the deletes of one line of a product on two lines, which
// leave the other line the materials that serve it, through to the check.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/bookslinks.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "documents/draftlines.h"
#include "processing/billpicker.h"
#include "processing/bom.h"
#include "processing/processingorders.h"
#include "processing/billfixture.h"
#include "support/books.h"
#include "support/fixedclock.h"

namespace processingorders_tests {

using namespace testing_support;
using namespace processing;

const QString kMain = QStringLiteral("100001");
const QString kStore = QStringLiteral("100002");
const QString kMe = QStringLiteral("测试员");
const QString kOther = QStringLiteral("李四");

class ProcessingOrderTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // X's one batch of 10 at 4, Y's of 100 at 2; N (no bill) 3 at 7 in the main warehouse.
    processing_fixture::startBillDay();
    books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('N','100001',3,7)"));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  static ProductLineTarget staged(const QString& number = QStringLiteral("JG230506000001")) {
    return {.mode = ExpansionMode::StageAdd, .number = number, .warehouse = kMain, .date = "2023-05-06"};
  }
  // A product line and its material line entered by `op` under the number.
  static qlonglong entryLine(const QString& number, const QString& op, const QString& product) {
    books::exec(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,"
                               "pl_flag,a_name) values (?,?,1,1,0,0,0,0,0,'1',?)"),
                {number, product, op});
    books::exec(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,"
                               "pl_flag,a_name) values (?,?,'X',1,4,4,1,4,'100002','1',?)"),
                {number, product, op});
    return static_cast<qlonglong>(num("select max(id) from jxc_scjgdlb"));
  }
};
VERINTO_ENGINES(ProcessingOrderTest);

// The materials' stock test: 10 of X in stock; a demand within 0.000005 passes.
TEST_P(ProcessingOrderTest, StockTestToleranceByMethodAndNegativeStock) {
  struct Case {
    const char* name;
    bool fifo;
    bool negativeAllowed;
    double qty;
    const char* refusal;
    const char* question;
  };
  const Case cases[] = {
      {"average 10", false, false, 10, "", ""},
      {"average 10.000004", false, false, 10.000004, "", ""},
      {"average 10.00001 refused", false, false, 10.00001, "此产品配料库存不足或没有库存，不能添加生产！", ""},
      {"average 10.00001 asked", false, true, 10.00001, "", "此产品配料库存不足或没有库存，继续生产吗?"},
      {"fifo 10.000004", true, false, 10.000004, "", ""},
      {"fifo 10.00001", true, false, 10.00001, "此产品配料 X 不足或没有库存，不能添加生产！", ""},
      // No override under FIFO, whatever cs_kc says.
      {"fifo 10.00001 negative allowed", true, true, 10.00001, "此产品配料 X 不足或没有库存，不能添加生产！", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSetting("cs_cs032", c.fifo ? 1 : 0);
    setSetting("cs_kc", c.negativeAllowed ? 1 : 0);
    const docs::Prepared p = prepareExpansion("P", c.qty);
    EXPECT_EQ(p.refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(p.questions.join("|"), QString::fromUtf8(c.question));
  }
  EXPECT_EQ(expansionQtyRefusal(0).value_or(QString()), "数量必须大于0，重新输入！");
  EXPECT_EQ(expansionQtyRefusal(-1).value_or(QString()), "数量必须大于0，重新输入！");
  EXPECT_FALSE(expansionQtyRefusal(0.5).has_value());
}

TEST_P(ProcessingOrderTest, MaterialWithoutStockRowOrBatchIsRefused) {
  books::exec(QStringLiteral("delete from jxc_kcsp where g_sn='X'"));
  for (int fifo : {0, 1}) {
    SCOPED_TRACE(fifo);
    setSetting("cs_cs032", fifo);
    setSetting("cs_kc", 1);
    EXPECT_EQ(prepareExpansion("P", 1).refusal, "此产品配料 X 没有库存，不能添加生产！");
  }
  // Under FIFO a stock row without any batch holds nothing.
  books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',10,4)"));
  books::exec(QStringLiteral("delete from jxc_rklist where g_sn='X'"));
  setSetting("cs_cs032", 1);
  EXPECT_EQ(prepareExpansion("P", 1).refusal, "此产品配料 X 不足或没有库存，不能添加生产！");
}

// Staging a product: the material lines at the average cost, the unit cost their sum, labour by
// rate; another operator's staged rows of the same product and number stay as they were.
TEST_P(ProcessingOrderTest, StagedCostSumsOwnRowsOnlyAndLeavesOthersUntouched) {
  books::exec(QStringLiteral("insert into jxc_scjgdpltmp (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,"
                             "pl_flag,a_name) values ('JG230506000001','P','X',1,1000,1000,3,3000,'100002','1',?)"),
              {kOther});
  setSetting("cs_zjews", 0);
  const ExpansionCost c = writeExpansion(staged(), "P", {.qty = 3, .labourRate = 1.5, .orderNo = "MO1", .remark = " 备 "});
  // X 1 × 4 + Y 2 × 2 per unit.
  EXPECT_NEAR(c.unitCost, 8, 1e-8);
  EXPECT_NEAR(c.totalCost, 24, 1e-8);
  EXPECT_NEAR(c.labour, 4.5, 1e-8);
  const books::Rows row = books::select(
      "select g_sn,ts_sl,ts_dj,ts_zje,ts_tax,ts_je,t_ddh,ts_note,ghs_sn from jxc_tempspxf2 where a_name=?", {kMe});
  ASSERT_EQ(row.size(), 1);
  EXPECT_NEAR(row.num(0, "ts_dj"), 8, 1e-8);
  EXPECT_NEAR(row.num(0, "ts_zje"), 24, 1e-8);
  EXPECT_NEAR(row.num(0, "ts_tax"), 1.5, 1e-8);
  EXPECT_NEAR(row.num(0, "ts_je"), 4.5, 1e-8);
  EXPECT_EQ(row.str(0, "t_ddh"), "MO1");
  EXPECT_EQ(row.str(0, "ts_note"), "备");
  EXPECT_EQ(row.str(0, "ghs_sn"), "1");
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {kMe}), 2);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=? and pl_zcb=3000 and pl_cb=1000", {kOther}), 1);
  // Changing the staged row expands again for the new quantity.
  const auto id = static_cast<qlonglong>(num("select id from jxc_tempspxf2 where a_name=?", {kMe}));
  const std::optional<ExpansionValues> start =
      expansionStart({.mode = ExpansionMode::StageModify, .number = "JG230506000001", .id = id}, "P");
  ASSERT_TRUE(start.has_value());
  EXPECT_NEAR(start->qty, 3, 1e-8);
  EXPECT_EQ(start->orderNo, "MO1");
  writeExpansion({.mode = ExpansionMode::StageModify, .number = "JG230506000001", .id = id}, "P", {.qty = 2});
  EXPECT_NEAR(num("select ts_zje from jxc_tempspxf2 where id=?", {id}), 16, 1e-8);
  EXPECT_NEAR(num("select sum(pl_zsl) from jxc_scjgdpltmp where a_name=?", {kMe}), 2 + 4, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {kOther}), 1);
  // With its own total decimals the labour total is rounded to them (3 × 1.555 = 4.665 to
  // two decimals, half away from zero); without, it keeps its eight.
  const ExpansionCost exact = writeExpansion({.mode = ExpansionMode::StageModify, .number = "JG230506000001", .id = id},
                                             "P", {.qty = 3, .labourRate = 1.555});
  EXPECT_NEAR(exact.labour, 4.665, 1e-8);
  setSetting("cs_zjews", 1);
  loginState().totalDecimals = QStringLiteral("2");  // after the settings were read again
  const ExpansionCost rounded = writeExpansion({.mode = ExpansionMode::StageModify, .number = "JG230506000001", .id = id},
                                               "P", {.qty = 3, .labourRate = 1.555});
  EXPECT_NEAR(rounded.labour, 4.67, 1e-8);
  EXPECT_NEAR(num("select ts_je from jxc_tempspxf2 where id=?", {id}), 4.67, 1e-8);
}

// A product without bill lines changed on the order: its cost at the order's date (moving
// average) or its reference purchase price (FIFO), total = quantity × unit cost.
TEST_P(ProcessingOrderTest, ProductWithoutBillPricedByMethod) {
  const qlonglong id = entryLine("JG230506000001", kMe, "N");
  books::exec(QStringLiteral("delete from jxc_scjgdpl"));
  for (int fifo : {0, 1}) {
    SCOPED_TRACE(fifo);
    setSetting("cs_cs032", fifo);
    const double expected = fifo ? goodsPurchasePrice("N") : costPriceAtDate("N", kMain, "2023-05-06");
    EXPECT_NEAR(expected, fifo ? 9 : 7, 1e-8);
    const ExpansionCost c = writeExpansion(
        {.mode = ExpansionMode::EntryLine, .number = "JG230506000001", .id = id, .warehouse = kMain, .date = "2023-05-06"},
        "N", {.qty = 4});
    EXPECT_NEAR(c.unitCost, expected, 1e-8);
    EXPECT_NEAR(c.totalCost, 4 * expected, 1e-8);
    EXPECT_NEAR(num("select jg_cb from jxc_scjgdlb where id=?", {id}), expected, 1e-8);
    EXPECT_NEAR(num("select jg_zcb from jxc_scjgdlb where id=?", {id}), 4 * expected, 1e-8);
    EXPECT_NEAR(num("select jg_rksl from jxc_scjgdlb where id=?", {id}), 4, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl"), 0);
  }
}

// "删除" on the entry tab takes the operator's product line and its materials only.
TEST_P(ProcessingOrderTest, EntryDeleteKeepsOtherOperatorsLines) {
  const QString number = QStringLiteral("JG230506000001");
  const qlonglong mine = entryLine(number, kMe, "P");
  const qlonglong theirs = entryLine(number, kOther, "P");
  EXPECT_FALSE(removeEntryLine(number, theirs, kMe));
  EXPECT_TRUE(removeEntryLine(number, mine, kMe));
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and a_name=?", {number, kOther}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {number, kOther}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where a_name=?", {kMe}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where a_name=?", {kMe}), 0);
  // A fresh entry drops what the operator left under its number, never another's.
  entryLine(number, kMe, "S");
  dropLeftoverLines(number, kMe);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {number}), 1);
}

// The candidates: active products of the type with a bill, not staged, not on the order.
TEST_P(ProcessingOrderTest, CandidatesLeaveOutStagedAndOrderedProducts) {
  const auto codes = [](const Statement& st) {
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, "g_sn");
    return out;
  };
  const QString number = QStringLiteral("JG230506000001");
  EXPECT_EQ(codes(billCandidates(ProductType::FinishedAndSemi, {}, "jxc_scjgdlb", number, kMe)), (QStringList{"P", "S"}));
  EXPECT_EQ(codes(billCandidates(ProductType::Finished, {}, "jxc_scjgdlb", number, kMe)), QStringList{"P"});
  EXPECT_EQ(codes(billCandidates(ProductType::SemiFinished, {}, "jxc_scjgdlb", number, kMe)), QStringList{"S"});
  writeExpansion(staged(number), "P", {.qty = 1});
  EXPECT_EQ(codes(billCandidates(ProductType::FinishedAndSemi, {}, "jxc_scjgdlb", number, kMe)), QStringList{"S"});
  entryLine(number, kOther, "S");
  EXPECT_TRUE(codes(billCandidates(ProductType::FinishedAndSemi, {}, "jxc_scjgdlb", number, kMe)).isEmpty());
  // Removing the staged product takes its material lines.
  removeStagedProduct(static_cast<qlonglong>(num("select id from jxc_tempspxf2 where a_name=?", {kMe})), kMe);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {kMe}), 0);
}

// The copy into the order being entered: the number another operator holds is given up, and
// the product and material lines both go under the new one; the staging is emptied.
TEST_P(ProcessingOrderTest, CopyIntoDraftMovesOffANumberAnotherOperatorHolds) {
  documents::DraftLines draft(processingKind(), kMe, "2023-05-06");
  const QString shown = draft.number();
  entryLine(shown, kOther, "S");
  writeExpansion(staged(shown), "P", {.qty = 2});
  EXPECT_EQ(copyStagedProducts(&draft, {}, kMe), 1);
  EXPECT_NE(draft.number(), shown);
  EXPECT_TRUE(draft.number().startsWith("JG230506"));
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and a_name=? and g_sn='P' and jg_sl=2 and "
                  "jg_rksl=2 and pl_flag='1'",
                  {draft.number(), kMe}),
            1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=? and g_sn='P' and jg_rksl=pl_zsl",
                  {draft.number(), kMe}),
            2);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {shown}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {shown}), 1);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {kMe}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {kMe}), 0);
}

// Saved by one operator, the order's lines are the order's.
class PendingOrderTest : public ProcessingOrderTest {
 protected:
  void TearDown() override {
    loginState().operatorName = kMe;
    ProcessingOrderTest::TearDown();
  }
  static void signIn(const QString& who) { loginState().operatorName = who; }
  // P × 1 entered and saved pending by the operator signed in.
  static QString savedOrder() {
    documents::DraftLines draft(processingKind(), books::operatorName(), "2023-05-06");
    writeExpansion(staged(draft.number()), "P", {.qty = 1});
    EXPECT_EQ(copyStagedProducts(&draft, {}, books::operatorName()), 1);
    const documents::SaveResult r =
        runOrderSave(draft, {.warehouse = kMain, .warehouseText = "主仓库", .department = "100002",
                             .departmentText = "生产部", .handler = "100001", .handlerText = "经办人"});
    EXPECT_EQ(r.status, documents::SaveResult::Status::Saved);
    return r.number;
  }
  static qlonglong lineOf(const QString& number, const QString& product) {
    return static_cast<qlonglong>(num("select id from jxc_scjgdlb where gl_djh=? and g_sn=?", {number, product}));
  }
};
VERINTO_ENGINES(PendingOrderTest);

// Two operators on one pending order: 李四 adds S and changes A's P to 2 on "待审核生产单"; the
// lines carry the saver's name, and whoever checks, every line posts once under the number and
// nothing moves to another.
TEST_P(PendingOrderTest, TwoOperatorsAddAndEachChecksEveryLinePostsOnce) {
  setSetting("cs_shdj", 0);
  for (const QString& checker : {kMe, kOther}) {
    SCOPED_TRACE(checker.toStdString());
    for (const char* t : {"jxc_scjgd", "jxc_scjgdlb", "jxc_scjgdpl", "jxc_goodslist", "jxc_djh_moves"})
      books::exec(QStringLiteral("delete from ") + QLatin1String(t));
    signIn(kMe);
    const QString n = savedOrder();
    signIn(kOther);
    writeExpansion(staged(n), "S", {.qty = 3});
    EXPECT_EQ(copyStagedProducts(nullptr, n, kOther), 1);
    const ExpansionCost changed = writeExpansion(
        {.mode = ExpansionMode::PendingLine, .number = n, .id = lineOf(n, "P"), .warehouse = kMain, .date = "2023-05-06"},
        "P", {.qty = 2});
    EXPECT_TRUE(changed.refusal.isEmpty()) << changed.refusal.toStdString();
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and a_name=?", {n, kMe}), 2);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {n, kMe}), 3);
    // 李四's next entry starts empty without touching the order.
    dropLeftoverLines(n, kOther);
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {n}), 2);

    signIn(checker);
    const docs::ActionResult r = docs::runCheck(processingKind(), n);
    EXPECT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='jg'", {n}), 2);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='pl'", {n}), 3);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_djh=? and gl_flag='jg' and g_sn='P'", {n}), 2, 1e-8);
    EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where gl_djh=? and gl_flag='pl' and g_sn='Y'", {n}), -7, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh<>?", {n}), 0);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh<>?", {n}), 0);
    EXPECT_EQ(count("select count(*) from jxc_djh_moves"), 0);
  }
}

// "修改商品" on an order another operator checked meanwhile is refused and writes nothing;
// a line deleted meanwhile too.
TEST_P(PendingOrderTest, ChangingALineOfAnOrderCheckedMeanwhileIsRefused) {
  setSetting("cs_shdj", 0);
  const QString n = savedOrder();
  const qlonglong line = lineOf(n, "P");
  const ProductLineTarget pending{.mode = ExpansionMode::PendingLine, .number = n, .id = line, .warehouse = kMain,
                                  .date = "2023-05-06"};
  signIn(kOther);
  ASSERT_EQ(docs::runCheck(processingKind(), n).status, docs::ActionResult::Status::Posted);
  signIn(kMe);
  const QString books = booksSnapshot();
  EXPECT_EQ(writeExpansion(pending, "P", {.qty = 5}).refusal, "该单据已审核，不能修改！");
  EXPECT_EQ(booksSnapshot(), books);
  EXPECT_NEAR(num("select jg_sl from jxc_scjgdlb where id=?", {line}), 1, 1e-8);
  EXPECT_NEAR(num("select sum(pl_zsl) from jxc_scjgdpl where gl_djh=?", {n}), 3, 1e-8);
  // Nor is anything added to it: "新增商品" is refused as "修改商品" is, and the staging stays.
  writeExpansion(staged(n), "S", {.qty = 1});
  QString refusal;
  EXPECT_EQ(copyStagedProducts(nullptr, n, kMe, &refusal), 0);
  EXPECT_EQ(refusal, "该单据已审核，不能修改！");
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {n}), 1);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {kMe}), 1);
  removeStagedProduct(static_cast<qlonglong>(num("select id from jxc_tempspxf2 where a_name=?", {kMe})), kMe);
  // A pending order deleted meanwhile likewise.
  const QString deleted = savedOrder();
  ASSERT_TRUE(deletePendingOrder(deleted));
  writeExpansion(staged(deleted), "S", {.qty = 1});
  refusal.clear();
  EXPECT_EQ(copyStagedProducts(nullptr, deleted, kMe, &refusal), 0);
  EXPECT_EQ(refusal, "该单据已审核，不能修改！");
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {deleted}), 0);
  removeStagedProduct(static_cast<qlonglong>(num("select id from jxc_tempspxf2 where a_name=?", {kMe})), kMe);

  const QString other = savedOrder();
  const qlonglong gone = lineOf(other, "P");
  books::exec("delete from jxc_scjgdlb where id=?", {gone});
  EXPECT_EQ(writeExpansion({.mode = ExpansionMode::PendingLine, .number = other, .id = gone}, "P", {.qty = 2}).refusal,
            "该产品已被删除！");
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and g_sn='P'", {other}), 2);
}

// One product on two lines of an order (as a plan's import writes it), each line with its own
// copy of the materials or one merged set for both, under FIFO with the materials bought in.
class RemovedLineTest : public testing_support::FixedClockTest<BooksTest> {
 protected:
  RemovedLineTest() : FixedClockTest(QDateTime(QDate(2023, 5, 6), QTime(10, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    processing_fixture::goods("F", "成品", 0, 0);
    processing_fixture::goods("G", "成品", 0, 0);
    processing_fixture::goods("ST", "原材料", 10, 10);
    processing_fixture::goods("PT", "原材料", 4, 4);
    setSetting("cs_cs032", 1);
    setSetting("cs_kc", 0);
    setSetting("cs_shdj", 0);
  }
  // The materials bought in on 1 May at other prices than the order was entered at: steel
  // 12.00, paint 5.00.
  static void buyMaterials() {
    DocHeader h;
    h.date = "2023-05-01";
    ASSERT_TRUE(checkPurchaseReceipt(storePurchaseReceipt(h, {{"ST", 40, 12}, {"PT", 20, 5}})).posted());
  }
  // A product line of `qty` pieces entered at 12.00 a piece.
  static qlonglong productLine(const QString& number, double qty, const QString& product = "F",
                               const QString& who = kMe) {
    books::exec(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,"
                               "pl_flag,a_name) values (?,?,?,?,0,12,?,0,0,'1',?)"),
                {number, product, qty, qty, 12 * qty, who});
    return static_cast<qlonglong>(num("select max(id) from jxc_scjgdlb"));
  }
  struct Material {
    QString goods = "ST";
    double qty = 0;
    double value = 0;
    double received = -1;  // jg_rksl; -1 leaves it empty
    QString warehouse = kMain;
  };
  static qlonglong materialLine(const QString& number, const Material& m, const QString& product = "F",
                                const QString& who = kMe) {
    books::exec(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,"
                               "ck_sn,pl_flag,a_name) values (?,?,?,1,?,?,?,?,?,?,'1',?)"),
                {number, product, m.goods, m.value / m.qty, m.value / m.qty, m.qty, m.value,
                 m.received < 0 ? QVariant() : QVariant(m.received), m.warehouse, who});
    return static_cast<qlonglong>(num("select max(id) from jxc_scjgdpl"));
  }
  // Steel 1 a piece at 10.00 and paint 0.5 a piece at 4.00: the copy one line of `qty` takes.
  static std::vector<qlonglong> materialCopy(const QString& number, double qty) {
    return {materialLine(number, {.qty = qty, .value = 10 * qty, .received = qty}),
            materialLine(number, {.goods = "PT", .qty = qty / 2, .value = 2 * qty, .received = qty / 2})};
  }
  // "goods@warehouse qty value received" of the order's material lines of F, in id order.
  static std::string materialsOf(const QString& number) {
    const books::Rows r = books::select(
        "select id,pl_gsn,ck_sn,pl_zsl,pl_zcb,jg_rksl from jxc_scjgdpl where gl_djh=? and g_sn='F' order by id", {number});
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      out << QStringLiteral("%1@%2 %3 %4 %5")
                 .arg(r.str(i, 1), r.str(i, 2), QString::number(r.num(i, 3), 'f', 4), QString::number(r.num(i, 4), 'f', 4),
                      r.value(i, 5).isNull() ? QStringLiteral("-") : QString::number(r.num(i, 5), 'f', 4));
    return out.join("; ").toStdString();
  }
  static std::string idsOf(const QString& number) {
    const books::Rows r = books::select("select id from jxc_scjgdpl where gl_djh=? and g_sn='F' order by id", {number});
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, 0);
    return out.join(",").toStdString();
  }
  static ProcessingEntry entry() {
    return {.warehouse = kMain, .warehouseText = "主仓库", .department = "100002", .departmentText = "生产部",
            .handler = "100001", .handlerText = "经办人"};
  }
};
VERINTO_ENGINES(RemovedLineTest);

// Two lines of 3 F, each with its own steel and paint: whichever line goes, on the entry tab or
// on the pending order, the other keeps exactly its own material lines, and at the check it
// comes in at what they took (3 steel at 12.00 and 1.5 paint at 5.00), the books holding.
TEST_P(RemovedLineTest, TheOtherLineOfTheProductKeepsItsOwnMaterials) {
  buyMaterials();
  struct Case {
    const char* name;
    bool pending;
    int removed;
  };
  const Case cases[] = {
      {"entry tab, first line", false, 0},
      {"entry tab, second line", false, 1},
      {"pending order, first line", true, 0},
      {"pending order, second line", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    documents::DraftLines draft(processingKind(), kMe, "2023-05-06");
    const QString shown = draft.number();
    const std::vector<qlonglong> lines{productLine(shown, 3), productLine(shown, 3)};
    const std::vector<qlonglong> first = materialCopy(shown, 3), second = materialCopy(shown, 3);
    const std::vector<qlonglong>& kept = c.removed == 0 ? second : first;
    QString n = shown;
    if (c.pending) {
      ASSERT_EQ(runOrderSave(draft, entry()).status, documents::SaveResult::Status::Saved);
      n = draft.number();
      const documents::LineDeletion d = deletePendingOrderLine(n, lines[c.removed]);
      EXPECT_TRUE(d.lineDeleted);
      EXPECT_FALSE(d.headerDeleted);
    } else {
      EXPECT_TRUE(removeEntryLine(n, lines[c.removed], kMe));
    }
    EXPECT_EQ(idsOf(n), QString("%1,%2").arg(kept[0]).arg(kept[1]).toStdString());
    EXPECT_EQ(materialsOf(n), "ST@100001 3.0000 30.0000 3.0000; PT@100001 1.5000 6.0000 1.5000");
    if (!c.pending) {
      ASSERT_EQ(runOrderSave(draft, entry()).status, documents::SaveResult::Status::Saved);
      n = draft.number();
    }
    const docs::ActionResult r = docs::runCheck(processingKind(), n);
    ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='jg'", {n}), 1);
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=? and gl_flag='jg'", {n}), 43.5, 1e-8);
    EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=? and g_sn='F'", {n}), 43.5, 1e-8);
    EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where gl_djh=? and gl_flag='pl' and g_sn='ST'", {n}), -3, 1e-8);
    EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where gl_djh=? and gl_flag='pl' and g_sn='PT'", {n}), -1.5, 1e-8);
    EXPECT_EQ(booksViolations(), QStringList());
  }
}

// Two lines of 3 F, each with its own steel and paint, and F's bill (1 steel and 0.5 paint a
// piece): "修改" of either line to 2, on the entry tab or on the pending order, cuts out that
// line's own copy and writes its new one at the FIFO trial's prices (2 steel at 12.00 and 1
// paint at 5.00, 14.50 a piece), and the other line keeps exactly its own.  At the check the
// order takes 5 steel and 2.5 paint and its products come in at what they took.
TEST_P(RemovedLineTest, AnEditedLineKeepsTheOtherLinesMaterials) {
  buyMaterials();
  books::exec("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,ck_sn) values ('F','ST',1,'100001')");
  books::exec("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,ck_sn) values ('F','PT',0.5,'100001')");
  struct Case {
    const char* name;
    bool pending;
    int edited;
  };
  const Case cases[] = {
      {"entry tab, first line", false, 0},
      {"entry tab, second line", false, 1},
      {"pending order, first line", true, 0},
      {"pending order, second line", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    documents::DraftLines draft(processingKind(), kMe, "2023-05-06");
    const QString shown = draft.number();
    const std::vector<qlonglong> lines{productLine(shown, 3), productLine(shown, 3)};
    const std::vector<qlonglong> first = materialCopy(shown, 3), second = materialCopy(shown, 3);
    const std::vector<qlonglong>& kept = c.edited == 0 ? second : first;
    QString n = shown;
    if (c.pending) {
      ASSERT_EQ(runOrderSave(draft, entry()).status, documents::SaveResult::Status::Saved);
      n = draft.number();
    }
    const ExpansionCost cost =
        writeExpansion({.mode = c.pending ? ExpansionMode::PendingLine : ExpansionMode::EntryLine, .number = n,
                        .id = lines[static_cast<size_t>(c.edited)], .warehouse = kMain, .date = "2023-05-06"},
                       "F", {.qty = 2});
    ASSERT_TRUE(cost.refusal.isEmpty()) << cost.refusal.toStdString();
    EXPECT_NEAR(cost.unitCost, 14.5, 1e-8);
    EXPECT_NEAR(cost.totalCost, 29, 1e-8);
    EXPECT_NEAR(num("select jg_sl from jxc_scjgdlb where id=?", {lines[static_cast<size_t>(c.edited)]}), 2, 1e-8);
    EXPECT_EQ(idsOf(n).rfind(QString("%1,%2,").arg(kept[0]).arg(kept[1]).toStdString(), 0), 0u) << idsOf(n);
    EXPECT_EQ(materialsOf(n),
              "ST@100001 3.0000 30.0000 3.0000; PT@100001 1.5000 6.0000 1.5000; ST@100001 2.0000 24.0000 -; "
              "PT@100001 1.0000 5.0000 -");
    if (!c.pending) {
      ASSERT_EQ(runOrderSave(draft, entry()).status, documents::SaveResult::Status::Saved);
      n = draft.number();
    }
    const docs::ActionResult r = docs::runCheck(processingKind(), n);
    ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
    EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where gl_djh=? and gl_flag='pl' and g_sn='ST'", {n}), -5, 1e-8);
    EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where gl_djh=? and gl_flag='pl' and g_sn='PT'", {n}), -2.5, 1e-8);
    EXPECT_NEAR(num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_flag='jg'", {n}), 72.5, 1e-8);
    EXPECT_EQ(booksViolations(), QStringList());
  }
}

// The product's material lines laid end to end per material and warehouse serve its lines in
// line order: the removed line's stretch is cut out of them, a line partly inside keeping the
// rest of its quantity and of its value (to the cent), its received quantity where it had one.
// Another product's materials stay whole.
TEST_P(RemovedLineTest, MergedMaterialsLoseTheRemovedLinesStretch) {
  using M = Material;
  struct Case {
    const char* name;
    std::vector<double> lines;
    std::vector<M> materials;
    int removed;
    const char* left;
  };
  const std::vector<Case> cases{
      {"one set for 2 and 4, the 2 goes", {2, 4}, {M{.qty = 6, .value = 60, .received = 6}}, 0,
       "ST@100001 4.0000 40.0000 4.0000"},
      {"one set for 2 and 4, the 4 goes", {2, 4}, {M{.qty = 6, .value = 60, .received = 6}}, 1,
       "ST@100001 2.0000 20.0000 2.0000"},
      {"the first line's stretch ends inside the first material line", {3, 3},
       {M{.qty = 4, .value = 40, .received = 4}, M{.qty = 2, .value = 20}}, 0,
       "ST@100001 1.0000 10.0000 1.0000; ST@100001 2.0000 20.0000 -"},
      {"the second line's stretch starts inside it", {3, 3},
       {M{.qty = 4, .value = 40, .received = 4}, M{.qty = 2, .value = 20}}, 1, "ST@100001 3.0000 30.0000 3.0000"},
      {"a received quantity unlike the total stays", {3, 3}, {M{.qty = 6, .value = 60, .received = 5}}, 0,
       "ST@100001 3.0000 30.0000 5.0000"},
      {"the value left to the cent", {1, 2}, {M{.qty = 3, .value = 10, .received = 3}}, 0,
       "ST@100001 2.0000 6.6700 2.0000"},
      {"each material and warehouse on its own", {3, 3},
       {M{.qty = 6, .value = 60, .received = 6}, M{.qty = 3, .value = 30, .received = 3, .warehouse = kStore},
        M{.goods = "PT", .qty = 1, .value = 4, .received = 1}},
       0, "ST@100001 3.0000 30.0000 3.0000; ST@100002 1.5000 15.0000 1.5000; PT@100001 0.5000 2.0000 0.5000"},
      {"a product on one line takes all its materials", {3},
       {M{.qty = 3, .value = 30, .received = 3}, M{.goods = "PT", .qty = 1, .value = 4}}, 0, ""},
  };
  const QString n = QStringLiteral("JG230506000001");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    books::exec("delete from jxc_scjgdlb");
    books::exec("delete from jxc_scjgdpl");
    std::vector<qlonglong> lines;
    for (double q : c.lines) lines.push_back(productLine(n, q));
    productLine(n, 2, "G");
    for (const M& m : c.materials) materialLine(n, m);
    materialLine(n, {.qty = 4, .value = 40, .received = 4}, "G");
    EXPECT_TRUE(removeEntryLine(n, lines[static_cast<size_t>(c.removed)], kMe));
    EXPECT_EQ(materialsOf(n), c.left);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and g_sn='G' and pl_zsl=4 and pl_zcb=40 and "
                    "jg_rksl=4",
                    {n}),
              1);
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {n}), static_cast<int>(c.lines.size()));
  }
}

}  // namespace processingorders_tests
