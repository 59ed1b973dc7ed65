/*
 * Chooses and marks rows of jxc_mryt through SQL. openingTip picks the tip for a start, nextTip
 * and previousTip step by id from the tip on display, and markShown writes the state and date that
 * openingTip later sorts and compares. An empty table gives a Tip with id 0 from all three
 * lookups.
 */
#include "shell/tips.h"

#include "db/datamodule.h"
#include "platform/clock.h"

namespace tips {
namespace {

Tip firstOf(const QString& sql, const QVariantList& params = {}) {
  Query q(&dm().ADOConn);
  q.setSql(sql, params);
  q.open();
  if (!q.next()) return {};
  return Tip{q.value(QStringLiteral("id")).toLongLong(), q.str(QStringLiteral("mr_ts"))};
}

}  // namespace

Tip openingTip(const QDate& today) {
  Query q(&dm().ADOConn);
  // With ids 1, 2, 3 in states 1, 0, 0 the two rows are 2 and 3: tip 2 is returned when its date
  // is empty or today, tip 3 otherwise.
  q.setSql(QStringLiteral("select * from jxc_mryt order by mr_state,id limit 2"));
  q.open();
  if (!q.next()) return {};
  const Tip first{q.value(QStringLiteral("id")).toLongLong(), q.str(QStringLiteral("mr_ts"))};
  const QString shownOn = q.str(QStringLiteral("mr_rq"));
  if (shownOn.isEmpty() || shownOn == today.toString(platform::kDateFormat)) return first;
  if (q.next()) return Tip{q.value(QStringLiteral("id")).toLongLong(), q.str(QStringLiteral("mr_ts"))};
  return firstOf(QStringLiteral("select * from jxc_mryt order by id limit 1"));
}

Tip nextTip(qint64 currentId) {
  Tip t = firstOf(QStringLiteral("select * from jxc_mryt where id>? order by id limit 1"), {currentId});
  // Id 0 means that no higher id exists; a table with a single tip therefore yields that tip
  // again.
  if (t.id == 0) t = firstOf(QStringLiteral("select * from jxc_mryt order by id limit 1"));
  return t;
}

Tip previousTip(qint64 currentId) {
  Tip t = firstOf(QStringLiteral("select * from jxc_mryt where id<? order by id desc limit 1"), {currentId});
  if (t.id == 0) t = firstOf(QStringLiteral("select * from jxc_mryt order by id desc limit 1"));
  return t;
}

void markShown(const Tip& tip, bool showAtStart, const QDate& today) {
  Transaction tx(dm().ADOConn);
  // Without a tip the old marks stay as they are, but the check box is still stored.
  if (tip.id != 0) {
    dm().execSql(QStringLiteral("update jxc_mryt set mr_state='0'"));
    dm().execSql(QStringLiteral("update jxc_mryt set mr_state='1',mr_rq=? where id=?"),
                 {today.toString(platform::kDateFormat), tip.id});
  }
  storeShowAtStart(showAtStart);
  tx.commit();
}

bool showAtStart() { return dm().queryScalar(QStringLiteral("select t_mryt from jxc_txdisp")) == QStringLiteral("1"); }

void storeShowAtStart(bool on) {
  dm().execSql(QStringLiteral("update jxc_txdisp set t_mryt=?"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}

}  // namespace tips
