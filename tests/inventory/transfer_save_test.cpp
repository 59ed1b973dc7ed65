// Saving a transfer, the barcode entry, the pending documents and the change of date.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "documents/modidate.h"
#include "inventory/transfers.h"
#include "transferfixture.h"

using namespace testing_support;
using namespace transfertest;
using namespace inventory;

namespace {

// Fixture for saving and pending transfers. The tests change one setting or one part of the entry
// at a time, so these helpers supply a state that would otherwise save without a refusal.
class TransferSave : public TransferTest {
 protected:
  // A complete header: source code and name, receiving code and name, operator code and name,
  // note. The two warehouses differ and an operator is set, so none of the header refusals applies
  // to it.
  static TransferEntry entry() { return {kMain, "主仓库", kSecond, "分仓库", "100001", "默认员工", "补货"}; }
  // The line is first proposed against the source warehouse and then stored under the draft's
  // number. It exists in the database before the save, which is why the tests can query jxc_dbsp
  // directly.
  void addLine(const QString& goods, double qty) {
    addTransferLine(draft(), proposeTransferLine(goods, {}, source(), qty));
  }
};

TEST_P(TransferSave, RefusalsComeFirstInTheirOrder) {
  // Cost method 0 is the moving average; method 1, used further down, keeps batches.
  costMethod(0);
  receive("G1", 10, 8);
  // The draft is still empty here, so even a complete entry must be refused.
  EXPECT_EQ(prepareTransferSave(draft(), entry()).refusal, "没有调拨商品，不能保存！");
  addLine("G1", 20);  // short as well: the refusals come before the stock test
  const struct {
    TransferEntry e;
    const char* refusal;
  } cases[] = {
      {{kMain, "主仓库", kSecond, "分仓库", "", "", ""}, "请选择经办人！"},
      {{"", "", kSecond, "分仓库", "100001", "默认员工", ""}, "请选择调出仓库！"},
      {{kMain, "主仓库", "", "", "100001", "默认员工", ""}, "请选择调入仓库！"},
      {{kMain, "主仓库", kMain, "主仓库", "100001", "默认员工", ""}, "调出仓库与调入仓库不能相同！"},
  };
  // Each entry spoils one required part, and the message must match in full. The 20 asked of 10 in
  // stock would give a different text if the stock test ran first.
  for (const auto& c : cases) EXPECT_EQ(prepareTransferSave(draft(), c.e).refusal, QString::fromUtf8(c.refusal));
  // With the header complete the check reaches the stock, and the refusal names the goods that are
  // short.
  const docs::Prepared p = prepareTransferSave(draft(), entry());
  EXPECT_TRUE(p.refusal.contains("G1"));
  // With cs_kc at 1 the shortage no longer refuses. It becomes a question beside the usual save
  // confirmation, which makes two.
  setSetting("cs_kc", 1);
  EXPECT_EQ(prepareTransferSave(draft(), entry()).questions.size(), 2);
}

TEST_P(TransferSave, SavingChecksOrLeavesPending) {
  costMethod(0);
  receive("G1", 10, 8);
  // Both passes transfer 2 of the 10 in stock, first with the save leaving the transfer pending,
  // then with it checked at once.
  for (int checks : {0, 1}) {
    SCOPED_TRACE(checks);
    setSetting("cs_shdj", checks);
    addLine("G1", 2);
    const docs::Prepared p = prepareTransferSave(draft(), entry());
    ASSERT_FALSE(p.refused());
    // The save confirmation is the last question, so it is found there even when a stock question
    // comes before it. Its wording tells the operator which of the two outcomes follows.
    EXPECT_TRUE(p.questions.last().startsWith(checks ? "单据保存后将直接审核" : "单据保存后处于“未审核”状态"));
    // The save takes the questions that the prepare step returned, so prepareTransferSave has to
    // run first on the same draft and entry.
    const documents::SaveResult r = runTransferSave(draft(), entry(), p.questions);
    EXPECT_EQ(r.status, checks ? documents::SaveResult::Status::Checked : documents::SaveResult::Status::Saved);
    // db_status is compared with the setting itself: 0 is a pending transfer, 1 a checked one.
    EXPECT_EQ(count("select count(*) from jxc_kcdbd where gl_djh=? and db_status=? and ck_out=? and ck_in=? and "
                    "u_sn='100001' and db_note='补货'",
                    {r.number, checks, kMain, kSecond}),
              1);
    EXPECT_EQ(text("select db_dbrq from jxc_kcdbd where gl_djh=?", {r.number}), "2023-05-06 10:00");
    if (!checks) { EXPECT_EQ(lastLog(), "增加未审核库存调拨单" + r.number + "，共1种商品"); }
    // The lines of this pass now belong to a saved document. Dropping the draft makes the next
    // pass begin on a fresh one.
    draft_.reset();
  }
  // Two transfers of 2 were saved but one was checked, and pending transfers move no stock: 2
  // arrive, not 4.
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 2);
}

