// The production receipt's rules without widgets, on both engines: the save (refusals, the
// question by the check-on-save setting, the total from the document's own lines, a number
// another operator holds), the picker and line editor for receipts and returns (the 300 limit,
// the default cost by cost method, the goods a return may give back, the receipt batches a
// return takes), barcode entry and the pending documents; a return's save (its question and
// shortage, negative totals), pending lines and list.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "documents/excellines.h"
#include "production/productionreceipts.h"
#include "receiptworkbook.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using production::LineSource;
using production::ProductionEntry;
using production::ProductionTarget;
using Status = documents::SaveResult::Status;

namespace productionreceipts_test {

// SetUp adds these two goods. The warehouse codes are used without being added here, and kOther is
// the warehouse that gets no stock.
const QString kBolt = QStringLiteral("41000001");
const QString kNut = QStringLiteral("41000002");
const QString kStore = QStringLiteral("100001");
const QString kOther = QStringLiteral("100002");
// Must stay the date of the clock the constructor freezes: a saved header stores this day followed
// by the frozen time, which the tests compare as 2023-05-08 09:30.
const QString kDay = QStringLiteral("2023-05-08");

// The helpers follow the path of the program: goods are staged per operator in jxc_tempspxf2,
// copied as lines into jxc_scrksp under the draft's number, then prepareReceiptSave returns either
// a refusal or the questions to confirm, and runReceiptSave gets the confirmed questions back and
// writes the header in jxc_scrkd. SetUp leaves cs_shdj alone, so a test that saves sets it first;
// produce() turns it on and does not restore it.
class ProductionReceipts : public testing_support::FixedClockTest<BooksTest> {
 public:
  ProductionReceipts() : FixedClockTest(QDateTime(QDate(2023, 5, 8), QTime(9, 30))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the inserts
    // below would still run.
    if (IsSkipped()) return;
    addGoods(kBolt, QStringLiteral("螺栓"), 7, 5);  // reference purchase price 7, average 5
    // An average of 0 beside a reference price of 2 lets a test tell the two cost sources apart;
    // it also means a picked nut adds nothing to a total.
    addGoods(kNut, QStringLiteral("螺母"), 2, 0);
    dm().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {kBolt});
    // 0 selects the average cost, and the FIFO tests switch to 1. With cs_kc at 0 a shortage is
    // not offered as a question; the return test sets it to 1 for that.
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 0);
  }

  QString op() const { return loginState().operatorName; }
  documents::DraftLines draft() { return {production::receiptKind(), op(), kDay}; }
  // The refusal tests clear the handler and department by their texts but the warehouse by its
  // code, so both halves of the entry must be filled for a save to pass. The note is also what the
  // pending list's filter finds.
  static ProductionEntry entry() {
    return {.warehouse = kStore, .warehouseText = "主仓库", .department = "100002", .departmentText = "生产部",
            .handler = "100001", .handlerText = "经办人", .note = "成品"};
  }
  // One line of the goods at its default cost through the picker.
  void pick(documents::DraftLines& d, const QStringList& goods) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // draft that has no new line. The staged quantity is 1.
    ASSERT_FALSE(production::stageProductionGoods({.draft = &d, .warehouse = kStore}, goods, op()).has_value());
    production::copyStagedIntoProduction({.draft = &d, .warehouse = kStore}, op());
  }
  documents::SaveResult save(documents::DraftLines& d) {
    // Every question is answered yes by handing the whole list back. The status of the result is
    // not tested here; that is left to the caller.
    const docs::Prepared p = production::prepareReceiptSave(d, entry());
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return production::runReceiptSave(d, entry(), p.questions);
  }
  // A return's line of bolts picked and set to `qty` at 6: its id.
  qlonglong enterReturnLine(documents::DraftLines& d, double qty) {
    const ProductionTarget t{.isReturn = true, .draft = &d, .warehouse = kStore};
    EXPECT_FALSE(production::stageProductionGoods(t, {kBolt}, op()).has_value());
    production::copyStagedIntoProduction(t, op());
    // Reads the id without choosing among rows, so the draft must hold no other line when this
    // helper is called.
    const qlonglong line = text("select id from jxc_scrksp where gl_djh=?", {d.number()}).toLongLong();
    EXPECT_TRUE(production::writeProductionLine(t, LineSource::EntryLine, kBolt, line, {.price = 6, .qty = qty}, op()));
    return line;
  }
  // A checked receipt of the goods: `qty` at `price` into the warehouse.
  QString produce(const QString& goods, double qty, double price, const QString& warehouse = kStore) {
    // Stays on after the helper returns. A test that wants an unchecked save afterwards has to set
    // it back to 0.
    setSetting("cs_shdj", 1);
    documents::DraftLines d = draft();
    pick(d, {goods});
    // The picker gives no id back, so the newest line of the draft is taken as the one just added;
    // its default price and quantity are then overwritten.
    const qlonglong line = text("select max(id) from jxc_scrksp where gl_djh=?", {d.number()}).toLongLong();
    production::writeProductionLine({.draft = &d, .warehouse = warehouse}, LineSource::EntryLine, goods, line,
                                    {.price = price, .qty = qty}, op());
    ProductionEntry e = entry();
    e.warehouse = warehouse;
    const docs::Prepared p = production::prepareReceiptSave(d, e);
    const documents::SaveResult r = production::runReceiptSave(d, e, p.questions);
    // Checked, not merely Saved, is what brings the goods into stock and creates the batch that
    // the return tests rely on. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_EQ(r.status, Status::Checked) << r.message.toStdString();
    return r.number;
  }
};

