#pragma once
#include <QString>

#include "db/database.h"
#include "documents/dateranges.h"

// The processing query ("生产加工查询") without widgets: what checked processing orders
// produced and consumed, by product, by material and by department, and the piece-rate wages.
// Every view reads checked orders (jg_status 1) whose production date lies in the range, up to
// the last second of its end day.  Typed keys are trimmed, cleaned and bound as contains-matches.
//
// The operator's warehouse binding (cs_cgyh) limits the rows that name a warehouse the operator
// works in: the products page's document views and details (the order's warehouse), the
// materials page and the materials panel (the material line's warehouse) and the department
// details; never the products summary, the department statistics or the wages.
//
// Goods without a stock row stay listed in the summaries and the materials panel, their stock
// empty.
namespace processing {

struct ProcessingQuery {
  documents::DateRange range;
  QString key = {};         // the goods (products page), the material (materials page), the product (wages)
  QString productKey = {};  // the product on the materials page
  QString handler = {};     // u_sn of the order's handler; empty or "-1": every handler
  QString department = {};  // de_sn picked from the department list; empty: every department
};

// "统计范围：" of the wages page.
enum class WageScope {
  WithRate,     // "有计件单价": jg_rgf above 0
  WithoutRate,  // "无计件单价": jg_rgf 0
  All,          // "所有加工产品"
};

// ---- Products ("生产产品查询"); handler filter, no department ----
// 汇总表: one row per product and unit cost jg_cb: kcsl (stock over all warehouses), jgsl, zcb
// (jgsl × jg_cb), zrgf, with the goods' names; by product code.  No warehouse binding.
Statement productSummary(const ProcessingQuery& q);
// Its detail: the product lines of that product and unit cost with their order's fields.
Statement productSummaryLines(const ProcessingQuery& q, const QString& product, double unitCost);
// 单据表: every product line with its id, id2 and jg_bfsl and its order's fields (ck_sn, de_sn,
// de_name, ck_name, u_name, jg_note …), by number descending, then product code.
Statement processedLines(const ProcessingQuery& q);
// 报废表: the lines of 单据表 that hold scrap.
Statement scrappedLines(const ProcessingQuery& q);
// The materials panel of a document row: the material lines of that order and product, with
// the material's stock in the line's warehouse (kc_sl), in line order.
Statement productMaterials(const QString& order, const QString& product);

// ---- Materials ("配料信息查询"); material key and product key ----
// 汇总表: one row per material, product, unit cost pl_dj and warehouse: plsl, zsl, zcb
// (pl_dj × zsl), kc_sl the material's stock in that warehouse, cp_name the product's name; by
// material code.
Statement materialSummary(const ProcessingQuery& q);
// Its detail: those material lines, with plnote "配料消耗", by product name.
Statement materialSummaryLines(const ProcessingQuery& q, const QString& material, const QString& product,
                               double unitCost, const QString& warehouse);
// 明细表: every material line (plnote "配料消耗"), by product code.
Statement materialLines(const ProcessingQuery& q);

// ---- Departments ("部门加工统计"); department filter, no binding on the statistics ----
// 生产统计: per department and goods, the product lines (zsl, zcb, bfsl) and the material lines
// (zsl, zcb, bfsl the product line's scrap × pl_sl), plflag "生产增加" or "配料消耗", ljsl the
// goods' quantity over every checked order of all time; by department name, goods type.
Statement departmentProduction(const ProcessingQuery& q);
// 产品统计: product lines flagged "1" and material lines flagged "2" (the outputs), per
// department and goods; by department code.
Statement departmentProducts(const ProcessingQuery& q);
// Its detail: that department's product lines of that goods, newest line first.
Statement departmentProductLines(const ProcessingQuery& q, const QString& department, const QString& product);
// 材料统计: material lines flagged "1" and product lines flagged "2" (the consumed main goods),
// each per department and goods; by department code.
Statement departmentMaterials(const ProcessingQuery& q);
// Its detail: that department's material lines flagged "1" of the material, and its product
// lines flagged "2" of that goods, one row per output of the same order; by product code
// descending.
Statement departmentMaterialLines(const ProcessingQuery& q, const QString& department, const QString& material);

// ---- Piece-rate wages ("计件工资统计"); department filter, product key, scope ----
// 明细表: every product line in scope, by department code, then date.
Statement wageLines(const ProcessingQuery& q, WageScope scope);
// 汇总表: per product and department, zsl and zfy (labour), with g_rgf and the unit; by
// department code, then product code.
Statement wageSummary(const ProcessingQuery& q, WageScope scope);

}  // namespace processing
