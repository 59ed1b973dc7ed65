#pragma once
#include <QString>
#include <Qt>

#include "platform/grid/numberformat.h"

namespace platform::grid {

// What a column's footer shows.
enum class SummaryKind {
  None,
  Sum,      // sum of the column's numbers
  Count,    // number of rows shown
  Min,
  Max,
  Average,
};

// How a screen describes one column of its grid.
struct GridColumn {
  QString field;            // the source field shown (letter case ignored)
  QString caption;          // header text
  int width = 80;           // designed width in pixels
  ColumnKind kind = ColumnKind::Text;
  QString displayFormat;    // a display pattern; overrides the one the kind takes from the settings
  bool visible = true;
  // A field the screen carries without ever showing it (a key, a code its print template
  // reads): a list print still takes it, where it leaves out every other hidden column.
  bool carried = false;
  QString band;             // caption of the band above the column, for banded grids ("" none)
  SummaryKind summary = SummaryKind::None;
  // The footer pattern; a caption may lead it ("记录数：0", "合计：#,0.00").  Empty: "0" for
  // counts, the kind's footer pattern for sums (money and totals with the total decimals).
  QString summaryFormat;
  Qt::Alignment alignment = {};  // empty: numbers right, check boxes centred, texts left
  // Editable in the grid (numbers only; see DataGrid::setEditableFields).
  bool editable = false;
  // A number other than 0 is drawn in red (closing balances that are still owed).
  bool redUnlessZero = false;

  GridColumn() = default;
  GridColumn(QString f, QString c, int w = 80, ColumnKind k = ColumnKind::Text)
      : field(std::move(f)), caption(std::move(c)), width(w), kind(k) {}
};

}  // namespace platform::grid
