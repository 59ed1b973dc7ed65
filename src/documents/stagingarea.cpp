/*
 * Goods picked for a document are held as one operator's rows in a scratch table, then copied as
 * lines into a draft or a saved pending document. pickRefusal and stageBatch decide what gets
 * staged, insertDefault writes it and editCell changes it; the copies then go through
 * moveStagedRows or moveStagedSelect, which insert the lines and empty the operator's rows. Those
 * two open no transaction of their own, so the caller must already hold one. The remaining
 * functions build the SQL of the goods list, match its search text and read the class tree.
 */
#include "documents/stagingarea.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "documents/draftlines.h"
#include "documents/lineeditor.h"
#include "documents/pendingdocs.h"

namespace documents {

using docs::DocumentKind;

namespace {

// rows() compares table_ with this name to tell whether the rows have a unit and base quantity of
// their own, so it has to match the constructor's default.
const QString kStaging = QStringLiteral("jxc_tempspxf2");
// The goods that balances a document's amounts is never picked.
const QString kBalancingGoods = QStringLiteral("00000000");

// Reads nine consecutive columns from `first` on, in the order of kStagedValues; a column moved in
// one must move in the other. rows() passes 6, after the id, the code, three names and the unit;
// editCell passes 2, after the code and the unit.
LineValues valuesOf(const books::Rows& r, int i, int first) {
  LineValues v;
  v.price = r.num(i, first);
  v.qty = r.num(i, first + 1);
  v.taxRate = r.num(i, first + 2);
  v.taxPrice = r.num(i, first + 3);
  v.discount = r.num(i, first + 4);
  v.amount = r.num(i, first + 5);
  v.taxAmount = r.num(i, first + 6);
  v.total = r.num(i, first + 7);
  v.baseQty = r.num(i, first + 8);
  return v;
}

// Needs the scratch table aliased as t. rows() swaps the last column by its text, so t.ts_zsl must
// keep this spelling.
const QString kStagedValues = QStringLiteral("t.ts_dj,t.ts_sl,t.ts_tax,t.ts_taxdj,t.ts_dzl,t.ts_je,t.ts_taxje,t.ts_zje,t.ts_zsl");

}  // namespace

QList<StagingArea::Row> StagingArea::rows() const {
  const bool ownUnits = table_ == kStaging;
  QString values = kStagedValues;
  // Swapping the column instead of dropping it keeps nine values, so valuesOf still fits. A row
  // with quantity 5 then reports 5 as its base quantity as well.
  if (!ownUnits) values.replace(QStringLiteral("t.ts_zsl"), QStringLiteral("t.ts_sl"));
  // The left join keeps a staged row whose goods record is gone: it still shows, with its names
  // blank, and can be removed.
  const books::Rows r = books::select(
      QStringLiteral("select t.id,t.g_sn,g.g_name,g.gg_name,g.color_name,") +
          (ownUnits ? QStringLiteral("t.dw_name,") : QStringLiteral("g.dw_name,")) + values + QStringLiteral(" from ") +
          table_ + QStringLiteral(" t left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id desc"),
      {operator_});
  QList<Row> rows;
  for (int i = 0; i < r.size(); ++i)
    rows.append({r.integer(i, 0), r.str(i, 1), r.str(i, 2), r.str(i, 3), r.str(i, 4), r.str(i, 5), valuesOf(r, i, 6)});
  return rows;
}

int StagingArea::rowCount() const {
  return books::select(QStringLiteral("select count(*) from ") + table_ + QStringLiteral(" where a_name=?"), {operator_}).integer(0, 0);
}

void StagingArea::clear() const { clearOperatorTempRows(); }

// The operator is part of the condition, so the id of another operator's row deletes nothing.
void StagingArea::remove(qlonglong rowId) const {
  books::exec(QStringLiteral("delete from ") + table_ + QStringLiteral(" where id=? and a_name=?"), {rowId, operator_});
}

// Adds two counts in one query: the operator's own staged rows, and the document's lines whoever
// entered them. One staged row and no line give 1, two lines and no staged row give 2; both mean
// duplicate.
bool StagingArea::isDuplicate(const DocumentKind& k, const QString& number, const QString& goodsCode) const {
  const books::Rows r = books::select(
      QStringLiteral("select (select count(*) from ") + table_ +
          QStringLiteral(" where a_name=? and g_sn=?)+(select count(*) from ") +
          k.lines() + QStringLiteral(" where gl_djh=? and g_sn=?)"),
      {operator_, goodsCode, number, goodsCode});
  return r.integer(0, 0) > 0;
}

// Writes one row and opens no transaction; stageDefault and stageAll wrap it in theirs. With tax
// rate 0 and discount 1 the row is consistent as written: the taxed price equals the price, the
// total equals the amount, and the base quantity equals the quantity because the goods' own unit
// is used.
void StagingArea::insertDefault(const QString& goodsCode, double qty) const {
  const books::Rows g = books::select(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {goodsCode});
  const Decimals d = currentDecimals();
  // The price is rounded before it is multiplied, so the amount agrees with the price the row
  // shows. At two price decimals 1.234 becomes 1.23, and 10 pieces give 12.30, not 12.34.
  const double price = roundTo(proposedUnitPrice(goodsCode, {}, true), d.price);
  const double amount = books::roundLineTotal(qty * price);
  books::exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,ts_je,ts_tax,ts_taxdj,"
                             "ts_taxje,ts_zsl,dw_name,g_sptm) values (?,?,?,?,1,?,?,0,?,0,?,?,?)"),
              {goodsCode, price, round8(qty), amount, operator_, amount, price, round8(qty),
               g.empty() ? QString() : g.str(0, 0), g.empty() ? QString() : g.str(0, 1)});
}

