#pragma once
// The purchase-sales-stock summary computed row by row from the goods ledger, as the
// report describes it, without SQL: the reference the report's statement is held against.
// Also the writer of raw ledger rows the report tests seed their books with.
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "db/datamodule.h"
#include "reports/stocksummary.h"

namespace summarywalk {

struct LedgerRow {
  qlonglong id = 0;
  QString flag, goods, warehouse, date;
  double qty = 0, amount = 0;            // gl_sl, gl_je
  std::optional<double> cost = {};        // gl_zcb, empty (NULL) when the row names no cost
  double stock = 0, value = 0;           // gl_kc, gl_kczje (running)
  QString jm = {}, name = {}, spec = {};  // the row's copies of the goods' texts
};

// Writes one ledger row as given (running columns included); returns its id.
inline qlonglong insertLedgerRow(const LedgerRow& r) {
  dm().execSql(QStringLiteral(
                   "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_jm,g_name,gg_name,ck_sn,ck_name,gl_dj,"
                   "gl_sl,gl_je,gl_zje,gl_cbj,gl_zcb,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name) "
                   "values (?,?,?,?,?,?,?,?,'仓库',0,?,?,?,0,?,?,0,?,'测试员','')"),
               {r.flag, QString(r.flag.toUpper() + QStringLiteral("1")), r.date, r.goods, r.jm, r.name, r.spec, r.warehouse,
                r.qty, r.amount, r.amount, r.cost ? QVariant(*r.cost) : QVariant(), r.stock, r.value});
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select max(id) from jxc_goodslist"));
  q.open();
  q.next();
  return q.value(0).toLongLong();
}

struct GoodsInfo {
  QString code, classCode, jm, name, spec;
};

struct WalkSearch {
  QString from, to;  // "yyyy-MM-dd", "yyyy-MM-dd 23:59:59"
  QString key;
  bool exact = false;
  QString classCode;
  QString warehouse;        // "" every one
  QStringList allowed;      // the warehouses of the master the operator may see
  bool periodOnly = false, atCost = false;
};

struct WalkFigures {
  double openingQty = 0, openingValue = 0, inQty = 0, inValue = 0, outQty = 0, outValue = 0, closingQty = 0,
         closingValue = 0;
};

inline bool keyMatches(const QString& key, bool exact, std::initializer_list<QString> texts) {
  if (key.isEmpty()) return true;
  for (const QString& t : texts)
    if (exact ? t == key : t.contains(key)) return true;
  return false;
}

struct Movement {
  bool inbound;
  double qty, amount;
};

// The movements of one row, one per insert of the report's table that takes it (none when
// no code set does): 1 and 2 the balancing goods' discounts; 3 the plain inbound codes,
// which leave the balancing goods out; 3b, 4, 5 and 5b, which take every goods.
inline std::vector<Movement> rowMovements(const LedgerRow& r, bool atCost) {
  const QString f = r.flag;
  const double q = r.qty;
  const bool balancing = r.goods == reports::kBalancingGoods;
  std::vector<Movement> out;
  if (balancing && f == "cj") out.push_back({true, 0, r.amount});
  if (balancing && f == "xs") out.push_back({false, 0, r.amount});
  const QStringList plainIn = {"cj", "lt", "sc", "jg", "ws", "by", "hh"};
  const QStringList plainOut = {"ct", "ly", "st", "pl", "bs", "wt", "dh", "bf", "jh"};
  const QStringList bySign = {"db", "cf", "kb", "wp"};
  const bool sold = f == "xt" || (f == "xs" && q < 0);  // a sale coming back
  // At cost a purchase return, a transfer and a production return count what the stock lost
  // or gained: their cost where they name one, their amount otherwise.
  const bool byCost = atCost && (f == "ct" || f == "db" || f == "st");
  if (!balancing && (plainIn.contains(f) || (bySign.contains(f) && q > 0) || (!atCost && sold)))
    out.push_back({true, std::abs(q), std::abs(byCost ? r.cost.value_or(r.amount) : r.amount)});
  // At cost a sale counts its cost (none when it names none).
  const double cost = r.cost.value_or(0);
  if (atCost && sold) out.push_back({true, std::abs(q), std::abs(cost)});
  if (f == "pd" || f == "qc") out.push_back({true, q, r.amount});
  if (plainOut.contains(f) || (bySign.contains(f) && q < 0) || (f == "xs" && q > 0)) {
    double amount = r.amount;
    if (atCost && f == "xs") amount = cost;
    if (byCost) amount = r.cost.value_or(r.amount);
    out.push_back({false, std::abs(q), std::abs(amount)});
  }
  return out;
}

// The summary per goods, in code order.
inline std::map<QString, WalkFigures> walkSummary(const std::vector<LedgerRow>& rows, const QMap<QString, GoodsInfo>& goods,
                                                  const WalkSearch& s) {
  using Pair = std::pair<QString, QString>;
  std::map<Pair, WalkFigures> pairs;
  std::map<Pair, const LedgerRow*> closing, opening;
  auto later = [](const LedgerRow* a, const LedgerRow& b) {
    return !a || b.date > a->date || (b.date == a->date && b.id > a->id);
  };
  for (const LedgerRow& r : rows) {
    if (!s.warehouse.isEmpty() && r.warehouse != s.warehouse) continue;
    if (s.warehouse.isEmpty() && !s.allowed.contains(r.warehouse)) continue;
    if (!keyMatches(s.key, s.exact, {r.goods, r.jm, r.name, r.spec})) continue;
    const Pair p{r.goods, r.warehouse};
    if (r.date >= s.from && r.date <= s.to)
      for (const Movement& m : rowMovements(r, s.atCost)) {
        WalkFigures& w = pairs[p];
        (m.inbound ? w.inQty : w.outQty) += m.qty;
        (m.inbound ? w.inValue : w.outValue) += m.amount;
      }
    if (r.goods == reports::kBalancingGoods) continue;
    if (r.date <= s.to && (!s.periodOnly || r.date >= s.from) && later(closing[p], r)) closing[p] = &r;
    if (r.date < s.from && later(opening[p], r)) opening[p] = &r;
  }
  for (const auto& [p, r] : closing) {
    if (!r) continue;
    pairs[p].closingQty = r->stock;
    pairs[p].closingValue = r->value;
  }
  for (const auto& [p, r] : opening) {
    if (!r || (s.periodOnly && !closing[p])) continue;
    pairs[p].openingQty = r->stock;
    pairs[p].openingValue = r->value;
  }
  std::map<QString, WalkFigures> out;
  for (const auto& [p, w] : pairs) {
    const auto g = goods.constFind(p.first);
    if (g == goods.constEnd()) continue;
    if (!keyMatches(s.key, s.exact, {g->code, g->jm, g->name, g->spec})) continue;
    if (!s.classCode.isEmpty() && !g->classCode.startsWith(s.classCode)) continue;
    WalkFigures& t = out[p.first];
    t.openingQty += w.openingQty, t.openingValue += w.openingValue;
    t.inQty += w.inQty, t.inValue += w.inValue;
    t.outQty += w.outQty, t.outValue += w.outValue;
    t.closingQty += w.closingQty, t.closingValue += w.closingValue;
  }
  return out;
}

}  // namespace summarywalk
