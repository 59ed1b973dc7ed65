#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"
#include "inventory/transferlines.h"

// The stock transfer (库存调拨单, prefix DB) as its screen needs it, without widgets: saving
// the transfer being entered, the barcode entry, the pending documents (delete, delete a
// line, change the date), the lists of the three tabs and the print variables.  Checking
// and cancelling go through the kind's description (checkTransfer, docs::runCheck,
// docs::prepareCancel/runCancel).
//
// A screen saves in two steps:
//   docs::Prepared p = prepareTransferSave(draft, entry);
//   for (q : p.questions) if (!ask(q)) return;   // the shortage question, the confirmation
//   if (p.refused()) { show(p.refusal); return; }
//   SaveResult r = runTransferSave(draft, entry, p.questions);
//   if (!r.message.isEmpty()) show(r.message);  // a check that refused: the transfer is pending
namespace inventory {

// What the entry tab shows.
struct TransferEntry {
  QString outWarehouse, outText;  // comCk: key and text
  QString inWarehouse, inText;    // comCk2
  QString handler, handlerText;   // comUser
  QString note;                   // tnote
};

// The refusals in order ("没有调拨商品，不能保存！", the handler, the two warehouses, the same
// warehouse on both sides), then the sending warehouse's shortage (a question with negative
// stock allowed, else a refusal) and the confirmation by the check-on-save setting.
docs::Prepared prepareTransferSave(const documents::DraftLines& draft, const TransferEntry& entry);
// In one transaction: the number re-check (a saved header or another operator's lines under
// it move all of the operator's lines to a free number of the date), the header, and, when
// saving means checking, the approval precheck and the check with the questions `accepted`
// (a check that refuses leaves the transfer saved and pending, with the reason).  Without the
// check the log gets "增加未审核库存调拨单…，共N种商品".  The draft follows the number.
documents::SaveResult runTransferSave(documents::DraftLines& draft, const TransferEntry& entry,
                                       const QStringList& accepted);

// ---- Barcode entry ----
struct TransferScanOptions {
  bool refuseRepeatedGoods = false;  // "同一条码不能重复添加商品(&Y)"
};
struct TransferScan {
  enum class Status { Empty, NotFound, AlreadyAdded, Refused, Declined, Added, Merged };
  Status status = Status::Empty;
  QString message;     // NotFound, AlreadyAdded, Refused: the text to show
  QString goods;
  qlonglong lineId = 0;
};
// One scan into the transfer being entered: the goods stocked in the sending warehouse by
// its barcode (or, auxiliary units on, a unit's or an extra barcode), priced by the transfer
// price; under moving average a stock below the unit's factor asks (negative stock allowed,
// through `ask`) or refuses; under FIFO the oldest batch with at least 1 remaining is taken, and
// none refuses.  With merged scans (cs_possk) the operator's line of the same goods and
// barcode gains 1.
TransferScan scanTransferBarcode(documents::DraftLines& draft, const QString& scanned, const TransferSource& source,
                                 const TransferScanOptions& options, const std::function<bool(const QString&)>& ask);

// ---- Lists ----
// The operator's lines of the transfer being entered, and the lines of a saved transfer.
Statement entryTransferLines(const QString& number, const QString& operatorName);
Statement transferLinesOf(const QString& number);
// The pending transfers matching the typed key (number, note, either warehouse's code, name
// or short code), by number; warehouse binding (cs_cgyh) lists those of either of the
// operator's warehouses.
Statement pendingTransfers(const QString& key);

// The query tab's range and the advanced search's filters ("" no filter).
struct TransferQuery {
  QDate from, to;
  QString outWarehouse, inWarehouse, handler;
};
Statement checkedTransfers(const TransferQuery& q);              // 单据表, newest number first
Statement transferSummary(const TransferQuery& q);               // 汇总表: sl, zje per goods and unit
Statement transfersOfGoods(const QString& goods, const TransferQuery& q);  // the summary's lower list
Statement transferDetails(const TransferQuery& q);               // 明细表

// ---- Pending documents ----
// Deletes an unchecked transfer with its lines and logs it; refused (nothing done) when it was
// checked or deleted meanwhile.
documents::PendingChange deletePendingTransfer(const QString& number);
// Deletes a line of a pending transfer; the last line takes the header with it.
documents::LineDeletion deletePendingTransferLine(const QString& number, qlonglong lineId);
// The change-date dialog's result applied in one transaction: header (number, date with the
// current time, note) and lines.  The proposed number is replaced by a free one of the date
// when another document's lines hold it.  Answers the number the transfer has now; "" when it
// is no longer pending.
QString changePendingTransferDate(const QString& number, const QString& proposedNumber, const QString& date,
                                  const QString& note);

// ---- Printing ----
// The document template ("kcdbd", or "kcdbd2" with the sale-price basis).
QString transferTemplate();
// The variables of the transfer being entered (mode 1).
QHash<QString, QString> entryTransferPrintVariables(const QString& date, const TransferEntry& entry);

}  // namespace inventory