// Each case spoils one thing and keeps the rest valid, so the message can come from that one rule
// only.
TEST_P(ProductionReceipts, SaveRefusalsInOrder) {
  ProductionEntry noHandler = entry(), noStore = entry(), noDept = entry();
  noHandler.handlerText.clear();
  noStore.warehouse.clear();
  noDept.departmentText.clear();
  struct Case {
    const char* name;
    bool lines;
    ProductionEntry entry;
    const char* refusal;
  };
  for (const Case& c : std::vector<Case>{{"empty", false, entry(), "单据中没有业务发生，不能保存！"},
                                         {"no handler", true, noHandler, "请选择经办人！"},
                                         {"no warehouse", true, noStore, "请选择仓库！"},
                                         {"no department", true, noDept, "请选择生产部门！"}}) {
    SCOPED_TRACE(c.name);
    documents::DraftLines d = draft();
    if (c.lines) pick(d, {kBolt});
    EXPECT_EQ(production::prepareReceiptSave(d, c.entry).refusal, QString::fromUtf8(c.refusal));
    // Preparing a save writes no header; that is left to runReceiptSave.
    EXPECT_EQ(count("select count(*) from jxc_scrkd"), 0);
    // Drops the picked line so that the next case starts from an empty draft.
    d.discard();
  }
}

// Saved unchecked: the log line, both totals the own lines' sum; a number another operator's
// lines hold moves all of this operator's lines to a fresh one.
TEST_P(ProductionReceipts, SaveUncheckedMovesOffANumberAnotherOperatorHolds) {
  setSetting("cs_shdj", 0);
  documents::DraftLines d = draft();
  pick(d, {kBolt, kNut});
  const QString shown = d.number();
  // Put in after the draft has shown its number, as if two operators had been given the same one.
  // The amount of 9 makes a mix-up visible: counted in, the total would be 14 instead of 5.
  dm().execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values (?,?,1,9,9,1,'别人')",
               {shown, kNut});
  const docs::Prepared p = production::prepareReceiptSave(d, entry());
  // ASSERT, since first() on an empty list is undefined.
  ASSERT_EQ(p.questions.size(), 1);
  EXPECT_EQ(p.questions.first(),
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的入库单，可以在“待审核入\r\n\r\n库单”面板中，"
            "进行修改及审核操作！");
  const documents::SaveResult r = production::runReceiptSave(d, entry(), p.questions);
  EXPECT_EQ(r.status, Status::Saved);
  EXPECT_NE(r.number, shown);
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=? and a_name=?", {r.number, op()}), 2);
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=?", {shown}), 1) << "the other operator's line stays";
  // One bolt at its average of 5 plus one nut at 0.
  EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {r.number}), 5 + 0, 1e-8);
  EXPECT_NEAR(num("select sc_sfje from jxc_scrkd where gl_djh=?", {r.number}), 5, 1e-8);
  // In SQL a null in one part makes the whole joined text null, so this comparison also catches a
  // column left unset. The time is the frozen clock's, added to the draft's day.
  EXPECT_EQ(text("select sc_status||'/'||sc_flag||'/'||de_sn||'/'||sc_rq||'/'||sc_note from jxc_scrkd where gl_djh=?",
                 {r.number}),
            "0/1/100002/2023-05-08 09:30/成品");
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加未审核生产入库单" + r.number + "，共2种商品")}),
            1);
  // The filter text occurs in the saved note 成品. The other operator's line has no header, so it
  // adds no row to the list.
  const Statement pending = production::pendingReceipts("成");
  const books::Rows rows = books::select(pending.sql, pending.params);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.str(0, "de_name"), "生产部");
  const Statement none = production::pendingReceipts("没有");
  EXPECT_EQ(books::select(none.sql, none.params).size(), 0);
}

