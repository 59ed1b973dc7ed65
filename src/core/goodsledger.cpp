#include "core/goodsledger.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/productionposting.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/numbers.h"

namespace books {

namespace {

using Walk = MovementRule::Walk;
using When = MovementRule::When;

const QHash<QString, MovementRule>& rules() {
  static const QHash<QString, MovementRule> table = [] {
    QHash<QString, MovementRule> t;
    auto add = [&t](const char* code, Walk walk, When avg, When own) {
      t.insert(QString::fromLatin1(code), MovementRule{walk, avg, own, false});
    };
    add("qc", Walk::Adds, When::Always, When::Never);
    add("cj", Walk::Adds, When::Always, When::Always);
    add("ct", Walk::Adds, When::Always, When::Always);
    add("xs", Walk::Subtracts, When::Never, When::Never);
    add("xt", Walk::Subtracts, When::Never, When::Never);
    add("pd", Walk::Adds, When::Always, When::Always);
    add("db", Walk::Adds, When::Always, When::PositiveOnly);
    add("bs", Walk::Adds, When::Never, When::Never);
    add("by", Walk::Adds, When::Never, When::Never);
    add("cf", Walk::Adds, When::PositiveOnly, When::PositiveOnly);
    add("kb", Walk::Adds, When::Always, When::Always);
    add("sc", Walk::Adds, When::Always, When::Always);
    add("st", Walk::Adds, When::Always, When::Always);
    add("ly", Walk::Subtracts, When::Never, When::Never);
    add("lt", Walk::Subtracts, When::Never, When::Never);
    add("jg", Walk::Adds, When::Always, When::Always);
    add("pl", Walk::Adds, When::Never, When::Never);
    add("bf", Walk::Adds, When::Never, When::Never);
    add("ws", Walk::Adds, When::Always, When::Always);
    // Materials back from an outsourcing order come in at what the return gives them (its share
    // of what the row has left), not at the running average; going out they leave at it.
    add("wp", Walk::Adds, When::PositiveOnly, When::PositiveOnly);
    add("wt", Walk::Adds, When::Never, When::Never);
    add("hh", Walk::Adds, When::Never, When::Never);
    add("dh", Walk::Subtracts, When::Never, When::Never);
    add("jh", Walk::Subtracts, When::Never, When::Never);
    add("bh", Walk::Adds, When::PositiveOnly, When::PositiveOnly);
    for (const char* c : {"cj", "ct", "jg", "sc", "st", "qc", "db", "bh", "cf", "kb", "ws", "pd"})
      t[QString::fromLatin1(c)].costCode = true;
    // A purchase return, a transfer's leaving row and a production return take stock out at
    // what it cost, whatever price their document names (see leavesAtTheAverage).
    for (const char* c : {"ct", "db", "st"}) t[QString::fromLatin1(c)].leavesAtAverage = true;
    return t;
  }();
  return table;
}

bool applies(When when, double s) {
  switch (when) {
    case When::Always: return true;
    case When::PositiveOnly: return s > 0;
    case When::Never: return false;
  }
  return false;
}

// The settings a walk follows, as the set holds them now.
WalkSettings currentWalkSettings() {
  WalkSettings ws;
  ws.costMethod = setting(QStringLiteral("cs_cs032"));
  ws.moneyDecimals = moneyDecimals();
  // The running quantity keeps the 8 decimals every stored quantity keeps, not the quantity
  // decimals the screens show: a quantity worked out to more places (a material's share of a
  // product, a return of unreceived materials) leaves the ledger's running stock equal to the
  // stock row's.
  ws.qtyDecimals = 8;
  ws.totalDecimals = totalDecimals();
  return ws;
}

// Under FIFO the running value of an issue falls by the cost the consumption gave it.
bool issueByCost(const QString& flag) {
  return flag == QLatin1String("xt") || flag == QLatin1String("xs") || flag == QLatin1String("ly") ||
         flag == QLatin1String("lt");
}

}  // namespace

const MovementRule& movementRule(const QString& code) {
  static const MovementRule none;
  auto it = rules().constFind(code);
  return it == rules().constEnd() ? none : it.value();
}

QStringList codesThatWalkDown() {
  QStringList codes;
  for (auto it = rules().constBegin(); it != rules().constEnd(); ++it)
    if (it.value().walk == Walk::Subtracts) codes << it.key();
  codes.sort();
  return codes;
}

QString rowValueSql(const QString& alias) {
  const QString x = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  return QStringLiteral("coalesce(") + x + QStringLiteral("gl_zcb,") + x + QStringLiteral("gl_je)");
}

QString goodsAverageCostSql(const QString& goods, const QString& fallback) {
  return QStringLiteral("(select case when abs(sum(kc_zsl))>") + platform::kQuantityToleranceSql +
         QStringLiteral(" then abs(") + sqlRound(QStringLiteral("sum(kc_cbj*kc_zsl)*1.0/sum(kc_zsl)"), moneyDecimals()) +
         QStringLiteral(") else ") + fallback + QStringLiteral(" end from jxc_kcsp where g_sn=") + goods +
         QStringLiteral(")");
}

namespace {

// What a walk needs of a row's movement code, looked up once per code rather than per row.
struct RowRule {
  const MovementRule* rule;
  bool byCost;  // an issue whose value falls by its cost under FIFO
  // A leaving row whose cost columns follow the walk under moving average (a transfer's, a
  // production return): what it takes shows on its document.
  bool followed = false;
};

bool followedCode(const QString& flag) { return flag == QLatin1String("db") || flag == QLatin1String("st"); }

// The cost method as the walk tests it: FIFO values issues at cost, the moving average sets
// the value from the average; any other setting does neither.
struct Method {
  bool fifo;
  bool movingAverage;
};

// An outgoing row that takes the running quantity from above zero to below it.  Averaged
// with what it leaves, such a row would put its whole price difference on the few pieces
// below zero (10 at 5 less a return of 11 at 10 leaves -1 at 60, and the next receipt takes
// that on); it leaves them at the average the stock had instead.  Rows that stay at or above
// zero keep the average rule.
bool crossesZeroGoingOut(double s, double before, double after) {
  return s < 0 && before > 0 && !isZero(before) && after < 0 && !isZero(after);
}

// Under moving average stock leaves at its running average: an outgoing row that starts at or
// below zero, or takes the quantity across it, and every outgoing row of a code that leaves
// at the average (purchase returns, transfers, production returns), keeps the average as it
// was and leaves the value at average × quantity.  Averaged with their own amounts such rows
// would put their price difference on what stays (10 at 5 less a return of 3 at 6 leaves 7
// worth 31.99; 10 at 5 less a transfer of 9 at 8 leaves 1 worth 50 − 72, which the absolute
// value made +22; below zero a return of 1 at 1,000 makes the next receipt's average explode).
// A purchase return's own price differs from that cost by its income or expense, booked apart.
// The codes whose outgoing rows still take their own amount off (a stocktake's count at its
// price, a bundle) leave at the average too where that amount would leave what stays worth
// less than nothing (`wouldTurnNegative`): the absolute value serves stock coming in only.
bool leavesAtTheAverage(bool atAverageCode, double s, double before, double after, bool wouldTurnNegative) {
  if (s >= 0) return false;
  return atAverageCode || wouldTurnNegative || before < 0 || isZero(before) || (after < 0 && !isZero(after));
}

Method methodOf(const WalkSettings& ws) {
  return Method{isFifoMethod(ws.costMethod), isMovingAverageMethod(ws.costMethod)};
}

void step(WalkState& st, const RowRule& code, const Method& method, double s, double je, double dj, double zcb,
          const WalkSettings& ws) {
  const MovementRule& rule = *code.rule;
  const double before = st.q;
  double qa = 0, va = 0;
  // Quantity.  Inbound stock meeting a negative running quantity is averaged over absolute
  // quantities and values, so that a receipt after a sale below zero gives a sound average.
  // The absolute values serve stock coming in only: an outgoing row over positive stock that
  // re-averages (a stocktake below book, a bundle's part) takes its own amount off, and one
  // whose amount is more than the stock is worth leaves at the average instead.
  bool crossing = false;  // the row's quantity and the running quantity have opposite signs
  if (rule.walk == Walk::Adds) {
    qa = st.q;
    va = st.v;
    double sa = s, ja = je;
    crossing = (s > 0 && st.q < 0) || (s < 0 && st.q > 0);
    if (s > 0 && st.q < 0) {
      qa = std::fabs(qa);
      va = std::fabs(va);
      sa = std::fabs(sa);
      ja = std::fabs(ja);
    }
    st.q = st.q + s;
    qa = qa + sa;
    va = va + ja;
  } else if (rule.walk == Walk::Subtracts) {
    st.q = st.q - s;
  }
  // Under moving average an outgoing row of an adding code that leaves at the average takes
  // part in neither rule below (see leavesAtTheAverage); issues never do.
  const bool wouldTurnNegative = qa > 0 && !isZero(qa) && va < 0 && !isZero(va);
  const bool atAverage = method.movingAverage && rule.walk == Walk::Adds &&
                         leavesAtTheAverage(rule.leavesAtAverage, s, before, roundTo(st.q, ws.qtyDecimals),
                                            wouldTurnNegative);
  // Average rule.  An outgoing row that takes the running quantity across zero leaves it at
  // the average it had (see crossesZeroGoingOut).
  if (!atAverage && applies(rule.average, s) && !isZero(st.q) && !isZero(qa) &&
      !crossesZeroGoingOut(s, before, roundTo(st.q, ws.qtyDecimals))) {
    st.q = roundTo(st.q, ws.qtyDecimals);
    if (!isZero(st.q)) st.p = std::fabs(va / qa);
  }
  // Own-price rule: a row that brings the quantity exactly to zero prices at its own price.
  // (An outgoing row that empties the stock is such a row too.)
  if (!atAverage && applies(rule.ownPrice, s) && isZero(st.q) && (crossing || !isZero(qa))) st.p = std::fabs(dj);
  st.p = roundTo(st.p, ws.moneyDecimals);
  st.q = roundTo(st.q, ws.qtyDecimals);
  // Value.  Under FIFO a row that took pieces from batches moves the value by their cost
  // (gl_zcb; a row that names none, by its amount): an issue takes it off, any other code's
  // outgoing row adds it with its negative sign, whatever price the row's document names.
  if (method.fifo && code.byCost)
    st.v = st.v - zcb;
  else if (method.fifo && rule.walk == Walk::Adds && s < 0)
    st.v = st.v + zcb;
  else
    st.v = st.v + je;
  // Under FIFO the running value is what came in less what went out, in date order: a sale
  // dated before the receipt it drew on dips below zero for a while, and giving the value the
  // quantity's sign there would make value out of nothing.
  if (method.movingAverage) {
    st.v = st.p * st.q;
  } else if (!isZero(st.q)) {
    st.p = std::fabs(st.v / st.q);
    if (!method.fifo && !isZero(st.v) && ((st.v > 0) != (st.q > 0))) st.v = -st.v;
  }
  st.v = roundTo(st.v, ws.totalDecimals);
}

// The rules of the codes a walk meets, by the code's bytes as the ledger stores them: a long
// walk meets a handful of codes many thousands of times.
class RowRules {
 public:
  const RowRule& of(QByteArrayView code) {
    for (const auto& [known, rule] : seen_)
      if (known == code) return rule;
    const QString flag = QString::fromUtf8(code);
    seen_.emplace_back(code.toByteArray(), RowRule{&movementRule(flag), issueByCost(flag), followedCode(flag)});
    return seen_.back().second;
  }

