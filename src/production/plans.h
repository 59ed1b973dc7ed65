#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/excellines.h"
#include "processing/bom.h"

// The production plan (生产计划单, prefix PL) as its screens need it, without widgets: the
// product lines (jxc_planlb) with their material lines (jxc_planpl, tied by number and
// product), the save of the plan being entered, the pending plans, the product picker's
// staging and the bill expansion, and the workbook import.  A plan moves no stock, cost or
// money; its check and the cancel of its check go through the kind's description
// (docs::runCheck, docs::runCancel), which only mark the lines (core/planposting.h).
//
// The lines of a saved plan carry the name of the operator who saved it, also those another
// operator adds or changes on the pending tab: the check sends another operator's loose lines
// under a number back to his own entry, and a plan's lines are the plan's.
//
// Every routine that writes runs in one transaction.  Every action on a saved plan tests
// inside its transaction that the plan is still unchecked and refuses with
// documents::kAlreadyChecked ("该单据已审核，不能修改！") otherwise, nothing changed.
namespace production {

const docs::DocumentKind& planKind();

// What the entry tab holds besides its lines.
struct PlanEntry {
  QString department, departmentText;  // tBmmc
  QString orderNo;                      // tddh (at most 64 characters)
  QString handler, handlerText;         // comUser
  QString deliveryDate;                 // tJhrq "yyyy-MM-dd"
  QString note;                         // tnote
};

inline const QString kOrderNoMissing = QStringLiteral("订单号必须输入！");
inline const QString kOrderNoTaken = QStringLiteral("产品订单号已存在，请重新输入！");
inline const QString kPlanQtyRefusal = QStringLiteral("数量必须大于0，重新输入！");

// ---- The plan being entered ----
// The refusals in order ("订单号必须输入！", "单据中没有业务发生，不能保存！", "请选择经办人！",
// "产品订单号已存在，请重新输入！" for the order number of any plan, checked or not), then the
// confirmation.
docs::Prepared preparePlanSave(const documents::DraftLines& draft, const PlanEntry& entry);

struct PlanSaveResult {
  bool saved = false;
  QString refusal;  // why nothing was saved
  QString number;   // the saved plan's number
};
// In one transaction: the number made the operator's (DraftLines::ownNumber), the refusals
// tested again (another operator may have saved the order number meanwhile), the header
// (plan date with the time of saving, unchecked) and the log line "增加生产计划单…，共n种商品".
// The lines are already stored.  The draft follows the number after the commit.
PlanSaveResult runPlanSave(documents::DraftLines& draft, const PlanEntry& entry);

// ---- Lists ----
// The operator's lines under the number, with the goods' g_name, dw_name and gg_name.
Statement entryPlanLines(const QString& number, const QString& operatorName);
// The pending list: one row per product line of every unchecked plan whose product's code,
// name or initials contain the key, by number; a plan whose department or handler row is gone
// is still listed (with an empty name).
Statement pendingPlanLines(const QString& key);
// The material lines of one product of a plan, with the material's names and total stock g_kc.
Statement planMaterials(const QString& number, const QString& product);

// ---- Pending plans ----
// "审核": the framework's check; a plan checked meanwhile is refused with kAlreadyChecked.
docs::ActionResult checkPlan(const QString& number);
// "删除单据": the plan with its product and material lines; log "删除生产计划单…".  "" or
// the refusal.
QString deletePendingPlan(const QString& number);
struct PlanLineRemoval {
  QString refusal;
  bool headerDeleted = false;  // the last product went and the plan with it
};
// "删除商品": a product line with its material lines; the last line takes the header.
PlanLineRemoval deletePendingPlanLine(const QString& number, qlonglong lineId);

struct PlanRedate {
  QString refusal;
  QString number;  // the plan's number afterwards
};
// "更改": the plan keeps its number unless lines under it carry another operator's name (a plan
// he is entering under the same number); then it takes a free number of the new date with its
// own lines, and his stay.  The date is stored without a time, the note
// trimmed, cleaned (sanitizeName) and cut to 200 characters.
PlanRedate redatePlan(const QString& number, const QString& date, const QString& note);

// ---- Product picker and line dialog ----
// Active goods with at least one bill line, neither staged by the operator (jxc_tempspxf) nor
// a product of the plan `number`; of the class itself when `classCode` is given; most
// processed first (g_jgpl), then by code.
Statement planCandidates(const QString& classCode, const QString& number, const QString& operatorName);
// Removes one staged product and the operator's staged material rows of it.
void removeStagedPlanProduct(qlonglong rowId, const QString& operatorName);

// Where the line dialog writes.
enum class PlanLineMode {
  Collect,          // a new staged product of the picker
  ChangeCollected,  // a staged product of the picker (id: its staging row)
  EntryLine,        // a line of the plan being entered (id: the line)
  PendingLine,      // a line of an unchecked plan (id: the line)
};
struct PlanLineTarget {
  PlanLineMode mode = PlanLineMode::Collect;
  QString number;  // the plan the product is for
  qlonglong id = 0;
};
// The quantity the dialog opens with: 1 for a new product, else the row's or line's; nullopt
// when it is gone.
std::optional<double> planLineStart(const PlanLineTarget& target, const QString& operatorName);
// "数量必须大于0，重新输入！" for a quantity not above 0.
std::optional<QString> planQtyRefusal(double qty);
// The requirement grid: the bill at the quantity, priced at the materials' g_jj, with the
// stock of each material in its bill warehouse.
std::vector<processing::PreviewRow> planRequirement(const QString& product, double qty);
// A requirement row drawn in red: more needed than in stock, or no stock row at all.
bool requirementShort(const processing::PreviewRow& row);
// In one transaction: the row or line gets the quantity and its total cost from its unit
// cost (a new staged product takes Σ g_pjjj × pl_sl of its bill; an existing unit cost is not
// recomputed), and the product's bill is expanded again at the quantity at g_pjjj: into the
// staging (only the operator's own rows of the product are replaced) or into the plan's
// material lines.  "" or the refusal (quantity, a pending plan checked meanwhile).
QString writePlanLine(const PlanLineTarget& target, const QString& product, double qty, const QString& operatorName);

struct PlanCopy {
  int lines = 0;
  QString refusal;
};
// "确定(F5)" of the picker: the operator's staged products and their staged material rows
// become lines of the plan being entered (through the draft: a number another operator holds
// moves the plan with all its lines) or of the unchecked plan `pendingNumber`; the operator's
// staging is emptied.  One transaction.
PlanCopy copyStagedPlanProducts(documents::DraftLines* draft, const QString& pendingNumber,
                                const QString& operatorName);

// ---- Workbook import (code, name, quantity by position) ----
struct PlanSheetRow {
  QString code, name, qty;  // trimmed cell texts
};
// Stages the rows for the operator in one transaction (the operator's staging replaced), each
// with its verdict, the later rule replacing the earlier: 0 "可顺利导入"; 1 "商品名称和编号不一致";
// 2 "商品配料不存在", "数量不能为空", "数量不能为零或负数", "数量格式不正确", "重复的商品不能导入"
// (a product already on the plan or on an earlier importable row);
// cost Σ g_pjjj × pl_sl, total cost × quantity (rounded to the total decimals with cs_zjews).
documents::ExcelStaging stagePlanRows(const std::vector<PlanSheetRow>& rows, const QString& number,
                                      const QString& operatorName);
// Reads the workbook's first sheet and stages it.  Throws platform::excel::WorkbookError.
documents::ExcelStaging stagePlanSheet(const QString& path, const QString& number, const QString& operatorName);
// Copies the staged rows with verdict 0 or 1 into the plan being entered (through the draft),
// each with the material lines of its bill; a product that reached the plan since the
// reading is left out.  Empties the staging.  Answers the counts the summary names: the rows
// `read`, and as failures every row not imported (refused at the reading or left out since).
documents::ExcelStaging importStagedPlanLines(documents::DraftLines& draft, const documents::ExcelStaging& read);
// The import's closing message.
QString planImportSummary(const documents::ExcelStaging& staging);
// The operator's staged rows as the import's review lists them: verdict, code, name, unit,
// spec, unit cost, quantity, verdict text; in sheet order.
Statement stagedPlanReview(const QString& operatorName);

// ---- Printing ----
// The variables of the plan being entered (setPrinPara "1"): the company's, uName, jhDate,
// tJhrq, tNote, tDdh, and zsl and zcb over every line of the number.
QHash<QString, QString> entryPlanPrintVariables(const QString& number, const QString& date, const PlanEntry& entry);

}  // namespace production
