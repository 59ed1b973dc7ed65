#include "core/stockstep.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/lookups.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "db/database.h"
#include "platform/clock.h"
#include "platform/numbers.h"

namespace books::stock {

namespace {

// The columns every goods-ledger row of a document's lines fills alike, ahead of the kind's own.
const QString kLedgerRowColumns = QStringLiteral(
    "gl_flag,gl_checker,gl_chkrq,gl_djh,g_sn,a_name,u_name,ck_name,g_jm,dw_name,gg_name,color_name,gl_pjjj,gl_kc,"
    "gl_kczje,gl_sqsl,gl_sqje,gl_dqkc,");

// The values of those rows over the kind's lines (see writeLedgerRows), for a select, and what
// they bind.
QString ledgerRowsValues(const QString& values, const QString& averageCost) {
  return QStringLiteral("?,?,?,b.gl_djh,b.g_sn,b.a_name,e.u_name,f.ck_name,d.g_jm,d.dw_name,d.gg_name,d.color_name,") +
         averageCost + QStringLiteral(",0,0,0,0,0,") + values;
}
QVariantList ledgerRowsParams(const QString& flag, const QVariantList& params) {
  QVariantList bound{flag, operatorName(), platform::clock::todayText()};
  bound << params;
  return bound;
}

// What a ledger column takes of a priced row's cost: the value (with the row quantity's sign)
// or the value per piece, as its cost column, or as its price column when the rows are valued
// at cost (and the kind does not keep its own price there); nothing otherwise.
enum class CostTake { Own, CostValue, CostUnit, PriceValue, PriceUnit };
CostTake costTake(const QString& column, const RowCosts& costs) {
  if (column == QLatin1String("gl_zcb")) return CostTake::CostValue;
  if (column == QLatin1String("gl_cbj")) return CostTake::CostUnit;
  if (!costs.atCost || costs.ownPrices.contains(column)) return CostTake::Own;
  if (column == QLatin1String("gl_je") || column == QLatin1String("gl_zje")) return CostTake::PriceValue;
  if (column == QLatin1String("gl_dj") || column == QLatin1String("gl_taxdj")) return CostTake::PriceUnit;
  return CostTake::Own;
}

// Rows that carry costs need the columns the costs go to.
void requireCostColumns(const QStringList& names) {
  if (!names.contains(QStringLiteral("gl_sl")) || !names.contains(QStringLiteral("gl_zcb")) ||
      !names.contains(QStringLiteral("gl_cbj")))
    throw CoreError(QStringLiteral("成本列缺失，不能审核！"));
}

// The kind's ledger rows as the table s of a WITH clause: the line's id k, then the values c0,
// c1, … of the columns `names` in their order.
struct LedgerRowsText {
  QStringList names;
  QString with;
  int at(const char* column) const { return static_cast<int>(names.indexOf(QLatin1String(column))); }
  // The value of the column at `c` in s; NULL for a column the kind leaves out (-1).
  QString column(int c) const { return c < 0 ? QStringLiteral("null") : QStringLiteral("s.c") + QString::number(c); }
};
LedgerRowsText ledgerRowsText(const QString& columns, const QString& values, const QString& averageCost) {
  LedgerRowsText s{.names = QString(kLedgerRowColumns + columns).split(QLatin1Char(',')),
                   .with = QStringLiteral("with s(k")};
  for (int c = 0; c < s.names.size(); ++c) s.with += QStringLiteral(",c") + QString::number(c);
  s.with += QStringLiteral(") as (select b.id,") + ledgerRowsValues(values, averageCost) + QStringLiteral(") ");
  return s;
}

// A row of the line with no cost where it moves stock: refused, its pieces' value would be lost.
[[noreturn]] void missingCost(const QString& number, const QString& goods) {
  throw CoreError(QStringLiteral("单据") + number + QStringLiteral("的商品") + goodsInMessage(goods) +
                  QStringLiteral("没有取得批次成本，不能审核！"));
}

}  // namespace

QString lineCostsTable(const LineCosts& costs, QVariantList& params) {
  std::vector<qlonglong> ids(costs.keyBegin(), costs.keyEnd());
  std::sort(ids.begin(), ids.end());
  std::vector<QVariantList> rows;
  rows.reserve(ids.size());
  for (qlonglong id : ids) rows.push_back({id, costs.value(id).value, costs.value(id).unit});
  using T = RowsColumn::Type;
  return rowsTable({{QStringLiteral("id"), T::Integer}, {QStringLiteral("z"), T::Number}, {QStringLiteral("u"), T::Number}},
                   rows, QStringLiteral("p"), params);
}

void showLinesAtCost(const QString& lineTable, const QString& priceColumn, const QString& totalColumn,
                     const QString& qtyColumn, const LineCosts& costs) {
  if (costs.isEmpty()) return;
  const QString price = QStringLiteral("case when abs(coalesce(") + qtyColumn + QStringLiteral(",0))>") +
                        platform::kQuantityToleranceSql + QStringLiteral(" then ") +
                        unitCostSql(QStringLiteral("abs(%1)"), QStringLiteral("abs(") + qtyColumn + QLatin1Char(')')) +
                        QStringLiteral(" else ") + priceColumn + QStringLiteral(" end");
  std::vector<qlonglong> ids(costs.keyBegin(), costs.keyEnd());
  std::sort(ids.begin(), ids.end());
  std::vector<QVariantList> rows;
  rows.reserve(ids.size());
  for (qlonglong id : ids) rows.push_back({id, costs.value(id).value});
  using T = RowsColumn::Type;
  updateRows({.table = lineTable,
              .columns = {{QStringLiteral("id"), T::Integer}, {QStringLiteral("z"), T::Number}},
              .set = priceColumn + QLatin1Char('=') + price.arg(QStringLiteral("v.z")) + QLatin1Char(',') + totalColumn +
                     QStringLiteral("=v.z"),
              .match = lineTable + QStringLiteral(".id=v.id")},
             rows);
}

PiecesCost piecesCost(double quantity, double value) {
  return {round8(value), unitCostOf(std::fabs(value), std::fabs(quantity))};
}

LineCosts linesLeavingAtTheAverage(const QString& lineTable, const QString& qtyColumn, const QString& number,
                                   const QString& warehouse, const QString& date, const QString& flag) {
  const Rows lines = select(QStringLiteral("select id,g_sn,coalesce(") + qtyColumn + QStringLiteral(",0) from ") +
                                lineTable + QStringLiteral(" where gl_djh=? and g_sn<>? order by id"),
                            {number, kBalancingGoods});
  std::vector<std::pair<QString, double>> leaving;
  std::vector<qlonglong> ids;
  for (int i = 0; i < lines.size(); ++i) {
    if (isZero(lines.num(i, 2))) continue;
    ids.push_back(lines.integer(i, 0));
    leaving.emplace_back(lines.str(i, 1), lines.num(i, 2));
  }
  const std::vector<LeavingCost> costs = leavingAtTheAverage(warehouse, date, flag, leaving);
  LineCosts out;
  for (size_t k = 0; k < ids.size(); ++k) out.insert(ids[k], {costs[k].value, costs[k].average});
  return out;
}

QString headerFirstTables(const QString& lines, const QString& header, const QString& partner) {
  return header + QStringLiteral(" c cross join jxc_user e cross join jxc_ckxx f cross join ") +
         (partner.isEmpty() ? QString() : partner + QStringLiteral(" cross join ")) + lines +
         QStringLiteral(" b cross join jxc_goods d");
}

void writeLedgerRows(const QString& flag, const QString& columns, const QString& values, const QVariantList& params,
                     const QString& averageCost, const RowCosts& costs) {
  if (!costs.lines) {
    books::write(QStringLiteral("insert into jxc_goodslist (") + kLedgerRowColumns + columns +
                     QStringLiteral(") select ") + ledgerRowsValues(values, averageCost),
                 ledgerRowsParams(flag, params));
    return;
  }
  // The rows as s, each joined to its line's cost p.
  const LedgerRowsText s = ledgerRowsText(columns, values, averageCost);
  requireCostColumns(s.names);
  const QString signedValue =
      QStringLiteral("case when ") + s.column(s.at("gl_sl")) + QStringLiteral("<0 then -p.z else p.z end");
  QString chosen;
  for (int c = 0; c < s.names.size(); ++c) {
    const QString own = s.column(c);
    QString value = own;
    switch (costTake(s.names[c], costs)) {
      case CostTake::Own: break;
      // The cost column of a row without a cost stays empty: the test below finds it.
      case CostTake::CostValue:
        value = QStringLiteral("case when p.id is null then null else ") + signedValue + QStringLiteral(" end");
        break;
      case CostTake::PriceValue:
        value = QStringLiteral("case when p.id is null then ") + own + QStringLiteral(" else ") + signedValue +
                QStringLiteral(" end");
        break;
      case CostTake::CostUnit:
      case CostTake::PriceUnit: value = QStringLiteral("coalesce(p.u,") + own + QLatin1Char(')'); break;
    }
    chosen += (c == 0 ? QString() : QStringLiteral(",")) + value;
  }
  QVariantList bound = ledgerRowsParams(flag, params);
  const QString p = lineCostsTable(*costs.lines, bound);
  // The rows written here are those after the ledger's last row: rows written before under
  // the number (a transfer's other side, at its own price) are not this statement's.
  const qlonglong lastBefore = scalar(QStringLiteral("select coalesce(max(id),0) from jxc_goodslist")).toLongLong();
  books::write(s.with + QStringLiteral("insert into jxc_goodslist (") + kLedgerRowColumns + columns +
                   QStringLiteral(") select ") + chosen + QStringLiteral(" from s left join ") + p +
                   QStringLiteral(" on p.id=s.k order by s.k"),
               bound);
  // Every row that moves stock found its line's cost.
  const Rows lacking =
      select(QStringLiteral("select gl_djh,g_sn from jxc_goodslist where gl_djh=? and gl_flag=? and id>? and gl_zcb is "
                            "null and abs(coalesce(gl_sl,0))>") +
                 platform::kQuantityToleranceSql + QStringLiteral(" and g_sn<>'00000000' limit 1"),
             {costs.number, flag, lastBefore});
  if (!lacking.empty()) missingCost(lacking.str(0, 0), lacking.str(0, 1));
}

void Step::carryCosts(const QString& number, LineCosts costs, bool atCost, const QStringList& ownPrices) {
  costsNumber_ = number;
  costs_ = std::move(costs);
  atCost_ = atCost;
  ownPrices_ = ownPrices;
  carrying_ = true;
}

namespace {

// What the walk reads of a ledger row about to be written (a column the kind leaves out is
// NULL in the row, which the walk reads as 0), with its ledger's last row (or, for a ledger
// without rows, the goods' average price) that the walk opens from.  The number is kept for
// ledgerRows().
struct RowToWrite {
  qlonglong line;
  QString goods, warehouse, date;
  double sl, je, dj, zcb;
  QString number;
  std::optional<AppendWalk::LastRow> last;
  double average;
};

// 1. The rows, in the order they are written (their lines'), each with its ledger's last row:
// read here rather than by a statement of its own for every ledger.
std::vector<RowToWrite> readRowsToWrite(const LedgerRowsText& s, const QVariantList& bound) {
  const QString goods = s.column(s.at("g_sn")), warehouse = s.column(s.at("ck_sn"));
  std::vector<RowToWrite> read;
  scan(s.with + QStringLiteral("select s.k,") + goods + QLatin1Char(',') + warehouse + QLatin1Char(',') +
           s.column(s.at("gl_kdrq")) + QLatin1Char(',') + s.column(s.at("gl_sl")) + QLatin1Char(',') +
           s.column(s.at("gl_je")) + QLatin1Char(',') + s.column(s.at("gl_dj")) + QStringLiteral(",coalesce(") +
           s.column(s.at("gl_zcb")) + QLatin1Char(',') + s.column(s.at("gl_je")) + QStringLiteral("),") +
           s.column(s.at("gl_djh")) +
           QStringLiteral(",l.id,l.gl_kdrq,l.gl_kc,l.gl_pjjj,l.gl_kczje,case when l.id is null then (select g_pjjj from "
                          "jxc_goods where g_sn=") +
           goods +
           QStringLiteral(") end from s left join jxc_goodslist l on l.id=(select x.id from jxc_goodslist x where "
                          "x.g_sn=") +
           goods + QStringLiteral(" and x.ck_sn=") + warehouse +
           QStringLiteral(" order by x.gl_kdrq desc,x.id desc limit 1)"),
       bound, [&read](const RowView& r) {
         std::optional<AppendWalk::LastRow> last;
         if (r.integer(9) > 0) last = AppendWalk::LastRow{r.text(10), r.number(11), r.number(12), r.number(13)};
         read.push_back(RowToWrite{r.integer(0), r.text(1), r.text(2), r.text(3), r.number(4), r.number(5),
                                   r.number(6), r.number(7), r.text(8), std::move(last), r.number(14)});
       });
  std::stable_sort(read.begin(), read.end(), [](const RowToWrite& a, const RowToWrite& b) { return a.line < b.line; });
  return read;
}

// 2. The rows that took pieces carry their lines' costs, found by the line, into the figures
// the walk reads; answers them by the line's id: the value (the row's sign), the value per piece.
::BoundRows priceRowsToWrite(std::vector<RowToWrite>& rows, const RowCosts& costs) {
  ::BoundRows priced;
  if (!costs.lines) return priced;
  for (RowToWrite& r : rows) {
    const auto found = costs.lines->constFind(r.line);
    if (found == costs.lines->constEnd()) {
      if (r.goods != kBalancingGoods && !isZero(r.sl)) missingCost(r.number, r.goods);
      continue;
    }
    const double value = r.sl < 0 ? -found->value : found->value;
    r.zcb = value;
    if (costs.atCost) {
      r.je = value;
      r.dj = found->unit;
    }
    priced.add(r.line, {value, found->unit, 0, 0, 0});
  }
  return priced;
}

// 3. Each row walked on from its ledger's last row; answers the running columns of the rows
// the walk gives them to, by the line's id.
::BoundRows walkRowsToWrite(const std::vector<RowToWrite>& rows, const QString& flag, AppendWalk& walk) {
  ::BoundRows walked;
  for (const RowToWrite& r : rows) {
    if (r.goods == kBalancingGoods) continue;
    walk.knowLast(r.goods, r.warehouse, r.date, r.last, r.average);
    if (const auto running = walk.next(r.goods, r.warehouse, r.date, flag, r.sl, r.je, r.dj, r.zcb))
      walked.add(r.line, *running);
  }
  return walked;
}

// 4. The rows in one statement, each with the running columns of its walk where it has one
// (v) and, priced, its value and value per piece (p.a, p.b) in its cost columns and, valued
// at cost, its price columns.  Answers the rows written and the id of the last.
std::pair<int, qlonglong> insertRowsToWrite(const LedgerRowsText& s, const QString& columns, const QVariantList& bound,
                                            const ::BoundRows& walked, const ::BoundRows& priced,
                                            const RowCosts& costs) {
  const char* const running[][2] = {
      {"gl_sqsl", "a"}, {"gl_sqje", "b"}, {"gl_pjjj", "c"}, {"gl_kc", "d"}, {"gl_kczje", "e"}};
  const bool anyPriced = !priced.ids.empty();
  QString select;
  for (int c = 0; c < s.names.size(); ++c) {
    QString value = s.column(c);
    for (const auto& [name, walkedValue] : running)
      if (s.names[c] == QLatin1String(name))
        value = QStringLiteral("coalesce(v.") + QLatin1String(walkedValue) + QLatin1Char(',') + value + QLatin1Char(')');
    if (anyPriced) switch (costTake(s.names[c], costs)) {
        case CostTake::Own: break;
        case CostTake::CostValue:
        case CostTake::PriceValue: value = QStringLiteral("coalesce(p.a,") + value + QLatin1Char(')'); break;
        case CostTake::CostUnit:
        case CostTake::PriceUnit: value = QStringLiteral("coalesce(p.b,") + value + QLatin1Char(')'); break;
      }
    select += (c == 0 ? QString() : QStringLiteral(",")) + value;
  }
  DirectStatement insert(s.with + QStringLiteral("insert into jxc_goodslist (") + kLedgerRowColumns + columns +
                         QStringLiteral(") select ") + select +
                         QStringLiteral(" from s left join ") + DirectStatement::boundRowsTable(QStringLiteral("v")) +
                         QStringLiteral(" on v.id=s.k") +
                         (anyPriced ? QStringLiteral(" left join ") + DirectStatement::boundRowsTable(QStringLiteral("p")) +
                                          QStringLiteral(" on p.id=s.k")
                                    : QString()) +
                         QStringLiteral(" order by s.k"));
  insert.noteRun();
  insert.bindAll(bound);
  insert.bind(static_cast<int>(bound.size()), walked);
  if (anyPriced) insert.bind(static_cast<int>(bound.size()) + 1, priced);
  insert.step();
  return {insert.changes(), insert.lastInsertRowid()};
}

}  // namespace

void Step::writeLedgerRows(const QString& flag, const QString& columns, const QString& values,
                           const QVariantList& params, const QString& averageCost) {
  const LedgerRowsText s = ledgerRowsText(columns, values, averageCost);
  const RowCosts costs{.lines = carrying_ ? &costs_ : nullptr,
                       .atCost = atCost_,
                       .ownPrices = ownPrices_,
                       .number = costsNumber_};
  // Rows are walked as they are written only where a statement stepped in process hands them
  // their running columns, and only when they name their ledger, date and quantity.
  if (!conn().runsInProcess() || s.at("ck_sn") < 0 || s.at("gl_kdrq") < 0 || s.at("gl_sl") < 0) {
    writtenWhole_ = false;
    stock::writeLedgerRows(flag, columns, values, params, averageCost, costs);
    return;
  }
  const QVariantList bound = ledgerRowsParams(flag, params);
  checkBoundValues(QStringLiteral("insert into jxc_goodslist (") + kLedgerRowColumns + columns +
                       QStringLiteral(") select ") + ledgerRowsValues(values, averageCost),
                   bound);
  std::vector<RowToWrite> rows = readRowsToWrite(s, bound);
  // A line that gives two rows (a number two headers share) is written as it always was: its
  // rows could not tell their walks apart, and postAll() walks their ledgers after writing.
  if (std::adjacent_find(rows.begin(), rows.end(), [](const RowToWrite& a, const RowToWrite& b) {
        return a.line == b.line;
      }) != rows.end()) {
    writtenWhole_ = false;
    stock::writeLedgerRows(flag, columns, values, params, averageCost, costs);
    return;
  }
  if (costs.lines) requireCostColumns(s.names);
  const ::BoundRows priced = priceRowsToWrite(rows, costs);
  if (!appended_) appended_.emplace();
  const ::BoundRows walked = walkRowsToWrite(rows, flag, *appended_);
  const auto [inserted, lastId] = insertRowsToWrite(s, columns, bound, walked, priced, costs);

  // The rows for ledgerRows(): the ledger's ids count up one by one (AUTOINCREMENT), so the
  // rows, written in the order read, took the ids up to the last one inserted.
  if (inserted != static_cast<int>(rows.size())) {
    writtenWhole_ = false;
    return;
  }
  qlonglong id = lastId - static_cast<qlonglong>(rows.size());
  for (const RowToWrite& r : rows)
    written_.push_back(Written{++id, r.number, flag, r.goods, r.warehouse, r.date, r.sl, r.dj, r.je});
}

Rows Step::ledgerRows(const QString& number, const QString& flag) {
  // The rows written have consecutive ids (nothing else was written among them) and the
  // number has no row of the flag before or after them.
  const bool whole = writtenWhole_ && !written_.empty() &&
                     written_.back().id - written_.front().id + 1 == static_cast<qlonglong>(written_.size()) &&
                     !exists(QStringLiteral("select 1 where exists (select 1 from jxc_goodslist where gl_djh=? and "
                                            "id<? and gl_flag=?) or exists (select 1 from jxc_goodslist where "
                                            "gl_djh=? and id>? and gl_flag=?)"),
                             {number, written_.front().id, flag, number, written_.back().id, flag});
  if (!whole) {
    return select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_je as gl_zje,ck_sn,gl_kdrq,gl_flag from jxc_goodslist "
                                 "where gl_djh=? and gl_flag=? order by id"),
                  {number, flag});
  }
  Rows rows(QStringList{QStringLiteral("id"), QStringLiteral("g_sn"), QStringLiteral("gl_sl"), QStringLiteral("gl_dj"),
                        QStringLiteral("gl_zje"), QStringLiteral("ck_sn"), QStringLiteral("gl_kdrq"),
                        QStringLiteral("gl_flag")});
  rows.reserve(static_cast<int>(written_.size()));
  for (const Written& w : written_)
    if (w.number == number && w.flag == flag) rows.append({w.id, w.goods, w.sl, w.dj, w.je, w.warehouse, w.date, w.flag});
  return rows;
}