// Saved with the check (cs_shdj on): the question, then the posting.
TEST_P(ProductionReceipts, SaveChecksAtOnce) {
  setSetting("cs_shdj", 1);
  documents::DraftLines d = draft();
  pick(d, {kBolt});
  const docs::Prepared p = production::prepareReceiptSave(d, entry());
  ASSERT_EQ(p.questions.size(), 1);
  EXPECT_EQ(p.questions.first(), "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“生产查询”功能中取消审核！");
  const documents::SaveResult r = production::runReceiptSave(d, entry(), p.questions);
  // The stock and ledger checks below make sense only after a posting, so the test stops here
  // otherwise.
  ASSERT_EQ(r.status, Status::Checked) << r.message.toStdString();
  // The picker's default quantity of 1, now in stock.
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kBolt, kStore}), 1, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='sc'", {r.number}), 1);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// The default cost follows the cost method: the average, or under FIFO the reference price.
TEST_P(ProductionReceipts, DefaultCostByCostMethod) {
  struct Case {
    int method;
    QString goods;
    double cost;
  };
  // With 5 and 7 for the bolt and 0 and 2 for the nut, each case gives a different number, so a
  // cost taken from the wrong column or the wrong goods cannot pass by chance.
  for (const Case& c : {Case{0, kBolt, 5}, Case{1, kBolt, 7}, Case{0, kNut, 0}, Case{1, kNut, 2}}) {
    SCOPED_TRACE(c.method);
    setSetting("cs_cs032", c.method);
    // The same cost must come out of three places: the function itself, the line the picker
    // stored, and the fields the editor shows for a row not yet added.
    EXPECT_NEAR(production::defaultProductionCost(c.goods), c.cost, 1e-8);
    documents::DraftLines d = draft();
    pick(d, {c.goods});
    EXPECT_NEAR(num("select sc_dj from jxc_scrksp where gl_djh=?", {d.number()}), c.cost, 1e-8);
    EXPECT_NEAR(num("select sc_sl from jxc_scrksp where gl_djh=?", {d.number()}), 1, 1e-8);
    // The id 0 goes with NewStaged: the row does not exist yet, so the fields are built from the
    // goods instead of a stored line.
    const std::optional<production::ProductionLineFields> f = production::productionLineFields(
        {.draft = &d, .warehouse = kStore}, LineSource::NewStaged, c.goods, 0);
    ASSERT_TRUE(f.has_value());
    EXPECT_NEAR(f->price, c.cost, 1e-8);
    EXPECT_NEAR(f->qty, 1, 1e-8);
    d.discard();
  }
  // Under FIFO the cost comes from g_jj, so a null there has to be read as 0 and not carried into
  // a line.
  dm().execSql("update jxc_goods set g_jj=null where g_sn=?", {kNut});
  setSetting("cs_cs032", 1);
  EXPECT_NEAR(production::defaultProductionCost(kNut), 0, 1e-8) << "no price at all: 0";
}

TEST_P(ProductionReceipts, PickerStagesThreeHundredAndRefusesMore) {
  documents::DraftLines d = draft();
  const ProductionTarget t{.draft = &d, .warehouse = kStore};
  // One goods over the limit refuses the whole batch, and nothing is staged, not even the first
  // 300. value_or turns a missing refusal into an empty text, which fails the comparison instead
  // of throwing.
  EXPECT_EQ(production::stageProductionGoods(t, QStringList(301, kBolt), op()).value_or(""), "批量添加不能超过300行！");
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op()}), 0);
  // Exactly 300 is still allowed. The same code is repeated on purpose: repeated goods are not
  // merged, so 300 entries become 300 rows.
  EXPECT_FALSE(production::stageProductionGoods(t, QStringList(300, kBolt), op()).has_value());
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op()}), 300);
  EXPECT_EQ(production::copyStagedIntoProduction(t, op()).copied, 300);
  // Copying empties the operator's staging rows; rows left behind would be copied again by the
  // next pick.
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op()}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=? and sc_flag=1", {d.number()}), 300);
}

