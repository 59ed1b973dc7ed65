// The department issue's rules without widgets, on both engines: the save (refusals, the
// question by the check-on-save setting, the total from the document's own lines), lines by
// barcode, staging and a bill of materials, the whole issue of a receipt, the pending
// documents and the query views.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QTemporaryDir>
#include <array>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "documents/stagingarea.h"
#include "production/deptissues.h"
#include "production/issuelines.h"
#include "production/workshopday.h"
#include "support/books.h"

using namespace testing_support;
using production::IssueEntry;
using Status = documents::SaveResult::Status;

namespace {

using IssueRowCells = std::array<QString, 4>;

const QString kScrew = QStringLiteral("40000001");
const QString kPlate = QStringLiteral("40000002");
const QString kFrame = QStringLiteral("40000003");  // the product of a bill
const QString kNew = QStringLiteral("40000004");    // never received
const QString kStore = QStringLiteral("100001");
const QString kDay = QStringLiteral("2023-05-08");

class DeptIssues : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    production_fixture::startWorkshopDay(kScrew, kPlate);
    addGoods(kFrame, QStringLiteral("支架"), 30, 30);
    addGoods(kNew, QStringLiteral("新料"), 7, 7);
    dm().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {kScrew});
    dm().execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values (?,'箱',12,'6912')", {kScrew});
    setSetting("cs_fzdw", 1);
    setSetting("cs_kc", 0);
    setSetting("cs_cs032", 0);
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  QString receive(double qty, double price, const QString& goods = kScrew) {
    DocHeader h;
    h.date = "2023-05-02";
    h.note = "来料";
    const QString n = storePurchaseReceipt(h, {{goods, qty, price}});
    EXPECT_EQ(checkPurchaseReceipt(n).status, docs::ActionResult::Status::Posted);
    return n;
  }

  documents::DraftLines draft(const QString& date = kDay) { return {production::issueKind(), loginState().operatorName, date}; }

  // A workbook of the import's layout with the rows below its heading row.
  static void writeSheet(const QString& path, const std::vector<IssueRowCells>& rows) {
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const char* heads[] = {"商品编号", "商品名称", "领用数量", "备注"};
    for (int col = 0; col < 4; ++col) worksheet_write_string(sheet, 0, col, heads[col], nullptr);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int col = 0; col < 4; ++col)
        worksheet_write_string(sheet, r + 1, col, rows[r][col].toUtf8().constData(), nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  }

  static IssueEntry entry() {
    return {.warehouse = kStore, .warehouseText = "主仓库", .department = "100002", .departmentText = "生产部",
            .handler = "100001", .handlerText = "经办人", .note = "领料"};
  }

  // Saves as the screen does, answering every question Yes.
  documents::SaveResult save(documents::DraftLines& d, const IssueEntry& e) {
    const docs::Prepared p = production::prepareIssueSave(d, e);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return production::runIssueSave(d, e, p.questions);
  }
};

