/*
 * Adapts the moving-average stocktake screen to counting single batches. It hands the base its own
 * description and rules, and overrides the two factory methods so that the base's actions open
 * batch dialogs. Deleting an entry line and the visibility of one action are changed as well;
 * other actions pass on to TF_Kcpd.
 */
#include "inventory/ui/kcpdxc.h"

#include "inventory/ui/kcpdxc_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"

using documents::ui::DocAction;
using platform::grid::DataGrid;

namespace {

// documentTemplate is a lambda so that the kind is looked up when the template is wanted, not
// while this namespace-scope constant is being initialised.
const documents::ui::StockDocumentRules kKcpdXcRules{
    .pendingRows = inventory::pendingStocktakes,
    .linesOf = inventory::stocktakeLinesOf,
    .deletePending = inventory::deletePendingStocktake,
    .deletePendingLine = inventory::deletePendingStocktakeBatch,
    .changePendingDate = inventory::changePendingBatchStocktakeDate,
    .documentTemplate = [] { return QString::fromLatin1(docs::kind("PD").templates.document); },
    .pendingDateField = "pd_rq",
    .pendingNoteField = "pd_note",
    .handlerAfterPick = false};

}  // namespace

TF_KcpdXc::TF_KcpdXc(QWidget* parent) : TF_Kcpd(kcpdDescriptor(true), kKcpdXcRules, parent) {
  // Batches are counted from the stock list, never by barcode.
  dropBarcodeToggle();
}

std::unique_ptr<QDialog> TF_KcpdXc::makeLineEditor(bool pending, DataGrid* grid, const QString& warehouse) {
  // One goods can have several lines here, so the batch is named by goods code, gl_djh2 and idck
  // together; the id names the line itself.
  return std::make_unique<TF_KcpdXc_Sele>(
      inventory::BatchCountRequest{
          .mode = pending ? inventory::StocktakeEditMode::Pending : inventory::StocktakeEditMode::Entry,
          .batch = {grid->currentStr(QStringLiteral("g_sn")), grid->currentStr(QStringLiteral("gl_djh2")),
                    grid->currentValue(QStringLiteral("idck")).toLongLong()},
          .warehouse = warehouse,
          .rowId = grid->currentValue(QStringLiteral("id")).toLongLong()},
      this);
}

std::unique_ptr<QDialog> TF_KcpdXc::makePicker(const QString& warehouse, documents::DraftLines* draft,
                                               const QString& pendingNumber) {
  return std::make_unique<TF_KcpdXc_Add>(warehouse, draft, pendingNumber, this);
}

void TF_KcpdXc::onAction(DocAction action) {
  if (action != DocAction::DeleteLine) {
    TF_Kcpd::onAction(action);
    return;
  }
  // The line's goods goes with all its batches.
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  // The id of one line is enough to remove its siblings: if a goods was entered with three
  // batches, deleting any of them takes all three lines.
  inventory::deleteEntryStocktakeGoods(*draft_, cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reloadLines();
}

bool TF_KcpdXc::isActionVisible(DocAction action) const {
  // Decided before the base is asked, so the cancel right makes no difference here.
  if (action == DocAction::CancelAll) return false;
  return TF_Kcpd::isActionVisible(action);
}
