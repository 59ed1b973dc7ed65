// The sales return's line editor and goods picker offscreen, on their own: the editor checks
// only the quantity, ties the line to a sale line under FIFO (its price, its cost per unit of
// the line), takes the moving-average cost at OK, edits pending lines; the picker lists by
// cs_xt, stages many goods at once, copies into the return or a pending one; the hooks open
// both for a return.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "core/loginstate.h"
#include "documents/lineeditor.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_sele.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "returnlinesfixture.h"

using documents::ui::LineEditMode;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::setSetting;
using testing_support::text;

namespace {

class ReturnLinesUi : public ReturnLinesTest {
 protected:
  void SetUp() override {
    ReturnLinesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loginState().canSeeSalePrice = true;
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    ReturnLinesTest::TearDown();
  }
  docs::DocTarget entry() const {
    return {&salesReturn(), returnDraft_->number(), QStringLiteral("100001"), QStringLiteral("100001")};
  }
  documents::ui::LineEditRequest request(LineEditMode mode, qlonglong id = 0) {
    documents::ui::LineEditRequest r;
    r.target = entry();
    r.mode = mode;
    r.goodsCode = QStringLiteral("G1");
    r.lineId = id;
    r.draft = mode == LineEditMode::NewGoods ? returnDraft_.get() : nullptr;
    return r;
  }
  static void type(QDialog* d, const char* field, const QString& text) {
    auto* e = child<QLineEdit>(d, field);
    e->clear();
    QTest::keyClicks(e, text);
  }
  static void clickSaleRow(QDialog* d, int row) {
    auto* grid = child<QTableWidget>(d, "cxGridXjxcView");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
  }
  // A line of the return being entered, with a stored cost.
  qlonglong entryLine(double qty, double cost) {
    qlonglong id = 0;
    returnDraft_->store([&](const QString& n) {
      dm().execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_zsl,th_dj,th_taxdj,th_tax,th_dzl,"
                                  "th_je,th_zje,th_taxje,th_cbj,th_zcb,dw_name,g_zhxs,th_lsj,gl_djh2,idck,th_bz) values "
                                  "(?,'G1',?,?,?,20,20,0,1,?,?,0,?,?,'个',1,30,'',0,'')"),
                   {n, kMe, qty, qty, 20 * qty, 20 * qty, cost, cost * qty});
      id = testing_support::count(QStringLiteral("select max(id) from jxc_xsthsp"));
    });
    return id;
  }
};
VERINTO_ENGINES(ReturnLinesUi);

TEST_P(ReturnLinesUi, EditorChecksOnlyTheQuantity) {
  receive(QStringLiteral("G1"), 2, 5);
  TF_Xsth_Sele editor(request(LineEditMode::StageAdd));
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("商品信息(销售退货)"));
  EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("20"));
  EXPECT_EQ(child<QLineEdit>(&editor, "tlsj")->text(), QStringLiteral("30"));
  {
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("数量不能为0或负数，重新输入！"));
    type(&editor, "tsl", QStringLiteral("0"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  // Far more than the stock or anything sold, and a discount of 0: stored without a word.
  {
    ScriptedMessages none;
    type(&editor, "tsl", QStringLiteral("1000"));
    type(&editor, "tdzl", QStringLiteral("0"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(none.shown().empty());
  }
  EXPECT_NEAR(num(QStringLiteral("select ts_sl from jxc_tempspxf2")), 1000, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_zje from jxc_tempspxf2")), 0, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_lsj from jxc_tempspxf2")), 30, 1e-8);
}

TEST_P(ReturnLinesUi, FifoSaleLineInAUnitOfTwelveStoresTwelveTimesItsCost) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  setSetting(QStringLiteral("cs_fzdw"), 1);
  dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                              "g_sj5) values ('G1','箱',12,'BOX1',300,222,0,0,0,0,0)"));
  receiveOn(QStringLiteral("G1"), 100, 2, QStringLiteral("2023-05-01"));
  // The sale holds a box of 12 to take back.
  const QString sale = sell({{QStringLiteral("G1"), 12, 2.5}}, QStringLiteral("2023-05-02"));
  {
    TF_Xsth_Sele editor(request(LineEditMode::StageAdd));
    // The newest sale line is taken at once: its price per base unit, its number and what is left.
    const auto* pages = editor.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("库存批次选择"));
    EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(child<QLineEdit>(&editor, "pcdjh")->text(), sale);
    EXPECT_EQ(child<QLineEdit>(&editor, "tsysl")->text(), QStringLiteral("12"));
    // The box, then the sale line again: the price stays the one per base unit.
    child<QComboBox>(&editor, "comDw")->setCurrentIndex(1);
    EXPECT_NE(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("2.5"));
    clickSaleRow(&editor, 0);
    EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("2.5"));
    QTest::keyClick(&editor, Qt::Key_F5);
    ASSERT_EQ(editor.result(), QDialog::Accepted);
  }
  const auto staged = books::select(
      QStringLiteral("select ts_dj,ts_zhdj,ts_zsl,ts_cbj,ts_zcb,gl_djh2,idck,dw_name from jxc_tempspxf2"));
  ASSERT_EQ(staged.size(), 1);
  EXPECT_DOUBLE_EQ(staged.num(0, 0), 2.5);
  EXPECT_DOUBLE_EQ(staged.num(0, 1), 12);
  EXPECT_DOUBLE_EQ(staged.num(0, 2), 12);
  EXPECT_DOUBLE_EQ(staged.num(0, 3), 24);
  EXPECT_DOUBLE_EQ(staged.num(0, 4), 24);
  EXPECT_EQ(staged.str(0, 5), sale);
  EXPECT_EQ(staged.integer(0, 6), saleLink(sale));
  EXPECT_EQ(staged.str(0, 7), QStringLiteral("箱"));

  // Copied into the return and opened again: OK without a touch keeps its cost.
  ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
  const qlonglong line = count(QStringLiteral("select max(id) from jxc_xsthsp"));
  {
    TF_Xsth_Sele editor(request(LineEditMode::Modify, line));
    EXPECT_EQ(editor.saleNumber(), sale);
    EXPECT_NEAR(editor.heldCost(), 2, 1e-8);
    QTest::keyClick(&editor, Qt::Key_F5);
    ASSERT_EQ(editor.result(), QDialog::Accepted);
  }
  EXPECT_NEAR(num(QStringLiteral("select th_cbj from jxc_xsthsp where id=?"), {line}), 24, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select th_zcb from jxc_xsthsp where id=?"), {line}), 24, 1e-8);
  EXPECT_EQ(text(QStringLiteral("select gl_djh2 from jxc_xsthsp where id=?"), {line}), sale);
  EXPECT_EQ(num(QStringLiteral("select idck from jxc_xsthsp where id=?"), {line}), saleLink(sale));
}

