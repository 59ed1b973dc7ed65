/*
 * Picks goods for a department issue in two stages: chosen goods become staged rows kept under the
 * operator's name, and confirming copies those rows into the issue's draft or into a pending
 * issue. A single picked row goes through the modal line editor, while several go through a quick
 * add that weighs each goods against its stock; both paths end by reloading the staged list. The
 * target given at construction supplies the warehouse and date on the way and decides at the end
 * where the rows go.
 */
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
#include "production/ui/bmly_sele.h"
#include "production/ui/lineform.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;

namespace {

documents::ui::StockPickerLayout bmlyPickerLayout() {
  using namespace documents::ui::columns;
  const bool cost = loginState().canSeeCostPrice;
  documents::ui::StockPickerLayout l =
      documents::ui::settingSearchLayout(QStringLiteral("TF_Bmly_Add"), QStringLiteral("领用商品添加"));
  l.closeQuestion = documents::ui::kDocumentUnsaved;
  l.defaultQuantity = true;
  // The goods' average cost; under FIFO a line takes its batch's price, so none is shown.
  l.goodsColumns = goodsFirst({shownIf(cost && !books::fifoCosting(), number("g_pjjj", "成本价", M)),
                               number("kc_sl", "库存量", Q), hidden("g_sptm"), hidden("g_jm")});
  // The hidden id and g_sn must stay in this list: editStaged reads both from the current row to
  // tell the editor which staged row to load.
  l.stagedColumns = stagedFirst({text("gg_name", "规格型号"), text("color_name", "颜色", 60),
                                 shownIf(cost, number("ts_dj", "成本价", M)), number("ts_sl", "数量", Q, true),
                                 shownIf(cost, number("ts_zje", "总金额", M, true)), text("ts_note", "备注", 120),
                                 hidden("id"), hidden("g_sn")});
  return l;
}

}  // namespace

TF_Bmly_Add::TF_Bmly_Add(production::IssueTarget target, QWidget* parent)
    : StockGoodsPicker(bmlyPickerLayout(), parent), target_(std::move(target)) {
  // A double click stages the goods at once when the setting says so, else as "加入所选商品".
  production::ui::connectDoubleClick(this, {cxGridView, cxGridGoods2View}, [this] { autoSelect(); },
                                     [this] { pickSelected(); });
  // The quantity the operator gave last stays for the next pick.
  tsl->setText(QStringLiteral("1"));
  start();
}

Statement TF_Bmly_Add::goodsRows(const QString& classCode) const {
  return production::issueGoodsList(target_.warehouse, classCode);
}

Statement TF_Bmly_Add::stagedRows() const { return production::stagedIssueRows(loginState().operatorName); }

void TF_Bmly_Add::pickSelected() {
  production::ui::pickRows(
      activeList(),
      [this](int row) {
        // One goods goes through the line editor.
        TF_Bmly_Sele editor(target_, production::IssueLineSource::NewStaged,
                            activeList()->str(row, QStringLiteral("g_sn")), 0, this);
        platform::showModal(&editor);
        // The editor is modal, so it has closed by now. Its result is not looked at: the staged
        // list is read again after a cancel too.
        reloadStaged();
        tkey->setFocus();
      },
      [this](const QList<int>& rows) { quickAdd(rows); });
}

void TF_Bmly_Add::autoSelect() {
  DataGrid* list = activeList();
  // Without a current row the index is negative, and the double click does nothing.
  if (list->currentRow() >= 0) quickAdd({list->currentRow()});
}

void TF_Bmly_Add::quickAdd(const QList<int>& rows) {
  DataGrid* list = activeList();
  double qty = 0;
  // One quantity serves the whole pick: with 5 in tsl and three rows chosen, 5 is the quantity
  // weighed against the stock of each of the three.
  platform::readNumber(tsl->text(), &qty);
  if (const std::optional<QString> refusal = documents::pickRefusal(static_cast<int>(rows.size()), qty, true)) {
    platform::info(*refusal);
    return;
  }
  // The first short goods is refused or asked about; its answer stands for the others.
  production::ShortageMemory memory = production::ShortageMemory::None;
  QStringList goods;
  for (int r : rows) {
    const QString code = list->str(r, QStringLiteral("g_sn"));
    const production::QuickAddStep step =
        production::quickAddStep(code, list->num(r, QStringLiteral("kc_sl")), qty, target_.warehouse, memory);
    // The answer stays false unless this very row is asked about. A row settled by the remembered
    // answer therefore also arrives with false, and quickAddStages must decide from the step as
    // well as from the answer.
    bool yes = false;
    if (step.kind == production::QuickAddStep::Kind::Refuse) platform::info(step.message);
    if (step.kind == production::QuickAddStep::Kind::Ask) yes = platform::ask(step.message);
    memory = production::afterQuickAdd(step, yes, memory);
    if (production::quickAddStages(step, yes)) goods << code;
  }
  // Codes are gathered first and staged in one call, after the last question is answered. If no
  // goods got through, nothing is written, but the list and the focus are still reset below.
  if (!goods.isEmpty()) production::stageIssueGoods(goods, qty, target_.warehouse, target_.date, loginState().operatorName);
  reloadStaged();
  tkey->setFocus();
}

void TF_Bmly_Add::editStaged() {
  if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0) return;
  // The id names the staged row that the editor loads and writes back; a goods not yet staged is
  // opened with 0 instead.
  TF_Bmly_Sele editor(target_, production::IssueLineSource::StagedRow, cxGrid1View->currentStr(QStringLiteral("g_sn")),
                      cxGrid1View->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&editor);
  reloadStaged();
}

// A draft takes precedence over a pending number, and with neither nothing is copied. A refused
// copy into a pending issue is shown to the operator, yet the dialog still closes and true is
// returned.
bool TF_Bmly_Add::confirm() {
  if (target_.draft)
    production::copyStagedIntoIssue(*target_.draft);
  else if (!target_.pendingNumber.isEmpty())
    if (const documents::PendingCopy copy =
            production::copyStagedIntoPendingIssue(target_.pendingNumber, loginState().operatorName);
        copy.refused())
      platform::info(copy.refusal);
  QDialog::accept();
  return true;
}
