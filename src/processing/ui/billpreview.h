#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/ui/adminui.h"
#include "processing/bom.h"

class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace platform::grid {
class DataGrid;
}

// What the product dialogs of the processing and outsourcing orders share: the bill of the
// product for the quantity entered ("该产品包含的配料信息(双击修改配料数量)", shown with the
// right qtcz 16): each material's price, quantity per unit, demand, demand cost (the costs
// with cost prices only), stock and warehouse, a material short of stock drawn red; a double
// click changes that bill line itself (TF_Cppl_Sele) and shows the bill again; "导出配料"
// writes it to a workbook.
namespace processing::ui {

// The product dialogs' frame: F5 confirms ("确定(F5)", the dialog accepted when confirm()
// says so), Enter moves to the next field, as on every dialog of the administration base.
class ProductDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit ProductDialog(QWidget* parent = nullptr);
  // "确定(F5)": false (after saying why) when refused or a question was answered "否".
  virtual bool confirm() = 0;

  // "确定(F5)" (named `okName`, the dialog accepted when it confirms) and "退出(Esc)" (named
  // `exitName`, rejecting it) in a row.
  struct ConfirmRow {
    QHBoxLayout* row = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* exit = nullptr;
  };
  ConfirmRow confirmRow(const QString& okName, const QString& exitName);

 protected:
  // The refusal shown, else each question asked: true when the dialog may write.
  static bool answered(const docs::Prepared& prepared);
};

// How the product dialogs start: named and titled, in the login's font size, with the goods
// row of the product their labels show and the named labels and edits they lay out.
class DialogParts {
 public:
  DialogParts(QDialog* dialog, const QString& objectName, const QString& title, const QString& goods);
  // The same with the row `record` reads in place of the goods' own (a line's goods row).
  DialogParts(QDialog* dialog, const QString& objectName, const QString& title, const Statement& record);
  QString field(const char* column) const;
  double number(const char* column) const;
  QLabel* label(const char* name, const QString& text) const;
  QLineEdit* edit(const char* name, int maxLength) const;

 private:
  QDialog* dialog_;
  books::Rows goods_;
};

// The product dialogs around one quantity: the product's code (lgsn) heading the goods' rows
// of the form and the quantity typed (tsl).
class QuantityDialog : public ProductDialog {
  Q_OBJECT
 public:
  QLabel* lgsn = nullptr;
  QLineEdit* tsl = nullptr;

 protected:
  using ProductDialog::ProductDialog;
  // The goods' rows of `parts`' row: "商品编号：" (lgsn, showing `code`), "商品名称：",
  // "规格型号：", "单        位：", "生产厂商：", "颜        色：" (with cs_cs026 only),
  // "当前库存：" (the row's `stockColumn`) and "备        注：".
  void addGoodsRows(QFormLayout* form, const DialogParts& parts, const QString& code, const char* stockColumn);
  // The quantity typed.
  double quantity() const;
};

class BillPreview {
 public:
  BillPreview(QWidget* parent, QString product, PriceColumn price);

  platform::grid::DataGrid* grid() const { return grid_; }
  // The caption and the grid into the dialog's layout.
  void addTo(QBoxLayout* layout);
  // The bill for `qty` (left as it is for a quantity not above 0).
  void reload(double qty);
  // The bill line of the current row changed through TF_Cppl_Sele, then shown for `qty`.
  void editCurrentLine(double qty);
  // "导出配料": the bill shown, to an .xlsx (or .csv) file.
  void exportRows();
  // The dialog laid out: its `form`, the bill, and the buttons "确定(F5)" (`okName`, the
  // dialog accepted when it confirms), "退出(Esc)" (`exitName`) and "导出配料" (btnExport).
  void layOut(ProductDialog* dialog, QFormLayout* form, const QString& okName, const QString& exitName);
  // The bill shown for the quantity in `qty` and again as it is typed (a quantity not above 0
  // is told at once, though a "0" may still become "0.5"); the field takes the focus.
  void followQuantity(QLineEdit* qty);

 private:
  QWidget* parent_;
  QString product_;
  PriceColumn price_;
  QLabel* caption_ = nullptr;
  platform::grid::DataGrid* grid_ = nullptr;
};

// The product dialogs with the product's bill below their form: the product (lgsn) and its
// stock (lkc) among the goods' fields, the quantity (tsl) the bill follows, the manufacturing
// order number (tzzdh) and the remark (tbz); a double click on a bill row changes that line.
class BillDialog : public QuantityDialog {
  Q_OBJECT
 public:
  ~BillDialog() override;

  // The bill for the entered quantity (left as it is for a quantity not above 0).
  void reloadBill();
  // A double click on a bill row.
  void editBillRow();

  QLabel* lkc = nullptr;                         // the product's stock
  QLineEdit *tzzdh = nullptr, *tbz = nullptr;    // order number, remark
  platform::grid::DataGrid* cxGridPl = nullptr;  // the bill

 protected:
  BillDialog(QString product, QWidget* parent);
  // The form, the bill priced by `price` and the buttons (BillPreview::layOut), the dialog at
  // `width` × `height`; the bill follows the quantity from the value the dialog starts with.
  void layOutBill(QFormLayout* form, PriceColumn price, const QString& okName, const QString& exitName, int width,
                  int height);

  const QString product_;

 private:
  std::unique_ptr<BillPreview> preview_;
};

}  // namespace processing::ui
