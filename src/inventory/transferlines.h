#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/documentkinds.h"
#include "core/transferposting.h"
#include "db/database.h"
#include "documents/linemath.h"

// The lines of a stock transfer (jxc_dbsp) without widgets: the transfer price a line
// proposes, its values, and every writer of lines — the line editor, the goods picker's
// staging rows (jxc_tempspxf2) and their copy, and the Excel import — so that each of them
// prices, converts and links batches by the same rules.
//
// The transfer price (setting cs_dbdj) of a goods in a unit, from the sending warehouse on
// the document's date:
//
//   cs_dbdj      moving average                         FIFO
//   "0", "1"     cost price at the date × unit factor   the chosen batch's price, base unit
//   "2"          preset purchase price of the unit      preset purchase price of the unit
//
// The line amount is quantity × price, or quantity × preset sale price with cs_dbdj "1";
// rounded to the total decimals when own total decimals are on (cs_zjews).
namespace documents {
class DraftLines;
}

namespace inventory {

const docs::DocumentKind& transferKind();

// cs_dbdj as a basis (the core's, which the transfer's check follows too).
using TransferPrice = ::TransferPrice;
using ::transferPriceBasis;

// A FIFO batch of the sending warehouse (a row of jxc_rklist).
struct TransferLot {
  QString number;        // gl_djh of the document that made it
  qlonglong key = 0;     // id2
  QString date;          // gl_kdrq
  double price = 0;      // gl_dj, per base unit
  double quantity = 0;   // gl_sl
  double remaining = 0;  // gl_sysl
};
// The open batches of the goods in the warehouse (remaining above 0), oldest first, at most
// 20, as the line editor lists them.
QList<TransferLot> openTransferLots(const QString& goods, const QString& warehouse);
// The oldest batch with at least 1 remaining (the picker's and the barcode's choice).
std::optional<TransferLot> oldestTransferLot(const QString& goods, const QString& warehouse);

// Where a line's goods come from and when: the sending warehouse and the document's date.
struct TransferSource {
  QString warehouse;  // ck_out
  QString date;       // "yyyy-MM-dd"
};

// The values of one line (or staging row).
struct TransferLine {
  QString goods;
  QString unit;           // dw_name
  QString barcode;        // g_sptm of the unit
  double factor = 1;      // base units per unit
  double qty = 0;         // db_sl
  double price = 0;       // db_dj: the transfer price of the unit
  double salePrice = 0;   // db_sj: the preset sale price of the unit
  QString lotNumber;      // gl_djh2: the chosen batch (FIFO)
  qlonglong lotKey = 0;   // idck
  double baseQty() const; // db_zsl
  double amount() const;  // db_zje by the line amount rule
};

// A new line of the goods in `unit` ("" the base unit) with quantity `qty`, priced by the
// table above.  Under FIFO with cs_dbdj "0" or "1" the line is in the base unit and takes the
// oldest batch with at least 1 remaining (none: no batch, price 0).
TransferLine proposeTransferLine(const QString& goods, const QString& unit, const TransferSource& source,
                                 double qty = 1);
// The batch the line names while it still exists (with what remains of it), else the oldest
// open batch listed; nullopt when there is none.
std::optional<TransferLot> recordedOrOldestLot(const TransferLine& line, const QString& warehouse);
// The proposal again with a batch chosen in the editor: its price (cs_dbdj not "2", base unit).
void chooseLot(TransferLine& line, const TransferLot& lot);

// ---- The line editor ----
// The stock test of a confirmed quantity: refusal or question against the sending
// warehouse's stock (kc_sl, under both cost methods).
struct QuantityVerdict {
  QString refusal;   // shown, the editor stays open
  QString question;  // asked (negative stock allowed); "No" keeps the editor open
};
QuantityVerdict transferQuantityVerdict(double qty, double factor, double stock);

// The line or staging row the editor opens; nullopt when it is gone.
std::optional<TransferLine> storedTransferLine(qlonglong id, bool staging);

// Writers, each in one transaction.  A new line of the document being entered goes through
// its draft (a number another operator holds is given up with all the operator's lines).
qlonglong addTransferLine(documents::DraftLines& draft, const TransferLine& line);
// Rewrites a line of jxc_dbsp of the transfer being entered or (pending page) of a pending
// transfer, whose line it stays whoever changes it; not written when it is gone, refused when
// the pending transfer was checked or deleted meanwhile.
documents::PendingChange rewriteTransferLine(qlonglong lineId, const TransferLine& line, documents::LinePage page);
qlonglong stageTransferLine(const TransferLine& line, const QString& operatorName);
bool restageTransferLine(qlonglong rowId, const TransferLine& line);

// ---- The goods picker ----
// The goods stocked in the sending warehouse (active goods, not the balancing goods), in
// stock-row order, or of one goods class (newest code first): g_sn, g_name, dw_name, gg_name,
// color_name, g_jj, g_sj, kc_sl, kc_cbj, g_sptm, g_jm, ck_sn.
struct TransferGoodsQuery {
  QString warehouse;
  QString goodsClass;  // "" every class
};
Statement transferGoodsList(const TransferGoodsQuery& query);

// The staged rows of the operator, oldest first: id, g_sn, g_name, gg_name, color_name,
// dw_name, ts_dj, ts_dzl (sale price), ts_sl, ts_zje, g_xlh.
Statement stagedTransferRows(const QString& operatorName);

// One multi-add: the goods in turn with their stock in the sending warehouse.  A goods without
// stock (moving average) or without a batch (FIFO) is refused or asked about once; the answer
// holds for the rest of the add (a refusal or "No" skips the others silently, a "Yes" lets them
// through).  `tell` shows a message, `ask` asks a question.  How many rows were staged.
struct GoodsStock {
  QString goods;
  double stock = 0;
};
int stageTransferGoods(const QList<GoodsStock>& goods, double qty, const TransferSource& source,
                       const QString& operatorName, const std::function<void(const QString&)>& tell,
                       const std::function<bool(const QString&)>& ask);

// Copies the operator's staged rows into the document being entered (under the draft's own
// number) or into a pending transfer (under its own operator: pendingLinesOwner), in one
// INSERT … SELECT, oldest pick first, and empties the staging rows; how many lines.  The
// pending copy is refused (nothing copied, the staging kept) when the transfer was checked or
// deleted meanwhile.
int copyStagedIntoDraft(documents::DraftLines& draft);
documents::PendingCopy copyStagedIntoPending(const QString& number, const QString& operatorName);

// ---- Excel import ----
// A row of the first sheet: goods code, name, unit, spec, (not used), quantity; trimmed.
struct TransferSheetRow {
  QString code, name, unit, spec, qty;
};
// The rows below the heading row.  Throws platform::excel::WorkbookError.
std::vector<TransferSheetRow> readTransferSheet(const QString& path);

struct TransferImport {
  int total = 0;     // rows of the sheet that hold anything
  int failures = 0;  // staged rows of status 2
  int successes() const { return total - failures; }
};
// Stages the rows for the operator (his earlier staging rows are replaced), in one
// transaction.  Status "0" "可顺利导入"; "1" unit, spec or name differ (imported); "2" unknown
// goods, empty quantity, a quantity not above 0 once kept to 8 decimals or not a number, a
// figure too large to store, an empty code or name, an error cell (not imported).  Each row
// that can be imported is staged with the base unit, base quantity = quantity, the transfer
// price, amount and batch as the picker's multi-add stages the goods.  A wholly empty row is
// skipped and not counted.
TransferImport stageTransferSheet(const std::vector<TransferSheetRow>& rows, const TransferSource& source,
                                  const QString& operatorName);
// The staged rows with their verdicts: id, g_sn, g_name, dw_name, gg_name, ts_sl, ts_dzl
// (status), ts_note.
Statement stagedTransferSheet(const QString& operatorName);
// Copies the operator's rows of status 0 and 1 into the document being entered; how many.
int importStagedTransferLines(documents::DraftLines& draft);

}  // namespace inventory
