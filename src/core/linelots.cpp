/*
 * Takes the pieces for a document's outbound lines from stock batches and reports their worth by
 * line id. The lines are read first, earlier consumptions of the document are given back, then
 * each line takes its pieces through one shared LotRun, which is written at the end. The caller
 * supplies the transaction.
 */
#include "core/linelots.h"

#include "core/bookssql.h"
#include "core/rounding.h"
#include "core/fifo.h"
#include "core/stockstep.h"

using namespace books;

void nameUnchosenLines(const QString& number, const QString& lineTable) {
  exec(QStringLiteral("update ") + lineTable + QStringLiteral(" set idck=id where (idck=0 or idck is null) and gl_djh=?"),
       {number});
}

stock::LineCosts consumeDocumentLines(const QString& number, const QString& lineTable,
                                                        const QString& qtyColumn, const QString& warehouse,
                                                        const QString& day, const QString& code,
                                                        bool unchosenTakesOldest, bool nameLater) {
  // Read before the naming below: afterwards idck is filled on each line, and one that chose no
  // batch would look as if it had.
  Rows lines = select(QStringLiteral("select id,g_sn,") + qtyColumn + QStringLiteral(",idck,gl_djh2 from ") + lineTable +
                          QStringLiteral(" where gl_djh=? order by id"),
                      {number});
  if (!nameLater) nameUnchosenLines(number, lineTable);
  // Comes before the new taking, so that a document posted again can draw on the pieces it held
  // before.
  giveBackEarlierPieces(number);
  // Every line's pieces are taken in memory and written together.
  LotRun run(lineTable, number, warehouse);
  stock::LineCosts costs;
  costs.reserve(lines.size());
  for (int i = 0; i < lines.size(); ++i) {
    const QString goods = lines.str(i, 1), source = lines.str(i, 4);
    const qlonglong chosen = lines.integer(i, 3);
    // Skipped lines get no entry in costs, so a caller must expect ids that are missing there.
    if (goods == kBalancingGoods || isZero(lines.num(i, 2))) continue;
    // Stock leaves, hence the minus: a line of 5 moves -5. An unchosen line links to its own id,
    // the value nameUnchosenLines stores: id 41 with idck 0 links to 41. The flag after source is
    // true for a chosen batch, or for a line with a source document unless unchosenTakesOldest is
    // set.
    const double taken = stock::consumeBatches(stock::Movement{.goods = goods,
                                          .warehouse = warehouse,
                                          .quantity = -lines.num(i, 2),
                                          .flag = code,
                                          .number = number,
                                          .date = day,
                                          .link = chosen != 0 ? chosen : lines.integer(i, 0)},
                          source, chosen != 0 || (!source.isEmpty() && !unchosenTakesOldest), &run)
                                         .cost;
    costs.insert(lines.integer(i, 0), stock::piecesCost(lines.num(i, 2), taken));
  }
  // The loop only collects in the run; without this call the costs would be returned with the
  // consumption unwritten.
  run.write();
  return costs;
}
