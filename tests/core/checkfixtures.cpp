/*
 * Writes stock documents directly into the account set's tables and then checks them, so that
 * tests get posted documents to compare and cancel. A store function draws a number, writes
 * unchecked lines and a header, and returns the number; the matching check function takes that
 * number, marks the header checked and posts line by line. Posting goes through one ledger helper
 * that inserts the row, moves the stock row and walks the goods' ledger, with goods totals, month
 * sums, FIFO layers, cash and partner rows added where the kind needs them. The snapshot functions
 * read the tables as text, so that two states can be compared. A signed-in operator and an open
 * database are needed first.
 */
#include "checkfixtures.h"

#include <algorithm>
#include <stdexcept>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "platform/clock.h"

using books::exec;
using books::Rows;
using books::scalar;
using books::select;

namespace checkfix {

namespace {

// Read from the login state at each use, so the operator must be signed in before a document is
// stored or checked.
QString op() { return loginState().operatorName; }
QString today() { return platform::clock::todayText(); }
// Asked again at each call instead of being kept, because the cost method decides both how a
// stocktake is stored and how the checks treat layers.
bool fifo() { return books::fifoCosting(); }

// The store functions call this once, before their first insert, and give the one number to the
// header and all lines. It is drawn from gl_djh of the table passed in, which is the line table,
// or the order table itself where a kind has no separate header.
QString newNumber(const QString& lineTable, const QString& prefix, const QString& date) {
  return nextDocNumberForDate(lineTable, QStringLiteral("gl_djh"), prefix, date);
}

// One goods-ledger row as the check routines of the stock screens write it.
struct Ledger {
  // Takes the amounts with the sign they shall have in the ledger. The cost and the sign switch
  // for gl_je are no arguments: a caller that needs them sets the fields before calling post.
  Ledger(QString code, QString doc, QString day, QString goodsCode, QString warehouseCode, double price,
         double quantity, double value, long long link = 0, QString branch = {}, QString partnerCode = {})
      : flag(std::move(code)), number(std::move(doc)), date(std::move(day)), goods(std::move(goodsCode)),
        warehouse(std::move(warehouseCode)), dj(price), sl(quantity), zje(value), id2(link), fdmc(std::move(branch)),
        partner(std::move(partnerCode)) {}
  QString flag, number, date, goods, warehouse;
  // Unit price, quantity and amount of the row. They are kept unrounded here and rounded to 8
  // places only when the row is inserted.
  double dj = 0, sl = 0, zje = 0;
  // The id of the line that this row belongs to or settles, for example the loan line both for a
  // loan and for its return.
  long long id2 = 0;
  QString fdmc, partner;
  // Zero stands for "no cost named"; zcbOf decides by the row's code whether that is stored as 0
  // or left empty.
  double zcb = 0;
  bool valueLeaves = false;  // gl_je carries the value with the opposite sign (issues counted as positive)
};

// A row's cost gl_zcb: an issue's or a sale's as given; a row of any other code that names
// none leaves it empty, as the postings' rows do, and is walked at its amount.
QVariant zcbOf(const Ledger& r) {
  // With a cost of 0, a row coded ly is written with gl_zcb 0, while a db or bs row is written
  // with an empty gl_zcb. The difference matters because the ledger walk takes an empty cost to
  // mean the row's amount.
  const bool issue = r.flag == QLatin1String("xs") || r.flag == QLatin1String("xt") || r.flag == QLatin1String("ly") ||
                     r.flag == QLatin1String("lt");
  return issue || r.zcb != 0 ? QVariant(round8(r.zcb)) : QVariant();
}

// The goods' name, short code, unit and present average are copied by selecting from jxc_goods, so
// a goods code that is not there inserts no row at all. The running balance columns are written as
// 0, and gl_taxdj repeats the unit price because the tax is 0.
long long insertLedger(const Ledger& r) {
  exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,ck_sn,gl_dj,gl_sl,"
                      "gl_zje,gl_je,gl_zcb,id2,gl_fdmc,ghs_sn,gl_kc,gl_kczje,gl_sqsl,gl_sqje,gl_pjjj,gl_checker,"
                      "gl_chkrq,gl_lr,gl_dzl,gl_tax,gl_taxje,gl_taxdj,gl_lsj,gl_dqkc) select ?,?,?,g_sn,g_name,g_jm,"
                      "dw_name,?,?,?,?,?,?,?,?,?,0,0,0,0,g_pjjj,?,?,0,1,0,0,?,0,0 from jxc_goods where g_sn=?"),
       {r.flag, r.number, r.date, r.warehouse, round8(r.dj), round8(r.sl), round8(r.zje),
        round8(r.valueLeaves ? -r.zje : r.zje),
        zcbOf(r), r.id2, r.fdmc, r.partner, op(), today(), round8(r.dj), r.goods});
  // The newest id of this document is the row just inserted, as long as ids rise. The goods code
  // must therefore exist, or an earlier row of the same document would be answered.
  return scalar(QStringLiteral("select max(id) from jxc_goodslist where gl_djh=?"), {r.number}).toLongLong();
}

// Inserts the row, moves the stock row and walks the goods' ledger from it.
long long post(const Ledger& r, double atHand, double book, double sold = 0) {
  // The row has to be inserted first, since the walk starts from its id. The stock changes are
  // passed apart from the ledger quantity because their signs can differ: a loan of 3 has quantity
  // 3 in the ledger but moves the stock row by -3.
  const long long id = insertLedger(r);
  books::addToStockRow(r.goods, r.warehouse, atHand, book, sold, r.dj);
  recalcMovingAverage(QString::number(id), QStringLiteral("0"));
  return id;
}

// `extra` is a piece of SQL appended to the update's set list, so it must begin with a comma, as
// the exchange check's does.
void goodsStock(const QString& goods, double quantity, const QString& extra = {}) {
  books::cancel::addGoodsStock(goods, quantity, extra);
}

// The month is the first seven characters of the date, so 2023-05-08 counts in 2023-05; dates must
// be text in that form. Quantity and amount are signed, and goods that leave are passed as
// negative.
void month(const QString& date, const QString& warehouse, double quantity, double amount) {
  books::cancel::addMonthSummary(date.left(7), warehouse, quantity, amount);
}

// To be called after the stock row has been moved, because the average is refreshed from the stock
// rows as they stand.
void average(const QString& goods, double price) { books::cancel::refreshGoodsAverage(goods, price); }

