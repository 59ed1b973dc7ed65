/*
 * Fills in the shared goods picker's description for products with a bill of materials. The
 * caller's three functions for candidates, preview rows and removal are handed on, not run, so
 * building a variant calls none of them.
 */
#include "documents/ui/billpickervariant.h"

#include "core/rights.h"
#include "documents/ui/gridcolumns.h"

namespace documents::ui {

GoodsPickerVariant billPickerVariant(const QString& caption, const BillPickerSource& source) {
  using namespace columns;
  // Members set neither here nor below keep their defaults; a picker can still change the returned
  // value before using it.
  GoodsPickerVariant v{.caption = caption, .editableStaging = false};
  v.goodsList = source.candidates;
  v.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
  v.singleSelection = true;
  v.searchAsTyped = true;
  v.statementSort = false;
  v.stagedPriceCaption = QStringLiteral("生产成本");
  v.stagedColumns = {StagedColumn::Name,  StagedColumn::Unit, StagedColumn::Spec, StagedColumn::Colour,
                     StagedColumn::Price, StagedColumn::Qty,  StagedColumn::Total};
  v.hintLines = {QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品")};
  v.listChoices = {QStringLiteral("成品和半成品"), QStringLiteral("成品"), QStringLiteral("半成品")};
  v.previewRows = source.previewRows;
  v.previewColumns = {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), text("ck_name", "仓库"),
                      text("dw_name", "单位", 50),  text("gg_name", "规格型号"),  text("color_name", "颜色", 60),
                      number("pl_sl", "配料数量", Q, true)};
  v.previewCaption = QStringLiteral("配料明细：");
  // The right is asked once, while the variant is built, and the answer is stored with it.
  v.previewShown = hasPermission(QStringLiteral("qtcz"), 16);
  v.removeStaged = source.removeStaged;
  return v;
}

}  // namespace documents::ui
