#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"

// The stocktake under moving-average costing (库存盘点单, prefix PD) as its screen needs it,
// without widgets: saving the stocktake being entered (with its check), the barcode entry, the
// line editor's, picker's and import's writers, the pending documents, the query views and
// the cancel of everything posted after the last stocktake.  The check is the kind's
// (postStocktake, core/stocktakeposting.h, run by docs::runCheck, with the refusal by later
// business stocktakeCheckRefusal); its cancel the kind's unpostStocktake.
//
// One line per goods and document, whoever writes it: the barcode, the picker's copy, the
// import and the line editor never put a second line of a goods on a document.
//
// A screen saves in two steps:
//   docs::Prepared p = prepareStocktakeSave(draft, entry);
//   for (q : p.questions) if (!ask(q)) return;   // the confirmation by cs_shdj
//   if (p.refused()) { show(p.refusal); return; }
//   SaveResult r = runStocktakeSave(draft, entry, p.questions);
//   if (!r.message.isEmpty()) show(r.message);  // a check that refused: the stocktake is pending
namespace inventory {

const docs::DocumentKind& stocktakeKind();

// What the entry tab shows.
struct StocktakeEntry {
  QString warehouse, warehouseText;  // comCk: key and text
  QString handler, handlerText;      // comUser
  QString note;                      // tnote
};

// The sums of the operator's own lines of the stocktake being entered ("盘点数量：", "库存数量：").
struct StocktakeTotals {
  double counted = 0;  // pd_sl
  double book = 0;     // kc_sl
};
StocktakeTotals entryStocktakeTotals(const QString& number, const QString& operatorName);

// The refusals in order ("单据中没有业务发生，不能保存！", a stocktake of the warehouse dated
// after the document's date, a counted goods moved in the warehouse after the document's day),
// then the confirmation by the check-on-save setting (cs_shdj; empty counts as on).
docs::Prepared prepareStocktakeSave(const documents::DraftLines& draft, const StocktakeEntry& entry);
// In one transaction: the number re-check, the two refusals by date again (another operator
// may have saved a later stocktake of the warehouse, or moved a counted goods, since the
// screen prepared: CoreError, nothing written), the header (totals of the operator's lines,
// the date "yyyy-MM-dd", with the time of saving " HH:mm" when `keepTime`), and, when saving
// means checking, the check without the pending list's refusal (the save's own tests stand
// for it; a refusal of the check leaves the stocktake saved and pending, with the reason).
// Without the check the log gets "增加库存盘点单…，共N种商品".  The draft follows the number.
documents::SaveResult runStocktakeSave(documents::DraftLines& draft, const StocktakeEntry& entry,
                                        const QStringList& accepted, bool keepTime = false);

// ---- Barcode entry ----
struct StocktakeScan {
  enum class Status { Empty, NotFound, AlreadyAdded, Added };
  Status status = Status::Empty;
  QString message;   // NotFound, AlreadyAdded: the text to show
  QString code;      // what was looked up (the part before a full-width comma)
  qlonglong lineId = 0;
};
// One scan into the stocktake being entered: the goods by code or barcode, once per document
// (whoever added it), counted at its book quantity in the warehouse (0 without a stock row),
// at the warehouse's cost, difference amount 0.
StocktakeScan scanStocktakeBarcode(documents::DraftLines& draft, const QString& scanned, const QString& warehouse);

// ---- The line editor (TF_Kcpd_Sele) ----
enum class StocktakeEditMode {
  Entry,    // "kcpd": a line of the stocktake being entered
  Stage,    // "kcpd_add": a new staging row of the picker
  Restage,  // "kcpd_modi": a staged row of the picker
  Pending,  // "kcpd_modi2": a line of a pending stocktake
};
// What the editor edits: the goods, the warehouse served, and the row (a line's or staging
// row's id; none for Stage).
struct StocktakeEditRequest {
  StocktakeEditMode mode = StocktakeEditMode::Entry;
  QString goods;
  QString warehouse;
  qlonglong rowId = 0;
};
// The goods as the editor shows it with its stock row in the warehouse: g_sn, g_name, gg_name,
// dw_name, color_name, g_sccs, g_bz, kc_sl, kc_zsl (no row without a stock row).
Statement stocktakeGoodsOf(const QString& goods, const QString& warehouse);
// The count the editor starts with: the book quantity for Stage, the row's count otherwise.
double initialStocktakeCount(const StocktakeEditRequest& request);
// "数量不能为负数！" for a negative count (0 is allowed), else "".
QString stocktakeCountRefusal(double count);
// Writes the count at the warehouse's cost now, with its difference amount from the row's
// book quantity (the book quantities of a line never change here); a pending line stays the
// document's, whoever changes it, and its header totals follow.  One transaction.  A pending
// line is refused (nothing written) once its document was checked or deleted meanwhile.
documents::PendingChange applyStocktakeCount(const StocktakeEditRequest& request, double count, const QString& operatorName);

// ---- The goods picker (TF_Kcpd_Add): staging rows in the operator's jxc_tempspxf ----
// Active goods (not the balancing goods) with a stock row in the warehouse, of one class when
// given: g_sn, g_name, g_jm, dw_name, gg_name, g_sptm, color_name, kc_sl.
Statement stocktakeGoodsList(const QString& warehouse, const QString& classCode);
// The operator's staged rows, newest first: id, g_sn, g_name, dw_name, gg_name, color_name,
// ts_dj (book), ts_sl (count), ts_dzl (cost), ts_zje (difference amount).
Statement stagedStocktakeRows(const QString& operatorName);
// The duplicate message of a goods already staged by the operator or already on the document
// `number`; "" when it may be staged.
QString stocktakeStagingRefusal(const QString& goods, const QString& number, const QString& operatorName);
struct StocktakeStaging {
  int staged = 0;
  QString message;  // the one message of the add ("" none): the duplicate or the 300-row limit
};
// Stages the goods directly (count = book quantity) for the operator, in one transaction; more
// than 300 goods are refused whole; duplicates are skipped with one message.
StocktakeStaging stageStocktakeGoods(const QStringList& goods, const QString& warehouse, const QString& number,
                                     const QString& operatorName);
void deleteStagedStocktakeRow(qlonglong id);
// Copies the operator's staged rows onto the stocktake being entered (draft) or a pending one
// (pendingNumber, under its own operator: pendingLinesOwner), oldest first, skipping goods the
// document already has (whoever added them; with `batches` the goods its operator has on it,
// whatever the batch, and each line names its staged batch), and empties the staging; one
// transaction; how many lines.  The pending copy is refused (nothing copied, the staging kept)
// when the stocktake was checked or deleted meanwhile.
documents::PendingCopy copyStagedStocktake(documents::DraftLines* draft, const QString& pendingNumber,
                                           const QString& operatorName, bool batches = false);

// ---- Excel import (TF_Kcpd_Import) ----
// A row of the first sheet: counted quantity, goods code; trimmed.
struct StocktakeSheetRow {
  QString qty, code;
};
// The rows below the heading row.  Throws platform::excel::WorkbookError.
std::vector<StocktakeSheetRow> readStocktakeSheet(const QString& path);
struct StocktakeImport {
  int total = 0;     // rows of the sheet
  int failures = 0;  // rows refused (status 2)
  int successes() const { return total - failures; }
};
// Stages the rows for the operator (his earlier staging rows are replaced) in one transaction,
// each with its verdict: "可顺利导入" (status 0), or refused (status 2) "数量不能为空",
// "数量必须是数字", "数量不能为负数", "商品编号不正确", "商品不能重复盘点" (twice in the sheet,
// or already on the document `number`) or "当前仓库中不存在该商品".
StocktakeImport stageStocktakeSheet(const std::vector<StocktakeSheetRow>& rows, const QString& warehouse,
                                    const QString& number, const QString& operatorName);
// The operator's staged sheet rows with their verdicts: id, g_sn, g_name, dw_name, gg_name,
// color_name, ts_dj (cost), ts_sl, ghs_sn (status), ts_note.
Statement stagedStocktakeSheet(const QString& operatorName);
// Adds the operator's rows of status 0 to the stocktake being entered (goods it already has
// are skipped) and empties the staging; the difference amounts are rounded to the total
// decimals (cs_jews) whether or not totals have their own decimals.  How many lines.
int importStagedStocktake(documents::DraftLines& draft);

// ---- Lists ----
// The operator's lines of the stocktake being entered, and the lines of a saved stocktake
// (newest first), with the goods' names, maker and cysl = pd_sl − kc_sl.
Statement entryStocktakeLines(const QString& number, const QString& operatorName);
Statement stocktakeLinesOf(const QString& number);
// The pending stocktakes whose number contains the typed key, by number, with cysl and ck_name.
Statement pendingStocktakes(const QString& key);

struct StocktakeQuery {
  QDate from, to;
  QString key;
};
Statement checkedStocktakes(const StocktakeQuery& q);  // 单据表: number contains the key; newest first
Statement stocktakeDetails(const StocktakeQuery& q);   // 明细表: goods code, short code or name contains it

// ---- Pending documents ----
documents::PendingChange deletePendingStocktake(const QString& number);
// Deletes a line of a pending stocktake (and any other line of its goods); the header totals
// follow, the last line takes the header with it.
documents::LineDeletion deletePendingStocktakeLine(const QString& number, qlonglong lineId);
// The change-date dialog's result in one transaction: number, date with the current time
// "HH:mm", remark.  A proposed number another document holds becomes a free one of the date.
// Answers the number the stocktake has now; "" when it is no longer pending.
QString changePendingStocktakeDate(const QString& number, const QString& proposedNumber, const QString& date,
                                   const QString& note);

// ---- Cancel everything after the last stocktake ----
struct LastStocktake {
  QString number, date;
  bool found() const { return !number.isEmpty(); }
};
// The last checked stocktake of any warehouse (by date, then id).
LastStocktake lastCheckedStocktake();
// "您的操作将取消审核最后一笔库存盘点单：…之后的所有其他业务单据，确认吗？"
QString cancelAfterLastStocktakeQuestion(const LastStocktake& last);
struct BulkCancel {
  int total = 0;      // documents with a ledger row (not "pd", not "qc") dated after the stocktake
  int cancelled = 0;  // of them, the ones whose check was cancelled
  QString refusal;    // nothing was cancelled: why, naming the document
  // "取消审核完成，共T个单据，\r\n\r\n取消审核 C 个单据。"
  QString summary() const;
};
// In one transaction, newest first (ledger date, then id): cancels the check of every document
// of a prefix that has a cancel here (CJ CT XS XT XH DB CF KB BS BY JH HH) without the
// confirmation; documents of other prefixes stay checked and are counted.  A refusal, or a
// question a cancel would ask, rolls everything back and names the document.
BulkCancel cancelAfterLastStocktake(const LastStocktake& last);

// ---- Printing ----
// The variables of the stocktake being entered: ckName, jhDate, Note and the company's.
QHash<QString, QString> entryStocktakePrintVariables(const QString& date, const StocktakeEntry& entry);

}  // namespace inventory
