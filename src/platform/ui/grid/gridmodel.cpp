/*
 * Keeps the grid's rows in blocks of QVariants and serves them to a Qt view as display text, raw
 * values, check states and colours. Rows arrive from a row source in chunks: a first one when the
 * source is set, later ones from a zero-interval timer, the view's fetchMore, or fetchAll. A data
 * row is a position in load order and a shown row a position after filter and sort; while
 * filtered_ is true, shown_ maps the second to the first. New rows, new columns, a filter or an
 * edit mark the summaries stale, and the next request computes them again.
 */
#include "platform/ui/grid/gridmodel.h"

#include <QCollator>
#include <QColor>
#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace platform::grid {

namespace {

// Decides a check box from whatever the source delivers: null is off, a number is on unless 0, and
// other text is on unless it is blank or "False" in any letter case.
bool truthy(const QVariant& v) {
  if (v.isNull()) return false;
  double d = 0;
  if (readNumber(v, &d)) return d != 0;
  const QString t = v.toString().trimmed();
  return !t.isEmpty() && t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && t != QLatin1String("0");
}

// Doubles go through generalNumberText instead of QVariant's own conversion; displayText and the
// text sort share this, so a cell sorts by the text it would show without a pattern.
QString plainText(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return generalNumberText(v.toDouble());
  return v.toString();
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
  idle_.setSingleShot(true);
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, [this] {
    if (!source_) return;
    fetchChunk(1 << 30, 12);  // a slice of about 12 ms keeps the screen responsive
    // Single shot and re-armed by hand, because the chunk just read may have ended the source;
    // between two slices the event loop gets its turn.
    if (source_) idle_.start();
  });
}

GridModel::~GridModel() = default;

// Replaces the rows but keeps columns, filter and sort. Everything derived from the old rows is
// emptied inside one model reset, so the view cannot ask for a row that is gone.
void GridModel::setSource(std::unique_ptr<RowSource> source, bool background) {
  beginResetModel();
  idle_.stop();
  source_.reset();
  loadError_.clear();
  blocks_.clear();
  pools_.clear();
  loaded_ = 0;
  shown_.clear();
  shownIndexOf_.clear();
  filtered_ = false;
  fields_.clear();
  fieldLookup_.clear();
  if (source) {
    for (int i = 0; i < source->fieldCount(); ++i) {
      fields_ << source->fieldName(i);
      // Keys are lower case to make lookups ignore letter case; if two fields share a name, the
      // later one wins.
      fieldLookup_.insert(fields_.last().toLower(), i);
    }
  }
  source_ = std::move(source);
  // Columns keep their description; their fields are looked up in the new source.
  columnFields_.clear();
  for (const GridColumn& c : columns_) columnFields_ << fieldIndex(c.field);
  invalidateSummaries();
  endResetModel();
  if (!source_) {
    emit rowsLoaded();
    return;
  }
  // filtered_ is still false here, so these rows are appended in load order even with a filter
  // set; the rebuild below then puts the filter and sort in force.
  fetchChunk(background ? kFirstChunk : (1 << 30));
  if (!filter_.isEmpty() || (sortColumn_ >= 0 && !externalSort_)) {
    // The filter and the sort in force apply to the new rows: they need them all.
    fetchAll();
    beginResetModel();
    rebuildShown();
    invalidateSummaries();
    endResetModel();
  } else if (source_ && background) {
    idle_.start();
  }
}

void GridModel::clearRows() { setSource(nullptr, false); }

