#pragma once
#include <QList>
#include <QString>
#include <optional>

// The arrangement of a grid's columns as the operator left it: order, widths, visibility and
// sorting.  Grids that let the operator keep their arrangement store it in an ini file
// (Layout/<name>.ini beside the program) and restore it when their screen is activated.
namespace platform::grid {

struct ColumnLayout {
  QString field;
  int position = 0;    // visual position, 0 = leftmost
  int width = 0;       // pixels
  bool visible = true;
  int sortOrder = 0;   // 0 none, 1 ascending, 2 descending
};

struct GridLayout {
  QList<ColumnLayout> columns;
  bool columnAutoWidth = false;

  // Writes the layout to an ini file, replacing it.  Returns false when the file cannot be
  // written (the caller decides how to report it).
  bool save(const QString& path) const;
  // Reads a layout file; nothing when it is missing or holds no columns.
  static std::optional<GridLayout> load(const QString& path);

  const ColumnLayout* column(const QString& field) const;
};

// A grid whose layout can be taken and given back (the data grid implements it).
class LayoutView {
 public:
  virtual ~LayoutView() = default;
  virtual GridLayout currentLayout() const = 0;
  // Applies what the layout says about the columns it names; other columns keep their place
  // after them, and fields the layout names that the grid lacks are ignored.
  virtual void applyLayout(const GridLayout& layout) = 0;
  virtual void setColumnAutoWidth(bool on) = 0;
  virtual bool columnAutoWidth() const = 0;
};

}  // namespace platform::grid
