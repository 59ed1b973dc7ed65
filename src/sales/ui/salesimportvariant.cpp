/*
 * Builds the callbacks with which the Excel dialog imports sales lines: one reads and stages a
 * workbook, the other copies the staged rows into the draft. The context is captured by value, so
 * operator, warehouse, customer and date stay those of the moment the variant was built.
 */
#include "sales/ui/salesimportvariant.h"

#include "core/loginstate.h"
#include "documents/draftlines.h"

namespace sales::ui {

documents::ui::ExcelLinesVariant salesExcelVariant(SalesImportTarget target, const QString& caption,
                                                   const documents::ui::GoodsPickRequest& request) {
  // The draft may be null: the date is then empty and the copy reports 0 rows. Otherwise it must
  // outlive the callbacks, which hold only the pointer.
  documents::DraftLines* draft = request.draft;
  const SalesImportContext context{.operatorName = loginState().operatorName,
                                   .warehouseSn = request.target.warehouse,
                                   .customerSn = request.target.partner,
                                   .date = draft ? draft->date() : QString()};
  return {.caption = caption,
          .templateFile = QStringLiteral("商品销售单模板.xlsx"),
          .stage = [target, context](const QString& path) {
            return stageSalesExcelRows(target, context, readSalesExcelRows(path));
          },
          .copy = [target, draft] { return draft ? copyStagedSalesRows(target, *draft) : 0; },
          .statusColumn = QStringLiteral("ghs_sn")};
}

}  // namespace sales::ui
