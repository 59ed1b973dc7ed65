// The transfer screen offscreen: picking, saving with its check, the same-warehouse refusal,
// the close question, the pending tab's change of date and check-all, the change-date dialog
// and the advanced search, with the message boxes scripted and the dialogs seen by the modal
// host.
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QStackedWidget>
#include <QTest>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "core/ui/combos.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/modidate.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcdb_add.h"
#include "inventory/ui/kcdb_cx.h"
#include "inventory/ui/kcdb_import.h"
#include "inventory/ui/kcdb_sele.h"
#include "inventory/ui/inventoryscreens.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "stockuifixture.h"
#include "support/books.h"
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

// Fixture for the screen tests: the main warehouse starts with 20 of G1 at 8 and 20 of G2 at 4
// under moving average. Stock figures expected later, such as 18 left after a transfer of 2, count
// from there.
class KcdbUiTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone. Without this
    // check the receipts below would run on books that were not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(0);
    receive("G1", 20, 8);
    receive("G2", 20, 4);
  }
  // Picks both goods with quantity 2 through the picker.
  static void pickBoth(TF_Kcdb& s) {
    // The picker is modal and blocks inside trigger(), so its handler has to be registered before
    // the action is started.
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* picker = qobject_cast<TF_Kcdb_Add*>(d);
      EXPECT_NE(picker, nullptr);
      // EXPECT does not stop the lambda, and ASSERT cannot be used in one that returns a value, so
      // the null picker is handled by hand.
      if (!picker) return QDialog::Rejected;
      // The quantity is set before picking because pickSelected applies it to the selected rows.
      picker->tsl->setText("2");
      picker->cxGridView->selectRows({0, 1});
      picker->pickSelected();
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 2);
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
  }
};
VERINTO_ENGINES(KcdbUiTest);

