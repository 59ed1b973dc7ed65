#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "core/docactions.h"
#include "core/doctarget.h"
#include "core/documentkinds.h"
#include "documents/orderrules.h"

// The entry tab of a trading document, purchase or sales side alike (receipts and purchase
// returns, deliveries and sales returns, both orders): what it shows, the save's refusals and
// the header values every one of their saves, header changes and entry prints derive from it.
namespace documents {

class DraftLines;

// What the entry tab shows, as the save, the header change and the entry print read it.
// Amounts are positive on every kind; a kind that stores them negated turns them itself.
struct TradeEntry {
  QString partnerText = {};  // the supplier or customer edit as shown (tested for emptiness, printed)
  QString partnerSn = {};    // the partner last chosen (or the default one)
  QString warehouseSn = {};
  QString warehouseText = {};
  QString handlerSn = {};    // the buyer or the salesman
  QString handlerText = {};
  QString date = {};         // "yyyy-MM-dd" (a time may follow)
  double due = 0;            // 应付金额 / 应收金额 (the lines' total)
  double settled = 0;        // 实付金额 / 实收金额
  int settlement = 0;        // 0 按实付款结算, 1 余款记入应付帐 / 应收帐
  QString account = {};      // the cash or bank account paid from or received into
  QString note = {};
  QString sourceNumber = {};  // 原始单号
  QString invoiceNo = {};
  double invoice = 0;
  double freight = 0;
  double packing = 0;
  bool wePayFreight = true;  // "我方付费"
  double discount = 1;       // the whole-document discount rate (1 on the purchase side)
  QString contractSn = {};   // a contract handed over for this document ("" none)
};

// The save's four refusals in order (no line, no partner, no handler, no warehouse), "" when
// none; the partner's names the kind's partner ("请选择供货商！", "请选择客户！").  Before them
// the settings as stored, which the save's questions follow (followStoredSettings).
EntryRefusal tradeEntryRefusal(const docs::DocumentKind& kind, const DraftLines& draft, const TradeEntry& entry);

// Inside a save's transaction: the partner, warehouse and handler the document names ("" for
// none), read as stored.  Throws CoreError naming the one another operator deleted since the
// entry chose it, so that no document names a code that no longer exists (or that the next
// partner created takes); the caller's rollback keeps the lines where they were.
void refuseVanishedNames(docs::PartnerKind partner, const QString& partnerSn, const QString& warehouseSn,
                         const QString& handlerSn);

// "我方付运费" / "对方付运费" / "" as a header stores who pays freight and packing.
QString freightPayer(const TradeEntry& entry);

// The amount paid or received as a save stores it: rounded to the totals' own decimals when
// those are on (cs_zjews), else to 8 places.
double savedSettled(double settled);

// Settled at the amount paid with the spread rule (settlement 0, cs_xsjgts "0"): the header's
// amount due is the amount settled.
bool dueIsSettled(const TradeEntry& entry);

// A header's save time: the document's day and the current time ("yyyy-MM-dd HH:mm").
QString savedAt(const QString& day);

// An order's header from the entry, with the amounts due and paid as its rule computes them.
OrderHeaderValues orderHeaderOf(const TradeEntry& entry, double due, double paid);
// An order's header as its save stores it on `day`: the amount paid as saved (savedSettled),
// the amount due that amount when dueIsSettled, the save time (savedAt), the note trimmed.
OrderHeaderValues savedOrderHeader(const TradeEntry& entry, const QString& day);

// What a save of a trading or stock document answers.
struct SaveResult {
  // CheckAsks: the check has a question to ask first (a shortage negative stock allows); the
  // document is saved and pending, and the screen checks it asking (docs::checkAsking).
  enum class Status { Saved, Checked, CheckRefused, CheckAsks };
  Status status = Status::Saved;
  QString number = {};   // the number the document was saved under (after the re-checks)
  QString message = {};  // CheckRefused: why the check did not post (the document stays pending)
  bool settingsReread = false;  // the check read the settings again (another operator changed them)
};

// The end of a document's save, inside its transaction: when saving means checking
// (checksOnSave), the approval precheck, then `check`; a refusal of either, or a check that
// does not post, leaves the document saved and pending with the reason in `result` (a check
// answering Unanswered: CheckAsks, without a message).
// Otherwise the log's "…，共N种商品" line of the kind.
void checkAfterSave(const docs::DocumentKind& kind, const QString& number, const QString& date, int lines,
                    const std::function<docs::ActionResult()>& check, SaveResult& result);
// The same with the kind's check run with the questions `accepted` (checkAnswered): a
// question not among them, or a refusal, leaves the document pending with the reason.
void checkAfterSave(const docs::DocumentKind& kind, const QString& number, const QString& date, int lines,
                    const QStringList& accepted, SaveResult& result);

// A trading document's save in one transaction: the partner, warehouse and handler of `entry`
// as stored (refuseVanishedNames), the number re-checks (the draft's own number:
// a saved header or another operator's lines under it move the operator's lines to a free
// number of the date), `write` with that number (the header and what goes with it), then the
// end of the save (checkAfterSave with `check`).  The draft follows the number after the
// commit.  Throws on a database failure: everything is rolled back, the lines stay under the
// draft's number.
SaveResult saveTradeDocument(const docs::DocumentKind& kind, DraftLines& draft, const TradeEntry& entry,
                             const std::function<void(const QString& number)>& write,
                             const std::function<docs::ActionResult(const QString& number)>& check);

// The check a save that means checking runs inside its transaction: a shortage refused is
// its refusal; a shortage negative stock allows is a question, so nothing is posted
// (Unanswered) and the document stays saved and pending; the screen then checks it asking
// (docs::checkAsking): "是" checks it, "否" leaves it on the pending tab.
docs::ActionResult checkUnlessItAsks(const docs::DocumentKind& kind, const QString& number);

// The kind's check with the questions `accepted`, refused (nothing written) with the
// questions not among them, joined, or with the check's own refusal.  These two answer that
// the settings were read again whether their prepare or their run read them.
docs::ActionResult checkAnswered(const docs::DocumentKind& kind, const QString& number, const QStringList& accepted);

// Deletes a pending (unchecked) document of the kind with its lines, logs it and deletes its
// contract; refused (pendingRefusal, nothing done) when it was checked or deleted
// meanwhile.  The lines go only while no checked namesake holds the number.
documents::PendingChange deletePendingTrade(const docs::DocumentKind& kind, const QString& number);

// Deletes one line of a pending document of the kind (deletePendingLine); the header going
// with the last line is logged where the kind has that log line.
LineDeletion deletePendingTradeLine(const docs::DocumentKind& kind, const QString& number, qlonglong lineId);

// A checked document handed over to the screen of `toPrefix` (its entry taking the document
// over, with its warehouse and partner): "" with `target` set, or the refusal when no checked
// document of the number exists.
QString handOverChecked(const docs::DocumentKind& kind, const QString& number, const char* toPrefix,
                        docs::DocTarget* target);

}  // namespace documents