TEST_P(DeptIssues, SaveRefusalsInOrder) {
  receive(10, 3);
  struct Case {
    const char* name;
    bool lines;
    IssueEntry entry;
    const char* refusal;
  };
  IssueEntry noHandler = entry(), noStore = entry(), noDept = entry();
  noHandler.handler.clear();
  noStore.warehouseText.clear();
  noDept.department.clear();
  for (const Case& c : std::vector<Case>{{"empty", false, entry(), "单据中没有业务发生，不能保存！"},
                                         {"no handler", true, noHandler, "请选择经办人！"},
                                         {"no warehouse", true, noStore, "请选择仓库！"},
                                         {"no department", true, noDept, "请选择领用部门！"}}) {
    SCOPED_TRACE(c.name);
    documents::DraftLines d = draft();
    if (c.lines) production::addIssueLine(d, kScrew, 2, kStore);
    const QString before = booksSnapshot();
    EXPECT_EQ(production::prepareIssueSave(d, c.entry).refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(booksSnapshot(), before) << "a refused save writes nothing";
    EXPECT_EQ(count("select count(*) from jxc_bmlyd"), 0);
    d.discard();
  }
}

// Saving checks at once (cs_shdj on); the header's total is the document's own lines'.
TEST_P(DeptIssues, SaveChecksAndTotalsTheOwnLines) {
  receive(100, 3);
  setSetting("cs_shdj", 1);
  documents::DraftLines d = draft();
  production::addIssueLine(d, kScrew, 10, kStore);
  // Another operator's line under the same number is not this document's.
  dm().execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,a_name,ly_flag) values "
               "(?,?,1,1,1,3,3,'别人',1)",
               {d.number(), kScrew});
  const docs::Prepared p = production::prepareIssueSave(d, entry());
  ASSERT_EQ(p.questions.size(), 1);
  EXPECT_TRUE(p.questions.first().startsWith("单据保存后将直接审核，是否确认保存？"));
  const documents::SaveResult r = production::runIssueSave(d, entry(), p.questions);
  EXPECT_EQ(r.status, Status::Checked) << r.message.toStdString();
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.number}), 30, 1e-8);
  EXPECT_EQ(text("select ly_status||'/'||de_sn||'/'||ly_note from jxc_bmlyd where gl_djh=?", {r.number}), "1/100002/领料");
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kScrew, kStore}), 90, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {r.number}), -30, 1e-8);
  EXPECT_TRUE(booksViolations().isEmpty());
}

TEST_P(DeptIssues, SaveUncheckedLogsAndStaysPending) {
  receive(100, 3);
  setSetting("cs_shdj", 0);
  documents::DraftLines d = draft();
  production::addIssueLine(d, kScrew, 2, kStore);
  const docs::Prepared p = production::prepareIssueSave(d, entry());
  EXPECT_EQ(p.questions.last(),
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的领用单，可以在“待审核领\r\n\r\n用单”面板中，"
            "进行修改及审核操作！");
  const documents::SaveResult r = production::runIssueSave(d, entry(), p.questions);
  EXPECT_EQ(r.status, Status::Saved);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QString("增加未审核部门领用单" + r.number + "，共1种商品")}),
            1);
  books::Rows rows = books::select(production::pendingIssues({}).sql, production::pendingIssues({}).params);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.str(0, "gl_djh"), r.number);
  EXPECT_EQ(rows.str(0, "de_name"), "生产部");
  // A key must be in the number and in the note.
  const Statement none = production::pendingIssues("领料X");
  EXPECT_EQ(books::select(none.sql, none.params).size(), 0);
}

// A shortage under negative stock refused ends the save before anything is written.
TEST_P(DeptIssues, SaveRefusesAShortage) {
  receive(20, 3);
  documents::DraftLines d = draft();
  production::addIssueLine(d, kScrew, 2, kStore, "箱");
  EXPECT_EQ(production::prepareIssueSave(d, entry()).refusal.toStdString(),
            QString("该单据中至少一种商品库存不足，\r\n\r\n“螺丝（" + kScrew + "）”：不能领用！").toStdString());
}

TEST_P(DeptIssues, CartonBarcodeAddsOneCartonAtTwelveTimesTheCost) {
  receive(100, 3);
  documents::DraftLines d = draft();
  const production::IssueScan s = production::scanIssueBarcode(d, "6912", kStore, {});
  ASSERT_EQ(s.status, production::IssueScan::Status::Added);
  EXPECT_EQ(text("select dw_name from jxc_bmlysp where id=?", {s.lineId}), "箱");
  EXPECT_NEAR(num("select ly_sl from jxc_bmlysp where id=?", {s.lineId}), 1, 1e-8);
  EXPECT_NEAR(num("select ly_zsl from jxc_bmlysp where id=?", {s.lineId}), 12, 1e-8);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where id=?", {s.lineId}), 36, 1e-8);
  EXPECT_EQ(production::scanIssueBarcode(d, "999", kStore, {}).status, production::IssueScan::Status::NotFound);
  EXPECT_EQ(production::scanIssueBarcode(d, "6901", kStore, {true}).status,
            production::IssueScan::Status::AlreadyAdded);
}

