#pragma once
// The purchase-sales-stock summary computed row by row from the goods ledger, as the
// report describes it, without SQL: the reference the report's statement is held against.
// Also the writer of raw ledger rows the report tests seed their books with.
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "db/datamodule.h"
#include "reports/stocksummary.h"

namespace summarywalk {

struct LedgerRow {
  qlonglong id = 0;
  QString flag, goods, warehouse, date;
  double qty = 0, amount = 0, cost = 0;  // gl_sl, gl_je, gl_zcb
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
                r.qty, r.amount, r.amount, r.cost, r.stock, r.value});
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

// The movement of one row: which side, quantity and amount; false when no code set takes it.
inline bool rowMovement(const LedgerRow& r, bool atCost, bool* inbound, double* qty, double* amount) {
  const QString f = r.flag;
  const double q = r.qty;
  auto in = [&](double qq, double a) { *inbound = true, *qty = qq, *amount = a; return true; };
  auto out = [&](double qq, double a) { *inbound = false, *qty = qq, *amount = a; return true; };
  if (r.goods == reports::kBalancingGoods) {
    if (f == "cj") return in(0, r.amount);
    if (f == "xs") return out(0, r.amount);
    return false;
  }
  const QStringList plainIn = {"cj", "lt", "sc", "jg", "ws", "by", "hh"};
  const QStringList plainOut = {"ct", "ly", "st", "pl", "bs", "wt", "dh", "bf", "jh"};
  const QStringList bySign = {"db", "cf", "kb", "wp"};
  if (plainIn.contains(f)) return in(std::abs(q), std::abs(r.amount));
  if (plainOut.contains(f)) return out(std::abs(q), std::abs(r.amount));
  if (bySign.contains(f)) {
    if (q > 0) return in(q, std::abs(r.amount));
    if (q < 0) return out(-q, std::abs(r.amount));
    return false;
  }
  if (f == "pd" || f == "qc") return in(q, r.amount);
  const double sold = std::abs(atCost ? r.cost : r.amount);
  if (f == "xt" || (f == "xs" && q < 0)) return in(std::abs(q), sold);
  if (f == "xs" && q > 0) return out(q, sold);
  return false;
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
    bool inbound = false;
    double q = 0, a = 0;
    if (r.date >= s.from && r.date <= s.to && rowMovement(r, s.atCost, &inbound, &q, &a)) {
      WalkFigures& w = pairs[p];
      (inbound ? w.inQty : w.outQty) += q;
      (inbound ? w.inValue : w.outValue) += a;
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
