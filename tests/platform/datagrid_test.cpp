/*
 * Checks the data grid as a display: summaries, number formats, filter, sort, header clicks,
 * widths, saved layouts and loading in chunks. The fixture fills a grid with four ledger rows that
 * mix ordinary values with empty, negative and null ones. Tests change the grid through its own
 * methods or through simulated mouse and key events, then read back cell texts, footer texts and
 * signals. Row numbers refer to the rows as shown, so they shift with the filter and the sort,
 * while model columns keep the order of ledgerColumns.
 */
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/grid/numberformat.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "printers.h"

using namespace platform::grid;

namespace {

// The order must match the values in ledgerRows, since a value belongs to the field at the same
// position.
const QStringList kLedgerFields = {"gl_djh", "gl_kdrq", "kh_name", "gl_sl", "gl_dj", "gl_je", "gl_bz", "g_jy"};

// The gaps are deliberate: a null quantity and amount for the sums, an empty text next to a null
// remark, and a check flag given once as a number and once as the text "True".
QList<QVariantList> ledgerRows() {
  return {
      {"XS23050110001", "2023-05-01", "张三商行", 10.0, 12.5, 125.0, "", 0},
      {"XS23050110002", "2023-05-01", "李四", 2.5, 1000.0, 2500.0, "急", 1},
      {"XS23050210001", "2023-05-02", "王五", -1.25, 3.333, -4.16625, QVariant(), 0},
      {"XS23050210002", "2023-05-02", "阿里", QVariant(), 7.0, QVariant(), "备注", "True"},
  };
}

// The order fixes the numeric indexes used below: 2 is kh_name, 4 gl_dj, 5 gl_je and 7 g_jy.
QList<GridColumn> ledgerColumns() {
  GridColumn djh("gl_djh", "单据号", 120);
  djh.summary = SummaryKind::Count;
  djh.summaryFormat = "记录数：0";
  GridColumn sl("gl_sl", "数量", 70, ColumnKind::Quantity);
  sl.summary = SummaryKind::Sum;
  GridColumn je("gl_je", "金额", 90, ColumnKind::Money);
  je.summary = SummaryKind::Sum;
  return {djh, GridColumn("gl_kdrq", "日期", 80), GridColumn("kh_name", "客户名称", 100), sl,
          GridColumn("gl_dj", "单价", 80, ColumnKind::Money), je, GridColumn("gl_bz", "备注", 80),
          GridColumn("g_jy", "禁用", 40, ColumnKind::Check)};
}

class DataGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(900, 300);
    grid.setColumns(ledgerColumns());
    grid.setRows(kLedgerFields, ledgerRows());
  }
  DataGrid grid;
};

// Reads one field down the shown rows as plain text, without display formats, so an order can be
// compared in one go.
QStringList column(DataGrid& g, const QString& field) {
  QStringList out;
  for (int r = 0; r < g.rowCount(); ++r) out << g.str(r, field);
  return out;
}

}  // namespace

