// The ledger-line report screens: a statement for a customer and for a department chosen in
// the party list, exported and printed; the row filter narrows the export but not the print;
// rights, the handler combo and the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/loginstate.h"
#include "platform/excel/workbook.h"
#include "platform/grid/numberformat.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include <QFontMetrics>
#include "purchasing/printrecorder.h"
#include "reports/ui/ledgerscreen.h"
#include "reports/ui/reportsscreens.h"
#include "ledgerbooks.h"
#include "screenfixture.h"

namespace ledger_screen_tests {

using namespace ledgerbooks;
using platform::grid::DataGrid;

struct PrintedList {
  QString templateFile;
  QString title;
  QString date1, date2;
  QStringList numbers;
  int calls = 0;
};

class LedgerScreen : public reportscreens::ReportScreenTest {
 protected:
  void SetUp() override {
    ReportScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addLedgerBooks();
    recorder_.install();
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      printed_.calls++;
      printed_.templateFile = r.templateFile();
      printed_.title = r.variable(QStringLiteral("title"));
      printed_.date1 = r.variable(QStringLiteral("date1"));
      printed_.date2 = r.variable(QStringLiteral("date2"));
      printed_.numbers.clear();
      const int col = r.lines().columns.indexOf(QStringLiteral("gl_djh"));
      for (const QStringList& row : r.lines().rows) printed_.numbers << row.value(col);
      return true;
    };
    previousChooser_ = DataGrid::setSaveFileChooser([this](QWidget*, const QString&) { return exportPath_; });
  }
  void TearDown() override {
    DataGrid::setSaveFileChooser(previousChooser_);
    ReportScreenTest::TearDown();
  }

  // The screen as the menu creates it, shown, over the whole of May.
  static std::unique_ptr<LedgerLineScreen> open(const char* className) {
    std::unique_ptr<QDialog> d(reports::reportsScreens().value(QString::fromLatin1(className))(nullptr));
    auto* s = qobject_cast<LedgerLineScreen*>(d.get());
    EXPECT_TRUE(s) << className;
    d.release();
    std::unique_ptr<LedgerLineScreen> screen(s);
    screen->show();
    screen->tdate2->setDate(QDate(2023, 5, 31));
    screen->btnSearch2->click();
    screen->shownGrid()->fetchAll();
    return screen;
  }
  static QStringList numbers(const DataGrid* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->str(r, QStringLiteral("gl_djh"));
    return out;
  }
  // Types text as a key press carrying it (the test keyboard knows only ASCII keys).
  static void type(QWidget* w, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  // Chooses the party whose name the typed text finds first, as the operator does.
  static void chooseParty(LedgerLineScreen& s, const QString& typed) {
    s.tGhsName->clear();
    type(s.tGhsName, typed);
    EXPECT_TRUE(s.RzPanel_Ghs->isVisibleTo(&s));
    s.cxGridGhsView->setCurrentRow(0);
    s.btnGhsOk->click();
    EXPECT_FALSE(s.RzPanel_Ghs->isVisibleTo(&s));
    s.shownGrid()->fetchAll();
  }
  // The document numbers of the exported workbook, top to bottom.
  QStringList exported(LedgerLineScreen& s) {
    exportPath_ = dir_.filePath(QStringLiteral("list%1.xlsx").arg(++exports_));
    EXPECT_TRUE(s.exportList());
    auto sheet = platform::excel::Workbook::open(exportPath_)->sheet(0);
    QStringList out;
    const QRegularExpression number(QStringLiteral("^[A-Z]{2}\\d{11}$"));
    for (int r = 0; r < sheet->rowCount(); ++r) {
      const QString first = sheet->cell(r, 0).toString();
      if (number.match(first).hasMatch()) out << first;
    }
    return out;
  }
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }
  static QAction* filterEntry(LedgerLineScreen& s, const char* caption) {
    for (QAction* a : s.PopupMenu_Filter->actions())
      if (a->text() == QString::fromUtf8(caption)) return a;
    ADD_FAILURE() << caption;
    return nullptr;
  }

  PrintRecorder recorder_;
  PrintedList printed_;
  QTemporaryDir dir_;
  QString exportPath_;
  int exports_ = 0;
  DataGrid::SaveFileChooser previousChooser_;
};