// The prefix includes its underscore: "db_" gives db_status, db_checker and db_chkrq. The status
// is not looked at before, so a check function expects a document that is still unchecked.
void markChecked(const QString& table, const QString& prefix, const QString& number) {
  exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + prefix + QStringLiteral("status=1,") + prefix +
           QStringLiteral("checker=?,") + prefix + QStringLiteral("chkrq=? where gl_djh=?"),
       {op(), today(), number});
}

// An expense (negative) or income (positive) row of a check, already checked.
void costRow(const QString& number, const QString& date, double amount, const QString& note,
             const QString& kind = {}) {
  // The sign alone chooses the direction, and zero counts as income. An amount of -12.5 is stored
  // as -12.5 with fy_sc 1, and 12.5 with fy_sc 2. A given `kind` replaces only fy_lx; fy_flag
  // still follows the sign.
  const bool expense = amount < 0;
  const QString lx = kind.isEmpty() ? (expense ? QStringLiteral("费用") : QStringLiteral("收入")) : kind;
  exec(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,fy_flag,de_sn,fy_kmmc,"
                      "fy_chk) values (?,?,?,?,'100001',?,?,?,?,'100001','现金','1')"),
       {number, date, lx, round8(amount), note, op(), expense ? QStringLiteral("费用") : QStringLiteral("收入"),
        expense ? QStringLiteral("1") : QStringLiteral("2")});
}

// A line's own warehouse wins; the header's is used only where the line leaves it empty.
QString warehouseOf(const Line& l, const QString& header) { return l.warehouse.isEmpty() ? header : l.warehouse; }

// Runs a check in one transaction, as the screens' checks will.
template <typename F>
void inTransaction(F body) {
  // The scope is declared before the transaction and so outlives it, as C++ destroys locals in
  // reverse order. An exception from the body skips the commit, so a check must do all its writing
  // inside the body.
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  body();
  tx.commit();
}

// The layer made by an inbound row under FIFO.
void makeLayer(const QString& flag, const QString& number, const QString& date, const QString& goods, double price,
               double qty, double value, const QString& warehouse, long long link) {
  // The remaining quantity gl_sysl starts equal to gl_sl, so the layer is wholly open. The link
  // goes to id2, where storeStocktake reads it back to tie a counted line to its layer. The date
  // is cut to its first ten characters, which drops any time of day.
  exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,"
                      "id2) values (?,?,?,?,?,?,?,?,?,0,?)"),
       {flag, number, date.left(10), goods, round8(price), round8(qty), round8(value), warehouse, round8(qty), link});
}

}  // namespace

// ---------------------------------------------------------------------------
namespace {
// The tables and their columns of the database open now (the schema does not change
// within a test).
const QMap<QString, QStringList>& schemaOf(Connection& c) {
  // Kept between calls so that the many snapshots of one test don't ask for the schema each time.
  // The returned reference points into this map and is refilled when the connection's target
  // changes, so it should not be held across a change of database.
  static QString target;
  static QMap<QString, QStringList> tables;
  if (target != c.target() || tables.isEmpty()) {
    tables.clear();
    for (const QString& t : c.tables()) tables.insert(t, c.columns(t));
    target = c.target();
  }
  return tables;
}
}  // namespace

// An entry "table.column" in `ignored` blanks that column in the rows of document `owner`, and
// "*table.column" blanks it in every row. An empty `owner` makes all rows count as owned; an empty
// `only` takes all tables.
Snapshot snapshotAll(const QStringList& ignored, const QString& owner, const QStringList& only) {
  Snapshot out;
  Connection& c = dm().ADOConn;
  const QMap<QString, QStringList>& schema = schemaOf(c);
  for (auto it = schema.constBegin(); it != schema.constEnd(); ++it) {
    const QString& table = it.key();
    // The operation log is left out even when `only` names it, so that logging an action does not
    // count as a difference.
    if (table == QLatin1String("jxc_log") || (!only.isEmpty() && !only.contains(table))) continue;
    const QStringList& cols = it.value();
    // This is -1 for a table without gl_djh. With an owner given, none of that table's rows are
    // owned, and only the starred entries can blank anything there.
    const int ownerCol = cols.indexOf(QStringLiteral("gl_djh"));
    // The columns are named in the order of the list, so that cell k of a row belongs to cols[k]
    // below.
    const Rows r = select(QStringLiteral("select ") + cols.join(QLatin1Char(',')) + QStringLiteral(" from ") + table);
    QStringList rows;
    for (int i = 0; i < r.size(); ++i) {
      const bool owned = owner.isEmpty() || (ownerCol >= 0 && r.str(i, ownerCol) == owner);
      QStringList cells;
      for (int k = 0; k < cols.size(); ++k) {
        const QString name = table + QLatin1Char('.') + cols[k];
        const bool blank = ignored.contains(QLatin1Char('*') + name) || (owned && ignored.contains(name));
        // A blanked cell still shows its column name, as in "id=~", so a row keeps its shape and
        // can be compared and read in a difference report.
        cells << cols[k] + QLatin1Char('=') + (blank ? QStringLiteral("~") : r.str(i, k));
      }
      rows << cells.join(QLatin1Char('|'));
    }
    // The select has no order, so rows are sorted here, after blanking. Two states with equal rows
    // then give equal lists, however the database returns them.
    rows.sort();
    out.insert(table, rows);
  }
  return out;
}

// An empty answer means the snapshots agree. Otherwise each differing table is named, with "-"
// before rows found only earlier and "+" before rows found only later; a changed row therefore
// appears once under each sign.
QString describeDifferences(const Snapshot& before, const Snapshot& after) {
  QString out;
  // Starts with the tables of the first snapshot and adds those found only in the second, so that
  // a table missing on one side is still compared.
  QStringList tables = before.keys();
  for (const QString& t : after.keys())
    if (!tables.contains(t)) tables << t;
  for (const QString& t : tables) {
    // A table missing from a snapshot gives an empty list here and thus equals a table without
    // rows. The lists are sorted already, so comparing them directly is enough to pass over
    // unchanged tables.
    const QStringList a = before.value(t), b = after.value(t);
    if (a == b) continue;
    out += t + QStringLiteral(":\n");
    for (const QString& row : a)
      if (!b.contains(row)) out += QStringLiteral("  - ") + row + QLatin1Char('\n');
    for (const QString& row : b)
      if (!a.contains(row)) out += QStringLiteral("  + ") + row + QLatin1Char('\n');
  }
  return out;
}

