#include "core/balances.h"

#include <QFile>
#include <vector>

#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/loginstate.h"
#include "core/rounding.h"
#include "db/database.h"
#include "db/datamodule.h"

using core_detail::numberText;
using core_detail::toNumber;

namespace {

// The columns of one running-balance ledger.
struct Ledger {
  QString table;
  QString filter;      // condition every row of a sequence meets ("" or "... and ")
  QString keyColumns;  // "k_type=? and k_ghskh=?"
  QString dateColumn;
  QString balanceColumn;
  QStringList plus;    // amounts added
  QStringList minus;   // amounts subtracted
};

const Ledger& partnerLedger() {
  static const Ledger l{"jxc_ysyfk", "", "k_type=? and k_ghskh=?", "k_rq", "k_ljje", {"k_qcje", "k_yfje"}, {"k_sfje"}};
  return l;
}

const Ledger& invoiceLedger() {
  static const Ledger l{"jxc_fpdjb", "fp_check<>0 and ", "fp_type=? and fp_ghskh=?", "fp_rq", "fp_ljje",
                        {"fp_qcje", "fp_yfje"}, {"fp_kpje"}};
  return l;
}

const Ledger& cashLedger() {
  static const Ledger l{"jxc_xjyh", "xj_chk='1' and ", "xj_kmmc=?", "xj_rq", "xj_ljje", {"xj_je"}, {}};
  return l;
}

QString where(const Ledger& l) { return QStringLiteral(" where ") + l.filter + l.keyColumns; }

QString balanceBefore(const Ledger& l, const QVariantList& key, const QString& rowId, const QString& date) {
  const QString id = rowId.trimmed().isEmpty() ? QStringLiteral("0") : rowId.trimmed();
  QString sql = QStringLiteral("select ") + l.balanceColumn + QStringLiteral(" from ") + l.table + where(l) +
                QStringLiteral(" and ") + l.dateColumn + QStringLiteral("<=?");
  QVariantList params = key;
  params << date;
  if (id != QStringLiteral("0")) {
    sql += QStringLiteral(" and id<?");
    params << id.toLongLong();
  }
  sql += QStringLiteral(" order by ") + l.dateColumn + QStringLiteral(" desc,id desc limit 1");
  const QString v = books::scalar(sql, params);
  return v.isEmpty() ? QStringLiteral("0") : numberText(toNumber(v));
}

// The select of the last balance of a sequence (bound to its key).
QString latestBalanceSql(const Ledger& l) {
  return QStringLiteral("select ") + l.balanceColumn + QStringLiteral(" from ") + l.table + where(l) +
         QStringLiteral(" order by ") + l.dateColumn + QStringLiteral(" desc,id desc limit 1");
}

QString latestBalance(const Ledger& l, const QVariantList& key) { return books::scalar(latestBalanceSql(l), key); }

// A row's change: its amounts added and subtracted, a missing amount counting as 0.
QString changeOf(const Ledger& l) {
  QString change;
  for (const QString& c : l.plus) change += (change.isEmpty() ? QString() : QStringLiteral("+")) + QStringLiteral("coalesce(") + c + QStringLiteral(",0)");
  for (const QString& c : l.minus) change += QStringLiteral("-coalesce(") + c + QStringLiteral(",0)");
  return change;
}

// The change of a row about to be inserted, from its amounts (values of l.plus, then of l.minus,
// kept to 8 decimals) bound as the columns store them: exact decimals on a server, the same
// binary value on SQLite.  Summed in the order changeOf sums the stored columns.
QString changeOfValues(const Ledger& l, const QList<double>& amounts, QVariantList& params) {
  QString change;
  for (qsizetype i = 0; i < amounts.size(); ++i) {
    change += (i == 0 ? QString() : i < l.plus.size() ? QStringLiteral("+") : QStringLiteral("-")) +
              QStringLiteral("cast(? as numeric(28,8))");
    params << round8(amounts[i]);
  }
  return QLatin1Char('(') + change + QLatin1Char(')');
}

// The running balance of a row about to be inserted at the end of its date: the last balance of
// the sequence up to that date plus the row's change, rounded as the recompute rounds.
QString balanceOfAppended(const Ledger& l, const QVariantList& key, const QString& date, const QList<double>& amounts,
                          QVariantList& params) {
  params << key << date;
  const QString opening = QStringLiteral("coalesce((select ") + l.balanceColumn + QStringLiteral(" from ") + l.table +
                          where(l) + QStringLiteral(" and ") + l.dateColumn + QStringLiteral("<=? order by ") +
                          l.dateColumn + QStringLiteral(" desc,id desc limit 1),0)");
  return books::sqlRound(opening + QLatin1Char('+') + changeOfValues(l, amounts, params), 8);
}

// Rewrites the balances of the sequence from `from` on.  Runs inside the caller's
// transaction.  Set-based whatever the number of later rows: one UPDATE of the later rows
// from the balance before the start plus the running sum of the amounts (a window over the
// sequence, read in the order of its index), prepared once on the connection.  Only the rows
// whose balance changes are written: a row rewritten with its own value would still leave a
// dead copy behind on a server, and a change that nets to nothing (a document paid in full
// on its partner's ledger) touches no later row.
// The start row is `fromId`, or with `newestOf` the newest row of that document (the row a
// posting has just appended, whose id it then need not read back).
void recalc(const Ledger& l, const QVariantList& key, const QString& from, qint64 fromId,
            const QString& newestOf = {}) {
  books::noteLedgerRows(l.table);  // a recompute follows a row added or taken out
  QVariantList start = key;
  start << from;
  const bool fromRow = fromId > 0 || !newestOf.isEmpty();
  if (fromId > 0)
    start << fromId;
  else if (fromRow)
    start << newestOf;
  // From a row: the rows of the date before it keep their balances.  The id is named with its
  // table: the update below joins the rewritten rows, which also have one.
  const QString position =
      fromRow ? QStringLiteral("(") + l.dateColumn + QStringLiteral(",") + l.table + QStringLiteral(".id)") : l.dateColumn;
  const QString bound = fromId > 0 ? QStringLiteral("(?,?)")
                        : fromRow  ? QStringLiteral("(?,(select max(id) from ") + l.table +
                                        QStringLiteral(" where gl_djh=?))")
                                   : QStringLiteral("?");
  const QString opening = QStringLiteral("coalesce((select ") + l.balanceColumn + QStringLiteral(" from ") + l.table +
                          where(l) + QStringLiteral(" and ") + position + QStringLiteral("<") + bound +
                          QStringLiteral(" order by ") + l.dateColumn + QStringLiteral(" desc,id desc limit 1),0)");

  // Every amount is kept to 8 decimals, so the running sum rounded once per row is the balance
  // the row-by-row walk reaches.
  const QString change = changeOf(l);
  const QString running = QStringLiteral("select id,") + l.balanceColumn + QStringLiteral(" as o,") +
                          books::sqlRound(opening + QStringLiteral("+sum(") + change + QStringLiteral(") over (order by ") +
                                              l.dateColumn + QStringLiteral(",id rows between unbounded preceding and current row)"),
                                          8) +
                          QStringLiteral(" as b from ") + l.table + where(l) + QStringLiteral(" and ") + position +
                          QStringLiteral(">=") + bound;
  // The rows rewritten are found again through the sequence's index, from the start on: joined
  // by id alone, the server's plan (kept from when the ledger was small) read the whole ledger
  // at every posting.
  books::write(QStringLiteral("update ") + l.table + QStringLiteral(" set ") + l.balanceColumn +
                   QStringLiteral("=w.b from (select id,b from (") + running +
                   QStringLiteral(") r where o is null or o<>b) w where ") + l.table + QStringLiteral(".id=w.id and ") +
                   l.filter + l.keyColumns + QStringLiteral(" and ") + position + QStringLiteral(">=") + bound,
               start + start + start);
}

// Brings the rows after a row just inserted at the end of its date (with balanceOfAppended; the
// newest row of the document `newestOf`, whose change `amounts` are) to their new balances.  On
// a server the columns are exact decimals, so each later row's new balance is its stored
// balance plus the new row's change, which is what the recompute stores when the later rows
// were right: one statement through the sequence's index that writes nothing when no row
// follows or the change is 0.  On SQLite the columns are binary floating point, where such a
// shift and the running sum may part in the last digit: the sequence is recomputed from the new
// row on (the new row keeps the balance it went in with).
void settleAppended(const Ledger& l, const QVariantList& key, const QString& date, const QString& newestOf,
                    const QList<double>& amounts) {
  if (!dm().ADOConn.storesExactDecimals()) {
    recalc(l, key, date, 0, newestOf);
    return;
  }
  books::noteLedgerRows(l.table);
  QVariantList params;
  const QString change = changeOfValues(l, amounts, params);
  params << key << date;
  const QString zero = changeOfValues(l, amounts, params);
  books::write(QStringLiteral("update ") + l.table + QStringLiteral(" set ") + l.balanceColumn + QLatin1Char('=') +
                   books::sqlRound(l.balanceColumn + QLatin1Char('+') + change, 8) + where(l) +
                   QStringLiteral(" and ") + l.dateColumn + QStringLiteral(">? and ") + zero + QStringLiteral("<>0"),
               params);
}

}  // namespace