TEST_P(LedgerScreen, AStatementForACustomerAndForADepartmentIsExportedAndPrinted) {
  auto s = open("TF_Fhdzd");
  EXPECT_EQ(s->windowTitle(), "发货对帐单");
  EXPECT_EQ(s->objectName(), "TF_Fhdzd");
  EXPECT_EQ(s->comCk->currentText(), "所有仓库");
  DataGrid* grid = s->shownGrid();
  EXPECT_EQ(grid->rowCount(), 8);

  // The built-in customer: its sales and returns, not the built-in department's issues.
  chooseParty(*s, QStringLiteral("普通客户"));
  EXPECT_EQ(s->partyKey(), "100001");
  EXPECT_EQ(s->tGhsName->text(), "普通客户");
  const QStringList customer = {"XS23050200001", "XS23050200001", "XT23050500001"};
  EXPECT_EQ(sorted(numbers(grid)), customer);
  EXPECT_EQ(grid->footerText("gl_djh"), "记录数：");
  EXPECT_EQ(grid->footerText("gl_kdrq"), "3");
  EXPECT_NEAR(grid->summaryValue("gl_sl"), 8, 1e-8);
  EXPECT_NEAR(grid->summaryValue("gl_zje"), 50 - 2 - 10, 1e-8);
  EXPECT_EQ(sorted(exported(*s)), customer);
  s->btn_Prin->click();
  EXPECT_EQ(printed_.calls, 1);
  EXPECT_TRUE(printed_.templateFile.endsWith("fhdzd.vrt")) << printed_.templateFile.toStdString();
  EXPECT_EQ(printed_.title, "发货对帐单");
  EXPECT_EQ(printed_.date1, "2023-05-01");
  EXPECT_EQ(printed_.date2, "2023-05-31");
  EXPECT_EQ(sorted(printed_.numbers), customer);

  // The built-in department of the same code: its issue and return only.
  chooseParty(*s, QStringLiteral("默认部门"));
  EXPECT_EQ(s->partyKey(), "d100001");
  const QStringList department = {"LT23050700001", "LY23050600001"};
  EXPECT_EQ(sorted(numbers(grid)), department);
  EXPECT_NEAR(grid->summaryValue("gl_sl"), 2, 1e-8);
  EXPECT_EQ(sorted(exported(*s)), department);
  s->btn_Prin->click();
  EXPECT_EQ(sorted(printed_.numbers), department);

  // Typing without choosing keeps the party; an emptied field drops it at the next search.
  type(s->tGhsName, QStringLiteral("华东"));
  s->btnSearch2->click();
  grid->fetchAll();
  EXPECT_EQ(sorted(numbers(grid)), department);
  s->tGhsName->clear();
  s->btnSearch2->click();
  grid->fetchAll();
  EXPECT_EQ(grid->rowCount(), 8);
}

TEST_P(LedgerScreen, TheRowFilterNarrowsTheExportButNotThePrint) {
  auto s = open("TF_Fhdzd");
  DataGrid* grid = s->shownGrid();
  filterEntry(*s, "顾客退货单(&X)")->trigger();
  EXPECT_EQ(numbers(grid), QStringList{"XT23050500001"});
  EXPECT_EQ(exported(*s), QStringList{"XT23050500001"});
  s->btn_Prin->click();
  EXPECT_EQ(printed_.numbers.size(), 8);
  // The next search clears the filter.
  s->btnSearch2->click();
  grid->fetchAll();
  EXPECT_EQ(grid->rowCount(), 8);

  // The delivery cost list holds no returns: its return entries leave it empty, and its
  // print previews even an empty list.
  auto cost = open("TF_Fhcb");
  filterEntry(*cost, "顾客退货单(&X)")->trigger();
  EXPECT_EQ(cost->shownGrid()->rowCount(), 0);
  filterEntry(*cost, "所有单据(&V)")->trigger();
  EXPECT_EQ(cost->shownGrid()->rowCount(), 6);
  QTest::keyClicks(cost->tkey, "zzz");
  QTest::keyClick(cost.get(), Qt::Key_F2);
  cost->shownGrid()->fetchAll();
  EXPECT_EQ(cost->shownGrid()->rowCount(), 0);
  const int before = printed_.calls;
  cost->btn_Prin->click();
  EXPECT_EQ(printed_.calls, before + 1);
  EXPECT_TRUE(printed_.numbers.isEmpty());
  EXPECT_TRUE(printed_.templateFile.endsWith("fhcbdjb.vrt"));
  EXPECT_EQ(printed_.title, "发货成本统计");
}

