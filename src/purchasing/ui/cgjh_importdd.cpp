#include "purchasing/ui/cgjh_importdd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "documents/ui/datepresetmenu.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "purchasing/orderqueries.h"
#include "purchasing/ui/gridcolumns.h"
#include "purchasing/ui/screenfill.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using namespace purchasing::ui::columns;

namespace {

QList<GridColumn> orderColumns() {
  QList<GridColumn> c{counted(text("ghs_name", "供货商名称", 160)), text("gl_djh", "单据号", 124),
                      text("j_jhrq", "开单日期", 138), text("ck_name", "入库仓库"), number("j_yfje", "订单金额", M, true),
                      number("j_qk", "已导入", N, false, 50), text("j_checker", "审核人", 70), text("j_chkrq", "审核时间"),
                      text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("j_note", "备注", 120),
                      text("gl_djh2", "原始单号")};
  return c;
}

QList<GridColumn> progress() {
  return {number("jh_rksl", "采购数量", Q, true), number("jh_sl", "订单数量", Q, true), number("dsl", "剩余数量", Q, true)};
}

QList<GridColumn> orderLineColumns() {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "产品规格"), number("jh_dj", "单价", M), number("jh_dzl", "折扣", N, false, 50)};
  c << progress() << number("jh_zje", "总金额", M, true) << hidden("id");
  return c;
}

QList<GridColumn> lineViewColumns() {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("j_jhrq", "日期", 138), text("g_sn", "商品编号", 90),
                      text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "产品规格")};
  c << progress() << number("jh_dj", "单价", M) << number("jh_dzl", "折扣", N, false, 50)
    << number("jh_zje", "总金额", M, true) << text("ghs_name", "供货商", 160) << text("ck_name", "仓库") << hidden("id");
  return c;
}

DataGrid* makeGrid(const char* name, const QList<GridColumn>& columns, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QLatin1String(name));
  g->setColumns(columns);
  return g;
}

QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TF_Cgjh_ImportDD::TF_Cgjh_ImportDD(documents::DraftLines& receipt, QWidget* parent) : QDialog(parent), receipt_(receipt) {
  setObjectName(QStringLiteral("TF_Cgjh_ImportDD"));
  setWindowTitle(QStringLiteral("导入采购订单"));
  auto* page = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  rDjb = new QRadioButton(QStringLiteral("单据表"), this);
  rDjb->setObjectName(QStringLiteral("rDjb"));
  rMxb = new QRadioButton(QStringLiteral("明细表"), this);
  rMxb->setObjectName(QStringLiteral("rMxb"));
  chkYs = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
  chkYs->setObjectName(QStringLiteral("chkYs"));
  QPushButton* ok = makeButton("btn_OK3", QStringLiteral("确定"), this);
  QPushButton* exportButton = makeButton("btn_Export3", QStringLiteral("导出"), this);
  QPushButton* exit = makeButton("btn_Exit3", QStringLiteral("退出"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{rDjb, rMxb, chkYs, ok, exportButton, exit}) top->addWidget(w);
  top->addStretch();
  page->addLayout(top);
  page->addWidget(new QLabel(QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，"), this));
  page->addWidget(new QLabel(QStringLiteral("点击【确定】按钮或者右键添加     明细表可以查询商品信息"), this));

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("收货仓库："), this));
  comCk3 = new QComboBox(this);
  comCk3->setObjectName(QStringLiteral("comCk3"));
  filters->addWidget(comCk3);
  filters->addWidget(new QLabel(QStringLiteral("供货商/单据号："), this));
  tKey3 = new QLineEdit(this);
  tKey3->setObjectName(QStringLiteral("tKey3"));
  platform::installKeyCharFilter(tKey3);
  filters->addWidget(tKey3, 1);
  filters->addWidget(new QLabel(QStringLiteral("查询时间："), this));
  tdate31 = new QDateEdit(this);
  tdate31->setObjectName(QStringLiteral("tdate31"));
  tdate32 = new QDateEdit(this);
  tdate32->setObjectName(QStringLiteral("tdate32"));
  for (QDateEdit* d : {tdate31, tdate32}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  }
  filters->addWidget(tdate31);
  filters->addWidget(new QLabel(QStringLiteral("至"), this));
  filters->addWidget(tdate32);
  btnMenu = new QToolButton(this);
  btnMenu->setObjectName(QStringLiteral("btnMenu"));
  btnMenu->setText(QStringLiteral("…"));
  dateMenu_ = new documents::ui::DatePresetMenu(this);
  dateMenu_->attach(tdate31, tdate32);
  filters->addWidget(btnMenu);
  chkDr = new QCheckBox(QStringLiteral("显示已完成单据"), this);
  chkDr->setObjectName(QStringLiteral("chkDr"));
  filters->addWidget(chkDr);
  QPushButton* find = makeButton("btnSearch3", QStringLiteral("查询(F2)"), this);
  filters->addWidget(find);
  page->addLayout(filters);

  views_ = new QStackedWidget(this);
  auto* documentsView = new QWidget(views_);
  auto* box = new QVBoxLayout(documentsView);
  cxGrid1View = makeGrid("cxGrid1View", orderColumns(), documentsView);
  box->addWidget(cxGrid1View, 3);
  auto* title = new QHBoxLayout;
  title->addWidget(new QLabel(QStringLiteral("单据的详细信息："), documentsView));
  lblOrder = new QLabel(documentsView);
  lblOrder->setObjectName(QStringLiteral("lblOrder"));
  title->addWidget(lblOrder, 1);
  box->addLayout(title);
  cxGrid2View = makeGrid("cxGrid2View", orderLineColumns(), documentsView);
  box->addWidget(cxGrid2View, 2);
  views_->addWidget(documentsView);
  cxGrid3View = makeGrid("cxGrid3View", lineViewColumns(), views_);
  cxGrid3View->setMultiSelect(true);
  cxGrid3View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(this);
  QAction* add = popup->addAction(QStringLiteral("添加选中商品(&Z)"));
  add->setObjectName(QStringLiteral("btnRAdd"));
  views_->addWidget(cxGrid3View);
  page->addWidget(views_, 1);

  connect(rDjb, &QRadioButton::clicked, this, [this] { setLineView(false); });
  connect(rMxb, &QRadioButton::clicked, this, [this] { setLineView(true); });
  connect(ok, &QPushButton::clicked, this, &TF_Cgjh_ImportDD::confirm);
  connect(exportButton, &QPushButton::clicked, this, [this] {
    if (cxGrid1View->rowCount() > 0) cxGrid1View->exportWithDialog();
  });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(find, &QPushButton::clicked, this, &TF_Cgjh_ImportDD::search);
  connect(btnMenu, &QToolButton::clicked, this, [this] { dateMenu_->popupBelow(btnMenu); });
  connect(dateMenu_, &documents::ui::DatePresetMenu::rangeChosen, this, &TF_Cgjh_ImportDD::search);
  connect(cxGrid1View, &DataGrid::currentRowChanged, this, &TF_Cgjh_ImportDD::loadOrderLines);
  connect(cxGrid1View, &DataGrid::rowActivated, this, &TF_Cgjh_ImportDD::confirm);
  connect(add, &QAction::triggered, this, &TF_Cgjh_ImportDD::addSelectedLines);
  connect(cxGrid3View->view(), &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(cxGrid3View->view()->viewport()->mapToGlobal(at)); });

  // Activation: warehouses by the operator's binding, this month, the document view.
  purchasing::ui::fillWarehouseFilter(comCk3);
  const QDate today = platform::clock::today();
  tdate31->setDate(QDate(today.year(), today.month(), 1));
  tdate32->setDate(today);
  const LoginState& s = loginState();
  const bool prices = s.canSeeCostPrice;
  cxGrid1View->setColumnVisible(QStringLiteral("j_yfje"), prices);
  cxGrid1View->setColumnVisible(QStringLiteral("gl_djh2"), books::settingOn(QStringLiteral("cs_ysdh")));
  for (DataGrid* g : {cxGrid2View, cxGrid3View}) {
    g->setColumnVisible(QStringLiteral("jh_dj"), prices);
    g->setColumnVisible(QStringLiteral("jh_zje"), prices);
    g->setColumnVisible(QStringLiteral("jh_dzl"), prices && books::settingOn(QStringLiteral("cs_jhzk")));
  }
  resize(900, 600);
  setLineView(false);
}