// When the goods stands on several lines of the document, the first one's id is answered; when it
// is on none, the answer is 0. Tests use the id as the link of a later document's line.
long long lineId(const QString& table, const QString& number, const QString& goods) {
  return scalar(QStringLiteral("select min(id) from ") + table + QStringLiteral(" where gl_djh=? and g_sn=?"),
                {number, goods})
      .toLongLong();
}

// ---------------------------------------------------------------------------
// Transfers.
QString storeTransfer(const QString& date, const QString& from, const QString& to, const std::vector<Line>& lines) {
  // A line's link and layerDoc go into idck and gl_djh2. Under FIFO a filled layerDoc later makes
  // the check take from that document's layer, while an empty one lets it take from the
  // warehouse's layers in general.
  const QString n = newNumber(QStringLiteral("jxc_dbsp"), QStringLiteral("DB"), date);
  for (const Line& l : lines)
    exec(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_dj,db_zje,db_zsl,idck,gl_djh2,a_name,dw_name) "
                        "values (?,?,?,?,?,?,?,?,?,'个')"),
         {n, l.goods, l.qty, l.price, round8(l.qty * l.price), l.qty, l.link, l.layerDoc, op()});
  exec(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,u_sn,a_name,db_note) values "
                      "(?,?,?,?,0,'100001',?,'')"),
       {n, from, to, date, op()});
  return n;
}

void checkTransfer(const QString& number) {
  inTransaction([&] {
    Rows h = select(QStringLiteral("select ck_out,ck_in,db_dbrq from jxc_kcdbd where gl_djh=?"), {number});
    const QString from = h.str(0, 0), to = h.str(0, 1), date = h.str(0, 2);
    markChecked(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_"), number);
    // A line without a link gets its own id as the link. This has to run before the lines are read
    // below, because the link read there goes to the layer taking and into the new layer.
    if (fifo()) exec(QStringLiteral("update jxc_dbsp set idck=id where (idck=0 or idck is null) and gl_djh=?"), {number});
    Rows lines = select(QStringLiteral("select id,g_sn,db_zsl,db_dj,idck,gl_djh2 from jxc_dbsp where gl_djh=? order by id"),
                        {number});
    for (int i = 0; i < lines.size(); ++i) {
      const QString goods = lines.str(i, 1), link = lines.str(i, 4), source = lines.str(i, 5);
      const double qty = lines.num(i, 2);
      double unit = lines.num(i, 3);
      if (fifo()) {
        // The layers are taken from the sending warehouse before anything is posted, since the
        // cost of what was taken sets the price of both ledger rows.
        const LotTake t = source.isEmpty()
                              ? consumeLots(number, goods, from, date, link, QStringLiteral("db"), qty)
                              : consumeSourceLot(number, goods, from, date, link, source, QStringLiteral("db"), qty);
        // The line's stored price gives way to the cost really taken: a cost of 56 for 10 pieces
        // gives 5.6. The quantity must not be 0. Rounding to 8 places can leave a trace: a cost of
        // 10 for 3 pieces gives 3.33333333, and so an amount of 9.99999999.
        unit = round8(t.cost / qty);
      }
      // One transfer line makes two ledger rows, the arrival first and then the departure, with
      // opposite signs at the same price. The goods' total stock is not touched, because moving
      // between warehouses does not change it; the two month sums do change.
      post({QStringLiteral("db"), number, date, goods, to, unit, qty, qty * unit}, qty, qty);
      month(date, to, qty, qty * unit);
      post({QStringLiteral("db"), number, date, goods, from, unit, -qty, -qty * unit}, -qty, -qty);
      month(date, from, -qty, -qty * unit);
      // The goods arrive as one new layer dated with the transfer, at the averaged unit cost, even
      // when they were taken from several older layers.
      if (fifo()) makeLayer(QStringLiteral("db"), number, date, goods, unit, qty, qty * unit, to, link.toLongLong());
    }
  });
}

// ---------------------------------------------------------------------------
// Stocktakes.
QString storeStocktake(const QString& date, const QString& warehouse, const std::vector<Line>& counts) {
  // Only the count is stored here; no stock is moved. How many lines a counted goods gets depends
  // on the cost method in force at this moment.
  const QString n = newNumber(QStringLiteral("jxc_kcpdsp"), QStringLiteral("PD"), date);
  // The amount is the difference at the line's price, not the value of the count: 8 counted
  // against 10 in the books at 5 gives -10.
  auto line = [&](const QString& goods, double counted, double price, double book, double bookAll,
                  const QString& layerDoc, const QString& layerDate, long long link) {
    exec(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,pd_dj,pd_zje,kc_sl,kc_zsl,idck,gl_djh2,pd_rkrq,"
                        "a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
         {n, goods, round8(counted), round8(price), round8((counted - book) * price), round8(book), round8(bookAll), link,
          layerDoc, layerDate, op()});
  };
  for (const Line& c : counts) {
    if (!fifo()) {
      // Without FIFO each count makes one line at the given price, with no layer named. A goods
      // that has no row in the warehouse is counted against a book quantity of 0, so its whole
      // count is surplus.
      Rows k = select(QStringLiteral("select kc_sl,kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?"), {c.goods, warehouse});
      line(c.goods, c.qty, c.price, k.empty() ? 0 : k.num(0, 0), k.empty() ? 0 : k.num(0, 1), QString(), QString(), 0);
      continue;
    }
    // Under FIFO each open layer gets its own line, oldest first, priced from the layer and not
    // from the count. A goods without an open layer gets no line.
    Rows layers = select(QStringLiteral("select gl_djh,id2,gl_sysl,gl_dj,gl_kdrq from jxc_rklist where g_sn=? and "
                                        "ck_sn=? and gl_sysl>0 order by gl_kdrq,id"),
                         {c.goods, warehouse});
    for (int i = 0; i < layers.size(); ++i) {
      const double book = layers.num(i, 2);
      // The given quantity is the count of the oldest layer alone; the others are counted as they
      // stand. With layers of 6 and 4 and a given 5, the lines are 5 against 6 and 4 against 4, so
      // the whole difference of -1 falls on the first layer.
      line(c.goods, i == 0 ? c.qty : book, layers.num(i, 3), book, book, layers.str(i, 0), layers.str(i, 4),
           layers.integer(i, 1));
    }
  }
  exec(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_rq,ck_sn,u_sn,pd_status,a_name,pd_note) values "
                      "(?,?,?,'100001',0,?,'')"),
       {n, date, warehouse, op()});
  return n;
}

