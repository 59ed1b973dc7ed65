// A plan's material lines converted into purchase receipts, on both engines: one receipt per
// warehouse of the chosen lines with the fields the purchase screens expect, the price and the
// received quantity by the settings, the operator's own staging only, and the whole
// conversion undone by a failure in its middle.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/docactions.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "documents/draftlines.h"
#include "platform/clock.h"
#include "production/planconvert.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receipts.h"
#include "support/books.h"
#include "support/planrows.h"

using namespace testing_support;

namespace planconvert_test {

const QString kSupplier = QStringLiteral("100001");
// The converter writes this note on the receipt header and on its lines. The plan number is
// spelled out inside it, so it has to change together with kPlan.
const QString kNote = QStringLiteral("生产计划单PL230508001导入");

// Stores one plan in the books and reads back what the conversion makes of it. The plan has two
// products and three material lines over two warehouses, with Y needed twice in the same one, so
// grouping by warehouse can be told apart from merging by material. The helpers read the staging
// through the production statement and receipts straight from their table.
class PlanConvert : public PlanBooksTest {
 public:
  void SetUp() override {
    PlanBooksTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is tested
    // again here before any SQL is run.
    if (IsSkipped() || HasFatalFailure()) return;
    // The last price of 5 differs from X's reference price 3 and average cost 4, so a price in a
    // receipt line tells which source it came from. The barcode is expected on X's lines and stays
    // empty on Y's.
    dm().execSql(QStringLiteral("update jxc_goods set g_scjj=5,g_sptm='6900001' where g_sn=?"), {kX});  // Y: no last price
    // P1 x 10 needs X 20 in W and Y 5 in the main warehouse; P2 x 4 needs Y 4 there too.
    storePlanRows({.number = kPlan,
                   .products = {{kP1, 10, 0, 50}, {kP2, 4, 0, 10}},
                   .materials = {{kP1, kX, kW, 2, 3}, {kP1, kY, kMain, 0.5, 8}, {kP2, kY, kMain, 1, 8}}});
  }
  // Runs the statement the production code supplies for the signed-in operator. The tests rely on
  // its order: row 0 is X in W, rows 1 and 2 are the two Y lines of the main warehouse.
  static books::Rows staged() {
    const Statement s = production::stagedPlanMaterials();
    return books::select(s.sql, s.params);
  }
  // Joins row id and choice, so a removed row, a row stored anew under another id and a changed
  // choice all show as a difference. The choice is the single digit 0 or 1, which keeps the pair
  // readable without a separator: id 7, chosen, gives "71;".
  static QString stagingSnapshot() {
    QString s;
    const books::Rows r = staged();
    for (int i = 0; i < r.size(); ++i) s += r.str(i, "id") + r.str(i, "pl_sele") + QLatin1Char(';');
    return s;
  }
  // Ordered by id, the order of writing, because the tests compare the lines by position.
  static books::Rows receiptLines(const QString& number) {
    return books::select(QStringLiteral("select g_sn,jh_dj,jh_taxdj,jh_sl,jh_zsl,jh_zje,jh_je,jh_tax,jh_taxje,jh_rksl,"
                                        "dw_name,g_sptm,jh_dzl,jh_bz,gl_djh2,a_name from jxc_jhsp where gl_djh=? order by id"),
                         {number});
  }
  // The last five digits are the counter and the rest is kept: an ending 00009 becomes 00010. Five
  // is a minimum width, so 99999 would give a longer number.
  static QString nextSerial(const QString& number) {
    return number.left(number.size() - 5) + QStringLiteral("%1").arg(number.right(5).toInt() + 1, 5, 10, QLatin1Char('0'));
  }
};

TEST_P(PlanConvert, TwoWarehousesGiveTwoReceiptsAsTheFieldTableSays) {
  ASSERT_EQ(production::stagePlanMaterials(kPlan), 3);
  // No material has a stock row: every line is listed all the same, all chosen.
  books::Rows list = staged();
  ASSERT_EQ(list.size(), 3);
  // A null stock, not 0, shows that the line is listed without any matching stock row.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.integer(i, "pl_sele"), 1);
    EXPECT_TRUE(list.value(i, list.column("kc_sl")).isNull());
  }
  EXPECT_EQ(list.str(0, "ck_name"), text("select ck_name from jxc_ckxx where ck_sn=?", {kW}));
  // A supplier of blanks counts as none chosen.
  EXPECT_EQ(production::conversionRefusal(QStringLiteral("  ")), production::kChooseSupplier);
  EXPECT_EQ(production::conversionRefusal(QStringLiteral("供货商")), QString());

