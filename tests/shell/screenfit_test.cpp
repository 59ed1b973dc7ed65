// Every registered screen opened as a new user meets it on a 1366×768 desktop: the screen
// fits, and no menu of it offers one accelerator letter for two items.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <set>
#include <memory>

#include "db/accountsets.h"
#include "documents/docfixture.h"
#include "platform/formbounds.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "shell/ui/screens.h"

namespace {

constexpr int kDesktopWidth = 1366;
constexpr int kDesktopHeight = 768;

// Boxes a screen shows while it opens (a missing setting, a refused right) are answered and
// kept: the test is about the screen, not about what it says at the start.
class AnyBoxAnswered : public platform::MessageBackend {
 public:
  AnyBoxAnswered() : previous_(platform::setMessageBackend(this)) {}
  ~AnyBoxAnswered() override { platform::setMessageBackend(previous_); }
  platform::Answer show(const platform::MessageRequest&) override { return platform::Answer::No; }

 private:
  platform::MessageBackend* previous_;
};

// The accelerator letter of an item ("修改商品(&W)" → 'W'); none when it has none.
QChar acceleratorOf(const QString& text) {
  static const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
  const QRegularExpressionMatch m = mnemonic.match(QString(text).replace(QStringLiteral("&&"), QString()));
  return m.hasMatch() ? m.captured(1).at(0).toUpper() : QChar();
}

// Every menu a screen owns: pop-up menus and the menus of its buttons.
QList<QMenu*> menusOf(QWidget* screen) {
  QList<QMenu*> menus = screen->findChildren<QMenu*>();
  for (QPushButton* b : screen->findChildren<QPushButton*>())
    if (b->menu() && !menus.contains(b->menu())) menus << b->menu();
  for (QToolButton* b : screen->findChildren<QToolButton*>())
    if (b->menu() && !menus.contains(b->menu())) menus << b->menu();
  return menus;
}

class ScreenFitTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The account-set list of a first start (the account-set screen reads it).
    accountsets::ensureFirstStart();
    // The start computes the child screens' place from the desktop: as on 1366×768.
    kept_ = platform::formBounds();
    platform::initFormBounds(kDesktopWidth, kDesktopHeight);
  }
  void TearDown() override {
    platform::initFormBounds(kept_.width + 209, kept_.height + 190);
    DocumentsTest::TearDown();
  }

  // Runs `look` on every registered screen, shown.
  void forEveryScreen(const std::function<void(const QString&, QDialog*)>& look) {
    AnyBoxAnswered boxes;
    // Dialogs a screen opens by itself while it starts are closed at once.
    const platform::ModalHook kept = platform::setModalHook([](QDialog*) { return int(QDialog::Rejected); });
    QStringList names = shell::screenFactories().keys();
    names.sort();
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      std::unique_ptr<QDialog> screen(shell::screenFactories().value(name)(nullptr));
      ASSERT_NE(screen, nullptr);
      screen->show();
      QApplication::processEvents();
      look(name, screen.get());
      screen->hide();
    }
    platform::setModalHook(kept);
  }

 private:
  platform::FormBounds kept_;
};
VERINTO_ENGINES(ScreenFitTest);

TEST_P(ScreenFitTest, EveryRegisteredScreenFitsA1366x768Desktop) {
  int screens = 0;
  forEveryScreen([&](const QString& name, QDialog* screen) {
    ++screens;
    const QSize least = screen->minimumSizeHint().expandedTo(screen->minimumSize());
    EXPECT_LE(least.width(), kDesktopWidth) << name.toStdString();
    EXPECT_LE(least.height(), kDesktopHeight) << name.toStdString();
    EXPECT_LE(screen->width(), kDesktopWidth) << name.toStdString();
    EXPECT_LE(screen->height(), kDesktopHeight) << name.toStdString();
  });
  EXPECT_GT(screens, 30);
}

