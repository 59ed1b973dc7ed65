#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

#include "processing/processingquery.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
namespace documents::ui {
class DatePresetMenu;
class DeptPanel;
}  // namespace documents::ui
namespace platform::grid {
class DataGrid;
}

// TF_Cpjgcx ("生产加工查询"): checked processing orders on four pages, each with its dates and
// date menu, filters, views, print and export: the products ("汇总表", "单据表", "报废表"), the
// materials ("汇总表", "明细表"), the departments ("生产统计", "产品统计", "材料统计") and, with
// cs_rgf, the piece-rate wages ("明细表", "汇总表").  Summaries and statistics show the rows
// behind their current row below them; the document views show the row's materials.  From the
// document views the operator scraps a line (TF_Cpjg_Bf, "单据表" only), takes a scrap back
// ("报废表"), cancels an order's check ("单据表" only) and views the order.  The screen reads
// through processing/processingquery.h and changes data only through the core's scrap,
// reversal and cancel, each of which tests its right itself.
namespace processing::ui {

class TF_Cpjgcx : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cpjgcx(QWidget* parent = nullptr);
  ~TF_Cpjgcx() override;

  enum Page { Products, Materials, Departments, Wages };

  // Resets the filters, the views and the dates and searches the products page (each showing).
  void activate();
  // 查询(F2) of the page shown: the view chosen, its first row's detail.
  void search();
  void choosePage(Page page);
  // Chooses a view of the page shown by its index and searches.
  void chooseView(int view);
  int currentView() const;

  // The actions of the products page.
  void scrapCurrent();          // 产品报废
  void reverseCurrentScrap();   // 删除报废
  void cancelCurrentCheck();    // 取消审核
  void viewCurrentDocument();   // 查看单据
  void printView();             // 打印 of the page shown
  void exportView();            // 导出 of the page shown

  // The grid of the view shown and its detail (nullptr when the view has none).
  platform::grid::DataGrid* viewGrid() const;
  platform::grid::DataGrid* detailGrid() const;
  // The statement the view shown was searched with.
  ProcessingQuery pageQuery() const;

  QTabWidget* RzPageControl1 = nullptr;
  QLineEdit* tKey = nullptr;
  QComboBox* comUser = nullptr;
  QLineEdit* tKey2 = nullptr;
  QLineEdit* tKey21 = nullptr;
  QLineEdit* tBmmc3 = nullptr;
  QLineEdit* tBmmc6 = nullptr;
  QLineEdit* tkey6 = nullptr;
  QComboBox* comJjdj = nullptr;
  QPushButton* btnBf = nullptr;
  QPushButton* btnUnChk = nullptr;
  QPushButton* btnView = nullptr;
  QMenu* popDocuments = nullptr;
  documents::ui::DeptPanel* deptPanel = nullptr;

  struct ViewSpec;
  struct PageWidgets {
    QWidget* page = nullptr;
    QDateEdit* date1 = nullptr;
    QDateEdit* date2 = nullptr;
    QToolButton* menuButton = nullptr;
    documents::ui::DatePresetMenu* dates = nullptr;
    QStackedWidget* stack = nullptr;
    QList<QRadioButton*> radios;
    QList<platform::grid::DataGrid*> grids, details;
    QList<QLabel*> detailTitles;
    QPushButton* print = nullptr;
    QPushButton* exportButton = nullptr;
  };
  const PageWidgets& page(Page p) const { return pages_[p]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildPage(Page p, const QString& caption, QWidget* filters, const std::vector<ViewSpec>& views);
  void loadDetail();
  void resetDates(Page p);
  void applyVisibility();
  bool documentView() const;  // 单据表 or 报废表 shown
  Page shownPage() const;

  std::vector<PageWidgets> pages_;
  std::vector<std::vector<ViewSpec>> views_;
  QString deptSn_;  // the department picked from the list; "" all
  bool resetting_ = false;
};

}  // namespace processing::ui