std::vector<Movement> movementsOf(const Rows& rows, const Movement& like, int sign) {
  std::vector<Movement> out;
  if (rows.empty()) return out;
  QSet<qlonglong> seen;
  // Each column looked up once, not on every row (-1: the select has none).
  const auto at = [&](const char* column) { return static_cast<int>(rows.names().indexOf(QLatin1String(column))); };
  const int id = rows.column(QStringLiteral("id")), flag = rows.column(QStringLiteral("gl_flag")),
            goods = rows.column(QStringLiteral("g_sn")), quantity = rows.column(QStringLiteral("gl_sl")),
            date = rows.column(QStringLiteral("gl_kdrq"));
  const int warehouse = like.warehouse.isEmpty() ? rows.column(QStringLiteral("ck_sn")) : -1;
  const int value = at("gl_zje"), cost = at("gl_dj"), link = at("id2"), number = at("gl_djh"), partner = at("ghs_sn"),
            stocked = at("stocked");
  out.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const qlonglong rowId = rows.integer(i, id);
    if (seen.contains(rowId)) continue;
    seen.insert(rowId);
    Movement m = like;
    m.flag = rows.str(i, flag);
    const double s = sign != 0                                                           ? sign
                     : movementRule(m.flag).walk == MovementRule::Walk::Subtracts ? -1.0
                                                                                       : 1.0;
    m.goods = rows.str(i, goods);
    if (warehouse >= 0) m.warehouse = rows.str(i, warehouse);
    m.quantity = s * rows.num(i, quantity);
    if (stocked >= 0) m.atHand = s * rows.num(i, stocked);
    if (like.sale) m.sold = -m.quantity;
    if (value >= 0) m.value = s * rows.num(i, value);
    if (cost >= 0) m.cost = rows.num(i, cost);
    if (number >= 0) m.number = rows.str(i, number);
    m.date = rows.str(i, date);
    if (link >= 0) m.link = rows.integer(i, link);
    if (partner >= 0) m.partner = rows.str(i, partner);
    m.ledgerId = rowId;
    m.row = i;
    out.push_back(m);
  }
  return out;
}

