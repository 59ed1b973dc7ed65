/*
 * Supplies the shared workbook import dialog with the steps for plans: stage the sheet under the
 * operator's name, show the staged rows, import them into the draft and sum up the result.
 */
#include "production/ui/plan_import.h"

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "production/plans.h"

namespace production::ui {

namespace {

documents::ui::ExcelLinesVariant planImportVariant(documents::DraftLines* draft) {
  documents::ui::ExcelLinesVariant v{.caption = QStringLiteral("生产计划单据导入"),
                                     .templateFile = QStringLiteral("生产计划单模板.xlsx")};
  v.stage = [draft](const QString& path) {
    // Without a draft the sheet is still staged, but with an empty plan number.
    return stagePlanSheet(path, draft ? draft->number() : QString(), loginState().operatorName);
  };
  // The summary counts the rows imported, not those that passed at the reading.
  v.importStaged = [draft](const documents::ExcelStaging& read) {
    // With no draft nothing can be imported, so every row read counts as failed: 12 rows read are
    // reported as 12 failures.
    return draft ? importStagedPlanLines(*draft, read) : documents::ExcelStaging{.read = read.read, .failures = read.read};
  };
  v.review = [] {
    const Statement st = stagedPlanReview(loginState().operatorName);
    return books::select(st.sql, st.params);
  };
  v.summary = [](const documents::ExcelStaging& s) { return planImportSummary(s); };
  return v;
}

}  // namespace

TF_Plan_Import::TF_Plan_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog(planImportVariant(request.draft), request, parent) {
  setObjectName(QStringLiteral("TF_Plan_Import"));
}

}  // namespace production::ui
