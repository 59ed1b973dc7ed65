#include "core/fifoowed.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/lastledger.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/incomeexpense.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "platform/numbers.h"

using namespace books;

// Named, not anonymous: the core is built in unity chunks.
namespace owedpieces {

// The note of a correction's ledger row: a row of no quantity under the covering document
// that carries the difference between what covered pieces were booked at and what they took.
const QString kCorrectionNote = QStringLiteral("先进先出负库存补差");

// An open batch that covers: what it holds and is worth, where it lies.
struct CoveringBatch {
  qlonglong id;
  double sysl;
  double cost;
  qlonglong id2;
  QString djh;
  double value;
  QString goods, warehouse, date;
};

// What pieces of no batch in the goods and warehouses of the batches chosen by `batchWhere`
// (over jxc_rklist b, bound by `params`) are still owed, oldest first: the piece's id and
// number, goods, warehouse, the quantity and the value it was booked at less what its covers
// took of them (a cover's booked share is what it took from its batch plus its correction).
// A piece of no batch has rkid 0 and no batch number (a give-back, also of rkid 0, names the
// piece it gave back to).
Rows owedIn(const QString& batchWhere, const QVariantList& params) {
  return select(QStringLiteral("select id,gl_djh,g_sn,ck_sn,q,z from (select s.id,s.gl_djh,s.g_sn,s.ck_sn,s.gl_kdrq,") +
                    owedQuantitySql(QStringLiteral("s")) + QStringLiteral(" as q,") + owedValueSql(QStringLiteral("s")) +
                    QStringLiteral(" as z from jxc_cklist s where ") + owedPieceSql(QStringLiteral("s")) +
                    QStringLiteral(" and exists (select 1 from jxc_rklist b where ") + batchWhere +
                    QStringLiteral(" and b.gl_sysl>0 and b.g_sn=s.g_sn and b.ck_sn=s.ck_sn)) x where x.q>") +
                    platform::kQuantityToleranceSql + QStringLiteral(" order by x.gl_kdrq,x.id"),
                params);
}

// The open batches chosen by `batchWhere`, oldest first.
std::vector<CoveringBatch> coveringBatches(const QString& batchWhere, const QVariantList& params) {
  std::vector<CoveringBatch> out;
  const Rows b = select(QStringLiteral("select b.id,b.gl_sysl,b.gl_dj,b.id2,coalesce(b.gl_djh,''),") +
                            batchValueSql(QStringLiteral("b")) +
                            QStringLiteral(",b.g_sn,b.ck_sn,b.gl_kdrq from jxc_rklist b where ") + batchWhere +
                            QStringLiteral(" and b.gl_sysl>0 order by b.gl_kdrq,b.id"),
                        params);
  for (int i = 0; i < b.size(); ++i)
    out.push_back({b.integer(i, 0), round8(b.num(i, 1)), b.num(i, 2), b.integer(i, 3), b.str(i, 4), b.num(i, 5),
                   b.str(i, 6), b.str(i, 7), b.str(i, 8)});
  return out;
}

// A cover or correction made after a settlement by a batch dated on or before it (a cancel
// gave pieces back to a settled batch) is dated the day after the closing date: nothing new
// stands in the settled period, and what a settlement carried stays told apart.
QString afterClosing(const QString& date, const QString& closed) {
  if (closed.isEmpty() || date.left(10) > closed) return date;
  return QDate::fromString(closed, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
}

// The covers of the pieces owed in the goods and warehouses of the batches chosen by
// `batchWhere`, by those batches.  Answers the numbers of the documents whose batches covered
// at another value than the pieces were booked at.
QStringList coverFrom(const QString& batchWhere, const QVariantList& params) {
  const Rows owed = owedIn(batchWhere, params);
  if (owed.empty()) return {};
  std::vector<CoveringBatch> batches = coveringBatches(batchWhere, params);
  const QString closed = books::closing::closingDate();
  QStringList corrected;
  for (int i = 0; i < owed.size(); ++i) {
    double left = round8(owed.num(i, 4));
    double worth = round8(owed.num(i, 5));
    for (CoveringBatch& batch : batches) {
      if (left <= 0 || isZero(left)) break;
      if (batch.goods != owed.str(i, 2) || batch.warehouse != owed.str(i, 3) || batch.sysl <= 0 || isZero(batch.sysl))
        continue;
      // The covered pieces leave the batch at its own value, as any take does; they were booked
      // at their share of what is still owed, the last of them at all of it.
      const double piece = std::min(left, batch.sysl);
      const QString date = afterClosing(batch.date, closed);
      const double value = pieceValue(batch.value, batch.sysl, piece, batch.cost);
      const double booked = isZero(piece - left) ? worth : pieceValue(worth, left, piece, worth / left);
      batch.value = round8(batch.value - value);
      batch.sysl = round8(batch.sysl - piece);
      left = round8(left - piece);
      worth = round8(worth - booked);
      books::write(QStringLiteral("update jxc_rklist set gl_sysl=?,gl_ckzcb=") + batchTookSql(QStringLiteral("+?")) +
                       QStringLiteral(" where id=?"),
                   {batch.sysl, value, batch.id});
      books::write(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,"
                                  "gl_djh2,ck_sn,rkid,ckid,id2) values ('bq',?,?,?,?,?,?,0,?,?,?,?,0)"),
                   {owed.str(i, 1), date, batch.goods, piece, round8(batch.cost), value, batch.djh,
                    batch.warehouse, batch.id2, owed.integer(i, 0)});
      // What the stock gains (booked dearer than the batch's pieces) or loses: the correction,
      // a row of no quantity and no batch that names the covering document.
      const double correction = round8(booked - value);
      if (isZero(correction)) continue;
      books::write(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,"
                                  "gl_djh2,ck_sn,rkid,ckid) values ('bc',?,?,?,0,0,?,0,?,?,0,?)"),
                   {owed.str(i, 1), date, batch.goods, correction, batch.djh, batch.warehouse,
                    owed.integer(i, 0)});
      if (!corrected.contains(batch.djh)) corrected << batch.djh;
    }
  }
  return corrected;
}

