#pragma once
#include <QString>
#include <QVariant>

// Running balances of the partner ledger (jxc_ysyfk), the invoice ledger (jxc_fpdjb) and
// the cash and bank journal (jxc_xjyh).  Within a sequence rows go by date (as text),
// then id; a row's balance is the balance before it plus the row's amounts.  The
// recomputations load the rows first, then rewrite them, all in one transaction.

// k_ljje of the latest row of the partner dated on or before `date` (and, for a row id
// other than "" or "0", with a smaller id); "0" when none.  kind: "kh" or "ghs".
QString partnerBalanceBefore(const QString& partnerSn, const QString& kind, const QString& rowId, const QString& date);
// The partner's current balance rounded to totalDecimals; "0" when none.
QString partnerLatestBalance(const QString& partnerSn, const QString& kind);
// Recomputes k_ljje of the partner's rows dated on or after `fromDate` and stores the last
// balance on the partner (kh_lwje / ghs_lwje).  Fixes any row, whatever it held: cancels and
// repairs recompute.  With `fromId` only the rows from that row of
// the date on (a row just appended leaves the earlier rows of its date as they were).
void recalcPartnerLedger(const QString& partnerSn, const QString& kind, const QString& fromDate, qint64 fromId = 0);

// A posting appends its row at the end of its date: the insert takes as its running balance the
// expression the *Balance functions give (the balance before it plus its change, its values
// appended to `params`), and once it is in, the settle brings the later rows of the sequence to
// theirs (`number` the document whose newest row it is; its id need not be read back).  They
// store what the recompute from that row stores.  The partner's balance (kh_lwje / ghs_lwje)
// follows.  The amounts are the row's k_qcje, k_yfje and k_sfje (xj_je for the journal).
struct PartnerChange {
  double opening = 0, due = 0, paid = 0;
};
QString appendedPartnerBalance(const QString& partnerSn, const QString& kind, const QString& date,
                               const PartnerChange& change, QVariantList& params);
void settleAppendedPartnerRow(const QString& partnerSn, const QString& kind, const QString& date,
                              const QString& number, const PartnerChange& change);

// As partnerBalanceBefore over the checked invoice rows (fp_check on).
QString invoiceBalanceBefore(const QString& partnerSn, const QString& kind, const QString& rowId, const QString& date);
// Recomputes fp_ljje of the partner's checked invoice rows from the date on.
void recalcInvoiceLedger(const QString& partnerSn, const QString& kind, const QString& fromDate, qint64 fromId = 0);

// xj_ljje of the account's latest checked row, "0" when none.
QString accountLatestBalance(const QString& accountName);
// Recomputes xj_ljje of the account's checked rows (xj_chk "1") from the date on.
void recalcAccountBalance(const QString& accountName, const QString& fromDate, qint64 fromId = 0);
// As appendedPartnerBalance and settleAppendedPartnerRow for the account's journal.
QString appendedAccountBalance(const QString& accountName, const QString& date, double amount,
                               QVariantList& params);
void settleAppendedAccountRow(const QString& accountName, const QString& date, const QString& number,
                              double amount);

// Contracts (jxc_htgl): deletes the row and its local attachment file (one kept on the
// remote server, ht_path "远程FTP服务器", is left alone).
void deleteContract(const QString& contractSn);
// Attaches the contract to a partner and a document.
void linkContract(const QString& contractSn, const QString& partnerSn, const QString& docNumber);
