#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

#include "processing/outsourcingquery.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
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
class PartnerPanel;
}  // namespace documents::ui
namespace platform::grid {
class DataGrid;
}

// TF_Wfcx ("外发加工查询"): checked outsourcing orders and receipts on four pages, each with
// its dates and date menu, processor, views, print and export: the orders ("单据表", "汇总表",
// "明细表"), the receipts ("单据", "待收汇总", "待收明细"), the departments and the processors
// ("产品统计", "材料统计").  Lists show the rows behind their current row below them.  From the
// orders the operator cancels an order's check and returns the materials of a row's open
// quantity ("单据表" only); from the receipts he cancels a receipt's check ("单据" only); both
// pages view the stored documents.  The screen reads through processing/outsourcingquery.h and
// changes data only through the core's cancel and material return.
namespace processing::ui {

class TF_Wfcx : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Wfcx(QWidget* parent = nullptr);
  ~TF_Wfcx() override;

  enum Page { Orders, Receipts, Departments, Processors };

  // Resets the processor, the filters, the views and the dates and searches the orders page.
  void activate();
  // 查询(F2) of the page shown: the view chosen, its first row's detail.
  void search();
  void choosePage(Page page);
  // Chooses a view of the page shown by its index and searches.
  void chooseView(int view);
  int currentView() const;
  // The processor taken from the supplier panel (its name goes into the page's field).
  void chooseProcessor(const QString& code, const QString& name);

  void cancelCurrentCheck();    // 取消审核
  void returnMaterials();       // 退回配料
  void viewCurrentDocument();   // 查看单据
  void printView();             // 打印 of the page shown
  void exportView();            // 导出 of the page shown
  // The pop-up's entries: the product (material on "明细表") code or the order number.
  void copyProductCode();
  void copyOrderNumber();

  platform::grid::DataGrid* viewGrid() const;
  platform::grid::DataGrid* detailGrid() const;
  OutsourcingQuery pageQuery() const;
  QString currentSupplierSn() const { return supplierSn_; }

  QTabWidget* RzPageControl1 = nullptr;
  QLineEdit* tKey1 = nullptr;
  QLineEdit* tDjh1 = nullptr;
  QComboBox* comBm1 = nullptr;
  QLineEdit* tKey2 = nullptr;
  QLineEdit* tDjh2 = nullptr;
  QComboBox* comBm2 = nullptr;
  QCheckBox* chkAllWf = nullptr;
  QPushButton* btnView1 = nullptr;
  QPushButton* btnUnChk1 = nullptr;
  QPushButton* btnThpl = nullptr;
  QPushButton* btnView2 = nullptr;
  QPushButton* btnUnChk2 = nullptr;
  QMenu* popCopy = nullptr;
  documents::ui::PartnerPanel* ghsPanel = nullptr;

  struct ViewSpec;
  struct PageWidgets {
    QWidget* page = nullptr;
    QDateEdit* date1 = nullptr;
    QDateEdit* date2 = nullptr;
    QToolButton* menuButton = nullptr;
    documents::ui::DatePresetMenu* dates = nullptr;
    QLineEdit* supplier = nullptr;
    QStackedWidget* stack = nullptr;
    QList<QRadioButton*> radios;
    QList<platform::grid::DataGrid*> grids, details;
    QList<QLabel*> detailTitles;
    QPushButton* print = nullptr;
    QPushButton* exportButton = nullptr;
    QHBoxLayout* bar = nullptr;
  };
  const PageWidgets& page(Page p) const { return pages_[p]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildPage(Page p, const QString& caption, QWidget* filters, const std::vector<ViewSpec>& views);
  void loadDetail();
  void resetDates(Page p);
  void applyRights();
  void viewNumber(const QString& number);
  Page shownPage() const;

  std::vector<PageWidgets> pages_;
  std::vector<std::vector<ViewSpec>> views_;
  QString supplierSn_;
  bool resetting_ = false;
};

}  // namespace processing::ui
