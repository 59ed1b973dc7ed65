#pragma once
#include <QDialog>
#include <QString>

#include "core/ui/adminui.h"
#include "documents/ui/reportscreen.h"
#include "reports/commission.h"
#include "reports/salesstats.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTabWidget;

namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class DatePresetMenu;
}

// "查询" of the salesperson statistics: the customer, warehouse and document-type filters of
// the first page.  The customer is chosen from the list under the field (typing filters it);
// "确定(F5)" accepts and `result()` holds the filters.
class TF_Ywyxstj_Cx : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Ywyxstj_Cx(QWidget* parent = nullptr);

  reports::SalesStatsFilter result() const;

  QLineEdit* tKh = nullptr;
  QPushButton* btnKh = nullptr;
  QComboBox* comCk = nullptr;
  QComboBox* comDj = nullptr;
  platform::grid::DataGrid* cxGridKhView = nullptr;  // the customer list
  QPushButton* btnKhOk = nullptr;
  QPushButton* btnKhExit = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void takeCustomer();
  QString customerSn_;
};

// "业务员销售统计": per salesperson the checked sales and returns, the goods sold and every
// sold line ("业务员销售明细"), and the commission of five kinds as a summary or the rows
// behind it ("业务员业绩统计").  Opened from the statistics menu, kept for the run and reset at
// each showing; it changes nothing.
class TF_Ywyxstj : public documents::ui::ReportScreen {
  Q_OBJECT
 public:
  explicit TF_Ywyxstj(QWidget* parent = nullptr);

  void activate() override;
  void search() override;        // 统计(F2) of the first page, for the sub-page shown
  void runCommission();          // 统计(F2) of the second page
  void openQuery();              // 查询
  void viewCurrent();            // 查看单据
  void printShown();             // 打印
  bool exportShown();            // 导出
  // The grid that 打印 and 导出 take: the sub-page's upper grid, or the commission grid shown.
  platform::grid::DataGrid* shownGrid() const;

  reports::SalesStatsSearch currentSearch() const;
  reports::CommissionSearch currentCommissionSearch() const;

  QTabWidget* RzPageControl1 = nullptr;  // the two pages
  QTabWidget* RzPageControl2 = nullptr;  // the first page's sub-pages
  QComboBox* comUser = nullptr;
  QPushButton* btnSearch1 = nullptr;
  QPushButton* btnQuery = nullptr;
  QPushButton* btnChakan = nullptr;
  QPushButton* btn_Prin = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_Exit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // documents
  QLabel* labDj = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;  // the document's lines
  platform::grid::DataGrid* cxGrid3View = nullptr;  // goods summary
  QLabel* labSp = nullptr;
  platform::grid::DataGrid* cxGrid4View = nullptr;  // the goods' sold lines
  platform::grid::DataGrid* cxGrid5View = nullptr;  // every sold line

  QDateEdit* tdate3 = nullptr;
  QDateEdit* tdate4 = nullptr;
  QPushButton* btnMenu2 = nullptr;
  documents::ui::DatePresetMenu* PopupMenu_Date2 = nullptr;
  QComboBox* comUser1 = nullptr;
  QComboBox* comTcfs = nullptr;
  QRadioButton* rBg = nullptr;
  QRadioButton* rLr = nullptr;
  QCheckBox* chkZp = nullptr;
  QPushButton* btnSearch2 = nullptr;
  platform::grid::DataGrid* cxGrid6View = nullptr;  // commission summary
  platform::grid::DataGrid* cxGrid7View = nullptr;  // commission detail

 protected:
  bool onKey(int key) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  QWidget* buildFirstPage();
  QWidget* buildSecondPage();
  void applyRightsAndSettings();
  void showDocumentLines();
  void showGoodsLines();
  void pageChanged(int page);
  void subPageChanged(int page);
  void exportMenu(platform::grid::DataGrid* grid, const QPoint& at);

  reports::SalesStatsFilter filter_;
  bool suppress_ = false;  // the first page's sub-pages do not search while the screen sets up
};