namespace {

// A goods ledger that a posting's movements walk: from the earliest start among them.
struct LedgerStart {
  QString goods, warehouse, date, flag;
  qlonglong fromId = 0;  // 0: from the date's first row
  int movements = 0;
  WalkEnd end = {};
};

bool before(const QString& date, qlonglong id, const LedgerStart& l) {
  return date < l.date || (date == l.date && id < l.fromId);
}

// Rows of values bound and read back as the table v (v.k their order, v.g, v.w and the
// numbers after them by `names`), as rowsTable binds them.
struct BoundRows {
  QStringList goods, warehouses;
  std::vector<std::vector<double>> numbers;  // one list per row

  QString table(const QStringList& names, QVariantList& params) const {
    using T = RowsColumn::Type;
    std::vector<RowsColumn> columns{{QStringLiteral("g"), T::Text}, {QStringLiteral("w"), T::Text}};
    for (const QString& name : names) columns.push_back({name, T::Number});
    std::vector<QVariantList> rows;
    rows.reserve(goods.size());
    for (int i = 0; i < goods.size(); ++i) {
      QVariantList row{goods[i], warehouses[i]};
      for (double n : numbers[i]) row << n;
      rows.push_back(std::move(row));
    }
    return rowsTable(columns, rows, QStringLiteral("v"), params);
  }
};

// The stock rows the movements lack are made, in the order the movements name them, empty
// with the first movement's cost as their average (what addToStockRow makes, before the
// quantity is added).
void makeMissingStockRows(const std::vector<const Movement*>& first) {
  BoundRows rows;
  for (const Movement* m : first) {
    rows.goods << m->goods;
    rows.warehouses << m->warehouse;
    rows.numbers.push_back({round8(m->cost)});
  }
  QVariantList params;
  const QString v = rows.table({QStringLiteral("c")}, params);
  books::write(
      QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) select 0,v.c,0,v.g,v.w,0 from ") +
          v +
          QStringLiteral(" where not exists (select 1 from jxc_kcsp k where k.ck_sn=v.w and k.g_sn=v.g) order by v.k"),
      params);
}

