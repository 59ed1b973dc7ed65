/*
 * Builds the goods list's SQL, reads the stock total and price tags, and applies batch changes to
 * jxc_goods, all through the shared dm() connection. listStatement only returns text with its
 * bound values, while the other database functions run their statements themselves. Bound values
 * match the question marks by position, so each piece of SQL and its values must be added in the
 * same order. Changes to a selection of goods go through catalogueInChunks, which splits the ids
 * but commits once; setPriceLevel and setShortCode open their own transaction.
 */
#include "masterdata/goodscatalogue.h"

#include <QHash>
#include <functional>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "masterdata/goods.h"

namespace masterdata::catalogue {
namespace {

// A class code followed by anything: the class and every class below it.
QString catalogueClassAndBelow(const QString& code) { return likeContaining(code).mid(1); }

// The stock in the second unit; a goods without a factor has none (a server refuses a
// division by zero where SQLite gives NULL).
const QString kCatalogueSecondUnitStock = QStringLiteral("case when coalesce(a.g_zhxs,0)=0 then null else a.g_kc/a.g_zhxs end");

// "a.col like ? escape '\' or …" over the columns, each bound to the same pattern; the case
// of letters is ignored.
QString catalogueAnyContains(const QStringList& columns, const QString& text, QVariantList* params) {
  // The pattern is lower-cased once here and appended once per column. Callers must add the
  // returned text to their SQL before adding anything else that binds values, and the statement
  // must alias jxc_goods as `a`.
  const QString pattern = likeContaining(text.toLower());
  QStringList terms;
  for (const QString& c : columns) {
    terms << dm().ADOConn.likeIgnoringCase(QStringLiteral("a.") + c);
    *params << pattern;
  }
  return QStringLiteral("(") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// Placeholders for a list of bound values.
QString cataloguePlaceholders(qsizetype n) {
  // For n = 3 this gives "?,?,?". Zero would leave an empty `in ()`, but the chunk loops stop
  // before producing an empty chunk.
  QStringList marks;
  marks.fill(QStringLiteral("?"), n);
  return marks.join(QLatin1Char(','));
}
QVariantList catalogueIdValues(const QList<qint64>& ids) {
  QVariantList v;
  for (qint64 id : ids) v << id;
  return v;
}

// Runs `write` for the ids in chunks small enough for either engine's bound-value limit,
// in one transaction.
template <class Write>
void catalogueInChunks(const QList<qint64>& ids, Write&& write, const std::function<void()>& onStart = {}) {
  // With 1200 ids the writes get 500, 500 and 200. The commit comes after the last chunk, so a
  // failure in the third undoes the first two as well.
  constexpr qsizetype kChunk = 500;
  retryTransient(dm().ADOConn, [&] {
    Transaction tx(dm().ADOConn);
    // Runs at the start of each attempt, so a caller can reset what it accumulated in an attempt
    // that was rolled back.
    if (onStart) onStart();
    for (qsizetype i = 0; i < ids.size(); i += kChunk) write(ids.mid(i, kChunk));
    tx.commit();
  });
}

QString catalogueCountText(const char* lead, int n, const char* tail) {
  return QString::fromUtf8(lead) + QString::number(n) + QString::fromUtf8(tail);
}

// The company name is the first placeholder, so it must lead the parameters of every statement
// built on this start. The cast gives the bound value a definite column type. Conditions can be
// appended directly with " and …" because the text ends inside its where clause.
const QString kCatalogueTagStart = QStringLiteral(
    "select a.*,b.gc_name,cast(? as varchar(64)) as company from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn");

platform::report::ReportDataset catalogueTagRows(const QString& sql, const QVariantList& params) {
  Query q(&dm().ADOConn);
  q.setSql(sql, params);
  return platform::report::ReportDataset::fromQuery(q);
}

}  // namespace

const QStringList& sortableFields() {
  // This list is both the allowed sort fields and the source of the select columns in
  // listStatement. A new entry must be a column of jxc_goods, or be handled like gc_name and fzkc,
  // which are left out of the `a.` columns and given their own sort key.
  static const QStringList fields = {
      "g_sn",   "g_name", "gc_name", "g_jy",  "g_iszp", "dw_name", "g_lx",    "gg_name", "color_name", "hj_name",
      "g_zdkc", "g_kc",   "dw_name2", "fzkc", "g_zhxs", "g_jj",    "g_sj",    "g_lsj",   "g_sj1",      "g_sj2",
      "g_sj3",  "g_sj4",  "g_sj5",  "g_gdcbj", "g_tc",  "g_rgf",   "g_sptm",  "g_jm",    "g_sccs",     "g_bz"};
  return fields;
}

const QStringList& filterFields() {
  static const QStringList fields = {"g_jm", "g_name", "g_sn", "gg_name", "g_sptm", "color_name"};
  return fields;
}

Statement listStatement(const ListRequest& r) {
  Statement s;
  // The listed columns only, not every column of the goods: a re-read sorted by a column sorts
  // whole rows, and half as wide a row sorts in far less time.
  static const QString columns = [] {
    QStringList c{QStringLiteral("a.id"), QStringLiteral("a.gc_sn")};
    for (const QString& f : sortableFields())
      if (f != QStringLiteral("gc_name") && f != QStringLiteral("fzkc")) c << QStringLiteral("a.") + f;
    return c.join(QLatin1Char(','));
  }();
  // The rounding depends on the current login's quantity decimals, so this column is built on
  // every call and stays out of the static column text.
  s.sql = QStringLiteral("select ") + columns + QStringLiteral(",b.gc_name,") +
          books::sqlRound(kCatalogueSecondUnitStock, loginState().qtyDecimals) +
          QStringLiteral(" as fzkc from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn");
  // The goods coded 00000000 is hidden by the same switch, so showDisabled brings it into the list
  // along with the disabled goods.
  if (!r.showDisabled) s.sql += QStringLiteral(" and a.g_jy=0 and a.g_sn<>'00000000'");
  // With byClass set, the search text is ignored even when it is filled.
  if (r.byClass) {
    if (!r.classCode.isEmpty()) {
      s.sql += QStringLiteral(" and a.gc_sn like ? escape '\\'");
      // Code 0102 becomes the pattern 0102%, which takes 0102 and 010203 but not 990102.
      s.params << catalogueClassAndBelow(r.classCode);
    }
  } else if (!r.search.isEmpty()) {
    s.sql += QStringLiteral(" and ") + catalogueAnyContains(filterFields(), r.search, &s.params);
  }
  // The order is built from a listed column, never from text that came from outside.
  QString order = QStringLiteral("a.g_sn");
  // An empty or unlisted field leaves the ascending code order, and `descending` then has no
  // effect.
  if (sortableFields().contains(r.sortField)) {
    QString key = QStringLiteral("a.") + r.sortField;
    // Sorting uses the unrounded quotient, so 1.001 and 1.004 keep their true order even when both
    // are shown as 1.00.
    if (r.sortField == QStringLiteral("fzkc"))
      key = kCatalogueSecondUnitStock;
    else if (r.sortField == QStringLiteral("gc_name"))
      key = QStringLiteral("b.gc_name");
    // Empty values sort below every other on both engines (SQLite's own order; a server
    // would put them last).
    order = key + (r.descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first"));
    // Equal values keep the code order.
    if (r.sortField != QStringLiteral("g_sn")) order += QStringLiteral(",a.g_sn");
  }
  s.sql += QStringLiteral(" order by ") + order;
  return s;
}

// Search and class narrow the total together when both are given, unlike listStatement, which
// applies one or the other. Disabled goods are never counted, even if the list shows them.
double stockTotal(const QString& search, const QString& classCode) {
  QString sql = QStringLiteral("select sum(a.g_kc) from jxc_goods a where a.g_jy=0");
  QVariantList params;
  if (!search.isEmpty()) sql += QStringLiteral(" and ") + catalogueAnyContains(filterFields(), search, &params);
  if (!classCode.isEmpty()) {
    sql += QStringLiteral(" and a.gc_sn like ? escape '\\'");
    params << catalogueClassAndBelow(classCode);
  }
  // With no matching goods the sum is null, which converts to 0.
  return dm().queryScalar(sql, params).toDouble();
}

int toggleDisabled(const QList<qint64>& ids) {
  // Reset for each attempt: if 600 ids failed after the first 500 were counted, a retry without
  // the reset would report 1100.
  int changed = 0;
  catalogueInChunks(ids, [&](const QList<qint64>& chunk) {
    QVariantList params = catalogueIdValues(chunk);
    // The built-in goods' code goes in front because `g_sn<>?` precedes the id placeholders.
    params.prepend(goods::kBuiltInGoods);
    const QString where = QStringLiteral(" where g_sn<>? and id in (") + cataloguePlaceholders(chunk.size()) + QStringLiteral(")");
    changed += dm().queryScalar(QStringLiteral("select count(*) from jxc_goods") + where, params).toInt();
    // Each row flips on its own, so a mixed selection swaps states: 1 becomes 0, and any other
    // value, null included, becomes 1.
    dm().execSql(QStringLiteral("update jxc_goods set g_jy=case when g_jy=1 then 0 else 1 end") + where, params);
  }, [&] { changed = 0; });
  return changed;
}

QString setFixedCost(const QList<qint64>& ids, bool on) {
  catalogueInChunks(ids, [&](const QList<qint64>& chunk) {
    QVariantList params = catalogueIdValues(chunk);
    params.prepend(on ? 1 : 0);
    dm().execSql(QStringLiteral("update jxc_goods set g_gdcbj=? where id in (") + cataloguePlaceholders(chunk.size()) + QStringLiteral(")"),
                 params);
  });
  // The message counts the ids passed in, not the rows the update found; setMinimumStock does the
  // same.
  return catalogueCountText(on ? "成功设置：" : "成功取消：", int(ids.size()), "  个商品预设进价作为销售成本价。");
}

bool changeClass(const QList<qint64>& ids, const QString& classCode) {
  if (classCode.isEmpty()) return false;
  // The root has gc_pid 0 and is excluded here, so the root and an unknown code both return false
  // before anything is written.
  const QString classId = dm().queryScalar(QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn=? and gc_pid<>0"), {classCode});
  if (classId.isEmpty()) return false;
  catalogueInChunks(ids, [&](const QList<qint64>& chunk) {
    QVariantList params = catalogueIdValues(chunk);
    params.prepend(classId.toLongLong());
    // Prepended last so that it ends up first: the values run code, class id, row ids, as the
    // update's placeholders do.
    params.prepend(classCode);
    dm().execSql(
        QStringLiteral("update jxc_goods set gc_sn=?,gc_cid=? where id in (") + cataloguePlaceholders(chunk.size()) + QStringLiteral(")"),
        params);
  });
  return true;
}

QString setMinimumStock(const QList<qint64>& ids, double minimum) {
  // g_zdkc is a whole number: a server would round a fraction and SQLite keep it, so both
  // store it rounded.
  const qint64 whole = qint64(roundTo(minimum, 0));
  catalogueInChunks(ids, [&](const QList<qint64>& chunk) {
    QVariantList params = catalogueIdValues(chunk);
    params.prepend(whole);
    dm().execSql(QStringLiteral("update jxc_goods set g_zdkc=? where id in (") + cataloguePlaceholders(chunk.size()) + QStringLiteral(")"),
                 params);
  });
  return catalogueCountText("成功修改：", int(ids.size()), "  个商品信息。");
}

namespace {
// Positions in these two lists must match priceTargetCaptions and priceBaseCaptions, since
// setPriceLevel receives only indexes. Target 5, for example, is g_lsj and its caption is 零售价.
const QStringList kCataloguePriceTargets = {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_sj"};
const QStringList kCataloguePriceBases = {"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_jj", "g_scjj", "g_pjjj"};
}  // namespace

const QStringList& priceTargetCaptions() {
  static const QStringList captions = {"一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价", "零售价", "预设售价"};
  return captions;
}
const QStringList& priceBaseCaptions() {
  static const QStringList captions = {"预设售价",   "一级批发价", "二级批发价", "三级批发价", "四级批发价",
                                       "五级批发价", "零售价",     "预设进价",   "上次进价",   "成本均价"};
  return captions;
}

int setPriceLevel(int targetIndex, int baseIndex, double ratio, const std::optional<QString>& classCode) {
  // An index outside the lists, such as -1, changes nothing and returns 0.
  if (targetIndex < 0 || targetIndex >= kCataloguePriceTargets.size() || baseIndex < 0 || baseIndex >= kCataloguePriceBases.size()) return 0;
  // Column names cannot be bound, so they come from the fixed lists. A base of 80 with ratio 0.85
  // stores 68; a null base counts as 0, so the target becomes 0.
  QString sql = QStringLiteral("update jxc_goods set ") + kCataloguePriceTargets[targetIndex] + QStringLiteral("=") +
                books::sqlRound(QStringLiteral("coalesce(") + kCataloguePriceBases[baseIndex] + QStringLiteral(",0)*?"),
                                8);
  QVariantList params{ratio};
  QString where;
  // Without a class code the update covers every goods, disabled ones included.
  if (classCode) {
    where = QStringLiteral(" where gc_sn=?");
    params << *classCode;
  }
  return retryTransient(dm().ADOConn, [&] {
    Transaction tx(dm().ADOConn);
    // The count has no ratio placeholder, so mid(1) drops the ratio and leaves just the class
    // code, if there is one.
    const int n = dm().queryScalar(QStringLiteral("select count(*) from jxc_goods") + where, params.mid(1)).toInt();
    dm().execSql(sql + where, params);
    tx.commit();
    return n;
  });
}

void setShortCode(qint64 id, const QString& shortCode) {
  // The cut comes last, so the stored code never exceeds kShortCodeLength whatever the cleaning
  // does to its length.
  const QString stored = sanitizeName(shortCode.trimmed().toUpper()).left(kShortCodeLength);
  retryTransient(dm().ADOConn, [&] {
    Transaction tx(dm().ADOConn);
    dm().execSql(QStringLiteral("update jxc_goods set g_jm=? where id=?"), {stored, id});
    tx.commit();
  });
}

platform::report::ReportDataset priceTagsOf(const QList<qint64>& ids) {
  platform::report::ReportDataset out;
  // Read in chunks, then put in the order given.
  QHash<qint64, QStringList> byId;
  constexpr qsizetype kChunk = 500;
  for (qsizetype i = 0; i < ids.size(); i += kChunk) {
    const QList<qint64> chunk = ids.mid(i, kChunk);
    QVariantList params = catalogueIdValues(chunk);
    params.prepend(loginState().companyShortName);
    const platform::report::ReportDataset part =
        catalogueTagRows(kCatalogueTagStart + QStringLiteral(" and a.id in (") + cataloguePlaceholders(chunk.size()) + QStringLiteral(")"), params);
    out.columns = part.columns;
    const int idColumn = part.columnIndex(QStringLiteral("id"));
    for (const QStringList& row : part.rows) byId.insert(row.value(idColumn).toLongLong(), row);
  }
  // With no ids nothing was read, so a query that matches no rows supplies the column names and
  // the template still gets its fields.
  if (out.columns.isEmpty()) out.columns = catalogueTagRows(kCatalogueTagStart + QStringLiteral(" and 1=0"), {QString()}).columns;
  // Walking the given ids restores their order. An id with no row is skipped, and an id given
  // twice yields two tags.
  for (qint64 id : ids)
    if (byId.contains(id)) out.addRow(byId.value(id));
  return out;
}

platform::report::ReportDataset priceTagsOfAll(const QString& search, const QString& classCode, bool showDisabled) {
  QString sql = kCatalogueTagStart + QStringLiteral(" and a.g_sn<>'00000000'");
  QVariantList params{loginState().companyShortName};
  if (!search.isEmpty()) {
    // A search takes precedence and the class code is then ignored. The columns are fewer than
    // filterFields(): barcode and colour are not searched.
    sql += QStringLiteral(" and ") + catalogueAnyContains({"g_name", "g_sn", "g_jm", "gg_name"}, search, &params);
  } else if (!classCode.isEmpty()) {
    sql += QStringLiteral(" and a.gc_sn=?");
    params << classCode;
  }
  if (!showDisabled) sql += QStringLiteral(" and a.g_jy=0");
  return catalogueTagRows(sql + QStringLiteral(" order by a.g_sn"), params);
}

}  // namespace masterdata::catalogue
