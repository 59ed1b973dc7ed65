/*
 * Carries an order through saving, checking, cancelling the check, voiding, header changes and
 * printing, with all table and column names taken from its rules. Saving inserts an unchecked
 * header and, if the kind checks on save, runs checkOrderIn in the same transaction. Checking
 * marks one header and resets its lines, giving each the key that filled documents refer to.
 * Cancelling is refused once such a reference or any progress exists. Writers open their own
 * transaction and commit last, except checkOrderIn, which relies on its caller's.
 */
#include "documents/orderrules.h"

#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/errors.h"
#include "core/figurerights.h"
#include "core/oplog.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "documents/draftlines.h"
#include "documents/headerchange.h"
#include "documents/tradeentry.h"
#include "platform/clock.h"
#include "platform/report/report.h"

namespace documents {

// A refusal is returned with an empty question, so the caller must look at the refusal first. The
// settingsReread mark is passed on in both cases.
SavePrepared prepareOrderSave(const OrderRules& rules, const EntryRefusal& entry) {
  if (!entry.refusal.isEmpty()) return {entry.refusal, {}, entry.settingsReread};
  const docs::DocumentKind& k = *rules.kind;
  const QString caption = docs::DocumentKind::text(k.screenCaption);
  return {{},
          saveQuestion(checksOnSave(k), docs::DocumentKind::text(k.texts.queryTab),
                       caption + QStringLiteral("，可以在“待审核\r\n\r\n") + caption),
          entry.settingsReread};
}

using books::exec;

// Needs an open transaction from the caller and does not commit. The outcome is in the result's
// status, with a message where there is something to tell.
docs::ActionResult checkOrderIn(const OrderRules& o, const QString& number) {
  const docs::DocumentKind& k = *o.kind;
  docs::ActionResult r;
  // Other operators' unchecked orders under the number move to numbers of their own, as
  // documents' do; when it is the operator's own that had to move, nothing is checked here.
  if (const QString mine = resolveNamesakes(k, number); !mine.isEmpty()) return renumberedResult(number, mine);
  // A checked row sorts first, then the lowest id, so the first row is the one that counts when
  // several headers share the number.
  const books::Rows head = books::select(QStringLiteral("select id,%1 from %2 where gl_djh=? order by %1 desc,id limit 1")
                                             .arg(k.status(), k.header()),
                                         {number});
  const QString deleteNamesakes =
      QStringLiteral("delete from %1 where gl_djh=? and %2=0").arg(k.header(), k.status());
  if (head.empty()) {
    r.status = docs::ActionResult::Status::NoLines;
    r.message = vanishedHeaderMessage(number);
    return r;
  }
  // Tested before the closed-books rule, so an order already checked answers AlreadyChecked even
  // in a closed period. Its unchecked namesakes are removed on the way.
  if (head.integer(0, 1) == 1) {
    exec(deleteNamesakes, {number});
    r.status = docs::ActionResult::Status::AlreadyChecked;
    return r;
  }
  r.message = books::closing::closedDocumentRefusal(k, number, books::closing::Action::Check);
  if (!r.message.isEmpty()) {
    r.status = docs::ActionResult::Status::Refused;
    return r;
  }
  // Updates by id, not by number, so exactly one of several namesakes becomes checked.
  exec(QStringLiteral("update %1 set %2=1,%3=?,%4=? where id=?").arg(k.header(), k.status(), k.checker(), k.checkDate()),
       {books::operatorName(), platform::clock::todayText(), head.integer(0, 0)});
  // Must follow the update: the chosen row now has status 1 and survives, whereas earlier it would
  // have been deleted with the other unchecked rows.
  exec(deleteNamesakes, {number});
  // Sets id2 to the line's own id. Lines of filled documents name it in id3, and orderHasProgress
  // joins on that pair.
  exec(QStringLiteral("update %1 set %2,id2=id where gl_djh=?").arg(k.lines(), QString::fromLatin1(o.lineReset)), {number});
  r.status = docs::ActionResult::Status::Posted;
  return r;
}

docs::ActionResult checkOrder(const OrderRules& o, const QString& number) {
  // The whole body may run again after a transient failure, so the transaction is opened inside it
  // and every attempt starts afresh.
  return retryTransient(books::conn(), [&] {
    books::StatementScope scope;
    Transaction tx(books::conn());
    const docs::ActionResult r = checkOrderIn(o, number);
    // Commits whatever the status, so renumbered namesakes are kept even when the check itself is
    // refused.
    tx.commit();
    return r;
  });
}

// Each order has its own transaction, so one refusal does not undo or stop the others. Orders
// already checked leave no message and are skipped silently in the answer.
QStringList checkOrders(const OrderRules& o, const QStringList& numbers) {
  QStringList reports;
  for (const QString& n : numbers) {
    const docs::ActionResult r = checkOrder(o, n);
    if (!r.message.isEmpty()) reports << r.message;
  }
  return reports;
}

// Runs the same three queries as the OrderLinks version, with the names taken from the rules. A
// null progress counts as 0, and an empty filledNumber skips the second query.
bool orderHasProgress(const OrderRules& o, const QString& number) {
  const QString order = o.kind->lines();
  const QString filled = QString::fromLatin1(o.filledLines);
  if (books::exists(QStringLiteral("select id from ") + order + QStringLiteral(" where gl_djh=? and coalesce(") +
                        QString::fromLatin1(o.progress) + QStringLiteral(",0)>0 limit 1"),
                    {number}))
    return true;
  if (*o.filledNumber &&
      books::exists(QStringLiteral("select id from ") + filled + QStringLiteral(" where ") +
                        QString::fromLatin1(o.filledNumber) + QStringLiteral("=? limit 1"),
                    {number}))
    return true;
  return books::exists(QStringLiteral("select c.id from ") + filled + QStringLiteral(" c join ") + order +
                           QStringLiteral(" a on a.id2=c.id3 where c.id3<>0 and a.gl_djh=? limit 1"),
                       {number});
}

QString orderCancelRefusal(const OrderRules& o, const QString& number) {
  books::StatementScope scope;
  return orderHasProgress(o, number) ? QString::fromUtf8(o.progressRefusal) : QString();
}

docs::ActionResult cancelOrderCheck(const OrderRules& o, const QString& number) {
  const docs::DocumentKind& k = *o.kind;
  docs::ActionResult r;
  books::StatementScope scope;
  Transaction tx(books::conn());
  r.message = books::closing::closedDocumentRefusal(k, number, books::closing::Action::Cancel);
  // The progress test runs only if the books are open, so a closed period is the reason shown when
  // both apply. Either refusal returns before anything is written.
  if (r.message.isEmpty()) r.message = orderCancelRefusal(o, number);
  if (!r.message.isEmpty()) {
    r.status = docs::ActionResult::Status::Refused;
    return r;
  }
  // The tests above do not look at the status. The "=1" condition does, so zero changed rows means
  // that the order is missing or was not checked.
  if (exec(QStringLiteral("update %1 set %2=0,%3='',%4='' where gl_djh=? and %2=1")
               .arg(k.header(), k.status(), k.checkDate(), k.checker()),
           {number}) == 0) {
    r.status = docs::ActionResult::Status::Refused;
    r.message = QStringLiteral("单据") + number + QStringLiteral("不存在或未审核！");
    return r;
  }
  tx.commit();
  r.status = docs::ActionResult::Status::Cancelled;
  return r;
}

bool isOrderVoid(const OrderRules& o, const QString& number) {
  books::StatementScope scope;
  // Only a value reading as 1 is void; an empty or non-numeric text converts to 0 and counts as
  // not void.
  return books::scalar(QStringLiteral("select %1 from %2 where gl_djh=? order by id limit 1")
                           .arg(QString::fromLatin1(o.voidColumn), o.kind->header()),
                       {number})
             .toInt() == 1;
}

QString orderVoidQuestion(const OrderRules& o, bool currentlyVoid) {
  return currentlyVoid ? QStringLiteral("您的操作将取消该单据的作废状态，确认吗？") : QString::fromUtf8(o.voidQuestion);
}

void setOrderVoid(const OrderRules& o, const QString& number, bool isVoid) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Updates by number, so all headers sharing it get the same mark and isOrderVoid gives one
  // answer whichever row it reads.
  exec(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(o.kind->header(), QString::fromLatin1(o.voidColumn)),
       {isVoid ? 1 : 0, number});
  tx.commit();
}

