// Bills of materials: the lists, the writes of the list and the editor, copy and paste, and
// the expansion of a bill into material lines under each cost rule.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "processing/bom.h"
#include "support/books.h"

namespace bom_tests {

using namespace testing_support;
using namespace processing;

// Calls the bill functions against a test database and reads the tables back with SQL, so both the
// returned values and the stored rows are checked. The set-up of BillTest creates goods without
// bills, and its tests add the lines they need through line(). ExpansionTest extends that set-up
// with a fixed bill for P, stock rows and two FIFO batches, from which its expected costs are
// worked out. Lines are often read back by id, so the order in which a test adds them is part of
// what it expects.
const QString kMain = QStringLiteral("100001");   // 主仓库
const QString kStore = QStringLiteral("100002");  // 配料仓库

class BillTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base set-up returns from that function alone. Without this
    // test the inserts below would still run, on a database that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    goods("P", "成品", 0, 0);
    goods("S", "半成品", 0, 0);
    // The purchase price (5) and the average cost (3) differ on purpose, as they do for Y (9 and
    // 8), so a cost taken from the wrong column gives a different figure in the expansion tests.
    goods("X", "原材料", 5, 3);
    goods("Y", "半成品", 9, 8);
    goods("Z", "原材料", 1, 1);
  }
  // addGoods is given no goods type, so the type is written by a second statement. The name is the
  // code followed by 名, which the name columns and the log texts below rely on.
  static void goods(const QString& code, const QString& type, double purchasePrice, double averageCost) {
    addGoods(code, code + QStringLiteral("名"), purchasePrice, averageCost);
    books::exec(QStringLiteral("update jxc_goods set g_lx=? where g_sn=?"), {type, code});
  }
  // Goes through addLine, so its checks apply here too: a refused line yields 0 and writes
  // nothing. Most callers ignore the result and must therefore pass a material that the product
  // does not have yet.
  static qlonglong line(const QString& product, const QString& material, double qty, const QString& warehouse = kStore) {
    return addLine(BillLine{.product = product, .material = material, .warehouse = warehouse, .quantity = qty});
  }
  // Runs a list statement and returns one column as text in row order, so a comparison checks the
  // sorting as well as the content. A null in the column comes out as an empty string.
  static QStringList column(const Statement& st, const QString& name) {
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, name);
    return out;
  }
  // Ordering by id gives the order of insertion, which shows where a paste or an expansion put its
  // new lines.
  static QStringList materials(const QString& product) {
    return column({QStringLiteral("select pl_gsn from jxc_plxx where g_sn=? order by id"), {product}},
                  QStringLiteral("pl_gsn"));
  }
};

TEST_P(BillTest, FlagFollowsMainGoodsType) {
  struct Case {
    const char* type;
    const char* flag;
  };
  // The type changed here is that of the product P; the material stays X throughout. 原材料 gives 2
  // and the other three types give 1, among them 其他, which is neither finished nor semi-finished.
  for (const Case& c : {Case{"原材料", "2"}, Case{"成品", "1"}, Case{"半成品", "1"}, Case{"其他", "1"}}) {
    SCOPED_TRACE(c.type);
    books::exec(QStringLiteral("update jxc_goods set g_lx=? where g_sn='P'"), {QString::fromUtf8(c.type)});
    const qlonglong id = line("P", "X", 2);
    ASSERT_GT(id, 0);
    // The stored flag and the one lineFlag works out from the goods row must agree, since both
    // come from the same type.
    EXPECT_EQ(text("select pl_flag from jxc_plxx where id=?", {id}), c.flag);
    EXPECT_EQ(lineFlag("P"), c.flag);
    // The next round adds the same pair again, and a second X on P's bill would be refused as a
    // duplicate.
    deleteLine(id);
  }
}