qlonglong StagingArea::stageDefault(const QString& goodsCode, double qty) const {
  books::StatementScope scope;
  Transaction tx(books::conn());
  insertDefault(goodsCode, qty);
  // Read inside the inserting transaction, before the commit: the operator's highest id is the row
  // just written.
  const qlonglong id =
      books::select(QStringLiteral("select max(id) from jxc_tempspxf2 where a_name=?"), {operator_}).integer(0, 0);
  tx.commit();
  return id;
}

// One transaction covers the batch, so a failure halfway leaves none of it staged. insertDefault
// writes one row per code, repeated codes included, so the list's length is the number of rows; an
// empty list gives 0.
int StagingArea::stageAll(const QStringList& goodsCodes, double qty) const {
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const QString& goods : goodsCodes) insertDefault(goods, qty);
  tx.commit();
  return static_cast<int>(goodsCodes.size());
}

// Reads the row, lets applyCell work out the values that depend on the edited cell, and writes all
// nine back. Reading and writing share a transaction, so the values written derive from the row as
// it was read.
bool StagingArea::editCell(qlonglong rowId, LineCell cell, const QString& typed) const {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const books::Rows r = books::select(
      QStringLiteral("select t.g_sn,t.dw_name,") + kStagedValues +
          QStringLiteral(",t.ts_cbj from jxc_tempspxf2 t where t.id=?"),
      {rowId});
  // Nothing has been written yet, so leaving without a commit loses nothing.
  if (r.empty()) return false;
  EditContext context;
  context.decimals = currentDecimals();
  // The unit factor matters only when the quantity changes and cs_fzdw is on; otherwise the
  // context keeps its default factor.
  if (cell == LineCell::Qty && books::settingOn(QStringLiteral("cs_fzdw")))
    context.unitFactor = unitFactor(r.str(0, 0), r.str(0, 1));
  const LineValues v = applyCell(valuesOf(r, 0, 2), cell, acceptedCellValue(cell, typed), context);
  books::exec(QStringLiteral("update jxc_tempspxf2 set ts_dj=?,ts_sl=?,ts_tax=?,ts_taxdj=?,ts_dzl=?,ts_je=?,ts_taxje=?,"
                             "ts_zje=?,ts_zsl=? where id=?"),
              {round8(v.price), round8(v.qty), round8(v.taxRate), round8(v.taxPrice), round8(v.discount),
               round8(v.amount), round8(v.taxAmount), round8(v.total), round8(v.baseQty), rowId});
  // The total cost follows the quantity.
  if (cell == LineCell::Qty)
    books::exec(QStringLiteral("update jxc_tempspxf2 set ts_zcb=? where id=?"),
                {roundTo(r.num(0, 11) * v.qty, context.decimals.amount), rowId});
  tx.commit();
  return true;
}

