#pragma once
#include <QDialog>

#include "platform/report/report.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
namespace platform::grid {
class DataGrid;
}

// "今日事件提醒": goods below their minimum stock and customers who still owe money.
class TF_Sjtx : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Sjtx(QWidget* parent = nullptr);
  ~TF_Sjtx() override;

  void FormActivate();
  void FormClose();
  void cxPageChange();
  void comCkPropertiesChange();
  void btnSearch3Click();  // the stock alarm
  void btnSearch1Click();  // the receivables
  void btn_Prin3Click();
  // The low-stock list as printed: the template "sjtxkc", the company and warehouse
  // variables and the rows of the stock page.  False when the template cannot be loaded.
  bool prepareStockReport(platform::report::Report* report);
  // The export of the page shown (every export button and menu entry).
  void exportShownPage();
  // The customer picker.
  void btnGhsSeleClick();
  void btnOK2Click();
  void chkKhAllClick();
  void btnExit2Click();

  QTabWidget* cxPage() const { return cxPage_; }
  QWidget* cxTab1() const { return cxTab1_; }
  QWidget* cxTab3() const { return cxTab3_; }
  QLineEdit* tkey() const { return tkey_; }
  QComboBox* comCk() const { return comCk_; }
  QLineEdit* tKhName() const { return tKhName_; }
  platform::grid::DataGrid* stockGrid() const { return cxGrid3_; }
  platform::grid::DataGrid* receivablesGrid() const { return cxGrid1_; }
  platform::grid::DataGrid* customerGrid() const { return cxGridKh_; }
  QFrame* pickerPanel() const { return RzPanel_Kh_; }
  QCheckBox* chkKhAll() const { return chkKhAll_; }
  QLabel* stockCount() const { return lblKctx_; }
  QLabel* receivablesCount() const { return lblQktx_; }
  QMenu* popupMenu() const { return popup_; }
  bool receivablesTabVisible() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void fillWarehouses();
  bool pickerVisible() const;

  QTabWidget* cxPage_ = nullptr;
  QWidget* cxTab3_ = nullptr;
  QWidget* cxTab1_ = nullptr;
  QLineEdit* tkey_ = nullptr;
  QComboBox* comCk_ = nullptr;
  platform::grid::DataGrid* cxGrid3_ = nullptr;
  QLineEdit* tKhName_ = nullptr;
  platform::grid::DataGrid* cxGrid1_ = nullptr;
  QFrame* RzPanel_Kh_ = nullptr;
  platform::grid::DataGrid* cxGridKh_ = nullptr;
  QCheckBox* chkKhAll_ = nullptr;
  QLabel* lblKctx_ = nullptr;
  QLabel* lblQktx_ = nullptr;
  QMenu* popup_ = nullptr;
  QString fillingWarehouses_ = QStringLiteral("0");
};