IncomeExpenseNote correctionNote(bool gain) {
  return {QStringLiteral("单据"), gain ? IncomeExpenseCause::CoverGain : IncomeExpenseCause::CoverLoss};
}

}  // namespace owedpieces

using namespace owedpieces;

QString owedPieceSql(const QString& s) {
  return s + QStringLiteral(".rkid=0 and ") + s + QStringLiteral(".gl_djh2 is null and ") + s +
         QStringLiteral(".gl_sl>0 and ") + s + QStringLiteral(".gl_flag not in ('bq','bc')");
}

// The sum of the covers' (or covers' and corrections') `column` of the owed piece `s`.
static QString coversOf(const QString& s, const char* column, const char* flags) {
  return QStringLiteral("coalesce((select sum(c.") + QLatin1String(column) +
         QStringLiteral(") from jxc_cklist c where c.gl_djh=") + s + QStringLiteral(".gl_djh and c.gl_flag in (") +
         QLatin1String(flags) + QStringLiteral(") and c.ckid=") + s + QStringLiteral(".id),0)");
}

QString owedQuantitySql(const QString& s) { return s + QStringLiteral(".gl_sl-") + coversOf(s, "gl_sl", "'bq'"); }

QString owedValueSql(const QString& s) { return s + QStringLiteral(".gl_zcb-") + coversOf(s, "gl_zcb", "'bq','bc'"); }

QString batchHeldSql(const QString& batch) {
  return QStringLiteral("(") + batch + QStringLiteral(".gl_sysl+coalesce((select sum(k.gl_sl) from jxc_cklist k where k.rkid=") +
         batch + QStringLiteral(".id2 and k.gl_djh2=coalesce(") + batch +
         QStringLiteral(".gl_djh,'') and k.gl_flag='bq'),0))");
}

void coverOwedPieces(const QString& number) {
  bookCoverCorrections(coverFrom(QStringLiteral("b.gl_djh=?"), {number}));
}

void coverOwedInStock(const QString& goods, const QString& warehouse) {
  bookCoverCorrections(coverFrom(QStringLiteral("b.g_sn=? and b.ck_sn=?"), {goods, warehouse}));
}

