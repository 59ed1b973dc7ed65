#include "core/doccheck.h"

#include <QHash>
#include <stdexcept>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/purchaseposting.h"
#include "core/salesposting.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;
using docs::DocumentKind;

namespace {

// A number of the prefix for the date that neither the header nor the line table holds.
QString freeNumber(const DocumentKind& k, const QString& date) {
  QString candidate = nextDocNumberForDate(k.lines(), QStringLiteral("gl_djh"), k.prefixText(), date);
  for (;;) {
    const bool taken =
        exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? limit 1"), {candidate}) ||
        exists(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=? limit 1"), {candidate});
    if (!taken) return candidate;
    const int serial = candidate.mid(8, 5).toInt();
    if (candidate.size() != 13 || serial >= 99999)
      throw CoreError(QStringLiteral("当天的单据编号已用完，无法为重号单据重新编号，不能审核！"));
    candidate = candidate.left(8) + QString::number(serial + 1);
  }
}

// Resolves the number's unchecked namesakes; answers the new number of every operator whose
// document was moved.
QHash<QString, QString> resolveDuplicates(const QString& number, const DocumentKind& k) {
  QHash<QString, QString> moved;
  const QString h = k.header(), s = k.status();
  const int count = scalar(QStringLiteral("select count(*) from ") + h + QStringLiteral(" where gl_djh=?"), {number}).toInt();
  if (count <= 1) return moved;
  bool taken = false;
  const QString checkedBy = scalar(QStringLiteral("select a_name from ") + h + QStringLiteral(" where ") + s +
                                       QStringLiteral("=1 and gl_djh=? order by id desc limit 1"),
                                   {number});
  if (!checkedBy.isEmpty()) {
    exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s +
             QStringLiteral("=0 and coalesce(a_name,'')=? and gl_djh=?"),
         {checkedBy, number});
    const int remaining = scalar(QStringLiteral("select count(*) from ") + h + QStringLiteral(" where ") + s +
                                     QStringLiteral("=0 and gl_djh=?"),
                                 {number})
                              .toInt();
    if (remaining == 0) return moved;
    taken = true;
  }
  Rows groups = select(QStringLiteral("select coalesce(a_name,'') as a_name,min(id) as rid from ") + h +
                           QStringLiteral(" where ") + s +
                           QStringLiteral("=0 and gl_djh=? group by coalesce(a_name,'') order by 1"),
                       {number});
  // The operator who checks keeps the number; otherwise the first group does.
  int keeper = -1;
  if (!taken) {
    keeper = 0;
    for (int i = 0; i < groups.size(); ++i)
      if (groups.str(i, 0).compare(operatorName(), Qt::CaseInsensitive) == 0) keeper = i;
  }
  for (int i = 0; i < groups.size(); ++i) {
    if (i == keeper) continue;
    const QString who = groups.str(i, 0);
    const qlonglong rid = groups.integer(i, 1);
    const QString date =
        scalar(QStringLiteral("select ") + k.date() + QStringLiteral(" from ") + h + QStringLiteral(" where id=?"), {rid})
            .left(10);
    const QString fresh = freeNumber(k, date);
    exec(QStringLiteral("update ") + h + QStringLiteral(" set gl_djh=? where id=?"), {fresh, rid});
    exec(QStringLiteral("update ") + k.lines() +
             QStringLiteral(" set gl_djh=? where gl_djh=? and coalesce(a_name,'')=?"),
         {fresh, number, who});
    exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s +
             QStringLiteral("=0 and gl_djh=? and coalesce(a_name,'')=? and id<>?"),
         {number, who, rid});
    moved.insert(who, fresh);
  }
  return moved;
}

QString shortageOf(const DocumentKind& k, const QString& number, const QString& warehouse) {
  return fifoCosting() ? checkDocumentLots(number, warehouse, k.prefixText())
                       : checkDocumentStock(number, warehouse, k.prefixText());
}

