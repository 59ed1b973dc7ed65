/*
 * Builds the list, edit, copy and short-code screens for suppliers and customers from one set of
 * code, where a Kind value picks the captions, the column prefix and the partners:: routine
 * arguments. PartnerList hands its layout and statement to MasterListDialog, and its commands open
 * a modal dialog, let a partners:: routine write, and then have the rows read again. PartnerEdit
 * serves adding and modifying alike: its constructor builds the widgets, load fills them, and
 * saveValue collects them into a PartnerEntry. The dialogs that write report success through
 * savedCode_, which callers read after the modal call returns and before the dialog is destroyed;
 * an empty code means nothing was saved.
 */
#include "masterdata/ui/partnerscreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "masterdata/staff.h"
#include "masterdata/ui/ghsgl_import.h"
#include "masterdata/ui/smalllists.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

using partners::Kind;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::GridFilter;

namespace {

bool isSupplier(Kind kind) { return kind == Kind::Supplier; }

// The item of a keyed combo holding that key (-1 none).
int indexOfKey(const QComboBox* combo, const QString& key) {
  for (int i = 0; i < combo->count(); ++i)
    if (comboKey(combo, i) == key) return i;
  return -1;
}

// The partner's own columns: "ghs_name" or "kh_name".
QString col(Kind kind, const char* suffix) {
  // The result serves as a field name in grids and filters and also as the object name of several
  // edits, so "jm" becomes "ghs_jm" for a supplier and "kh_jm" for a customer.
  return (isSupplier(kind) ? QStringLiteral("ghs_") : QStringLiteral("kh_")) + QLatin1String(suffix);
}

// Takes the kind as an argument and uses no member, because PartnerList calls it while its base
// class is still being constructed and kind_ is not yet set.
MasterListDialog::Layout listLayout(Kind kind) {
  const bool s = isSupplier(kind);
  GridColumn name(col(kind, "name"), s ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160);
  name.summary = platform::grid::SummaryKind::Count;
  name.summaryFormat = QStringLiteral("0");
  GridColumn code(col(kind, "sn"), QStringLiteral("编号"), 70);
  // The two adjacent summaries are meant to be read together: the format here holds just the words
  // 记录数, while the name column's format "0" gives the figure.
  code.summary = platform::grid::SummaryKind::Count;
  code.summaryFormat = QStringLiteral("记录数");
  GridColumn balance(col(kind, "lwje"), s ? QStringLiteral("我方应付金额") : QStringLiteral("我方应收金额"), 90,
                     ColumnKind::Number);
  balance.displayFormat = amountDisplayFormat();
  GridColumn warehouse(QStringLiteral("ck_name"), QStringLiteral("所属仓库"), 100);
  // The setting is read once, when the list is built. The column joins the layout in either case,
  // so a change of the setting shows when the list is next opened.
  warehouse.visible = staff::bindingShown();
  MasterListDialog::Layout l;
  l.objectName = s ? QStringLiteral("TF_Ghsgl") : QStringLiteral("TF_Khgl");
  l.caption = s ? QStringLiteral("供货商信息") : QStringLiteral("客户信息");
  l.searchLabel = s ? QStringLiteral("请输入供货商的相关信息进行查询：") : QStringLiteral("请输入客户的相关信息进行查询：");
  l.searchNote = s ? QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)")
                   : QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)");
  l.printTemplate = s ? QStringLiteral("ghsgl") : QStringLiteral("khgl");
  l.columns = {code,
               name,
               GridColumn(col(kind, "lxr"), QStringLiteral("联系人"), 80),
               GridColumn(col(kind, "tele"), QStringLiteral("联系电话"), 100),
               s ? GridColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 90)
                 : GridColumn(QStringLiteral("ktname"), QStringLiteral("客户类型"), 90),
               GridColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80),
               balance,
               GridColumn(col(kind, "address"), QStringLiteral("联系地址"), 140),
               GridColumn(col(kind, "default"), s ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), 70,
                          ColumnKind::Check),
               GridColumn(col(kind, "forbid"), QStringLiteral("禁用"), 40, ColumnKind::Check),
               GridColumn(col(kind, "jm"), QStringLiteral("简码"), 80),
               GridColumn(col(kind, "note"), QStringLiteral("备注"), 120)};
  if (!s) l.columns << GridColumn(QStringLiteral("kh_uname"), QStringLiteral("业务员"), 100);
  // Hidden columns keep their values within reach of code that reads the grid by field name,
  // although the operator does not see them.
  l.columns << warehouse << hiddenColumn(QStringLiteral("id")) << hiddenColumn(col(kind, "pl"));
  if (!s) l.columns << hiddenColumn(QStringLiteral("kh_usn")) << hiddenColumn(QStringLiteral("kt_sn")) << hiddenColumn(QStringLiteral("kt_name"));
  // The suffixes go through col, so "tele" is looked for in ghs_tele or kh_tele. A suffix added
  // here needs a field of that name in the rows of both kinds.
  for (const char* f : {"sn", "name", "jm", "lxr", "tele", "address"}) l.keyFields << col(kind, f);
  // The captions are matched by position, not by name. The fourth one, 禁用, belongs here because
  // disableField is set below; a list without that field has to leave it out.
  l.popupCaptions = {"增加(&S)", "修改(&T)", "删除(&U)", "禁用(&V)", "查找(&X)", "全部(&Y)", "打印(&Z)"};
  l.disableField = col(kind, "forbid");
  l.codeField = col(kind, "sn");
  l.deleteQuestion = s ? QStringLiteral("您确定要删除当前供货商吗！") : QStringLiteral("您确定要删除当前客户吗！");
  return l;
}