// ---------------------------------------------------------------------------
// Splits and bundles.
namespace {
// `p` is the prefix of the columns and `prefix` that of the number. Lines may name warehouses of
// their own, while the head always uses the header's.
QString storeCombination(const QString& table, const QString& lines, const char* p, const QString& prefix,
                         const QString& date, const QString& warehouse, const Line& head,
                         const std::vector<Line>& parts) {
  const QString n = newNumber(lines, prefix, date);
  const QString x = QString::fromLatin1(p);
  for (const Line& l : parts)
    exec(QStringLiteral("insert into ") + lines + QStringLiteral(" (gl_djh,g_sn,") + x + QStringLiteral("dj,") + x +
             QStringLiteral("sl,") + x + QStringLiteral("zje,ck_sn,a_name) values (?,?,?,?,?,?,?)"),
         {n, l.goods, l.price, l.qty, round8(l.qty * l.price), warehouseOf(l, warehouse), op()});
  // The date column's name repeats the kind, cf_cfrq or kb_kbrq, so it can't be built from the
  // column prefix alone. checkCombination makes the same choice from the ledger code.
  const QString dateCol = x + (prefix == QLatin1String("CF") ? QStringLiteral("cfrq") : QStringLiteral("kbrq"));
  exec(QStringLiteral("insert into ") + table + QStringLiteral(" (gl_djh,ck_sn,") + dateCol + QStringLiteral(",g_sn,") +
           x + QStringLiteral("cbj,") + x + QStringLiteral("sl,") + x + QStringLiteral("status,u_sn,a_name) values "
                                                                                     "(?,?,?,?,?,?,0,'100001',?)"),
       {n, warehouse, date, head.goods, head.price, head.qty, op()});
  return n;
}

// `headLeaves`: the split's source leaves and its lines arrive; otherwise the bundle's
// lines leave and the bundle arrives.  `refreshAll`: every goods gets the refreshed average.
void checkCombination(const QString& number, const QString& table, const QString& lines, const char* p,
                      const QString& flag, bool headLeaves, bool refreshAll) {
  const QString x = QString::fromLatin1(p);
  inTransaction([&] {
    const QString dateCol = x + (flag == QLatin1String("cf") ? QStringLiteral("cfrq") : QStringLiteral("kbrq"));
    Rows h = select(QStringLiteral("select ck_sn,") + dateCol + QStringLiteral(",g_sn,") + x + QStringLiteral("sl,") + x +
                        QStringLiteral("cbj from ") + table + QStringLiteral(" where gl_djh=?"),
                    {number});
    const QString warehouse = h.str(0, 0), date = h.str(0, 1);
    markChecked(table, x, number);
    // Takes a signed quantity and applies it alike to the ledger, the stock row, the goods' total
    // and the month, so the caller decides the direction only once.
    auto move = [&](const QString& goods, const QString& wh, double sl, double price) {
      post({flag, number, date, goods, wh, price, sl, sl * price}, sl, sl);
      goodsStock(goods, sl);
      // In a split only the goods that arrive get a new average, as a departure has a negative
      // quantity; in a bundle `refreshAll` lets the departing parts through as well. The call must
      // stay after post, which moves the stock row the average is taken from.
      if (refreshAll || sl > 0) average(goods, price);
      month(date, wh, sl, sl * price);
    };
    // Stored quantities are positive, and the sign is added here; the lines get the opposite one.
    // Splitting 2 pieces into 6 parts moves the head by -2 and the parts by +6, while bundling
    // turns both signs.
    const double headSign = headLeaves ? -1 : 1;
    // What leaves is posted before what arrives: a split posts its head here, ahead of the lines,
    // and a bundle posts it after them, below. Exactly one of the two calls runs.
    if (headLeaves) move(h.str(0, 2), warehouse, headSign * h.num(0, 3), h.num(0, 4));
    Rows l = select(QStringLiteral("select g_sn,") + x + QStringLiteral("sl,") + x + QStringLiteral("dj,ck_sn from ") +
                        lines + QStringLiteral(" where gl_djh=? order by id"),
                    {number});
    for (int i = 0; i < l.size(); ++i) move(l.str(i, 0), l.str(i, 3), -headSign * l.num(i, 1), l.num(i, 2));
    if (!headLeaves) move(h.str(0, 2), warehouse, headSign * h.num(0, 3), h.num(0, 4));
  });
}
}  // namespace

QString storeSplit(const QString& date, const QString& warehouse, const Line& source, const std::vector<Line>& lines) {
  return storeCombination(QStringLiteral("jxc_cfd"), QStringLiteral("jxc_cfsp"), "cf_", QStringLiteral("CF"), date,
                          warehouse, source, lines);
}
// The head leaves and the lines arrive, and only the arriving goods have their averages refreshed.
void checkSplit(const QString& number) {
  checkCombination(number, QStringLiteral("jxc_cfd"), QStringLiteral("jxc_cfsp"), "cf_", QStringLiteral("cf"), true,
                   false);
}
QString storeBundle(const QString& date, const QString& warehouse, const Line& bundle, const std::vector<Line>& lines) {
  return storeCombination(QStringLiteral("jxc_kbd"), QStringLiteral("jxc_kbsp"), "kb_", QStringLiteral("KB"), date,
                          warehouse, bundle, lines);
}
// The lines leave and the head arrives, and all goods of the document have their averages
// refreshed.
void checkBundle(const QString& number) {
  checkCombination(number, QStringLiteral("jxc_kbd"), QStringLiteral("jxc_kbsp"), "kb_", QStringLiteral("kb"), false,
                   true);
}

