/*
 * Builds one grid widget out of a model, a table view, a header with bands, a footer and a
 * separate horizontal scroll bar. Rows come in through setSource; the model applies filter and
 * sort, and its signals are passed on with field names in place of column indexes. Model, header
 * and footer texts share the logical column index, while the header alone knows the visual order
 * that layouts and exports follow. Column settings live in the model's column list and are copied
 * to the view, so a change has to reach both. Footer updates are gathered and run once from the
 * event loop.
 */
#include "platform/ui/grid/datagrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridparts.h"

namespace platform::grid {

namespace {

// Forwards to a source the caller keeps; only used for reads that finish before returning.
class BorrowedSource : public RowSource {
 public:
  explicit BorrowedSource(RowSource& s) : s_(s) {}
  int fieldCount() const override { return s_.fieldCount(); }
  QString fieldName(int i) const override { return s_.fieldName(i); }
  bool next() override { return s_.next(); }
  QVariant value(int i) const override { return s_.value(i); }

 private:
  RowSource& s_;
};

// Presents the shown rows to the export writers. Export column n is the n-th entry of the list
// given at construction, so that list must have the same order as the column descriptions passed
// along with it. Cells are raw values; the number and date patterns travel in the column
// descriptions.
class GridExportRows : public excel::ExportRows {
 public:
  GridExportRows(const GridModel* model, QList<int> columns) : model_(model), columns_(std::move(columns)) {
    // Field indexes are looked up once here, so reading a cell needs no search by name.
    for (int c : columns_) fields_ << model_->fieldIndex(model_->columns().at(c).field);
  }
  int rowCount() const override { return model_->shownRows(); }
  QVariant value(int row, int column) const override { return model_->rawValue(row, fields_.at(column)); }

 private:
  const GridModel* model_;
  QList<int> columns_;
  QList<int> fields_;
};

// One chooser is shared by all grids. It is returned by reference so that setSaveFileChooser can
// replace it in place.
DataGrid::SaveFileChooser& saveChooser() {
  static DataGrid::SaveFileChooser chooser;
  return chooser;
}

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
  model_ = new GridModel(this);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("gridView"));
  header_ = new BandedHeader(view_);
  // value() yields a default column for an index outside the list, so the header may ask while its
  // sections and the column list differ in number.
  header_->bandOf = [this](int logical) { return model_->columns().value(logical).band; };
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setWordWrap(false);
  view_->setCornerButtonEnabled(false);
  // The hidden bar still keeps range and value for the view's scrolling; hbar_ mirrors it through
  // the connections below.
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QHeaderView* vh = view_->verticalHeader();
  vh->setSectionResizeMode(QHeaderView::Fixed);
  vh->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  vh->setDefaultAlignment(Qt::AlignCenter);
  vh->hide();
  // Key presses arrive at the view and resizes at its viewport, so eventFilter has to watch both.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);

  footer_ = new GridFooter(this);
  footer_->hide();
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  layout->addWidget(footer_);
  layout->addWidget(hbar_);

  // The view's own horizontal bar is hidden; ours stands under the footer.
  QScrollBar* inner = view_->horizontalScrollBar();
  connect(inner, &QScrollBar::rangeChanged, this, [this] { syncScrollBar(); });
  // The two bars drive each other. This does not loop, because setValue emits valueChanged only
  // when the value really changes.
  connect(inner, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
  connect(hbar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
  connect(inner, &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));

  connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
  connect(vh, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
      clearSort();
      return;
    }
    // The header has flipped its indicator already; the model knows the order in force.
    const bool same = model_->sortColumn() == logical;
    // A first click on a column sorts ascending, a second descending, a third ascending again;
    // moving to another column starts at ascending.
    const Qt::SortOrder order = same && model_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    header_->setSortIndicator(logical, order);
    model_->sort(logical, order);
  });

  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) { emit currentRowChanged(now.isValid() ? now.row() : -1); });
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChanged(); });
  connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) emit rowActivated(i.row());
  });
  connect(model_, &GridModel::summariesInvalidated, this, [this] { scheduleSummaries(); });
  connect(model_, &GridModel::loadFinished, this, [this] { emit loadFinished(); });
  connect(model_, &GridModel::sortRequested, this, [this](int column, Qt::SortOrder order) {
    emit sortRequested(model_->columns().value(column).field, order);
  });
  // The row is reported by the value of its key field, read at the moment of the edit, because a
  // row number would mean another record after a sort or filter.
  connect(model_, &GridModel::cellEdited, this, [this](int row, int column, const QString& text) {
    emit cellEdited(value(row, keyField_), model_->columns().at(column).field, text);
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (autoWidth_) applyAutoWidth();
  });
}

