/*
 * Supplies the transfer's part of the Excel import: the dialog's texts and columns, the reading
 * and staging of a sheet, and the copying of staged rows into the draft. Rows are staged under the
 * operator's name and listed by that same name, so both calls must use it.
 */
#include "inventory/ui/kcdb_import.h"

#include "core/loginstate.h"
#include "documents/draftlines.h"
#include "documents/ui/gridcolumns.h"

namespace {

// In these rows ts_dzl carries the status, whereas the goods picker shows the sale price under the
// same field name.
StockImportDialog::Layout kcdbImportLayout() {
  using namespace documents::ui::columns;
  return {.name = "TF_Kcdb_Import",
          .caption = QStringLiteral("库存调拨单导入"),
          .notes = QStringLiteral("操作说明：\n1、编辑处理您要导入的Excel文件。格式必须和<a href=\"#\">软件提供的Excel模板</a>"
                                  "中的数据格式一致。否则，会导致导入操作失败。"),
          .templateFile = QStringLiteral("库存调拨单模板.xlsx"),
          .reviewCaption = QStringLiteral("选择要导入的 商品"),
          .columns = {number("ts_dzl", "状态", N, false, 40), counted(text("g_sn", "商品编号", 90)),
                      text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                      number("ts_sl", "数量", Q), text("ts_note", "提示信息", 160), hidden("id")},
          .reviewNote = QStringLiteral("符号：0 表示数据正确，1 表示数据存在问题，但可导入，2 表示不可导入，"
                                       "“提示信息”列有详细说明"),
          .reviewOnRead = true,
          .restartClearsStaging = true};
}

}  // namespace

TF_Kcdb_Import::TF_Kcdb_Import(documents::DraftLines* draft, const inventory::TransferSource& source, QWidget* parent)
    : StockImportDialog(kcdbImportLayout(), draft, parent), source_(source) {}

std::function<documents::ExcelStaging()> TF_Kcdb_Import::read(const QString& path) {
  // The sheet is read at once, when the capture is initialised; staging waits until the returned
  // function is called. That function uses this and source_, so the dialog must still exist then.
  return [this, rows = inventory::readTransferSheet(path)]() -> documents::ExcelStaging {
    const inventory::TransferImport staged = inventory::stageTransferSheet(rows, source_, loginState().operatorName);
    return {staged.total, staged.failures};
  };
}

Statement TF_Kcdb_Import::stagedRows() const { return inventory::stagedTransferSheet(loginState().operatorName); }

int TF_Kcdb_Import::importStaged(documents::DraftLines& draft) { return inventory::importStagedTransferLines(draft); }
