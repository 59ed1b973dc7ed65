#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "documents/pendingguard.h"

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

// Pieces the line dialogs of the document screens build alike.
namespace documents::ui {

// A button of a row: where it is kept, its caption and name, and what a click runs.
struct RowButton {
  QPushButton** button;
  const char* caption;
  const char* name;
  std::function<void()> clicked = {};
};
// Adds the buttons to `row` in their order, owned by `parent`, none of them the default.
void addButtons(QBoxLayout* row, QWidget* parent, std::initializer_list<RowButton> buttons);

// The row "确定(F5)" ("btnOK") / "退出(Esc)" ("btnCancel") of a line dialog: F5 or a click
// runs `confirm`, and the dialog closes Accepted when it holds; "退出" rejects the dialog.
QHBoxLayout* confirmRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, const std::function<bool()>& confirm);

// The open batches of a goods beside its line, "日期", "单据号", "单价", "当前数量": read
// only, chosen by whole rows.
QTableWidget* batchTable(const QString& name, QWidget* parent);
// A read-only table's rows, one list of cells each (a batch table's four).
void fillTable(QTableWidget* table, const QList<QStringList>& rows);

// A line editor's change to a pending document that another operator checked or deleted
// since the list was read: shows why and closes the editor rejected, so that its screen
// reads its list again.  True when the change was refused.
bool closeOnRefusal(QDialog* editor, const documents::PendingChange& change);

// The same before an editor opens: a pending document that another operator checked or
// deleted since the list was read is refused at once with why (true), no editor opens on it
// and its screen reads its list again.
bool refusedBeforeEditing(const docs::DocumentKind& kind, const QString& number);

}  // namespace documents::ui