DataGrid::~DataGrid() = default;

// ---------------------------------------------------------------------------
// Columns

void DataGrid::setColumns(const QList<GridColumn>& columns) {
  model_->setColumns(columns);
  // Fixed footer texts are stored by column index, and those indexes now belong to other columns.
  footerTexts_.clear();
  header_->setSortIndicator(-1, Qt::AscendingOrder);
  applyDesignedColumns();
  // Worked out afresh from the new columns; setSummary and setFooterText only ever turn it on.
  footerWanted_ = false;
  for (const GridColumn& c : columns)
    if (c.summary != SummaryKind::None) footerWanted_ = true;
  footer_->setVisible(footerForced_ || footerWanted_);
  // Columns described as editable switch the editing on, as setEditableFields does.
  setEditableFields(editableFields(), keyField_);
  scheduleSummaries();
}

const QList<GridColumn>& DataGrid::columns() const { return model_->columns(); }

int DataGrid::columnOf(const QString& field) const { return model_->columnIndex(field); }

// The pointer leads into the model's column list, so do not keep it across setColumns. It is null
// for an unknown field.
const GridColumn* DataGrid::column(const QString& field) const {
  const int c = columnOf(field);
  return c < 0 ? nullptr : &model_->columns().at(c);
}

void DataGrid::setColumnCaption(const QString& field, const QString& caption) {
  const int c = columnOf(field);
  if (c < 0) return;
  model_->columnRef(c).caption = caption;
  // The caption was changed behind the model's back through columnRef, so the header has to be
  // told to read it again.
  emit model_->headerDataChanged(Qt::Horizontal, c, c);
}

void DataGrid::setColumnVisible(const QString& field, bool visible) {
  const int c = columnOf(field);
  if (c < 0) return;
  // Both places are needed: applyDesignedColumns reads the flag, while the layout, the export and
  // the width sharing ask the view or header.
  model_->columnRef(c).visible = visible;
  view_->setColumnHidden(c, !visible);
  if (autoWidth_) applyAutoWidth();
  footer_->update();
}

bool DataGrid::isColumnVisible(const QString& field) const {
  const int c = columnOf(field);
  return c >= 0 && !view_->isColumnHidden(c);
}

// With automatic widths on, the number is the column's weight in applyAutoWidth and not its size
// in pixels.
void DataGrid::setColumnWidth(const QString& field, int width) {
  const int c = columnOf(field);
  if (c < 0) return;
  model_->columnRef(c).width = width;
  if (autoWidth_)
    applyAutoWidth();
  else
    header_->resizeSection(c, width);
}

// Gives the size on screen, which may differ from the stored width; a hidden or unknown column
// gives 0.
int DataGrid::columnWidth(const QString& field) const {
  const int c = columnOf(field);
  return c < 0 ? 0 : header_->sectionSize(c);
}

void DataGrid::setColumnFormat(const QString& field, const QString& pattern) {
  const int c = columnOf(field);
  if (c < 0) return;
  model_->columnRef(c).displayFormat = pattern;
  model_->refreshFormats();
}

void DataGrid::refreshFormats() { model_->refreshFormats(); }

QString DataGrid::displayText(int row, const QString& field) const { return model_->displayText(row, columnOf(field)); }

void DataGrid::setBanded(bool on) {
  // Kept here as well because exportColumns writes band captions only while the bands are on.
  banded_ = on;
  header_->setBanded(on);
}

