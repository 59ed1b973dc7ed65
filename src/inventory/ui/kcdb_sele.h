#pragma once
#include <QList>

#include "inventory/transferlines.h"
#include "inventory/ui/batchlinedialog.h"

class QComboBox;
class QFormLayout;
class FigureEdit;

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
class TF_Kcdb_Sele : public BatchLineDialog {
  Q_OBJECT
 public:
  TF_Kcdb_Sele(const TransferEditRequest& request, QWidget* parent = nullptr);

  // "确定(F5)": true when the line was written (the dialog closes).
  bool confirm() override;
  void chooseBatch(int row) override;
  const inventory::TransferLine& line() const { return line_; }
  qlonglong writtenId() const { return writtenId_; }

  QLabel *ggname = nullptr, *dwname = nullptr, *tsysl = nullptr;
  FigureEdit *tgpjjj = nullptr, *tgsj = nullptr;
  QComboBox* comDw = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build();
  void showLine();
  void unitChanged();
  // Shows or hides a field with its caption, so no caption stands without its field.
  void showRow(QWidget* field, bool shown);

  TransferEditRequest request_;
  inventory::TransferLine line_;
  QList<inventory::TransferLot> lots_;
  double stock_ = 0;
  bool filling_ = false;
  QFormLayout* form_ = nullptr;
  qlonglong writtenId_ = 0;
};
