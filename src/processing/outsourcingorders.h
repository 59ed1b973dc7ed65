#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"
#include "processing/processingorders.h"

// The outsourcing order (外发加工单, prefix WF) as its screen needs it, without widgets.  An
// order has no header table: it is the product rows of jxc_wfjgd sharing one number, each
// carrying the header fields (processor, department, handler, date, note), with the material
// lines of each product in jxc_wfjgdpl tied by number and product.  Products come onto the
// order being entered through the bill picker (processing/billpicker.h) and the expansion
// below; a saved order waits pending, where its materials are changed, added and deleted, and
// is checked through the kind's description (docs::runCheck).
//
// Every change of a saved order re-tests inside its transaction that the order is still
// unchecked: an order checked meanwhile (by another operator) is left as it is and the caller
// gets "该单据已审核，不能修改！".
namespace processing {

const docs::DocumentKind& outsourcingKind();

// The refusal of a change to an order no longer pending.
QString checkedOrderRefusal();

// What the entry tab holds.
struct OutsourcingEntry {
  QString processor, processorText;    // currentSupplierSn, tghs
  QString department, departmentText;  // comDept
  QString handler, handlerText;        // comUser
  QString note;                        // tnote
};

// ---- The order being entered ----
// A fresh entry starts empty: the operator's unsaved product rows and material lines left
// under its number are deleted.
void dropLeftoverRows(const QString& number, const QString& operatorName);
// The operator's unsaved product rows of the number with the goods' names, in id order.
Statement entryOrderRows(const QString& number, const QString& operatorName);
// "单据中没有业务发生，不能保存！", "请选择外发部门！", "请选择经办人！" in that order, then
// the confirmation by the check-on-save setting.
docs::Prepared prepareOutsourcingSave(const documents::DraftLines& draft, const OutsourcingEntry& entry);
// In one transaction: the number re-check, the header fields written into every row of the
// number, and, when saving means checking, the approval precheck and the check (a refused
// check leaves the order saved and pending with the reason; a shortage to ask about leaves it
// pending with CheckAsks, checkUnlessItAsks); else the log's "增加待审核外发加工单…，共N种材料".
documents::SaveResult runOutsourcingSave(documents::DraftLines& draft, const OutsourcingEntry& entry);

// The suppliers a processor is chosen from: active ones in id order.
Statement activeProcessors();

// ---- Pending orders ----
// Every pending product row (every operator's) whose goods name, pinyin code, code or
// specification contains the key, with goods, processor, department and handler names; a row
// whose processor, department or handler is gone is not listed.  By number.
Statement pendingOutsourcingRows(const QString& key);
// The product rows of a stored order.
Statement outsourcingRowsOf(const QString& number);
// The material lines of one product of an order with the materials' names, in id order.
Statement materialLinesOf(const QString& number, const QString& product);

// The product row's material cost from its lines: wf_cb the sum of pl_cb, wf_zcb of pl_zcb.
// Inside the caller's transaction.
void updateJgcb(const QString& number, const QString& product);

// The outcome of a pending action: the refusal ("" when done).
struct PendingChange {
  QString refusal = {};
  bool productDeleted = false;  // the product row went with its last material line
  bool stale = false;           // refused because the order was checked or deleted meanwhile
  bool done() const { return refusal.isEmpty(); }
  // The refusal of an order gone stale, as the document screens' editors close on it
  // (documents::ui::closeOnRefusal); any other outcome is no such refusal.
  documents::PendingChange staleRefusal() const {
    return stale ? documents::PendingChange::refusedWith(refusal) : documents::PendingChange::done(false);
  }
};
// "修改配料": the line's whole quantity (its per-unit quantity and cost stay).  Refused: a
// quantity not above 0; the material without a stock row in the line's warehouse
// ("此产品配料库存不足，不能添加生产！"), or with less stock than the quantity
// ("此产品配料库存不足，不能生产！"); an order checked meanwhile.
PendingChange changeMaterialQty(qlonglong lineId, double qty);
// A material line with its material's goods record (pl_zsl, ck_sn and the goods' columns).
Statement materialLineRecord(qlonglong lineId);
// "新增配料": one material outside the bill on a product of a pending order, at the material's
// cost in the warehouse (FIFO: its reference purchase price).  Refused: a quantity not above
// 0, the product itself or a material already on the order, an order checked meanwhile.
struct ExtraMaterial {
  QString number, product, material, warehouse;
  QString note = {};
  double qty = 1;
};
PendingChange addExtraMaterial(const ExtraMaterial& m);
// The candidates of "新增配料": active raw materials and semi-finished goods (not the
// balancing goods), never the product itself nor a material of any product of the order,
// whose name, pinyin code, code or specification contains the key; by code.
Statement extraMaterialCandidates(const QString& number, const QString& product, const QString& key);
// "删除配料": the line; the product row goes too when it was its last line.
PendingChange deleteMaterialLine(qlonglong lineId);
// "删除商品(&X)": the product row with its material lines (logged).
PendingChange deletePendingProduct(const QString& number, const QString& product);
// The whole order with its material lines (logged); false when it is not pending.
documents::PendingChange deletePendingOutsourcing(const QString& number);
// The change of date of a pending order (documents::redatePendingRows): every product row gets
// the number, the date "yyyy-MM-dd" and the note, every material line the number; a proposed
// number another order holds gives way to a free one of the date.  The number taken; throws
// the refusal of an order checked meanwhile.
QString redatePendingOutsourcing(const QString& number, const QString& proposedNumber, const QString& date,
                                 const QString& note);

// ---- Printing ----
QString outsourcingTemplate();  // "wfjgd", or "wfjgd2" without cost prices
QHash<QString, QString> entryOutsourcingPrintVariables(const QString& number, const QString& date,
                                                       const OutsourcingEntry& entry);

// ---- One product with its materials (TF_Wfjg_Sele) ----
// Modes as the processing order's: a new or an existing staging row, a row of the order being
// entered (EntryLine) or of a pending order (PendingLine).
struct OutsourcingLineTarget {
  ExpansionMode mode = ExpansionMode::StageAdd;
  QString number;    // the order the material lines are written under
  qlonglong id = 0;  // the staging row or the product row (not for StageAdd)
  bool staging() const { return mode == ExpansionMode::StageAdd || mode == ExpansionMode::StageModify; }
};
struct OutsourcingValues {
  double qty = 1;
  double price = 0;        // processing price wf_dj
  QString completionDate = {};  // wf_wcrq "yyyy-MM-dd"
  QString orderNo = {};         // wf_zzdh
  QString remark = {};          // wf_bz
};
// The values the dialog opens with: for a new row quantity 1, completion in 30 days and the
// goods' processing price (g_rgf), or when that is 0 the price of the product's newest row on
// an outsourcing order; else the row's; nullopt when the row is gone.
std::optional<OutsourcingValues> outsourcingStart(const OutsourcingLineTarget& target, const QString& product);
// The tests before the materials are written, in order: a quantity not above 0; the product
// already on the order or staged (a second pick); a material without stock row in its bill
// warehouse; FIFO: a material whose batches fall short (refused, never asked); moving
// average: short materials (asked with negative stock allowed, else refused), then a
// manufacturing order number no checked delivery carries (asked).
docs::Prepared prepareOutsourcingLine(const OutsourcingLineTarget& target, const QString& product,
                                      const OutsourcingValues& values);
struct OutsourcingCost {
  double unitCost = 0;   // wf_cb / ts_dzl
  double totalCost = 0;  // wf_zcb / ts_zhdj
  double fee = 0;        // wf_yfje / ts_zje
};
// In one transaction: the product's material lines expanded again for the quantity, the unit
// and row cost summed from them (in the staging only the operator's own rows; a product
// without bill lines at its own average cost), then the staging row or the product row
// written.  A pending order checked meanwhile is refused (nullopt, nothing written).
std::optional<OutsourcingCost> writeOutsourcingLine(const OutsourcingLineTarget& target, const QString& product,
                                                    const OutsourcingValues& values);
// The picker's OK: the operator's staged products and their material lines copied into the
// order being entered (through its draft), the staging emptied.  How many products.
int copyStagedOutsourcing(documents::DraftLines& draft, const QString& operatorName);

}  // namespace processing
