// Transfer lines: the transfer price of every writer, the editor's stock test and batch, the
// picker's multi-add, the Excel import and the copies into the transfer.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <QDir>

#include "documents/excellines.h"
#include "documents/stagingarea.h"
#include "inventory/transfers.h"
#include "transferfixture.h"

using namespace testing_support;
using namespace transfertest;
using namespace inventory;

namespace {

// Gives the tests a G1 with separate piece and box prices. A box is 12 pieces but presets 100 to
// buy and 150 to sell, not 12 × 10 = 120, so an expected 100 or 150 shows that the box's own
// preset was used and a multiple of 8 shows a converted cost.
class TransferLines : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns only from that function, so it has to
    // be tested here before the inserts below touch the books.
    if (IsSkipped() || HasFatalFailure()) return;
    books::exec("update jxc_goods set g_sj=10 where g_sn='G1'");
    // A box of 12 with its own preset prices.
    books::exec("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj) values ('G1','箱','6900001',12,100,150)");
  }
  // The messages and questions of a multi-add, answered `yes`.
  struct Said {
    // Both lists are appended to, in the order the multi-add speaks, so a test running several
    // passes resets them between passes.
    QStringList told, asked;
  };
  // Returns how many goods were staged. The same answer goes to every question, and the quantity
  // is the same for all the goods.
  int stage(const QList<GoodsStock>& goods, double qty, bool yes, Said& said) {
    return stageTransferGoods(goods, qty, source(), kMe, [&](const QString& m) { said.told << m; },
                              [&](const QString& q) {
                                said.asked << q;
                                return yes;
                              });
  }
};

// One row of the price table for a quantity of 3: the setting cs_dbdj, the unit asked for ("" for
// the piece), and what the proposed line must then hold.
struct TransferPriceCase {
  int basis;
  const char* unit;
  double price, salePrice, amount, baseQty;
};

// Under basis 0 price and amount both follow the average cost (8 × 3 = 24). Basis 1 keeps the cost
// as price but takes the amount from the sale price (10 × 3 = 30). Basis 2 uses the preset
// purchase price for both. A box converts the cost, 8 × 12 = 96, but takes its presets from its
// own row.
TEST_P(TransferLines, TheTransferPriceTableUnderMovingAverage) {
  costMethod(0);
  setSetting("cs_fzdw", 1);
  receive("G1", 10, 8);
  const TransferPriceCase cases[] = {
      {0, "", 8, 10, 24, 3},       {1, "", 8, 10, 30, 3},        {2, "", 10, 10, 30, 3},
      {0, "箱", 96, 150, 288, 36}, {1, "箱", 96, 150, 450, 36}, {2, "箱", 100, 150, 300, 36},
  };
  // For pieces, bases 1 and 2 both give an amount of 30, so only the price column (8 against 10)
  // tells them apart; for boxes the amounts 450 and 300 differ as well.
  for (const TransferPriceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.basis << c.unit);
    setSetting("cs_dbdj", c.basis);
    const TransferLine l = proposeTransferLine("G1", QString::fromUtf8(c.unit), source(), 3);
    EXPECT_DOUBLE_EQ(l.price, c.price);
    EXPECT_DOUBLE_EQ(l.salePrice, c.salePrice);
    EXPECT_DOUBLE_EQ(l.amount(), c.amount);
    EXPECT_DOUBLE_EQ(l.baseQty(), c.baseQty);
  }
  // Every writer stores the same values: a draft line, a staging row and its copy.
  setSetting("cs_dbdj", 1);
  // Basis 1 is in force here: 2 boxes at the sale price of 150 make the 300 expected below, and 2
  // × 12 the 24 base units.
  TransferLine box = proposeTransferLine("G1", "箱", source(), 2);
  const qlonglong id = addTransferLine(draft(), box);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where id=? and db_sl=2 and db_zsl=24", {id}), 1);
  EXPECT_EQ(text("select dw_name||'/'||g_sptm from jxc_dbsp where id=?", {id}), "箱/6900001");
  EXPECT_DOUBLE_EQ(num("select db_zje from jxc_dbsp where id=?", {id}), 300);
  stageTransferLine(box, kMe);
  EXPECT_EQ(copyStagedIntoDraft(draft()), 1);
  // The count of 2 is the line added directly plus the one that went through the staging area; a
  // writer computing any of the three values differently would leave it at 1.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=? and db_zsl=24 and db_sj=150 and db_zje=300",
                  {draft().number()}),
            2);
}