TEST_P(KcdbUiTest, TheImportListsTheRowsAsReadAndAddsThoseItCan) {
  const QString path = QDir(tempDir()).filePath("调拨.xlsx");
  lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  // The second data row names goods that do not exist. The quantities are written as text cells,
  // so the import must also turn "3" into a number.
  const char* rows[][6] = {{"商品编号", "商品名称", "单位", "规格型号", "备注", "数量"},
                           {"G1", "螺丝", "个", "", "", "3"},
                           {"X1", "无此商品", "个", "", "", "1"},
                           {"G2", "螺母", "个", "", "", "2"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, r, c, rows[r][c], nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  TF_Kcdb_Import dialog(&draft(), source());
  {
    ScriptedMessages msgs;
    msgs.expectInfo("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
    // A missing file gets the same message as a file that is not a workbook, and the dialog stays
    // on its first step.
    EXPECT_FALSE(dialog.readWorkbook(QDir(tempDir()).filePath("无此文件.xlsx")));
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_FALSE(dialog.btnNext3->isEnabled());
  // The staged rows are listed as soon as the workbook is read.
  ASSERT_TRUE(dialog.readWorkbook(path));
  // Reading does not judge the rows: the unknown X1 is listed with the other two and fails later,
  // at the import.
  EXPECT_EQ(dialog.cxGrid4View->rowCount(), 3);
  EXPECT_TRUE(dialog.btnNext3->isEnabled());
  // Back to the start: the list and the operator's staging rows go.
  dialog.btnNext3->click();
  EXPECT_EQ(dialog.panels->currentIndex(), 1);
  dialog.btnPrev4->click();
  EXPECT_EQ(dialog.panels->currentIndex(), 0);
  EXPECT_EQ(dialog.cxGrid4View->rowCount(), 0);
  EXPECT_FALSE(dialog.btnNext3->isEnabled());
  // The staging rows carry the operator's name. Rows left behind here would be mixed with the next
  // workbook read.
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {kMe}), 0);

  // Reading again after going back shows that the reset left the dialog usable. It also puts the
  // three rows back for the import.
  ASSERT_TRUE(dialog.readWorkbook(path));
  dialog.btnNext3->click();
  ScriptedMessages msgs;
  // Of 3 rows, X1 fails and 2 go in. The failed row does not hold back the others, and the dialog
  // is still accepted.
  msgs.expectInfo("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条");
  EXPECT_TRUE(dialog.importLines());
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The import wrote into the draft passed to the dialog, so the lines are found under the draft's
  // number.
  EXPECT_DOUBLE_EQ(num("select db_sl from jxc_dbsp where gl_djh=? and g_sn='G1'", {draft().number()}), 3);
  EXPECT_DOUBLE_EQ(num("select db_sl from jxc_dbsp where gl_djh=? and g_sn='G2'", {draft().number()}), 2);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=?", {draft().number()}), 2);
}

// Rows skipped for an empty code or name are read but not imported: the summary counts only
// the lines added.
TEST_P(KcdbUiTest, TheImportSummaryCountsTheLinesAdded) {
  const QString path = QDir(tempDir()).filePath("调拨十行.xlsx");
  lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  const char* header[6] = {"商品编号", "商品名称", "单位", "规格型号", "备注", "数量"};
  for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, c, header[c], nullptr);
  // Row 0 is the header, so r runs from 1 and equals the data row's position. Odd rows are G1,
  // even rows G2.
  for (int r = 1; r <= 10; ++r) {
    const bool odd = r % 2 == 1;
    // Rows 3 and 7 have no name.
    const char* name = (r == 3 || r == 7) ? "" : (odd ? "螺丝" : "螺母");
    const char* cells[6] = {odd ? "G1" : "G2", name, "个", "", "", "1"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, r, c, cells[c], nullptr);
  }
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  TF_Kcdb_Import dialog(&draft(), source());
  ASSERT_TRUE(dialog.readWorkbook(path));
  dialog.btnNext3->click();
  ScriptedMessages msgs;
  // 10 rows less the two without a name leave 8 added, and the two skipped ones are reported as
  // failed.
  msgs.expectInfo("导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入8条\r\n\r\n失败2条");
  EXPECT_TRUE(dialog.importLines());
  EXPECT_TRUE(msgs.allConsumed());
  // Eight lines for two goods: the import keeps repeated goods as separate lines and does not
  // merge them.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=?", {draft().number()}), 8);
}

TEST_P(KcdbUiTest, PrintsUseTheTransferTemplatesBySetting) {
  testing_support::installShippedReports({QStringLiteral("kcdb*.vrt")});
  QStringList printed;
  // printSink() hands out a shared function by reference. This replacement records the template's
  // base name and reports success, so nothing is printed.
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    return true;
  };
  storeTransfer({{"G1", 1, 8}});
  // cs_dbdj selects the template of the single transfer, kcdbd for 0 and kcdbd2 for 1. The pending
  // list uses kcdbdsh under both.
  for (int basis : {0, 1}) {
    testing_support::setSetting("cs_dbdj", basis);
    TF_Kcdb s;
    showStockScreen(s, [&] {
      s.showTab(DocTab::Pending);
      // The search fills the pending list, which gives the view and print actions below a document
      // to work on.
      s.trigger(DocAction::SearchPending);
      s.trigger(DocAction::ViewPending);
      s.trigger(DocAction::PrintPendingList);
      s.showTab(DocTab::Query);
      for (auto view : {QueryView::Documents, QueryView::Summary, QueryView::Detail}) {
        s.setQueryView(view);
        s.trigger(DocAction::SearchQuery);
      }
    });
  }
  // The recorder refers to a local list, so it must be taken out before this test ends.
  documents::ui::resetPrintSink();
  // Two names for each pass, the document and then the list. The query searches run in every view
  // but add no print.
  EXPECT_EQ(printed, QStringList({"kcdbd", "kcdbdsh", "kcdbd2", "kcdbdsh"}));
}

