#pragma once
#include <QString>

#include "db/database.h"
#include "documents/dateranges.h"

// The outsourcing query ("外发加工查询") without widgets: which checked outsourcing orders went to
// which processor with which materials, what came back on checked receipts, what is still open,
// and what each department and each processor handled, by product and by material.
//
// Orders count when checked (wf_status 1) and sent (wf_fdrq) within the range, receipts when
// checked (ws_status 1) and received (ws_shrq) within it, and checked adjustments (wt_status 1)
// by their date wt_rq; the range runs to the last second of its end day.  Material lines of an
// order are matched with their product row by number and product.  Adjustment lines read as
// "调整配料", the order's own material lines (its return lines "-99" among them) as "原始配料".
// Typed texts are trimmed, cleaned and bound as contains-matches.
namespace processing {

struct OutsourcingQuery {
  documents::DateRange range;
  QString processor = {};   // ghs_sn of the processor; empty: every processor
  QString department = {};  // de_sn of the order's department; empty or "-1": every department
  QString key = {};         // the goods text
  QString number = {};      // contained in the order's number
  bool allOpen = false;     // the pending views also list rows received in full
};

// The group of the statistics pages.
enum class OutsourcingGroup {
  Department,  // 部门加工统计: the order's department (de_sn, de_name)
  Processor,   // 外发厂商统计: the processor (ghs_sn, ghs_name)
};

// ---- Orders ("外发加工情况") ----
// 单据表: checked product rows with the goods' names, ghs_name, de_name, u_name and wfsh
// ("已收货" when wf_flag is "1", else "未收货"); goods text on the product or the row's wf_bz;
// newest number first.
Statement outsourcedRows(const OutsourcingQuery& q);
// The materials of a product row: the order's lines of that product ("原始配料") then the lines
// of checked adjustments naming the order and product ("调整配料"), each in line order; djlx
// holds the kind.
Statement rowMaterials(const QString& order, const QString& product);
// 汇总表: per material, zsl and zcb over the lines of checked orders (processor and number
// filters) and of checked adjustments (their own processor), with the goods' names and g_kc;
// goods text on the material; by material code.
Statement issuedMaterials(const OutsourcingQuery& q);
// Its detail: the lines of one material behind a summary row, with rq, checker, chkrq, ck_name
// and u_name of their document; orders' lines first.
Statement issuedMaterialLines(const OutsourcingQuery& q, const QString& material);
// 明细表: material lines of checked orders with the product's gname and the row's wf_sl,
// wf_shsl, wf_thsl, checker, processor, department, warehouse and handler; newest line first.
Statement outsourcedMaterialLines(const OutsourcingQuery& q);

// ---- Receipts ("外发收货情况") ----
// 单据: checked receipt lines naming an order row (the order's processor and department), and,
// without number and department filters, those naming none (their own processor, de_name
// "集中收货"); under the operator's warehouse binding; newest number first.  The detail of a
// line is rowMaterials(gl_djh2, g_sn).
Statement receivedLines(const OutsourcingQuery& q);
// 待收汇总: per processor, department and product of checked rows (open rows only unless
// allOpen): dssl, shsl, wfsl, thsl, dfje, dfcb and the unit price wfdj and cost wfcb of the open
// quantity (the highest of the rows when nothing is open); by product code descending.
Statement openSummary(const OutsourcingQuery& q);
// Its detail: the rows of that group not received in full, newest first.
Statement openSummaryRows(const OutsourcingQuery& q, const QString& processor, const QString& department,
                          const QString& product);
// 待收明细: checked rows with their open quantity dssl (open rows only unless allOpen); goods
// text also on the number; newest first.
Statement openRows(const OutsourcingQuery& q);

// ---- Statistics ("部门加工统计", "外发厂商统计"); processor filter ----
// 产品统计: per group and product, zsl, yfje, sfje and shsl of checked rows; by group descending.
Statement productStatistics(const OutsourcingQuery& q, OutsourcingGroup by);
// Its detail: the product rows of that group and product with processor, department, handler and
// state; newest first.
Statement productStatisticRows(const OutsourcingQuery& q, OutsourcingGroup by, const QString& group,
                               const QString& product);
// 材料统计: per group and material, zsl and zcb over every line of checked orders (the order's
// processor) and every line of checked adjustments of checked orders (the adjustment's
// processor); by group.
Statement materialStatistics(const OutsourcingQuery& q, OutsourcingGroup by);
// Its detail: the lines of that group and material, "原始配料" then "调整配料", with processor,
// department, warehouse, handler and product.
Statement materialStatisticLines(const OutsourcingQuery& q, OutsourcingGroup by, const QString& group,
                                 const QString& material);

}  // namespace processing
