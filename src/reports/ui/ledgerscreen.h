#pragma once
#include <QList>
#include <QString>

#include "db/database.h"
#include "documents/ui/reportscreen.h"
#include "reports/ledgerlines.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform::grid {
class DataGrid;
}

// The screen of every ledger-line report (reports/ledgerlines.h): the dates with their
// preset menu, the party picker (customers or suppliers with the departments), the goods key,
// and where the report has them the class, the warehouse and the handler; one grid per view
// ("单据表" / "汇总表"), the row filter menu, "查看单据", "打印" and "导出".  The description says
// what differs; the screen has no branch of its own per report.  Created on first use and kept;
// each showing resets the filters and searches.
class LedgerLineScreen : public documents::ui::ReportScreen {
  Q_OBJECT
 public:
  explicit LedgerLineScreen(const reports::LedgerReport& report, QWidget* parent = nullptr);

  const reports::LedgerReport& report() const { return report_; }

  void activate() override;
  void search() override;  // 查询(F2)
  void viewCurrent();      // 查看单据 (and a double click)
  void printList();        // 打印: the rows of the last search
  bool exportList();       // 导出: the rows the grid shows
  // The row filter menu's entry `index` ("所有单据" first); the line view only.
  void applyRowFilter(int index);
  // Takes the current row of the party list as the party and searches ("确定(F5)").
  void takeParty();
  void copyNumber();       // 复制单据号(&Z)

  int currentView() const;
  platform::grid::DataGrid* shownGrid() const;
  reports::LedgerSearch currentSearch() const;
  const QString& partyKey() const { return party_; }

  QLineEdit* tGhsName = nullptr;
  QPushButton* btnGhs = nullptr;
  QFrame* RzPanel_Ghs = nullptr;
  platform::grid::DataGrid* cxGridGhsView = nullptr;
  QPushButton* btnGhsOk = nullptr;
  QPushButton* btnGhsExit = nullptr;
  QComboBox* comUser = nullptr;  // the handler, where the report filters by it
  QPushButton* btnChakan = nullptr;
  QPushButton* btn_Prin = nullptr;
  QPushButton* btnFilter = nullptr;
  QMenu* PopupMenu_Filter = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_Exit = nullptr;
  QPushButton* btnSearch2 = nullptr;
  QList<QRadioButton*> viewButtons;                // rDjb, rHzb where there are two views
  QList<platform::grid::DataGrid*> grids;          // cxGrid1View, cxGrid2View
  QMenu* PopupMenu_Copy = nullptr;
  QLabel* lNote = nullptr;  // what the report counts; none where the report has no note

 protected:
  bool onKey(int key) override;

 private:
  void build();
  void buildPartyPicker(QVBoxLayout* box);
  void applyRights();
  void showView(int view);
  void showPartyList(bool on);
  bool allowed(reports::Shown shown) const;

  const reports::LedgerReport& report_;
  QString party_;
  QString classCode_;
  Statement last_;
  int lastView_ = 0;
};
