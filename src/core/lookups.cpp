/*
 * Answers price, cost, stock, unit and barcode questions with short queries, mostly for one value
 * as text, where an empty text sends the function on to its next source. Customer sale prices
 * leave through priceText and costs through roundMoney, so both end at the moneyDecimals of
 * loginState(). The cost functions try the goods' fixed cost first and the stock row or the goods'
 * average last; two of them look into the goods ledger in between. Settings steer many of the
 * choices, so the login state has to be filled before these are called. Only
 * refreshGoodsSecondUnit writes to the database.
 */
#include "core/lookups.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/loginstate.h"
#include "core/rounding.h"
#include "db/database.h"
#include "db/datamodule.h"

using core_detail::numberText;
using core_detail::toNumber;

namespace {

// Callers test the result with isEmpty(), so a missing row and an empty value take the same path
// to the next source.
QString queryText(const QString& sql, const QVariantList& params) { return dm().queryScalar(sql, params); }

double roundMoney(double v) { return roundTo(v, loginState().moneyDecimals); }

// With two decimals a stored "12.5000" comes out as "12.5"; an empty text counts as 0 and comes
// out as "0".
QString priceText(const QString& stored) { return numberText(roundMoney(toNumber(stored))); }

// A yes/no value read as text: on unless empty, "0" or false.
bool flagOn(const QString& text) {
  // Trimming and lowering make " FALSE " count as off. Whatever is not listed here counts as on,
  // so "1", "t" and even "no" do.
  const QString t = text.trimmed().toLower();
  return !(t.isEmpty() || t == QStringLiteral("0") || t == QStringLiteral("false") || t == QStringLiteral("f"));
}

bool levelsOn() { return isTrue(loginState().setting(QStringLiteral("cs_cs013"))); }

// A column name cannot be bound as a parameter, so it is pasted into the SQL. That holds only
// because priceLevelColumn answers nothing but g_sj and g_sj1 to g_sj5; keep it so when adding
// levels.
QString levelPriceOfGoods(const QString& level, const QString& goods) {
  return queryText(QStringLiteral("select ") + priceLevelColumn(level) + QStringLiteral(" from jxc_goods where g_sn=?"), {goods});
}

// Goods that cannot be found read as empty and so as not fixed, which sends the cost functions on
// to the averages.
bool fixedCost(const QString& goods) {
  return flagOn(queryText(QStringLiteral("select g_gdcbj from jxc_goods where g_sn=?"), {goods}));
}

// There is no fallback here: a fixed-cost goods with an empty g_jj costs 0, whatever its averages
// say.
double fixedCostPrice(const QString& goods) {
  return roundMoney(toNumber(queryText(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goods})));
}

// kc_cbj of the stock row, else g_pjjj of the goods.
double stockOrAverageCost(const QString& goods, const QString& warehouse) {
  // The fallback hangs on an empty text, not on zero: a stock row with kc_cbj 0 gives a cost of 0,
  // and g_pjjj is not read.
  QString v = queryText(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, warehouse});
  if (v.isEmpty()) v = queryText(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods});
  return roundMoney(toNumber(v));
}

}  // namespace

QString priceLevelColumn(const QString& level) {
  // The length test also guards at(3) below, which needs at least four characters.
  if (level == QStringLiteral("1000") || level.size() < 4) return QStringLiteral("g_sj");
  // Only the fourth character chooses the column: "1003" gives g_sj3, while "1007" falls outside 1
  // to 5 and gives g_sj.
  const QChar n = level.at(3);
  // Only the five wholesale levels have a price column of their own.
  if (n < QLatin1Char('1') || n > QLatin1Char('5')) return QStringLiteral("g_sj");
  return QStringLiteral("g_sj") + n;
}

