// The paged query frame on a screen of two pages over the goods: the pages built from their
// description (names, the search button's place, the Tab order), the search of the view shown with its first
// row's detail, the detail following the current row and cleared with the list, the views
// chosen by radio with the screen told, a date preset searching, and the columns shown by
// caption.
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include "documents/docfixture.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/pagedquery.h"
#include "platform/ui/grid/datagrid.h"

namespace pagedquery_ui_test {

using documents::ui::QueryPageView;
using documents::ui::QueryPageWidgets;
using platform::grid::DataGrid;
using namespace documents::ui::columns;

// The filter values as they stood when a search ran. Keeping a copy lets the tests check what was
// asked after the fields have changed.
struct GoodsQuery {
  QString key;
  QDate from, to;
};

// A minimal screen on the paged query frame. The constructor describes both pages, and the two
// overrides supply the opening dates and record the chosen views. The statements read only G1 and
// G2, so an unfiltered search gives two rows.
class GoodsQueryScreen : public documents::ui::PagedQueryScreen {
 public:
  GoodsQueryScreen() : PagedQueryScreen(nullptr, 2) {
    // Must exist before the first buildPage call, which places it on the page.
    key = new QLineEdit(this);
    // Reads the dates of whichever page is shown when the search runs, so one function serves both
    // pages.
    const auto query = [this] {
      return GoodsQuery{key->text(), queryPage(shownPage()).date1->date(), queryPage(shownPage()).date2->date()};
    };
    // Logs each query as its statement is built, so the length of the log is the number of
    // searches. The key is bound as a parameter, wrapped in percent signs, which makes it match
    // anywhere in the name.
    const auto goods = [](const GoodsQuery& q) {
      queried << q;
      return Statement{QStringLiteral("select g_sn,g_name,g_jj from jxc_goods "
                                      "where g_sn in ('G1','G2') and g_name like ? order by g_sn"),
                       {QString(QStringLiteral("%") + q.key + QStringLiteral("%"))}};
    };
    // The first view has a detail grid, loaded by the g_sn of the list's current row, and a title
    // made from that row. The second leaves the detail out, which is why its detail grid is null.
    const std::vector<QueryPageView<GoodsQuery>> first{
        {"rList", "清单", "gList", {counted(text("g_sn", "编号")), text("g_name", "名称"), hidden("g_jj")}, goods, "list",
         true, "gDetail", {text("g_sn", "编号"), number("g_jj", "进价", M)},
         [](const GoodsQuery&, const DataGrid* g) {
           return Statement{QStringLiteral("select g_sn,g_jj from jxc_goods where g_sn=?"), {g->currentStr("g_sn")}};
         },
         [](const DataGrid* g) { return QStringLiteral("商品：") + g->currentStr("g_name"); }},
        {"rPlain", "简表", "gPlain", {text("g_sn", "编号"), text("g_name", "名称")}, goods, "plain"},
    };
    buildPage(0, std::make_unique<QueryPageWidgets>(),
              {.number = "1", .from = "tdate1", .to = "tdate2", .searchOnFilterLine = true, .exportsEmpty = false},
              QStringLiteral("商品"), key, first, query);
    const auto lead = [this](QWidget* page, QHBoxLayout* line) {
      lead2 = new QLineEdit(page);
      lead2->setObjectName("tLead2");
      line->addWidget(lead2);
    };
    // Reuses only the plain view of the first page. The search button is not asked onto the filter
    // line, so it lands on the button bar, and a blank widget stands where the first page has its
    // key field.
    buildPage(1, std::make_unique<QueryPageWidgets>(),
              {.number = "2", .from = "tdate3", .to = "tdate4", .objectName = "cxTab2", .leadingFields = lead},
              QStringLiteral("其他"), new QWidget(this), std::vector<QueryPageView<GoodsQuery>>{first[1]}, query);
    // Runs after both pages are built, because it works on their widgets. Neither call may search
    // or report a view: the tests expect both logs to be empty on a fresh screen.
    for (int p = 0; p < 2; ++p) {
      resetDates(p);
      resetView(p, 0);
    }
  }

  using PagedQueryScreen::queryPage;
  using PagedQueryScreen::showColumns;

  QLineEdit* key = nullptr;
  QLineEdit* lead2 = nullptr;
  QList<int> chosen;
  // Static, so the statement function can reach it without capturing the screen. It therefore
  // outlives a screen and has to be cleared before each test.
  static inline QList<GoodsQuery> queried;