TEST_P(KcdbUiTest, ThePickerTakesAtMost300GoodsAtOnce) {
  for (int i = 0; i < 301; ++i) {
    // Codes are padded to three digits, P000 to P300, which makes 301 goods, one above the limit.
    const QString g = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
    testing_support::addGoods(g, g, 1, 1);
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,5,5,1,0)", {g, kMain});
  }
  TF_Kcdb_Add picker({source(), &draft(), {}});
  // The fixture's own goods may be listed as well, so the count is a lower bound.
  ASSERT_GE(picker.cxGridView->rowCount(), 301);
  QList<int> rows;
  for (int i = 0; i < 301; ++i) rows << i;
  picker.cxGridView->selectRows(rows);
  {
    ScriptedMessages msgs;
    msgs.expectInfo("批量添加不能超过300行！");
    picker.pickSelected();
    EXPECT_TRUE(msgs.allConsumed());
  }
  // Exactly 300 must still be accepted, so both sides of the limit are covered.
  rows.removeLast();
  picker.cxGridView->selectRows(rows);
  picker.pickSelected();
  EXPECT_EQ(picker.cxGrid1View->rowCount(), 300);
  // Closing with picks asks; "否" drops them.
  ScriptedMessages msgs;
  msgs.expect(platform::BoxKind::YesNoCancel, "所选商品还未保存，是否保存？", platform::Answer::No);
  picker.reject();
  // Answering no clears the staged picks, and nothing has reached the draft's lines by then.
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2"), 0);
  EXPECT_EQ(count("select count(*) from jxc_dbsp"), 0);
}

TEST_P(KcdbUiTest, TheEditorTakesABoxAndABatch) {
  testing_support::setSetting("cs_fzdw", 1);
  books::exec("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj) values ('G1','箱','6900001',12,100,150)");
  // The line starts as 1 piece, so the change to a box has to rewrite the unit, the piece count
  // and the price together.
  const qlonglong id = inventory::addTransferLine(draft(), inventory::proposeTransferLine("G1", {}, source(), 1));
  TF_Kcdb_Sele editor({TransferEditRequest::Mode::EntryLine, "G1", id, source()});
  editor.comDw->setCurrentIndex(editor.comDw->findText("箱"));
  // One box costs 12 × 8 = 96, recalculated as soon as the unit is chosen.
  EXPECT_EQ(editor.tgpjjj->text(), "96.00");  // in the money decimals
  editor.tsl->setText("1");
  EXPECT_TRUE(editor.confirm());
  // The same line id is updated: 1 box, 12 pieces, 96 a box.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where id=? and db_sl=1 and db_zsl=12 and db_dj=96 and dw_name='箱'", {id}),
            1);
  // Two boxes are 24 of the 20 in stock: refused, the editor stays.
  TF_Kcdb_Sele again({TransferEditRequest::Mode::EntryLine, "G1", id, source()});
  again.tsl->setText("2");
  ScriptedMessages msgs;
  msgs.expectInfo("调拨数量不能大于库存数量，重新输入！");
  EXPECT_FALSE(again.confirm());
  EXPECT_TRUE(msgs.allConsumed());
}

