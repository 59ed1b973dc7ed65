#pragma once
#include <QList>

#include "core/ui/adminui.h"
#include "inventory/stockrepair.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class DataGrid;
}

// "库存核对": every goods and warehouse whose stock differs from the running quantity of its
// last ledger row, with the two repair tools of the ledger.  Opened from the stock query for
// one use.
class TF_kccx_Hd : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_kccx_Hd(QWidget* parent = nullptr);

  // Rebuilds the list (查询(F2); the sync and the recompute call it after they ran).
  void btnSearch1Click();
  void openRecompute();  // 重新计算
  void openSync();       // 库存同步
  bool exportList();     // 导出
  // The rows as listed, as the stock sync takes them.
  const QList<inventory::StockCheckRow>& rows() const { return rows_; }

  QComboBox* comCk = nullptr;
  QLineEdit* tKey = nullptr;
  QPushButton* btnSearch1 = nullptr;
  QPushButton* btn_Cxjs = nullptr;
  QPushButton* btnKchd = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_Exit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;

 private:
  QList<inventory::StockCheckRow> rows_;
};
