#include "core/fifoowed.h"

#include <algorithm>
#include <vector>

#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/rounding.h"
#include "platform/numbers.h"

using namespace books;

namespace {
// An open batch of the number: what a cover takes from.
struct CoverCandidate {
  qlonglong id;
  double sysl;
  double cost;
  qlonglong id2;
  QString djh;
  double value;
};
}  // namespace

QString batchHeldSql(const QString& batch) {
  return QStringLiteral("(") + batch + QStringLiteral(".gl_sysl+coalesce((select sum(k.gl_sl) from jxc_cklist k where k.rkid=") +
         batch + QStringLiteral(".id2 and k.gl_djh2=coalesce(") + batch +
         QStringLiteral(".gl_djh,'') and k.gl_flag='bq'),0))");
}

void coverOwedPieces(const QString& number) {
  // The pieces owed in the goods and warehouses of the number's open batches, oldest first: what
  // of each is still owed, the quantity and the value it was booked at less what covers of it
  // took so far.  A piece of no batch has rkid 0 and no batch number (a give-back, also of
  // rkid 0, names the piece it gave back to).
  const Rows owed = select(
      QStringLiteral("select id,gl_djh,g_sn,ck_sn,q,z,gl_cbj from (select s.id,s.gl_djh,s.g_sn,s.ck_sn,s.gl_kdrq,"
                     "s.gl_cbj,s.gl_sl-coalesce((select sum(c.gl_sl) from jxc_cklist c where c.gl_djh=s.gl_djh and "
                     "c.gl_flag='bq' and c.ckid=s.id),0) as q,s.gl_zcb-coalesce((select sum(c.gl_zcb) from jxc_cklist "
                     "c where c.gl_djh=s.gl_djh and c.gl_flag='bq' and c.ckid=s.id),0) as z from jxc_cklist s where "
                     "s.rkid=0 and s.gl_djh2 is null and s.gl_sl>0 and s.gl_flag<>'bq' and exists (select 1 from "
                     "jxc_rklist b where b.gl_djh=? and b.gl_sysl>0 and b.g_sn=s.g_sn and b.ck_sn=s.ck_sn)) x where "
                     "x.q>") +
          platform::kQuantityToleranceSql + QStringLiteral(" or abs(x.z)>") + platform::kQuantityToleranceSql +
          QStringLiteral(" order by x.gl_kdrq,x.id"),
      {number});
  if (owed.empty()) return;
  struct Batch {
    CoverCandidate c;
    QString goods, warehouse, date;
  };
  std::vector<Batch> batches;
  const Rows b = select(QStringLiteral("select id,gl_sysl,gl_dj,id2,coalesce(gl_djh,''),") +
                            batchValueSql(QStringLiteral("jxc_rklist")) +
                            QStringLiteral(",g_sn,ck_sn,gl_kdrq from jxc_rklist where gl_djh=? and gl_sysl>0 order by id"),
                        {number});
  for (int i = 0; i < b.size(); ++i)
    batches.push_back({CoverCandidate{b.integer(i, 0), round8(b.num(i, 1)), b.num(i, 2), b.integer(i, 3), b.str(i, 4),
                                 b.num(i, 5)},
                       b.str(i, 6), b.str(i, 7), b.str(i, 8)});
  for (int i = 0; i < owed.size(); ++i) {
    double left = round8(owed.num(i, 4));
    double worth = round8(owed.num(i, 5));
    const double unitCost = owed.num(i, 6);
    for (Batch& batch : batches) {
      if ((left <= 0 || isZero(left)) && isZero(worth)) break;
      if (batch.goods != owed.str(i, 2) || batch.warehouse != owed.str(i, 3) || batch.c.sysl <= 0) continue;
      // The covered pieces take from the batch what the shortfall was booked at; the batch's
      // last piece takes what the batch has left (no batch of 0 pieces keeps a value), and what
      // it could not pay of the booked value the next batch pays, with no pieces once all are
      // covered.  So the covers of a piece take, all told, exactly what it was booked at.
      const double piece = left > 0 ? std::min(left, batch.c.sysl) : 0.0;
      const double value = piece > 0 && isZero(piece - batch.c.sysl) ? batch.c.value
                           : piece > 0                              ? pieceValue(worth, left, piece, unitCost)
                                                                    : worth;
      batch.c.value = round8(batch.c.value - value);
      left = round8(left - piece);
      worth = round8(worth - value);
      batch.c.sysl = round8(batch.c.sysl - piece);
      books::write(QStringLiteral("update jxc_rklist set gl_sysl=?,gl_ckzcb=") + batchTookSql(QStringLiteral("+?")) +
                       QStringLiteral(" where id=?"),
                   {batch.c.sysl, value, batch.c.id});
      books::write(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,"
                                  "gl_djh2,ck_sn,rkid,ckid,id2) values ('bq',?,?,?,?,?,?,0,?,?,?,?,0)"),
                   {owed.str(i, 1), batch.date, batch.goods, piece, round8(unitCost), value, batch.c.djh,
                    batch.warehouse, batch.c.id2, owed.integer(i, 0)});
    }
  }
}

void deleteBatchesOf(const QString& number) {
  // What they covered is owed again.
  books::write(QStringLiteral("delete from jxc_cklist where gl_flag='bq' and gl_djh2=? and rkid in (select id2 from "
                              "jxc_rklist where gl_djh=?)"),
               {number, number});
  books::write(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
}
