#pragma once
#include <QDate>
#include <QString>

#include "db/database.h"

// The statements of the plan query (TF_PlanCx, "生产计划查询"): the checked production plans
// per product line or summed per product, with their material lines, and the material needs
// of the checked plans per material or line by line.  Only checked plans (jg_status 1) are
// read.  Plans whose department or handler row was deleted stay listed with an empty name, so
// their check can still be cancelled; a material without a stock row in its line's warehouse
// is listed with an empty current stock.  Typed keys are cleaned and bound as contains-matches
// (LIKE wildcards taken literally); periods run to the last second of their end day.
namespace production {

// The first tab ("生产计划查询").
struct PlanQuery {
  QDate from, to;
  QString key = {};              // 单号或产品信息: plan number, order number, product code, name, initials
  QString department = {};       // the chosen department's code; "" or "-1": every department
  bool delivered = false;        // "查看已交货的单据": lines (products) whose processed quantity reached the plan
  bool byDeliveryDate = false;   // "按照交货日期查询": the period compares jg_jhrq instead of jg_rq
};

// 单据表: the product lines of the checked plans with their plan's fields, the department
// (de_name), handler (u_name) and product names, and sysl (jg_sl − jg_scsl); newest number
// first, then product.
Statement planLines(const PlanQuery& q);
// The material lines of one product line (number, product) with the material's names, the
// warehouse (ck_name), g_kc the stock in the line's warehouse (empty without a stock row) and
// sysl (pl_zsl − pl_jgzsl), in line order.
Statement planLineMaterials(const QString& number, const QString& product);
// 汇总表: per product of the checked plans, jgsl Σ jg_sl, jhsl Σ jg_scsl, wjsl Σ (jg_sl − jg_scsl),
// with the goods' names and maker; by product code.
Statement planProductSummary(const PlanQuery& q);
// The material lines of one product in the checked plans of the period (always by plan date;
// the key matches the plan or order number; "查看已交货的单据" plays no part), with the plan's
// fields, names, g_kc the stock in the line's warehouse and wjsl; in line order.
Statement planProductMaterials(const QString& product, const PlanQuery& q);

// The second tab ("配料信息查询").  The key kinds of comCxlx.
enum class MaterialKey {
  PlanOrMaterial,  // "单号或配料信息"
  MaterialClass,   // "配料类型"
};

struct MaterialQuery {
  QDate from, to;                                // always the plan date jg_rq
  QString key = {};
  MaterialKey keyKind = MaterialKey::PlanOrMaterial;
  QString department = {};                       // as PlanQuery::department
  bool shortOnly = false;                        // "只显示库存不足的配料"
};

// 汇总表, the material needs: per material of the checked plans, plsl Σ pl_sl, zsl Σ pl_zsl,
// jhsl Σ pl_jgzsl, zcb Σ pl_zsl × pl_dj, wjsl Σ (pl_zsl − pl_jgzsl), with the goods' names,
// class (gc_name), maker, note and g_kc its total stock over all warehouses; by material code.
// With "单号或配料信息" the key matches the plan number, the order number or the plan's product;
// with "配料类型" the material's class code or name.  shortOnly keeps the short materials
// (materialShort with a positive outstanding need).
Statement materialNeeds(const MaterialQuery& q);
// 明细表: every material line of the checked plans with the plan's fields, the material's name
// (g_name), class (gc_name), the product's name (gname), department, handler, warehouse and
// wjsl; the key (of either kind) matches the plan or order number and the material's code,
// name, initials, class code and class name; newest number first, then product.
Statement materialLines(const MaterialQuery& q);

// The shortage rule of the material needs: more is outstanding than the total stock (compared
// at 8 decimals).  The needs list draws such rows in red; "只显示库存不足的配料" keeps those
// whose outstanding need is also positive.
bool materialShort(double outstanding, double totalStock);

// The cancel of a check is refused outside the plan line list.
inline const QString kPlanCancelOnlyFromList = QStringLiteral("取消审核必须在单据表中进行！");

}  // namespace production
