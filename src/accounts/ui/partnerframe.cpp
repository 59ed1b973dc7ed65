/*
 * Provides the common frame of the ledger and money screens: a tool row, a filter line with
 * period, partner and key text, a grid, and a partner picker floating above it. Derived screens
 * add buttons through toolButton() and implement search(), which the frame calls from its buttons,
 * keys and date presets. The chosen partner is kept as a code beside the visible name;
 * takePartner() sets both, and resetFrame() clears both and reloads the picker's list. A derived
 * screen calls resetFrame() first and search() after it, since resetting does not search.
 */
#include "accounts/ui/partnerframe.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rights.h"
#include "db/datamodule.h"
#include "documents/dateranges.h"
#include "documents/ui/datepresetmenu.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/keyfilter.h"

using platform::grid::GridColumn;

namespace accounts::ui {

namespace {

// Describes the picker for either side. The filter fields are the columns that typed text is
// matched against, and the code and name fields are what a choice hands to takePartner().
documents::ui::PartnerPanelDescriptor pickerOf(bool customers) {
  documents::ui::PartnerPanelDescriptor d;
  d.picker = true;
  if (customers) {
    d.objectName = QStringLiteral("RzPanel_Kh");
    d.namePart = QStringLiteral("Kh");
    d.columns = {GridColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70),
                 GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                 GridColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70),
                 GridColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100),
                 GridColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160)};
    d.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm")};
    d.codeField = QStringLiteral("kh_sn");
    d.nameField = QStringLiteral("kh_name");
  } else {
    // This assignment replaces the whole descriptor, including what was set above, so the
    // supplier's filter fields have to be set after it.
    d = documents::ui::supplierPickerDescriptor();
    d.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")};
  }
  // Cleared for both sides after the branches, because the supplier's ready-made descriptor may
  // bring a caption of its own.
  d.allCaption.clear();
  return d;
}

}  // namespace

// The object names are not parallel between the sides: "tkey" is the key edit for customers but
// the partner edit for suppliers. A lookup by name has to know which side it is on.
PartnerSide customerSide() {
  return PartnerSide{true, QStringLiteral("客户名称："), QStringLiteral("tKhName1"), QStringLiteral("tkey")};
}
PartnerSide supplierSide() {
  return PartnerSide{false, QStringLiteral("供货商名称："), QStringLiteral("tkey"), QStringLiteral("tkey2")};
}

PartnerFrame::PartnerFrame(const PartnerSide& side, QWidget* parent) : AdminDialog(parent), side_(side) {
  // Enter starts a search or confirms a partner on these screens, so it must not move the focus.
  enterMovesFocus_ = false;
  main_ = new QVBoxLayout(this);
  tools_ = new QHBoxLayout;
  // The stretch stays the last item of the row and pushes the buttons to the left; toolButton()
  // relies on it being there.
  tools_->addStretch(1);
  main_->addLayout(tools_);

  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(QStringLiteral("查询日期："), this));
  const auto dateEdit = [this](const QString& name) {
    auto* e = new QDateEdit(this);
    e->setObjectName(name);
    e->setDisplayFormat(platform::kDateFormat);
    e->setCalendarPopup(true);
    return e;
  };
  dateEdit1 = dateEdit(QStringLiteral("dateEdit1"));
  dateEdit2 = dateEdit(QStringLiteral("dateEdit2"));
  line->addWidget(dateEdit1);
  line->addWidget(new QLabel(QStringLiteral("至"), this));
  line->addWidget(dateEdit2);
  btnDate = adminui::button(QStringLiteral("▼"), QStringLiteral("btnDate"), this);
  line->addWidget(btnDate);
  line->addWidget(new QLabel(side.nameLabel, this));
  partnerEdit = adminui::lineEdit(side.nameEditName, 64, this);
  partnerEdit->setPlaceholderText(QStringLiteral("回车键开始查询"));
  platform::installKeyCharFilter(partnerEdit);
  line->addWidget(partnerEdit);
  btnPartner = adminui::button(QStringLiteral("…"), QStringLiteral("btnPartner"), this);
  line->addWidget(btnPartner);
  line->addWidget(new QLabel(QStringLiteral("单据号/备注："), this));
  keyEdit = adminui::lineEdit(side.keyEditName, 64, this);
  keyEdit->setPlaceholderText(QStringLiteral("回车键开始查询"));
  platform::installKeyCharFilter(keyEdit);
  line->addWidget(keyEdit);
  btnSearch = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this);
  line->addWidget(btnSearch);
  line->addStretch(1);
  main_->addLayout(line);
  // An empty row between the filters and the grid, left for derived screens to fill.
  extra_ = new QHBoxLayout;
  main_->addLayout(extra_);

  cxGrid = new platform::grid::DataGrid(this);
  cxGrid->setObjectName(QStringLiteral("cxGrid1"));
  main_->addWidget(cxGrid, 1);

  // The picker is in no layout; it has a fixed place and size and lies over the grid. That is why
  // it is raised whenever the button opens it.
  picker = new documents::ui::PartnerPanel(pickerOf(side.customers), this);
  picker->resize(640, 320);
  picker->move(80, 80);
  if (picker->allBox()) picker->allBox()->hide();

  presetMenu = new documents::ui::DatePresetMenu(this);
  presetMenu->attach(dateEdit1, dateEdit2);
  connect(btnDate, &QPushButton::clicked, this, [this] { presetMenu->popupBelow(btnDate); });
  connect(presetMenu, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { search(); });
  connect(btnSearch, &QPushButton::clicked, this, [this] { search(); });
  // Opening alone changes no filter; the partner is taken when the picker confirms.
  connect(btnPartner, &QPushButton::clicked, this, [this] {
    picker->openForKeys();
    picker->raise();
  });
  // textEdited reacts to typing and not to setText(), so the name that takePartner() writes into
  // the edit does not open the list again.
  connect(partnerEdit, &QLineEdit::textEdited, this, [this](const QString& t) { picker->showFiltered(t.trimmed()); });
  connect(partnerEdit, &QLineEdit::returnPressed, this, [this] { search(); });
  // While the partner list is shown the edit is its search box; otherwise Enter searches.
  platform::grid::installSearchKeys(
      partnerEdit, [this] { return picker->isHidden() ? nullptr : picker->grid(); }, [this] { picker->confirm(); });
  connect(keyEdit, &QLineEdit::returnPressed, this, [this] { search(); });
  // Made here in the base constructor, so it runs before any slot a derived screen connects to the
  // same signal. Those slots can count on the partner's code being set.
  connect(picker, &documents::ui::PartnerPanel::confirmed, this,
          [this](const QString& code, const QString& name) { takePartner(code, name); });
}