// Called on each opening of the search dialog, so the types, levels and areas offered as choices
// are those stored at that moment. The braces fill SearchDialog::Spec in the order its members are
// declared, and each field in the order caption, object name, length, columns, choices.
SearchDialog::Spec searchSpec(Kind kind) {
  const bool s = isSupplier(kind);
  QStringList levels;
  if (!s)
    for (const partners::Level& l : partners::customerLevels()) levels << l.name;
  return {s ? QStringLiteral("TF_Ghsgl_Search") : QStringLiteral("TF_Khgl_Search"),
          s ? QStringLiteral("供货商查找") : QStringLiteral("客户查找"),
          {{s ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), QStringLiteral("tname"), 64, {col(kind, "name")}},
           {QStringLiteral("联系人："), QStringLiteral("tlxr"), 16, {col(kind, "lxr")}},
           {QStringLiteral("联系电话："), QStringLiteral("ttele"), 32, {col(kind, "tele")}},
           {QStringLiteral("联系地址："), QStringLiteral("taddress"), 64, {col(kind, "address")}},
           // The level is looked for in the joined level name, which every save keeps current.
           {s ? QStringLiteral("供货商类型：") : QStringLiteral("客户类型："), QStringLiteral("comType"), 32,
            {s ? QStringLiteral("gt_name") : QStringLiteral("ktname")}, s ? partners::supplierTypes() : levels},
           {QStringLiteral("所属地区："), QStringLiteral("comZone"), 32, {QStringLiteral("z_name")}, partners::areaNames()}},
          GridFilter::Join::And,
          QStringLiteral("确定(F5)"),
          QStringLiteral("取消(Esc)")};
}

}  // namespace

// ---- the list

PartnerList::PartnerList(Kind kind, QWidget* parent) : MasterListDialog(listLayout(kind), parent), kind_(kind) {
  // The button bar is the first row of the list's layout; 导入 and 复制 go before 退出.
  auto* bar = static_cast<QBoxLayout*>(layout()->itemAt(0)->layout());
  // insertWidget at count() - 2 places a button before the last two items of the bar. With 9 items
  // 导入 goes to index 7; the count is then 10, so 复制 goes to index 8, right after it. Adding items
  // at the end of the bar would shift both.
  QPushButton* import = adminui::button(QStringLiteral("导入"), QStringLiteral("btn_Import"), this);
  connect(import, &QPushButton::clicked, this, &PartnerList::importRows);
  bar->insertWidget(bar->count() - 2, import);
  if (isSupplier(kind)) {
    QPushButton* copy = adminui::button(QStringLiteral("复制"), QStringLiteral("btn_Copy"), this);
    connect(copy, &QPushButton::clicked, this, &PartnerList::copyCustomer);
    bar->insertWidget(bar->count() - 2, copy);
  }
  popupMenu()->addSeparator();
  QAction* shortCode = popupMenu()->addAction(QStringLiteral("修改简码(&W)"));
  shortCode->setObjectName(QStringLiteral("btnRJm"));
  connect(shortCode, &QAction::triggered, this, &PartnerList::editShortCode);
  // The first load has to happen here and not in the base constructor: openRows is pure virtual
  // there, and the override needs kind_, which is set after the base is built.
  reload();
}

