/*
 * Scans barcodes and receives kits into a draft, then reads the stored lines back from jxc_jhsp.
 * SetUp gives G1 three barcodes: its own 6901, 6906 for a box of six, and the extra 6999. Settings
 * decide about units, prices and merging, so the scan tests write the ones they rely on before
 * their first scan. The draft's number can change during a scan, which is why lines are looked up
 * by the number it has at that moment.
 */
#include <gtest/gtest.h>

#include "purchasing/receiptlines.h"
#include "receiptfixture.h"

using purchasing::ScanResult;
using testing_support::count;
using testing_support::num;

namespace {

class ReceiptLinesTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    // The base's early return leaves only the base SetUp, so the check is repeated; without it the
    // statements below would run on an account set that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    // The prices all differ, so a test can tell which column was read; 3.456 has a third decimal
    // to make rounding visible.
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901',g_scjj=3.456,g_jj=5 where g_sn='G1'"));
    dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_pjjj,g_scjj,g_jj) "
                                "values ('G1','盒','6906',6,60,61,62)"));
    dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G1','6999','')"));
  }
  ScanResult scan(const QString& code, purchasing::BarcodeOptions options = {}) {
    return purchasing::scanBarcode(*draft_, code, options);
  }
  // Ordered by id, so row 0 is the line stored first and the tests can address lines by scan
  // order.
  books::Rows myLines() {
    return books::select(QStringLiteral("select g_sn,dw_name,jh_sl,jh_zsl,jh_dj,jh_zje,jh_rksl,g_sptm from jxc_jhsp "
                                        "where gl_djh=? order by id"),
                         {draft_->number()});
  }
};

