/*
 * Builds the operator list and the dialog that adds or changes one operator, and leaves the rules
 * and the storage to the operators functions. The list screen keeps the filtered rows in shown_,
 * in step with the grid, so a grid row number leads back to an operator; after a change the list
 * is read again. Functions that can refuse return a text, where an empty one means success, and
 * the screen shows it. The edit dialog serves both cases: id 0 adds, another id modifies.
 */
#include "shell/ui/admin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using adminui::button;

TF_Admin::TF_Admin(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Admin"));
  setWindowTitle(QStringLiteral("操作员设置"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btn_Add_ = button(QStringLiteral("增加"), QStringLiteral("btn_Add"), this);
  btn_Modi_ = button(QStringLiteral("修改"), QStringLiteral("btn_Modi"), this);
  btn_Dele_ = button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this);
  btn_Exit_ = button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  for (QPushButton* b : {btn_Add_, btn_Modi_, btn_Dele_, btn_Exit_}) bar->addWidget(b);
  bar->addStretch();
  layout->addLayout(bar);

  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("请输入操作员的相关信息进行查询："), this));
  tkey_ = new QLineEdit(this);
  tkey_->setObjectName(QStringLiteral("tkey"));
  adminui::dropSymbolKeys(tkey_);
  search->addWidget(tkey_);
  btnSearch2_ = button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), this);
  search->addWidget(btnSearch2_);
  search->addStretch();
  layout->addLayout(search);

  using platform::grid::ColumnKind;
  using platform::grid::GridColumn;
  GridColumn sn(QStringLiteral("a_sn"), QStringLiteral("编号"), 90);
  // The footer of this column counts the rows, so it follows the search filter and not the whole
  // table.
  sn.summary = platform::grid::SummaryKind::Count;
  sn.summaryFormat = QStringLiteral("数量：0");
  GridColumn zreoje(QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), 110, ColumnKind::Number);
  zreoje.displayFormat = QStringLiteral("￥,0.00;￥-,0.00");
  cxGridView_ = adminui::grid(QStringLiteral("cxGridView"),
                              {sn, GridColumn(QStringLiteral("a_name"), QStringLiteral("用户名称"), 140),
                               GridColumn(QStringLiteral("r_name"), QStringLiteral("所属角色"), 140), zreoje,
                               GridColumn(QStringLiteral("a_jy"), QStringLiteral("停用"), 60, ColumnKind::Check)},
                              this);
  layout->addWidget(cxGridView_);

  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  // Menu entries run the same slots as the buttons, so both ways share the checks made there.
  auto addAction = [this](const QString& text, const QString& name, void (TF_Admin::*slot)()) {
    QAction* a = popup_->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  addAction(QStringLiteral("增加(&V)"), QStringLiteral("btnRAdd"), &TF_Admin::btn_AddClick);
  addAction(QStringLiteral("修改(&W)"), QStringLiteral("btnRModi"), &TF_Admin::btn_ModiClick);
  addAction(QStringLiteral("删除(&X)"), QStringLiteral("btnRDele"), &TF_Admin::btn_DeleClick);
  popup_->addSeparator();
  addAction(QStringLiteral("复制操作员(&Y)"), QStringLiteral("btnRCopy"), &TF_Admin::btnRCopyClick);
  actPaste_ = addAction(QStringLiteral("粘贴操作员(&Z)"), QStringLiteral("btnRPaste"), &TF_Admin::btnRPasteClick);
  // The view emits customContextMenuRequested only under this policy; without it the popup never
  // opens.
  cxGridView_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGridView_->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(cxGridView_->view()->viewport()->mapToGlobal(at)); });

  connect(btn_Add_, &QPushButton::clicked, this, &TF_Admin::btn_AddClick);
  connect(btn_Modi_, &QPushButton::clicked, this, &TF_Admin::btn_ModiClick);
  connect(btn_Dele_, &QPushButton::clicked, this, &TF_Admin::btn_DeleClick);
  connect(btn_Exit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSearch2_, &QPushButton::clicked, this, &TF_Admin::btnSearch2Click);
  connect(cxGridView_, &platform::grid::DataGrid::rowActivated, this, [this] { btn_ModiClick(); });

  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  // Comes last because it touches actPaste_ and fills the grid, which must both exist by then.
  FormActivate();
}

// Empties the paste buffer and reloads the list. The search filter is left alone, so a filter set
// earlier still applies.
void TF_Admin::FormActivate() {
  copy_ = {};
  actPaste_->setEnabled(false);
  refresh();
}