// The query is opened before it is handed over, and the caller becomes its owner. The values
// travel as parameters beside the SQL text, not inside it.
std::unique_ptr<Query> PartnerList::openRows() {
  const partners::Statement st = partners::listStatement(kind_);
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(st.sql, st.params);
  q->open();
  return q;
}

// A cancelled dialog gives no pick, and showSaved then runs with an empty code: the rows are read
// again but there is no saved row to go to.
void PartnerList::addRow() {
  const std::optional<PartnerPick> pick = addPartnerDialog(kind_, this);
  showSaved(pick ? pick->code : QString());
}

void PartnerList::modifyRow() {
  // The code is taken before the dialog opens, so the same partner is looked up again afterwards
  // whether the dialog saved or was cancelled. Without a current row nothing happens.
  const QString sn = currentCode();
  if (sn.isEmpty()) return;
  modifyPartnerDialog(kind_, sn, this);
  showSaved(sn);
}

void PartnerList::searchRows() {
  std::unique_ptr<SearchDialog> dialog(new SearchDialog(searchSpec(kind_), this));
  // Cancelling leaves the present filter and key box as they are. Confirming with all fields empty
  // is different: it gives an empty filter, which shows every row.
  if (platform::showModal(dialog.get()) != QDialog::Accepted) return;
  showSearchResult(dialog->filter());
}

void PartnerList::setRowDisabled(bool disabled) {
  const QString sn = currentCode();
  if (sn.isEmpty()) return;
  // The new state goes to the database first, and the check column then follows from reading the
  // rows again, so the grid cell is not set by hand.
  partners::setDisabled(kind_, sn, disabled);
  showSaved(sn);
}

void PartnerList::editShortCode() {
  const QString sn = currentCode();
  if (sn.isEmpty()) return;
  // A non-empty code implies a current row, so r can be used for reading the cells. Name and old
  // code are copied into the dialog here, before anything reloads the grid.
  const int r = grid()->currentRow();
  std::unique_ptr<ShortCodeDialog> dialog(
      new ShortCodeDialog(grid()->str(r, col(kind_, "name")), grid()->str(r, col(kind_, "jm")), this));
  if (platform::showModal(dialog.get()) != QDialog::Accepted) return;
  partners::setShortCode(kind_, sn, dialog->shortCode());
  showSaved(sn);
}

void PartnerList::copyCustomer() {
  std::unique_ptr<CustomerCopyDialog> dialog(new CustomerCopyDialog(this));
  // The modal result is not needed: savedCode() is filled by a successful copy and stays empty
  // after a cancel, which showSaved accepts.
  platform::showModal(dialog.get());
  showSaved(dialog->savedCode());
}

void PartnerList::importRows() {
  // partnerImport() returns a replaceable function, called here with the list as parent. Its true
  // result means rows were imported; otherwise the grid is not read again.
  if (partnerImport()(this, kind_)) reload();
}

// Both are the hooks of the base class's deleteRow: an empty string lets the delete go on, and a
// text is shown to the operator as the refusal.
QString PartnerList::deleteRefusal(const QString& sn) { return partners::deleteRefusal(kind_, sn); }
QString PartnerList::deleteRecord(const QString& sn) { return partners::deletePartner(kind_, sn); }

// ---- add and modify

