#pragma once
#include <QDialog>

#include "inventory/stocktakes.h"
#include "documents/ui/stockpicker.h"
#include "inventory/ui/stockimport.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// What the stocktakes' line editors share: the goods (code, name, spec, unit, colour under
// `colourCaption`, maker, remark), "当前库存：", "盘点数量：" (tsl) and "确定(F5)" / "退出(Esc)";
// "确定(F5)" closes the dialog when confirm() wrote the count.
class StocktakeCountDialog : public QDialog {
  Q_OBJECT
 public:
  // "确定(F5)": true when the count was written.
  virtual bool confirm() = 0;

  QLabel *gsn = nullptr, *gname = nullptr, *ggname = nullptr, *dwname = nullptr, *colorname = nullptr,
         *gsccs = nullptr, *gbz = nullptr, *gkc = nullptr;
  QLineEdit* tsl = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  StocktakeCountDialog(const QString& objectName, const QString& colourCaption, QWidget* parent);
  QFormLayout* form = nullptr;
};

// TF_Kcpd_Sele ("盘点商品设置"): the counted quantity of one goods, for a line of the stocktake
// being entered, a new or a staged row of the picker, or a line of a pending stocktake (the
// request's mode).  It shows the goods with its stock in the warehouse ("当前库存：") and
// writes the count at the warehouse's cost on "确定(F5)"; a negative count is refused.
class TF_Kcpd_Sele : public StocktakeCountDialog {
  Q_OBJECT
 public:
  TF_Kcpd_Sele(const inventory::StocktakeEditRequest& request, QWidget* parent = nullptr);
  bool confirm() override;
  bool written() const { return written_; }

 private:
  inventory::StocktakeEditRequest request_;
  bool written_ = false;
};

// The pickers of the stocktakes: caption "盘点商品添加", the search on Enter by cs_hcj.
documents::ui::StockPickerLayout stocktakePickerLayout(const QString& objectName);

// TF_Kcpd_Add ("盘点商品添加"): the goods with a stock row in the warehouse, all or by class;
// one goods is staged through the line editor, several (at most 300) at once at their book
// quantity, a goods already staged or already on the document with one message per add; the
// staged rows are copied onto the document on "确定(F5)" (goods it already has are skipped).
class TF_Kcpd_Add : public documents::ui::StockGoodsPicker {
  Q_OBJECT
 public:
  // draft: the stocktake being entered; otherwise the pending stocktake pendingNumber.
  TF_Kcpd_Add(const QString& warehouse, documents::DraftLines* draft, const QString& pendingNumber,
              QWidget* parent = nullptr);
  void pickSelected() override;  // "加入所选商品"
  bool confirm() override;       // "确定(F5)"
  void editStaged() override;    // "修改(F9)"
  // Stages the goods at once (several selected, or a double click with automatic picking).
  void stageDirectly(const QStringList& goods);

 protected:
  Statement goodsRows(const QString& classCode) const override;
  Statement stagedRows() const override;
  void removeStaged(qlonglong id) override { inventory::deleteStagedStocktakeRow(id); }

 private:
  QString number() const;
  QString warehouse_;
  documents::DraftLines* draft_;
  QString pendingNumber_;
};

// TF_Kcpd_Import ("盘点数据导入"): the counted quantity and goods code of each row of the first
// sheet, staged with a verdict per row for the warehouse of the entry tab, then the rows that
// can be imported added to the stocktake being entered.
class TF_Kcpd_Import : public StockImportDialog {
  Q_OBJECT
 public:
  TF_Kcpd_Import(documents::DraftLines* draft, const QString& warehouse, const QString& warehouseName,
                 QWidget* parent = nullptr);

 protected:
  std::function<documents::ExcelStaging()> read(const QString& path) override;
  Statement stagedRows() const override;
  int importStaged(documents::DraftLines& draft) override;

 private:
  QString warehouse_;
};
