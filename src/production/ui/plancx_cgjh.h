#pragma once
#include <QString>

class QWidget;

// The conversion of a checked plan's material lines into unchecked purchase receipts, as the
// plan query's button "本单据的配料转入采购进货单" starts it.
namespace production::ui {

// Asks whether the plan's material lines go to purchase receipts; on Yes stages every material
// line of the plan as the operator's (all chosen) and shows TF_Plancx_Cgjh modally, freed when
// it closes.
void openPlanMaterialsToPurchase(QWidget* parent, const QString& planNumber);

}  // namespace production::ui
