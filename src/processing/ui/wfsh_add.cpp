/*
 * Collects order rows for a receipt before they become receipt lines. Picking a row in either
 * candidate grid opens the line dialog in staging mode; the staged rows belong to the logged-in
 * operator, and confirm copies them under the receipt's number. The base picker obtains its
 * queries from goodsRows and stagedRows. The copy may settle on another number, so the caller has
 * to read number() afterwards.
 */
#include "processing/ui/wfsh_add.h"

#include <QLineEdit>

#include "core/loginstate.h"
#include "documents/ui/classtree.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "processing/billpicker.h"
#include "processing/outsourcingreceipts.h"
#include "processing/ui/wfsh_sele.h"

using platform::grid::DataGrid;

namespace processing::ui {

namespace {

// The hidden columns feed the line dialog: pickSelected reads gl_djh and id2 from a candidate,
// while the staged editor reads the order from t_ph and its row from id3.
documents::ui::StockPickerLayout wfshPickerLayout() {
  using namespace documents::ui::columns;
  const bool cost = loginState().canSeeCostPrice;
  documents::ui::StockPickerLayout l;
  l.objectName = QStringLiteral("TF_Wfsh_Add");
  l.caption = QStringLiteral("添加收货产品");
  l.searchCaption = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
  l.goodsColumns = goodsFirst({number("g_kc", "库存数", Q)});
  for (const char* f : {"g_jm", "gl_djh", "id2", "dssl"}) l.goodsColumns << hidden(f);
  l.stagedColumns = productFirst({shownIf(cost, number("ts_dj", "加工单价", M)),
                                  number("ts_sl", "数量", Q, true), shownIf(cost, number("ts_zje", "加工费", M, true)), hidden("id"),
                                  hidden("t_ph"), hidden("id3")});
  l.searchColumns = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")};
  return l;
}

}  // namespace

TF_Wfsh_Add::TF_Wfsh_Add(QString processor, QString number, QString date, QWidget* parent)
    : StockGoodsPicker(wfshPickerLayout(), parent),
      processor_(std::move(processor)),
      number_(std::move(number)),
      date_(std::move(date)) {
  for (DataGrid* g : {cxGridView, cxGridGoods2View}) connect(g, &DataGrid::rowActivated, this, [this] { pickSelected(); });
  openStagedEditor = [this](const QString& goods, qlonglong id) {
    TF_Wfsh_Sele dialog({.mode = processing::LineEditMode::StageModify, .order = cxGrid1View->currentStr(QStringLiteral("t_ph")),
                         .goods = goods, .orderRow = cxGrid1View->currentValue(QStringLiteral("id3")).toLongLong(),
                         .id = id},
                        this);
    platform::showModal(&dialog);
  };
  // Must come last. While the base constructor runs, the overrides here cannot be called and
  // processor_ and number_ are not yet set, and goodsRows needs both.
  start();
}

Statement TF_Wfsh_Add::goodsRows(const QString& classCode) const {
  return openOrderRows(processor_, number_, loginState().operatorName, classCode);
}

Statement TF_Wfsh_Add::stagedRows() const { return stagedReceiptLines(loginState().operatorName); }

void TF_Wfsh_Add::removeStaged(qlonglong id) {
  removeStagedReceiptLine(id, loginState().operatorName);
}

void TF_Wfsh_Add::pickSelected() {
  DataGrid* list = activeList();
  // An empty list or one without a current row has nothing to stage.
  if (list->rowCount() == 0 || list->currentRow() < 0) return;
  TF_Wfsh_Sele dialog({.mode = processing::LineEditMode::StageAdd, .order = list->currentStr(QStringLiteral("gl_djh")),
                       .goods = list->currentStr(QStringLiteral("g_sn")),
                       .orderRow = list->currentValue(QStringLiteral("id2")).toLongLong()},
                      this);
  platform::showModal(&dialog);
  // The staged row drops out of the candidates.
  documents::ui::fillGrid(cxGridView, goodsRows({}));
  // The class list is refilled only when a class is chosen; an empty code would ask for the same
  // rows as the full list above.
  if (!DBTreeView->currentClass().isEmpty())
    documents::ui::fillGrid(cxGridGoods2View, goodsRows(DBTreeView->currentClass()));
  reloadStaged();
  tkey->setFocus();
}

bool TF_Wfsh_Add::confirm() {
  // number_ takes the number the copy really used, which the caller compares with its own. If the
  // copy throws, number_ keeps its old value and the dialog is not accepted.
  number_ = copyStagedReceiptLines(number_, date_);
  QDialog::accept();
  return true;
}

}  // namespace processing::ui
