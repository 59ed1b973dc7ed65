// Grid layouts kept in Layout/<name>.ini and the hint dialog before an edit.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/gridlayout.h"
#include "core/ui/gridmsg.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "support/testsupport.h"

using namespace platform::grid;
using namespace testing_support;

namespace {

QList<GridColumn> goodsColumns() {
  return {GridColumn("g_sn", "商品编码", 90), GridColumn("g_name", "商品名称", 150), GridColumn("dw_name", "单位", 50),
          GridColumn("g_kc", "当前库存", 80, ColumnKind::Quantity)};
}

// A screen activation: the grid as designed, then its stored layout when there is one.
std::unique_ptr<DataGrid> activatedGrid() {
  auto grid = std::make_unique<DataGrid>();
  grid->setColumns(goodsColumns());
  grid->setColumnAutoWidth(true);
  grid->resize(600, 200);
  loadGridLayout("spxxgl", *grid);
  return grid;
}

// Answers the hint dialog with a key, as the operator would.
struct HintAnswer {
  explicit HintAnswer(Qt::Key key) {
    previous = platform::setModalHook([this, key](QDialog* d) {
      ++shown;
      QTest::keyClick(d, key);
      return d->result();
    });
  }
  ~HintAnswer() { platform::setModalHook(previous); }
  platform::ModalHook previous;
  int shown = 0;
};

class GridLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { gridLayoutConfirmed.clear(); }
  TempDataRoot root;
};

}  // namespace

TEST_F(GridLayoutTest, NoFileLeavesTheDesignedLayout) {
  ASSERT_FALSE(QDir(platform::paths::layoutDir()).exists());
  gridLayoutConfirmed = "1";
  auto grid = activatedGrid();
  EXPECT_EQ(gridLayoutConfirmed, "");  // activation drops a pending confirmation
  EXPECT_TRUE(grid->columnAutoWidth());
  EXPECT_EQ(grid->view()->horizontalHeader()->logicalIndex(0), 0);
  EXPECT_TRUE(grid->isColumnVisible("dw_name"));
}

TEST_F(GridLayoutTest, ConfirmedEditIsSavedAndRestoredAtNextActivation) {
  auto grid = activatedGrid();
  EXPECT_EQ(gridLayoutCommandCaption(), "定义列表布局(&B)");
  {
    HintAnswer f5(Qt::Key_F5);
    gridLayoutCommand("spxxgl", *grid);
    EXPECT_EQ(f5.shown, 1);
  }
  EXPECT_EQ(gridLayoutConfirmed, "1");
  EXPECT_FALSE(grid->columnAutoWidth());  // the columns keep what the operator drags
  EXPECT_EQ(gridLayoutCommandCaption(), "保存当前列表布局(&B)");

  // The operator moves 商品名称 to the front, widens it and hides 单位.
  QHeaderView* header = grid->view()->horizontalHeader();
  header->moveSection(header->visualIndex(1), 0);
  header->resizeSection(1, 222);
  grid->setColumnVisible("dw_name", false);
  {
    ScriptedMessages boxes;
    boxes.expectInfo("布局调整成功！");
    gridLayoutCommand("spxxgl", *grid);
  }
  EXPECT_EQ(gridLayoutConfirmed, "");
  const QString file = platform::paths::layoutDir() + "/spxxgl.ini";
  EXPECT_EQ(gridLayoutFile("spxxgl"), file);
  ASSERT_TRUE(QFile::exists(file));

  auto again = activatedGrid();
  EXPECT_FALSE(again->columnAutoWidth());
  EXPECT_EQ(again->view()->horizontalHeader()->logicalIndex(0), 1);
  EXPECT_EQ(again->columnWidth("g_name"), 222);
  EXPECT_FALSE(again->isColumnVisible("dw_name"));
  // Another grid name has its own file.
  auto other = std::make_unique<DataGrid>();
  other->setColumns(goodsColumns());
  loadGridLayout("kccx", *other);
  EXPECT_EQ(other->view()->horizontalHeader()->logicalIndex(0), 0);
}

TEST_F(GridLayoutTest, EscOnTheHintStoresNothingAndAsksAgain) {
  auto grid = activatedGrid();
  HintAnswer esc(Qt::Key_Escape);
  gridLayoutCommand("spxxgl", *grid);
  EXPECT_EQ(gridLayoutConfirmed, "");
  gridLayoutCommand("spxxgl", *grid);
  EXPECT_EQ(esc.shown, 2);
  EXPECT_EQ(gridLayoutConfirmed, "");
  EXPECT_FALSE(QFile::exists(gridLayoutFile("spxxgl")));
}

TEST_F(GridLayoutTest, WriteFailureReachesTheCallerAndKeepsTheEditOpen) {
  auto grid = activatedGrid();
  // Something that is no folder stands where the Layout folder belongs.
  QFile blocker(platform::paths::layoutDir());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  gridLayoutConfirmed = "1";
  EXPECT_THROW(saveGridLayout("spxxgl", *grid), std::runtime_error);  // no success box either
  EXPECT_EQ(gridLayoutConfirmed, "1");
}

TEST_F(GridLayoutTest, HintDialogLooksAndAnswersAsDesigned) {
  auto grid = activatedGrid();
  setGridMsgFontSizeSource([] { return 12; });
  {
    HintAnswer esc(Qt::Key_Escape);
    beginGridLayoutEdit(*grid);
  }
  TF_GridMsg* dlg = gridMsgDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->windowTitle(), "列表信息界面布局调整操作提示");
  EXPECT_EQ(dlg->size(), QSize(349, 205));
  EXPECT_EQ(dlg->font().pointSize(), 12);
  EXPECT_EQ(dlg->findChild<QPushButton*>("btnOK")->text(), "确定(F5)");
  EXPECT_EQ(dlg->findChild<QPushButton*>("btnCancel")->text(), "退出(Esc)");
  EXPECT_EQ(dlg->lblTitle->text(), "操作提示：");
  EXPECT_EQ(dlg->lblLine1->text(), "您可以用鼠标调整当前列表中的列的宽度，");
  EXPECT_EQ(dlg->lblLine2->text(), "可以使用鼠标移动列的位置。");
  EXPECT_TRUE(dlg->lblLine3->text().contains("鼠标右键"));
  // The dialog is made once and kept.
  {
    HintAnswer f5(Qt::Key_F5);
    beginGridLayoutEdit(*grid);
  }
  EXPECT_EQ(gridMsgDialog(), dlg);
  EXPECT_EQ(gridLayoutConfirmed, "1");
  // Clicking 确定 confirms too; showing the hint again first clears the flag.
  platform::ModalHook old = platform::setModalHook([](QDialog* d) {
    EXPECT_EQ(gridLayoutConfirmed, "");
    d->findChild<QPushButton*>("btnOK")->click();
    return d->result();
  });
  beginGridLayoutEdit(*grid);
  platform::setModalHook(old);
  EXPECT_EQ(gridLayoutConfirmed, "1");
  setGridMsgFontSizeSource({});
}