TEST_P(BillTest, LineRefusalsAndSanitisedTexts) {
  EXPECT_EQ(lineRefusal({.product = "P", .material = "X", .quantity = 0}), "配料数量必须大于0，重新输入！");
  EXPECT_EQ(lineRefusal({.product = "P", .material = "X", .quantity = -1}), "配料数量必须大于0，重新输入！");
  EXPECT_EQ(lineRefusal({.product = "S", .material = "S"}), "成品或半成品不能作为自己的配料");
  // addLine reports a refusal by the id 0 and gives no text; a caller who needs the reason asks
  // lineRefusal.
  EXPECT_EQ(addLine({.product = "S", .material = "S"}), 0);
  // The note loses its outer spaces, its apostrophe becomes ‘ and its percent sign the full-width
  // ％. The position gets the same treatment: R1' is stored as R1‘.
  const qlonglong id = addLine({.product = "P", .material = "X", .quantity = 2, .note = " a'b% ", .position = "R1'"});
  ASSERT_GT(id, 0);
  EXPECT_EQ(lineRefusal({.product = "P", .material = "X"}), "配料信息已存在");
  EXPECT_EQ(addLine({.product = "P", .material = "X"}), 0);
  EXPECT_EQ(count("select count(*) from jxc_plxx where g_sn='P'"), 1);
  // Note and position are stored trimmed and cleaned.
  EXPECT_EQ(text("select pl_note from jxc_plxx where id=?", {id}), QStringLiteral("a‘b％"));
  EXPECT_EQ(text("select pl_wh from jxc_plxx where id=?", {id}), QStringLiteral("R1‘"));
  // A refused change returns its message before anything is written, so the quantity stays 2 and
  // the warehouse in the same request is not applied either.
  EXPECT_EQ(modifyLine(id, {.quantity = 0, .warehouse = kMain}), "配料数量必须大于0，重新输入！");
  EXPECT_DOUBLE_EQ(num("select pl_sl from jxc_plxx where id=?", {id}), 2);
}

TEST_P(BillTest, DirectAddWritesOneAtTheMaterialStore) {
  // No quantity, warehouse or text is passed: the line gets quantity 1, warehouse 100002 and empty
  // texts. The flag is still worked out from the product, and P as 成品 gives 1.
  const qlonglong id = addDirect("P", "Y");
  ASSERT_GT(id, 0);
  const books::Rows r =
      books::select(QStringLiteral("select g_sn,pl_gsn,ck_sn,pl_sl,pl_note,pl_wh,pl_flag from jxc_plxx where id=?"), {id});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.str(0, "ck_sn"), "100002");
  EXPECT_DOUBLE_EQ(r.num(0, "pl_sl"), 1);
  EXPECT_EQ(r.str(0, "pl_note"), "");
  EXPECT_EQ(r.str(0, "pl_wh"), "");
  EXPECT_EQ(r.str(0, "pl_flag"), "1");
  EXPECT_EQ(addDirect("S", "S"), 0);  // never its own material
}

