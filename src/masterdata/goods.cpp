/*
 * Checks, saves and deletes goods records, together with their opening stock, staged units and
 * barcodes. A typed entry passes through storedForm(), and addChecks() or modifyChecks() turn it
 * into refusals and questions. The saves repeat those checks inside their transaction but act on
 * refusals alone, so the caller has to settle the questions beforehand. Deletion first searches
 * the document tables for a use of the goods through businessUse(). Picture files lie outside the
 * database and are renamed or removed after the commit.
 */
#include "masterdata/goods.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "db/datamodule.h"
#include "db/pycomm.h"
#include "db/schema.h"
#include "inventory/settlement.h"
#include "masterdata/pictures.h"
#include "platform/clock.h"

namespace masterdata::goods {
namespace {

constexpr int kCodeLength = 32;
constexpr int kNameLength = 128;
constexpr int kBarcodeLength = 64;
// Also the limit for colour and unit in fieldRefusal().
constexpr int kSpecLength = 64;
constexpr int kMakerLength = 60;
constexpr int kRemarkLength = 200;

// Makes a null string an empty one before it is bound, so a field left unset is stored like one
// left blank.
QVariant text(const QString& v) { return v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v); }

// Existence is judged by non-empty text in the first column. The query should therefore select a
// constant such as 1; a column that can be empty would make a found row look missing.
bool anyRow(const QString& sql, const QVariantList& params) { return !dm().queryScalar(sql, params).isEmpty(); }

// The stored forms of what was typed.
struct Stored {
  QString code, name, shortCode, barcode, spec, maker, remark;
};

// Works out once what will be stored, so that the checks compare the same texts the save writes.
// `modifying` affects the spec alone.
Stored storedForm(const GoodsEntry& e, bool modifying) {
  Stored s;
  s.code = e.code.trimmed();
  s.name = sanitizeName(e.name.trimmed());
  // The initials come from the trimmed name before sanitizing and are cut to 32 characters.
  s.shortCode = getPyInitialsAnsi(e.name.trimmed()).left(32);
  s.barcode = e.barcode.trimmed();
  // The add dialog keeps the spec's brackets and signs; the modify dialog cleans it as a name.
  s.spec = modifying ? sanitizeName(e.spec.trimmed()) : sanitizeInputLight(e.spec);
  s.maker = sanitizeName(e.maker.trimmed());
  s.remark = sanitizeName(e.remark.trimmed());
  return s;
}

void refuse(QList<Check>& out, const QString& t) { out << Check{Check::Kind::Refusal, t, {}}; }
void ask(QList<Check>& out, const QString& t, const QString& focus = {}) { out << Check{Check::Kind::Question, t, focus}; }

// Steps 1 to 6 of both dialogs, then the lengths and characters the columns take.
QString fieldRefusal(const GoodsEntry& e, const Stored& s) {
  // A class needs both its name and its code; a name typed without a matching code is refused as
  // missing. The kNew... values are the combos' "add new" captions, so finding one in a field
  // means no real value was chosen.
  if (e.className.trimmed().isEmpty() || e.classCode.isEmpty()) return QStringLiteral("类别名称必须填写！");
  if (s.code.isEmpty()) return QStringLiteral("商品编号必须填写！");
  if (e.name.trimmed().isEmpty()) return QStringLiteral("商品名称必须填写！");
  if (e.unit.trimmed().isEmpty() || e.unit == kNewUnitItem) return QStringLiteral("商品单位必须填写！");
  if (e.spec == kNewSpecItem) return QStringLiteral("商品规格型号错误，请重新填写！");
  if (e.colour == kNewColourItem) return QStringLiteral("商品颜色错误，请重新填写！");
  // Each further check runs while r is still empty, so the operator sees the first failure in this
  // order and not a list.
  QString r = textRefusal(QStringLiteral("商品编号"), s.code, kCodeLength);
  if (r.isEmpty()) r = nameRefusal(QStringLiteral("商品名称"), e.name, s.name, kNameLength);
  if (r.isEmpty()) r = textRefusal(QStringLiteral("商品条码"), s.barcode, kBarcodeLength);
  if (r.isEmpty()) r = textRefusal(QStringLiteral("规格型号"), s.spec, kSpecLength);
  if (r.isEmpty()) r = textRefusal(QStringLiteral("颜色"), e.colour, kSpecLength);
  if (r.isEmpty()) r = textRefusal(QStringLiteral("单位"), e.unit, kSpecLength);
  if (r.isEmpty()) r = textRefusal(QStringLiteral("生产厂商"), s.maker, kMakerLength);
  if (r.isEmpty()) r = textRefusal(QStringLiteral("备注"), s.remark, kRemarkLength);
  return r;
}

// A pending sale is checked under either costing method, a direct sale just under FIFO. The other
// openers skip the stock and price questions.
bool stockCheckApplies(Opener opener) {
  return opener == Opener::SalesPending || (opener == Opener::Sales && books::fifoCosting());
}

// Where the dialog does not show the quantity, whatever the entry holds counts as 0, so the
// purchase dialog cannot create opening stock unseen.
double openingQtyOf(const GoodsEntry& e, Opener opener) { return openingQuantityShown(opener) ? e.openingQty : 0; }

// Skips questions: inside a save they count as already answered.
QString firstRefusal(const QList<Check>& checks) {
  for (const Check& c : checks)
    if (c.kind == Check::Kind::Refusal) return c.text;
  return {};
}

QString today() { return platform::clock::todayText(); }

// Step 18: the opening stock of a goods just inserted.
void writeAddedOpeningStock(const QString& code, const GoodsEntry& e, const Stored& s, double qty) {
  // The purchase price becomes the cost of the opening. addChecks() has already refused a missing
  // warehouse and a negative price for a quantity above zero.
  writeOpeningStock(OpeningStock{.code = code,
                                 .name = s.name,
                                 .shortCode = s.shortCode,
                                 .unit = e.unit,
                                 .spec = s.spec,
                                 .colour = e.colour,
                                 .remark = s.remark,
                                 .warehouseSn = e.warehouseSn,
                                 .warehouseName = e.warehouseName,
                                 .price = e.prices.purchase,
                                 .qty = qty});
}

// Steps 14 to 17: the operator's staged barcodes and units that repeat no barcode (and, without
// a barcode of their own, not the base unit) become the goods' own; the staging rows go.
void adoptStagedRows(const QString& code, const Stored& s, const QString& baseUnit) {
  // Staged rows wait under g_sn '-1' with the operator's name. A rejected row is not deleted at
  // once but gets an empty g_sn, which keeps it out of the inserts below until the final delete
  // takes it.
  const QString me = loginState().operatorName;
  const QString inGoods = QStringLiteral("select 1 from jxc_goods where g_sptm=? limit 1");
  const QString inExtra = QStringLiteral("select 1 from jxc_goodstm where g_sptm=? limit 1");
  Query q(&dm().ADOConn);
  // The rows are collected and the query closed before anything is updated, so the loop does not
  // change a table it is still reading, and q can be used again for the units.
  q.setSql(QStringLiteral("select id,g_sptm from jxc_goodstmp where a_name=? and g_sn='-1' order by id desc"), {me});
  q.open();
  QList<std::pair<qint64, QString>> barcodes;
  while (q.next()) barcodes << std::pair{q.value(0).toLongLong(), q.str(1)};
  q.close();
  for (const auto& [id, barcode] : barcodes) {
    // The lookup in jxc_goodsdwtmp has no operator condition: a barcode staged for a unit by
    // anyone makes the extra barcode a repeat.
    const bool repeats = barcode == s.barcode || anyRow(inGoods, {barcode}) || anyRow(inExtra, {barcode}) ||
                         anyRow(QStringLiteral("select 1 from jxc_goodsdwtmp where g_sptm=? limit 1"), {barcode}) ||
                         anyRow(QStringLiteral("select 1 from jxc_goodsdw where g_sptm=? limit 1"), {barcode});
    if (repeats) dm().execSql(QStringLiteral("update jxc_goodstmp set g_sn='' where id=?"), {id});
  }
  q.setSql(QStringLiteral("select id,g_sptm,dw_name from jxc_goodsdwtmp where a_name=? and g_sn='-1' order by id desc"), {me});
  q.open();
  struct Staged {
    qint64 id;
    QString barcode, unit;
  };
  QList<Staged> units;
  while (q.next()) units << Staged{q.value(0).toLongLong(), q.str(1).trimmed(), q.str(2)};
  q.close();
  for (const Staged& u : units) {
    // A barcode decides if there is one, otherwise the unit name does. With base unit "个", a
    // staged "个" without a barcode is dropped and "箱" is kept; "个" with an unused barcode is kept
    // too.
    const bool drop = u.barcode.isEmpty() ? u.unit == baseUnit : anyRow(inGoods, {u.barcode}) || anyRow(inExtra, {u.barcode});
    if (drop) dm().execSql(QStringLiteral("update jxc_goodsdwtmp set g_sn='' where id=?"), {u.id});
  }
  if (!units.isEmpty()) {
    dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,"
                                "g_lsj,g_scjj,g_cbj,g_pjjj) select ?,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                                "g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj from jxc_goodsdwtmp where a_name=? and g_sn='-1' order by id"),
                 {code, me});
    // Called after the insert, once the new unit rows are in place.
    refreshGoodsSecondUnit(code);
  }
  if (!barcodes.isEmpty())
    dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) select ?,g_sptm,g_tmbz from jxc_goodstmp "
                                "where a_name=? and g_sn='-1' order by id"),
                 {code, me});
  // Deletes by operator name alone, so the rejected rows marked with an empty g_sn go as well.
  dm().execSql(QStringLiteral("delete from jxc_goodsdwtmp where a_name=?"), {me});
  dm().execSql(QStringLiteral("delete from jxc_goodstmp where a_name=?"), {me});
}

