#include "documents/orderrules.h"

#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "platform/clock.h"

namespace documents {

SavePrepared prepareOrderSave(const OrderRules& rules, const QString& refusal) {
  if (!refusal.isEmpty()) return {refusal, {}};
  const docs::DocumentKind& k = *rules.kind;
  const QString caption = docs::DocumentKind::text(k.screenCaption);
  return {{},
          saveQuestion(checksOnSave(k), docs::DocumentKind::text(k.texts.queryTab),
                       caption + QStringLiteral("，可以在“待审核\r\n\r\n") + caption)};
}

using books::exec;

docs::ActionResult checkOrderIn(const OrderRules& o, const QString& number) {
  const docs::DocumentKind& k = *o.kind;
  docs::ActionResult r;
  // Other operators' unchecked orders under the number move to numbers of their own, as
  // documents' do; when it is the operator's own that had to move, nothing is checked here.
  if (const QString mine = resolveNamesakes(k, number); !mine.isEmpty()) return renumberedResult(number, mine);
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
  if (head.integer(0, 1) == 1) {
    exec(deleteNamesakes, {number});
    r.status = docs::ActionResult::Status::AlreadyChecked;
    return r;
  }
  exec(QStringLiteral("update %1 set %2=1,%3=?,%4=? where id=?").arg(k.header(), k.status(), k.checker(), k.checkDate()),
       {books::operatorName(), platform::clock::todayText(), head.integer(0, 0)});
  exec(deleteNamesakes, {number});
  exec(QStringLiteral("update %1 set %2,id2=id where gl_djh=?").arg(k.lines(), QString::fromLatin1(o.lineReset)), {number});
  r.status = docs::ActionResult::Status::Posted;
  return r;
}

docs::ActionResult checkOrder(const OrderRules& o, const QString& number) {
  return retryTransient(books::conn(), [&] {
    books::StatementScope scope;
    Transaction tx(books::conn());
    const docs::ActionResult r = checkOrderIn(o, number);
    tx.commit();
    return r;
  });
}

QStringList checkOrders(const OrderRules& o, const QStringList& numbers) {
  QStringList reports;
  for (const QString& n : numbers) {
    const docs::ActionResult r = checkOrder(o, n);
    if (!r.message.isEmpty()) reports << r.message;
  }
  return reports;
}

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
  r.message = orderCancelRefusal(o, number);
  if (!r.message.isEmpty()) {
    r.status = docs::ActionResult::Status::Refused;
    return r;
  }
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
  exec(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(o.kind->header(), QString::fromLatin1(o.voidColumn)),
       {isVoid ? 1 : 0, number});
  tx.commit();
}

}  // namespace documents
