// The stocktake screen offscreen, as an operator uses it: scanning, picking (one goods through
// the line editor, many at once), the Excel import, saving with its check, the totals of a
// pending line edit, the query's cancel and the cancel of everything after the last stocktake,
// with the message boxes scripted and the dialogs seen by the modal host.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <xlsxwriter.h>

#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "documents/ui/barcodepanel.h"
#include "inventory/stocktakes.h"
#include "inventory/ui/inventoryscreens.h"
#include "inventory/ui/kcpd.h"
#include "inventory/ui/kcpd_dialogs.h"
#include "inventory/ui/kcpdxc.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "stockuifixture.h"
#include "transferfixture.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::text;
using namespace stockui;
using namespace transfertest;

namespace {

class KcpdUiTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(0);
    // The figures in the tests below all start from this stock of the main warehouse: 10 of G1 at
    // 2.5 and 5 of G2 at 4.
    receive("G1", 10, 2.5);
    receive("G2", 5, 4);
  }
  // A saved, unchecked stocktake of the main warehouse counting G1 at `counted`.
  static QString storeCounted(double counted, const QString& date = QStringLiteral("2023-05-06")) {
    // Goes through the same scan, count and save functions as the screen, so the line amounts and
    // header totals are the program's own and not written by the test.
    documents::DraftLines d(inventory::stocktakeKind(), kMe, date);
    const inventory::StocktakeScan scan = inventory::scanStocktakeBarcode(d, "G1", kMain);
    inventory::applyStocktakeCount({inventory::StocktakeEditMode::Entry, "G1", kMain, scan.lineId}, counted, kMe);
    // Turns the check on save off so that the stocktake stays pending. The setting keeps this
    // value after the call, so a test that wants the check on save has to set it afterwards.
    testing_support::setSetting("cs_shdj", 0);
    return inventory::runStocktakeSave(d, {kMain, "主仓库", "100001", "默认员工", ""}, {}).number;
  }
  // Builds the sheet the import expects: a heading row, then the quantity in the first column and
  // the goods code in the second. Quantities are written as text, which lets a row carry something
  // like "abc".
  QString workbook(const std::vector<std::pair<QString, QString>>& rows) {
    const QString path = QDir(tempDir()).filePath("盘点.xlsx");
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "盘点数量", nullptr);
    worksheet_write_string(sheet, 0, 1, "商品编号", nullptr);
    int r = 1;
    for (const auto& [qty, code] : rows) {
      // An empty quantity writes no cell at all, so the import meets a missing cell and not one
      // with an empty text.
      if (!qty.isEmpty()) worksheet_write_string(sheet, r, 0, qty.toUtf8().constData(), nullptr);
      worksheet_write_string(sheet, r, 1, code.toUtf8().constData(), nullptr);
      ++r;
    }
    // The library writes the file when the workbook is closed, so the path is of no use to a
    // reader before this call succeeds.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
  }
};
VERINTO_ENGINES(KcpdUiTest);

TEST_P(KcpdUiTest, TheShellOpensTheScreens) {
  const auto screens = inventory::inventoryScreens();
  for (const char* name : {"TF_Kcpd", "TF_KcpdXc"}) {  // moving average, FIFO batches
    SCOPED_TRACE(name);
    ASSERT_TRUE(screens.contains(name));
    // The map holds functions that build the screens. Built without a parent, the dialog belongs
    // to the smart pointer and is deleted at the end of the round.
    std::unique_ptr<QDialog> d(screens.value(name)(nullptr));
    EXPECT_EQ(d->objectName(), name);
    EXPECT_EQ(d->windowTitle(), "库存盘点");
  }
}

// A code not found is said, and the panel keeps the part typed before a full-width comma.
TEST_P(KcpdUiTest, ACodeNotFoundStaysInThePanel) {
  TF_Kcpd s;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    {
      ScriptedMessages msgs;
      msgs.expectInfo("没有找到与该条码匹配的商品，请检查！");
      s.barcodePanel->edit()->setText("NOPE，扫描枪");
      // The return key starts the search, as a scanner would. The message is expected beforehand
      // because the box comes up while this call is still running.
      QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.barcodePanel->edit()->text(), "NOPE");
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
  });
}

