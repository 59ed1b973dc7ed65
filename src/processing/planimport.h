#pragma once
#include <QString>
#include <optional>

#include "db/database.h"
#include "documents/draftlines.h"

// A checked production plan imported into the processing order being entered, without widgets.
// The plan's tables are read directly: the processing subsystem does not depend on production.
// The import copies one whole plan: the plan's department, handler and note for the order's
// header fields, each plan product not yet on the order as a product line for its remaining
// quantity, and that product's material lines for that quantity.  The plan's costs are taken
// as they are; nothing is expanded again and no stock is tested.  The plan is not changed.
namespace processing {

// The product lines of checked plans dated from `from` to `to` ("yyyy-MM-dd", the end date
// taken to its last second) that still have a remaining quantity (jg_sl - jg_scsl, as sysl),
// whose plan number, order number, product code, name or initials contain the key (trimmed,
// sanitizeName); newest plan first, then by product.  A plan whose department, handler or
// goods row is gone is listed with an empty name.
Statement importablePlanLines(const QString& from, const QString& to, const QString& key);
// The material lines of a plan's product with the material's names and its stock g_kc in the
// line's warehouse; a material without a stock row there is listed with an empty stock.
Statement planProductMaterials(const QString& plan, const QString& product);

// "您的操作将单据“…”导入到产品加工单中，\r\n\r\n确认吗？"
QString planImportQuestion(const QString& plan);

// What the order's header takes from the plan.
struct PlanImportHeader {
  QString department, departmentName;  // de_sn, de_name ("" when the department row is gone)
  QString handlerName;                 // u_name ("" when the handler row is gone)
  QString note;                        // jg_note
};
// nullopt when the plan is gone.
std::optional<PlanImportHeader> planImportHeader(const QString& plan);

struct PlanImportResult {
  int products = 0;   // product lines added
  int materials = 0;  // material lines added
  QString refusal = {};  // nothing added: the plan is no longer checked (or gone)
};
// Through the order's draft (one transaction; a number another operator holds moves all this
// operator's product and material lines of the order to a free number first): every product of
// the plan with a remaining quantity r that is not yet on the order becomes a product line
// (quantity r, labour rate g_rgf and labour g_rgf x r, the plan's unit cost and cost x r,
// jg_zzdh the plan's order number, pl_flag "1", jg_rksl r), and only those products' material
// lines of the plan become material lines (pl_zsl = pl_sl x r, pl_zcb = pl_cb x r, the plan's
// pl_dj, note and warehouse, pl_flag "1", jg_rksl the quantity).  A product already on the
// order keeps its lines as they are, with or without material lines.  The plan is tested
// checked inside the transaction: a plan whose check was cancelled (or that was deleted) since
// it was listed adds nothing and answers "计划单…未审核或已不存在，不能导入！".
PlanImportResult importPlanIntoOrder(documents::DraftLines& draft, const QString& plan);

}  // namespace processing