// ---------------------------------------------------------------------------
// Losses and overflows.
namespace {
// Both kinds store positive quantities and amounts; the direction lies only in the choice of
// tables and is turned into a sign by the check. The tables, the number prefix and the column
// prefix must be chosen alike here and in the check.
QString storeLossOrOverflow(bool overflow, const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  const QString x = overflow ? QStringLiteral("by_") : QStringLiteral("bs_");
  const QString n = newNumber(overflow ? QStringLiteral("jxc_bysp") : QStringLiteral("jxc_bssp"),
                              overflow ? QStringLiteral("BY") : QStringLiteral("BS"), date);
  for (const Line& l : lines)
    exec(QStringLiteral("insert into ") + (overflow ? QStringLiteral("jxc_bysp") : QStringLiteral("jxc_bssp")) +
             QStringLiteral(" (gl_djh,g_sn,") + x + QStringLiteral("sl,") + x + QStringLiteral("dj,") + x +
             QStringLiteral("zje,idck,gl_djh2,a_name) values (?,?,?,?,?,?,?,?)"),
         {n, l.goods, l.qty, l.price, round8(l.qty * l.price), l.link, l.layerDoc, op()});
  exec(QStringLiteral("insert into ") + (overflow ? QStringLiteral("jxc_byd") : QStringLiteral("jxc_bsd")) +
           QStringLiteral(" (gl_djh,ck_sn,") + x + (overflow ? QStringLiteral("byrq,") : QStringLiteral("bsrq,")) + x +
           QStringLiteral("status,u_sn,a_name) values (?,?,?,0,'100001',?)"),
       {n, warehouse, date, op()});
  return n;
}

void checkLossOrOverflow(bool overflow, const QString& number) {
  const QString x = overflow ? QStringLiteral("by_") : QStringLiteral("bs_");
  const QString header = overflow ? QStringLiteral("jxc_byd") : QStringLiteral("jxc_bsd");
  const QString lines = overflow ? QStringLiteral("jxc_bysp") : QStringLiteral("jxc_bssp");
  const QString flag = overflow ? QStringLiteral("by") : QStringLiteral("bs");
  inTransaction([&] {
    Rows h = select(QStringLiteral("select ck_sn,") + x + (overflow ? QStringLiteral("byrq") : QStringLiteral("bsrq")) +
                        QStringLiteral(" from ") + header + QStringLiteral(" where gl_djh=?"),
                    {number});
    const QString warehouse = h.str(0, 0), date = h.str(0, 1);
    markChecked(header, x, number);
    // As for transfers, lines without a link take their own id, and this must happen before they
    // are read. An overflow's new layer carries that id, and a loss hands it to the layer taking.
    if (fifo())
      exec(QStringLiteral("update ") + lines + QStringLiteral(" set idck=id where (idck=0 or idck is null) and gl_djh=?"),
           {number});
    Rows l = select(QStringLiteral("select g_sn,") + x + QStringLiteral("sl,") + x + QStringLiteral("dj,") + x +
                        QStringLiteral("zje,idck,gl_djh2 from ") + lines + QStringLiteral(" where gl_djh=? order by id"),
                    {number});
    double total = 0;
    for (int i = 0; i < l.size(); ++i) {
      const QString goods = l.str(i, 0), link = l.str(i, 4), source = l.str(i, 5);
      const double qty = l.num(i, 1), price = l.num(i, 2), zje = l.num(i, 3);
      // Only a loss takes from layers. The ledger still gets the price and amount stored on the
      // line, not the cost of the layers taken, so a test should store a loss at its layers' price
      // where the two are to agree.
      if (fifo() && !overflow) {
        if (source.isEmpty())
          consumeLots(number, goods, warehouse, date, link, flag, qty);
        else
          consumeSourceLot(number, goods, warehouse, date, link, source, flag, qty);
      }
      // A loss of 2 pieces at 5 is posted as -2 and -10, an overflow of the same as 2 and 10. The
      // signed values are also what the total adds up.
      const double sl = overflow ? qty : -qty, value = overflow ? zje : -zje;
      post({flag, number, date, goods, warehouse, price, sl, value}, sl, sl);
      goodsStock(goods, sl);
      month(date, warehouse, sl, value);
      total += value;
      // The overflow becomes a layer of its own at the line's price, linked by idck, so that later
      // issues can draw on it.
      if (fifo() && overflow) makeLayer(flag, number, date, goods, price, qty, zje, warehouse, link.toLongLong());
    }
    // The document gets one row for all its lines, and the sign of the total picks its side:
    // losses of 20 and 15 make an expense of -35, an overflow makes an income.
    costRow(number, date, total,
            (overflow ? QStringLiteral("报溢单") : QStringLiteral("报损单")) + number + QStringLiteral("成本差额"));
  });
}
}  // namespace

QString storeLoss(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  return storeLossOrOverflow(false, date, warehouse, lines);
}
void checkLoss(const QString& number) { checkLossOrOverflow(false, number); }
QString storeOverflow(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  return storeLossOrOverflow(true, date, warehouse, lines);
}
void checkOverflow(const QString& number) { checkLossOrOverflow(true, number); }

// ---------------------------------------------------------------------------
// Production receipts and returns.
namespace {
// `flag` is 1 for a receipt and -1 for a return. It chooses the number prefix and is stored in
// sc_flag on header and lines; the quantities are stored as given, so the direction must be read
// from the flag.
QString storeProduction(int flag, const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  const QString n = newNumber(QStringLiteral("jxc_scrksp"), flag > 0 ? QStringLiteral("SC") : QStringLiteral("ST"), date);
  for (const Line& l : lines)
    exec(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,sc_dj,sc_sl,sc_zje,sc_flag,idck,gl_djh2,a_name) values "
                        "(?,?,?,?,?,?,?,?,?)"),
         {n, l.goods, l.price, l.qty, round8(l.qty * l.price), flag, l.link, l.layerDoc, op()});
  exec(QStringLiteral("insert into jxc_scrkd (gl_djh,ck_sn,sc_rq,sc_flag,sc_status,u_sn,a_name,de_sn) values "
                      "(?,?,?,?,0,'100001',?,'100001')"),
       {n, warehouse, date, flag, op()});
  return n;
}

}  // namespace

QString storeProductionReceipt(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  return storeProduction(1, date, warehouse, lines);
}
QString storeProductionReturn(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  return storeProduction(-1, date, warehouse, lines);
}

// ---------------------------------------------------------------------------
// Department issues and returns.
QString storeDeptIssue(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  // An issue has ly_flag 1 on header and lines, and a return -1 in the same tables. The piece
  // quantity ly_zsl equals ly_sl, because the conversion g_zhxs is 1.
  const QString n = newNumber(QStringLiteral("jxc_bmlysp"), QStringLiteral("LY"), date);
  double total = 0;
  for (const Line& l : lines) {
    exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje,ly_flag,g_zhxs,idck,gl_djh2,"
                        "a_name) values (?,?,?,?,?,?,1,1,?,?,?)"),
         {n, l.goods, l.qty, l.qty, l.price, round8(l.qty * l.price), l.link, l.layerDoc, op()});
    total += l.qty * l.price;
  }
  // The total is summed unrounded and rounded once here, after the lines, which is why the header
  // is written last.
  exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_flag,u_sn,a_name) values "
                      "(?,?,'100001',?,?,0,1,'100001',?)"),
       {n, warehouse, date, round8(total), op()});
  return n;
}

