/*
 * Reads stock batches from jxc_rklist for costing, by goods and warehouse, optionally narrowed to
 * one movement code. The SQL is joined from fragments while a parameter list grows beside it, so
 * each fragment must be appended in the order its values are bound.
 */
#include "documents/openlots.h"

#include "core/bookssql.h"
#include "core/fifo.h"

namespace documents {

namespace {

const QString kOpenLotColumns = QStringLiteral("select gl_kdrq,gl_djh,gl_dj,gl_sysl,id2 from jxc_rklist where g_sn=? and ck_sn=? and ");

OpenLot openLotAt(const books::Rows& r, int i) {
  return {r.str(i, 0).left(10), r.str(i, 1), r.num(i, 2), r.num(i, 3), r.integer(i, 4)};
}

// " and gl_flag=? " with the code bound, when one is given.
QString flagCondition(const QString& flag, QVariantList& params) {
  if (flag.isEmpty()) return {};
  params << flag;
  return QStringLiteral("gl_flag=? and ");
}

}  // namespace

QList<OpenLot> openLots(const QString& goods, const QString& warehouse, const QString& flag) {
  QVariantList params{goods, warehouse};
  const QString condition = flagCondition(flag, params);
  const books::Rows r =
      books::select(kOpenLotColumns + condition + QStringLiteral("gl_sysl>0 order by gl_kdrq,id limit 20"), params);
  // An empty result gives an empty list, never an error.
  QList<OpenLot> out;
  for (int i = 0; i < r.size(); ++i) out << openLotAt(r, i);
  return out;
}

// With batches of 3 and 8 left, oldest first, atLeast 5 answers the batch of 8. With atLeast 0 the
// first batch is answered, and an emptied one qualifies too.
std::optional<OpenLot> oldestLot(const QString& goods, const QString& warehouse, double atLeast, const QString& flag) {
  // A batch that must hold something is one of the open batches, found along their index;
  // otherwise any batch of the goods may be.
  const bool open = atLeast > 0;
  // These values fill the placeholders that open the chosen SQL; the code and then atLeast follow.
  QVariantList params = open ? QVariantList{goods, warehouse} : batchIdsParams(goods, warehouse);
  const QString condition = flagCondition(flag, params);
  params << atLeast;
  const QString from = open ? QString(kOpenLotColumns + QStringLiteral("gl_sysl>0 and "))
                            : QString(QStringLiteral("select gl_kdrq,gl_djh,gl_dj,gl_sysl,id2 from jxc_rklist where id in (") +
                                      batchIdsOfGoodsSql() + QStringLiteral(") and "));
  const books::Rows r =
      books::select(from + condition + QStringLiteral("gl_sysl>=? order by gl_kdrq,id limit 1"), params);
  if (r.empty()) return std::nullopt;
  return openLotAt(r, 0);
}

std::optional<double> lotRemaining(const LotLink& lot) { return inLotRemaining(lot.number, QString::number(lot.key)); }

}  // namespace documents
