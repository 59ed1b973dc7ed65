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

#include "core/loginstate.h"
#include "core/printforms.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/classtree.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "documents/ui/viewdocument.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/clock.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::ColumnKind;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

QList<GridColumn> jxcmxColumns() {
  struct Col {
    const char* field;
    const char* caption;
    int width;
    ColumnKind kind;
    const char* band;
    bool visible;
  };
  constexpr ColumnKind T = ColumnKind::Text, Q = ColumnKind::Quantity, M = ColumnKind::Money;
  static const Col cols[] = {
      {"gl_djh", "单据号", 120, T, "商品信息", true},     {"gl_kdrq", "开单日期", 90, T, "商品信息", true},
      {"ghs_name", "相关单位", 120, T, "商品信息", true}, {"g_sn", "商品编号", 90, T, "商品信息", true},
      {"g_name", "商品名称", 140, T, "商品信息", true},   {"gc_name", "商品类别", 90, T, "商品信息", true},
      {"id", "id", 40, T, "商品信息", false},             {"gl_flag", "gl_flag", 40, T, "商品信息", false},
      {"dw_name", "单位", 50, T, "商品信息", true},       {"gg_name", "规格型号", 90, T, "商品信息", true},
      {"color_name", "颜色", 60, T, "商品信息", false},   {"dnote", "单据类型", 90, T, "商品信息", true},
      {"ck_name", "仓库", 80, T, "商品信息", true},       {"gl_sqsl", "数量", 70, Q, "上期", true},
      {"gl_sqje", "金额", 80, M, "上期", true},           {"rksl", "数量", 70, Q, "入库", true},
      {"rkdj", "单价", 70, M, "入库", true},              {"rkje", "金额", 80, M, "入库", true},
      {"cksl", "数量", 70, Q, "出库", true},              {"ckdj", "单价", 70, M, "出库", true},
      {"ckje", "金额", 80, M, "出库", true},              {"gl_kc", "数量", 70, Q, "结存", true},
      {"gl_pjjj", "单价", 70, M, "结存", true},           {"gl_kczje", "金额", 80, M, "结存", true},
      {"gl_chkrq", "审核日期", 90, T, "其他信息", true},  {"a_name", "操作员", 70, T, "其他信息", true},
      {"gl_checker", "审核人", 70, T, "其他信息", true},  {"gl_note", "备注", 120, T, "其他信息", true},
  };
  QList<GridColumn> out;
  for (const Col& c : cols) {
    GridColumn g(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width, c.kind);
    g.band = QString::fromUtf8(c.band);
    g.visible = c.visible;
    const QString f = g.field;
    if (f == QLatin1String("gl_djh")) {
      g.summary = SummaryKind::Count;
      g.summaryFormat = QStringLiteral("记录数：0");
    } else if (f == QLatin1String("rksl") || f == QLatin1String("rkje") || f == QLatin1String("cksl") ||
               f == QLatin1String("ckje")) {
      g.summary = SummaryKind::Sum;
    }
    out << g;
  }
  return out;
}

}  // namespace

TF_Jxcmx::TF_Jxcmx(QWidget* parent) : ReportScreen(parent) { build(); }

TF_Jxcmx::TF_Jxcmx(const GoodsEntry& goods, QWidget* parent) : ReportScreen(parent), pending_(goods) {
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
  auto add = [&](QPushButton*& b, const char* caption, const char* name, void (TF_Jxcmx::*slot)()) {
    b = adminui::button(QString::fromUtf8(caption), QString::fromLatin1(name), this);
    connect(b, &QPushButton::clicked, this, slot);
    bar->addWidget(b);
  };
  add(btnSearch1, "查询(F2)", "btnSearch1", &TF_Jxcmx::search);
  add(btnChakan2, "查看单据", "btnChakan2", &TF_Jxcmx::preview);
  add(btn_UnChk, "取消审核", "btn_UnChk", &TF_Jxcmx::cancelCheck);
  add(btn_Jgtb, "价格核对", "btn_Jgtb", &TF_Jxcmx::openCostSync);
  add(btn_Prin, "打印", "btn_Prin", &TF_Jxcmx::printList);
  btn_Export = adminui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"), this);
  connect(btn_Export, &QPushButton::clicked, this, [this] { exportList(); });
  bar->addWidget(btn_Export);
  btn_Exit = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
  bar->addWidget(btn_Exit);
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
  connect(chkQcjz, &QCheckBox::toggled, this, [this](bool on) {
    chkZero->setVisible(on);
    search();
  });
  connect(chkZero, &QCheckBox::toggled, this, &TF_Jxcmx::search);
  filters->addStretch();

  cxGrid1View = new DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns(jxcmxColumns());
  cxGrid1View->setBanded(true);
  cxGrid1View->setFooterVisible(true);
  connect(cxGrid1View, &DataGrid::rowActivated, this, [this] {
    if (btnChakan2->isEnabled()) preview();
  });
  box->addWidget(cxGrid1View, 1);
}

void TF_Jxcmx::activate() {
  guard_ = true;
  resetFilters(inventory::ledgerClassNodes());
  chkZero->hide();
  chkQcjz->setChecked(false);
  chkJq->setChecked(false);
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

void TF_Jxcmx::applyRightsAndSettings() {
  const LoginState& s = loginState();
  const bool fifo = s.setting(QStringLiteral("cs_cs032")) == QLatin1String("1");
  for (const char* f : {"gl_sqje", "rkdj", "rkje", "gl_kczje"})
    cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  cxGrid1View->setColumnVisible(QStringLiteral("gl_pjjj"), s.canSeeCostPrice && !fifo);
  for (const char* f : {"ckdj", "ckje"}) cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeSalePrice);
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

void TF_Jxcmx::search() {
  if (guard_) return;
  shown_ = inventory::ledgerStatement(currentSearch());
  reopen();
}

void TF_Jxcmx::reopen() { showRows(cxGrid1View, shown_); }

void TF_Jxcmx::preview() {
  if (cxGrid1View->rowCount() == 0 || !btnChakan2->isEnabled()) return;
  if (!documents::ui::viewDocument(cxGrid1View->currentStr(QStringLiteral("gl_djh")), {}, this)) return;
  activate();
}

void TF_Jxcmx::cancelCheck() {
  if (cxGrid1View->rowCount() == 0) return;
  // The list's statement is finished before the cancel writes on the same connection.
  cxGrid1View->fetchAll();
  const docs::DocumentKind* kind = inventory::ledgerCancelKind(cxGrid1View->currentStr(QStringLiteral("gl_djh")));
  if (!kind) return;
  if (docs::cancelAsking(*kind, cxGrid1View->currentStr(QStringLiteral("gl_djh"))).cancelled()) reopen();
}

void TF_Jxcmx::openCostSync() {
  if (cxGrid1View->rowCount() == 0) return;
  cxGrid1View->fetchAll();
  TF_Jxctj_Tb dialog(this);
  if (platform::showModal(&dialog) == QDialog::Accepted) reopen();
  activate();
}

void TF_Jxcmx::printList() {
  if (cxGrid1View->rowCount() == 0 || !btn_Prin->isEnabled()) return;
  cxGrid1View->fetchAll();
  documents::ui::printGridList(QStringLiteral("jxctjmxb"), cxGrid1View, printVariables(),
                               this);
  activate();
}

bool TF_Jxcmx::exportList() {
  if (cxGrid1View->rowCount() == 0) return false;
  return cxGrid1View->exportWithDialog(windowTitle());
}
