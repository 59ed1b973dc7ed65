#pragma once
#include <optional>

#include "documents/ui/querysearch.h"

namespace purchasing::ui {

// What the advanced search of the receipt and return query hands back (the supplier text is
// its partnerText).
using QuerySearchCriteria = documents::ui::QuerySearchCriteria;

}  // namespace purchasing::ui

// "高级查询": a supplier (typed or picked), a date range, a warehouse, an operator and a goods
// class for the receipt and return query.  "查询(F5)" closes with the criteria, "退出(Esc)"
// without.  An operator bound to warehouses gets only his warehouses, without "所有仓库".
class TF_Cgth_Zdth_Search : public documents::ui::QuerySearchDialog {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);

  QLineEdit* tghs = nullptr;  // the supplier edit

  // Opens the supplier picker; its choice goes into tghs.
  void pickPartner() override;
};

// "选择供货商": the active suppliers the operator may see, filtered as typed in tkey.
class TF_Cgth_Zdth_Search_GhsSele : public documents::ui::PartnerSearchPicker {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGridGhsView = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnCancel = nullptr;
};

namespace purchasing::ui {

// Shows the advanced search; the criteria when the operator searched, nullopt when he left.
std::optional<QuerySearchCriteria> askQueryCriteria(QWidget* parent);

}  // namespace purchasing::ui
