#pragma once
#include <QList>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/excel/tableexport.h"
#include "platform/grid/filter.h"
#include "platform/grid/layout.h"
#include "platform/ui/grid/gridcolumn.h"
#include "platform/ui/grid/rowsource.h"

class QScrollBar;

namespace platform::grid {

class GridModel;
class GridFooter;
class BandedHeader;

// The read-only data grid of the list, query and document screens.
//
// A screen describes its columns (field, caption, width, kind or display pattern, band,
// footer summary), gives the grid its rows (an opened query, or a source the grid owns and
// reads in the background), and reads back the current and selected rows.  The footer
// shows sums and counts in red Tahoma 8 pt; filters are built by code; clicking a header
// sorts (or asks the screen to re-query, with external sorting); the layout can be stored and
// restored; the shown rows and columns export to .xlsx or .csv.
//
// Rows are addressed as shown: row 0 is the first row in the current filter and sort order.
class DataGrid : public QWidget, public LayoutView {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  // ---- columns
  void setColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& columns() const;
  // The column showing a field (letter case ignored); nullptr when none.
  const GridColumn* column(const QString& field) const;
  void setColumnCaption(const QString& field, const QString& caption);
  void setColumnVisible(const QString& field, bool visible);
  bool isColumnVisible(const QString& field) const;
  void setColumnWidth(const QString& field, int width);
  int columnWidth(const QString& field) const;
  // A display pattern for the column's cells ("" returns to the kind's pattern).
  void setColumnFormat(const QString& field, const QString& pattern);
  // Re-reads the money, quantity and total decimals from the number-format provider (the
  // grid does it itself whenever it is shown).
  void refreshFormats();
  // The text a cell shows.
  QString displayText(int row, const QString& field) const;

  // ---- bands (a banded header shows the band captions above the columns' own)
  void setBanded(bool on);
  void setColumnBand(const QString& field, const QString& band);

  // ---- rows
  // Reads every row of a query that is open now (a Query of the data module or any type
  // with fieldCount/fieldName/next/value); the query can be reused once this returns.
  template <class Q>
  void setQuery(Q& openedQuery) {
    QueryRowSource<Q> source(openedQuery);
    loadAll(source);
  }
  // Takes an opened query the grid keeps: the first rows show at once, the rest are read in
  // the background (large lists open without waiting).  On a PostgreSQL connection the rows
  // are read at once instead: its driver drops a half-read result as soon as another
  // statement runs on the connection, which would cut the list short without a word.
  template <class Q>
  void adoptQuery(std::unique_ptr<Q> openedQuery) {
    bool background = true;
    if constexpr (requires(const Q& q) { q.connection()->isSqlite(); })
      background = openedQuery->connection() != nullptr && openedQuery->connection()->isSqlite();
    setSource(std::make_unique<QueryRowSource<Q>>(std::move(openedQuery)), background);
  }
  void setSource(std::unique_ptr<RowSource> source, bool background = true);
  void setRows(const QStringList& fields, const QList<QVariantList>& rows);
  void clear();
  // Waits for rows still being read.
  void fetchAll();
  bool isLoading() const;

  // Rows shown so far (a background read may still add rows).
  int rowCount() const;
  // All rows that pass the filter (reads the rest first).
  int recordCount();
  // Every field of the source, shown as a column or not.
  QStringList fieldNames() const;
  QVariant value(int row, const QString& field) const;
  QString str(int row, const QString& field) const;
  double num(int row, const QString& field) const;

  // ---- current row and selection
  int currentRow() const;  // -1 when none
  void setCurrentRow(int row);
  QVariant currentValue(const QString& field) const { return value(currentRow(), field); }
  QString currentStr(const QString& field) const { return str(currentRow(), field); }
  // Several rows may be selected (Ctrl and Shift) when on.
  void setMultiSelect(bool on);
  bool multiSelect() const;
  QList<int> selectedRows() const;  // ascending
  void selectRows(const QList<int>& rows);
  void selectAll();
  void clearSelection();
  // Makes the first row whose field equals the value (as text) current and selected;
  // returns its row, or -1 (the current row stays) when there is none.
  int locate(const QString& field, const QVariant& value);

