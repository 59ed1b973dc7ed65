/*
 * Builds the SQL that lists bills and their candidate goods, edits the bill rows in jxc_plxx, and
 * expands a bill into the material lines of a document. The list functions run nothing: they
 * return SQL text with its bound values, and the order of the values must follow the order of the
 * placeholders. The write functions open their own transaction and answer a refusal text, an id or
 * a count, or nothing for the deletes. expandBill reads the bill line by line, prices each line by
 * the chosen rule and inserts it into the target table, while previewBill and billUnitCost work
 * out figures without writing.
 */
#include "processing/bom.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "documents/listfilters.h"
#include "platform/clock.h"

namespace processing {

using books::exec;

namespace {

// Makes the backslash the escape character of the LIKE it follows, so an escaped % or _ in a typed
// key is matched as itself. In the texts that use it, "?%1" is a placeholder followed by the
// QString argument, not a wildcard.
const QString kEscape = QStringLiteral(" escape '\\'");

// The columns the list's and the editor's bill show, joined by inner joins: a line whose
// goods or warehouse row is gone is not shown.
const QString kBillLines = QStringLiteral(
    "select a.*,b.g_name,b.g_lx,b.dw_name,b.gg_name,b.color_name,c.ck_name,b.hj_name,b.g_sccs "
    "from jxc_plxx a,jxc_goods b,jxc_ckxx c where a.pl_gsn=b.g_sn and a.ck_sn=c.ck_sn and a.g_sn=?");

// Active raw and semi-finished goods, not the product (bound twice) and not yet in its bill;
// `a` names the goods table ("" or "a.").
QString candidateFilter(const QString& a) {
  // The g_sn inside the subquery has no prefix because it belongs to jxc_plxx; giving it "a."
  // would compare the outer goods instead. The brackets around the two types keep the or from
  // undoing the conditions before it.
  return QStringLiteral("%1g_sn<>'00000000' and %1g_jy=0 and (%1g_lx='原材料' or %1g_lx='半成品') and %1g_sn<>? and "
                        "%1g_sn not in (select pl_gsn from jxc_plxx where g_sn=?)")
      .arg(a);
}

// Letter case is ignored on both engines (a server's LIKE would compare it).
QString searchKey(const QString& key) { return likeContaining(sanitizeInput(key.trimmed()).toLower()); }

QString cleanText(const QString& text) { return sanitizeInput(text.trimmed()); }

// A stored quantity as the log shows it: no trailing zeros.
QString quantityText(double value) {
  // Eight fixed decimals guarantee a decimal point, and the point stops the loop that chops zeros.
  // 100 becomes "100.00000000", then "100.", then "100"; without the point the loop would go on to
  // "1". 2.5 ends as "2.5".
  QString t = QString::number(round8(value), 'f', 8);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  // A tiny negative value such as -0.000000001 can come out of the formatting as "-0.00000000",
  // which the chopping leaves as "-0".
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString warehouseName(const QString& warehouse) {
  return books::scalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouse});
}

// Keeps a material at one row per bill when a line is added through lineRefusal; pasteBill makes
// the same test within its own query.
bool inBill(const QString& product, const QString& material) {
  return books::exists(QStringLiteral("select id from jxc_plxx where g_sn=? and pl_gsn=?"), {product, material});
}

// Expects the caller to have opened the transaction and tested lineRefusal. The new id is read
// back as the highest id of the product and material pair, which needs no engine-specific call and
// holds because ids grow and the row was just inserted.
qlonglong insertLine(const BillLine& l, const QString& flag) {
  exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_wh,pl_note,pl_flag) values (?,?,?,?,?,?,?)"),
       {l.product, l.material, l.warehouse, round8(l.quantity), cleanText(l.position), cleanText(l.note), flag});
  return books::scalar(QStringLiteral("select max(id) from jxc_plxx where g_sn=? and pl_gsn=?"), {l.product, l.material})
      .toLongLong();
}

QString storedWarehouse(qlonglong lineId) {
  return books::scalar(QStringLiteral("select ck_sn from jxc_plxx where id=?"), {lineId});
}

// An empty choice keeps the stored warehouse: the dialog could not select it.
QString chosenWarehouse(qlonglong lineId, const QString& warehouse) {
  return warehouse.isEmpty() ? storedWarehouse(lineId) : warehouse;
}