// Every caption of the editor stands beside its field: under moving average, without auxiliary
// units and with the transfer at cost, no caption of the batch number, the available quantity,
// the unit list or the sale price stands alone; the unit caption shows the line's unit.
TEST_P(KcdbUiTest, EveryCaptionStandsBesideItsField) {
  // The cost price field is shown to operators with this right, and the test expects to see it
  // below.
  loginState().canSeeCostPrice = true;
  const qlonglong id = inventory::addTransferLine(draft(), inventory::proposeTransferLine("G1", {}, source(), 1));
  TF_Kcdb_Sele editor({TransferEditRequest::Mode::EntryLine, "G1", id, source()});
  auto* form = editor.findChild<QFormLayout*>();
  ASSERT_NE(form, nullptr);
  QStringList alone;
  for (int r = 0; r < form->rowCount(); ++r) {
    QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
    QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole);
    // Rows that span the form, or that hold a layout instead of a widget, have no caption and
    // field pair to compare.
    if (!label || !field || !label->widget() || !field->widget()) continue;
    // The editor is not shown in this test, so isVisible() would be false for every widget.
    // isVisibleTo() tells whether it would appear together with the editor.
    if (label->widget()->isVisibleTo(&editor) != field->widget()->isVisibleTo(&editor))
      alone << qobject_cast<QLabel*>(label->widget())->text();
  }
  // Comparing the captions themselves, not a count, makes a failure name the ones that stand
  // alone.
  EXPECT_EQ(alone, QStringList());
  EXPECT_FALSE(editor.tsysl->isVisibleTo(&editor));
  EXPECT_TRUE(editor.tgpjjj->isVisibleTo(&editor));
  EXPECT_FALSE(editor.dwname->text().isEmpty());
}

TEST_P(KcdbUiTest, UnderFifoTheEditorListsBatchesAndFallsBackToTheOldest) {
  costMethod(1);
  // The receipts are a day apart, so the order of the batches is certain and the editor must
  // propose the one of 1 April.
  const QString older = receive("G1", 3, 6, kMain, "2023-04-01");
  const QString newer = receive("G1", 3, 9, kMain, "2023-04-02");
  // StageAdd edits a new pick, so there is no line yet and the id is 0. The written line's id is
  // read from the editor afterwards.
  TF_Kcdb_Sele add({TransferEditRequest::Mode::StageAdd, "G1", 0, source()});
  ASSERT_GE(add.cxGridXjxcView->rowCount(), 2);
  EXPECT_EQ(add.pcdjh->text(), older);
  add.chooseBatch(1);
  // Choosing a grid row has to carry its batch number into the field, because that is what
  // confirm() stores.
  EXPECT_EQ(add.pcdjh->text(), add.cxGridXjxcView->item(1, 1)->text());
  EXPECT_TRUE(add.confirm());
  const qlonglong staged = add.writtenId();
  const QString chosen = text("select gl_djh2 from jxc_tempspxf2 where id=?", {staged});
  EXPECT_EQ(chosen, add.cxGridXjxcView->item(1, 1)->text());
  // The batch vanishes between picking and editing, so the stored gl_djh2 no longer points to an
  // existing receipt.
  books::exec("delete from jxc_rklist where gl_djh=?", {chosen});
  TF_Kcdb_Sele modify({TransferEditRequest::Mode::StageModify, "G1", staged, source()});
  // The editor must not keep the lost batch or come up empty; it has to propose one that still
  // exists.
  EXPECT_NE(modify.pcdjh->text(), chosen);
  EXPECT_FALSE(modify.pcdjh->text().isEmpty());
  Q_UNUSED(newer);
}

TEST_P(KcdbUiTest, ScannedBarcodesMergeIntoOneLine) {
  testing_support::setSetting("cs_possk", 1);
  books::exec("update jxc_goods set g_sptm='690111' where g_sn='G1'");
  TF_Kcdb s;
  showStockScreen(s, [&] {
    // A scan looks for goods in the source warehouse, so that must be chosen before the first
    // barcode.
    selectWarehouse(s.comCk, kMain);
    for (int i = 0; i < 3; ++i) {
      s.barcodePanel->edit()->setText("690111");
      QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
    }
    // ASSERT leaves the lambda and not the test, but it does guard the read of row 0 that follows.
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "db_sl"), 3);
    EXPECT_TRUE(s.barcodePanel->edit()->text().isEmpty());
    ScriptedMessages msgs;
    // An unknown code is reported, and the message must have appeared by the time the key press
    // returns.
    msgs.expectInfo("当前仓库中没有找到与该条码匹配的商品，请检查！");
    s.barcodePanel->edit()->setText("999");
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
    EXPECT_TRUE(msgs.allConsumed());
  });
}

