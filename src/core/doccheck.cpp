#include "core/doccheck.h"

#include <QHash>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/purchaseposting.h"
#include "core/salesposting.h"
#include "core/stockcheck.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;

namespace {

struct DocKind {
  const char* prefix;
  const char* header;
  const char* status;
  const char* date;
  const char* lines;
  const char* checker;
  const char* checkDate;
  void (*post)(const QString&);
  bool testsStock;
};

const DocKind kReceipt{"CJ", "jxc_jhd", "j_status", "j_jhrq", "jxc_jhsp", "j_checker", "j_chkrq", &postPurchaseReceipt,
                       false};
const DocKind kReturn{"CT", "jxc_thd", "th_status", "th_thrq", "jxc_thsp", "th_checker", "th_chkrq", &postPurchaseReturn,
                      true};
const DocKind kSale{"XS", "jxc_lsxsd", "ls_status", "ls_xsrq", "jxc_lsxssp", "ls_checker", "ls_chkrq", &postSale, true};
const DocKind kSalesReturn{"XT",        "jxc_xsthd", "th_status", "th_xsrq", "jxc_xsthsp",
                           "th_checker", "th_chkrq", &postSalesReturn, false};

const DocKind* kindOf(const QString& prefix) {
  for (const DocKind* k : {&kReceipt, &kReturn, &kSale, &kSalesReturn})
    if (prefix == QLatin1String(k->prefix)) return k;
  return nullptr;
}

QString t(const char* s) { return QString::fromLatin1(s); }

// A number of the prefix for the date that neither the header nor the line table holds.
QString freeNumber(const DocKind& k, const QString& date) {
  QString candidate = nextDocNumberForDate(t(k.lines), QStringLiteral("gl_djh"), t(k.prefix), date);
  for (;;) {
    const bool taken =
        exists(QStringLiteral("select id from ") + t(k.header) + QStringLiteral(" where gl_djh=? limit 1"), {candidate}) ||
        exists(QStringLiteral("select id from ") + t(k.lines) + QStringLiteral(" where gl_djh=? limit 1"), {candidate});
    if (!taken) return candidate;
    const int serial = candidate.mid(8, 5).toInt();
    if (candidate.size() != 13 || serial >= 99999)
      throw PostingRefused(QStringLiteral("当天的单据编号已用完，无法为重号单据重新编号，不能审核！"));
    candidate = candidate.left(8) + QString::number(serial + 1);
  }
}

// Resolves the number's unchecked namesakes; answers the new number of every operator whose
// document was moved.
QHash<QString, QString> resolveDuplicates(const QString& number, const DocKind& k) {
  QHash<QString, QString> moved;
  const QString h = t(k.header), s = t(k.status);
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
        scalar(QStringLiteral("select ") + t(k.date) + QStringLiteral(" from ") + h + QStringLiteral(" where id=?"), {rid})
            .left(10);
    const QString fresh = freeNumber(k, date);
    exec(QStringLiteral("update ") + h + QStringLiteral(" set gl_djh=? where id=?"), {fresh, rid});
    exec(QStringLiteral("update ") + t(k.lines) +
             QStringLiteral(" set gl_djh=? where gl_djh=? and coalesce(a_name,'')=?"),
         {fresh, number, who});
    exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s +
             QStringLiteral("=0 and gl_djh=? and coalesce(a_name,'')=? and id<>?"),
         {number, who, rid});
    moved.insert(who, fresh);
  }
  return moved;
}

QString shortageOf(const DocKind& k, const QString& number, const QString& warehouse) {
  return fifoCosting() ? checkDocumentLots(number, warehouse, t(k.prefix))
                       : checkDocumentStock(number, warehouse, t(k.prefix));
}

DocCheckResult runCheck(const DocKind& k, const QString& number, bool shortageAccepted) {
  DocCheckResult r;
  StatementScope scope;
  Transaction tx(conn());
  const QString h = t(k.header), s = t(k.status);
  try {
    if (!exists(QStringLiteral("select id from ") + t(k.lines) + QStringLiteral(" where gl_djh=? limit 1"), {number})) {
      r.status = DocCheckResult::Status::NoLines;
      return r;
    }
    const QHash<QString, QString> moved = resolveDuplicates(number, k);
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
      if (it.key().compare(operatorName(), Qt::CaseInsensitive) == 0) r.movedTo = it.value();

    Rows head = select(QStringLiteral("select id,") + s + QStringLiteral(",ck_sn from ") + h +
                           QStringLiteral(" where gl_djh=? order by ") + s + QStringLiteral(" desc,id limit 1"),
                       {number});
    if (head.empty()) throw PostingRefused(QStringLiteral("单据") + number + QStringLiteral("还未保存，不能审核！"));
    if (head.integer(0, 1) == 1) {
      exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s + QStringLiteral("=0 and gl_djh=?"),
           {number});
      tx.commit();
      r.status = DocCheckResult::Status::AlreadyChecked;
      return r;
    }
    if (k.testsStock) {
      const QString shortage = shortageOf(k, number, head.str(0, 2));
      if (!shortage.isEmpty() && (!settingOn(QStringLiteral("cs_kc")) || !shortageAccepted))
        throw PostingRefused(shortage);
    }
    exec(QStringLiteral("update ") + h + QStringLiteral(" set ") + s + QStringLiteral("=1,") + t(k.checker) +
             QStringLiteral("=?,") + t(k.checkDate) + QStringLiteral("=? where id=?"),
         {operatorName(), platform::clock::todayText(), head.integer(0, 0)});
    exec(QStringLiteral("delete from ") + h + QStringLiteral(" where ") + s + QStringLiteral("=0 and gl_djh=?"), {number});
    k.post(number);
    tx.commit();
    r.status = DocCheckResult::Status::Posted;
  } catch (const PostingRefused& e) {
    tx.rollback();
    r.status = DocCheckResult::Status::Refused;
    r.message = e.message();
    r.movedTo.clear();
  } catch (const CoreError& e) {
    tx.rollback();
    r.status = DocCheckResult::Status::Refused;
    r.message = e.message();
    r.movedTo.clear();
  }
  return r;
}

}  // namespace

DocCheckResult checkPurchaseReceipt(const QString& number) { return runCheck(kReceipt, number, false); }
DocCheckResult checkPurchaseReturn(const QString& number, bool shortageAccepted) {
  return runCheck(kReturn, number, shortageAccepted);
}
DocCheckResult checkSale(const QString& number, bool shortageAccepted) { return runCheck(kSale, number, shortageAccepted); }
DocCheckResult checkSalesReturn(const QString& number) { return runCheck(kSalesReturn, number, false); }

QString documentShortage(const QString& kind, const QString& number) {
  const DocKind* k = kindOf(kind);
  if (!k || !k->testsStock) return {};
  StatementScope scope;
  const QString warehouse = scalar(QStringLiteral("select ck_sn from ") + t(k->header) +
                                       QStringLiteral(" where gl_djh=? order by id limit 1"),
                                   {number});
  return shortageOf(*k, number, warehouse);
}

void resolveDuplicateDocNumbers(const QString& number, const QString& prefix) {
  const DocKind* k = kindOf(prefix);
  if (!k) return;
  StatementScope scope;
  resolveDuplicates(number, *k);
}
