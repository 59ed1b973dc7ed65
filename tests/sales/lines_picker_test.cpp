// The delivery goods picker without widgets: the 300 limit, the duplicate and stock
// questions asked once per pick, FIFO batches, prices and costs on the staged rows, and the
// copy into the delivery under a number nobody else holds.
#include <gtest/gtest.h>

#include "documents/stagingarea.h"
#include "sales/salestaging.h"
#include "deliveryfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;

namespace {

// Drives stageSalePicks and copySaleStaging directly against the database, with no dialog in
// between. Picks mostly go through stage(), which gives one fixed answer to the questions and
// records them; the tests then read the rows left in jxc_tempspxf2. draft_ supplies the document
// number, and the last test copies the staged rows on into jxc_lsxssp. asked_ and told_ keep
// growing over several calls, so a test that wants one call alone has to clear them first.
class LinesPicker : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* g : {"G3", "G4", "G5"}) testing_support::addGoods(QString::fromLatin1(g), QString::fromLatin1(g), 2, 2);
    // Runs after the goods are added so that G3 to G5 get the price of 10 as well.
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=10,g_lsj=12"));
  }
  sales::SaleStagingContext pickContext() const {
    return {{QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")}, draft_->number(), kMe, 1};
  }
  // Stages the picks, recording every question and message.
  int stage(const QList<sales::SalePick>& picks, double qty, bool answer = true) {
    return sales::stageSalePicks(
        pickContext(), picks, qty,
        [&](const QString& q) {
          asked_ << q;
          return answer;
        },
        [&](const QString& m) { told_ << m; });
  }
  static int staged() { return count(QStringLiteral("select count(*) from jxc_tempspxf2")); }
  QStringList asked_, told_;
};
VERINTO_ENGINES(LinesPicker);

TEST_P(LinesPicker, ThreeHundredAddedThreeHundredAndOneRefused) {
  EXPECT_EQ(documents::pickRefusal(301, 1, false), std::optional<QString>(QStringLiteral("批量添加不能超过300行！")));
  EXPECT_FALSE(documents::pickRefusal(300, 1, false).has_value());
  QList<sales::SalePick> picks;
  for (int i = 0; i < 300; ++i) {
    // Codes run from P000 to P299 without a repeat, and each pick has 10 for a quantity of 1, so
    // neither question has a cause.
    const QString code = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
    testing_support::addGoods(code, code, 1, 1);
    picks.append({code, 10});
  }
  EXPECT_EQ(stage(picks, 1), 300);
  EXPECT_EQ(staged(), 300);
  EXPECT_TRUE(asked_.isEmpty());
}

TEST_P(LinesPicker, DuplicatesAskOncePerPick) {
  const QList<sales::SalePick> five{{"G1", 9}, {"G2", 9}, {"G3", 9}, {"G4", 9}, {"G5", 9}};
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    // Rows left from the first answer would turn G1 and G2 into duplicates in the setup call
    // below.
    dm().execSql(QStringLiteral("delete from jxc_tempspxf2"));
    asked_.clear();
    ASSERT_EQ(stage({{"G1", 9}, {"G2", 9}}, 1), 2);
    // G1 and G2 are staged already: yes adds them again for 5 rows, no leaves G3, G4 and G5.
    EXPECT_EQ(stage(five, 1, answer), answer ? 5 : 3);
    EXPECT_EQ(asked_, QStringList{documents::kDuplicateQuestion});
  }
}

