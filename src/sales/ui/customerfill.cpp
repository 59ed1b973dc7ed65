/*
 * Fills the salesman combo by the cs_xsyh setting and connects customer panels to the customer
 * list held in the data module's query Q_Khxx.
 */
#include "sales/ui/customerfill.h"

#include <QComboBox>

#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/partnerpanel.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"

namespace sales::ui {

void fillSalesmen(QComboBox* combo) {
  if (loginState().setting(QStringLiteral("cs_xsyh")) == QLatin1String("1")) {
    fillCustomerSalesmanCombo(combo, QStringLiteral("u_name"), QStringLiteral("u_sn"));
  } else {
    // Only this branch selects an entry itself, and only when the list has one.
    fillEmployeeCombo(combo, QStringLiteral("u_xs"));
    if (combo->count() > 0) combo->setCurrentIndex(0);
  }
}

void loadCustomerPanels(std::initializer_list<documents::ui::PartnerPanel*> panels, int order) {
  // Each panel reads the shared list once.
  for (documents::ui::PartnerPanel* panel : panels) {
    // The list must be opened before the panel's source is built on Q_Khxx. Any order other than 1
    // is passed as "0".
    openCustomerListForOperator(order == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    panel->grid()->setSource(
        std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Khxx"))), false);
  }
}

}  // namespace sales::ui
