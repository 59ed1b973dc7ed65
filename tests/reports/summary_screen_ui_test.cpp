// The purchase-sales-stock summary screen: modes, rights, the difference band, the filters
// that search at once, printing and the banded export.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "core/loginstate.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/classtree.h"
#include "documents/ui/datepresetmenu.h"
#include "platform/excel/workbook.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "purchasing/printrecorder.h"
#include "reports/ui/jxchz.h"
#include "reports/ui/reportsscreens.h"
#include "summarywalk.h"
#include "screenfixture.h"
#include "support/books.h"
#include "support/workbookfixtures.h"

namespace summary_screen_tests {

using namespace testing_support;
using platform::grid::DataGrid;

// Drives the stock summary screen over a small goods ledger written straight into the database and
// checks what the operator gets from it. SetUp seeds two goods over April and May, shown() opens
// the screen with its rows loaded, and rowOf() finds a goods again after a search. The cases then
// change modes, filters, rights and settings and compare the grid, the printed report and the
// exported files with figures worked from those rows. Settings and login rights are shared state
// which the screen picks up on opening, on activate() or on search(), so a case sets them before
// that call.
class SummaryScreen : public reportscreens::ReportScreenTest {
 protected:
  void SetUp() override {
    ReportScreenTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp leaves only that function, so it is tested here;
    // otherwise the seeding would run on books that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    // The two classes form a branch: 紧固件 has key 91 and names key 90, 五金, as its parent, and its
    // code 9101 begins with the parent's 91.
    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1),"
                 "('9101','紧固件',91,90,1)");
    addGoods("3001", "螺丝");
    addGoods("3002", "电线");
    // Only 3001 goes into the branch, so a class search shows in the row count: 1 row against 2.
    dm().execSql("update jxc_goods set gc_sn='9101' where g_sn='3001'");
    // 3001: 4 before May, 10 in and 3 sold (cost 15) in May; 3002: stock only in April; a
    // row of no set (bh) for 3001 in May, which only the difference shows.
    row("cj", "3001", "100001", "2023-04-02", 4, 20, 0, 4, 20);
    row("cj", "3001", "100002", "2023-05-03", 10, 50, 0, 10, 50);
    row("xs", "3001", "100002", "2023-05-04", 3, 36, 15, 7, 35);
    row("bh", "3001", "100001", "2023-05-05", -1, -5, 0, 3, 15);
    row("cj", "3002", "100001", "2023-04-10", 2, 8, 0, 2, 8);
  }
  // Stores the running stock and value exactly as given; nothing computes them. A new row must
  // therefore carry on from the last one of the same goods and warehouse, as the sale does: 10 - 3
  // = 7 pieces, 50 - 15 = 35. A cost of 0 is stored as zero, not as NULL.
  static void row(const char* flag, const char* goods, const char* wh, const char* date, double qty, double amount,
                  double cost, double stock, double value) {
    summarywalk::insertLedgerRow({.flag = flag, .goods = goods, .warehouse = wh, .date = date, .qty = qty,
                                  .amount = amount, .cost = cost, .stock = stock, .value = value});
  }
  std::unique_ptr<TF_Jxchz> shown() {
    auto s = showScreen<TF_Jxchz>();
    s->cxGrid1View->fetchAll();
    return s;
  }
  // Returns the first row of the goods, or -1 when the list lacks it. The index holds only until
  // the next search, so the cases ask again after each change.
  static int rowOf(TF_Jxchz& s, const QString& goods) {
    s.cxGrid1View->fetchAll();
    for (int r = 0; r < s.cxGrid1View->rowCount(); ++r)
      if (s.cxGrid1View->str(r, "g_sn") == goods) return r;
    return -1;
  }
};

TEST_P(SummaryScreen, OpensInTheCostModeAndSwitchesModesAtOnce) {
  auto s = shown();
  EXPECT_EQ(s->windowTitle(), "进销存汇总");
  EXPECT_EQ(s->tdate1->date(), QDate(2023, 5, 1));
  EXPECT_EQ(s->tdate2->date(), QDate(2023, 5, 20));
  EXPECT_EQ(s->comCk->currentText(), "所有仓库");
  EXPECT_TRUE(s->chkCbj->isChecked()) << "an operator who sees costs starts at cost";
  EXPECT_FALSE(s->chkBq->isChecked());
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("cesl")) << "cs_cs023 is off";
  int r = rowOf(*s, "3001");
  ASSERT_GE(r, 0);
  // Closing adds the last row of each warehouse: 7 + 3 = 10 pieces, 35 + 15 = 50. The difference
  // is opening plus in less out less closing: 4 + 10 - 3 - 10 = 1 piece and 20 + 50 - 15 - 50 = 5,
  // which is the bh row.
  expectColumnsNear([&](const char* f) { return s->cxGrid1View->num(r, f); },
                    {{"gl_kc", 4}, {"gl_kczje", 20}, {"rksl", 10}, {"rkzje", 50}, {"cksl", 3}, {"ckzje", 15},
                     {"glkc", 10}, {"glkczje", 50}, {"cesl", 1}, {"ceje", 5}});
  EXPECT_EQ(s->cxGrid1View->str(r, "gc_name"), "紧固件");
  EXPECT_EQ(s->cxGrid1View->footerText("g_sn"), "记录数：");
  EXPECT_EQ(s->cxGrid1View->footerText("g_name"), "2");

  // The default mode counts the sale at its value, at once.
  s->chkCbj->setChecked(false);
  r = rowOf(*s, "3001");
  EXPECT_NEAR(s->cxGrid1View->num(r, "ckzje"), 36, 1e-8);
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("cesl"));
  // This period only: 3002 has no row in May.
  s->chkBq->setChecked(true);
  EXPECT_EQ(rowOf(*s, "3002"), -1);
  EXPECT_GE(rowOf(*s, "3001"), 0);
}

