#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/grid/filter.h"
#include "platform/ui/grid/gridcolumn.h"
#include "platform/ui/grid/rowsource.h"

namespace platform::grid {

// The rows of a grid: read from a RowSource in chunks (the first chunk at once, the rest
// while the program is idle or as the view scrolls), kept in one flat block of values, shown
// through the grid's columns in filter and sort order.  Read-only, except for the cells of
// columns marked editable: an edit stores the typed number in the row and reports it.
class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  // Rows read at once when a source is set; the rest follow in the background.
  static constexpr int kFirstChunk = 256;

  // Replaces the rows.  With `background` the rest is read in idle time after the first
  // chunk; otherwise everything is read now.
  void setSource(std::unique_ptr<RowSource> source, bool background);
  void clearRows();
  // Reads everything that is left (sums, sorting, filtering and exports need all rows).
  void fetchAll();
  bool loading() const { return source_ != nullptr; }

  // Columns.
  void setColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& columns() const { return columns_; }
  GridColumn& columnRef(int index) { return columns_[index]; }
  int columnIndex(const QString& field) const;  // -1 when no column shows the field
  // Recomputes the display patterns (after a column's kind or format, or the settings, changed).
  void refreshFormats();
  QString displayPattern(int column) const { return patterns_.value(column); }
  QString summaryPatternOf(int column) const;

  // Source fields (all of them, shown or not).
  const QStringList& fields() const { return fields_; }
  int fieldIndex(const QString& field) const;

  // Rows as shown (after filter and sort) and their values.
  int shownRows() const;
  int dataRow(int shownRow) const;
  int shownRow(int dataRow) const;  // -1 when filtered out
  QVariant rawValue(int shownRow, int fieldIdx) const;
  QVariant fieldValue(int shownRow, const QString& field) const;
  QString displayText(int shownRow, int column) const;

  // A rule that draws whole rows in a text colour of their own (an invalid colour: the
  // grid's); given the shown row.  A column's own colour rule comes first.
  using RowColour = std::function<QColor(const GridModel& model, int shownRow)>;
  void setRowTextColour(RowColour rule);

  // Filter and sort.
  void setFilter(const GridFilter& filter);
  const GridFilter& filter() const { return filter_; }
  // Sorting by the model itself (the view calls it); `external` only records the indicator
  // and asks the screen through sortRequested.
  void setExternalSort(bool external) { externalSort_ = external; }
  bool externalSort() const { return externalSort_; }
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }
  void clearSort();

  // Footer values over the shown rows.
  double summaryValue(int column) const;
  QString summaryText(int column) const;

  // QAbstractItemModel.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Stores an edited cell of an editable column (the text as typed) and emits cellEdited.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  void sort(int column, Qt::SortOrder order) override;

 signals:
  void rowsLoaded();                 // a chunk arrived or loading finished
  void loadFinished();
  void loadFailed(const QString& message);
  void sortRequested(int column, Qt::SortOrder order);
  void summariesInvalidated();
  void cellEdited(int shownRow, int column, const QString& text);

 private:
  // Reads up to `count` rows (or until `budgetMs` passed when positive); returns rows read.
  int fetchChunk(int count, int budgetMs = 0);
  void finishLoading();
  QVariant shared(int field, QVariant value);
  void rebuildShown();
  void computePatterns();
  void invalidateSummaries();

  QStringList fields_;
  QHash<QString, int> fieldLookup_;  // lower-cased name -> index
  QList<GridColumn> columns_;
  QList<int> columnFields_;          // column -> field index (-1 missing)
  QStringList patterns_;

  // The values in blocks of kBlockRows rows, so that growing never moves what was read.
  static constexpr int kBlockRows = 4096;
  std::vector<std::vector<QVariant>> blocks_;
  const QVariant& cell(int row, int field) const {
    return blocks_[size_t(row / kBlockRows)][size_t(row % kBlockRows) * size_t(fields_.size()) + size_t(field)];
  }
  QVariant& cell(int row, int field) {
    return blocks_[size_t(row / kBlockRows)][size_t(row % kBlockRows) * size_t(fields_.size()) + size_t(field)];
  }
  int loaded_ = 0;
  std::unique_ptr<RowSource> source_;
  std::vector<QHash<QString, QVariant>> pools_;  // per field, while reading
  QTimer idle_;
  QString loadError_;

  GridFilter filter_;
  bool filtered_ = false;            // shown_ is in use
  std::vector<int> shown_;
  mutable std::vector<int> shownIndexOf_;    // data row -> shown row, built on demand
  bool externalSort_ = false;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

  mutable std::vector<double> summaryCache_;
  mutable bool summariesValid_ = false;
  RowColour rowTextColour_;
};

}  // namespace platform::grid