PartnerEdit::PartnerEdit(Kind kind, const QString& sn, QWidget* parent) : AdminDialog(parent), kind_(kind), sn_(sn) {
  // The kind and modifying() together select one of four object names and titles. addPartnerDialog
  // passes an empty sn, modifyPartnerDialog the code of an existing partner.
  const bool s = isSupplier(kind);
  setObjectName(s ? (modifying() ? QStringLiteral("TF_Ghsgl_Modi") : QStringLiteral("TF_Ghsgl_Add"))
                  : (modifying() ? QStringLiteral("TF_Khgl_Modi") : QStringLiteral("TF_Khgl_Add")));
  setWindowTitle(s ? (modifying() ? QStringLiteral("修改供货商") : QStringLiteral("添加供货商"))
                   : (modifying() ? QStringLiteral("修改客户") : QStringLiteral("增加客户")));
  auto* box = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  tname_ = adminui::lineEdit(col(kind, "name"), 128, this);
  form->addRow(s ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), tname_);
  comType_ = new QComboBox(this);
  comType_->setObjectName(QStringLiteral("comType"));
  // A field with the flat button beside it that opens its list.
  auto withListButton = [this](QWidget* field, const QString& buttonName, void (PartnerEdit::*open)()) {
    // The row layout is created without a parent and gets its owner when the form's addRow takes
    // it. The stretch of 1 gives the field the spare width, so the button keeps its own size.
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    QPushButton* b = adminui::button(QStringLiteral("..."), buttonName, this);
    b->setFlat(true);
    connect(b, &QPushButton::clicked, this, open);
    row->addWidget(b);
    return row;
  };
  form->addRow(s ? QStringLiteral("供货商类型：") : QStringLiteral("客户类型："),
               withListButton(comType_, QStringLiteral("btnType"), &PartnerEdit::chooseType));
  tZone_ = adminui::lineEdit(QStringLiteral("tZone"), s ? 16 : 32, this);
  tZone_->setPlaceholderText(QStringLiteral("不存在的地区保存后会自动加入"));
  form->addRow(QStringLiteral("所属地区："), withListButton(tZone_, QStringLiteral("btnZone"), &PartnerEdit::chooseZone));
  tlxr_ = adminui::lineEdit(col(kind, "lxr"), s ? 16 : 32, this);
  form->addRow(QStringLiteral("联系人："), tlxr_);
  ttele_ = adminui::lineEdit(col(kind, "tele"), 32, this);
  form->addRow(QStringLiteral("联系电话："), ttele_);
  tlwje_ = new NumberEdit(this);
  tlwje_->setObjectName(col(kind, "lwje"));
  setAmountEditFormat(tlwje_);
  // The upper bound 9999999.99 is exactly ten characters long, matching the maximum length set
  // next. Widening the range means raising that length too.
  tlwje_->setRange(-9999999.99, 9999999.99);
  tlwje_->setMaxLength(10);
  form->addRow(s ? QStringLiteral("期初应付：") : QStringLiteral("期初应收："), tlwje_);
  chkDefault_ = new QCheckBox(s ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), this);
  chkDefault_->setObjectName(QStringLiteral("chkDefault"));
  chkForbid_ = new QCheckBox(QStringLiteral("禁用"), this);
  chkForbid_->setObjectName(QStringLiteral("chkForbid"));
  auto* checks = new QHBoxLayout;
  checks->addWidget(chkDefault_);
  checks->addWidget(chkForbid_);
  form->addRow(QString(), checks);
  auto* note = new QLabel(s ? QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\n"
                                             "可以在往来帐款的应付款功能中输入期初金额.)")
                            : QStringLiteral("(新增此客户时,如果此客户目前欠我方的货款金额,可以在往来帐款\n"
                                             "中的应收款功能输入期初金额.)"),
                          this);
  note->setStyleSheet(QStringLiteral("color: red"));
  form->addRow(QString(), note);
  taddress_ = adminui::lineEdit(col(kind, "address"), 128, this);
  form->addRow(QStringLiteral("联系地址："), taddress_);
  tnote_ = adminui::lineEdit(col(kind, "note"), 200, this);
  form->addRow(QStringLiteral("备注："), tnote_);
  labCk_ = new QLabel(QStringLiteral("绑定仓库："), this);
  comCk_ = new QComboBox(this);
  comCk_->setObjectName(QStringLiteral("comCk"));
  form->addRow(labCk_, comCk_);
  left->addLayout(form);
  // The button and the confirm key set near the end of the constructor both run saveValue, so
  // neither way skips the duplicate-name question.
  left->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("取消(Esc)"), [this] { saveValue(); }));
  box->addLayout(left);

  // The area panel, hidden until the area button shows it.  Its buttons have no keys here:
  // F5 saves the dialog and Esc closes it while the panel is open too.
  zonePanel_ = new QFrame(this);
  zonePanel_->setObjectName(QStringLiteral("cxPanelZone"));
  zonePanel_->setFrameShape(QFrame::StyledPanel);
  auto* zoneBox = new QVBoxLayout(zonePanel_);
  zoneGrid_ = adminui::grid(QStringLiteral("cxGridZone"),
                            {GridColumn(QStringLiteral("z_sn"), QStringLiteral("编号"), 70),
                             GridColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 120),
                             GridColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 70)},
                            zonePanel_);
  zoneBox->addWidget(zoneGrid_);
  auto* zoneButtons = new QHBoxLayout;
  struct ZoneCommand {
    const char* caption;
    const char* name;
    // A std::function lets the three lambdas share one type. The command list is a temporary that
    // ends with the loop; connect keeps its own copy of run, so the buttons work afterwards.
    std::function<void()> run;
  };
  for (const ZoneCommand& c : {ZoneCommand{"添加(F8)", "btnZoneAdd", [this] { addZone(); }},
                               ZoneCommand{"确定(F5)", "btnZoneOK", [this] { takeZone(); }},
                               ZoneCommand{"退出(Esc)", "btnZoneExit", [this] { zonePanel_->hide(); }}}) {
    QPushButton* b = adminui::button(QString::fromUtf8(c.caption), QString::fromLatin1(c.name), zonePanel_);
    connect(b, &QPushButton::clicked, this, c.run);
    zoneButtons->addWidget(b);
  }
  zoneBox->addLayout(zoneButtons);
  box->addWidget(zonePanel_);
  zonePanel_->hide();
  connect(zoneGrid_, &platform::grid::DataGrid::rowActivated, this, &PartnerEdit::takeZone);
  // Connected before load() runs, so the stored area set there already narrows the grid, as does
  // each later change, whether typed or taken from the panel. zoneGrid_ must exist before this
  // connection is made.
  connect(tZone_, &QLineEdit::textChanged, this, [this](const QString& text) { filterAreas(zoneGrid_, text); });
  loadSmallList(zoneGrid_, partnertypes::SmallList::Areas);

  if (!s) {
    // Customers alone get the tree. For suppliers chkTree_ stays unset, which is what fillSalesmen
    // tests before doing anything.
    chkTree_ = checkTree(this);
    box->addWidget(chkTree_);
  }
  setConfirmKey([this] { saveValue(); });
  adminui::applyFontSize(this);
  // Has to stay last: load writes into the widgets built above, the salesmen tree included, and
  // its change of tZone_ triggers the area filter.
  load();
}

