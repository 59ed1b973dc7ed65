#include "core/stockstep.h"

#include <QSet>

#include "core/bookslinks.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "platform/clock.h"

namespace books::stock {

namespace {

bool has(const Rows& rows, const char* column) { return rows.names.contains(QLatin1String(column)); }

// The goods' average cost over all warehouses weighted by book quantity, as an expression
// for its update; the movement's cost (bound first) when the book quantity totals 0.
QString goodsAverageCostExpr() {
  return QStringLiteral("(select case when abs(sum(kc_zsl))>0.000000005 then abs(") +
         sqlRound(QStringLiteral("sum(kc_cbj*kc_zsl)*1.0/sum(kc_zsl)"), moneyDecimals()) +
         QStringLiteral(") else ? end from jxc_kcsp where g_sn=?)");
}

}  // namespace

qlonglong writeLedgerRow(const Movement& m) {
  // The ledger keeps a sale's or an issue's quantity as a positive number.
  const double sign = movementRule(m.flag).walk == MovementRule::Walk::Subtracts ? -1.0 : 1.0;
  exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je,gl_sqsl,"
                      "gl_sqje,gl_kc,gl_kczje,gl_pjjj,ghs_sn,ghs_name,id2,idck,gl_djh2,gl_fdmc) "
                      "values (?,?,?,?,?,?,?,?,?,0,0,0,0,0,?,?,?,?,'','')"),
       {m.flag, m.number, m.date, m.goods, m.warehouse, round8(m.cost), round8(sign * m.quantity),
        round8(sign * m.value), round8(sign * m.value), m.partner, m.partnerName, m.link, m.link});
  return scalar(QStringLiteral("select max(id) from jxc_goodslist where gl_djh=?"), {m.number}).toLongLong();
}

void writeLedgerRows(const QString& flag, const QString& columns, const QString& values, const QVariantList& params) {
  QVariantList bound{flag, operatorName(), platform::clock::todayText()};
  bound << params;
  exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_checker,gl_chkrq,gl_djh,g_sn,a_name,u_name,ck_name,g_jm,"
                      "dw_name,gg_name,color_name,gl_pjjj,gl_kc,gl_kczje,gl_sqsl,gl_sqje,gl_dqkc,") +
           columns +
           QStringLiteral(") select ?,?,?,b.gl_djh,b.g_sn,b.a_name,e.u_name,f.ck_name,d.g_jm,d.dw_name,d.gg_name,"
                          "d.color_name,d.g_pjjj,0,0,0,0,0,") +
           values,
       bound);
}

std::vector<Movement> movementsOf(const Rows& rows, const Movement& like, int sign) {
  std::vector<Movement> out;
  QSet<qlonglong> seen;
  const bool value = has(rows, "gl_zje"), cost = has(rows, "gl_dj"), link = has(rows, "id2"),
             number = has(rows, "gl_djh"), partner = has(rows, "ghs_sn"), stocked = has(rows, "stocked");
  for (int i = 0; i < rows.size(); ++i) {
    const qlonglong id = rows.integer(i, QStringLiteral("id"));
    if (seen.contains(id)) continue;
    seen.insert(id);
    Movement m = like;
    m.flag = rows.str(i, QStringLiteral("gl_flag"));
    const double s = sign != 0                                                           ? sign
                     : movementRule(m.flag).walk == MovementRule::Walk::Subtracts ? -1.0
                                                                                       : 1.0;
    m.goods = rows.str(i, QStringLiteral("g_sn"));
    if (like.warehouse.isEmpty()) m.warehouse = rows.str(i, QStringLiteral("ck_sn"));
    m.quantity = s * rows.num(i, QStringLiteral("gl_sl"));
    if (stocked) m.atHand = s * rows.num(i, QStringLiteral("stocked"));
    if (like.sale) m.sold = -m.quantity;
    if (value) m.value = s * rows.num(i, QStringLiteral("gl_zje"));
    if (cost) m.cost = rows.num(i, QStringLiteral("gl_dj"));
    if (number) m.number = rows.str(i, QStringLiteral("gl_djh"));
    m.date = rows.str(i, QStringLiteral("gl_kdrq"));
    if (link) m.link = rows.integer(i, QStringLiteral("id2"));
    if (partner) m.partner = rows.str(i, QStringLiteral("ghs_sn"));
    m.ledgerId = id;
    m.row = i;
    out.push_back(m);
  }
  return out;
}

bool Step::settledMonth(const QString& month) {
  if (month != month_ || month_.isEmpty()) {
    month_ = month;
    settled_ = exists(QStringLiteral("select id from jxc_kcjs where js_rq=? limit 1"), {month});
  }
  return settled_;
}

