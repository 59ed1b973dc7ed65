#include "masterdata/ui/user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "masterdata/masterlist.h"
#include "masterdata/staff.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace staff = masterdata::staff;
using adminui::button;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::GridFilter;

namespace {

// The columns the key boxes of the list and the picker look in.
const QStringList& keyFields() {
  static const QStringList fields = {"u_name", "u_jm", "u_duty", "u_tele", "u_address"};
  return fields;
}

GridColumn nameColumn() {
  GridColumn c(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 100);
  c.summary = platform::grid::SummaryKind::Count;
  c.summaryFormat = QStringLiteral("合计人数：0");
  return c;
}

GridColumn rateColumn() {
  GridColumn c(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 70, ColumnKind::Number);
  c.displayFormat = QStringLiteral("0.00'%';-0.00'%'");
  return c;
}


QList<GridColumn> listColumns() {
  GridColumn profit(QStringLiteral("u_zdlr"), QStringLiteral("最低提成毛利"), 90, ColumnKind::Number);
  profit.displayFormat = QStringLiteral("0;-0");
  GridColumn warehouse(QStringLiteral("ck_name"), QStringLiteral("所属仓库"), 100);
  warehouse.visible = staff::bindingShown();
  return {nameColumn(),
          GridColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90),
          rateColumn(),
          GridColumn(QStringLiteral("u_tctxt"), QStringLiteral("提成方式"), 90),
          profit,
          GridColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 100),
          GridColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 140),
          GridColumn(QStringLiteral("u_jy"), QStringLiteral("禁用"), 40, ColumnKind::Check),
          GridColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 120),
          warehouse,
          masterdata::hiddenColumn("id"),
          masterdata::hiddenColumn("u_sn"),
          masterdata::hiddenColumn("u_jm"),
          masterdata::hiddenColumn("u_cg"),
          masterdata::hiddenColumn("u_xs"),
          masterdata::hiddenColumn("u_kc")};
}

masterdata::MasterListDialog::Layout staffListLayout() {
  masterdata::MasterListDialog::Layout l;
  l.objectName = QStringLiteral("TF_User");
  l.caption = QStringLiteral("员工信息");
  l.searchLabel = QStringLiteral("请输入员工的相关信息进行查询：");
  l.searchNote = QStringLiteral("(被“禁用”的员工，做业务时将不再显示)");
  l.printTemplate = QStringLiteral("user");
  l.columns = listColumns();
  l.keyFields = keyFields();
  l.popupCaptions = {"增加(&T)", "修改(&U)", "删除(&V)", "禁用(&W)", "查找(&X)", "全部(&Y)", "打印(&Z)"};
  l.disableField = QStringLiteral("u_jy");
  l.codeField = QStringLiteral("u_sn");
  l.deleteQuestion = QStringLiteral("您确定要删除当前员工吗！");
  return l;
}

std::unique_ptr<Query> openStatement(const staff::Statement& st) {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(st.sql, st.params);
  q->open();
  return q;
}


}  // namespace

// ---- the list

TF_User::TF_User(QWidget* parent) : MasterListDialog(staffListLayout(), parent) { reload(); }

std::unique_ptr<Query> TF_User::openRows() { return openStatement(staff::listStatement(false)); }

void TF_User::addRow() {
  std::unique_ptr<TF_User_Add> dialog(new TF_User_Add(this));
  platform::showModal(dialog.get());
  showSaved(dialog->savedCode());
}

void TF_User::modifyRow() {
  const int r = grid()->currentRow();
  if (r < 0) return;
  std::unique_ptr<TF_User_Modi> dialog(new TF_User_Modi(grid()->value(r, QStringLiteral("id")).toLongLong(), this));
  platform::showModal(dialog.get());
  showSaved(dialog->savedCode());
}

QString TF_User::deleteRefusal(const QString& sn) { return staff::deleteRefusal(sn); }
QString TF_User::deleteRecord(const QString& sn) { return staff::deleteStaff(sn); }

