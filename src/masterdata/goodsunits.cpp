/*
 * Keeps a goods' auxiliary units and extra barcodes in two sets of tables: staging rows that
 * belong to an operator while the goods is being added, and the goods' own rows afterwards. A
 * staged flag or the context's mode picks the table, so the same read, save and delete code serves
 * both. A save tests its texts first, then checks for duplicates and writes in one transaction.
 * Changes to real units refresh the goods' second unit before that transaction commits, so the two
 * stay in step.
 */
#include "masterdata/goodsunits.h"

#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "db/datamodule.h"

namespace masterdata::goodsunits {
namespace {

const QString kTakenBarcode = QStringLiteral("您添加的商品条码已经存在，不能重复添加！");
const QString kTakenUnit = QStringLiteral("您添加的单位已经存在，不能重复添加！");

QString me() { return loginState().operatorName; }
// An empty scalar counts as no row, so the queries passed in select the constant 1: a column that
// may itself be empty would make a found row look missing.
bool anyRow(const QString& sql, const QVariantList& params) { return !dm().queryScalar(sql, params).isEmpty(); }
QString unitTable(bool staged) { return staged ? QStringLiteral("jxc_goodsdwtmp") : QStringLiteral("jxc_goodsdw"); }
QString barcodeTable(bool staged) { return staged ? QStringLiteral("jxc_goodstmp") : QStringLiteral("jxc_goodstm"); }

// The rows of a table: the operator's staged ones, or the goods' own.
std::pair<QString, QVariantList> whereRows(bool staged, const QString& goodsCode) {
  // Staged rows have no goods code yet, so the operator's name together with g_sn '-1' identifies
  // them and goodsCode is ignored.
  if (staged) return {QStringLiteral(" where a_name=? and g_sn='-1' order by id"), {me()}};
  return {QStringLiteral(" where g_sn=? order by id"), {goodsCode}};
}

// Another row (not `ownId`) of the table carries the barcode.
bool barcodeIn(const QString& table, const QString& barcode, qint64 ownId = 0) {
  // A modify passes its own id, so saving a row with its barcode unchanged is not refused as a
  // duplicate of itself. The table name cannot be a bound parameter and is joined into the text;
  // callers pass fixed names only.
  return anyRow(QStringLiteral("select 1 from ") + table + QStringLiteral(" where g_sptm=? and id<>? limit 1"), {barcode, ownId});
}

// The refusal of a unit in its mode (steps 3a-c to 6a-b).
QString unitRefusal(const Context& c, const UnitRow& r, const QString& barcode) {
  // The barcode is tested before the unit name is looked up among the rows, so when both clash the
  // operator sees the barcode message.
  switch (c.mode) {
    case Mode::StagedAdd:
      if (r.unit == c.baseUnit) return QStringLiteral("辅助单位不能与主单位重复！");
      // An empty barcode skips the search; otherwise the second unit saved without a barcode would
      // clash with the first.
      if (!barcode.isEmpty() && anyRow(QStringLiteral("select 1 from jxc_goodsdwtmp where a_name=? and g_sptm=? limit 1"), {me(), barcode}))
        return kTakenBarcode;
      if (anyRow(QStringLiteral("select 1 from jxc_goodsdwtmp where a_name=? and dw_name=? limit 1"), {me(), r.unit}))
        return kTakenUnit;
      return {};
    case Mode::StagedModify:
      if (!barcode.isEmpty() &&
          anyRow(QStringLiteral("select 1 from jxc_goodsdwtmp where a_name=? and g_sptm=? and id<>? limit 1"), {me(), barcode, c.rowId}))
        return kTakenBarcode;
      // The operator's own other rows: another operator's staged units belong to another goods.
      if (anyRow(QStringLiteral("select 1 from jxc_goodsdwtmp where a_name=? and dw_name=? and id<>? limit 1"), {me(), r.unit, c.rowId}))
        return kTakenUnit;
      return {};
    case Mode::RealAdd:
    case Mode::RealModify: {
      // An add uses 0 whatever rowId holds, so a leftover id in the context cannot hide a clash.
      const qint64 own = c.mode == Mode::RealModify ? c.rowId : 0;
      // A real barcode must differ from the main barcode in the dialog and from those in three
      // tables. The own id goes to jxc_goodsdw only, because it is an id of that table: when unit
      // 7 is modified, row 7 of jxc_goodstm is an unrelated barcode and must still count.
      if (!barcode.isEmpty() && (barcode == c.mainBarcode.trimmed() || barcodeIn(QStringLiteral("jxc_goodsdw"), barcode, own) ||
                                 barcodeIn(QStringLiteral("jxc_goods"), barcode) || barcodeIn(QStringLiteral("jxc_goodstm"), barcode)))
        return kTakenBarcode;
      // Unit names need to be unique within one goods only, hence the g_sn condition: two goods
      // may both have a unit "箱".
      if (r.unit == c.baseUnit ||
          anyRow(QStringLiteral("select 1 from jxc_goodsdw where g_sn=? and dw_name=? and id<>? limit 1"), {c.goodsCode, r.unit, own}))
        return kTakenUnit;
      return {};
    }
  }
  // Reached only by a mode outside the four enumerators; an empty text means no refusal.
  return {};
}

QString barcodeRefusal(const Context& c, const QString& barcode) {
  switch (c.mode) {
    case Mode::StagedAdd:
    case Mode::StagedModify:
      return barcodeIn(QStringLiteral("jxc_goodstmp"), barcode, c.mode == Mode::StagedModify ? c.rowId : 0) ? kTakenBarcode : QString();
    case Mode::RealAdd:
    case Mode::RealModify: {
      const qint64 own = c.mode == Mode::RealModify ? c.rowId : 0;
      // The counterpart of the real case in unitRefusal: here the edited row lives in jxc_goodstm,
      // so that is the table that gets the own id, while jxc_goodsdw is searched in full.
      const bool taken = barcode == c.mainBarcode.trimmed() || barcodeIn(QStringLiteral("jxc_goodstm"), barcode, own) ||
                         barcodeIn(QStringLiteral("jxc_goods"), barcode) || barcodeIn(QStringLiteral("jxc_goodsdw"), barcode);
      return taken ? kTakenBarcode : QString();
    }
  }
  return {};
}

}  // namespace

QList<UnitRow> units(bool staged, const QString& goodsCode) {
  const auto [where, params] = whereRows(staged, goodsCode);
  QList<UnitRow> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select id,dw_name,g_zhxs,g_sptm,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj from ") +
               unitTable(staged) + where,
           params);
  q.open();
  while (q.next()) {
    UnitRow r{q.value(0).toLongLong(), q.str(1), q.num(2), q.str(3), {}};
    r.prices.purchase = q.num(4);
    r.prices.sale = q.num(5);
    // Columns 6 to 10 are g_sj1 to g_sj5, so level i is read at 6 + i and g_lsj follows at 11. A
    // column added in the middle of the select list shifts all these positions.
    for (int i = 0; i < 5; ++i) r.prices.levels[i] = q.num(6 + i);
    r.prices.retail = q.num(11);
    out << r;
  }
  return out;
}