TEST_P(BillTest, PasteAddsOnlyMissingMaterialsInCodeOrderOncePerCopy) {
  // Source P: Z, X, S (S is the target: never pasted onto itself), Y; target S holds Y already.
  line("P", "Z", 3, kMain);
  const qlonglong x = line("P", "X", 2);
  // A line added for P or S would get flag 1. Setting 2 by hand makes it visible below that a
  // paste carries the flag over from the copied line and does not work it out anew.
  books::exec(QStringLiteral("update jxc_plxx set pl_flag='2',pl_note='备',pl_wh='W9' where id=?"), {x});
  line("P", "S", 1);
  line("P", "Y", 4);
  line("S", "Y", 7);

  BillClipboard clip;
  EXPECT_EQ(clip.copy("P"), "复制成功，请选择其他成品或半成品，\r\n\r\n并在下面的配料列表右键--粘贴！");
  ASSERT_TRUE(clip.hasCopy());
  const BillClipboard::PasteResult r = clip.paste("S");
  EXPECT_TRUE(r.refusal.isEmpty());
  // Of the four copied lines S drops out because it is the target and Y because the target already
  // has it, which leaves X and Z.
  EXPECT_EQ(r.added, 2);
  EXPECT_FALSE(clip.hasCopy());
  // Y keeps its place as the oldest line. X comes before Z although P's bill holds Z first,
  // because the paste goes by material code and not by the order of the source.
  EXPECT_EQ(materials("S"), (QStringList{"Y", "X", "Z"}));
  EXPECT_DOUBLE_EQ(num("select pl_sl from jxc_plxx where g_sn='S' and pl_gsn='Y'"), 7);  // own line unchanged
  const books::Rows px = books::select(
      QStringLiteral("select ck_sn,pl_sl,pl_note,pl_wh,pl_flag from jxc_plxx where g_sn='S' and pl_gsn='X'"));
  ASSERT_EQ(px.size(), 1);
  EXPECT_EQ(px.str(0, "ck_sn"), kStore);
  EXPECT_DOUBLE_EQ(px.num(0, "pl_sl"), 2);
  EXPECT_EQ(px.str(0, "pl_note"), "备");
  EXPECT_EQ(px.str(0, "pl_wh"), "");  // no position number
  EXPECT_EQ(px.str(0, "pl_flag"), "2");
  EXPECT_EQ(text("select ck_sn from jxc_plxx where g_sn='S' and pl_gsn='Z'"), kMain);

  // A second paste without a new copy does nothing.
  books::exec(QStringLiteral("delete from jxc_plxx where g_sn='S' and pl_gsn='Z'"));
  // Z was deleted just before, so a copy that was still alive would bring it back and added would
  // be 1.
  EXPECT_EQ(clip.paste("S").added, 0);
  EXPECT_EQ(materials("S"), (QStringList{"Y", "X"}));

  // Pasting onto the copied product itself is refused, and the copy is forgotten.
  clip.copy("P");
  // The refusal also uses up the copy, so the user has to copy again before pasting onto another
  // product. The four lines of P stay as they were.
  EXPECT_EQ(clip.paste("P").refusal, "同一个成品或半成品不能粘贴");
  EXPECT_FALSE(clip.hasCopy());
  EXPECT_EQ(materials("P").size(), 4);
}

TEST_P(BillTest, DeleteLineAndDeleteAll) {
  const qlonglong x = line("P", "X", 2);
  line("P", "Y", 1);
  // The same material on a second bill: a delete that matched the material code without the
  // product would remove this line too.
  line("S", "X", 1);
  deleteLine(x);
  EXPECT_EQ(materials("P"), QStringList{"Y"});
  deleteAll("P");
  EXPECT_TRUE(materials("P").isEmpty());
  EXPECT_EQ(materials("S"), QStringList{"X"});  // other bills untouched
}

TEST_P(BillTest, ListsShowStockAndHideWhatTheyMust) {
  line("P", "X", 2);
  line("P", "Y", 0.5, kMain);
  addWarehouse("100009", "临时仓");
  line("P", "Z", 1, "100009");
  books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',12,4)"));

  // The list: every line with its stock in its warehouse, empty without a stock row.
  const Statement list = billList("P");
  EXPECT_EQ(column(list, "pl_gsn"), (QStringList{"X", "Y", "Z"}));
  EXPECT_EQ(column(list, "kc_sl").at(0).toDouble(), 12);
  // Y has no stock row in the main warehouse. The line must still be listed, with an empty stock
  // rather than 0, so the stock has to be joined without dropping lines that lack it.
  EXPECT_EQ(column(list, "kc_sl").at(1), "");
  EXPECT_EQ(column(list, "ck_name").at(0), "配料仓库");

  // A disabled material stays in the list, leaves the editor and is not offered again.
  books::exec(QStringLiteral("update jxc_goods set g_jy=1 where g_sn='Y'"));
  // A line whose warehouse is gone shows in neither.
  books::exec(QStringLiteral("delete from jxc_ckxx where ck_sn='100009'"));
  // Y is disabled but stays; Z is gone because its line points to the deleted warehouse 100009.
  // The line itself is still in the table, it is just not listed.
  EXPECT_EQ(column(billList("P"), "pl_gsn"), (QStringList{"X", "Y"}));
  EXPECT_EQ(column(editorBill("P"), "pl_gsn"), QStringList{"X"});
  // S alone is left: P is the product itself, X is on the bill, Y is disabled, and Z still has its
  // hidden line, so offering it would lead to a duplicate.
  EXPECT_EQ(column(candidates("P"), "g_sn"), QStringList{"S"});

  // The candidates of a semi-finished product leave out the product itself.
  EXPECT_EQ(column(candidates("S"), "g_sn"), (QStringList{"X", "Z"}));
  // The key is matched without regard to case: z finds Z.
  EXPECT_EQ(column(candidates("S", "z"), "g_sn"), QStringList{"Z"});

  // Products by type and key.
  EXPECT_EQ(column(productList(ProductKind::FinishedAndSemi, ""), "g_sn"), (QStringList{"P", "S"}));
  EXPECT_EQ(column(productList(ProductKind::Finished, ""), "g_sn"), QStringList{"P"});
  // Y is semi-finished as well, but it was disabled above and so leaves the product list.
  EXPECT_EQ(column(productList(ProductKind::SemiFinished, ""), "g_sn"), QStringList{"S"});
  EXPECT_EQ(column(productList(ProductKind::FinishedAndSemi, "S名"), "g_sn"), QStringList{"S"});
  // A percent sign typed as the key finds nothing; taken as a wildcard it would have listed P and
  // S.
  EXPECT_EQ(column(productList(ProductKind::FinishedAndSemi, "%"), "g_sn"), QStringList{});
}

