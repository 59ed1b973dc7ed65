/*
 * Picks issued lines to be given back, either for the return being entered or for a pending
 * document. Candidates are found by warehouse and department, staged under the operator's name one
 * by one through the editor or several at once, and copied to their document on confirming. Taking
 * a whole issue back skips the staging and works on the draft directly. An empty pendingNumber_
 * marks the entry case, and an LF prefix on it turns the picker to scrap.
 */
#include "production/ui/bmth_add.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "production/ui/lineform.h"
#include "documents/stagingarea.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "production/deptreturns.h"
#include "production/ui/bmth_sele.h"
#include "core/numbering.h"

using platform::grid::DataGrid;

namespace {

documents::ui::StockPickerLayout bmthPickerLayout(bool scrap) {
  using namespace documents::ui::columns;
  const bool cost = loginState().canSeeCostPrice;
  documents::ui::StockPickerLayout l = documents::ui::settingSearchLayout(
      QStringLiteral("TF_Bmth_Add"), scrap ? QStringLiteral("报废商品添加") : QStringLiteral("退回商品添加"));
  l.closeQuestion = documents::ui::kDocumentUnsaved;
  // A row here is a line of an issue, not a goods: the same goods can appear once for each issue
  // it left on, told apart by gl_djh and by the quantities issued and returned.
  l.goodsColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("u_name", "经办人", 70),
                    text("dw_name", "单位", 50),          text("gg_name", "规格型号"),       number("ly_sl", "领用数", Q),
                    number("ly_hhsl", "退回数", Q),       text("gl_djh", "单据号", 124),     text("color_name", "颜色", 60)};
  // The hidden id is what pickSelected and stageRows take from a row, so it must stay in the list.
  for (const char* f : {"id", "g_sptm", "g_jm"}) l.goodsColumns << hidden(f);
  l.stagedColumns = stagedFirst({shownIf(cost, number("ts_dj", "成本价", M)), number("ts_sl", "数量", Q, true),
                                 shownIf(cost, number("ts_zje", "总金额", M, true)), text("t_ph", "备注", 120),
                                 hidden("id"), hidden("g_sn")});
  return l;
}

}  // namespace

// The base class is initialised before the members, so pendingNumber is still whole when its
// prefix chooses the layout; only later is it moved into pendingNumber_. From then on the member
// has to be used, as the editor calls do.
TF_Bmth_Add::TF_Bmth_Add(QString warehouse, QString department, QString date, documents::DraftLines* draft,
                         QString pendingNumber, QWidget* parent)
    : StockGoodsPicker(bmthPickerLayout(docnumber::hasPrefix(pendingNumber, "LF")), parent),
      warehouse_(std::move(warehouse)),
      department_(std::move(department)),
      date_(std::move(date)),
      draft_(draft),
      pendingNumber_(std::move(pendingNumber)) {
  production::ui::connectDoubleClick(
      this, {cxGridView, cxGridGoods2View},
      [this] {
        // With no current row the index is negative and nothing is staged.
        if (activeList()->currentRow() >= 0) stageRows({activeList()->currentRow()});
      },
      [this] { pickSelected(); });
  btnZdth = new QPushButton(QStringLiteral("整单退回"), this);
  btnZdth->setObjectName(QStringLiteral("btnZdth"));
  btnZdth->setAutoDefault(false);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, btnZdth, 0, Qt::AlignLeft);
  connect(btnZdth, &QPushButton::clicked, this, [this] { returnWholeIssue(); });
  // A staged row is found by its id alone, so the goods argument is unused. The cost is passed as
  // 0, unlike for a candidate line, which has a proposed cost.
  openStagedEditor = [this](const QString&, qlonglong id) {
    TF_Bmth_Sele editor(TF_Bmth_Sele::Mode::Staged, id, warehouse_, 0, docnumber::hasPrefix(pendingNumber_, "LF"), this);
    platform::showModal(&editor);
  };
  start();
}

Statement TF_Bmth_Add::goodsRows(const QString& classCode) const {
  return production::returnCandidates(warehouse_, department_, classCode);
}

Statement TF_Bmth_Add::stagedRows() const { return production::stagedReturnRows(loginState().operatorName); }

void TF_Bmth_Add::pickSelected() {
  production::ui::pickRows(
      activeList(),
      [this](int row) {
        // One line through the editor, at the cost the costing proposes.
        const qlonglong line = activeList()->value(row, QStringLiteral("id")).toLongLong();
        TF_Bmth_Sele editor(TF_Bmth_Sele::Mode::Candidate, line, warehouse_,
                            production::proposeReturnCost(line, warehouse_, date_).price,
                            docnumber::hasPrefix(pendingNumber_, "LF"), this);
        platform::showModal(&editor);
        reloadStaged();
        tkey->setFocus();
      },
      [this](const QList<int>& rows) { stageRows(rows); });
}

void TF_Bmth_Add::stageRows(const QList<int>& rows) {
  DataGrid* list = activeList();
  QList<qlonglong> lines;
  // Row numbers mean something only in the list as shown; the ids name the issue lines themselves.
  for (int r : rows) lines << list->value(r, QStringLiteral("id")).toLongLong();
  // The lines go over in one call. A refusal is shown but does not end the method: the staged list
  // is read again either way.
  const production::StageResult staged = production::stageReturnLines(lines, warehouse_, date_, loginState().operatorName);
  if (!staged.refusal.isEmpty()) platform::info(staged.refusal);
  reloadStaged();
  tkey->setFocus();
}

bool TF_Bmth_Add::confirm() {
  // The number must be tested before the draft. The screen passes its draft for a pending document
  // too, so the other order would put lines meant for the pending one into the return being
  // entered.
  if (!pendingNumber_.isEmpty()) {
    const documents::PendingCopy copy = production::copyStagedIntoPendingReturn(pendingNumber_, loginState().operatorName);
    // The refusal is shown, but the dialog still closes and true is returned.
    if (copy.refused()) platform::info(copy.refusal);
  } else if (draft_)
    production::copyStagedIntoReturn(*draft_);
  QDialog::accept();
  return true;
}

void TF_Bmth_Add::returnWholeIssue() {
  DataGrid* list = activeList();
  if (list->rowCount() == 0 || list->currentRow() < 0) return;
  // The lines always go to the return being entered.
  if (!draft_) return;
  // The header that comes back is not used, so this dialog hands no department or handler on to
  // the screen.
  production::wholeReturn(*draft_, list->currentStr(QStringLiteral("gl_djh")), warehouse_, false);
  // Closes without going through confirm, so rows staged before are not copied.
  QDialog::accept();
}
