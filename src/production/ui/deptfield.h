#pragma once
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;
namespace documents::ui {
class DeptPanel;
class DraftScreen;
}

// The department of a production entry tab (the department issue's receiving one, the
// production receipt's producing one): its name, read-only ("tBmmc"), the button ("btnBm")
// that shows the department panel over the screen with "添加(F8)", and the panel.
namespace production::ui {

struct DeptField {
  QLineEdit* name = nullptr;
  QPushButton* button = nullptr;
  documents::ui::DeptPanel* panel = nullptr;
};

// Builds the field on the entry tab `tab` and its panel over `host`; each choice on the panel
// shows its name and goes to `chosen` (code, name).
DeptField makeDeptField(QWidget* host, QWidget* tab, const std::function<void(const QString&, const QString&)>& chosen);

// A new document's department: the one chosen last (`lastCode`) while it still exists, else
// the first in list order; the panel hidden and the name shown.  Answers its code ("" without
// departments).
QString startDepartment(const DeptField& field, const QString& lastCode);

// "删除" on the entry tab of the issue, return and production screens: asks "您确定要删除当前选
// 中的产品吗！" and removes every line of the current line's goods the operator entered.
void deleteEntryGoods(documents::ui::DraftScreen& screen);

}  // namespace production::ui