TEST_F(DataGridTest, FooterSumsAndCountsOverShownRows) {
  EXPECT_EQ(grid.footerText("gl_djh"), "记录数：4");
  // 10 + 2.5 - 1.25 = 11.25.
  EXPECT_DOUBLE_EQ(grid.summaryValue("gl_sl"), 11.25);  // the empty quantity is left out
  EXPECT_EQ(grid.footerText("gl_sl"), "11.25");
  // 125 + 2500 - 4.16625 = 2620.83375, which is rounded for display and not before adding.
  EXPECT_EQ(grid.footerText("gl_je"), "2,620.83");  // money sums with the total decimals, no symbol
  EXPECT_EQ(grid.footerText("kh_name"), "");
  EXPECT_TRUE(grid.isFooterVisible());

  GridFilter f;
  f.add("gl_kdrq", GridFilter::Op::Equal, "2023-05-02");
  // Leaves the two rows of 2 May, and the footers must follow without being asked to recalculate.
  grid.setFilter(f);
  EXPECT_EQ(grid.footerText("gl_djh"), "记录数：2");
  EXPECT_EQ(grid.footerText("gl_sl"), "-1.25");
  EXPECT_EQ(grid.footerText("gl_je"), "-4.17");

  grid.setSummary("gl_dj", SummaryKind::Max);
  EXPECT_EQ(grid.footerText("gl_dj"), "7.00");
  // The shown prices are 3.333 and 7, so the average is 5.1665, and the three decimals of the
  // pattern make it 5.167. The text before the digits is taken over as it stands.
  grid.setSummary("gl_dj", SummaryKind::Average, "平均：0.000");
  EXPECT_EQ(grid.footerText("gl_dj"), "平均：5.167");
  // A text of the screen's own takes the place of the summary.
  grid.setFooterText("gl_djh", "商品合计:");
  EXPECT_EQ(grid.footerText("gl_djh"), "商品合计:");
  // An empty text does not blank the footer but hands it back to the summary.
  grid.setFooterText("gl_djh", "");
  EXPECT_EQ(grid.footerText("gl_djh"), "记录数：2");
}

TEST_F(DataGridTest, FooterStyleIsRedTahomaEightPoint) {
  QWidget* footer = grid.footerWidget();
  EXPECT_EQ(footer->font().family(), "Tahoma");
  EXPECT_EQ(footer->font().pointSize(), 8);
  grid.show();
  QImage image = footer->grab().toImage();
  bool red = false;
  // Stops at the first pixel that is clearly red. The limits leave room for the blended edges of
  // drawn letters, so no exact colour is required.
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = 0; x < image.width() && !red; ++x) {
      const QColor c = image.pixelColor(x, y);
      red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(red) << "the footer draws its sums in red";
}