// A line tied to a sale line takes back no more than the line still holds: 6 of a line of 4
// keeps the editor open with the line's rest named; 4 pass.
TEST_P(ReturnLinesUi, FifoSaleLineBoundsTheQuantity) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 10, 2, QStringLiteral("2023-05-01"));
  const QString sale = sell({{QStringLiteral("G1"), 4, 2.5}}, QStringLiteral("2023-05-02"));
  const QString unit = text(QStringLiteral("select dw_name from jxc_goods where g_sn='G1'"));
  TF_Xsth_Sele editor(request(LineEditMode::StageAdd));
  ASSERT_EQ(editor.saleNumber(), sale);
  {
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("退货商品【螺丝】超过销售单【") + sale + QStringLiteral("】该商品行的可退数量，该行还可退 4") +
                        unit + QStringLiteral("，不能退货！"));
    type(&editor, "tsl", QStringLiteral("6"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  type(&editor, "tsl", QStringLiteral("4"));
  QTest::keyClick(&editor, Qt::Key_F5);
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(num(QStringLiteral("select ts_sl from jxc_tempspxf2")), 4, 1e-8);
  // A saved pending return of 3 of that line leaves 1: the editor shows what it will take.
  testing_support::DocLine back{QStringLiteral("G1"), 3, 2.5};
  back.layerDoc = sale;
  back.link = qlonglong(num(QStringLiteral("select idck from jxc_lsxssp where gl_djh=?"), {sale}));
  testing_support::storeSalesReturn({}, {back});
  TF_Xsth_Sele again(request(LineEditMode::StageAdd));
  ASSERT_EQ(again.saleNumber(), sale);
  EXPECT_EQ(child<QLineEdit>(&again, "tsysl")->text(), QStringLiteral("1"));
}

// A line that names no sale comes back at the goods' cost at the return's date, never at 0.
TEST_P(ReturnLinesUi, FifoWithoutASaleKeepsTheCustomerPriceNoTieAndTheDatesCost) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 10, 6, QStringLiteral("2023-05-01"));
  TF_Xsth_Sele editor(request(LineEditMode::StageAdd));
  EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("20"));
  EXPECT_TRUE(child<QLineEdit>(&editor, "pcdjh")->text().isEmpty());
  EXPECT_EQ(child<QTableWidget>(&editor, "cxGridXjxcView")->rowCount(), 0);
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(num(QStringLiteral("select idck from jxc_tempspxf2")), 0);
  EXPECT_NEAR(num(QStringLiteral("select ts_cbj from jxc_tempspxf2")), 6, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_zcb from jxc_tempspxf2")), 6, 1e-8);
}

