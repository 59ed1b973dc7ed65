#pragma once
#include "documents/ui/querysearch.h"

// "选择客户": the active customers the operator may see, filtered as typed in tkey.
class TF_Xsth_Search_KhSele : public documents::ui::PartnerSearchPicker {
  Q_OBJECT
 public:
  explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGridKhView = nullptr;
};

// "高级查询" of the sales document query: the shared search fed by the sales return kind, with
// the customer edit under its own name.  Shown by documents::ui::askQueryCriteria.
class TF_Xsth_Search : public documents::ui::QuerySearchWith<TF_Xsth_Search_KhSele> {
  Q_OBJECT
 public:
  explicit TF_Xsth_Search(QWidget* parent = nullptr);

  QLineEdit* tkh = nullptr;  // the customer edit
};
