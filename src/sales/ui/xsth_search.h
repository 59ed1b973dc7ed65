#pragma once
#include <optional>

#include "documents/ui/querysearch.h"

namespace sales::ui {

// What the advanced search of the sales document query hands back (the customer text is its
// partnerText).
using SalesSearchCriteria = documents::ui::QuerySearchCriteria;

}  // namespace sales::ui

// "高级查询" of the sales document query: a customer (typed or picked), a date range, a
// warehouse, an operator and a goods class.  "查询(F5)" closes with the criteria, "退出(Esc)"
// without.  An operator bound to warehouses gets only his warehouses, without "所有仓库".
class TF_Xsth_Search : public documents::ui::QuerySearchDialog {
  Q_OBJECT
 public:
  explicit TF_Xsth_Search(QWidget* parent = nullptr);

  QLineEdit* tkh = nullptr;  // the customer edit

  // Opens the customer picker 80 pixels left of and 45 below the dialog; its choice goes
  // into tkh.
  void pickPartner() override;
};

// "选择客户": the active customers the operator may see, filtered as typed in tkey.
class TF_Xsth_Search_KhSele : public documents::ui::PartnerSearchPicker {
  Q_OBJECT
 public:
  explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGridKhView = nullptr;
  QPushButton* btnKhOK = nullptr;
  QPushButton* btnKhModi = nullptr;
  QPushButton* btnKhExit = nullptr;
};

namespace sales::ui {

// Shows the advanced search; the criteria when the operator searched, nullopt when he left.
std::optional<SalesSearchCriteria> askSalesQueryCriteria(QWidget* parent);

}  // namespace sales::ui