 protected:
  // Fixed dates keep the tests independent of the day they run.
  documents::DateRange openingRange() const override { return {QDate(2023, 5, 1), QDate(2023, 5, 6)}; }
  void viewChosen(int view) override { chosen << view; }
};

class PagedQueryTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    GoodsQueryScreen::queried.clear();
  }
};
VERINTO_ENGINES(PagedQueryTest);

TEST_P(PagedQueryTest, PagesAreBuiltFromTheirDescription) {
  GoodsQueryScreen s;
  ASSERT_EQ(s.RzPageControl1->count(), 2);
  EXPECT_EQ(s.RzPageControl1->tabText(1), "其他");
  const QueryPageWidgets& first = s.queryPage(0);
  EXPECT_EQ(first.date1->objectName(), "tdate1");
  EXPECT_EQ(first.date2->date(), QDate(2023, 5, 6));
  EXPECT_EQ(first.print->objectName(), "btnPrint1");
  EXPECT_EQ(first.exportButton->objectName(), "btnExport1");
  EXPECT_EQ(first.menuButton->objectName(), "btnMenu1");
  EXPECT_EQ(s.queryPage(1).page->objectName(), "cxTab2");
  ASSERT_EQ(first.radios.size(), 2);
  EXPECT_EQ(first.radios[1]->objectName(), "rPlain");
  EXPECT_EQ(first.radios[1]->text(), "简表");
  EXPECT_EQ(first.grids[0]->objectName(), "gList");
  EXPECT_EQ(first.details[0]->objectName(), "gDetail");
  // Details are indexed by view like the grids, with a null entry for a view that has none, so the
  // indexes stay in step.
  EXPECT_EQ(first.details[1], nullptr);
  // "查询(F2)" on the filter line of the first page, on the button bar of the second.
  const auto onBar = [](const QueryPageWidgets& w) {
    for (int i = 0; i < w.bar->count(); ++i)
      if (auto* b = qobject_cast<QPushButton*>(w.bar->itemAt(i)->widget()); b && b->text() == "查询(F2)") return true;
    return false;
  };
  EXPECT_FALSE(onBar(first));
  EXPECT_TRUE(onBar(s.queryPage(1)));
  // Tab goes the way the controls are shown: the bar, the dates and the menu, the page's own
  // fields, then the search button where it stands on the filter line.
  QStringList chain;
  // The focus chain is a ring, so the walk ends when it is back at the screen. Widgets not picked
  // out below are skipped.
  for (QWidget* w = s.nextInFocusChain(); w != &s; w = w->nextInFocusChain()) {
    // Buttons without an object name appear by their caption, which is how the search and exit
    // buttons get into the expected text.
    if (auto* b = qobject_cast<QPushButton*>(w)) chain << (b->objectName().isEmpty() ? b->text() : b->objectName());
    else if (qobject_cast<QDateEdit*>(w) || w->objectName().startsWith("btnMenu") || w == s.lead2)
      chain << w->objectName();
  }
  // Both pages are in one chain. The search button closes the first page's part, where it stands
  // on the filter line, and opens the second's, where it stands on the bar.
  EXPECT_EQ(chain.join('|'), "btnPrint1|btnExport1|退出|tdate1|tdate2|btnMenu1|查询(F2)|"
                             "查询(F2)|btnPrint2|btnExport2|退出|tdate3|tdate4|btnMenu2|tLead2");
  EXPECT_EQ(s.lead2->parentWidget(), s.queryPage(1).page);
}

