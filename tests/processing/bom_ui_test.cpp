// The bill-of-materials screens offscreen, driven as an operator would: the list from the
// menu's factory, a material dropped onto the editor's bill and dragged back, the line dialog
// by keyboard (refused quantity, the list's logged change, the order pickers' change), copy
// and paste from the menus, delete-all, print, "导出全部" and a workbook imported.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/excellines.h"
#include "documents/ui/printsink.h"
#include "platform/excel/workbook.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/bom.h"
#include "processing/ui/billdrag.h"
#include "processing/ui/cppl.h"
#include "processing/ui/cppl_add2.h"
#include "processing/ui/cppl_import.h"
#include "processing/ui/cppl_sele.h"
#include "processing/ui/processingscreens.h"
#include "shell/screenhelpers.h"
#include "support/books.h"

namespace bom_ui_tests {

using namespace testing_support;
using namespace processing;
using namespace processing::ui;
using platform::grid::DataGrid;

// Works the real dialogs through keys, clicks and drop events, then compares what they show with
// the rows in jxc_plxx. A modal dialog holds up the call that opens it, so the steps to take
// inside it are handed to a ModalScript before that call. Expected message boxes are queued in the
// same way with ScriptedMessages, and allConsumed tells whether they all appeared. The tests move
// from the list to the editor and on to the line dialog, each opened from within the one before.
const QString kMain = QStringLiteral("100001");
const QString kStore = QStringLiteral("100002");

class BomUiTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Y is semi-finished, so it appears both in the product list and among the materials. Prices
    // are left out because these tests look at lines and quantities, not at costs.
    for (const auto& [code, type] : std::vector<std::pair<const char*, const char*>>{
             {"P", "成品"}, {"S", "半成品"}, {"X", "原材料"}, {"Y", "半成品"}, {"Z", "原材料"}}) {
      addGoods(code, QString::fromUtf8(code) + QStringLiteral("名"));
      books::exec(QStringLiteral("update jxc_goods set g_lx=? where g_sn=?"), {QString::fromUtf8(type), QString::fromUtf8(code)});
    }
  }
  // Gives each line as material×quantity@warehouse, for example X×2.5@100002, in order of
  // insertion. One comparison thus covers content, order and the number of lines.
  static QStringList bill(const QString& product) {
    const books::Rows r = books::select(
        QStringLiteral("select pl_gsn,pl_sl,ck_sn from jxc_plxx where g_sn=? order by id"), {product});
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      out << r.str(i, 0) + QStringLiteral("×") + QString::number(r.num(i, 1)) + QStringLiteral("@") + r.str(i, 2);
    return out;
  }
  // The bill is loaded by an explicit call, so the lower grid is filled before the test goes on. A
  // failed ASSERT leaves this helper but not the calling test.
  static void selectProduct(TF_Cppl& s, const QString& code) {
    ASSERT_GE(s.cxGrid1->locate(QStringLiteral("g_sn"), code), 0);
    s.loadBill();
  }
  // Drops a payload of the mime type onto the grid, as a drag released over it does.
  static void drop(DataGrid* grid, const QString& mime, const QString& payload) {
    // The events keep a pointer to this object and do not copy it, so it has to outlive both
    // sendEvent calls.
    QMimeData data;
    data.setData(mime, payload.toUtf8());
    // Item views receive drag and drop events on their viewport, not on the view itself.
    QWidget* viewport = grid->view()->viewport();
    const QPoint at(5, 5);
    // A drop is preceded by an enter event, and accepting it is how the target agrees to the mime
    // type. The check catches a grid that would turn the payload away.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dropped);
  }
};

