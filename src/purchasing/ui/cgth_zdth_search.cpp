#include "purchasing/ui/cgth_zdth_search.h"

#include <QLineEdit>

#include "core/rights.h"
#include "documents/ui/gridcolumns.h"
#include "platform/ui/modalhost.h"
#include "purchasing/orderqueries.h"

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : documents::ui::QuerySearchDialog({.objectName = "TF_Cgth_Zdth_Search",
                                        .partnerLabel = "供  货  商：",
                                        .partnerEdit = "tghs",
                                        .classOk = "btnClassOK",
                                        .classExit = "btnClassExit"},
                                       purchasing::orderWarehouseFilter().warehouses, parent),
      tghs(partnerEdit) {}

void TF_Cgth_Zdth_Search::pickPartner() {
  TF_Cgth_Zdth_Search_GhsSele picker(this);
  picker.move(mapToGlobal(QPoint(-80, 45)));
  platform::showModal(&picker);
  if (picker.chosenName()) tghs->setText(*picker.chosenName());
}

namespace {

documents::ui::PartnerPickerShape supplierPickerShape() {
  using namespace documents::ui::columns;
  return {.objectName = "TF_Cgth_Zdth_Search_GhsSele",
          .title = "选择供货商",
          .searchLabel = "查找供货商(F2)：",
          .gridName = "cxGridGhsView",
          .okButton = "btnOK",
          .modifyButton = "btnModi",
          .exitButton = "btnCancel",
          .columns = {text("ghs_sn", "编号", 70), text("ghs_name", "供货商名称", 160), text("ghs_lxr", "联系人", 70),
                      text("ghs_tele", "联系电话", 100), text("ghs_address", "联系地址", 160)},
          .searchFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                           QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
          .nameField = QStringLiteral("ghs_name"),
          .codeField = QStringLiteral("ghs_sn"),
          .kindPrefix = "CT",
          .openList = [] { openSupplierListForOperator(QStringLiteral("0")); },
          .listQuery = QStringLiteral("Q_Ghsxx")};
}

}  // namespace

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : documents::ui::PartnerSearchPicker(supplierPickerShape(), parent),
      cxGridGhsView(grid),
      btnOK(okButton),
      btnModi(modifyButton),
      btnCancel(exitButton) {}

namespace purchasing::ui {

std::optional<QuerySearchCriteria> askQueryCriteria(QWidget* parent) {
  TF_Cgth_Zdth_Search dialog(parent);
  if (platform::showModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.criteria();
}

}  // namespace purchasing::ui
