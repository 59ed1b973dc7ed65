/*
 * Turns a descriptor into a panel for picking a supplier or customer. The descriptor functions
 * supply names, captions, columns and filter fields, and each picker version starts from its panel
 * version and alters it. The constructor builds the controls once. After that, buttons, keys and
 * row activation all meet in `confirm`, `requestAdd` and `requestModify`, which emit signals and
 * leave rows and documents to the screen. Filtering works on the rows the grid already holds, so
 * typing in the search box runs no query here.
 */
#include "documents/ui/partnerpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"
#include "platform/ui/keyfilter.h"

using platform::grid::GridColumn;

namespace documents::ui {

// Only columns and filter fields are set here. The object name, name part, search caption and code
// and name fields are the struct's defaults, which are the supplier's, so changing those defaults
// changes this panel.
PartnerPanelDescriptor supplierPanelDescriptor() {
  PartnerPanelDescriptor desc;
  desc.columns = {GridColumn(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                  GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                  GridColumn(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70),
                  GridColumn(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100),
                  GridColumn(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160),
                  GridColumn(QStringLiteral("ghs_type"), QStringLiteral("供货商类型"), 90)};
  // `ghs_jm` is searched although no column shows it, so the rows given to the grid need that
  // field too.
  desc.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                       QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
  return desc;
}

PartnerPanelDescriptor supplierPickerDescriptor() {
  PartnerPanelDescriptor desc = supplierPanelDescriptor();
  desc.objectName = QStringLiteral("RzPanel_Ghs2");
  desc.namePart = QStringLiteral("Ghs2");
  // Drops whatever column stands last, so `ghs_type` must stay at the end of the supplier panel's
  // list.
  desc.columns.removeLast();  // no supplier type
  desc.picker = true;
  desc.allCaption = QStringLiteral("查询全部供货商");
  return desc;
}

PartnerPanelDescriptor customerPanelDescriptor() {
  PartnerPanelDescriptor desc;
  desc.objectName = QStringLiteral("RzPanelKh");
  desc.namePart = QStringLiteral("Kh");
  desc.searchCaption = QStringLiteral("查找客户(F2)：");
  desc.columns = {GridColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70),
                  GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                  GridColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70),
                  GridColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100),
                  GridColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160),
                  GridColumn(QStringLiteral("ktname"), QStringLiteral("客户类型"), 90)};
  // Unlike the supplier's list, this one also matches the contact, `kh_lxr`. `kh_jm` is matched
  // without being shown.
  desc.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"),  QStringLiteral("kh_sn"),
                       QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"), QStringLiteral("kh_address")};
  desc.codeField = QStringLiteral("kh_sn");
  desc.nameField = QStringLiteral("kh_name");
  return desc;
}

PartnerPanelDescriptor customerPickerDescriptor() {
  PartnerPanelDescriptor desc = customerPanelDescriptor();
  desc.objectName = QStringLiteral("RzPanel_Kh2");
  desc.namePart = QStringLiteral("Kh2");
  // Relies on `ktname` being the last column of the customer panel.
  desc.columns.removeLast();  // no customer type
  desc.picker = true;
  desc.allCaption = QStringLiteral("查询全部客户");
  return desc;
}