// Under FIFO a line asked for in boxes comes back in pieces, even with cs_fzdw on, because it is
// priced from one batch whose cost is per piece: 7 from the batch of 1 May, not 9 or an average of
// 8.
TEST_P(TransferLines, FifoPricesAtTheOldestBatchInTheBaseUnit) {
  costMethod(1);
  setSetting("cs_fzdw", 1);
  const QString older = receive("G1", 5, 7, kMain, "2023-05-01");
  receive("G1", 5, 9, kMain, "2023-05-02");
  TransferLine l = proposeTransferLine("G1", "箱", source(), 1);
  EXPECT_EQ(l.unit, "个");
  EXPECT_DOUBLE_EQ(l.price, 7);
  EXPECT_EQ(l.lotNumber, older);
  EXPECT_NE(l.lotKey, 0);
  // The basis changes only the price; the line still names the oldest batch, so what the check
  // will take first does not depend on this setting.
  setSetting("cs_dbdj", 2);
  l = proposeTransferLine("G1", "", source(), 1);
  EXPECT_DOUBLE_EQ(l.price, 10);  // the preset purchase price, still from the oldest batch
  EXPECT_EQ(l.lotNumber, older);
}

// A batch recorded on a line is honoured while its row exists, even when an older one is open.
// Once the row is gone the lookup falls back to the oldest open batch instead of returning
// nothing.
TEST_P(TransferLines, AVanishedBatchGivesTheOldestListed) {
  costMethod(1);
  const QString older = receive("G1", 5, 7, kMain, "2023-05-01");
  const QString newer = receive("G1", 5, 9, kMain, "2023-05-02");
  TransferLine l = proposeTransferLine("G1", "", source(), 1);
  l.lotNumber = newer;
  l.lotKey = books::scalar("select id2 from jxc_rklist where gl_djh=?", {newer}).toLongLong();
  std::optional<TransferLot> lot = recordedOrOldestLot(l, kMain);
  ASSERT_TRUE(lot);
  EXPECT_EQ(lot->number, newer);
  EXPECT_DOUBLE_EQ(lot->remaining, 5);
  books::exec("delete from jxc_rklist where gl_djh=?", {newer});
  lot = recordedOrOldestLot(l, kMain);
  ASSERT_TRUE(lot);
  EXPECT_EQ(lot->number, older);
  EXPECT_EQ(openTransferLots("G1", kMain).size(), 1);
}

// The arguments are quantity, base units per unit, and stock in base units. Taking exactly the
// stock is allowed. With cs_kc at 0 a shortage is refused; at 1 it becomes a question, while zero
// and negative quantities are refused under either setting.
TEST_P(TransferLines, TheEditorTestsTheSendingStock) {
  setSetting("cs_kc", 0);
  EXPECT_EQ(transferQuantityVerdict(11, 1, 10).refusal, "调拨数量不能大于库存数量，重新输入！");
  EXPECT_EQ(transferQuantityVerdict(10, 1, 10).refusal, "");
  EXPECT_EQ(transferQuantityVerdict(0, 1, 10).refusal, "数量不能为0或负数，重新输入！");
  EXPECT_EQ(transferQuantityVerdict(-1, 1, 10).refusal, "数量不能为0或负数，重新输入！");
  // One box of 12 is 12 base units against a stock of 10, so the comparison must follow the
  // conversion; comparing the bare 1 would let it through.
  EXPECT_EQ(transferQuantityVerdict(1, 12, 10).refusal, "调拨数量不能大于库存数量，重新输入！");
  setSetting("cs_kc", 1);
  EXPECT_EQ(transferQuantityVerdict(11, 1, 10).question, "调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?");
  EXPECT_EQ(transferQuantityVerdict(0, 1, 10).refusal, "数量不能为0或负数，重新输入！");
}