// A receipt lists every goods in use; a return only those checked receipts brought into the
// warehouse.
TEST_P(ProductionReceipts, ReturnListsOnlyGoodsReceivedIntoTheWarehouse) {
  // Runs a list statement and keeps the goods codes in the order the statement returns them.
  const auto codes = [](const Statement& st) {
    QStringList out;
    const books::Rows r = books::select(st.sql, st.params);
    for (int i = 0; i < r.size(); ++i) out << r.str(i, "g_sn");
    return out;
  };
  const QStringList receiptGoods = codes(production::productionGoodsList({.warehouse = kStore}, {}));
  EXPECT_TRUE(receiptGoods.contains(kBolt) && receiptGoods.contains(kNut));
  EXPECT_FALSE(receiptGoods.contains("00000000"));
  EXPECT_TRUE(codes(production::productionGoodsList({.isReturn = true, .warehouse = kStore}, {})).isEmpty());
  // The steps around this line show what decides the list: empty before the receipt, the bolt
  // alone after it, and still empty for the warehouse that received nothing.
  produce(kBolt, 4, 6);
  EXPECT_EQ(codes(production::productionGoodsList({.isReturn = true, .warehouse = kStore}, {})), QStringList{kBolt});
  EXPECT_TRUE(codes(production::productionGoodsList({.isReturn = true, .warehouse = kOther}, {})).isEmpty());
}

// Under FIFO a return stages a goods at the oldest receipt batch holding at least 1; with
// none it is refused.  A batch of 0.5 is offered by the editor only.
TEST_P(ProductionReceipts, FifoReturnTakesReceiptBatches) {
  setSetting("cs_cs032", 1);
  // Half a bolt is less than the quantity of 1 the picker stages, so this batch exists but cannot
  // cover a staged return line.
  const QString receipt = produce(kBolt, 0.5, 6);
  documents::DraftLines ret(production::productionReturnKind(), op(), kDay);
  const ProductionTarget t{.isReturn = true, .draft = &ret, .warehouse = kStore};
  EXPECT_EQ(production::stageProductionGoods(t, {kBolt}, op()).value_or(""), "该商品批次可用数量小于退回数量，不能退回！");
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op()}), 0);
  // Unlike the picker, the batch list sets no minimum of 1, so the remaining 0.5 shows up here.
  const QList<documents::OpenLot> lots = production::productionLots(kBolt, kStore);
  ASSERT_EQ(lots.size(), 1);
  EXPECT_EQ(lots.first().number, receipt);
  EXPECT_NEAR(lots.first().remaining, 0.5, 1e-8);
  // The editor of a new return row starts on that batch at its cost.
  const std::optional<production::ProductionLineFields> f =
      production::productionLineFields(t, LineSource::NewStaged, kBolt, 0);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->lot.number, receipt);
  // The price is the batch's own 6, not the reference price of 7 that a receipt would start with
  // under FIFO.
  EXPECT_NEAR(f->price, 6, 1e-8);

  const QString second = produce(kBolt, 3, 8);
  // The older batch still holds only 0.5 and is passed over, so the line goes to the second
  // receipt, with that batch's price of 8.
  ASSERT_FALSE(production::stageProductionGoods(t, {kBolt}, op()).has_value());
  // The staged row names its batch twice, by receipt number in gl_djh2 and by key in idck. The key
  // is id2 of jxc_rklist, which equals the id of the receipt's row in jxc_goodslist, not the id of
  // the batch row itself.
  const qlonglong batchKey = text("select id2 from jxc_rklist where gl_djh=?", {second}).toLongLong();
  EXPECT_EQ(text("select gl_djh2 from jxc_tempspxf2 where a_name=?", {op()}), second);
  EXPECT_EQ(text("select idck from jxc_tempspxf2 where a_name=?", {op()}).toLongLong(), batchKey);
  EXPECT_NEAR(num("select ts_dj from jxc_tempspxf2 where a_name=?", {op()}), 8, 1e-8);
  EXPECT_EQ(batchKey, text("select id from jxc_goodslist where gl_djh=?", {second}).toLongLong())
      << "a receipt batch is keyed by its ledger row";
  // The batch named while staging has to survive the copy into the document line, where sc_flag -1
  // marks a return.
  production::copyStagedIntoProduction(t, op());
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=? and sc_flag=-1 and gl_djh2=?", {ret.number(), second}),
            1);
  // Batches of other movements are not offered.
  dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) values "
               "('cj','CJ2305010001','2023-05-01',?,1,5,5,?,5,0,99)",
               {kBolt, kStore});
  // Still the two production batches of 0.5 and 3. The inserted row has 5 left in the same
  // warehouse and is kept out by its kind of movement, not by its quantity.
  EXPECT_EQ(production::productionLots(kBolt, kStore).size(), 2);
}

