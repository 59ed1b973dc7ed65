#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <optional>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/draftlines.h"
#include "documents/orderimportbase.h"
#include "platform/ui/grid/gridcolumn.h"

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

// The order import every receiving or delivering document shares ("导入订单"): a document
// view (checked orders with the lines of the current one) and a line view (multi-select, with
// "添加选中商品(&Z)"), the period, a key and "显示已完成单据"; "确定" takes the current order
// whole (after asking when the document already has lines) or the chosen lines, with
// "导入单据的原始数量" taking the ordered quantities.  A kind gives its names, columns and its
// order import (the order rules, which the lists read, and the copy of the lines); the lines
// go into the document through its draft, and the document then takes the order's header
// (header()).
namespace documents::ui {

class DatePresetMenu;

struct OrderImportLayout {
  QString objectName, caption;
  QString warehouseLabel = {};  // a warehouse filter with this label; none when empty
  QString keyLabel = {};
  QString linesTitle = {};      // the caption above the current order's lines
  QDate allTimeFrom = {};       // where "所有时间" starts when not the menu's usual day
  // The controls' object names: the key, the period, the preset button, the search, the three
  // buttons, the three grids and the current order's label.
  QString keyName, fromName, toName, menuName, searchName, okName, exportName, exitName;
  QString ordersGridName, orderLinesGridName, linesGridName, orderLabelName;
  QString orderLabelField = {};  // shown after the current order's number ("ck_name")
  QList<platform::grid::GridColumn> orderColumns, orderLineColumns, lineColumns;  // each with a hidden "id" where needed
};


class OrderImportDialog : public QDialog {
  Q_OBJECT
 public:
  ~OrderImportDialog() override;

  // The lists again with the filters shown.
  void search();
  // "确定": the current order (document view) or the selected lines (line view).
  void confirm();
  // The line view's "添加选中商品(&Z)".
  void addSelectedLines();
  bool lineView() const;
  void setLineView(bool lines);
  // After an import: true when a whole order was taken.
  bool wholeOrder() const { return whole_; }
  // Set when lines were imported: the order's header (after selected lines, the order of the
  // first chosen line).
  const std::optional<OrderHeader>& header() const { return header_; }

  QRadioButton* rDjb = nullptr;
  QRadioButton* rMxb = nullptr;
  QCheckBox* chkYs = nullptr;  // "导入单据的原始数量"
  QCheckBox* chkDr = nullptr;  // "显示已完成单据"

 protected:
  // The lists are those of the import's rules (documents/orderimportbase.h).
  OrderImportDialog(const OrderImportLayout& layout, const OrderImport& import, DraftLines& draft, QWidget* parent);

  void keyPressEvent(QKeyEvent* event) override;
  // The amounts, prices and discounts shown by the operator's price right `prices` (the
  // discount also by cs_jhzk), the source number by cs_ysdh; then the document view.
  void showPrices(bool prices);

  DraftLines& draft_;
  QComboBox* warehouseCombo_ = nullptr;  // only with a warehouse label
  QLineEdit* keyEdit_ = nullptr;
  QDateEdit* fromDate_ = nullptr;
  QDateEdit* toDate_ = nullptr;
  platform::grid::DataGrid* ordersGrid_ = nullptr;
  platform::grid::DataGrid* orderLinesGrid_ = nullptr;
  platform::grid::DataGrid* linesGrid_ = nullptr;
  QLabel* orderLabel_ = nullptr;

 private:
  void loadOrderLines();
  void importCurrentOrder();
  OrderImportFilter filter() const;

  const OrderRules& rules_;
  const OrderImport& import_;
  std::optional<OrderHeader> header_;
  QString orderLabelField_;
  QStackedWidget* views_ = nullptr;
  QToolButton* btnMenu_ = nullptr;
  DatePresetMenu* dateMenu_ = nullptr;
  bool whole_ = false;
};

}  // namespace documents::ui
