#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "documents/openlots.h"

class QDialog;
class QKeyEvent;
class QLabel;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;
namespace platform::grid {
class DataGrid;
}

// What the department issue's and return's line editors start with: the quantity ("tsl"),
// cost per line unit ("tdj") and remark ("tbz") edits, the form the dialog lays its rows in,
// and "确定(F5)" ("btnOK") with the closing button ("btnCancel") in a row below.
namespace production::ui {

struct LineForm {
  QFormLayout* form = nullptr;
  QLineEdit* tsl = nullptr;
  QLineEdit* tdj = nullptr;
  QLineEdit* tbz = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

// The edits and buttons of a line editor on `dialog`; the remark takes `remarkLength` characters.
LineForm makeLineForm(QDialog* dialog, int remarkLength, const QString& cancelCaption);
// Lays the form, then `below` (may be null), then the buttons on the dialog; "确定(F5)" runs
// `confirm`, the closing button rejects.
void finishLineForm(QDialog* dialog, const LineForm& parts, QWidget* below, const std::function<void()>& confirm);

// A read-only field of the goods an editor shows: a label named `name` on `parent`.
QLabel* fieldLabel(QWidget* parent, const char* name, const QString& text);

// The batch part of an editor under FIFO costing: "批次单号：" ("pcdjh") and "可用数量："
// ("tsysl"), read-only, over "库存批次选择" and the batch grid ("cxGridLots": date, document,
// cost (with the cost right), what is left, key).
struct LotPart {
  QWidget* widget = nullptr;  // "batchPart"
  QLineEdit* pcdjh = nullptr;
  QLineEdit* tsysl = nullptr;
  platform::grid::DataGrid* grid = nullptr;
};
// The part showing the batch `shown`.
LotPart makeLotPart(QWidget* parent, const documents::OpenLot& shown);
// Fills the grid with the batches; each change of row or activation goes to `taken` (the row).
void fillLotPart(const LotPart& part, const QList<documents::OpenLot>& lots, QWidget* receiver,
                 const std::function<void(int)>& taken);
// The batch of a grid row, shown in the two fields; nullopt for no row.
std::optional<documents::OpenLot> takeLotRow(const LotPart& part, int row);

// "加入所选商品" of a picker: the selected rows of `list` (the focused one when none is
// selected); one goes to `editOne` (the line editor), several to `stageSeveral`.
void pickRows(const platform::grid::DataGrid* list, const std::function<void(int)>& editOne,
              const std::function<void(const QList<int>&)>& stageSeveral);

// A double click on a picker's goods lists: with immediate staging on (cs_tmzdsc) `atOnce` (the
// focused row staged without the editor), else `pick` (as "加入所选商品").
void connectDoubleClick(QObject* context, const QList<platform::grid::DataGrid*>& lists,
                        const std::function<void()>& atOnce, const std::function<void()>& pick);

// The keys of a line editor: F5 runs `confirm`, Enter `next` (the move to the next field).
// False for any other key.
bool lineEditorKey(QKeyEvent* event, const std::function<void()>& confirm, const std::function<void()>& next);

// The goods a line editor shows: number, name, specification, unit, maker, colour, the goods'
// remark and its stock.
struct GoodsFields {
  QString goods, name, spec, unit, maker, colour, note;
  double stock = 0;
};

// The line editors of the issue and the production receipt: the goods' fields, read-only
// (gsn, gname, ggname, dwname, gsccs, colorname, gbz, gkc), the batch part (batchPart, pcdjh,
// tsysl, cxGridLots), "确定(F5)" (btnOK) and the closing button (btnCancel); F5 confirms and
// Enter moves to the next field.
class LineEditorDialog : public QDialog {
  Q_OBJECT
 public:
  QLabel *gsn = nullptr, *gname = nullptr, *ggname = nullptr, *dwname = nullptr, *gsccs = nullptr,
         *colorname = nullptr, *gbz = nullptr, *gkc = nullptr;
  QWidget* batchPart = nullptr;
  QLineEdit* pcdjh = nullptr;
  QLineEdit* tsysl = nullptr;
  platform::grid::DataGrid* cxGridLots = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // "确定(F5)": false (the message shown) when refused.
  virtual bool confirm() = 0;

 protected:
  using QDialog::QDialog;
  // The goods' fields as the labels.
  void showGoods(const GoodsFields& goods);
  // The batch part showing `shown`; when `visible`, filled with `lots`, each row taken going to
  // `taken`.
  void addLotPart(const documents::OpenLot& shown, bool visible, const std::function<QList<documents::OpenLot>()>& lots,
                  const std::function<void(int)>& taken);
  // The batch of a row of the batch grid, shown in its fields; nullopt for no row.
  std::optional<documents::OpenLot> lotOfRow(int row) const { return takeLotRow(lots_, row); }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  LotPart lots_;
};

}  // namespace production::ui
