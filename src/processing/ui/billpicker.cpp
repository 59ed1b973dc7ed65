/*
 * Fills a goods picker source with three callbacks, which list candidates, preview a product's
 * bill and remove a staged product, then wraps it as a picker variant. The login is read inside
 * the callbacks, so each call uses the operator of that moment.
 */
#include "processing/ui/billpicker.h"

#include "core/loginstate.h"
#include "documents/ui/billpickervariant.h"

namespace processing::ui {

documents::ui::GoodsPickerVariant billPickerVariant(const QString& caption, const QString& lineTable,
                                                    std::function<QString()> documentNumber) {
  documents::ui::BillPickerSource source;
  source.candidates = [lineTable, documentNumber](const documents::GoodsListQuery& q) {
    // Choice 1 lists finished products, 2 semi-finished ones, and any other value, 0 included,
    // lists both.
    const ProductType type = q.choice == 1   ? ProductType::Finished
                             : q.choice == 2 ? ProductType::SemiFinished
                                             : ProductType::FinishedAndSemi;
    return billCandidates(type, q.goodsClass, lineTable, documentNumber(), loginState().operatorName);
  };
  source.previewRows = [](const QString& goods) { return billPreviewRows(goods); };
  source.removeStaged = [](qlonglong id) { removeStagedProduct(id, loginState().operatorName); };
  return documents::ui::billPickerVariant(caption, source);
}

}  // namespace processing::ui