void Step::post(const Movement& m) {
  addToStockRow(m.goods, m.warehouse, m.stockAtHand(), m.quantity, m.sold, m.cost);
  recalcMovingAverageFrom(m.goods, m.warehouse, m.date, m.flag, 0, m.walkWholeDay ? 0 : m.ledgerId);

  // The goods' own columns in one update.
  QString set;
  QVariantList params;
  auto assign = [&](const QString& part) { set += (set.isEmpty() ? QString() : QStringLiteral(",")) + part; };
  if (m.goodsTotal) {
    assign(QStringLiteral("g_kc=") + sqlRound(QStringLiteral("coalesce(g_kc,0)+?"), 8));
    params << round8(m.stockAtHand());
  }
  if (!m.counter.isEmpty())
    assign(m.counter + QStringLiteral("=coalesce(") + m.counter + (m.counterStep < 0 ? QStringLiteral(",0)-1") : QStringLiteral(",0)+1")));
  if (m.lastPurchase) {
    // The screens propose this last price and supplier; a cancel takes them back from the
    // latest receipt that remains.
    assign(QStringLiteral("g_scjj=?,ghs_sn=?"));
    params << round8(m.cost) << m.partner;
  }
  if (m.refreshAverage) {
    assign(QStringLiteral("g_pjjj=") + goodsAverageCostExpr());
    params << round8(m.cost) << m.goods;
  }
  if (!set.isEmpty()) {
    params << m.goods;
    exec(QStringLiteral("update jxc_goods set ") + set + QStringLiteral(" where g_sn=?"), params);
  }
  if (m.monthSummary && settledMonth(m.date.left(7)))
    cancel::addMonthSummary(m.date.left(7), m.warehouse, m.quantity, m.value);
}

std::vector<Movement> Step::postRows(const Rows& rows, const Movement& like, int sign) {
  std::vector<Movement> moved = movementsOf(rows, like, sign);
  for (const Movement& m : moved) post(m);
  return moved;
}

void Step::takeBack(const Movement& m) {
  cancel::addStock(m.goods, m.warehouse, -m.stockAtHand(), -m.quantity, -m.sold);
  walks_.note(m.goods, m.warehouse, m.date, m.flag);
  if (m.goodsTotal || !m.counter.isEmpty())
    cancel::addGoodsStock(m.goods, m.goodsTotal ? -m.stockAtHand() : 0.0,
                          m.counter.isEmpty() ? QString()
                                              : QStringLiteral(",") + m.counter + QStringLiteral("=coalesce(") +
                                                    m.counter +
                                                    (m.counterStep < 0 ? QStringLiteral(",0)+1") : QStringLiteral(",0)-1")));
  if (m.refreshAverage) averages_.note(m.goods, m.cost);
  if (m.monthSummary) cancel::addMonthSummary(m.date.left(7), m.warehouse, -m.quantity, -m.value);
}

std::vector<Movement> Step::takeBackRows(const Rows& rows, const Movement& like, int sign,
                                        const std::function<void(Movement&)>& adjust) {
  std::vector<Movement> moved = movementsOf(rows, like, sign);
  for (Movement& m : moved) {
    if (adjust) adjust(m);
    takeBack(m);
  }
  return moved;
}

std::vector<Movement> Step::takeBackLedger(const QString& number, const Movement& like, int sign,
                                          const std::function<void(Movement&)>& adjust, bool skipBalancing,
                                          const QString& valueColumn) {
  const Rows rows = select(QStringLiteral("select id,g_sn,ck_sn,gl_sl,") + valueColumn +
                               QStringLiteral(" as gl_zje,gl_dj,gl_kdrq,gl_flag,id2 from jxc_goodslist where ") +
                               (skipBalancing ? QStringLiteral("g_sn<>'00000000' and ") : QString()) +
                               QStringLiteral("gl_djh=? order by id"),
                           {number});
  return takeBackRows(rows, like, sign, adjust);
}

void Step::finish(const QString& number) {
  exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
  runQueued();
}

void Step::runQueued() const {
  walks_.run();
  averages_.run();
}

void takeBackBatches(const QString& number, const BatchRule& rule) {
  if (!fifoCosting()) return;
  if (rule.consumed) restoreConsumedLots(number);
  if (rule.returned) restoreReturnedLots(number);
  if (rule.made) exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
}

LotTake consumeBatches(const Movement& m, const QString& batchNumber, bool named) {
  const QString link = QString::number(m.link);
  if (batchNumber.isEmpty())
    return consumeLots(m.number, m.goods, m.warehouse, m.date, link, m.flag, -m.quantity, named);
  return consumeSourceLot(m.number, m.goods, m.warehouse, m.date, link, batchNumber, m.flag, -m.quantity, named);
}

void makeBatchesFromLedger(const QString& number, const QString& flag, const QString& day, const QString& valueColumn,
                           bool anySign) {
  exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
  exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) "
                      "select gl_flag,gl_djh,?,g_sn,gl_dj,gl_sl,") +
           valueColumn +
           (anySign ? QStringLiteral(",ck_sn,gl_sl,0,idck from jxc_goodslist where gl_sl<>0 and g_sn<>'00000000' and ")
                    : QStringLiteral(",ck_sn,gl_sl,0,idck from jxc_goodslist where gl_sl>0 and ")) +
           QStringLiteral("gl_flag=? and gl_djh=? order by id"),
       {day, flag, number});
}

void dropEmptyStockRows(const QString& warehouse, const QStringList& goods) {
  for (const QString& g : goods)
    exec(QStringLiteral("delete from jxc_kcsp where ck_sn=? and g_sn=? and abs(coalesce(kc_sl,0))<0.000000005 and "
                        "abs(coalesce(kc_zsl,0))<0.000000005 and abs(coalesce(kc_xssl,0))<0.000000005 and "
                        "abs(coalesce(kc_zcb,0))<0.000000005 and not exists (select 1 from jxc_goodslist a where "
                        "a.ck_sn=? and a.g_sn=?)"),
         {warehouse, g, warehouse, g});
}

}  // namespace books::stock