TEST_P(KcdbUiTest, TheShellOpensTheScreen) {
  const auto screens = inventory::inventoryScreens();
  ASSERT_TRUE(screens.contains("TF_Kcdb"));
  // The factory is called without a parent, so nothing else would delete the dialog; the
  // unique_ptr takes it over.
  std::unique_ptr<QDialog> d(screens.value("TF_Kcdb")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Kcdb");
  EXPECT_EQ(d->windowTitle(), "库存调拨");
}

TEST_P(KcdbUiTest, PickedGoodsAreSavedAndCheckedAtOnce) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Kcdb s;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    selectWarehouse(s.comCk2, kSecond);
    pickBoth(s);
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
    // The lines were proposed from the source warehouse's stock, so it can no longer be changed
    // once there are lines.
    EXPECT_FALSE(s.comCk->isEnabled());
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    // F5 takes the same path as the save action. With cs_shdj at 1 one confirmation covers both
    // saving and checking.
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    // After the save the screen is empty and ready for the next transfer.
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
  });
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 2);
  EXPECT_DOUBLE_EQ(stock("G2", kMain), 18);
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where db_status=1"), 1);
}

// As a shop does it: a transfer back-dated to the 2nd is saved and checked, then the next
// transfer on the screen is dated today, and its stock, ledger rows and cost are today's.
TEST_P(KcdbUiTest, AfterABackDatedTransferTheNextIsDatedToday) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Kcdb s;
  QString first, second;
  // Both goods from the main warehouse to the second, saved and checked; the number saved.
  const auto transferBoth = [&s] {
    selectWarehouse(s.comCk, kMain);
    selectWarehouse(s.comCk2, kSecond);
    pickBoth(s);
    // The number is taken before the save, because afterwards the field already shows the next
    // transfer's number.
    const QString number = s.jsn->text();
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    return number;
  };
  showStockScreen(s, [&] {
    // The date is set while there are no lines, so the first transfer is numbered on the 2nd from
    // the start.
    s.dateCg->setDate(QDate(2023, 5, 2));
    first = transferBoth();
    // The back-date applies to one transfer: after the save both the date and the new number are
    // those of the 6th again.
    EXPECT_EQ(s.dateCg->date(), QDate(2023, 5, 6));
    EXPECT_TRUE(s.jsn->text().startsWith("DB230506")) << s.jsn->text().toStdString();
    second = transferBoth();
  });
  EXPECT_TRUE(first.startsWith("DB230502")) << first.toStdString();
  EXPECT_TRUE(text("select db_dbrq from jxc_kcdbd where gl_djh=?", {first}).startsWith("2023-05-02"));
  EXPECT_TRUE(text("select db_dbrq from jxc_kcdbd where gl_djh=?", {second}).startsWith("2023-05-06"));
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_kdrq not like '2023-05-06%'", {second}), 0);
  // Two goods, each with one row for leaving and one for arriving, make 4. The zero count above
  // would mean little without them.
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {second}), 4);
  // Both transfers were checked, so 2 + 2 pieces of G1 have arrived.
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 4);
  const QStringList v = testing_support::booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join('\n').toStdString();
}

