#pragma once
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;
namespace documents::ui {
class DeptPanel;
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

}  // namespace production::ui