TEST_P(ReturnLinesUi, MovingAverageCostIsTakenAtOk) {
  receiveOn(QStringLiteral("G1"), 10, 6, QStringLiteral("2023-05-01"));
  const qlonglong line = entryLine(2, 3);
  TF_Xsth_Sele editor(request(LineEditMode::Modify, line));
  EXPECT_FALSE(child<QLineEdit>(&editor, "pcdjh")->isVisibleTo(&editor));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(num(QStringLiteral("select th_cbj from jxc_xsthsp where id=?"), {line}), 6, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select th_zcb from jxc_xsthsp where id=?"), {line}), 12, 1e-8);
}

TEST_P(ReturnLinesUi, PendingLineIsRewrittenAndKeepsItsOperator) {
  const QString pending = pendingReturn(QStringLiteral("G1"), 1, 20);
  dm().execSql(QStringLiteral("update jxc_xsthsp set a_name='别人' where gl_djh=?"), {pending});
  const qlonglong line = count(QStringLiteral("select max(id) from jxc_xsthsp where gl_djh=?"), {pending});
  documents::ui::LineEditRequest r = request(LineEditMode::PendingLine, line);
  r.target = {&salesReturn(), pending, QStringLiteral("100001"), QStringLiteral("100001"), docs::DocTarget::Page::Pending};
  TF_Xsth_Sele editor(r);
  type(&editor, "tsl", QStringLiteral("3"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(num(QStringLiteral("select th_sl from jxc_xsthsp where id=?"), {line}), 3, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select th_zje from jxc_xsthsp where id=?"), {line}), 60, 1e-8);
  EXPECT_EQ(text(QStringLiteral("select a_name from jxc_xsthsp where id=?"), {line}), QStringLiteral("别人"));
}

TEST_P(ReturnLinesUi, PickerListsBySettingAndStagesEverySelectedGoods) {
  receive(QStringLiteral("G1"), 10, 5);
  sell({{QStringLiteral("G1"), 2, 20}}, QStringLiteral("2023-05-02"));
  documents::ui::GoodsPickRequest req(entry(), returnDraft_.get());
  setSetting(QStringLiteral("cs_xt"), 1);
  {
    TF_Xsth_Add picker(req);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("增加商品(销售退货)"));
    EXPECT_EQ(picker.activeList()->model()->rowCount(), 1);
  }
  setSetting(QStringLiteral("cs_xt"), 0);
  {
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < 500; ++i)
      testing_support::addGoods(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("退货品"), 1, 1);
    tx.commit();
  }
  TF_Xsth_Add picker(req);
  // On SQLite the list shows its first rows at once and reads the rest in the background.
  if (dm().ADOConn.isSqlite()) {
    EXPECT_LT(picker.activeGrid()->rowCount(), 502);
  }
  ASSERT_EQ(picker.activeGrid()->recordCount(), 502);
  picker.activeList()->selectAll();
  picker.pickSelected();
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=? and ts_sl=1"), {kMe}), 502);
  QTest::keyClick(&picker, Qt::Key_F5);
  EXPECT_TRUE(picker.copied());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=? and a_name=?"),
                  {returnDraft_->number(), kMe}),
            502);
  EXPECT_NEAR(num(QStringLiteral("select th_dj from jxc_xsthsp where gl_djh=? and g_sn='G1'"), {returnDraft_->number()}),
              20, 1e-8);
}

TEST_P(ReturnLinesUi, HooksOpenTheReturnDialogsForAReturn) {
  documents::ui::resetDialogHooks();
  sales::installLineDialogs();
  const QString pending = pendingReturn(QStringLiteral("G2"), 1, 8);
  ModalScript modal;
  // One goods picked on a pending return goes through the return line editor, whose line
  // the confirmation copies into the pending return.
  modal
      .then([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Xsth_Add"));
        auto* picker = qobject_cast<documents::ui::GoodsPickerDialog*>(d);
        if (!picker) return int(QDialog::Rejected);
        picker->activeList()->setCurrentIndex(picker->activeList()->model()->index(0, 0));
        picker->pickSelected();
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
      })
      .then([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Xsth_Sele"));
        type(d, "tsl", QStringLiteral("2"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
      });
  const docs::DocTarget target{&salesReturn(), pending, QStringLiteral("100001"), QStringLiteral("100001"),
                               docs::DocTarget::Page::Pending};
  EXPECT_TRUE(documents::ui::dialogHooks().pickGoods(nullptr, {target}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {pending}), 2);
  EXPECT_NEAR(num(QStringLiteral("select sum(th_sl) from jxc_xsthsp where gl_djh=?"), {pending}), 3, 1e-8);
  // A return being entered is reached only through its draft.
  EXPECT_FALSE(documents::ui::dialogHooks().pickGoods(nullptr, {entry()}));
}

}  // namespace