TEST_P(TransferSave, ANumberAnotherOperatorHoldsMovesTheLines) {
  costMethod(0);
  receive("G1", 10, 8);
  setSetting("cs_shdj", 0);
  addLine("G1", 1);
  // Read before the save, because the save may give the draft another number.
  const QString shown = draft().number();
  // A second operator's line under the shown number makes that number taken. a_name tells the
  // lines apart, so the move must filter on it and not on the number alone.
  books::exec("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_zsl,db_dj) values (?,'G2','别人',1,1,4)", {shown});
  const documents::SaveResult r = runTransferSave(draft(), entry(), prepareTransferSave(draft(), entry()).questions);
  EXPECT_NE(r.number, shown);
  // This operator's line follows the document to its new number, while the other operator's line
  // stays where it was.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=? and a_name=?", {r.number, kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=? and a_name='别人'", {shown}), 1);
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where gl_djh=?", {r.number}), 1);
}

TEST_P(TransferSave, ScansFindStockedGoodsAndMerge) {
  costMethod(0);
  setSetting("cs_fzdw", 1);
  setSetting("cs_possk", 1);
  receive("G1", 100, 8);
  books::exec("update jxc_goods set g_sptm='690111' where g_sn='G1'");
  // The box has its own barcode and holds 12 pieces, so the code scanned decides the unit of the
  // line.
  books::exec("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj) values ('G1','箱','690112',12,100,150)");
  const auto scan = [&](const QString& code) {
    return scanTransferBarcode(draft(), code, source(), {}, [](const QString&) { return true; });
  };
  EXPECT_EQ(scan("999").status, TransferScan::Status::NotFound);
  // The text after the full-width comma must not spoil the match on 690112. Three scans give one
  // line of 3 boxes, 3 × 12 = 36 pieces, at 12 × 8 = 96 a box.
  for (int i = 0; i < 3; ++i) scan("690112，备注");
  EXPECT_EQ(count("select count(*) from jxc_dbsp where a_name=? and db_sl=3 and db_zsl=36 and dw_name='箱' and "
                  "db_dj=96",
                  {kMe}),
            1);
  // G1 is on the draft in boxes, yet its piece barcode counts as already added: with this option
  // the test goes by goods, not by unit.
  const TransferScanOptions once{true};
  EXPECT_EQ(scanTransferBarcode(draft(), "690111", source(), once, [](const QString&) { return true; }).status,
            TransferScan::Status::AlreadyAdded);
  // Short stock under moving average: refused, or asked with negative stock allowed.
  addGoods("G3", "垫片", 1, 1);
  books::exec("update jxc_goods set g_sptm='690113' where g_sn='G3'");
  // The goods have a stock row with quantity 0, so the result below depends on the quantity and
  // not on a missing row.
  books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values ('G3',?,0,0,1,0)", {kMain});
  EXPECT_EQ(scan("690113").status, TransferScan::Status::NotFound);
  setSetting("cs_kc", 1);
  QStringList asked;
  // The callback records the question and answers no, which must end in Declined. Comparing the
  // whole list also proves that it was asked exactly once.
  const TransferScan r = scanTransferBarcode(draft(), "690113", source(), {}, [&](const QString& q) {
    asked << q;
    return false;
  });
  EXPECT_EQ(r.status, TransferScan::Status::Declined);
  EXPECT_EQ(asked, QStringList{"库存数量小于出库数量，调拨后将产生负库存，继续调拨??"});
}