TEST_P(SummaryScreen, TheDifferenceBandFollowsTheModeAndTheSetting) {
  setSetting("cs_cs023", 1);
  auto s = shown();
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("cesl"));
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("ceje"));
  s->chkCbj->setChecked(false);
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("cesl")) << "hidden in the default mode whatever the setting";
  s->chkCbj->setChecked(true);
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("cesl"));
  // Changing the setting does not touch the open screen; the search() that follows reads it and
  // takes the band away.
  setSetting("cs_cs023", 0);
  s->search();
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("cesl"));
}

TEST_P(SummaryScreen, RightsHideAmountsAndTheCostMode) {
  setSetting("cs_cs032", 1);
  loginState().canSeeCostPrice = false;
  auto s = shown();
  EXPECT_TRUE(s->chkCbj->isHidden());
  EXPECT_FALSE(s->chkCbj->isChecked());
  for (const char* f : {"gl_kczje", "rkzje", "glkczje"}) EXPECT_FALSE(s->cxGrid1View->isColumnVisible(f)) << f;
  // The issue amount stays: with the cost mode off it holds the sale value, which this operator
  // may see.
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("ckzje"));
  EXPECT_FALSE(s->btn_Prin->isEnabled());
  EXPECT_EQ(s->cxGrid1View->column("glkczje")->caption, "成本额");
  setSetting("cs_cs032", 0);
  loginState().canSeeCostPrice = true;
  loginState().canSeeSalePrice = false;
  // activate() makes the open screen read the rights and settings again. Now the sale right is the
  // missing one, so ckzje goes and the cost amounts come back, while printing stays off because it
  // needs both rights.
  s->activate();
  EXPECT_FALSE(s->cxGrid1View->isColumnVisible("ckzje"));
  EXPECT_TRUE(s->cxGrid1View->isColumnVisible("glkczje"));
  EXPECT_EQ(s->cxGrid1View->column("glkczje")->caption, "金额");
  EXPECT_FALSE(s->btn_Prin->isEnabled());
}

TEST_P(SummaryScreen, FiltersSearchAsTheOperatorUsesThem) {
  auto s = shown();
  // The class panel: a class takes its sub-classes.
  QTest::mouseClick(s->tsplb, Qt::LeftButton);
  EXPECT_FALSE(s->RzPanel_GClass->isHidden());
  // The tree is addressed by gc_key, not by the class code: 90 is 五金, and 3001 sits one level
  // below it.
  s->DBTreeView->setCurrentItem(s->DBTreeView->itemOfKey(90));
  s->btnOk2->click();
  EXPECT_EQ(s->tsplb->text(), "五金");
  s->cxGrid1View->fetchAll();
  ASSERT_EQ(s->cxGrid1View->rowCount(), 1);
  EXPECT_EQ(s->cxGrid1View->str(0, "g_sn"), "3001");
  // A warehouse, then a key typed with swallowed characters.
  s->comCk->setCurrentIndex(s->comCk->findText("配料仓库"));
  s->btnSearch1->click();
  int r = rowOf(*s, "3001");
  ASSERT_GE(r, 0);
  // This warehouse holds only the May rows of 3001: nothing before May, then 10 received and 3
  // sold leave 7. The 4 pieces of April lie in the other one.
  EXPECT_NEAR(s->cxGrid1View->num(r, "gl_kc"), 0, 1e-8);
  EXPECT_NEAR(s->cxGrid1View->num(r, "glkc"), 7, 1e-8);
  // The date menu sets both dates and searches: "最近一月" from 1 April shows April's receipts.
  s->PopupMenu_Date->choose(documents::DatePreset::LastMonth);
  EXPECT_EQ(s->tdate1->date(), QDate(2023, 4, 1));
  EXPECT_EQ(s->tdate2->date(), QDate(2023, 5, 20));
  s->comCk->setCurrentIndex(0);
  // The quote and the percent sign are dropped while typing, so only 3001 reaches the search.
  QTest::keyClicks(s->tkey, "'3001%");
  EXPECT_EQ(s->tkey->text(), "3001");
  QTest::keyClick(s.get(), Qt::Key_F2);
  r = rowOf(*s, "3001");
  ASSERT_GE(r, 0);
  // From 1 April over all warehouses both receipts count: 4 + 10 = 14.
  EXPECT_NEAR(s->cxGrid1View->num(r, "rksl"), 14, 1e-8);
  // The next showing starts afresh.
  s->hide();
  s->show();
  EXPECT_TRUE(s->tkey->text().isEmpty());
  EXPECT_TRUE(s->tsplb->text().isEmpty());
  EXPECT_EQ(s->tdate1->date(), QDate(2023, 5, 1));
  // Two rows mean the class choice has left the search as well as its box.
  EXPECT_EQ(s->cxGrid1View->rowCount(), 2);
}