TEST_P(KcpdUiTest, ScanPickAndSaveWithTheCheck) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Kcpd s;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    s.barcodePanel->edit()->setText("G1，扫描枪");
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "pd_sl"), 10);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "pd_zje"), 0);
    // Once a line is entered the warehouse can no longer be changed, because the line's book
    // quantity and cost were read from that warehouse.
    EXPECT_FALSE(s.comCk->isEnabled());
    {
      ScriptedMessages msgs;
      msgs.expectInfo("该商品已经存在，不能重复盘点！");
      s.barcodePanel->edit()->setText("G1");
      QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
      EXPECT_TRUE(msgs.allConsumed());
    }
    // G2 through the picker and its line editor, counted 6; G1 again is refused.
    ModalScript modal;
    // The handlers are queued before the action is triggered, since the dialogs run inside that
    // call. The first one answers the picker, the second the line editor that opens after it for a
    // single picked goods.
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_Kcpd_Add*>(d);
      // A fatal ASSERT cannot be used in a lambda that returns a value, so the failure is recorded
      // here and the explicit test below leaves before the null pointer is used.
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      EXPECT_EQ(picker->cxGridView->rowCount(), 2);
      picker->cxGridView->locate("g_sn", "G1");
      picker->cxGridView->selectRows({picker->cxGridView->currentRow()});
      {
        ScriptedMessages msgs;
        msgs.expectInfo("该商品已添加，不能重复添加");
        picker->pickSelected();
        EXPECT_TRUE(msgs.allConsumed());
      }
      picker->cxGridView->locate("g_sn", "G2");
      picker->cxGridView->selectRows({picker->cxGridView->currentRow()});
      picker->pickSelected();
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
      picker->confirm();
      return QDialog::Accepted;
    });
    modal.then([&](QDialog* d) {
      auto* editor = qobject_cast<TF_Kcpd_Sele*>(d);
      EXPECT_NE(editor, nullptr);
      if (!editor) return QDialog::Rejected;
      EXPECT_EQ(editor->gkc->text(), "5");
      EXPECT_EQ(editor->tsl->text(), "5");
      editor->tsl->setText("6");
      editor->btnOK->click();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    // The book total is 10 + 5 = 15. The counted total is 16, as G1 still stands at its book
    // quantity of 10 and G2 was entered as 6.
    EXPECT_EQ(s.tkcsl->text().toStdString(), "15.00");
    EXPECT_EQ(s.tpdsl->text().toStdString(), "16.00");
    // The entry line's count through the editor: 7 of G1.
    s.lineGrid()->locate("g_sn", "G1");
    ModalScript edit;
    edit.then([&](QDialog* d) {
      auto* editor = qobject_cast<TF_Kcpd_Sele*>(d);
      if (!editor) return QDialog::Rejected;
      editor->tsl->setText("7");
      editor->btnOK->click();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::ModifyLine);
    EXPECT_EQ(s.tpdsl->text().toStdString(), "13.00");
    ScriptedMessages msgs;
    // Answered with yes. The question comes from the setting made at the start of the test, under
    // which saving also checks the stocktake.
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(s.tpdsl->text().toStdString(), "0.00");
  });
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 7);
  EXPECT_DOUBLE_EQ(stock("G2", kMain), 6);
  // One expense for the document: 3 of G1 short at 2.5 and 1 of G2 over at 4, so −7.5 + 4 = −3.5.
  EXPECT_DOUBLE_EQ(num("select fy_je from jxc_yyfy where gl_djh like 'PD%'"), -3.5);
  EXPECT_EQ(count("select count(*) from jxc_kcpd where pd_status=1 and pd_sl=13 and kc_sl=15"), 1);
}