QString storeDeptReturn(const QString& date, const QString& warehouse, const QString& issue,
                        const std::vector<Line>& lines, const QString& prefix) {
  // Each line's link must be the id of the issue line it gives back, and `issue` the number of
  // that issue. The caller chooses the number prefix.
  const QString n = newNumber(QStringLiteral("jxc_bmlysp"), prefix, date);
  double total = 0;
  for (const Line& l : lines) {
    // The return line copies the issue line's idck, so that both point to the same source, while
    // id2 holds the issue line itself. Under FIFO the issue's idck should therefore be settled
    // before the return is stored.
    const QString issueLink = scalar(QStringLiteral("select idck from jxc_bmlysp where id=?"), {l.link});
    exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje,ly_flag,g_zhxs,id2,idck,gl_djh2,"
                        "a_name) values (?,?,?,?,?,?,-1,1,?,?,?,?)"),
         {n, l.goods, l.qty, l.qty, l.price, round8(l.qty * l.price), l.link, issueLink.toLongLong(), issue, op()});
    total += l.qty * l.price;
  }
  // The total stays positive for a return too; ly_flag -1 on the header shows the direction.
  exec(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_flag,u_sn,a_name) values "
                      "(?,?,'100001',?,?,0,-1,'100001',?)"),
       {n, warehouse, date, round8(total), op()});
  return n;
}

// ---------------------------------------------------------------------------
// Processing orders.
QString storeProcessingOrder(const QString& date, const QString& warehouse, const std::vector<Line>& products,
                             const std::vector<Line>& materials) {
  // Writes three tables: the products, the materials and the header. Received and scrapped
  // quantities start at 0.
  const QString n = newNumber(QStringLiteral("jxc_scjgdlb"), QStringLiteral("JG"), date);
  for (const Line& p : products)
    exec(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,pl_flag,a_name) values "
                        "(?,?,?,0,0,?,?,'1',?)"),
         {n, p.goods, p.qty, p.price, round8(p.qty * p.price), op()});
  for (const Line& m : materials) {
    // The need for one unit is the material's quantity over the first product's: 12 pieces for 4
    // products store pl_sl 3, while pl_zsl keeps the full 12. Without products it is 0, since
    // there is no first one to read.
    const double perUnit = products.empty() ? 0 : m.qty / products.front().qty;
    // For a material, layerDoc does not name a document: it holds the goods code of the product
    // that uses the material and is stored as g_sn, with the material's own code in pl_gsn.
    exec(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,"
                        "pl_note,a_name) values (?,?,?,?,?,?,?,?,0,?,'',?)"),
         {n, m.layerDoc, m.goods, round8(perUnit), m.price, m.price, m.qty, round8(m.qty * m.price),
          warehouseOf(m, warehouse), op()});
  }
  exec(QStringLiteral("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_status,u_sn,a_name) values "
                      "(?,?,'100001',?,0,'100001',?)"),
       {n, warehouse, date, op()});
  return n;
}

// ---------------------------------------------------------------------------
// Outsourcing.
QString storeOutsourcingOrder(const QString& date, const QString& warehouse, const Line& product,
                              const std::vector<Line>& materials, double paid) {
  // Drawing the number is kept apart from writing the product, so that addOutsourcingProduct can
  // put further products under the same number.
  const QString n = newNumber(QStringLiteral("jxc_wfjgd"), QStringLiteral("WF"), date);
  addOutsourcingProduct(n, date, warehouse, product, materials, paid);
  return n;
}

void addOutsourcingProduct(const QString& number, const QString& date, const QString& warehouse, const Line& product,
                           const std::vector<Line>& materials, double paid) {
  // An outsourcing order has no separate header: each product is a full row with its own
  // warehouse, date, status and amounts. Products added later should be given the same date and
  // warehouse as the first.
  exec(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_dj,wf_yfje,wf_sfje,"
                      "wf_shsl,wf_thsl,wf_status,wf_flag,u_sn,a_name) values (?,?,'100001','100001',?,?,?,?,?,?,0,0,0,"
                      "'0','100001',?)"),
       {number, product.goods, warehouse, date, product.qty, product.price, round8(product.qty * product.price), paid,
        op()});
  // Materials are tied to their product by number and goods code. The quantity per unit divides by
  // the product's quantity, which must not be 0: 10 pieces for 5 products store 2, next to the
  // full 10 in pl_zsl.
  for (const Line& m : materials)
    exec(QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,"
                        "a_name) values (?,?,?,?,?,?,?,?,?,'',?)"),
         {number, product.goods, m.goods, round8(m.qty / product.qty), m.price, m.price, m.qty, round8(m.qty * m.price),
          warehouseOf(m, warehouse), op()});
}

// Unlike the other checks here, this one runs the program's own check routine. Any outcome but
// Posted throws, so that a test does not go on with an order that was never posted.
void checkOutsourcingOrder(const QString& number) {
  const docs::ActionResult r = docs::runCheck(docs::kind("WF"), number);
  if (r.status != docs::ActionResult::Status::Posted)
    throw std::runtime_error("the outsourcing order was not checked: " + r.message.toStdString());
}

QString storeOutsourcingReceipt(const QString& date, const QString& order, double qty, double paid, bool multi) {
  // Product, warehouse, processor and price come from the order's first row, so the receipt is
  // always for its first product. The row's id2 is copied as it stands now and later finds the
  // order row again, so the order must be complete before this is called.
  Rows o = select(QStringLiteral("select g_sn,ck_sn,ghs_sn,wf_dj,id2 from jxc_wfjgd where gl_djh=? order by id"), {order});
  const QString n = newNumber(QStringLiteral("jxc_wfshd"), QStringLiteral("WS"), date);
  // The amount due follows from the order's price, while the amount paid is the caller's and may
  // differ. `multi` is stored in ws_shbz, which the check reads to choose how the order is
  // settled.
  exec(QStringLiteral("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_shbz,gl_djh2,id2,"
                      "ghs_sn,ws_kmmc,ws_status,u_sn,a_name) values (?,?,?,?,?,?,?,?,?,?,?,?,'现金',0,'100001',?)"),
       {n, o.str(0, 0), o.str(0, 1), date, qty, o.num(0, 3), round8(qty * o.num(0, 3)), paid, multi ? 1 : 0, order,
        o.integer(0, 4), o.str(0, 2), op()});
  return n;
}

