/*
 * Follows stored receipts from pending to posted: deleting, changing the header, searching,
 * querying, returning in full and printing. storePurchaseReceipt returns the number of a pending
 * receipt, and documents::checkAll posts it, which gives it the ledger rows that the summary and
 * detail views count. Results are mostly read back from the tables, so a test sees what was stored
 * and not just what a call returned. The fixture's draft is used by the print test alone.
 */
#include <gtest/gtest.h>

#include "core/loginstate.h"
#include "documents/batchactions.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receiptprint.h"
#include "receiptfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::storePurchaseReceipt;
using testing_support::text;

namespace {

class ReceiptPendingTest : public ReceiptTest {};

TEST_P(ReceiptPendingTest, DeletingAPendingReceiptTakesItsLinesAndItsContract) {
  const QString n = storePurchaseReceipt({}, {{"G1", 2, 10}, {"G2", 1, 4}});
  dm().execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_name) values ('100001','合同')"));
  // The contract is tied to the receipt through ht_sn in the header, and deleting the receipt has
  // to take it too.
  dm().execSql(QStringLiteral("update jxc_jhd set ht_sn='100001' where gl_djh=?"), {n});
  EXPECT_TRUE(purchasing::deletePendingReceipt(n));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {n}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {n}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_htgl where ht_sn='100001'")), 0);
  EXPECT_EQ(lastLog(), QStringLiteral("删除采购进货单：") + n);
  // The second call finds no such receipt and returns false instead of throwing.
  EXPECT_FALSE(purchasing::deletePendingReceipt(n));
}

TEST_P(ReceiptPendingTest, DeletingTheLastLineDeletesTheHeaderOtherwiseTheTotalsFollow) {
  // Due and paid are both 2 × 10 + 1 × 4 = 24, so the effect of each deleted line on both sums can
  // be checked.
  const QString n = storePurchaseReceipt({.due = 24, .paid = 24, .settlement = 0}, {{"G1", 2, 10}, {"G2", 1, 4}});
  // Lines are deleted by row id; sorted, the first id is the G1 line and the second the G2 line.
  const books::Rows ids = books::select(QStringLiteral("select id from jxc_jhsp where gl_djh=? order by id"), {n});
  purchasing::LineDeletion d = purchasing::deletePendingLine(n, ids.integer(0, 0));
  EXPECT_TRUE(d.lineDeleted);
  EXPECT_FALSE(d.headerDeleted);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {n}), 4);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {n}), 4);
  // No line is left, so the header goes in the same call, and the log gives this reason in a text
  // of its own.
  d = purchasing::deletePendingLine(n, ids.integer(1, 0));
  EXPECT_TRUE(d.headerDeleted);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {n}), 0);
  EXPECT_EQ(lastLog(), QStringLiteral("因删除单据的所有商品而删除采购进货单：") + n);
}

TEST_P(ReceiptPendingTest, AHeaderChangeToAnotherDateMovesTheReceiptWithItsLines) {
  const QString n = storePurchaseReceipt({}, {{"G1", 2, 10}});
  documents::TradeEntry e = entry(20, 20);
  e.date = QStringLiteral("2023-05-01");
  e.note = QStringLiteral("改'日期");
  const QString moved = purchasing::changePendingHeader(n, e);
  // The number contains the date, CJ + 230501 + 10001, so a new date means a new number, and the
  // lines, tied by gl_djh, must be carried over to it.
  EXPECT_EQ(moved, QStringLiteral("CJ23050110001"));
  EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd where gl_djh=?"), {moved}), QStringLiteral("2023-05-01 10:00"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {moved}), 1);
  // The plain apostrophe typed in the note is stored as ‘, so the expected text differs from the
  // one entered.
  EXPECT_EQ(text(QStringLiteral("select j_note from jxc_jhd where gl_djh=?"), {moved}), QStringLiteral("改‘日期"));
  // With j_status at 1 the receipt is no longer pending, and changing its header throws instead of
  // returning a number.
  dm().execSql(QStringLiteral("update jxc_jhd set j_status=1 where gl_djh=?"), {moved});
  EXPECT_THROW(purchasing::changePendingHeader(moved, e), CoreError);
}

