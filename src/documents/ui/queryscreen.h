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
