#include "core/ordermaterials.h"

#include <map>
#include <utility>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/rounding.h"

using namespace books;

namespace {

// The material lines `m` (id, product, material, warehouse, per unit, quantity) take their
// pieces as takeMaterialFromBatches() does, line after line, in memory: from the oldest batches
// of each material in its warehouse, read a page at a time, a need beyond them at the reference
// purchase price; then written together.  Answers each line's cost.
std::vector<double> takeMaterialsInOneRun(const QString& number, const Rows& m, const QString& date) {
  // The first page of every material a line needs, read together.
  std::vector<std::pair<QString, QString>> needed;
  for (int i = 0; i < m.size(); ++i)
    if (!isZero(m.num(i, 5))) needed.emplace_back(m.str(i, 2), m.str(i, 3));
  MaterialLotRun run(needed);
  std::vector<double> totals;
  totals.reserve(static_cast<size_t>(m.size()));
  for (int i = 0; i < m.size(); ++i) totals.push_back(run.take(number, m.str(i, 2), m.str(i, 3), date, m.num(i, 5)));
  run.write();
  return totals;
}

}  // namespace

OrderMaterialCosts consumeOrderMaterials(const QString& number, const QString& lines, const QString& date) {
  OrderMaterialCosts out;
  const Rows m = select(lines, {number});
  // In process each line reads and writes its batches with statements kept prepared, cheaper
  // there than one statement over them all; on a server, where each statement is a round trip,
  // the lines take them in one run.
  std::vector<double> totals;
  if (conn().runsInProcess()) {
    for (int i = 0; i < m.size(); ++i)
      totals.push_back(takeMaterialFromBatches(number, m.str(i, 2), m.str(i, 3), date, m.num(i, 5)));
  } else {
    totals = takeMaterialsInOneRun(number, m, date);
  }
  std::map<QString, ProductMaterialCost> products;
  out.lines.reserve(m.size());
  for (int i = 0; i < m.size(); ++i) {
    const double perUnit = m.num(i, 4), quantity = m.num(i, 5);
    const double total = round8(totals[static_cast<size_t>(i)]);
    const double unit = unitCostOf(total, quantity);
    const MaterialLineCost line{.id = m.integer(i, 0), .unit = unit, .perProduct = round8(unit * perUnit), .total = total};
    out.lines.push_back(line);
    ProductMaterialCost& p = products[m.str(i, 1)];
    p.product = m.str(i, 1);
    p.unit = round8(p.unit + line.perProduct);
    p.total = round8(p.total + line.total);
  }
  for (auto& [code, cost] : products) out.products.push_back(cost);
  return out;
}

void shareProductCosts(const QString& number, const std::vector<ProductMaterialCost>& costs, const QString& lines,
                       const QString& update) {
  // The order's lines read once; each product's lines in line order.
  const Rows r = select(lines, {number});
  std::map<QString, ProductMaterialCost> products;
  for (const ProductMaterialCost& cost : costs) products.emplace(cost.product, cost);
  // A product with no material line on the order took nothing from any batch: its lines are
  // worth 0 (their labour comes on top where it counts), never a cost entered or imported
  // before the check, which no batch gave.
  for (int i = 0; i < r.size(); ++i) products.try_emplace(r.str(i, 1), ProductMaterialCost{.product = r.str(i, 1)});
  for (const auto& [product, cost] : products) {
    std::vector<qlonglong> ids;
    std::vector<double> quantities;
    for (int i = 0; i < r.size(); ++i) {
      if (r.str(i, 1) != product) continue;
      ids.push_back(r.integer(i, 0));
      quantities.push_back(round8(r.num(i, 2)));
    }
    const std::vector<double> shares = shareOut(cost.total, quantities, totalDecimals());
    for (size_t k = 0; k < ids.size(); ++k)
      books::write(update, {isZero(quantities[k]) ? cost.unit : unitCostOf(shares[k], quantities[k]), shares[k], ids[k]});
  }
}

void writeMaterialLineCosts(const QString& table, const std::vector<MaterialLineCost>& lines) {
  if (conn().runsInProcess() || lines.size() < 2) {
    const QString update = QStringLiteral("update ") + table + QStringLiteral(" set pl_dj=?,pl_cb=?,pl_zcb=? where id=?");
    for (const MaterialLineCost& l : lines) books::write(update, {l.unit, l.perProduct, l.total, l.id});
    return;
  }
  // On a server, one round trip for them all.
  std::vector<QVariantList> rows;
  rows.reserve(lines.size());
  for (const MaterialLineCost& l : lines) rows.push_back({l.id, l.unit, l.perProduct, l.total});
  using T = RowsColumn::Type;
  QVariantList params;
  const QString v = rowsTable({{QStringLiteral("i"), T::Integer},
                               {QStringLiteral("u"), T::Number},
                               {QStringLiteral("p"), T::Number},
                               {QStringLiteral("z"), T::Number}},
                              rows, QStringLiteral("v"), params);
  books::write(QStringLiteral("update ") + table + QStringLiteral(" set pl_dj=v.u,pl_cb=v.p,pl_zcb=v.z from ") + v +
                   QStringLiteral(" where ") + table + QStringLiteral(".id=v.i"),
               params);
}
