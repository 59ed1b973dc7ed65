#pragma once
#include <QString>

#include "documents/ui/pagedquery.h"
#include "processing/processingquery.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
namespace documents::ui {
class DeptPanel;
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

class TF_Cpjgcx : public documents::ui::PagedQueryScreen {
  Q_OBJECT
 public:
  explicit TF_Cpjgcx(QWidget* parent = nullptr);
  ~TF_Cpjgcx() override;

  enum Page { Products, Materials, Departments, Wages };

  // Resets the filters, the views and the dates and searches the products page (each showing).
  void activate();
  void choosePage(Page page);

  // The actions of the products page.
  void scrapCurrent();          // 产品报废
  void reverseCurrentScrap();   // 删除报废
  void cancelCurrentCheck();    // 取消审核
  void viewCurrentDocument();   // 查看单据

  // The statement the view shown was searched with.
  ProcessingQuery pageQuery() const;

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

  using ViewSpec = documents::ui::QueryPageView<ProcessingQuery>;
  using PageWidgets = documents::ui::QueryPageWidgets;
  const PageWidgets& page(Page p) const { return queryPage(p); }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  documents::DateRange openingRange() const override;

 private:
  void addPage(Page p, const QString& caption, QWidget* filters, const std::vector<ViewSpec>& views);
  void applyVisibility();
  bool documentView() const;  // 单据表 or 报废表 shown
  Page shownPage() const;

  QString deptSn_;  // the department picked from the list; "" all
};

}  // namespace processing::ui
