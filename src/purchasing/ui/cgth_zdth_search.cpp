#include "purchasing/ui/cgth_zdth_search.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/ui/adminui.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "documents/ui/dialoghooks.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "purchasing/ui/gridcolumns.h"
#include "purchasing/ui/screenfill.h"

namespace {

QPushButton* zdthButton(const char* name, const char* caption, QWidget* parent, QBoxLayout* row) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// The advanced search

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Cgth_Zdth_Search"));
  setWindowTitle(QStringLiteral("高级查询"));
  adminui::applyFontSize(this);
  tghs = new QLineEdit(this);
  tghs->setObjectName(QStringLiteral("tghs"));
  btnGhs = new QToolButton(this);
  btnGhs->setObjectName(QStringLiteral("btnGhs"));
  btnGhs->setText(QStringLiteral("…"));
  tdate1 = new QDateEdit(this);
  tdate1->setObjectName(QStringLiteral("tdate1"));
  tdate2 = new QDateEdit(this);
  tdate2->setObjectName(QStringLiteral("tdate2"));
  for (QDateEdit* d : {tdate1, tdate2}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
  }
  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  comAdmin = new QComboBox(this);
  comAdmin->setObjectName(QStringLiteral("comAdmin"));
  tsplb = new QLineEdit(this);
  tsplb->setObjectName(QStringLiteral("tsplb"));
  for (QLineEdit* e : {tghs, tsplb}) platform::installKeyCharFilter(e);
  tsplb->installEventFilter(this);
  // A class erased by hand no longer filters.
  connect(tsplb, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.trimmed().isEmpty()) classCode_.clear();
  });

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("供  货  商："), this), 0, 0);
  auto* supplier = new QHBoxLayout;
  supplier->addWidget(tghs, 1);
  supplier->addWidget(btnGhs);
  grid->addLayout(supplier, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
  grid->addWidget(tdate1, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至："), this), 1, 2);
  grid->addWidget(tdate2, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 2, 0);
  grid->addWidget(comCk, 2, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("操  作  员："), this), 3, 0);
  grid->addWidget(comAdmin, 3, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("商品类别："), this), 4, 0);
  grid->addWidget(tsplb, 4, 1, 1, 3);
  auto* page = new QVBoxLayout(this);
  page->addLayout(grid);

  RzPanel_GClass = new QFrame(this);
  RzPanel_GClass->setObjectName(QStringLiteral("RzPanel_GClass"));
  RzPanel_GClass->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(RzPanel_GClass);
  DBTreeView = new documents::ui::ClassTreeView(RzPanel_GClass);
  DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
  panel->addWidget(DBTreeView, 1);
  auto* panelButtons = new QHBoxLayout;
  QPushButton* take = zdthButton("btnClassOK", "确定", RzPanel_GClass, panelButtons);
  QPushButton* leave = zdthButton("btnClassExit", "退出", RzPanel_GClass, panelButtons);
  panel->addLayout(panelButtons);
  connect(take, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::takeCurrentClass);
  connect(leave, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
  connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, &TF_Cgth_Zdth_Search::takeCurrentClass);
  page->addWidget(RzPanel_GClass);
  RzPanel_GClass->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = zdthButton("btnOK", "查询(F5)", this, buttons);
  btnCancel = zdthButton("btnCancel", "退出(Esc)", this, buttons);
  page->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnGhs, &QToolButton::clicked, this, &TF_Cgth_Zdth_Search::pickSupplier);

  // Opening.
  const QDate today = platform::clock::today();
  tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  tdate2->setDate(today);
  purchasing::ui::fillWarehouseFilter(comCk);
  fillKeyedCombo(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("所有操作员"),
                 QStringLiteral("id"), QStringLiteral("a_sn"));
  comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
  comAdmin->setCurrentIndex(0);
  DBTreeView->load(documents::goodsClassNodes());
  if (DBTreeView->topLevelItemCount() > 0) DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
  tghs->setFocus();
}

TF_Cgth_Zdth_Search::~TF_Cgth_Zdth_Search() = default;

