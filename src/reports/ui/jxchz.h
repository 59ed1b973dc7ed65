#pragma once
#include <QString>

#include "core/ui/adminui.h"
#include "reports/stocksummary.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class ClassPanel;
class ClassTreeView;
class DatePresetMenu;
}  // namespace documents::ui

// "进销存汇总": per goods the stock at the start of a period, what came in and went out, the
// stock at the end and, in the cost mode, the difference of the four, from the goods ledger.
// Opened from the statistics menu, kept for the run and reset at each showing; prints and
// exports the list and changes nothing.
class TF_Jxchz : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Jxchz(QWidget* parent = nullptr);

  // Resets the filters, the rights and the mode to their defaults and searches (each time
  // the screen is shown).
  void activate();
  // 查询(F2); nothing while the activation resets the controls.
  void search();
  void printList();   // 打印
  bool exportList();  // 导出

  reports::SummarySearch currentSearch() const;

  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QPushButton* btnMenu = nullptr;
  documents::ui::DatePresetMenu* PopupMenu_Date = nullptr;
  QLineEdit* tsplb = nullptr;
  documents::ui::ClassPanel* RzPanel_GClass = nullptr;
  documents::ui::ClassTreeView* DBTreeView = nullptr;
  QPushButton* btnOk2 = nullptr;
  QPushButton* btnExit2 = nullptr;
  QComboBox* comCk = nullptr;
  QLineEdit* tkey = nullptr;
  QCheckBox* chkBq = nullptr;
  QCheckBox* chkJq = nullptr;
  QCheckBox* chkCbj = nullptr;
  QPushButton* btnSearch1 = nullptr;
  QPushButton* btn_Prin = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_Exit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  void build();
  void applyRightsAndSettings();
  void chooseClass(const QString& code, const QString& name);

  bool guard_ = false;  // true while activation resets the controls
  QString classCode_;   // gc_sn of the chosen class
};