// A scan finds only goods the warehouse holds; a carton of 12 against 5 in stock is refused, or
// asked about with negative stock allowed (Yes adds it); under FIFO a goods without a batch of
// at least 1 is refused.
TEST_P(DeptIssues, ScanTestsTheWarehouseStock) {
  receive(5, 3);
  dm().execSql("update jxc_goods set g_sptm='6902' where g_sn=?", {kPlate});
  using S = production::IssueScan::Status;
  struct Case {
    const char* code;
    const char* costing;
    int negative;
    bool accepted;
    S status;
    const char* message;
  };
  const Case cases[] = {
      {"6902", "0", 1, false, S::NotFound, "当前仓库中没有找到与该条码匹配的商品，请检查！"},
      {"6912", "0", 0, false, S::Short, "库存数量小于领用数量，不能出库！"},
      {"6912", "0", 1, false, S::Ask, "库存数量小于领用数量，销售后将产生负库存，继续领用吗?"},
      {"6912", "0", 1, true, S::Added, ""},
      {"6901", "0", 0, false, S::Added, ""},
      {"6901", "1", 0, false, S::Short, "该商品批次可用数量小于领用数量，不能领用！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + std::string("/") + c.costing + "/" + std::to_string(c.negative));
    setSetting("cs_cs032", c.costing);
    setSetting("cs_kc", c.negative);
    documents::DraftLines d = draft();
    const production::IssueScan s =
        production::scanIssueBarcode(d, c.code, kStore, {.shortageAccepted = c.accepted});
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.message, c.message);
    EXPECT_EQ(count("select count(*) from jxc_bmlysp where gl_djh=?", {d.number()}), c.status == S::Added ? 1 : 0);
    dm().execSql("delete from jxc_bmlysp");
  }
}

// A barcode that several goods carry finds the goods the warehouse holds: the plate carries it
// as its own barcode but has no stock row here, the new material as an extra barcode and has
// one.  Without auxiliary units only the goods' own barcodes count.
TEST_P(DeptIssues, AScanLooksAmongTheGoodsTheWarehouseHolds) {
  receive(5, 3, kNew);
  dm().execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {kPlate, kStore});
  dm().execSql("update jxc_goods set g_sptm='7777' where g_sn=?", {kPlate});
  dm().execSql("insert into jxc_goodstm (g_sn,g_sptm) values (?,'7777')", {kNew});
  using S = production::IssueScan::Status;
  for (const auto& [auxiliary, status] : {std::pair{1, S::Added}, std::pair{0, S::NotFound}}) {
    SCOPED_TRACE(auxiliary);
    setSetting("cs_fzdw", auxiliary);
    documents::DraftLines d = draft();
    const production::IssueScan s = production::scanIssueBarcode(d, "7777", kStore, {});
    EXPECT_EQ(s.status, status);
    if (status == S::Added) {
      EXPECT_EQ(text("select g_sn from jxc_bmlysp where id=?", {s.lineId}), kNew);
      EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where id=?", {s.lineId}), 3, 1e-8);
    } else {
      EXPECT_EQ(s.message, "当前仓库中没有找到与该条码匹配的商品，请检查！");
    }
    dm().execSql("delete from jxc_bmlysp");
  }
}

TEST_P(DeptIssues, RemarkIsCutAtTheChineseComma) {
  EXPECT_EQ(production::issueRemark(" 左侧，右侧"), "左侧");
  EXPECT_EQ(production::issueRemark(QString(40, 'x')).size(), 32);
  // A pick of more than 300 goods at once is refused.
  EXPECT_EQ(documents::pickRefusal(301, 1, false).value_or(""), "批量添加不能超过300行！");
  EXPECT_FALSE(documents::pickRefusal(300, 1, false).has_value());
}

