#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/bookssql.h"
#include "core/docactions.h"

// The steps every cancel routine is made of.  The dialog steps come first and only read;
// the writing steps run inside the session's transaction.
namespace books::stock {
struct Movement;
}

namespace books::cancel {

// The checked header of a document (status 1) with the values the cancels use.
struct CheckedHeader {
  bool found = false;
  QString date, warehouse, partner, checker, handler;
  Rows row;  // the whole header row
};

// One cancel of one document (its statements kept prepared by docs::prepareCancel and
// docs::runCancel for the whole routine).  A cancel routine is written once against its session and
// runs twice: prepared, its dialog steps only read and note the refusal or the questions
// (assuming "Yes"); run, they repeat with the operator's answers and the writing steps run
// in commit's transaction.  No step shows anything.
class Session {
 public:
  enum class Mode { Prepare, Run };
  Session(const docs::DocumentKind& kind, const QString& number, Mode mode, const docs::Answers& answers);

  const docs::DocumentKind& kind() const { return kind_; }
  const QString& number() const { return number_; }

  // ---- Dialog steps (before anything is written); false stops the cancel ----
  // The operator's cancel right; refused with "您没有取消审核" + the kind's name + "的权限！".
  bool rightGranted();
  // The checked header, read by the kind's columns; refused when there is none.
  CheckedHeader readCheckedHeader();
  // Another operator's check may be cancelled only by the administrator role or when the
  // checker's own role holds the kind's cancel right.
  bool checkerAllows(const QString& checker);
  // The usual opening of a cancel: the checked header, the checker rule where the kind
  // tests it, the cancel hook and the confirmation; `found` is false when a step stopped.
  CheckedHeader confirmedHeader();
  // The cancel hook; any answer other than "ok" refuses.
  bool hookAllows();
  // The opening most cancels share: the cancel right, then confirmedHeader(); `found` is
  // false when a step stopped.
  CheckedHeader grantedHeader();
  // The opening of the kinds that ask their hook first and confirm after their guards: the
  // cancel right, the cancel hook, then readCheckedHeader().
  CheckedHeader hookedHeader();
  // The kind's confirmation; left out of the stocktake screens' batch cancel.
  bool confirmed();
  // A shortage message: "" passes; with negative stock allowed (cs_kc) it is a question,
  // otherwise a refusal.
  bool shortagePasses(const QString& message);
  // A refusal text: "" passes.
  bool passes(const QString& refusal);

  // ---- The transaction ----
  // First, for every kind, the last dialog step: under FIFO, when the document's batches
  // covered pieces owed, the cancel would make them owed again and take the stock below zero
  // (asked with negative stock allowed, refused without; repeated inside the transaction).
  // Prepared: nothing more.  Run: the writing steps in one transaction; a CoreError raised
  // inside rolls everything back and becomes the refusal; a database error rolls back and
  // reaches the caller.
  void commit(const std::function<void()>& body);
  // commit() with the opening every cancel's transaction shares: the document is still
  // checked (requireChecked), `guards` (when given) repeat the tests the dialog steps made,
  // the unchecked namesakes go and the cancel is logged; then `body` writes.
  void commitCancel(const std::function<void()>& body, const std::function<void()>& guards = {});
  // Inside the transaction: the document is still checked (another operator may have
  // cancelled it meanwhile); refuses the cancel otherwise.
  void requireChecked() const;
  // Deletes the unchecked headers saved under the number.
  void deleteUncheckedNamesakes() const;
  // Sets the document unchecked: status 0, checker and check date empty, and the further
  // `extra` assignments ("j_hkje=0").
  void markUnchecked(const QString& extra = {}) const;
  // The kind's cancel line in the operation log.
  void writeCancelLog() const;

  docs::Prepared prepared() const;
  docs::ActionResult result() const;

 private:
  bool ask(const QString& question);
  bool refuse(const QString& text);