QList<BarcodeRow> barcodes(bool staged, const QString& goodsCode) {
  const auto [where, params] = whereRows(staged, goodsCode);
  QList<BarcodeRow> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select id,g_sptm,g_tmbz from ") + barcodeTable(staged) + where, params);
  q.open();
  while (q.next()) out << BarcodeRow{q.value(0).toLongLong(), q.str(1), q.str(2)};
  return out;
}

void clearStaging() {
  // One transaction for both deletes, so the operator is not left with staged barcodes but no
  // units, or the reverse.
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from jxc_goodsdwtmp where a_name=?"), {me()});
  dm().execSql(QStringLiteral("delete from jxc_goodstmp where a_name=?"), {me()});
  tx.commit();
}

SaveResult saveUnit(const Context& c, const UnitRow& r) {
  // The constant kNewUnitItem is refused like a blank, so it cannot be stored as a unit name.
  if (r.unit.trimmed().isEmpty() || r.unit == goods::kNewUnitItem) return SaveResult::refused(QStringLiteral("商品单位必须填写！"));
  if (r.factor <= 0) return SaveResult::refused(QStringLiteral("转换系数必须大于0！"));
  const QString barcode = r.barcode.trimmed();
  const QString refusal = textRefusal(QStringLiteral("商品条码"), barcode, 64);
  if (!refusal.isEmpty()) return SaveResult::refused(refusal);
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // Checked in the same transaction as the write below, and again on each run of the lambda. A
    // refusal returns before anything is written.
    const QString refusal = unitRefusal(c, r, barcode);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    const bool staged = isStaged(c.mode);
    const goods::Prices& p = r.prices;
    QVariantList values{r.unit, barcode, r.factor, p.purchase, p.sale};
    for (double level : p.levels) values << level;
    // The purchase price also fills g_scjj, g_cbj and g_pjjj. Values must follow the order of the
    // column list below: five values, five levels, then these four make 14 for 14 columns.
    values << p.retail << p.purchase << p.purchase << p.purchase;
    const QString columns = QStringLiteral("dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj");
    if (isAdding(c.mode)) {
      QString sql = QStringLiteral("insert into ") + unitTable(staged) + QStringLiteral(" (") + columns + QStringLiteral(",g_sn");
      values << (staged ? QStringLiteral("-1") : c.goodsCode);
      if (staged) {
        sql += QStringLiteral(",a_name");
        values << me();
      }
      // One placeholder per value, with the last comma chopped: a real add has 15 values (g_sn
      // added), a staged add 16 (g_sn and a_name).
      dm().execSql(sql + QStringLiteral(") values (") + QStringLiteral("?,").repeated(values.size()).chopped(1) + QLatin1Char(')'),
                   values);
    } else {
      // The update reuses the insert's column list, so both write the same fields in the same
      // order; the row id is appended last for the where clause. g_sn and a_name are not set, so
      // the row keeps its owner.
      QStringList sets = columns.split(QLatin1Char(','));
      for (QString& s : sets) s += QStringLiteral("=?");
      dm().execSql(QStringLiteral("update ") + unitTable(staged) + QStringLiteral(" set ") + sets.join(QLatin1Char(',')) +
                       QStringLiteral(" where id=?"),
                   values << c.rowId);
    }
    // Runs after the write and before the commit, so it works from the new unit. A staged unit has
    // no goods row to refresh.
    if (!staged) refreshGoodsSecondUnit(c.goodsCode);
    tx.commit();
    return {};
  });
}