  // Asked before the conversion, while the number is still free; afterwards the same call could
  // not give the first receipt's number.
  const QString first = documents::DraftLines::freeNumber(purchasing::receiptKind(), QStringLiteral("2023-05-08"));
  const production::PlanConversion c = production::convertPlanMaterials(kPlan, kSupplier);
  ASSERT_EQ(c.refusal, QString());
  ASSERT_EQ(c.receipts, (QStringList{first, nextSerial(first)}));
  EXPECT_EQ(c.message, QStringLiteral("单据导入成功，共导入 2 个单据，\r\n\r\n可以在采购进货--待审核界面查看！"));
  EXPECT_EQ(c.leftStaged, 0);
  // Converted lines leave the staging, so the count in the result and a fresh count agree on 0.
  EXPECT_EQ(production::stagedCount(), 0);

  // Warehouse code order: the main warehouse first with both Y lines (not merged), then W.
  struct Expected {
    QString warehouse;
    double total;
    std::vector<std::pair<QString, double>> lines;  // material, quantity
  };
  // Totals at reference prices: 5 × 8 + 4 × 8 = 72 for the main warehouse and 20 × 3 = 60 for W.
  // The quantities are product quantity times the need per unit: 10 × 0.5, 4 × 1 and 10 × 2.
  const Expected expected[] = {{kMain, 72, {{kY, 5}, {kY, 4}}}, {kW, 60, {{kX, 20}}}};
  // Both header dates carry the time to the minute, so the fixture's clock has to stand at this
  // moment.
  const QString at = QStringLiteral("2023-05-08 09:30");
  for (int r = 0; r < 2; ++r) {
    const QString number = c.receipts[r];
    const books::Rows h = books::select(
        QStringLiteral("select ghs_sn,ck_sn,j_jhrq,j_dhdid,j_yfje,j_sfje,u_sn,j_note,gl_djh2,a_name,j_yhje,j_fpje,j_yf,"
                       "j_bzf,j_hkje,j_fpno,j_yffs,ht_sn,j_jsfs,j_th,j_kmmc,j_crk,j_qk,j_status,j_checker,j_chkrq "
                       "from jxc_jhd where gl_djh=?"),
        {number});
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.str(0, "ghs_sn"), kSupplier);
    EXPECT_EQ(h.str(0, "ck_sn"), expected[r].warehouse);
    EXPECT_EQ(h.str(0, "j_jhrq"), at);
    EXPECT_EQ(h.str(0, "j_dhdid"), at);
    // Both amounts equal the sum of the receipt's line amounts, 72 or 60.
    EXPECT_NEAR(h.num(0, "j_yfje"), expected[r].total, 1e-8);
    EXPECT_NEAR(h.num(0, "j_sfje"), expected[r].total, 1e-8);
    EXPECT_EQ(h.str(0, "u_sn"), defaultUserSn());
    EXPECT_EQ(h.str(0, "j_note"), kNote);
    EXPECT_EQ(h.str(0, "gl_djh2"), kPlan);
    EXPECT_EQ(h.str(0, "a_name"), loginState().operatorName);
    for (const char* zero : {"j_yhje", "j_fpje", "j_yf", "j_bzf", "j_hkje", "j_jsfs", "j_th", "j_status"})
      EXPECT_EQ(h.num(0, QString::fromLatin1(zero)), 0) << zero;
    for (const char* empty : {"j_fpno", "j_yffs", "ht_sn", "j_checker", "j_chkrq"})
      EXPECT_EQ(h.str(0, QString::fromLatin1(empty)), QString()) << empty;
    EXPECT_EQ(h.str(0, "j_kmmc"), QStringLiteral("现金"));
    EXPECT_EQ(h.integer(0, "j_crk"), 1);
    EXPECT_EQ(h.integer(0, "j_qk"), 1);

