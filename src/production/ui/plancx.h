#pragma once
#include <QColor>
#include <QString>

#include "core/ui/adminui.h"
#include "production/planquery.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class DatePresetMenu;
class DeptPanel;
}  // namespace documents::ui

// TF_PlanCx ("生产计划查询"): the checked production plans, read only but for the cancel of a
// plan's check.  Tab "生产计划查询": the plan lines (单据表) with the focused line's materials,
// or the products summed (汇总表) with the focused product's material lines; by key,
// department, delivered lines and the delivery date; view, cancel of a check (单据表 only,
// scjg 15), and the conversion of the focused plan's materials into purchase receipts.  Tab
// "配料信息查询": the material needs per material (汇总表, short rows in red, optionally only
// those) or every material line (明细表).  Both tabs print their view's list and export it.
// The department chosen on the panel is shared by both tabs; a tab whose department box is
// empty lists every department.  Each showing starts both tabs on this month's first and last
// day.
class TF_PlanCx : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_PlanCx(QWidget* parent = nullptr);

  // What each showing does: the first tab, 单据表, this month, the filters cleared, searched.
  void opening();
  void searchPlans();      // 查询(F2) of the first tab
  void searchMaterials();  // 查询(F2) of the second tab
  void cancelCheck();      // 取消审核
  void viewPlan();         // 查看单据
  void printList();        // 打印 of the active tab's view
  bool exportList();       // 导出 of the active tab's view
  void convertMaterials(); // 本单据的配料转入采购进货单
  void openDepartments();  // the department panel for the active tab

  production::PlanQuery planQuery() const;
  production::MaterialQuery materialQuery() const;
  // The colour of a material need row (red when short, else invalid).
  QColor needColour(int row) const;

  QTabWidget* PageControl1 = nullptr;
  // 生产计划查询
  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QPushButton* btnMenu1 = nullptr;
  documents::ui::DatePresetMenu* dateMenu1 = nullptr;
  QLineEdit* tKey = nullptr;
  QLineEdit* tBmmc = nullptr;
  QPushButton* btnBm = nullptr;
  QPushButton* btnSearch1 = nullptr;
  QCheckBox* chkJh = nullptr;    // 查看已交货的单据
  QCheckBox* chkJhrq = nullptr;  // 按照交货日期查询
  QRadioButton* rHzb = nullptr;
  QRadioButton* rDjb = nullptr;
  QStackedWidget* pages1 = nullptr;
  platform::grid::DataGrid* cxGridDjb = nullptr;    // plan lines
  QLabel* lDjbProduct = nullptr;                    // "产品配料信息：" and the product
  platform::grid::DataGrid* cxGridDjbPl = nullptr;  // the focused line's materials
  QPushButton* btnImport = nullptr;
  platform::grid::DataGrid* cxGridHzb = nullptr;    // products summed
  QLabel* lHzbProduct = nullptr;                    // "产品配料明细：" and the product
  platform::grid::DataGrid* cxGridHzbPl = nullptr;  // the focused product's material lines
  QPushButton* btnPrint1 = nullptr;
  QPushButton* btnExport1 = nullptr;
  QPushButton* btn_ChaKan = nullptr;
  QPushButton* btn_UnChk = nullptr;
  // 配料信息查询
  QDateEdit* tdate3 = nullptr;
  QDateEdit* tdate4 = nullptr;
  QPushButton* btnMenu2 = nullptr;
  documents::ui::DatePresetMenu* dateMenu2 = nullptr;
  QComboBox* comCxlx = nullptr;
  QLineEdit* tKey2 = nullptr;
  QLineEdit* tBmmc2 = nullptr;
  QPushButton* btnBm2 = nullptr;
  QPushButton* btnSearch2 = nullptr;
  QCheckBox* chkKc = nullptr;  // 只显示库存不足的配料
  QRadioButton* rHzb2 = nullptr;
  QRadioButton* rMxb2 = nullptr;
  QStackedWidget* pages2 = nullptr;
  platform::grid::DataGrid* cxGridNeeds = nullptr;
  platform::grid::DataGrid* cxGridPlLines = nullptr;
  QPushButton* btnPrint2 = nullptr;
  QPushButton* btnExport2 = nullptr;

  documents::ui::DeptPanel* deptPanel = nullptr;

 protected:
  bool onKey(int key) override;
  void showEvent(QShowEvent* event) override;
  // The material grids under the lists are 209 pixels high on a screen up to 650 pixels
  // high, else they take half of what the filters and buttons leave.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildPlanTab();
  void buildMaterialTab();
  void showPlanView();
  void showMaterialView();
  void followPlanLine();
  void followProduct();
  void resetPlanTab();
  void resetMaterialTab();
  platform::grid::DataGrid* activeGrid() const;
  QString departmentFor(const QLineEdit* box) const;

  QString deptCode_ = QStringLiteral("-1");
  bool activating_ = false;
};