void DataGrid::setColumnBand(const QString& field, const QString& band) {
  const int c = columnOf(field);
  if (c < 0) return;
  model_->columnRef(c).band = band;
  header_->viewport()->update();
}

void DataGrid::applyDesignedColumns() {
  const auto& cols = model_->columns();
  // Positions left of i are already final, so each move takes a section from the right. With the
  // visual order 2, 0, 1, column 0 moves to the front (0, 2, 1), then column 1 moves to position 1
  // (0, 1, 2).
  for (int i = 0; i < cols.size(); ++i) {
    const int v = header_->visualIndex(i);
    if (v != i) header_->moveSection(v, i);
  }
  for (int i = 0; i < cols.size(); ++i) {
    // Hidden columns are sized too, so that one shown later comes up at its designed width.
    header_->resizeSection(i, cols.at(i).width);
    view_->setColumnHidden(i, !cols.at(i).visible);
  }
  if (autoWidth_) applyAutoWidth();
}

// ---------------------------------------------------------------------------
// Rows

void DataGrid::loadAll(RowSource& source) { setSource(std::make_unique<BorrowedSource>(source), false); }

// Takes over the source. With background set, rows may still be arriving on return; isLoading
// tells, and loadFinished follows.
void DataGrid::setSource(std::unique_ptr<RowSource> source, bool background) {
  model_->setSource(std::move(source), background);
  // Without a sort in the model an old arrow would be misleading. Under external sort it stays, as
  // the order is then not the model's to decide.
  if (!model_->externalSort() && model_->sortColumn() < 0) header_->setSortIndicator(-1, Qt::AscendingOrder);
  // A current row that survived the load is kept; the first row is chosen only when there is none.
  if (rowCount() > 0 && currentRow() < 0) setCurrentRow(0);
  scheduleSummaries();
}

void DataGrid::setRows(const QStringList& fields, const QList<QVariantList>& rows) {
  setSource(std::make_unique<VectorRowSource>(fields, rows), false);
}

void DataGrid::clear() { model_->clearRows(); }

void DataGrid::fetchAll() { model_->fetchAll(); }

bool DataGrid::isLoading() const { return model_->loading(); }

int DataGrid::rowCount() const { return model_->shownRows(); }

// Loads the remaining rows before counting, whereas rowCount counts just those present so far.
// Both count shown rows, so a filter lowers the result.
int DataGrid::recordCount() {
  fetchAll();
  return model_->shownRows();
}

QStringList DataGrid::fieldNames() const { return model_->fields(); }

QVariant DataGrid::value(int row, const QString& field) const { return model_->fieldValue(row, field); }

// Gives the value as plain text without the column's display format, which displayText applies.
// Null becomes an empty string.
QString DataGrid::str(int row, const QString& field) const {
  const QVariant v = value(row, field);
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double) return generalNumberText(v.toDouble());
  return v.toString();
}

double DataGrid::num(int row, const QString& field) const { return numberOrZero(value(row, field)); }

// ---------------------------------------------------------------------------
// Current row and selection

int DataGrid::currentRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  // Finds the first visible column in logical order, since scrollTo needs a cell that is on
  // screen. The search stops at the last column, so the index stays valid even when every column
  // is hidden.
  int col = 0;
  while (col < model_->columnCount() - 1 && view_->isColumnHidden(col)) ++col;
  const QModelIndex i = model_->index(row, col);
  view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(i);
}

