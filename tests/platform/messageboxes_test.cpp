#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/messageboxes.h"

namespace {

// The real boxes: a destructive question has "否" as its default button, so a hurried Enter
// keeps the data; any other question leaves "否" an ordinary button and Enter answers "是".
TEST(WidgetMessageBoxes, ADestructiveQuestionDefaultsToNo) {
  struct Case {
    bool defaultNo;
    platform::Answer onEnter;
  } cases[] = {{true, platform::Answer::No}, {false, platform::Answer::Yes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultNo);
    bool noIsDefault = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      noIsDefault = qobject_cast<QPushButton*>(box->button(QMessageBox::No))->isDefault();
      QTest::keyClick(box, Qt::Key_Return);
    });
    platform::WidgetMessageBackend backend;
    const platform::Answer answer =
        backend.show(platform::MessageRequest{platform::BoxKind::YesNo, QStringLiteral("信息提醒"),
                                              QStringLiteral("您确定要删除当前操作员吗！"), c.defaultNo});
    EXPECT_EQ(noIsDefault, c.defaultNo);
    EXPECT_EQ(answer, c.onEnter);
  }
}

// A box with a short text is wide enough for its whole title ("系统提示", "信息提醒").
TEST(WidgetMessageBoxes, AShortTextLeavesTheTitleWhole) {
  struct Case {
    platform::BoxKind kind;
    const char* title;
  } cases[] = {{platform::BoxKind::Info, "系统提示"}, {platform::BoxKind::YesNo, "信息提醒"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    int width = 0;
    int least = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      least = platform::messageBoxLeastWidth(*box, box->windowTitle());
      box->reject();
    });
    platform::WidgetMessageBackend backend;
    backend.show(platform::MessageRequest{c.kind, QString::fromUtf8(c.title), QStringLiteral("好")});
    EXPECT_GT(least, 160);
    EXPECT_GE(width, least);
  }
}

}  // namespace