void TF_User::searchRows() {
  std::unique_ptr<TF_User_Search> dialog(new TF_User_Search(this));
  if (platform::showModal(dialog.get()) != QDialog::Accepted) return;
  const GridFilter filter = dialog->filter();
  if (filter.isEmpty()) {
    showAll();
    return;
  }
  applyFilter(filter);
}

void TF_User::setRowDisabled(bool disabled) {
  const QString sn = currentCode();
  if (sn.isEmpty()) return;
  staff::setDisabled(sn, disabled);
  showSaved(sn);
}

// ---- add and modify

TF_User_Edit::TF_User_Edit(qint64 id, QWidget* parent) : AdminDialog(parent), id_(id) {
  setObjectName(id == 0 ? QStringLiteral("TF_User_Add") : QStringLiteral("TF_User_Modi"));
  setWindowTitle(id == 0 ? QStringLiteral("增加员工") : QStringLiteral("修改员工"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  tname_ = adminui::lineEdit(QStringLiteral("tname"), 16, this);
  form->addRow(QStringLiteral("员工姓名："), tname_);
  tduty_ = adminui::lineEdit(QStringLiteral("tduty"), 16, this);
  form->addRow(QStringLiteral("所任职务："), tduty_);
  ttc_ = new NumberEdit(this);
  ttc_->setObjectName(QStringLiteral("ttc"));
  ttc_->setDecimals(2);
  ttc_->setRange(0, 99999);
  ttc_->setMaxLength(5);
  ttc_->setDisplayFormat(QStringLiteral("0.00'%'"));
  auto* rate = new QHBoxLayout;
  rate->addWidget(ttc_);
  rate->addWidget(new QLabel(QStringLiteral("(例如,输入5表示提成5%)"), this));
  form->addRow(QStringLiteral("提成比例："), rate);
  comTcfs_ = new QComboBox(this);
  comTcfs_->setObjectName(QStringLiteral("comTcfs"));
  comTcfs_->addItems({staff::commissionCaption(staff::CommissionMode::OnSales),
                      staff::commissionCaption(staff::CommissionMode::OnGrossProfit)});
  form->addRow(QStringLiteral("提成方式："), comTcfs_);
  tzdlr_ = new NumberEdit(this);
  tzdlr_->setObjectName(QStringLiteral("tzdlr"));
  tzdlr_->setDecimals(0);
  tzdlr_->setRange(0, 99999);
  tzdlr_->setMaxLength(5);
  auto* profit = new QHBoxLayout;
  profit->addWidget(tzdlr_);
  profit->addWidget(new QLabel(QStringLiteral("元开始提成"), this));
  form->addRow(QStringLiteral("单个商品毛利超过："), profit);
  connect(comTcfs_, &QComboBox::currentIndexChanged, this, [this](int i) { tzdlr_->setEnabled(i == 1); });
  ttele_ = adminui::lineEdit(QStringLiteral("ttele"), 32, this);
  form->addRow(QStringLiteral("联系电话："), ttele_);
  taddress_ = adminui::lineEdit(QStringLiteral("taddress"), 64, this);
  form->addRow(QStringLiteral("联系地址："), taddress_);
  tnote_ = adminui::lineEdit(QStringLiteral("tnote"), 100, this);
  form->addRow(QStringLiteral("备注："), tnote_);
  auto* roles = new QHBoxLayout;
  auto check = [this, roles](const QString& text, const QString& name) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(name);
    roles->addWidget(c);
    return c;
  };
  chkCg_ = check(QStringLiteral("进货管理"), QStringLiteral("chkCg"));
  chkXs_ = check(QStringLiteral("销售管理"), QStringLiteral("chkXs"));
  chkKc_ = check(QStringLiteral("库存管理"), QStringLiteral("chkKc"));
  chkJy_ = check(QStringLiteral("禁用"), QStringLiteral("chkJy"));
  form->addRow(QStringLiteral("业务权限："), roles);
  labCk_ = new QLabel(QStringLiteral("绑定仓库："), this);
  comCk_ = new QComboBox(this);
  comCk_->setObjectName(QStringLiteral("comCk"));
  form->addRow(labCk_, comCk_);
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("取消(Esc)"), [this] { saveValue(); }));

  setConfirmKey([this] { saveValue(); });
  adminui::applyFontSize(this);
  load();
}

