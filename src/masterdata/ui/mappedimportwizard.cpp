/*
 * Runs an Excel import in two panels: columns are matched to database fields, then the staged rows
 * are ticked and imported. openWorkbook reads the sheet and writes a column map, stageRows lets
 * the subclass turn both into rows, and runImport lets it import them. The map and the rows are
 * kept twice, in the store under the operator's name and in map_ and rows_ for the grids, so edits
 * must reach both. While filling_ is set, the grid handlers ignore changes made by the code
 * itself.
 */
#include "masterdata/ui/mappedimportwizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "documents/excellines.h"
#include "platform/excel/workbook.h"
#include "platform/messages.h"
#include "platform/paths.h"

namespace masterdata {

namespace {

// In a dialog, push buttons are auto-default unless told otherwise, and Enter would then press one
// of them.
QPushButton* mappedWizardButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

QTableWidgetItem* mappedReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// The flags leave out ItemIsEditable, so the cell can be ticked but not typed into.
QTableWidgetItem* mappedTickItem(bool on) {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

// Values other than 2 and 3 share the circle, so 1 and 0 look alike.
QString importRowMark(int image) {
  switch (image) {
    case 2:
      return QStringLiteral("✔");
    case 3:
      return QStringLiteral("✘");
    default:
      return QStringLiteral("○");
  }
}

// Builds both panels, connects them and empties the operator's lists. It must not call stage or
// importStaged: they are pure virtual, and the subclass does not exist yet while this constructor
// runs.
MappedImportWizard::MappedImportWizard(const QString& className, const QString& caption, Texts texts, QWidget* parent)
    : QDialog(parent), texts_(std::move(texts)), op_(loginState().operatorName) {
  setObjectName(className);
  setWindowTitle(caption);
  auto* root = new QVBoxLayout(this);
  panels = new QStackedWidget(this);
  root->addWidget(panels);

  mappingPanel = new QWidget(panels);
  auto* m = new QVBoxLayout(mappingPanel);
  mapTitle = new QLabel(QStringLiteral("请选择要导入的字段"), mappingPanel);
  mapTitle->setObjectName(QStringLiteral("mapTitle"));
  m->addWidget(mapTitle);
  m->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), mappingPanel));
  m->addWidget(templateLink(mappingPanel));
  mapGrid = new QTableWidget(0, 4, mappingPanel);
  mapGrid->setObjectName(QStringLiteral("cxGridMap"));
  mapGrid->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")});
  mapGrid->horizontalHeader()->setStretchLastSection(true);
  m->addWidget(mapGrid);
  // Left empty here; a subclass can add its own controls, which then appear between the grid and
  // the buttons.
  mappingExtras = new QVBoxLayout;
  m->addLayout(mappingExtras);
  auto* mb = new QHBoxLayout;
  auto* btnOpen = mappedWizardButton("btnOpen", QStringLiteral("打开文件"), mappingPanel);
  btnMapPrev = mappedWizardButton("btnMapPrev", QStringLiteral("上一步"), mappingPanel);
  // Mapping is the first panel by default, so there is nothing to go back to. A subclass that puts
  // a panel before it can show the button.
  btnMapPrev->hide();
  btnMapNext = mappedWizardButton("btnMapNext", QStringLiteral("下一步"), mappingPanel);
  // Stays off until openWorkbook has succeeded, as there is no sheet to stage before that.
  btnMapNext->setEnabled(false);
  auto* btnCancel1 = mappedWizardButton("btnCancel1", QStringLiteral("取消"), mappingPanel);
  for (QPushButton* b : {btnOpen, btnMapPrev, btnMapNext, btnCancel1}) mb->addWidget(b);
  m->addLayout(mb);
  panels->addWidget(mappingPanel);

