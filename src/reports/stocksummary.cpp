#include "reports/stocksummary.h"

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

// The warehouses a row may lie in when none is chosen and the operator is bound to his
// warehouses (alias "%1"); empty otherwise.
QString bindingCondition(const SummarySearch& s, QVariantList& params) {
  const bool chosen = !s.warehouse.isEmpty() && s.warehouse != QLatin1String("-1");
  if (chosen || !inventory::warehouseBound()) return {};
  params << operatorWarehousePattern();
  return QStringLiteral("%1.ck_sn in (select ck_sn from jxc_ckxx where ck_asn") + kLike + QLatin1Char(')');
}

bool ruleApplies(const SummaryRule& r, bool atCost) {
  return r.mode == Mode::Both || (atCost ? r.mode == Mode::CostOnly : r.mode == Mode::DefaultOnly);
}

QStringList ruleFlags(const SummaryRule& r) {
  return QString::fromLatin1(r.flags).split(QLatin1Char(','));
}

// The test of a rule on the ledger row x; its codes are bound.
QString ruleCondition(const SummaryRule& r, QVariantList& params) {
  const QStringList flags = ruleFlags(r);
  QString sql = flags.size() == 1 ? QStringLiteral("x.gl_flag=?")
                                  : QStringLiteral("x.gl_flag in (") +
                                        QStringList(flags.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                        QLatin1Char(')');
  for (const QString& f : flags) params << f;
  if (r.sign > 0) sql += QStringLiteral(" and x.gl_sl>0");
  if (r.sign < 0) sql += QStringLiteral(" and x.gl_sl<0");
  if (r.goods == Goods::BalancingOnly) sql += QStringLiteral(" and x.g_sn=?");
  if (r.goods == Goods::NotBalancing) sql += QStringLiteral(" and x.g_sn<>?");
  if (r.goods != Goods::Any) params << kBalancingGoods;
  return sql;
}

// sum(case …) of one movement column: the quantity or the amount of one side.
QString movementSum(Side side, bool amount, bool atCost, QVariantList& params) {
  QString sql = QStringLiteral("sum(case");
  for (const SummaryRule& r : summaryRules()) {
    if (r.side != side || !ruleApplies(r, atCost)) continue;
    if (!amount && r.quantity == Qty::None) continue;
    QString expr;
    if (amount)
      expr = r.absoluteAmount ? QString(QStringLiteral("abs(x.") + QLatin1String(r.amount) + QLatin1Char(')'))
                              : QString(QStringLiteral("x.") + QLatin1String(r.amount));
    else
      expr = r.quantity == Qty::Absolute ? QStringLiteral("abs(x.gl_sl)") : QStringLiteral("x.gl_sl");
    sql += QStringLiteral(" when ") + ruleCondition(r, params) + QStringLiteral(" then ") + expr;
  }
  return sql + QStringLiteral(" else 0 end)");
}

// The period's movements per goods and warehouse: one grouped pass over the rows of the
// period whose code some rule names.
Statement movements(const SummarySearch& s) {
  Statement st;
  st.sql = QStringLiteral("select x.g_sn,x.ck_sn,");
  const struct {
    Side side;
    bool amount;
    const char* name;
  } columns[] = {{Side::In, false, "rksl"}, {Side::In, true, "rkzje"}, {Side::Out, false, "cksl"}, {Side::Out, true, "ckzje"}};
  QStringList sums;
  for (const auto& c : columns)
    sums << movementSum(c.side, c.amount, s.atCost, st.params) + QStringLiteral(" as ") + QLatin1String(c.name);
  st.sql += sums.join(QLatin1Char(','));
  QStringList flags;
  for (const SummaryRule& r : summaryRules())
    if (ruleApplies(r, s.atCost))
      for (const QString& f : ruleFlags(r))
        if (!flags.contains(f)) flags << f;
  st.sql += QStringLiteral(" from jxc_goodslist x where x.gl_kdrq>=? and x.gl_kdrq<=? and x.gl_flag in (") +
            QStringList(flags.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
  st.params << s.range.fromText() << s.range.toText();
  for (const QString& f : flags) st.params << f;
  if (!s.warehouse.isEmpty() && s.warehouse != QLatin1String("-1")) {
    st.sql += QStringLiteral(" and x.ck_sn=?");
    st.params << s.warehouse;
  }
  for (const QString& c : {keyCondition(s, st.params), bindingCondition(s, st.params)})
    if (!c.isEmpty()) st.sql += QStringLiteral(" and ") + c.arg(QStringLiteral("x"));
  st.sql += QStringLiteral(" group by x.g_sn,x.ck_sn");
  return st;
}

// The last row of each goods and warehouse (the balancing goods left out) up to the end of
// the period, or before its start.
Statement lastRows(const SummarySearch& s, bool opening) {
  books::LastLedgerFilter f{.warehouse = s.warehouse};
  f.before = opening;
  if (s.periodOnly && !opening) f.from = s.range.fromText();
  QStringList conditions{QStringLiteral("%1.g_sn<>?")};
  f.rowParams << kBalancingGoods;
  for (const QString& c : {keyCondition(s, f.rowParams), bindingCondition(s, f.rowParams)})
    if (!c.isEmpty()) conditions << c;
  f.rowCondition = conditions.join(QStringLiteral(" and "));
  return books::lastLedgerRowsStatement(opening ? s.range.fromText() : s.range.toText(), f);
}

}  // namespace

const std::vector<SummaryRule>& summaryRules() {
  // Sales (xs) store the issued quantity as a positive number, a sale taken back as a
  // negative one; every other code stores the signed change of stock.  Outsourcing
  // material rows (wp) count by their sign as transfers, splits and bundles do: a return of
  // materials is inbound.  The balancing goods counts only through its discounts.
  static const std::vector<SummaryRule> rules = {
      {"cj", 0, Goods::BalancingOnly, Side::In, Qty::None, "gl_je", false, Mode::Both},
      {"xs", 0, Goods::BalancingOnly, Side::Out, Qty::None, "gl_je", false, Mode::Both},
      {"cj,lt,sc,jg,ws,by,hh", 0, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::Both},
      {"db,cf,kb,wp", 1, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::Both},
      {"xt", 0, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"xs", -1, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"xt", 0, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_zcb", true, Mode::CostOnly},
      {"xs", -1, Goods::NotBalancing, Side::In, Qty::Absolute, "gl_zcb", true, Mode::CostOnly},
      {"pd,qc", 0, Goods::NotBalancing, Side::In, Qty::Signed, "gl_je", false, Mode::Both},
      {"ct,ly,st,pl,bs,wt,dh,bf,jh", 0, Goods::NotBalancing, Side::Out, Qty::Absolute, "gl_je", true, Mode::Both},
      {"db,cf,kb,wp", -1, Goods::NotBalancing, Side::Out, Qty::Absolute, "gl_je", true, Mode::Both},
      {"xs", 1, Goods::NotBalancing, Side::Out, Qty::Absolute, "gl_je", true, Mode::DefaultOnly},
      {"xs", 1, Goods::NotBalancing, Side::Out, Qty::Absolute, "gl_zcb", true, Mode::CostOnly},
  };
  return rules;
}

Statement purchaseSalesStockSummaryStatement(const SummarySearch& s) {
  const Statement closing = lastRows(s, false);
  const Statement opening = lastRows(s, true);
  const Statement moved = movements(s);
  Statement st;
  // 统计本期 keeps the opening of the pairs that have rows in the period, which are exactly
  // the pairs with a closing row of the period.
  st.sql = QStringLiteral("with cl as (") + closing.sql + QStringLiteral("), op as (") + opening.sql +
           QStringLiteral("), mv as (") + moved.sql + QStringLiteral(") ");
  st.params << closing.params << opening.params << moved.params;
  const QString openingRows =
      s.periodOnly ? QStringLiteral("select o.g_sn,o.gl_kc,o.gl_kczje from op o inner join cl c on o.g_sn=c.g_sn and o.ck_sn=c.ck_sn")
                   : QStringLiteral("select g_sn,gl_kc,gl_kczje from op");
  st.sql += QStringLiteral(
                "select s.g_sn,s.gl_kc,s.gl_kczje,s.rksl,s.rkzje,s.cksl,s.ckzje,s.glkc,s.glkczje,") +
            (s.atCost ? QStringLiteral("s.gl_kc+s.rksl-s.cksl-s.glkc as cesl,s.gl_kczje+s.rkzje-s.ckzje-s.glkczje as ceje,")
                      : QString()) +
            QStringLiteral(
                "c.gc_name,g.g_name,g.dw_name,g.gg_name,g.color_name,g.g_sccs from "
                "(select u.g_sn,sum(u.kc) as gl_kc,sum(u.kcje) as gl_kczje,sum(u.rksl) as rksl,sum(u.rkzje) as rkzje,"
                "sum(u.cksl) as cksl,sum(u.ckzje) as ckzje,sum(u.glkc) as glkc,sum(u.glkcje) as glkczje from "
                "(select g_sn,0 as kc,0 as kcje,rksl,rkzje,cksl,ckzje,0 as glkc,0 as glkcje from mv "
                "union all select g_sn,0,0,0,0,0,0,gl_kc,gl_kczje from cl "
                "union all select z.g_sn,z.gl_kc,z.gl_kczje,0,0,0,0,0,0 from (") +
            openingRows +
            QStringLiteral(
                ") z) u group by u.g_sn) s inner join jxc_goods g on g.g_sn=s.g_sn "
                "left join jxc_goodsclass c on c.gc_sn=g.gc_sn where 1=1");
  if (const QString key = keyCondition(s, st.params); !key.isEmpty()) st.sql += QStringLiteral(" and ") + key.arg(QStringLiteral("g"));
  if (!s.classCode.isEmpty()) {
    // Class codes are prefixes of their sub-classes' codes.
    st.sql += QStringLiteral(" and g.gc_sn") + kLike;
    st.params << likeContaining(s.classCode).mid(1);
  }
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