// With a quantity of 1, G1 and G2 have enough, while G3, G4 and G5 (0.5) are short. Three short
// goods still give one message or one question, and the single answer covers them all: yes stages
// five, no leaves the two with stock.
TEST_P(TransferLines, AMultiAddSaysOnceForGoodsWithoutStock) {
  costMethod(0);
  for (const char* g : {"G3", "G4", "G5"}) addGoods(g, g, 1, 1);
  const QList<GoodsStock> goods{{"G1", 5}, {"G3", 0}, {"G2", 5}, {"G4", 0}, {"G5", 0.5}};
  Said said;
  setSetting("cs_kc", 0);
  EXPECT_EQ(stage(goods, 1, true, said), 2);
  EXPECT_EQ(said.told, QStringList{"调拨数量不能大于库存数量，重新输入！"});
  EXPECT_TRUE(said.asked.isEmpty());
  documents::StagingArea(kMe).clear();
  said = {};
  setSetting("cs_kc", 1);
  EXPECT_EQ(stage(goods, 1, true, said), 5);
  EXPECT_EQ(said.asked.size(), 1);
  documents::StagingArea(kMe).clear();
  said = {};
  EXPECT_EQ(stage(goods, 1, false, said), 2);
  EXPECT_EQ(said.asked.size(), 1);
}

// What counts under FIFO is an open batch, not the stock figure passed in: G2 is left out even
// when listed with 3, and its two entries give one message. G1 is staged from its batch at 7, for
// 2 × 7 = 14.
TEST_P(TransferLines, AMultiAddUnderFifoNeedsABatch) {
  costMethod(1);
  receive("G1", 5, 7);
  Said said;
  EXPECT_EQ(stage({{"G2", 0}, {"G1", 5}, {"G2", 3}}, 2, true, said), 1);
  EXPECT_EQ(said.told, QStringList{"该商品批次可用数量小于出库数量，不能调拨！"});
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=? and ts_sl=2 and ts_zsl=2 and ts_dj=7 and ts_zje=14",
                  {kMe}),
            1);
  EXPECT_NE(text("select gl_djh2 from jxc_tempspxf2 where a_name=?", {kMe}), "");
}

// Picks must price as single proposals do, so the values are those of the piece rows in the price
// table above.
TEST_P(TransferLines, TheMultiAddPricesByTheTableToo) {
  costMethod(0);
  receive("G1", 10, 8);
  const struct {
    int basis;
    double price, amount;
  } cases[] = {{0, 8, 24}, {1, 8, 30}, {2, 10, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.basis);
    setSetting("cs_dbdj", c.basis);
    Said said;
    ASSERT_EQ(stage({{"G1", 10}}, 3, true, said), 1);
    EXPECT_DOUBLE_EQ(num("select ts_dj from jxc_tempspxf2 where a_name=?", {kMe}), c.price);
    EXPECT_DOUBLE_EQ(num("select ts_zje from jxc_tempspxf2 where a_name=?", {kMe}), c.amount);
    EXPECT_DOUBLE_EQ(num("select ts_dzl from jxc_tempspxf2 where a_name=?", {kMe}), 10);
    // The queries above select by operator alone and expect one row, so each basis has to start
    // from an empty staging area.
    documents::StagingArea(kMe).clear();
  }
}

