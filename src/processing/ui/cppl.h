#pragma once
#include <QDialog>
#include <QString>

#include "processing/bom.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;

namespace platform::grid {
class DataGrid;
}

// The bill-of-materials list "产品配料": finished and semi-finished goods with their bills;
// add, modify and delete of lines, copy and paste of a whole bill, delete-all, print, the
// exports and the two Excel imports.  Kept by the main window; each showing starts afresh.
namespace processing::ui {

class TF_Cppl : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cppl(QWidget* parent = nullptr);

  // The activation: empty search, "成品和半成品", search, no copied bill.
  void activate();
  void search();
  // The bill panel of the current product.
  void loadBill();
  QString currentProduct() const;

  void addMaterials();
  void modifyLine();
  void deleteLine();
  void clearAll();
  void copyBill();
  void pasteBill();
  void print();
  void importOne();
  void importMany();
  void exportProducts();
  void exportBill();
  // "导出全部" after its question.
  void exportAll();

  QRadioButton* rAll = nullptr;
  QRadioButton* rCp = nullptr;
  QRadioButton* rBcp = nullptr;
  QLineEdit* tkey = nullptr;
  QLabel* LMsg = nullptr;
  platform::grid::DataGrid* cxGrid1 = nullptr;  // products
  platform::grid::DataGrid* cxGrid2 = nullptr;  // the bill
  QMenu* productMenu = nullptr;
  QMenu* billMenu = nullptr;
  QAction* actPaste = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showKind(QRadioButton* radio);

  BillClipboard clipboard_;
  QWidget* billPanel_ = nullptr;
};

// Every bill of every product into one workbook (the hidden grid of "导出全部"); false when
// nothing was written.
bool exportAllBills(const QString& path);

}  // namespace processing::ui
