/*
 * Lists the stock rows that disagree with the ledger and starts the tools that correct them.
 * btnSearch1Click() is the one place that loads data: it fills rows_ for the sync and the grid for
 * the user from the same warehouse and key text. The constructor calls it at its end, so the list
 * is ready when the dialog appears. The recompute and sync dialogs call it again once accepted,
 * which brings rows_ and the grid up to date together.
 */
#include "inventory/ui/kccx_hd.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/gridcolumns.h"
#include "inventory/ledger.h"
#include "inventory/stockquery.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

namespace col = documents::ui::columns;

TF_kccx_Hd::TF_kccx_Hd(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_kccx_Hd"));
  setWindowTitle(QStringLiteral("库存核对"));
  enterMovesFocus_ = false;
  adminui::applyFontSize(this);
  resize(900, 560);
  auto* box = new QVBoxLayout(this);
  for (const char* line : {"说明：", "下表中列出的是库存数量与进销存统计表中的结存数量不符的信息。",
                           "出现库存数量不符的信息时，可以通过重新计算功能，重新计算进销存统计表的结存数量。",
                           "重新计算后库存数量仍然不符时，可以使用库存同步功能进行库存调整。"})
    box->addWidget(new QLabel(QString::fromUtf8(line), this));
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  bar->addWidget(comCk);
  bar->addWidget(new QLabel(QStringLiteral("请输入商品名称或编号或规格颜色或仓库名称："), this));
  tKey = new QLineEdit(this);
  tKey->setObjectName(QStringLiteral("tKey"));
  platform::installKeyCharFilter(tKey);
  bar->addWidget(tKey);
  // Each entry pairs the member that receives the button with its caption, object name and action.
  documents::ui::addButtons(bar, this,
                            {{&btnSearch1, "查询(F2)", "btnSearch1", [this] { btnSearch1Click(); }},
                             {&btn_Cxjs, "重新计算", "btn_Cxjs", [this] { openRecompute(); }},
                             {&btnKchd, "库存同步", "btnKchd", [this] { openSync(); }},
                             {&btn_Export, "导出", "btn_Export", [this] { exportList(); }},
                             {&btn_Exit, "退出", "btn_Exit", [this] { reject(); }}});
  box->addLayout(bar);

  cxGrid1View = new platform::grid::DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns({col::counted(col::text("g_sn", "商品编号", 90)), col::text("g_name", "商品名称", 140),
                           col::text("dw_name", "单位", 50), col::text("gg_name", "规格型号", 90),
                           col::text("color_name", "颜色", 60), col::text("ck_name", "所在仓库", 80),
                           col::number("kc_sl", "当前库存", col::Q, true),
                           col::number("kc_zsl", "帐面库存(含未入库)", col::Q),
                           col::number("gl_kc", "结存数量", col::Q, true)});
  cxGrid1View->setFooterVisible(true);
  box->addWidget(cxGrid1View, 1);

  tKey->clear();
  inventory::fillWarehouseChoice(comCk, inventory::warehouseChoice(true));
  // The book stock column stays defined and is merely hidden when the setting is off, so the
  // statement and the column list need no second form.
  cxGrid1View->setColumnVisible(QStringLiteral("kc_zsl"), inventory::stock::bookStockShown());
  // Has to come last: the search reads comCk and tKey and fills the grid, so all three must be set
  // up by now.
  btnSearch1Click();
}

void TF_kccx_Hd::btnSearch1Click() {
  // An empty combo has no current key to read, so "-1" is passed in its place.
  const QString warehouse = comCk->count() > 0 ? comboKey(comCk, comCk->currentIndex()) : QStringLiteral("-1");
  const Statement st = inventory::stock::stockCheckStatement(warehouse, tKey->text());
  rows_.clear();
  // Both reads take the same two arguments. Change them together, or the sync would work on other
  // rows than the grid shows.
  for (const inventory::StockCheckRow& r : inventory::stock::stockCheckRows(warehouse, tKey->text())) rows_ << r;
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(st.sql, st.params);
  q->open();
  cxGrid1View->adoptQuery(std::move(q));
  cxGrid1View->fetchAll();
}

// The list is reloaded only when the recompute was accepted; after a cancel the rows on screen
// stay as they were.
void TF_kccx_Hd::openRecompute() {
  TF_Kccx_Js dialog(this);
  if (platform::showModal(&dialog) == QDialog::Accepted) btnSearch1Click();
}

void TF_kccx_Hd::openSync() {
  // The sync works from the listed rows, so with an empty list there is nothing to open it for.
  // The recompute has no such condition.
  if (rows_.isEmpty()) return;
  TF_Kccx_Tb dialog(rows_, this);
  if (platform::showModal(&dialog) == QDialog::Accepted) btnSearch1Click();
}

bool TF_kccx_Hd::exportList() {
  // False here means that nothing was listed and no file dialog was opened.
  if (cxGrid1View->rowCount() == 0) return false;
  return cxGrid1View->exportWithDialog(windowTitle());
}