// Overwrites all four columns, so an empty note or position clears the stored one, whereas an
// empty warehouse keeps it. The quantity test and the transaction are the caller's part.
void writeChange(qlonglong lineId, const LineChange& c) {
  exec(QStringLiteral("update jxc_plxx set pl_sl=?,ck_sn=?,pl_note=?,pl_wh=? where id=?"),
       {round8(c.quantity), chosenWarehouse(lineId, c.warehouse), cleanText(c.note), cleanText(c.position), lineId});
}

// One wording shared by the add and the three modify functions.
const QString kQuantityRefusal = QStringLiteral("配料数量必须大于0，重新输入！");

}  // namespace

// ---- Lists ----

Statement productList(ProductKind kind, const QString& key) {
  QString sql = QStringLiteral(
                    "select * from jxc_goods where g_sn<>'00000000' and g_jy=0 and (lower(g_sn) like ?%1 or lower(g_jm) like ?%1 "
                    "or lower(g_name) like ?%1)")
                    .arg(kEscape);
  // The brackets in the two-type case matter: and binds tighter than or, so without them the
  // semi-finished goods would come in whether disabled or not and whatever the key.
  switch (kind) {
    case ProductKind::FinishedAndSemi: sql += QStringLiteral(" and (g_lx='成品' or g_lx='半成品')"); break;
    case ProductKind::Finished: sql += QStringLiteral(" and g_lx='成品'"); break;
    case ProductKind::SemiFinished: sql += QStringLiteral(" and g_lx='半成品'"); break;
  }
  const QString k = searchKey(key);
  // The placeholders are positional, so the one key is bound three times, once for each column
  // searched.
  return {sql + QStringLiteral(" order by g_sn"), {k, k, k}};
}

// The stock is joined outside the inner joins of kBillLines, so a line whose material has no stock
// row in its warehouse stays in the list. The one bound value belongs to the placeholder at the
// end of kBillLines.
Statement billList(const QString& product) {
  return {QStringLiteral("select m.*,n.kc_sl from (") + kBillLines +
              QStringLiteral(") m left outer join jxc_kcsp n on m.ck_sn=n.ck_sn and m.pl_gsn=n.g_sn order by m.id"),
          {product}};
}

Statement editorBill(const QString& product) {
  // Appending conditions works because kBillLines ends inside its where clause; a group by or
  // order by added to that constant would break this statement.
  return {kBillLines + QStringLiteral(" and b.g_sn<>'00000000' and b.g_jy=0 order by a.id"), {product}};
}

Statement candidates(const QString& product, const QString& key) {
  QString sql = QStringLiteral("select * from jxc_goods where ") + candidateFilter({});
  QVariantList params{product, product};
  // A blank key adds no search condition, so the whole candidate list comes back. With a key, its
  // four values must follow the two product codes, as the placeholders do in the text.
  if (!key.trimmed().isEmpty()) {
    sql += QStringLiteral(" and (lower(g_name) like ?%1 or lower(g_jm) like ?%1 or lower(g_sn) like ?%1 or lower(gg_name) like ?%1)").arg(kEscape);
    const QString k = searchKey(key);
    params << k << k << k << k;
  }
  return {sql + QStringLiteral(" order by g_sn"), params};
}

// The class code is bound first because its placeholder stands before candidateFilter, which then
// takes the product twice.
Statement candidatesOfClass(const QString& product, const QString& classCode) {
  return {QStringLiteral("select a.* from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and b.gc_sn=? and ") +
              candidateFilter(QStringLiteral("a.")) +
              QStringLiteral(" order by a.g_sn desc"),
          {classCode, product, product}};
}

Statement productChooser(const QString& key) {
  const QString k = searchKey(key);
  return {QStringLiteral("select g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_bz,g_lx from jxc_goods where "
                         "g_sn<>'00000000' and g_jy=0 and (g_lx='成品' or g_lx='半成品') and (lower(g_name) like ?%1 or "
                         "lower(g_jm) like ?%1 or lower(g_sn) like ?%1) order by g_sn")
              .arg(kEscape),
          {k, k, k}};
}

