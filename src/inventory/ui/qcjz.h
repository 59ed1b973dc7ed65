#pragma once
#include <QString>

#include "core/ui/adminui.h"
#include "documents/ui/classtree.h"

class QComboBox;
class QMenu;

// "库存商品期初建帐": goods put into a warehouse with opening stock, changed or removed
// while they have no business there, and classes opened at once.  TF_Qcjz is the moving-
// average variant (goods list and class pages), TF_QcjzXc the FIFO one (one goods list, one
// row per batch).  Made for one use.
class TF_Qcjz : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Qcjz(QWidget* parent = nullptr) : TF_Qcjz(false, parent) {}

  // Fills the screen; without a warehouse says so, closes and opens the warehouse list.
  // False when the screen closed.
  bool activate();
  void addGoods();        // 增加到仓库(F2)
  void modifyRow();       // 修改数量或成本价(F3)
  void deleteSelected();  // 删除所选商品(&Y)
  void bulkOpen();        // 批量建账
  void filterStock();     // 商品查询(F4)
  void showClassOfRow();  // 显示该类别商品(&X)
  void showAllRows();     // 显示所有商品(&Z)
  void reloadGoods();
  void reloadStock();

  QLineEdit* tFilter = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnPl = nullptr;
  // The goods list and the class page (none under FIFO: its goods list alone).
  documents::ui::GoodsPages* PageControl1 = nullptr;
  platform::grid::DataGrid* cxGridGoods = nullptr;
  QComboBox* comCk = nullptr;
  QLineEdit* tSearch = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnExit = nullptr;
  platform::grid::DataGrid* cxGridStock = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QLabel* lblGoodsHint = nullptr;  // what the goods list's colour means
  QLabel* lblStockHint = nullptr;  // what the stock list's quantity and dates are

  // The hints under the two lists: a goods with opening stock stays on the goods list (marked,
  // it may take another batch); the batch list shows each batch's opening quantity; opening
  // stock entered with the goods is dated the opening date.
  static QString goodsListHint(bool fifo);
  static QString stockListHint(bool fifo);

 protected:
  TF_Qcjz(bool fifo, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  void build();
  platform::grid::DataGrid* activeGoodsGrid() const;
  QString warehouse() const;

  bool fifo_ = false;
  bool loading_ = false;
  bool activated_ = false;
};

class TF_QcjzXc : public TF_Qcjz {
  Q_OBJECT
 public:
  explicit TF_QcjzXc(QWidget* parent = nullptr) : TF_Qcjz(true, parent) {}
};