// Builds the column list, the select list and the bound values side by side, because kinds name
// their line columns differently and lack some. Parameters bind by position: each one must be
// appended in the same step as its "?", with the staging operator last for the where clause.
int moveStagedRows(const DocumentKind& k, const QString& number, const QString& op, const QString& owner,
                   StagedSource source) {
  const auto& l = k.line;
  // With stock-in documents kept separately (cs_sprk) a receipt's lines wait for one, and so
  // do an order's lines read from a workbook; picked order lines carry their quantity (the
  // order's check resets it).
  const bool picks = source == StagedSource::Picks;
  // A kind that moves stock waits whatever the source; one that doesn't waits only for workbook
  // rows. With cs_sprk off nothing waits.
  const bool waits = (k.stock != docs::StockEffect::None || !picks) && books::settingOn(QStringLiteral("cs_sprk"));
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=? and (g_sn is null or g_sn=?)"), {op, QString()});
  // Each line column with the staging expression it takes; a column the kind lacks is left out.
  QStringList columns{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("a_name"),
                      QStringLiteral("dw_name"), QStringLiteral("g_sptm")};
  QStringList values{QStringLiteral("?"), QStringLiteral("g_sn"), QStringLiteral("?"), QStringLiteral("dw_name"),
                     QStringLiteral("g_sptm")};
  // These two fill the first and third values, the document's number and the lines' owner. The
  // owner may differ from `op`, whose rows are being read.
  QVariantList params{number, owner};
  // Takes the kind's column, then the expression for picks, then the one for a workbook. The
  // expressions go into the SQL as text, so they must be column names or constants, never typed
  // input.
  const auto take = [&](const char* column, const char* picked, const char* fromWorkbook) {
    if (*column == '\0') return;
    columns << DocumentKind::col(column);
    values << QString::fromLatin1(picks ? picked : fromWorkbook);
  };
  // Bound as a parameter, so it must stay ahead of the received column's parameter, as it does in
  // the column list.
  if (*l.scanMark) {
    columns << DocumentKind::col(l.scanMark);
    values << QStringLiteral("?");
    params << QString();
  }
  take(l.price, "ts_dj", "ts_dj");
  take(l.qty, "ts_sl", "ts_sl");
  take(l.total, "ts_zje", "ts_zje");
  // Workbook rows are untaxed, so their total serves as the amount too; likewise the price serves
  // as the taxed price and the quantity as the base quantity.
  take(l.amount, "ts_je", "ts_zje");
  take(l.taxRate, "ts_tax", "0");
  take(l.taxPrice, "ts_taxdj", "ts_dj");
  take(l.taxAmount, "ts_taxje", "0");
  // Multiplying by 0 or 1 keeps one statement for both cases: a staged quantity of 5 is filed as 0
  // received when the lines wait, and as 5 when they don't.
  if (*l.received) {
    columns << DocumentKind::col(l.received);
    values << QStringLiteral("ts_sl*?");
    params << (waits ? 0 : 1);
  }
  take(l.baseQty, "ts_zsl", "ts_sl");
  // In workbook rows ts_dzl holds the row's status, not a discount, so the line gets the constant
  // 1 and the where clause below filters on the status.
  take(l.discount, "ts_dzl", "1");
  take(l.remark, "ts_note", "t_ph");
  take(l.closed, "0", "0");
  take(l.lotNumber, "coalesce(gl_djh2,'')", "''");
  take(l.lotKey, "coalesce(idck,0)", "0");
  // The where clause follows the select list, so its operator is bound after every value above.
  params << op;
  // Ordering by id gives the lines the order in which they were staged.
  const QString sql = QStringLiteral("insert into ") + k.lines() + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(") select ") + values.join(QLatin1Char(',')) +
                      QStringLiteral(" from jxc_tempspxf2 where a_name=?") +
                      (picks ? QString() : QStringLiteral(" and ts_dzl in (0,1)")) + QStringLiteral(" order by id");
  const int copied = books::exec(sql, params);
  // Unlike the insert, this has no status condition: workbook rows that were not copied are
  // removed too.
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {op});
  return copied;
}

