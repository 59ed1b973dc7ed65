// The outsourcing receipt's picker and line dialog without widgets: the open order rows of
// the processor (checked orders only, the open quantity counting what was returned, one line
// per product and order), the dialog's proposal, rounding and over-receipt question, the
// staging copied under the receipt's number (a number another operator holds moves on), the
// save's clean-up of the operator's own picked lines, and a pending line checked meanwhile.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "processing/outsourcingreceipts.h"
#include "support/books.h"

namespace outsourcingreceipts_tests {

using namespace testing_support;
using namespace processing;

const QString kMe = QStringLiteral("测试员");
const QString kOther = QStringLiteral("李四");
const QString kProcessor = QStringLiteral("100001");

class OutsourcingReceiptRules : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 8), QTime(10, 0)));
    addGoods("P", "外壳", 0, 0);
    addGoods("Q", "配件", 0, 0);
    setSetting("cs_zjews", 0);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // A product row of an outsourcing order (checked unless `status` says otherwise); its id2.
  static qlonglong orderRow(const QString& order, const QString& goods, double ordered, double received = 0,
                            double returned = 0, double price = 5, int status = 1) {
    books::exec(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,wf_sl,wf_shsl,wf_thsl,wf_dj,wf_status,a_name) "
                               "values (?,?,?,?,?,?,?,?,'下单员')"),
                {order, goods, kProcessor, ordered, received, returned, price, status});
    const qlonglong id = books::scalar(QStringLiteral("select max(id) from jxc_wfjgd")).toLongLong();
    books::exec(QStringLiteral("update jxc_wfjgd set id2=id where id=?"), {id});
    return id;
  }
  static QStringList offered(const QString& number = QStringLiteral("WS2305080001")) {
    const Statement st = openOrderRows(kProcessor, number, books::operatorName());
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      out << r.str(i, "gl_djh") + "/" + r.str(i, "g_sn") + "/" + QString::number(r.num(i, "dssl"));
    return out;
  }
  static void stage(const QString& order, const QString& goods, qlonglong row, double qty, double price = 5) {
    const ReceiptLineTarget t{.mode = LineEditMode::StageAdd, .order = order, .goods = goods, .orderRow = row, .id = 0,
                              .number = {}};
    ASSERT_TRUE(writeReceiptLine(t, {.qty = qty, .price = price, .paid = lineAmount(qty, price), .remark = {}},
                                 books::operatorName())
                    .written);
  }
};

// 100 ordered, 60 received and 10 returned: 30 is open, proposed, and passes without the
// question; 31 asks.
TEST_P(OutsourcingReceiptRules, TheOpenQuantityCountsWhatWasReturned) {
  const qlonglong row = orderRow("WF2305040001", "P", 100, 60, 10, 5);
  EXPECT_EQ(offered(), QStringList{"WF2305040001/P/30"});
  const std::optional<ReceiptLineStart> s =
      receiptLineStart({.mode = LineEditMode::StageAdd, .order = "WF2305040001", .goods = "P", .orderRow = row, .id = 0,
                        .number = {}});
  ASSERT_TRUE(s.has_value());
  EXPECT_DOUBLE_EQ(s->values.qty, 30);
  EXPECT_DOUBLE_EQ(s->values.price, 5);
  EXPECT_DOUBLE_EQ(s->values.paid, 150);
  EXPECT_DOUBLE_EQ(s->row.received, 60);
  EXPECT_TRUE(overReceiptQuestions(s->row, 30).isEmpty());
  EXPECT_EQ(overReceiptQuestions(s->row, 31), QStringList{"收货数量与已收数量之和大于加工数量！，继续吗？"});
  EXPECT_EQ(receiptQtyRefusal(0).value_or(""), "数量必须大于0，重新输入！");
  EXPECT_FALSE(receiptQtyRefusal(0.5).has_value());
  // A row received in full, and the rows of orders not checked (never, or cancelled), are not
  // offered.
  orderRow("WF2305040002", "P", 100, 100, 0);
  orderRow("WF2305040003", "P", 100, 0, 0, 5, 0);
  EXPECT_EQ(offered(), QStringList{"WF2305040001/P/30"});
}

// The paid amount follows quantity × price, rounded to the totals' decimals with cs_zjews:
// 3 at 1.005 pays 3.02; the picker's copy computes the payable alike.
TEST_P(OutsourcingReceiptRules, AmountsRoundToTheTotalsDecimals) {
  EXPECT_NEAR(lineAmount(3, 1.005), 3.015, 1e-9);
  setSetting("cs_jews", 2);
  setSetting("cs_zjews", 1);
  EXPECT_DOUBLE_EQ(lineAmount(3, 1.005), 3.02);
  const qlonglong row = orderRow("WF2305040001", "P", 10);
  stage("WF2305040001", "P", row, 3, 1.005);
  EXPECT_DOUBLE_EQ(num("select ts_zje from jxc_tempspxf where a_name=?", {kMe}), 3.02);
  const QString n = copyStagedReceiptLines("WS2305080001", "2023-05-08");
  EXPECT_EQ(n, "WS2305080001");
  EXPECT_DOUBLE_EQ(num("select ws_yfje from jxc_wfshd where gl_djh=?", {n}), 3.02);
  EXPECT_DOUBLE_EQ(num("select ws_sfje from jxc_wfshd where gl_djh=?", {n}), 3.02);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {kMe}), 0);
}