TEST_P(BillTest, ChooserClassCandidatesAndExportOfAll) {
  line("P", "X", 2);
  line("S", "Y", 1, kMain);
  books::exec(QStringLiteral("update jxc_goods set gc_sn='C1' where g_sn in ('X','Z','S')"));
  books::exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_key) values ('C1','配件',1)"));
  // The class's candidates, highest code first, without the bill's materials or the product.
  EXPECT_EQ(column(candidatesOfClass("P", "C1"), "g_sn"), (QStringList{"Z", "S"}));
  // X is on P's bill alone, so it is offered again for S, while S itself drops out. Y is on the
  // bill of S but does not belong to class C1.
  EXPECT_EQ(column(candidatesOfClass("S", "C1"), "g_sn"), (QStringList{"Z", "X"}));
  // The key is trimmed and matched without regard to case, so p with spaces around it finds P.
  EXPECT_EQ(column(productChooser(" p "), "g_sn"), QStringList{"P"});
  EXPECT_EQ(column(productChooser(""), "g_sn"), (QStringList{"P", "S", "Y"}));  // Y is semi-finished
  // Every bill line with its product's name, in id order.
  const Statement all = allBills();
  EXPECT_EQ(column(all, "pl_gsn"), (QStringList{"X", "Y"}));
  EXPECT_EQ(column(all, "gname"), (QStringList{"P名", "S名"}));
  EXPECT_EQ(column(all, "g_name"), (QStringList{"X名", "Y名"}));
  EXPECT_EQ(column(all, "ck_name"), (QStringList{"配料仓库", "主仓库"}));
}

TEST_P(BillTest, ListModifyWritesTheLogLine) {
  const qlonglong id = line("P", "X", 2.5);
  EXPECT_EQ(modifyLineLogged(id, {.quantity = 4, .warehouse = kMain, .note = "n", .position = "p"}), "");
  // The newest log row has the highest id. Its text gives the warehouses by name and the
  // quantities without trailing zeros, 2.5 and 4, and it keeps the old values, which must be read
  // before the update.
  EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
            "配料编号：X，配料名称：X名，原数量：2.5，原仓库：配料仓库，调整为新数量：4，新仓库：主仓库");
  const books::Rows r = books::select(QStringLiteral("select pl_sl,ck_sn,pl_note,pl_wh from jxc_plxx where id=?"), {id});
  EXPECT_DOUBLE_EQ(r.num(0, "pl_sl"), 4);
  EXPECT_EQ(r.str(0, "ck_sn"), kMain);
  EXPECT_EQ(r.str(0, "pl_note"), "n");
  EXPECT_EQ(r.str(0, "pl_wh"), "p");
  // The editor's modify writes no log line.
  const int logs = count("select count(*) from jxc_log");
  EXPECT_EQ(modifyLine(id, {.quantity = 3, .warehouse = kStore}), "");
  EXPECT_EQ(count("select count(*) from jxc_log"), logs);
}