 private:
  std::deque<std::pair<QByteArray, RowRule>> seen_;  // a deque: the rules handed out stay put
};

struct WalkRow {
  qlonglong id;
  const RowRule* code;
  double sl, je, dj, zcb;
};

// One row of a walk: its running columns queued on `writes`; under moving average a row that
// leaves at the average and shows it (RowRule::followed) whose cost (its signed gl_zcb) is not
// what the running value fell by is noted in `repriced`.
void walkRow(WalkState& st, const WalkRow& r, const Method& method, const WalkSettings& ws, WalkWrites& writes,
             std::vector<qlonglong>& repriced) {
  const double sqsl = round8(st.q), sqje = round8(st.v);
  step(st, *r.code, method, r.sl, r.je, r.dj, r.zcb, ws);
  writes.add(r.id, {sqsl, sqje, round8(st.p), round8(st.q), round8(st.v)});
  if (method.movingAverage && r.code->followed && r.sl < 0 && !isZero(r.sl) &&
      std::fabs(r.zcb + round8(sqje - round8(st.v))) > 1e-8)
    repriced.push_back(r.id);
}

// Where a walk over `st` ended (WalkEnd): `costCode` whether a row's code refreshes the
// stock row's average under a method other than the two, `frozen` the setting cs_cs009.
WalkEnd endOfWalk(const WalkState& st, const WalkSettings& ws, bool costCode, bool frozen) {
  WalkEnd end{st, false, st.p};
  if (isMovingAverageMethod(ws.costMethod)) {
    end.refreshAverage = true;
    if (!isZero(st.q)) end.average = roundTo(st.v / st.q, ws.moneyDecimals);
  } else {
    end.refreshAverage = isFifoMethod(ws.costMethod) || (!frozen && costCode);
  }
  return end;
}

}  // namespace

void walkStep(WalkState& st, const QString& flag, double s, double je, double dj, double zcb, const WalkSettings& ws) {
  step(st, RowRule{&movementRule(flag), issueByCost(flag)}, methodOf(ws), s, je, dj, zcb, ws);
}

std::vector<LeavingCost> leavingAtTheAverage(const QString& warehouse, const QString& date, const QString& flag,
                                             const std::vector<std::pair<QString, double>>& lines) {
  const WalkSettings ws = currentWalkSettings();
  QHash<QString, WalkState> states;
  std::vector<LeavingCost> out;
  out.reserve(lines.size());
  for (const auto& [goods, quantity] : lines) {
    auto it = states.find(goods);
    if (it == states.end()) {
      // The walk's opening at that place: the last row dated up to the date, else the goods'
      // average cost.
      WalkState st;
      bool opened = false;
      scan(QStringLiteral("select gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq<=? "
                          "order by gl_kdrq desc,id desc limit 1"),
           {goods, warehouse, date}, [&](const RowView& r) {
             st.q = r.number(0);
             st.p = r.number(1);
             st.v = r.number(2);
             opened = true;
           });
      if (!opened) st.p = scalarNum(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods});
      it = states.insert(goods, st);
    }
    const WalkState before = *it;
    walkStep(*it, flag, -std::fabs(quantity), 0, 0, 0, ws);
    out.push_back(LeavingCost{round8(before.v - it->v), round8(it->p)});
  }
  return out;
}

