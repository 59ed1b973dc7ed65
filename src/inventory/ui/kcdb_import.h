#pragma once
#include "inventory/transferlines.h"
#include "inventory/ui/stockimport.h"

// TF_Kcdb_Import ("库存调拨单导入"): the first sheet of a workbook (goods code, name, unit,
// spec, -, quantity) staged with a verdict per row, then the rows of status 0 and 1 added to
// the transfer being entered, priced as the picker prices them.
class TF_Kcdb_Import : public StockImportDialog {
  Q_OBJECT
 public:
  TF_Kcdb_Import(documents::DraftLines* draft, const inventory::TransferSource& source, QWidget* parent = nullptr);

 protected:
  std::function<documents::ExcelStaging()> read(const QString& path) override;
  Statement stagedRows() const override;
  int importStaged(documents::DraftLines& draft) override;

 private:
  inventory::TransferSource source_;
};
