/*
 * Drives the reminders screen the way an operator would and compares its grids, counts, boxes and
 * messages with rows written straight into the tables. The fixture adds three goods and two
 * customers before a test opens the form, so a test that changes data or rights does so before
 * open() or makes the screen read again afterwards. The form also depends on the login state and
 * the loaded system settings, which live outside it. Message boxes, modal dialogs and the file
 * chooser are answered by the test, so nothing waits for a user.
 */
#include "support/testsupport.h"
// Today's reminders screen: the stock alarm with its filters, the receivables with the
// customer picker, the tab behind its right, printing and export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/reminders.h"
#include "shell/ui/mainform.h"
#include "shell/ui/sjtx.h"
#include "shellfixture.h"

using namespace admintest;
using platform::grid::DataGrid;
using testing_support::ScriptedMessages;

namespace {

class Sjtx : public AdminSetTest {
 protected:
  void SetUp() override {
    AdminSetTest::SetUp();
    struct G {
      const char* sn;
      const char* name;
      int min;
      double kc, inA, inB;
    };
    // The stock of a goods is the sum of its two warehouses: 000101 has 3 + 1 = 4 against a
    // minimum of 10, 000105 has 0 + 2 = 2 against 8, and 000102 has -1 + 0 = -1 with no minimum.
    // Keep the sums equal when changing the numbers, or the list for all warehouses and the list
    // for one contradict each other.
    for (const G& g : {G{"000101", "螺丝", 10, 4, 3, 1}, G{"000102", "垫片", 0, -1, -1, 0}, G{"000105", "螺栓", 8, 2, 0, 2}}) {
      dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_zdkc,g_kc,g_jy,dw_name) values (?,?,'',?,?,0,'个')",
                   {g.sn, QString::fromUtf8(g.name), g.min, g.kc});
      dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,'100001',?)", {g.sn, g.inA});
      dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,'100002',?)", {g.sn, g.inB});
    }
    for (const char* c : {"900001|甲|30", "900004|丁|20"}) {
      const QStringList f = QString::fromUtf8(c).split('|');
      dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values (?,?,0,'-1','1000')", {f[0], f[1]});
      dm().execSql("insert into jxc_ysyfk (k_ghskh,k_rq,k_ljje,u_sn,k_type,gl_djh) values (?,'2024-03-01',?,'100001','kh','SK1')",
                   {f[0], f[2].toDouble()});
    }
    dm().execSql("update jxc_company set c_name='华安贸易'");
    // Loaded after the company name is written, because the print test expects that name in the
    // report's comName.
    loadSystemSettings();
  }
  void TearDown() override {
    // The chooser is static and the lambdas given to it capture locals of a test by reference, so
    // it must not outlive the test. The form is destroyed while the base fixture still stands.
    DataGrid::setSaveFileChooser({});
    form_.reset();
    AdminSetTest::TearDown();
  }
  TF_Sjtx& open() {
    // The reference handed back holds until the next open() or TearDown() replaces the form.
    form_ = std::make_unique<TF_Sjtx>();
    form_->show();
    return *form_;
  }
  static QStringList column(DataGrid* grid, const QString& field) {
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r) values << grid->str(r, field);
    return values;
  }
  // Types each character as a key press carrying its text (CJK included).
  static void type(QWidget* box, const QString& text) {
    // The key code is 0, so a handler can go only by the text. sendEvent() delivers at once, and
    // the box is up to date when this returns. A character outside the basic plane would arrive as
    // two halves.
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &release);
    }
  }
  std::unique_ptr<TF_Sjtx> form_;
};

}  // namespace

