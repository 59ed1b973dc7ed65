/*
 * Opens statements on the data module's shared connection and hands their rows to grids and
 * combos. fillGrid and streamGrid both give the opened query away to the grid, while fillCombo
 * reads its query to the end and drops it.
 */
#include "documents/ui/screenfill.h"

#include <QPushButton>

#include "db/datamodule.h"
#include "documents/listfilters.h"
#include "platform/ui/grid/rowsource.h"

namespace documents::ui {

namespace {

std::unique_ptr<Query> openStatement(const Statement& st) {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(st.sql, st.params);
  q->open();
  return q;
}

}  // namespace

void fillGrid(platform::grid::DataGrid* grid, const Statement& st) {
  grid->setSource(std::make_unique<platform::grid::QueryRowSource<Query>>(openStatement(st)), false);
}

void streamGrid(platform::grid::DataGrid* grid, const Statement& st) { grid->adoptQuery(openStatement(st)); }

void fillCombo(QComboBox* combo, const Statement& st) {
  combo->clear();
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  while (q.next()) addKeyedItem(combo, q.value(0).toString(), q.value(1).toString());
}

void fillWarehouseFilter(QComboBox* combo) {
  const documents::WarehouseFilter filter = documents::warehouseFilter();
  fillCombo(combo, filter.warehouses);
  // Inserted after fillCombo, which empties the combo first and would remove it.
  if (filter.offersAll) combo->insertItem(0, QStringLiteral("所有仓库"), QStringLiteral("-1"));
  // With no warehouse and no item for all of them, the index becomes -1 and nothing is chosen.
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QStringList columnValues(const platform::grid::DataGrid* grid, const QString& field) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << grid->str(r, field);
  return out;
}

// Without autoDefault off, a button in a dialog could be pressed by Enter typed in another field.
QPushButton* namedButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = named<QPushButton>(name, parent);
  b->setText(QString::fromUtf8(caption));
  b->setAutoDefault(false);
  return b;
}

}  // namespace documents::ui