  const docs::DocumentKind& kind_;
  QString number_;
  Mode mode_;
  docs::Answers answers_;
  QStringList questions_;
  QString refusal_;
  bool unanswered_ = false;
  bool committed_ = false;
};

// The standard confirmation: "您的操作将取消当前选中的已审核单据：" + number + "，确认吗？".
QString standardQuestion(const QString& number);

// Inside the transaction: the shortage test repeated without a dialog.  `asked` is the
// message the operator accepted before ("" when there was none); a shortage that was not
// accepted then, or any shortage with negative stock not allowed, refuses the cancel.
void repeatShortage(const QString& asked, const QString& now);
// Inside the transaction: a guard repeated; a refusal text refuses the cancel.
void repeatGuard(const QString& refusal);

// ---- Reading --------------------------------------------------------------------------

// The first row of a select, or an empty Rows.
Rows firstRow(const QString& sql, const QVariantList& params);

// ---- Writing steps ------------------------------------------------------------------

// Adds to the stock row of the goods in the warehouse (making it when it is missing).
void addStock(const QString& goods, const QString& warehouse, double atHand, double book, double sold = 0);
// Adds to the goods' total stock; `extra` is appended to the assignment (",g_cgpl=...").
void addGoodsStock(const QString& goods, double quantity, const QString& extra = {});
// Adds to the monthly summary of the warehouse; a missing summary row stays missing.
void addMonthSummary(const QString& month, const QString& warehouse, double quantity, double amount);
// The goods' average cost over all warehouses weighted by book quantity, or `price` when
// the book quantities add up to 0.
void refreshGoodsAverage(const QString& goods, double price);

// The walks of the goods ledgers a cancel owes.  Each ledger row to be deleted is noted;
// after the rows are gone every goods and warehouse is walked once from the earliest date
// noted, so that several rows of one goods in one document are all left out of the walk.
class LedgerWalks {
 public:
  void note(const QString& goods, const QString& warehouse, const QString& date, const QString& flag);
  void run() const;
  QStringList goods() const;  // the goods of the walks noted

 private:
  struct Entry {
    QString goods, warehouse, date, flag;
  };
  std::vector<Entry> entries_;
};

// Refreshes the average cost of goods after the walks: the last price noted per goods.
class AverageRefreshes {
 public:
  void note(const QString& goods, double price);
  void run() const;

 private:
  std::vector<std::pair<QString, double>> entries_;
};

// Takes back the use of the handler that the check counted (u_cgpl or u_xspl), never
// below 0, so that a cancelled document does not keep its handler first in the lists.
void takeBackUsage(const QString& column, const QString& staff);

// Deletes the document's cash rows and recomputes the balances of their accounts.
void deleteCashRows(const QString& number);

// Deletes the document's partner-ledger rows (and rows that name it as related document)
// and recomputes the partner's running balance from `date`.
void deletePartnerRows(const QString& number, const QString& partner, const QString& kind, const QString& date,
                       bool alsoRelated = true);

// Deletes the document's invoice rows and recomputes the partner's invoice ledger.
void deleteInvoiceRows(const QString& number, const QString& partner, const QString& kind, const QString& date);

// The money a purchase or sales posting wrote, taken back: the receipt and payment documents
// made against it (removeMoneyDocumentsAgainst), its cash rows, its partner-ledger rows and
// its invoice rows, every balance they fed recomputed.  `kind` "ghs" or "kh".
void deleteDocumentMoney(const QString& number, const QString& partner, const QString& kind, const QString& date);

// Receipt and payment documents made against the document are removed completely: their
// partner-ledger rows, write-offs with their balancing ledger rows, cash rows and the
// documents themselves; every balance they fed is recomputed.
void removeMoneyDocumentsAgainst(const QString& number);

// ---- Returns of purchases and sales ------------------------------------------------

// What a purchase or sales return names of the document it returned.
struct ReturnedSource {
  const char* lines;         // the returned document's lines: jxc_jhsp / jxc_lsxssp
  const char* prefix;        // their column prefix: jh_ / ls_
  const char* done;          // their received or shipped quantity: jh_rksl / ls_cksl
  const char* header;        // the returned document's header: jxc_jhd / jxc_lsxsd
  const char* openFlag;      // its flag of lines still open: j_crk / ls_crk
  const char* returnLines;   // the return's lines: jxc_thsp / jxc_xsthsp
  const char* returnHeader;  // the return's header: jxc_thd / jxc_xsthd
};
// Before a return's ledger row is taken back: a row that names the line it returned (its
// link) moved only the book quantity, and that line is no longer closed.
void reopenReturnedLine(stock::Movement& m, const ReturnedSource& source);
// After the rows: when the last of them named a line, the return's lines and note forget
// the document they returned, and that document is open again when a line of it is.
void reopenReturnedDocument(const QString& number, qlonglong lastLink, const ReturnedSource& source);

// ---- FIFO layers --------------------------------------------------------------------

// What a document brought into stock as layers: per goods and warehouse the quantity.
struct ExpectedLayer {
  QString goods, warehouse;
  double quantity = 0;
};
// Expected layers from a select of (g_sn, ck_sn, quantity).
std::vector<ExpectedLayer> expectedLayers(const QString& sql, const QVariantList& params);

// Refusal text when a layer the document made has been drawn on by another document, or
// when its layers no longer hold what it brought in; "" otherwise.  Such a cancel is
// refused, never asked, whatever the negative-stock setting: deleting the layers would
// leave consumption rows naming layers that are gone.
QString layersInUse(const QString& number, const std::vector<ExpectedLayer>& expected);

// ---- Returns that stand -------------------------------------------------------------

// Refusal text when a checked return gave back goods of the sale or issue.
QString standingReturn(const QString& number, const QString& returnFlag, const QString& linesTable);

}  // namespace books::cancel