TEST_F(Sjtx, OpensOnTheStockAlarmWithItsCounts) {
  TF_Sjtx& f = open();
  EXPECT_EQ(f.cxPage()->currentWidget(), f.cxTab3());
  // A goods without a minimum is listed while its stock is negative.
  EXPECT_EQ(column(f.stockGrid(), "g_sn"), QStringList({"000102", "000105", "000101"}));
  // Lowest stock first, which is neither the order of the numbers nor the order of insertion.
  EXPECT_EQ(column(f.stockGrid(), "kc"), QStringList({"-1", "2", "4"}));
  EXPECT_EQ(f.stockGrid()->footerText("g_sn"), "商品合计：");
  EXPECT_EQ(f.stockGrid()->footerText("g_name"), "3");
  EXPECT_EQ(f.stockCount()->text(), "3 条");
  // The receivables page has not been shown yet, so its count is still blank rather than "0 条".
  EXPECT_EQ(f.receivablesCount()->text(), "");
  EXPECT_EQ(f.comCk()->count(), 3);
  EXPECT_EQ(f.comCk()->currentText(), "所有仓库");
  EXPECT_TRUE(f.receivablesTabVisible());
  // The receivables tab says that a balance includes the customer's older debts.
  auto* note = f.findChild<QLabel*>(QStringLiteral("lNote1"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().contains(QStringLiteral("含期初欠款")));
}

TEST_F(Sjtx, NothingShortStillOpensWithZero) {
  // With minimum and stock both 0 a goods is neither short nor negative. Both stock tables are
  // cleared so that the total and the warehouses agree.
  dm().execSql("update jxc_goods set g_zdkc=0,g_kc=0");
  dm().execSql("update jxc_kcsp set kc_sl=0");
  TF_Sjtx& f = open();
  EXPECT_EQ(f.stockGrid()->rowCount(), 0);
  EXPECT_EQ(f.stockCount()->text(), "0 条");
  EXPECT_EQ(f.receivablesCount()->text(), "");
  // Printing or exporting the empty list says there is nothing to print or export.
  int chosen = 0;
  // Counts its calls: the refusal has to come before a file name is asked for, so the count stays
  // 0.
  DataGrid::setSaveFileChooser([&](QWidget*, const QString&) {
    ++chosen;
    return QString();
  });
  ScriptedMessages boxes;
  boxes.expectInfo(shell::reminders::nothingToPrintText()).expectInfo(shell::reminders::nothingToExportText());
  f.btn_Prin3Click();
  f.exportShownPage();
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(boxes.allConsumed());
}

TEST_F(Sjtx, WarehouseAndTextFilter) {
  TF_Sjtx& f = open();
  // Choosing the warehouse reads the list again without F2. The stock is now that of the one
  // warehouse, so 000105 shows 0 instead of 2 and 000101 shows 3 instead of 4.
  f.comCk()->setCurrentIndex(f.comCk()->findText("主仓库"));
  EXPECT_EQ(column(f.stockGrid(), "g_sn"), QStringList({"000102", "000105", "000101"}));
  EXPECT_EQ(column(f.stockGrid(), "kc"), QStringList({"-1", "0", "3"}));
  // A disabled goods is left out of a warehouse's list too.
  dm().execSql("update jxc_goods set g_jy=1 where g_sn='000105'");
  // The goods was changed behind the screen's back, so the list has to be searched again to
  // notice.
  QTest::keyClick(&f, Qt::Key_F2);
  EXPECT_EQ(column(f.stockGrid(), "g_sn"), QStringList({"000102", "000101"}));
  // Symbols are dropped as they are typed; F2 searches.
  type(f.tkey(), "螺'%丝");
  EXPECT_EQ(f.tkey()->text(), "螺丝");
  QTest::keyClick(&f, Qt::Key_F2);
  EXPECT_EQ(column(f.stockGrid(), "g_sn"), QStringList({"000101"}));
  // The count of the footer is the one of the activation.
  EXPECT_EQ(f.stockCount()->text(), "3 条");
}

TEST_F(Sjtx, ReceivablesWithThePicker) {
  TF_Sjtx& f = open();
  f.cxPage()->setCurrentWidget(f.cxTab1());
  EXPECT_EQ(column(f.receivablesGrid(), "kh_name"), QStringList({"甲", "丁"}));
  EXPECT_EQ(f.receivablesGrid()->footerText("kh_name"), "记录数：2");
  EXPECT_EQ(f.receivablesCount()->text(), "2 条");
  f.btnGhsSeleClick();
  EXPECT_FALSE(f.pickerPanel()->isHidden());
  // locate() also makes the row current, and F5 then takes that row as the pick.
  ASSERT_GE(f.customerGrid()->locate("kh_sn", "900004"), 0);
  QTest::keyClick(&f, Qt::Key_F5);
  EXPECT_TRUE(f.pickerPanel()->isHidden());
  EXPECT_EQ(f.tKhName()->text(), "丁");
  // The pick is kept in the login state and not just in the box, so it has to be cleared there as
  // well.
  EXPECT_EQ(loginState().currentCustomerSn, "900004");
  EXPECT_EQ(column(f.receivablesGrid(), "kh_name"), QStringList({"丁"}));
  // This count follows the search, 2 before the pick and 1 after it, unlike the count of the stock
  // page.
  EXPECT_EQ(f.receivablesCount()->text(), "1 条");
  // "全部客户" in the box lists everybody.
  f.tKhName()->setText("全部客户");
  QTest::keyClick(&f, Qt::Key_F2);
  EXPECT_EQ(f.receivablesGrid()->rowCount(), 2);
  // "查询全部客户" clears the pick.
  f.btnGhsSeleClick();
  QTest::mouseClick(f.chkKhAll(), Qt::LeftButton);
  EXPECT_TRUE(f.pickerPanel()->isHidden());
  EXPECT_EQ(loginState().currentCustomerSn, "");
  EXPECT_EQ(f.receivablesGrid()->rowCount(), 2);
  // Esc first hides the picker, then closes the screen.
  f.btnGhsSeleClick();
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_TRUE(f.pickerPanel()->isHidden());
  EXPECT_TRUE(f.isVisible());
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Sjtx, ARoleWithoutTheReceivablesRightSeesOnlyTheStockPage) {
  shelltest::addRole("100002", {{"wlzk", {1, 2}}});
  // The role is set before the form opens. Its rights name positions 1 and 2 of one module, which
  // do not include the receivables.
  loginState().roleSn = "100002";
  TF_Sjtx& f = open();
  EXPECT_FALSE(f.receivablesTabVisible());
  EXPECT_EQ(f.stockGrid()->rowCount(), 3);
}

TEST_F(Sjtx, ExportWritesTheShownPage) {
  TF_Sjtx& f = open();
  const QString file = root_->path() + "/库存报警.xlsx";
  int asked = 0;
  DataGrid::setSaveFileChooser([&](QWidget*, const QString&) {
    ++asked;
    return file;
  });
  f.exportShownPage();
  EXPECT_EQ(asked, 1);
  // QFileInfo gives size 0 for a missing file, so this proves both that the file exists and that
  // it has content.
  EXPECT_GT(QFileInfo(file).size(), 0);
  // A page without rows exports nothing, and says so.
  dm().execSql("delete from jxc_ysyfk");
  // The rows are deleted before the page is first shown, so the page comes up empty.
  f.cxPage()->setCurrentWidget(f.cxTab1());
  ScriptedMessages boxes;
  boxes.expectInfo(shell::reminders::nothingToExportText());
  f.exportShownPage();
  // Still 1 from the first export: the empty page was refused without asking for a file.
  EXPECT_EQ(asked, 1);
}

TEST_F(Sjtx, PrintsThroughTheLowStockTemplate) {
  TF_Sjtx& f = open();
  {
    // The report directory does not hold the template yet, so preparing fails with a message that
    // names it. The block ends the scripted messages before the successful run.
    platform::report::Report report;
    ScriptedMessages boxes;
    boxes.expectInfo("sjtxkc");
    EXPECT_FALSE(f.prepareStockReport(&report));
  }
  platform::paths::ensureDir(platform::paths::reportDir());
  ASSERT_TRUE(QFile::copy(testing_support::shippedReportDir() + "/sjtxkc.vrt",
                          platform::paths::reportDir() + "/sjtxkc.vrt"));
  platform::report::Report report;
  ASSERT_TRUE(f.prepareStockReport(&report));
  EXPECT_EQ(report.variable("ckName"), "所有仓库");
  EXPECT_EQ(report.variable("comName"), "华安贸易");
  EXPECT_EQ(report.lines().rowCount(), 3);
  // Row 2 is the last one, 000101, as the report keeps the ascending stock order of the grid.
  EXPECT_EQ(report.lines().value(2, "g_name"), "螺丝");
  EXPECT_GE(report.render().pageCount(), 1);
  shelltest::ModalScript modal;
  f.btn_Prin3Click();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].className, "dlgReportPreview");
  EXPECT_EQ(modal.shown()[0].title, "打印预览 - 库存报警表");
}

TEST_F(Sjtx, TheMainWindowOpensItAfterTheFirstLogin) {
  shelltest::ModalScript modal;
  TF_MainForm main;
  // The timer's slot is called directly, so the test does not have to wait for the timer to fire.
  main.Timer1Timer();
  EXPECT_TRUE(modal.shownClasses().contains("TF_Sjtx"));
  EXPECT_FALSE(modal.shown().back().placeholder);
}