WalkEnd walkLedger(const QString& goods, const QString& warehouse, const QString& date, const QString& startFlag,
                   qlonglong excludedId, qlonglong fromId, WalkWrites& writes) {
  const WalkSettings ws = currentWalkSettings();

  // Opening balance: the last row before the date (before the start row).
  WalkState st;
  bool opened = false;
  QVariantList before{goods, warehouse, date};
  if (fromId > 0) before << fromId;
  scan(QStringLiteral("select gl_kc,gl_pjjj,gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? and ") +
           (fromId > 0 ? QStringLiteral("(gl_kdrq,id)<(?,?)") : QStringLiteral("gl_kdrq<?")) +
           QStringLiteral(" order by gl_kdrq desc,id desc limit 1"),
       before, [&](const RowView& r) {
         st.q = r.number(0);
         st.p = r.number(1);
         st.v = r.number(2);
         opened = true;
       });
  if (!opened)
    st.p = scalarNum(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods});

  // The rows from the date on, loaded before any of them is rewritten.  In-process the walk
  // reads through the engine's own interface: a back-dated row can re-walk a long history.
  const bool direct = conn().runsInProcess();
  // The rows' room is kept from one walk to the next: growing it anew for a long history
  // would copy every row read so far several times over.
  thread_local std::vector<WalkRow> rows;
  rows.clear();
  const QString walkRows =
      QStringLiteral("select id,gl_flag,gl_sl,gl_je,gl_dj,") + rowValueSql() +
      QStringLiteral(",gl_kdrq from jxc_goodslist where g_sn=? and ck_sn=? and ");
  const QString excluded = excludedId != 0 ? QStringLiteral(" and id<>?") : QString();
  QString walkSql;
  if (fromId > 0 && direct)
    // As in walkLedgers: the start date's rows from the start row on, then the later dates,
    // each one seek of the index rather than every row of the start date.
    walkSql = walkRows + QStringLiteral("gl_kdrq=? and id>=?") + excluded + QStringLiteral(" union all ") + walkRows +
              QStringLiteral("gl_kdrq>?") + excluded + QStringLiteral(" order by 7,1");
  else
    walkSql = walkRows + (fromId > 0 ? QStringLiteral("(gl_kdrq,id)>=(?,?)") : QStringLiteral("gl_kdrq>=?")) + excluded +
              QStringLiteral(" order by gl_kdrq,id");
  RowRules codes;
  if (direct) {
    DirectStatement sel(walkSql);
    sel.noteRun();
    // The ledger's part (goods, warehouse, date and the start row), once per select of the union.
    int next = 0;
    for (int part = 0; part < (fromId > 0 ? 2 : 1); ++part) {
      sel.bind(next++, goods);
      sel.bind(next++, warehouse);
      sel.bind(next++, date);
      if (fromId > 0 && part == 0) sel.bind(next++, static_cast<qint64>(fromId));
      if (excludedId != 0) sel.bind(next++, static_cast<qint64>(excludedId));
    }
    while (sel.step())
      rows.push_back(WalkRow{sel.integer(0), &codes.of(sel.bytes(1)), sel.number(2), sel.number(3),
                             sel.number(4), sel.number(5)});
  } else {
    QVariantList params{goods, warehouse, date};
    if (fromId > 0) params << fromId;
    if (excludedId != 0) params << excludedId;
    scanWhole(walkSql, params, [&codes](const RowView& r) {
      rows.push_back(WalkRow{r.integer(0), &codes.of(r.text(1).toUtf8()), r.number(2), r.number(3), r.number(4),
                             r.number(5)});
    });
  }

  const Method method = methodOf(ws);
  std::vector<qlonglong> repriced;
  for (const WalkRow& r : rows) walkRow(st, r, method, ws, writes, repriced);
  if (rows.capacity() > (size_t(1) << 20)) rows = {};  // a walk of millions of rows gives its room back

  // The stock row: total cost always, average cost when it is refreshed.
  WalkEnd end = endOfWalk(st, ws, movementRule(startFlag).costCode, settingOn(QStringLiteral("cs_cs009")));
  end.repriced = std::move(repriced);
  return end;
}

