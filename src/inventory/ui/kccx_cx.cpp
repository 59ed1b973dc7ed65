/*
 * Collects a supplier, a stock comparison with its quantity and a warehouse position, and hands
 * them back as one Result without querying the stock itself. choose() builds the dialog, runs it
 * modally and copies the outcome. Typing in tGhs opens the supplier panel and narrows its grid;
 * picking a row writes the name into tGhs, keeps the code in supplierSn_ and closes the panel.
 * Nothing reaches result_ before confirm(), so leaving any other way yields a Result whose
 * confirmed is false.
 */
#include "inventory/ui/kccx_cx.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "inventory/ledger.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

using platform::grid::GridColumn;

TF_Kccx_Cx::TF_Kccx_Cx(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Kccx_Cx"));
  setWindowTitle(QStringLiteral("查找"));
  adminui::applyFontSize(this);
  setConfirmKey([this] { confirm(); });
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  box->addLayout(form);

  auto* supplierRow = new QHBoxLayout;
  tGhs = new QLineEdit(this);
  tGhs->setObjectName(QStringLiteral("tGhs"));
  platform::installKeyCharFilter(tGhs);
  tGhs->installEventFilter(this);
  btnSearch = adminui::button(QStringLiteral("…"), QStringLiteral("btnSearch"), this);
  supplierRow->addWidget(tGhs);
  supplierRow->addWidget(btnSearch);
  form->addRow(QStringLiteral("供货商："), supplierRow);

  auto* stockRow = new QHBoxLayout;
  comKc = new QComboBox(this);
  comKc->setObjectName(QStringLiteral("comKc"));
  // The empty first entry stands for no stock condition: filtersStock() tests this text, so the
  // quantity alone never switches the condition on.
  comKc->addItems({QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                   QStringLiteral(">"), QStringLiteral("<")});
  tkc = new NumberEdit(this);
  tkc->setObjectName(QStringLiteral("tkc"));
  setQtyEditFormat(tkc);
  stockRow->addWidget(comKc);
  stockRow->addWidget(tkc);
  form->addRow(QStringLiteral("库存量："), stockRow);

  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  // Listed exactly as the stock query lists its choice, so that the positions match.
  inventory::fillWarehouseChoice(comCk, inventory::warehouseChoice(false));
  form->addRow(QStringLiteral("仓库名称："), comCk);

  RzPanel_Ghs = new QFrame(this);
  RzPanel_Ghs->setObjectName(QStringLiteral("RzPanel_Ghs"));
  RzPanel_Ghs->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(RzPanel_Ghs);
  // Not shown, but kept among the columns because filterSuppliers() searches this field as well.
  GridColumn hidden(QStringLiteral("ghs_jm"), QStringLiteral("简码"));
  hidden.visible = false;
  cxGridGhsView = adminui::grid(QStringLiteral("cxGridGhsView"),
                                {GridColumn(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 80),
                                 GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 200), hidden},
                                RzPanel_Ghs);
  panel->addWidget(cxGridGhsView);
  auto* panelButtons = new QHBoxLayout;
  btnOk2 = adminui::button(QStringLiteral("确定"), QStringLiteral("btnOk2"), RzPanel_Ghs);
  btnExit2 = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit2"), RzPanel_Ghs);
  panelButtons->addWidget(btnOk2);
  panelButtons->addWidget(btnExit2);
  panel->addLayout(panelButtons);
  box->addWidget(RzPanel_Ghs);
  RzPanel_Ghs->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), this);
  btnExit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnExit);
  box->addLayout(buttons);

  connect(btnSearch, &QPushButton::clicked, RzPanel_Ghs, &QWidget::show);
  connect(btnOk2, &QPushButton::clicked, this, &TF_Kccx_Cx::pickSupplier);
  connect(cxGridGhsView, &platform::grid::DataGrid::rowActivated, this, &TF_Kccx_Cx::pickSupplier);
  connect(btnExit2, &QPushButton::clicked, RzPanel_Ghs, &QWidget::hide);
  connect(btnOk, &QPushButton::clicked, this, &TF_Kccx_Cx::confirm);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

  // The suppliers are read once, while the dialog is built; typing afterwards filters the rows
  // already in the grid and runs no new statement.
  const Statement suppliers = inventory::activeSuppliers();
  Query q(&dm().ADOConn);
  q.setSql(suppliers.sql, suppliers.params);
  q.open();
  cxGridGhsView->setQuery(q);
  tGhs->setFocus();
}

// The return by value copies the result before the local dialog, which owns it, is destroyed.
TF_Kccx_Cx::Result TF_Kccx_Cx::choose(QWidget* parent) {
  TF_Kccx_Cx dialog(parent);
  platform::showModal(&dialog);
  return dialog.outcome();
}

// Works on the key release because the edit has taken the character by then, so text() already
// holds the new input. Escape closes the dialog and is consumed here; other keys refilter and
// still go on to the base class. The setText() in pickSupplier() is no key event and so does not
// reopen the panel.
bool TF_Kccx_Cx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tGhs && event->type() == QEvent::KeyRelease) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    filterSuppliers();
  }
  return AdminDialog::eventFilter(watched, event);
}

void TF_Kccx_Cx::filterSuppliers() {
  RzPanel_Ghs->show();
  cxGridGhsView->filterContains({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")},
                                tGhs->text().trimmed());
}

void TF_Kccx_Cx::pickSupplier() {
  // Without a current row, as when the filter leaves no supplier, the panel stays open and the
  // earlier choice is untouched.
  if (cxGridGhsView->currentRow() < 0) return;
  tGhs->setText(cxGridGhsView->currentStr(QStringLiteral("ghs_name")));
  supplierSn_ = cxGridGhsView->currentStr(QStringLiteral("ghs_sn"));
  RzPanel_Ghs->hide();
}

// Replaces the whole result in one step and then closes. With ">=" and 10 the caller gets
// filtersStock() true and quantity 10; with the comparison left empty the 10 is still handed over,
// but filtersStock() is false.
void TF_Kccx_Cx::confirm() {
  result_ = Result{.confirmed = true,
                   .warehouseIndex = comCk->currentIndex(),
                   .supplierText = tGhs->text().trimmed(),
                   .supplierSn = supplierSn_,
                   .comparison = comKc->currentText(),
                   .quantity = tkc->value()};
  accept();
}
