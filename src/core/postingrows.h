#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "core/bookssql.h"
#include "core/incomeexpense.h"

// Rows that several postings write alike: money, partner ledger, invoice ledger, expenses
// and the stock row of a goods in a warehouse.
namespace books {

struct CashRow {
  QString date, number, kind;  // xj_rq, gl_djh, xj_dlx
  double amount = 0;           // xj_je, signed
  QString handlerName, partnerName, partnerSn, warehouseName, account, note, operatorName;
};
// Each insert answers the id of the row it wrote.
qint64 insertCashRow(const CashRow& row);

struct PartnerRow {
  QString partner, operatorName, handler, account;  // k_ghskh, a_name, u_sn, k_fkfs
  double paid = 0, discount = 0, opening = 0, balance = 0, due = 0;  // k_sfje, k_yhje, k_qcje, k_ljje, k_yfje
  QString kind, docKind, docText, note;                             // k_type, k_djlx, k_djtxt, k_note
  int flag = 1;
  QString date, number, related;  // k_rq, gl_djh, gl_djh2
};
qint64 insertPartnerRow(const PartnerRow& row);

struct InvoiceRow {
  QString partner, operatorName, handler;
  double paid = 0, opening = 0, balance = 0, due = 0, invoiced = 0;  // fp_sfje, fp_qcje, fp_ljje, fp_yfje, fp_kpje
  QString invoiceNo, kind, docKind, docText, note;
  QString date, number, checker, checkDate;
};
qint64 insertInvoiceRow(const InvoiceRow& row);

// The money effects of a purchase or sales document, in this order: the cash row of the
// amount paid (and its account's balances), the partner-ledger row (and the partner's
// balances), and the invoice-ledger row when invoices are tracked.
struct DocumentMoney {
  QString partner, partnerName, kind;       // ghs_sn/kh_sn, its name, "ghs" or "kh"
  QString handler, handlerName, warehouseName, account, note, operatorName;
  QString date, number;
  QString cashKind;                         // xj_dlx ("采购进货", "商品销售", …)
  double cashAmount = 0;                    // signed as the cash journal takes it
  QString docKind, docText;                 // "CJ", "采购进货单", …
  double due = 0, paid = 0, invoiced = 0;   // payable/receivable, paid, invoiced
  QString invoiceNo, invoiceCheckDate;
  bool unpaidStays = false;  // settlement mode 1: the unpaid rest stays on the ledger
  bool isReturn = false;     // returns always carry due - paid onto the ledger
  // Freight and packing paid by our side ("我方付运费"): an expense and its money row each,
  // noted as docWord + number + "产生的运费"/"产生的包装费".
  QString freightPayer, docWord;
  double freight = 0, packing = 0;
};
void postDocumentMoney(const DocumentMoney& m);

// The money effects of a purchase or sales document of kind `docKind` ("CJ", "CT", "XS",
// "XT") read from its header joined to its handler, partner and warehouse names: the kind
// gives the header's column prefix, the partner side, the cash kind and its sign, the texts
// and whether it is a return; `date` is the ledgers' date, `invoiceCheckDate` the invoice's.
DocumentMoney headerMoney(const Rows& header, const QString& docKind, const QString& number, const QString& date,
                          const QString& invoiceCheckDate);

// A purchase or sales document of kind `docKind` ("CJ", "CT", "XS", "XT") opened for its
// posting: its header joined to its handler, partner and warehouse names, its warehouse, its
// date and its money block (headerMoney; the invoice is checked on the document's day for
// purchase returns and sales).  Refused, before anything is written, when the handler, the
// partner or the warehouse no longer exists or when a line cannot be posted (its goods gone,
// a price that cannot be brought to the base unit).
struct TradingDocument {
  Rows header;
  QString warehouse, date;
  DocumentMoney money;
};
TradingDocument openTradingDocument(const QString& docKind, const QString& number);
// The first read of openTradingDocument(), for a check to send ahead (see DocumentKind).
::Statement tradingHeaderRead(const QString& docKind, const QString& number);
// The handler's usage count (purchases or sales) and the document's money (postDocumentMoney).
void postTradingMoney(const TradingDocument& document);

// Freight or packing paid by us: the expense row and its money row, one figure (the amount in
// the total decimals); an amount that rounds to 0 writes neither.
void insertPaidExpense(const QString& number, const QString& date, const QString& expenseKind, double amount,
                       const QString& handler, const QString& handlerName, const books::IncomeExpenseNote& note,
                       const QString& partnerSn, const QString& partnerName, const QString& account);

// " where …" naming the stock row of a goods in a warehouse (binds the warehouse, then the
// goods) by its id, for an update that rounds what it adds.  A goods has one stock row in a
// warehouse (each insert looks for it first); named by id, the update is one row to SQLite,
// which runs it without the statement journal it keeps for an update of possibly several rows
// that calls a function: a copy of the page for every stock row a posting moved.
QString stockRowWhere();

// Adds to the stock row of the goods in the warehouse, or makes it with these quantities
// and the average cost `cost` when it does not exist yet.
void addToStockRow(const QString& goods, const QString& warehouse, double atHand, double book, double sold,
                   double cost);

// The header of a document joined to its handler, partner and warehouse; refused when any
// of them no longer exists.
Rows readDocumentHeader(const QString& sql, const QString& number, const QString& what);

// What a check refuses in a document's lines: a line whose goods no longer exist (it would
// get no ledger row), then, when `condition` is given, a line that meets it ("商品“goods"
// and `reason`).
struct LineRefusal {
  QString lineTable;
  QString condition = {};  // over the line table's columns; "" refuses missing goods only
  QString reason = {};
};
// A line whose conversion factor to the base unit is 0 (its prices per base unit cannot be
// computed).
LineRefusal missingGoodsOrZeroFactor(const QString& lineTable);
// A line whose unit price cannot be brought to the base unit: a quantity of 0 on one side of
// the conversion only (qty and baseQty: columns of the line table).
LineRefusal unconvertibleLines(const QString& lineTable, const QString& qty, const QString& baseQty);
// The header as above, and the lines refused by `lines`, the header's refusal first: one
// statement (`sql` starts "select "; the refusal is read as one more column before the
// header's own).
Rows readDocumentHeader(const QString& sql, const QString& number, const QString& what, const LineRefusal& lines);
// The statement that reads it.
::Statement documentHeaderRead(const QString& sql, const QString& number, const LineRefusal& lines);

// Spreading a settled difference over the lines of a document.  Each round takes an equal
// share (rounded to `decimals`, the set's total decimals) from every charged line whose total reaches it,
// until the lines total the amount paid.  A difference that no round can take (a share
// that rounds to 0, no line large enough, an amount paid above the payable) is put on the
// largest lines, so the spreading always ends with the lines totalling the amount paid.
struct SpreadLine {
  qlonglong id = 0;
  double total = 0;      // the line's total including tax
  bool charged = false;  // takes a share
};
struct SpreadResult {
  double total = 0;      // sum of every line's total afterwards
  bool changed = false;  // some line's total changed
};
SpreadResult spreadDifference(std::vector<SpreadLine>& lines, double otherLines, double paid, double payable,
                              int decimals);

// The SQL expression of a line's price per base unit over the line alias "b": the price
// itself when both quantities agree, else price × qty / baseQty rounded to 8 decimals.
QString priceInBaseUnitSql(const QString& price, const QString& qty, const QString& baseQty);

// The progress of the orders a receipt's (a sale's) lines came from, when the setting that
// ties them (cs_cs007, cs_cs008) is on: each order row named by a line of the document (its
// id3, same goods) receives (delivers) the line's base quantity in the row's own unit, that
// is over the row's factor (an order row of 1 box received as 12 pieces counts 1), added by a
// check (`direction` 1) and taken off by its cancel (-1), never below 0; the row's closed mark
// (jh_qxsl, ls_dhbz) is then set from what stands, so a cancel leaves a row closed that other
// documents still complete.  A sale's check stamps the rows with `today` as their last
// delivery day; a row with nothing delivered loses it.
void moveOrderProgress(const QString& number, bool sales, int direction, const QString& today = {});
// How far below its quantity an order row still counts as complete: the shares of a row in
// another unit are rounded to 8 places each.
inline const QString kOrderProgressToleranceSql = QStringLiteral("0.000001");

// Text of a stored number as the log lines show it (no trailing zeros).
QString amountText(double value);

}  // namespace books
