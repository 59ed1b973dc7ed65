#pragma once
#include "core/documentkinds.h"
// A set of books for the cancel tests: goods, both warehouses, stock in each from checked
// purchase receipts, a later sale, and the earlier documents that some cancels need (a
// production receipt, a department issue, a customer loan, an outsourcing order).  Each
// goods costs the same in both warehouses, so that its average over the warehouses does
// not depend on how its stock is spread (the goods' average is refreshed from the stock
// rows as they stand, whenever a document refreshes it).
#include <QString>
#include <functional>

#include "checkfixtures.h"
#include "core/comm.h"
#include "support/books.h"
#include "support/failures.h"

namespace cancelbooks {

inline const QString kA = QStringLiteral("20000001");
inline const QString kB = QStringLiteral("20000002");
inline const QString kC = QStringLiteral("20000003");
inline const QString kD = QStringLiteral("20000004");
inline const QString kE = QStringLiteral("20000005");
inline const QString kMain = QStringLiteral("100001");
inline const QString kSecond = QStringLiteral("100002");
// The day of the documents under test; the baseline sale is dated later.
inline const QString kDay = QStringLiteral("2023-05-08");

struct Baseline {
  QString receiptMain, receiptSecond;  // CJ in each warehouse, 2023-05-02
  QString laterSale;                   // XS dated 2023-05-10, checked before the documents under test
  QString production;                  // SC of E, 2023-05-03
  QString issue;                       // LY of A and B, 2023-05-04
  QString loan;                        // JH of A and B, 2023-05-04
  QString outsourcing;                 // WF of C from D, 2023-05-04
  long long purchaseOrderLine = 0;     // an open purchase order line of A (orders are on)
  long long salesOrderLine = 0;        // an open sales order line of A
};

// Signs in, sets the cost method ("0" or "1") and writes the baseline documents.
Baseline makeBaseline(int costMethod);

// The entry screens store a purchase or sales document's settled amount as 0.
QString settledZero(const QString& number, const char* header, const char* column);

// The posted check of a purchase or sales document (fails the test otherwise).
void expectPosted(const docs::ActionResult& r);

// Every table of the account set but the operation log, one part per table (its rows sorted).
testing_support::View everyTable();

// Cancels the check of a document of the kind as a screen does, answering its confirmation
// with Yes (or with the given answer); answers whether the cancel was committed.
bool cancelConfirmed(const docs::DocumentKind& kind, const QString& number, const QString& question = {},
                     bool yes = true);
// Cancels it in the stocktake screens' batch cancel (no question).
bool cancelInBatch(const docs::DocumentKind& kind, const QString& number);

// The check of the number posts, and a failure injected at any one of the statements it runs
// leaves every table as it was (the check is run once per statement); afterwards it posts.
// `tables`, when given, is the view of the tables compared instead of every table (a suite
// that knows which tables the kind can write compares those, and runs faster).
void expectEveryFailedStatementLeavesNothing(const docs::DocumentKind& kind, const QString& number,
                                             const std::function<QString()>& tables = {});

// The check of the number posts; a second check answers AlreadyChecked and writes nothing;
// the confirmed cancel leaves every table as before the check; the number then posts again.
void expectCheckTwiceCancelAndCheckAgain(const docs::DocumentKind& kind, const QString& number);

}  // namespace cancelbooks
