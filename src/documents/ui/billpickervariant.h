#pragma once
#include <QString>
#include <functional>

#include "documents/ui/goodspicker.h"

// What the pickers of products with a bill of materials show on the shared goods picker: the
// goods types above the lists, the candidates, the preview of the bill of the goods under the
// cursor ("配料明细：", with the right to see cost prices), the staged products' columns and
// their removal with their material lines.  Each subsystem gives its own candidates, preview
// rows and removal; a picker adds its own line editor and copy.
namespace documents::ui {

struct BillPickerSource {
  std::function<Statement(const GoodsListQuery&)> candidates;
  std::function<Statement(const QString& goods)> previewRows;
  std::function<void(qlonglong rowId)> removeStaged;
};

GoodsPickerVariant billPickerVariant(const QString& caption, const BillPickerSource& source);

}  // namespace documents::ui
