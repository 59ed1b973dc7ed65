#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"

// The processing order (产品加工单, prefix JG) as its screen needs it, without widgets: the
// product lines (jxc_scjgdlb) with their material lines (jxc_scjgdpl, tied by number and
// product), the save of the order being entered, the pending orders and the prints.  Products
// come onto an order through the bill picker (processing/billpicker.h) and the expansion rules
// below; the check goes through the kind's description (docs::runCheck).
//
// The expansion of one product, as the dialog runs it:
//   if (auto r = expansionQtyRefusal(q)) { show(*r); return; }
//   docs::Prepared p = prepareExpansion(product, q);
//   if (p.refused()) { show(p.refusal); return; }
//   for (q : p.questions) if (!ask(q)) return;   // moving average, short, negative stock allowed
//   writeExpansion(target, product, values);      // one transaction
namespace processing {

const docs::DocumentKind& processingKind();

// What the entry tab holds: warehouse, department, handler and note.
using ProcessingEntry = documents::DepartmentEntry;  // the department: key currentDeptSn

// ---- The order being entered ----
// A fresh entry starts empty: the operator's product and material lines left under its number
// are deleted.
void dropLeftoverLines(const QString& number, const QString& operatorName);
// "删除" on the entry tab: the operator's product line and its share of that product's
// material lines of the operator under the number (another operator's lines are never
// touched); false when the line is not one of the operator's.  With the product on other lines
// of the operator the materials serve those lines in line order by quantity, and only the
// stretch the removed line owns is cut out (documents::removeLineMaterials): its own copy when
// each line has one, its proportion of one merged set; alone, the product takes all of them.
bool removeEntryLine(const QString& number, qlonglong lineId, const QString& operatorName);

// The refusals in order ("单据中没有业务发生，不能保存！", "请选择经办人！", "请选择仓库！",
// "请选择生产部门！"), then the confirmation by the check-on-save setting.
docs::Prepared prepareOrderSave(const documents::DraftLines& draft, const ProcessingEntry& entry);
// In one transaction: the number re-check (a number another operator holds moves all this
// operator's product and material lines), the header, and, when saving means checking, the
// approval precheck and the check (a refused check leaves the order saved and pending with the
// reason; a shortage to ask about leaves it pending with CheckAsks, checkUnlessItAsks).
// Without the check the log gets "增加未审核生产加工单…，共N种商品".
documents::SaveResult runOrderSave(documents::DraftLines& draft, const ProcessingEntry& entry);

// ---- Lists ----
Statement entryOrderLines(const QString& number, const QString& operatorName);
// The lines of a stored order (every operator's), with the goods' names and colour.
Statement orderLinesOf(const QString& number);
// Pending orders whose number, warehouse name or code, or note contains the key, with their
// totals zsl and zcb, by number; an order without lines, or whose warehouse, handler or
// department row is gone, is not listed; bound to the operator's warehouses by cs_cgyh.
Statement pendingOrders(const QString& key);

// ---- Pending orders ----
// The operator who saved the pending order `number` (nullopt when no unchecked header holds
// it, or a checked one does).  Lines added to or changed on a pending order carry his name, whoever
// adds or changes them, so that the check, which sends another operator's loose lines under a
// number back to his own entry, keeps them with the order.
std::optional<QString> pendingOrderOwner(const QString& number);
// The order with its product and material lines (every operator's); logged.
documents::PendingChange deletePendingOrder(const QString& number);
// A product line with its share of the product's material lines (those filed under the line's
// operator), as removeEntryLine cuts them; the header goes with the last line.
documents::LineDeletion deletePendingOrderLine(const QString& number, qlonglong lineId);

// ---- Printing ----
QString orderTemplate();  // "cpjgd", or "cpjgd2" without cost prices
// The entry's print variables: the company's, the entry's fields and the sums zsl, zcb and
// bfsl of every line of the number.
QHash<QString, QString> entryOrderPrintVariables(const QString& number, const QString& date,
                                                 const ProcessingEntry& entry);

// ---- The expansion of one product (TF_Cpjg_Sele) ----
enum class ExpansionMode {
  StageAdd,     // a new staging row of the picker
  StageModify,  // a staging row of the picker
  EntryLine,    // a line of the order being entered
  PendingLine,  // a line of a pending order
};
struct ProductLineTarget {
  ExpansionMode mode = ExpansionMode::StageAdd;
  QString number = {};   // the order the material lines are written under
  qlonglong id = 0;      // the staging row or the line (not for StageAdd)
  QString warehouse = {};  // the order's receiving warehouse (the cost of a product without bill)
  QString date = {};       // the order's date "yyyy-MM-dd"
  bool staging() const { return mode == ExpansionMode::StageAdd || mode == ExpansionMode::StageModify; }
};
struct ExpansionValues {
  double qty = 1;
  double labourRate = 0;  // jg_rgf
  QString orderNo = {};   // jg_zzdh
  QString remark = {};    // jg_bz
};
// The values the dialog opens with: quantity 1 and the goods' labour rate for a new row, else
// the row's or the line's; nullopt when the row or line is gone.
std::optional<ExpansionValues> expansionStart(const ProductLineTarget& target, const QString& product);
// "数量必须大于0，重新输入！" for a quantity not above 0.
std::optional<QString> expansionQtyRefusal(double qty);
// The stock test of the product's materials for `qty`, within 0.000005: a material without a
// stock row in its bill warehouse is refused whatever the cost method; under FIFO a material
// whose open batches there fall short (none counts as 0) is refused; under moving average a
// short material is a question with negative stock allowed (cs_kc), else a refusal.
docs::Prepared prepareExpansion(const QString& product, double qty);
struct ExpansionCost {
  double unitCost = 0;   // jg_cb / ts_dj
  double totalCost = 0;  // jg_zcb / ts_zje
  double labour = 0;     // jg_zrgf / ts_je
  QString refusal = {};  // nothing written: the pending order was checked, or the line is gone
};
// The bill line of the material in the product's bill; nullopt when it is gone.
std::optional<qlonglong> billLineOf(const QString& product, const QString& material);

// In one transaction: the product's material lines expanded again for the quantity (at the
// materials' average cost in their warehouse, or by the FIFO trial), the unit and total cost
// from the lines just written, or for a product without bill lines its
// cost at the order's date (FIFO: the reference purchase price); the labour by the rate; then
// the staging row or the line written.  A pending order's line is tested first, inside the
// transaction: an order checked meanwhile refuses ("该单据已审核，不能修改！"), a line deleted
// meanwhile too ("该产品已被删除！").  Its product and material lines take the name of the
// operator who saved the order, whoever changes them: they belong to the order.  A line of the
// order (entry or pending) gives up only its own stretch of its product's material lines, as
// removeEntryLine cuts it, and gains its new copy: the product's other lines keep theirs.
ExpansionCost writeExpansion(const ProductLineTarget& target, const QString& product, const ExpansionValues& values);

}  // namespace processing
