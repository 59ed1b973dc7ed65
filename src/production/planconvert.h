#pragma once
#include <QString>
#include <QStringList>

#include "db/database.h"

// A checked plan's material lines turned into unchecked purchase receipts (采购进货单, CJ) for
// one supplier, without widgets.  The plan's material lines are staged as the operator's rows
// of jxc_planpltmp, all chosen; the operator chooses lines and a supplier; the conversion
// writes one receipt per warehouse of the chosen lines.  The receipts are ordinary pending
// receipts: the purchase receipt screen changes and checks them like any other.
//
// Every routine reads and writes the signed-in operator's staging rows only, so two operators
// converting at the same time never take each other's lines.  A screen converts as:
//   if (auto r = conversionRefusal(supplierText); !r.isEmpty()) { show(r); return; }
//   if (!ask(kConversionQuestion)) return;
//   PlanConversion c = convertPlanMaterials(plan, supplier);   // one transaction
//   show(c.refusal.isEmpty() ? c.message : c.refusal);
namespace production {

inline const QString kStageQuestionHead = QStringLiteral("您的操作将生产计划单“");
// The plan query's question before staging: head + plan number + tail.
QString stagingQuestion(const QString& plan);

inline const QString kChooseSupplier = QStringLiteral("请选择供货商，然后才可以转采购进货单！");
inline const QString kChooseMaterials = QStringLiteral("请选择需要转入采购进货单的配料！");
inline const QString kConversionQuestion = QStringLiteral(
    "您的操作将选中的配料信息导入到采购进货单中，\r\n\r\n导入过程将根据配料的仓库生成对应的采购单，\r\n\r\n"
    "您可以在采购进货--待审核界面查看及修改，\r\n\r\n确认导入吗？");
inline const QString kDeleteChosenQuestion = QStringLiteral("您确定要删除【选中的】配料吗！");

// ---- Staging ----
// In one transaction: the operator's staging emptied, then every material line of the plan
// (of every product, in line order) staged as his, chosen.  How many lines were staged.
int stagePlanMaterials(const QString& plan);
// The operator's staged lines in staging order, with the plan's dates, note and order number,
// the material's g_name, dw_name and gg_name, its stock kc_sl in the line's warehouse and the
// warehouse's ck_name.  A material without a stock row (or a goods or warehouse row gone) is
// listed all the same, with nothing in those columns: it is converted as well.
Statement stagedPlanMaterials();
int stagedCount();
// "选": the row's stored choice turned over (the operator's own row only).
void toggleStagedMaterial(qlonglong id);
// "全选" ticked or cleared.
void chooseAllStaged(bool chosen);
// "删除" after kDeleteChosenQuestion: the operator's chosen rows; how many went.
int deleteChosenStaged();

// ---- Conversion ----
// The refusals before the question: no supplier typed, then no chosen line of the operator.
QString conversionRefusal(const QString& supplierText);

struct PlanConversion {
  QString refusal;       // nothing written (the operator's chosen lines went meanwhile)
  QStringList receipts;  // the numbers written, in warehouse code order
  QString message;       // "单据导入成功，共导入 n 个单据，…"
  int leftStaged = 0;    // the operator's staged lines left: the dialog closes at 0
};
// In ONE transaction: for each warehouse of the operator's chosen lines of the plan, in code
// order, a receipt under a number of today that neither receipt table holds: a line per chosen
// line in staging order (the material's price by cs_cgdj: "1" last purchase price g_scjj, "2"
// reference price g_jj, else average cost g_pjjj, 0 when missing; received quantity 0 under
// separate stock-in documents cs_sprk, else the full quantity), the header unchecked, payable
// and paid the lines' total, handler defaultUserSn; then the converted staging rows deleted
// (a line whose material's goods row is gone is not converted and stays staged).
// A failure rolls everything back: no receipt stays and the staging is as it was.
PlanConversion convertPlanMaterials(const QString& plan, const QString& supplier);

}  // namespace production