// Reads up to count rows, or until the time budget is spent, and returns how many whole rows were
// added. The values go into the blocks first, and loaded_ moves afterwards, because
// beginInsertRows must be told the final row range. An exception ends the load like a normal end,
// with its text kept for finishLoading.
int GridModel::fetchChunk(int count, int budgetMs) {
  if (!source_) return 0;
  const size_t width = size_t(fields_.size());
  QElapsedTimer clock;
  clock.start();
  int n = 0;
  bool ended = false;
  size_t rowStart = 0;  // where the row being read begins in the last block
  try {
    while (n < count) {
      if (!source_->next()) {
        ended = true;
        break;
      }
      const int row = loaded_ + n;
      // A row's position decides its block, so a chunk may stop in the middle of a block and the
      // next chunk goes on filling it.
      if (row % kBlockRows == 0) {
        blocks_.emplace_back();
        blocks_.back().reserve(size_t(kBlockRows) * width);
      }
      std::vector<QVariant>& block = blocks_.back();
      rowStart = block.size();
      for (size_t f = 0; f < width; ++f) block.push_back(shared(int(f), source_->value(int(f))));
      // Counted after its last value is stored, so a row that throws halfway is not part of n.
      ++n;
      // The clock is read once per 256 rows to keep its cost low, so a slice can overrun its
      // budget by the time those rows take.
      if (budgetMs > 0 && (n & 255) == 0 && clock.elapsed() >= budgetMs) break;
    }
  } catch (const std::exception& e) {
    // Drop a row read in part; keep the rows read whole.
    if (!blocks_.empty() && blocks_.back().size() % std::max<size_t>(width, 1) != 0) blocks_.back().resize(rowStart);
    if (!blocks_.empty() && blocks_.back().empty()) blocks_.pop_back();
    loadError_ = QString::fromUtf8(e.what());
    ended = true;
  }
  if (n > 0) {
    // Rows arriving while a filter or sort is in force are placed by rebuilding the order.
    const bool direct = !filtered_;
    // Plain appending is announced as an insert, which lets the view keep its selection and scroll
    // position; a reset would lose them.
    if (direct) {
      beginInsertRows(QModelIndex(), loaded_, loaded_ + n - 1);
      loaded_ += n;
      endInsertRows();
    } else {
      beginResetModel();
      loaded_ += n;
      rebuildShown();
      endResetModel();
    }
    invalidateSummaries();
  }
  if (ended) finishLoading();
  if (n > 0 || ended) emit rowsLoaded();
  return n;
}

QVariant GridModel::shared(int field, QVariant value) {
  // Lists repeat the same short texts (units, warehouses, operators, dates): one copy each.
  if (value.typeId() != QMetaType::QString) return value;
  const QString* text = static_cast<const QString*>(value.constData());
  if (text->size() > 24) return value;
  // One pool per field, created at the first short text of the load.
  if (pools_.size() <= size_t(field)) pools_.resize(fields_.size());
  auto& pool = pools_[size_t(field)];
  const auto it = pool.constFind(*text);
  if (it != pool.cend()) return it.value();
  // A column of mostly distinct texts stops adding at 2048 entries, so the pool cannot grow with
  // the list; texts already in it are still shared.
  if (pool.size() < 2048) pool.insert(*text, value);
  return value;
}

// Runs at the end of a load, whether complete or failed. The source is released before the signals
// go out, so their receivers see a model that is no longer loading. After a failure loadFailed
// comes first and loadFinished still follows.
void GridModel::finishLoading() {
  pools_.clear();
  idle_.stop();
  source_.reset();
  if (!loadError_.isEmpty()) emit loadFailed(loadError_);
  emit loadFinished();
}

// Ends on a read error too, since finishLoading clears source_ in both cases.
void GridModel::fetchAll() {
  while (source_) fetchChunk(1 << 30);
}

void GridModel::setColumns(const QList<GridColumn>& columns) {
  beginResetModel();
  columns_ = columns;
  columnFields_.clear();
  for (const GridColumn& c : columns_) columnFields_ << fieldIndex(c.field);
  if (sortColumn_ >= columns_.size()) sortColumn_ = -1;
  computePatterns();
  invalidateSummaries();
  endResetModel();
}

int GridModel::columnIndex(const QString& field) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_.at(i).field.compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Gives -1 for a field the source lacks; rawValue turns that into a null value, so such a column
// shows empty cells.
int GridModel::fieldIndex(const QString& field) const { return fieldLookup_.value(field.toLower(), -1); }

void GridModel::computePatterns() {
  const NumberFormats f = numberFormats();
  patterns_.clear();
  columnFields_.clear();
  for (const GridColumn& c : columns_) {
    patterns_ << (!c.displayFormat.isEmpty() ? c.displayFormat : columnPattern(c.kind, f));
    columnFields_ << fieldIndex(c.field);
  }
}

void GridModel::refreshFormats() {
  computePatterns();
  invalidateSummaries();
  if (!columns_.isEmpty() && rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, int(columns_.size()) - 1), {Qt::DisplayRole});
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, int(columns_.size()) - 1));
}

