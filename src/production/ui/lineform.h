#pragma once
#include <QString>
#include <functional>

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the department issue's and return's line editors start with: the quantity ("tsl"),
// cost per line unit ("tdj") and remark ("tbz") edits, the form the dialog lays its rows in,
// and "确定(F5)" ("btnOK") with the closing button ("btnCancel") in a row below.
namespace production::ui {

struct LineForm {
  QFormLayout* form = nullptr;
  QLineEdit* tsl = nullptr;
  QLineEdit* tdj = nullptr;
  QLineEdit* tbz = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

// The edits and buttons of a line editor on `dialog`; the remark takes `remarkLength` characters.
LineForm makeLineForm(QDialog* dialog, int remarkLength, const QString& cancelCaption);
// Lays the form, then `below` (may be null), then the buttons on the dialog; "确定(F5)" runs
// `confirm`, the closing button rejects.
void finishLineForm(QDialog* dialog, const LineForm& parts, QWidget* below, const std::function<void()>& confirm);

}  // namespace production::ui