  rowsPanel = new QWidget(panels);
  auto* r = new QVBoxLayout(rowsPanel);
  rowsTitle = new QLabel(texts_.rowsCaption + QStringLiteral("0条记录）"), rowsPanel);
  rowsTitle->setObjectName(QStringLiteral("rowsTitle"));
  r->addWidget(rowsTitle);
  if (!texts_.rowsNote.isEmpty()) r->addWidget(new QLabel(texts_.rowsNote, rowsPanel));
  rowsGrid = new QTableWidget(0, 4, rowsPanel);
  rowsGrid->setObjectName(QStringLiteral("cxGridRows"));
  rowsGrid->setHorizontalHeaderLabels({QString(), QString(), texts_.rowsColumn, QStringLiteral("导入状态")});
  rowsGrid->horizontalHeader()->setStretchLastSection(true);
  r->addWidget(rowsGrid);
  rowsExtras = new QVBoxLayout;
  r->addLayout(rowsExtras);
  chkAll = new QCheckBox(QStringLiteral("全选"), rowsPanel);
  chkAll->setObjectName(QStringLiteral("chkAll"));
  // Ticked before toggled is connected further down, so the initial state does not run
  // setAllSelected.
  chkAll->setChecked(true);
  r->addWidget(chkAll);
  auto* rb = new QHBoxLayout;
  auto* btnRowsPrev = mappedWizardButton("btnRowsPrev", QStringLiteral("上一步"), rowsPanel);
  btnImport = mappedWizardButton("btnImport", QStringLiteral("导入"), rowsPanel);
  auto* btnCancel2 = mappedWizardButton("btnCancel2", QStringLiteral("取消"), rowsPanel);
  for (QPushButton* b : {btnRowsPrev, btnImport, btnCancel2}) rb->addWidget(b);
  r->addLayout(rb);
  panels->addWidget(rowsPanel);

  connect(btnOpen, &QPushButton::clicked, this, &MappedImportWizard::chooseWorkbook);
  connect(btnMapNext, &QPushButton::clicked, this, &MappedImportWizard::stageRows);
  // Going back only switches the panel; the staged rows stay until the next step stages them anew.
  connect(btnRowsPrev, &QPushButton::clicked, this, [this] { panels->setCurrentWidget(mappingPanel); });
  connect(btnImport, &QPushButton::clicked, this, &MappedImportWizard::runImport);
  connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
  connect(chkAll, &QCheckBox::toggled, this, &MappedImportWizard::setAllSelected);
  connect(mapGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_ && item->column() == 0) setMappingSelected(item->row(), item->checkState() == Qt::Checked);
  });
  connect(rowsGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_ && item->column() == 0) setRowSelected(item->row(), item->checkState() == Qt::Checked);
  });

  // Read once, because the drop-down in every mapping row offers the same fields.
  captions_ = imports::fieldCaptions(texts_.table);
  // Starts from empty lists, since entries under this operator's name may remain from a run that
  // did not reach the destructor.
  imports::clearMapping(op_);
  imports::clearStagedRows(op_);
}

MappedImportWizard::~MappedImportWizard() {
  // The operator's lists live while the wizard is open.
  try {
    // Clearing may throw, and an exception that leaves a destructor ends the program, so it is
    // swallowed.
    imports::clearMapping(op_);
    imports::clearStagedRows(op_);
  } catch (...) {
  }
}

QWidget* MappedImportWizard::templateLink(QWidget* parent) {
  auto* link = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), parent);
  link->setObjectName(QStringLiteral("templateLink"));
  connect(link, &QLabel::linkActivated, this, [this] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(platform::paths::importTemplate(texts_.templateFile)));
  });
  return link;
}

void MappedImportWizard::showMapping() { panels->setCurrentWidget(mappingPanel); }

void MappedImportWizard::chooseWorkbook() {
  const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.xlsx);;(*.xls)"));
  if (!path.isEmpty()) openWorkbook(path);
}

bool MappedImportWizard::openWorkbook(const QString& path) {
  try {
    // A WorkbookError is thrown before sheet_ is assigned, so an earlier workbook, its map and the
    // state of the next button survive a failed attempt.
    sheet_ = imports::readSheet(path);
  } catch (const platform::excel::WorkbookError&) {
    platform::info(documents::kNotAWorkbook);
    return false;
  }
  path_ = path;
  mapTitle->setText(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(sheet_.titles.size()));
  imports::writeMapping(op_, texts_.table, sheet_.titles);
  // Read back instead of built here, because later edits address a mapping row by the id it has in
  // the store.
  map_ = imports::readMapping(op_);
  fillMapGrid();
  btnMapNext->setEnabled(true);
  return true;
}

