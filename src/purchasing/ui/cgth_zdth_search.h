#pragma once
#include <optional>

#include "documents/ui/querysearch.h"

class TF_Cgth_Zdth_Search_GhsSele;

// "高级查询" of the receipt and return query: the shared search fed by the purchase return
// kind, with the supplier edit under its own name.
class TF_Cgth_Zdth_Search : public documents::ui::QuerySearchWith<TF_Cgth_Zdth_Search_GhsSele> {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);

  QLineEdit* tghs = nullptr;  // the supplier edit
};

// "选择供货商": the active suppliers the operator may see, filtered as typed in tkey.
class TF_Cgth_Zdth_Search_GhsSele : public documents::ui::PartnerSearchPicker {
  Q_OBJECT
 public:
  explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGridGhsView = nullptr;
};

namespace purchasing::ui {

// Shows the advanced search; the criteria when the operator searched (the supplier text is
// their partnerText), nullopt when he left.
inline std::optional<documents::ui::QuerySearchCriteria> askQueryCriteria(QWidget* parent) {
  return documents::ui::askQueryCriteria<TF_Cgth_Zdth_Search>(parent);
}

}  // namespace purchasing::ui