void checkOutsourcingReceipt(const QString& number) {
  inTransaction([&] {
    Rows h = select(QStringLiteral("select id,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_shbz,gl_djh2,id2,ghs_sn "
                                   "from jxc_wfshd where gl_djh=? order by id"),
                    {number});
    // Only the first row of the number is read, as storeOutsourcingReceipt writes exactly one.
    const QString goods = h.str(0, 1), warehouse = h.str(0, 2), date = h.str(0, 3), order = h.str(0, 9),
                  processor = h.str(0, 11);
    const double qty = h.num(0, 4), price = h.num(0, 5), paid = h.num(0, 7);
    const long long line = h.integer(0, 10);
    const bool multi = h.integer(0, 8) == 1;
    markChecked(QStringLiteral("jxc_wfshd"), QStringLiteral("ws_"), number);
    // The ledger row links to the order's id2 and carries the order's number and the processor,
    // which ties the stock movement to the order as well as to the receipt.
    Ledger r{QStringLiteral("ws"), number, date, goods, warehouse, price, qty, qty * price, line, order, processor};
    post(r, qty, qty);
    goodsStock(goods, qty);
    average(goods, price);
    // Both ways raise the order's received quantity and differ in the settled amount. With 5
    // pieces at an order price of 4, this one adds 20 whatever was paid, and the other adds the
    // amount paid. This one also records the receipt in jxc_wfshlist.
    if (multi) {
      exec(QStringLiteral("insert into jxc_wfshlist (g_sn,gl_djh,gl_djh2,id2,t_sl) values (?,?,?,?,?)"),
           {goods, number, order, line, qty});
      // The order row is matched by number, goods and id2 together, so another product of the same
      // order is left alone. A missing earlier value counts as 0, and the sum is rounded in SQL to
      // 8 places.
      exec(QStringLiteral("update jxc_wfjgd set wf_shsl=") + books::sqlRound(QStringLiteral("coalesce(wf_shsl,0)+?"), 8) +
               QStringLiteral(",wf_sfje=") + books::sqlRound(QStringLiteral("coalesce(wf_sfje,0)+coalesce(wf_dj,0)*?"), 8) +
               QStringLiteral(",wf_flag='1' where gl_djh=? and g_sn=? and id2=?"),
           {qty, qty, order, goods, line});
    } else {
      exec(QStringLiteral("update jxc_wfjgd set wf_shsl=") + books::sqlRound(QStringLiteral("coalesce(wf_shsl,0)+?"), 8) +
               QStringLiteral(",wf_sfje=") + books::sqlRound(QStringLiteral("coalesce(wf_sfje,0)+?"), 8) +
               QStringLiteral(",wf_flag='1' where gl_djh=? and g_sn=? and id2=?"),
           {qty, paid, order, goods, line});
    }
    // Money paid out is a negative cash row. The account is recalculated from the document's date
    // afterwards, so the row must already be there.
    books::insertCashRow(books::CashRow{date, number, QStringLiteral("外发收货"), -paid, QStringLiteral("张三"),
                                        QStringLiteral("供货商"), processor, QString(), QStringLiteral("现金"), QString(),
                                        op()});
    recalcAccountBalance(QStringLiteral("现金"), date);
    books::PartnerRow pr;
    pr.partner = processor;
    pr.operatorName = op();
    pr.handler = QStringLiteral("100001");
    pr.account = QStringLiteral("现金");
    // What was paid and what is due go into one partner row, so a part payment leaves the rest
    // open with the processor. The partner's ledger is then recalculated from this date, again
    // only after the insert.
    pr.paid = paid;
    pr.due = h.num(0, 6);
    pr.kind = QStringLiteral("ghs");
    pr.docKind = QStringLiteral("WS");
    pr.docText = QStringLiteral("外发收货单");
    pr.date = date;
    pr.number = number;
    books::insertPartnerRow(pr);
    recalcPartnerLedger(processor, QStringLiteral("ghs"), date);
    // The new layer links to the receipt's own row, not to the order line that the ledger row
    // points to.
    if (fifo()) makeLayer(QStringLiteral("ws"), number, date, goods, price, qty, qty * price, warehouse, h.integer(0, 0));
  });
}

// ---------------------------------------------------------------------------
// Customer loans.
QString storeCustomerLoan(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  // The returned and sold quantities, jh_hhsl and jh_xssl, start at 0; makeCustomerLoanReturn
  // raises them line by line.
  const QString n = newNumber(QStringLiteral("jxc_khjhsp"), QStringLiteral("JH"), date);
  for (const Line& l : lines)
    exec(QStringLiteral("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje,jh_hhsl,jh_xssl,a_name) values "
                        "(?,?,?,?,?,0,0,?)"),
         {n, l.goods, l.qty, l.price, round8(l.qty * l.price), op()});
  // Loans and their returns share this table: jh_flag 1 marks a loan and 2 a return.
  exec(QStringLiteral("insert into jxc_khjh (kh_sn,jh_rq,gl_djh,ck_sn,u_sn,jh_status,jh_flag,a_name) values "
                      "('100001',?,?,?,'100001',0,'1',?)"),
       {date, n, warehouse, op()});
  return n;
}

void checkCustomerLoan(const QString& number) {
  inTransaction([&] {
    Rows h = select(QStringLiteral("select ck_sn,jh_rq from jxc_khjh where gl_djh=?"), {number});
    const QString warehouse = h.str(0, 0), date = h.str(0, 1);
    markChecked(QStringLiteral("jxc_khjh"), QStringLiteral("jh_"), number);
    Rows l = select(QStringLiteral("select id,g_sn,jh_sl,jh_dj,jh_zje from jxc_khjhsp where gl_djh=? order by id"),
                    {number});
    for (int i = 0; i < l.size(); ++i) {
      const QString goods = l.str(i, 1);
      const double qty = l.num(i, 2), zje = l.num(i, 4);
      // A loan is an issue: the quantity is positive, the value leaves the stock.
      Ledger r{QStringLiteral("jh"), number, date, goods, warehouse, l.num(i, 3), qty, zje, l.integer(i, 0)};
      // Must be set before post, which writes the row. A loan of 2 pieces worth 30 is stored with
      // gl_sl 2 and gl_zje 30 but gl_je -30.
      r.valueLeaves = true;
      // The stock changes are negative although the ledger quantity is positive, and the goods'
      // total and the month below follow the stock's sign.
      post(r, -qty, -qty);
      goodsStock(goods, -qty);
      month(date, warehouse, -qty, -zje);
    }
  });
}

