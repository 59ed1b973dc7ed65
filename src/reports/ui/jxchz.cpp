/*
 * Lists, per goods, the opening stock, the receipts, the issues, the closing stock and a
 * difference, each as a band of quantity and amount. Each showing goes through activate(), which
 * resets filters, warehouses and rights while guard_ is up and then runs one search. search()
 * reads the widgets through currentSearch(), decides on the difference band and passes the
 * statement to the list. Rights act on column visibility and on the cost mode box, and that box in
 * turn feeds the search.
 */
#include "reports/ui/jxchz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/gridcolumns.h"
#include "platform/ui/grid/datagrid.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;

namespace {

// The difference band, shown in the cost mode when the settings ask for it.
const QStringList kDifferenceFields = {QStringLiteral("cesl"), QStringLiteral("ceje")};

QList<GridColumn> jxchzColumns() {
  using namespace documents::ui::columns;
  // Every figure is summed; the goods' names are counted under the caption "记录数：".
  const auto figures = [](const char* caption, const char* qtyField, const char* amountField) {
    return band(caption, {number(qtyField, "数量", Q, true, 70), number(amountField, "金额", M, true)});
  };
  GridColumn name = text("g_name", "商品名称", 140);
  // The count hangs on g_name while its caption goes under g_sn, the column to its left, so the
  // footer reads as label and number.
  name.summary = SummaryKind::Count;
  return band("商品信息", {text("g_sn", "商品编号", 90), name, text("dw_name", "单位", 50), text("gg_name", "规格型号", 90),
                           text("color_name", "颜色", 60), text("gc_name", "类别名称", 90)}) +
         figures("上期结存", "gl_kc", "gl_kczje") + figures("本期入库", "rksl", "rkzje") +
         figures("本期出库", "cksl", "ckzje") + figures("期末存量", "glkc", "glkczje") + figures("差额", "cesl", "ceje");
}

}  // namespace

TF_Jxchz::TF_Jxchz(QWidget* parent) : LedgerListScreen("jxctjhzb", parent) { build(); }

void TF_Jxchz::build() {
  QHBoxLayout* bar = nullptr;
  QVBoxLayout* box = setUpScreen("TF_Jxchz", "进销存汇总", &bar);
  btn_Prin = barButton(bar, "打印", "btn_Prin");
  btn_Export = barButton(bar, "导出", "btn_Export");
  btn_Exit = barButton(bar, "退出", "btn_Exit");
  connect(btn_Prin, &QPushButton::clicked, this, [this] { printList(); });
  connect(btn_Export, &QPushButton::clicked, this, [this] { exportList(); });
  connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
  chkBq = checkBox("统计本期", "chkBq");
  // Not connected to search() here, unlike the other two boxes: ticking it takes effect with the
  // next search.
  chkJq = checkBox("精确查询", "chkJq");
  chkCbj = checkBox("按成本价统计", "chkCbj");
  for (QCheckBox* c : {chkBq, chkJq, chkCbj}) bar->addWidget(c);
  // The period and the mode change what the list means: they search at once.
  connect(chkBq, &QCheckBox::toggled, this, &TF_Jxchz::search);
  // toggled fires for setChecked() as well as for a click, so the resets in activate() arrive here
  // too; guard_ turns them away.
  connect(chkCbj, &QCheckBox::toggled, this, &TF_Jxchz::search);
  bar->addStretch();

  auto* filters = new QHBoxLayout;
  box->addLayout(filters);
  buildFilters(filters, box);
  btnSearch1 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this);
  connect(btnSearch1, &QPushButton::clicked, this, &TF_Jxchz::search);
  filters->addWidget(btnSearch1);
  filters->addStretch();

  addList(box, jxchzColumns());
  cxGrid1View->setFooterText(QStringLiteral("g_sn"), QStringLiteral("记录数："));
}

void TF_Jxchz::activate() {
  // Stays up until the widgets are all reset; otherwise the toggled signals would run queries on
  // half-reset filters.
  guard_ = true;
  resetFilters(reports::summaryClassNodes());
  chkJq->setChecked(false);
  for (const QString& f : kDifferenceFields) cxGrid1View->setColumnVisible(f, false);
  // The combo is refilled at each showing, so the old entries go first or they would pile up.
  comCk->clear();
  for (const reports::ChoiceItem& i : reports::summaryWarehouses()) addKeyedItem(comCk, i.text, i.key);
  comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
  chkBq->setChecked(false);
  // Has to run before guard_ falls, because it may toggle chkCbj, and before search(), which reads
  // that box.
  applyRightsAndSettings();
  guard_ = false;
  search();
}

void TF_Jxchz::applyRightsAndSettings() {
  const LoginState& s = loginState();
  const bool fifo = books::fifoCosting();
  cxGrid1View->setColumnCaption(QStringLiteral("glkczje"), fifo ? QStringLiteral("成本额") : QStringLiteral("金额"));
  // The opening, incoming and closing amounts follow the right to see costs, while the outgoing
  // amount follows the right to see sale prices. An operator with the sale right alone sees ckzje
  // and none of the other three.
  for (const char* f : {"gl_kczje", "rkzje", "glkczje"}) cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  cxGrid1View->setColumnVisible(QStringLiteral("ckzje"), s.canSeeSalePrice);
  // An operator who may see costs starts in the cost mode.
  chkCbj->setVisible(s.canSeeCostPrice);
  // Without the cost right the box is both hidden and unticked, so atCost is false and the
  // difference band stays hidden.
  chkCbj->setChecked(s.canSeeCostPrice);
  btn_Prin->setEnabled(s.canSeeCostPrice && s.canSeeSalePrice);
}

reports::SummarySearch TF_Jxchz::currentSearch() const {
  reports::SummarySearch s;
  readFilters(s, chkJq->isChecked());
  s.periodOnly = chkBq->isChecked();
  s.atCost = chkCbj->isChecked();
  return s;
}

void TF_Jxchz::search() {
  if (guard_) return;
  const reports::SummarySearch s = currentSearch();
  // The difference band belongs to the cost mode, and there to the setting "进销存汇总表显示差额".
  const bool differences = s.atCost && isTrue(loginState().setting(QStringLiteral("cs_cs023")));
  // Set at each search because the mode may have changed: with the setting on and chkCbj unticked,
  // cesl and ceje are hidden.
  for (const QString& f : kDifferenceFields) cxGrid1View->setColumnVisible(f, differences);
  showRows(cxGrid1View, reports::purchaseSalesStockSummaryStatement(s));
}
