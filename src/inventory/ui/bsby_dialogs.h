#pragma once
#include <QDialog>
#include <vector>

#include "core/bookssql.h"
#include "inventory/losses.h"
#include "documents/ui/stockpicker.h"
#include "inventory/ui/batchlinedialog.h"

class QComboBox;
class FigureEdit;
namespace platform::grid {
class DataGrid;
}

// TF_Bsby_Cx ("库存报损查询" / "库存报溢查询"): the warehouse and handler filters of the loss
// and overflow query; a key "-1" ("所有仓库", "所有经办人") is no filter.
class TF_Bsby_Cx : public QDialog {
  Q_OBJECT
 public:
  TF_Bsby_Cx(bool loss, QWidget* parent = nullptr);
  bool confirmed() const { return confirmed_; }
  QString warehouse() const;
  QString handler() const;
  QComboBox *comCk = nullptr, *comUser = nullptr;
  QPushButton *btnOk = nullptr, *btnExit = nullptr;

 private:
  bool confirmed_ = false;
};

// TF_Bsby_Sele ("商品信息(商品报损)" / "商品信息(商品报溢)"): quantity, remark and, under FIFO,
// the batch of a loss line or the price of an overflow line.  It edits a line given to it and
// hands it back; the caller writes it.
class TF_Bsby_Sele : public BatchLineDialog {
  Q_OBJECT
 public:
  TF_Bsby_Sele(bool loss, const QString& warehouse, const inventory::LossLine& line, QWidget* parent = nullptr);
  const inventory::LossLine& line() const { return line_; }
  bool accepted() const { return accepted_; }
  // "确定(F5)": refuses a quantity of 0 or below; true when accepted.
  bool confirm() override;
  void chooseBatch(int row) override;

  QLineEdit *tnote = nullptr, *tsysl = nullptr;
  FigureEdit* tcbj = nullptr;

 private:
  bool loss_;
  inventory::LossLine line_;
  books::Rows batches_;
  bool accepted_ = false;
};

// TF_Bsby_Add ("增加商品(商品报损)" / "增加商品(商品报溢)"): the goods with a stock row in the
// document's warehouse, all or by class; picked one by one through the line editor (or, with
// automatic picking, at once) into the operator's staging rows, changed there through the
// editor, copied into the document on "确定(F5)".
class TF_Bsby_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  // draft: the document being entered; otherwise pendingNumber.
  TF_Bsby_Add(bool loss, const QString& warehouse, documents::DraftLines* draft, const QString& pendingNumber,
              QWidget* parent = nullptr);
  void pickSelected() override;  // "加入所选商品"
  // The quick add of the focused goods; its refusal is shown.
  void quickAdd();
  bool confirm() override;  // "确定(F5)"
  void editStaged() override;  // "修改(F9)"
  std::vector<inventory::LossLine> staged() const { return inventory::stagedLossLines(); }

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override { return inventory::stagedLossRows(); }
  void removeStaged(qlonglong id) override { inventory::deleteStagedLossLine(id); }

 private:
  bool loss_;
  QString warehouse_;
  documents::DraftLines* draft_;
  QString pendingNumber_;
};