GoodsEntry readEntry(const Query& q) {
  GoodsEntry e;
  e.classCode = q.str(QStringLiteral("gc_sn"));
  e.classId = q.value(QStringLiteral("gc_cid")).toLongLong();
  e.className = q.str(QStringLiteral("gc_name"));
  e.code = q.str(QStringLiteral("g_sn"));
  e.name = q.str(QStringLiteral("g_name"));
  e.type = q.str(QStringLiteral("g_lx"));
  e.barcode = q.str(QStringLiteral("g_sptm"));
  e.spec = q.str(QStringLiteral("gg_name"));
  e.colour = q.str(QStringLiteral("color_name"));
  e.unit = q.str(QStringLiteral("dw_name"));
  e.shelf = q.str(QStringLiteral("hj_name"));
  e.minStock = q.integer(QStringLiteral("g_zdkc"));
  e.prices.purchase = q.num(QStringLiteral("g_jj"));
  e.prices.sale = q.num(QStringLiteral("g_sj"));
  // The array counts from 0 and the columns from 1: levels[0] is read from g_sj1 and levels[4]
  // from g_sj5.
  for (int i = 0; i < 5; ++i) e.prices.levels[i] = q.num(QStringLiteral("g_sj") + QString::number(i + 1));
  e.prices.retail = q.num(QStringLiteral("g_lsj"));
  e.fixedCost = q.integer(QStringLiteral("g_gdcbj")) != 0;
  e.gift = q.integer(QStringLiteral("g_iszp")) != 0;
  // A stored kind outside 0 to 3 is pulled to the nearest end: 7 is read as 3 and -1 as 0. Kind 0
  // then forces the commission to 0, whatever the column holds.
  e.commissionKind = qBound(0, q.integer(QStringLiteral("g_tclb")), 3);
  e.commission = e.commissionKind == 0 ? 0 : q.num(QStringLiteral("g_tc"));
  e.labour = q.num(QStringLiteral("g_rgf"));
  e.maker = q.str(QStringLiteral("g_sccs"));
  e.remark = q.str(QStringLiteral("g_bz"));
  return e;
}