// `store` supplies the number and the transaction. The lines stay under the operator's own name,
// so reader and owner are the same here.
int StagingArea::copyInto(DraftLines& draft) const {
  int copied = 0;
  draft.store([&](const QString& number) {
    copied = moveStagedRows(draft.kind(), number, operator_, operator_, StagedSource::Picks);
  });
  return copied;
}

PendingCopy StagingArea::copyIntoPending(const DocumentKind& k, const QString& number) const {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Asked inside the transaction and before any write, so a refusal leaves the staged rows as they
  // were.
  if (auto refused = pendingRefusal(k, number)) return {.refusal = *refused};
  const int copied =
      moveStagedRows(k, number, operator_, pendingLinesOwner(k, number, operator_), StagedSource::Picks);
  // Has to follow the insert, since the totals must include the new lines, and precede the commit,
  // so that header and lines change together.
  rewritePendingTotals(k, number);
  tx.commit();
  return {.copied = copied};
}

namespace {

// Inside the caller's transaction: rows without goods are dropped, the rest copied by
// `insertSelect`, and the operator's staging rows emptied.
int moveStagedSelect(const QString& insertSelect, const QString& number, const QString& op) {
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where (g_sn='' or g_sn is null) and a_name=?"), {op});
  const int copied = books::exec(insertSelect, {number, op});
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {op});
  return copied;
}

}  // namespace

// The operator comes from the draft, so the rows copied are those of whoever is entering the
// document.
int copyStagedSelect(DraftLines& draft, const QString& insertSelect) {
  int copied = 0;
  draft.store([&](const QString& number) { copied = moveStagedSelect(insertSelect, number, draft.operatorName()); });
  return copied;
}

PendingCopy copyStagedSelectPending(const DocumentKind& k, const QString& number, const QString& op,
                                    const QString& insertSelect, const std::function<void()>& also) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (auto refused = pendingRefusal(k, number)) return {.refusal = *refused};
  // The statement files the lines under the staging operator: those it adds go under the
  // document's own.
  const qlonglong before =
      books::select(QStringLiteral("select coalesce(max(id),0) from ") + k.lines(), {}).integer(0, 0);
  const int copied = moveStagedSelect(insertSelect, number, op);
  const QString owner = pendingLinesOwner(k, number, op);
  if (owner != op)
    books::exec(QStringLiteral("update ") + k.lines() + QStringLiteral(" set a_name=? where gl_djh=? and id>? and a_name=?"),
                {owner, number, before, op});
  // Totals come after the change of owner, and `also` after the totals, so it sees the header
  // already updated. Both are undone with the copy if `also` throws.
  rewritePendingTotals(k, number);
  if (also) also();
  tx.commit();
  return {.copied = copied};
}

// The size is tested first, so 301 goods with quantity 0 get the size message. 300 goods pass with
// a quantity above 0, and a single manual pick passes even with 0.
std::optional<QString> pickRefusal(int selected, double defaultQty, bool autoPick) {
  if (selected > kMostPicked) return QStringLiteral("批量添加不能超过300行！");
  if ((autoPick || selected >= 2) && defaultQty <= 0) return QStringLiteral("默认添加数量必须大于0！");
  return std::nullopt;
}

int stageBatch(const StagingArea& area, const DocumentKind& k, const QString& number, const QStringList& goodsCodes,
               double defaultQty, const std::function<bool(const QString&)>& ask) {
  // The question comes before anything is written: the first duplicate asks once and the
  // answer holds for every duplicate of the pick; the staging is then one transaction.
  QStringList staged;
  QStringList duplicates;
  // Each code is tested against what was stored before the batch, as nothing is staged until the
  // loop is over.
  for (const QString& goods : goodsCodes) (area.isDuplicate(k, number, goods) ? duplicates : staged) << goods;
  // A yes restores the whole list in its original order; a no stages only the new goods. With A,
  // B, C picked and B a duplicate, yes gives A, B, C and no gives A, C. Without duplicates `ask`
  // is not called.
  if (!duplicates.isEmpty() && ask(kDuplicateQuestion)) staged = goodsCodes;
  return area.stageAll(staged, defaultQty);
}