TEST_P(PagedQueryTest, TheDetailFollowsTheCurrentRowAndIsClearedWithTheList) {
  GoodsQueryScreen s;
  s.search();
  DataGrid* list = s.viewGrid();
  ASSERT_EQ(list->rowCount(), 2);
  // The search itself makes the first row current, and that is what fills the detail without a
  // click.
  EXPECT_EQ(list->currentRow(), 0);
  DataGrid* detail = s.detailGrid();
  ASSERT_NE(detail, nullptr);
  QLabel* title = s.queryPage(0).detailTitles[0];
  ASSERT_EQ(detail->rowCount(), 1);
  EXPECT_EQ(detail->str(0, "g_sn"), "G1");
  EXPECT_EQ(title->text(), "商品：螺丝");
  ASSERT_EQ(GoodsQueryScreen::queried.size(), 1);
  EXPECT_EQ(GoodsQueryScreen::queried[0].from, QDate(2023, 5, 1)) << "the page's dates in the query";

  // Moving the current row reloads the detail and its title from the new row: G2 has a price of 4.
  list->setCurrentRow(1);
  EXPECT_EQ(detail->str(0, "g_sn"), "G2");
  EXPECT_NEAR(detail->num(0, "g_jj"), 4, 1e-8);
  EXPECT_EQ(title->text(), "商品：螺母");

  // An empty result leaves no current row to follow, so the detail and title must be emptied too,
  // or they would still describe G2.
  s.key->setText("无此商品");
  s.search();
  EXPECT_EQ(list->rowCount(), 0);
  EXPECT_EQ(detail->rowCount(), 0);
  EXPECT_TRUE(title->text().isEmpty());
}

TEST_P(PagedQueryTest, ARadioChoosesItsViewTellsTheScreenAndSearches) {
  GoodsQueryScreen s;
  const QueryPageWidgets& w = s.queryPage(0);
  // The click is the first search on this screen, so the log holds one entry afterwards.
  w.radios[1]->click();
  EXPECT_EQ(s.chosen, QList<int>{1});
  EXPECT_EQ(s.currentView(), 1);
  EXPECT_EQ(w.stack->currentIndex(), 1);
  EXPECT_EQ(s.viewGrid()->objectName(), "gPlain");
  EXPECT_EQ(s.detailGrid(), nullptr);
  EXPECT_EQ(s.viewGrid()->rowCount(), 2);
  EXPECT_EQ(GoodsQueryScreen::queried.size(), 1);

  // Choosing from code must also move the radio buttons. If the resulting toggle ran the choice
  // again, the log would hold three searches instead of two.
  s.chooseView(0);
  EXPECT_EQ(s.chosen, (QList<int>{1, 0}));
  EXPECT_TRUE(w.radios[0]->isChecked());
  EXPECT_FALSE(w.radios[1]->isChecked());
  EXPECT_EQ(GoodsQueryScreen::queried.size(), 2) << "one search a choice, the radio's own toggle quiet";
}

TEST_P(PagedQueryTest, ADatePresetSetsThePageDatesAndSearches) {
  GoodsQueryScreen s;
  s.queryPage(0).dates->choose(documents::DatePreset::Today);
  ASSERT_EQ(GoodsQueryScreen::queried.size(), 1);
  // The opening range starts on 1 May, so a start of 6 May shows that the preset replaced it. The
  // end date is the same either way.
  EXPECT_EQ(GoodsQueryScreen::queried[0].from, QDate(2023, 5, 6));
  EXPECT_EQ(GoodsQueryScreen::queried[0].to, QDate(2023, 5, 6));
  EXPECT_EQ(s.viewGrid()->rowCount(), 2);
}

TEST_P(PagedQueryTest, ColumnsAreShownByCaptionAndDesignedHiddenOnesStayHidden) {
  GoodsQueryScreen s;
  // The answer has three states: true shows, false hides, and an empty optional leaves the column
  // as it is. The code column gets the last and stays visible.
  s.showColumns([](const QString& caption) -> std::optional<bool> {
    if (caption == "名称") return false;
    if (caption == "进价") return false;
    return std::nullopt;
  });
  const QueryPageWidgets& w = s.queryPage(0);
  // One caption reaches every grid that has it: both views, the second page and, for the price,
  // the detail grid.
  EXPECT_FALSE(w.grids[0]->isColumnVisible("g_name"));
  EXPECT_FALSE(w.grids[1]->isColumnVisible("g_name"));
  EXPECT_FALSE(s.queryPage(1).grids[0]->isColumnVisible("g_name"));
  EXPECT_FALSE(w.details[0]->isColumnVisible("g_jj"));
  EXPECT_TRUE(w.grids[0]->isColumnVisible("g_sn"));
  // Even a yes for all captions does not reveal a column declared with hidden(): g_jj stays out of
  // the list, while the name column comes back.
  s.showColumns([](const QString&) -> std::optional<bool> { return true; });
  EXPECT_TRUE(w.grids[0]->isColumnVisible("g_name"));
  EXPECT_FALSE(w.grids[0]->isColumnVisible("g_jj")) << "designed hidden";
}

}  // namespace pagedquery_ui_test