  // ---- filter
  void setFilter(const GridFilter& filter);
  void clearFilter();
  // The search boxes of panels and pickers: shows the rows where any of the fields contains
  // the text (trimmed, letter case ignored); an empty text shows every row.  Fields the rows
  // do not have are left out.
  void filterContains(const QStringList& fields, const QString& text);
  const GridFilter& filter() const;

  // ---- sorting
  // Sorts by a field's column (reads all rows first).
  void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
  void clearSort();
  // With external sorting a header click only shows the indicator and emits sortRequested;
  // the screen re-reads its query in the wanted order.
  void setExternalSort(bool on);
  QString sortField() const;  // "" when not sorted
  Qt::SortOrder sortOrder() const;

  // ---- footer
  void setSummary(const QString& field, SummaryKind kind, const QString& pattern = {});
  // A fixed footer text under a column (a caption such as "商品合计:", or a total the screen
  // computed); it takes the place of the column's summary.  "" removes it.
  void setFooterText(const QString& field, const QString& text);
  // The text the footer shows under a column, over all rows (reads the rest first).
  QString footerText(const QString& field) const;
  double summaryValue(const QString& field) const;
  void setFooterVisible(bool on);
  bool isFooterVisible() const;

  // ---- editing
  // Makes these columns editable in the grid and every other column read-only.  Cells take
  // numbers only (typed or pasted); leaving a changed cell emits cellEdited with the row's key
  // (the value of the key field) so that the screen writes the line and re-reads its rows.
  // Rows are never inserted or deleted in the grid itself.  An empty list ends editing.
  void setEditableFields(const QStringList& fields, const QString& keyField = QStringLiteral("id"));
  QStringList editableFields() const;

  // ---- appearance
  // The row indicator at the left shows the row numbers.
  void setRowIndicator(bool on);

  // ---- layout (LayoutView)
  GridLayout currentLayout() const override;
  void applyLayout(const GridLayout& layout) override;
  // With automatic column width the columns share the grid's width in the proportion of
  // their designed widths.
  void setColumnAutoWidth(bool on) override;
  bool columnAutoWidth() const override { return autoWidth_; }

  // ---- export
  // The shown columns in their order, and the rows in filter and sort order.
  QList<excel::ExportColumn> exportColumns() const;
  // Writes the shown rows and columns to .xlsx, or .csv when the name ends so; a progress
  // dialog appears on long exports.  False when the operator cancelled; throws
  // excel::ExportError when the file cannot be written.
  bool exportToFile(const QString& path);
  // Asks for a file name (Excel workbook or CSV) and exports; a failure is shown to the
  // operator.  False when nothing was written.
  bool exportWithDialog(const QString& suggestedName = {});
  // How exportWithDialog asks for the file name: returns the chosen path, "" for cancel.
  // Tests install their own; an empty function restores the file dialog.
  using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;
  static SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
  // Rows from which an export shows a progress dialog.
  static constexpr int kProgressRows = 5000;

  // ---- parts, for screens with special needs (context menus, key handling, tests)
  QTableView* view() const { return view_; }
  GridModel* model() const { return model_; }
  QWidget* footerWidget() const;

 signals:
  void currentRowChanged(int row);
  void selectionChanged();
  // Double click or Enter on a row.
  void rowActivated(int row);
  // A header was clicked under external sorting.
  void sortRequested(const QString& field, Qt::SortOrder order);
  // The footer was recomputed (rows, filter or formats changed); screens that show a total
  // of their own set it here.
  void summariesUpdated();
  void loadFinished();
  // A cell of an editable column was changed and left: the row's key, the column's field
  // and the text as typed ("" for an emptied cell).
  void cellEdited(const QVariant& rowKey, const QString& field, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class GridFooter;
  void loadAll(RowSource& source);
  QString footerTextNow(int column) const;  // over the rows read so far
  int columnOf(const QString& field) const;
  void applyDesignedColumns();
  void applyAutoWidth();
  void syncScrollBar();
  void scheduleSummaries();

  GridModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  GridFooter* footer_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  BandedHeader* header_ = nullptr;
  bool banded_ = false;
  bool autoWidth_ = false;
  bool footerForced_ = false;
  bool footerWanted_ = false;
  bool summariesPending_ = false;
  QString keyField_ = QStringLiteral("id");
  QHash<int, QString> footerTexts_;  // column -> fixed text
};

}  // namespace platform::grid
