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

}  // namespace
