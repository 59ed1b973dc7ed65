#pragma once
#include <QString>

#include "documents/ui/reportscreen.h"
#include "inventory/ledger.h"

class QCheckBox;
class QPushButton;

// "进销存明细": every posted movement of the goods in a period, with the stock before and
// after it; previews and cancels the document of a row, prints and exports the list, and
// opens the outbound cost sync.  Opened from the statistics menu (kept for the run, reset at
// each showing) or for one goods from the stock query (openForGoods).
class TF_Jxcmx : public documents::ui::LedgerListScreen {
  Q_OBJECT
 public:
  // The goods the stock query's "查看明细" asks for: its first search is an exact match on
  // the code, under the caption "商品库存明细表(name)".
  struct GoodsEntry {
    QString code;
    QString name;
  };
  explicit TF_Jxcmx(QWidget* parent = nullptr);
  TF_Jxcmx(const GoodsEntry& goods, QWidget* parent);

  // The stock query's way in: shows the ledger of one goods modally and frees it.
  static int openForGoods(const GoodsEntry& goods, QWidget* parent = nullptr);

  // Resets the filters to their defaults and searches (each time the screen is shown, and
  // when the operator comes back from a preview or the cost sync).
  void activate() override;
  void search() override;
  void preview();        // 查看单据
  void cancelCheck();    // 取消审核
  void openCostSync();   // 价格核对
  // 打印; the screen is reset after a print.
  bool printList() override;

  inventory::LedgerSearch currentSearch() const;

  QCheckBox* chkQcjz = nullptr;
  QCheckBox* chkZero = nullptr;
  QPushButton* btnChakan2 = nullptr;
  QPushButton* btn_UnChk = nullptr;
  QPushButton* btn_Jgtb = nullptr;

 private:
  void build();
  void applyRightsAndSettings();
  void reopen();

  GoodsEntry pending_;       // the goods of the stock query's entry, until the first activation
  Statement shown_;          // the statement of the list shown
};
