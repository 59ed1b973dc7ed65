#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

#include "core/lastledger.h"
#include "core/stockstep.h"
#include "platform/clock.h"
#include "support/testsupport.h"

// Fixtures of the books: a whole account set on the engine's fresh database, a signed-in
// operator, goods, partners, warehouses and staff, documents stored unchecked as the entry
// screens store them, and the invariant check of the books.
namespace testing_support {

// Signs an operator in: login state and settings snapshot.
void signIn(const QString& operatorName = QStringLiteral("测试员"));
// Changes one setting of jxc_xtcs and reloads the snapshot.
void setSetting(const QString& column, const QVariant& value);

void addGoods(const QString& code, const QString& name, double purchasePrice = 0, double averageCost = 0);
void addWarehouse(const QString& code, const QString& name);
void addSupplier(const QString& code, const QString& name);
void addCustomer(const QString& code, const QString& name);
void addStaff(const QString& code, const QString& name);

struct DocLine {
  DocLine(QString goodsCode = {}, double quantity = 0, double unitPrice = 0)
      : goods(std::move(goodsCode)), qty(quantity), price(unitPrice) {}
  QString goods;
  double qty = 0;             // in the entered unit
  double price = 0;           // per entered unit, without tax
  double factor = 1;          // base units per entered unit
  double taxRate = 0;         // percent
  double cost = 0;            // unit cost per entered unit (sales documents under moving average)
  double received = -1;       // receipts: quantity received into stock (-1: all); sales: issued (-1: all)
  QString layerDoc;           // the document of the layer or sale piece the line names
  qlonglong link = 0;         // the line's link (idck)
  QString gift;               // gift marker of a sales line
  QString enteredBy;          // operator who entered the line ("" = the signed-in one)
  qlonglong orderLine = 0;    // id3: the order line it came from
};

struct DocHeader {
  QString number = {};        // "" = the next number of the date
  QString date = QStringLiteral("2023-05-06");
  QString partner = QStringLiteral("100001");
  QString warehouse = QStringLiteral("100001");
  QString handler = QStringLiteral("100001");
  double due = -1;            // payable / receivable (-1: the lines' total), as shown on the screen
  double paid = 0;            // paid / received, as shown on the screen
  int settlement = 1;         // 0 按实付款结算, 1 the rest stays on the partner's ledger
  QString account = QStringLiteral("现金");
  double invoice = 0;
  QString invoiceNo = {};
  double freight = 0, packing = 0;
  QString freightPayer = QStringLiteral("对方付运费");
  QString note = {};
  QString enteredBy = {};     // "" = the signed-in operator
  int status = 0;
};

QString storePurchaseReceipt(const DocHeader& header, const std::vector<DocLine>& lines);
QString storePurchaseReturn(const DocHeader& header, const std::vector<DocLine>& lines);
QString storeSale(const DocHeader& header, const std::vector<DocLine>& lines);
QString storeSalesReturn(const DocHeader& header, const std::vector<DocLine>& lines);

struct MoneyDoc {
  QString number{};
  QString kind = QStringLiteral("SK");  // SK customer receipt, FK supplier payment
  QString date = QStringLiteral("2023-05-06");
  QString partner = QStringLiteral("100001");
  QString handler = QStringLiteral("100001");
  QString account = QStringLiteral("现金");
  double due = 0, paid = 0, writeOff = 0, opening = 0;
  QString note{}, related{};
};
QString storeMoneyDocument(const MoneyDoc& doc);

// Sums and single values for assertions.
double num(const QString& sql, const QVariantList& params = {});
QString text(const QString& sql, const QVariantList& params = {});
int count(const QString& sql, const QVariantList& params = {});
// Every stored field of the document's header row in `table` but `except`, one "column=value"
// a line: equal texts mean a dialog wrote back each field as it was.
std::string storedHeaderText(const QString& table, const QString& number, const QString& except);
// The freight payers a header dialog must write back as stored, each with the header of a
// document that carries it (a header kept with 4 money decimals: freight 12.3456): we pay the
// freight, they pay it with packing, neither freight nor packing (no payer kept).
struct FreightPayerCase {
  const char* name;
  DocHeader header;
};
std::vector<FreightPayerCase> freightPayerCases();

// Every row of the tables the postings write, as text: equal snapshots mean nothing was
// written in between.
QString booksSnapshot();
// The same per table.
QMap<QString, QString> booksTables();

// Makes every insert, update and delete on the table fail, as a broken database would, until
// removed (a trigger on either engine).
void injectTableFailure(const QString& table);
void removeTableFailure(const QString& table);
// Makes inserting or deleting the rows of one document (gl_djh = number) fail; the other
// documents' rows are written as usual, and the running columns of its rows still follow.
void injectDocumentFailure(const QString& table, const QString& number);
void removeDocumentFailure(const QString& table);

// The invariant check of the books; empty when they hold:
// - per goods and warehouse the stock row's book quantity equals the sum of the ledger, the
//   running columns of the ledger follow on from row to row, the last running quantity and
//   value equal the stock row's;
// - each goods' total stock equals the sum of its stock rows;
// - under FIFO the open layers of each goods and warehouse, less the pieces taken beyond them
//   that no batch covered yet, equal its book stock, and their open value (less those pieces'
//   value) equals the stock row's value and the
//   ledger's last running value to the rounding of the set's total decimals; no layer or
//   piece holds more than it was made with or less than 0; each piece carries its layer's
//   unit cost, each give-back the cost of the piece it gives back; each piece can still give
//   back what it was taken with less what its give-backs gave back, and a piece with nothing
//   left to give back holds no value;
// - partner, invoice and cash running balances equal the running sum of their rows, and
//   each partner's balance equals its last row's.
QStringList booksViolations();

// The rows of books::lastLedgerRowsStatement themselves, ordered by goods and warehouse.
struct LastLedgerRow {
  qlonglong id = 0;
  QString goods;      // g_sn
  QString warehouse;  // ck_sn
  double qty = 0;     // gl_kc
  double value = 0;   // gl_kczje
  double average = 0; // gl_pjjj
};
std::vector<LastLedgerRow> lastLedgerRows(const QString& moment, const books::LastLedgerFilter& filter = {});

// Writes the movement's goods-ledger row with its own columns (the running columns are left
// to the walk) and answers its id, for a test that posts a movement of its own through the
// stock step.
qlonglong writeLedgerRow(const books::stock::Movement& m);

// A test of the books on both engines: a ready account set, an operator signed in.
class BooksTest : public AccountSetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace testing_support