// shown_ and rows grow together, one entry each per matching operator, which keeps grid row i
// equal to shown_[i]. currentOperator and selectOperator depend on this; a row skipped in one list
// but not in the other would make a command hit the wrong operator.
void TF_Admin::refresh() {
  shown_.clear();
  QList<QVariantList> rows;
  for (const operators::OperatorRow& r : operators::listOperators()) {
    if (!operators::matchesSearch(r, filter_)) continue;
    shown_ << r;
    rows << QVariantList{r.sn, r.name, r.roleName, r.zreoje, r.disabled ? 1 : 0};
  }
  adminui::fillGrid(cxGridView_,
                    {QStringLiteral("a_sn"), QStringLiteral("a_name"), QStringLiteral("r_name"), QStringLiteral("a_zreoje"),
                     QStringLiteral("a_jy")},
                    rows);
}

// The pointer leads into shown_ and is valid only until the next refresh, which clears that list.
// It is null when no row is current, and every caller checks for that.
const operators::OperatorRow* TF_Admin::currentOperator() const {
  const int r = cxGridView_->currentRow();
  return r < 0 || r >= shown_.size() ? nullptr : &shown_[r];
}

// Looks only through the rows that pass the filter, and the first one with exactly this name wins.
bool TF_Admin::selectOperator(const QString& name) {
  for (int i = 0; i < shown_.size(); ++i)
    if (shown_[i].name == name) {
      cxGridView_->setCurrentRow(i);
      return true;
    }
  return false;
}

void TF_Admin::btn_AddClick() {
  std::unique_ptr<TF_Admin_Add> dialog(new TF_Admin_Add(this));
  platform::showModal(dialog.get());
  // Reloads whether the dialog was stored or cancelled, so its result need not be looked at.
  refresh();
}

void TF_Admin::btn_ModiClick() {
  const operators::OperatorRow* row = currentOperator();
  if (!row) return;
  // The id is taken out now because refresh clears shown_ and leaves row dangling.
  const qint64 id = row->id;
  std::unique_ptr<TF_Admin_Modi> dialog(new TF_Admin_Modi(id, this));
  platform::showModal(dialog.get());
  refresh();
  // The list is reloaded (and may be re-sorted by the disabled mark): the edited operator
  // stays the current row, so a second change does not land on somebody else.
  for (int i = 0; i < shown_.size(); ++i)
    if (shown_[i].id == id) cxGridView_->setCurrentRow(i);
}

// The refusal is looked up before the question, so nobody is asked to confirm a deletion that
// cannot happen. The row is last used before refresh.
void TF_Admin::btn_DeleClick() {
  const operators::OperatorRow* row = currentOperator();
  if (!row) return;
  const QString refusal = operators::deleteRefusal(*row);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::askDestructive(QStringLiteral("您确定要删除当前操作员吗！"))) return;
  operators::deleteOperator(*row);
  refresh();
}

void TF_Admin::btnRCopyClick() {
  const operators::OperatorRow* row = currentOperator();
  if (!row) return;
  copy_ = operators::copyOperator(*row);
  // Paste stays disabled until a first copy has been made; FormActivate disables it again.
  actPaste_->setEnabled(true);
}

// The buffer is kept after a paste, so the same copy can be pasted again. A refusal leaves the
// list as it is.
void TF_Admin::btnRPasteClick() {
  if (!copy_.set) return;
  const QString refusal = operators::pasteOperator(copy_);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  refresh();
}

void TF_Admin::btnSearch2Click() {
  // The filter changes only here: text typed but not yet searched for has no effect on the reloads
  // after an add, change or deletion. Searching with an empty box stores an empty filter.
  filter_ = tkey_->text();
  refresh();
}

bool TF_Admin::onKey(int key) {
  if (key == Qt::Key_F2) {
    btnSearch2Click();
    return true;
  }
  // Enter is reported as handled without doing anything, so the base class does not act on it in
  // this screen.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  return false;
}

// The add and modify dialogs.

