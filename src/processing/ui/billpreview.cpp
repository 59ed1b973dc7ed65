/*
 * Builds what the product dialogs share: the confirm frame, the labels from one goods row, and the
 * grid with a product's bill for a quantity. A BillDialog prepares its form and quantity field,
 * then layOutBill creates the BillPreview, lays everything out and ties the grid to the field.
 * From then on each edit of the quantity leads to reload, which asks previewBill for the rows. A
 * double click on a row goes through editCurrentLine, which opens the line's dialog and loads the
 * bill again.
 */
#include "processing/ui/billpreview.h"

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/modalhost.h"
#include "processing/processingorders.h"
#include "processing/ui/cppl_sele.h"

namespace processing::ui {

using platform::grid::DataGrid;

ProductDialog::ProductDialog(QWidget* parent) : AdminDialog(parent) {
  // confirm() is pure virtual here. The lambda calls it only when the key is pressed, by which
  // time the derived dialog is complete.
  setConfirmKey([this] {
    if (confirm()) accept();
  });
}

// The buttons belong to the dialog, but the row layout has no parent yet: the caller must add it
// to the dialog's layout, as BillPreview::layOut does.
ProductDialog::ConfirmRow ProductDialog::confirmRow(const QString& okName, const QString& exitName) {
  ConfirmRow r{.row = new QHBoxLayout, .ok = new QPushButton(QStringLiteral("确定(F5)"), this),
               .exit = new QPushButton(QStringLiteral("退出(Esc)"), this)};
  r.ok->setObjectName(okName);
  r.exit->setObjectName(exitName);
  for (QPushButton* b : {r.ok, r.exit}) {
    // Without this QDialog could take a button as its default and press it on Enter, which is
    // meant to move between fields.
    b->setAutoDefault(false);
    r.row->addWidget(b);
  }
  connect(r.ok, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(r.exit, &QPushButton::clicked, this, &QDialog::reject);
  return r;
}

// A refusal ends the check before any question is asked, and the first question answered with no
// skips the rest.
bool ProductDialog::answered(const docs::Prepared& p) {
  if (p.refused()) {
    platform::info(p.refusal);
    return false;
  }
  for (const QString& question : p.questions)
    if (!platform::ask(question)) return false;
  return true;
}

DialogParts::DialogParts(QDialog* dialog, const QString& objectName, const QString& title, const QString& goods)
    : DialogParts(dialog, objectName, title, goodsRecord(goods)) {}

// The record is read once, here. field and number look only at its first row, so later changes in
// the database don't reach the labels.
DialogParts::DialogParts(QDialog* dialog, const QString& objectName, const QString& title, const Statement& record)
    : dialog_(dialog) {
  dialog->setObjectName(objectName);
  dialog->setWindowTitle(title);
  QFont f = dialog->font();
  f.setPointSize(loginState().fontSize);
  dialog->setFont(f);
  goods_ = books::select(record.sql, record.params);
}

// When the record found no row, texts come back empty and number gives 0, so the dialog still
// opens.
QString DialogParts::field(const char* column) const {
  return goods_.empty() ? QString() : goods_.str(0, QLatin1String(column));
}

double DialogParts::number(const char* column) const {
  return goods_.empty() ? 0 : goods_.num(0, QLatin1String(column));
}

// The dialog owns the label, and the object name is how it can be found later. The caller still
// has to place it in a layout.
QLabel* DialogParts::label(const char* name, const QString& text) const {
  auto* l = new QLabel(text, dialog_);
  l->setObjectName(QLatin1String(name));
  return l;
}

QLineEdit* DialogParts::edit(const char* name, int maxLength) const {
  auto* e = new QLineEdit(dialog_);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(maxLength);
  return e;
}

BillPreview::BillPreview(QWidget* parent, QString product, PriceColumn price)
    : parent_(parent), product_(std::move(product)), price_(price) {
  using namespace documents::ui::columns;
  grid_ = new DataGrid(parent);
  grid_->setObjectName(QStringLiteral("cxGridPl"));
  // Both price columns stay in the grid's column set and are only hidden, so reload fills the same
  // fields for every login.
  const bool cost = loginState().canSeeCostPrice;
  GridColumn unitPrice = number("g_jj", "成本", M), demandCost = number("zje", "需求成本", M, true);
  unitPrice.visible = cost;
  demandCost.visible = cost;
  grid_->setColumns({counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), unitPrice,
                     number("pl_sl", "配料数量", Q, true), number("sl", "需求量", Q, true), demandCost,
                     number("kc_sl", "库存量", Q, true), text("ck_name", "仓库"), hidden("ck_sn")});
  grid_->setFooterText(QStringLiteral("pl_gsn"), QStringLiteral("数量："));
  // A material whose demand is above its stock is drawn red.
  grid_->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    return m.fieldValue(row, QStringLiteral("sl")).toDouble() > m.fieldValue(row, QStringLiteral("kc_sl")).toDouble()
               ? QColor(Qt::red)
               : QColor();
  });
  caption_ = new QLabel(QStringLiteral("该产品包含的配料信息(双击修改配料数量)"), parent);
  const bool shown = hasPermission(QStringLiteral("qtcz"), 16);
  caption_->setVisible(shown);
  grid_->setVisible(shown);
}

void BillPreview::addTo(QBoxLayout* layout) {
  layout->addWidget(caption_);
  layout->addWidget(grid_, 1);
}

