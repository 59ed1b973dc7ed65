/*
 * Lets the operator pick one more material for a product of a pending order and writes it. The
 * constructor builds the widgets and ends with a first search; each change of the search text runs
 * search() again, which refills the candidates and selects the first. The button and F8 both go
 * through addSelected(), and the dialog is accepted only when that returns true, so a refusal
 * leaves the input in place for correction.
 */
#include "processing/ui/wfjg_add2.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "documents/listfilters.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/ui/billpreview.h"
#include "processing/outsourcingorders.h"

namespace processing::ui {

using platform::grid::DataGrid;

TF_Wfjg_Add2::TF_Wfjg_Add2(QString orderNumber, QString product, QWidget* parent)
    : QDialog(parent), number_(std::move(orderNumber)), product_(std::move(product)) {
  // From here on product_ is used, as the constructor's parameter has been moved from.
  const DialogParts parts(this, QStringLiteral("TF_Wfjg_Add2"), QStringLiteral("添加配料信息"), product_);
  const auto field = [&](const char* name) { return parts.field(name); };
  auto* head = new QFormLayout;
  head->addRow(QStringLiteral("产品编号："), new QLabel(product_, this));
  head->addRow(QStringLiteral("产品名称："), new QLabel(field("g_name"), this));
  head->addRow(QStringLiteral("规格型号："), new QLabel(field("gg_name"), this));

  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(QStringLiteral("查找配料："), this));
  searchRow->addWidget(tkey, 1);
  connect(tkey, &QLineEdit::textChanged, this, &TF_Wfjg_Add2::search);

  using namespace documents::ui::columns;
  cxGrid = new DataGrid(this);
  cxGrid->setObjectName(QStringLiteral("cxGrid"));
  cxGrid->setColumns({counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 140), text("dw_name", "单位", 50),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60), number("g_jj", "参考进价", M),
                      number("g_kc", "库存数", Q), text("g_lx", "配料类型", 70)});
  // The purchase price is a cost figure, so the column is shown only with the cost price right.
  cxGrid->setColumnVisible(QStringLiteral("g_jj"), loginState().canSeeCostPrice);
  lpl = new QLabel(this);
  lpl->setObjectName(QStringLiteral("lpl"));
  // The label repeats the current candidate next to the input fields, and is emptied when a search
  // finds nothing, so it does not go on naming a material from an earlier search.
  connect(cxGrid, &DataGrid::currentRowChanged, this, [this] {
    lpl->setText(cxGrid->rowCount() == 0 ? QString()
                                         : QStringList{cxGrid->currentStr(QStringLiteral("g_sn")),
                                                       cxGrid->currentStr(QStringLiteral("g_name")),
                                                       cxGrid->currentStr(QStringLiteral("dw_name")),
                                                       cxGrid->currentStr(QStringLiteral("gg_name"))}
                                               .join(QLatin1Char(' ')));
  });

  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  documents::ui::fillCombo(comCk, documents::visibleWarehouses());
  // Starts from the first warehouse, or -1 when the operator sees none; the loop then prefers
  // "100002" if it is in the list. With that key at index 2, at goes from 0 to 2.
  int at = comCk->count() > 0 ? 0 : -1;
  for (int i = 0; i < comCk->count(); ++i)
    if (comboKey(comCk, i) == QLatin1String("100002")) at = i;
  comCk->setCurrentIndex(at);
  tsl = new QLineEdit(QStringLiteral("1"), this);
  tsl->setObjectName(QStringLiteral("tsl"));
  tnote = new QLineEdit(this);
  tnote->setObjectName(QStringLiteral("tnote"));
  tnote->setMaxLength(100);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("配料："), lpl);
  form->addRow(QStringLiteral("配料所在仓库："), comCk);
  form->addRow(QStringLiteral("配料数量："), tsl);
  form->addRow(QStringLiteral("备注："), tnote);
  btnSele = new QPushButton(QStringLiteral("加入所选配料(F8)"), this);
  btnSele->setObjectName(QStringLiteral("btnSele"));
  // Push buttons in a QDialog are auto-default, so without this Enter in the search field would
  // add the current material.
  btnSele->setAutoDefault(false);
  connect(btnSele, &QPushButton::clicked, this, [this] {
    if (addSelected()) accept();
  });

  auto* root = new QVBoxLayout(this);
  root->addLayout(head);
  root->addLayout(searchRow);
  root->addWidget(cxGrid, 1);
  root->addLayout(form);
  root->addWidget(new QLabel(QStringLiteral("注：配料所在仓库选择后，生产产品时配料数量将从选择的仓库中减去"), this));
  root->addWidget(btnSele);
  resize(720, 560);
  // Runs last because it fills the grid and moves its current row, which the label's handler
  // follows.
  search();
  tkey->setFocus();
}

void TF_Wfjg_Add2::search() {
  documents::ui::fillGrid(cxGrid, extraMaterialCandidates(number_, product_, tkey->text()));
  // Selecting the first hit lets F8 work straight after typing; an empty result has no row to
  // select.
  if (cxGrid->rowCount() > 0) cxGrid->setCurrentRow(0);
}

bool TF_Wfjg_Add2::addSelected() {
  // With no current candidate nothing is written and the dialog stays open.
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return false;
  const PendingChange c = addExtraMaterial({.number = number_, .product = product_,
                                            .material = cxGrid->currentStr(QStringLiteral("g_sn")),
                                            .warehouse = comboKey(comCk, comCk->currentIndex()), .note = tnote->text(),
                                            .qty = tsl->text().trimmed().toDouble()});
  if (!c.done()) {
    platform::info(c.refusal);
    return false;
  }
  added_ = true;
  return true;
}

// F8 is handled here so that it does the same as the button wherever the focus is, provided the
// focused widget leaves the key unhandled.
void TF_Wfjg_Add2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F8) {
    if (addSelected()) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace processing::ui