TEST_P(BillTest, UnselectableWarehouseKeepsTheStoredOne) {
  const qlonglong id = line("P", "X", 2);
  // No warehouse is given here. The change must not store an empty one, so the line keeps its own,
  // and the log text names that warehouse as both the old and the new one.
  EXPECT_EQ(modifyLineLogged(id, {.quantity = 3}), "");
  EXPECT_EQ(text("select ck_sn from jxc_plxx where id=?", {id}), kStore);
  EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
            "配料编号：X，配料名称：X名，原数量：2，原仓库：配料仓库，调整为新数量：3，新仓库：配料仓库");
  // The order pickers' change writes quantity and warehouse only.
  books::exec(QStringLiteral("update jxc_plxx set pl_note='n',pl_wh='p' where id=?"), {id});
  // The pickers' change checks the quantity in the same way as the other two and returns the same
  // message; an empty text means that the change was written.
  EXPECT_EQ(modifyPickedLine(id, 0, kMain), "配料数量必须大于0，重新输入！");
  EXPECT_EQ(modifyPickedLine(id, 5, kMain), "");
  const books::Rows r = books::select(QStringLiteral("select pl_sl,ck_sn,pl_note,pl_wh from jxc_plxx where id=?"), {id});
  EXPECT_DOUBLE_EQ(r.num(0, "pl_sl"), 5);
  EXPECT_EQ(r.str(0, "ck_sn"), kMain);
  EXPECT_EQ(r.str(0, "pl_note"), "n");
  EXPECT_EQ(r.str(0, "pl_wh"), "p");
}

TEST_P(BillTest, NewLineWarehouseByTheOperatorsBinding) {
  addWarehouse("100009", "临时仓");
  EXPECT_EQ(proposedLineWarehouse(), kStore);
  // Bound to warehouses, an operator who may not use the material store gets his first one.
  books::exec(QStringLiteral("update jxc_ckxx set ck_asn='100007,' where ck_sn in ('100001','100009')"));
  // ck_asn lists operator codes, each followed by a comma. Warehouse 100002 has not been bound to
  // operator 100007, so with this setting and this login it leaves his choice.
  setSetting("cs_cgyh", "1");
  loginState().operatorSn = "100007";
  loginState().roleSn = "100002";
  EXPECT_EQ(column(lineWarehouses(), "ck_sn"), (QStringList{kMain, "100009"}));
  // The material store is proposed when the operator may use it; otherwise the first row of
  // lineWarehouses is taken, here 100001.
  EXPECT_EQ(proposedLineWarehouse(), kMain);
  // The direct add writes the material store even so.
  const qlonglong id = addDirect("P", "X");
  EXPECT_EQ(text("select ck_sn from jxc_plxx where id=?", {id}), kStore);
}

// A parameterised suite runs no test until it is instantiated. ExpansionTest derives from this
// class but counts as a suite of its own and needs its own instantiation.
VERINTO_ENGINES(BillTest);

// ---- Expansion ----

class ExpansionTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // P is made of X × 2 from the material store and Y × 0.5 from the main warehouse. Two
    // warehouses and a fractional quantity show whether stock is looked up for each line's own
    // warehouse and whether quantities keep their decimals.
    const qlonglong x = line("P", "X", 2);
    books::exec(QStringLiteral("update jxc_plxx set pl_note='先',pl_wh='R1' where id=?"), {x});
    line("P", "Y", 0.5, kMain);
    line("S", "X", 1);  // another bill
    // The stock costs 4 and 10 differ from both goods prices of X (5 and 3) and Y (9 and 8), so
    // each cost rule leads to a result of its own.
    books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',14,4),"
                               "('Y','100001',3,10)"));
    // X's batches in the material store: 4 at 5 (older), 10 at 6.
    books::exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,"
                               "ck_sn,id2) values ('cg','CG1','2023-05-01','X',5,4,20,4,0,'100002',1),"
                               "('cg','CG2','2023-05-02','X',6,10,60,10,0,'100002',2)"));
  }
};

// The three costs of one material line: for one unit of the material, for one piece of the
// product, and for the whole order. For X by stock average at 3 pieces that is 4, then 4 × 2 = 8,
// then 4 × 6 = 24.
struct PriceOf {
  double unit, perProduct, total;
};
struct RuleCase {
  const char* name;
  CostRule rule;
  PriceOf x, y;
};