// jxc_goods is joined twice, as p for the product and as b for the material, and p.g_name is
// renamed gname so that the two names stay apart. Both joins are inner, so a line whose product
// row is gone is left out too.
Statement allBills() {
  return {QStringLiteral(
              "select m.*,n.kc_sl from (select a.*,p.g_name as gname,b.g_name,b.g_lx,b.dw_name,b.gg_name,c.ck_name,"
              "b.hj_name,b.g_sccs from jxc_plxx a,jxc_goods b,jxc_ckxx c,jxc_goods p where a.pl_gsn=b.g_sn and "
              "a.ck_sn=c.ck_sn and a.g_sn=p.g_sn) m left outer join jxc_kcsp n on m.ck_sn=n.ck_sn and "
              "m.pl_gsn=n.g_sn order by m.id"),
          {}};
}

Statement goodsRecord(const QString& code) {
  return {QStringLiteral("select g_sn,g_name,dw_name,gg_name,g_sccs,color_name,g_bz,g_kc,g_lx from jxc_goods where g_sn=?"),
          {code}};
}

// The outer join lets a line be loaded even when its warehouse row is gone. Fields are read by
// position, so a column added to the select must go at the end or the indices below must move with
// it.
std::optional<StoredLine> storedLine(qlonglong lineId) {
  const books::Rows r = books::select(
      QStringLiteral("select a.id,a.g_sn,a.pl_gsn,a.ck_sn,c.ck_name,a.pl_note,a.pl_wh,a.pl_flag,a.pl_sl from jxc_plxx a "
                     "left outer join jxc_ckxx c on a.ck_sn=c.ck_sn where a.id=?"),
      {lineId});
  if (r.empty()) return std::nullopt;
  return StoredLine{.id = r.integer(0, 0),
                    .product = r.str(0, 1),
                    .material = r.str(0, 2),
                    .warehouse = r.str(0, 3),
                    .warehouseName = r.str(0, 4),
                    .note = r.str(0, 5),
                    .position = r.str(0, 6),
                    .flag = r.str(0, 7),
                    .quantity = r.num(0, 8)};
}

Statement lineWarehouses() { return documents::visibleWarehouses(); }

// Column 1 of the warehouse list is the code ck_sn. The whole list is searched for the default
// before the first row is taken, so the default wins wherever it stands.
QString proposedLineWarehouse() {
  const Statement st = lineWarehouses();
  const books::Rows r = books::select(st.sql, st.params);
  for (int i = 0; i < r.size(); ++i)
    if (r.str(i, 1) == kDefaultBillWarehouse) return kDefaultBillWarehouse;
  return r.empty() ? QString() : r.str(0, 1);
}

// ---- Writes ----

QString lineFlag(const QString& product) {
  // Looks at the type of the product, not of the material. A type other than raw material gives
  // "1".
  return books::scalar(QStringLiteral("select g_lx from jxc_goods where g_sn=?"), {product}) == QStringLiteral("原材料")
             ? QStringLiteral("2")
             : QStringLiteral("1");
}

// The first test that applies decides the message. The quantity and the self-reference are tested
// before inBill, so the database is asked only when the cheap tests pass. isZero also catches a
// positive quantity too small to count.
QString lineRefusal(const BillLine& line) {
  if (line.quantity <= 0 || books::isZero(line.quantity)) return kQuantityRefusal;
  if (line.product == line.material) return QStringLiteral("成品或半成品不能作为自己的配料");
  if (inBill(line.product, line.material)) return QStringLiteral("配料信息已存在");
  return {};
}

qlonglong addLine(const BillLine& line) {
  if (line.product.isEmpty() || line.material.isEmpty()) return 0;
  Transaction tx(books::conn());
  // The refusal is tested in the same transaction as the insert. Returning here leaves the
  // transaction without a commit, and nothing has been written by then.
  if (!lineRefusal(line).isEmpty()) return 0;
  const qlonglong id = insertLine(line, lineFlag(line.product));
  tx.commit();
  return id;
}

qlonglong addDirect(const QString& product, const QString& material) {
  return addLine(BillLine{.product = product, .material = material});
}

// Tests the quantity by itself instead of calling lineRefusal, which would find the line's own
// product and material in the bill and refuse each change as a duplicate.
QString modifyLine(qlonglong lineId, const LineChange& change) {
  if (change.quantity <= 0 || books::isZero(change.quantity)) return kQuantityRefusal;
  Transaction tx(books::conn());
  writeChange(lineId, change);
  tx.commit();
  return {};
}

