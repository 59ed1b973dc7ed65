/*
 * Builds the button rows and the batch table for the line dialogs, and tells the user when a
 * pending document can no longer be changed. The widgets belong to the dialog or parent passed in,
 * and the caller gets plain pointers. The two refusal functions show the message themselves, so
 * the caller has only to stop when they answer true.
 */
#include "documents/ui/dialogparts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

#include "core/ui/adminui.h"
#include "platform/messages.h"

namespace documents::ui {

void addButtons(QBoxLayout* row, QWidget* parent, std::initializer_list<RowButton> buttons) {
  for (const RowButton& b : buttons) {
    *b.button = adminui::button(QString::fromUtf8(b.caption), QString::fromLatin1(b.name), parent);
    // The function is copied into the connection, so the list may end with this call. A button
    // without one stays unconnected.
    if (b.clicked) QObject::connect(*b.button, &QPushButton::clicked, parent, b.clicked);
    row->addWidget(*b.button);
  }
}

QHBoxLayout* confirmRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, const std::function<bool()>& confirm) {
  auto* row = new QHBoxLayout;
  row->addWidget(ok = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), dialog));
  row->addWidget(cancel = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), dialog));
  ok->setShortcut(Qt::Key_F5);
  // `confirm` is captured by copy, since the reference may be gone when the click comes. When it
  // answers false the dialog stays open with its input.
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, confirm] {
    if (confirm()) dialog->accept();
  });
  // Esc needs no shortcut here, as QDialog rejects on that key by itself.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

QTableWidget* batchTable(const QString& name, QWidget* parent) {
  auto* table = new QTableWidget(0, 4, parent);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels(
      {QStringLiteral("日期"), QStringLiteral("单据号"), QStringLiteral("单价"), QStringLiteral("当前数量")});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  return table;
}

void fillTable(QTableWidget* table, const QList<QStringList>& rows) {
  table->setRowCount(static_cast<int>(rows.size()));
  // setItem takes ownership and deletes the item it replaces, so the table can be filled again
  // without clearing it.
  for (int i = 0; i < rows.size(); ++i)
    for (int c = 0; c < rows.at(i).size(); ++c) table->setItem(i, c, new QTableWidgetItem(rows.at(i).at(c)));
}

bool closeOnRefusal(QDialog* editor, const documents::PendingChange& change) {
  if (!change.refused()) return false;
  platform::info(change.refusal);
  editor->reject();
  return true;
}

bool refusedBeforeEditing(const docs::DocumentKind& kind, const QString& number) {
  const ChangeRefusal refused = pendingRefusal(kind, number);
  if (refused) platform::info(*refused);
  return refused.has_value();
}

}  // namespace documents::ui