void TF_User_Edit::fillWarehouses(const QString& storedSn, const QString& storedName) {
  masterdata::fillBindingCombo(labCk_, comCk_, storedSn, storedName);
}

void TF_User_Edit::load() {
  comTcfs_->setCurrentIndex(0);
  tzdlr_->setEnabled(false);
  ttc_->setValue(0);
  tzdlr_->setValue(0);
  for (QCheckBox* c : {chkCg_, chkXs_, chkKc_}) c->setChecked(true);
  chkJy_->setChecked(false);
  if (!modifying()) {
    fillWarehouses({}, {});
    return;
  }
  const std::optional<staff::StaffRow> row = staff::staffById(id_);
  if (!row) {
    fillWarehouses({}, {});
    return;
  }
  const staff::StaffEntry& e = row->entry;
  tname_->setText(e.name);
  tduty_->setText(e.duty);
  ttc_->setValue(e.rate);
  comTcfs_->setCurrentIndex(int(e.mode));
  tzdlr_->setValue(e.minProfit);
  tzdlr_->setEnabled(e.mode == staff::CommissionMode::OnGrossProfit);
  ttele_->setText(e.tele);
  taddress_->setText(e.address);
  tnote_->setText(e.note);
  chkCg_->setChecked(e.purchasing);
  chkXs_->setChecked(e.sales);
  chkKc_->setChecked(e.stock);
  chkJy_->setChecked(e.disabled);
  fillWarehouses(e.warehouseSn, e.warehouseName);
  comCk_->setEnabled(row->sn != staff::kBuiltInStaff);
}

void TF_User_Edit::saveValue() {
  // F5 saves while the cursor is still in a number box: take what is typed there.
  ttc_->interpretText();
  tzdlr_->interpretText();
  staff::StaffEntry e;
  e.name = tname_->text();
  e.duty = tduty_->text();
  e.rate = ttc_->value();
  e.mode = comTcfs_->currentIndex() == 1 ? staff::CommissionMode::OnGrossProfit : staff::CommissionMode::OnSales;
  e.minProfit = tzdlr_->value();
  e.tele = ttele_->text();
  e.address = taddress_->text();
  e.note = tnote_->text();
  e.purchasing = chkCg_->isChecked();
  e.sales = chkXs_->isChecked();
  e.stock = chkKc_->isChecked();
  e.disabled = chkJy_->isChecked();
  std::tie(e.warehouseSn, e.warehouseName) = masterdata::chosenBinding(comCk_);
  const masterdata::SaveResult result = modifying() ? staff::modifyStaff(id_, e) : staff::addStaff(e);
  masterdata::acceptSaved(this, result, &savedCode_);
}

// ---- search

TF_User_Search::TF_User_Search(QWidget* parent)
    : SearchDialog({QStringLiteral("TF_User_Search"),
                    QStringLiteral("员工查询"),
                    {{QStringLiteral("员工姓名："), QStringLiteral("tname"), 64, {"u_name", "u_jm"}},
                     {QStringLiteral("所任职务："), QStringLiteral("tduty"), 16, {"u_duty"}},
                     {QStringLiteral("联系电话："), QStringLiteral("ttele"), 32, {"u_tele"}},
                     {QStringLiteral("联系地址："), QStringLiteral("taddress"), 64, {"u_address"}}},
                    GridFilter::Join::Or,
                    QStringLiteral("确定(F5)"),
                    QStringLiteral("取消(Esc)")},
                   parent) {}

// ---- the picker