// The stock rows of goods that move once in their warehouse take the movement's quantities,
// the walk's total cost and, when the walk refreshes it, its average cost, in one statement
// (on SQLite, one statement kept prepared, a step for each row).
// A goods without a walk (the balancing goods, `ends` null) keeps its costs.  On SQLite it
// answers the positions of the movements whose stock row was missing (nothing was added).
std::vector<size_t> addToStockRows(const std::vector<const Movement*>& moved, const std::vector<const WalkEnd*>& ends) {
  std::vector<size_t> missing;
  std::vector<QVariantList> rows;
  rows.reserve(moved.size());
  for (size_t i = 0; i < moved.size(); ++i) {
    const Movement& m = *moved[i];
    const WalkEnd* e = ends[i];
    rows.push_back({m.goods, m.warehouse, round8(m.stockAtHand()), round8(m.quantity), round8(m.sold),
                    e ? round8(e->average) : 0.0, e ? round8(e->state.v) : 0.0,
                    e ? (e->refreshAverage ? 1.0 : 0.0) : -1.0});
  }
  using T = RowsColumn::Type;
  updateRows({.table = QStringLiteral("jxc_kcsp"),
              .columns = {{QStringLiteral("g"), T::Text},
                          {QStringLiteral("w"), T::Text},
                          {QStringLiteral("a"), T::Number},
                          {QStringLiteral("b"), T::Number},
                          {QStringLiteral("s"), T::Number},
                          {QStringLiteral("p"), T::Number},
                          {QStringLiteral("z"), T::Number},
                          {QStringLiteral("r"), T::Number}},
              .set = QStringLiteral("kc_sl=") + sqlRound(QStringLiteral("coalesce(kc_sl,0)+v.a"), 8) +
                     QStringLiteral(",kc_zsl=") + sqlRound(QStringLiteral("coalesce(kc_zsl,0)+v.b"), 8) +
                     QStringLiteral(",kc_xssl=") + sqlRound(QStringLiteral("coalesce(kc_xssl,0)+v.s"), 8) +
                     QStringLiteral(",kc_cbj=case when v.r=1 then v.p else kc_cbj end,kc_zcb=case when v.r>=0 then "
                                    "v.z else kc_zcb end"),
              .match = QStringLiteral("jxc_kcsp.ck_sn=v.w and jxc_kcsp.g_sn=v.g")},
             rows, &missing);
  return missing;
}

}  // namespace