// Takes the old quantity and warehouse from the stored row, so it must run before the change is
// written; afterwards old and new would read the same. A line that no longer exists gives an empty
// text.
QString modifyLogText(qlonglong lineId, const LineChange& change) {
  const books::Rows r = books::select(
      QStringLiteral("select a.pl_gsn,a.pl_sl,a.ck_sn,b.g_name from jxc_plxx a left outer join jxc_goods b on "
                     "a.pl_gsn=b.g_sn where a.id=?"),
      {lineId});
  if (r.empty()) return {};
  return QStringLiteral("配料编号：") + r.str(0, QStringLiteral("pl_gsn")) + QStringLiteral("，配料名称：") +
         r.str(0, QStringLiteral("g_name")) + QStringLiteral("，原数量：") +
         quantityText(r.num(0, QStringLiteral("pl_sl"))) + QStringLiteral("，") + QStringLiteral("原仓库：") +
         warehouseName(r.str(0, QStringLiteral("ck_sn"))) + QStringLiteral("，调整为新数量：") +
         quantityText(change.quantity) + QStringLiteral("，新仓库：") +
         warehouseName(change.warehouse.isEmpty() ? r.str(0, QStringLiteral("ck_sn")) : change.warehouse);
}

QString modifyLineLogged(qlonglong lineId, const LineChange& change) {
  if (change.quantity <= 0 || books::isZero(change.quantity)) return kQuantityRefusal;
  Transaction tx(books::conn());
  const QString note = modifyLogText(lineId, change);
  // An empty text means the line is gone: nothing is logged or changed, and the answer is empty as
  // after a change.
  if (note.isEmpty()) return {};
  writeLog(note);
  writeChange(lineId, change);
  tx.commit();
  return {};
}

// Has its own update because writeChange would also set the note and position, and would blank
// them here where neither is given.
QString modifyPickedLine(qlonglong lineId, double quantity, const QString& warehouse) {
  if (quantity <= 0 || books::isZero(quantity)) return kQuantityRefusal;
  Transaction tx(books::conn());
  exec(QStringLiteral("update jxc_plxx set pl_sl=?,ck_sn=? where id=?"),
       {round8(quantity), chosenWarehouse(lineId, warehouse), lineId});
  tx.commit();
  return {};
}

void deleteLine(qlonglong lineId) {
  Transaction tx(books::conn());
  exec(QStringLiteral("delete from jxc_plxx where id=?"), {lineId});
  tx.commit();
}

void deleteAll(const QString& product) {
  if (product.isEmpty()) return;
  Transaction tx(books::conn());
  exec(QStringLiteral("delete from jxc_plxx where g_sn=?"), {product});
  tx.commit();
}

int pasteBill(const QString& source, const QString& target) {
  // A bill pasted onto itself adds nothing, and an empty code on either side is turned away before
  // the transaction opens.
  if (source.isEmpty() || target.isEmpty() || source == target) return 0;
  Transaction tx(books::conn());
  // Loaded first, then written, in material-code order.
  const books::Rows r = books::select(
      QStringLiteral("select pl_gsn,ck_sn,pl_sl,pl_note,pl_flag from jxc_plxx where g_sn=? and pl_gsn<>? and "
                     "pl_gsn not in (select pl_gsn from jxc_plxx where g_sn=?) order by pl_gsn,id"),
      {source, target, target});
  int added = 0;
  // Spotting repeats by comparing with the previous row relies on the order by pl_gsn,id, which
  // puts equal materials side by side and lets the lowest id win. If the source holds M1, M1 and
  // M3 and the target already has M3, the query returns the two M1 rows, the first is inserted and
  // the answer is 1.
  QString last;
  for (int i = 0; i < r.size(); ++i) {
    const QString material = r.str(i, QStringLiteral("pl_gsn"));
    if (i > 0 && material == last) continue;  // a source holding a material twice gives it once
    last = material;
    // The line kind is carried over from the source row, not worked out again with lineFlag for
    // the target.
    exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_wh,pl_note,pl_flag) values (?,?,?,?,'',?,?)"),
         {target, material, r.str(i, QStringLiteral("ck_sn")), r.num(i, QStringLiteral("pl_sl")),
          r.str(i, QStringLiteral("pl_note")), r.str(i, QStringLiteral("pl_flag"))});
    ++added;
  }
  tx.commit();
  return added;
}

// Remembers the product's code, not its lines, so a paste takes the bill as it stands at that
// moment. An empty product leaves an earlier copy in place.
QString BillClipboard::copy(const QString& product) {
  if (product.isEmpty()) return {};
  product_ = product;
  copied_ = true;
  return QStringLiteral("复制成功，请选择其他成品或半成品，\r\n\r\n并在下面的配料列表右键--粘贴！");
}

