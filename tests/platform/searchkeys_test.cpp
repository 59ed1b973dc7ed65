// The keys every picker's search box shares with its list: Enter takes the only row left or
// moves into the list, Up and Down move in the list, Enter on a row picks it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;

namespace {

struct Picker {
  QWidget window;
  QLineEdit* box = new QLineEdit(&window);
  DataGrid* list = new DataGrid(&window);
  QStringList picked;
  int searches = 0;
  bool listInUse = true;

  explicit Picker(bool searchesOnEnter) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(list);
    list->setColumns({GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                      GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"))});
    list->setRows({QStringLiteral("g_sn"), QStringLiteral("g_name")},
                  {{QStringLiteral("G1"), QStringLiteral("螺丝")},
                   {QStringLiteral("G2"), QStringLiteral("螺母")},
                   {QStringLiteral("G3"), QStringLiteral("垫片")}});
    const auto pick = [this] { picked << list->currentStr(QStringLiteral("g_sn")); };
    QObject::connect(list, &DataGrid::rowActivated, list, pick);
    const auto filter = [this] {
      ++searches;
      list->filterContains({QStringLiteral("g_name")}, box->text());
    };
    if (!searchesOnEnter) QObject::connect(box, &QLineEdit::textChanged, list, filter);
    platform::grid::installSearchKeys(
        box, [this] { return listInUse ? list : nullptr; }, pick,
        searchesOnEnter ? std::function<void()>(filter) : std::function<void()>());
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
  }
};

TEST(SearchKeys, EnterTakesTheOnlyRowOrMovesIntoTheList) {
  struct Case {
    const char* label;
    bool searchesOnEnter;
    const char* typed;
    QStringList picked;     // after Enter in the box
    bool focusInList;
    int searches;  // as typed: one per change of the text; on Enter: one
  };
  const Case cases[] = {
      {"one match as typed", false, "丝", {"G1"}, false, 1},
      {"several matches as typed", false, "螺", {}, true, 1},
      {"no match as typed", false, "钉", {}, false, 1},
      {"one match on Enter", true, "母", {"G2"}, false, 1},
      {"several matches on Enter", true, "", {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Picker p(c.searchesOnEnter);
    p.box->setText(QString::fromUtf8(c.typed));  // as typed (the test keyboard types no Chinese)
    QTest::keyClick(p.box, Qt::Key_Return);
    EXPECT_EQ(p.picked, c.picked);
    EXPECT_EQ(p.list->view()->hasFocus(), c.focusInList);
    EXPECT_EQ(p.searches, c.searches);
    if (c.focusInList) {
      // Enter on the row the list shows picks that row, once.
      EXPECT_EQ(p.list->currentRow(), 0);
      QTest::keyClick(p.list->view(), Qt::Key_Down);
      QTest::keyClick(p.list->view(), Qt::Key_Return);
      EXPECT_EQ(p.picked, QStringList{p.list->value(1, QStringLiteral("g_sn")).toString()});
    }
  }
}

TEST(SearchKeys, UpAndDownMoveInTheListWhileTheBoxKeepsTheFocus) {
  Picker p(false);
  p.list->setCurrentRow(0);
  QTest::keyClick(p.box, Qt::Key_Down);
  EXPECT_EQ(p.list->currentRow(), 1);
  QTest::keyClick(p.box, Qt::Key_Down);
  QTest::keyClick(p.box, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(p.list->currentRow(), 2);
  QTest::keyClick(p.box, Qt::Key_Up);
  EXPECT_EQ(p.list->currentRow(), 1);
  EXPECT_TRUE(p.box->hasFocus());
  QTest::keyClick(p.list->view(), Qt::Key_Return);
  EXPECT_EQ(p.picked, QStringList{"G2"});
}

TEST(SearchKeys, WithoutAListInUseTheBoxKeepsItsOwnEnter) {
  Picker p(true);
  p.listInUse = false;
  int ownEnter = 0;
  QObject::connect(p.box, &QLineEdit::returnPressed, [&] { ++ownEnter; });
  QTest::keyClick(p.box, Qt::Key_Return);
  EXPECT_EQ(ownEnter, 1);
  EXPECT_EQ(p.searches, 0);
  EXPECT_TRUE(p.picked.isEmpty());
}

}  // namespace
