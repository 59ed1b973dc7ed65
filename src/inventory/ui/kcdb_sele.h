#pragma once
#include <QDialog>
#include <QList>

#include "inventory/transferlines.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What the transfer line editor edits: a line of the transfer being entered ("kcdb"), a new
// or an existing staging row of the picker ("kcdb_add", "kcdb_modi"), or a line of a pending
// transfer ("modish"); the goods, the row's id and where the goods come from.
struct TransferEditRequest {
  enum class Mode { EntryLine, StageAdd, StageModify, PendingLine };
  Mode mode = Mode::EntryLine;
  QString goods;
  qlonglong id = 0;
  inventory::TransferSource source;
};

// TF_Kcdb_Sele ("商品信息(库存调拨)"): quantity, unit, transfer price and, under FIFO, the batch
// the goods are taken from.
class TF_Kcdb_Sele : public QDialog {
  Q_OBJECT
 public:
  TF_Kcdb_Sele(const TransferEditRequest& request, QWidget* parent = nullptr);

  // "确定(F5)": true when the line was written (the dialog closes).
  bool confirm();
  // A click on a batch row.
  void chooseBatch(int row);
  const inventory::TransferLine& line() const { return line_; }
  qlonglong writtenId() const { return writtenId_; }

  QLabel *gsn = nullptr, *gname = nullptr, *ggname = nullptr, *dwname = nullptr, *gkc = nullptr, *pcdjh = nullptr,
         *tsysl = nullptr;
  QLineEdit *tgpjjj = nullptr, *tgsj = nullptr, *tsl = nullptr;
  QComboBox* comDw = nullptr;
  QTableWidget* cxGridXjxcView = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build();
  void showLine();
  void unitChanged();

  TransferEditRequest request_;
  inventory::TransferLine line_;
  QList<inventory::TransferLot> lots_;
  double stock_ = 0;
  bool filling_ = false;
  qlonglong writtenId_ = 0;
};