TF_Admin_Edit::TF_Admin_Edit(qint64 id, QWidget* parent) : AdminDialog(parent), id_(id) {
  // The id decides the object name, the caption and whether the "停用" box is made; the rest of the
  // layout is the same for both dialogs.
  setObjectName(id == 0 ? QStringLiteral("TF_Admin_Add") : QStringLiteral("TF_Admin_Modi"));
  setWindowTitle(id == 0 ? QStringLiteral("增加操作员") : QStringLiteral("修改操作员"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  tname_ = new QLineEdit(this);
  tname_->setObjectName(QStringLiteral("tname"));
  tname_->setMaxLength(16);
  form->addRow(QStringLiteral("用户名称："), tname_);
  comRole_ = new QComboBox(this);
  comRole_->setObjectName(QStringLiteral("comRole"));
  form->addRow(QStringLiteral("所属角色："), comRole_);
  tpwd_ = new QLineEdit(this);
  tpwd_->setObjectName(QStringLiteral("tpwd"));
  tpwd1_ = new QLineEdit(this);
  tpwd1_->setObjectName(QStringLiteral("tpwd1"));
  for (QLineEdit* e : {tpwd_, tpwd1_}) {
    e->setMaxLength(16);
    e->setEchoMode(QLineEdit::Password);
  }
  form->addRow(QStringLiteral("用户密码："), tpwd_);
  form->addRow(QStringLiteral("再次输入密码："), tpwd1_);
  tzreoje_ = new NumberEdit(this);
  tzreoje_->setObjectName(QStringLiteral("tzreoje"));
  tzreoje_->setDecimals(2);
  // A minus sign can be typed, so that a negative amount is refused with a message
  // instead of leaving a lone "-" that saves as 0.
  tzreoje_->setRange(-99999, 999999);
  // Both ends of the range, 999999 and -99999, are six characters long.
  tzreoje_->setMaxLength(6);
  form->addRow(QStringLiteral("抹零金额："), tzreoje_);
  chkPos_ = new QCheckBox(QStringLiteral("POS柜长"), this);
  chkPos_->setObjectName(QStringLiteral("chkPos"));
  // The box is hidden but still loaded and saved: it carries an operator's pos value through a
  // change, and a new operator gets false.
  chkPos_->setVisible(false);
  form->addRow(QString(), chkPos_);
  // In the add dialog chkJy_ stays null, so code that uses it must check the pointer or run only
  // when modifying.
  if (id != 0) {
    chkJy_ = new QCheckBox(QStringLiteral("停用"), this);
    chkJy_->setObjectName(QStringLiteral("chkJy"));
    form->addRow(QString(), chkJy_);
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK_ = button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  btnCancel_ = button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);
  connect(btnOK_, &QPushButton::clicked, this, &TF_Admin_Edit::saveValue);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

  adminui::applyFontSize(this);
  FormActivate();
}

// Sets the blank state of the add dialog first, then lays the stored operator over it when
// modifying. The role list has to be filled before a role can be selected in it.
void TF_Admin_Edit::FormActivate() {
  fillKeyedCombo(comRole_, QStringLiteral("jxc_role"), QStringLiteral("r_name"), QString(), QStringLiteral("id"),
                 QStringLiteral("r_sn"));
  tname_->clear();
  tpwd_->clear();
  tpwd1_->clear();
  tzreoje_->setValue(0);
  chkPos_->setChecked(false);
  // An empty role table leaves nothing selected.
  comRole_->setCurrentIndex(comRole_->count() > 0 ? 0 : -1);
  if (!modifying()) return;
  const std::optional<operators::OperatorRow> row = operators::operatorById(id_);
  if (!row) return;
  tname_->setText(row->name);
  // findText gives -1 for a role name that is not in the list, which leaves the box without a
  // selection instead of on the first role.
  comRole_->setCurrentIndex(comRole_->findText(row->roleName));
  tzreoje_->setValue(row->zreoje);
  // The stored password is never shown: empty boxes keep it.
  chkPos_->setChecked(row->pos);
  chkJy_->setChecked(row->disabled);
  // The built-in operator keeps its role and cannot be disabled here. saveValue still reads both
  // locked controls, so their loaded values are sent along with the rest.
  if (row->sn == operators::kBuiltInOperator) {
    comRole_->setEnabled(false);
    chkJy_->setEnabled(false);
  }
}

// Gathers the controls into one entry and passes it on unchecked; the name, password and amount
// rules are applied by the operators functions. After a refusal the dialog stays open with the
// input intact.
void TF_Admin_Edit::saveValue() {
  operators::OperatorEntry e;
  e.name = tname_->text();
  e.roleSn = comboKey(comRole_, comRole_->currentIndex());
  e.password = tpwd_->text();
  e.passwordAgain = tpwd1_->text();
  // F5 saves while the cursor is still in the box: take what is typed there.
  tzreoje_->interpretText();
  e.zreoje = tzreoje_->value();
  e.pos = chkPos_->isChecked();
  // The null check covers the add dialog: a new operator is never disabled.
  e.disabled = chkJy_ && chkJy_->isChecked();
  const QString refusal = modifying() ? operators::modifyOperator(id_, e) : operators::addOperator(e);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  accept();
}

// Other keys return false and are left to the base class.
bool TF_Admin_Edit::onKey(int key) {
  if (key == Qt::Key_F5) {
    saveValue();
    return true;
  }
  return false;
}