void DataGrid::setMultiSelect(bool on) {
  view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool DataGrid::multiSelect() const { return view_->selectionMode() == QAbstractItemView::ExtendedSelection; }

QList<int> DataGrid::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows << i.row();
  // The selection model lists rows in no promised order; callers get them from top to bottom.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Replaces the selection and leaves the current row alone. Rows out of range are skipped, and an
// empty list clears the selection. Collecting everything first makes it one change, not one per
// row.
void DataGrid::selectRows(const QList<int>& rows) {
  QItemSelection sel;
  const int last = model_->columnCount() - 1;
  for (int r : rows)
    if (r >= 0 && r < rowCount() && last >= 0) sel.select(model_->index(r, 0), model_->index(r, last));
  view_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::selectAll() {
  // Rows not loaded yet could not be selected. In single selection mode the rows are still loaded,
  // but the selection stays as it is.
  fetchAll();
  if (multiSelect()) view_->selectAll();
}

void DataGrid::clearSelection() { view_->clearSelection(); }

// Loads all rows, then makes the first match current and returns its row, or -1 with the current
// row unchanged. Rows hidden by the filter are not searched.
int DataGrid::locate(const QString& field, const QVariant& value) {
  fetchAll();
  const int f = model_->fieldIndex(field);
  if (f < 0) return -1;
  // Comparison is by text, and doubles on both sides go through generalNumberText, so a number can
  // match a string holding the same digits.
  const QString wanted = value.typeId() == QMetaType::Double ? generalNumberText(value.toDouble()) : value.toString();
  for (int r = 0; r < rowCount(); ++r) {
    const QVariant v = model_->rawValue(r, f);
    const QString t = v.typeId() == QMetaType::Double ? generalNumberText(v.toDouble()) : v.toString();
    // A null cell never matches; without this test it would be found when searching for an empty
    // text.
    if (!v.isNull() && t == wanted) {
      setCurrentRow(r);
      return r;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Filter and sort

void DataGrid::setFilter(const GridFilter& filter) {
  // Keep the current record current when it passes the new filter.
  const int before = model_->dataRow(currentRow());
  model_->setFilter(filter);
  // Shown positions shift with the filter, so the record is followed by its data row. If the
  // current record is data row 5 and an unsorted grid now keeps rows 2, 5 and 8, it is found again
  // at shown row 1.
  const int after = model_->shownRow(before);
  if (after >= 0)
    setCurrentRow(after);
  else if (rowCount() > 0)
    setCurrentRow(0);
}

void DataGrid::clearFilter() { setFilter(GridFilter()); }

// A row passes when at least one of the fields contains the trimmed text, in either case. Fields
// the rows do not have are skipped, and a blank text removes the filter, including one set through
// setFilter.
void DataGrid::filterContains(const QStringList& fields, const QString& text) {
  const QString t = text.trimmed();
  GridFilter f(GridFilter::Join::Or);
  f.setCaseInsensitive(true);
  if (!t.isEmpty())
    for (const QString& field : fields)
      if (model_->fieldIndex(field) >= 0) f.add(field, GridFilter::Op::Contains, t);
  setFilter(t.isEmpty() ? GridFilter() : f);
}

const GridFilter& DataGrid::filter() const { return model_->filter(); }

void DataGrid::sortBy(const QString& field, Qt::SortOrder order) {
  const int c = columnOf(field);
  if (c < 0) return;
  header_->setSortIndicator(c, order);
  model_->sort(c, order);
}

void DataGrid::clearSort() {
  // The arrow is reset by hand because the header does not follow the model's sort state.
  header_->setSortIndicator(-1, Qt::AscendingOrder);
  model_->clearSort();
}

void DataGrid::setExternalSort(bool on) { model_->setExternalSort(on); }

QString DataGrid::sortField() const {
  const int c = model_->sortColumn();
  return c < 0 ? QString() : model_->columns().at(c).field;
}

Qt::SortOrder DataGrid::sortOrder() const { return model_->sortOrder(); }

// ---------------------------------------------------------------------------
// Footer

void DataGrid::setSummary(const QString& field, SummaryKind kind, const QString& pattern) {
  const int c = columnOf(field);
  if (c < 0) return;
  model_->columnRef(c).summary = kind;
  // An empty pattern keeps the format the column already has.
  if (!pattern.isEmpty()) model_->columnRef(c).summaryFormat = pattern;
  if (kind != SummaryKind::None) footerWanted_ = true;
  footer_->setVisible(footerForced_ || footerWanted_);
  model_->refreshFormats();
}

void DataGrid::setFooterText(const QString& field, const QString& text) {
  const int c = columnOf(field);
  if (c < 0) return;
  // A fixed text takes precedence over the column's summary in footerTextNow; removing it lets the
  // summary show again.
  if (text.isEmpty())
    footerTexts_.remove(c);
  else
    footerTexts_.insert(c, text);
  if (!text.isEmpty()) footerWanted_ = true;
  footer_->setVisible(footerForced_ || footerWanted_);
  footer_->update();
}

// Loads all rows first so the total covers every record. footerTextNow does no loading and gives
// the text for the rows present.
QString DataGrid::footerText(const QString& field) const {
  model_->fetchAll();
  return footerTextNow(columnOf(field));
}

QString DataGrid::footerTextNow(int column) const {
  if (column < 0) return QString();
  if (footerTexts_.contains(column)) return footerTexts_.value(column);
  return model_->summaryText(column);
}

double DataGrid::summaryValue(const QString& field) const {
  model_->fetchAll();
  return model_->summaryValue(columnOf(field));
}

void DataGrid::setFooterVisible(bool on) {
  footerForced_ = on;
  footer_->setVisible(on || footerWanted_);
}

// Asks whether the footer would show once the grid does, so the answer is right even before the
// grid itself is visible.
bool DataGrid::isFooterVisible() const { return footer_->isVisibleTo(this); }

QWidget* DataGrid::footerWidget() const { return footer_; }

// Many invalidations in one pass of the event loop lead to a single repaint and a single
// summariesUpdated. The timer is bound to this grid, so it does not fire after the grid is gone.
void DataGrid::scheduleSummaries() {
  if (summariesPending_) return;
  summariesPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the signal, so a slot that changes data again can schedule another run.
    summariesPending_ = false;
    footer_->update();
    emit summariesUpdated();
  });
}

void DataGrid::setRowIndicator(bool on) { view_->verticalHeader()->setVisible(on); }

// ---------------------------------------------------------------------------
// Layout

GridLayout DataGrid::currentLayout() const {
  GridLayout layout;
  layout.columnAutoWidth = autoWidth_;
  const auto& cols = model_->columns();
  for (int i = 0; i < cols.size(); ++i) {
    ColumnLayout c;
    c.field = cols.at(i).field;
    c.position = header_->visualIndex(i);
    c.visible = !header_->isSectionHidden(i);
    // The header reports size 0 for a hidden section; the stored width is saved instead so the
    // column does not come back with no width.
    c.width = c.visible ? header_->sectionSize(i) : cols.at(i).width;
    // 1 means ascending and 2 descending, as applyLayout reads it back.
    if (model_->sortColumn() == i) c.sortOrder = model_->sortOrder() == Qt::AscendingOrder ? 1 : 2;
    layout.columns << c;
  }
  return layout;
}

void DataGrid::applyLayout(const GridLayout& layout) {
  const auto& cols = model_->columns();
  // The order: the columns the layout names by their stored position, then the others in
  // their present order.
  QList<QPair<int, int>> named;  // (position, logical)
  QList<QPair<int, int>> others;  // (visual, logical)
  for (int i = 0; i < cols.size(); ++i) {
    if (const ColumnLayout* c = layout.column(cols.at(i).field))
      named << qMakePair(c->position, i);
    else
      others << qMakePair(header_->visualIndex(i), i);
  }
  // Pairs compare by position and then by logical index, so columns saved with equal positions
  // keep their logical order. With columns A, B, C, D in place and a layout naming C at 0 and A at
  // 1, the result is C, A, B, D.
  std::stable_sort(named.begin(), named.end());
  std::stable_sort(others.begin(), others.end());
  QList<int> order;
  for (const auto& p : named) order << p.second;
  for (const auto& p : others) order << p.second;
  // Filled from the left: the sections before v are settled, so a move never disturbs them.
  for (int v = 0; v < order.size(); ++v) {
    const int from = header_->visualIndex(order.at(v));
    if (from != v) header_->moveSection(from, v);
  }
  int sortColumn = -1;
  Qt::SortOrder sortOrder = Qt::AscendingOrder;
  for (int i = 0; i < cols.size(); ++i) {
    const ColumnLayout* c = layout.column(cols.at(i).field);
    if (!c) continue;
    view_->setColumnHidden(i, !c->visible);
    model_->columnRef(i).visible = c->visible;
    // A stored width of 0 leaves the present one. The model's designed width is not touched, so it
    // remains the weight for automatic widths.
    if (c->width > 0) header_->resizeSection(i, c->width);
    // The grid sorts by one column; if a layout marks several, the last in logical order wins.
    if (c->sortOrder > 0) {
      sortColumn = i;
      sortOrder = c->sortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
  }
  autoWidth_ = layout.columnAutoWidth;
  // Has to follow the loop above, since it depends on which columns are visible and replaces the
  // widths just set.
  if (autoWidth_) applyAutoWidth();
  // A layout without a sorted column leaves the order in force as it is.
  if (sortColumn >= 0) {
    header_->setSortIndicator(sortColumn, sortOrder);
    model_->sort(sortColumn, sortOrder);
  }
  footer_->update();
}

void DataGrid::setColumnAutoWidth(bool on) {
  autoWidth_ = on;
  if (on) applyAutoWidth();
}

// Shares the viewport's width among the visible columns in proportion to their designed widths, so
// repeated calls do not build up rounding errors. Called again after a resize, a show, a model
// reset or a change of columns.
void DataGrid::applyAutoWidth() {
  const auto& cols = model_->columns();
  const int available = view_->viewport()->width();
  // Before the view is laid out there may be no width to share; the later resize or show makes up
  // for it.
  if (available <= 0 || cols.isEmpty()) return;
  double total = 0;
  QList<int> shown;
  for (int i = 0; i < cols.size(); ++i)
    if (!view_->isColumnHidden(i)) {
      shown << i;
      total += std::max(1, cols.at(i).width);
    }
  if (shown.isEmpty() || total <= 0) return;
  int used = 0;
  for (int k = 0; k < shown.size(); ++k) {
    const int i = shown.at(k);
    // Shares are rounded down and the last visible column takes the rest. For 500 pixels and
    // widths 100, 100 and 150, the first two get 142 each and the last 500 - 284 = 216.
    int w = k + 1 == shown.size() ? available - used : int(std::floor(available * std::max(1, cols.at(i).width) / total));
    // No column falls below 16 pixels. In a narrow grid the sum can then exceed the viewport, and
    // the horizontal bar appears.
    w = std::max(w, 16);
    header_->resizeSection(i, w);
    used += w;
  }
}

// ---------------------------------------------------------------------------
// Export

QList<excel::ExportColumn> DataGrid::exportColumns() const {
  QList<excel::ExportColumn> out;
  const auto& cols = model_->columns();
  // Walks the visual order, so the export shows the columns as the user has arranged them.
  for (int v = 0; v < header_->count(); ++v) {
    const int i = header_->logicalIndex(v);
    if (header_->isSectionHidden(i)) continue;
    excel::ExportColumn c;
    c.caption = cols.at(i).caption;
    c.displayFormat = model_->displayPattern(i);
    c.numeric = isNumericKind(cols.at(i).kind);
    c.widthPixels = header_->sectionSize(i);
    if (banded_) c.band = cols.at(i).band;
    out << c;
  }
  return out;
}

// Writes all shown rows, loading the missing ones first. The result is that of the writer; an
// ExportError passes through to the caller, and exportWithDialog turns it into a message.
bool DataGrid::exportToFile(const QString& path) {
  fetchAll();
  // Must visit the same columns in the same order as exportColumns, because the writers pair
  // captions and cells by position.
  QList<int> logical;
  for (int v = 0; v < header_->count(); ++v) {
    const int i = header_->logicalIndex(v);
    if (!header_->isSectionHidden(i)) logical << i;
  }
  const GridExportRows rows(model_, logical);
  const QList<excel::ExportColumn> cols = exportColumns();
  std::unique_ptr<QProgressDialog> progress;
  excel::ExportProgress step;
  if (rows.rowCount() >= kProgressRows) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据，请稍候..."), QStringLiteral("取消"), 0,
                                                 rows.rowCount(), this);
    progress->setWindowTitle(QStringLiteral("导出"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(400);
    // The dialog stays open at the last row and goes when progress is destroyed, on return or on
    // an exception.
    progress->setAutoClose(false);
    step = [&progress](int done, int) {
      // setValue on a modal progress dialog also processes events, which is how a click on cancel
      // gets noticed. Returning false tells the writer that the user has cancelled.
      progress->setValue(done);
      return !progress->wasCanceled();
    };
  }
  const bool ok = excel::exportFormatFor(path) == excel::ExportFormat::Csv ? excel::exportCsv(path, cols, rows, step)
                                                                         : excel::exportXlsx(path, cols, rows, step);
  return ok;
}

// Hands back the previous chooser so the caller can restore it. An empty chooser brings back the
// standard file dialog.
DataGrid::SaveFileChooser DataGrid::setSaveFileChooser(SaveFileChooser chooser) {
  SaveFileChooser old = std::move(saveChooser());
  saveChooser() = std::move(chooser);
  return old;
}

// Returns false when no file was chosen and also when the export failed; only an ExportError shows
// a message. A path from the chooser is used unchanged.
bool DataGrid::exportWithDialog(const QString& suggestedName) {
  QString path;
  if (saveChooser()) {
    path = saveChooser()(this, suggestedName);
  } else {
    const QString xlsx = QStringLiteral("Excel文件(*.xlsx)");
    const QString csv = QStringLiteral("CSV文件(*.csv)");
    QString selected = xlsx;
    path = QFileDialog::getSaveFileName(this, QStringLiteral("导出到Excel"), suggestedName, xlsx + QStringLiteral(";;") + csv,
                                        &selected);
    // The format is decided by the file name alone, so a name typed without a suffix gets that of
    // the selected filter: "stock" with the CSV filter becomes "stock.csv".
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
      path += selected == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
  }
  if (path.isEmpty()) return false;
  try {
    return exportToFile(path);
  } catch (const excel::ExportError& e) {
    platform::info(e.message());
    return false;
  }
}

// ---------------------------------------------------------------------------
// Events

void DataGrid::syncScrollBar() {
  QScrollBar* inner = view_->horizontalScrollBar();
  // The range has to come before the value: setValue clamps to the range in force, and a clamped
  // value would be sent back to the view by the connection between the bars.
  hbar_->setRange(inner->minimum(), inner->maximum());
  hbar_->setPageStep(inner->pageStep());
  hbar_->setSingleStep(inner->singleStep());
  hbar_->setValue(inner->value());
  hbar_->setVisible(inner->maximum() > inner->minimum());
}

// ---------------------------------------------------------------------------
// Editing

void DataGrid::setEditableFields(const QStringList& fields, const QString& keyField) {
  // Remembered for cellEdited, which sends this field's value to identify the edited row.
  keyField_ = keyField;
  bool any = false;
  for (int c = 0; c < model_->columns().size(); ++c) {
    GridColumn& column = model_->columnRef(c);
    // The list is complete: a column not named in it loses its editing. Names match without regard
    // to case.
    column.editable = fields.contains(column.field, Qt::CaseInsensitive);
    any = any || column.editable;
  }
  // The check by class name keeps repeated calls from creating another delegate each time; the
  // string has to follow if the class or its namespace is renamed. The view is the delegate's
  // parent because setItemDelegate does not take ownership.
  if (any && !view_->itemDelegate()->inherits("platform::grid::NumberCellDelegate"))
    view_->setItemDelegate(new NumberCellDelegate(view_));
  // Double click is left out of the triggers, since it activates the row.
  view_->setEditTriggers(any ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

QStringList DataGrid::editableFields() const {
  QStringList out;
  for (const GridColumn& c : model_->columns())
    if (c.editable) out << c.field;
  return out;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport() && event->type() == QEvent::Resize) {
    if (autoWidth_) applyAutoWidth();
    footer_->update();
  } else if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && currentRow() >= 0) {
      emit rowActivated(currentRow());
      // Consumes the key so the view does not handle Enter as well. Without a current row the
      // event goes on as usual.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DataGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Texts and widths are brought up to date on every show, as formats may have changed and the
  // viewport had no final size while the grid was hidden.
  model_->refreshFormats();
  if (autoWidth_) applyAutoWidth();
}

}  // namespace platform::grid
