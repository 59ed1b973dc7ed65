#pragma once
#include "documents/ui/stockscreen.h"
#include "platform/ui/grid/gridcolumn.h"
#include "production/deptissues.h"
#include "documents/ui/deptstockscreen.h"

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
namespace documents::ui {
class DeptPanel;
class DatePresetMenu;
}
namespace platform::grid {
class DataGrid;
}

// What the department issue and return screens share on the stock documents' frame: the
// department after the warehouse (tBmmc, read-only, at most 16 characters, chosen on the
// department panel laid over the screen; its code in selectedDeptSn), the total cost at the
// end of the header row, the new document's start (handler among the purchasing staff, the
// operator's warehouse, the department last chosen, the cost columns by the cost right) and
// the entry's values for the save and the print.
namespace production::ui {

class DeptDocumentScreen : public documents::ui::StockDocumentScreen {
  Q_OBJECT
 public:
  DeptDocumentScreen(documents::ui::DocumentScreenDescriptor desc, const documents::ui::StockDocumentRules& rules,
                     const QString& deptCaption, QWidget* parent = nullptr);

  QLineEdit* tBmmc = nullptr;
  QPushButton* btnBm = nullptr;
  documents::ui::DeptPanel* deptPanel = nullptr;
  QString selectedDeptSn;
  QLabel* lzje = nullptr;  // "总成本："
  // The query tab's key before its search button: a number on the document views, goods on the
  // others (the screen captions it by view); Enter searches, showing the tab clears it.
  QLabel* lKey3 = nullptr;
  QLineEdit* tkey3 = nullptr;
  // The fourth tab: a period (from the month's first day to today on each new document) with
  // its date menu ("▼"), a key and a department name, "查询(F2)" and "导出" (the upper grid) in
  // its top row, its upper grid cxGrid8View below.  Showing the tab, "查询(F2)", F2 on the tab
  // and a range from the menu search it.
  QWidget* cxTab4 = nullptr;
  QDateEdit *tdate3 = nullptr, *tdate4 = nullptr;
  QLineEdit* tkey4 = nullptr;
  QLineEdit* tBmmc4 = nullptr;
  QPushButton* btnCx4 = nullptr;
  QPushButton *btnMenu4 = nullptr, *btnDc4 = nullptr;
  documents::ui::DatePresetMenu* dateMenu4 = nullptr;
  platform::grid::DataGrid* cxGrid8View = nullptr;

  // The warehouse is fixed once the document has lines; the total follows them.
  void reloadLines() override;
  production::IssueEntry entryValues() const;

 protected:
  void startNewDocument() override;
  // Lays out the fourth tab `caption` with the grid's columns; answers the top row (the screen
  // adds its controls before "查询(F2)"'s stretch) and the page (for further grids).
  struct PeriodTab {
    QHBoxLayout* top = nullptr;
    QVBoxLayout* page = nullptr;
  };
  PeriodTab addPeriodTab(const QString& caption, const QList<platform::grid::GridColumn>& columns,
                         const QString& keyCaption);
  // The fourth tab's search.
  virtual void searchPeriodTab() {}
  void keyPressEvent(QKeyEvent* event) override;
  QPushButton* addTabButton(const QString& name, const QString& caption);

 private:
  documents::ui::DeptField dept_;
};

}  // namespace production::ui
