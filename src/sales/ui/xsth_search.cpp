#include "sales/ui/xsth_search.h"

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
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/adminui.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "sales/deliveryqueries.h"

namespace {

QPushButton* xsthSearchButton(const char* name, const char* caption, QWidget* parent, QBoxLayout* row) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

const QStringList& xsthSearchCustomerFields() {
  static const QStringList fields{QStringLiteral("kh_name"), QStringLiteral("kh_jm"),  QStringLiteral("kh_sn"),
                                  QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"), QStringLiteral("kh_address")};
  return fields;
}

}  // namespace

// ---------------------------------------------------------------------------
// The advanced search

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Xsth_Search"));
  setWindowTitle(QStringLiteral("高级查询"));
  adminui::applyFontSize(this);
  tkh = new QLineEdit(this);
  tkh->setObjectName(QStringLiteral("tkh"));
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
  tsplb->setReadOnly(true);
  for (QLineEdit* e : {tkh, tsplb}) platform::installKeyCharFilter(e);
  tsplb->installEventFilter(this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("客户名称："), this), 0, 0);
  auto* customer = new QHBoxLayout;
  customer->addWidget(tkh, 1);
  customer->addWidget(btnGhs);
  grid->addLayout(customer, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
  grid->addWidget(tdate1, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), this), 1, 2);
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
  QPushButton* take = xsthSearchButton("btnOk2", "确定", RzPanel_GClass, panelButtons);
  QPushButton* leave = xsthSearchButton("btnExit2", "退出", RzPanel_GClass, panelButtons);
  panel->addLayout(panelButtons);
  connect(take, &QPushButton::clicked, this, &TF_Xsth_Search::takeCurrentClass);
  connect(leave, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
  connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, &TF_Xsth_Search::takeCurrentClass);
  page->addWidget(RzPanel_GClass);
  RzPanel_GClass->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = xsthSearchButton("btnOK", "查询(F5)", this, buttons);
  btnCancel = xsthSearchButton("btnCancel", "退出(Esc)", this, buttons);
  page->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnGhs, &QToolButton::clicked, this, &TF_Xsth_Search::pickCustomer);

  // Opening: every warehouse first unless the operator is bound to his warehouses.
  const QDate today = platform::clock::today();
  tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  tdate2->setDate(today);
  documents::ui::fillCombo(comCk, sales::deliveryWarehouses());
  const LoginState& s = loginState();
  if (s.setting(QStringLiteral("cs_cgyh")) != QLatin1String("1") || s.roleSn == kAdministratorRole)
    comCk->insertItem(0, QStringLiteral("所有仓库"), QStringLiteral("-1"));
  fillKeyedCombo(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("所有操作员"),
                 QStringLiteral("id"), QStringLiteral("a_sn"));
  comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
  comAdmin->setCurrentIndex(0);
  DBTreeView->load(documents::goodsClassNodes());
  if (DBTreeView->topLevelItemCount() > 0) DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
  tkh->setFocus();
}

TF_Xsth_Search::~TF_Xsth_Search() = default;

sales::ui::SalesSearchCriteria TF_Xsth_Search::criteria() const {
  const QString warehouse = comboKey(comCk, comCk->currentIndex());
  return {.customerText = tkh->text().trimmed(),
          .from = tdate1->date(),
          .to = tdate2->date(),
          .warehouseSn = warehouse == QLatin1String("-1") ? QString() : warehouse,
          .operatorName = comAdmin->currentIndex() <= 0 ? QString() : comAdmin->currentText(),
          .classCode = classCode_};
}

void TF_Xsth_Search::takeCurrentClass() {
  if (QTreeWidgetItem* item = DBTreeView->currentItem()) {
    tsplb->setText(item->text(0));
    classCode_ = DBTreeView->currentClass();
  }
  RzPanel_GClass->hide();
}

void TF_Xsth_Search::pickCustomer() {
  TF_Xsth_Search_KhSele picker(this);
  picker.move(mapToGlobal(QPoint(-80, 45)));
  platform::showModal(&picker);
  if (picker.chosenName()) tkh->setText(*picker.chosenName());
}

bool TF_Xsth_Search::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tsplb && event->type() == QEvent::MouseButtonPress) RzPanel_GClass->show();
  return QDialog::eventFilter(watched, event);
}

void TF_Xsth_Search::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The customer picker

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent) : QDialog(parent) {
  using namespace documents::ui::columns;
  setObjectName(QStringLiteral("TF_Xsth_Search_KhSele"));
  setWindowTitle(QStringLiteral("选择客户"));
  adminui::applyFontSize(this);
  auto* page = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("查找客户(F2)："), this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  tkey->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
  platform::installKeyCharFilter(tkey);
  search->addWidget(tkey, 1);
  page->addLayout(search);
  cxGridKhView = new platform::grid::DataGrid(this);
  cxGridKhView->setObjectName(QStringLiteral("cxGridKhView"));
  cxGridKhView->setColumns({counted(text("kh_sn", "客户编号", 70)), text("kh_name", "客户名称", 160),
                            text("kh_lxr", "联系人", 70), text("kh_tele", "联系电话", 100),
                            text("kh_address", "联系地址", 160)});
  page->addWidget(cxGridKhView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnKhOK = xsthSearchButton("btnKhOK", "确定(F5)", this, buttons);
  btnKhModi = xsthSearchButton("btnKhModi", "修改(F9)", this, buttons);
  btnKhExit = xsthSearchButton("btnKhExit", "退出(Esc)", this, buttons);
  page->addLayout(buttons);
  connect(btnKhOK, &QPushButton::clicked, this, &TF_Xsth_Search_KhSele::confirm);
  connect(btnKhModi, &QPushButton::clicked, this, &TF_Xsth_Search_KhSele::modifyCurrent);
  connect(btnKhExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGridKhView, &platform::grid::DataGrid::rowActivated, this, &TF_Xsth_Search_KhSele::confirm);
  connect(tkey, &QLineEdit::textChanged, this,
          [this](const QString& t) { cxGridKhView->filterContains(xsthSearchCustomerFields(), t.trimmed()); });
  reload();
  resize(620, 420);
}

void TF_Xsth_Search_KhSele::reload() {
  openCustomerListForOperator(QStringLiteral("0"));
  cxGridKhView->setSource(
      std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Khxx"))), false);
  cxGridKhView->filterContains(xsthSearchCustomerFields(), tkey->text().trimmed());
}

void TF_Xsth_Search_KhSele::confirm() {
  if (cxGridKhView->rowCount() == 0) return;
  chosen_ = cxGridKhView->currentStr(QStringLiteral("kh_name"));
  accept();
}

void TF_Xsth_Search_KhSele::modifyCurrent() {
  if (cxGridKhView->rowCount() == 0) return;
  const QString code = cxGridKhView->currentStr(QStringLiteral("kh_sn"));
  const docs::DocTarget target{&docs::kind("XT"), QString(), QString(), code};
  if (documents::ui::dialogHooks().modifyPartner(this, target, code)) {
    reload();
    cxGridKhView->locate(QStringLiteral("kh_sn"), code);
  }
}

void TF_Xsth_Search_KhSele::keyPressEvent(QKeyEvent* event) {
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

namespace sales::ui {

std::optional<SalesSearchCriteria> askSalesQueryCriteria(QWidget* parent) {
  TF_Xsth_Search dialog(parent);
  if (platform::showModal(&dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.criteria();
}

}  // namespace sales::ui