TEST_P(BomUiTest, TheShellOpensTheList) {
  const auto screens = processing::processingScreens();
  ASSERT_TRUE(screens.contains("TF_Cppl"));
  // The factory returns a plain pointer and is given no parent here, so the test has to own the
  // dialog and delete it.
  std::unique_ptr<QDialog> d(screens.value("TF_Cppl")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Cppl");
  EXPECT_EQ(d->windowTitle(), "产品配料");
  auto* s = qobject_cast<TF_Cppl*>(d.get());
  ASSERT_NE(s, nullptr);
  // Finished and semi-finished goods, by radio button.
  EXPECT_TRUE(s->rAll->isChecked());
  EXPECT_EQ(s->cxGrid1->rowCount(), 3);  // P, S, Y
  s->rBcp->click();
  // S and Y are semi-finished; the finished goods chosen next are P alone. The radio buttons
  // reload the list at once, without a search key.
  EXPECT_EQ(s->cxGrid1->rowCount(), 2);
  s->rCp->click();
  EXPECT_EQ(s->cxGrid1->rowCount(), 1);
  s->tkey->setText("nothing");
  // The key is sent to the dialog rather than to the input box, so F2 has to work wherever the
  // focus is.
  QTest::keyClick(s, Qt::Key_F2);
  EXPECT_EQ(s->cxGrid1->rowCount(), 0);
  // The caption names the product whose bill is shown below. With no product left in the list it
  // must be empty and not keep the name of the previous one.
  EXPECT_EQ(s->LMsg->text(), "");
}

TEST_P(BomUiTest, DropAMaterialOntoTheBillThenDragItBack) {
  TF_Cppl s;
  selectProduct(s, "P");
  ModalScript modal;
  modal.then([&](QDialog* d) {
    // The steps return the dialog's result, and ASSERT cannot be used in a function that returns a
    // value. Each script therefore checks with EXPECT and leaves by hand when the dialog is of the
    // wrong class.
    auto* editor = qobject_cast<TF_Cppl_Add2*>(d);
    EXPECT_NE(editor, nullptr);
    if (!editor) return int(QDialog::Rejected);
    EXPECT_EQ(editor->lspmc->text(), "P名");
    // The product itself is never a candidate.
    EXPECT_LT(editor->cxGrid1->locate(QStringLiteral("g_sn"), "P"), 0);
    EXPECT_EQ(editor->cxGrid1->rowCount(), 4);  // S, X, Y, Z
    // Dropped without direct adding: the line dialog asks, typed and confirmed by keyboard.
    ModalScript lineDialog;
    // This script must be in place before the drop below: the drop opens the line dialog and does
    // not return until that dialog is closed.
    lineDialog.then([](QDialog* l) {
      auto* sele = qobject_cast<TF_Cppl_Sele*>(l);
      EXPECT_NE(sele, nullptr);
      if (!sele) return int(QDialog::Rejected);
      EXPECT_EQ(sele->windowTitle(), "添加配料");
      EXPECT_EQ(sele->lgsn->text(), "X");
      EXPECT_EQ(sele->Lplsl->text(), "配料数量：");
      // The combo box shows warehouse names; comboKey gives the code behind the chosen entry. A
      // new line starts with the material store and a quantity of 1.
      EXPECT_EQ(comboKey(sele->comCk, sele->comCk->currentIndex()), kStore);
      EXPECT_DOUBLE_EQ(sele->tsl->value(), 1);
      sele->tsl->setValue(2.5);
      sele->tnote->setText("先放");
      // F5 confirms, which writes the line and closes the dialog. Its result is passed on so that
      // the editor knows whether to reload both of its grids.
      QTest::keyClick(sele, Qt::Key_F5);
      return sele->result();
    });
    drop(editor->cxGrid3, kGoodsCodeMime, "X");
    EXPECT_EQ(bill("P"), (QStringList{"X×2.5@100002"}));
    EXPECT_EQ(editor->cxGrid3->rowCount(), 1);
    EXPECT_EQ(editor->cxGrid1->rowCount(), 3);  // X is no candidate any more
    // With direct adding on, a drop writes 1 at the material store at once.
    setSetting("cs_tmzdsc", 1);
    // No script is queued for this drop, since no line dialog is to open. The warehouse and the
    // quantity 1 come from the direct add.
    drop(editor->cxGrid3, kGoodsCodeMime, "Y");
    EXPECT_EQ(bill("P"), (QStringList{"X×2.5@100002", "Y×1@100002"}));
    // A bill line dragged back onto the candidates is deleted after the question.
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要删除当前选中的配料吗！", true);
    // The payload differs by direction: a candidate travels as its goods code, a bill line as its
    // row id. Row 0 is X, the line added first.
    const QString firstId = editor->cxGrid3->str(0, QStringLiteral("id"));
    drop(editor->cxGrid1, kBillLineMime, firstId);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(bill("P"), (QStringList{"Y×1@100002"}));
    // Once its line is deleted, X is offered as a candidate again, so both grids have to be
    // reloaded after the delete.
    EXPECT_GE(editor->cxGrid1->locate(QStringLiteral("g_sn"), "X"), 0);
    QTest::keyClick(editor, Qt::Key_F5);
    return editor->result();
  });
  s.addMaterials();
  // The list reloads the bill after the editor closes; of the two lines added there only Y is
  // left.
  EXPECT_EQ(s.cxGrid2->rowCount(), 1);
  EXPECT_EQ(s.LMsg->text(), "P名 的配料信息");
}

TEST_P(BomUiTest, TheListModifiesByKeyboardAndLogsTheChange) {
  addLine({.product = "P", .material = "X", .quantity = 2});
  addLine({.product = "P", .material = "Z", .quantity = 1});
  TF_Cppl s;
  selectProduct(s, "P");
  // Row 1 is Z, the line added second. Choosing a row other than the first shows that the change
  // goes to the current line and that this line is found again afterwards.
  s.cxGrid2->setCurrentRow(1);
  ModalScript modal;
  modal.then([](QDialog* d) {
    auto* sele = qobject_cast<TF_Cppl_Sele*>(d);
    EXPECT_NE(sele, nullptr);
    if (!sele) return int(QDialog::Rejected);
    EXPECT_EQ(sele->windowTitle(), "修改配料");
    EXPECT_EQ(sele->lgsn->text(), "Z");
    {
      // The inner block limits the scripted message to this one refused attempt, so the valid
      // confirmation further down is expected to show none.
      ScriptedMessages msgs;
      msgs.expectInfo("配料数量必须大于0，重新输入！");
      sele->tsl->setValue(0);
      QTest::keyClick(sele, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    // The result is still 0, so the refused quantity did not accept the dialog, and the same
    // dialog can be corrected and confirmed again.
    EXPECT_EQ(sele->result(), 0);
    sele->tsl->setValue(4);
    // The warehouse is chosen by its name as shown, looked up in the table, so the test does not
    // depend on the wording of the prepared data.
    sele->comCk->setCurrentIndex(sele->comCk->findText(text("select ck_name from jxc_ckxx where ck_sn='100001'")));
    QTest::keyClick(sele, Qt::Key_F5);
    return sele->result();
  });
  s.modifyLine();
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002", "Z×4@100001"}));
  EXPECT_EQ(s.cxGrid2->currentRow(), 1);  // the same line again
  // The text is compared up to the old quantity; the rest of it names the warehouses. It also
  // shows that the list uses the logged change.
  EXPECT_TRUE(text("select log_note from jxc_log order by id desc limit 1").startsWith("配料编号：Z，配料名称：Z名，原数量：1，"));
}

TEST_P(BomUiTest, CopyAndPasteFromTheMenusOncePerCopy) {
  addLine({.product = "P", .material = "Z", .quantity = 3});
  addLine({.product = "P", .material = "X", .quantity = 2});
  addLine({.product = "S", .material = "X", .quantity = 7});
  TF_Cppl s;
  selectProduct(s, "P");
  ScriptedMessages msgs;
  msgs.expectInfo("复制成功，请选择其他成品或半成品，\r\n\r\n并在下面的配料列表右键--粘贴！");
  // The entry is taken by its position in the menu, so inserting or moving an entry before it
  // makes this trigger something else.
  s.productMenu->actions().at(1)->trigger();  // 复制该商品的配料(&W)
  // The paste entry is enabled while a bill is copied.
  EXPECT_EQ(s.actPaste->text(), "粘贴商品配料(&Z)");
  selectProduct(s, "S");
  s.actPaste->trigger();
  // S keeps its own X with 7; the 2 from P's bill does not overwrite it. Z is the one line added,
  // and it comes last.
  EXPECT_EQ(bill("S"), (QStringList{"X×7@100002", "Z×3@100002"}));
  EXPECT_EQ(s.cxGrid2->rowCount(), 2);
  // A second paste needs a new copy; the copied product itself is refused.
  s.pasteBill();
  // No message is scripted for this second paste: with the copy used up it does nothing and stays
  // silent.
  EXPECT_EQ(count("select count(*) from jxc_plxx where g_sn='S'"), 2);
  msgs.expectInfo("复制成功").expectInfo("同一个成品或半成品不能粘贴");
  // S is still the selected product, so this copies S and the paste that follows tries to put it
  // onto itself.
  s.copyBill();
  s.pasteBill();
  EXPECT_TRUE(msgs.allConsumed());
  // "全部清除" after its question.
  msgs.expectQuestion("您的操作将删除当前产品的全部配料，确认吗？", true);
  s.clearAll();
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(count("select count(*) from jxc_plxx where g_sn='S'"), 0);
  EXPECT_EQ(s.cxGrid2->rowCount(), 0);
}

TEST_P(BomUiTest, PrintAndExportOfAll) {
  addLine({.product = "P", .material = "X", .quantity = 2});
  // A second product with a line of its own: the print must leave it out, and the export of all
  // must include it although P is the one selected.
  addLine({.product = "S", .material = "Z", .warehouse = kMain, .quantity = 1.5});
  installShippedReports();
  QHash<QString, QString> vars;
  int lines = 0;
  // The sink takes the finished report in place of a printer. It writes to local variables by
  // reference, so it has to be reset before this test ends.
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    for (const char* v : {"spbh", "spmc", "ggxh", "comName"}) vars.insert(v, r.variable(QString::fromLatin1(v)));
    lines = r.lines().rows.size();
    return true;
  };
  TF_Cppl s;
  selectProduct(s, "P");
  s.print();
  documents::ui::resetPrintSink();
  EXPECT_EQ(vars.value("spbh"), "P");
  EXPECT_EQ(vars.value("spmc"), "P名");
  // One line is printed, although the table holds two: the print covers the bill of the selected
  // product.
  EXPECT_EQ(lines, 1);

  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("全部配料.xlsx");
  // Replaces the file dialog by a fixed answer. The previous chooser is kept and put back after
  // the export, because the setting is shared by all grids.
  auto old = DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return path; });
  ScriptedMessages msgs;
  // Answering no must end the export before a file is written, which is checked by the path not
  // existing yet.
  msgs.expectQuestion("您的操作将导出全部产品的配料，确认吗？", false);
  s.exportAll();
  EXPECT_FALSE(QFile::exists(path));
  msgs.expectQuestion("您的操作将导出全部产品的配料，确认吗？", true);
  s.exportAll();
  DataGrid::setSaveFileChooser(old);
  EXPECT_TRUE(msgs.allConsumed());
  const auto book = platform::excel::Workbook::open(path);
  const auto sheet = book->sheet(0);
  // One heading row and one row for each of the two bill lines.
  EXPECT_EQ(sheet->rowCount(), 3);
  // The heading starts with a space, and the comparison is exact.
  EXPECT_EQ(platform::excel::cellText(sheet->cell(0, 5)), " 单位");
  EXPECT_EQ(platform::excel::cellText(sheet->cell(1, 0)), "P");
  // Column 0 holds the product and column 2 the material; row 2 is the line Z of product S.
  EXPECT_EQ(platform::excel::cellText(sheet->cell(2, 2)), "Z");
}