void Step::postAll(const std::vector<Movement>& moved) {
  // A lone movement is posted on its own, unless its walk was read ahead (walkLedgers takes it).
  if (moved.size() < 2 && (moved.empty() || !walksReadAhead())) {
    for (const Movement& m : moved) post(m);
    return;
  }
  QStringList goods;
  for (const Movement& m : moved) goods << m.goods;
  // Where the walks were read ahead, the stock rows' averages came with them.
  const bool averagesAhead = !conn().runsInProcess() && walksReadAhead();
  AverageWatch averages = averagesAhead ? AverageWatch::afterWalksAhead(goods) : AverageWatch(goods);
  // 1. The ledgers and where their walks start.
  std::vector<LedgerStart> ledgers;
  std::vector<int> ledgerOf;
  QHash<QPair<QString, QString>, int> ledgerIndex;  // goods and warehouse -> its ledger
  for (const Movement& m : moved) {
    const qlonglong from = m.walkWholeDay ? 0 : m.ledgerId;
    int& slot = ledgerIndex[qMakePair(m.goods, m.warehouse)];  // 0: not seen yet, else the ledger + 1
    int found = slot - 1;
    if (found < 0) {
      ledgers.push_back(LedgerStart{m.goods, m.warehouse, m.date, m.flag, from});
      found = static_cast<int>(ledgers.size()) - 1;
      slot = found + 1;
    } else if (before(m.date, from, ledgers[found])) {
      ledgers[found].date = m.date;
      ledgers[found].fromId = from;
    }
    LedgerStart& l = ledgers[found];
    // The stock row's average follows the walk when any of the movements' codes asks for it.
    if (!movementRule(l.flag).costCode && movementRule(m.flag).costCode) l.flag = m.flag;
    ++l.movements;
    ledgerOf.push_back(found);
  }

  // 2. The walks, read together and their rows written together.  A ledger whose every
  // movement was walked as its row was written (writeLedgerRows), none of them from the day's
  // first row, ends where that walk did.
  std::vector<LedgerWalk> walks;
  std::vector<bool> walked(ledgers.size(), false);
  for (size_t i = 0; i < ledgers.size(); ++i) {
    LedgerStart& l = ledgers[i];
    if (l.goods == kBalancingGoods) continue;
    if (appended_ && l.fromId != 0) {
      const std::optional<AppendWalk::End> e = appended_->end(l.goods, l.warehouse);
      if (e && e->rows == l.movements) {
        l.end = e->end;
        walked[i] = true;
        continue;
      }
    }
    walks.push_back(LedgerWalk{l.goods, l.warehouse, l.date, l.flag, l.fromId});
  }
  WalkWrites writes;
  if (!walks.empty()) {
    const std::vector<WalkEnd> ends = walkLedgers(walks, writes, averagesAhead ? &averages : nullptr);
    size_t w = 0;
    for (size_t i = 0; i < ledgers.size(); ++i)
      if (ledgers[i].goods != kBalancingGoods && !walked[i]) ledgers[i].end = ends[w++];
  }
  averages.complete();  // nothing is written before it
  writes.write();

  // 3. The stock rows: those missing made first, then set-based for the goods that move once
  // in their warehouse, movement by movement (then their walk's costs) for the others.  On
  // SQLite, when every goods moves once, the rows are made only once an update has found one
  // missing (then as they would have been made first, and those updates run again): a stock
  // row is nearly always there, and looking for the missing ones first cost as much as the
  // updates.
  std::vector<const Movement*> first;
  std::vector<bool> made(ledgers.size(), false);
  for (size_t i = 0; i < moved.size(); ++i) {
    if (made[static_cast<size_t>(ledgerOf[i])]) continue;
    made[static_cast<size_t>(ledgerOf[i])] = true;
    first.push_back(&moved[i]);
  }
  const bool madeWhenMissing =
      conn().runsInProcess() && std::all_of(ledgers.begin(), ledgers.end(), [](const LedgerStart& l) { return l.movements == 1; });
  if (!madeWhenMissing) makeMissingStockRows(first);
  std::vector<const Movement*> once;
  std::vector<const WalkEnd*> onceEnds;
  for (size_t i = 0; i < moved.size(); ++i) {
    const LedgerStart& l = ledgers[ledgerOf[i]];
    if (l.movements != 1) continue;
    once.push_back(&moved[i]);
    onceEnds.push_back(l.goods == kBalancingGoods ? nullptr : &l.end);
  }
  if (!once.empty()) {
    const std::vector<size_t> missing = addToStockRows(once, onceEnds);
    if (!missing.empty()) {
      makeMissingStockRows(first);
      std::vector<const Movement*> again;
      std::vector<const WalkEnd*> againEnds;
      for (size_t i : missing) {
        again.push_back(once[i]);
        againEnds.push_back(onceEnds[i]);
      }
      addToStockRows(again, againEnds);
    }
  }
  for (size_t i = 0; i < moved.size(); ++i) {
    const LedgerStart& l = ledgers[ledgerOf[i]];
    if (l.movements == 1) continue;
    const Movement& m = moved[i];
    addToStockRow(m.goods, m.warehouse, m.stockAtHand(), m.quantity, m.sold, m.cost);
  }
  for (const LedgerStart& l : ledgers) {
    if (l.movements == 1 || l.goods == kBalancingGoods) continue;
    if (l.end.refreshAverage)
      books::write(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_zcb=? where ck_sn=? and g_sn=?"),
                   {round8(l.end.average), round8(l.end.state.v), l.warehouse, l.goods});
    else
      books::write(QStringLiteral("update jxc_kcsp set kc_zcb=? where ck_sn=? and g_sn=?"),
                   {round8(l.end.state.v), l.warehouse, l.goods});
  }

  // 4. The goods' own columns and the month's summary.
  postAllGoods(moved);

  // 5. The rows the walks re-priced, then the goods' averages that follow their stock rows.
  for (const LedgerStart& l : ledgers) followRepricedRows(l.end.repriced);
  averages.follow();
}