void PartnerEdit::fillSalesmen(const QString& storedList) {
  if (!chkTree_) return;
  // clear() deletes the old items, the former root among them, so root_ must be set anew at once;
  // setSalesmanChecked and saveValue both use it.
  chkTree_->clear();
  root_ = new QTreeWidgetItem(chkTree_, {QStringLiteral("选择业务员")});
  const QStringList names = partners::salesmanNames();
  // The result is matched to the names by index, so both lists must keep the same order. value(i)
  // gives false past the end, which leaves a name without an answer unchecked.
  const QList<bool> checked = partners::salesmenChecked(names, storedList);
  for (qsizetype i = 0; i < names.size(); ++i) {
    auto* item = new QTreeWidgetItem(root_, {names[i]});
    item->setCheckState(0, checked.value(i) ? Qt::Checked : Qt::Unchecked);
  }
  chkTree_->expandAll();
}

bool PartnerEdit::setSalesmanChecked(const QString& name, bool checked) { return setChildChecked(root_, name, checked); }

// Supplier types are plain texts with an empty first item, so index 0 means no type. Customer
// levels carry their sn as key and have no empty item, so index 0 is the first level. If there are
// no levels the combo stays at -1.
void PartnerEdit::fillTypes() {
  comType_->clear();
  if (isSupplier(kind_)) {
    comType_->addItem(QString());
    comType_->addItems(partners::supplierTypes());
  } else {
    for (const partners::Level& l : partners::customerLevels()) addKeyedItem(comType_, l.name, l.sn);
  }
  comType_->setCurrentIndex(0);
}

