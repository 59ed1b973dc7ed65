#pragma once
#include <QString>
#include <functional>

#include "platform/ui/grid/gridcolumn.h"

class QDateEdit;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QWidget;
namespace platform::grid {
class DataGrid;
}

// Pieces the two-tab registers (cash journal, expenses and income) build their pages from.
namespace accounts::ui {

platform::grid::GridColumn registerColumn(const char* field, const char* caption, int width, bool visible = true);
platform::grid::GridColumn registerMoney(const char* field, const char* caption, bool summed);
// A column whose footer counts the rows ("记录数：").
platform::grid::GridColumn registerCounted(const char* field, const char* caption, int width);

// A toolbar button added to the row.
QPushButton* registerTool(QWidget* page, QHBoxLayout* row, const char* caption, const char* name);

// "日期：" from "至" to and the preset button, added to the row (names dateEdit1/2, btnDate
// followed by the suffix).
void addRegisterDateRange(QWidget* page, QHBoxLayout* row, const QString& suffix, QDateEdit*& from, QDateEdit*& to,
                          QPushButton*& btnDate);

// The grid's right-click menu: one action (name + "_check") running `slot`, and the layout
// command when `layout` is given; shown only while the grid has rows.
QMenu* registerPopup(QWidget* owner, platform::grid::DataGrid* grid, const QString& name, const QString& text,
                     const std::function<void()>& slot, const std::function<void()>& layout = {});

}  // namespace accounts::ui