TEST_P(KcdbUiTest, TheSameWarehouseIsRefusedAndCloseYesClosesKeepingTheLines) {
  TF_Kcdb s;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    pickBoth(s);
    // The receiving warehouse is set to the source one, which passes on the screen and is refused
    // at the save.
    selectWarehouse(s.comCk2, kMain);
    {
      ScriptedMessages msgs;
      msgs.expectInfo("调出仓库与调入仓库不能相同！");
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
    msgs.expectInfo("调出仓库与调入仓库不能相同！");
    // Yes tries to save and meets the same refusal, yet the close still goes through, so an entry
    // that cannot be saved does not trap the operator.
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_kcdbd"), 0);
  // The draft lines stay stored, to come back at the next opening.
  EXPECT_EQ(count("select count(*) from jxc_dbsp"), 2);
}

TEST_P(KcdbUiTest, AFailedRenumberingOnANewDateIsShown) {
  TF_Kcdb s;
  showStockScreen(s, [&] {
    pickBoth(s);
    const QString number = s.draft().number();
    // The lines' table fails from here on, so moving the draft's lines to a number of the new day
    // cannot succeed.
    testing_support::injectTableFailure("jxc_dbsp");
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::Info, "");
    s.dateCg->setDate(QDate(2023, 5, 4));
    EXPECT_TRUE(msgs.allConsumed());
    // The table is restored before the checks, which read the draft and its lines.
    testing_support::removeTableFailure("jxc_dbsp");
    // The draft keeps its old number and both lines, so the entry can go on after the message.
    EXPECT_EQ(s.draft().number(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
  });
}

TEST_P(KcdbUiTest, ThePendingDateChangeKeepsTheEntry) {
  const QString pending = storeTransfer({{"G1", 1, 8}, {"G2", 1, 4}});
  TF_Kcdb s;
  showStockScreen(s, [&] {
    // Unsaved lines are on the entry tab while another document is re-dated, which is the state
    // that must survive.
    pickBoth(s);
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    redatePendingKeepingEntry(s, "DB23050410001");
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
  });
  // The two lines of the stored transfer moved to the new number; the draft's own two are not
  // among them.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh='DB23050410001'"), 2);
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=?", {pending}), 0);
  EXPECT_EQ(text("select db_note from jxc_kcdbd where gl_djh='DB23050410001'"), "改期");
}

TEST_P(KcdbUiTest, TheDateDialogAsksOnceAboutAFutureDate) {
  TF_ModiDate m("DB23050610003", QDate(2023, 5, 6), "备注");
  {
    ScriptedMessages msgs;
    // Three days ahead of the 6th asks first. The answer no sets the date back, and that change
    // must not ask a second time.
    msgs.expectQuestion("确认继续吗？", false);
    m.dateCg->setDate(QDate(2023, 5, 9));
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(m.dateCg->date(), QDate(2023, 5, 6));
  EXPECT_EQ(m.gldjh->text(), "DB23050610003");
  m.dateCg->setDate(QDate(2023, 5, 4));
  // 10003 becomes 10001 because the 4th has no numbers yet.
  EXPECT_EQ(m.gldjh->text(), "DB23050410001");
  m.dateCg->setDate(QDate(2023, 5, 6));
  // Going back to the original date restores the document's own number instead of finding a new
  // one.
  EXPECT_EQ(m.gldjh->text(), "DB23050610003");
  TF_ModiDate plan("PL23050610001", QDate(2023, 5, 6), "");
  plan.dateCg->setDate(QDate(2023, 5, 1));
  // The date of a PL document can change, but its number stays as it was.
  EXPECT_EQ(plan.gldjh->text(), "PL23050610001");
  QTest::keyClick(&m, Qt::Key_F5);
  EXPECT_TRUE(m.saved());
}

TEST_P(KcdbUiTest, CheckAllChecksTheOthersAndSaysWhyNot) {
  storeTransfer({{"G1", 2, 8}});
  // 50 are asked of the 20 in stock, and it stands between the other two, so a check that stopped
  // at the first refusal would miss the last one.
  storeTransfer({{"G2", 50, 4}});
  storeTransfer({{"G1", 3, 8}});
  TF_Kcdb s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 3);
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将审核当前列表中所有未审核的单据", true);
    // The refusal is shown after the confirmation and names the goods that are short.
    msgs.expectInfo("G2");
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
  });
  // The transfers of 2 and 3 were posted, 5 together, while the refused one stays in the list.
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 5);
}

