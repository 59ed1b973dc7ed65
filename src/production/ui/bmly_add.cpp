#include "production/ui/bmly_add.h"

#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/stagingarea.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "production/deptissues.h"

using platform::grid::DataGrid;

namespace {

documents::ui::StockPickerLayout bmlyPickerLayout() {
  using namespace documents::ui::columns;
  const bool cost = loginState().canSeeCostPrice;
  documents::ui::StockPickerLayout l;
  l.objectName = QStringLiteral("TF_Bmly_Add");
  l.caption = QStringLiteral("增加商品(部门领用)");
  l.defaultQuantity = true;
  l.enterSearches = books::settingOn(QStringLiteral("cs_hcj"));
  if (l.enterSearches) l.searchCaption = QStringLiteral("输入商品编号或名称,回车查询：");
  GridColumn price = number("kc_cbj", "单价", M);
  price.visible = cost;
  l.goodsColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                    text("gg_name", "规格型号"), text("color_name", "颜色", 60), price, number("kc_sl", "库存量", Q)};
  for (const char* f : {"g_sptm", "g_jm"}) l.goodsColumns << hidden(f);
  GridColumn staged = number("ts_dj", "单价", M), amount = number("ts_zje", "总成本", M, true);
  staged.visible = cost;
  amount.visible = cost;
  l.stagedColumns = {counted(text("g_name", "商品名称", 160)), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                     text("color_name", "颜色", 60), staged, number("ts_sl", "数量", Q, true), amount,
                     text("ts_note", "备注", 120), hidden("id"), hidden("g_sn")};
  return l;
}

}  // namespace

TF_Bmly_Add::TF_Bmly_Add(QString warehouse, documents::DraftLines* draft, QString pendingNumber, QWidget* parent)
    : StockGoodsPicker(bmlyPickerLayout(), parent),
      warehouse_(std::move(warehouse)),
      draft_(draft),
      pendingNumber_(std::move(pendingNumber)) {
  for (DataGrid* g : {cxGridView, cxGridGoods2View}) connect(g, &DataGrid::rowActivated, this, [this] { pickSelected(); });
  // The quantity the operator gave last stays for the next pick.
  tsl->setText(QStringLiteral("1"));
  start();
}

Statement TF_Bmly_Add::goodsRows(const QString& classCode) const {
  return production::issueGoodsList(warehouse_, classCode);
}

Statement TF_Bmly_Add::stagedRows() const { return production::stagedIssueRows(loginState().operatorName); }

void TF_Bmly_Add::removeStaged(qlonglong id) { documents::StagingArea(loginState().operatorName).remove(id); }

void TF_Bmly_Add::pickSelected() {
  DataGrid* list = activeList();
  QList<int> rows = list->selectedRows();
  if (rows.isEmpty() && list->currentRow() >= 0) rows << list->currentRow();
  if (rows.isEmpty()) return;
  double qty = 0;
  platform::readNumber(tsl->text(), &qty);
  if (const std::optional<QString> refusal = documents::pickRefusal(static_cast<int>(rows.size()), qty, true)) {
    platform::info(*refusal);
    return;
  }
  QStringList goods;
  for (int r : rows) goods << list->str(r, QStringLiteral("g_sn"));
  production::stageIssueGoods(goods, qty, warehouse_, loginState().operatorName);
  reloadStaged();
  tkey->setFocus();
}

void TF_Bmly_Add::editStaged() {}

bool TF_Bmly_Add::confirm() {
  if (draft_)
    production::copyStagedIntoIssue(*draft_);
  else if (!pendingNumber_.isEmpty())
    production::copyStagedIntoPendingIssue(pendingNumber_, loginState().operatorName);
  QDialog::accept();
  return true;
}