PartnerPanel::PartnerPanel(const PartnerPanelDescriptor& desc, QWidget* parent) : QFrame(parent), desc_(desc) {
  setObjectName(desc.objectName);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(desc.searchCaption, this));
  key_ = new QLineEdit(this);
  key_->setObjectName(QStringLiteral("tkey"));
  platform::installKeyCharFilter(key_);
  top->addWidget(key_, 1);
  order_ = new QComboBox(this);
  order_->setObjectName(QStringLiteral("comSx"));
  order_->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
  top->addWidget(order_);
  layout->addLayout(top);
  // A picker still creates the label, search box and order combo and only hides them, so `key_`
  // and `order_` are never null after construction. `all_` exists in a picker alone and is tested
  // before use elsewhere.
  if (desc.picker) {
    for (int i = 0; i < top->count(); ++i)
      if (QWidget* w = top->itemAt(i)->widget()) w->hide();
    all_ = new QCheckBox(desc.allCaption, this);
    all_->setObjectName(QStringLiteral("chk%1All").arg(desc.namePart));
    layout->addWidget(all_);
    // `clicked` comes from the user only, so the `setChecked(false)` in `showFiltered` does not
    // come back here. Unchecking by hand does nothing.
    connect(all_, &QCheckBox::clicked, this, [this](bool on) {
      if (!on) return;
      hide();
      emit allChosen();
    });
  }

  grid_ = new platform::grid::DataGrid(this);
  grid_->setObjectName(QStringLiteral("cxGrid%1View").arg(desc.namePart));
  grid_->setColumns(desc.columns);
  layout->addWidget(grid_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto button = [&](const QString& suffix, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("btn%1%2").arg(desc.namePart, suffix));
    // Inside a dialog a push button is auto-default and Enter would press it; turned off, Enter in
    // the search box stays with the search keys.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  add_ = button(QStringLiteral("Add"), QStringLiteral("添加(F8)"));
  modify_ = button(QStringLiteral("Modi"), QStringLiteral("修改(F9)"));
  QPushButton* ok = button(QStringLiteral("OK"), QStringLiteral("确定(F5)"));
  QPushButton* exit = button(QStringLiteral("Exit"), QStringLiteral("退出(Esc)"));
  layout->addLayout(buttons);

  connect(key_, &QLineEdit::textChanged, this, [this](const QString& t) { filter(t); });
  platform::grid::installSearchKeys(key_, [this] { return grid_; }, [this] { confirm(); });
  connect(order_, &QComboBox::currentIndexChanged, this, [this](int i) { emit orderChanged(i); });
  connect(grid_, &platform::grid::DataGrid::rowActivated, this, [this] { confirm(); });
  connect(add_, &QPushButton::clicked, this, &PartnerPanel::requestAdd);
  connect(modify_, &QPushButton::clicked, this, &PartnerPanel::requestModify);
  connect(ok, &QPushButton::clicked, this, &PartnerPanel::confirm);
  connect(exit, &QPushButton::clicked, this, &QWidget::hide);
  // Has to follow the creation of `add_` and `modify_`, which it hides. With them hidden, F8 and
  // F9 do nothing in a picker either.
  if (desc.picker) setEditButtonsVisible(false);
  hide();
}

int PartnerPanel::order() const { return order_->currentIndex(); }
// A changed index emits `orderChanged` just as a user's choice does: going from 0 to 1 emits 1,
// while setting 0 again emits nothing.
void PartnerPanel::setOrder(int index) { order_->setCurrentIndex(index); }

void PartnerPanel::filter(const QString& text) { grid_->filterContains(desc_.filterFields, text); }

// The text goes straight to the filter and is not copied into the search box. The "all" box is
// cleared because the list is now used to pick one partner.
void PartnerPanel::showFiltered(const QString& text) {
  if (all_) all_->setChecked(false);
  show();
  raise();
  filter(text);
}

// The empty filter comes first, so the row count and row 0 below refer to the whole list and not
// to an earlier filter's remainder.
void PartnerPanel::openForKeys() {
  showFiltered(QString());
  if (grid_->rowCount() > 0) grid_->setCurrentRow(0);
  // `isHidden` tells whether the box itself was hidden, as the constructor does for a picker; it
  // does not depend on whether the parents are on screen yet.
  if (key_ && !key_->isHidden())
    key_->setFocus();
  else
    grid_->view()->setFocus();
}

void PartnerPanel::setEditButtonsVisible(bool visible) {
  add_->setVisible(visible);
  modify_->setVisible(visible);
}

// True means the key is used up, even when the request was dropped, for example F8 while the add
// button is hidden.
bool PartnerPanel::handleKey(int key) {
  switch (key) {
    case Qt::Key_F8:
      requestAdd();
      return true;
    case Qt::Key_F9:
      requestModify();
      return true;
    case Qt::Key_F5:
      confirm();
      return true;
    case Qt::Key_Escape:
      hide();
      return true;
    case Qt::Key_F2:
      key_->setFocus();
      return true;
    default:
      return false;
  }
}

// Without a current row nothing happens and the panel stays open. Code and name are read before
// the signal, so a receiver that reloads the grid cannot change what it is given.
void PartnerPanel::confirm() {
  if (grid_->currentRow() < 0) return;
  const QString code = grid_->currentStr(desc_.codeField);
  const QString name = grid_->currentStr(desc_.nameField);
  hide();
  emit confirmed(code, name);
}

// Adding and modifying count only while their buttons are there (the right to keep partners).
void PartnerPanel::requestAdd() {
  if (!add_->isHidden()) emit addRequested();
}

void PartnerPanel::requestModify() {
  // An empty list emits nothing, since there is no code to send. Unlike `confirm`, this leaves the
  // panel open.
  if (!modify_->isHidden() && grid_->rowCount() > 0) emit modifyRequested(grid_->currentStr(desc_.codeField));
}

}  // namespace documents::ui
