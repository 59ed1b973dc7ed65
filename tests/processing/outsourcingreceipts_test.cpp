// The outsourcing receipt's picker and line dialog without widgets: the open order rows of
// the processor (checked orders only, the open quantity counting what was returned, one line
// per product and order), the dialog's proposal, rounding and over-receipt question, the
// staging copied under the receipt's number (a number another operator holds moves on), the
// save's clean-up of the operator's own picked lines, and a pending line checked meanwhile.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/pendingdocs.h"
#include "processing/outsourcingreceipts.h"

#include <tuple>
#include "support/books.h"
#include "support/fixedclock.h"

namespace outsourcingreceipts_tests {

using namespace testing_support;
using namespace processing;

const QString kMe = QStringLiteral("测试员");
const QString kOther = QStringLiteral("李四");
const QString kProcessor = QStringLiteral("100001");

class OutsourcingReceiptRules : public testing_support::FixedClockTest<BooksTest> {
 protected:
  OutsourcingReceiptRules() : FixedClockTest(QDateTime(QDate(2023, 5, 8), QTime(10, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addGoods("P", "外壳", 0, 0);
    addGoods("Q", "配件", 0, 0);
    setSetting("cs_zjews", 0);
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
    ASSERT_TRUE(writeReceiptLine(t, {.qty = qty, .price = price, .paid = books::roundLineTotal(qty * price), .remark = {}},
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
  EXPECT_NEAR(books::roundLineTotal(3 * 1.005), 3.015, 1e-9);
  setSetting("cs_jews", 2);
  setSetting("cs_zjews", 1);
  EXPECT_DOUBLE_EQ(books::roundLineTotal(3 * 1.005), 3.02);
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

// Removing a staged line takes that line only: the operator's other staged lines and what he
// staged for a processing order of the same product stay.
TEST_P(OutsourcingReceiptRules, RemovingAStagedLineTakesThatLineOnly) {
  const qlonglong p = orderRow("WF2305040001", "P", 10);
  const qlonglong q = orderRow("WF2305040001", "Q", 5);
  stage("WF2305040001", "P", p, 4);
  stage("WF2305040001", "Q", q, 2);
  books::exec("insert into jxc_scjgdpltmp (g_sn,pl_gsn,a_name) values ('P','M',?)", {books::operatorName()});
  const qlonglong staged = books::scalar("select id from jxc_tempspxf where g_sn='P'").toLongLong();
  removeStagedReceiptLine(staged, QStringLiteral("别人"));
  EXPECT_EQ(books::scalar("select count(*) from jxc_tempspxf"), "2");
  removeStagedReceiptLine(staged, books::operatorName());
  EXPECT_EQ(books::scalar("select g_sn from jxc_tempspxf"), "Q");
  EXPECT_EQ(books::scalar("select count(*) from jxc_scjgdpltmp where g_sn='P'"), "1");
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

// The pending page's actions on a receipt, every row of the number: deleting one line keeps
// the other lines' own amounts; once a row was checked meanwhile, neither the deletion nor a
// re-dating changes anything.
TEST_P(OutsourcingReceiptRules, PendingActionsOnAReceiptCheckedMeanwhile) {
  const docs::DocumentKind& k = docs::kind("WS");
  const qlonglong p = orderRow("WF2305040001", "P", 10), q = orderRow("WF2305040001", "Q", 10);
  for (const auto& [goods, row, amount] : {std::tuple{"P", p, 10.0}, std::tuple{"Q", q, 6.0}})
    books::exec("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_status,a_name,"
                "gl_djh2,id2) values ('WS2305080001',?,'100001','2023-05-08 10:00',2,1,?,?,0,?,'WF2305040001',?)",
                {QString(goods), amount, amount, kMe, row});
  const qlonglong first = books::scalar("select min(id) from jxc_wfshd").toLongLong();
  EXPECT_TRUE(documents::deletePendingLine(k, "WS2305080001", first).lineDeleted);
  EXPECT_DOUBLE_EQ(num("select ws_yfje from jxc_wfshd where gl_djh='WS2305080001'"), 6);
  EXPECT_DOUBLE_EQ(num("select ws_sfje from jxc_wfshd where gl_djh='WS2305080001'"), 6);

  books::exec("update jxc_wfshd set ws_status=1 where gl_djh='WS2305080001'");
  const QString before = booksSnapshot() + text("select gl_djh||ws_shrq from jxc_wfshd");
  EXPECT_FALSE(documents::deletePendingDocument(k, "WS2305080001"));
  EXPECT_ANY_THROW(documents::redatePendingRows(k, "WS2305080001", "WS2305070001", "2023-05-07", ""));
  EXPECT_EQ(booksSnapshot() + text("select gl_djh||ws_shrq from jxc_wfshd"), before);
  EXPECT_EQ(count("select count(*) from jxc_wfshd"), 1);
}

// The save: its refusals and question; the header fields on every row of the number; the
// operator's own picked lines of other numbers go, another operator's stay; saved pending with
// its log line, or checked at once, or left pending with the check's refusal.
TEST_P(OutsourcingReceiptRules, SaveWritesTheHeaderOnEveryRowAndChecks) {
  const ReceiptEntry entry{.date = "2023-05-08",
                           .warehouse = "100001",
                           .warehouseText = "总仓库",
                           .handler = "100001",
                           .handlerText = "张三",
                           .account = "现金",
                           .note = " 周一 "};
  EXPECT_EQ(prepareReceiptSave("WS2305080001", entry).refusal, "单据中没有收货信息，不能保存！");
  const qlonglong p = orderRow("WF2305040001", "P", 10, 0, 0, 5), q = orderRow("WF2305040001", "Q", 10, 0, 0, 2);
  stage("WF2305040001", "P", p, 2);
  stage("WF2305040001", "Q", q, 3, 2);
  const QString n = copyStagedReceiptLines("WS2305080001", "2023-05-08");
  ReceiptEntry noWarehouse = entry;
  noWarehouse.warehouseText.clear();
  EXPECT_EQ(prepareReceiptSave(n, noWarehouse).refusal, "请选择仓库！");
  ReceiptEntry noHandler = entry;
  noHandler.handler.clear();
  EXPECT_EQ(prepareReceiptSave(n, noHandler).refusal, "请选择经办人！");
  setSetting("cs_shdj", "0");
  EXPECT_TRUE(prepareReceiptSave(n, entry).question.endsWith("收货单”面板中，进行审核操作！"));

  // Leftovers: one of the operator's under another number, one of another operator's.
  for (const QString& who : {kMe, kOther})
    books::exec("insert into jxc_wfshd (gl_djh,g_sn,ws_sl,a_name,gl_djh2,id2) values (?,'P',1,?,'WF2305040001',?)",
                {QString(who == kMe ? "WS2305070001" : "WS2305070002"), who, p});
  const documents::SaveResult saved = runReceiptSave(n, entry);
  EXPECT_EQ(saved.status, documents::SaveResult::Status::Saved);
  const books::Rows rows = books::select("select ck_sn,ws_shrq,u_sn,ws_kmmc,ws_note,ws_bfsl,ws_shbz,ws_status,"
                                         "ws_checker,ws_chkrq from jxc_wfshd where gl_djh=? order by id",
                                         {n});
  ASSERT_EQ(rows.size(), 2);
  for (int i = 0; i < rows.size(); ++i) {
    QStringList cells;
    for (int c = 0; c < 10; ++c) cells << (c == 5 ? QString::number(rows.num(i, c)) : rows.str(i, c));
    EXPECT_EQ(cells.join("|"), "100001|2023-05-08 10:00|100001|现金|周一|0|0|0||");
  }
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh='WS2305070001'"), 0);
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh='WS2305070002'"), 1);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加未审核外发收货单" + n)}), 1);

  // Saving means checking: the receipt is checked at once.
  setSetting("cs_shdj", "1");
  EXPECT_TRUE(prepareReceiptSave(n, entry).question.startsWith("单据保存后将直接审核"));
  const documents::SaveResult checked = runReceiptSave(n, entry);
  EXPECT_EQ(checked.status, documents::SaveResult::Status::Checked) << checked.message.toStdString();
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and ws_status=1", {n}), 2);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='ws'", {n}), 2);

  // A check that refuses leaves the next receipt saved and pending, with the reason.
  stage("WF2305040001", "P", p, 1);
  const QString next = copyStagedReceiptLines("WS2305080002", "2023-05-08");
  books::exec("update jxc_wfjgd set wf_status=0 where id=?", {p});
  const documents::SaveResult refused = runReceiptSave(next, entry);
  EXPECT_EQ(refused.status, documents::SaveResult::Status::CheckRefused);
  EXPECT_EQ(refused.message, "单据中的外发加工单“WF2305040001”未审核，不能审核！");
  EXPECT_EQ(text("select ws_status from jxc_wfshd where gl_djh=?", {next}), "0");
  EXPECT_EQ(text("select ck_sn from jxc_wfshd where gl_djh=?", {next}), "100001");
}

// The pending page lists saved unchecked lines by key, and not a line whose order row is gone;
// "删除商品" deletes the product's rows of a receipt only while none of its rows is checked.
TEST_P(OutsourcingReceiptRules, PendingListAndProductDeletion) {
  const qlonglong p = orderRow("WF2305040001", "P", 10), q = orderRow("WF2305040001", "Q", 10);
  books::exec("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_zsl,ck_sn) values ('WF2305040001','P','Q',2,20,"
              "'100001')");
  for (const auto& [goods, row] : {std::pair{"P", p}, std::pair{"Q", q}})
    books::exec("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_status,ws_shbz,u_sn,"
                "a_name,gl_djh2,id2) values ('WS2305080001',?,'100001','2023-05-08 10:00',2,1,2,2,0,0,'100001',?,"
                "'WF2305040001',?)",
                {QString(goods), kMe, row});
  auto listed = [](const QString& key) {
    const Statement st = pendingReceiptLines(key);
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      out << r.str(i, "g_sn") + "/" + (r.str(i, "ghs_name").isEmpty() || r.str(i, "ck_name").isEmpty() ? "?" : "ok");
    return out;
  };
  EXPECT_EQ(listed(""), (QStringList{"P/ok", "Q/ok"}));
  EXPECT_EQ(listed("配件"), QStringList{"Q/ok"});
  const Statement m = orderMaterialLines("WF2305040001", "P");
  EXPECT_EQ(books::select(m.sql, m.params).size(), 1);
  books::exec("update jxc_wfjgd set id2=99 where id=?", {q});
  EXPECT_EQ(listed(""), QStringList{"P/ok"});

  EXPECT_TRUE(deletePendingReceiptProduct("WS2305080001", "Q"));
  EXPECT_EQ(count("select count(*) from jxc_log where log_note='删除外发收货单商品信息：WS2305080001,Q'"), 1);
  books::exec("update jxc_wfshd set ws_status=1 where gl_djh='WS2305080001'");
  EXPECT_FALSE(deletePendingReceiptProduct("WS2305080001", "P"));
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh='WS2305080001'"), 1);
}

VERINTO_ENGINES(OutsourcingReceiptRules);

}  // namespace outsourcingreceipts_tests
