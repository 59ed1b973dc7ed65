#pragma once
#include <QString>

#include "platform/grid/layout.h"

// Grid layouts the operator keeps: the goods list ("spxxgl"), the stock query ("kccx"), the
// two grids of the cash and bank screen ("xjyh", "xjyhtj") and the receivable and payable
// ledgers ("yskgl", "yfkgl") store their columns in Layout/<name>.ini beside the program.
//
// A screen's layout command runs: hint dialog (beginGridLayoutEdit, see core/ui/gridmsg.h)
// -> the operator confirms and rearranges the columns -> command again -> saveGridLayout.
// Activating the screen (loadGridLayout) discards a confirmation still pending.

// "1" once the operator confirmed the layout hint and a layout edit is under way, "" otherwise.
extern QString gridLayoutConfirmed;

// The layout file of a grid: <root>/Layout/<name>.ini.
QString gridLayoutFile(const QString& gridName);

// Clears gridLayoutConfirmed; when the grid's layout file exists, switches off the view's
// automatic column width and restores the layout from it.  A missing or unreadable file
// leaves the grid as designed.
void loadGridLayout(const QString& gridName, platform::grid::LayoutView& view);

// Creates the Layout folder when missing, stores the view's layout in the grid's file
// (replacing it), says "布局调整成功！" and clears gridLayoutConfirmed.  Throws
// std::runtime_error when the file cannot be written (the flag then stays as it was).
void saveGridLayout(const QString& gridName, platform::grid::LayoutView& view);