    const books::Rows l = receiptLines(number);
    ASSERT_EQ(l.size(), int(expected[r].lines.size()));
    for (int i = 0; i < l.size(); ++i) {
      // Compared by position: the Y line of 5 comes before the Y line of 4, as they were staged.
      const auto& [material, qty] = expected[r].lines[i];
      const double price = material == kX ? 3 : 8;  // cs_cgdj "2": the reference price
      EXPECT_EQ(l.str(i, "g_sn"), material);
      EXPECT_NEAR(l.num(i, "jh_dj"), price, 1e-8);
      EXPECT_NEAR(l.num(i, "jh_taxdj"), price, 1e-8);
      EXPECT_NEAR(l.num(i, "jh_sl"), qty, 1e-8);
      EXPECT_NEAR(l.num(i, "jh_zsl"), qty, 1e-8);
      EXPECT_NEAR(l.num(i, "jh_zje"), qty * price, 1e-8);
      EXPECT_NEAR(l.num(i, "jh_je"), qty * price, 1e-8);
      EXPECT_EQ(l.num(i, "jh_tax"), 0);
      EXPECT_EQ(l.num(i, "jh_taxje"), 0);
      EXPECT_NEAR(l.num(i, "jh_rksl"), qty, 1e-8);  // no separate stock-in documents
      EXPECT_EQ(l.str(i, "dw_name"), QStringLiteral("个"));
      EXPECT_EQ(l.str(i, "g_sptm"), material == kX ? QStringLiteral("6900001") : QString());
      EXPECT_EQ(l.num(i, "jh_dzl"), 1);
      EXPECT_EQ(l.str(i, "jh_bz"), kNote);
      EXPECT_EQ(l.str(i, "gl_djh2"), kPlan);
      EXPECT_EQ(l.str(i, "a_name"), loginState().operatorName);
    }
  }
}

// Converts the same plan once per case. Receipts of earlier cases stay in the books, so the checks
// go by the numbers the current conversion returned and never count whole tables.
TEST_P(PlanConvert, PriceAndReceivedQuantityFollowTheSettings) {
  struct Case {
    const char* price;
    bool separateStockIn;
    double x, y;  // the prices of X and Y
  };
  // X and Y have different values under the three price sources, so a mixed-up source fails. "0"
  // and "3" both give the average cost. A missing last price gives 0 and the line is still
  // converted.
  const Case cases[] = {
      {"1", false, 5, 0},   // last purchase price; Y has none
      {"2", true, 3, 8},    // reference price
      {"0", false, 4, 10},  // average cost
      {"3", true, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    setSetting(QStringLiteral("cs_cgdj"), QString::fromLatin1(c.price));
    setSetting(QStringLiteral("cs_sprk"), c.separateStockIn ? 1 : 0);
    // Needed in each round, as the conversion before it emptied the staging.
    production::stagePlanMaterials(kPlan);
    const production::PlanConversion r = production::convertPlanMaterials(kPlan, kSupplier);
    ASSERT_EQ(r.receipts.size(), 2);
    const books::Rows main = receiptLines(r.receipts[0]), w = receiptLines(r.receipts[1]);
    ASSERT_EQ(main.size(), 2);
    ASSERT_EQ(w.size(), 1);
    EXPECT_NEAR(w.num(0, "jh_dj"), c.x, 1e-8);
    EXPECT_NEAR(w.num(0, "jh_zje"), 20 * c.x, 1e-8);
    EXPECT_NEAR(main.num(1, "jh_dj"), c.y, 1e-8);
    // The main warehouse needs 5 + 4 = 9 of Y, so the total is 72 at the reference price, 90 at
    // average cost and 0 without a last price.
    EXPECT_NEAR(num("select j_yfje from jxc_jhd where gl_djh=?", {r.receipts[0]}), 9 * c.y, 1e-8);
    // With separate stock-in documents the receipt starts with nothing received; otherwise the
    // full quantity counts as received at once.
    EXPECT_NEAR(w.num(0, "jh_rksl"), c.separateStockIn ? 0 : 20, 1e-8);
    EXPECT_NEAR(main.num(0, "jh_rksl"), c.separateStockIn ? 0 : 5, 1e-8);
  }
}

TEST_P(PlanConvert, UnchosenLinesStayStagedAndChoicesAreTheOperatorsOwn) {
  production::stagePlanMaterials(kPlan);
  books::Rows list = staged();
  // The ids are kept because rows are toggled by id, and x is compared again after the conversion
  // has removed the others.
  const qlonglong x = list.integer(0, "id");
  const qlonglong y = list.integer(1, "id");
  production::toggleStagedMaterial(x);
  production::toggleStagedMaterial(y);
  production::toggleStagedMaterial(y);  // turned over twice: chosen again
  list = staged();
  EXPECT_EQ(list.integer(0, "pl_sele"), 0);
  EXPECT_EQ(list.integer(1, "pl_sele"), 1);

  const production::PlanConversion c = production::convertPlanMaterials(kPlan, kSupplier);
  // X was the one line for W, so leaving it out means no receipt for that warehouse.
  ASSERT_EQ(c.receipts.size(), 1);
  EXPECT_EQ(text("select ck_sn from jxc_jhd where gl_djh=?", {c.receipts[0]}), kMain);
  EXPECT_EQ(c.leftStaged, 1);  // the dialog stays open
  list = staged();
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.integer(0, "id"), x);

  // Nothing chosen: refused before the question, and the conversion itself writes nothing.
  production::chooseAllStaged(false);
  EXPECT_EQ(production::conversionRefusal(QStringLiteral("供货商")), production::kChooseMaterials);
  EXPECT_EQ(production::convertPlanMaterials(kPlan, kSupplier).refusal, production::kChooseMaterials);
  // The one receipt is from the conversion above; the refused call added none.
  EXPECT_EQ(count("select count(*) from jxc_jhd"), 1);
  production::chooseAllStaged(true);
  // X is the last row staged, so choosing all and deleting the chosen removes exactly one.
  EXPECT_EQ(production::deleteChosenStaged(), 1);
  EXPECT_EQ(production::stagedCount(), 0);
}