void PartnerEdit::chooseType() {
  if (isSupplier(kind_)) {
    const std::optional<QString> type = pickSmallListItem(partnertypes::SmallList::SupplierTypes, this);
    if (!type) return;  // closed by Esc: the combo stays as it was
    fillTypes();
    // The combo was refilled because the picker may have changed the list. A text that is not
    // found gives -1, no selection, and saveValue then leaves the type unset.
    comType_->setCurrentIndex(comType_->findText(*type));
    return;
  }
  const std::optional<QString> level = pickCustomerLevel(this);
  // A retail customer being modified keeps the level the combo shows.
  if (!level || (modifying() && storedLevel_ == partners::kRetailLevel)) return;
  fillTypes();
  // Levels are selected by key and not by text, so the choice holds even if two levels were shown
  // under the same name.
  comType_->setCurrentIndex(indexOfKey(comType_, *level));
}

void PartnerEdit::chooseZone() {
  zonePanel_->show();
  // Selecting the first row when none is current lets the confirm button take an area straight
  // away. An existing selection is kept, and an empty grid is left alone.
  if (zoneGrid_->rowCount() > 0 && zoneGrid_->currentRow() < 0) zoneGrid_->setCurrentRow(0);
}

void PartnerEdit::takeZone() {
  const int r = zoneGrid_->currentRow();
  // Without a current row the typed area stays, and the panel closes all the same. Setting the
  // text also fires textChanged, so the grid is filtered by the area just taken.
  if (r >= 0) tZone_->setText(zoneGrid_->str(r, QStringLiteral("z_name")));
  zonePanel_->hide();
}

void PartnerEdit::addZone() {
  // The list's own choice is not taken: the operator picks in the panel.
  pickSmallListItem(partnertypes::SmallList::Areas, this);
  // The grid is loaded again to include areas added in the picker. The filter is then applied by
  // hand, since the text has not changed and textChanged will not fire.
  loadSmallList(zoneGrid_, partnertypes::SmallList::Areas);
  filterAreas(zoneGrid_, tZone_->text());
}

// Starts from the state of a new partner: opening figure 0 and editable. Adding stops there, and
// so does a code for which no row is found; otherwise the stored entry overwrites these values.
void PartnerEdit::load() {
  fillTypes();
  tlwje_->setValue(0);
  tlwje_->setEnabled(true);
  std::optional<partners::PartnerRow> row;
  if (modifying()) row = partners::partnerBySn(kind_, sn_);
  if (!row) {
    fillBindingCombo(labCk_, comCk_, {}, {});
    fillSalesmen({});
    return;
  }
  // saveValue passes the id to nameTaken along with the name, so it must be set before the first
  // save of an existing partner.
  id_ = row->id;
  const partners::PartnerEntry& e = row->entry;
  // Keeps the level as stored, independent of later changes in the combo; chooseType compares it
  // with kRetailLevel. Suppliers have no level, so it is empty for them.
  storedLevel_ = isSupplier(kind_) ? QString() : e.type.value_or(QString());
  tname_->setText(e.name);
  tlxr_->setText(e.contact);
  ttele_->setText(e.tele);
  taddress_->setText(e.address);
  tnote_->setText(e.note);
  tZone_->setText(e.zone);
  tlwje_->showFigure(row->balance);
  chkDefault_->setChecked(e.isDefault);
  chkForbid_->setChecked(e.disabled);
  // A type no longer in the list shows no selection; saving then keeps it.
  comType_->setCurrentIndex(isSupplier(kind_) ? comType_->findText(e.type.value_or(QString()))
                                              : indexOfKey(comType_, e.type.value_or(QString())));
  fillBindingCombo(labCk_, comCk_, e.warehouseSn, e.warehouseName);
  // The built-in partner's warehouse binding cannot be changed here, nor its level if it is a
  // customer. The type of a built-in supplier stays selectable.
  const bool builtIn = sn_ == partners::kBuiltInPartner;
  comCk_->setEnabled(!builtIn);
  if (!isSupplier(kind_)) comType_->setEnabled(!builtIn);
  // Overrides the enabled state set at the top: partners::openingEditable decides for this partner
  // whether the figure may still be changed.
  tlwje_->setEnabled(partners::openingEditable(kind_, sn_));
  // The list is passed on with a comma after each name, the last included: salesmen A and B give
  // "A,B,". The test for an empty list avoids passing a lone comma.
  fillSalesmen(e.salesmen.isEmpty() ? QString() : e.salesmen.join(QLatin1Char(',')) + QLatin1Char(','));
}

