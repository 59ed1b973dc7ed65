#pragma once
#include <QString>
#include <memory>

#include "documents/ui/dialoghooks.h"
#include "processing/outsourcingorders.h"
#include "processing/ui/billpreview.h"

class QDateEdit;
class QLabel;
class QLineEdit;

namespace platform::grid {
class DataGrid;
}

// TF_Wfjg_Sele ("添加产品"): one product of an outsourcing order with its quantity, processing
// price, completion date, manufacturing order number and remark; the product's bill for the
// quantity with each material's demand, demand cost and stock (red when short).  Four modes:
// a new or an existing staging row of the picker (StageAdd, StageModify), a row of the order
// being entered (Modify) and a row of a pending order (PendingLine).  "确定(F5)" refuses a
// quantity not above 0, a second pick of a product and short materials (or asks, by the cost
// method and cs_kc), expands the bill into material lines and writes the row.  A double click
// on a bill row changes that bill line (TF_Cppl_Sele); "导出配料" exports the bill (.xlsx).
namespace processing::ui {

class TF_Wfjg_Sele : public BillDialog {
  Q_OBJECT
 public:
  TF_Wfjg_Sele(documents::ui::LineEditMode mode, QString number, qlonglong rowId, QString product,
               QWidget* parent = nullptr);

  // "确定(F5)": false (after saying why) when refused or a question was answered "否".
  bool confirm() override;

  QLineEdit* tdj = nullptr;
  QDateEdit* twcrq = nullptr;


 private:
  OutsourcingValues values() const;
  OutsourcingLineTarget target_;
};

}  // namespace processing::ui