// The entry holds a line of its own throughout, so a copy sent to the wrong document would show in
// both counts. Copying also uses up the operator's staged rows, which a second copy would
// otherwise add again.
TEST_P(TransferLines, PicksGoIntoAPendingTransferNotTheEntry) {
  costMethod(0);
  receive("G1", 10, 8);
  const QString pending = storeTransfer({{"G2", 1, 4}});
  addTransferLine(draft(), proposeTransferLine("G1", "", source(), 1));
  Said said;
  stage({{"G1", 10}}, 2, true, said);
  EXPECT_EQ(copyStagedIntoPending(pending, kMe).copied, 1);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=?", {pending}), 2);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=?", {draft().number()}), 1);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {kMe}), 0);
}

// ---- Excel import ----

std::vector<TransferSheetRow> transferTenRows() {
  std::vector<TransferSheetRow> rows;
  // Seven valid rows of the same goods, with quantities 1 to 7; repeated codes are expected to
  // stay separate lines, not to be merged.
  for (int i = 0; i < 7; ++i) rows.push_back({"G1", "螺丝", "个", "", QString::number(i + 1)});
  rows.push_back({"X1", "无此商品", "个", "", "1"});
  rows.push_back({"X2", "无此商品", "个", "", "1"});
  rows.push_back({"G2", "螺母", "个", "", ""});
  return rows;
}

// Rejected rows stay in the staging table with their reason but are passed over by the import, so
// 7 of the 10 reach the draft. Staging and import both work by operator, which the foreign row
// checks.
TEST_P(TransferLines, TenRowsTwoUnknownOneEmptyQuantity) {
  costMethod(0);
  receive("G1", 100, 8);
  // Another operator's staged rows stay as they are.
  books::exec("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,ts_note,a_name) values ('G2',5,0,'','别人')");
  const TransferImport r = stageTransferSheet(transferTenRows(), source(), kMe);
  EXPECT_EQ(r.total, 10);
  EXPECT_EQ(r.successes(), 7);
  EXPECT_EQ(r.failures, 3);
  EXPECT_EQ(text("select ts_note from jxc_tempspxf where a_name=? and g_sn='X1'", {kMe}), "商品不存在");
  EXPECT_EQ(text("select ts_note from jxc_tempspxf where a_name=? and g_sn='G2'", {kMe}), "数量不能为空");
  EXPECT_EQ(importStagedTransferLines(draft()), 7);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name='别人'"), 1);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where a_name='别人'"), 0);
  // Each imported line is priced and converted as a picked goods.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=? and dw_name='个' and db_zsl=db_sl and db_dj=8 and "
                  "db_sj=10 and db_zje=db_sl*8",
                  {draft().number()}),
            7);
  EXPECT_EQ(documents::importSummary({r.total, r.failures}),
            "导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入7条\r\n\r\n失败3条");
}

TEST_P(TransferLines, VerdictsOfSingleRows) {
  costMethod(0);
  const struct {
    TransferSheetRow row;
    // Stored in ts_dzl: 0 for a row that can be imported, 1 for one that disagrees with the goods
    // on file, 2 for a missing or unusable value.
    int status;
    const char* note;
  } cases[] = {
      {{"G1", "螺丝", "个", "", "2"}, 0, "可顺利导入"},
      {{"G1", "螺丝", "箱", "", "2"}, 1, "单位不一致"},
      {{"G1", "螺丝", "个", "M6", "2"}, 1, "规格型号位不一致"},
      {{"G1", "螺钉", "个", "", "2"}, 1, "商品名称和编号不一致"},
      {{"G1", "螺丝", "个", "", "0"}, 2, "数量不能为零或负数"},
      {{"G1", "螺丝", "个", "", "-2"}, 2, "数量不能为零或负数"},
      {{"G1", "螺丝", "个", "", "两个"}, 2, "数量格式不正确"},
      {{"G1", "螺丝", "个", "", "nan"}, 2, "数量格式不正确"},
      {{"G1", "螺丝", "个", "", "1e308"}, 2, "数值超出范围"},
      {{"G1", "螺丝", "个", "", "1e20"}, 2, "数值超出范围"},
      {{"G1", "螺丝", "个", "", "1e-9"}, 2, "数量不能为零或负数"},
      {{"G1", "螺丝", "个", "", "#N/A"}, 2, "单元格为错误值#N/A"},
      {{"G1", "螺丝", "#REF!", "", "2"}, 2, "单元格为错误值#REF!"},
      {{"", "螺丝", "个", "", "1"}, 2, "商品编号不能为空"},
      {{"G1", "", "个", "", "1"}, 2, "商品名称不能为空"},
  };
  // Some quantities parse as numbers and must still fail: "nan" as a format error, 1e20 as out of
  // range, and 1e-9, though positive, with the refusal given for zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // Staging a sheet replaces the operator's earlier rows, which is why the queries can select by
    // operator alone and why the last count below is 2 despite all the cases before it.
    stageTransferSheet({c.row}, source(), kMe);
    EXPECT_EQ(count("select ts_dzl from jxc_tempspxf where a_name=?", {kMe}), c.status);
    EXPECT_EQ(text("select ts_note from jxc_tempspxf where a_name=?", {kMe}), QString::fromUtf8(c.note));
  }
  // A row without code or name is listed with its reason (it was left out unseen); a wholly
  // empty row is no row.
  const TransferImport r =
      stageTransferSheet({{"", "螺丝", "个", "", "1"}, {"", "", "", "", ""}, {"G1", "", "个", "", "1"}}, source(), kMe);
  EXPECT_EQ(r.total, 2);
  EXPECT_EQ(r.failures, 2);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=? and ts_dzl=2", {kMe}), 2);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {kMe}), 2);
  EXPECT_EQ(importStagedTransferLines(draft()), 0);
}