TEST_P(DeptIssues, StagedGoodsAreCopiedIntoTheIssueAndIntoAPendingOne) {
  receive(100, 3);
  const QString op = loginState().operatorName;
  documents::DraftLines d = draft();
  production::stageIssueGoods({kScrew, kPlate}, 2, kStore, kDay, op);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op}), 2);
  EXPECT_EQ(production::copyStagedIntoIssue(d), 2);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {op}), 0);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 3, 1e-8);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kPlate}), 8, 1e-8)
      << "no stock row: the goods' average";
  setSetting("cs_shdj", 0);
  setSetting("cs_kc", 1);
  const documents::SaveResult r = save(d, entry());
  production::stageIssueGoods({kScrew}, 1, kStore, kDay, op);
  production::copyStagedIntoPendingIssue(r.number, op);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.number}), 6 + 16 + 3, 1e-8);
  // Deleting lines rewrites the total; the last one takes the header.
  const qlonglong first = text("select min(id) from jxc_bmlysp where gl_djh=?", {r.number}).toLongLong();
  production::deletePendingIssueLine(r.number, first);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.number}), 16 + 3, 1e-8);
  for (const QString& id : {text("select min(id) from jxc_bmlysp where gl_djh=?", {r.number}),
                            text("select max(id) from jxc_bmlysp where gl_djh=?", {r.number})})
    production::deletePendingIssueLine(r.number, id.toLongLong());
  EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh=?", {r.number}), 0);
}