// The left join keeps goods whose class row is gone or has gc_pid 0. Their class name is then
// empty, and fieldRefusal() asks for a class before such a goods can be saved again.
const QString kRecordSql = QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn and b.gc_pid<>0 ");

// `where` must hold exactly one placeholder, for `value`. If several rows match, the one with the
// lowest id is taken.
std::optional<GoodsRecord> recordWhere(const QString& where, const QVariant& value) {
  Query q(&dm().ADOConn);
  q.setSql(kRecordSql + where + QStringLiteral(" order by a.id limit 1"), {value});
  q.open();
  if (!q.next()) return std::nullopt;
  return GoodsRecord{q.value(QStringLiteral("id")).toLongLong(), readEntry(q)};
}

// The columns both saves write, in the order of the statements below.
QVariantList commonValues(const GoodsEntry& e, const Stored& s) {
  // Position is all that ties these values to kCommonColumns: 28 values for 28 columns. The
  // purchase price stands twice in a row, for g_jj and g_scjj. A column added to one list must be
  // added at the same place in the other.
  QVariantList v{text(e.classCode), e.classId, s.name, s.code, text(s.shortCode), text(e.type), text(s.spec), text(e.unit),
                 text(e.colour), e.minStock, e.prices.purchase, e.prices.purchase, e.prices.sale, text(s.maker), text(s.remark),
                 text(s.barcode), e.gift ? 1 : 0};
  for (double level : e.prices.levels) v << level;
  v << e.prices.retail << (e.fixedCost ? 1 : 0) << e.commissionKind << (e.commissionKind == 0 ? 0.0 : e.commission)
    << text(e.shelf) << e.labour;
  return v;
}
// modifyGoods() splits this text at the commas to build its set list, so it may hold nothing but
// plain column names.
const QString kCommonColumns = QStringLiteral(
    "gc_sn,gc_cid,g_name,g_sn,g_jm,g_lx,gg_name,dw_name,color_name,g_zdkc,g_jj,g_scjj,g_sj,g_sccs,g_bz,g_sptm,g_iszp,"
    "g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_gdcbj,g_tclb,g_tc,hj_name,g_rgf");

// Where a goods can be named by a document: every table holding a document number (gl_djh)
// and a goods column (g_sn, or pl_gsn for the materials of production lines).  The line
// tables of the kind descriptions come first, in kind order (a receipt line is reported before
// a sales line); then every other such table of the schema: material lines, drafts being
// entered, links between documents; the ledger tables (with gl_flag) last, where only opening
// stock ("qc") belongs to the goods itself.
struct GoodsReference {
  QString table;
  QString column;
  bool ledger = false;  // rows flagged "qc" are the goods' own opening stock
};
const QList<GoodsReference>& goodsReferences() {
  // Built on the first call and kept for the life of the program, since it depends on the schema
  // description and not on stored data.
  static const QList<GoodsReference> references = [] {
    QList<GoodsReference> out;
    QList<GoodsReference> ledger;
    // Line tables turn up in both loops below. This check keeps the earlier entry, and with it the
    // kind order; table names are compared without regard to case.
    auto known = [&](const QString& table, const QString& column) {
      for (const GoodsReference& r : out + ledger)
        if (r.table.compare(table, Qt::CaseInsensitive) == 0 && r.column == column) return true;
      return false;
    };
    auto addTable = [&](const schema::TableDef& table) {
      // Without a gl_djh column there would be no document number to report, so the table is
      // passed over. A table with both goods columns gets one reference for each.
      if (!table.column(QStringLiteral("gl_djh"))) return;
      const bool flagged = table.column(QStringLiteral("gl_flag")) != nullptr;
      for (const char* c : {"g_sn", "pl_gsn"}) {
        const QString name = QLatin1String(table.name), column = QLatin1String(c);
        if (!table.column(column) || known(name, column)) continue;
        (flagged ? ledger : out) << GoodsReference{name, column, flagged};
      }
    };
    // A kind whose line table is not in the schema is skipped here, as findTable() returns null
    // for it.
    for (const docs::DocumentKind& k : docs::documentKinds())
      if (const schema::TableDef* table = schema::findTable(k.lines())) addTable(*table);
    for (const schema::TableDef* table : schema::schemaTables()) addTable(*table);
    return out + ledger;
  }();
  return references;
}