// A quantity of 0 or less returns before the query, so the rows of the last good quantity stay on
// screen.
void BillPreview::reload(double qty) {
  if (qty <= 0) return;
  QList<QVariantList> rows;
  for (const PreviewRow& r : previewBill(product_, qty, price_)) {
    // The unit price is worked back from the totals: a demand of 20 costing 50 gives 2.5. A demand
    // of 0 gives 0 and avoids the division.
    const double unit = r.demand != 0 ? r.demandCost / r.demand : 0;
    // The values are matched to the field names below by position, so a change to one list needs
    // the same change in the other.
    rows.append({r.material, r.name, unit, r.perUnit, r.demand, r.demandCost, r.stock, r.warehouseName, r.warehouse});
  }
  grid_->setRows({QStringLiteral("pl_gsn"), QStringLiteral("g_name"), QStringLiteral("g_jj"), QStringLiteral("pl_sl"),
                  QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("kc_sl"), QStringLiteral("ck_name"),
                  QStringLiteral("ck_sn")},
                 rows);
}

void BillPreview::editCurrentLine(double qty) {
  if (grid_->currentRow() < 0) return;
  const QString material = grid_->currentStr(QStringLiteral("pl_gsn"));
  // The grid rows carry no line id, so the line is looked up by product and material. If none is
  // found, the double click does nothing.
  const std::optional<qlonglong> line = billLineOf(product_, material);
  if (!line) return;
  TF_Cppl_Sele dialog(
      {.mode = LineDialogTarget::Mode::PickerModify, .product = product_, .material = material, .lineId = *line},
      parent_);
  platform::showModal(&dialog);
  // Runs whether the dialog was accepted or cancelled, since its result isn't looked at.
  reload(qty);
}

void BillPreview::exportRows() {
  if (grid_->rowCount() > 0) grid_->exportWithDialog(QStringLiteral("配料信息.xlsx"));
}

// The export button's handler keeps a pointer to this preview, so the preview must live as long as
// the dialog can be clicked. BillDialog ensures it by owning the preview.
void BillPreview::layOut(ProductDialog* dialog, QFormLayout* form, const QString& okName, const QString& exitName) {
  auto* root = new QVBoxLayout(dialog);
  root->addLayout(form);
  addTo(root);
  const ProductDialog::ConfirmRow buttons = dialog->confirmRow(okName, exitName);
  auto* exportButton = new QPushButton(QStringLiteral("导出配料"), dialog);
  exportButton->setObjectName(QStringLiteral("btnExport"));
  exportButton->setAutoDefault(false);
  buttons.row->addWidget(exportButton);
  QObject::connect(exportButton, &QPushButton::clicked, dialog, [this] { exportRows(); });
  root->addLayout(buttons.row);
}

BillDialog::BillDialog(QString product, QWidget* parent) : QuantityDialog(parent), product_(std::move(product)) {}

BillDialog::~BillDialog() = default;

// tsl must already be created and hold its starting value, because followQuantity reads it at the
// end. The grid pointer is published in cxGridPl before the layout is built, so double clicks can
// be connected.
void BillDialog::layOutBill(QFormLayout* form, PriceColumn price, const QString& okName, const QString& exitName,
                            int width, int height) {
  preview_ = std::make_unique<BillPreview>(this, product_, price);
  cxGridPl = preview_->grid();
  connect(cxGridPl, &platform::grid::DataGrid::rowActivated, this, &BillDialog::editBillRow);
  preview_->layOut(this, form, okName, exitName);
  resize(width, height);
  preview_->followQuantity(tsl);
}

// Only the code label is kept in a member; the others are reachable by object name. The stock
// field is a parameter because the record behind the parts can name it differently.
void QuantityDialog::addGoodsRows(QFormLayout* form, const DialogParts& parts, const QString& code,
                                  const char* stockColumn) {
  lgsn = parts.label("lgsn", code);
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), parts.label("lgname", parts.field("g_name")));
  form->addRow(QStringLiteral("规格型号："), parts.label("lgg", parts.field("gg_name")));
  form->addRow(QStringLiteral("单        位："), parts.label("ldw", parts.field("dw_name")));
  form->addRow(QStringLiteral("生产厂商："), parts.label("lsccs", parts.field("g_sccs")));
  if (books::settingOn(QStringLiteral("cs_cs026")))
    form->addRow(QStringLiteral("颜        色："), parts.label("lcolor", parts.field("color_name")));
  form->addRow(QStringLiteral("当前库存："), parts.label("lkc", platform::shownNumber(parts.number(stockColumn))));
  form->addRow(QStringLiteral("备        注："), parts.label("lgbz", parts.field("g_bz")));
}

// Text that is no number counts as 0, and reload then leaves the bill as it is.
double QuantityDialog::quantity() const { return tsl->text().trimmed().toDouble(); }

void BillDialog::reloadBill() { preview_->reload(quantity()); }

void BillDialog::editBillRow() { preview_->editCurrentLine(quantity()); }

void BillPreview::followQuantity(QLineEdit* qty) {
  // Loads the bill for the starting value, since textEdited fires only for the user's typing and
  // not for text set by code.
  reload(qty->text().trimmed().toDouble());
  QObject::connect(qty, &QLineEdit::textEdited, parent_, [this](const QString& text) {
    bool ok = false;
    const double q = text.trimmed().toDouble(&ok);
    // Only text that parses is told about: typing -2 brings the message, an empty field or a lone
    // minus sign does not. The dereference relies on expansionQtyRefusal giving a text for every
    // quantity that is not above 0.
    if (ok && q <= 0 && text.trimmed() != QLatin1String("0")) platform::info(*expansionQtyRefusal(q));
    reload(text.trimmed().toDouble());
  });
  qty->setFocus();
  // With the starting value selected, the first key typed replaces it.
  qty->selectAll();
}

}  // namespace processing::ui
