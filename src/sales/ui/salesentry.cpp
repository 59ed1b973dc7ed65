/*
 * Fills the parts that the sales screens have in common: the captions and customer descriptors of
 * a screen description, the salesman combo and the rows of the customer panels. The functions keep
 * no state of their own and write into the objects the caller passes in. Two of them depend on
 * shared state: the login settings decide the salesman list, and the customer panels read a query
 * that belongs to the data module.
 */
#include "sales/ui/salesentry.h"

#include <QComboBox>

#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/documentscreen.h"
#include "documents/ui/partnerpanel.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"

namespace sales::ui {

void describeCustomerSide(documents::ui::DocumentScreenDescriptor& s) {
  s.partnerCaption = QStringLiteral("客户名称：");
  s.partnerEditName = QStringLiteral("tkh");
  s.warehouseCaption = QStringLiteral("出货仓库：");
  s.payableCaption = QStringLiteral("应收金额：");
  s.paidCaption = QStringLiteral("实收金额：");
  s.accountCaption = QStringLiteral("同时选择收款账户：");
  s.addOldCaption = QStringLiteral("商品添加(F2)");
  s.addNewCaption = QStringLiteral("新商品添加");
  s.importCaption = QStringLiteral("从Excel导入商品销售单(&E)");
  s.exportCaption = QStringLiteral("导出商品销售单到Excel(&X)");
  s.partnerPanel = documents::ui::customerPanelDescriptor();
  s.partnerPicker = documents::ui::customerPickerDescriptor();
  s.partnerSearchCaption = QStringLiteral("客户名称：");
  s.anyPartner = {QStringLiteral("全部客户"), QStringLiteral("当前客户")};
}

void fillSalesmanCombo(QComboBox* combo) {
  // The comparison is with the exact text "1", so an absent or different setting falls to the
  // employee list.
  if (loginState().setting(QStringLiteral("cs_xsyh")) == QLatin1String("1")) {
    fillCustomerSalesmanCombo(combo, QStringLiteral("u_name"), QStringLiteral("u_sn"));
  } else {
    fillEmployeeCombo(combo, QStringLiteral("u_xs"));
    // An empty list has no index 0 to choose, so the combo then stays without a selection.
    if (combo->count() > 0) combo->setCurrentIndex(0);
  }
}

void loadCustomerPanels(std::initializer_list<documents::ui::PartnerPanel*> panels, int order) {
  // Each panel reads the shared list once.
  for (documents::ui::PartnerPanel* panel : panels) {
    // Only 1 passes "1"; an order of 2 sorts as 0 does. The list is opened inside the loop, before
    // setSource, because every panel gets its own source over the same Q_Khxx query.
    openCustomerListForOperator(order == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    panel->grid()->setSource(
        std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Khxx"))), false);
  }
}

}  // namespace sales::ui