QString businessText(const QString& number);

// A data settlement carried the goods' stock: a carry row, or a batch standing in a warehouse
// a carry row closed, holds pieces or value.  The carry row is an opening row by its code, but
// what it holds is the settled books' and no document is left to name it.
bool carriedBySettlement(const QString& code) {
  // The parameters follow the text of the union: code and carry mark for the first select, then
  // the batch parameters, then the carry mark again for the inner exists. Changing the order of
  // the conditions means changing the list below too.
  return anyRow(QStringLiteral("select 1 from jxc_goodslist where g_sn=? and gl_flag='qc' and ghs_name=? and "
                               "(coalesce(gl_sl,0)<>0 or coalesce(gl_zje,0)<>0) union all "
                               "select 1 from jxc_rklist r where r.id in (") +
                    batchIdsOfGoodsSql(false) +
                    QStringLiteral(") and (coalesce(r.gl_sysl,0)<>0 or coalesce(r.gl_zje,0)<>0) and exists(select 1 from "
                                   "jxc_goodslist c where c.g_sn=r.g_sn and c.ck_sn=r.ck_sn and c.gl_flag='qc' and "
                                   "c.ghs_name=?)"),
                QVariantList{code, inventory::settlement::kCarryForward} + batchIdsParams(code) +
                    QVariantList{inventory::settlement::kCarryForward});
}

