#pragma once
// Stock documents of the inventory, production, processing and loan screens, stored
// unchecked and checked as those screens check them: each check routine here writes the
// rows (ledger rows, stock and goods totals, the monthly summary, expense and money rows,
// FIFO layers and consumption rows, links and derived line values) that the cancel of the
// document takes back.  Plus a snapshot of every table of the account set.
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace checkfix {

// ---- Snapshot of the whole account set ---------------------------------------------

// Every table's rows as text, sorted.  `ignored` blanks columns: "table.column" in the
// rows of the document `owner` (rows whose gl_djh is it; every row when owner is empty),
// "*table.column" in every row.  The operation log is always left out; `only` limits the
// snapshot to the tables named.
using Snapshot = QMap<QString, QStringList>;
Snapshot snapshotAll(const QStringList& ignored = {}, const QString& owner = {}, const QStringList& only = {});
// The rows that differ, table by table ("" when the snapshots are equal).
QString describeDifferences(const Snapshot& before, const Snapshot& after);

// ---- Lines of the stock documents ------------------------------------------------

struct Line {
  Line(QString goodsCode = {}, double quantity = 0, double unitPrice = 0, QString layerDocument = {},
       long long layerLink = 0)
      : goods(std::move(goodsCode)), qty(quantity), price(unitPrice), layerDoc(std::move(layerDocument)),
        link(layerLink) {}
  QString goods;
  double qty = 0;
  double price = 0;
  QString layerDoc;     // the document of the layer the line names (FIFO)
  long long link = 0;   // the line's link (idck)
  QString warehouse;    // own warehouse of the line (materials, split results); "" = the header's
};

// Transfers (DB).
QString storeTransfer(const QString& date, const QString& from, const QString& to, const std::vector<Line>& lines);
void checkTransfer(const QString& number);

// Stocktakes (PD).  Under moving average one line per goods, counted `qty`; its book
// quantities are taken from the stock row.  Under FIFO one line per open layer of the goods
// in the warehouse, oldest first, counted `qty` for the first layer and as booked for the
// others.
QString storeStocktake(const QString& date, const QString& warehouse, const std::vector<Line>& counts);

// Splits (CF): `source` goods leaves (qty at price), the lines arrive.  Bundles (KB): the
// lines leave, `source` (the bundle) arrives.
QString storeSplit(const QString& date, const QString& warehouse, const Line& source, const std::vector<Line>& lines);
void checkSplit(const QString& number);
QString storeBundle(const QString& date, const QString& warehouse, const Line& bundle, const std::vector<Line>& lines);
void checkBundle(const QString& number);

// Losses (BS) and overflows (BY).
QString storeLoss(const QString& date, const QString& warehouse, const std::vector<Line>& lines);
void checkLoss(const QString& number);
QString storeOverflow(const QString& date, const QString& warehouse, const std::vector<Line>& lines);
void checkOverflow(const QString& number);

// Production receipts (SC) and returns (ST; a line's layerDoc names the receipt, link the
// receipt line's link).
QString storeProductionReceipt(const QString& date, const QString& warehouse, const std::vector<Line>& lines);
QString storeProductionReturn(const QString& date, const QString& warehouse, const std::vector<Line>& lines);

// Department issues (LY) and returns (LT, or scrap LF), both checked through their kind's
// check: a return line returns `qty` of the issue line whose id is its link.
QString storeDeptIssue(const QString& date, const QString& warehouse, const std::vector<Line>& lines);
QString storeDeptReturn(const QString& date, const QString& warehouse, const QString& issue,
                        const std::vector<Line>& lines, const QString& prefix = QStringLiteral("LT"));

// Processing orders (JG): products and their materials (a material line's layerDoc holds the
// product it is for).
QString storeProcessingOrder(const QString& date, const QString& warehouse, const std::vector<Line>& products,
                             const std::vector<Line>& materials);

// Outsourcing orders (WF): one product line, its materials; `paid` paid at once.
QString storeOutsourcingOrder(const QString& date, const QString& warehouse, const Line& product,
                              const std::vector<Line>& materials, double paid = 0);
// A further product row of the order with its materials.
void addOutsourcingProduct(const QString& number, const QString& date, const QString& warehouse, const Line& product,
                           const std::vector<Line>& materials, double paid = 0);
// Checked through the kind's own check (docs::runCheck); throws when it is not posted.
void checkOutsourcingOrder(const QString& number);
// Outsourcing receipts (WS) against the order's line; `multi` stores a receipt of kind 1
// that lists the order line.
QString storeOutsourcingReceipt(const QString& date, const QString& order, double qty, double paid,
                                bool multi = false);
void checkOutsourcingReceipt(const QString& number);

// Customer loans (JH) and loan returns (HH).  The loan return is created checked, as it
// only ever exists: `kept` lines are kept by the customer, the others given back; a line's
// link is the loan line's id.
QString storeCustomerLoan(const QString& date, const QString& warehouse, const std::vector<Line>& lines);
void checkCustomerLoan(const QString& number);
QString makeCustomerLoanReturn(const QString& date, const QString& warehouse, const std::vector<Line>& given,
                               const std::vector<Line>& kept);

// Goods exchanges (XH): positive lines handed out, negative lines taken back.
QString storeExchange(const QString& date, const QString& warehouse, const std::vector<Line>& lines);
void checkExchange(const QString& number);

// The id of a document line (first line of the goods).
long long lineId(const QString& table, const QString& number, const QString& goods);

}  // namespace checkfix