purchasing::ui::QuerySearchCriteria TF_Cgth_Zdth_Search::criteria() const {
  const QString warehouse = comboKey(comCk, comCk->currentIndex());
  return {.supplierText = tghs->text().trimmed(),
          .from = tdate1->date(),
          .to = tdate2->date(),
          .warehouseSn = warehouse == QLatin1String("-1") ? QString() : warehouse,
          .operatorName = comAdmin->currentIndex() <= 0 ? QString() : comAdmin->currentText(),
          .classCode = classCode_};
}

void TF_Cgth_Zdth_Search::takeCurrentClass() {
  if (QTreeWidgetItem* item = DBTreeView->currentItem()) {
    tsplb->setText(item->text(0));
    classCode_ = DBTreeView->currentClass();
  }
  RzPanel_GClass->hide();
}

void TF_Cgth_Zdth_Search::pickSupplier() {
  TF_Cgth_Zdth_Search_GhsSele picker(this);
  picker.move(mapToGlobal(QPoint(-80, 45)));
  platform::showModal(&picker);
  if (picker.chosenName()) tghs->setText(*picker.chosenName());
}

bool TF_Cgth_Zdth_Search::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tsplb && event->type() == QEvent::MouseButtonPress) RzPanel_GClass->show();
  return QDialog::eventFilter(watched, event);
}

void TF_Cgth_Zdth_Search::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The supplier picker

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent) : QDialog(parent) {
  using namespace purchasing::ui::columns;
  setObjectName(QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"));
  setWindowTitle(QStringLiteral("选择供货商"));
  adminui::applyFontSize(this);
  auto* page = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("查找供货商(F2)："), this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
  platform::installKeyCharFilter(tkey);
  search->addWidget(tkey, 1);
  page->addLayout(search);
  cxGridGhsView = new platform::grid::DataGrid(this);
  cxGridGhsView->setObjectName(QStringLiteral("cxGridGhsView"));
  cxGridGhsView->setColumns({text("ghs_sn", "编号", 70), text("ghs_name", "供货商名称", 160),
                             text("ghs_lxr", "联系人", 70), text("ghs_tele", "联系电话", 100),
                             text("ghs_address", "联系地址", 160)});
  page->addWidget(cxGridGhsView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = zdthButton("btnOK", "确定(F5)", this, buttons);
  btnModi = zdthButton("btnModi", "修改(F9)", this, buttons);
  btnCancel = zdthButton("btnCancel", "退出(Esc)", this, buttons);
  page->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search_GhsSele::confirm);
  connect(btnModi, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search_GhsSele::modifyCurrent);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGridGhsView, &platform::grid::DataGrid::rowActivated, this, &TF_Cgth_Zdth_Search_GhsSele::confirm);
  connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) {
    cxGridGhsView->filterContains({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                   QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
                                  t.trimmed());
  });
  reload();
  resize(620, 420);
}

void TF_Cgth_Zdth_Search_GhsSele::reload() {
  openSupplierListForOperator(QStringLiteral("0"));
  cxGridGhsView->setSource(
      std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Ghsxx"))), false);
  cxGridGhsView->filterContains({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                 QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
                                tkey->text().trimmed());
}

void TF_Cgth_Zdth_Search_GhsSele::confirm() {
  if (cxGridGhsView->rowCount() == 0) return;
  chosen_ = cxGridGhsView->currentStr(QStringLiteral("ghs_name"));
  accept();
}

void TF_Cgth_Zdth_Search_GhsSele::modifyCurrent() {
  if (cxGridGhsView->rowCount() == 0) return;
  const QString code = cxGridGhsView->currentStr(QStringLiteral("ghs_sn"));
  const docs::DocTarget target{&docs::kind("CT"), QString(), QString(), code};
  if (documents::ui::dialogHooks().modifyPartner(this, target, code)) {
    reload();
    cxGridGhsView->locate(QStringLiteral("ghs_sn"), code);
  }
}

void TF_Cgth_Zdth_Search_GhsSele::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      confirm();
      return;
    case Qt::Key_F9:
      modifyCurrent();
      return;
    case Qt::Key_F2:
      tkey->setFocus();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

namespace purchasing::ui {

std::optional<QuerySearchCriteria> askQueryCriteria(QWidget* parent) {
  TF_Cgth_Zdth_Search dialog(parent);
  if (platform::showModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.criteria();
}

}  // namespace purchasing::ui