// The kind whose lines, filed under their operator, `table` holds; nullptr for none.
const docs::DocumentKind* kindOfLines(const QString& table) {
  const schema::TableDef* def = schema::findTable(table);
  // Without an operator column there is nobody to name, so such a table counts as having no kind.
  if (!def || !def->column(QStringLiteral("a_name"))) return nullptr;
  for (const docs::DocumentKind& k : docs::documentKinds())
    if (k.lines().compare(table, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

// Why the goods is in use: the first document that names it (see goodsReferences), or, before
// the ledger tables (whose rows a settlement may have left naming documents it deleted), the
// settlement's mark when it carried the goods' stock.  An operator's lines no header holds are
// a document still being entered, maybe at a desk that ended without saving: named as unsaved,
// with the operator whose they are.
std::optional<QString> businessUse(const QString& code) {
  // goodsReferences() puts the ledger tables last, so the settlement check runs once, at the first
  // of them, after all document tables came up empty.
  bool carryChecked = false;
  for (const GoodsReference& r : goodsReferences()) {
    if (r.ledger && !carryChecked) {
      carryChecked = true;
      if (carriedBySettlement(code)) return businessText(inventory::settlement::kCarryForward);
    }
    const docs::DocumentKind* kind = kindOfLines(r.table);
    Query q(&dm().ADOConn);
    // The operator column is selected just when a kind was found. That is why q.str(1) below is
    // read behind the test of `kind`.
    q.setSql(QStringLiteral("select gl_djh") + (kind ? QStringLiteral(",coalesce(a_name,'')") : QString()) +
                 QStringLiteral(" from ") + r.table + QStringLiteral(" where ") + r.column + QStringLiteral("=?") +
                 (r.ledger ? QStringLiteral(" and coalesce(gl_flag,'')<>'qc'") : QString()) +
                 QStringLiteral(" order by id limit 1"),
             {code});
    q.open();
    if (!q.next()) continue;
    const QString number = q.str(0);
    // If the first line found has number N and operator A but the kind's header table has no N,
    // the answer is the unsaved text naming A. With a header, or with an empty operator name, it
    // is the ordinary business text with N.
    if (kind && !q.str(1).isEmpty() &&
        dm().queryScalar(QStringLiteral("select gl_djh from ") + kind->header() +
                                 QStringLiteral(" where gl_djh=? limit 1"),
                                 {number})
                    .isEmpty())
      return QStringLiteral("已在未保存的单据中使用，单据号：") + number + QStringLiteral("（操作员：") + q.str(1) +
             QStringLiteral("） 不能删除！");
    return businessText(number);
  }
  return std::nullopt;
}

// The goods row and every row that belongs to it alone.
void deleteGoodsRows(const QString& code) {
  // Has to run before the deletes: it finds the amounts to take back by reading the opening rows
  // in jxc_goodslist. The empty warehouse stands for all warehouses.
  takeOpeningOutOfMonthSummary(code, QString());
  for (const char* table : {"jxc_goods", "jxc_goodstm", "jxc_goodsdw", "jxc_kcsp", "jxc_rklist"})
    dm().execSql(QStringLiteral("delete from ") + QLatin1String(table) + QStringLiteral(" where g_sn=?"), {code});
  // Limited to opening rows; callers have already turned away goods with other ledger rows through
  // businessUse().
  dm().execSql(QStringLiteral("delete from jxc_goodslist where g_sn=? and gl_flag='qc'"), {code});
  // The goods may stand in jxc_plxx under either column, so both are matched.
  dm().execSql(QStringLiteral("delete from jxc_plxx where g_sn=? or pl_gsn=?"), {code, code});
}

QString builtInGoodsText() { return QStringLiteral("为系统内置商品，不能删除！"); }
QString businessText(const QString& number) {
  return QStringLiteral("已发生过业务，单据号：") + number + QStringLiteral(" 不能删除！");
}

}  // namespace

// Writes one opening in dependent steps: month summary, stock row, ledger row, then the batches
// copied from the ledger, and the rebuild last. It opens no transaction of its own, so a caller
// that needs all or nothing has to hold one, as addGoods() does.
void writeOpeningStock(const OpeningStock& o) {
  const QString& code = o.code;
  const double price = o.price;
  const double qty = o.qty;
  const QString& warehouse = o.warehouseSn;
  const double amount = books::roundTotal(price * qty);
  if (o.ensureBalancingRows) ensureDiscountGoodsStockRows();
  // Whether the month's summary took the opening (no row, no change): the ledger row says so.
  const bool counted =
      o.addToMonthSummary &&
      books::exec(QStringLiteral("update jxc_kcjs set js_sl=coalesce(js_sl,0)+?,js_zje=coalesce(js_zje,0)+? where js_rq=? and ck_sn=?"),
                  {qty, round8(qty * price), platform::clock::today().toString(QStringLiteral("yyyy-MM")), warehouse}) > 0;
  // At the start the whole quantity is on hand: kc_sl and kc_zsl are equal and kc_xssl is 0.
  books::exec(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (?,?,0,?,?,?)"),
               {qty, price, code, warehouse, qty});
  // An opening entered during 2024 is dated 2019-01-01, which places it ahead of the later-dated
  // movements of the goods. The real day is kept in gl_chkrq.
  const QString openingDate = QString::number(platform::clock::today().year() - 5) + QStringLiteral("-01-01");
  const QString me = loginState().operatorName;
  // gl_djh stays empty and gl_chkrq gets today's date. takeOpeningOutOfMonthSummary() relies on
  // both, the first to recognise the row and the second to find its month.
  books::exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,"
                              "gl_dj,gl_pjjj,gl_taxdj,gl_sl,gl_sysl,gl_kc,gl_zje,gl_kczje,gl_je,gl_lr,gl_dqkc,gl_sqsl,gl_sqje,"
                              "gl_tax,gl_taxje,gl_lsj,gl_dzl,u_name,a_name,gl_checker,gl_chkrq,ck_sn,ck_name,ghs_sn,gl_fdmc,"
                              "g_xlh,ghs_name,gl_note,gl_bz) "
                              "values ('qc','',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,0,1,?,?,?,?,?,?,'','','',?,?,'')"),
               {openingDate, code, o.name, text(o.shortCode), text(o.unit), text(o.spec), text(o.colour), price, price,
                price, qty, qty, qty, amount, amount, amount, text(o.handlerName.isEmpty() ? defaultUserName() : o.handlerName),
                text(me), text(me), today(), warehouse, text(o.warehouseName), QStringLiteral("期初建账"), text(o.remark)});
  // Records the id of the ledger row just written, the highest for this goods and warehouse.
  // Without this mark a later removal would not know that the month's summary includes the
  // opening.
  if (counted)
    books::exec(QStringLiteral("insert into jxc_qcjs (gl_id) select max(id) from jxc_goodslist where gl_flag='qc' and "
                               "g_sn=? and ck_sn=?"),
                {code, warehouse});
  // The batches of this goods and warehouse are removed and copied again from the ledger's opening
  // rows, so an opening is not held twice.
  books::exec(QStringLiteral("delete from jxc_rklist where id in (") + batchIdsOfGoodsSql() + QStringLiteral(")"),
              batchIdsParams(code, warehouse));
  // A batch's own id is unknown until it is inserted, so id2 is -1 at first; the next statement
  // replaces it with the id. The goods condition there keeps that update to this goods' batches.
  books::exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) "
                              "select gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sl,0,-1 from jxc_goodslist "
                              "where gl_flag='qc' and g_sn=? and ck_sn=? order by id"),
               {code, warehouse});
  books::exec(QStringLiteral("update jxc_rklist set id2=id where gl_flag='qc' and id2=-1 and id in (") +
                  batchIdsOfGoodsSql(false) + QStringLiteral(")"),
              batchIdsParams(code));
  rebuildOpeningStockRow(code, warehouse);
}


void takeOpeningOutOfMonthSummary(const QString& code, const QString& warehouseSn) {
  // An empty warehouse code means every warehouse, and the condition and its parameter are then
  // left out together.
  const bool every = warehouseSn.isEmpty();
  // The inner join with jxc_qcjs limits the work to openings that were really added to a month, so
  // nothing is subtracted that was never counted.
  const books::Rows r = books::select(
      QStringLiteral("select g.id,g.gl_chkrq,g.gl_sl,g.gl_dj,g.ck_sn from jxc_goodslist g inner join jxc_qcjs m on "
                     "m.gl_id=g.id where g.g_sn=? and g.gl_flag='qc' and g.gl_djh=''") +
          (every ? QString() : QStringLiteral(" and g.ck_sn=?")),
      every ? QVariantList{code} : QVariantList{code, warehouseSn});
  for (int i = 0; i < r.size(); ++i) {
    const double qty = r.num(i, 2);
    // Mirrors the addition in writeOpeningStock(), including round8() instead of the ledger's
    // rounded total: 10 pieces at 2.5 take 10 off js_sl and 25 off js_zje. The first seven
    // characters of gl_chkrq give the month, as in "2024-03".
    books::exec(QStringLiteral("update jxc_kcjs set js_sl=coalesce(js_sl,0)-?,js_zje=coalesce(js_zje,0)-? where js_rq=? and ck_sn=?"),
                {qty, round8(qty * r.num(i, 3)), r.str(i, 1).left(7), r.str(i, 4)});
    // With the mark gone, a second call finds no row to join and subtracts nothing again.
    books::exec(QStringLiteral("delete from jxc_qcjs where gl_id=?"), {r.integer(i, 0)});
  }
}

