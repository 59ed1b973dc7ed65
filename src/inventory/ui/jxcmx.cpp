/*
 * Fills a dialog with the stock movements that match a set of filters and lets the operator act on
 * the current row. The widgets are built once in the constructor; activate() puts the filters back
 * to their defaults while guard_ holds searches off, then runs the first search. A search turns
 * the widgets into a LedgerSearch, keeps the resulting statement in shown_ and hands it to the
 * grid. Cancelling a document repeats shown_ as it is, while a completed preview, a print or the
 * cost sync goes back through activate().
 */
#include "inventory/ui/jxcmx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/printforms.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/classtree.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "documents/ui/viewdocument.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/clock.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;

namespace {

// Incoming and outgoing quantities and amounts are summed in the footer; opening stock, balances
// and unit prices are not, because they do not add up across rows. Receiving 10 and then issuing 3
// gives balances of 10 and 7, and their sum of 17 is no stock level.
QList<GridColumn> jxcmxColumns() {
  using namespace documents::ui::columns;
  const auto quantity = [](const char* field, bool summed = false) { return number(field, "数量", Q, summed, 70); };
  const auto price = [](const char* field) { return number(field, "单价", M, false, 70); };
  const auto amount = [](const char* field, bool summed = false) { return number(field, "金额", M, summed); };
  GridColumn colour = text("color_name", "颜色", 60);
  colour.visible = false;
  return band("商品信息", {counted(text("gl_djh", "单据号", 120)), text("gl_kdrq", "开单日期", 90),
                           text("ghs_name", "相关单位", 120), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140),
                           text("gc_name", "商品类别", 90), hidden("id", "id"), hidden("gl_flag", "gl_flag"),
                           text("dw_name", "单位", 50), text("gg_name", "规格型号", 90), colour,
                           text("dnote", "单据类型", 90), text("ck_name", "仓库", 80)}) +
         band("上期", {quantity("gl_sqsl"), amount("gl_sqje")}) +
         band("入库", {quantity("rksl", true), price("rkdj"), amount("rkje", true)}) +
         band("出库", {quantity("cksl", true), price("ckdj"), amount("ckje", true)}) +
         band("结存", {quantity("gl_kc"), price("gl_pjjj"), amount("gl_kczje")}) +
         band("其他信息", {text("gl_chkrq", "审核日期", 90), text("a_name", "操作员", 70), text("gl_checker", "审核人", 70),
                           text("gl_note", "备注", 120)});
}

}  // namespace

TF_Jxcmx::TF_Jxcmx(QWidget* parent) : LedgerListScreen("jxctjmxb", parent) { build(); }

// build() sets the general caption, so the goods caption has to follow it. It survives the first
// activation because activate() leaves the caption alone while pending_ holds a code.
TF_Jxcmx::TF_Jxcmx(const GoodsEntry& goods, QWidget* parent)
    : LedgerListScreen("jxctjmxb", parent), pending_(goods) {
  build();
  setWindowTitle(QStringLiteral("商品库存明细表(") + goods.name + QLatin1Char(')'));
}

int TF_Jxcmx::openForGoods(const GoodsEntry& goods, QWidget* parent) {
  TF_Jxcmx screen(goods, parent);
  return platform::showModal(&screen);
}

void TF_Jxcmx::build() {
  setObjectName(QStringLiteral("TF_Jxcmx"));
  setWindowTitle(QStringLiteral("进销存明细"));
  enterMovesFocus_ = false;
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  auto* box = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  // addButtons gets the addresses of the button members, which the row handler below and
  // applyRightsAndSettings() rely on afterwards.
  documents::ui::addButtons(bar, this,
                            {{&btnSearch1, "查询(F2)", "btnSearch1", [this] { search(); }},
                             {&btnChakan2, "查看单据", "btnChakan2", [this] { preview(); }},
                             {&btn_UnChk, "取消审核", "btn_UnChk", [this] { cancelCheck(); }},
                             {&btn_Jgtb, "价格核对", "btn_Jgtb", [this] { openCostSync(); }},
                             {&btn_Prin, "打印", "btn_Prin", [this] { printList(); }},
                             {&btn_Export, "导出", "btn_Export", [this] { exportList(); }},
                             {&btn_Exit, "退出", "btn_Exit", [this] { reject(); }}});
  bar->addStretch();
  box->addLayout(bar);

  auto* filters = new QHBoxLayout;
  box->addLayout(filters);
  buildFilters(filters, box);
  chkJq = checkBox("精确查询", "chkJq");
  chkQcjz = checkBox("查看期初建账信息", "chkQcjz");
  chkZero = checkBox("数量为0不显示", "chkZero");
  chkCbj = checkBox("按成本价统计", "chkCbj");
  for (QCheckBox* c : {chkJq, chkQcjz, chkZero, chkCbj}) filters->addWidget(c);
  // toggled also fires when code changes the box, so activate() can reach this handler too; guard_
  // then makes its search() return at once.
  connect(chkQcjz, &QCheckBox::toggled, this, [this](bool on) {
    chkZero->setVisible(on);
    search();
  });
  connect(chkZero, &QCheckBox::toggled, this, &TF_Jxcmx::search);
  filters->addStretch();

  addList(box, jxcmxColumns());
  connect(cxGrid1View, &DataGrid::rowActivated, this, [this] {
    if (btnChakan2->isEnabled()) preview();
  });
}