void bookCoverCorrections(const QStringList& numbers) {
  if (numbers.isEmpty()) return;
  const QString closed = books::closing::closingDate();
  const QString closedMoment = closed.isEmpty() ? QStringLiteral("0000-00-00") : books::endOfDay(closed);
  for (const QString& number : numbers) {
    // The goods ledgers the document's corrections stand in now and should stand in.
    struct Ledger {
      QString goods, warehouse, flag, date;
      double value = 0;
    };
    std::vector<Ledger> ledgers;
    auto ledgerOf = [&](const QString& goods, const QString& warehouse) -> Ledger& {
      for (Ledger& l : ledgers)
        if (l.goods == goods && l.warehouse == warehouse) return l;
      ledgers.push_back({goods, warehouse, {}, {}, 0});
      return ledgers.back();
    };
    const Rows standing = select(QStringLiteral("select g_sn,ck_sn,gl_flag,gl_kdrq from jxc_goodslist where gl_djh=? and "
                                                "gl_sl=0 and gl_note=? order by id"),
                                 {number, kCorrectionNote});
    for (int i = 0; i < standing.size(); ++i) {
      Ledger& l = ledgerOf(standing.str(i, 0), standing.str(i, 1));
      l.flag = standing.str(i, 2);
      l.date = standing.str(i, 3);
    }
    // A correction dated on or before the closing date is carried in the settled book: only
    // the later ones stand in the ledger as rows of their own.
    const Rows due = select(QStringLiteral("select g_sn,ck_sn,sum(gl_zcb) from jxc_cklist where gl_flag='bc' and gl_djh2=? "
                                           "and gl_kdrq>? group by g_sn,ck_sn order by g_sn,ck_sn"),
                            {number, closedMoment});
    for (int i = 0; i < due.size(); ++i) ledgerOf(due.str(i, 0), due.str(i, 1)).value = roundTotal(due.num(i, 2));
    stock::countCorrectionsInMonth(number, -1);
    books::write(QStringLiteral("delete from jxc_goodslist where gl_djh=? and gl_sl=0 and gl_note=?"),
                 {number, kCorrectionNote});
    double gain = 0, loss = 0;
    QString moneyDate;
    for (Ledger& l : ledgers) {
      // The row stands with the document's own rows of the goods (a batch may carry an older
      // day: a stocktake's the counted batch's), under its batch's code, so that the ledgers
      // and the summaries show it as what that document brought in; only a document that has
      // written no row of the goods yet leaves it the day of its batch.
      const Rows at = select(QStringLiteral("select b.gl_flag,coalesce((select max(g.gl_kdrq) from jxc_goodslist g "
                                              "where g.gl_djh=b.gl_djh and g.g_sn=b.g_sn and g.ck_sn=b.ck_sn and ") +
                                 documentLineSql(QStringLiteral("g")) +
                                 QStringLiteral("),b.gl_kdrq) from jxc_rklist b where b.gl_djh=? and b.g_sn=? "
                                                "and b.ck_sn=? order by b.id limit 1"),
                               {number, l.goods, l.warehouse});
      QString walkFrom = l.date;
      if (!isZero(l.value) && !at.empty()) {
        const QString flag = at.str(0, 0);
        const QString date = afterClosing(at.str(0, 1), closed);
        // The corrections take their row's date, so that a settlement carries both or neither.
        books::write(QStringLiteral("update jxc_cklist set gl_kdrq=? where gl_flag='bc' and gl_djh2=? and g_sn=? and "
                                    "ck_sn=? and gl_kdrq>?"),
                     {date, number, l.goods, l.warehouse, closedMoment});
        const double sign = coverCorrectionStoredSign(flag);
        books::write(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,gl_dj,gl_cbj,"
                                    "gl_zcb,gl_sl,gl_zje,gl_je,gl_note,ck_sn,ck_name,a_name,id2,idck,gl_sqsl,gl_sqje,"
                                    "gl_pjjj,gl_kc,gl_kczje) select ?,?,?,d.g_sn,d.g_name,d.g_jm,0,0,?,0,?,?,?,?,"
                                    "(select f.ck_name from jxc_ckxx f where f.ck_sn=?),?,0,0,0,0,0,0,0 from jxc_goods d "
                                    "where d.g_sn=?"),
                     {flag, number, date, sign * l.value, sign * l.value, sign * l.value, kCorrectionNote, l.warehouse,
                      l.warehouse, operatorName(), l.goods});
        if (walkFrom.isEmpty() || date < walkFrom) walkFrom = date;
        if (l.flag.isEmpty()) l.flag = flag;
        if (moneyDate.isEmpty() || date > moneyDate) moneyDate = date;
        (l.value > 0 ? gain : loss) += l.value;
      }
      if (!walkFrom.isEmpty()) recalcMovingAverageFrom(l.goods, l.warehouse, walkFrom.left(10), l.flag);
    }
    stock::countCorrectionsInMonth(number, 1);
    // The stock's gain is the document's income, its loss an expense.
    for (const bool isGain : {true, false}) {
      const IncomeOrExpense row{.number = number, .date = moneyDate, .note = correctionNote(isGain),
                                .amount = isGain ? gain : loss};
      rewriteIncomeOrExpense(row);
    }
  }
}

void refuseSettledCorrections(const QString& where, const QVariantList& params) {
  const QString closed = books::closing::closingDate();
  if (closed.isEmpty()) return;
  const Rows r = select(QStringLiteral("select gl_djh2 from jxc_cklist where gl_flag='bc' and (") + where +
                            QStringLiteral(") and gl_kdrq<=? order by id limit 1"),
                        params + QVariantList{books::endOfDay(closed)});
  if (r.empty()) return;
  throw CoreError(QStringLiteral("该单据的负库存已由单据【") + r.str(0, 0) + QStringLiteral("】补足，其差额已结算（结算日期：") +
                  closed + QStringLiteral("），不能取消审核！"));
}