// A multi-add stages the goods that have a production batch to go back to and names those
// that have none.
TEST_P(ProductionReceipts, FifoReturnMultiAddStagesThoseWithABatch) {
  setSetting("cs_cs032", 1);
  const QString receipt = produce(kBolt, 3, 8);
  documents::DraftLines ret(production::productionReturnKind(), op(), kDay);
  const ProductionTarget t{.isReturn = true, .draft = &ret, .warehouse = kStore};
  // The nut comes first to show that a goods without a batch does not stop those after it. Here a
  // refusal does not mean that nothing was staged, unlike the 300 limit: the bolt is staged and
  // the message names just the nut.
  const QString refusal = production::stageProductionGoods(t, {kNut, kBolt}, op()).value_or("");
  EXPECT_TRUE(refusal.startsWith("该商品批次可用数量小于退回数量，不能退回！")) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(kNut + " " + text("select g_name from jxc_goods where g_sn=?", {kNut})))
      << refusal.toStdString();
  EXPECT_FALSE(refusal.contains(kBolt));
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op()}), 1);
  EXPECT_EQ(text("select g_sn from jxc_tempspxf2 where a_name=?", {op()}), kBolt);
  EXPECT_EQ(text("select gl_djh2 from jxc_tempspxf2 where a_name=?", {op()}), receipt);
}