TEST_P(LinesPicker, StockQuestionOncePerPick) {
  // Negative stock allowed: two short goods, one question, the answer holds.
  EXPECT_EQ(stage({{"G1", 0.5}, {"G2", 0.5}, {"G3", 2}}, 3), 3);
  EXPECT_EQ(asked_, QStringList{sales::kSaleShortQuestion});
  asked_.clear();
  dm().execSql(QStringLiteral("delete from jxc_tempspxf2"));
  // Only the two goods at 0.5 drop out. G3 with 2 is staged although 3 are asked for, so being
  // short is not a plain comparison with the quantity.
  EXPECT_EQ(stage({{"G1", 0.5}, {"G2", 0.5}, {"G3", 2}}, 3, false), 1);
  EXPECT_EQ(asked_.size(), 1);
  // Not allowed: told once, the short goods skipped.
  dm().execSql(QStringLiteral("delete from jxc_tempspxf2"));
  setSetting(QStringLiteral("cs_kc"), 0);
  EXPECT_EQ(stage({{"G1", 0.5}, {"G2", 0.5}, {"G3", 2}}, 3), 1);
  // told_ was not cleared before, so this also shows that the two runs with negative stock allowed
  // gave no message.
  EXPECT_EQ(told_, QStringList{sales::kPickShortRefusal});
}

TEST_P(LinesPicker, StagedRowPricedAndCosted) {
  setSetting(QStringLiteral("cs_tax"), 13);
  setSetting(QStringLiteral("cs_cs032"), 1);
  dm().execSql(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_sysl,ck_sn,id2) values "
                              "('jh','JH-A','2023-05-01','G1',6,5,0.5,'100001',11),"
                              "('jh','JH-B','2023-05-02','G1',7,5,4,'100001',12)"));
  sales::SaleStagingContext c = pickContext();
  // The discount lowers the amounts and leaves the prices: ts_zje is 2 x 10 x 1.13 x 0.9 = 20.34
  // and ts_je is 2 x 10 x 0.9 = 18, while ts_dj stays 10.
  c.discount = 0.9;
  EXPECT_EQ(sales::stageSalePicks(c, {{"G1", 4.5}}, 2, [](const QString&) { return true; }, [](const QString&) {}), 1);
  EXPECT_NEAR(num(QStringLiteral("select ts_dj from jxc_tempspxf2")), 10, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_taxdj from jxc_tempspxf2")), 11.3, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_zje from jxc_tempspxf2")), 2 * 10 * 1.13 * 0.9, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_je from jxc_tempspxf2")), 18, 1e-8);
  // JH-A is older but has only 0.5 left, so the cost comes from JH-B at 7, in total 2 x 7 = 14.
  EXPECT_NEAR(num(QStringLiteral("select ts_cbj from jxc_tempspxf2")), 7, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_zcb from jxc_tempspxf2")), 14, 1e-8);
  EXPECT_EQ(testing_support::text(QStringLiteral("select gl_djh2 from jxc_tempspxf2")), QStringLiteral("JH-B"));
  EXPECT_NEAR(num(QStringLiteral("select idck from jxc_tempspxf2")), 12, 1e-8);
  // No batch with a whole unit, negative stock off: refused with the batch text.
  setSetting(QStringLiteral("cs_kc"), 0);
  EXPECT_EQ(stage({{"G2", 9}}, 1), 0);
  EXPECT_EQ(told_, QStringList{sales::kPickBatchRefusal});
}

TEST_P(LinesPicker, ConfirmWhileAnotherOperatorHoldsTheNumber) {
  ASSERT_EQ(stage({{"G1", 9}, {"G2", 9}}, 2), 2);
  const QString shown = draft_->number();
  saleLine(shown, QStringLiteral("别人"), QStringLiteral("G3"));
  // A third staged row beside the two picks. The copy still returns 2 and the staging is empty
  // afterwards, so this row is dropped, not carried over.
  dm().execSql(QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl) values ('',?,1)"), {kMe});
  EXPECT_EQ(sales::copySaleStaging(*draft_), 2);
  EXPECT_NE(draft_->number(), shown);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and a_name=?"), {draft_->number(), kMe}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {shown}), 1);
  EXPECT_NEAR(num(QStringLiteral("select sum(ls_cbj) from jxc_lsxssp where a_name=?"), {kMe}), 10 + 4, 1e-8);  // average costs
  EXPECT_NEAR(num(QStringLiteral("select sum(ls_cksl) from jxc_lsxssp where a_name=?"), {kMe}), 4, 1e-8);
  EXPECT_EQ(staged(), 0);
}

}  // namespace