// The staging holds its own rows, so deleting the goods record does not remove them. The
// conversion passes over lines without a goods record and still succeeds with the rest, which is
// why the caller has to look at leftStaged as well as the refusal.
TEST_P(PlanConvert, ALineWhoseMaterialIsGoneStaysStaged) {
  production::stagePlanMaterials(kPlan);
  dm().execSql(QStringLiteral("delete from jxc_goods where g_sn=?"), {kY});
  EXPECT_EQ(staged().size(), 3);  // listed, without its names
  const production::PlanConversion c = production::convertPlanMaterials(kPlan, kSupplier);
  ASSERT_EQ(c.receipts.size(), 1);  // no header without lines for the main warehouse
  EXPECT_EQ(text("select ck_sn from jxc_jhd where gl_djh=?", {c.receipts[0]}), kW);
  // Both Y lines, one for each product.
  EXPECT_EQ(c.leftStaged, 2);
  EXPECT_EQ(count("select count(*) from jxc_planpltmp where pl_gsn=?", {kY}), 2);
}

TEST_P(PlanConvert, AFailureAfterTheFirstReceiptLeavesNothing) {
  production::stagePlanMaterials(kPlan);
  const QString first = documents::DraftLines::freeNumber(purchasing::receiptKind(), QStringLiteral("2023-05-08"));
  const QString books = booksSnapshot();
  const QString staging = stagingSnapshot();
  // The failure is tied to the second receipt's number in the line table, so it strikes after the
  // first receipt has been written. Undoing just the receipt in hand would leave the first behind
  // and fail the checks below.
  injectDocumentFailure(QStringLiteral("jxc_jhsp"), nextSerial(first));
  EXPECT_ANY_THROW(production::convertPlanMaterials(kPlan, kSupplier));
  // Removed before the retry, which uses the same number again.
  removeDocumentFailure(QStringLiteral("jxc_jhsp"));
  EXPECT_EQ(booksSnapshot(), books);
  EXPECT_EQ(count("select count(*) from jxc_jhd"), 0);
  EXPECT_EQ(count("select count(*) from jxc_jhsp"), 0);
  EXPECT_EQ(production::stagedCount(), 3);
  EXPECT_EQ(stagingSnapshot(), staging);

  // The retry writes the two receipts once.
  const production::PlanConversion c = production::convertPlanMaterials(kPlan, kSupplier);
  // The same numbers come out as predicted before the failure, so the failed attempt used none up.
  EXPECT_EQ(c.receipts, (QStringList{first, nextSerial(first)}));
  EXPECT_EQ(count("select count(*) from jxc_jhsp"), 3);
}

TEST_P(PlanConvert, TwoOperatorsConvertTheirOwnLinesOnly) {
  // A copy taken before signIn changes the operator, needed to sign back in later.
  const QString me = loginState().operatorName;
  const QString other = QStringLiteral("乙操作员");
  production::stagePlanMaterials(kPlan);
  signIn(other);
  // Stages the same plan a second time under another operator; the first operator's three rows
  // must survive it.
  production::stagePlanMaterials(kPlan);
  production::toggleStagedMaterial(staged().integer(0, "id"));  // he leaves X (warehouse W) out
  EXPECT_EQ(staged().size(), 3);

  signIn(me);
  EXPECT_EQ(staged().size(), 3);  // my own rows, not his as well
  const production::PlanConversion mine = production::convertPlanMaterials(kPlan, kSupplier);
  ASSERT_EQ(mine.receipts.size(), 2);
  EXPECT_EQ(mine.leftStaged, 0);

  signIn(other);
  // The first operator's conversion left these three rows and their choices alone.
  EXPECT_EQ(production::stagedCount(), 3);
  const production::PlanConversion his = production::convertPlanMaterials(kPlan, kSupplier);
  ASSERT_EQ(his.receipts.size(), 1);
  EXPECT_EQ(his.leftStaged, 1);
  // Both Y lines went into his one receipt for the main warehouse, under his own name.
  EXPECT_EQ(count("select count(*) from jxc_jhsp where gl_djh=? and a_name=?", {his.receipts[0], other}), 2);
  // Every receipt has its lines; the numbers follow on.
  EXPECT_EQ(count("select count(*) from jxc_jhd a where not exists (select 1 from jxc_jhsp b where b.gl_djh=a.gl_djh)"),
            0);
  // The numbers run on across operators, so his receipt follows the second of mine.
  EXPECT_EQ(his.receipts[0], nextSerial(mine.receipts[1]));
}