TEST_P(ExpansionTest, ThreeUnitsPerRule) {
  // Three pieces of P need 6 X and 1.5 Y. Under FIFO the total comes first and the unit cost is
  // derived from it: 32 / 6 = 5.33333333, and for one piece twice that, 10.66666667.
  const RuleCase cases[] = {
      {"kc_cbj", CostRule::StockAverage, {4, 8, 24}, {10, 5, 15}},
      {"g_pjjj", CostRule::GoodsAverage, {3, 6, 18}, {8, 4, 12}},
      // X: 4 at 5 + 2 at 6 = 32; Y has no batch: 1.5 at g_jj 9.
      {"fifo", CostRule::FifoTrial, {5.33333333, 10.66666667, 32}, {9, 4.5, 13.5}},
  };
  const QString batchesBefore = booksSnapshot();
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round uses the same number, so it has to replace the staging lines of the round before;
    // otherwise the second round would read four rows instead of two.
    const Expansion e = expandBill("P", 3, c.rule, {.table = MaterialTable::Staging, .number = "JG1"});
    EXPECT_TRUE(e.missing.isEmpty());
    ASSERT_EQ(e.lines.size(), 2u);
    const books::Rows r = books::select(
        QStringLiteral("select pl_gsn,pl_sl,pl_zsl,pl_dj,pl_cb,pl_zcb,ck_sn,pl_note,pl_wh,pl_flag,a_name from "
                       "jxc_scjgdpltmp where gl_djh='JG1' and g_sn='P' order by id"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.str(0, "pl_gsn"), "X");
    EXPECT_EQ(r.str(1, "pl_gsn"), "Y");
    expectColumnsNear([&](const char* col) { return r.num(0, col); },
                      {{"pl_sl", 2}, {"pl_zsl", 6}, {"pl_dj", c.x.unit}, {"pl_cb", c.x.perProduct}, {"pl_zcb", c.x.total}});
    expectColumnsNear([&](const char* col) { return r.num(1, col); },
                      {{"pl_sl", 0.5}, {"pl_zsl", 1.5}, {"pl_dj", c.y.unit}, {"pl_cb", c.y.perProduct}, {"pl_zcb", c.y.total}});
    EXPECT_EQ(r.str(0, "ck_sn"), kStore);
    EXPECT_EQ(r.str(1, "ck_sn"), kMain);
    EXPECT_EQ(r.str(0, "pl_note"), "先");
    EXPECT_EQ(r.str(0, "pl_wh"), "R1");
    EXPECT_EQ(r.str(0, "pl_flag"), "1");
    EXPECT_EQ(r.str(0, "a_name"), "测试员");
    // The returned line carries the same total as the stored pl_zcb, so a caller need not read the
    // staging table again.
    EXPECT_NEAR(e.lines[0].cost, c.x.total, 1e-8);
  }
  // The FIFO trial changed no batch, wrote no consumption and left no scratch row.
  EXPECT_EQ(booksSnapshot(), batchesBefore);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn='X'"), 14);
  EXPECT_EQ(count("select count(*) from jxc_scjgdwshpl"), 0);
}

TEST_P(ExpansionTest, FifoShortfallPricedAtPurchasePrice) {
  // 10 of P need 20 X: 4 at 5, 10 at 6 and 6 short at g_jj 5.
  const Expansion e = expandBill("P", 10, CostRule::FifoTrial, {.number = "JG1"});
  ASSERT_EQ(e.lines.size(), 2u);
  EXPECT_NEAR(e.lines[0].cost, 20 + 60 + 30, 1e-8);
  // The unit cost is the average over the whole demand, shortfall included: 110 / 20 = 5.5.
  EXPECT_NEAR(e.lines[0].unitCost, 5.5, 1e-8);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn='X'"), 14);
  EXPECT_EQ(count("select count(*) from jxc_cklist"), 0);
}

TEST_P(ExpansionTest, MissingStockRowIsReportedNotDropped) {
  books::exec(QStringLiteral("delete from jxc_kcsp where g_sn='Y'"));
  const Expansion e = expandBill("P", 3, CostRule::StockAverage, {.number = "JG1"});
  // The stock average needs the stock row of the line's warehouse. Without it the material code is
  // reported in missing, while its line is still written, at cost 0.
  EXPECT_EQ(e.missing, QStringList{"Y"});
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where gl_djh='JG1' and g_sn='P'"), 2);
  EXPECT_NEAR(num("select pl_zcb from jxc_scjgdpltmp where pl_gsn='Y'"), 0, 1e-8);
}

