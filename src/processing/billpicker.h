#pragma once
#include <QString>

#include "db/database.h"
#include "documents/draftlines.h"

// What the pickers of products with a bill of materials share (processing orders, and the
// outsourcing and plan pickers built on them), without widgets: the candidates, the preview of
// a candidate's bill, the staged products (jxc_tempspxf2 with their material lines in
// jxc_scjgdpltmp) and their copy into the document.
namespace processing {

// Which goods types the candidates are ("成品和半成品", "成品", "半成品").
enum class ProductType { FinishedAndSemi, Finished, SemiFinished };

// Active goods of the type (not the balancing goods) with at least one bill line, neither
// staged by the operator nor already a product of the document `number` in `lineTable`; of the
// class `classCode` itself when given; most processed first (g_jgpl), then by code.
Statement billCandidates(ProductType type, const QString& classCode, const QString& lineTable,
                         const QString& number, const QString& operatorName);
// A candidate's bill as the picker previews it: pl_gsn, g_name, ck_name, dw_name, gg_name,
// color_name, pl_sl, in line order.
Statement billPreviewRows(const QString& product);

// The processing order's products staged by the operator, in the staging (jxc_tempspxf2) and
// their material lines (jxc_scjgdpltmp).
// Removes one staged product with the operator's material lines of it (the plan's picker
// stages its products in jxc_tempspxf).
void removeStagedProduct(qlonglong rowId, const QString& operatorName,
                         const QString& stagingTable = QStringLiteral("jxc_tempspxf2"));
// Copies the operator's staged products and their material lines into the order being entered
// (through the draft: a number another operator holds moves the order with all its lines) or
// into the pending order `pendingNumber`, then empties the operator's staging; one
// transaction.  How many product lines were copied.  A pending order checked or deleted
// meanwhile takes nothing: `refusal` gets "该单据已审核，不能修改！" and the staging stays.
int copyStagedProducts(documents::DraftLines* draft, const QString& pendingNumber, const QString& operatorName,
                       QString* refusal = nullptr);

}  // namespace processing
