#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include "core/ui/adminui.h"
#include "documents/dateranges.h"
#include "documents/stagingarea.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct Statement;

namespace platform::grid {
class DataGrid;
}

namespace documents::ui {

class ClassPanel;
class ClassTreeView;
class DatePresetMenu;

// The frame of the statistics screens over the goods ledger: the filters they share, left
// to right "查询日期：" tdate1 "至" tdate2 with the date menu beside them, "商品类别：" tsplb
// (read only; a click shows the class panel), "仓库：" comCk and "商品相关信息：" tkey (the
// characters a search swallows are swallowed as typed).  A date preset or a chosen class
// searches at once, F2 searches, and every showing runs the screen's activation.  The
// screen adds its own buttons, check boxes and grid, fills the warehouses and searches.
class ReportScreen : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit ReportScreen(QWidget* parent = nullptr);

  // Resets the filters to their defaults and searches (each time the screen is shown).
  virtual void activate() = 0;
  // 查询(F2); nothing while the activation resets the controls.
  virtual void search() = 0;

  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QPushButton* btnMenu = nullptr;
  DatePresetMenu* PopupMenu_Date = nullptr;
  QLineEdit* tsplb = nullptr;
  ClassPanel* RzPanel_GClass = nullptr;
  ClassTreeView* DBTreeView = nullptr;
  QPushButton* btnOk2 = nullptr;
  QPushButton* btnExit2 = nullptr;
  QComboBox* comCk = nullptr;
  QLineEdit* tkey = nullptr;

 protected:
  // Names the screen, sets its caption, the standard bounds and font size, and returns its
  // column layout with the button bar (`bar`) on top, Enter not moving the focus.
  QVBoxLayout* setUpScreen(const char* name, const char* caption, QHBoxLayout** bar);
  // The height of a screen's lower panel: 245 pixels on a window at most 650 pixels high,
  // else half of what 260 pixels leave, less `less`; its grid is 36 pixels lower.
  static int lowerPanelHeight(int windowHeight, int less = 0) {
    return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2 - less;
  }
  // A button of the bar, named for the tests.
  QPushButton* barButton(QHBoxLayout* bar, const char* caption, const char* name);
  // Adds the filters to `line` and the class panel to `box`.
  void buildFilters(QHBoxLayout* line, QBoxLayout* box);
  // Adds the dates alone ("查询日期：" tdate1 "至" tdate2 and the date menu) to `line`: the
  // screens without goods filters.
  void buildDates(QHBoxLayout* line);
  // The class field and the key emptied, the first day of the month to today, the classes
  // reloaded with the root "所有类别" (no class filter) chosen.
  void resetFilters(const QList<GoodsClassNode>& classes);
  // A check box of the screen's filters, named for the tests.
  QCheckBox* checkBox(const char* caption, const char* name);
  // gc_sn of the chosen class ("" for all).
  const QString& classCode() const { return classCode_; }
  // What a search over the goods ledger reads of the filters: the dates, the key (matched
  // exactly when `exact`), the class and the warehouse's key.
  template <class Search>
  void readFilters(Search& search, bool exact) const {
    search.range = dateRange();
    search.keyword = keyText();
    search.exact = exact;
    search.classCode = classCode();
    search.warehouse = warehouseKey();
  }
  // The grid shows the rows of the statement (a new search or the same one again).
  static void showRows(platform::grid::DataGrid* grid, const Statement& statement);
  // The variables of a list print: the warehouse's text as "ckName", the two dates as
  // "date1" and "date2", and the company's "comName", "comTele", "comLxr", "comAddress".
  QHash<QString, QString> printVariables() const;

  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

  bool guard_ = false;  // true while activation resets the controls

 private:
  void chooseClass(const QString& code, const QString& name);
  DateRange dateRange() const;
  QString keyText() const;
  QString warehouseKey() const;

  QString classCode_;
};

// A statistics screen of one banded list over the goods ledger (the detail ledger and the
// summary): "精确查询" chkJq matches the key exactly, "按成本价统计" chkCbj, the list
// cxGrid1View and the buttons 查询(F2) btnSearch1, 打印 btn_Prin (the list on the screen's
// template), 导出 btn_Export and 退出 btn_Exit.  The screen makes and places them.
class LedgerListScreen : public ReportScreen {
  Q_OBJECT
 public:
  // 打印 of the list on the screen's template with printVariables(): nothing without rows or
  // while btn_Prin is disabled (false then).
  virtual bool printList();
  // 导出 of the list under the screen's caption: false without rows or when no file was given.
  bool exportList();

  QCheckBox* chkJq = nullptr;
  QCheckBox* chkCbj = nullptr;
  QPushButton* btnSearch1 = nullptr;
  QPushButton* btn_Prin = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_Exit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;

 protected:
  LedgerListScreen(const char* listTemplate, QWidget* parent);
  // Makes cxGrid1View of the banded `columns` with their footer, in `box`.
  void addList(QBoxLayout* box, const QList<platform::grid::GridColumn>& columns);

 private:
  const char* listTemplate_;
};

}  // namespace documents::ui
