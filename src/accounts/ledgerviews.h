#pragma once
#include <QString>
#include <QStringList>

#include "db/database.h"

// The partner ledger (jxc_ysyfk) as statements: the receivables and payables
// ledgers' document, summary and detail views, the recomputation of the running
// balances, and the test before a receipt or payment against one document.
// Every value is bound; the "last row before a date" of a partner is found with
// a (partner, date) pair join.  A row whose handler was deleted is kept with an
// empty handler name.
namespace accounts {

// What differs between the receivables and the payables ledger, as data.
struct LedgerSide {
  const char* kind;           // "kh" / "ghs"
  const char* partnerTable;   // "jxc_khxx"
  const char* partnerSn;      // "kh_sn"
  const char* partnerName;    // "kh_name"
  const char* partnerForbid;  // "kh_forbid"
  const char* phone;          // "kh_tele"; "" for suppliers
  const char* address;        // "kh_address"; "" for suppliers
  const char* openingText;    // "期初应收"
  const char* previousText;   // "上期应收"
  const char* closingText;    // "期末应收"
  const char* docKind;        // "YS"
  const char* docKindText;    // "应收款"
  const char* moneyKind;      // "SK"
  const char* moneyKindText;  // "收款"
  const char* goodsOut;       // "xs"
  const char* goodsOutText;   // "商品销售"
  const char* goodsBack;      // "xt"
  const char* goodsBackText;  // "顾客退货"
  // Receipts or payments against one document: the document and its return, each with what
  // it still owes, and the refusals.
  const char* ownDocument;       // "XS"
  const char* ownDocumentOwing;  // "select ls_yfje-ls_sfje-ls_yhje-ls_hkje from jxc_lsxsd where gl_djh=?"
  const char* ownReturn;         // "XT"
  const char* ownReturnOwing;    // returns are stored negated: refunded and refunded later beyond the due
  const char* wrongDocument;  // "只能对销售单或退货单进行收款！"
  const char* notOwing;       // "该单据不欠款，不需要收款！"
  // The detail view's lines of what a sale (purchase) or its return settled by itself: the
  // money taken or paid back with the document, and what its ledger row differs from its goods
  // lines (a whole-document discount, a settlement by the amount paid).
  const char* documentPaidText;  // "销售收款"
  const char* returnPaidText;    // "退货退款"
  const char* settleText;        // "结算差额"
  QString kindText() const { return QString::fromLatin1(kind); }
};

const LedgerSide& receivablesLedger();
const LedgerSide& payablesLedger();

struct LedgerFilter {
  QString start = {};                    // "yyyy-MM-dd"
  QString end = {};                      // "yyyy-MM-dd"; the whole day counts
  QString staff = QStringLiteral("-1");  // u_sn, "-1" every handler
  QString staffName = {};                // the handler's name (goods lines carry names)
  QString partner = {};                  // "" every partner
  QString key = {};                      // contains-match on the number or the remark
  bool hideZero = false;                 // "期末…为零的…不显示"
  bool allPartners = false;              // summary: also partners without movements
};

// The partners the operator may see, as a FROM item named `alias`: the table, or with
// operators, partners and warehouses bound together (cs_shtc) the enabled partners of the
// operator's warehouses.  Its bound values are appended to `params`.
QString partnerSource(const char* table, const char* forbidColumn, const QString& alias, QVariantList& params);

// 单据表: per partner an opening line (dsort 1, every handler only) and the
// period's rows (dsort 2), by partner, date, dsort, id.
Statement ledgerDocuments(const LedgerSide& side, const LedgerFilter& f);
// 汇总表: per partner qcje (opening), yfje, sfje (the period's sums) and wfje
// (closing).
Statement ledgerSummary(const LedgerSide& side, const LedgerFilter& f);
// 明细表: per partner with activity in the period the previous balance, the
// documents and money rows, the goods lines of sales and returns and the
// closing balance.
Statement ledgerDetail(const LedgerSide& side, const LedgerFilter& f);

// Recomputes the running balances from `fromDate` (yyyy-MM-dd) for one partner,
// or for every partner in list order when `partner` is empty; one transaction.
void recalcLedger(const LedgerSide& side, const QString& partner, const QString& fromDate);
// The screen's recomputation: every partner when no name is typed, else the partner picked
// for the name; a name typed but never picked names nobody, so nothing is recomputed.
// Answers whether anything was recomputed.
bool recalcLedgerForName(const LedgerSide& side, const QString& typedName, const QString& pickedSn,
                         const QString& fromDate);

// The refusal of a receipt or payment against the ledger row's document (""
// when it may be made): only sales or purchase documents and their returns, and
// only while they owe.
QString documentMoneyRefusal(const LedgerSide& side, const QString& number, double rowDue, double rowPaid);

}  // namespace accounts
