#pragma once
#include <QDialog>

#include "inventory/transferlines.h"

class QLabel;
class QPushButton;
class QStackedWidget;
namespace documents {
class DraftLines;
}
namespace platform::grid {
class DataGrid;
}

// TF_Kcdb_Import ("库存调拨单导入"): the first sheet of a workbook (goods code, name, unit,
// spec, -, quantity) staged with a verdict per row, then the rows of status 0 and 1 added to
// the transfer being entered, priced as the picker prices them.
class TF_Kcdb_Import : public QDialog {
  Q_OBJECT
 public:
  TF_Kcdb_Import(documents::DraftLines* draft, const inventory::TransferSource& source, QWidget* parent = nullptr);
  ~TF_Kcdb_Import() override;

  // Reads and stages the workbook; false (after saying why) when it cannot be read.
  bool readWorkbook(const QString& path);
  // "导入(F5)": true when the import ran.
  bool importLines();

  QStackedWidget* panels = nullptr;  // RzPanel3, RzPanel4
  QPushButton *btnOpen = nullptr, *btnNext3 = nullptr, *btnImport = nullptr, *btnPrev4 = nullptr;
  platform::grid::DataGrid* cxGrid4View = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void chooseWorkbook();
  void restart();

  documents::DraftLines* draft_;
  inventory::TransferSource source_;
  inventory::TransferImport staged_;
};