QString customerPriceType(const QString& customerSn) {
  // With levels off every customer is "1000", so callers get the plain g_sj column without testing
  // the setting themselves.
  if (!levelsOn()) return QStringLiteral("1000");
  const QString level = queryText(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=? limit 1"), {customerSn});
  return level.isEmpty() ? QStringLiteral("1000") : level;
}

// Each step runs only while v is still empty, so the first source with a value wins, even when
// that value is 0. The order of the steps is therefore the price rule itself.
QString customerSalePrice(const QString& customerSn, const QString& goodsSn) {
  const QString mode = loginState().setting(QStringLiteral("cs_xsdj"));
  // The quote is read whatever the mode is; the highest id counts as the latest one.
  QString v = queryText(QStringLiteral("select kb_bj from jxc_khbj where g_sn=? and kh_sn=? order by id desc limit 1"),
                     {goodsSn, customerSn});
  // Joining on c.dw_name keeps the sale to the base unit, so the price of a box never becomes the
  // price of a piece. ls_status=1 leaves unchecked sales out, and the highest line id counts as
  // the last sale.
  if (v.isEmpty() && mode == QStringLiteral("1")) {
    v = queryText(QStringLiteral("select a.ls_dj from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c where a.gl_djh=b.gl_djh and "
                              "a.g_sn=c.g_sn and a.dw_name=c.dw_name and b.ls_status=1 and b.kh_sn=? and a.g_sn=? "
                              "order by a.id desc limit 1"),
               {customerSn, goodsSn});
    // With levels off this already reads g_sj, because customerPriceType then answers "1000".
    if (v.isEmpty()) v = levelPriceOfGoods(customerPriceType(customerSn), goodsSn);
  }
  if (v.isEmpty() && mode == QStringLiteral("0") && levelsOn()) {
    const QString level = customerPriceType(customerSn);
    // Level "1000" is skipped because its column is g_sj, which the next step reads anyway.
    if (level != QStringLiteral("1000")) v = levelPriceOfGoods(level, goodsSn);
  }
  // Also reached when the customer's level column is empty for this goods, so an unfilled level
  // price falls back to g_sj.
  if (v.isEmpty()) v = queryText(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goodsSn});
  return priceText(v);
}

// Works per unit: quotes in jxc_khbj are not consulted, and g_sj of jxc_goods is no fallback,
// since both would be prices for the base unit.
QString customerUnitSalePrice(const QString& customerSn, const QString& goodsSn, const QString& unitName) {
  QString v;
  if (loginState().setting(QStringLiteral("cs_xsdj")) == QStringLiteral("1")) {
    // The last sale goes by the sale date first and by line id within a date, so a sale entered
    // late for an earlier day does not win over a newer one.
    v = queryText(QStringLiteral("select a.ls_dj from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.dw_name=? and "
                              "b.ls_status=1 and b.kh_sn=? and a.g_sn=? order by b.ls_xsrq desc,a.id desc limit 1"),
               {unitName, customerSn, goodsSn});
  }
  // The level column is taken from the unit's own row in jxc_goodsdw; nothing is multiplied by the
  // unit's factor.
  if (v.isEmpty())
    v = queryText(QStringLiteral("select ") + priceLevelColumn(customerPriceType(customerSn)) +
                   QStringLiteral(" from jxc_goodsdw where g_sn=? and dw_name=?"),
               {goodsSn, unitName});
  return priceText(v);
}

double costPrice(const QString& goodsSn, const QString& warehouseSn) {
  if (fixedCost(goodsSn)) return fixedCostPrice(goodsSn);
  return stockOrAverageCost(goodsSn, warehouseSn);
}

double costPriceAtDate(const QString& goodsSn, const QString& warehouseSn, const QString& date) {
  if (fixedCost(goodsSn)) return fixedCostPrice(goodsSn);
  // With cs_cs009 on the ledger is passed over, and the current average serves for whatever date
  // is asked.
  if (!isTrue(loginState().setting(QStringLiteral("cs_cs009")))) {
    // Among rows of one date the highest id is the last. With ids 8 and 9 on the 5th and 12 on the
    // 7th, a question for the 6th reads id 9.
    const QString v = queryText(QStringLiteral("select gl_pjjj from jxc_goodslist where ck_sn=? and g_sn=? and gl_kdrq<=? "
                                            "order by gl_kdrq desc,id desc limit 1"),
                             {warehouseSn, goodsSn, date});
    // Only that one row is looked at: if its average is empty the stock row decides, not an
    // earlier ledger row.
    if (!v.isEmpty()) return roundMoney(toNumber(v));
  }
  return stockOrAverageCost(goodsSn, warehouseSn);
}

