#pragma once
#include <QString>

#include "core/ui/adminui.h"
#include "db/database.h"
#include "inventory/stockquery.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QMenu;
class QTabWidget;

namespace documents::ui {
class ClassPanel;
class ClassTreeView;
}

// "当前库存查询": the stock of every goods now (per warehouse or over all), as it stood at
// the end of a day from the ledger, and (under FIFO) the open receipt batches.  Opens the
// detail ledger of a goods, the stock check, the search dialog and the average cost edit.
// Kept for the run; each showing resets it.
class TF_Kccx : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Kccx(QWidget* parent = nullptr);

  void activate();           // the reset of each showing
  void search();             // 查询(F2) of the first page
  void showAll();            // 全部
  void findWithDialog();     // 查找
  void openDetail();         // 查看明细
  void openStockCheck();     // 库存核对
  void editAverageCost();    // 修改成本均价(&W)
  void copyGoods(const QString& field);  // 复制商品名称 / 复制商品编号
  void printList();          // 打印
  bool exportList();         // 导出 of the page shown
  void searchHistory();      // 查询(F2) of the history page
  void searchBatches();      // 查询(F2) of the batch page
  void deleteExhausted();    // 删除库存为0 的数据

  inventory::stock::StockSearch currentSearch() const;

  QTabWidget* cxPage = nullptr;
  // 库存变动情况
  QComboBox* comCk = nullptr;
  QLineEdit* tsplb = nullptr;
  QLineEdit* tkey = nullptr;
  QPushButton* btnCx1 = nullptr;
  QCheckBox* chk0 = nullptr;
  QCheckBox* chkJy = nullptr;
  QPushButton* btn_All = nullptr;
  QPushButton* btn_Cz = nullptr;
  QPushButton* btn_Ckmx = nullptr;
  QPushButton* btnKchd = nullptr;
  QPushButton* btn_Prin = nullptr;
  QPushButton* btn_Export = nullptr;
  QPushButton* btn_Exit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;
  QMenu* PopupMenu1 = nullptr;
  // 历史库存查询
  QDateEdit* tdate1 = nullptr;
  QComboBox* comCk2 = nullptr;
  QLineEdit* tsplb2 = nullptr;
  QLineEdit* tName = nullptr;
  QPushButton* btnSearch1 = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;
  // 库存批次查询
  QComboBox* comCk3 = nullptr;
  QLineEdit* tsplb3 = nullptr;
  QLineEdit* tName3 = nullptr;
  QPushButton* btnSearch3 = nullptr;
  QCheckBox* chkZero = nullptr;
  QPushButton* btnDele0 = nullptr;
  platform::grid::DataGrid* cxGrid3View = nullptr;
  // The class panel shared by the pages.
  documents::ui::ClassPanel* RzPanel_GClass = nullptr;
  documents::ui::ClassTreeView* DBTreeView = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  void build();
  QWidget* buildFirstPage();
  QWidget* buildHistoryPage();
  QWidget* buildBatchPage();
  void applyRightsAndSettings();
  void chooseClass(const QString& code, const QString& name);
  void showTotals();

  bool loading_ = false;
  bool exporting_ = false;
  inventory::stock::StockSearch dialogConditions_;  // the search dialog's, for one query
  QString classes_[3];  // gc_sn chosen per page ("" for all)
  bool batchPageShown_ = false;
};
