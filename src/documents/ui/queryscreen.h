#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

#include "db/database.h"
#include "platform/ui/grid/gridcolumn.h"

class QComboBox;
class QLabel;
class QStackedWidget;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform::grid {
class DataGrid;
}

// What the query screens over two document kinds (the receipt and return query, the sales
// document query) build the same way: their search line, the document list with its footer
// over every listed document, the coloured cells, the export menu of a list and its lower
// list, the questions before a walk over every listed document.
namespace documents::ui {

class DatePresetMenu;

// "查询日期：" from "至" to with the date menu, 开单/审核日期, "日期排列：" 倒序/顺序 and the key
// edit after `keyCaption`; each of them runs `search` (the key on Enter).
struct QuerySearchBar {
  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QToolButton* btnMenu = nullptr;
  DatePresetMenu* dateMenu = nullptr;
  QComboBox* comRq = nullptr;
  QComboBox* comSort = nullptr;
  QLineEdit* tchkKey = nullptr;
};
QuerySearchBar buildQuerySearchBar(QWidget* owner, QHBoxLayout* line, const QString& keyCaption,
                                   const std::function<void()>& search);
// The bar's dates at opening: the previous month's first day to today.
void openQuerySearchBar(const QuerySearchBar& bar);

// A grid named for the tests, with its columns.
platform::grid::DataGrid* queryGrid(const char* name, const QList<platform::grid::GridColumn>& columns,
                                    QWidget* parent);

// The three list views of a query: the document list with the title and ledger rows of its
// current document (cxGrid2View, ghsname, cxGrid3View), the goods summary with the title and
// rows of its current goods (cxGrid4View, gname, cxGrid1View), the ledger rows (cxGrid5View);
// pages 0, 1 and 2 of `pages`.  A new current document or goods calls `documentChanged` or
// `goodsChanged`; a double click on a row naming a document calls `open`.
struct QueryListColumns {
  QList<platform::grid::GridColumn> documents, documentLines, goods, goodsRows, ledger;
};
struct QueryListPages {
  QStackedWidget* pages = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;
  QLabel* ghsname = nullptr;
  platform::grid::DataGrid* cxGrid3View = nullptr;
  platform::grid::DataGrid* cxGrid4View = nullptr;
  QLabel* gname = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;
  platform::grid::DataGrid* cxGrid5View = nullptr;
};
QueryListPages buildQueryListPages(QWidget* owner, const QueryListColumns& columns,
                                   const std::function<void()>& documentChanged,
                                   const std::function<void()>& goodsChanged, const std::function<void()>& open);

// The "数据过滤" menu under `button`: one entry per caption, `choose` gets its index.
QMenu* kindFilterMenu(QPushButton* button, const QStringList& captions, const std::function<void(int)>& choose);

// Draws a grid's cells in the colour `colour` gives them (invalid: the default).
class CellColourDelegate : public QStyledItemDelegate {
 public:
  using Colour = std::function<QColor(int row, const QString& field)>;
  CellColourDelegate(platform::grid::DataGrid* grid, Colour colour);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  platform::grid::DataGrid* grid_;
  Colour colour_;
};

// The document list: its first rows at once and the rest read meanwhile; its footer from
// `totals` (first column the count, then one sum per field of `summed`).
void fillListWithTotals(platform::grid::DataGrid* grid, const Statement& list, const Statement& totals,
                        const QString& countField, const QStringList& summed);

// The export menu beside `button`: the upper list and its lower list, each when it has rows.
void popupListExport(QMenu* menu, QPushButton* button, platform::grid::DataGrid* upper, const QString& upperCaption,
                     platform::grid::DataGrid* lower, const QString& lowerCaption);

// The questions before "全部取消" and "连续打印" of every listed document.
bool askCancelEveryListed();
bool askPrintEveryListed();

// The height of the lower lists: 245 pixels up to a window of 650, half of what is left
// above that, less their 36 pixels of title.
int lowerListHeight(int windowHeight);

}  // namespace documents::ui
