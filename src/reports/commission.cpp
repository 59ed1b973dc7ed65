/*
 * Works out salespeople's commission in two forms: salespersonCommission runs the sums and returns
 * finished rows, salespersonCommissionDetail returns one union statement without running it. Both
 * draw on the same Selection builders, so a changed condition moves the summary and the detail
 * together. Text and bound values grow side by side, and the values must stay in the order of the
 * question marks. kindItem picks a single block or, at 0, all five.
 */
#include "reports/commission.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "core/fifoowed.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "documents/listfilters.h"

namespace reports {

// The pieces of the statements, apart from the other reports' (the library builds as one unit).
namespace commissionrules {

// The rows of one block: " from … where …" and its bound values.  The summary sums them per
// salesperson, the detail lists them: each block's choice of rows is written once.
struct Selection {
  // Ends inside the where clause, so that further " and …" conditions can simply be appended.
  QString from;
  // One value per question mark in `from`, in the same order.
  QVariantList params;
};

// Typed fillers for columns a detail block has no value for; the casts give the union's branches
// matching column types.
const QString kNoText = QStringLiteral("cast('' as varchar(64))");
const QString kZero = QStringLiteral("cast(0 as numeric(28,8))");

// An empty key and "-1" both mean that no salesperson is filtered.
bool everySalesperson(const CommissionSearch& s) { return s.salesperson.isEmpty() || s.salesperson == QLatin1String("-1"); }

// The salesperson chosen, and the operator-to-warehouse binding on the warehouse `column`.
void restrict(const CommissionSearch& s, const QString& warehouse, Selection& sel) {
  if (!everySalesperson(s)) {
    sel.from += QStringLiteral(" and u.u_sn=?");
    sel.params << s.salesperson;
  }
  // An empty column name means the selection has no warehouse to restrict on, and the binding is
  // skipped.
  if (!warehouse.isEmpty()) documents::restrictWarehouseColumn(warehouse, sel.from, sel.params);
}

// Both ends of the range are included. The two values are added together with the two marks, so
// the call's place in a builder fixes their position.
void inRange(const QString& column, const documents::DateRange& range, Selection& sel) {
  sel.from += QStringLiteral(" and ") + column + QStringLiteral(">=? and ") + column + QStringLiteral("<=?");
  sel.params << range.fromText() << range.toText();
}

// Salespeople paid on their sales.
const QString kOnSales = QStringLiteral(" and u.u_tcfs=0 and u.u_tc>0");

enum class Side { Sales, Returns };

// The table and column names of one side, so that one statement text serves sales and returns
// although their columns have different prefixes.
struct SideTables {
  const char* header;
  const char* lines;
  const char* status;
  const char* date;
  const char* qty;
  const char* taxPrice;
  const char* total;
  const char* cost;
  const char* totalCost;
  int sign;  // a line's amount as it counts against the sales commission
};

// The values follow the member order of SideTables. The sign takes own-commission goods off the
// sales commission and puts returned ones back: a sale of 100 counts -100 and a return of 30
// counts +30, together -70.
const SideTables& tables(Side side) {
  static const SideTables sales{"jxc_lsxsd", "jxc_lsxssp", "ls_status", "ls_xsrq", "ls_sl", "ls_taxdj",
                                "ls_zje",    "ls_cbj",     "ls_zcb",    -1};
  static const SideTables returns{"jxc_xsthd", "jxc_xsthsp", "th_status", "th_xsrq", "th_sl", "th_taxdj",
                                  "th_zje",    "th_cbj",     "th_zcb",    1};
  return side == Side::Sales ? sales : returns;
}

QString t(const char* name) { return QString::fromLatin1(name); }

// 1a/1b: the customer ledger rows (k) of checked sales or returns, matched on number, of
// salespeople paid on sales.
Selection documentMoney(const CommissionSearch& s, Side side) {
  const SideTables& st = tables(side);
  Selection sel;
  sel.from = QStringLiteral(" from jxc_ysyfk k,") + t(st.header) +
             QStringLiteral(" h,jxc_user u where k.k_type=? and k.gl_djh=h.gl_djh and h.") +
             t(st.status) + QStringLiteral("=1 and u.u_sn=k.u_sn") + kOnSales;
  // Bound before the date range and the restrictions because the k_type mark stands first in the
  // text.
  sel.params << QStringLiteral("kh");
  // The date of the ledger row decides here, whereas ownCommissionLines goes by the document's own
  // date.
  inRange(QStringLiteral("k.k_rq"), s.range, sel);
  restrict(s, QStringLiteral("h.ck_sn"), sel);
  return sel;
}

// 1c: the opening receivables (YS) and receipts (SK) of the salespeople paid on sales.
Selection receivedMoney(const CommissionSearch& s, const QStringList& kinds) {
  // Builds one mark per kind: YS and SK give "in (?,?)" with the values YS, SK, kh, then the two
  // dates. `kinds` must not be empty, as "in ()" is not valid SQL.
  Selection sel;
  QStringList marks;
  for (const QString& k : kinds) {
    marks << QStringLiteral("?");
    sel.params << k;
  }
  sel.from = QStringLiteral(" from jxc_ysyfk k,jxc_user u where k.k_djlx in (") + marks.join(QLatin1Char(',')) +
             QStringLiteral(") and k.k_type=? and u.u_sn=k.u_sn") + kOnSales;
  sel.params << QStringLiteral("kh");
  inRange(QStringLiteral("k.k_rq"), s.range, sel);
  // These rows are not joined to a document header, so there is no warehouse column and the
  // salesperson filter alone applies.
  restrict(s, {}, sel);
  return sel;
}

// 1d/1e: the lines (l) of checked sales or returns of goods with their own commission, gift
// lines aside, of salespeople paid on sales (the header's salesperson).
Selection ownCommissionLines(const CommissionSearch& s, Side side) {
  const SideTables& st = tables(side);
  Selection sel;
  sel.from = QStringLiteral(" from ") + t(st.lines) + QStringLiteral(" l,") + t(st.header) +
             QStringLiteral(" h,jxc_goods g,jxc_user u where l.gl_djh=h.gl_djh and h.") + t(st.status) +
             QStringLiteral("=1 and g.g_sn=l.g_sn and g.g_tclb<>0 and u.u_sn=h.u_sn") + kOnSales;
  // Just the sales lines are tested for the gift mark. The coalesce keeps lines whose t_zp is
  // null: comparing null with <> yields unknown, which would drop them.
  if (side == Side::Sales) {
    sel.from += QStringLiteral(" and coalesce(l.t_zp,'')<>?");
    sel.params << QStringLiteral("赠品");
  }
  inRange(QStringLiteral("h.") + t(st.date), s.range, sel);
  restrict(s, QStringLiteral("h.ck_sn"), sel);
  return sel;
}

// The sales and return rows (x) of the goods ledger with the goods (g) and the salesperson
// by name (u); `gifts` leaves out goods named "…(赠品)" when the search asks.
Selection ledgerRows(const CommissionSearch& s, const QString& goodsCondition, bool gifts) {
  // goodsCondition may bring a question mark of its own. It stands after the two gl_flag marks and
  // before the dates, so its value belongs at index 2 of the parameters; goodsRows relies on that.
  Selection sel;
  sel.from = QStringLiteral(" from jxc_goodslist x,jxc_goods g,jxc_user u where x.gl_flag in (?,?) and g.g_sn=x.g_sn and ") +
             goodsCondition + QStringLiteral(" and u.u_name=x.u_name and ") + documentLineSql(QStringLiteral("x"));
  sel.params << QStringLiteral("xs") << QStringLiteral("xt");
  inRange(QStringLiteral("x.gl_kdrq"), s.range, sel);
  // The pattern starts with % and ends with the mark, so it leaves out names that end in it, not
  // names that merely contain it.
  if (gifts && s.giftsOut) {
    sel.from += QStringLiteral(" and x.g_name not like ?");
    sel.params << QStringLiteral("%(赠品)");
  }
  restrict(s, QStringLiteral("x.ck_sn"), sel);
  return sel;
}

// 2a–2d: goods without own commission sold by salespeople paid on profit, above their
// threshold per unit where they have one.
Selection profitRows(const CommissionSearch& s) {
  // g_tclb=0 keeps out the goods that goodsRows pays under kinds 1 to 3, so a ledger row is not
  // paid both by profit and by goods.
  Selection sel = ledgerRows(s, QStringLiteral("g.g_tclb=0"), true);
  // The threshold must be exceeded, not just reached. With price 12 and cost 8, a threshold of 3
  // passes (4 > 3) and a threshold of 4 does not. For 5 pieces at gl_dzl 1 and threshold 3, the
  // commissionable profit below is (12-8-3)*5 = 5.
  sel.from += QStringLiteral(" and u.u_tcfs=1 and u.u_tc>0 and (u.u_zdlr=0 or x.gl_dj-x.gl_cbj>u.u_zdlr)");
  return sel;
}
// P: the commissionable profit of a row.
const QString kCommissionableProfit = QStringLiteral("(x.gl_dj*x.gl_dzl-x.gl_cbj-u.u_zdlr)*x.gl_sl");

// 3–5: goods of commission kind 1, 2 or 3, whoever sold them.
Selection goodsRows(const CommissionSearch& s, int goodsKind) {
  // Kind 2 keeps goods named as gifts even when the search leaves gifts out. After the insert the
  // values read xs, xt, kind, from, to, then the optional ones.
  Selection sel = ledgerRows(s, QStringLiteral("g.g_tclb=?"), goodsKind != 2);
  // The goods kind's mark is the first value of the conditions after the codes.
  sel.params.insert(2, goodsKind);
  return sel;
}

// Item numbers run from 1 to 5, and 0 selects them all.
bool runs(const CommissionSearch& s, int item) { return s.kindItem == 0 || s.kindItem == item; }

// The figures a to f have no fixed meaning: they take the sums in the order the caller lists its
// expressions.
struct Sums {
  QString sn, name;
  double rate = 0, threshold = 0;
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

// Sums per salesperson of a selection: `figures` up to six sum expressions.
std::vector<Sums> sumPerSalesperson(const Selection& sel, const QStringList& figures) {
  // Rate and threshold are selected beside the salesperson so that callers can work with them
  // without a second query; that is why they also stand in the group by.
  QString sql = QStringLiteral("select u.u_sn,u.u_name,u.u_tc,u.u_zdlr");
  for (const QString& f : figures) sql += QStringLiteral(",sum(") + f + QLatin1Char(')');
  sql += sel.from + QStringLiteral(" group by u.u_sn,u.u_name,u.u_tc,u.u_zdlr");
  // The rows are copied out and the query is closed before returning, because the next selection
  // goes through the same named query.
  Query& q = dm().query(QStringLiteral("QueryTmp"));
  dm().openQuery(q, sql, sel.params);
  std::vector<Sums> out;
  while (q.next()) {
    // The four fixed columns come first and the sums start at column 4. Figures that were not
    // asked for stay 0.
    Sums r{q.str(0), q.str(1), q.value(2).toDouble(), q.value(3).toDouble()};
    double* v[] = {&r.a, &r.b, &r.c, &r.d, &r.e, &r.f};
    // `v` has six slots, so `figures` must not hold more than six expressions.
    for (int i = 0; i < figures.size(); ++i) *v[i] = q.value(4 + i).toDouble();
    out.push_back(r);
  }
  q.close();
  return out;
}

const char* const kLabel1001 = "业务员按销售额提成";
const char* const kLabel1002 = "业务员按销售额提成欠款";
const char* const kLabel2001 = "业务员按利润提成";
const char* const kLabel3001 = "商品按件提成";
const char* const kLabel4001 = "商品按金额提成";
const char* const kLabel5001 = "商品按利润提成";

CommissionRow row(const Sums& s, const char* code, const char* label) {
  return {.salespersonSn = s.sn, .name = s.name, .label = QString::fromUtf8(label), .code = QString::fromLatin1(code)};
}

}  // namespace commissionrules

std::vector<CommissionRow> salespersonCommission(const CommissionSearch& search) {
  using namespace commissionrules;
  std::vector<CommissionRow> out;
  if (runs(search, 1)) {
    // 1a–1e: the money due and received, less the own-commission goods' sales, per salesperson.
    std::map<QString, Sums> money;
    // Merges the selections per salesperson: the first row seen creates the entry with name, rate
    // and threshold, and later ones add to a and b. Someone who has only returns or only receipts
    // therefore still gets an entry.
    auto add = [&](const std::vector<Sums>& rows, double sign) {
      for (const Sums& r : rows) {
        Sums& m = money.try_emplace(r.sn, Sums{r.sn, r.name, r.rate, r.threshold}).first->second;
        m.a += sign * r.a;
        m.b += sign * r.b;
      }
    };
    // First the amount due, then the amount received: they become a and b in the sums.
    const QStringList due = {QStringLiteral("k.k_yfje"), QStringLiteral("k.k_sfje")};
    add(sumPerSalesperson(documentMoney(search, Side::Sales), due), 1);
    add(sumPerSalesperson(documentMoney(search, Side::Returns), due), 1);
    add(sumPerSalesperson(receivedMoney(search, {QStringLiteral("YS"), QStringLiteral("SK")}), due), 1);
    for (Side side : {Side::Sales, Side::Returns}) {
      const QString total = QStringLiteral("l.") + t(tables(side).total);
      // The total is passed twice so that a and b shift by the same amount. Their difference, the
      // arrears, is then untouched by the own-commission goods.
      add(sumPerSalesperson(ownCommissionLines(search, side), {total, total}), tables(side).sign);
    }
    // Example: 1000 due, 600 received, 200 of own-commission sales, rate 5. That makes a = 800 and
    // b = 400, so row 1001 pays 400*5*0.01 = 20.
    for (const auto& [sn, m] : money) {
      CommissionRow r = row(m, "1001", kLabel1001);
      r.salesAmount = round8(m.a);
      r.commissionableAmount = round8(m.b);
      r.commission = round8(m.b * m.rate * 0.01);
      r.rate = m.rate;
      out.push_back(r);
      // Arrears come out negative: with a = 800 and b = 400 this is -400, and at rate 5 the 1002
      // row shows a commission of -20.
      const double owed = round8(-(m.a - m.b));
      CommissionRow a = row(m, "1002", kLabel1002);
      a.commissionableAmount = owed;
      a.commission = round8(owed * m.rate * 0.01);
      a.rate = m.rate;
      // Someone whose arrears commission rounds to zero gets no 1002 row, while the 1001 row is
      // added regardless.
      if (a.commission != 0) out.push_back(a);
    }
  }
  if (runs(search, 2)) {
    // The first figure is the ledger's own profit, shown for information; the second is what the
    // threshold leaves and is the one the commission is paid on.
    for (const Sums& m : sumPerSalesperson(profitRows(search), {QStringLiteral("x.gl_lr"), kCommissionableProfit})) {
      CommissionRow r = row(m, "2001", kLabel2001);
      r.profit = round8(m.a);
      r.commissionableProfit = round8(m.b);
      // Taken from the unrounded sum, so that the rounding happens once, on the result.
      r.commission = round8(m.b * m.rate * 0.01);
      r.threshold = m.threshold;
      r.rate = m.rate;
      out.push_back(r);
    }
  }
  // Quantity, amount and profit, then each times the goods' own rate. The product is formed per
  // ledger row because g_tc differs between goods and could not be applied to a salesperson's
  // total afterwards.
  const QStringList goodsFigures = {QStringLiteral("x.gl_sl"), QStringLiteral("x.gl_zje"), QStringLiteral("x.gl_lr"),
                                    QStringLiteral("x.gl_sl*g.g_tc"), QStringLiteral("x.gl_zje*g.g_tc"),
                                    QStringLiteral("x.gl_lr*g.g_tc")};
  // 3–5: per goods kind, the figures its row shows: quantity, amount or profit.
  for (int goodsKind = 1; goodsKind <= 3; ++goodsKind) {
    // Goods kinds 1, 2 and 3 are the search's items 3, 4 and 5.
    if (!runs(search, goodsKind + 2)) continue;
    for (const Sums& m : sumPerSalesperson(goodsRows(search, goodsKind), goodsFigures)) {
      CommissionRow r;
      if (goodsKind == 1) {
        r = row(m, "3001", kLabel3001);
        r.quantity = round8(m.a);
        // For kind 1 the rate is money per piece, so there is no 0.01: 10 pieces at 2 pay 20.
        // Kinds 2 and 3 take a percentage: an amount of 500 at 2 pays 10.
        r.commission = round8(m.d);
      } else if (goodsKind == 2) {
        r = row(m, "4001", kLabel4001);
        r.salesAmount = r.commissionableAmount = round8(m.b);
        r.commission = round8(m.e * 0.01);
      } else {
        r = row(m, "5001", kLabel5001);
        r.profit = r.commissionableProfit = round8(m.c);
        r.commission = round8(m.f * 0.01);
      }
      out.push_back(r);
    }
  }
  // Brings a salesperson's rows from the separate blocks together, ordered by code within each
  // person.
  std::stable_sort(out.begin(), out.end(), [](const CommissionRow& a, const CommissionRow& b) {
    return a.salespersonSn != b.salespersonSn ? a.salespersonSn < b.salespersonSn : a.code < b.code;
  });
  return out;
}

QStringList commissionSummaryFields() {
  return {"g_sn", "hz_txt1", "hz_txt2", "hz_flag", "hz_kc", "hz_kczje", "hz_rksl", "hz_rkzje", "hz_cksl", "hz_ckzje",
          "hz_glkc", "hz_glkczje"};
}

namespace commissionrules {

// The detail's columns after u_sn, u_name, tcfs and dsort, each an expression.
struct DetailColumns {
  // Number, date, partner and commission have no default, and a block must set them: an empty
  // expression would leave a bare " as …" in the select list. The remaining columns fall back to a
  // typed zero or to the salesperson's own rate and threshold.
  QString goods = QStringLiteral("g.g_sn,g.g_name,g.dw_name,g.gg_name,g.color_name");
  QString number, date, partnerSn, partnerName;
  QString qty = kZero, taxPrice = kZero, amount = kZero, profit = kZero, cost = kZero, totalCost = kZero;
  QString rate = QStringLiteral("u.u_tc"), threshold = QStringLiteral("u.u_zdlr");
  QString commission;
};

void detailPart(QString& sql, QVariantList& params, const char* code, const char* label, const DetailColumns& c,
                const Selection& sel, const QString& tail = {}) {
  // union all keeps rows that happen to be equal; a plain union would merge them and lose
  // commission.
  if (!sql.isEmpty()) sql += QStringLiteral(" union all ");
  sql += QStringLiteral("select u.u_sn,u.u_name,cast(? as varchar(32)) as tcfs,cast(? as varchar(8)) as dsort,");
  // Label and code are bound ahead of the selection's values because their marks stand in the
  // select list, before the from clause.
  params << QString::fromUtf8(label) << QString::fromLatin1(code);
  // The order and number of columns are fixed here for all blocks, as the union matches its
  // branches by position.
  sql += c.goods + QStringLiteral(",") + c.number + QStringLiteral(" as gl_djh,") + c.date + QStringLiteral(" as gl_kdrq,") +
         c.partnerSn + QStringLiteral(" as ghs_sn,") + c.partnerName + QStringLiteral(" as ghs_name,") + c.qty +
         QStringLiteral(" as gl_sl,") + c.taxPrice + QStringLiteral(" as gl_taxdj,") + c.amount + QStringLiteral(" as gl_zje,") +
         c.profit + QStringLiteral(" as gl_lr,") + c.cost + QStringLiteral(" as gl_cbj,") + c.totalCost +
         QStringLiteral(" as gl_zcb,") + c.rate + QStringLiteral(" as u_tc,") + c.threshold + QStringLiteral(" as u_zdlr,") +
         c.commission + QStringLiteral(" as tcje");
  // `tail` is appended after the selection without values of its own, so it must not contain
  // question marks.
  sql += sel.from + tail;
  params += sel.params;
}

// The goods columns of the rows without goods, named: the first selection of the union names
// the columns of every row, the goods rows' too.
const QString kNoGoods = kNoText + QStringLiteral(" as g_sn,") + kNoText + QStringLiteral(" as g_name,") + kNoText +
                         QStringLiteral(" as dw_name,") + kNoText + QStringLiteral(" as gg_name,") + kNoText +
                         QStringLiteral(" as color_name");
// A subselect instead of a join, so a ledger row without a matching customer stays in the list
// with no name.
const QString kCustomerName = QStringLiteral("(select c.kh_name from jxc_khxx c where c.kh_sn=k.k_ghskh)");

// Profit keeps its zero default here, and the commission is left unset for the caller to fill in.
DetailColumns ledgerColumns() {
  DetailColumns c;
  c.number = QStringLiteral("x.gl_djh");
  c.date = QStringLiteral("x.gl_kdrq");
  c.partnerSn = QStringLiteral("x.ghs_sn");
  c.partnerName = QStringLiteral("x.ghs_name");
  c.qty = QStringLiteral("x.gl_sl");
  c.taxPrice = QStringLiteral("x.gl_taxdj");
  c.amount = QStringLiteral("x.gl_zje");
  c.cost = QStringLiteral("x.gl_cbj");
  c.totalCost = QStringLiteral("x.gl_zcb");
  return c;
}

}  // namespace commissionrules

// The blocks are appended in the order of their codes, each through detailPart, which extends the
// text and the values together.
Statement salespersonCommissionDetail(const CommissionSearch& search) {
  using namespace commissionrules;
  Statement st;
  QString& sql = st.sql;
  if (runs(search, 1)) {
    DetailColumns money;
    money.goods = kNoGoods;
    money.number = QStringLiteral("k.gl_djh");
    money.date = QStringLiteral("k.k_rq");
    money.partnerSn = QStringLiteral("k.k_ghskh");
    money.partnerName = kCustomerName;
    // Commission is paid on money received, so the rows show k_sfje; the tail below drops rows on
    // which nothing was received.
    money.amount = QStringLiteral("k.k_sfje");
    money.commission = QStringLiteral("k.k_sfje*u.u_tc*0.01");
    for (Side side : {Side::Sales, Side::Returns})
      detailPart(sql, st.params, "1001", kLabel1001, money, documentMoney(search, side), QStringLiteral(" and k.k_sfje<>0"));
    DetailColumns receipt = money;
    receipt.amount = QStringLiteral("k.k_sfje-k.k_yfje");
    // Only SK rows are listed one by one; the YS rows enter through the arrears further down.
    detailPart(sql, st.params, "1001", kLabel1001, receipt, receivedMoney(search, {QStringLiteral("SK")}));
    for (Side side : {Side::Sales, Side::Returns}) {
      const SideTables& tb = tables(side);
      DetailColumns own;
      const QString total = QStringLiteral("l.") + t(tb.total);
      // Carries the sign of the summary into the text: a sale gives "-l.ls_zje", a return plain
      // "l.th_zje", so the listed amounts lower or restore the total as they do there.
      const QString counted = tb.sign < 0 ? QStringLiteral("-") + total : total;
      own.number = QStringLiteral("h.gl_djh");
      own.date = QStringLiteral("h.") + t(tb.date);
      own.partnerSn = QStringLiteral("h.kh_sn");
      own.partnerName = QStringLiteral("(select c.kh_name from jxc_khxx c where c.kh_sn=h.kh_sn)");
      own.qty = QStringLiteral("l.") + t(tb.qty);
      own.taxPrice = QStringLiteral("l.") + t(tb.taxPrice);
      own.amount = counted;
      own.cost = QStringLiteral("l.") + t(tb.cost);
      own.totalCost = QStringLiteral("l.") + t(tb.totalCost);
      own.commission = counted + QStringLiteral("*u.u_tc*0.01");
      // The label names the deduction but the code stays 1001, so these rows sort among the ones
      // they reduce.
      detailPart(sql, st.params, "1001", "业务员按销售额提成-扣除商品提成", own, ownCommissionLines(search, side),
                 QStringLiteral(" and ") + total + QStringLiteral("<>0"));
    }
    // 1002: what stays owed of the money rows, one row per salesperson.
    QString owed;
    QVariantList owedParams;
    // Adds one branch to the inner union and its values in the same step, which keeps marks and
    // values aligned across the three calls.
    auto moneyRows = [&](const Selection& sel) {
      if (!owed.isEmpty()) owed += QStringLiteral(" union all ");
      owed += QStringLiteral("select u.u_sn as sn,k.k_yfje as yf,k.k_sfje as sf") + sel.from;
      owedParams += sel.params;
    };
    // The same three selections the summary adds up as money. Own-commission goods need no branch,
    // since they change due and received alike and cancel out in the difference.
    moneyRows(documentMoney(search, Side::Sales));
    moneyRows(documentMoney(search, Side::Returns));
    moneyRows(receivedMoney(search, {QStringLiteral("YS"), QStringLiteral("SK")}));
    DetailColumns arrears;
    arrears.goods = kNoGoods;
    arrears.number = kNoText;
    // A mark inside the select list; its value therefore has to come after label and code but
    // before those of the inner union.
    arrears.date = QStringLiteral("cast(? as varchar(32))");
    arrears.partnerSn = kNoText;
    arrears.partnerName = kNoText;
    // Same sign as in the summary: 1000 due and 600 received give -400.
    arrears.amount = QStringLiteral("-sum(m.yf-m.sf)");
    arrears.commission = QStringLiteral("-sum(m.yf-m.sf)*u.u_tc*0.01");
    Selection grouped;
    grouped.from = QStringLiteral(" from (") + owed + QStringLiteral(") m,jxc_user u where u.u_sn=m.sn group by u.u_sn,u.u_name,u.u_tc,u.u_zdlr");
    grouped.params = owedParams;
    // The date of the row is bound among the selected columns, before the rows' values.
    grouped.params.prepend(search.range.fromText());
    // The values end up as label, code, date, then those of the three inner selections, matching
    // the marks from left to right.
    detailPart(sql, st.params, "1002", kLabel1002, arrears, grouped);
  }
  if (runs(search, 2)) {
    DetailColumns c = ledgerColumns();
    // The profit column shows the commissionable profit, not the ledger's gl_lr, so that the rate
    // applied to it gives the commission beside it.
    c.profit = kCommissionableProfit;
    c.commission = kCommissionableProfit + QStringLiteral("*u.u_tc*0.01");
    detailPart(sql, st.params, "2001", kLabel2001, c, profitRows(search));
  }
  // `item` is the number the search uses and `goodsKind` the value g_tclb must have; an empty
  // `profit` leaves that column at zero.
  struct GoodsKind {
    int item;
    int goodsKind;
    const char* code;
    const char* label;
    const char* profit;
    const char* commission;
  };
  static const GoodsKind goodsKinds[] = {
      {3, 1, "3001", kLabel3001, "", "x.gl_sl*g.g_tc"},
      {4, 2, "4001", kLabel4001, "", "x.gl_zje*g.g_tc*0.01"},
      {5, 3, "5001", kLabel5001, "x.gl_lr", "x.gl_lr*g.g_tc*0.01"},
  };
  for (const GoodsKind& k : goodsKinds) {
    if (!runs(search, k.item)) continue;
    DetailColumns c = ledgerColumns();
    // The goods' own rate replaces the salesperson's, and his threshold plays no part in these
    // kinds.
    c.rate = QStringLiteral("g.g_tc");
    c.threshold = kZero;
    if (*k.profit) c.profit = t(k.profit);
    c.commission = t(k.commission);
    detailPart(sql, st.params, k.code, k.label, c, goodsRows(search, k.goodsKind));
  }
  // The outer select lets the whole union be sorted by its column names: salesperson, code, then
  // newest date first. At least one block must have been added, so kindItem has to lie between 0
  // and 5; otherwise the parentheses stay empty.
  sql = QStringLiteral("select * from (") + sql + QStringLiteral(") q order by u_sn,dsort,gl_kdrq desc");
  return st;
}

}  // namespace reports