namespace {

// The server's read of several walks over their starts `v` (g, w, d, i: goods, warehouse,
// date and start row; k: the walk, counted from 1): the openings (part 0) and the rows (part
// 1) in one statement.  The fourth column is text in both parts: a row's flag, an opening's
// quantity (read back as its number).  Each walk seeks its own rows through the walk's index
// (the window inside keeps the planner from joining the ledger as a whole: it hashed every row
// to keep the few after the starts).  A row comes with its place in its walk (the ninth
// column) and is put there, instead of the whole result being sorted on the server: a
// back-dated posting's walks read a thousand rows and more, and sorting them with all their
// numbers cost more than reading them.  With `startColumns` each opening also gives its walk's
// start (g, w, d, i as columns 10 to 13).
QString walksSql(const QString& v, bool startColumns) {
  return QStringLiteral("with v as materialized (") + v +
         QStringLiteral(") select v.k,0,coalesce(a.id,0),cast(a.gl_kc as text),a.gl_pjjj,a.gl_kczje,case when a.id is "
                        "null then (select g.g_pjjj from jxc_goods g where g.g_sn=v.g) end,null,0") +
         (startColumns ? QStringLiteral(",v.g,v.w,v.d,v.i") : QString()) +
         QStringLiteral(
             " from v left join jxc_goodslist a on a.id=(select b.id from jxc_goodslist b where b.g_sn=v.g and "
             "b.ck_sn=v.w and (b.gl_kdrq,b.id)<(v.d,v.i) order by b.gl_kdrq desc,b.id desc limit 1) union all select "
             "v.k,1,a.id,a.gl_flag,a.gl_sl,a.gl_je,a.gl_dj,") +
         rowValueSql(QStringLiteral("a")) + QStringLiteral(",a.n") +
         (startColumns ? QStringLiteral(",null,null,null,null") : QString()) +
         QStringLiteral(
             " from v cross join lateral (select b.id,b.gl_flag,b.gl_sl,b.gl_je,b.gl_dj,b.gl_zcb,row_number() over "
             "(order by b.gl_kdrq,b.id) as n from jxc_goodslist b where b.g_sn=v.g and b.ck_sn=v.w and "
             "(b.gl_kdrq,b.id)>=(v.d,v.i)) a");
}

// The walks a posting's own ledger rows start, read ahead (readWalksAhead), and (part 2) the
// stock rows of their goods as the posting starts, for its AverageWatch: the goods (column 10),
// the warehouse (11, null for a goods without a stock row) and the row's average (5).
const QString& walksAheadSql() {
  static const QString sql =
      walksSql(QStringLiteral(
                   "select g,w,d,i,row_number() over (order by i) as k from (select g_sn as g,ck_sn as w,gl_kdrq as "
                   "d,cast(id as bigint) as i,row_number() over (partition by g_sn,ck_sn order by gl_kdrq,id) as r "
                   "from jxc_goodslist where gl_djh=? and gl_flag=? and g_sn<>'00000000') s where r=1"),
               true) +
      QStringLiteral(
          " union all select null,2,null,null,coalesce(c.kc_cbj,0),null,null,null,null,d.g,c.ck_sn,null,null from "
          "(select distinct g from v) d left join jxc_kcsp c on c.g_sn=d.g");
  return sql;
}

}  // namespace

void readWalksAhead(const QString& number, const QString& flag) {
  readAhead(walksAheadSql(), {number, flag});
}

bool walksReadAhead() { return rowsAheadWait(walksAheadSql()); }

