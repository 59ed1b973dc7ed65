#pragma once
#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace documents::ui {
class ClassTreeView;
}
namespace platform::grid {
class DataGrid;
}

namespace sales::ui {

// What the advanced search of the sales document query hands back.
struct SalesSearchCriteria {
  QString customerText = {};  // searched as the query's free text
  QDate from = {}, to = {};   // 开单日期
  QString warehouseSn = {};   // "" for every warehouse
  QString operatorName = {};  // "" for every operator
  QString classCode = {};     // goods whose class code starts with it; "" none
};

}  // namespace sales::ui

// "高级查询" of the sales document query: a customer (typed or picked), a date range, a
// warehouse, an operator and a goods class.  "查询(F5)" closes with the criteria, "退出(Esc)"
// without.  An operator bound to warehouses gets only his warehouses, without "所有仓库".
class TF_Xsth_Search : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Xsth_Search(QWidget* parent = nullptr);
  ~TF_Xsth_Search() override;

  sales::ui::SalesSearchCriteria criteria() const;

  QLineEdit* tkh = nullptr;
  QToolButton* btnGhs = nullptr;
  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QComboBox* comCk = nullptr;
  QComboBox* comAdmin = nullptr;
  QLineEdit* tsplb = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QFrame* RzPanel_GClass = nullptr;
  documents::ui::ClassTreeView* DBTreeView = nullptr;

  // The class panel's "确定": the current class becomes the filter.
  void takeCurrentClass();
  // Opens the customer picker; its choice goes into tkh.
  void pickCustomer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString classCode_;
};

// "选择客户": the active customers the operator may see, filtered as typed in tkey.
class TF_Xsth_Search_KhSele : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);

  // The customer confirmed with "确定(F5)" or a double click; nullopt when none.
  const std::optional<QString>& chosenName() const { return chosen_; }

  QLineEdit* tkey = nullptr;
  platform::grid::DataGrid* cxGridKhView = nullptr;
  QPushButton* btnKhOK = nullptr;
  QPushButton* btnKhModi = nullptr;
  QPushButton* btnKhExit = nullptr;

  void confirm();
  void modifyCurrent();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void reload();
  std::optional<QString> chosen_;
};

namespace sales::ui {

// Shows the advanced search; the criteria when the operator searched, nullopt when he left.
std::optional<SalesSearchCriteria> askSalesQueryCriteria(QWidget* parent);

}  // namespace sales::ui
