#include "platform/ui/messageboxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {

int messageBoxLeastWidth(const QWidget& box, const QString& title) {
  // The title bar's font is bolder and larger than the box's on most desktops: room for twice
  // the title, the window icon and three title-bar buttons.
  constexpr int kTitleBarRoom = 160;
  return 2 * box.fontMetrics().horizontalAdvance(title) + kTitleBarRoom;
}

Answer WidgetMessageBackend::show(const MessageRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(request.title);
  box.setText(request.text);
  switch (request.kind) {
    case BoxKind::Plain:
      box.setIcon(QMessageBox::NoIcon);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case BoxKind::Info:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case BoxKind::YesNo:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case BoxKind::YesNoCancel:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
  // Enter answers "是" unless the question is destructive; then it answers "否".
  if (request.defaultNo)
    box.setDefaultButton(QMessageBox::No);
  else if (box.button(QMessageBox::Yes))
    box.setDefaultButton(QMessageBox::Yes);
  // A short text makes a narrow box whose title bar would cut "系统提示" to "系…示": the box (laid
  // out by now) is at least as wide as its title plus the title bar's icon and buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(messageBoxLeastWidth(box, request.title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return request.kind == BoxKind::YesNoCancel ? Answer::Cancel
                    : request.kind == BoxKind::YesNo    ? Answer::No
                                                        : Answer::Ok;
  }
}

void installWidgetMessageBackend() {
  static WidgetMessageBackend backend;
  setMessageBackend(&backend);
}

}  // namespace platform
