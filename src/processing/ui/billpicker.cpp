#include "processing/ui/billpicker.h"

#include "core/loginstate.h"
#include "core/rights.h"
#include "documents/ui/gridcolumns.h"

namespace processing::ui {

documents::ui::GoodsPickerVariant billPickerVariant(const QString& caption, const QString& lineTable,
                                                    std::function<QString()> documentNumber) {
  using documents::ui::StagedColumn;
  using namespace documents::ui::columns;
  documents::ui::GoodsPickerVariant v{.caption = caption, .editableStaging = false};
  v.goodsList = [lineTable, documentNumber](const documents::GoodsListQuery& q) {
    const ProductType type = q.choice == 1   ? ProductType::Finished
                             : q.choice == 2 ? ProductType::SemiFinished
                                             : ProductType::FinishedAndSemi;
    return billCandidates(type, q.goodsClass, lineTable, documentNumber(), loginState().operatorName);
  };
  v.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
  v.singleSelection = true;
  v.searchAsTyped = true;
  v.statementSort = false;
  v.stagedPriceCaption = QStringLiteral("生产成本");
  v.stagedColumns = {StagedColumn::Name,  StagedColumn::Unit, StagedColumn::Spec, StagedColumn::Colour,
                     StagedColumn::Price, StagedColumn::Qty,  StagedColumn::Total};
  v.hintLines = {QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品")};
  v.listChoices = {QStringLiteral("成品和半成品"), QStringLiteral("成品"), QStringLiteral("半成品")};
  v.previewRows = [](const QString& goods) { return billPreviewRows(goods); };
  v.previewColumns = {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), text("ck_name", "仓库"),
                      text("dw_name", "单位", 50),  text("gg_name", "规格型号"),  text("color_name", "颜色", 60),
                      number("pl_sl", "配料数量", Q, true)};
  v.previewCaption = QStringLiteral("配料明细：");
  v.previewShown = hasPermission(QStringLiteral("qtcz"), 16);
  v.removeStaged = [](qlonglong id) { removeStagedProduct(id, loginState().operatorName); };
  return v;
}

}  // namespace processing::ui
