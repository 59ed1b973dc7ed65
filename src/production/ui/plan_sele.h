#pragma once
#include <QDialog>
#include <QString>

#include "production/plans.h"

class QLabel;
class QLineEdit;

namespace platform::grid {
class DataGrid;
}

// TF_Plan_Sele ("计划产品设置"): one product of a production plan with its planned quantity and
// what its bill requires at that quantity against the stock of each material's warehouse (red
// when short or without a stock row).  "确定(F5)" refuses a quantity not above 0, then writes
// the row or line the target names and expands the bill into its material lines.
namespace production::ui {

class TF_Plan_Sele : public QDialog {
  Q_OBJECT
 public:
  TF_Plan_Sele(PlanLineTarget target, QString product, QWidget* parent = nullptr);

  // "确定(F5)": false (after saying why) when refused.
  bool confirm();
  // The requirement at the entered quantity (left as it is for a quantity not above 0).
  void reloadRequirement();

  QLabel* lgsn = nullptr;
  QLabel* lkc = nullptr;
  QLineEdit* tsl = nullptr;
  platform::grid::DataGrid* cxGridPl = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  double quantity() const;
  PlanLineTarget target_;
  QString product_;
};

}  // namespace production::ui