// Inserts before the closing stretch. The first button finds a count of 1 and goes to index 0, the
// second finds 2 and goes to index 1, so the buttons stand in the order of the calls.
QPushButton* PartnerFrame::toolButton(const QString& caption, const QString& name) {
  QPushButton* b = adminui::button(caption, name, this);
  tools_->insertWidget(tools_->count() - 1, b);
  return b;
}

// Tells whether the name box holds more than blanks, whether or not a partner was picked from the
// list.
bool PartnerFrame::partnerTyped() const { return !partnerEdit->text().trimmed().isEmpty(); }
QString PartnerFrame::startText() const { return dateEdit1->date().toString(platform::kDateFormat); }
QString PartnerFrame::endText() const { return dateEdit2->date().toString(platform::kDateFormat); }

// The code is stored before search() runs, because the search reads it.
void PartnerFrame::takePartner(const QString& code, const QString& name) {
  partnerSn_ = code;
  partnerEdit->setText(name);
  picker->hide();
  search();
}

// Opens the operator's partner list first and then gives the picker a source that reads the same
// named query of the data module. The side decides both, so the two choices must agree.
void PartnerFrame::loadPartners() {
  if (side_.customers)
    openCustomerListForOperator(QStringLiteral("0"));
  else
    openSupplierListForOperator(QStringLiteral("0"));
  picker->grid()->setSource(std::make_unique<platform::grid::QueryRowSource<Query>>(
                                dm().query(side_.customers ? QStringLiteral("Q_Khxx") : QStringLiteral("Q_Ghsxx"))),
                            false);
}

// Returns the filters to their start: no partner, the current month up to today, and an empty key
// text if the caller wants that. The key text is optional because one money screen keeps it
// between showings.
void PartnerFrame::resetFrame(bool clearKey) {
  partnerSn_.clear();
  picker->hide();
  const documents::DateRange month = documents::monthToDate(platform::clock::today());
  dateEdit1->setDate(month.from);
  dateEdit2->setDate(month.to);
  partnerEdit->clear();
  if (clearKey) keyEdit->clear();
  loadPartners();
}

// Returns true when the key was used. While the picker is shown, Esc and F5 go to it, so they act
// on the list and not on the screen behind; F2 searches in either state.
bool PartnerFrame::onKey(int key) {
  if (!picker->isHidden()) {
    if (key == Qt::Key_Escape || key == Qt::Key_F5) return picker->handleKey(key);
  }
  if (key == Qt::Key_F2) {
    search();
    return true;
  }
  return false;
}

}  // namespace accounts::ui
