#pragma once
#include <QString>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace documents::ui {
class DeptPanel;
}

// The department of a department issue's or return's entry tab: its name (read-only, at most
// 16 characters), the button that shows the department panel over the screen, the panel, and
// the total cost's caption; the panel's choice sets the code and the name.
namespace production::ui {

struct DeptField {
  QLineEdit* name = nullptr;          // tBmmc
  QPushButton* button = nullptr;      // btnBm
  documents::ui::DeptPanel* panel = nullptr;
  QLabel* totalCaption = nullptr;     // "总成本："
};

// Lays the department after the warehouse combo of the entry tab's header row `header` and
// the total `total` at its end; `selected` takes the code chosen on the panel.
DeptField installDeptField(QWidget* screen, QWidget* entryTab, QBoxLayout* header, QComboBox* warehouse, QWidget* total,
                           const QString& caption, QString* selected);
// The department last chosen stays; the first of the list when it is gone or none was chosen.
void keepDepartment(QLineEdit* name, QString& selected);

}  // namespace production::ui
