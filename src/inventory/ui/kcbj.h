#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::grid {
class DataGrid;
}

// "今日事件提醒": goods below their minimum stock, and (with wlzk 3) customers who still owe
// money.  Only reads; each list exports.  Created for one use.
class TF_Kcbj : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Kcbj(QWidget* parent = nullptr);

  void searchAlarm();        // 查询(F2) on the alarm tab
  void searchReceivables();  // 查询(F2) on the receivable tab
  void showCustomerPanel(bool filtered);
  void chooseCustomer();     // the panel's 确定(F5) or a double-click
  void allCustomers();       // 查询全部客户
  bool exportList();

  QTabWidget* PageControl1 = nullptr;
  QComboBox* comCk = nullptr;
  QLineEdit* tKey = nullptr;
  QPushButton* btnSearch1 = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;
  QLineEdit* tKh = nullptr;
  QPushButton* btnKh = nullptr;
  QPushButton* btnSearch2 = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;
  QFrame* RzPanel_Kh = nullptr;
  platform::grid::DataGrid* cxGridKhView = nullptr;
  QCheckBox* chkAll = nullptr;
  QPushButton* btnOk3 = nullptr;
  QPushButton* btnExit3 = nullptr;
  QLabel* lblKc = nullptr;
  QLabel* lblQk = nullptr;
  QLabel* lblQkHint = nullptr;  // what 欠款金额 and the document beside it are

  // The receivable tab lists each customer's balance after the latest ledger row, earlier
  // debts (the opening receivable) included, beside that row's document.
  static QString debtHint();

 protected:
  bool onKey(int key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillWarehouses();
  QString customerSn_;
  bool loading_ = false;
};