TEST_P(KcpdUiTest, ThePickerTakesAtMost300AndReportsDuplicatesOnce) {
  for (int i = 0; i < 301; ++i) {
    const QString g = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
    testing_support::addGoods(g, g, 1, 1);
    // The stock rows are written directly, without receipts, since the picker only needs goods
    // that have a row in the warehouse. With G1 and G2 it lists 303.
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,5,5,1,0)", {g, kMain});
  }
  documents::DraftLines d(inventory::stocktakeKind(), kMe, "2023-05-06");
  inventory::scanStocktakeBarcode(d, "G1", kMain);
  TF_Kcpd_Add picker(kMain, &d, {});
  ASSERT_EQ(picker.cxGridView->rowCount(), 303);
  QList<int> rows;
  // One row over the limit. The whole selection is refused, so nothing is staged; the first 300
  // are not taken in its place.
  for (int i = 0; i < 301; ++i) rows << i;
  picker.cxGridView->selectRows(rows);
  {
    ScriptedMessages msgs;
    msgs.expectInfo("批量添加不能超过300行！");
    picker.pickSelected();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(picker.cxGrid1View->rowCount(), 0);
  // 300 rows with G1 (already on the document) among them: one message, 299 staged.
  rows.clear();
  for (int i = 0; i < 300; ++i) rows << i;
  picker.cxGridView->locate("g_sn", "G1");
  const int g1 = picker.cxGridView->currentRow();
  // Where G1 stands depends on the order of the list. If it is not among the first 300 rows it
  // replaces the last one, so the selection holds exactly 300 rows and one duplicate either way.
  if (!rows.contains(g1)) rows.last() = g1;
  picker.cxGridView->selectRows(rows);
  {
    ScriptedMessages msgs;
    msgs.expectInfo("该商品已添加，不能重复添加");
    picker.pickSelected();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(picker.cxGrid1View->rowCount(), 299);
  picker.confirm();
  // The 299 picked goods and G1, which was scanned before. Confirming also empties the staging
  // table, so nothing is left over for the next pick.
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {d.number()}), 300);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf"), 0);
}

TEST_P(KcpdUiTest, TheEditorAcceptsZeroAndRefusesNegativeCounts) {
  const struct {
    const char* typed;
    bool accepted;
    double amount;  // of a count of G1 (book 10 at 2.5)
  } cases[] = {{"0", true, -25}, {"-1", false, 0}, {"12.345", true, 5.8625}};
  // With decimals of their own the totals are rounded to 2 places: (12.345 − 10) × 2.5 = 5.8625 is
  // stored as 5.86, otherwise unrounded. A count of 0 is valid and gives −10 × 2.5 = −25, the same
  // under both settings.
  for (int own : {0, 1}) {
    testing_support::setSetting("cs_zjews", own);
    testing_support::setSetting("cs_jews", 2);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (own ? " own decimals" : ""));
      documents::DraftLines d(inventory::stocktakeKind(), kMe, "2023-05-06");
      const qlonglong id = inventory::scanStocktakeBarcode(d, "G1", kMain).lineId;
      TF_Kcpd_Sele editor({inventory::StocktakeEditMode::Entry, "G1", kMain, id});
      editor.tsl->setText(QString::fromLatin1(c.typed));
      ScriptedMessages msgs;
      if (!c.accepted) msgs.expectInfo("数量不能为负数！");
      EXPECT_EQ(editor.confirm(), c.accepted);
      EXPECT_TRUE(msgs.allConsumed());
      if (c.accepted) {
        EXPECT_DOUBLE_EQ(num("select pd_zje from jxc_kcpdsp where id=?", {id}),
                         own && c.amount == 5.8625 ? 5.86 : c.amount);
      }
      // Gives up the draft's lines, so that the next case starts from a fresh line for G1 with the
      // book quantity as its count.
      d.discard();
    }
  }
}