bool Step::settledMonth(const QString& month) {
  if (month != month_ || month_.isEmpty()) {
    month_ = month;
    settled_ = exists(QStringLiteral("select id from jxc_kcjs where js_rq=? limit 1"), {month});
  }
  return settled_;
}

void Step::post(const Movement& m) {
  const AverageWatch averages({m.goods});
  addToStockRow(m.goods, m.warehouse, m.stockAtHand(), m.quantity, m.sold, m.cost);
  recalcMovingAverageFrom(m.goods, m.warehouse, m.date, m.flag, 0, m.walkWholeDay ? 0 : m.ledgerId);
  postGoods(m);
  averages.follow();
}

namespace {

// The assignments of the goods' own columns a movement moves, over the values `amount`
// (the stock at hand it adds) and `cost` (its unit cost), with the goods' code `goods`:
// bound parameters ("?") for one movement, columns of the bound rows for many.  `params`
// takes what the assignments bind themselves.
QString goodsAssignments(const Movement& m, const QString& amount, const QString& cost, const QString& goods,
                         QVariantList& params, const std::function<void()>& bindAmount,
                         const std::function<void()>& bindCost) {
  QString set;
  auto assign = [&](const QString& part) { set += (set.isEmpty() ? QString() : QStringLiteral(",")) + part; };
  if (m.goodsTotal) {
    assign(QStringLiteral("g_kc=") + sqlRound(QStringLiteral("coalesce(g_kc,0)+") + amount, 8));
    bindAmount();
  }
  if (!m.counter.isEmpty())
    assign(m.counter + QStringLiteral("=coalesce(") + m.counter + (m.counterStep < 0 ? QStringLiteral(",0)-1") : QStringLiteral(",0)+1")));
  if (m.lastPurchase) {
    // The screens propose this last price and supplier; a cancel takes them back from the
    // latest receipt that remains.
    assign(QStringLiteral("g_scjj=") + cost + QStringLiteral(",ghs_sn=?"));
    bindCost();
    params << m.partner;
  }
  if (m.refreshAverage) {
    assign(QStringLiteral("g_pjjj=") + goodsAverageCostSql(goods, cost));
    bindCost();
    if (goods == QLatin1String("?")) params << m.goods;
  }
  return set;
}

// Two movements move the goods' own columns alike.
bool alike(const Movement& a, const Movement& b) {
  return a.goodsTotal == b.goodsTotal && a.counter == b.counter && a.counterStep == b.counterStep &&
         a.lastPurchase == b.lastPurchase && a.refreshAverage == b.refreshAverage && a.partner == b.partner;
}

}  // namespace