TEST_P(ReceiptPendingTest, PendingSearchBySupplierKeyAndWarehouseBinding) {
  // The underscore in the name is deliberate: it is a LIKE wildcard, and the searches below need
  // it to match as an ordinary character.
  testing_support::addSupplier(QStringLiteral("100002"), QStringLiteral("远方_公司"));
  testing_support::addWarehouse(QStringLiteral("100003"), QStringLiteral("北仓"));
  const QString a = storePurchaseReceipt({.note = QStringLiteral("加急")}, {{"G1", 1, 10}});
  const QString b = storePurchaseReceipt({.partner = QStringLiteral("100002"), .warehouse = QStringLiteral("100003")},
                                         {{"G1", 1, 10}});
  // This text stands for no supplier filter, so both receipts come back.
  const Statement all = purchasing::pendingReceipts({.supplier = QStringLiteral("全部供货商")});
  EXPECT_EQ(rows(all).size(), 2);
  books::Rows r = rows(purchasing::pendingReceipts({.supplier = QStringLiteral("远方_")}));
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.str(0, QStringLiteral("gl_djh")), b);
  // As a wildcard the % would match 远方_公司; no rows means it is searched for literally.
  EXPECT_EQ(rows(purchasing::pendingReceipts({.supplier = QStringLiteral("远方%")})).size(), 0);
  // One key searches several columns: here it hits the warehouse name, in the next line the note.
  EXPECT_EQ(rows(purchasing::pendingReceipts({.key = QStringLiteral("北仓")})).size(), 1);
  EXPECT_EQ(rows(purchasing::pendingReceipts({.key = QStringLiteral("加急")})).str(0, QStringLiteral("gl_djh")), a);
  r = rows(purchasing::pendingReceipts({.newestFirst = true}));
  EXPECT_EQ(r.str(0, QStringLiteral("gl_djh")), b);
  // Bound to warehouses: an operator who is no administrator sees only his warehouses' receipts.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn='100007' where ck_sn='100003'"));
  // Three things make the binding bite: this setting, a role other than the administrator's, and
  // ck_asn naming operator 100007 for the northern warehouse only. Receipt a, in the default
  // warehouse, drops out.
  loginState().systemSettings.insert(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
  loginState().roleSn = QStringLiteral("100002");
  loginState().operatorSn = QStringLiteral("100007");
  r = rows(purchasing::pendingReceipts({}));
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.str(0, QStringLiteral("gl_djh")), b);
}

TEST_P(ReceiptPendingTest, QueryViewsReachTheLastMinuteOfTheEndDay) {
  const QString late = storePurchaseReceipt({.date = QStringLiteral("2023-05-05")}, {{"G1", 2, 10}});
  const QString next = storePurchaseReceipt({.date = QStringLiteral("2023-05-06")}, {{"G2", 1, 4}});
  // Never checked, yet dated the same day as the first, so it would show in the one-day query if
  // pending receipts were counted.
  const QString pending = storePurchaseReceipt({.date = QStringLiteral("2023-05-05")}, {{"G2", 7, 4}});
  ASSERT_EQ(documents::checkAll(receipt(), {late, next}).done, 2);
  // Header and ledger each hold the date, so both are moved to the last minute. A range ending at
  // the start of its end day would lose this receipt.
  dm().execSql(QStringLiteral("update jxc_jhd set j_jhrq='2023-05-05 23:59' where gl_djh=?"), {late});
  dm().execSql(QStringLiteral("update jxc_goodslist set gl_kdrq='2023-05-05 23:59' where gl_djh=?"), {late});
  purchasing::ReceiptQuery q;
  q.range = {QDate(2023, 5, 5), QDate(2023, 5, 5)};
  books::Rows docs = rows(purchasing::receiptQuery(q));
  ASSERT_EQ(docs.size(), 1);
  EXPECT_EQ(docs.str(0, QStringLiteral("djh")), late);
  EXPECT_EQ(docs.str(0, QStringLiteral("gtype")), QStringLiteral("采购进货"));
  EXPECT_DOUBLE_EQ(docs.num(0, QStringLiteral("wfje")), 20);
  q.view = purchasing::QueryView::Summary;
  q.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2023, 5, 6));
  books::Rows sums = rows(purchasing::receiptQuery(q));
  ASSERT_EQ(sums.size(), 2);  // the pending receipt has no ledger rows
  // One row per goods: 2 of G1 and 1 of G2. Had the pending receipt been counted, G2 would show 1
  // + 7 = 8.
  EXPECT_DOUBLE_EQ(sums.num(0, QStringLiteral("sl")), 2);
  EXPECT_DOUBLE_EQ(sums.num(1, QStringLiteral("sl")), 1);
  q.view = purchasing::QueryView::Detail;
  EXPECT_EQ(rows(purchasing::receiptQuery(q)).size(), 2);
  EXPECT_EQ(rows(purchasing::receiptLedgerRows(late)).size(), 1);
  EXPECT_EQ(rows(purchasing::goodsReceiptRows(QStringLiteral("G2"), q)).size(), 1);
  // An unknown supplier gives an empty result and does not fall back to all suppliers.
  q.supplier = QStringLiteral("没有这个");
  EXPECT_EQ(rows(purchasing::receiptQuery(q)).size(), 0);
  (void)pending;
  // A refusal is a text for the operator; an empty one means the action is allowed in that view.
  EXPECT_EQ(purchasing::viewRefusal(purchasing::QueryView::Summary, purchasing::QueryAction::WholeReturn),
            QStringLiteral("整单退货只能在单据表进行！"));
  EXPECT_TRUE(purchasing::viewRefusal(purchasing::QueryView::Documents, purchasing::QueryAction::CancelAll).isEmpty());
}

