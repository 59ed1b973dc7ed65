#pragma once
#include <QDialog>
#include <optional>

#include "documents/draftlines.h"
#include "purchasing/orderimport.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class DatePresetMenu;
}

// "导入采购订单": checked orders, or all their lines, with what is still to be received; a whole
// order or the chosen lines go into the purchase receipt being entered, through its draft.
// Afterwards the receipt takes the header fields the order gives (header()); after a whole
// order also its number as source number (wholeOrder()).
class TF_Cgjh_ImportDD : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cgjh_ImportDD(documents::DraftLines& receipt, QWidget* parent = nullptr);
  ~TF_Cgjh_ImportDD() override;

  // The lists again with the filters shown.
  void search();
  // "确定": the selected order (document view) or the selected lines (line view).
  void confirm();
  // The line view's "添加选中商品(&Z)".
  void addSelectedLines();
  bool lineView() const;
  void setLineView(bool lines);

  // Set when lines were imported.
  const std::optional<purchasing::OrderHeaderForReceipt>& header() const { return header_; }
  bool wholeOrder() const { return whole_; }

  QRadioButton* rDjb = nullptr;
  QRadioButton* rMxb = nullptr;
  QCheckBox* chkYs = nullptr;  // "导入单据的原始数量"
  QCheckBox* chkDr = nullptr;  // "显示已完成单据"
  QComboBox* comCk3 = nullptr;
  QLineEdit* tKey3 = nullptr;
  QDateEdit* tdate31 = nullptr;
  QDateEdit* tdate32 = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // orders
  platform::grid::DataGrid* cxGrid2View = nullptr;  // the selected order's lines
  platform::grid::DataGrid* cxGrid3View = nullptr;  // line view
  QLabel* lblOrder = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void loadOrderLines();
  void importWholeOrder();
  purchasing::OrderImportFilter filter() const;

  documents::DraftLines& receipt_;
  QStackedWidget* views_ = nullptr;
  QToolButton* btnMenu = nullptr;
  documents::ui::DatePresetMenu* dateMenu_ = nullptr;
  std::optional<purchasing::OrderHeaderForReceipt> header_;
  bool whole_ = false;
};