// 系统参数 shows its three columns whole: it scrolls down, never sideways.
TEST_P(ScreenFitTest, TheSettingsPageNeedsNoSidewaysScroll) {
  AnyBoxAnswered boxes;
  std::unique_ptr<QDialog> screen(shell::screenFactories().value(QStringLiteral("TF_Xtcs"))(nullptr));
  ASSERT_NE(screen, nullptr);
  screen->show();
  auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("cxPage"));
  auto* area = screen->findChild<QScrollArea*>(QStringLiteral("cxTab2"));
  ASSERT_TRUE(tabs && area);
  tabs->setCurrentWidget(area);
  QApplication::processEvents();
  EXPECT_LE(screen->width(), kDesktopWidth);
  EXPECT_LE(area->widget()->sizeHint().width(), area->viewport()->width());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

TEST_P(ScreenFitTest, NoMenuOffersOneAcceleratorForTwoItems) {
  int menus = 0;
  forEveryScreen([&](const QString& name, QDialog* screen) {
    for (QMenu* menu : menusOf(screen)) {
      ++menus;
      std::map<QChar, QString> taken;
      for (QAction* action : menu->actions()) {
        const QChar letter = acceleratorOf(action->text());
        if (letter.isNull() || !action->isVisible()) continue;
        const auto [it, fresh] = taken.emplace(letter, action->text());
        EXPECT_TRUE(fresh) << name.toStdString() << ": " << it->second.toStdString() << " and "
                           << action->text().toStdString();
      }
    }
  });
  EXPECT_GT(menus, 50);
}

// The number of slots a grid's activation reaches (Enter or a double click on a row).
struct ActivationReceivers : platform::grid::DataGrid {
  static int of(platform::grid::DataGrid* grid) {
    return static_cast<ActivationReceivers*>(grid)->receivers(SIGNAL(rowActivated(int)));
  }
};

TEST_P(ScreenFitTest, EnterOrADoubleClickOnAnyGridActsOnce) {
  int grids = 0;
  forEveryScreen([&](const QString& name, QDialog* screen) {
    for (platform::grid::DataGrid* grid : screen->findChildren<platform::grid::DataGrid*>()) {
      ++grids;
      EXPECT_LE(ActivationReceivers::of(grid), 1) << name.toStdString() << ": " << grid->objectName().toStdString();
    }
  });
  EXPECT_GT(grids, 50);
}

}  // namespace