// The column's own pattern comes first, then "0" for counts, then the footer pattern of the kind,
// and last the pattern of the cells.
QString GridModel::summaryPatternOf(int column) const {
  if (column < 0 || column >= columns_.size()) return QString();
  const GridColumn& c = columns_.at(column);
  if (!c.summaryFormat.isEmpty()) return c.summaryFormat;
  if (c.summary == SummaryKind::Count) return QStringLiteral("0");
  const QString p = summaryPattern(c.kind, numberFormats());
  return p.isEmpty() ? patterns_.value(column) : p;
}

int GridModel::shownRows() const { return filtered_ ? int(shown_.size()) : loaded_; }

int GridModel::dataRow(int shownRow) const {
  if (shownRow < 0 || shownRow >= shownRows()) return -1;
  return filtered_ ? shown_[size_t(shownRow)] : shownRow;
}

// The reverse of dataRow. The map is built on first use after rebuildShown has cleared it: with 5
// rows loaded and shown_ = {4, 1} it becomes {-1, 1, -1, -1, 0}, where -1 marks rows the filter
// hides.
int GridModel::shownRow(int dataRow) const {
  if (dataRow < 0 || dataRow >= loaded_) return -1;
  if (!filtered_) return dataRow;
  if (shownIndexOf_.size() != size_t(loaded_)) {
    auto& map = shownIndexOf_;
    map.assign(size_t(loaded_), -1);
    for (size_t i = 0; i < shown_.size(); ++i) map[size_t(shown_[i])] = int(i);
  }
  return shownIndexOf_[size_t(dataRow)];
}

QVariant GridModel::rawValue(int shown, int fieldIdx) const {
  const int r = dataRow(shown);
  if (r < 0 || fieldIdx < 0 || fieldIdx >= fields_.size()) return QVariant();
  return cell(r, fieldIdx);
}

QVariant GridModel::fieldValue(int shown, const QString& field) const { return rawValue(shown, fieldIndex(field)); }

QString GridModel::displayText(int shown, int column) const {
  if (column < 0 || column >= columns_.size()) return QString();
  const QVariant v = rawValue(shown, columnFields_.value(column, -1));
  const GridColumn& c = columns_.at(column);
  // No text beside a check box; data() delivers its state under CheckStateRole.
  if (c.kind == ColumnKind::Check) return QString();
  const QString& pattern = patterns_.at(column);
  double d = 0;
  // A pattern also formats a text column when the value reads as a number; what does not read as
  // one falls through and is shown as it is.
  if ((isNumericKind(c.kind) || !pattern.isEmpty()) && !v.isNull() && readNumber(v, &d)) return formatFloat(pattern, d);
  return plainText(v);
}