namespace {

// The rows read ahead by readWalksAhead() given to `take` with the place of their walk in
// `walks`, when the walks they start are exactly those: false when they are not (nothing is
// taken then, and they are let go).
bool takeWalksAhead(const std::vector<LedgerWalk>& walks, const std::function<void(const RowView&, size_t)>& take,
                    AverageWatch* watch) {
  const auto key = [](const QString& goods, const QString& warehouse, const QString& date, qlonglong fromId) -> QString {
    return goods + QLatin1Char('\n') + warehouse + QLatin1Char('\n') + date + QLatin1Char('\n') + QString::number(fromId);
  };
  QHash<QString, size_t> place;
  for (size_t k = 0; k < walks.size(); ++k) place.insert(key(walks[k].goods, walks[k].warehouse, walks[k].date, walks[k].fromId), k);
  std::vector<size_t> walkOf(walks.size(), walks.size());  // by the read's walk (k - 1)
  std::vector<bool> seen(walks.size(), false);
  size_t starts = 0;
  bool fits = size_t(place.size()) == walks.size();
  return scanAhead(
      walksAheadSql(),
      [&](const RowView& r) {
        // The stock rows as the posting started hold whether or not the walks fit.
        if (r.integer(1) == 2) {
          if (watch) watch->noteStockRow(r.text(9), r.value(10).isNull() ? QString() : r.text(10), r.number(4));
          return;
        }
        if (r.integer(1) != 0) return;
        ++starts;
        for (int c = 9; c <= 12; ++c)
          if (r.value(c).isNull()) fits = false;
        const qlonglong k = r.integer(0) - 1;
        const auto it = place.constFind(key(r.text(9), r.text(10), r.text(11), r.integer(12)));
        if (it == place.constEnd() || k < 0 || k >= qlonglong(walks.size()) || seen[*it] ||
            walkOf[size_t(k)] != walks.size()) {
          fits = false;
          return;
        }
        seen[*it] = true;
        walkOf[size_t(k)] = *it;
      },
      [&] { return fits && starts == walks.size(); },
      [&](const RowView& r) {
        if (r.integer(1) != 2) take(r, walkOf[size_t(r.integer(0) - 1)]);
      });
}

}  // namespace