TEST_P(SummaryScreen, PrintsTheListWithItsRangeAndWarehouse) {
  PrintRecorder printer;
  printer.install();
  QString templ, date1, date2, ckName;
  QStringList goods;
  // Replaces the sink after install(), so this case reads the report itself. The texts are copied
  // out during the call because the report is only lent by reference.
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    templ = r.templateFile();
    date1 = r.variable("date1");
    date2 = r.variable("date2");
    ckName = r.variable("ckName");
    // Finds the goods code by column name. A missing column gives -1, for which value() returns an
    // empty text, so the comparison below fails instead of reading out of range.
    const int col = r.lines().columns.indexOf("g_sn");
    for (const QStringList& row : r.lines().rows) goods << row.value(col);
    return true;
  };
  auto s = shown();
  s->btn_Prin->click();
  EXPECT_TRUE(templ.endsWith("jxctjhzb.vrt"));
  EXPECT_EQ(date1, "2023-05-01");
  EXPECT_EQ(date2, "2023-05-20");
  EXPECT_EQ(ckName, "所有仓库");
  EXPECT_EQ(goods, QStringList({"3001", "3002"}));
}

TEST_P(SummaryScreen, ExportsTheBandsAboveTheCaptions) {
  QTemporaryDir dir;
  QString path = dir.filePath("进销存汇总.xlsx");
  // The chooser captures path by reference, so giving path a new name later redirects the next
  // export. The previous chooser is kept to be put back at the end.
  auto old = DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return path; });
  setSetting("cs_cs023", 1);
  auto s = shown();
  ASSERT_TRUE(s->btn_Export->isEnabled());
  s->btn_Export->click();
  auto book = platform::excel::Workbook::open(path);
  auto sheet = book->sheet(0);
  // 商品信息 over six columns, then two columns per band; a new set costs by FIFO.
  const QStringList bands = {"商品信息", "", "", "", "", "", "上期结存", "", "本期入库", "", "本期出库", "",
                             "期末存量", "", "差额", ""};
  // Sixteen captions, one per column; a band's name stands over its first column only and the rest
  // of the band is blank.
  const QStringList captions = {"商品编号", "商品名称", "单位", "规格型号", "颜色", "类别名称", "数量", "金额",
                                "数量", "金额", "数量", "金额", "数量", "成本额", "数量", "金额"};
  QStringList gotBands, gotCaptions;
  for (int c = 0; c < captions.size(); ++c) {
    gotBands << platform::excel::cellText(sheet->cell(0, c));
    gotCaptions << platform::excel::cellText(sheet->cell(1, c));
  }
  EXPECT_EQ(gotBands, bands);
  EXPECT_EQ(gotCaptions, captions);
  EXPECT_EQ(platform::excel::cellText(sheet->cell(2, 0)), "3001");
  // Row 2 is the first goods, below bands and captions; column 13 is the closing amount, 35 + 15 =
  // 50.
  EXPECT_NEAR(sheet->cell(2, 13).toDouble(), 50, 1e-8);
  // The .csv names each column by its band and caption.
  path = dir.filePath("进销存汇总.csv");
  // The same button now writes text, chosen by the .csv ending. The file must open with the UTF-8
  // byte order mark, and its lines end in CR LF.
  s->btn_Export->click();
  const QByteArray csv = fixtures::readFile(path);
  EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF商品信息 商品编号,商品信息 商品名称,")) << csv.left(80).toStdString();
  EXPECT_TRUE(csv.contains(",期末存量 数量,期末存量 成本额,差额 数量,差额 金额\r\n"));
  DataGrid::setSaveFileChooser(old);
}

TEST_P(SummaryScreen, TheMenuOpensIt) {
  const auto screens = reports::reportsScreens();
  ASSERT_TRUE(screens.contains("TF_Jxchz"));
  // The factory gets no parent, so the unique_ptr has to own the dialog.
  std::unique_ptr<QDialog> d(screens.value("TF_Jxchz")(nullptr));
  auto* s = qobject_cast<TF_Jxchz*>(d.get());
  ASSERT_TRUE(s);
  s->show();
  EXPECT_EQ(rowOf(*s, "3002") >= 0, true);
  // Esc closes it.
  QTest::keyClick(s, Qt::Key_Escape);
  EXPECT_FALSE(s->isVisible());
}

VERINTO_ENGINES(SummaryScreen);

}  // namespace summary_screen_tests
