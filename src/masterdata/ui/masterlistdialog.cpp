/*
 * Provides the common list screen of master data, with its command bar, key search, grid and
 * pop-up menu, and helpers for the dialogs around it. A Layout supplies captions, columns and
 * field names, while openRows, deleteRefusal, deleteRecord and the add, modify and search commands
 * supply what differs between lists. Rows enter the grid through reload, and both kinds of search
 * end in applyFilter, so one replaces the other. SearchDialog collects values field by field and
 * turns them into such a filter.
 */
#include "masterdata/ui/masterlistdialog.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/printvars.h"
#include "core/ui/combos.h"
#include "db/database.h"
#include "documents/ui/gridprint.h"
#include "masterdata/masterlist.h"
#include "masterdata/staff.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/report/reportpreview.h"

namespace masterdata {

using adminui::button;

// Buttons and menu items call the same methods, so a command behaves alike from either place. The
// object name is set first, ahead of the form bounds and font size applied at the end.
MasterListDialog::MasterListDialog(const Layout& layout, QWidget* parent) : AdminDialog(parent), layout_(layout) {
  setObjectName(layout.objectName);
  setWindowTitle(layout.caption);
  enterMovesFocus_ = false;
  auto* box = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  struct Command {
    const char* caption;
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Command> commands = {
      {"增加", "btn_Add", [this] { addRow(); }},        {"修改", "btn_Modi", [this] { modifyRow(); }},
      {"删除", "btn_Dele", [this] { deleteRow(); }},     {"查找", "btn_Search", [this] { searchRows(); }},
      {"全部", "btn_All", [this] { showAll(); }},        {"打印", "btn_Print", [this] { printList(); }},
      {"导出", "btn_Export", [this] { exportList(); }},  {"退出", "btn_Exit", [this] { reject(); }},
  };
  for (const Command& c : commands) {
    QPushButton* b = button(QString::fromUtf8(c.caption), QString::fromLatin1(c.name), this);
    connect(b, &QPushButton::clicked, this, c.run);
    bar->addWidget(b);
  }
  bar->addStretch();
  box->addLayout(bar);

  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(layout.searchLabel, this));
  tkey_ = new QLineEdit(this);
  tkey_->setObjectName(QStringLiteral("tkey"));
  adminui::dropSymbolKeys(tkey_);
  search->addWidget(tkey_);
  QPushButton* find = button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), this);
  connect(find, &QPushButton::clicked, this, &MasterListDialog::applyKeyFilter);
  search->addWidget(find);
  if (!layout.searchNote.isEmpty()) search->addWidget(new QLabel(layout.searchNote, this));
  search->addStretch();
  box->addLayout(search);

  grid_ = adminui::grid(QStringLiteral("cxGrid"), layout.columns, this);
  box->addWidget(grid_);
  connect(grid_, &platform::grid::DataGrid::rowActivated, this, [this] { modifyRow(); });

  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  const QStringList& p = layout.popupCaptions;
  int i = 0;
  // Takes the next caption at each call, so the calls must keep the order of popupCaptions. With a
  // disable field that item uses index 3 and search index 4; without one search uses index 3. A
  // caption missing from the list comes out empty.
  auto item = [&](const char* name, std::function<void()> run) {
    QAction* a = popup_->addAction(p.value(i++));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  item("btnRAdd", [this] { addRow(); });
  item("btnRModi", [this] { modifyRow(); });
  item("btnRDele", [this] { deleteRow(); });
  if (!layout.disableField.isEmpty()) {
    disable_ = popup_->addAction(p.value(i++));
    disable_->setObjectName(QStringLiteral("btnRJy"));
    disable_->setCheckable(true);
    // Uses triggered, not toggled: setChecked in contextMenu emits toggled, and merely opening the
    // menu would then change the record.
    connect(disable_, &QAction::triggered, this, [this](bool on) { setRowDisabled(on); });
  }
  popup_->addSeparator();
  item("btnRSearch", [this] { searchRows(); });
  item("btnRAll", [this] { showAll(); });
  item("btnRPrint", [this] { printList(); });
  // The view emits customContextMenuRequested under this policy alone.
  grid_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->view(), &QWidget::customContextMenuRequested, this, &MasterListDialog::contextMenu);

  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
}

void MasterListDialog::contextMenu(const QPoint& at) {
  // The check item shows the current row's mark before it is used.
  if (disable_) disable_->setChecked(grid_->currentRow() >= 0 && grid_->num(grid_->currentRow(), layout_.disableField) != 0);
  // For a scrolling view the position is relative to the viewport, so the viewport does the
  // mapping; using the view itself would shift the menu by its headers.
  popup_->popup(grid_->view()->viewport()->mapToGlobal(at));
}

