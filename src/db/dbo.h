#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The schema builder.  Every routine works on the account set the data module is connected
// to (dm().ADOConn) and runs as one transaction: on any error everything it did is rolled
// back and the error reaches the caller.  Called inside a caller's transaction, it becomes a
// savepoint of it.
namespace DBO {

// Drops the table when present, creates it empty from the schema description and inserts
// its seed rows.  An unknown table name is an error.
void createTable(const QString& table);

// The creating routines that other parts of the program call by name.
void createReportListTable();  // jxc_bbgl, the report catalogue with its default entries
void createSettingsTable();    // jxc_xtcs, the one settings row with its defaults
void createEmailTable();       // jxc_email, one empty settings row

// Creates every table of an account set, in creation order, each with its seed rows.
void createAllTables();

// Empties the business of the account set: goods stock totals become 0 and their supplier
// the built-in one; customer and supplier balances become 0 (their ledgers are emptied);
// every table but the kept ones (masters, operators, roles, settings, company, stock) is
// re-created with its seed rows.
void clearBusinessData();
// clearBusinessData, then the stock table is emptied as well.
void clearBusinessDataAndStock();

// The tables that clearBusinessData leaves as they are, and the ones it re-creates (in
// creation order).
const QStringList& keptTables();
const QStringList& clearedTables();

// The schema level of a set made by this program, stored in jxc_xtcs.cs_employdate.
// Levels: "2023-05-09" unique partner codes and the partner lookup indexes; "2023-05-10"
// unique goods codes, the goods-class and purchase-order lookup indexes; "2023-05-11" the
// stock transfers' lookup indexes and the detail ledger's index; "2023-05-12" the goods'
// barcode indexes (goods, auxiliary units, extra barcodes); "2023-05-13" the sales orders'
// lookup indexes, the delivery lines' order-line index and the consumption rows by goods;
// "2023-05-14" the sign-in presence table jxc_online; "2023-05-15" the department and
// production documents' indexes by number; "2023-05-16" room on the running-balance ledgers'
// pages (PostgreSQL); "2023-05-17" the outsourcing orders', their material lines' and
// receipts' indexes by date and by order; "2023-05-18" the cash, partner and invoice ledgers'
// indexes by account or partner, date and row; "2023-05-19" the other documents' headers and
// lines by number (losses, overflows, stocktakes, splits, loans, exchanges, plans, outsourcing);
// "2023-05-20" the consumption rows by goods only for the pieces of sales and department issues;
// "2023-05-21" the counter's sale, staged sale and return lines by number; "2023-05-22" the
// opening rows counted in their month's stock summary (jxc_qcjs), marked until then by the
// remark "计入月结"; "2023-05-23" the open FIFO layers with their remaining quantity, and the
// layers below zero; "2023-05-24" the settled numbers' floors jxc_djh_floor; "2023-05-25" what
// the standing pieces took from each FIFO batch, kept on the batch (gl_ckzcb); "2023-05-26"
// the settlement dates jxc_jsrq, taken from the summary jxc_nj for a set settled before;
// "2023-05-27" the lookups of a check and a cancel by number (indexes); "2023-05-28" the
// settings row's change stamp cs_stamp; "2023-05-29" the shortfall confirmed on a sale line
// (jxc_lsxssp.ls_qrqk); "2023-05-30" the FIFO batches by the number and line that name them;
// "2023-05-31" the sales return lines by the sale they name; "2023-06-01" the consumption rows
// by goods only for the pieces of department issues; "2023-06-02" the FIFO layers that hold
// nothing or less by goods, in place of every layer by goods.
inline constexpr const char* kSchemaLevel = "2023-06-02";

// Brings an account set made by an earlier release up to the current level: adds the
// columns it lacks, re-creates the staging tables that lack them, and writes the level
// last.  A set already at the level is left alone; running it twice changes nothing.  On
// failure nothing is changed and the stamp stays, so the next sign-in tries again.
void upgradeSchema();

// Told after each table createAllTables has made (done of total); a progress display can
// follow it.  An exception thrown by the observer stops the run and rolls it back.
using ProgressObserver = std::function<void(int done, int total, const QString& table)>;
void setProgressObserver(ProgressObserver observer);

}  // namespace DBO