// Returns a new set and leaves this one unchanged. Every price is rounded by itself after the
// multiplication: with factor 12 a purchase price of 2.5 becomes 30.
Prices Prices::times(double factor) const {
  Prices p;
  p.purchase = round8(purchase * factor);
  p.sale = round8(sale * factor);
  for (int i = 0; i < 5; ++i) p.levels[i] = round8(levels[i] * factor);
  p.retail = round8(retail * factor);
  return p;
}

QString screenKindText(Opener opener) {
  switch (opener) {
    case Opener::Catalogue: return QStringLiteral("spxxgl");
    case Opener::Purchase: return QStringLiteral("cgjh");
    case Opener::PurchasePending: return QStringLiteral("cgjhsh");
    case Opener::Sales: return QStringLiteral("spxs");
    case Opener::SalesPending: return QStringLiteral("spxssh");
  }
  return {};
}

Opener openerOf(const docs::DocTarget& target) {
  const bool pending = target.page == docs::DocTarget::Page::Pending;
  // A target without a kind counts as the purchase side.
  const bool sales = target.kind && target.kind->partner == docs::PartnerKind::Customer;
  if (sales) return pending ? Opener::SalesPending : Opener::Sales;
  return pending ? Opener::PurchasePending : Opener::Purchase;
}

bool openingQuantityShown(Opener opener) { return opener != Opener::Purchase; }

// Questions pile up in the list while a refusal ends it, so a refusal can stand behind questions
// found earlier. Callers have to look through the whole list, as firstRefusal() does, and not just
// at its first item.
QList<Check> addChecks(const GoodsEntry& e, Opener opener) {
  QList<Check> out;
  const Stored s = storedForm(e, false);
  const QString field = fieldRefusal(e, s);
  if (!field.isEmpty()) {
    refuse(out, field);
    return out;
  }
  const double qty = openingQtyOf(e, opener);
  if (stockCheckApplies(opener)) {
    // With quantity 0 the outcome depends on the books: refused where negative stock is not
    // allowed, otherwise a question about selling into negative stock.
    if (qty <= 0) {
      if (!books::negativeStockAllowed()) {
        refuse(out, QStringLiteral("期初库存数量必须大于零！"));
        return out;
      }
      ask(out, QStringLiteral("库存为零，销售后将产生负库存，继续销售吗?"));
    }
    if (e.prices.purchase <= 0 || e.prices.sale <= 0) ask(out, QStringLiteral("预设进价、预设售价应该大于零，确认保存吗？"));
  }
  if (anyRow(QStringLiteral("select 1 from jxc_goods where g_sn=? limit 1"), {s.code})) {
    refuse(out, QStringLiteral("商品编号已经存在，请重新输入！"));
    return out;
  }
  // Without an opening quantity no warehouse is needed, so a missing one is accepted.
  if (qty > 0 && e.warehouseSn.isEmpty()) {
    refuse(out, QStringLiteral("请添加仓库信息！"));
    return out;
  }
  // The price becomes the opening's cost: refused as 期初建账 refuses a negative cost.
  if (qty > 0 && e.prices.purchase < 0) {
    refuse(out, QStringLiteral("成本价不能为负数！"));
    return out;
  }
  // An empty barcode is not compared, since many goods may have none.
  if (!s.barcode.isEmpty() && anyRow(QStringLiteral("select 1 from jxc_goods where g_sptm=? limit 1"), {s.barcode}))
    ask(out, QStringLiteral("商品条码已经存在，确认输入吗？"));
  if (e.nameWarning && anyRow(QStringLiteral("select 1 from jxc_goods where g_name=? limit 1"), {s.name}))
    ask(out, QStringLiteral("商品名称已经存在，确认输入吗？"));
  // A negative price was refused above, so this concerns exactly 0. A pending sale with quantity 5
  // and purchase price 0 gets two questions, the general price question and this one, which also
  // names g_jj as the field to return to.
  if (e.prices.purchase == 0 && qty > 0)
    ask(out,
        QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n点击“是”保存数据，点击“否”修改预设进价。"),
        QStringLiteral("g_jj"));
  return out;
}

QList<Check> modifyChecks(const GoodsEntry& e, qint64 id) {
  QList<Check> out;
  const Stored s = storedForm(e, true);
  const QString field = fieldRefusal(e, s);
  if (!field.isEmpty()) {
    refuse(out, field);
    return out;
  }
  // `id<>?` leaves out the goods being edited, which would otherwise clash with its own code. The
  // barcode and name lookups below do the same.
  if (anyRow(QStringLiteral("select 1 from jxc_goods where g_sn=? and id<>? limit 1"), {s.code, id})) {
    refuse(out, QStringLiteral("商品编号已存在！"));
    return out;
  }
  if (!s.barcode.isEmpty() && anyRow(QStringLiteral("select 1 from jxc_goods where g_sptm=? and id<>? limit 1"), {s.barcode, id}))
    ask(out, QStringLiteral("商品条码已经存在，确认输入吗？"));
  if (e.nameWarning && anyRow(QStringLiteral("select 1 from jxc_goods where g_name=? and id<>? limit 1"), {s.name, id}))
    ask(out, QStringLiteral("商品名称已经存在，确认修改吗？"));
  return out;
}