TEST_F(DataGridTest, CellsFormattedByConfiguredDecimals) {
  EXPECT_EQ(grid.displayText(0, "gl_dj"), "￥12.50");
  EXPECT_EQ(grid.displayText(2, "gl_sl"), "-1.25");
  EXPECT_EQ(grid.displayText(3, "gl_sl"), "");  // empty stays empty
  EXPECT_EQ(grid.displayText(0, "kh_name"), "张三商行");
  // The provider is shared by all grids and not held by this one. The previous one is kept here
  // and put back below, or later tests would run with these decimals.
  auto old = setNumberFormatProvider([] {
    NumberFormats f;
    f.moneyDecimals = 3;
    f.qtyDecimals = 0;
    f.totalDecimals = 1;
    return f;
  });
  // The grid is told to read the formats again after the provider has changed.
  grid.refreshFormats();
  EXPECT_EQ(grid.displayText(1, "gl_dj"), "￥1,000.000");
  EXPECT_EQ(grid.displayText(2, "gl_dj"), "￥3.333");
  EXPECT_EQ(grid.displayText(1, "gl_sl"), "3");  // 2.5 with no decimals, half away from zero
  // Three settings act separately: the money total uses totalDecimals (1), the cell above
  // moneyDecimals (3), and the quantity footer below qtyDecimals (0), so 11.25 becomes 11.
  EXPECT_EQ(grid.footerText("gl_je"), "2,620.8");
  EXPECT_EQ(grid.footerText("gl_sl"), "11");
  // A pattern of the screen's own wins over the kind's.
  grid.setColumnFormat("gl_dj", "0.0000");
  // The pattern has no currency sign, so the sign of the money kind disappears as well.
  EXPECT_EQ(grid.displayText(2, "gl_dj"), "3.3330");
  setNumberFormatProvider(old);
  grid.refreshFormats();
  EXPECT_EQ(grid.displayText(1, "gl_sl"), "2.50");
  // Check boxes show the flag, not the text.
  const QModelIndex flag = grid.model()->index(3, 7);
  EXPECT_EQ(grid.model()->data(flag, Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_EQ(grid.model()->data(grid.model()->index(0, 7), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  EXPECT_EQ(grid.model()->data(flag, Qt::DisplayRole).toString(), "");
}

TEST_F(DataGridTest, FilterSortAndSelection) {
  grid.setMultiSelect(true);
  grid.sortBy("kh_name");
  // Chinese names in pinyin order: a li li wang zhang.
  EXPECT_EQ(column(grid, "kh_name"), QStringList({"阿里", "李四", "王五", "张三商行"}));
  grid.sortBy("gl_sl", Qt::DescendingOrder);
  EXPECT_EQ(column(grid, "gl_sl"), QStringList({"10", "2.5", "-1.25", ""}));  // empty last when descending
  EXPECT_EQ(grid.sortField(), "gl_sl");

  // The returned number is the row in the current order: the quantity 2.5 comes second when
  // descending. The row found also becomes the current one.
  EXPECT_EQ(grid.locate("gl_djh", "XS23050110002"), 1);
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_EQ(grid.currentStr("kh_name"), "李四");
  // A failed search returns -1 and leaves the current row where it was.
  EXPECT_EQ(grid.locate("gl_djh", "nosuch"), -1);
  EXPECT_EQ(grid.currentRow(), 1);

  // With Or a row needs to meet one condition: 李四 matches by name and 阿里 by the remark 备注. With
  // And nothing would be left.
  GridFilter f(GridFilter::Join::Or);
  f.add("kh_name", GridFilter::Op::Contains, "李").add("gl_bz", GridFilter::Op::Equal, "备注");
  grid.setFilter(f);
  // The sort stays; the current record stays current.
  EXPECT_EQ(column(grid, "kh_name"), QStringList({"李四", "阿里"}));
  // The current record is followed by its content, not by its row number, which has changed from 1
  // to 0.
  EXPECT_EQ(grid.currentStr("gl_djh"), "XS23050110002");
  grid.selectRows({0, 1});
  EXPECT_EQ(grid.selectedRows(), QList<int>({0, 1}));
  EXPECT_EQ(grid.recordCount(), 2);

  grid.clearFilter();
  grid.clearSort();
  // Without a sort the rows return to the order in which they were loaded.
  EXPECT_EQ(column(grid, "gl_djh").first(), "XS23050110001");
  EXPECT_EQ(grid.rowCount(), 4);
  // Fields not shown as columns are readable too.
  EXPECT_EQ(grid.value(0, "gl_bz"), QVariant(QString("")));
}

TEST_F(DataGridTest, HeaderClickSortsOrAsksTheScreen) {
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  // Clicks far enough apart not to make a double click.
  const int apart = QApplication::doubleClickInterval() + 20;
  QHeaderView* header = grid.view()->horizontalHeader();
  // Section 2 is the customer name. The 10 pixels move the click inside the section, away from its
  // left edge, where a drag would resize a column.
  const int x = header->sectionViewportPosition(2) + 10;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  EXPECT_EQ(column(grid, "kh_name").first(), "阿里");
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5), apart);
  EXPECT_EQ(column(grid, "kh_name").first(), "张三商行");
  EXPECT_EQ(grid.sortOrder(), Qt::DescendingOrder);

  grid.clearSort();
  // From here on a click just reports the wanted order, for screens that sort by querying again.
  grid.setExternalSort(true);
  QSignalSpy spy(&grid, &DataGrid::sortRequested);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5), apart);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "kh_name");
  // Ascending again, because clearSort made the grid forget the earlier descending click.
  EXPECT_EQ(spy.at(0).at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
  EXPECT_EQ(column(grid, "kh_name").first(), "张三商行");  // the rows wait for the screen
}

