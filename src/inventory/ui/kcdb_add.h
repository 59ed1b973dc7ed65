#pragma once
#include <QDialog>

#include "inventory/transferlines.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
namespace documents {
class DraftLines;
}
namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class ClassTreeView;
}

// Where the picker's goods go: the transfer being entered (through its draft) or a pending
// transfer; and the sending warehouse and date they are priced by.
struct TransferPickTarget {
  inventory::TransferSource source;
  documents::DraftLines* draft = nullptr;
  QString pendingNumber;
};

// TF_Kcdb_Add ("增加商品(库存调拨)"): the goods stocked in the sending warehouse, picked one by
// one through the line editor or several with the default quantity into the operator's
// staging rows, copied into the transfer on "确定(F5)".
class TF_Kcdb_Add : public QDialog {
  Q_OBJECT
 public:
  TF_Kcdb_Add(const TransferPickTarget& target, QWidget* parent = nullptr);

  void pickSelected();  // "加入所选商品"
  bool confirm();       // "确定(F5)"
  void reject() override;
  bool copied() const { return copied_; }
  void reloadStaged();

  QLineEdit* tkey = nullptr;
  QLineEdit* tsl = nullptr;
  QTabWidget* goodsPages = nullptr;                  // "商品清单", "商品列表"
  platform::grid::DataGrid* cxGridView = nullptr;   // the goods
  documents::ui::ClassTreeView* DBTreeView = nullptr;
  platform::grid::DataGrid* cxGridGoods2View = nullptr;  // the goods of the chosen class
  platform::grid::DataGrid* cxGrid1View = nullptr;  // the staged rows
  QPushButton *btnSele = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  platform::grid::DataGrid* activeList() const;
  void editStaged();
  void deleteStaged();
  double defaultQty() const;

  TransferPickTarget target_;
  bool copied_ = false;
};