TEST_P(ExpansionTest, StagingReplacesOnlyTheOperatorsEarlierLines) {
  // The first row matches both the operator and the number and must go. The other two differ from
  // it in one of these each, the operator or the number, and must stay.
  books::exec(QStringLiteral("insert into jxc_scjgdpltmp (gl_djh,g_sn,pl_gsn,pl_sl,a_name) values "
                             "('JG1','P','Z',9,'测试员'),('JG1','P','Z',9,'他人'),('JG2','P','Z',9,'测试员')"));
  expandBill("P", 3, CostRule::GoodsAverage, {.number = "JG1"});
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name='测试员' and gl_djh='JG1'"), 2);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name='测试员' and gl_djh='JG1' and pl_gsn='Z'"), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name='他人'"), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where gl_djh='JG2'"), 1);
}

TEST_P(ExpansionTest, DocumentTablesReplaceTheProductsLines) {
  // In a document table the operator does not matter: the line of 他人 for P is replaced, while the
  // line for S in the same document stays.
  books::exec(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,a_name) values "
                             "('JG1','P','Z',9,'他人'),('JG1','S','Z',9,'他人')"));
  expandBill("P", 3, CostRule::GoodsAverage, {.table = MaterialTable::Processing, .number = "JG1"});
  EXPECT_EQ(column({QStringLiteral("select pl_gsn from jxc_scjgdpl where gl_djh='JG1' and g_sn='P' order by id"), {}},
                   "pl_gsn"),
            (QStringList{"X", "Y"}));
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where g_sn='S'"), 1);
  expandBill("P", 2, CostRule::GoodsAverage, {.table = MaterialTable::Outsourcing, .number = "WF1"});
  // Two pieces of P need 2 × 2 = 4 X and 2 × 0.5 = 1 Y, together 5.
  EXPECT_DOUBLE_EQ(num("select sum(pl_zsl) from jxc_wfjgdpl where gl_djh='WF1'"), 5);
}

TEST_P(ExpansionTest, PreviewAtTheNamedPrice) {
  struct Case {
    const char* name;
    PriceColumn price;
    double xCost, yCost;
  };
  // The demand for 3 pieces, 6 X and 1.5 Y, is multiplied by one goods price, so neither the stock
  // cost nor the batches play a part here.
  for (const Case& c : {Case{"g_jj", PriceColumn::PurchasePrice, 6 * 5, 1.5 * 9},
                        Case{"g_pjjj", PriceColumn::AverageCost, 6 * 3, 1.5 * 8}}) {
    SCOPED_TRACE(c.name);
    const std::vector<PreviewRow> rows = previewBill("P", 3, c.price);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].material, "X");
    EXPECT_NEAR(rows[0].demand, 6, 1e-8);
    EXPECT_NEAR(rows[0].demandCost, c.xCost, 1e-8);
    // The stock shown is that of the line's own warehouse: 14 X in the material store and, further
    // down, 3 Y in the main warehouse.
    EXPECT_NEAR(rows[0].stock, 14, 1e-8);
    EXPECT_EQ(rows[0].warehouseName, "配料仓库");
    EXPECT_EQ(rows[1].material, "Y");
    EXPECT_NEAR(rows[1].demand, 1.5, 1e-8);
    EXPECT_NEAR(rows[1].demandCost, c.yCost, 1e-8);
    EXPECT_NEAR(rows[1].stock, 3, 1e-8);
  }
}

TEST_P(ExpansionTest, UnitCostFromAverageCosts) {
  // The sum of quantity times average cost over the bill: 2 × 3 + 0.5 × 8 = 10. Z has no bill,
  // which gives 0 and not an error.
  EXPECT_NEAR(billUnitCost("P"), 2 * 3 + 0.5 * 8, 1e-8);
  EXPECT_NEAR(billUnitCost("Z"), 0, 1e-8);
}

VERINTO_ENGINES(ExpansionTest);

}  // namespace bom_tests