QStringList coveringDocumentsOf(const QString& where, const QVariantList& params) {
  QStringList out;
  const Rows r = select(QStringLiteral("select distinct gl_djh2 from jxc_cklist where gl_flag='bc' and (") + where +
                            QStringLiteral(") order by gl_djh2"),
                        params);
  for (int i = 0; i < r.size(); ++i) out << r.str(i, 0);
  return out;
}

void deleteBatchesOf(const QString& number) {
  // A correction dated on or before the closing date was carried by the settlement in the
  // settled books of its goods: taking it back would change a closed day.
  if (!books::closing::closingDate().isEmpty()) {
    const QString carried = scalar(QStringLiteral("select min(gl_kdrq) from jxc_cklist where gl_flag='bc' and gl_djh2=? "
                                                  "and gl_kdrq<=?"),
                                   {number, books::endOfDay(books::closing::closingDate())});
    if (!carried.isEmpty()) books::closing::refuseClosed(carried, books::closing::Action::Cancel);
  }
  // What they covered is owed again, at what it was booked at: the covers and their corrections go.
  const int covers = exec(QStringLiteral("delete from jxc_cklist where gl_flag in ('bq','bc') and gl_djh2=? and "
                                         "(gl_flag='bc' or rkid in (select id2 from jxc_rklist where gl_djh=?))"),
                          {number, number});
  if (covers == 0) {
    books::write(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
    return;
  }
  // Owed again, the pieces would take the stock below zero.
  if (!negativeStockAllowed()) throw CoreError(coveredOwedRefusal(scalar(
      QStringLiteral("select g_sn from jxc_rklist where gl_djh=? order by id limit 1"), {number})));
  const Rows pairs = select(QStringLiteral("select distinct g_sn,ck_sn from jxc_rklist where gl_djh=? order by g_sn,ck_sn"),
                            {number});
  books::write(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
  QStringList corrected{number};
  // Other open batches of those goods and warehouses cover what is owed again, oldest first.
  for (int i = 0; i < pairs.size(); ++i)
    for (const QString& n : coverFrom(QStringLiteral("b.g_sn=? and b.ck_sn=?"), {pairs.str(i, 0), pairs.str(i, 1)}))
      if (!corrected.contains(n)) corrected << n;
  bookCoverCorrections(corrected);
}

QString coveredOwedMessage(const QString& number) {
  const QString g = scalar(QStringLiteral("select b.g_sn from jxc_rklist b where b.gl_djh=? and exists (select 1 from "
                                          "jxc_cklist k where k.gl_flag='bq' and k.gl_djh2=b.gl_djh and k.rkid=b.id2) "
                                          "order by b.id limit 1"),
                           {number});
  if (g.isEmpty()) return {};
  return negativeStockAllowed() ? coveredOwedQuestion(g) : coveredOwedRefusal(g);
}

namespace owedpieces {
// The head both texts share, the goods by its name.
QString coveredOwedHead(const QString& named) {
  return QStringLiteral("该单据的商品【") + named + QStringLiteral("】入库批次补足了负库存，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("“") + named;
}
}  // namespace owedpieces

QString coveredOwedQuestion(const QString& goods) {
  return coveredOwedHead(goodsInMessage(goods)) + QStringLiteral("”：取消审核将会出现负库存，是否继续？");
}

QString coveredOwedRefusal(const QString& goods) {
  return coveredOwedHead(goodsInMessage(goods)) + QStringLiteral("”：不能取消审核！");
}

QString coverCorrectionNote() { return kCorrectionNote; }

// The note is the program's own constant, written into the SQL as a literal so that every
// reader, whatever its parameters' order, can take the rule as a condition.
QString coverCorrectionRowSql(const QString& x) {
  return QStringLiteral("(") + x + QStringLiteral(".gl_sl=0 and ") + x + QStringLiteral(".gl_note='") + kCorrectionNote +
         QStringLiteral("')");
}

QString documentLineSql(const QString& x) {
  return QStringLiteral("(") + x + QStringLiteral(".gl_sl<>0 or coalesce(") + x + QStringLiteral(".gl_note,'')<>'") +
         kCorrectionNote + QStringLiteral("')");
}

QString coverCorrectionValueSql(const QString& x) {
  QStringList down;
  for (const QString& code : codesThatWalkDown()) down << QLatin1Char('\'') + code + QLatin1Char('\'');
  return QStringLiteral("(case when ") + x + QStringLiteral(".gl_flag in (") + down.join(QLatin1Char(',')) +
         QStringLiteral(") then -") + x + QStringLiteral(".gl_zcb else ") + x + QStringLiteral(".gl_zcb end)");
}

double coverCorrectionStoredSign(const QString& flag) {
  return movementRule(flag).walk == MovementRule::Walk::Subtracts ? -1.0 : 1.0;
}