TEST_F(DataGridTest, DoubleClickAndEnterActivateTheRow) {
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QSignalSpy spy(&grid, &DataGrid::rowActivated);
  const QRect cell = grid.view()->visualRect(grid.model()->index(2, 0));
  QTest::mousePress(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
  // Checks for at least one signal and then looks at the last, so the test does not depend on how
  // many a double click sends.
  ASSERT_GE(spy.count(), 1);
  EXPECT_EQ(spy.last().at(0).toInt(), 2);
  grid.setCurrentRow(1);
  QTest::keyClick(grid.view(), Qt::Key_Return);
  EXPECT_EQ(spy.last().at(0).toInt(), 1);
}

TEST_F(DataGridTest, ColumnsShownHiddenAndBanded) {
  grid.setColumnVisible("gl_bz", false);
  EXPECT_FALSE(grid.isColumnVisible("gl_bz"));
  grid.setColumnCaption("gl_dj", "售价");
  EXPECT_EQ(grid.model()->headerData(4, Qt::Horizontal).toString(), "售价");
  // Measured before the bands are switched on, as the unit for the comparison below.
  const int plain = grid.view()->horizontalHeader()->sizeHint().height();
  grid.setBanded(true);
  grid.setColumnBand("gl_sl", "本期");
  grid.setColumnBand("gl_dj", "本期");
  // One line for the band and one for the captions make twice the plain height.
  EXPECT_EQ(grid.view()->horizontalHeader()->sizeHint().height(), 2 * plain);
  grid.show();
  EXPECT_FALSE(grid.grab().isNull());
  EXPECT_EQ(grid.column("gl_sl")->band, "本期");
  // An unknown field gives a null pointer, so callers have to check it before use.
  EXPECT_EQ(grid.column("nosuch"), nullptr);
}

TEST_F(DataGridTest, AutoWidthSharesTheWidthByDesignedProportion) {
  grid.show();
  grid.setColumnAutoWidth(true);
  int total = 0;
  for (const GridColumn& c : grid.columns()) total += grid.columnWidth(c.field);
  EXPECT_EQ(total, grid.view()->viewport()->width());
  // The designed widths are 120 and 40, a ratio of 3. The tolerance allows for widths rounded to
  // whole pixels.
  EXPECT_NEAR(double(grid.columnWidth("gl_djh")) / grid.columnWidth("g_jy"), 3.0, 0.2);
  EXPECT_EQ(grid.view()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(DataGridTest, LayoutRoundTripThroughItsFile) {
  QHeaderView* header = grid.view()->horizontalHeader();
  // moveSection counts by visible position and resizeSection by logical column, hence the
  // conversion here and the plain 5 for gl_je below.
  header->moveSection(header->visualIndex(2), 0);  // 客户名称 first
  header->resizeSection(5, 150);
  grid.setColumnVisible("gl_bz", false);
  grid.sortBy("gl_je", Qt::DescendingOrder);
  const GridLayout before = grid.currentLayout();

  QTemporaryDir dir;
  const QString file = dir.filePath("Layout/kccx.ini");
  // Creates the folder first, so the test does not rely on save to do it.
  QDir().mkpath(dir.filePath("Layout"));
  ASSERT_TRUE(before.save(file));
  const auto loaded = GridLayout::load(file);
  ASSERT_TRUE(loaded.has_value());

  // The layout goes to a second grid with the same columns in their designed state, so whatever
  // matches afterwards came from the file.
  DataGrid other;
  other.setColumns(ledgerColumns());
  other.setRows(kLedgerFields, ledgerRows());
  other.applyLayout(*loaded);
  const GridLayout after = other.currentLayout();
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(after.columns.size(), before.columns.size());
  for (int i = 0; i < before.columns.size(); ++i) {
    EXPECT_EQ(after.columns[i].field, before.columns[i].field);
    EXPECT_EQ(after.columns[i].position, before.columns[i].position) << before.columns[i].field.toStdString();
    EXPECT_EQ(after.columns[i].width, before.columns[i].width) << before.columns[i].field.toStdString();
    EXPECT_EQ(after.columns[i].visible, before.columns[i].visible);
    EXPECT_EQ(after.columns[i].sortOrder, before.columns[i].sortOrder);
  }
  EXPECT_EQ(other.view()->horizontalHeader()->logicalIndex(0), 2);
  // The largest amount comes first, so applying the layout sorted the rows and did not merely note
  // the sort order.
  EXPECT_EQ(column(other, "gl_je").first(), "2500");

  // A layout from an older column set: unknown fields are ignored, new columns follow.
  GridLayout partial;
  // The unknown field claims position 1. It must leave no gap there, so the first column missing
  // from the layout, logical 0, moves up to that place.
  partial.columns << ColumnLayout{"gl_je", 0, 60, true, 0} << ColumnLayout{"gone", 1, 50, true, 0};
  DataGrid third;
  third.setColumns(ledgerColumns());
  third.applyLayout(partial);
  EXPECT_EQ(third.view()->horizontalHeader()->logicalIndex(0), 5);
  EXPECT_EQ(third.columnWidth("gl_je"), 60);
  EXPECT_EQ(third.view()->horizontalHeader()->logicalIndex(1), 0);

  // A missing file gives an empty optional, which the caller can tell apart from a layout without
  // columns.
  EXPECT_FALSE(GridLayout::load(dir.filePath("Layout/none.ini")).has_value());
}

TEST(DataGridLoading, LargeSourcesShowAtOnceAndFinishInTheBackground) {
  QList<QVariantList> rows;
  for (int i = 0; i < 20000; ++i) rows << QVariantList{i, QString("第%1行").arg(i), 0.5};
  DataGrid grid;
  GridColumn n("n", "序号", 60, ColumnKind::Number);
  n.summary = SummaryKind::Count;
  GridColumn q("q", "数量", 60, ColumnKind::Quantity);
  q.summary = SummaryKind::Sum;
  grid.setColumns({n, GridColumn("t", "文字"), q});
  QSignalSpy finished(&grid, &DataGrid::loadFinished);
  grid.setSource(std::make_unique<VectorRowSource>(QStringList{"n", "t", "q"}, rows));
  // setSource returns after the first chunk, so the screen has rows to show while the rest is
  // still to come.
  EXPECT_EQ(grid.rowCount(), GridModel::kFirstChunk);
  EXPECT_TRUE(grid.isLoading());
  EXPECT_EQ(grid.currentRow(), 0);
  // The rest arrives while the program waits for events.
  for (int i = 0; i < 500 && grid.isLoading(); ++i) QTest::qWait(5);
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.rowCount(), 20000);
  EXPECT_EQ(finished.count(), 1);
  // 20000 rows of 0.5 each; a footer left at the first chunk would show less.
  EXPECT_EQ(grid.footerText("q"), "10000.00");
  EXPECT_EQ(grid.str(19999, "t"), "第19999行");

  // Asking for all rows does not wait for idle time.
  grid.setSource(std::make_unique<VectorRowSource>(QStringList{"n", "t", "q"}, rows));
  // No events are processed between setSource and this call, so asking for the footer must itself
  // bring in the remaining rows.
  EXPECT_EQ(grid.footerText("n"), "20000");
  EXPECT_EQ(grid.recordCount(), 20000);
  EXPECT_FALSE(grid.isLoading());
}

TEST(DataGridLoading, ColumnsWithoutFieldShowEmptyAndUnknownFieldsReadEmpty) {
  DataGrid grid;
  grid.setColumns({GridColumn("a", "A"), GridColumn("missing", "缺")});
  grid.setRows({"A"}, {{1}, {2}});  // field names match without regard to letter case
  EXPECT_EQ(grid.displayText(1, "a"), "2");
  EXPECT_EQ(grid.displayText(1, "missing"), "");
  // An unknown field gives an invalid QVariant and not an error, so a misspelt name goes unnoticed
  // unless the caller checks.
  EXPECT_FALSE(grid.value(0, "nosuch").isValid());
  grid.clear();
  EXPECT_EQ(grid.rowCount(), 0);
  // An empty grid has no current row, which is reported as -1.
  EXPECT_EQ(grid.currentRow(), -1);
}
