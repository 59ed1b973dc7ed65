#pragma once
#include "documents/ui/excellines.h"
#include "sales/salesimport.h"

namespace sales::ui {

// The Excel line import of a sales order or delivery: its caption, the sales template and
// the sales staging and copy for the request's document.
documents::ui::ExcelLinesVariant salesExcelVariant(SalesImportTarget target, const QString& caption,
                                                   const documents::ui::GoodsPickRequest& request);

}  // namespace sales::ui