TEST_P(KcpdUiTest, TheImportJudgesEachRow) {
  testing_support::addGoods("G3", "垫圈", 1, 1);  // no stock row in the warehouse
  for (const char* g : {"Q1", "Q2", "Q3"}) {
    testing_support::addGoods(g, g, 1, 1);
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,5,5,1,0)", {g, kMain});
  }
  documents::DraftLines d(inventory::stocktakeKind(), kMe, "2023-05-06");
  inventory::scanStocktakeBarcode(d, "G2", kMain);  // already on the document
  TF_Kcpd_Import dialog(&d, kMain, "主仓库");
  // The rows meet the tests one by one. Of the two for G1 the first is kept and the second is a
  // repeat; G2 repeats the line scanned above; G3 is a known goods but has no stock row in this
  // warehouse. Q1 to Q3 do have stock, so that only their quantity can be at fault.
  ASSERT_TRUE(dialog.readWorkbook(workbook({{"8", "G1"},
                                            {"9", "NOPE"},
                                            {"7", "G1"},
                                            {"3", "G2"},
                                            {"2", "G3"},
                                            {"", "Q1"},
                                            {"-1", "Q2"},
                                            {"abc", "Q3"}})));
  dialog.btnNext3->click();
  const platform::grid::DataGrid* g = dialog.cxGrid4View;
  ASSERT_EQ(g->rowCount(), 8);
  const char* notes[] = {"可顺利导入",       "商品编号不正确", "商品不能重复盘点", "商品不能重复盘点",
                         "当前仓库中不存在该商品", "数量不能为空", "数量不能为负数",     "数量必须是数字"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g->str(i, "ts_note").toStdString(), notes[i]);
    EXPECT_EQ(g->str(i, "ghs_sn"), i == 0 ? "0" : "2");
  }
  ScriptedMessages msgs;
  // The one good row is imported in spite of the seven bad ones: a refused row does not hold up
  // the rest of the sheet.
  msgs.expectInfo("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入1条\r\n\r\n失败7条");
  EXPECT_TRUE(dialog.importLines());
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_DOUBLE_EQ(num("select pd_sl from jxc_kcpdsp where gl_djh=? and g_sn='G1'", {d.number()}), 8);
  // The first G1 row was taken: (8 − 10) × 2.5 = −5. With the repeated row's count of 7 it would
  // be −7.5.
  EXPECT_DOUBLE_EQ(num("select pd_zje from jxc_kcpdsp where gl_djh=? and g_sn='G1'", {d.number()}), -5);
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {d.number()}), 2);
}

TEST_P(KcpdUiTest, APendingLineEditRewritesTheTotalsAndTheQueryCancels) {
  const QString n = storeCounted(9);
  TF_Kcpd s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* editor = qobject_cast<TF_Kcpd_Sele*>(d);
      if (!editor) return QDialog::Rejected;
      editor->tsl->setText("6");
      editor->btnOK->click();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::PendingModifyLine);
    EXPECT_DOUBLE_EQ(s.cxGrid2View->num(0, "pd_sl"), 6);
    // The difference shown in the list follows the edited line without a new search: 6 − 10 = −4.
    EXPECT_DOUBLE_EQ(s.cxGrid2View->num(0, "cysl"), -4);
    // Check one: the refusal by later business first, then the check.
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);

    s.showTab(DocTab::Query);
    // The query's first day is moved back so that the range takes in the stocktake of 2023-05-06.
    s.tdate1->setDate(QDate(2023, 5, 1));
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 1);
    s.setQueryView(QueryView::Detail);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Detail)->rowCount(), 1);
    {
      ScriptedMessages refused;
      // In the detail view a row is a goods line and not a document, so the cancel is turned down
      // with a message and nothing changes.
      refused.expectInfo("取消审核操作只能在“单据表”进行。");
      s.trigger(DocAction::CancelAll);
      EXPECT_TRUE(refused.allConsumed());
    }
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ScriptedMessages cancel;
    cancel.expectQuestion("您的操作将取消当前的单据，确认吗？", true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(cancel.allConsumed());
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
  });
  // The check had brought the stock down to the count of 6; the cancel gives back the 10 from
  // before it, and the document is pending again.
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 10);
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {n}), 0);
}

