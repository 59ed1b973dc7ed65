/*
 * Lets the operator pick goods for a production receipt or return. Picked goods are first staged
 * under the operator's name, either through the line editor or several at once, and confirm() then
 * copies the staged rows into target_. That target may hold a raw pointer to the draft being
 * entered, so the draft has to outlive the dialog.
 */
#include "production/ui/scrk_add.h"

#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "production/ui/lineform.h"
#include "documents/stagingarea.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "production/ui/scrk_sele.h"

using platform::grid::DataGrid;

namespace {

documents::ui::StockPickerLayout scrkPickerLayout() {
  using namespace documents::ui::columns;
  const bool cost = loginState().canSeeCostPrice;
  documents::ui::StockPickerLayout l =
      documents::ui::settingSearchLayout(QStringLiteral("TF_Scrk_Add"), QStringLiteral("添加商品"));
  l.closeQuestion = documents::ui::kDocumentUnsaved;
  // Under FIFO the goods list hides the cost price even from operators with the cost right, while
  // the staged list below goes by the right alone.
  l.goodsColumns = goodsFirst({shownIf(cost && !books::fifoCosting(), number("kc_cbj", "成本价", M)),
                               number("kc_sl", "库存数", Q), hidden("g_sptm"), hidden("g_jm")});
  l.stagedColumns = stagedFirst({shownIf(cost, number("ts_dj", "成本价", M)), number("ts_sl", "数量", Q, true),
                                 shownIf(cost, number("ts_zje", "总金额", M, true)), hidden("id"), hidden("g_sn")});
  return l;
}

}  // namespace

TF_Scrk_Add::TF_Scrk_Add(production::ProductionTarget target, QWidget* parent)
    : StockGoodsPicker(scrkPickerLayout(), parent), target_(std::move(target)) {
  // The first callback stages the current row at once without the editor, and a negative row means
  // there is none; the second takes the same path as pickSelected().
  production::ui::connectDoubleClick(
      this, {cxGridView, cxGridGoods2View},
      [this] {
        if (activeList()->currentRow() >= 0) stageRows({activeList()->currentRow()});
      },
      [this] { pickSelected(); });
  openStagedEditor = [this](const QString& goods, qlonglong id) {
    TF_Scrk_Sele editor(target_, production::LineSource::StagedRow, goods, id, this);
    platform::showModal(&editor);
  };
  // Started here and not in the base constructor, where virtual calls would not yet reach
  // goodsRows() and stagedRows() and target_ would not be set.
  start();
}

Statement TF_Scrk_Add::goodsRows(const QString& classCode) const {
  return production::productionGoodsList(target_, classCode);
}

Statement TF_Scrk_Add::stagedRows() const { return production::stagedProductionRows(loginState().operatorName); }

void TF_Scrk_Add::pickSelected() {
  // One selected row opens the editor, whose id of 0 goes with a row not staged yet; several rows
  // are staged together without it.
  production::ui::pickRows(
      activeList(),
      [this](int row) {
        // One goods: the line editor stages it.
        TF_Scrk_Sele editor(target_, production::LineSource::NewStaged, activeList()->str(row, QStringLiteral("g_sn")),
                            0, this);
        platform::showModal(&editor);
        reloadStaged();
        tkey->setFocus();
      },
      [this](const QList<int>& rows) { stageRows(rows); });
}

void TF_Scrk_Add::stageRows(const QList<int>& rows) {
  DataGrid* list = activeList();
  QStringList goods;
  for (int r : rows) goods << list->str(r, QStringLiteral("g_sn"));
  // Those staged show, whatever was left out.
  const std::optional<QString> refusal = production::stageProductionGoods(target_, goods, loginState().operatorName);
  reloadStaged();
  if (refusal) platform::info(*refusal);
  tkey->setFocus();
}

bool TF_Scrk_Add::confirm() {
  const documents::PendingCopy copy = production::copyStagedIntoProduction(target_, loginState().operatorName);
  // A refusal is reported, but the dialog closes either way.
  if (copy.refused()) platform::info(copy.refusal);
  QDialog::accept();
  return true;
}