TEST_P(BomUiTest, TheOrderPickersChangeQuantityAndWarehouseOnlyAndKeepAStoredWarehouse) {
  const qlonglong id = addLine({.product = "P", .material = "X", .quantity = 2, .note = "n", .position = "p"});
  // Bound to the main warehouse only: the stored material store stays chosen.
  books::exec(QStringLiteral("update jxc_ckxx set ck_asn='100007,' where ck_sn='100001'"));
  setSetting("cs_cgyh", "1");
  loginState().operatorSn = "100007";
  loginState().roleSn = "100002";
  TF_Cppl_Sele sele({.mode = LineDialogTarget::Mode::PickerModify, .lineId = id});
  // The operator may not choose this warehouse, yet it has to be among the entries. Otherwise
  // confirming a mere change of quantity would move the line to another warehouse.
  EXPECT_EQ(comboKey(sele.comCk, sele.comCk->currentIndex()), kStore);
  EXPECT_EQ(sele.tnote->text(), "n");
  sele.tsl->setValue(6);
  // The note box can be filled in this mode, but the change does not write it: the stored text is
  // still n afterwards.
  sele.tnote->setText("ignored");
  EXPECT_TRUE(sele.confirm());
  EXPECT_EQ(bill("P"), (QStringList{"X×6@100002"}));
  EXPECT_EQ(text("select pl_note from jxc_plxx where id=?", {id}), "n");
  // The kept dialog fills anew for the next line.
  sele.setTarget({.mode = LineDialogTarget::Mode::PickerModify, .lineId = id});
  sele.comCk->setCurrentIndex(sele.comCk->findText(text("select ck_name from jxc_ckxx where ck_sn='100001'")));
  // The 6 comes from the table, where the first confirmation stored it: setting the target again
  // reads the line anew, even when it is the same one.
  EXPECT_DOUBLE_EQ(sele.tsl->value(), 6);
  EXPECT_TRUE(sele.confirm());
  EXPECT_EQ(bill("P"), (QStringList{"X×6@100001"}));
}