std::vector<WalkEnd> walkLedgers(const std::vector<LedgerWalk>& walks, WalkWrites& writes, AverageWatch* watch) {
  const WalkSettings ws = currentWalkSettings();
  const Method method = methodOf(ws);
  const bool frozen = settingOn(QStringLiteral("cs_cs009"));

  std::vector<WalkState> opening(walks.size());
  std::vector<std::vector<WalkRow>> rows(walks.size());
  RowRules codes;
  // Each walk's opening: the last row before its start, or the goods' average cost when there
  // is none.
  const auto open = [&](WalkState& st, const RowView& r, int at) {
    if (r.integer(at) > 0) {
      st.q = r.number(at + 1);
      st.p = r.number(at + 2);
      st.v = r.number(at + 3);
    } else {
      st.p = r.number(at + 4);
    }
  };
  const auto rowAt = [&](const RowView& r, int at) {
    return WalkRow{r.integer(at), &codes.of(r.text(at + 1).toUtf8()), r.number(at + 2), r.number(at + 3),
                   r.number(at + 4), r.number(at + 5)};
  };
  // A row of the server's read (walksSql) of the walk `k`.
  const auto take = [&](const RowView& r, size_t k) {
    if (r.integer(1) == 0) {
      open(opening[k], r, 2);
      return;
    }
    // The row in its place, from 1 on.
    const qlonglong place = r.integer(8);
    if (place < 1) throw SqlError(QStringLiteral("商品明细账的行序有误"));
    std::vector<WalkRow>& walk = rows[k];
    if (walk.size() < static_cast<size_t>(place)) walk.resize(static_cast<size_t>(place), WalkRow{});
    walk[static_cast<size_t>(place) - 1] = rowAt(r, 2);
  };
  // Rows read ahead wait only until the next statement goes: they are taken, or let go, first.
  const bool tookAhead = walksReadAhead() && takeWalksAhead(walks, take, watch);
  noteLedgerRows(QStringLiteral("jxc_goodslist"), static_cast<int>(walks.size()));  // each walk follows a row moved

  if (conn().runsInProcess()) {
    // In-process, each walk reads through statements kept prepared, each one seek of the
    // ledger's index in its order: the opening (the last row of the start date before the
    // start row, else the last row of an earlier date), then the start date's rows from the
    // start row on and the later dates' rows.  One statement over all the walks cost more: the
    // starts copied into a table of SQLite's own, the rows sorted again.
    const QString ledger = QStringLiteral(" from jxc_goodslist where g_sn=? and ck_sn=? and ");
    const QString openingColumns = QStringLiteral("select id,gl_kc,gl_pjjj,gl_kczje");
    const QString rowColumns = QStringLiteral("select id,gl_flag,gl_sl,gl_je,gl_dj,") + rowValueSql();
    DirectStatement sameDayOpening(openingColumns + ledger + QStringLiteral("gl_kdrq=? and id<? order by id desc limit 1"));
    DirectStatement earlierOpening(openingColumns + ledger +
                                   QStringLiteral("gl_kdrq<? order by gl_kdrq desc,id desc limit 1"));
    DirectStatement average(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"));
    DirectStatement sameDayRows(rowColumns + ledger + QStringLiteral("gl_kdrq=? and id>=? order by id"));
    DirectStatement laterRows(rowColumns + ledger + QStringLiteral("gl_kdrq>? order by gl_kdrq,id"));
    // Runs `st` for the walk's ledger and date (and start row): `row` for each row read.
    const auto run = [](DirectStatement& st, const LedgerWalk& w, bool withStart, const auto& row) {
      st.noteRun();
      st.bind(0, w.goods);
      st.bind(1, w.warehouse);
      st.bind(2, w.date);
      if (withStart) st.bind(3, static_cast<qint64>(w.fromId));
      while (st.step()) row(st);
      st.reset();
    };
    for (size_t k = 0; k < walks.size(); ++k) {
      const LedgerWalk& w = walks[k];
      bool opened = false;
      const auto openAt = [&](const auto& r) {
        opening[k].q = r.number(1);
        opening[k].p = r.number(2);
        opening[k].v = r.number(3);
        opened = true;
      };
      run(sameDayOpening, w, true, openAt);
      if (!opened) run(earlierOpening, w, false, openAt);
      if (!opened) {
        average.noteRun();
        average.bind(0, w.goods);
        if (average.step()) opening[k].p = average.number(0);
        average.reset();
      }
      const auto add = [&](const auto& r) {
        rows[k].push_back(WalkRow{r.integer(0), &codes.of(r.bytes(1)), r.number(2), r.number(3), r.number(4),
                                  r.number(5)});
      };
      run(sameDayRows, w, true, add);
      run(laterRows, w, false, add);
    }
  } else if (!tookAhead) {
    // The walks' starts bound as one list: goods, warehouse, date, the start row (0: the
    // date's first row, which is where a start at row 0 of the date falls) and the walk's place,
    // from 1.
    std::vector<QVariantList> starts;
    starts.reserve(walks.size());
    for (size_t k = 0; k < walks.size(); ++k)
      starts.push_back({walks[k].goods, walks[k].warehouse, walks[k].date, walks[k].fromId, qlonglong(k + 1)});
    using T = RowsColumn::Type;
    QVariantList params;
    const QString u = rowsTable({{QStringLiteral("g"), T::Text},
                                 {QStringLiteral("w"), T::Text},
                                 {QStringLiteral("d"), T::Text},
                                 {QStringLiteral("i"), T::Integer},
                                 {QStringLiteral("n"), T::Integer}},
                                starts, QStringLiteral("u"), params);
    const QString sql = walksSql(QStringLiteral("select g,w,d,i,n as k from ") + u, false);
    scanWhole(sql, params, [&](const RowView& r) { take(r, static_cast<size_t>(r.integer(0) - 1)); });  // k from 1
  }
  if (!conn().runsInProcess())
    // Every place of a walk is taken: the places run from 1 without a gap.
    for (const std::vector<WalkRow>& walk : rows)
      for (const WalkRow& r : walk)
        if (!r.code) throw SqlError(QStringLiteral("商品明细账的行序有误"));

  std::vector<WalkEnd> ends;
  for (size_t w = 0; w < walks.size(); ++w) {
    WalkState st = opening[w];
    std::vector<qlonglong> repriced;
    for (const WalkRow& r : rows[w]) walkRow(st, r, method, ws, writes, repriced);
    ends.push_back(endOfWalk(st, ws, movementRule(walks[w].startFlag).costCode, frozen));
    ends.back().repriced = std::move(repriced);
  }
  return ends;
}

AppendWalk::AppendWalk() : settings_(currentWalkSettings()), frozen_(settingOn(QStringLiteral("cs_cs009"))) {}

void AppendWalk::knowLast(const QString& goods, const QString& warehouse, const QString& date,
                          const std::optional<LastRow>& last, double average) {
  const auto key = qMakePair(goods, warehouse);
  if (ledgers_.contains(key)) return;
  // The opening of a row dated on or after the last row, else a later row the appended ones
  // come before.
  Ledger l;
  l.date = date;
  if (last) {
    l.walked = last->date <= date;
    l.state = WalkState{last->q, last->v, last->p};
  } else {
    l.walked = true;
    l.state.p = average;
  }
  ledgers_.insert(key, l);
}

std::optional<std::array<double, 5>> AppendWalk::next(const QString& goods, const QString& warehouse,
                                                      const QString& date, const QString& flag, double sl, double je,
                                                      double dj, double zcb) {
  auto it = ledgers_.find(qMakePair(goods, warehouse));
  if (it == ledgers_.end()) return std::nullopt;  // not opened by knowLast(): left to the walk after writing
  Ledger& l = *it;
  if (l.walked && l.date != date) l.walked = false;  // the walk after writing starts at the first
  if (!l.walked) return std::nullopt;
  const double sqsl = round8(l.state.q), sqje = round8(l.state.v);
  walkStep(l.state, flag, sl, je, dj, zcb, settings_);
  l.costCode = l.costCode || movementRule(flag).costCode;
  ++l.rows;
  return std::array<double, 5>{sqsl, sqje, round8(l.state.p), round8(l.state.q), round8(l.state.v)};
}

std::optional<AppendWalk::End> AppendWalk::end(const QString& goods, const QString& warehouse) const {
  const auto it = ledgers_.constFind(qMakePair(goods, warehouse));
  if (it == ledgers_.constEnd() || !it->walked || it->rows == 0) return std::nullopt;
  return End{endOfWalk(it->state, settings_, it->costCode, frozen_), it->rows};
}

void WalkWrites::add(qlonglong id, const std::array<double, 5>& values) { rows_.add(id, values); }

// The rewritten rows, joined by id (books::updateRows): the goods and warehouse, when the rows
// are of one ledger, narrow the rows a server joins to the walk's own through the walk's
// index, however many rows other goods have.
void WalkWrites::write(const QString& goods, const QString& warehouse) {
  RowsUpdate update{.table = QStringLiteral("jxc_goodslist"),
                    .set = QStringLiteral("gl_sqsl=v.a,gl_sqje=v.b,gl_pjjj=v.c,gl_kc=v.d,gl_kczje=v.e"),
                    .match = QStringLiteral("jxc_goodslist.id=v.id")};
  if (!goods.isEmpty()) {
    update.narrow = QStringLiteral("jxc_goodslist.g_sn=? and jxc_goodslist.ck_sn=?");
    update.narrowParams = {goods, warehouse};
  }
  updateRows(update, rows_);
  if (rows_.ids.capacity() > (size_t(1) << 20)) {
    rows_ = {};
  } else {
    rows_.ids.clear();
    rows_.values.clear();
    rows_.ascending = true;
  }
}

void recalcMovingAverageFrom(const QString& goods, const QString& warehouse, const QString& date,
                             const QString& startFlag, qlonglong excludedId, qlonglong fromId) {
  if (goods == kBalancingGoods) return;
  noteLedgerRows(QStringLiteral("jxc_goodslist"));
  WalkWrites writes;
  const WalkEnd end = walkLedger(goods, warehouse, date, startFlag, excludedId, fromId, writes);
  writes.write(goods, warehouse);
  writeStockRowEnd(goods, warehouse, end);
  followRepricedRows(end.repriced);
}

void writeStockRowEnd(const QString& goods, const QString& warehouse, const WalkEnd& end) {
  if (!end.refreshAverage) {
    books::write(QStringLiteral("update jxc_kcsp set kc_zcb=? where ck_sn=? and g_sn=?"),
                 {round8(end.state.v), warehouse, goods});
    return;
  }
  // The goods' average follows a stock row's average that moved, under either cost method (the
  // FIFO walk sets the row's average from what its batches hold): a sale cancelled before a
  // receipt moves the receipt's row, and the goods' average the receipt set must follow.
  std::optional<double> before;
  scan(QStringLiteral("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?"), {warehouse, goods},
       [&before](const RowView& r) { before = r.number(0); });
  books::write(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_zcb=? where ck_sn=? and g_sn=?"),
               {round8(end.average), round8(end.state.v), warehouse, goods});
  if (before && std::fabs(*before - round8(end.average)) > 1e-9) followGoodsAverage(goods);
}

void followGoodsAverage(const QString& goods) {
  books::write(QStringLiteral("update jxc_goods set g_pjjj=") +
                   goodsAverageCostSql(QStringLiteral("?"), QStringLiteral("jxc_goods.g_pjjj")) +
                   QStringLiteral(" where g_sn=?"),
               {goods, goods});
}

AverageWatch::AverageWatch(const QStringList& goods) : AverageWatch(goods, true) {}

AverageWatch::AverageWatch(const QStringList& goods, bool readNow) {
  if (!movingAverageCosting() && !fifoCosting()) return;
  for (const QString& g : goods)
    if (g != kBalancingGoods && !goods_.contains(g)) goods_ << g;
  if (readNow)
    before_ = averages(goods_);
  else
    unread_ = goods_;
}

AverageWatch AverageWatch::afterWalksAhead(const QStringList& goods) { return AverageWatch(goods, false); }

void AverageWatch::noteStockRow(const QString& goods, const QString& warehouse, double average) {
  if (!unread_.contains(goods)) return;
  covered_.insert(goods);
  if (!warehouse.isEmpty()) before_.insert(qMakePair(goods, warehouse), average);
}

void AverageWatch::complete() {
  QStringList still;
  for (const QString& g : unread_)
    if (!covered_.contains(g)) still << g;
  unread_.clear();
  covered_.clear();
  const auto read = averages(still);
  for (auto it = read.constBegin(); it != read.constEnd(); ++it) before_.insert(it.key(), it.value());
}

QHash<QPair<QString, QString>, double> AverageWatch::averages(const QStringList& goods) const {
  QHash<QPair<QString, QString>, double> out;
  if (goods.isEmpty()) return out;
  QVariantList params;
  QString marks;
  for (const QString& g : goods) {
    marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    params << g;
  }
  scan(QStringLiteral("select g_sn,ck_sn,coalesce(kc_cbj,0) from jxc_kcsp where g_sn in (") + marks + QStringLiteral(")"),
       params, [&out](const RowView& r) { out.insert(qMakePair(r.text(0), r.text(1)), r.number(2)); });
  return out;
}

void AverageWatch::follow() const {
  if (goods_.isEmpty()) return;
  if (!books::conn().runsInProcess()) {
    followOnServer();
    return;
  }
  const auto after = averages(goods_);
  QSet<QString> stocked;  // the goods that had stock rows as the step started
  for (auto it = before_.constBegin(); it != before_.constEnd(); ++it) stocked.insert(it.key().first);
  // A row whose average moved, or a row made beside the goods' others, moves the goods'
  // average; the first row of a goods kept nowhere yet leaves the goods' average as the
  // goods carries it (a stocktake's gain at no cost, say), as a cancel dropping the row does.
  QSet<QString> moved;
  for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
    const auto was = before_.constFind(it.key());
    if (was == before_.constEnd() ? stocked.contains(it.key().first) : std::fabs(*was - it.value()) > 1e-9)
      moved.insert(it.key().first);
  }
  for (auto it = before_.constBegin(); it != before_.constEnd(); ++it)
    if (!after.contains(it.key())) moved.insert(it.key().first);
  for (const QString& g : goods_)
    if (moved.contains(g)) followGoodsAverage(g);
}