TEST_P(LedgerScreen, TheSummaryViewSearchesAtOnceAndPrintsItsOwnList) {
  auto s = open("TF_Xsmltj");
  ASSERT_EQ(s->viewButtons.size(), 2);
  EXPECT_TRUE(s->viewButtons[0]->isChecked());
  s->viewButtons[1]->click();
  EXPECT_EQ(s->currentView(), 1);
  EXPECT_TRUE(s->grids[1]->isVisibleTo(s.get()));
  EXPECT_FALSE(s->grids[0]->isVisibleTo(s.get()));
  s->grids[1]->fetchAll();
  EXPECT_EQ(s->grids[1]->rowCount(), 4);
  EXPECT_EQ(s->grids[1]->footerText("kh_name"), "记录数：4");
  s->btn_Prin->click();
  EXPECT_TRUE(printed_.templateFile.endsWith("xsmlhzb.vrt"));
  EXPECT_TRUE(printed_.title.isEmpty());
  // The row filter belongs to the line view: in the summary it does nothing.
  filterEntry(*s, "顾客退货单(&Z)")->trigger();
  EXPECT_EQ(s->grids[1]->rowCount(), 4);
  // "复制单据号" copies the line view's current number.
  s->viewButtons[0]->click();
  s->grids[0]->fetchAll();
  s->grids[0]->setCurrentRow(1);
  s->PopupMenu_Copy->actions().first()->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), s->grids[0]->str(1, "gl_djh"));
  EXPECT_EQ(s->PopupMenu_Copy->actions().first()->text(), "复制单据号(&Z)");
}

TEST_P(LedgerScreen, RightsHideTheAmountsAndThePrint) {
  loginState().canSeeCostPrice = false;
  auto cost = open("TF_Fhcb");
  DataGrid* lines = cost->grids[0];
  EXPECT_FALSE(lines->isColumnVisible("gl_cbj"));
  EXPECT_FALSE(lines->isColumnVisible("zje"));
  EXPECT_TRUE(lines->isColumnVisible("gl_dj"));
  EXPECT_TRUE(cost->grids[1]->isColumnVisible("zje")) << "the summary's cost is always shown";
  EXPECT_FALSE(cost->btn_Prin->isEnabled());
  EXPECT_FALSE(lines->isColumnVisible("color_name")) << "cs_cs026 is off";
  auto inbound = open("TF_Rktj");
  EXPECT_FALSE(inbound->shownGrid()->isColumnVisible("gl_zje"));
  EXPECT_TRUE(inbound->shownGrid()->isColumnVisible("color_name")) << "always on the inbound list";
  EXPECT_FALSE(inbound->btn_Prin->isEnabled());
  loginState().canSeeCostPrice = true;
  loginState().canSeeSalePrice = false;
  inbound->activate();
  EXPECT_TRUE(inbound->shownGrid()->isColumnVisible("gl_zje"));
  EXPECT_TRUE(inbound->btn_Prin->isEnabled()) << "the inbound list needs the cost right only";
}

// 销售毛利统计表 without the cost right: neither view shows him a cost, a profit or a margin
// (the margin beside the sales gives the cost away), on screen or in the export; with both
// rights each shows.
TEST_P(LedgerScreen, TheGrossProfitViewsHideCostProfitAndMarginWithoutTheCostRight) {
  const QStringList costly[] = {{"glcbj", "xslr", "lrl"}, {"glzcb", "zlr", "lrl"}};
  const QStringList costlyCaptions = {"成本额", "毛利", "毛利率", "销售成本"};
  for (const bool cost : {false, true}) {
    SCOPED_TRACE(cost ? "with the cost right" : "without the cost right");
    loginState().canSeeCostPrice = cost;
    loginState().canSeeSalePrice = true;
    auto s = open("TF_Xsmltj");
    for (int view = 0; view < 2; ++view) {
      s->viewButtons[view]->click();
      DataGrid* grid = s->grids[view];
      for (const QString& field : costly[view]) EXPECT_EQ(grid->isColumnVisible(field), cost) << view << " " << field.toStdString();
      EXPECT_TRUE(grid->isColumnVisible(view == 0 ? "gl_zje" : "zje"));
      QTemporaryDir dir;
      const QString file = dir.filePath("export.csv");
      ASSERT_TRUE(grid->exportToFile(file));
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString header = QString::fromUtf8(f.readLine());
      for (const QString& caption : costlyCaptions) {
        if (!cost) {
          EXPECT_FALSE(header.contains(caption)) << header.toStdString();
        }
      }
      if (cost) {
        EXPECT_TRUE(header.contains("毛利")) << header.toStdString();
      }
    }
  }
}