double costPriceBeforeRow(const QString& goodsSn, const QString& warehouseSn, const QString& date, const QString& rowId) {
  if (fixedCost(goodsSn)) return fixedCostPrice(goodsSn);
  // Bound as a number so that id<? compares by value. Text that is no number becomes 0, and with
  // ids above 0 the first step then finds nothing.
  const qint64 id = rowId.trimmed().toLongLong();
  const QString base = QStringLiteral("select gl_pjjj from jxc_goodslist where ");
  const QString order = QStringLiteral(" order by gl_kdrq desc,id desc limit 1");
  // Ordered from the closest match to the loosest: the same date before this id, then earlier
  // dates, both without 'qc' rows; then earlier dates with them; last the newest row up to and
  // including the date, which may be the asked row itself. For row 50 on the 3rd, with row 40 on
  // the 3rd and row 45 on the 1st, the first step takes row 40, although 45 is the higher id.
  const struct {
    QString where;
    QVariantList params;
  } steps[] = {
      {QStringLiteral("gl_flag<>'qc' and ck_sn=? and g_sn=? and gl_kdrq=? and id<?"), {warehouseSn, goodsSn, date, id}},
      {QStringLiteral("gl_flag<>'qc' and ck_sn=? and g_sn=? and gl_kdrq<?"), {warehouseSn, goodsSn, date}},
      {QStringLiteral("ck_sn=? and g_sn=? and gl_kdrq<?"), {warehouseSn, goodsSn, date}},
      {QStringLiteral("ck_sn=? and g_sn=? and gl_kdrq<=?"), {warehouseSn, goodsSn, date}},
  };
  // Through the books' statements: a repair walk asks this for every row it reprices, and
  // inside its statement scope they stay prepared.
  for (const auto& step : steps) {
    // A step whose row has an empty average counts as no answer, and the next step is tried.
    const QString v = books::scalar(base + step.where + order, step.params);
    if (!v.isEmpty()) return roundMoney(toNumber(v));
  }
  return stockOrAverageCost(goodsSn, warehouseSn);
}

QString stockQty(const QString& warehouseSn, const QString& goodsSn) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?"), {warehouseSn, goodsSn});
  q.open();
  // Whether a row exists is asked of next() itself, so "0" for a missing row does not depend on
  // how an empty value reads.
  if (!q.next()) return QStringLiteral("0");
  return numberText(q.num(0));
}