TEST_P(ReceiptPendingTest, AWholeReturnIsRefusedOnceTheReceiptWasReturnedInFull) {
  const QString n = storePurchaseReceipt({}, {{"G1", 2, 10}});
  ASSERT_EQ(documents::checkAll(receipt(), {n}).done, 1);
  docs::DocTarget target;
  EXPECT_TRUE(purchasing::wholeReturn(n, &target).isEmpty());
  ASSERT_TRUE(target.valid());
  // The kind is that of the document to be made, CT for a return and LY for an issue, while the
  // number remains the receipt's.
  EXPECT_EQ(target.kind->prefixText(), QStringLiteral("CT"));
  EXPECT_EQ(target.number, n);
  EXPECT_EQ(target.warehouse, QStringLiteral("100001"));
  EXPECT_TRUE(purchasing::wholeIssue(n, &target).isEmpty());
  EXPECT_EQ(target.kind->prefixText(), QStringLiteral("LY"));
  // Marks the receipt as returned in full directly, so the test need not store and check a return
  // first.
  dm().execSql(QStringLiteral("update jxc_jhd set j_th=1 where gl_djh=?"), {n});
  // A fresh target, because the earlier one is already valid and could not show that a refusal
  // leaves it unfilled.
  docs::DocTarget none;
  EXPECT_EQ(purchasing::wholeReturn(n, &none), QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
  EXPECT_FALSE(none.valid());
}

TEST_P(ReceiptPendingTest, EntryPrintTakesTheScreenValues) {
  addLine(QStringLiteral("G1"), 2, 10);
  // Payable and paid differ, 20 and 15, so mixing up the two variables would be noticed. Only a
  // draft line is stored, so the note and sums must come from this entry.
  documents::TradeEntry e = entry(20, 15);
  e.note = QStringLiteral("屏幕上的备注");
  const QHash<QString, QString> v = purchasing::entryPrintVariables(draft_->number(), e);
  EXPECT_EQ(v.value(QStringLiteral("ghsName")), QStringLiteral("默认供货商"));
  EXPECT_EQ(v.value(QStringLiteral("Note")), QStringLiteral("屏幕上的备注"));
  EXPECT_EQ(v.value(QStringLiteral("xxyf")), QStringLiteral("20"));
  EXPECT_EQ(v.value(QStringLiteral("xxsf")), QStringLiteral("15"));
  EXPECT_EQ(v.value(QStringLiteral("djh")), draft_->number());
  // A draft has not been checked by anyone, so the checker is blank.
  EXPECT_TRUE(v.value(QStringLiteral("checker")).isEmpty());
  EXPECT_FALSE(v.value(QStringLiteral("yf")).isEmpty());
  loginState().printTemplateNames.purchaseReceipt = QStringLiteral("cgjh2.fr3");
  // The setting holds a file name, but the template is asked for without its .fr3 ending.
  EXPECT_EQ(purchasing::receiptTemplate(), QStringLiteral("cgjh2"));
  loginState().systemSettings.insert(QStringLiteral("cs_cs011"), QStringLiteral("1"));
  EXPECT_TRUE(documents::templateChooserWanted(purchasing::receiptKind(), false));
  // The second argument overrules the setting: with cs_cs011 still at 1, true suppresses the
  // chooser.
  EXPECT_FALSE(documents::templateChooserWanted(purchasing::receiptKind(), true));
}

VERINTO_ENGINES(ReceiptPendingTest);

}  // namespace