// Fetches the rows again but keeps the filter and, as far as possible, the row position. Both are
// taken before adoptQuery replaces the contents.
void MasterListDialog::reload() {
  const int keep = grid_->currentRow();
  const platform::grid::GridFilter filter = grid_->filter();
  grid_->adoptQuery(openRows());
  if (!filter.isEmpty()) grid_->setFilter(filter);
  // With row 9 current and 9 rows left, clamp gives 8, the last one; no current row (-1) gives 0.
  // The count is tested first because clamp needs an upper bound that is not below the lower one.
  if (grid_->rowCount() > 0) grid_->setCurrentRow(std::clamp(keep, 0, grid_->rowCount() - 1));
}

// An empty string means that no row is current; deleteRow stops on it.
QString MasterListDialog::currentCode() const {
  const int r = grid_->currentRow();
  return r < 0 ? QString() : grid_->str(r, layout_.codeField);
}

void MasterListDialog::showSaved(const QString& code) {
  // The reload must come first, as a record just added is not among the old rows.
  reload();
  if (!code.isEmpty()) grid_->locate(layout_.codeField, code);
}

void MasterListDialog::deleteRow() {
  const QString code = currentCode();
  if (code.isEmpty()) return;
  // Checked before the question, so a record that cannot go is refused without asking. The delete
  // itself may refuse as well, and both texts are shown in one place below.
  QString refusal = deleteRefusal(code);
  if (refusal.isEmpty()) {
    if (!platform::askDestructive(layout_.deleteQuestion)) return;
    refusal = deleteRecord(code);
  }
  if (!refusal.isEmpty()) platform::info(refusal);
  // Also runs after a refusal, so the list shows the present state of the records.
  reload();
}

void MasterListDialog::applyKeyFilter() {
  // Removes the sort by id that a search put on. When searchSorted_ is false, the current sort is
  // left alone.
  if (searchSorted_) grid_->clearSort();
  searchSorted_ = false;
  applyFilter(keyFilter(tkey_->text(), layout_.keyFields));
}

void MasterListDialog::showSearchResult(const platform::grid::GridFilter& filter, bool newestFirst) {
  // The search result replaces the key filter, so the key box must not go on showing a text that
  // no longer applies.
  tkey_->clear();
  if (newestFirst) grid_->sortBy(QStringLiteral("id"), Qt::DescendingOrder);
  searchSorted_ = newestFirst;
  applyFilter(filter);
}

void MasterListDialog::showAll() {
  tkey_->clear();
  // Goes through the key filter with an empty box, which also drops the sort left by a search.
  applyKeyFilter();
}

void MasterListDialog::applyFilter(const platform::grid::GridFilter& filter) {
  if (filter.isEmpty())
    grid_->clearFilter();
  else
    grid_->setFilter(filter);
  // Starts at the first match; an empty result has no row to select.
  if (grid_->rowCount() > 0) grid_->setCurrentRow(0);
}

platform::report::ReportDataset MasterListDialog::shownRows() const { return gridRows(grid_); }

platform::report::ReportDataset gridRows(platform::grid::DataGrid* grid) {
  // Must come before the rows are collected, so that those the grid has not fetched yet are
  // printed too.
  grid->fetchAll();
  return documents::ui::printedRows(grid);
}

// Returns false without a preview when the list is empty or the template cannot be loaded.
bool MasterListDialog::printList() {
  if (grid_->rowCount() == 0) return false;
  platform::report::Report report;
  if (!report.load(layout_.printTemplate)) return false;
  setCompanyPrintVariables(report, true);
  report.setLines(shownRows());
  return platform::previewReport(report, this);
}

bool MasterListDialog::exportList() { return grid_->exportWithDialog(windowTitle()); }

bool MasterListDialog::onKey(int key) {
  // F2 does the same as the query button; returning true reports the key as handled.
  if (key == Qt::Key_F2) {
    applyKeyFilter();
    return true;
  }
  return false;
}

// A refusal leaves the dialog open with its input, so the operator can correct it. On success the
// code is stored before accept, so it is there when the caller continues; savedCode must not be
// null.
bool acceptSaved(QDialog* dialog, const SaveResult& result, QString* savedCode) {
  if (!result.saved()) {
    platform::info(result.refusal);
    return false;
  }
  *savedCode = result.code;
  dialog->accept();
  return true;
}