TF_User2::TF_User2(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_User2"));
  setWindowTitle(QStringLiteral("选择经办人"));
  auto* box = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("请输入员工信息查询："), this));
  tkey_ = new QLineEdit(this);
  tkey_->setObjectName(QStringLiteral("tkey"));
  adminui::dropSymbolKeys(tkey_);
  search->addWidget(tkey_);
  QPushButton* find = button(QStringLiteral("查询"), QStringLiteral("btnSearch"), this);
  find->setFlat(true);
  search->addWidget(find);
  search->addStretch();
  box->addLayout(search);
  grid_ = adminui::grid(QStringLiteral("cxGrid"),
                        {nameColumn(), GridColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90), rateColumn(),
                         GridColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 100),
                         GridColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 140),
                         GridColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 120), masterdata::hiddenColumn("id"), masterdata::hiddenColumn("u_sn"),
                         masterdata::hiddenColumn("u_jm")},
                        this);
  box->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  btnAdd_ = button(QStringLiteral("添加(F8)"), QStringLiteral("btnAdd"), this);
  btnModi_ = button(QStringLiteral("修改(F9)"), QStringLiteral("btnModi"), this);
  QPushButton* ok = button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  QPushButton* cancel = button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
  for (QPushButton* b : {btnAdd_, btnModi_}) buttons->addWidget(b);
  buttons->addStretch();
  for (QPushButton* b : {ok, cancel}) buttons->addWidget(b);
  box->addLayout(buttons);
  const bool mayEdit = hasPermission(QStringLiteral("qtcz"), 4);
  btnAdd_->setVisible(mayEdit);
  btnModi_->setVisible(mayEdit);

  connect(tkey_, &QLineEdit::textChanged, this, &TF_User2::applyKey);
  connect(find, &QPushButton::clicked, this, &TF_User2::applyKey);
  connect(btnAdd_, &QPushButton::clicked, this, &TF_User2::addStaff);
  connect(btnModi_, &QPushButton::clicked, this, &TF_User2::modifyStaff);
  connect(ok, &QPushButton::clicked, this, &TF_User2::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::DataGrid::rowActivated, this, [this] { confirm(); });
  adminui::applyFontSize(this);
  reload();
}

void TF_User2::reload(const QString& selectSn) {
  grid_->adoptQuery(openStatement(staff::listStatement(true, added_)));
  applyKey();
  if (!selectSn.isEmpty()) grid_->locate(QStringLiteral("u_sn"), selectSn);
}

void TF_User2::applyKey() {
  const GridFilter filter = masterdata::keyFilter(tkey_->text(), keyFields());
  if (filter.isEmpty())
    grid_->clearFilter();
  else
    grid_->setFilter(filter);
  if (grid_->rowCount() > 0 && grid_->currentRow() < 0) grid_->setCurrentRow(0);
}

void TF_User2::confirm() {
  const int r = grid_->currentRow();
  if (r < 0) return;
  pickedSn_ = grid_->str(r, QStringLiteral("u_sn"));
  pickedName_ = grid_->str(r, QStringLiteral("u_name"));
  accept();
}

void TF_User2::addStaff() {
  if (btnAdd_->isHidden()) return;
  std::unique_ptr<TF_User_Add> dialog(new TF_User_Add(this));
  platform::showModal(dialog.get());
  if (!dialog->savedCode().isEmpty()) added_ << dialog->savedCode();
  reload(dialog->savedCode());
}

void TF_User2::modifyStaff() {
  if (btnModi_->isHidden()) return;
  const int r = grid_->currentRow();
  if (r < 0) return;
  const QString sn = grid_->str(r, QStringLiteral("u_sn"));
  std::unique_ptr<TF_User_Modi> dialog(new TF_User_Modi(grid_->value(r, QStringLiteral("id")).toLongLong(), this));
  platform::showModal(dialog.get());
  reload(sn);
}

bool TF_User2::onKey(int key) {
  switch (key) {
    case Qt::Key_F5: confirm(); return true;
    case Qt::Key_F8: addStaff(); return true;
    case Qt::Key_F9: modifyStaff(); return true;
    default: return false;
  }
}