void Step::postGoods(const Movement& m) {
  // The goods' own columns in one update.
  QVariantList params;
  const QString q = QStringLiteral("?");
  const QString set = goodsAssignments(
      m, q, q, q, params, [&] { params << round8(m.stockAtHand()); }, [&] { params << round8(m.cost); });
  if (!set.isEmpty()) {
    params << m.goods;
    books::write(QStringLiteral("update jxc_goods set ") + set + QStringLiteral(" where g_sn=?"), params);
  }
  if (m.monthSummary && settledMonth(m.date.left(7)))
    cancel::addMonthSummary(m.date.left(7), m.warehouse, m.quantity, m.value);
}

void Step::postAllGoods(const std::vector<Movement>& moved) {
  // The goods that move once, alike, in one statement; the others movement by movement.
  std::vector<const Movement*> once;
  QHash<QString, int> times;
  for (const Movement& m : moved) ++times[m.goods];
  for (size_t i = 0; i < moved.size(); ++i)
    if (times.value(moved[i].goods) == 1 && alike(moved[i], moved.front())) once.push_back(&moved[i]);
  if (once.size() < 2) once.clear();
  if (!once.empty()) {
    BoundRows rows;
    for (const Movement* m : once) {
      rows.goods << m->goods;
      rows.warehouses << m->warehouse;
      rows.numbers.push_back({round8(m->stockAtHand()), round8(m->cost)});
    }
    QVariantList params;
    const QString set = goodsAssignments(*once.front(), QStringLiteral("v.a"), QStringLiteral("v.c"),
                                         QStringLiteral("jxc_goods.g_sn"), params, [] {}, [] {});
    if (!set.isEmpty()) {
      const QString v = rows.table({QStringLiteral("a"), QStringLiteral("c")}, params);
      books::write(QStringLiteral("update jxc_goods set ") + set + QStringLiteral(" from ") + v +
                       QStringLiteral(" where jxc_goods.g_sn=v.g"),
                   params);
    }
  }
  for (const Movement& m : moved) {
    const bool done = std::find(once.begin(), once.end(), &m) != once.end();
    if (!done) {
      postGoods(m);
    } else if (m.monthSummary && settledMonth(m.date.left(7))) {
      cancel::addMonthSummary(m.date.left(7), m.warehouse, m.quantity, m.value);
    }
  }
}

std::vector<Movement> Step::postRows(const Rows& rows, const Movement& like, int sign) {
  std::vector<Movement> moved = movementsOf(rows, like, sign);
  postAll(moved);
  return moved;
}

void Step::takeBack(const Movement& m) {
  cancel::addStock(m.goods, m.warehouse, -m.stockAtHand(), -m.quantity, -m.sold);
  walks_.note(m.goods, m.warehouse, m.date, m.flag);
  if (m.goodsTotal || !m.counter.isEmpty())
    cancel::addGoodsStock(m.goods, m.goodsTotal ? -m.stockAtHand() : 0.0,
                          m.counter.isEmpty() ? QString()
                                              : QStringLiteral(",") + m.counter + QStringLiteral("=coalesce(") +
                                                    m.counter +
                                                    (m.counterStep < 0 ? QStringLiteral(",0)+1") : QStringLiteral(",0)-1")));
  if (m.refreshAverage) averages_.note(m.goods, m.cost);
  if (m.monthSummary) cancel::addMonthSummary(m.date.left(7), m.warehouse, -m.quantity, -m.value);
}

std::vector<Movement> Step::takeBackRows(const Rows& rows, const Movement& like, int sign,
                                        const std::function<void(Movement&)>& adjust) {
  std::vector<Movement> moved = movementsOf(rows, like, sign);
  for (Movement& m : moved) {
    if (adjust) adjust(m);
    takeBack(m);
  }
  return moved;
}

