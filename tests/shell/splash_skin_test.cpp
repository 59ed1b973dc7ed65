/*
 * Checks the start-up splash, the skin loader and the table of screen factories. The splash is
 * driven inside a modal handler that calls the timer's slot by hand, so no real seconds pass. The
 * skin tests change the style and the style sheet of the one application object, which later tests
 * in the same process share. The factory tests compare the menu map with the factories in both
 * directions and then open a screen that has no factory.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "db/datamodule.h"
#include "platform/formbounds.h"
#include "platform/paths.h"
#include "shell/menumap.h"
#include "shell/ui/loading.h"
#include "shell/ui/screens.h"
#include "shell/ui/skin.h"
#include "shellfixture.h"

TEST(Splash, StepsThroughItsTextsAndClosesOnTheThirdTick) {
  shelltest::ModalScript modal;
  std::vector<QString> texts;
  bool closed = false;
  // The handler takes the place of the dialog's own event loop, so it shows the splash itself and
  // its return value becomes the result of showModal().
  modal.on(QStringLiteral("TF_Loading"), [&](QDialog* dialog) {
    auto* splash = static_cast<TF_Loading*>(dialog);
    splash->show();
    EXPECT_TRUE(splash->timer()->isActive());
    EXPECT_EQ(splash->timer()->interval(), 1000);
    texts.push_back(splash->lMsg()->text());
    // Three ticks give four texts with the one before the first tick. The third tick closes the
    // splash and leaves the text alone, which is why the last text appears twice below.
    for (int tick = 0; tick < 3; ++tick) {
      splash->Timer1Timer();
      texts.push_back(splash->lMsg()->text());
    }
    closed = !splash->isVisible() && splash->result() == QDialog::Accepted;
    EXPECT_FALSE(splash->timer()->isActive());
    return splash->result();
  });
  TF_Loading splash;
  EXPECT_EQ(splash.size(), QSize(500, 300));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(platform::showModal(&splash), QDialog::Accepted);
  EXPECT_TRUE(closed);
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("正在装载系统......"), QStringLiteral("正在设置环境参数......"),
                                         QStringLiteral("系统即将启动......"), QStringLiteral("系统即将启动......")}));
  EXPECT_EQ(splash.windowTitle(), QStringLiteral("QuillmarVerinto管理系统"));
  EXPECT_EQ(programIdentity().versionLabel, QStringLiteral("2023V1"));
  // The standard bounds of child screens follow the screen size.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // On a screen of 1920 x 1080 this gives a width of 1711 and a height of 890.
  EXPECT_EQ(platform::formBounds().width, screen.width() - 209);
  EXPECT_EQ(platform::formBounds().height, screen.height() - 190);
  EXPECT_EQ(platform::formBounds().left, 207);
  EXPECT_EQ(platform::formBounds().top, 121);
}

TEST(Skin, StyleSheetOverFusionAndFusionAloneWithoutTheFile) {
  testing_support::TempDataRoot root;
  TF_Skin skin;
  // No skin file: plain Fusion, no error.
  EXPECT_FALSE(skin.ChangeSkin(QStringLiteral("iMaginary")));
  EXPECT_EQ(QString::fromLatin1(qApp->style()->metaObject()->className()), QStringLiteral("QFusionStyle"));
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
  EXPECT_TRUE(skin.currentSkin().isEmpty());

  QDir().mkpath(root.path() + QStringLiteral("/skinfiles"));
  const QString sheet = QStringLiteral("QPushButton { color: #123456; }");
  {
    // The block closes the file, so the text is on disk before ChangeSkin() reads it.
    QFile f(root.path() + QStringLiteral("/skinfiles/iMaginary.skinres"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sheet.toUtf8());
  }
  EXPECT_EQ(TF_Skin::skinFile(QStringLiteral("iMaginary")), root.path() + QStringLiteral("/skinfiles/iMaginary.skinres"));
  EXPECT_TRUE(skin.ChangeSkin(QStringLiteral("iMaginary")));
  EXPECT_EQ(qApp->styleSheet(), sheet);
  EXPECT_EQ(skin.currentSkin(), QStringLiteral("iMaginary"));
  // While an application sheet is set, Qt wraps the style in its own style sheet style. Clearing
  // the sheet brings the Fusion class name back and keeps the sheet away from later tests.
  qApp->setStyleSheet(QString());
  EXPECT_EQ(QString::fromLatin1(qApp->style()->metaObject()->className()), QStringLiteral("QFusionStyle"));
}

TEST(Skin, TheShippedSkinIsAValidStyleSheet) {
  // The build puts the skin beside the program.
  const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/skinfiles/iMaginary.skinres");
  QFile f(shipped);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << shipped.toStdString();
  const QString sheet = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(sheet.contains(QStringLiteral("QPushButton")));
  // Counts braces only; the sheet is not parsed here.
  EXPECT_EQ(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));
}

TEST(ScreenFactories, MapMarksExactlyTheScreensThatExist) {
  for (const shell::MenuEntry& e : shell::menuMap()) {
    // An entry may name a second screen for FIFO; a reference left empty is skipped.
    for (const shell::ScreenRef* ref : {&e.screen, &e.fifoScreen}) {
      if (ref->isEmpty()) continue;
      SCOPED_TRACE(ref->className.toStdString());
      EXPECT_EQ(shell::screenFactories().contains(ref->className), ref->availability == shell::Availability::Built);
    }
  }
  // The other direction: a factory whose class no menu entry names fails here.
  for (const QString& cls : shell::screenFactories().keys()) EXPECT_NE(shell::entryForScreen(cls), nullptr) << cls.toStdString();
}

TEST(ScreenFactories, PlaceholderCarriesTheClassAndCaption) {
  // Every screen of the menu is built; a class the screen table does not hold still opens the
  // notice rather than nothing.
  shell::ScreenRef ref{QStringLiteral("TF_Unbuilt"), QStringLiteral("未提供的屏幕"), shell::Availability::Placeholder};
  // The test means something only while this class has no factory.
  ASSERT_FALSE(shell::screenFactories().contains(ref.className));
  std::unique_ptr<QDialog> screen(shell::createScreen(ref, nullptr));
  EXPECT_EQ(screen->objectName(), QStringLiteral("TF_Unbuilt"));
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("未提供的屏幕"));
  EXPECT_TRUE(screen->property("placeholder").toBool());
  auto* notice = screen->findChild<QLabel*>(QStringLiteral("lNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains(QStringLiteral("未提供的屏幕")));
  EXPECT_TRUE(notice->text().contains(QStringLiteral("暂未提供")));
}