void AverageWatch::followOnServer() const {
  // The same test as follow()'s, made by the server as it writes, for every goods at once: a
  // read of the stock rows would cost a round trip of its own, where the write waits to go with
  // the next one.  `b` holds the stock rows as the step started (a goods kept nowhere then keeps
  // its average, follow()); `m` the goods one of whose rows moved, appeared or went.  The rows
  // go as one value a column, so the statement is the same whatever their number.
  std::vector<QVariantList> rows;
  rows.reserve(static_cast<size_t>(before_.size()));
  for (auto it = before_.constBegin(); it != before_.constEnd(); ++it)
    rows.push_back({it.key().first, it.key().second, it.value()});
  if (rows.empty()) return;
  QVariantList params;
  const QString table = books::rowsTable(
      {{QStringLiteral("g"), RowsColumn::Type::Text}, {QStringLiteral("w"), RowsColumn::Type::Text},
       {QStringLiteral("a"), RowsColumn::Type::Number}},
      rows, QStringLiteral("v"), params);
  books::write(QStringLiteral("with b as (select g,w,a from ") + table +
                   QStringLiteral("),m as (select k.g_sn as g from jxc_kcsp k left join b on b.g=k.g_sn and b.w=k.ck_sn "
                                  "where k.g_sn in (select g from b) and (b.g is null or abs(coalesce(k.kc_cbj,0)-b.a)>1e-9) "
                                  "union select b.g from b left join jxc_kcsp k on k.g_sn=b.g and k.ck_sn=b.w where k.g_sn "
                                  "is null) update jxc_goods set g_pjjj=") +
                   goodsAverageCostSql(QStringLiteral("jxc_goods.g_sn"), QStringLiteral("jxc_goods.g_pjjj")) +
                   QStringLiteral(" where g_sn in (select g from m)"),
               params);
}

