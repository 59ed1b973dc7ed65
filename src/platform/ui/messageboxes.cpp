#include "platform/ui/messageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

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