TEST_P(ProductionReceipts, BarcodeEntry) {
  documents::DraftLines d = draft();
  // A scan of blanks counts as empty and is told apart from a code that matches no goods.
  EXPECT_EQ(production::scanReceiptBarcode(d, "  ", {}).status, production::ReceiptScan::Status::Empty);
  const production::ReceiptScan missing = production::scanReceiptBarcode(d, "999", {});
  EXPECT_EQ(missing.status, production::ReceiptScan::Status::NotFound);
  EXPECT_EQ(missing.message, "没有找到与该条码匹配的商品，请检查！");
  // The text continues after a full-width comma, yet the goods with barcode 6901 is found.
  const production::ReceiptScan first = production::scanReceiptBarcode(d, "6901，批次7", {});
  // ASSERT, since the queries below use the id of the added line.
  ASSERT_EQ(first.status, production::ReceiptScan::Status::Added);
  EXPECT_EQ(text("select g_sn||'/'||a_name from jxc_scrksp where id=?", {first.lineId}), kBolt + "/" + op());
  EXPECT_NEAR(num("select sc_sl from jxc_scrksp where id=?", {first.lineId}), 1, 1e-8);
  EXPECT_NEAR(num("select sc_dj from jxc_scrksp where id=?", {first.lineId}), 5, 1e-8);
  // Without the option the same barcode adds a second line; with it the scan is refused.
  EXPECT_EQ(production::scanReceiptBarcode(d, "6901", {}).status, production::ReceiptScan::Status::Added);
  const production::ReceiptScan repeated = production::scanReceiptBarcode(d, "6901", {.refuseRepeatedGoods = true});
  EXPECT_EQ(repeated.status, production::ReceiptScan::Status::AlreadyAdded);
  EXPECT_EQ(repeated.message, "该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
  // The two accepted scans of 6901 give one line each; the refused one adds none.
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=?", {d.number()}), 2);
}

// A pending receipt's lines: a changed line keeps its operator and the totals follow;
// the quantity must be above 0; deleting the last line deletes the header.
TEST_P(ProductionReceipts, PendingLinesAndTotals) {
  setSetting("cs_shdj", 0);
  documents::DraftLines d = draft();
  pick(d, {kBolt});
  const documents::SaveResult r = save(d);
  // A pending number in place of a draft makes the same staging and copying calls work on a saved
  // document.
  const ProductionTarget t{.pendingNumber = r.number, .warehouse = kStore};
  ASSERT_FALSE(production::stageProductionGoods(t, {kNut}, op()).has_value());
  EXPECT_EQ(production::copyStagedIntoProduction(t, op()).copied, 1);
  const qlonglong bolt = text("select id from jxc_scrksp where gl_djh=? and g_sn=?", {r.number, kBolt}).toLongLong();
  // Hands the line to another operator, so that the check below can tell whether an edit by this
  // operator overwrites the name.
  dm().execSql("update jxc_scrksp set a_name='别人' where id=?", {bolt});
  // The lower bound is exclusive: 0 is refused while a fraction such as 0.5 passes.
  EXPECT_EQ(production::productionQtyRefusal(0).value_or(""), "数量不能为0或负数，重新输入！");
  EXPECT_TRUE(production::productionQtyRefusal(-1).has_value());
  EXPECT_FALSE(production::productionQtyRefusal(0.5).has_value());
  // 3 at 4.5 makes 13.5. The nut picked above costs 0, so both header totals must equal this one
  // line's amount.
  ASSERT_TRUE(production::writeProductionLine(t, LineSource::PendingLine, kBolt, bolt,
                                              {.price = 4.5, .qty = 3, .remark = "改过"}, op()));
  EXPECT_EQ(text("select a_name||'/'||sc_bz from jxc_scrksp where id=?", {bolt}), QString("别人/改过"));
  EXPECT_NEAR(num("select sc_sl from jxc_scrksp where id=?", {bolt}), 3, 1e-8);
  EXPECT_NEAR(num("select sc_zje from jxc_scrksp where id=?", {bolt}), 13.5, 1e-8);
  EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {r.number}), 13.5, 1e-8);
  EXPECT_NEAR(num("select sc_sfje from jxc_scrkd where gl_djh=?", {r.number}), 13.5, 1e-8);
  // Read before any deletion, so that both lines can be removed by id.
  const qlonglong nut = text("select id from jxc_scrksp where gl_djh=? and g_sn=?", {r.number, kNut}).toLongLong();
  EXPECT_TRUE(production::deletePendingReceiptLine(r.number, bolt).lineDeleted);
  // Only the nut at 0 is left, so the total falls to 0 while the header stays.
  EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {r.number}), 0, 1e-8);
  EXPECT_TRUE(production::deletePendingReceiptLine(r.number, nut).headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_scrkd where gl_djh=?", {r.number}), 0);
}

TEST_P(ProductionReceipts, DeletePendingReceiptLogs) {
  setSetting("cs_shdj", 0);
  documents::DraftLines d = draft();
  pick(d, {kBolt});
  const documents::SaveResult r = save(d);
  EXPECT_TRUE(production::deletePendingReceipt(r.number));
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=?", {r.number}), 0);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("删除生产入库单：" + r.number)}), 1);
  // Nothing is left under this number, so a second deletion reports false.
  EXPECT_FALSE(production::deletePendingReceipt(r.number));
}