TEST_P(PlanConvert, TheReceiptsCheckLikeAnyOther) {
  production::stagePlanMaterials(kPlan);
  const production::PlanConversion c = production::convertPlanMaterials(kPlan, kSupplier);
  ASSERT_EQ(c.receipts.size(), 2);
  // Listed among the purchase receipt screen's pending receipts, with their supplier and total.
  const Statement pending = purchasing::pendingReceipts({});
  const books::Rows listed = books::select(pending.sql, pending.params);
  ASSERT_EQ(listed.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(c.receipts.contains(listed.str(i, "gl_djh")));
    EXPECT_EQ(listed.str(i, "ghs_sn"), kSupplier);
  }
  // Checking posts the receipts to stock. There were no stock rows before, so the stock below is
  // just what was received: 20 of X in W, and 5 + 4 = 9 of Y in the main warehouse.
  for (const QString& number : c.receipts) {
    const docs::ActionResult r = docs::runCheck(purchasing::receiptKind(), number);
    EXPECT_TRUE(r.posted()) << r.message.toStdString();
  }
  EXPECT_EQ(booksViolations(), QStringList());
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kX, kW}), 20, 1e-8);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kY, kMain}), 9, 1e-8);
  // Staged again, the lines now show their warehouse's stock.
  production::stagePlanMaterials(kPlan);
  const books::Rows list = staged();
  ASSERT_EQ(list.size(), 3);
  EXPECT_NEAR(list.num(0, "kc_sl"), 20, 1e-8);
  // The stock is the warehouse's whole 9, not the 5 this line asked for.
  EXPECT_NEAR(list.num(1, "kc_sl"), 9, 1e-8);
}

// The conversion dates its receipts today: while today is on or before the closing date it is
// refused, before the question and by the conversion itself, and writes nothing; the day after
// it goes through.
TEST_P(PlanConvert, AClosedTodayIsRefusedAndWritesNothing) {
  // Fixed before the closing date is recorded, so that today and the closing date are the same
  // day, the last one still refused.
  platform::clock::fix(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  {
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"));
    tx.commit();
  }
  // Staging is not held back by the closing date; the refusal comes with the conversion.
  production::stagePlanMaterials(kPlan);
  const QString closed = QStringLiteral("该日期已结算（结算日期：2024-03-05），不能保存！");
  // Both snapshots are taken after staging, so any difference later comes from the refused
  // conversion.
  const QString books = booksSnapshot();
  const QString staging = stagingSnapshot();
  EXPECT_EQ(production::conversionRefusal(QStringLiteral("供货商")), closed);
  EXPECT_EQ(production::convertPlanMaterials(kPlan, kSupplier).refusal, closed);
  EXPECT_EQ(count("select count(*) from jxc_jhd"), 0);
  EXPECT_EQ(count("select count(*) from jxc_jhsp"), 0);
  EXPECT_EQ(booksSnapshot(), books);
  EXPECT_EQ(stagingSnapshot(), staging);
  // Nothing but the clock moves. The rows staged on the closed day are converted without staging
  // them again.
  platform::clock::fix(QDateTime(QDate(2024, 3, 6), QTime(9, 30)));
  EXPECT_EQ(production::conversionRefusal(QStringLiteral("供货商")), QString());
  const production::PlanConversion c = production::convertPlanMaterials(kPlan, kSupplier);
  EXPECT_EQ(c.refusal, QString());
  ASSERT_EQ(c.receipts.size(), 2);
  // The first ten characters are the date; the time follows them.
  EXPECT_EQ(text("select j_jhrq from jxc_jhd where gl_djh=?", {c.receipts[0]}).left(10), QStringLiteral("2024-03-06"));
}

VERINTO_ENGINES(PlanConvert);

}  // namespace planconvert_test