TEST_P(LedgerScreen, TheOutboundHandlerComboEndsWithEveryHandlerAndMatchesExactly) {
  auto s = open("TF_Cktj");
  ASSERT_NE(s->comUser, nullptr);
  EXPECT_EQ(s->comUser->currentText(), "所有经办人");
  EXPECT_EQ(s->comUser->currentIndex(), s->comUser->count() - 1);
  EXPECT_EQ(s->shownGrid()->rowCount(), 6) << "the sales row without handler is listed";
  s->comUser->setCurrentIndex(s->comUser->findText("张三"));
  s->btnSearch2->click();
  s->shownGrid()->fetchAll();
  EXPECT_EQ(sorted(numbers(s->shownGrid())), (QStringList{"LY23050600001", "XS23050300001"}));
  // Screens without a handler, class or warehouse filter have none.
  auto back = open("TF_Cktktj");
  EXPECT_EQ(back->comUser, nullptr);
  EXPECT_TRUE(back->comCk->isHidden());
  EXPECT_TRUE(back->tsplb->isHidden());
}

TEST_P(LedgerScreen, EveryReportOpensFromTheMenuAndEscCloses) {
  for (const reports::LedgerReport& r : reports::ledgerReports()) {
    SCOPED_TRACE(r.className);
    auto s = open(r.className);
    EXPECT_EQ(s->windowTitle(), QString::fromUtf8(r.caption));
    QTest::keyClick(s.get(), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
  }
}

VERINTO_ENGINES(LedgerScreen);

}  // namespace ledger_screen_tests

namespace ledger_screen_tests {

// The margin rate is a percentage: a plain number with two decimals, no currency sign.
TEST_P(LedgerScreen, TheMarginRateShowsAsAPercentage) {
  auto s = open("TF_Xsmltj");
  const QRegularExpression percent(QStringLiteral("^-?\\d+\\.\\d{2}$"));
  for (int v = 0; v < 2; ++v) {
    s->viewButtons[v]->click();
    DataGrid* g = s->grids[v];
    g->fetchAll();
    ASSERT_GT(g->rowCount(), 0);
    const int col = g->model()->columnIndex(QStringLiteral("lrl"));
    ASSERT_GE(col, 0);
    for (int r = 0; r < g->rowCount(); ++r) {
      const QString shown = g->model()->displayText(r, col);
      EXPECT_TRUE(percent.match(shown).hasMatch()) << v << ": " << shown.toStdString();
    }
    EXPECT_EQ(platform::grid::formatFloat(g->model()->displayPattern(col), 40.42), QStringLiteral("40.42"));
  }
}

// A four-digit negative amount (a return) shows whole in the returns statistics and the
// receipts statement: every number column is wider than its text.
TEST_P(LedgerScreen, AFourDigitNegativeAmountFitsItsColumn) {
  for (const char* name : {"TF_Rkthtj", "TF_Shdzd"}) {
    SCOPED_TRACE(name);
    auto s = open(name);
    DataGrid* g = s->grids[0];
    const QFontMetrics fm(g->view()->font());
    int checked = 0;
    for (int c = 0; c < g->model()->columns().size(); ++c) {
      const platform::grid::GridColumn& col = g->model()->columns().at(c);
      if (!platform::grid::isNumericKind(col.kind)) continue;
      const QString text = platform::grid::formatFloat(g->model()->displayPattern(c), -1010.55);
      EXPECT_GT(g->columnWidth(col.field), fm.horizontalAdvance(text) + 6)
          << col.field.toStdString() << " " << text.toStdString();
      ++checked;
    }
    EXPECT_GE(checked, 3);
  }
}

}  // namespace ledger_screen_tests