// Setting the filters can fire their change signals, and guard_ keeps these from searching on
// half-reset filters. It has to drop before the closing search(), which would otherwise return
// without listing anything.
void TF_Jxcmx::activate() {
  guard_ = true;
  resetFilters(inventory::ledgerClassNodes());
  // Unchecking chkQcjz emits nothing when it is already unchecked, so chkZero is hidden directly.
  chkZero->hide();
  chkQcjz->setChecked(false);
  chkJq->setChecked(false);
  // The goods from the stock query are used once: the code becomes an exact search and pending_ is
  // emptied. A later activation takes the other branch and restores the general caption.
  if (!pending_.code.isEmpty()) {
    tkey->setText(pending_.code);
    chkJq->setChecked(true);
    pending_ = {};
  } else {
    setWindowTitle(QStringLiteral("进销存明细"));
  }
  chkCbj->hide();
  chkCbj->setChecked(true);
  inventory::fillWarehouseChoice(comCk, inventory::warehouseChoice(false));
  applyRightsAndSettings();
  guard_ = false;
  search();
}

// Opening, incoming and balance amounts follow the cost price right, outgoing ones the sale price
// right. The average price column also goes under FIFO, where stock leaves at the cost of its
// batches.
void TF_Jxcmx::applyRightsAndSettings() {
  const LoginState& s = loginState();
  const bool fifo = books::fifoCosting();
  for (const char* f : {"gl_sqje", "rkdj", "rkje", "gl_kczje"})
    cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  cxGrid1View->setColumnVisible(QStringLiteral("gl_pjjj"), s.canSeeCostPrice && !fifo);
  for (const char* f : {"ckdj", "ckje"}) cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeSalePrice);
  // Preview and print need both price rights, so an operator for whom some price columns are
  // hidden can do neither.
  btnChakan2->setEnabled(s.canSeeCostPrice && s.canSeeSalePrice);
  btn_Prin->setEnabled(s.canSeeCostPrice && s.canSeeSalePrice);
  btn_Jgtb->setVisible(!fifo);
  cxGrid1View->setColumnCaption(QStringLiteral("gl_sqje"), fifo ? QStringLiteral("成本") : QStringLiteral("金额"));
  cxGrid1View->setColumnCaption(QStringLiteral("gl_kczje"), fifo ? QStringLiteral("成本额") : QStringLiteral("金额"));
}

inventory::LedgerSearch TF_Jxcmx::currentSearch() const {
  inventory::LedgerSearch s;
  readFilters(s, chkJq->isChecked());
  s.opening = chkQcjz->isChecked();
  s.hideZero = chkZero->isChecked();
  return s;
}

// Keeps the statement so that reopen() can repeat it. If the operator edits a filter without
// searching and then cancels a document, the list still comes back for the filters of the last
// search.
void TF_Jxcmx::search() {
  if (guard_) return;
  shown_ = inventory::ledgerStatement(currentSearch());
  reopen();
}

void TF_Jxcmx::reopen() { showRows(cxGrid1View, shown_); }

// rowActivated also leads here, hence the check on the button. When viewDocument returns false the
// list and its filters stay as they are.
void TF_Jxcmx::preview() {
  if (cxGrid1View->rowCount() == 0 || !btnChakan2->isEnabled()) return;
  if (!documents::ui::viewDocument(cxGrid1View->currentStr(QStringLiteral("gl_djh")), {}, this)) return;
  activate();
}

void TF_Jxcmx::cancelCheck() {
  if (cxGrid1View->rowCount() == 0) return;
  // The list's statement is finished before the cancel writes on the same connection.
  cxGrid1View->fetchAll();
  // A null kind means there is no cancel to offer for this document number, and the method ends
  // without a message.
  const docs::DocumentKind* kind = inventory::ledgerCancelKind(cxGrid1View->currentStr(QStringLiteral("gl_djh")));
  if (!kind) return;
  // The list is read again only after a cancel that went through, and with the same filters,
  // unlike the full reset after a preview.
  if (docs::cancelAsking(*kind, cxGrid1View->currentStr(QStringLiteral("gl_djh"))).cancelled()) reopen();
}

// fetchAll() finishes reading the list before the dialog starts its work. The reset by activate()
// follows however the dialog was closed.
void TF_Jxcmx::openCostSync() {
  if (cxGrid1View->rowCount() == 0) return;
  cxGrid1View->fetchAll();
  TF_Jxctj_Tb dialog(this);
  if (platform::showModal(&dialog) == QDialog::Accepted) reopen();
  activate();
}

// The base class prints; a false result skips the reset, so the operator keeps the current
// filters.
bool TF_Jxcmx::printList() {
  if (!LedgerListScreen::printList()) return false;
  activate();
  return true;
}