// Reads the name back from the database by the saved code instead of taking the edit's text, so
// the caller gets what was stored. It is empty if nothing was saved or the row cannot be found.
QString PartnerEdit::savedName() const {
  if (savedCode_.isEmpty()) return {};
  const std::optional<partners::PartnerRow> row = partners::partnerBySn(kind_, savedCode_);
  return row ? row->entry.name : QString();
}

void PartnerEdit::saveValue() {
  // Makes the box evaluate its typed text first. With F5 the focus can still be in the box, and
  // figure() below could otherwise return the value from before the typing.
  tlwje_->interpretText();
  partners::PartnerEntry e;
  e.name = tname_->text();
  // Asked before the save, outside its transaction; the empty name is the save's refusal.
  if (!e.name.trimmed().isEmpty() && partners::nameTaken(kind_, e.name, id_) &&
      !platform::ask(partners::duplicateQuestion(kind_, modifying())))
    return;
  e.contact = tlxr_->text();
  e.tele = ttele_->text();
  e.address = taddress_->text();
  e.note = tnote_->text();
  e.zone = tZone_->text();
  e.opening = tlwje_->figure();
  e.isDefault = chkDefault_->isChecked();
  e.disabled = chkForbid_->isChecked();
  // No selection leaves e.type without a value, which differs from an empty text: the empty first
  // item of the supplier combo has index 0 and is saved as an empty type.
  if (comType_->currentIndex() >= 0)
    e.type = isSupplier(kind_) ? comType_->currentText() : comboKey(comType_, comType_->currentIndex());
  std::tie(e.warehouseSn, e.warehouseName) = chosenBinding(comCk_);
  e.salesmen = checkedChildren(root_);
  const SaveResult result = modifying() ? partners::modifyPartner(kind_, sn_, e) : partners::addPartner(kind_, e);
  // A refusal is shown and the dialog stays open with savedCode_ still empty. On success the code
  // is recorded before the dialog closes, and the callers rely on it.
  acceptSaved(this, result, &savedCode_);
}

// ---- copy of a customer

CustomerCopyDialog::CustomerCopyDialog(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Ghsgl_Copy"));
  setWindowTitle(QStringLiteral("复制客户资料到供货商信息"));
  enterMovesFocus_ = false;
  auto* box = new QVBoxLayout(this);
  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(new QLabel(QStringLiteral("输入客户信息查找："), this));
  QLineEdit* tkey = adminui::lineEdit(QStringLiteral("tkey"), 32, this);
  adminui::dropSymbolKeys(tkey);
  keyRow->addWidget(tkey);
  box->addLayout(keyRow);
  // The two hidden columns are needed: copyCurrent reads kh_sn from the current row, and the key
  // filter looks in kh_jm. Removing either breaks that use though nothing visible changes.
  grid_ = adminui::grid(QStringLiteral("cxGrid"),
                        {GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                         GridColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 80),
                         GridColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100),
                         GridColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 140),
                         GridColumn(QStringLiteral("kt_name"), QStringLiteral("客户类型"), 80),
                         GridColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80),
                         hiddenColumn(QStringLiteral("kh_sn")), hiddenColumn(QStringLiteral("kh_jm"))},
                        this);
  box->addWidget(grid_);
  const partners::Statement st = partners::listStatement(Kind::Customer, true);
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(st.sql, st.params);
  q->open();
  // The grid takes ownership of the opened query, so q is empty after the move and must not be
  // used again.
  grid_->adoptQuery(std::move(q));
  connect(grid_, &platform::grid::DataGrid::rowActivated, this, &CustomerCopyDialog::copyCurrent);
  connect(tkey, &QLineEdit::textChanged, this, [this](const QString& key) {
    // Runs at each change of the key and filters the grid without a new query. A key that yields
    // an empty filter clears the old one, so emptying the box brings all customers back.
    const GridFilter filter = keyFilter(key, {"kh_jm", "kh_name", "kh_lxr", "kh_tele"});
    if (filter.isEmpty())
      grid_->clearFilter();
    else
      grid_->setFilter(filter);
  });
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { copyCurrent(); }));
  // The confirm key, the button and activating a row all lead to copyCurrent, so the three behave
  // alike.
  setConfirmKey([this] { copyCurrent(); });
  adminui::applyFontSize(this);
}

