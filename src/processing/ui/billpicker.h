#pragma once
#include <QString>

#include "documents/ui/goodspicker.h"
#include "processing/billpicker.h"

// What the pickers of products with a bill of materials show on the shared goods picker: the
// goods types above the lists, the candidates' statement, the preview of the bill of the goods
// under the cursor ("配料明细：", with the right to see it), the staged products' columns and
// their removal with their material lines.  A picker adds its own line editor and copy.
namespace processing::ui {

// `lineTable` and `documentNumber()` name the document whose products are left out.
documents::ui::GoodsPickerVariant billPickerVariant(const QString& caption, const QString& lineTable,
                                                    std::function<QString()> documentNumber);

}  // namespace processing::ui
