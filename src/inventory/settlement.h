#pragma once
#include <QString>
#include <vector>

// The data settlement's rules, without the screen: closing the books up to a date.
//
// What is closed is summarised in jxc_nj (one row per item and run), every document, line
// and log row dated up to the date is deleted, and the goods ledger, the invoice ledger, the
// cash journal and the partner ledger keep one carry-forward row per goods and warehouse,
// per partner or per account, dated date + " 23:59:00" and marked "数据结算结转".  Stock
// rows, masters, settings, customer loans and the FIFO batches and consumption rows that
// remaining rows name (pieces, give-backs, stocktake lines and their batches) stay.  Every condition compares the stored date text with the
// end of the date (books::endOfDay), so a row dated that day at any time is closed.
//
// settle() runs inside the caller's transaction and opens none of its own; the caller
// makes the verified backup first and commits only when everything went through.
namespace inventory::settlement {

// The mark of the carry-forward rows.
inline const QString kCarryForward = QStringLiteral("数据结算结转");

// One summary item of jxc_nj.  A sum reads `expression` over the header (`lines` empty; the
// header is "h") or over the lines joined with their header on gl_djh (the lines are "l").
struct SummarySum {
  const char* lines = "";
  const char* expression = "";  // "" = 0
};
struct SummaryItem {
  const char* item;          // nj_xm
  const char* header = "";   // the table counted
  const char* dateColumn = "";
  const char* status = "";   // the header's status column: only checked (1) headers count; "" = every row
  const char* filter = "";   // a further condition on the header "h" ('?' binds the end of the date)
  const char* prefix = "";   // only the headers whose numbers have this prefix ("LY"); "" = every number
  SummarySum quantity = {};  // nj_sl
  SummarySum amount = {};    // nj_je
  bool countOfItemBefore = false;  // nj_ds is the count of the item before
};
// Every item, in the order the rows are written.
const std::vector<SummaryItem>& summaryItems();

// A document kind deleted up to the date, whatever its status, with its lines.
struct DocumentDeletion {
  const char* header;
  const char* dateColumn;
  std::vector<const char*> lines = {};  // line tables, chosen by the headers' gl_djh
  const char* filter = "";  // a further condition on the header ('?' binds the end of the date)
};
const std::vector<DocumentDeletion>& documentDeletions();

// The summary as it would be written for the date now: items without documents, quantity
// or amount are left out.
struct SummaryRow {
  QString item;
  qlonglong documents = 0;
  double quantity = 0;
  double amount = 0;
};
std::vector<SummaryRow> summaryRows(const QString& date);

// True when a run for this date or a later one is recorded (the re-settlement question).
bool settledBefore(const QString& date);

// Work still open up to the date that the settlement would delete: unchecked documents,
// unchecked journal and invoice rows, checked orders not yet fully received or delivered.
struct UnfinishedKind {
  QString kind;         // "采购进货单（未审核）"
  qlonglong count = 0;
  QString firstNumber;  // the lowest number among them
};
std::vector<UnfinishedKind> unfinishedWork(const QString& date);
// Unchecked documents dated after the date that name a document the settlement deletes (a
// return of a sale up to the date, a receipt against such an outsourcing order): afterwards
// they could only be deleted.  By kind ("销售退货单（未审核）"), with counts and first numbers.
std::vector<UnfinishedKind> documentsNamingSettled(const QString& date);

// The recorded runs, as the settlement screen lists them (latest settlement date first).
struct RecordedRow {
  qlonglong id = 0;
  QString runDay;  // nj_jsrq
  QString date;    // nj_year
  QString item;    // nj_xm
  qlonglong documents = 0;
  double quantity = 0;
  double amount = 0;
};
std::vector<RecordedRow> recordedRows();
// Deletes one recorded row, in one transaction.
void deleteRecordedRow(qlonglong id);

// Closes the books up to `date` ("yyyy-MM-dd") inside the caller's transaction; `runDay`
// is the day the run is recorded under (nj_jsrq).  Raises the database's error.
void settle(const QString& date, const QString& runDay);

// The day of the carry-forward rows: date + " 23:59:00".
QString carryForwardMoment(const QString& date);

}  // namespace inventory::settlement