// Follows an imported row through to the ledger. With cs_shdj at 1 the save also checks the
// transfer, hence the status Checked, and the 5 pieces at cost 8 arrive in the receiving warehouse
// as 40.
TEST_P(TransferLines, ImportedLinesCheckWithTheirValues) {
  costMethod(0);
  receive("G1", 100, 8);
  stageTransferSheet({{"G1", "螺丝", "个", "", "5"}}, source(), kMe);
  importStagedTransferLines(draft());
  TransferEntry e{kMain, "主仓库", kSecond, "分仓库", "100001", "默认员工", ""};
  setSetting("cs_shdj", 1);
  const docs::Prepared p = prepareTransferSave(draft(), e);
  ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
  // Passing back the questions raised by the preparation counts as answering them, so the save
  // does not stop to ask.
  const documents::SaveResult r = runTransferSave(draft(), e, p.questions);
  ASSERT_EQ(r.status, documents::SaveResult::Status::Checked) << r.message.toStdString();
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and ck_sn=? and gl_sl=5 and gl_dj=8 and gl_zje=40",
                  {r.number, kSecond}),
            1);
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 5);
}

// The reader goes by column position: the remark in the fifth column is skipped and the quantity
// comes from the sixth. The heading row yields no entry, spaces around a name are trimmed, and a
// numeric cell arrives as the text "3".
TEST_P(TransferLines, TheWorkbookIsReadByPosition) {
  const QString path = QDir(tempDir()).filePath("调拨.xlsx");
  lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  const char* heads[] = {"商品编号", "商品名称", "单位", "规格型号", "备注", "数量"};
  for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, c, heads[c], nullptr);
  worksheet_write_string(sheet, 1, 0, "G1", nullptr);
  worksheet_write_string(sheet, 1, 1, " 螺丝 ", nullptr);
  worksheet_write_string(sheet, 1, 2, "个", nullptr);
  worksheet_write_string(sheet, 1, 4, "不读", nullptr);
  worksheet_write_number(sheet, 1, 5, 3, nullptr);
  // The library writes the workbook to disk only on closing, so this has to succeed before the
  // sheet can be read back.
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  const std::vector<TransferSheetRow> rows = readTransferSheet(path);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].code, "G1");
  EXPECT_EQ(rows[0].name, "螺丝");
  EXPECT_EQ(rows[0].unit, "个");
  EXPECT_EQ(rows[0].qty, "3");
}

VERINTO_ENGINES(TransferLines);

}  // namespace
