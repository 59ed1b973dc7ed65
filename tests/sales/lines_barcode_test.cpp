// A scanned barcode on the delivery being entered: the goods found in the warehouse, the
// unit's barcode with its factor and price, the repeated scan raising the line, the FIFO
// refusal and the number another operator took.
#include <gtest/gtest.h>

#include "sales/salescan.h"
#include "deliveryfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using ScanStatus = sales::SaleScanResult::Status;

namespace {

// Scans barcodes into a draft sale and reads back the rows this writes to jxc_lsxssp. The fixture
// gives G1 one barcode for the single piece and another for the unit 箱; each test then puts its
// stock in place and scans through scan(). The returned status is checked first, then the stored
// line. Settings, stock and earlier lines carry over from one scan to the next within a test, so
// the order of its steps matters.
class LinesBarcode : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so without this
    // check the statements below would still run.
    if (IsSkipped() || HasFatalFailure()) return;
    setSetting(QStringLiteral("cs_fzdw"), 1);
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=10,g_lsj=12,g_sptm='690001' where g_sn='G1'"));
    // The unit's price of 100 differs from 12 × 10 = 120, so a price worked out from the factor
    // would show up as wrong.
    dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_lsj,g_sptm) values ('G1','箱',12,100,130,'690012')"));
  }
  sales::SaleScanResult scan(const QString& code, sales::SaleScanOptions options = {}) {
    return sales::scanSaleBarcode(*draft_, {QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")},
                                  code, options, [this](const QString& q) {
                                    // Each question is answered with yes, so a refused scan cannot
                                    // come from a declined question.
                                    asked_ << q;
                                    return true;
                                  });
  }
  double line(const char* column) const {
    // Reads the newest line under the number, whichever operator it belongs to.
    return num(QStringLiteral("select %1 from jxc_lsxssp where gl_djh=? order by id desc limit 1").arg(QLatin1String(column)),
               {draft_->number()});
  }
  std::function<double(const char*)> lineOf() const {
    return [this](const char* column) { return line(column); };
  }
  QStringList asked_;
};
VERINTO_ENGINES(LinesBarcode);

TEST_P(LinesBarcode, UnitBarcodeOfFactorTwelve) {
  receive(QStringLiteral("G1"), 24, 5);
  const sales::SaleScanResult r = scan(QStringLiteral(" 690012 "));
  ASSERT_EQ(r.status, ScanStatus::Added) << r.message.toStdString();
  // One unit counts as 12 pieces: its cost is 12 × 5 = 60, while ls_cbj2 keeps the 5 of a single
  // piece.
  testing_support::expectColumnsNear(lineOf(), {{"ls_sl", 1}, {"ls_zsl", 12}, {"g_zhxs", 12}, {"ls_dj", 100},
                                                {"ls_lsj", 130}, {"ls_cbj", 60}, {"ls_cbj2", 5}});
  EXPECT_EQ(testing_support::text(QStringLiteral("select dw_name from jxc_lsxssp")), QStringLiteral("箱"));
  EXPECT_EQ(testing_support::text(QStringLiteral("select g_sptm from jxc_lsxssp")), QStringLiteral("690012"));
}

TEST_P(LinesBarcode, SharedBarcodeTakesTheSmallerCodeAndRepeatsRaiseTheLine) {
  receive(QStringLiteral("G1"), 5, 5);
  receive(QStringLiteral("G2"), 5, 3);
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='690001' where g_sn='G2'"));
  // Both goods are in stock under this barcode, so only the order of their codes decides.
  EXPECT_EQ(scan(QStringLiteral("690001")).goodsSn, QStringLiteral("G1"));
  EXPECT_EQ(scan(QStringLiteral("690001")).status, ScanStatus::Added);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 2);
  dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
  // Before this setting the second scan added a line of its own, hence the count of 2 above.
  setSetting(QStringLiteral("cs_possk"), 1);
  EXPECT_EQ(scan(QStringLiteral("690001")).status, ScanStatus::Added);
  EXPECT_EQ(scan(QStringLiteral("690001")).status, ScanStatus::Merged);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 1);
  testing_support::expectColumnsNear(lineOf(), {{"ls_sl", 2}, {"ls_cksl", 2}, {"ls_zje", 20}, {"ls_zcb", 10}});
  // Refusing repeats: the goods already on the delivery.
  sales::SaleScanOptions once;
  // Takes precedence over merging, which cs_possk still has switched on here.
  once.refuseRepeatedGoods = true;
  const sales::SaleScanResult again = scan(QStringLiteral("690001"), once);
  EXPECT_EQ(again.status, ScanStatus::AlreadyAdded);
  EXPECT_EQ(again.message, sales::kScanRepeated);
}

TEST_P(LinesBarcode, RefusalsLeaveTheDeliveryUnchanged) {
  // Negative stock off: a goods with no stock is not found at all.
  setSetting(QStringLiteral("cs_kc"), 0);
  dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('G1','100001',0,0)"));
  sales::SaleScanResult r = scan(QStringLiteral("690001"));
  EXPECT_EQ(r.status, ScanStatus::NotFound);
  EXPECT_EQ(r.message, sales::kScanNotFound);
  EXPECT_TRUE(r.keepText);
  // FIFO: batches hold less than one unit.
  setSetting(QStringLiteral("cs_kc"), 1);
  setSetting(QStringLiteral("cs_cs032"), 1);
  dm().execSql(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_sysl,ck_sn,id2) values "
                              "('jh','JH-A','2023-05-01','G1',6,5,0.5,'100001',11)"));
  r = scan(QStringLiteral("690001"));
  EXPECT_EQ(r.status, ScanStatus::Refused);
  EXPECT_EQ(r.message, QStringLiteral("该商品批次可用数量小于销售数量，不能销售！"));
  // Covers both scans: neither the unknown goods nor the short batch left a line behind.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
}

TEST_P(LinesBarcode, NumberTakenByAnotherOperatorMovesTheLines) {
  receive(QStringLiteral("G1"), 5, 5);
  ASSERT_EQ(scan(QStringLiteral("690001")).status, ScanStatus::Added);
  // Copied before the next scan, which gives the draft a new number.
  const QString shown = draft_->number();
  saleLine(shown, QStringLiteral("别人"), QStringLiteral("G2"));
  ASSERT_EQ(scan(QStringLiteral("690001")).status, ScanStatus::Added);
  EXPECT_NE(draft_->number(), shown);
  // The line of the first scan has moved to the new number together with the second one.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and a_name=?"), {draft_->number(), kMe}), 2);
}

}  // namespace
