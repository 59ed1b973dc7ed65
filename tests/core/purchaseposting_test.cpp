// Purchase receipts and returns: what their check writes.
#include <gtest/gtest.h>

#include "core/comm.h"
#include "support/books.h"

using namespace testing_support;

namespace {

class PurchasePosting : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    setSetting("cs_cs032", 0);
    addGoods("20000001", "螺丝", 4.5);
    addGoods("20000002", "螺母", 2);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
};

TEST_P(PurchasePosting, ReceiptPaidInFullInModeZero) {
  DocHeader h;
  h.paid = 50;
  h.settlement = 0;
  const QString n = storePurchaseReceipt(h, {{"20000001", 10, 5}});
  const DocCheckResult r = checkPurchaseReceipt(n);
  ASSERT_EQ(r.status, DocCheckResult::Status::Posted) << r.message.toStdString();
  EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {n}), "1");
  EXPECT_EQ(text("select j_checker from jxc_jhd where gl_djh=?", {n}), "测试员");
  EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), -50);
  EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), 50);
  EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), 50);
  EXPECT_DOUBLE_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), 0);
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn='20000001' and ck_sn='100001'"), 10);
  EXPECT_DOUBLE_EQ(num("select kc_cbj from jxc_kcsp where g_sn='20000001' and ck_sn='100001'"), 5);
  EXPECT_DOUBLE_EQ(num("select gl_kczje from jxc_goodslist where gl_djh=?", {n}), 50);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000001'"), 10);
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"审核采购进货单%"}),
            "审核采购进货单" + n + "，共1种商品");
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

VERINTO_ENGINES(PurchasePosting);

}  // namespace