TEST_P(BomUiTest, ANewLineNeedsAWarehouseTheOperatorMayUse) {
  setSetting("cs_cgyh", "1");
  loginState().operatorSn = "100099";  // bound to no warehouse
  loginState().roleSn = "100002";
  TF_Cppl_Sele sele({.mode = LineDialogTarget::Mode::EditorAdd, .product = "P", .material = "X"});
  // A new line has no stored warehouse to fall back on, unlike a change to an existing line. The
  // list stays empty, and confirming has to stop with a message instead of writing a line without
  // a warehouse.
  EXPECT_EQ(sele.comCk->count(), 0);
  ScriptedMessages msgs;
  msgs.expectInfo("请选择仓库！");
  EXPECT_FALSE(sele.confirm());
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(count("select count(*) from jxc_plxx where g_sn='P'"), 0);
}

TEST_P(BomUiTest, ImportAWorkbookIntoTheSelectedProduct) {
  addLine({.product = "P", .material = "X", .quantity = 2});
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("配料.xlsx");
  // The warehouse column of the workbook holds names, not codes, so the name of 100002 is read
  // from the table and the import has to translate it back.
  const QString store = text("select ck_name from jxc_ckxx where ck_sn='100002'");
  {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const char* heads[] = {"配料编号", "配料名称", "数量", "仓库", "备注", "位号"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, c, heads[c], nullptr);
    const char* codes[] = {"Z", "X", "Y"};
    // Data starts in the second row, below the headings. The rows are Z × 1, X × 2 and Y × 3, and
    // the name column stays empty because the code identifies the material.
    for (int r = 0; r < 3; ++r) {
      worksheet_write_string(sheet, r + 1, 0, codes[r], nullptr);
      worksheet_write_number(sheet, r + 1, 2, r + 1, nullptr);
      worksheet_write_string(sheet, r + 1, 3, store.toUtf8().constData(), nullptr);
    }
    // Closing writes the file and frees the workbook, so it has to happen before the dialog reads
    // the path.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  }
  TF_Cppl s;
  selectProduct(s, "P");
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* dialog = qobject_cast<TF_Cppl_Import*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    EXPECT_EQ(dialog->windowTitle(), "产品配料导入");
    {
      ScriptedMessages msgs;
      // Confirming before a workbook has been read is refused with a message, and the dialog stays
      // open for the steps that follow.
      msgs.expectInfo("模板中没有数据，不能进行导入操作！");
      QTest::keyClick(dialog, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_TRUE(dialog->readWorkbook(path));
    click(dialog, "btnNext");
    auto* grid = child<QTableWidget>(dialog, "cxGridView");
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "配料编号");
    // Grid row 1 is X, which the bill already has. The reason for a refusal is shown in the
    // preview, before anything is imported.
    EXPECT_EQ(grid->item(1, 5)->text(), "配料信息已存在");
    ScriptedMessages msgs;
    // A refused row does not stop the import: of three rows Z and Y go in and X is counted as
    // failed.
    msgs.expectInfo("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条");
    QTest::keyClick(dialog, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    return dialog->result();
  });
  s.importOne();
  // The imported lines follow the existing one in the order of the file, Z before Y, and not in
  // code order as a paste would add them.
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002", "Z×1@100002", "Y×3@100002"}));
  EXPECT_EQ(s.cxGrid2->rowCount(), 3);
}

TEST_P(BomUiTest, ImportManyProductsFromTheTopButtonAndModifyInTheEditorByF9) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("产品配料.xlsx");
  const QString store = text("select ck_name from jxc_ckxx where ck_sn='100002'");
  {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // All headings carry the same text, so the columns are recognised by position: product in 0,
    // material in 2, quantity in 4 and warehouse in 5.
    for (int c = 0; c < 8; ++c) worksheet_write_string(sheet, 0, c, "标题", nullptr);
    const char* rows[][2] = {{"P", "X"}, {"S", "X"}, {"X", "Z"}};  // X is no product
    for (int r = 0; r < 3; ++r) {
      worksheet_write_string(sheet, r + 1, 0, rows[r][0], nullptr);
      worksheet_write_string(sheet, r + 1, 2, rows[r][1], nullptr);
      worksheet_write_number(sheet, r + 1, 4, 2, nullptr);
      worksheet_write_string(sheet, r + 1, 5, store.toUtf8().constData(), nullptr);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  }
  TF_Cppl s;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* dialog = qobject_cast<TF_Cppl_Import2*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    EXPECT_TRUE(dialog->readWorkbook(path));
    click(dialog, "btnNext");
    auto* grid = child<QTableWidget>(dialog, "cxGridView");
    EXPECT_EQ(grid->columnCount(), 8);
    // Column 7 holds the reason. The third row names X as the product, and X is 原材料, which cannot
    // have a bill by this import.
    EXPECT_EQ(grid->item(2, 7)->text(), "产品不是成品或半成品");
    ScriptedMessages msgs;
    msgs.expectInfo("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条");
    QTest::keyClick(dialog, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    return dialog->result();
  });
  click(&s, "btn_Import");
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002"}));
  // S gets X × 2 as well: the duplicate check works within one product, so the same material may
  // appear in several bills of one file.
  EXPECT_EQ(bill("S"), (QStringList{"X×2@100002"}));
  EXPECT_EQ(text("select pl_flag from jxc_plxx where g_sn='S'"), "1");

  // The editor changes the line by F9; the editor's change writes no log line.
  selectProduct(s, "P");
  const int logs = count("select count(*) from jxc_log");
  // The same script object is used again: its first step was spent on the import dialog, and this
  // one waits for the editor.
  modal.then([&](QDialog* d) {
    auto* editor = qobject_cast<TF_Cppl_Add2*>(d);
    EXPECT_NE(editor, nullptr);
    if (!editor) return int(QDialog::Rejected);
    // F9 acts on the current row of the bill grid, so a row has to be set before the key is sent.
    editor->cxGrid3->setCurrentRow(0);
    ModalScript lineDialog;
    lineDialog.then([](QDialog* l) {
      auto* sele = qobject_cast<TF_Cppl_Sele*>(l);
      EXPECT_NE(sele, nullptr);
      if (!sele) return int(QDialog::Rejected);
      EXPECT_DOUBLE_EQ(sele->tsl->value(), 2);
      sele->tsl->setValue(7);
      QTest::keyClick(sele, Qt::Key_F5);
      return sele->result();
    });
    QTest::keyClick(editor, Qt::Key_F9);
    EXPECT_EQ(editor->cxGrid3->str(0, QStringLiteral("pl_sl")).toDouble(), 7);
    // Leaving the editor by Escape takes nothing back: the line dialog wrote the 7 when it was
    // confirmed, and the bill still shows it after the editor has closed.
    QTest::keyClick(editor, Qt::Key_Escape);
    return editor->result();
  });
  s.addMaterials();
  EXPECT_EQ(bill("P"), (QStringList{"X×7@100002"}));
  EXPECT_EQ(count("select count(*) from jxc_log"), logs);
}

VERINTO_ENGINES(BomUiTest);

}  // namespace bom_ui_tests