// A second operator changes a line of the first one's pending transfer and adds goods to it,
// then checks it: every line stays the document's and is posted.
TEST_P(KcdbUiTest, AnotherOperatorChangesAddsToAndChecksAPendingTransfer) {
  const QString n = storeTransfer({{"G1", 2, 8}});
  // The transfer was stored under the first operator. From here on the screen works for someone
  // else.
  testing_support::signIn(QStringLiteral("李四"));
  TF_Kcdb s;
  showStockScreen(s, [&] {
    // The existing G1 line goes from 2 to 3 and 4 of G2 are added before the check.
    changeAddAndCheckPending(s, quantityOf<TF_Kcdb_Sele>("3"), pickThrough("G2", quantityOf<TF_Kcdb_Sele>("4")));
  });
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where gl_djh=? and db_status=1", {n}), 1);
  // The added line carries the first operator's name as well. A line under the second operator's
  // name would drop this count to 1.
  EXPECT_EQ(count("select count(*) from jxc_dbsp where gl_djh=? and a_name=?", {n, kMe}), 2);
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 3);
  EXPECT_DOUBLE_EQ(stock("G2", kSecond), 4);
}

TEST_P(KcdbUiTest, CheckingATransferDeletedMeanwhileSaysSo) {
  const QString n = storeTransfer({{"G1", 2, 8}});
  TF_Kcdb s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    // The rows go behind the screen's back, after the list was filled, so the grid still offers a
    // document that no longer exists.
    books::exec("delete from jxc_dbsp where gl_djh=?", {n});
    books::exec("delete from jxc_kcdbd where gl_djh=?", {n});
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
    msgs.expectInfo("单据" + n + "已被删除，不能审核！");
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    // The list is read again after the refusal, so the vanished transfer cannot be chosen once
    // more.
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
  });
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 0);
}

TEST_P(KcdbUiTest, TheQueryListsFiltersAndCancels) {
  receive("G2", 5, 4, kSecond);
  const QString a = storeTransfer({{"G1", 2, 8}});
  // This one runs the other way, so a filter on the source warehouse can separate the two. The
  // extra receipt above gives it stock to move.
  const QString b = storeTransfer({{"G2", 1, 4}}, kSecond, kMain);
  ASSERT_TRUE(checkTransfer(a).posted());
  ASSERT_TRUE(checkTransfer(b).posted());
  TF_Kcdb s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 2);
    // The advanced search takes the screens' font size, as its siblings do.
    const int fontSize = loginState().fontSize;
    // loginState() is shared by all tests in the process, so the size is changed for the dialog
    // and put back after it.
    loginState().fontSize = 13;
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* cx = qobject_cast<TF_Kcdb_Cx*>(d);
      EXPECT_NE(cx, nullptr);
      if (!cx) return QDialog::Rejected;
      EXPECT_EQ(cx->font().pointSize(), 13);
      // The main warehouse as source fits the first transfer alone, so the list falls from 2 rows
      // to 1.
      selectWarehouse(cx->comCk, kMain);
      cx->btnOk->click();
      return QDialog::Accepted;
    });
    s.btn_Cx->click();
    loginState().fontSize = fontSize;
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->currentStr("gl_djh"), a);
    // The lower grid follows the current document, which has one line.
    EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 1);
    // Another view clears the filters.
    s.setQueryView(QueryView::Detail);
    s.trigger(DocAction::SearchQuery);
    // Each transfer has one line, so the detail view shows 2 rows when the source filter is gone.
    EXPECT_EQ(s.queryGrid(QueryView::Detail)->rowCount(), 2);
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 2);
    // The cancel works on the current row, so the wanted transfer is made current first. The
    // question naming it confirms the choice.
    s.queryGrid(QueryView::Documents)->locate("gl_djh", a);
    ScriptedMessages msgs;
    msgs.expectQuestion(a, true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(msgs.allConsumed());
    // A cancelled transfer leaves the query, which lists checked ones.
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
  });
  // It is not deleted: its status returns to 0, which makes it pending again.
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where gl_djh=? and db_status=0", {a}), 1);
}

}  // namespace