BillClipboard::PasteResult BillClipboard::paste(const QString& target) {
  PasteResult result;
  if (!copied_ || target.isEmpty()) return result;
  // The code is saved before clear empties product_. Clearing comes ahead of the self-paste test,
  // so a refused paste uses up the copy as well, while an empty target has already returned above
  // and leaves it.
  const QString source = product_;
  clear();
  if (source == target) {
    result.refusal = QStringLiteral("同一个成品或半成品不能粘贴");
    return result;
  }
  result.added = pasteBill(source, target);
  return result;
}

void BillClipboard::clear() {
  product_.clear();
  copied_ = false;
}

// ---- Expansion ----

namespace {

// A table name cannot be a bound value, so it is joined into the SQL text; taking it from this
// fixed list keeps outside text out of the statement.
QString tableName(MaterialTable t) {
  switch (t) {
    case MaterialTable::Staging: return QStringLiteral("jxc_scjgdpltmp");
    case MaterialTable::Processing: return QStringLiteral("jxc_scjgdpl");
    case MaterialTable::Outsourcing: return QStringLiteral("jxc_wfjgdpl");
    case MaterialTable::Plan: return QStringLiteral("jxc_planpl");
  }
  return {};
}

// The FIFO price of one line: what its batches would give, a shortfall at g_jj; the scratch
// row the trial writes is read back and removed.
void priceByTrial(MaterialLine& m, const QString& product, const QString& number) {
  // The scratch rows are kept per operator. Clearing them first means that a row left from earlier
  // cannot be read as the result of this trial.
  exec(QStringLiteral("delete from jxc_scjgdwshpl where a_name=?"), {books::operatorName()});
  consumeMaterialLots(number, product, m.material, m.warehouse, platform::clock::todayText(), m.perUnit, m.quantity);
  const books::Rows r = books::select(
      QStringLiteral("select pl_dj,pl_cb,pl_zcb from jxc_scjgdwshpl where a_name=? order by id desc"),
      {books::operatorName()});
  // When the trial leaves no row, the three costs keep their initial 0. Otherwise the newest row
  // is used, since the query sorts by id downwards.
  if (!r.empty()) {
    m.unitCost = round8(r.num(0, 0));
    m.unitCostPerProduct = round8(r.num(0, 1));
    m.cost = round8(r.num(0, 2));
  }
  exec(QStringLiteral("delete from jxc_scjgdwshpl where a_name=?"), {books::operatorName()});
}

}  // namespace