namespace {

// The rows of one goods and flag of a document, in entry order: the leaving ones (gl_sl < 0)
// or the others.
Rows documentRows(const QString& number, const QString& goods, const QString& flag, bool leaving,
                  const QString& columns) {
  return select(QStringLiteral("select ") + columns +
                    QStringLiteral(" from jxc_goodslist where gl_djh=? and g_sn=? and gl_flag=? and ") +
                    (leaving ? QStringLiteral("gl_sl<0") : QStringLiteral("gl_sl>0")) + QStringLiteral(" order by id"),
                {number, goods, flag});
}

// The place of row `id` among `rows` (its first column), or -1.
int placeOf(const Rows& rows, qlonglong id) {
  for (int k = 0; k < rows.size(); ++k)
    if (rows.integer(k, 0) == id) return k;
  return -1;
}

bool sameValue(double a, double b) { return std::fabs(a - b) <= 1e-8; }

// A production return's row `id` of goods `goods` now takes `value` (signed): its line, the
// line of the goods in the same place in entry order, shows it, and the header its total.
void followProductionReturn(const QString& number, const QString& goods, qlonglong id, double value) {
  const int k = placeOf(documentRows(number, goods, QStringLiteral("st"), true, QStringLiteral("id")), id);
  const Rows lines = select(QStringLiteral("select id,coalesce(sc_sl,0) from jxc_scrksp where gl_djh=? and g_sn=? order by id"),
                            {number, goods});
  if (k < 0 || k >= lines.size()) return;
  stock::LineCosts costs;
  costs.insert(lines.integer(k, 0), stock::piecesCost(lines.num(k, 1), std::fabs(value)));
  showProductionReturnAtCost(number, costs);
}

}  // namespace

void followArrivingRow(qlonglong leaving, double oldValue) {
  const Rows row = select(QStringLiteral("select gl_djh,g_sn,gl_zcb from jxc_goodslist where id=?"), {leaving});
  if (row.empty()) return;
  const QString number = row.str(0, 0), goods = row.str(0, 1);
  const int k = placeOf(documentRows(number, goods, QStringLiteral("db"), true, QStringLiteral("id")), leaving);
  const Rows in = documentRows(number, goods, QStringLiteral("db"), false,
                               QStringLiteral("id,ck_sn,gl_kdrq,gl_zcb,gl_je,gl_sl,idck"));
  if (k < 0 || k >= in.size()) return;
  const double brought = in.num(k, 3);
  if (!sameValue(brought, -oldValue) || !sameValue(brought, in.num(k, 4))) return;
  const double value = round8(-row.num(0, 2));
  if (sameValue(value, brought)) return;
  const stock::PiecesCost cost = stock::piecesCost(in.num(k, 5), value);
  const qlonglong id = in.integer(k, 0);
  books::write(QStringLiteral("update jxc_goodslist set gl_cbj=?,gl_dj=?,gl_zcb=?,gl_je=?,gl_zje=? where id=?"),
               {cost.unit, cost.unit, value, value, value, id});
  // The transfer's line (named by its arriving row) shows what moved.
  stock::LineCosts line;
  line.insert(in.integer(k, 6), stock::piecesCost(in.num(k, 5), value));
  stock::showLinesAtCost(QStringLiteral("jxc_dbsp"), QStringLiteral("db_dj"), QStringLiteral("db_zje"),
                         QStringLiteral("db_sl"), line);
  recalcMovingAverageFrom(goods, in.str(k, 1), in.str(k, 2), QStringLiteral("db"), 0, id);
}

void followRepricedRows(const std::vector<qlonglong>& rows) {
  for (const qlonglong id : rows) {
    // The row as the walks left it: an earlier follow may have walked its ledger again.
    const Rows r = select(QStringLiteral("select gl_flag,gl_djh,g_sn,gl_sqje,gl_kczje,gl_pjjj,coalesce(gl_zcb,0) from "
                                         "jxc_goodslist where id=?"),
                          {id});
    if (r.empty()) continue;
    const double value = -round8(r.num(0, 3) - r.num(0, 4)), old = r.num(0, 6);
    if (sameValue(value, old)) continue;
    books::write(QStringLiteral("update jxc_goodslist set gl_cbj=?,gl_zcb=? where id=?"), {round8(r.num(0, 5)), value, id});
    if (r.str(0, 0) == QLatin1String("db"))
      followArrivingRow(id, old);
    else
      followProductionReturn(r.str(0, 1), r.str(0, 2), id, value);
  }
}

}  // namespace books

void recalcMovingAverage(const QString& rowId, const QString& exclusion) {
  using namespace books;
  bool ok = false;
  const qlonglong id = rowId.trimmed().toLongLong(&ok);
  if (!ok) return;
  Rows start = select(QStringLiteral("select g_sn,ck_sn,gl_kdrq,gl_flag from jxc_goodslist where id=?"), {id});
  if (start.empty()) return;
  recalcMovingAverageFrom(start.str(0, 0), start.str(0, 1), start.str(0, 2), start.str(0, 3),
                          exclusion == QLatin1String("1") ? id : 0);
}