SaveResult saveBarcode(const Context& c, const BarcodeRow& r) {
  const QString barcode = r.barcode.trimmed();
  const QString note = r.note.trimmed();
  if (barcode.isEmpty()) return SaveResult::refused(QStringLiteral("商品条码不能为空！"));
  QString refusal = textRefusal(QStringLiteral("商品条码"), barcode, 64);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("条码备注"), note, 32);
  if (!refusal.isEmpty()) return SaveResult::refused(refusal);
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const QString refusal = barcodeRefusal(c, barcode);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    const bool staged = isStaged(c.mode);
    // Only the adds differ in their columns; both modify modes share the last branch, where
    // barcodeTable picks the table.
    if (c.mode == Mode::StagedAdd)
      dm().execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,?,?)"), {barcode, note, me()});
    else if (c.mode == Mode::RealAdd)
      dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,?)"), {c.goodsCode, barcode, note});
    else
      dm().execSql(QStringLiteral("update ") + barcodeTable(staged) + QStringLiteral(" set g_sptm=?,g_tmbz=? where id=?"),
                   {barcode, note, c.rowId});
    tx.commit();
    return {};
  });
}

void deleteUnit(bool staged, qint64 id, const QString& goodsCode) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from ") + unitTable(staged) + QStringLiteral(" where id=?"), {id});
  // Must follow the delete, or the removed unit could be chosen again. goodsCode is therefore
  // needed for real units and unused for staged ones.
  if (!staged) refreshGoodsSecondUnit(goodsCode);
  tx.commit();
}

void deleteBarcode(bool staged, qint64 id) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from ") + barcodeTable(staged) + QStringLiteral(" where id=?"), {id});
  tx.commit();
}

}  // namespace masterdata::goodsunits