double unitFactor(const QString& goodsSn, const QString& unitName) {
  const QString v = queryText(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn=? and dw_name=?"), {goodsSn, unitName});
  // Only an empty value becomes 1. A stored 0 is returned as 0, so a caller that divides by the
  // factor has to allow for it.
  return v.isEmpty() ? 1.0 : toNumber(v);
}

QString unitBarcode(const QString& goodsSn, const QString& unitName) {
  const QString goodsCode = QStringLiteral("select g_sptm from jxc_goods where g_sn=?");
  // With auxiliary units off unitName plays no part, and extra barcodes are not tried either.
  if (!isTrue(loginState().setting(QStringLiteral("cs_fzdw")))) return queryText(goodsCode, {goodsSn});
  QString v = queryText(QStringLiteral("select g_sptm from jxc_goodsdw where g_sn=? and dw_name=?"), {goodsSn, unitName});
  // A unit without a code of its own borrows the goods' code, and only then the oldest extra one
  // in jxc_goodstm.
  if (v.isEmpty()) v = queryText(goodsCode, {goodsSn});
  if (v.isEmpty())
    v = queryText(QStringLiteral("select g_sptm from jxc_goodstm where g_sn=? order by id limit 1"), {goodsSn});
  return v;
}

QString goodsOfBarcode(const QString& barcode, const QString& warehouse) {
  QString sql = QStringLiteral("select a.g_sn from (select g_sn from jxc_goods where g_sptm=?");
  QVariantList params{barcode};
  // Placeholders are filled by position, so params must grow in step with the SQL: one barcode, or
  // three with auxiliary units on, and the warehouse last.
  if (books::settingOn(QStringLiteral("cs_fzdw"))) {
    sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm where g_sptm=?");
    params << barcode << barcode;
  }
  sql += QStringLiteral(") a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=?");
  params << warehouse;
  if (!books::negativeStockAllowed()) sql += QStringLiteral(" and b.kc_sl>0");
  // Without a fixed order a barcode shared by several goods could answer differently from one scan
  // to the next.
  sql += QStringLiteral(" order by a.g_sn limit 1");
  return books::scalar(sql, params);
}

void refreshGoodsSecondUnit(const QString& goodsSn) {
  bool found = false;
  QString unit;
  double factor = 1.0;
  try {
    Query q(&dm().ADOConn);
    // Factors of 0 or below are no usable unit and are passed over; the lowest id among the rest
    // is the second unit.
    q.setSql(QStringLiteral("select g_zhxs,dw_name from jxc_goodsdw where g_zhxs>0 and g_sn=? order by id limit 1"), {goodsSn});
    q.open();
    if (q.next()) {
      found = true;
      factor = q.isNull(QStringLiteral("g_zhxs")) ? 1.0 : q.num(0);
      unit = q.str(1);
    }
  } catch (const SqlError&) {
    // A failed read is handled like a goods without auxiliary units. Errors of the updates below
    // are not caught here and reach the caller.
    found = false;
  }
  // Without a unit the second unit becomes the base unit with factor 1, so the two fields stay a
  // matching pair and never keep a deleted unit.
  if (found)
    dm().execSql(QStringLiteral("update jxc_goods set g_zhxs=?,dw_name2=? where g_sn=?"), {factor, unit, goodsSn});
  else
    dm().execSql(QStringLiteral("update jxc_goods set dw_name2=dw_name,g_zhxs=1 where g_sn=?"), {goodsSn});
}

// ---------------------------------------------------------------------------
namespace {
// Two tries: the lowest id that meets `preferred`, then the lowest id that meets `fallbackWhere`,
// or of the whole table when that is empty. The second also runs when the preferred row exists but
// its column is empty. Column, table and conditions are pasted into the SQL, so pass literals
// only.
QString firstOf(const QString& column, const QString& table, const QString& preferred, const QString& fallbackWhere) {
  QString v = queryText(QStringLiteral("select ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where ") +
                         preferred + QStringLiteral(" order by id limit 1"),
                     {});
  if (!v.isEmpty()) return v;
  return queryText(QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                    (fallbackWhere.isEmpty() ? QString() : QStringLiteral(" where ") + fallbackWhere) +
                    QStringLiteral(" order by id limit 1"),
                {});
}
}  // namespace

QString defaultUserSn() { return firstOf("u_sn", "jxc_user", "u_name='' or u_name is null", {}); }
QString defaultUserName() { return firstOf("u_name", "jxc_user", "u_name='' or u_name is null", {}); }
// ghs_forbid=0 stands in both conditions, so a forbidden supplier is not offered even when it is
// the marked default. Customers follow the same pattern.
QString defaultSupplierSn() { return firstOf("ghs_sn", "jxc_ghsxx", "ghs_default<>0 and ghs_forbid=0", "ghs_forbid=0"); }
QString defaultSupplierName() { return firstOf("ghs_name", "jxc_ghsxx", "ghs_default<>0 and ghs_forbid=0", "ghs_forbid=0"); }
QString defaultCustomerSn() { return firstOf("kh_sn", "jxc_khxx", "kh_default<>0 and kh_forbid=0", "kh_forbid=0"); }
QString defaultCustomerName() { return firstOf("kh_name", "jxc_khxx", "kh_default<>0 and kh_forbid=0", "kh_forbid=0"); }
QString defaultWarehouseSn() { return firstOf("ck_sn", "jxc_ckxx", "ck_default<>0", {}); }
namespace {
// `table`'s row of `code` by its name, the code beside a name another row also bears.
QString namedInMessage(const char* table, const char* codeColumn, const char* nameColumn, const QString& code) {
  const QString t = QString::fromLatin1(table), c = QString::fromLatin1(codeColumn), n = QString::fromLatin1(nameColumn);
  // The inner count finds other codes with the same name. If goods 101 and 102 are both called
  // "A", the count is 1 and 101 reads "A（101）"; with a name of its own it reads just "A".
  const books::Rows r = books::select(QStringLiteral("select a.") + n + QStringLiteral(",(select count(*) from ") + t +
                                          QStringLiteral(" b where b.") + n + QStringLiteral("=a.") + n +
                                          QStringLiteral(" and b.") + c + QStringLiteral("<>a.") + c +
                                          QStringLiteral(") from ") + t + QStringLiteral(" a where a.") + c +
                                          QStringLiteral("=? order by a.id limit 1"),
                                      {code});
  // A blank name would leave the message naming nothing, so the code stands in for it.
  if (r.empty() || r.str(0, 0).trimmed().isEmpty()) return code;
  if (r.integer(0, 1) == 0) return r.str(0, 0);
  return r.str(0, 0) + QStringLiteral("（") + code + QStringLiteral("）");
}
}  // namespace

QString goodsInMessage(const QString& goodsSn) { return namedInMessage("jxc_goods", "g_sn", "g_name", goodsSn); }
QString goodsWithCodeInMessage(const QString& goodsSn) {
  const QString name = books::scalar(QStringLiteral("select g_name from jxc_goods where g_sn=? order by id limit 1"), {goodsSn});
  if (name.trimmed().isEmpty()) return goodsSn;
  return name + QStringLiteral("（") + goodsSn + QStringLiteral("）");
}
QString warehouseInMessage(const QString& warehouseSn) {
  return namedInMessage("jxc_ckxx", "ck_sn", "ck_name", warehouseSn);
}

QString defaultWarehouseName() { return firstOf("ck_name", "jxc_ckxx", "ck_default<>0", {}); }