// A return saved unchecked: its own question, sc_flag -1, both totals minus the lines' sum
// (also after a pending line changes), its log lines, its pending list.  Checked on saving
// with negative stock allowed, the shortage is asked after the confirmation; without the
// answer it stays pending with the shortage as the reason.
TEST_P(ProductionReceipts, ReturnSaveStoresNegativeTotals) {
  // Puts 4 bolts into stock for the return to draw on. The unposted return below leaves them
  // untouched, so all 4 are still there for the second half of the test.
  produce(kBolt, 4, 6);
  setSetting("cs_shdj", 0);
  documents::DraftLines d(production::productionReturnKind(), op(), kDay);
  const qlonglong line = enterReturnLine(d, 3);
  docs::Prepared p = production::prepareReceiptSave(d, entry());
  ASSERT_EQ(p.questions.size(), 1);
  EXPECT_EQ(p.questions.first(),
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退库单，可以在“待审核退\r\n\r\n库单”面板中，"
            "进行修改及审核操作！");
  const documents::SaveResult r = production::runReceiptSave(d, entry(), p.questions);
  EXPECT_EQ(r.status, Status::Saved);
  EXPECT_TRUE(r.number.startsWith("ST")) << r.number.toStdString();
  EXPECT_EQ(text("select sc_status||'/'||sc_flag from jxc_scrkd where gl_djh=?", {r.number}), "0/-1");
  // 3 at 6, with the sign turned in the header's totals.
  EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {r.number}), -18, 1e-8);
  EXPECT_NEAR(num("select sc_sfje from jxc_scrkd where gl_djh=?", {r.number}), -18, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加未审核生产退库单" + r.number + "，共1种商品")}),
            1);
  // Only the SQL is used and its parameters are left out, which relies on an empty filter binding
  // nothing. The next line shows that the return stays out of the receipts' list, though both
  // kinds of document are stored in jxc_scrkd.
  EXPECT_EQ(count(QString("select count(*) from (%1) x").arg(production::pendingProductionReturns({}).sql)), 1);
  EXPECT_EQ(count(QString("select count(*) from (%1) x").arg(production::pendingReceipts({}).sql)), 0);
  const ProductionTarget pending{.isReturn = true, .pendingNumber = r.number, .warehouse = kStore};
  // Writing the line recomputes the totals and must keep the minus sign: 2 at 6 gives -12.
  ASSERT_TRUE(production::writeProductionLine(pending, LineSource::PendingLine, kBolt, line, {.price = 6, .qty = 2}, op()));
  EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {r.number}), -12, 1e-8);
  EXPECT_NEAR(num("select sc_sfje from jxc_scrkd where gl_djh=?", {r.number}), -12, 1e-8);
  EXPECT_TRUE(production::deletePendingProductionReturn(r.number));
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("删除生产退库单：" + r.number)}), 1);

  // Checked on saving: 5 beyond the 4 in stock.
  setSetting("cs_shdj", 1);
  // With negative stock allowed the shortage becomes a question that can be accepted.
  setSetting("cs_kc", 1);
  documents::DraftLines c(production::productionReturnKind(), op(), kDay);
  enterReturnLine(c, 5);
  p = production::prepareReceiptSave(c, entry());
  // The order matters to the lines below, which take the first question as the confirmation and
  // the last as the shortage.
  ASSERT_EQ(p.questions.size(), 2);
  EXPECT_TRUE(p.questions.first().startsWith("单据保存后将直接审核，是否确认保存？"));
  EXPECT_EQ(p.questions.last(), "该单据中至少一种商品库存不足，\r\n\r\n“螺栓（" + kBolt + "）”：退货将会出现负库存，是否继续？");
  // Only the confirmation is accepted. The document is saved all the same, and just its check is
  // refused, which is why a number comes back and the status is still 0.
  const documents::SaveResult unanswered = production::runReceiptSave(c, entry(), {p.questions.first()});
  EXPECT_EQ(unanswered.status, Status::CheckRefused);
  EXPECT_EQ(unanswered.message, p.questions.last());
  EXPECT_EQ(text("select sc_status from jxc_scrkd where gl_djh=?", {unanswered.number}), "0");
  // The shortage is accepted by passing its exact text, so the wording asked and the wording given
  // back must agree. Posting then takes 5 from 4 and leaves -1.
  ASSERT_TRUE(docs::runCheck(production::productionReturnKind(), unanswered.number, {.accepted = {p.questions.last()}})
                  .posted());
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kBolt, kStore}), -1, 1e-8);
}

