#pragma once
#include <QList>
#include <QString>
#include <functional>

#include "core/ui/adminui.h"
#include "platform/ui/grid/gridcolumn.h"

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
namespace documents::ui {
class DatePresetMenu;
}
namespace platform::grid {
class DataGrid;
}

// The two-tab registers (cash journal, expenses and income): tab one lists the unchecked rows
// with the screen's own entry buttons, tab two the checked rows as a detail or a summary
// (cancel there).  The frame, the search lines' dates, the preset menu, export, list print,
// exit, the right-click menus, the activation and the rights are the base's; a screen gives
// its texts, columns, buttons and filters and its own lists and actions.
namespace accounts::ui {

platform::grid::GridColumn registerColumn(const char* field, const char* caption, int width, bool visible = true);
platform::grid::GridColumn registerMoney(const char* field, const char* caption, bool summed);
// A column whose footer counts the rows ("记录数：").
platform::grid::GridColumn registerCounted(const char* field, const char* caption, int width);

// A toolbar button added to the row.
QPushButton* registerTool(QWidget* page, QHBoxLayout* row, const char* caption, const char* name);
// A search line's filter: its caption and a combo named `name`, added to the row.
QComboBox* registerFilter(QWidget* page, QHBoxLayout* row, const char* caption, const QString& name);

// The search line of one tab: "日期：" from "至" to with the preset button (dateEdit1/2 and
// btnDate followed by the tab's suffix), the screen's filters, "查询(F2)".
struct RegisterSearchLine {
  QDateEdit* from = nullptr;
  QDateEdit* to = nullptr;
  QPushButton* btnDate = nullptr;
  QPushButton* btnSearch = nullptr;
};

// What differs between the registers' frames, as data.
struct RegisterTexts {
  const char* className = "";       // "TF_Xjyh"
  const char* title = "";           // "现金银行"
  const char* uncheckedTab = "";    // "现金银行"
  const char* checkedTab = "";      // "现金银行统计"
  const char* exportName = "";      // the export's file name
  const char* uncheckedPrint = "";  // list templates: "xjyhdsh", "xjyhmxb", "xjyhhzb"
  const char* detailPrint = "";
  const char* summaryPrint = "";
  const char* uncheckedLayout = "";  // saved grid layouts ("" for none): "xjyh", "xjyhtj"
  const char* checkedLayout = "";
  int checkRight = 0;                // wlzk position that checks and cancels
};

class RegisterScreen : public adminui::AdminDialog {
  Q_OBJECT
 public:
  QTabWidget* pages = nullptr;
  platform::grid::DataGrid* gridDj = nullptr;      // unchecked rows
  platform::grid::DataGrid* gridDetail = nullptr;  // checked rows
  platform::grid::DataGrid* gridSummary = nullptr;
  QRadioButton* rMxb = nullptr;
  QRadioButton* rHzb = nullptr;
  documents::ui::DatePresetMenu* presetMenu = nullptr;
  QPushButton *btnExport1 = nullptr, *btnPrint1 = nullptr, *btnExit1 = nullptr;
  QPushButton *btnUnCheck = nullptr, *btnExport2 = nullptr, *btnPrint2 = nullptr, *btnExit2 = nullptr;
  QMenu* popup1 = nullptr;
  QMenu* popup2 = nullptr;

  // The query of the active tab.
  void search();
  virtual void searchUnchecked() = 0;
  virtual void searchChecked() = 0;
  // The right-click items of the two lists.
  virtual void checkSelected() = 0;
  virtual void unCheck() = 0;
  void printList();
  void exportList();
  // The layout command of a grid (screens with saved layouts).
  void layoutCommand(bool checkedGrid);

 protected:
  RegisterScreen(const RegisterTexts& texts, QWidget* parent);

  // What a screen puts into the frame.
  struct RegisterParts {
    QList<platform::grid::GridColumn> unchecked, detail, summary;
    // The tab's own buttons: tab one's before 导出/打印/退出, tab two's after 取消审核.
    std::function<void(QWidget* page, QHBoxLayout* row)> tools1, tools2;
    // The tab's filters between the dates and "查询(F2)" (tab 1 or 2).
    std::function<void(QWidget* page, QHBoxLayout* row, int tab)> filters;
    RegisterSearchLine* line1 = nullptr;
    RegisterSearchLine* line2 = nullptr;
  };
  // Builds both tabs; called once by the screen's constructor.
  void buildRegister(const RegisterParts& parts);
  // Activation of one tab's filters (lists refilled, key cleared), before the checked rows
  // are searched.
  virtual void resetFilters(int tab) = 0;
  // Tab one's check button, enabled by the check right like 取消审核.
  virtual QPushButton* checkButton() const = 0;

  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;
  bool summaryShown() const;
  RegisterSearchLine& activeLine();
  // A row of the unchecked list is current.
  bool uncheckedRowChosen() const;
  // 取消审核 may act: a row of the detail list is current and the right is there.
  bool detailRowChosen() const;
  // Whether to cancel the check of the chosen detail row: not when `refusal` says why not
  // (it is shown), else as the operator answers.
  bool confirmCancel(const QString& refusal) const;

 private:
  const RegisterTexts& texts_;
  RegisterSearchLine* lines_[2] = {nullptr, nullptr};
};

}  // namespace accounts::ui