// The header insert, the optional check and the log entry share one transaction. An exception
// before the commit leaves the draft without the new number.
OrderSaveResult runOrderSave(const OrderRules& o, DraftLines& draft, const OrderHeaderValues& h) {
  const docs::DocumentKind& k = *o.kind;
  const int lines = draft.lineCount();
  OrderSaveResult result{.checked = checksOnSave(k)};
  books::StatementScope scope;
  Transaction tx(books::conn());
  refuseVanishedNames(k.partner, h.partner, h.warehouse, h.handler);
  result.number = draft.numberToSave();
  const QString zeros = QString::fromLatin1(o.zeroColumns);
  // Counts the columns of a comma-separated list: "a,b,c" has two commas, so 3 zeros are added. An
  // empty list needs its own case, as the formula would give 1.
  const int zeroCount = zeros.isEmpty() ? 0 : int(zeros.count(QLatin1Char(',')) + 1);
  // Column and value order must match: twelve bound values, then void mark and status as 0,
  // checker and check date as '', then one 0 per zero column. A new bound column belongs before
  // the void mark.
  exec(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (gl_djh,") + k.partnerCol() + QLatin1Char(',') +
           k.col(k.warehouseColumn) + QLatin1Char(',') + k.date() + QLatin1Char(',') + k.col(k.head.payable) +
           QLatin1Char(',') + k.col(k.head.paid) + QStringLiteral(",u_sn,") + k.col(k.head.note) +
           QStringLiteral(",a_name,gl_djh2,") + k.col(k.head.settlement) + QLatin1Char(',') + k.col(k.head.account) +
           QLatin1Char(',') + k.col(o.voidColumn) + QLatin1Char(',') + k.status() + QLatin1Char(',') + k.checker() +
           QLatin1Char(',') + k.checkDate() + (zeros.isEmpty() ? QString() : QLatin1Char(',') + zeros) +
           QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,0,0,'',''") + QStringLiteral(",0").repeated(zeroCount) +
           QLatin1Char(')'),
       {result.number, h.partner, h.warehouse, h.savedAt, round8(h.due), h.paid, h.handler, h.note,
        draft.operatorName(), h.sourceNumber, h.settlement, h.account});
  // The row was inserted with status 0, which is what checkOrderIn expects to find and turn into
  // 1.
  if (result.checked)
    checkOrderIn(o, result.number);
  else
    writeLog(docs::DocumentKind::text(k.texts.savedLog) + result.number + QStringLiteral("，共") +
             QString::number(lines) + QStringLiteral("种商品"));
  tx.commit();
  // Done after the commit, so the draft takes the number only once the header is stored.
  draft.adopt(result.number);
  return result;
}

// Answers the number the order ends up with, which differs from the given one when the day
// changes. Refusals are thrown as CoreError, before any update.
QString changeOrderHeader(const OrderRules& o, const QString& number, const OrderHeaderValues& h, const QString& numberDay,
                          const std::function<QString()>& refusal,
                          const std::function<QString(const QString& day)>& movedAt) {
  const docs::DocumentKind& k = *o.kind;
  if (h.handler.isEmpty()) throw CoreError(kChooseHandler);
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(numberDay, books::closing::Action::Change);
  const books::Rows head = books::select(QStringLiteral("select id,") + k.status() + QLatin1Char(',') + k.date() +
                                             QStringLiteral(" from ") + k.header() + QStringLiteral(" where gl_djh=? order by ") +
                                             k.status() + QStringLiteral(" desc,id"),
                                         {number});
  if (auto refused = pendingRefusal(k, number)) throw CoreError(*refused);
  // The caller's own test is optional and runs inside the transaction, before the first update; an
  // empty text lets the change go on.
  if (refusal)
    if (const QString refused = refusal(); !refused.isEmpty()) throw CoreError(refused);
  const QString storedAt = head.str(0, 2);
  QString target = number;
  QString savedAt = storedAt;
  // Only the first ten characters count: stored "2024-03-05 14:20" and day "2024-03-05" keep
  // number and time, while "2024-03-06" takes a free number and a new time. movedAt must be
  // callable in that second case.
  if (numberDay.left(10) != storedAt.left(10)) {
    target = DraftLines::freeNumber(k, numberDay);
    savedAt = movedAt(numberDay.left(10));
  }
  // Changes the one header read above, by id. The remark is trimmed, sanitized and cut to 200
  // characters, and the amount due is rounded to 8 places.
  exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set gl_djh=?,") + k.partnerCol() + QStringLiteral("=?,") +
           k.col(k.warehouseColumn) + QStringLiteral("=?,u_sn=?,") + k.date() + QStringLiteral("=?,") + k.col(k.head.note) +
           QStringLiteral("=?,") + k.col(k.head.payable) + QStringLiteral("=?,") + k.col(k.head.paid) +
           QStringLiteral("=?,") + k.col(k.head.settlement) + QStringLiteral("=?,") + k.col(k.head.account) +
           QStringLiteral("=? where id=?"),
       {target, h.partner, h.warehouse, h.handler, savedAt, sanitizeName(h.note.trimmed()).left(200), round8(h.due),
        h.paid, h.settlement, h.account, head.integer(0, 0)});
  // Lines belong to their header by gl_djh, so they must move in the same transaction or the
  // renumbered order would have none.
  if (target != number)
    exec(QStringLiteral("update ") + k.lines() + QStringLiteral(" set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

QString orderTemplate(const OrderRules& o, bool canSeePrices) {
  const docs::DocumentKind& k = *o.kind;
  return QString::fromLatin1(canSeePrices ? k.templates.document : k.templates.documentNoPrices);
}

// Answers false when the template cannot be loaded, before any variable or line is set.
bool prepareOrderEntryPrint(const OrderRules& o, platform::report::Report& report, bool canSeePrices,
                            const QString& number, const QHash<QString, QString>& variables) {
  if (!report.load(orderTemplate(o, canSeePrices))) return false;
  for (auto it = variables.begin(); it != variables.end(); ++it) report.setVariable(it.key(), it.value());
  report.setLines(printLines(number, QString::fromLatin1(o.kind->printPrefix)));
  // Comes last, when the variables and lines it may have to blank are already in the report.
  figures::blankHiddenFigures(report, QString::fromLatin1(o.kind->printPrefix));
  return true;
}

bool prepareOrderStoredPrint(const OrderRules& o, platform::report::Report& report, bool canSeePrices,
                             const QString& number) {
  return prepareDocumentPrint(report, orderTemplate(o, canSeePrices), number);
}

}  // namespace documents
