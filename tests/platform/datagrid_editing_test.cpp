/*
 * Checks typing into the grid's cells, from opening the editor to the cellEdited signal. The
 * fixture shows two rows with an editable price and quantity, and typeInto plays one complete
 * edit. The signal carries the row's key, the field and the typed text, and the tests compare
 * these. An edit is finished in the event loop, so events have to be processed before a signal is
 * counted.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridparts.h"

using namespace platform::grid;

namespace {

// A document's line grid: the quantity and price are typed into the grid, the rest is not.
class GridEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(600, 200);
    grid.setColumns({GridColumn("g_sn", "商品编号"), GridColumn("jh_dj", "单价", 70, ColumnKind::Money),
                     GridColumn("jh_sl", "数量", 70, ColumnKind::Quantity)});
    // The id is a field without a column; its values 41 and 42 come back as the row key in
    // cellEdited.
    grid.setRows({"id", "g_sn", "jh_dj", "jh_sl"}, {{41, "G1", 2.5, 3.0}, {42, "G2", 1.0, 1.0}});
    grid.setEditableFields({"jh_dj", "jh_sl"});
    grid.show();
  }
  // Opens the cell's editor, types into it and leaves the cell with Enter.
  QString typeInto(int row, const QString& field, const QString& keys) {
    // Columns are looked up by field, because the position in the row data is shifted by the id.
    const QModelIndex index = grid.model()->index(row, grid.model()->columnIndex(field));
    grid.view()->setCurrentIndex(index);
    grid.view()->edit(index);
    auto* editor = grid.view()->findChild<QLineEdit*>("cellEditor");
    // The helper returns a text, so it cannot use ASSERT; this marker makes the caller's
    // comparison fail.
    if (!editor) return "<no editor>";
    editor->clear();
    QTest::keyClicks(editor, keys);
    // Read before Enter, since the editor may be gone afterwards.
    const QString shown = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits once the key is handled
    // Deferred deletions are sent explicitly, or findChild could return the old editor at the next
    // edit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
  }
  DataGrid grid;
};

// A number typed into a cell and a function key at once (F5 saves): the cell takes the number
// before the key goes on, and the key reaches the grid's owner.
TEST_F(GridEditingTest, AFunctionKeyTakesTheTypedNumberFirst) {
  struct Case {
    Qt::Key key;
    const char* keys;
  } cases[] = {{Qt::Key_F5, "7"}, {Qt::Key_F2, "8.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    QSignalSpy edited(&grid, &DataGrid::cellEdited);
    const QModelIndex index = grid.model()->index(0, grid.model()->columnIndex("jh_sl"));
    grid.view()->setCurrentIndex(index);
    grid.view()->edit(index);
    auto* editor = grid.view()->findChild<QLineEdit*>("cellEditor");
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, c.keys);
    int reachedOwner = 0;
    // Counts the key on its way to the view and returns false, so the event goes on as if nobody
    // watched.
    struct KeySpy : QObject {
      int* seen;
      Qt::Key key;
      KeySpy(int* s, Qt::Key k) : seen(s), key(k) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key) ++*seen;
        return false;
      }
    } spy(&reachedOwner, c.key);
    grid.view()->installEventFilter(&spy);
    QTest::keyClick(editor, c.key);
    grid.view()->removeEventFilter(&spy);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(2).toString(), QString::fromLatin1(c.keys));
    EXPECT_EQ(reachedOwner, 1);
  }
}

TEST_F(GridEditingTest, OnlyTheChosenColumnsAreEditable) {
  EXPECT_EQ(grid.editableFields(), (QStringList{"jh_dj", "jh_sl"}));
  // Asks the model again at each call, so the change made further down is seen.
  auto flags = [&](const char* field) { return grid.model()->flags(grid.model()->index(0, grid.model()->columnIndex(field))); };
  EXPECT_FALSE(flags("g_sn") & Qt::ItemIsEditable);
  EXPECT_TRUE(flags("jh_sl") & Qt::ItemIsEditable);
  grid.setEditableFields({});
  EXPECT_FALSE(flags("jh_sl") & Qt::ItemIsEditable);
}

TEST_F(GridEditingTest, CellsTakeNumbersOnlyAndLeavingThemEmitsTheEdit) {
  QSignalSpy spy(&grid, &DataGrid::cellEdited);
  struct Case {
    const char* typed;
    // Characters that cannot continue a number are dropped one by one while typing: the second
    // point of "1.2.3" is refused, which leaves 1.23. "x" leaves an empty text, and that counts as
    // an edit too. Every case differs from the one before it, so none is passed over as unchanged.
    const char* shown;
  } cases[] = {{"12a.5", "12.5"}, {"-3", "-3"}, {"1.2.3", "1.23"}, {"x", ""}, {"7,5", "75"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    spy.clear();
    EXPECT_EQ(typeInto(1, "jh_sl", c.typed), QString(c.shown));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 42);  // the row's key
    EXPECT_EQ(spy.at(0).at(1).toString(), "jh_sl");
    EXPECT_EQ(spy.at(0).at(2).toString(), QString(c.shown));
  }
  // The grid shows the typed number until the screen re-reads its rows; no row was added.
  typeInto(0, "jh_dj", "4.75");
  EXPECT_DOUBLE_EQ(grid.num(0, "jh_dj"), 4.75);
  EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(GridEditingTest, AnUnchangedCellEmitsNothing) {
  QSignalSpy spy(&grid, &DataGrid::cellEdited);
  const QModelIndex index = grid.model()->index(0, grid.model()->columnIndex("jh_sl"));
  grid.view()->edit(index);
  auto* editor = grid.view()->findChild<QLineEdit*>("cellEditor");
  ASSERT_NE(editor, nullptr);
  // The editor opens with the plain number, 3 for the stored 3.0, without the padding of a display
  // format.
  EXPECT_EQ(editor->text(), "3");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.size(), 0);
}

// Intermediate marks a beginning that may still become a number, such as a lone minus. The
// exponent form 1e5 is refused although it is a valid number elsewhere.
TEST(NumberTextValidator, AcceptsWhatCanBecomeANumber) {
  NumberTextValidator v;
  int pos = 0;
  const struct {
    QString text;
    QValidator::State state;
  } cases[] = {{"", QValidator::Acceptable},   {"12", QValidator::Acceptable}, {"-0.5", QValidator::Acceptable},
               {"-", QValidator::Intermediate}, {".", QValidator::Intermediate}, {"1e5", QValidator::Invalid},
               {"abc", QValidator::Invalid},   {"1.2.", QValidator::Invalid}, {"1 2", QValidator::Invalid}};
  // Each case is copied because validate takes the text by non-const reference.
  for (auto c : cases) EXPECT_EQ(v.validate(c.text, pos), c.state) << c.text.toStdString();
}

}  // namespace