// One line per product and order: once one row of a product is staged, its second row in the
// same order is no longer offered, while its row in another order stays; a line already on
// the receipt counts the same.
TEST_P(OutsourcingReceiptRules, OneLinePerProductAndOrder) {
  const qlonglong first = orderRow("WF2305040001", "P", 10);
  orderRow("WF2305040001", "P", 20);
  orderRow("WF2305040002", "P", 30);
  orderRow("WF2305040001", "Q", 5);
  EXPECT_EQ(offered().size(), 4);
  stage("WF2305040001", "P", first, 4);
  EXPECT_EQ(offered(), (QStringList{"WF2305040001/Q/5", "WF2305040002/P/30"}));
  const QString n = copyStagedReceiptLines("WS2305080001", "2023-05-08");
  EXPECT_EQ(offered(n), (QStringList{"WF2305040001/Q/5", "WF2305040002/P/30"}));
  EXPECT_EQ(offered("WS2305080009").size(), 4);
  const books::Rows line = books::select(
      "select g_sn,ws_sl,ws_dj,gl_djh2,id2,a_name,ck_sn,ws_status from jxc_wfshd where gl_djh=?", {n});
  ASSERT_EQ(line.size(), 1);
  EXPECT_EQ(line.str(0, 0) + "/" + line.str(0, 3) + "/" + line.str(0, 5) + "/" + line.str(0, 6) + "/" + line.str(0, 7),
            "P/WF2305040001/" + kMe + "//");
  EXPECT_EQ(line.integer(0, 4), first);
}

// Two operators picking under one number shown on both screens: the second one's lines go to
// the next free number of the receipt's date; the save's clean-up of one operator leaves the
// other's picked lines.
TEST_P(OutsourcingReceiptRules, TwoOperatorsPickingForOneNumber) {
  const qlonglong a = orderRow("WF2305040001", "P", 10);
  const qlonglong b = orderRow("WF2305040002", "Q", 10);
  stage("WF2305040001", "P", a, 2);
  EXPECT_EQ(copyStagedReceiptLines("WS2305081001", "2023-05-08"), "WS2305081001");
  signIn(kOther);
  stage("WF2305040002", "Q", b, 3);
  const QString moved = copyStagedReceiptLines("WS2305081001", "2023-05-08");
  EXPECT_NE(moved, "WS2305081001");
  EXPECT_TRUE(moved.startsWith("WS230508"));
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and a_name=?", {moved, kOther}), 1);
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and a_name=?", {QString("WS2305081001"), kMe}), 1);

  // The other operator saves his receipt: only his own picked lines of other numbers go.
  books::exec("insert into jxc_wfshd (gl_djh,g_sn,ws_sl,a_name,gl_djh2,id2) values ('WS2305080500','Q',1,?,"
              "'WF2305040002',?)",
              {kOther, b});
  books::exec("update jxc_wfshd set ck_sn='100001',ws_status=0 where gl_djh=?", {moved});
  EXPECT_EQ(dropUnsavedPickedLines(kOther), 1);
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {moved}), 1);
  EXPECT_EQ(count("select count(*) from jxc_wfshd where a_name=?", {kMe}), 1);
}

// Changing a pending line puts the changing operator's name on it; once the receipt was
// checked meanwhile, the change is refused and nothing moves.
TEST_P(OutsourcingReceiptRules, APendingLineChangesOnlyWhileUnchecked) {
  const qlonglong row = orderRow("WF2305040001", "P", 10);
  books::exec("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_status,a_name,gl_djh2,id2) "
              "values ('WS2305080001','P','100001',2,5,10,10,0,'下单员','WF2305040001',?)",
              {row});
  const qlonglong id = books::scalar("select max(id) from jxc_wfshd").toLongLong();
  const ReceiptLineTarget t{.mode = LineEditMode::PendingLine,
                            .order = "WF2305040001",
                            .goods = "P",
                            .orderRow = row,
                            .id = id,
                            .number = "WS2305080001"};
  const std::optional<ReceiptLineStart> s = receiptLineStart(t);
  ASSERT_TRUE(s.has_value());
  EXPECT_DOUBLE_EQ(s->values.qty, 2);
  EXPECT_DOUBLE_EQ(s->values.paid, 10);
  const LineWrite w = writeReceiptLine(t, {.qty = 4, .price = 5, .paid = 12, .remark = "  急件 "}, kMe);
  EXPECT_TRUE(w.written);
  EXPECT_EQ(text("select a_name||'/'||ws_bz from jxc_wfshd where id=?", {id}), kMe + "/急件");
  EXPECT_DOUBLE_EQ(num("select ws_yfje from jxc_wfshd where id=?", {id}), 20);
  EXPECT_DOUBLE_EQ(num("select ws_sfje from jxc_wfshd where id=?", {id}), 12);

  books::exec("update jxc_wfshd set ws_status=1 where id=?", {id});
  const QString before = booksSnapshot() + text("select a_name from jxc_wfshd where id=?", {id});
  const LineWrite refused = writeReceiptLine(t, {.qty = 9, .price = 5, .paid = 45, .remark = {}}, kOther);
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.refusal, "该单据已审核，不能修改！");
  EXPECT_EQ(booksSnapshot() + text("select a_name from jxc_wfshd where id=?", {id}), before);
  EXPECT_DOUBLE_EQ(num("select ws_sl from jxc_wfshd where id=?", {id}), 4);
}

VERINTO_ENGINES(OutsourcingReceiptRules);

}  // namespace outsourcingreceipts_tests
