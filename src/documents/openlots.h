#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "documents/lineeditor.h"

// The open stock batches (FIFO layers) a line editor, a picker or a scan may cost a line
// from: what is left of them, oldest first (by date, then id).
namespace documents {

// An open stock batch of a goods in a warehouse.
struct OpenLot {
  QString date, number;
  double price = 0, remaining = 0;
  qlonglong key = 0;  // id2: the key of the line that made it
};
// The first 20 batches with something left, oldest first (the editors' batch tab); only the
// batches of one movement code when `flag` is given ("sc": production receipts).
QList<OpenLot> openLots(const QString& goods, const QString& warehouse, const QString& flag = {});
// The oldest batch with at least `atLeast` left (of the code `flag` when given); nullopt for none.
std::optional<OpenLot> oldestLot(const QString& goods, const QString& warehouse, double atLeast,
                                 const QString& flag = {});
// What is left of the batch a line names; nullopt when the batch no longer exists.
std::optional<double> lotRemaining(const LotLink& lot);

}  // namespace documents