std::vector<Movement> Step::takeBackLedger(const QString& number, const Movement& like, int sign,
                                          const std::function<void(Movement&)>& adjust, bool skipBalancing,
                                          const QString& valueColumn) {
  const Rows rows = select(QStringLiteral("select id,g_sn,ck_sn,gl_sl,") + valueColumn +
                               QStringLiteral(" as gl_zje,gl_dj,gl_kdrq,gl_flag,id2 from jxc_goodslist where ") +
                               (skipBalancing ? QStringLiteral("g_sn<>'00000000' and ") : QString()) +
                               QStringLiteral("gl_djh=? order by id"),
                           {number});
  return takeBackRows(rows, like, sign, adjust);
}

void Step::finish(const QString& number) {
  books::write(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
  runQueued();
}

void Step::runQueued() const {
  const AverageWatch averages(walks_.goods());
  walks_.run();
  averages_.run();
  averages.follow();
}

void takeBackBatches(const QString& number, const BatchRule& rule) {
  if (!fifoCosting()) return;
  if (rule.consumed) restoreConsumedLots(number);
  if (rule.returned) restoreReturnedLots(number);
  if (rule.made) deleteBatchesOf(number);
}

LotTake consumeBatches(const Movement& m, const QString& batchNumber, bool named, LotRun* run) {
  const QString link = QString::number(m.link);
  if (batchNumber.isEmpty())
    return consumeLots(m.number, m.goods, m.warehouse, m.date, link, m.flag, -m.quantity, named, run);
  return consumeSourceLot(m.number, m.goods, m.warehouse, m.date, link, batchNumber, m.flag, -m.quantity, named,
                          run);
}

namespace {
// One batch per ledger row of the number with this flag (a positive quantity, or any but 0
// with `anySign`) whose id is above `afterId`.
void insertBatchesFromLedger(const QString& number, const QString& flag, const QString& day, const QString& valueColumn,
                             bool anySign, const QString& linkColumn, qlonglong afterId) {
  const QString value = sqlRound(QStringLiteral("coalesce(") + valueColumn + QStringLiteral(",0)"), totalDecimals());
  // The batch is worth what its row brought in (to the total decimals, as the ledger's running
  // value takes it), its unit cost that value per base piece: a
  // discount, a unit conversion or a price of more decimals never makes it worth another
  // figure than its row.
  books::write(QStringLiteral(
                   "insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) "
                   "select gl_flag,gl_djh,?,g_sn,") +
                   unitCostSql(value, QStringLiteral("gl_sl")) + QStringLiteral(",gl_sl,") + value +
                   QStringLiteral(",ck_sn,gl_sl,0,") + linkColumn +
                   (anySign ? QStringLiteral(" from jxc_goodslist where gl_sl<>0 and g_sn<>'00000000' and ")
                            : QStringLiteral(" from jxc_goodslist where gl_sl>0 and ")) +
                   QStringLiteral("gl_flag=? and gl_djh=? and id>? order by id"),
               {day, flag, number, afterId});
}
}  // namespace

void makeBatchesFromLedger(const QString& number, const QString& flag, const QString& day, const QString& valueColumn,
                           bool anySign, const QString& linkColumn) {
  deleteBatchesOf(number);
  insertBatchesFromLedger(number, flag, day, valueColumn, anySign, linkColumn, 0);
  coverOwedPieces(number);
}

void makeBatchesFromNewRows(const QString& number, const QString& flag, qlonglong afterId, const QString& day) {
  insertBatchesFromLedger(number, flag, day, QStringLiteral("gl_zje"), false, QStringLiteral("id2"), afterId);
  coverOwedPieces(number);
}

void dropEmptyStockRows(const QString& warehouse, const QStringList& goods) {
  for (const QString& g : goods)
    books::write(
        QStringLiteral("delete from jxc_kcsp where ck_sn=? and g_sn=? and abs(coalesce(kc_sl,0))<") + platform::kQuantityToleranceSql + QStringLiteral(" and "
                       "abs(coalesce(kc_zsl,0))<") + platform::kQuantityToleranceSql + QStringLiteral(" and abs(coalesce(kc_xssl,0))<") + platform::kQuantityToleranceSql + QStringLiteral(" and "
                       "abs(coalesce(kc_zcb,0))<") + platform::kQuantityToleranceSql + QStringLiteral(" and not exists (select 1 from jxc_goodslist a where "
                       "a.ck_sn=? and a.g_sn=?)"),
        {warehouse, g, warehouse, g});
}

void countCorrectionsInMonth(const QString& number, int sign) {
  // The codes whose documents' postings and cancels keep the month summary (monthSummary):
  // overflows, transfers, processing orders and outsourcing orders' returned materials.
  static const char* const kept[] = {"by", "db", "jg", "wp"};
  QString rows = QStringLiteral("from jxc_goodslist g where g.gl_djh=? and g.gl_sl=0 and g.gl_note=? and g.gl_flag in (");
  QVariantList ofRows{number, coverCorrectionNote()};
  for (const char* code : kept) {
    rows += ofRows.size() > 2 ? QStringLiteral(",?") : QStringLiteral("?");
    ofRows << QString::fromLatin1(code);
  }
  rows += QStringLiteral(") and g.ck_sn=jxc_kcjs.ck_sn and substr(g.gl_kdrq,1,7)=jxc_kcjs.js_rq");
  QVariantList params{sign};
  params << ofRows << ofRows;
  books::write(QStringLiteral("update jxc_kcjs set js_zje=") +
                   sqlRound(QStringLiteral("coalesce(js_zje,0)+?*coalesce((select sum(g.gl_zje) ") + rows +
                                QStringLiteral("),0)"),
                            8) +
                   QStringLiteral(" where exists (select 1 ") + rows + QStringLiteral(")"),
               params);
}

void monthStep(const QString& date, const QString& warehouse) {
  const QString month = date.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(warehouse, month);
}

}  // namespace books::stock