SaveResult addGoods(const GoodsEntry& e, Opener opener) {
  const Stored s = storedForm(e, false);
  const double qty = openingQtyOf(e, opener);
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // Checked again within the transaction, because another operator may have taken the code since
    // the dialog ran its checks. A refusal returns before the commit, with nothing written.
    const QString refusal = firstRefusal(addChecks(e, opener));
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    const QString supplier =
        dm().queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id limit 1"));
    QVariantList values = commonValues(e, s);
    // Continues the 28 common values with 6 more. The base unit also starts as second unit with
    // factor 1, the purchase price serves as both cost figures, and the supplier is empty when
    // none is marked as default.
    values << text(e.unit) << 1 << e.prices.purchase << e.prices.purchase << qty << text(supplier);
    // The placeholders are counted from the values: 28 + 6 = 34 question marks, then seven literal
    // zeros, which makes 41 for the 41 columns named.
    dm().execSql(QStringLiteral("insert into jxc_goods (") + kCommonColumns +
                     QStringLiteral(",dw_name2,g_zhxs,g_cbj,g_pjjj,g_kc,ghs_sn,g_jy,g_tjsp,g_cgpl,g_xspl,g_jgpl,g_plpl,g_sy) "
                                    "values (") +
                     QStringLiteral("?,").repeated(values.size()) + QStringLiteral("0,0,0,0,0,0,0)"),
                 values);
    adoptStagedRows(s.code, s, e.unit);
    if (qty > 0) writeAddedOpeningStock(s.code, e, s, qty);
    tx.commit();
    return {{}, s.code};
  });
}

std::optional<GoodsRecord> goodsByCode(const QString& code) { return recordWhere(QStringLiteral("where a.g_sn=?"), code); }

// A purchase line or a stock row is enough to lock the code. Opening stock writes a stock row, so
// goods with an opening are locked as well.
bool codeLocked(const QString& code) {
  return anyRow(QStringLiteral("select 1 from jxc_jhsp where g_sn=? limit 1"), {code}) ||
         anyRow(QStringLiteral("select 1 from jxc_kcsp where g_sn=? limit 1"), {code});
}

std::optional<GoodsEntry> pasteEntry(qint64 sourceId) {
  const std::optional<GoodsRecord> source = recordWhere(QStringLiteral("where a.id=?"), sourceId);
  if (!source) return std::nullopt;
  const GoodsEntry& c = source->entry;
  // Starts from a blank entry and copies selected fields. Barcode, retail and level prices,
  // commission, labour and the gift and fixed-cost flags keep their defaults, and the code is a
  // new one from the class.
  GoodsEntry e;
  e.classCode = c.classCode;
  e.classId = c.classId;
  e.className = c.className;
  e.code = nextCodeOfClass(c.classId);
  e.name = c.name;
  e.spec = c.spec;
  e.unit = c.unit;
  e.colour = c.colour;
  e.type = c.type;
  e.shelf = c.shelf;
  e.minStock = c.minStock;
  e.prices.purchase = c.prices.purchase;
  e.prices.sale = c.prices.sale;
  e.maker = c.maker;
  e.remark = c.remark;
  return e;
}

