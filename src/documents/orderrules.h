#pragma once
#include <QString>
#include <QStringList>

#include <QHash>
#include <functional>

#include "core/docactions.h"
#include "documents/dateranges.h"
#include "documents/pendingdocs.h"

// The life of an order (purchase and sales orders), whatever its kind: the check, which
// posts nothing but freezes the order and makes its lines ready to count what the documents
// filled from it receive or deliver; the cancel of that check; void and un-void.
//
// Cancelling the check is refused while the order has progress or a line of a filled
// document, saved or still being entered, names one of its lines: the next check resets the
// lines' progress, which would offer received or delivered goods again.  Voiding changes no
// quantity and stays allowed.
//
// Every write is one transaction; a failure rolls back and is thrown.
namespace platform::report {
class Report;
}

namespace documents {

class DraftLines;

// The query tab of an order screen: checked orders of the range, or their lines.
struct OrderQuery {
  bool detail = false;  // 明细表: one row per line
  DateRange range;
  QString warehouse;      // a warehouse code, or "-1" / "" for every warehouse
  QString key = {};       // number, remark, partner (detail: also goods and line note)
  bool showVoid = false;  // "显示作废单据"
};

// One order kind and the kind filled from it.  Table and column names come from code only.
struct OrderRules {
  const docs::DocumentKind* kind = nullptr;  // the order's header, line, status, checker columns
  const char* progress = "";     // "jh_rksl": quantity received or delivered so far
  const char* voidColumn = "";   // "j_qk"
  // The line columns the check resets besides id2 = id ("jh_qxsl=0,jh_rksl=0").
  const char* lineReset = "";
  const char* filledLines = "";  // "jxc_jhsp": lines that name an order line by id3 = its id2
  // A column of the filled lines that holds the order's number ("gl_djh2"); "" for none.
  const char* filledNumber = "";
  const char* progressRefusal = "";  // "该订单已有进货记录，不能取消审核！"
  // The void question ("单据作废后不能继续导入到采购进货，确认吗？").
  const char* voidQuestion = "";
  // The order of the import's document view ("a.gl_djh desc,a.id desc").
  const char* importOrderBy = "a.id desc";
  // The header columns a saved order starts at 0 besides its void flag ("j_yhje,j_hkje,j_th").
  const char* zeroColumns = "";
};

// An order's header as its module's rule makes it from the entry screen: the codes of the
// partner (the kind's partner column), warehouse and handler, the stored date, the amounts due
// and paid, and the texts.
struct OrderHeaderValues {
  QString partner = {}, warehouse = {}, handler = {};
  QString savedAt = {};  // the header's date as stored (a time of day may follow)
  double due = 0, paid = 0;
  QString note = {};     // saving stores it as given; the header change cleans and cuts it
  QString account = {};
  QString sourceNumber = {};
  int settlement = 0;
};

// An order's save: the entry's refusal (the refusals of the documents filled from it), else the
// confirmation: checked at once by the kind's setting (its query screen named), or waiting on
// its pending list.  Whether the entry read the settings again goes with either.
SavePrepared prepareOrderSave(const OrderRules& rules, const EntryRefusal& entry);

struct OrderSaveResult {
  QString number = {};   // the number the order was saved under
  bool checked = false;  // saving meant checking (cs_shdj)
};

// In one transaction: the header under the draft's own number (another operator's lines or a
// saved header under it: this operator's lines move to a free number of the date first), void
// and pending, with the columns of zeroColumns at 0; then the check when saving means checking
// (checkOrderIn), else the kind's log line "…，共N种商品".  The draft follows the number
// afterwards.
OrderSaveResult runOrderSave(const OrderRules& rules, DraftLines& draft, const OrderHeaderValues& header);

// The header change of a pending order, in one transaction: refused (CoreError, nothing
// changed) without a handler, when checked meanwhile, or by `refusal` (the module's own
// test, run after those; "" allows).  When `day` differs from the stored date's, header and
// every line of the number move to a free number of `number day` (freeNumber) and the header
// takes `movedAt(day)` as its date; else the stored date and time stay.  Partner, warehouse,
// handler, amounts, settlement and account are written as given, the note cleaned
// (sanitizeName) and cut to 200 characters.  Returns the number afterwards.
QString changeOrderHeader(const OrderRules& rules, const QString& number, const OrderHeaderValues& header,
                          const QString& numberDay, const std::function<QString()>& refusal,
                          const std::function<QString(const QString& day)>& movedAt);

// Printing an order: the kind's template, or its variant without prices for an operator who
// may not see them; the order being entered with the variables its module gives, or a
// stored order.
QString orderTemplate(const OrderRules& rules, bool canSeePrices);
bool prepareOrderEntryPrint(const OrderRules& rules, platform::report::Report& report, bool canSeePrices,
                            const QString& number, const QHash<QString, QString>& variables);
bool prepareOrderStoredPrint(const OrderRules& rules, platform::report::Report& report, bool canSeePrices,
                             const QString& number);

inline const QString kOrderCancelQuestion = QStringLiteral("您的操作将取消审核当前的单据，确认吗？");

// Inside the caller's transaction: other operators' unchecked orders under the number move
// to fresh numbers with their own lines (resolveNamesakes, as documents' checks do; when the
// operator's own order had to move, nothing is checked: Renumbered); the number's header (a
// checked one first) becomes checked by the operator today, his other unchecked copies of it
// are deleted and every line of the number is made ready (Posted).  An order checked
// before: only its unchecked namesakes go, the lines are left alone (AlreadyChecked).  No
// header any more: nothing is written (NoLines, with the message that says so).
docs::ActionResult checkOrderIn(const OrderRules& rules, const QString& number);
// The same in its own transaction.
docs::ActionResult checkOrder(const OrderRules& rules, const QString& number);
// "审核全部": each number its own transaction; a vanished order is reported and the walk goes
// on.  Answers the reports, in list order.
QStringList checkOrders(const OrderRules& rules, const QStringList& numbers);

// True while cancelling the order's check must be refused.
bool orderHasProgress(const OrderRules& rules, const QString& number);
// The refusal of cancelling the check ("" when allowed).
QString orderCancelRefusal(const OrderRules& rules, const QString& number);
// One transaction: the refusal again, then the order back to pending (status 0, no checker,
// no check date; the void flag kept).  Cancelled, or Refused with the message.
docs::ActionResult cancelOrderCheck(const OrderRules& rules, const QString& number);

// Void and un-void of a checked order: its flag, and the question for its current state.
bool isOrderVoid(const OrderRules& rules, const QString& number);
QString orderVoidQuestion(const OrderRules& rules, bool currentlyVoid);
void setOrderVoid(const OrderRules& rules, const QString& number, bool isVoid);

}  // namespace documents
