#include "sales/ui/xsth_search.h"

#include <QLineEdit>

#include "core/rights.h"
#include "documents/ui/gridcolumns.h"
#include "platform/ui/modalhost.h"
#include "sales/deliveryqueries.h"

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent)
    : documents::ui::QuerySearchDialog({.objectName = "TF_Xsth_Search",
                                        .partnerLabel = "客户名称：",
                                        .partnerEdit = "tkh",
                                        .classOk = "btnOk2",
                                        .classExit = "btnExit2"},
                                       sales::deliveryWarehouses(), parent),
      tkh(partnerEdit) {}

void TF_Xsth_Search::pickPartner() {
  TF_Xsth_Search_KhSele picker(this);
  picker.move(mapToGlobal(QPoint(-80, 45)));
  platform::showModal(&picker);
  if (picker.chosenName()) tkh->setText(*picker.chosenName());
}

namespace {

documents::ui::PartnerPickerShape customerPickerShape() {
  using namespace documents::ui::columns;
  return {.objectName = "TF_Xsth_Search_KhSele",
          .title = "选择客户",
          .searchLabel = "查找客户(F2)：",
          .gridName = "cxGridKhView",
          .okButton = "btnKhOK",
          .modifyButton = "btnKhModi",
          .exitButton = "btnKhExit",
          .columns = {counted(text("kh_sn", "客户编号", 70)), text("kh_name", "客户名称", 160),
                      text("kh_lxr", "联系人", 70), text("kh_tele", "联系电话", 100),
                      text("kh_address", "联系地址", 160), hidden("ktname", "客户类型")},
          .searchFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                           QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"), QStringLiteral("kh_address")},
          .nameField = QStringLiteral("kh_name"),
          .codeField = QStringLiteral("kh_sn"),
          .kindPrefix = "XT",
          .openList = [] { openCustomerListForOperator(QStringLiteral("0")); },
          .listQuery = QStringLiteral("Q_Khxx")};
}

}  // namespace

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : documents::ui::PartnerSearchPicker(customerPickerShape(), parent),
      cxGridKhView(grid),
      btnKhOK(okButton),
      btnKhModi(modifyButton),
      btnKhExit(exitButton) {}

namespace sales::ui {

std::optional<SalesSearchCriteria> askSalesQueryCriteria(QWidget* parent) {
  TF_Xsth_Search dialog(parent);
  if (platform::showModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.criteria();
}

}  // namespace sales::ui