SaveResult modifyGoods(qint64 id, const GoodsEntry& e) {
  const Stored s = storedForm(e, true);
  // Declared outside the retried body because the picture is renamed after the commit and needs
  // the old code.
  QString oldCode;
  const SaveResult result = retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // The stored row is read again here, so the log text and the comparisons below start from what
    // is in the database now, not from what the dialog loaded earlier.
    const std::optional<GoodsRecord> stored = recordWhere(QStringLiteral("where a.id=?"), id);
    if (!stored) return SaveResult::refused(QStringLiteral("该商品已被其他用户删除，修改未能保存！"));
    const GoodsEntry& before = stored->entry;
    const QString refusal = firstRefusal(modifyChecks(e, id));
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    oldCode = before.code;
    const bool codeChanged = s.code != oldCode;
    if (codeChanged && codeLocked(oldCode))
      return SaveResult::refused(QStringLiteral("该商品已发生业务，商品编号不能修改！"));
    // Turns the shared column list into "gc_sn=?,gc_cid=?,..." in unchanged order, so
    // commonValues() fits, with the id appended for the where clause.
    QStringList sets = kCommonColumns.split(QLatin1Char(','));
    for (QString& c : sets) c += QStringLiteral("=?");
    dm().execSql(QStringLiteral("update jxc_goods set ") + sets.join(QLatin1Char(',')) + QStringLiteral(",g_sy=0 where id=?"),
                 commonValues(e, s) << id);
    writeLog(QStringLiteral("修改商品，原商品信息，编号：") + oldCode + QStringLiteral("，名称：") + before.name +
             QStringLiteral("，规格型号：") + before.spec + QStringLiteral("。新商品信息，编号：") + s.code +
             QStringLiteral("，名称：") + s.name + QStringLiteral("，规格型号：") + e.spec + QStringLiteral("。"));
    // Carries the goods' units and extra barcodes over to the new code; otherwise they would stay
    // behind under the old one. It comes before the second unit is refreshed under the new code.
    if (codeChanged)
      for (const char* table : {"jxc_goodsdw", "jxc_goodstm"})
        dm().execSql(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set g_sn=? where g_sn=?"), {s.code, oldCode});
    refreshGoodsSecondUnit(s.code);
    // The ledger's copies, in one pass over the goods' rows.
    QStringList copies, holding;
    QVariantList params, holdingParams;
    // Adds one column to the pass if its value changed. The case keeps differing texts: when the
    // unit goes from "个" to "件", rows holding "个" are changed and a row holding "箱" stays as it
    // is, even if its name is updated in the same statement.
    auto follow = [&](const char* column, const QString& previous, const QString& now) {
      if (previous == now) return;
      const QString c = QLatin1String(column);
      copies << c + QStringLiteral("=case when ") + c + QStringLiteral("=? then ? else ") + c + QStringLiteral(" end");
      params << previous << now;
      holding << c + QStringLiteral("=?");
      holdingParams << previous;
    };
    follow("g_name", before.name, s.name);
    follow("dw_name", before.unit, e.unit);
    follow("color_name", before.colour.trimmed(), e.colour.trimmed());
    const bool specChanged = before.spec.trimmed() != e.spec.trimmed();
    // The spec has no case: each ledger row of the goods receives the new text, whatever it held
    // before.
    if (specChanged) {
      copies << QStringLiteral("gg_name=?");
      params << text(s.spec);
    }
    // Only the rows that change are written: every row of the goods when the spec changed,
    // else those holding a previous value.
    if (!copies.isEmpty()) {
      // Parameters must follow the text: first those of the set list, then the code, then the
      // previous values. If just the name changed from A to B, they are A, B, code, A.
      QString where = QStringLiteral(" where g_sn=?");
      params << s.code;
      if (!specChanged) {
        where += QStringLiteral(" and (") + holding.join(QStringLiteral(" or ")) + QLatin1Char(')');
        params << holdingParams;
      }
      dm().execSql(QStringLiteral("update jxc_goodslist set ") + copies.join(QLatin1Char(',')) + where, params);
    }
    // Runs after the goods' own update and sets the same commission for all goods with this class
    // code.
    if (e.sameCommissionForClass)
      dm().execSql(QStringLiteral("update jxc_goods set g_tclb=?,g_tc=? where gc_sn=?"),
                   {e.commissionKind, e.commissionKind == 0 ? 0.0 : e.commission, e.classCode});
    tx.commit();
    return {{}, s.code};
  });
  // A file rename cannot be rolled back, so it waits for the saved result. An unchanged code needs
  // no rename.
  if (result.saved() && oldCode != result.code) pictures::renamePicture(oldCode, result.code);
  return result;
}

QString nextCodeOfClass(qint64 classId) { return nextGoodsCode(QString::number(classId)); }

std::optional<QString> automaticCode(qint64 classId) {
  // Just "0" and "False" switch automatic codes off; any other setting, an empty one included,
  // gives a code.
  const QString on = loginState().setting(QStringLiteral("cs_spbh"));
  if (on == QStringLiteral("0") || on == QStringLiteral("False")) return std::nullopt;
  return nextCodeOfClass(classId);
}

QString deleteRefusal(const QString& code) {
  if (code == kBuiltInGoods) return QStringLiteral("该商品") + builtInGoodsText();
  if (const std::optional<QString> use = businessUse(code)) return QStringLiteral("该商品") + *use;
  return {};
}

QString deleteGoods(const QString& code) {
  const QString refusal = retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    // The check shares the transaction with the delete, and a refusal leaves before anything is
    // removed.
    const QString r = deleteRefusal(code);
    if (!r.isEmpty()) return r;
    deleteGoodsRows(code);
    tx.commit();
    return {};
  });
  // An empty refusal means the delete was committed; until then the picture stays.
  if (refusal.isEmpty()) pictures::removePicture(code);
  return refusal;
}

QString BatchDeleteResult::countText() const {
  return QStringLiteral("成功删除：") + QString::number(deleted) + QStringLiteral("  个商品信息。");
}

BatchDeleteResult deleteGoodsBatch(const QStringList& codes) {
  // Collects the codes whose pictures are to be removed after the commit.
  QStringList gone;
  BatchDeleteResult result = retryTransient(dm().ADOConn, [&]() -> BatchDeleteResult {
    Transaction tx(dm().ADOConn);
    BatchDeleteResult out;
    // The body may run more than once. `out` is new each time, but `gone` lives outside and would
    // otherwise keep codes from an attempt that was not committed.
    gone.clear();
    // A refused goods adds a line and the loop goes on, so one goods in use does not stop the
    // others. A code listed twice is deleted and counted once, as the second pass finds no row.
    for (const QString& code : codes) {
      // A goods another operator deleted meanwhile is neither reported nor counted.
      if (!anyRow(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {code})) continue;
      // Read before the delete, since the report line needs the name.
      const QString name = dm().queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {code});
      const QString head = QStringLiteral("商品编号：") + code + QStringLiteral(" 商品名称：") + name + QStringLiteral("  ");
      if (code == kBuiltInGoods) {
        out.lines << head + builtInGoodsText();
        continue;
      }
      if (const std::optional<QString> use = businessUse(code)) {
        out.lines << head + *use;
        continue;
      }
      deleteGoodsRows(code);
      gone << code;
      ++out.deleted;
    }
    tx.commit();
    return out;
  });
  // Goes by `gone` and not by `codes`, so refused goods keep their pictures.
  for (const QString& code : gone) pictures::removePicture(code);
  return result;
}

}  // namespace masterdata::goods