docs::ActionResult checkOnce(const DocumentKind& k, const QString& number, bool shortageAccepted) {
  docs::ActionResult r;
  StatementScope scope;
  Transaction tx(conn());
  const QString h = k.header(), s = k.status();
  try {
    if (!exists(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=? limit 1"), {number})) {
      r.status = docs::ActionResult::Status::NoLines;
      return r;
    }
    const QHash<QString, QString> moved = resolveDuplicates(number, k);
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
      if (it.key().compare(operatorName(), Qt::CaseInsensitive) == 0) r.movedTo = it.value();

    Rows head = select(QStringLiteral("select id,") + s + QStringLiteral(",ck_sn from ") + h +
                           QStringLiteral(" where gl_djh=? order by ") + s + QStringLiteral(" desc,id limit 1"),
                       {number});
    if (head.empty()) throw CoreError(QStringLiteral("单据") + number + QStringLiteral("还未保存，不能审核！"));
    if (head.integer(0, 1) == 1) {
      exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s + QStringLiteral("=0 and gl_djh=?"),
           {number});
      tx.commit();
      r.status = docs::ActionResult::Status::AlreadyChecked;
      return r;
    }
    if (k.checkTestsStock) {
      const QString shortage = shortageOf(k, number, head.str(0, 2));
      if (!shortage.isEmpty() && (!settingOn(QStringLiteral("cs_kc")) || !shortageAccepted))
        throw CoreError(shortage);
    }
    exec(QStringLiteral("update ") + h + QStringLiteral(" set ") + s + QStringLiteral("=1,") + k.checker() +
             QStringLiteral("=?,") + k.checkDate() + QStringLiteral("=? where id=?"),
         {operatorName(), platform::clock::todayText(), head.integer(0, 0)});
    exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s + QStringLiteral("=0 and gl_djh=?"), {number});
    k.post(number);
    tx.commit();
    r.status = docs::ActionResult::Status::Posted;
  } catch (const CoreError& e) {
    tx.rollback();
    r.status = docs::ActionResult::Status::Refused;
    r.message = e.message();
    r.movedTo.clear();
  }
  return r;
}

// A deadlock or serialisation failure rolls the check back whole; it is run again.
docs::ActionResult checkNow(const DocumentKind& k, const QString& number, bool shortageAccepted) {
  return retryTransient(conn(), [&] { return checkOnce(k, number, shortageAccepted); });
}

}  // namespace

docs::ActionResult checkPurchaseReceipt(const QString& number) { return checkNow(docs::kind("CJ"), number, false); }
docs::ActionResult checkPurchaseReturn(const QString& number, bool shortageAccepted) {
  return checkNow(docs::kind("CT"), number, shortageAccepted);
}
docs::ActionResult checkSale(const QString& number, bool shortageAccepted) {
  return checkNow(docs::kind("XS"), number, shortageAccepted);
}
docs::ActionResult checkSalesReturn(const QString& number) { return checkNow(docs::kind("XT"), number, false); }

QString documentShortage(const QString& kind, const QString& number) {
  const DocumentKind* k = docs::kindByPrefix(kind);
  if (!k || !k->checkTestsStock) return {};
  StatementScope scope;
  const QString warehouse = scalar(QStringLiteral("select ck_sn from ") + k->header() +
                                       QStringLiteral(" where gl_djh=? order by id limit 1"),
                                   {number});
  return shortageOf(*k, number, warehouse);
}

void resolveDuplicateDocNumbers(const QString& number, const QString& prefix) {
  const DocumentKind* k = docs::kindByPrefix(prefix);
  if (!k || !k->checkable()) return;
  StatementScope scope;
  resolveDuplicates(number, *k);
}

namespace docs {

Prepared prepareCheck(const DocumentKind& kind, const QString& number) {
  Prepared p;
  const QString shortage = documentShortage(kind.prefixText(), number);
  if (shortage.isEmpty()) return p;
  if (settingOn(QStringLiteral("cs_kc")))
    p.questions << shortage;
  else
    p.refusal = shortage;
  return p;
}

ActionResult runCheck(const DocumentKind& kind, const QString& number, const Answers& answers) {
  if (!kind.checkable()) throw std::logic_error("no check routine for this document kind");
  bool accepted = false;
  if (kind.checkTestsStock && !answers.accepted.isEmpty())
    accepted = answers.accepted.contains(documentShortage(kind.prefixText(), number));
  return checkNow(kind, number, accepted);
}

}  // namespace docs