// Rebuilds the whole grid from map_, with grid row i showing map_[i]. The handlers rely on that
// match when they use a row number as an index.
void MappedImportWizard::fillMapGrid() {
  filling_ = true;
  mapGrid->setRowCount(map_.size());
  for (int i = 0; i < map_.size(); ++i) {
    const imports::MappingRow& row = map_[i];
    mapGrid->setItem(i, 0, mappedTickItem(row.selected));
    mapGrid->setItem(i, 1, mappedReadOnlyItem({}));
    mapGrid->setItem(i, 2, mappedReadOnlyItem(row.excelField));
    auto* combo = new QComboBox(mapGrid);
    // The blank first entry stands for no field. findData returns -1 for an id that is not
    // offered, and max turns that into 0, the blank entry.
    combo->addItem(QString(), QString());
    for (const imports::FieldCaption& f : captions_) combo->addItem(f.caption, f.fieldId);
    combo->setCurrentIndex(std::max(0, combo->findData(row.fieldId)));
    combo->setEnabled(row.selected);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, i, combo] {
      if (!filling_) setMappingField(i, combo->currentData().toString());
    });
    mapGrid->setCellWidget(i, 3, combo);
  }
  filling_ = false;
}

// Stores the tick, then reads the map back and refills the grid, so that the row's drop-down is
// enabled or disabled to match.
void MappedImportWizard::setMappingSelected(int row, bool on) {
  if (row < 0 || row >= map_.size()) return;
  imports::setMappingSelected(op_, map_[row].id, on);
  map_ = imports::readMapping(op_);
  fillMapGrid();
  // Moves on to the field column of the row just ticked, where the choice comes next.
  if (on) mapGrid->setCurrentCell(row, 3);
}

// An unticked row is left untouched. The grid is not refilled, since a change made in the
// drop-down is already visible there.
void MappedImportWizard::setMappingField(int row, const QString& fieldId) {
  if (row < 0 || row >= map_.size() || !map_[row].selected) return;
  imports::setMappingField(op_, map_[row].id, fieldId);
  map_[row].fieldId = fieldId;
}

void MappedImportWizard::stageRows() {
  // Takes the map from the store, so staging uses the columns as last saved.
  map_ = imports::readMapping(op_);
  rows_ = stage(sheet_, map_, chkAll->isChecked());
  rowsTitle->setText(texts_.rowsCaption + QStringLiteral("%1条记录）").arg(rows_.size()));
  fillRowsGrid();
  // The import button follows the select-all box, both here and in setAllSelected.
  btnImport->setEnabled(chkAll->isChecked());
  panels->setCurrentWidget(rowsPanel);
}

// Row i shows rows_[i], the match setRowSelected depends on. It runs again after an import to show
// the new marks and states.
void MappedImportWizard::fillRowsGrid() {
  filling_ = true;
  rowsGrid->setRowCount(static_cast<int>(rows_.size()));
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const imports::StagedRow& row = rows_[i];
    rowsGrid->setItem(i, 0, mappedTickItem(row.selected));
    rowsGrid->setItem(i, 1, mappedReadOnlyItem(importRowMark(row.image)));
    rowsGrid->setItem(i, 2, mappedReadOnlyItem(row.text));
    rowsGrid->setItem(i, 3, mappedReadOnlyItem(row.status));
  }
  filling_ = false;
}

void MappedImportWizard::setAllSelected(bool on) {
  imports::setAllSelected(op_, on);
  // Repeats the stored change in memory, because the grid and importStaged both work from rows_.
  for (imports::StagedRow& row : rows_) row.selected = on;
  fillRowsGrid();
  btnImport->setEnabled(on);
}

void MappedImportWizard::setRowSelected(int row, bool on) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  imports::setRowSelected(op_, rows_[row].id, on);
  rows_[row].selected = on;
}

// True means that the import ran, even if it brought in nothing; imported() tells whether a row
// got in.
bool MappedImportWizard::runImport() {
  if (rows_.empty()) {
    platform::info(documents::kNoRowsRead);
    return false;
  }
  map_ = imports::readMapping(op_);
  const imports::ImportCounts counts = importStaged(sheet_, map_, rows_);
  // Not reset by a later run: after one run with 5 imported rows and a second with 0, imported()
  // still returns true.
  if (counts.imported > 0) importedAny_ = true;
  // importStaged received rows_ by reference, so the grid is refilled to show what it changed
  // before the summary appears.
  fillRowsGrid();
  platform::info(imports::summaryText(counts));
  return true;
}

}  // namespace masterdata