// Appends each condition together with its parameter, since they bind by position: the join's
// warehouse, the balancing goods, the supplier, the supplier's warehouse, the class.
Statement goodsListStatement(const DocumentKind& k, const GoodsListQuery& q) {
  const bool joined = q.warehouseOnly;  // the warehouse's stock row is joined as b
  QString sql = QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,") +
                (joined ? QStringLiteral("b.kc_sl") : QStringLiteral("a.g_kc")) +
                QStringLiteral(" as kc_sl,a.g_jm,a.g_sptm from jxc_goods a");
  QVariantList params;
  if (joined) {
    // The warehouse is tested in the join condition, not in the where clause, so a left join keeps
    // goods without a stock row there, with an empty kc_sl. The supplier limit turns it back into
    // an inner join.
    sql += (q.bindWarehouses && !q.supplierOnly ? QStringLiteral(" left join") : QStringLiteral(" join")) +
           QStringLiteral(" jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?");
    params << q.warehouse;
  }
  sql += QStringLiteral(" where a.g_jy=0 and a.g_sn<>?");
  params << kBalancingGoods;
  if (q.supplierOnly) {
    // A subquery, not a join, so goods bought on several documents are listed once. Only headers
    // with status 1 count, and with the warehouse limit only those of that warehouse.
    sql += QStringLiteral(" and a.g_sn in (select s.g_sn from %1 s join %2 h on h.gl_djh=s.gl_djh where h.%3=1 and h.%4=?")
               .arg(k.lines(), k.header(), k.status(), k.partnerCol());
    params << q.supplier;
    if (q.warehouseOnly) {
      sql += QStringLiteral(" and h.ck_sn=?");
      params << q.warehouse;
    }
    sql += QLatin1Char(')');
  }
  if (!q.goodsClass.isEmpty()) {
    sql += QStringLiteral(" and a.gc_sn=?");
    params << q.goodsClass;
  }
  // Sorts by the alias kc_sl, which fits whether the stock came from b.kc_sl or a.g_kc.
  sql += goodsListOrder(q.sortColumn, q.descending, QStringLiteral("kc_sl"), QStringLiteral("a.g_cgpl desc,a.g_sn"));
  return {sql, params};
}

QString goodsListOrder(const QString& sortColumn, bool descending, const QString& stockColumn,
                       const QString& standardOrder, const QString& priceColumn) {
  // Sorting is a new query; only the listed columns may name the order.
  static const QStringList sortable{QStringLiteral("g_sn"),     QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                    QStringLiteral("gg_name"),  QStringLiteral("color_name"), QStringLiteral("g_jj"),
                                    QStringLiteral("kc_sl")};
  // The name is joined into the SQL as text, so one outside the list never reaches it; the
  // standard order is used and `descending` is ignored.
  if (!sortable.contains(sortColumn)) return QStringLiteral(" order by ") + standardOrder;
  const QString column = sortColumn == QLatin1String("kc_sl")  ? stockColumn
                         : sortColumn == QLatin1String("g_jj") ? priceColumn
                                                               : QStringLiteral("a.") + sortColumn;
  // The code breaks ties, so equal values keep a fixed order between queries. "g_name" descending
  // gives " order by a.g_name desc,a.g_sn".
  return QStringLiteral(" order by ") + column + (descending ? QStringLiteral(" desc") : QString()) +
         QStringLiteral(",a.g_sn");
}

// Only the ends of the text are trimmed; spaces inside must match. Blank text matches even when
// `fields` is empty.
bool matchesSearch(const QStringList& fields, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return true;
  for (const QString& f : fields)
    if (f.contains(t, Qt::CaseInsensitive)) return true;
  return false;
}

QList<GoodsClassNode> goodsClassNodes() {
  // Rows with gc_pid 0 are left out, so a class directly under one has a parent key that no node
  // in the list carries.
  const books::Rows r =
      books::select(QStringLiteral("select gc_key,gc_pid,gc_sn,gc_name from jxc_goodsclass where gc_pid<>0 order by gc_key"));
  QList<GoodsClassNode> nodes;
  for (int i = 0; i < r.size(); ++i) nodes.append({r.integer(i, 0), r.integer(i, 1), r.str(i, 2), r.str(i, 3)});
  return nodes;
}

}  // namespace documents
