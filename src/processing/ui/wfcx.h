#pragma once
#include <QString>

#include "documents/ui/pagedquery.h"
#include "processing/outsourcingquery.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
namespace documents::ui {
class PartnerPanel;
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

class TF_Wfcx : public documents::ui::PagedQueryScreen {
  Q_OBJECT
 public:
  explicit TF_Wfcx(QWidget* parent = nullptr);
  ~TF_Wfcx() override;

  enum Page { Orders, Receipts, Departments, Processors };

  // Resets the processor, the filters, the views and the dates and searches the orders page.
  void activate();
  void choosePage(Page page);
  // The processor taken from the supplier panel (its name goes into the page's field).
  void chooseProcessor(const QString& code, const QString& name);

  void cancelCurrentCheck();    // 取消审核
  void returnMaterials();       // 退回配料
  void viewCurrentDocument();   // 查看单据
  // The pop-up's entries: the product (material on "明细表") code or the order number.
  void copyProductCode();
  void copyOrderNumber();

  OutsourcingQuery pageQuery() const;
  QString currentSupplierSn() const { return supplierSn_; }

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

  using ViewSpec = documents::ui::QueryPageView<OutsourcingQuery>;
  struct PageWidgets : documents::ui::QueryPageWidgets {
    QLineEdit* supplier = nullptr;  // the page's processor, from the supplier panel
  };
  const PageWidgets& page(Page p) const { return static_cast<const PageWidgets&>(queryPage(p)); }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  documents::DateRange openingRange() const override;
  void viewChosen(int view) override;

 private:
  void addPage(Page p, const QString& caption, QWidget* filters, const std::vector<ViewSpec>& views);
  void applyRights();
  void viewNumber(const QString& number);
  Page shownPage() const;

  QString supplierSn_;
};

}  // namespace processing::ui
