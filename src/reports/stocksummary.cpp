#include "reports/stocksummary.h"

#include <QSet>
#include <algorithm>
#include <array>

#include "core/fifoowed.h"
#include "core/goodsledger.h"
#include "core/lastledger.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "db/datamodule.h"
#include "inventory/ledger.h"

namespace reports {

namespace {

using Side = SummaryRule::Side;
using Qty = SummaryRule::Quantity;
using Goods = SummaryRule::Goods;
using Mode = SummaryRule::Mode;

const QString kLike = QStringLiteral(" like ? escape '\\'");

// The key typed into "商品相关信息：" against a row's goods columns (alias "%1"): equal with
// 精确查询, contained otherwise.  Empty when no key is given.
QString keyCondition(const SummarySearch& s, QVariantList& params) {
  const QString key = sanitizeInput(s.keyword.trimmed());
  if (key.isEmpty()) return {};
  QStringList terms;
  for (const char* c : {"g_sn", "g_jm", "g_name", "gg_name"}) {
    terms << QStringLiteral("%1.") + QLatin1String(c) + (s.exact ? QStringLiteral("=?") : kLike);
    params << (s.exact ? key : likeContaining(key));
  }
  return QStringLiteral("(") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

bool warehouseChosen(const SummarySearch& s) { return !s.warehouse.isEmpty() && s.warehouse != QLatin1String("-1"); }

// The warehouses the search reads (alias "%1" of the warehouse master): the chosen one, or
// under the operator binding his own; empty for every warehouse.
QString warehouseCondition(const SummarySearch& s, QVariantList& params) {
  if (warehouseChosen(s)) {
    params << s.warehouse;
    return QStringLiteral("%1.ck_sn=?");
  }
  if (!inventory::warehouseBound()) return {};
  params << operatorWarehousePattern();
  return QStringLiteral("%1.ck_asn") + kLike;
}

// The goods of the chosen class and its sub-classes (alias "%1" of the goods master), whose
// codes are prefixes of their sub-classes' codes; empty without a class.
QString classCondition(const SummarySearch& s, QVariantList& params) {
  if (s.classCode.isEmpty()) return {};
  params << likeContaining(s.classCode).mid(1);
  return QStringLiteral("%1.gc_sn") + kLike;
}

QString joinedConditions(const QStringList& conditions, const QString& alias) {
  QString sql;
  for (const QString& c : conditions)
    if (!c.isEmpty()) sql += QStringLiteral(" and ") + c.arg(alias);
  return sql;
}

bool ruleApplies(const SummaryRule& r, bool atCost) {
  return r.mode == Mode::Both || (atCost ? r.mode == Mode::CostOnly : r.mode == Mode::DefaultOnly);
}

QStringList ruleFlags(const SummaryRule& r) {
  return QString::fromLatin1(r.flags).split(QLatin1Char(','));
}

// The rules of the mode with their numbers (1 …): a row's number is that of the rule it
// matches, 0 for none.
std::vector<std::pair<int, const SummaryRule*>> modeRules(bool atCost) {
  std::vector<std::pair<int, const SummaryRule*>> out;
  int n = 0;
  for (const SummaryRule& r : summaryRules()) {
    ++n;
    if (ruleApplies(r, atCost)) out.emplace_back(n, &r);
  }
  return out;
}

// The group column a rule's side sums: aq/sq (abs and signed gl_sl), aj/sj (gl_je), az/sz
// (gl_zcb) and ac/sc (gl_zcb where the row names it, gl_je otherwise).
QString groupColumn(const SummaryRule& r, bool amount) {
  if (!amount) return r.quantity == Qty::Absolute ? QStringLiteral("aq") : QStringLiteral("sq");
  if (qstrcmp(r.amount, "walk") == 0) return QStringLiteral("sw");
  const char* column = qstrcmp(r.amount, "gl_zcb") == 0 ? "z" : qstrcmp(r.amount, "cost") == 0 ? "c" : "j";
  return QLatin1String(r.absoluteAmount ? "a" : "s") + QLatin1String(column);
}

// sum(case …) of one movement column over the rows grouped by rule: the quantity or the
// amount of one side.
QString movementSum(Side side, bool amount, bool atCost, QSet<QString>& used) {
  QString sql = QStringLiteral("sum(case z.k");
  for (const auto& [n, r] : modeRules(atCost)) {
    if (r->side != side || (!amount && r->quantity == Qty::None)) continue;
    const QString column = groupColumn(*r, amount);
    used.insert(column);
    sql += QStringLiteral(" when ") + QString::number(n) + QStringLiteral(" then z.") + column;
  }
  return sql + QStringLiteral(" else 0 end)");
}

// The number of the first rule of the mode a ledger row x matches, 0 for none: a CASE on
// the balancing goods, then on the code, then (for codes whose rules differ by it) on the
// sign of gl_sl; the codes are bound.  Rules are tried in order, so each code and sign takes
// the first rule naming it.
QString ruleNumber(bool atCost, QVariantList& params) {
  const auto numbers = [&](bool balancing) {
    // code -> rule number for gl_sl > 0, < 0 and = 0, in the order codes first appear
    std::vector<std::pair<QString, std::array<int, 3>>> codes;
    for (const auto& [n, r] : modeRules(atCost)) {
      if (r->correction) continue;
      if (r->goods != Goods::Any && (r->goods == Goods::BalancingOnly) != balancing) continue;
      for (const QString& f : ruleFlags(*r)) {
        auto it = std::find_if(codes.begin(), codes.end(), [&](const auto& c) { return c.first == f; });
        if (it == codes.end()) it = codes.insert(codes.end(), {f, {0, 0, 0}});
        const int signs[3] = {1, -1, 0};
        for (int i = 0; i < 3; ++i)
          if ((r->sign == 0 || r->sign == signs[i]) && it->second[i] == 0) it->second[i] = n;
      }
    }
    return codes;
  };
  const auto byCode = [&](bool balancing) -> QString {
    QString sql = QStringLiteral("case x.gl_flag");
    for (const auto& [code, n] : numbers(balancing)) {
      params << code;
      sql += QStringLiteral(" when ? then ");
      if (n[0] == n[1] && n[1] == n[2])
        sql += QString::number(n[0]);
      else
        sql += QStringLiteral("case when x.gl_sl>0 then %1 when x.gl_sl<0 then %2 else %3 end")
                   .arg(n[0])
                   .arg(n[1])
                   .arg(n[2]);
    }
    return sql + QStringLiteral(" else 0 end");
  };
  // The value corrections first, by their note.
  QString sql = QStringLiteral("case");
  for (const auto& [n, r] : modeRules(atCost))
    if (r->correction) {
      params << coverCorrectionNote();
      sql += QStringLiteral(" when x.gl_sl=0 and x.gl_note=? then ") + QString::number(n);
    }
  params << kBalancingGoods;
  sql += QStringLiteral(" when x.g_sn=? then ") + byCode(true);
  sql += QStringLiteral(" else ") + byCode(false) + QStringLiteral(" end");
  return sql;
}

// What a ledger row x adds to the stock's value (`rowValue` its value): taken off for the
// codes the summary knows whose rows walk down (bound).
QString walkValue(const QString& rowValue, QVariantList& params) {
  QStringList down;
  for (const SummaryRule& r : summaryRules())
    for (const QString& f : ruleFlags(r))
      if (!f.isEmpty() && !down.contains(f) && books::movementRule(f).walk == books::MovementRule::Walk::Subtracts)
        down << f;
  if (down.isEmpty()) return rowValue;
  QStringList marks;
  for (const QString& f : down) {
    params << f;
    marks << QStringLiteral("?");
  }
  return QStringLiteral("case when x.gl_flag in (") + marks.join(QLatin1Char(',')) + QStringLiteral(") then -(") +
         rowValue + QStringLiteral(") else ") + rowValue + QStringLiteral(" end");
}

// The period's movements per goods: one pass over the period's rows, each numbered by the
// rule it matches; then the rules' sides and columns pick from the rows' numbers.  One CASE a
// row rather than one a column keeps the pass near a plain grouped read.  SQLite sums the
// rows per goods and rule first.  A server numbers each row once (the subquery is fenced
// by OFFSET 0, so that the number is not written into every sum) and sums per goods only: a
// few thousand groups it hashes in memory, where sorting the period's rows by rule and goods
// spilled to disk at the server's default working memory.
Statement movements(const SummarySearch& s) {
  // The outer sums first: they name the group columns the inner pass has to sum.
  QStringList sums;
  QSet<QString> used;
  const struct {
    Side side;
    bool amount;
    const char* name;
  } columns[] = {{Side::In, false, "rksl"}, {Side::In, true, "rkzje"}, {Side::Out, false, "cksl"}, {Side::Out, true, "ckzje"}};
  for (const auto& c : columns)
    sums << movementSum(c.side, c.amount, s.atCost, used) + QStringLiteral(" as ") + QLatin1String(c.name);
  const bool perRule = !dm().ADOConn.groupsByHashing();
  QString groupSums;
  QVariantList groupParams;
  const QString rowValue = books::rowValueSql(QStringLiteral("x"));
  for (const auto& [name, column] :
       {std::pair{"aq", QStringLiteral("abs(x.gl_sl)")}, std::pair{"sq", QStringLiteral("x.gl_sl")},
        std::pair{"aj", QStringLiteral("abs(x.gl_je)")}, std::pair{"sj", QStringLiteral("x.gl_je")},
        std::pair{"az", QStringLiteral("abs(x.gl_zcb)")}, std::pair{"sz", QStringLiteral("x.gl_zcb")},
        std::pair{"ac", QString(QStringLiteral("abs(") + rowValue + QLatin1Char(')'))}, std::pair{"sc", rowValue},
        std::pair{"sw", QString()}})
    if (used.contains(QLatin1String(name))) {
      const QString value = qstrcmp(name, "sw") == 0 ? walkValue(rowValue, groupParams) : column;
      groupSums += QLatin1Char(',') + (perRule ? QStringLiteral("sum(") + value + QLatin1Char(')') : value) +
                   QStringLiteral(" as ") + QLatin1String(name);
    }
  Statement st;
  st.sql = QStringLiteral("select x.g_sn,") + ruleNumber(s.atCost, st.params) + QStringLiteral(" as k") + groupSums +
           QStringLiteral(" from jxc_goodslist x where x.gl_kdrq>=? and x.gl_kdrq<=?");
  st.params << groupParams << s.range.fromText() << s.range.toText();
  // Rows of warehouses and goods the masters no longer hold are not counted, as the closing
  // and opening figures, read per goods and warehouse of the masters, do not count them.
  if (warehouseChosen(s)) {
    st.sql += QStringLiteral(" and x.ck_sn=?");
    st.params << s.warehouse;
  } else {
    QVariantList params;
    const QString bound = warehouseCondition(s, params);
    st.sql += QStringLiteral(" and x.ck_sn in (select w.ck_sn from jxc_ckxx w where 1=1") +
              joinedConditions({bound}, QStringLiteral("w")) + QLatin1Char(')');
    st.params << params;
  }
  st.sql += joinedConditions({keyCondition(s, st.params)}, QStringLiteral("x"));
  if (!s.classCode.isEmpty()) {
    QVariantList params;
    const QString inClass = classCondition(s, params);
    st.sql += QStringLiteral(" and x.g_sn in (select g.g_sn from jxc_goods g where ") + inClass.arg(QStringLiteral("g")) +
              QLatin1Char(')');
    st.params << params;
  }
  // On SQLite per goods (the result sums the warehouses) and rule; the rule first, so that
  // the engine reads the period in table order rather than through the goods' index.
  st.sql += perRule ? QStringLiteral(" group by k,x.g_sn") : QStringLiteral(" offset 0");
  st.sql = QStringLiteral("select z.g_sn,") + sums.join(QLatin1Char(',')) + QStringLiteral(" from (") + st.sql +
           QStringLiteral(") z where z.k>0 group by z.g_sn");
  return st;
}

// Per goods and warehouse of the masters (the balancing goods left out) the figures of its
// closing row (the last up to the end of the period, or within it for 统计本期) and of its
// opening row (the last before the period): columns g_sn, ckc, cje (closing quantity and
// value), okc, oje (opening, NULL without a row); a pair without a closing row has no
// figures, so 统计本期 drops the opening of pairs without rows in the period.
//
// SQLite probes the ids per pair and joins the rows by id.  A server reads the figures
// in the probes themselves (LATERAL): given the ids, its planner misjudges the probes, runs
// each of them twice and hashes the whole ledger twice to join them.
Statement lastRows(const SummarySearch& s) {
  QVariantList rowParams;
  QString rowKey = keyCondition(s, rowParams);
  if (!rowKey.isEmpty()) rowKey = rowKey.arg(QStringLiteral("x"));
  books::LastLedgerProbe closing{.goodsColumn = QStringLiteral("p.g_sn"),
                                 .warehouseColumn = QStringLiteral("p.ck_sn"),
                                 .moment = s.range.toText(),
                                 .rowCondition = rowKey,
                                 .rowParams = rowParams};
  if (s.periodOnly) closing.from = s.range.fromText();
  books::LastLedgerProbe opening = closing;
  opening.moment = s.range.fromText();
  opening.before = true;
  opening.from.clear();

  Statement pairs;
  pairs.sql = QStringLiteral("(select g.g_sn,w.ck_sn from jxc_goods g cross join jxc_ckxx w where g.g_sn<>?");
  pairs.params << kBalancingGoods;
  pairs.sql += joinedConditions({warehouseCondition(s, pairs.params)}, QStringLiteral("w"));
  pairs.sql += joinedConditions({keyCondition(s, pairs.params), classCondition(s, pairs.params)}, QStringLiteral("g"));
  pairs.sql += QStringLiteral(") p");

  Statement st;
  if (!dm().ADOConn.joinsLateral()) {
    const Statement c = books::lastLedgerIdProbe(closing);
    const Statement o = books::lastLedgerIdProbe(opening);
    st.sql = QStringLiteral("select i.g_sn,cl.gl_kc as ckc,cl.gl_kczje as cje,op.gl_kc as okc,op.gl_kczje as oje from "
                            "(select p.g_sn,") +
             c.sql + QStringLiteral(" as cid,") + o.sql + QStringLiteral(" as oid from ") + pairs.sql +
             QStringLiteral(") i inner join jxc_goodslist cl on cl.id=i.cid left join jxc_goodslist op on op.id=i.oid");
    st.params << c.params << o.params << pairs.params;
  } else {
    closing.columns = opening.columns = QStringLiteral("x.gl_kc,x.gl_kczje");
    const Statement c = books::lastLedgerIdProbe(closing);
    const Statement o = books::lastLedgerIdProbe(opening);
    st.sql = QStringLiteral("select p.g_sn,cl.gl_kc as ckc,cl.gl_kczje as cje,op.gl_kc as okc,op.gl_kczje as oje from ") +
             pairs.sql + QStringLiteral(" cross join lateral ") + c.sql + QStringLiteral(" cl left join lateral ") + o.sql +
             QStringLiteral(" op on 1=1");
    st.params << pairs.params << c.params << o.params;
  }
  return st;
}

}  // namespace

const std::vector<SummaryRule>& summaryRules() {
  // Sales (xs) store the issued quantity as a positive number, a sale taken back as a
  // negative one; every other code stores the signed change of stock.  Outsourcing
  // material rows (wp) count by their sign as transfers, splits and bundles do: a return of
  // materials is inbound.  The balancing goods takes its discounts through the first two
  // rules and is left out of the plain inbound ones only: its other rows (a purchase
  // return's write-off "ct", a return at cost, an opening) count as any goods' rows do.
  // Its rows carry no quantity, so its sales never reach the signed xs rules.  At cost a
  // purchase return counts what the stock lost, as a sale does: the value its pieces had
  // under FIFO, the average under moving average (gl_zcb, written beside its price); a row
  // that names no cost (the balancing goods' write-off) counts its amount.  So do a transfer's
  // rows and a production return, whose leaving rows keep their document's price beside
  // what they took, and whose arriving rows carry what they brought in.
  static const std::vector<SummaryRule> rules = {
      {"cj", 0, Goods::BalancingOnly, Side::In, Qty::None, "gl_je", false, Mode::Both},
      {"xs", 0, Goods::BalancingOnly, Side::Out, Qty::None, "gl_je", false, Mode::Both},
      {"cj,lt,sc,jg,ws,by,hh", 0, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::Both},
      {"cf,kb,wp", 1, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::Both},
      {"db", 1, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"db", 1, Goods::NotBalancing, Side::In, Qty::Absolute, "cost", true, Mode::CostOnly},
      {"xt", 0, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"xs", -1, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"xt", 0, Goods::Any, Side::In, Qty::Absolute, "gl_zcb", true, Mode::CostOnly},
      {"xs", -1, Goods::Any, Side::In, Qty::Absolute, "gl_zcb", true, Mode::CostOnly},
      {"pd,qc", 0, Goods::Any, Side::In, Qty::Signed, "gl_je", false, Mode::Both},
      {"ly,pl,bs,wt,dh,bf,jh", 0, Goods::Any, Side::Out, Qty::Absolute, "gl_je", true, Mode::Both},
      {"ct,st", 0, Goods::Any, Side::Out, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"ct,st", 0, Goods::Any, Side::Out, Qty::Absolute, "cost", true, Mode::CostOnly},
      {"cf,kb,wp", -1, Goods::Any, Side::Out, Qty::Absolute, "gl_je", true, Mode::Both},
      {"db", -1, Goods::Any, Side::Out, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"db", -1, Goods::Any, Side::Out, Qty::Absolute, "cost", true, Mode::CostOnly},
      {"xs", 1, Goods::Any, Side::Out, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"xs", 1, Goods::Any, Side::Out, Qty::Absolute, "gl_zcb", true, Mode::CostOnly},
      {"", 0, Goods::NotBalancing, Side::In, Qty::None, "walk", false, Mode::Both, true},
  };
  return rules;
}

Statement purchaseSalesStockSummaryStatement(const SummarySearch& s) {
  const Statement last = lastRows(s);
  const Statement moved = movements(s);
  Statement st;
  st.sql = QStringLiteral("with l as (") + last.sql + QStringLiteral("), mv as (") + moved.sql + QStringLiteral(") ");
  st.params << last.params << moved.params;
  st.sql += QStringLiteral(
                "select s.g_sn,s.gl_kc,s.gl_kczje,s.rksl,s.rkzje,s.cksl,s.ckzje,s.glkc,s.glkczje,") +
            (s.atCost ? QStringLiteral("s.gl_kc+s.rksl-s.cksl-s.glkc as cesl,s.gl_kczje+s.rkzje-s.ckzje-s.glkczje as ceje,")
                      : QString()) +
            QStringLiteral(
                "c.gc_name,g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs from "
                "(select u.g_sn,sum(u.kc) as gl_kc,sum(u.kcje) as gl_kczje,sum(u.rksl) as rksl,sum(u.rkzje) as rkzje,"
                "sum(u.cksl) as cksl,sum(u.ckzje) as ckzje,sum(u.glkc) as glkc,sum(u.glkcje) as glkczje from "
                "(select g_sn,0 as kc,0 as kcje,rksl,rkzje,cksl,ckzje,0 as glkc,0 as glkcje from mv "
                "union all select l.g_sn,coalesce(l.okc,0),coalesce(l.oje,0),0,0,0,0,l.ckc,l.cje from l) u "
                "group by u.g_sn) s inner join jxc_goods g on g.g_sn=s.g_sn "
                "left join jxc_goodsclass c on c.gc_sn=g.gc_sn where 1=1");
  st.sql += joinedConditions({keyCondition(s, st.params), classCondition(s, st.params)}, QStringLiteral("g"));
  st.sql += QStringLiteral(" order by s.g_sn");
  return st;
}

std::vector<SummaryRow> purchaseSalesStockSummary(const SummarySearch& search) {
  const Statement st = purchaseSalesStockSummaryStatement(search);
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  std::vector<SummaryRow> rows;
  while (q.next()) {
    SummaryRow r{.goods = q.str("g_sn"),
                 .openingQty = q.num("gl_kc"),
                 .openingValue = q.num("gl_kczje"),
                 .inQty = q.num("rksl"),
                 .inValue = q.num("rkzje"),
                 .outQty = q.num("cksl"),
                 .outValue = q.num("ckzje"),
                 .closingQty = q.num("glkc"),
                 .closingValue = q.num("glkczje"),
                 .className = q.str("gc_name"),
                 .name = q.str("g_name"),
                 .unit = q.str("dw_name"),
                 .spec = q.str("gg_name"),
                 .color = q.str("color_name"),
                 .maker = q.str("g_sccs")};
    if (search.atCost) {
      r.diffQty = q.num("cesl");
      r.diffValue = q.num("ceje");
    }
    rows.push_back(r);
  }
  return rows;
}

QList<ChoiceItem> summaryWarehouses() {
  const inventory::WarehouseChoice choice = inventory::warehouseChoice(false);
  QList<ChoiceItem> items;
  if (choice.offersAll) items.append({QStringLiteral("所有仓库"), QStringLiteral("-1")});
  Query q(&dm().ADOConn);
  q.setSql(choice.warehouses.sql, choice.warehouses.params);
  q.open();
  while (q.next()) items.append({q.str(0), q.str(1)});
  return items;
}

QList<documents::GoodsClassNode> summaryClassNodes() { return inventory::ledgerClassNodes(); }

}  // namespace reports