// Recomputes which data rows are shown and in what order, from filter_, the sort state and the
// loaded_ rows. It sends no signals itself: callers wrap it in a model reset or a layout change.
void GridModel::rebuildShown() {
  shownIndexOf_.clear();
  // Also true for a sort without a filter, since the order then differs from load order as well.
  // An external sort does not count, because its rows are expected in order from the source.
  filtered_ = !filter_.isEmpty() || (sortColumn_ >= 0 && !externalSort_);
  if (!filtered_) {
    shown_.clear();
    return;
  }
  shown_.clear();
  shown_.reserve(size_t(loaded_));
  for (int r = 0; r < loaded_; ++r) {
    if (!filter_.isEmpty()) {
      const bool pass = filter_.matches([&](const QString& field) {
        const int f = fieldIndex(field);
        // A filter on a field the rows lack is tested against null.
        return f < 0 ? QVariant() : cell(r, f);
      });
      if (!pass) continue;
    }
    shown_.push_back(r);
  }
  if (sortColumn_ < 0 || externalSort_) return;
  const int f = columnFields_.value(sortColumn_, -1);
  if (f < 0) return;
  const bool desc = sortOrder_ == Qt::DescendingOrder;
  auto at = [&](int r) -> const QVariant& { return cell(r, f); };
  // Numbers compare as numbers; texts in the collation of Chinese (pinyin order).
  bool allNumeric = true;
  std::vector<double> nums(size_t(loaded_), 0.0);
  std::vector<char> nulls(size_t(loaded_), 0);
  for (int r : shown_) {
    const QVariant& v = at(r);
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
      nulls[size_t(r)] = 1;
      continue;
    }
    if (!readNumber(v, &nums[size_t(r)])) {
      // One value that is not a number makes the whole column compare as text, so that a mixed
      // column has a single consistent order.
      allNumeric = false;
      break;
    }
  }
  if (allNumeric) {
    std::stable_sort(shown_.begin(), shown_.end(), [&](int a, int b) {
      // Empty cells rank below every number: 5, empty, 2 sorts to empty, 2, 5 ascending and to 5,
      // 2, empty descending. Ties keep their load order through the stable sort.
      if (nulls[size_t(a)] != nulls[size_t(b)]) return desc ? nulls[size_t(a)] < nulls[size_t(b)] : nulls[size_t(a)] > nulls[size_t(b)];
      return desc ? nums[size_t(a)] > nums[size_t(b)] : nums[size_t(a)] < nums[size_t(b)];
    });
    return;
  }
  QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
  // Digits inside a text compare by value, so "A2" comes before "A10".
  collator.setNumericMode(true);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(size_t(loaded_));
  // Maps a data row to its key. The sort moves the entries of shown_ while the keys stay put, so a
  // key cannot be found by shown position.
  std::vector<int> keyOf(size_t(loaded_), -1);
  for (int r : shown_) {
    keyOf[size_t(r)] = int(keys.size());
    keys.push_back(collator.sortKey(plainText(at(r))));
  }
  std::stable_sort(shown_.begin(), shown_.end(), [&](int a, int b) {
    const int c = keys[size_t(keyOf[size_t(a)])].compare(keys[size_t(keyOf[size_t(b)])]);
    return desc ? c > 0 : c < 0;
  });
}

void GridModel::setFilter(const GridFilter& filter) {
  // The rest is read before the reset begins, because reading sends its own insert or reset
  // signals and these must not be nested.
  fetchAll();
  beginResetModel();
  filter_ = filter;
  rebuildShown();
  invalidateSummaries();
  endResetModel();
}

// The summaries stay valid here and in sort(): the order changes, not the set of loaded rows.
void GridModel::clearSort() {
  if (sortColumn_ < 0) return;
  beginResetModel();
  sortColumn_ = -1;
  rebuildShown();
  endResetModel();
}

void GridModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columns_.size()) {
    clearSort();
    return;
  }
  if (externalSort_) {
    // The column and order are recorded for the header's indicator, but the rows are left as they
    // are.
    sortColumn_ = column;
    sortOrder_ = order;
    emit sortRequested(column, order);
    return;
  }
  fetchAll();
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<int> beforeRows;
  // Persistent indexes, which carry the selection and the current row, are noted as data rows
  // before the order changes and translated back afterwards. If data row 7 was shown at 0 and
  // lands at 3, its index moves to row 3.
  for (const QModelIndex& i : before) beforeRows.push_back(dataRow(i.row()));
  sortColumn_ = column;
  sortOrder_ = order;
  rebuildShown();
  QModelIndexList after;
  for (size_t i = 0; i < size_t(before.size()); ++i) {
    // The rebuild runs the filter again, so a row edited since the last one may have dropped out;
    // its index becomes invalid.
    const int s = shownRow(beforeRows[i]);
    after << (s < 0 ? QModelIndex() : index(s, before.at(int(i)).column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

void GridModel::invalidateSummaries() {
  summariesValid_ = false;
  emit summariesInvalidated();
}

// Fills the cache for all columns in one go over the rows read so far, then answers from it until
// invalidateSummaries is called. Changing columns_ must invalidate, because the cache is sized by
// the column count.
double GridModel::summaryValue(int column) const {
  if (column < 0 || column >= columns_.size()) return 0;
  if (!summariesValid_) {
    summaryCache_.assign(size_t(columns_.size()), 0.0);
    const int rows = shownRows();
    for (int c = 0; c < columns_.size(); ++c) {
      const SummaryKind kind = columns_.at(c).summary;
      if (kind == SummaryKind::None) continue;
      // Counts shown rows, including those whose cell in this column is empty.
      if (kind == SummaryKind::Count) {
        summaryCache_[size_t(c)] = rows;
        continue;
      }
      const int f = columnFields_.value(c, -1);
      double sum = 0, lo = 0, hi = 0;
      int n = 0;
      for (int r = 0; r < rows && f >= 0; ++r) {
        double d = 0;
        if (!readNumber(rawValue(r, f), &d)) continue;
        sum += d;
        // The first number starts both bounds. Starting from 0 would give -3 and -5 a maximum of 0
        // instead of -3.
        lo = n == 0 ? d : std::min(lo, d);
        hi = n == 0 ? d : std::max(hi, d);
        ++n;
      }
      double v = 0;
      switch (kind) {
        case SummaryKind::Sum: v = sum; break;
        case SummaryKind::Min: v = lo; break;
        case SummaryKind::Max: v = hi; break;
        // Divides by the values that read as numbers, not by the rows: 10, "n/a" and 20 average to
        // 15.
        case SummaryKind::Average: v = n ? sum / n : 0; break;
        default: break;
      }
      summaryCache_[size_t(c)] = v;
    }
    summariesValid_ = true;
  }
  return summaryCache_[size_t(column)];
}

QString GridModel::summaryText(int column) const {
  if (column < 0 || column >= columns_.size() || columns_.at(column).summary == SummaryKind::None) return QString();
  return formatFloat(summaryPatternOf(column), summaryValue(column));
}

// The rule is asked in data() whenever a cell's colour is needed, so its result is not stored.
void GridModel::setRowTextColour(RowColour rule) {
  rowTextColour_ = std::move(rule);
  if (shownRows() > 0) emit dataChanged(index(0, 0), index(shownRows() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows(); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const int col = index.column();
  const GridColumn& c = columns_.at(col);
  switch (role) {
    case Qt::DisplayRole:
      return displayText(index.row(), col);
    case Qt::EditRole:
    case Qt::UserRole:
      return rawValue(index.row(), columnFields_.value(col, -1));
    case Qt::CheckStateRole:
      if (c.kind != ColumnKind::Check) return QVariant();
      return truthy(rawValue(index.row(), columnFields_.value(col, -1))) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      if (c.alignment) return int(c.alignment);
      if (isNumericKind(c.kind)) return int(Qt::AlignRight | Qt::AlignVCenter);
      if (c.kind == ColumnKind::Check) return int(Qt::AlignCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      // The tolerance keeps a balance that is zero but for rounding from turning red. This test
      // comes before the row rule and wins over it.
      if (c.redUnlessZero && std::abs(rawValue(index.row(), columnFields_.value(col, -1)).toDouble()) > platform::kQuantityTolerance)
        return QColor(Qt::red);
      // An invalid colour from the rule means no opinion, and the view's default applies.
      if (rowTextColour_)
        if (const QColor colour = rowTextColour_(*this, index.row()); colour.isValid()) return colour;
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return section >= 0 && section < columns_.size() ? columns_.at(section).caption : QString();
  return section + 1;  // the row indicator shows the row number
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A column without a source field has no cell to write to, so it stays read-only; setData relies
  // on this check before it uses the field index.
  if (columns_.at(index.column()).editable && columnFields_.value(index.column(), -1) >= 0) f |= Qt::ItemIsEditable;
  return f;
}

// Stores a number where the text reads as one, while cellEdited passes on the trimmed text:
// "12.50" is kept as 12.5 and reported as "12.50". The order is not rebuilt, so the row keeps its
// place even if it no longer fits the filter or sort.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int field = columnFields_.value(index.column(), -1);
  const QString text = value.toString().trimmed();
  double number = 0;
  // The screen decides what an empty cell means; the row shows the number until it re-reads.
  cell(dataRow(index.row()), field) = text.isEmpty() ? QVariant() : readNumber(text, &number) ? QVariant(number) : QVariant(text);
  emit dataChanged(index, index);
  invalidateSummaries();
  // Sent last, so a receiver already finds the new value in the cell and the summaries marked
  // stale. The row is a shown row.
  emit cellEdited(index.row(), index.column(), text);
  return true;
}

// True while a source is still open, so a view scrolled to its end can pull rows ahead of the idle
// timer; both read through fetchChunk and continue at the same position.
bool GridModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && source_ != nullptr; }

void GridModel::fetchMore(const QModelIndex& parent) {
  if (!parent.isValid()) fetchChunk(2048);
}

}  // namespace platform::grid
