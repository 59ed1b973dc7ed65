#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// TF_Wfjg_Add2 ("添加配料信息"): one material outside the bill of materials for a product of a
// pending outsourcing order: the candidates (raw materials and semi-finished goods, never the
// product itself nor a material already on the order) searched by "查找配料：", the warehouse
// it is issued from (the operator's warehouses, "100002" first chosen), the quantity and a
// note.  "加入所选配料(F8)" adds it at the material's cost and recomputes the product's cost.
namespace processing::ui {

class TF_Wfjg_Add2 : public QDialog {
  Q_OBJECT
 public:
  TF_Wfjg_Add2(QString number, QString product, QWidget* parent = nullptr);

  // The candidates again for the search text.
  void search();
  // "加入所选配料(F8)": false (after saying why) when nothing was added.
  bool addSelected();
  bool added() const { return added_; }

  QLineEdit* tkey = nullptr;
  platform::grid::DataGrid* cxGrid = nullptr;
  QComboBox* comCk = nullptr;
  QLineEdit* tsl = nullptr;
  QLineEdit* tnote = nullptr;
  QLabel* lpl = nullptr;  // the chosen material: code, name, unit, specification
  QPushButton* btnSele = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString number_, product_;
  bool added_ = false;
};

}  // namespace processing::ui