QString partnerBalanceBefore(const QString& partnerSn, const QString& kind, const QString& rowId, const QString& date) {
  return balanceBefore(partnerLedger(), {kind, partnerSn}, rowId, date);
}

QString partnerLatestBalance(const QString& partnerSn, const QString& kind) {
  const QString v = latestBalance(partnerLedger(), {kind, partnerSn});
  if (v.isEmpty()) return QStringLiteral("0");
  return numberText(roundTo(toNumber(v), loginState().totalDecimals.toInt()));
}

// The partner's balance is the last one of its ledger (0 when it has no row).  Written only when
// it changes: a posting that leaves it as it was (paid in full) leaves the partner's row alone.
static void storePartnerBalance(const QString& partnerSn, const QString& kind) {
  const bool customer = kind == QStringLiteral("kh");
  if (!customer && kind != QStringLiteral("ghs")) return;
  const QString last = QStringLiteral("coalesce((") + latestBalanceSql(partnerLedger()) + QStringLiteral("),0)");
  const QString balance = customer ? QStringLiteral("kh_lwje") : QStringLiteral("ghs_lwje");
  books::write(QStringLiteral("update ") + (customer ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx")) +
                   QStringLiteral(" set ") + balance + QLatin1Char('=') + last + QStringLiteral(" where ") + kind +
                   QStringLiteral("_sn=? and (") + balance + QStringLiteral(" is null or ") + balance +
                   QStringLiteral("<>") + last + QLatin1Char(')'),
               {kind, partnerSn, partnerSn, kind, partnerSn});
}

void recalcPartnerLedger(const QString& partnerSn, const QString& kind, const QString& fromDate, qint64 fromId) {
  JoinedTransaction tx(dm().ADOConn);
  recalc(partnerLedger(), {kind, partnerSn}, fromDate, fromId);
  storePartnerBalance(partnerSn, kind);
  tx.commit();
}

QString appendedPartnerBalance(const QString& partnerSn, const QString& kind, const QString& date,
                               const PartnerChange& change, QVariantList& params) {
  return balanceOfAppended(partnerLedger(), {kind, partnerSn}, date, {change.opening, change.due, change.paid}, params);
}

void settleAppendedPartnerRow(const QString& partnerSn, const QString& kind, const QString& date,
                              const QString& number, const PartnerChange& change) {
  JoinedTransaction tx(dm().ADOConn);
  settleAppended(partnerLedger(), {kind, partnerSn}, date, number, {change.opening, change.due, change.paid});
  storePartnerBalance(partnerSn, kind);
  tx.commit();
}

QString invoiceBalanceBefore(const QString& partnerSn, const QString& kind, const QString& rowId, const QString& date) {
  return balanceBefore(invoiceLedger(), {kind, partnerSn}, rowId, date);
}

void recalcInvoiceLedger(const QString& partnerSn, const QString& kind, const QString& fromDate, qint64 fromId) {
  JoinedTransaction tx(dm().ADOConn);
  recalc(invoiceLedger(), {kind, partnerSn}, fromDate, fromId);
  tx.commit();
}

QString accountLatestBalance(const QString& accountName) {
  const QString v = latestBalance(cashLedger(), {accountName});
  return v.isEmpty() ? QStringLiteral("0") : numberText(toNumber(v));
}

void recalcAccountBalance(const QString& accountName, const QString& fromDate, qint64 fromId) {
  JoinedTransaction tx(dm().ADOConn);
  recalc(cashLedger(), {accountName}, fromDate, fromId);
  tx.commit();
}

QString appendedAccountBalance(const QString& accountName, const QString& date, double amount,
                               QVariantList& params) {
  return balanceOfAppended(cashLedger(), {accountName}, date, {amount}, params);
}

void settleAppendedAccountRow(const QString& accountName, const QString& date, const QString& number,
                              double amount) {
  JoinedTransaction tx(dm().ADOConn);
  settleAppended(cashLedger(), {accountName}, date, number, {amount});
  tx.commit();
}

void deleteContract(const QString& contractSn) {
  QString path;
  {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select ht_path,ht_fjname from jxc_htgl where ht_path<>? and ht_sn=?"),
             {QStringLiteral("远程FTP服务器"), contractSn});
    q.open();
    if (q.next() && !q.isNull(QStringLiteral("ht_path")) && !q.isNull(QStringLiteral("ht_fjname")))
      path = q.str(0) + q.str(1);
  }
  dm().execSql(QStringLiteral("delete from jxc_htgl where ht_sn=?"), {contractSn});
  if (!path.isEmpty()) QFile::remove(path);  // a file that cannot be deleted is left
}

void linkContract(const QString& contractSn, const QString& partnerSn, const QString& docNumber) {
  dm().execSql(QStringLiteral("update jxc_htgl set ghs_sn=?,gl_djh=? where ht_sn=?"), {partnerSn, docNumber, contractSn});
}