// Deletes the old lines if asked, then reads the bill, prices and inserts, all in one transaction,
// so a failure part way leaves the earlier material lines as they were. The returned lines stand
// in the same order as the inserted rows.
Expansion expandBill(const QString& product, double quantity, CostRule rule, const ExpansionTarget& target) {
  Expansion out;
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString table = tableName(target.table);
  const QString who = books::operatorName();
  // The staging is shared between operators, so its delete is narrowed by a_name; for the other
  // tables the document number and product are enough.
  if (target.replace && target.table == MaterialTable::Staging)
    exec(QStringLiteral("delete from jxc_scjgdpltmp where gl_djh=? and g_sn=? and a_name=?"),
         {target.number, product, who});
  else if (target.replace)
    exec(QStringLiteral("delete from ") + table + QStringLiteral(" where gl_djh=? and g_sn=?"), {target.number, product});

  const books::Rows bill = books::select(
      QStringLiteral("select pl_gsn,pl_sl,ck_sn,pl_note,pl_wh,pl_flag from jxc_plxx where g_sn=? order by id"), {product});
  for (int i = 0; i < bill.size(); ++i) {
    // The total quantity is fixed here and serves all cost rules: 0.5 per unit for 12 units gives
    // 6.
    MaterialLine m{.material = bill.str(i, 0),
                   .warehouse = bill.str(i, 2),
                   .note = bill.str(i, 3),
                   .position = bill.str(i, 4),
                   .flag = bill.str(i, 5),
                   .perUnit = bill.num(i, 1),
                   .quantity = round8(bill.num(i, 1) * quantity)};
    // The trial fills in all three costs itself, because its price depends on the total quantity;
    // the other two rules find one price and share the arithmetic below.
    if (rule == CostRule::FifoTrial) {
      priceByTrial(m, product, target.number);
    } else {
      // Stays 0 when the stock-average rule finds no stock row; the material is then noted in
      // out.missing and its line is still written.
      double price = 0;
      if (rule == CostRule::StockAverage) {
        const books::Rows s = books::select(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"),
                                            {m.material, m.warehouse});
        if (s.empty())
          out.missing << m.material;
        else
          price = s.num(0, 0);
      } else {
        price = books::scalarNum(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {m.material});
      }
      // Each figure is rounded from the unrounded price, so rounding errors do not multiply. With
      // 3 per unit, a price of 0.333333333 and 1000 units, the cost is 999.999999; starting from
      // the rounded unit cost it would be 999.99999, and from the rounded cost per product 1000.
      m.unitCost = round8(price);
      m.unitCostPerProduct = round8(m.perUnit * price);
      m.cost = round8(m.perUnit * price * quantity);
    }
    // Columns, marks and values must grow together and in the same order. The eleven common ones
    // suit each target; the plan adds none, outsourcing adds the position, and staging and
    // processing add the position and the line kind.
    QString columns = QStringLiteral("gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,a_name");
    QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?");
    QVariantList values{target.number, product, m.material, round8(m.perUnit), m.unitCost, m.unitCostPerProduct,
                        m.quantity,    m.cost,  m.note,     m.warehouse,       who};
    if (target.table != MaterialTable::Plan) {  // the plan's material lines have no position
      columns += QStringLiteral(",pl_wh");
      marks += QStringLiteral(",?");
      values << m.position;
    }
    // The outsourcing and plan material lines have no kind.
    if (target.table != MaterialTable::Outsourcing && target.table != MaterialTable::Plan) {
      columns += QStringLiteral(",pl_flag");
      marks += QStringLiteral(",?");
      values << m.flag;
    }
    exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns + QStringLiteral(") values (") + marks +
             QStringLiteral(")"),
         values);
    // Moved out last, because the values above are still read from m.
    out.lines.push_back(std::move(m));
  }
  tx.commit();
  return out;
}

// The goods are joined by an inner join and the warehouse and stock by outer joins: a line without
// a warehouse or stock row is still previewed, one without a goods row is not. The price column is
// one of two fixed names, so it can be joined into the text.
std::vector<PreviewRow> previewBill(const QString& product, double quantity, PriceColumn price) {
  const QString column = price == PriceColumn::PurchasePrice ? QStringLiteral("b.g_jj") : QStringLiteral("b.g_pjjj");
  const books::Rows r = books::select(
      QStringLiteral("select a.pl_gsn,b.g_name,a.ck_sn,c.ck_name,a.pl_sl,") + column +
          QStringLiteral(" as price,n.kc_sl from jxc_plxx a inner join jxc_goods b on a.pl_gsn=b.g_sn left outer join "
                         "jxc_ckxx c on a.ck_sn=c.ck_sn left outer join jxc_kcsp n on a.ck_sn=n.ck_sn and "
                         "a.pl_gsn=n.g_sn where a.g_sn=? order by a.id"),
      {product});
  std::vector<PreviewRow> rows;
  rows.reserve(r.size());
  for (int i = 0; i < r.size(); ++i) {
    // The cost is taken from the rounded demand: 0.25 per unit for 10 units is a demand of 2.5,
    // and at a price of 4 it costs 10.
    const double demand = round8(r.num(i, 4) * quantity);
    rows.push_back(PreviewRow{.material = r.str(i, 0),
                              .name = r.str(i, 1),
                              .warehouse = r.str(i, 2),
                              .warehouseName = r.str(i, 3),
                              .perUnit = r.num(i, 4),
                              .demand = demand,
                              .demandCost = round8(demand * r.num(i, 5)),
                              .stock = r.num(i, 6)});
  }
  return rows;
}

// Sums first and rounds once at the end: 2 of a material at 3 and 0.5 of another at 4 give 8. It
// uses the same average price as the GoodsAverage rule, whatever the warehouse of the line.
double billUnitCost(const QString& product) {
  return round8(books::scalarNum(
      QStringLiteral("select sum(b.g_pjjj*a.pl_sl) from jxc_plxx a,jxc_goods b where a.pl_gsn=b.g_sn and a.g_sn=?"),
      {product}));
}

}  // namespace processing
