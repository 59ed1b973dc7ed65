#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class NumberEdit;

namespace platform::grid {
class DataGrid;
}

// "查找": three extra conditions of the stock query, collected and handed back as values;
// the stock query builds its search from them.  F5 confirms, Esc leaves with nothing chosen.
class TF_Kccx_Cx : public adminui::AdminDialog {
  Q_OBJECT
 public:
  struct Result {
    bool confirmed = false;  // 确定 was pressed
    int warehouseIndex = 0;  // position in comCk, which lists as the stock query's choice does
    QString supplierText;    // tGhs as typed or picked, trimmed
    QString supplierSn;      // the picked supplier's code; "" when none was picked
    QString comparison;      // "", "=", ">=", "<=", "<>", ">", "<"
    double quantity = 0;     // tkc
    // The supplier condition applies when supplierText is not empty (with supplierSn, which
    // may be ""), the stock condition when comparison is not empty.
    bool filtersSupplier() const { return !supplierText.isEmpty(); }
    bool filtersStock() const { return !comparison.isEmpty(); }
  };

  explicit TF_Kccx_Cx(QWidget* parent = nullptr);
  // Shows the dialog modally and answers what was chosen.
  static Result choose(QWidget* parent = nullptr);
  const Result& outcome() const { return result_; }

  void confirm();                 // 确定(F5)
  void pickSupplier();            // the panel's 确定 or a double-click on a supplier
  void filterSuppliers();         // a key released in tGhs

  QLineEdit* tGhs = nullptr;
  QPushButton* btnSearch = nullptr;
  QComboBox* comKc = nullptr;
  NumberEdit* tkc = nullptr;
  QComboBox* comCk = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnExit = nullptr;
  QFrame* RzPanel_Ghs = nullptr;
  platform::grid::DataGrid* cxGridGhsView = nullptr;
  QPushButton* btnOk2 = nullptr;
  QPushButton* btnExit2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Result result_;
  QString supplierSn_;
};
