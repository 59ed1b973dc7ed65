#pragma once
#include <QDate>
#include <QString>

#include "core/documentkinds.h"
#include "db/database.h"

// The query tab of the production receipt and return screens ("生产入库查询", "次品返工查询"),
// one set of statements for both kinds (the kind's sign, ledger code and caption tell them
// apart): the checked documents, the summary per goods and department with the lines behind
// a summary row, and the ledger rows.  Quantities and costs are signed by the kind, so a
// return's figures are negative.  Documents whose department, warehouse or handler row was
// deleted stay listed (their check can still be cancelled); the operator's warehouse binding
// (cs_cgyh) holds in every view.
namespace production {

struct ProductionQuery {
  QDate from, to;               // the range runs to the end of `to` (23:59:59)
  QString key = {};             // the number (document list) or the goods (the other views)
  QString departmentName = {};  // contained in the department's name; "-1" keeps every ledger row
};

// 单据表: checked headers with their department, warehouse and handler names, zsl (the signed
// quantity of their lines), zje (the header's signed cost) and scnote ("入库单" or "退库单"),
// newest number first.  Their lines: production::receiptLinesOf.
Statement productionDocuments(const docs::DocumentKind& kind, const ProductionQuery& q);
// 汇总表: per department and goods of checked documents, zsl and zje signed; by department
// code, then goods code.  A document without its department row is summed under its code.
Statement productionSummary(const docs::DocumentKind& kind, const ProductionQuery& q);
// The lines behind a summary row: the checked documents' lines of that goods and department
// ("-1": any department) with their header's fields, scsl and sczje each line's own signed
// quantity and cost, by line.
Statement productionLinesOfGoods(const docs::DocumentKind& kind, const QString& goods, const QString& department,
                                 const ProductionQuery& q);
// 明细表: the kind's ledger rows, newest first, with scnote.
Statement productionDetails(const docs::DocumentKind& kind, const ProductionQuery& q);

}  // namespace production