TEST_P(TransferSave, ScansUnderFifoNeedABatch) {
  costMethod(1);
  // Negative stock is allowed here, and the scan is still refused: under batches that setting does
  // not lift the limit of the batch.
  setSetting("cs_kc", 1);
  receive("G1", 5, 7);
  books::exec("update jxc_goods set g_sptm='690111' where g_sn='G1'");
  // The batch keeps 0.5 of its 5, less than the 1 that a scan adds.
  books::exec("update jxc_rklist set gl_sysl=0.5 where g_sn='G1'");
  const TransferScan r = scanTransferBarcode(draft(), "690111", source(), {}, [](const QString&) { return true; });
  EXPECT_EQ(r.status, TransferScan::Status::Refused);
  EXPECT_EQ(r.message, "该商品批次可用数量小于出库数量，不能调拨！");
}

TEST_P(TransferSave, PendingDeletesAndTheLastLineTakesTheHeader) {
  costMethod(0);
  const QString a = storeTransfer({{"G1", 1, 8}});
  // Two lines are needed to tell deleting a line from deleting the last line. Neither transfer
  // needs stock, since both stay pending.
  const QString b = storeTransfer({{"G1", 1, 8}, {"G2", 2, 4}});
  EXPECT_TRUE(deletePendingTransfer(a));
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=?", {a}), 0);
  EXPECT_EQ(lastLog(), "删除库存调拨单：" + a);
  // Both ids are read before anything is deleted, because the second query would find a different
  // set of lines afterwards.
  const qlonglong first = books::scalar("select min(id) from jxc_dbsp where gl_djh=?", {b}).toLongLong();
  const qlonglong last = books::scalar("select max(id) from jxc_dbsp where gl_djh=?", {b}).toLongLong();
  EXPECT_FALSE(deletePendingTransferLine(b, first).headerDeleted);
  EXPECT_TRUE(deletePendingTransferLine(b, last).headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where gl_djh=?", {b}), 0);
  // The header went with its last line, so a further delete finds nothing and reports false
  // instead of throwing.
  EXPECT_FALSE(deletePendingTransfer(b));
}

TEST_P(TransferSave, ListsFindTheirTransfers) {
  costMethod(0);
  receive("G1", 10, 8);
  const QString a = storeTransfer({{"G1", 1, 8}});
  // Dated the 3rd and then checked, so it belongs to the query lists, while the first transfer
  // stays in the pending one.
  const QString b = storeTransfer({{"G1", 2, 8}}, kMain, kSecond, "2023-05-03 08:00");
  ASSERT_TRUE(checkTransfer(b).posted());
  const QString receiving = text("select ck_name from jxc_ckxx where ck_sn=?", {kSecond});
  // The pending search accepts the receiving warehouse's name. Both transfers go there, but the
  // checked one must not be listed.
  books::Rows pending = books::select(pendingTransfers(receiving).sql, pendingTransfers(receiving).params);
  ASSERT_EQ(pending.size(), 1);
  EXPECT_EQ(pending.str(0, "gl_djh"), a);
  EXPECT_EQ(pending.str(0, "drck"), receiving);
  // The LIKE wildcards are taken literally.
  EXPECT_TRUE(books::select(pendingTransfers("DB_").sql, pendingTransfers("DB_").params).empty());
  TransferQuery q{QDate(2023, 5, 1), QDate(2023, 5, 6), {}, {}, {}};
  const Statement docs = checkedTransfers(q);
  EXPECT_EQ(books::select(docs.sql, docs.params).size(), 1);
  const Statement sum = transferSummary(q);
  books::Rows s = books::select(sum.sql, sum.params);
  ASSERT_EQ(s.size(), 1);
  EXPECT_DOUBLE_EQ(s.num(0, "sl"), 2);
  const Statement goods = transfersOfGoods("G1", q);
  EXPECT_EQ(books::select(goods.sql, goods.params).size(), 1);
  const Statement details = transferDetails(q);
  EXPECT_EQ(books::select(details.sql, details.params).str(0, "g_name"), "螺丝");
  // The checked transfer goes into the second warehouse, so filtering on the main one as receiver
  // leaves nothing.
  q.inWarehouse = kMain;
  EXPECT_TRUE(books::select(checkedTransfers(q).sql, checkedTransfers(q).params).empty());
  // The warehouse filter is cleared again, so it is the start on the 4th alone that excludes the
  // transfer of the 3rd.
  q = {QDate(2023, 5, 4), QDate(2023, 5, 6), {}, {}, {}};
  EXPECT_TRUE(books::select(checkedTransfers(q).sql, checkedTransfers(q).params).empty());
}

TEST_P(TransferSave, ChangingThePendingDateMovesHeaderAndLinesTogether) {
  costMethod(0);
  const QString n = storeTransfer({{"G1", 1, 8}, {"G2", 1, 4}});
  // The date part 230506 becomes 230504, and with no number used on that day the serial starts at
  // 10001.
  const QString proposed = documents::redatedNumber(n, "2023-05-06", "2023-05-04");
  EXPECT_EQ(proposed, "DB23050410001");
  // The note arrives with blanks around it and is stored trimmed. The date changes but the time
  // 10:00 stays.
  EXPECT_EQ(changePendingTransferDate(n, proposed, "2023-05-04", " 改期 "), "DB23050410001");
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh='DB23050410001'"), 2);
  EXPECT_EQ(text("select db_dbrq||'/'||db_note from jxc_kcdbd where gl_djh='DB23050410001'"), "2023-05-04 10:00/改期");
  // The same number again (the date kept) stays; a number another's lines took is replaced.
  EXPECT_EQ(changePendingTransferDate("DB23050410001", "DB23050410001", "2023-05-04", ""), "DB23050410001");
  books::exec("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl) values ('DB23050310001','G1','别人',1)");
  // 10001 of the 3rd is held by the other operator's line, so the proposal gives way to 10002 and
  // the caller must use the returned number.
  EXPECT_EQ(changePendingTransferDate("DB23050410001", "DB23050310001", "2023-05-03", ""), "DB23050310002");
  // A failure changes neither header nor lines.
  injectTableFailure("jxc_dbsp");
  // The failure is set on the lines' table alone, so a header change that was not undone with it
  // would show in the count below.
  EXPECT_ANY_THROW(changePendingTransferDate("DB23050310002", "DB23050210001", "2023-05-02", ""));
  removeTableFailure("jxc_dbsp");
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where gl_djh='DB23050310002'"), 1);
  // A transfer gone meanwhile (another operator deleted it) is refused, not passed over.
  try {
    changePendingTransferDate("DB99", "DB23050210001", "2023-05-02", "");
    // Without this, a call that returned normally would leave the try block and the test would
    // pass.
    ADD_FAILURE() << "a transfer no longer pending was re-dated";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("单据DB99已被删除，不能修改！"));
  }
}

TEST_P(TransferSave, TheDateDialogRenumbersByPrefix) {
  EXPECT_EQ(documents::redateNumberTable("DB"), "jxc_dbsp");
  EXPECT_EQ(documents::redateNumberTable("JR"), "jxc_jgrksp");
  // PL has no table to look numbers up in, so its numbers keep their old date part even when the
  // date changes.
  EXPECT_EQ(documents::redateNumberTable("PL"), "");
  EXPECT_EQ(documents::redatedNumber("PL23050610001", "2023-05-06", "2023-05-04"), "PL23050610001");
  EXPECT_EQ(documents::redatedNumber("DB23050610003", "2023-05-06", "2023-05-06"), "DB23050610003");
  // The serial is found anew on the target day: 10001 is taken there, so 10003 of the 6th becomes
  // 10002, not 10003.
  books::exec("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl) values ('DB23050410001','G1','别人',1)");
  EXPECT_EQ(documents::redatedNumber("DB23050610003", "2023-05-06", "2023-05-04"), "DB23050410002");
}

// TEST_P bodies do not run until the suite is instantiated; this line supplies the engines to run
// them on.
VERINTO_ENGINES(TransferSave);

}  // namespace
