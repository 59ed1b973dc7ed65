#pragma once
#include <optional>

#include "documents/ui/querysearch.h"

namespace purchasing::ui {

// What the advanced search of the receipt and return query hands back (the supplier text is
// its partnerText).
using QuerySearchCriteria = documents::ui::QuerySearchCriteria;

}  // namespace purchasing::ui

// "选择供货商": the active suppliers the operator may see, filtered as typed in tkey.
class TF_Cgth_Zdth_Search_GhsSele : public documents::ui::PartnerSearchPicker {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGridGhsView = nullptr;
};

// "高级查询" of the receipt and return query (the shared search fed by the purchase return
// kind), with the supplier edit under its own name.
class TF_Cgth_Zdth_Search : public documents::ui::QuerySearchWith<TF_Cgth_Zdth_Search_GhsSele> {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);

  QLineEdit* tghs = nullptr;  // the supplier edit
};

namespace purchasing::ui {

// Shows the advanced search; the criteria when the operator searched, nullopt when he left.
inline std::optional<QuerySearchCriteria> askQueryCriteria(QWidget* parent) {
  return documents::ui::askQueryCriteria<TF_Cgth_Zdth_Search>(parent);
}

}  // namespace purchasing::ui
