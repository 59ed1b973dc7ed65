#pragma once
#include <QString>
#include <memory>

#include "processing/processingorders.h"
#include "processing/ui/billpreview.h"

class QLabel;
class QLineEdit;

namespace platform::grid {
class DataGrid;
}

// TF_Cpjg_Sele ("添加产品"): one product of a processing order with its quantity, labour rate,
// manufacturing order number and remark; the product's bill for the quantity with each
// material's demand, demand cost and stock (red when short).  "确定(F5)" refuses a quantity not
// above 0 and short materials (or asks, by the cost method and cs_kc), expands the bill into
// material lines and writes the staging row or the order's line the target names.  A double
// click on a bill row changes that bill line (TF_Cppl_Sele); "导出配料" exports the bill.
namespace processing::ui {

class TF_Cpjg_Sele : public BillDialog {
  Q_OBJECT
 public:
  TF_Cpjg_Sele(ProductLineTarget target, QString product, QWidget* parent = nullptr);

  // "确定(F5)": false (after saying why) when refused or a question was answered "否".
  bool confirm() override;

  QLineEdit* trgf = nullptr;


 private:
  ProductLineTarget target_;
};

}  // namespace processing::ui