// A bill of 2 screws and 1 new material a frame, 5 frames.  Moving average: the first short
// material with a stock row, else the first without one, refuses (or is asked about); then
// every material is added (the new one at the goods' average) and the note names the bill.
TEST_P(DeptIssues, BillOfMaterialsUnderMovingAverage) {
  dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values (?,?,'100002',2)", {kFrame, kScrew});
  dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values (?,?,'100002',1)", {kFrame, kNew});
  receive(8, 4);
  EXPECT_EQ(production::prepareBillLines(kFrame, 5, kStore).refusal,
            "至少一个配料：" + kScrew + "，库存数量小于出库数量，不能出库！");
  setSetting("cs_kc", 1);
  EXPECT_EQ(production::prepareBillLines(kFrame, 5, kStore).questions,
            QStringList{"至少一个配料：" + kScrew + "，库存数量小于出库数量，出库后将产生负库存，继续出库吗?"});
  receive(20, 4);
  EXPECT_EQ(production::prepareBillLines(kFrame, 5, kStore).questions,
            QStringList{"至少一个配料：" + kNew + "，库存数量小于出库数量，出库后将产生负库存，继续出库吗?"});
  documents::DraftLines d = draft();
  const production::BillLines added = production::addBillLines(d, kFrame, 5, kStore);
  EXPECT_EQ(added.added, 2);
  EXPECT_EQ(added.note, "支架：【数量：5】  配料领用出库。");
  EXPECT_TRUE(added.shortage.isEmpty());
  EXPECT_NEAR(num("select ly_sl from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 10, 1e-8);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 4, 1e-8);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 40, 1e-8);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kNew}), 7, 1e-8)
      << "a material the warehouse holds no row of at the goods' average";
  EXPECT_EQ(text("select min(gl_djh2)||'/'||max(idck) from jxc_bmlysp where gl_djh=?", {d.number()}), "/0");
}

// FIFO: each material on its own; one the issue warehouse's batches cannot cover is listed and
// left out, the others are added at a batch's price; with none added there is no note.
TEST_P(DeptIssues, BillOfMaterialsUnderFifoGoesMaterialByMaterial) {
  setSetting("cs_cs032", 1);
  dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values (?,?,'100002',2)", {kFrame, kScrew});
  dm().execSql("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values (?,?,'100002',1)", {kFrame, kNew});
  const auto batch = [&](double left) {
    dm().execSql("delete from jxc_rklist");
    dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,id2) "
                 "values ('qc','','2023-01-01',?,5,?,?,?,0,?,7)",
                 {kScrew, left, left * 5, left, kStore});
  };
  EXPECT_TRUE(production::prepareBillLines(kFrame, 5, kStore).questions.isEmpty());
  EXPECT_FALSE(production::prepareBillLines(kFrame, 5, kStore).refused());
  const QString screwShort = "配料编号：" + kScrew + "，名称：螺丝，\r\n";
  const QString newShort = "配料编号：" + kNew + "，名称：新料，\r\n";
  struct Case {
    double screwsLeft;
    int added;
  };
  for (const Case& c : {Case{12, 1}, Case{8, 0}}) {
    SCOPED_TRACE(c.screwsLeft);
    batch(c.screwsLeft);
    documents::DraftLines d = draft();
    const production::BillLines added = production::addBillLines(d, kFrame, 5, kStore);
    EXPECT_EQ(added.added, c.added);
    EXPECT_EQ(added.shortage, (c.added ? newShort : screwShort + newShort) + "库存不足，不能出库。");
    EXPECT_EQ(added.note, c.added ? QString("支架：【数量：5】  配料领用出库。") : QString());
    EXPECT_EQ(count("select count(*) from jxc_bmlysp where gl_djh=?", {d.number()}), c.added);
    if (c.added) {
      EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 5, 1e-8);
      EXPECT_NEAR(num("select ly_sl from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 10, 1e-8);
    }
    d.discard();
  }
}

TEST_P(DeptIssues, WholeIssueOfAReceipt) {
  const QString receipt = receive(10, 3);
  documents::DraftLines d = draft();
  const IssueEntry e = production::issueWholeReceipt(d, receipt);
  EXPECT_EQ(e.warehouse, kStore);
  EXPECT_EQ(e.note, "来料");
  EXPECT_EQ(e.department, "") << "the department stays as chosen";
  EXPECT_NEAR(num("select ly_sl from jxc_bmlysp where gl_djh=?", {d.number()}), 10, 1e-8);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlysp where gl_djh=?", {d.number()}), 30, 1e-8);
  EXPECT_EQ(text("select gl_djh2 from jxc_bmlysp where gl_djh=?", {d.number()}), receipt);
  EXPECT_EQ(text("select idck from jxc_bmlysp where gl_djh=?", {d.number()}),
            text("select id2 from jxc_jhsp where gl_djh=?", {receipt}));
  EXPECT_TRUE(production::issueWholeReceipt(d, "CJ000").warehouse.isEmpty());
}

// The query views over two goods issued to two departments: the summary by department and
// goods, the department table, the ledger detail, the key by view; a line of 10 of which 4 came
// back and 6 were written off shows 10/4/6 in "综合查询".
TEST_P(DeptIssues, QueryViewsAndOverview) {
  receive(100, 3);
  receive(100, 8, kPlate);
  setSetting("cs_shdj", 1);
  IssueEntry toWorks = entry();
  toWorks.department = "100003";
  toWorks.departmentText = "设备部";
  const auto issue = [&](const IssueEntry& e, const QString& goods, double qty) {
    documents::DraftLines d = draft();
    production::addIssueLine(d, goods, qty, kStore);
    const documents::SaveResult r = save(d, e);
    EXPECT_EQ(r.status, Status::Checked) << r.message.toStdString();
    return r.number;
  };
  const QString first = issue(entry(), kScrew, 10);
  issue(entry(), kPlate, 2);
  issue(toWorks, kScrew, 5);
  dm().execSql("update jxc_bmlysp set ly_hhsl=4,ly_qxsl=6 where gl_djh=?", {first});
  const production::IssueQuery q{QDate(2023, 5, 1), QDate(2023, 5, 31)};
  const auto rows = [](const Statement& s) { return books::select(s.sql, s.params); };

  EXPECT_EQ(rows(production::checkedIssues(q)).size(), 3);
  production::IssueQuery byNumber = q;
  byNumber.key = first.right(5);
  ASSERT_EQ(rows(production::checkedIssues(byNumber)).size(), 1);
  EXPECT_EQ(rows(production::checkedIssues(byNumber)).str(0, "gl_djh"), first);

  // By department, then goods: 生产部 screws 10 and plates 2, 设备部 screws 5.
  const books::Rows summary = rows(production::issueSummary(q));
  ASSERT_EQ(summary.size(), 3);
  const struct {
    const char* department;
    QString goods;
    double qty;
  } expected[] = {{"生产部", kScrew, 10}, {"生产部", kPlate, 2}, {"设备部", kScrew, 5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(summary.str(i, "de_name"), expected[i].department);
    EXPECT_EQ(summary.str(i, "g_sn"), expected[i].goods);
    EXPECT_NEAR(summary.num(i, "zsl"), expected[i].qty, 1e-8);
  }
  production::IssueQuery plates = q;
  plates.key = "钢板";
  EXPECT_EQ(rows(production::issueSummary(plates)).size(), 1);
  ASSERT_EQ(rows(production::issuesOfGoods(kScrew, "100003", q)).size(), 1);
  EXPECT_NEAR(rows(production::issuesOfGoods(kScrew, "100003", q)).num(0, "ly_sl"), 5, 1e-8);
  EXPECT_EQ(rows(production::issuesOfGoods(kScrew, "-1", q)).size(), 2);

  const books::Rows departments = rows(production::issueDepartments(q));
  ASSERT_EQ(departments.size(), 2);
  EXPECT_EQ(departments.str(0, "de_name"), "生产部");
  EXPECT_NEAR(departments.num(0, "zje"), 30 + 16, 1e-8);
  EXPECT_NEAR(departments.num(1, "zje"), 15, 1e-8);

  // The ledger's "ly" rows, newest first, by goods key and department name.
  const books::Rows detail = rows(production::issueDetails(q));
  ASSERT_EQ(detail.size(), 3);
  EXPECT_EQ(detail.str(0, "gl_flag"), "ly");
  EXPECT_EQ(detail.str(0, "ghs_name"), "设备部");
  production::IssueQuery works = q;
  works.departmentName = "设备";
  EXPECT_EQ(rows(production::issueDetails(works)).size(), 1);
  EXPECT_EQ(rows(production::issueDetails(plates)).size(), 1);

  production::IssueQuery overview = q;
  overview.key = first;
  const books::Rows o = rows(production::issueOverview(overview));
  ASSERT_EQ(o.size(), 1);
  EXPECT_NEAR(o.num(0, "sl"), 10, 1e-8);
  EXPECT_NEAR(o.num(0, "thsl"), 4, 1e-8);
  EXPECT_NEAR(o.num(0, "xhsl"), 6, 1e-8) << "the quantity written off as consumed";
  EXPECT_EQ(rows(production::checkedIssues({QDate(2023, 5, 1), QDate(2023, 5, 31), {}, "100001"})).size(), 0);
}

// Every way a line comes in proposes the line editor's cost on the issue's date: the fixed cost
// of a goods that has one, else the average in the warehouse on that date (3 before the second
// receipt of 10 at 5, 4 after it).
TEST_P(DeptIssues, EveryPathProposesTheCostOfTheIssueDate) {
  for (const char* date : {"2023-05-02", "2023-05-06"}) {
    DocHeader h;
    h.date = date;
    const QString n = storePurchaseReceipt(h, {{kScrew, 10, QString(date) == "2023-05-02" ? 3.0 : 5.0}});
    ASSERT_EQ(checkPurchaseReceipt(n).status, docs::ActionResult::Status::Posted);
  }
  struct Case {
    const char* name;
    const char* date;
    bool fixed;
    double cost;
  };
  const QString op = loginState().operatorName;
  QTemporaryDir dir;
  const QString path = dir.filePath("领用.xlsx");
  writeSheet(path, {{kScrew, "螺丝", "1", ""}});
  for (const Case& c : {Case{"today", "2023-05-08", false, 4}, Case{"back-dated", "2023-05-03", false, 3},
                        Case{"fixed cost", "2023-05-08", true, 6}}) {
    SCOPED_TRACE(c.name);
    dm().execSql("update jxc_goods set g_gdcbj=?,g_jj=6 where g_sn=?", {c.fixed ? 1 : 0, kScrew});
    documents::DraftLines d = draft(c.date);
    const production::IssueTarget target{.draft = &d, .warehouse = kStore, .date = c.date};
    const auto editor = production::issueLineValues(target, production::IssueLineSource::NewStaged, kScrew, 0);
    ASSERT_TRUE(editor.has_value());
    EXPECT_NEAR(editor->price, c.cost, 1e-8) << "editor";
    const production::IssueScan scan = production::scanIssueBarcode(d, "6901", kStore, {});
    ASSERT_EQ(scan.status, production::IssueScan::Status::Added);
    EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where id=?", {scan.lineId}), c.cost, 1e-8) << "scan";
    const qlonglong added = production::addIssueLine(d, kScrew, 1, kStore);
    EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where id=?", {added}), c.cost, 1e-8) << "line";
    documents::StagingArea(op).clear();
    production::stageIssueGoods({kScrew}, 1, kStore, c.date, op);
    EXPECT_NEAR(num("select ts_dj from jxc_tempspxf2 where a_name=?", {op}), c.cost, 1e-8) << "quick add";
    production::stageIssueSheet(path, kStore, c.date, op);
    EXPECT_NEAR(num("select ts_dj from jxc_tempspxf2 where a_name=?", {op}), c.cost, 1e-8) << "import";
    documents::StagingArea(op).clear();
    d.discard();
  }
}

// Operators bound to warehouses see only the issues of theirs.
TEST_P(DeptIssues, WarehouseBinding) {
  receive(100, 3);
  setSetting("cs_shdj", 0);
  documents::DraftLines d = draft();
  production::addIssueLine(d, kScrew, 1, kStore);
  save(d, entry());
  setSetting("cs_cgyh", "1");
  loginState().roleSn = "100009";
  dm().execSql("update jxc_ckxx set ck_asn='999999'");
  const Statement s = production::pendingIssues({});
  EXPECT_EQ(books::select(s.sql, s.params).size(), 0);
  dm().execSql("update jxc_ckxx set ck_asn=?", {QString("," + loginState().operatorSn + ",")});
  EXPECT_EQ(books::select(s.sql, s.params).size(), 1);
}

// The import's verdicts in the issue's warehouse, a later test replacing an earlier: a goods
// the warehouse holds no stock row of is "商品不存在", unless its name cell is filled (the name
// then differs from the one the stock row finds: imported with "商品名称和编号不一致"); a code
// no goods has stays "商品不存在"; a quantity that is not a number is refused.  5 rows, 2
// refused: 5/3/2.
TEST_P(DeptIssues, ImportVerdictsAndStaging) {
  receive(100, 3);
  receive(100, 8, kPlate);
  struct Case {
    IssueRowCells cells;
    int status;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{kScrew, "螺丝", "2", "左侧，右侧"}, 0, "可顺利导入"},
      {{kPlate, "别名", "1", ""}, 1, "商品名称和编号不一致"},
      {{"NOPE", "别名", "1", ""}, 2, "商品不存在"},
      {{kScrew, "螺丝", "两个", ""}, 2, "数量格式不正确"},
      {{kPlate, "钢板", "3", ""}, 0, "可顺利导入"},
      // Numbers that are no sensible quantity, and error cells: refused, nothing staged of them.
      {{kScrew, "螺丝", "nan", ""}, 2, "数量格式不正确"},
      {{kScrew, "螺丝", "1e308", ""}, 2, "数值超出范围"},
      {{kScrew, "螺丝", "1e20", ""}, 2, "数值超出范围"},
      {{kScrew, "螺丝", "1e-9", ""}, 2, "数量不能为零或负数"},
      {{kScrew, "螺丝", "#N/A", ""}, 2, "单元格为错误值#N/A"},
      {{kScrew, "#NAME?", "1", ""}, 2, "单元格为错误值#NAME?"},
  };
  for (const Case& c : cases) {
    const documents::LineVerdict v =
        production::judgeIssueRow({c.cells[0], c.cells[1], c.cells[2], c.cells[3]}, kStore);
    EXPECT_EQ(v.status, c.status) << c.cells[0].toStdString();
    EXPECT_EQ(v.text.toStdString(), std::string(c.text));
  }
  EXPECT_EQ(production::judgeIssueRow({kScrew, "螺丝", "", ""}, kStore).text, "数量不能为空");
  EXPECT_EQ(production::judgeIssueRow({kScrew, "螺丝", "0", ""}, kStore).text, "数量不能为零或负数");
  const documents::LineVerdict unheld = production::judgeIssueRow({kNew, "", "1", ""}, kStore);
  EXPECT_EQ(unheld.status, 2);
  EXPECT_EQ(unheld.text, "商品不存在");
  const documents::LineVerdict named = production::judgeIssueRow({kNew, "新料", "1", ""}, kStore);
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.text, "商品名称和编号不一致");

  QTemporaryDir dir;
  const QString path = dir.filePath("领用.xlsx");
  std::vector<IssueRowCells> sheet;
  for (const Case& c : cases) sheet.push_back(c.cells);
  writeSheet(path, sheet);
  const documents::ExcelStaging st = production::stageIssueSheet(path, kStore, kDay, loginState().operatorName);
  EXPECT_EQ(documents::importSummary(st).toStdString(),
            QString("导入完毕\r\n\r\n共11条记录\r\n\r\n成功导入3条\r\n\r\n失败8条").toStdString());
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where not (abs(ts_sl)<1e20 and abs(ts_zje)<1e20)"), 0);
  documents::DraftLines d = draft();
  EXPECT_EQ(production::importStagedIssueLines(d), 3);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), 3, 1e-8);
  EXPECT_EQ(text("select t_ph from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kScrew}), "左侧");
  EXPECT_NEAR(num("select sum(ly_sl) from jxc_bmlysp where gl_djh=? and g_sn=?", {d.number(), kPlate}), 4, 1e-8);
}

// The picker offers the enabled goods the warehouse holds a stock row of, with stock while
// negative stock is not allowed.
TEST_P(DeptIssues, PickerOffersTheWarehousesEnabledGoods) {
  receive(10, 3);
  receive(10, 8, kPlate);
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,7,0)", {kNew, kStore});
  const auto listed = [] {
    const Statement st = production::issueGoodsList(kStore, {});
    QStringList codes;
    const books::Rows r = books::select(st.sql, st.params);
    for (int i = 0; i < r.size(); ++i) codes << r.str(i, "g_sn");
    return codes;
  };
  EXPECT_EQ(listed(), (QStringList{kScrew, kPlate})) << "neither the frame nor the new material without stock";
  setSetting("cs_kc", 1);
  EXPECT_EQ(listed(), (QStringList{kScrew, kPlate, kNew}));
  dm().execSql("update jxc_goods set g_jy=1 where g_sn=?", {kPlate});
  EXPECT_EQ(listed(), (QStringList{kScrew, kNew})) << "a disabled goods is not offered";
}

VERINTO_ENGINES(DeptIssues);

}  // namespace