// The workbook import: each row's verdict (a name that differs is imported with its warning;
// an unknown code, an empty, zero or negative quantity and a text where a number belongs are
// not), ten rows with three failures counted 10/7/3, the batch number as the line's remark,
// and a second import appended after the first.
TEST_P(ProductionReceipts, WorkbookImportVerdictsCountsAndAppends) {
  QTemporaryDir dir;
  const QString path = dir.filePath("scrk.xlsx");
  struct Case {
    QStringList row;
    int status;
    const char* text;
  };
  // Status 0 is clean, 1 a warning that is still imported, 2 a failure. The fourth row has both an
  // unknown code and an empty quantity, and the quantity's message is the one reported.
  const std::vector<Case> cases{
      {{kBolt, "螺栓", "6", "2", "P001"}, 0, "可顺利导入"},
      {{kNut, "六角螺母", "1.5", "4", ""}, 1, "商品名称和编号不一致"},
      {{"49999999", "无此商品", "1", "1", ""}, 2, "商品不存在"},
      {{"49999999", "无此商品", "1", "", ""}, 2, "数量不能为空"},
      {{kBolt, "螺栓", "6", "0", ""}, 2, "数量不能为零或负数"},
      {{kBolt, "螺栓", "6", "-1", ""}, 2, "数量不能为零或负数"},
      {{kBolt, "螺栓", "六元", "1", ""}, 2, "单价或数量格式不正确"},
      {{kBolt, "螺栓", "", "3", "P002"}, 0, "可顺利导入"},
  };
  QList<QStringList> rows;
  for (const Case& c : cases) rows << c.row;
  ASSERT_TRUE(production_tests::writeReceiptWorkbook(path, rows));
  const documents::ExcelStaging staged = documents::stageExcelLines(op(), documents::readExcelLines(path), false);
  // The heading row is not counted: eight data rows are read. Five have status 2, which leaves the
  // first, second and last to import.
  EXPECT_EQ(staged.read, 8);
  EXPECT_EQ(staged.failures, 5);
  const books::Rows review = documents::stagedReviewRows(op(), QStringLiteral("ts_dzl"));
  // ASSERT, because the loop uses the same index for the review rows and the cases.
  ASSERT_EQ(review.size(), static_cast<int>(cases.size()));
  for (int i = 0; i < review.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(review.num(i, 0), cases[i].status);
    EXPECT_EQ(review.str(i, "ts_note"), QString::fromUtf8(cases[i].text));
  }
  documents::DraftLines d = draft();
  EXPECT_EQ(production::importStagedReceiptLines(d), 3);
  // Ordered by id, the lines come in the order of the workbook, so index 1 is the nut whose name
  // did not match and index 2 the bolt without a cost.
  const books::Rows lines = books::select("select g_sn,sc_dj,sc_sl,sc_zje,sc_flag,sc_bz,a_name from jxc_scrksp where "
                                          "gl_djh=? order by id",
                                          {d.number()});
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.str(0, "sc_bz"), "P001");
  EXPECT_DOUBLE_EQ(lines.num(0, "sc_zje"), 12);
  EXPECT_EQ(lines.str(1, "g_sn"), kNut);
  EXPECT_DOUBLE_EQ(lines.num(1, "sc_zje"), 6);
  EXPECT_DOUBLE_EQ(lines.num(2, "sc_dj"), 0) << "an empty unit cost is imported as 0";
  EXPECT_EQ(lines.str(2, "sc_bz"), "P002");
  for (int i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines.num(i, "sc_flag"), 1);
    EXPECT_EQ(lines.str(i, "a_name"), op());
  }
  // The import uses up the staging rows, so the second workbook is counted on its own.
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op()}), 0);

  // Ten rows, three failing: 10 read, 7 imported, 3 failed; appended after the first import.
  rows.clear();
  // The quantities run from 1 to 7, so the last line can be recognised by its 7 when the order is
  // checked below.
  for (int i = 0; i < 7; ++i) rows << QStringList{kNut, "螺母", "2", QString::number(i + 1), {}};
  for (int i = 0; i < 3; ++i) rows << QStringList{"48888888", "无", "2", "1", {}};
  ASSERT_TRUE(production_tests::writeReceiptWorkbook(path, rows));
  const documents::ExcelStaging ten = documents::stageExcelLines(op(), documents::readExcelLines(path), false);
  EXPECT_EQ(documents::importSummary(ten), "导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入7条\r\n\r\n失败3条");
  EXPECT_EQ(production::importStagedReceiptLines(d), 7);
  // 3 lines of the first import plus 7 of the second. The first line is still the bolt and the
  // last the nut of quantity 7, so the new lines were added behind the old ones.
  EXPECT_EQ(count("select count(*) from jxc_scrksp where gl_djh=?", {d.number()}), 10);
  EXPECT_EQ(text("select g_sn from jxc_scrksp where gl_djh=? order by id limit 1", {d.number()}), kBolt);
  EXPECT_DOUBLE_EQ(num("select sc_sl from jxc_scrksp where gl_djh=? order by id desc limit 1", {d.number()}), 7);
  d.discard();
}

// Tests written with TEST_P run only once they are instantiated; this does it for the engines.
VERINTO_ENGINES(ProductionReceipts);

}  // namespace productionreceipts_test