// Fills the combo with the warehouses on offer and selects the stored one. Without a stored
// binding the first entry is chosen.
void fillBindingCombo(QLabel* label, QComboBox* combo, const QString& storedSn, const QString& storedName) {
  combo->clear();
  for (const staff::WarehouseChoice& c : staff::warehouseChoices()) addKeyedItem(combo, c.name, c.sn);
  int at = 0;
  if (!storedSn.isEmpty()) {
    at = -1;
    for (int i = 0; i < combo->count(); ++i)
      if (comboKey(combo, i) == storedSn) at = i;
    // A binding the combo does not offer (another operator's warehouse) is kept as it is.
    if (at < 0) {
      addKeyedItem(combo, storedName, storedSn);
      // The added entry is the last: with 3 warehouses on offer it becomes the fourth, index 3.
      at = combo->count() - 1;
    }
  }
  // With no entries at all, at is still 0, so -1 is set to mean no selection.
  combo->setCurrentIndex(combo->count() > 0 ? at : -1);
  const bool shown = staff::bindingShown();
  label->setVisible(shown);
  combo->setVisible(shown);
}

// Returns the key and the name, both empty when there is no choice.
std::pair<QString, QString> chosenBinding(const QComboBox* combo) {
  // A hidden combo offers nothing: what it happens to hold is no choice of the operator.
  if (!staff::bindingShown() || combo->currentIndex() < 0) return {};
  return {comboKey(combo, combo->currentIndex()), combo->currentText()};
}

QTreeWidget* checkTree(QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(QStringLiteral("chkTree"));
  tree->setHeaderHidden(true);
  return tree;
}

// Looks at direct children only and changes the first one with that name; false means there is no
// root or no such child.
bool setChildChecked(QTreeWidgetItem* root, const QString& name, bool checked) {
  if (!root) return false;
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->text(0) == name) {
      root->child(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
      return true;
    }
  return false;
}

// Lists the names in tree order. A partially checked child is not included, because the test is
// for Qt::Checked.
QStringList checkedChildren(const QTreeWidgetItem* root) {
  QStringList names;
  if (!root) return names;
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->checkState(0) == Qt::Checked) names << root->child(i)->text(0);
  return names;
}

platform::grid::GridColumn hiddenColumn(const QString& field) {
  platform::grid::GridColumn c(field, field, 40);
  // The column is not displayed, so the field name can serve as its caption.
  c.visible = false;
  c.carried = true;
  return c;
}

// Adds one editor for each field, in order, so edits_[i] belongs to spec_.fields[i]; the methods
// below depend on that match.
SearchDialog::SearchDialog(const Spec& spec, QWidget* parent) : AdminDialog(parent), spec_(spec) {
  setObjectName(spec.objectName);
  setWindowTitle(spec.title);
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (const Field& f : spec.fields) {
    QWidget* e = nullptr;
    if (f.choices.isEmpty()) {
      e = adminui::lineEdit(f.objectName, f.maxLength, this);
    } else {
      auto* combo = new QComboBox(this);
      combo->setObjectName(f.objectName);
      // The blank first entry lets a choice field stay empty, as a line edit can.
      combo->addItem(QString());
      combo->addItems(f.choices);
      e = combo;
    }
    form->addRow(f.caption, e);
    edits_ << e;
  }
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, spec.confirmText, spec.cancelText, [this] { accept(); }));
  // The confirm key and the confirm button both end in accept, so they give the same result.
  setConfirmKey([this] { accept(); });
  adminui::applyFontSize(this);
  if (!edits_.isEmpty()) edits_.first()->setFocus();
}

// Pairs the value of each editor with the columns of its field; spec_.join is passed on to say how
// the terms combine.
platform::grid::GridFilter SearchDialog::filter() const {
  QList<SearchTerm> terms;
  for (int i = 0; i < edits_.size(); ++i) terms << SearchTerm{value(i), spec_.fields[i].columns};
  return searchFilter(terms, spec_.join);
}

// A list shorter than the fields empties the remaining editors, because value(i) returns an empty
// string past the end. A text the combo does not hold gives -1, which max turns into 0, the blank
// entry.
void SearchDialog::setValues(const QStringList& values) {
  for (int i = 0; i < edits_.size(); ++i) {
    if (auto* combo = qobject_cast<QComboBox*>(edits_[i]))
      combo->setCurrentIndex(std::max(0, combo->findText(values.value(i))));
    else
      static_cast<QLineEdit*>(edits_[i])->setText(values.value(i));
  }
}

QString SearchDialog::value(int field) const {
  if (const auto* combo = qobject_cast<const QComboBox*>(edits_[field])) return combo->currentText();
  // The cast relies on the constructor, which puts nothing but combos and line edits into edits_.
  // Another kind of editor would need its own branch here and in setValues.
  return static_cast<const QLineEdit*>(edits_[field])->text();
}

}  // namespace masterdata