// Stores and posts in one step: the header is written with status 1 and its checker, so no
// separate check follows. `given` holds the goods brought back, `kept` those the customer keeps.
QString makeCustomerLoanReturn(const QString& date, const QString& warehouse, const std::vector<Line>& given,
                               const std::vector<Line>& kept) {
  const QString n = newNumber(QStringLiteral("jxc_khjhsp"), QStringLiteral("HH"), date);
  inTransaction([&] {
    exec(QStringLiteral("insert into jxc_khjh (kh_sn,jh_rq,gl_djh,ck_sn,u_sn,jh_status,jh_flag,jh_checker,jh_chkrq,"
                        "a_name) values ('100001',?,?,?,'100001',1,'2',?,?,?)"),
         {date, n, warehouse, op(), today(), op()});
    // Both kinds post the quantity back into stock under the code hh, at the line's own price. The
    // kind is kept in jh_flag and in the ledger row, and decides which column of the loan line is
    // raised.
    auto settle = [&](const Line& l, const QString& kind) {
      exec(QStringLiteral("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_zje,id2,jh_flag,a_name) values "
                          "(?,?,?,?,?,?,?,?)"),
           {n, l.goods, l.qty, l.price, round8(l.qty * l.price), l.link, kind, op()});
      Ledger r{QStringLiteral("hh"), n, date, l.goods, warehouse, l.price, l.qty, l.qty * l.price, l.link, kind};
      post(r, l.qty, l.qty);
      goodsStock(l.goods, l.qty);
      month(date, warehouse, l.qty, l.qty * l.price);
      const QString column = kind == QLatin1String("hh") ? QStringLiteral("jh_hhsl") : QStringLiteral("jh_xssl");
      // The line's link must be the id of the loan line, as this update finds it by that alone. Of
      // a loan of 5, giving back 2 and keeping 3 leaves jh_hhsl 2 and jh_xssl 3.
      exec(QStringLiteral("update jxc_khjhsp set ") + column + QLatin1Char('=') +
               books::sqlRound(QStringLiteral("coalesce(") + column + QStringLiteral(",0)+?"), 8) +
               QStringLiteral(" where id=?"),
           {round8(l.qty), l.link});
    };
    for (const Line& l : given) settle(l, QStringLiteral("hh"));
    for (const Line& l : kept) settle(l, QStringLiteral("xs"));
    // Each return carries a fixed freight expense of 1, so that it also leaves an expense row
    // behind.
    costRow(n, date, -1, QStringLiteral("还货单") + n + QStringLiteral("运费"));
  });
  return n;
}

// ---------------------------------------------------------------------------
// Goods exchanges.
QString storeExchange(const QString& date, const QString& warehouse, const std::vector<Line>& lines) {
  // The exchange is stored as fully paid: the due and settled amounts are the same total, summed
  // unrounded and rounded once for the header.
  const QString n = newNumber(QStringLiteral("jxc_xshhsp"), QStringLiteral("XH"), date);
  double total = 0;
  for (const Line& l : lines) {
    exec(QStringLiteral("insert into jxc_xshhsp (gl_djh,g_sn,ls_sl,ls_dj,ls_je,ls_zje,a_name) values (?,?,?,?,?,?,?)"),
         {n, l.goods, l.qty, l.price, round8(l.qty * l.price), round8(l.qty * l.price), op()});
    total += l.qty * l.price;
  }
  exec(QStringLiteral("insert into jxc_xshhd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,"
                      "ls_kmmc) values (?,'100001',?,?,?,?,'100001',?,0,'现金')"),
       {n, warehouse, date, round8(total), round8(total), op()});
  return n;
}

void checkExchange(const QString& number) {
  inTransaction([&] {
    Rows h = select(QStringLiteral("select ck_sn,ls_xsrq,ls_yfje,kh_sn from jxc_xshhd where gl_djh=?"), {number});
    const QString warehouse = h.str(0, 0), date = h.str(0, 1), customer = h.str(0, 3);
    // The amount due is used for the payment as well, in the sale, partner and cash rows alike.
    const double total = h.num(0, 2);
    markChecked(QStringLiteral("jxc_xshhd"), QStringLiteral("ls_"), number);
    Rows l = select(QStringLiteral("select g_sn,ls_sl,ls_dj,ls_zje from jxc_xshhsp where gl_djh=? order by id"), {number});
    for (int i = 0; i < l.size(); ++i) {
      const QString goods = l.str(i, 0);
      const double sl = l.num(i, 1);
      // The sale's quantity is positive in the ledger, while the stock row falls by it and its
      // sold quantity rises by it. The code xs with no cost named stores gl_zcb as 0, not empty.
      post({QStringLiteral("xs"), number, date, goods, warehouse, l.num(i, 2), sl, l.num(i, 3)}, -sl, -sl, sl);
      // The extra piece raises g_xspl by 1 for each line, whatever its quantity; an empty count
      // starts from 0.
      goodsStock(goods, -sl, QStringLiteral(",g_xspl=coalesce(g_xspl,0)+1"));
      // The check also writes a retail sale under the exchange's own number, its lines here and
      // its header after the loop. Undoing the check has to remove these rows too.
      exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,ls_dj,ls_je,ls_zje,g_zhxs,a_name) values "
                          "(?,?,?,?,?,?,?,1,?)"),
           {number, goods, sl, sl, l.num(i, 2), l.num(i, 3), l.num(i, 3), op()});
    }
    // The sale's header is written with status 1 at once, because its stock movement has just been
    // posted above and it needs no check of its own.
    exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,u_sn,a_name) values "
                        "(?,?,?,?,?,?,1,'100001',?)"),
         {number, customer, warehouse, date, round8(total), round8(total), op()});
    books::PartnerRow pr;
    pr.partner = customer;
    pr.operatorName = op();
    pr.handler = QStringLiteral("100001");
    pr.account = QStringLiteral("现金");
    pr.paid = total;
    pr.due = total;
    pr.kind = QStringLiteral("kh");
    pr.docKind = QStringLiteral("XH");
    pr.docText = QStringLiteral("商品换货单");
    pr.date = date;
    pr.number = number;
    // The recalculation starts at the document's date and covers later rows as well, so it must
    // follow the insert; the cash row and its account below keep the same order.
    books::insertPartnerRow(pr);
    recalcPartnerLedger(customer, QStringLiteral("kh"), date);
    // Money received is a positive cash row, the opposite of the outsourcing receipt's payment.
    books::insertCashRow(books::CashRow{date, number, QStringLiteral("商品换货"), total, QStringLiteral("张三"),
                                        QStringLiteral("客户"), customer, QString(), QStringLiteral("现金"), QString(),
                                        op()});
    recalcAccountBalance(QStringLiteral("现金"), date);
  });
}

}  // namespace checkfix