void CustomerCopyDialog::copyCurrent() {
  const int r = grid_->currentRow();
  // With no row to copy, confirming acts like leaving: the dialog is rejected and savedCode_ stays
  // empty. A refused copy, by contrast, keeps the dialog open for another choice.
  if (r < 0) {
    reject();
    return;
  }
  acceptSaved(this, partners::copyCustomerToSuppliers(grid_->str(r, QStringLiteral("kh_sn"))), &savedCode_);
}

// ---- short code

ShortCodeDialog::ShortCodeDialog(const QString& name, const QString& shortCode, QWidget* parent) : AdminDialog(parent) {
  // The dialog edits text and writes nothing itself, in spite of the caption 保存. Accepting closes
  // it, and PartnerList::editShortCode then stores the code.
  setObjectName(QStringLiteral("TF_Ghsgl_Jm"));
  setWindowTitle(QStringLiteral("修改简码"));
  auto* box = new QVBoxLayout(this);
  auto* lName = new QLabel(name, this);
  lName->setObjectName(QStringLiteral("lName"));
  box->addWidget(lName);
  auto* form = new QFormLayout;
  tjm_ = adminui::lineEdit(QStringLiteral("tjm"), 20, this);
  adminui::dropSymbolKeys(tjm_);
  tjm_->setText(shortCode);
  form->addRow(QStringLiteral("简码："), tjm_);
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { accept(); }));
  setConfirmKey([this] { accept(); });
  adminui::applyFontSize(this);
}

// Returns the text as it stands in the edit, so it must be read while the dialog object still
// exists; the caller's unique_ptr sees to that.
QString ShortCodeDialog::shortCode() const { return tjm_->text(); }

// ---- entry points

PartnerImport& partnerImport() {
  // The static is created on the first call and returned by reference, so assigning to
  // partnerImport() replaces the import for later calls. The default runs the wizard modally and
  // reads imported() before the wizard goes out of scope.
  static PartnerImport entry = [](QWidget* parent, Kind kind) {
    PartnerImportWizard screen(kind, parent);
    platform::showModal(&screen);
    return screen.imported();
  };
  return entry;
}

std::optional<PartnerPick> addPartnerDialog(Kind kind, QWidget* parent) {
  std::unique_ptr<PartnerEdit> dialog(new PartnerEdit(kind, {}, parent));
  platform::showModal(dialog.get());
  // The saved code decides, not the modal result. The name is looked up afterwards, while the
  // dialog still exists, because savedName() needs its kind and code.
  if (dialog->savedCode().isEmpty()) return std::nullopt;
  return PartnerPick{dialog->savedCode(), dialog->savedName()};
}

bool modifyPartnerDialog(Kind kind, const QString& sn, QWidget* parent) {
  std::unique_ptr<PartnerEdit> dialog(new PartnerEdit(kind, sn, parent));
  platform::showModal(dialog.get());
  // True after a save and false after a cancel. modifyRow ignores the result, as it reads the rows
  // again in both cases.
  return !dialog->savedCode().isEmpty();
}

}  // namespace masterdata