TF_Cgjh_ImportDD::~TF_Cgjh_ImportDD() = default;

bool TF_Cgjh_ImportDD::lineView() const { return views_->currentIndex() == 1; }

void TF_Cgjh_ImportDD::setLineView(bool lines) {
  (lines ? rMxb : rDjb)->setChecked(true);
  views_->setCurrentIndex(lines ? 1 : 0);
  search();
}

purchasing::OrderImportFilter TF_Cgjh_ImportDD::filter() const {
  return {.range = {tdate31->date(), tdate32->date()},
          .warehouse = comboKey(comCk3, comCk3->currentIndex()),
          .key = tKey3->text(),
          .showCompleted = chkDr->isChecked()};
}

void TF_Cgjh_ImportDD::search() {
  if (lineView()) {
    purchasing::ui::fillGrid(cxGrid3View, purchasing::importableLines(filter()));
    return;
  }
  purchasing::ui::fillGrid(cxGrid1View, purchasing::importableOrders(filter()));
  loadOrderLines();
}

void TF_Cgjh_ImportDD::loadOrderLines() {
  if (cxGrid1View->rowCount() == 0) {
    cxGrid2View->clear();
    lblOrder->clear();
    return;
  }
  lblOrder->setText(cxGrid1View->currentStr(QStringLiteral("gl_djh")) + QLatin1Char(' ') +
                    cxGrid1View->currentStr(QStringLiteral("ck_name")));
  purchasing::ui::fillGrid(cxGrid2View, purchasing::importOrderLines(cxGrid1View->currentStr(QStringLiteral("gl_djh"))));
}

void TF_Cgjh_ImportDD::confirm() {
  if (!lineView()) {
    importWholeOrder();
    return;
  }
  addSelectedLines();
  accept();
}

void TF_Cgjh_ImportDD::importWholeOrder() {
  if (cxGrid1View->rowCount() == 0) return;
  const QString order = cxGrid1View->currentStr(QStringLiteral("gl_djh"));
  // The lines already on the receipt are replaced only when the operator agrees.
  const QString question = purchasing::wholeOrderQuestion(receipt_);
  if (!question.isEmpty() && !platform::ask(question)) return;
  purchasing::importWholeOrder(receipt_, order, {.original = chkYs->isChecked()});
  header_ = purchasing::orderHeaderForReceipt(order);
  whole_ = true;
  accept();
}

void TF_Cgjh_ImportDD::addSelectedLines() {
  const QList<int> rows = cxGrid3View->selectedRows();
  if (cxGrid3View->rowCount() == 0 || rows.isEmpty()) return;
  QList<qlonglong> ids;
  for (int r : rows) ids << cxGrid3View->value(r, QStringLiteral("id")).toLongLong();
  purchasing::importSelectedLines(receipt_, ids, {.original = chkYs->isChecked()});
  header_ = purchasing::orderHeaderForReceipt(purchasing::orderOfLine(ids.first()));
  whole_ = false;
  accept();
}

void TF_Cgjh_ImportDD::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    search();
    return;
  }
  QDialog::keyPressEvent(event);
}
