#pragma once
#include <QList>
#include <QString>

#include "core/ui/adminui.h"
#include "inventory/ledger.h"
#include "inventory/stockrepair.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class NumberEdit;

// The stock repair dialogs of the stock query, the stock check and the detail ledger.  Each
// takes its inputs as values, asks its question through the message service, runs one
// repair (one transaction) and closes Accepted when it ran ("done": the opener reloads).
// F5 confirms and Esc leaves in every one of them.
namespace inventory {

// Fills a warehouse choice: "所有仓库" (key "-1") first when the choice offers it, then its
// warehouses; the first item selected.
void fillWarehouseChoice(QComboBox* combo, const WarehouseChoice& choice);

}  // namespace inventory

// "修改当前库存均价": the stock query's "修改均价" for the selected goods.
class TF_Kccx_Jj : public adminui::AdminDialog {
  Q_OBJECT
 public:
  struct Input {
    QString goodsCode;      // gsn
    QString goodsName;      // gname
    QString warehouseText;  // gkc: the text of the stock query's warehouse choice
    QString warehouseKey;   // RSN: its key, "-1" for all warehouses
    double currentCost = 0; // gbz and the preset of txjj
  };
  TF_Kccx_Jj(const Input& input, QWidget* parent = nullptr);

  // 确定: refuses a negative cost (the dialog stays), else writes it and closes Accepted.
  void confirm();

  QLabel* gsn = nullptr;
  QLabel* gname = nullptr;
  QLabel* gkc = nullptr;
  QLabel* gbz = nullptr;
  QLabel* RSN = nullptr;
  NumberEdit* txjj = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  Input input_;
};

// "出库成本价同步": the detail ledger's "价格核对".
class TF_Jxctj_Tb : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Jxctj_Tb(QWidget* parent = nullptr);
  void confirm();
  const inventory::OutboundCostResult& outcome() const { return result_; }

  QDateEdit* tdate1 = nullptr;
  QComboBox* comCk = nullptr;
  QCheckBox* chkJg = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  inventory::OutboundCostResult result_;
};

// "重新计算结存数据": the stock check's "重新计算".
class TF_Kccx_Js : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Kccx_Js(QWidget* parent = nullptr);
  void confirm();
  const inventory::LedgerRecomputeResult& outcome() const { return result_; }

  QDateEdit* tdate1 = nullptr;
  QComboBox* comCk = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  inventory::LedgerRecomputeResult result_;
};

// "库存同步": the stock check's "库存同步" over the rows its list holds.
class TF_Kccx_Tb : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Kccx_Tb(const QList<inventory::StockCheckRow>& rows, QWidget* parent = nullptr);
  void confirm();
  const inventory::StockSyncResult& outcome() const { return result_; }

  QComboBox* comKctb = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  QList<inventory::StockCheckRow> rows_;
  QList<inventory::StockSyncChoice> ways_;
  inventory::StockSyncResult result_;
};