// A second operator changes the count of the first one's pending stocktake and checks it: the
// line stays the document's and the stock takes the count.
TEST_P(KcpdUiTest, AnotherOperatorChangesAndChecksAPendingStocktake) {
  const QString n = storeCounted(9);
  // Signed in only after the stocktake is stored, so the line belongs to the first operator. The
  // expectation on a_name below would prove nothing if both were the same.
  testing_support::signIn(QStringLiteral("李四"));
  TF_Kcpd s;
  showStockScreen(s, [&] { changeAddAndCheckPending(s, quantityOf<TF_Kcpd_Sele>("7")); });
  EXPECT_EQ(count("select count(*) from jxc_kcpd where gl_djh=? and pd_status=1", {n}), 1);
  EXPECT_EQ(text("select a_name from jxc_kcpdsp where gl_djh=?", {n}), kMe);
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 7);
}

TEST_P(KcpdUiTest, CheckAllShowsTheRefusalsInOneBox) {
  // The earlier date has to be stored first, because a save is refused when its warehouse already
  // has a stocktake of a later day.
  const QString early = storeCounted(9, "2023-05-03");
  const QString later = storeCounted(8, "2023-05-06");
  // A sale after the first stocktake's day refuses it; the second is checked.
  testing_support::DocHeader h;
  h.date = "2023-05-04";
  const QString sale = testing_support::storeSale(h, {{"G1", 1, 12}});
  ASSERT_TRUE(checkSale(sale).posted());
  TF_Kcpd s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将审核当前所有未审核的单据，确认吗？", true);
    // The sale of 05-04 comes after the stocktake of 05-03 but before that of 05-06, so only the
    // first is refused. It stays on the list, while the second is checked in the same run.
    msgs.expectInfo("单号为：【" + sale + "】，\r\n\r\n不能盘点，该盘点单 " + early + " 已作废！");
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
  });
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {later}), 1);
  // The sale left 9, and the second stocktake brings that to its count of 8. The refused count of
  // 9 has no part in this.
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 8);
}

// "取消盘点之后的全部单据" is shown only with the stocktake cancel right (kcgl 7), like the
// cancel it stands beside; the batch stocktake never offers it.
TEST_P(KcpdUiTest, TheCancelOfEverythingAfterTheLastStocktakeNeedsTheCancelRight) {
  const struct {
    const char* rights;
    bool shown;
  } cases[] = {{"1111110111111", false}, {"1111111111111", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    // The role is changed before the screen is built, so that the screen opens with the new
    // rights. The two texts differ only in the seventh place.
    books::exec("update jxc_role set kcgl=? where r_sn=?", {QString::fromLatin1(c.rights), loginState().roleSn});
    TF_Kcpd s;
    showStockScreen(s, [&] {
      s.showTab(DocTab::Query);
      auto* all = s.findChild<QPushButton*>("btnUnChkAll");
      auto* one = s.findChild<QPushButton*>("btn_UnChk");
      ASSERT_TRUE(all && one);
      // isHidden tells whether the button itself was hidden, whatever its parents do. The two
      // buttons react differently to the missing right: this one disappears, the other stays in
      // view but is disabled.
      EXPECT_EQ(!all->isHidden(), c.shown);
      EXPECT_EQ(one->isEnabled(), c.shown);
    });
  }
  // The loop ends with the right granted, so a missing or hidden button here is due to the batch
  // screen and not to the rights.
  TF_KcpdXc batches;
  showStockScreen(batches, [&] {
    batches.showTab(DocTab::Query);
    auto* all = batches.findChild<QPushButton*>("btnUnChkAll");
    EXPECT_TRUE(!all || all->isHidden());
  });
}

TEST_P(KcpdUiTest, TheBulkCancelFromTheQueryTab) {
  const QString pd = storeCounted(9, "2023-05-02");
  ASSERT_TRUE(docs::runCheck(inventory::stocktakeKind(), pd).posted());
  // The one document after the stocktake's day, so the closing message reports 1 found and 1
  // cancelled. The stocktake of 05-02 is the boundary and stays checked.
  const QString receipt = receive("G2", 3, 4, kSecond, "2023-05-03");
  TF_Kcpd s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expectQuestion("单号：" + pd + "，开单日期：2023-05-02", true);
    msgs.expectInfo("取消审核完成，共1个单据，\r\n\r\n取消审核 1 个单据。");
    s.trigger(DocAction::CancelAll);
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {receipt}), 0);
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {pd}), 1);
}

}  // namespace