namespace {

// The pop-up menus of the screens with the captions and accelerators their users know them by.
// A named menu shows exactly these items, in this order (a panel toggle by its "隐藏…"
// caption, whichever way it reads at the moment); menu "" is any menu of the screen, which
// must hold these among others.
struct MenuCaptions {
  const char* screen;
  const char* menu;
  QStringList captions;
};

std::vector<MenuCaptions> menuCaptionCases() {
  const QStringList purchaseLikePending = {"单据审核(&W)", "查看单据(&X)", "删除单据(&Y)", "更改日期(&Z)", "导出Excel表(&E)"};
  const QStringList returnPending = {"审核单据(&W)", "查看单据(&X)", "删除单据(&Y)", "更改日期(&Z)", "导出Excel表(&E)"};
  const QStringList returnLines = {"增加商品(&W)", "修改商品(&X)", "删除商品(&Y)", "打印单据(&Z)"};
  const QStringList queried = {"查看单据(&Y)", "取消审核(&Z)"};
  const QStringList deptPending = {"审核单据(&Y)", "删除单据(&Z)"};
  const QStringList moneyList = {"增加(&W)", "修改(&X)", "删除(&Y)", "审核(&Z)"};
  const QStringList outsourcingPending = {"审核单据(&Y)", "删除单据(&Z)", "修改商品(&W)", "删除商品(&X)"};
  return {
      {"TF_Cgjh", "PopupMenu2", purchaseLikePending},
      {"TF_Cgjh", "PopupMenu1", {"新增商品(&V)", "修改商品(&W)", "删除商品(&X)", "打印单据(&Y)", "隐藏条码输入面板(&Z)"}},
      {"TF_Cgjh", "PopupMenu3", {"增加商品(&X)", "修改商品(&Y)", "删除商品 (&Z)"}},
      {"TF_Cgjh", "PopupMenu4", queried},
      {"TF_Cgth", "PopupMenu2", returnPending},
      {"TF_Cgth", "PopupMenu1", returnLines},
      {"TF_Cgth", "PopupMenu4", queried},
      {"TF_Cgd", "PopupMenu2", {"单据审核(&V)", "查看单据(&W)", "删除单据(&X)", "更改日期(&Y)", "导出Excel表(&E)"}},
      {"TF_Spxs", "PopupMenu2", purchaseLikePending},
      {"TF_Spxs", "PopupMenu1", {"增加商品(&V)", "修改商品(&W)", "删除商品(&X)", "打印单据(&Y)", "隐藏条码输入面板(&Z)"}},
      {"TF_Spxs", "PopupMenu3", {"增加商品(&X)", "修改商品(&Y)", "删除商品(&Z)"}},
      {"TF_Spxs", "PopupMenu4", queried},
      {"TF_Xsth", "PopupMenu2", returnPending},
      {"TF_Xsth", "PopupMenu1", returnLines},
      {"TF_Xsth", "PopupMenu4", queried},
      {"TF_Spdd", "PopupMenu2", purchaseLikePending},
      {"TF_Spdd", "PopupMenu1", {"增加商品(&V)", "修改商品(&W)", "删除商品(&X)", "打印单据(&Y)", "隐藏条码输入面板(&Z)"}},
      {"TF_Kcdb", "PopupMenu2", {"审核单据(&Y)", "删除单据(&Z)"}},
      {"TF_Bsby", "PopupMenu2", {"审核单据(&Y)", "删除单据(&Z)"}},
      {"TF_Bsby", "PopupMenu1", returnLines},
      {"TF_Kcdb", "PopupMenu1", {"增加商品(&W)", "修改商品(&X)", "删除商品(&Y)", "打印单据(&Z)", "隐藏条码输入面板(&T)"}},
      {"TF_Kcdb", "PopupPrint", {"打印单据(&Y)", "预览单据(&Z)"}},
      {"TF_Kcpd", "PopupMenu2", {"查看单据(&X)", "删除单据(&Y)", "审核单据(&Z)"}},
      {"TF_Kcpd", "PopupMenu4", queried},
      {"TF_KcpdXc", "PopupMenu2", {"查看单据(&X)", "删除单据(&Y)", "审核单据(&Z)"}},
      {"TF_KcpdXc", "PopupMenu4", queried},
      {"TF_Bmly", "PopupMenu2", deptPending},
      {"TF_Bmly", "PopupMenu1", {"添加商品(&W)", "修改商品(&X)", "删除商品(&Y)", "隐藏条码输入面板(&Z)"}},
      {"TF_Bmly", "PopupMenu4", queried},
      {"TF_Bmth", "PopupMenu2", deptPending},
      {"TF_Bmth", "PopupMenu4", queried},
      {"TF_Scrk", "PopupMenu2", deptPending},
      {"TF_Scrk", "PopupMenu1", {"添加产品(&W)", "修改商品(&X)", "删除商品(&Y)", "隐藏条码输入面板(&Z)"}},
      {"TF_Scrk", "PopupMenu4", queried},
      {"TF_Sctk", "PopupMenu2", deptPending},
      {"TF_Plan", "PopupMenu2", {"查看单据(&X)", "删除单据(&Y)", "审核单据(&Z)"}},
      {"TF_Cpjg", "PopupMenu2", {"单据审核(&W)", "查看单据(&X)", "删除单据(&Y)", "导出Excel表(&E)", "打印(&Z)"}},
      {"TF_Cpjg", "PopupMenu1", {"加工产品添加(&W)", "修改商品(&X)", "删除商品(&Y)", "打印单据(&Z)"}},
      {"TF_Cpjg", "PopupPrint", {"打印单据(&X)", "预览单据(&Z)"}},
      {"TF_Cpjg", "PopupMenu3", {"增加商品(&X)", "修改商品(&Y)", "删除商品(&Z)"}},
      {"TF_Wfjg", "PopupMenu2", outsourcingPending},
      {"TF_Wfsh", "PopupMenu2", outsourcingPending},
      // Screens whose line grids offer no pop-up menu.
      {"TF_Bmth", "PopupMenu1", {}},
      {"TF_Bmth", "PopupMenu3", {}},
      {"TF_Sctk", "PopupMenu1", {}},
      {"TF_Sctk", "PopupMenu3", {}},
      {"TF_Wfjg", "PopupMenu1", {}},
      {"TF_Wfjg", "PopupMenu3", {}},
      {"TF_Wfsh", "PopupMenu1", {}},
      {"TF_Wfsh", "PopupMenu3", {}},
      {"TF_Yskdj", "PopupMenu1", moneyList},
      {"TF_Yfkdj", "PopupMenu1", moneyList},
      {"TF_Ysksk", "PopupMenu1", moneyList},
      {"TF_Yfkfk", "PopupMenu1", moneyList},
      {"TF_Xjyh", "PopupMenu1", {"审核(&Z)", "定义列表布局(&B)"}},
      {"TF_Xjyh", "PopupMenu2", {"取消审核(&Z)", "定义列表布局(&B)"}},
      {"TF_Fyjsr", "PopupMenu1", {"审核(&Z)"}},
      {"TF_Fyjsr", "PopupMenu2", {"取消审核(&Z)"}},
      {"TF_Admin", "PopupMenu1", {"增加(&V)", "修改(&W)", "删除(&X)", "复制操作员(&Y)", "粘贴操作员(&Z)"}},
      {"TF_Spxxgl", "PopupMenu_Class", {"创建类别(&W)", "重命名(&X)", "删除类别(&Y)", "类别移动(&Z)"}},
      {"TF_Qcjz", "", {"修改数量或成本价(&W)", "显示该类别商品(&X)", "删除所选商品(&Y)", "显示所有商品(&Z)"}},
      {"TF_Fhcb", "PopupMenu_Filter", {"所有单据(&V)", "销售出库单(&W)", "顾客退货单(&X)", "部门领用单(&Y)", "部门退回单(&Z)"}},
      {"TF_Xsmltj", "PopupMenu_Filter", {"所有单据(&X)", "销售出库单(&Y)", "顾客退货单(&Z)"}},
      {"TF_Fhdzd", "PopupMenu_Filter", {"所有单据(&V)", "销售出库单(&W)", "顾客退货单(&X)", "部门领用单(&Y)", "部门退回单(&Z)"}},
      {"TF_Shdzd", "PopupMenu_Filter", {"所有单据(&V)", "采购入库单(&W)", "采购退货单(&X)", "生产入库单(&Y)", "次品返工单(&Z)"}},
      {"TF_Rktj", "PopupMenu_Filter", {"所有单据(&X)", "采购入库单(&Y)", "生产入库单(&Z)"}},
      {"TF_Rkthtj", "PopupMenu_Filter", {"所有单据(&X)", "采购退单(&Y)", "次品返工单(&Z)"}},
      {"TF_Cktj", "PopupMenu_Filter", {"所有单据(&X)", "销售出库单(&Y)", "部门领用单(&Z)"}},
      {"TF_Cktktj", "PopupMenu_Filter", {"所有单据(&X)", "顾客退货单(&Y)", "部门退回单(&Z)"}},
  };
}

TEST_P(ScreenFitTest, EveryMenuUsesItsCaptionsAndAccelerators) {
  std::map<QString, std::vector<MenuCaptions>> byScreen;
  for (const MenuCaptions& c : menuCaptionCases()) byScreen[QString::fromLatin1(c.screen)].push_back(c);
  std::set<QString> seen;
  forEveryScreen([&](const QString& name, QDialog* screen) {
    if (!byScreen.count(name)) return;
    seen.insert(name);
    for (const MenuCaptions& c : byScreen[name]) {
      // The visible items of the named menu (or of every menu of the screen).
      QStringList shown;
      for (QMenu* menu : menusOf(screen)) {
        if (*c.menu && menu->objectName() != QLatin1String(c.menu)) continue;
        for (QAction* a : menu->actions())
          if (a->isVisible() && !a->isSeparator())
            shown << QString(a->text()).replace(QStringLiteral("显示条码输入面板"), QStringLiteral("隐藏条码输入面板"));
      }
      if (*c.menu) {
        EXPECT_EQ(shown, c.captions) << name.toStdString() << " " << c.menu;
        continue;
      }
      for (const QString& caption : c.captions)
        EXPECT_TRUE(shown.contains(caption)) << name.toStdString() << " " << c.menu << ": " << caption.toStdString()
                                             << " not in " << shown.join(" | ").toStdString();
    }
  });
  for (const auto& [name, cases] : byScreen) EXPECT_TRUE(seen.count(name)) << name.toStdString() << " not registered";
}

}  // namespace