TEST_P(ReceiptLinesTest, BarcodesFindGoodsUnitsAndPrices) {
  testing_support::setSetting(QStringLiteral("cs_fzdw"), 1);
  testing_support::setSetting(QStringLiteral("cs_possk"), 0);
  // At 1 the price comes from g_scjj: 3.456 for the piece and 61 for the box, not the preset 5 and
  // 62.
  testing_support::setSetting(QStringLiteral("cs_cgdj"), QStringLiteral("1"));
  EXPECT_EQ(scan(QStringLiteral("  ")).status, ScanResult::Status::Empty);
  ScanResult r = scan(QStringLiteral("0000"));
  EXPECT_EQ(r.status, ScanResult::Status::NotFound);
  EXPECT_EQ(r.message, QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
  EXPECT_TRUE(r.keepText);
  EXPECT_EQ(scan(QStringLiteral("6901")).status, ScanResult::Status::Added);     // latest price 3.456 → 3.46
  EXPECT_EQ(scan(QStringLiteral("6906，赠品")).status, ScanResult::Status::Added);  // the unit's barcode, cut at "，"
  EXPECT_EQ(scan(QStringLiteral("6999")).status, ScanResult::Status::Added);     // an extra barcode
  EXPECT_EQ(scan(QStringLiteral("6901")).status, ScanResult::Status::Added);     // no merging: a new line
  const books::Rows l = myLines();
  ASSERT_EQ(l.size(), 4);
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_dj")), 3.46);
  EXPECT_EQ(l.str(1, QStringLiteral("dw_name")), QStringLiteral("盒"));
  EXPECT_DOUBLE_EQ(l.num(1, QStringLiteral("jh_sl")), 1);
  // jh_sl counts in the scanned unit and jh_zsl in pieces: 1 box × g_zhxs 6 = 6, while the price
  // stays per box.
  EXPECT_DOUBLE_EQ(l.num(1, QStringLiteral("jh_zsl")), 6);
  EXPECT_DOUBLE_EQ(l.num(1, QStringLiteral("jh_dj")), 61);
  EXPECT_EQ(l.str(1, QStringLiteral("g_sptm")), QStringLiteral("6906"));
  // Auxiliary units off: a unit's barcode is not the goods'.
  testing_support::setSetting(QStringLiteral("cs_fzdw"), 0);
  // The same code was added above; only cs_fzdw has changed since.
  EXPECT_EQ(scan(QStringLiteral("6906")).status, ScanResult::Status::NotFound);
}

TEST_P(ReceiptLinesTest, RepeatedScansMergeByBarcodeWhenTheSettingSaysSo) {
  testing_support::setSetting(QStringLiteral("cs_fzdw"), 1);
  testing_support::setSetting(QStringLiteral("cs_possk"), 1);
  // At 1 a line starts with nothing received, so jh_rksl is 0 although jh_sl reaches 2. The kit
  // test leaves this setting alone and finds 20 received of 20.
  testing_support::setSetting(QStringLiteral("cs_sprk"), 1);
  EXPECT_EQ(scan(QStringLiteral("6901")).status, ScanResult::Status::Added);
  EXPECT_EQ(scan(QStringLiteral("6901")).status, ScanResult::Status::Merged);
  EXPECT_EQ(scan(QStringLiteral("6999")).status, ScanResult::Status::Added);  // same goods, another barcode
  const books::Rows l = myLines();
  // Three scans of one goods make two lines, because the merge key is the barcode and not the
  // goods code.
  ASSERT_EQ(l.size(), 2);
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_sl")), 2);
  // Compared with the line's own price, as this test does not set cs_cgdj; a merge that raised
  // only the quantity would leave the amount at one piece.
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_zje")), 2 * l.num(0, QStringLiteral("jh_dj")));
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_rksl")), 0);  // stock-in documents receive it later
  purchasing::BarcodeOptions refuse;
  refuse.refuseRepeatedGoods = true;
  // Refusal goes before merging: the same scan without this option was merged above.
  const ScanResult r = scan(QStringLiteral("6901"), refuse);
  EXPECT_EQ(r.status, ScanResult::Status::AlreadyAdded);
  EXPECT_EQ(r.message, QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
  EXPECT_EQ(myLines().size(), 2);
}

TEST_P(ReceiptLinesTest, AScanOnANumberAnotherOperatorHoldsTakesAllLinesAlong) {
  testing_support::setSetting(QStringLiteral("cs_possk"), 0);
  // Kept now, since draft_->number() returns a different number after the clash.
  const QString first = draft_->number();
  EXPECT_EQ(scan(QStringLiteral("6901")).status, ScanResult::Status::Added);
  // Puts another operator's line under the draft's number, so the next scan finds the number
  // taken.
  draftLine(first, QStringLiteral("别人"));
  EXPECT_EQ(scan(QStringLiteral("6901")).status, ScanResult::Status::Added);
  EXPECT_NE(draft_->number(), first);
  // The line scanned before the clash moves along with the new one; otherwise one receipt would be
  // split over two numbers.
  EXPECT_EQ(linesOf(draft_->number(), QStringLiteral("测试员")), 2);
  EXPECT_EQ(linesOf(first, QStringLiteral("测试员")), 0);
}

TEST_P(ReceiptLinesTest, AKitReceivesItsMaterialsAtThePresetPrice) {
  testing_support::addGoods(QStringLiteral("P1"), QStringLiteral("成品"), 100, 100);
  // One set of P1 takes 2 of G1 and 0.5 of G2, so the 10 sets below give lines of 20 and 5.
  dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('P1','G1',2),('P1','G2',0.5)"));
  for (const double sets : {0.0, -1.0}) EXPECT_FALSE(purchasing::receiveKit(*draft_, QStringLiteral("P1"), QStringLiteral("成品"), sets).refusal.isEmpty());
  EXPECT_FALSE(purchasing::receiveKit(*draft_, QString(), QString(), 10).refusal.isEmpty());
  // Counted over the whole table: a refused kit must not leave even part of its lines behind.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);

  const purchasing::KitResult k = purchasing::receiveKit(*draft_, QStringLiteral("P1"), QStringLiteral("成品"), 10);
  EXPECT_TRUE(k.refusal.isEmpty());
  EXPECT_EQ(k.linesAdded, 2);
  EXPECT_EQ(k.note, QStringLiteral("成品：【数量：10】  配料入库。"));
  const books::Rows l = myLines();
  ASSERT_EQ(l.size(), 2);
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_sl")), 20);
  // The preset g_jj of G1, not its latest price 3.456.
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_dj")), 5);
  EXPECT_DOUBLE_EQ(l.num(0, QStringLiteral("jh_rksl")), 20);
  EXPECT_DOUBLE_EQ(l.num(1, QStringLiteral("jh_sl")), 5);
  // 5 pieces of G2 for 20 in all, a price of 4 each.
  EXPECT_DOUBLE_EQ(l.num(1, QStringLiteral("jh_zje")), 20);
  // A product without materials adds nothing and still gives the remark.
  const purchasing::KitResult empty = purchasing::receiveKit(*draft_, QStringLiteral("G2"), QStringLiteral("螺母"), 1);
  EXPECT_EQ(empty.linesAdded, 0);
  EXPECT_TRUE(empty.note.endsWith(QStringLiteral("】  配料入库。")));
}

VERINTO_ENGINES(ReceiptLinesTest);

}  // namespace
