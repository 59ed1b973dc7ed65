// Every registered screen opened as a new user meets it on a 1366×768 desktop: the screen
// fits, and no menu of it offers one accelerator letter for two items.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <map>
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
