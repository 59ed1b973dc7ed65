#pragma once
#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QFrame;

namespace documents::ui {
class ClassTreeView;
}
namespace platform::grid {
class DataGrid;
}

namespace purchasing::ui {

// What the advanced search of the receipt and return query hands back.
struct QuerySearchCriteria {
  QString supplierText;  // searched as the query's free text
  QDate from, to;        // 开单日期
  QString warehouseSn;   // "" for every warehouse
  QString operatorName;  // "" for every operator
  QString classCode;     // goods whose class code starts with it; "" none
};

}  // namespace purchasing::ui

// "高级查询": a supplier (typed or picked), a date range, a warehouse, an operator and a goods
// class for the receipt and return query.  "查询(F5)" closes with the criteria, "退出(Esc)"
// without.  An operator bound to warehouses gets only his warehouses, without "所有仓库".
class TF_Cgth_Zdth_Search : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);
  ~TF_Cgth_Zdth_Search() override;

  // The criteria as the dialog shows them now.
  purchasing::ui::QuerySearchCriteria criteria() const;

  QLineEdit* tghs = nullptr;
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
  // Opens the supplier picker; its choice goes into tghs.
  void pickSupplier();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString classCode_;
};

// "选择供货商": the active suppliers the operator may see, filtered as typed in tkey.
class TF_Cgth_Zdth_Search_GhsSele : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);

  // The supplier confirmed with "确定(F5)" or a double click; nullopt when none.
  const std::optional<QString>& chosenName() const { return chosen_; }

  QLineEdit* tkey = nullptr;
  platform::grid::DataGrid* cxGridGhsView = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnCancel = nullptr;

  void confirm();
  void modifyCurrent();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void reload();
  std::optional<QString> chosen_;
};

namespace purchasing::ui {

// Shows the advanced search; the criteria when the operator searched, nullopt when he left.
std::optional<QuerySearchCriteria> askQueryCriteria(QWidget* parent);

}  // namespace purchasing::ui
