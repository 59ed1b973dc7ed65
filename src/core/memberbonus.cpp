/*
 * Pays out the instalments of member top-up bonuses and runs down those that expire, in one
 * transaction per call. The open schedules, kinds 1 to 4 of jxc_hyxf, are read into memory once;
 * credit then handles kinds 1 and 3, runDown kinds 2 and 4, by months and by days. Crediting adds
 * to the member's balance and writes a record, while running down only lowers what is left. Both
 * move the paid-up date xf_zsrq to the date they settled to, so the same period is not counted
 * again.
 */
#include "core/memberbonus.h"

#include <QDate>
#include <functional>
#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"
#include "platform/numbers.h"

using namespace books;

namespace {

struct Schedule {
  qlonglong id = 0;
  QString topUp;   // gl_djh of the top-up the bonus belongs to
  QString member;  // hy_sn
  // Kept exactly as stored, since the updates compare it with xf_zsrq; paidDate is parsed from its
  // first ten characters.
  QString paidUpTo;
  QDate paidDate;  // invalid when the stored date cannot be read: never due
  int kind = 0;
  double instalment = 0;  // hs_myje
  double left = 0;        // hs_zsje
  bool settled = false;   // claimed in this run
};

using Periods = std::function<qint64(const QDate& from, const QDate& to)>;

// Counts calendar months and ignores the day: the last of January to the first of February is 1,
// and December to the next February is 12 - 10 = 2.
qint64 monthsBetween(const QDate& a, const QDate& b) {
  return (static_cast<qint64>(b.year()) - a.year()) * 12 + (b.month() - a.month());
}
qint64 daysBetween(const QDate& a, const QDate& b) { return a.daysTo(b); }

// The tolerance keeps a last instalment from being refused over a tiny rounding difference.
bool covers(double left, double amount) { return round8(left) >= round8(amount) - platform::kQuantityTolerance; }

// Pays every schedule of `kind` for as many periods as are due and still covered, the
// largest count first; answers the largest count due.
qint64 credit(std::vector<Schedule>& all, int kind, const Periods& periods, const QDate& today, const QString& run,
              bool monthly) {
  const QString t = today.toString(platform::kDateFormat);
  qint64 most = 0;
  for (const Schedule& s : all)
    if (s.kind == kind && s.paidDate.isValid() && covers(s.left, s.instalment) && periods(s.paidDate, today) >= 1)
      most = std::max(most, periods(s.paidDate, today));
  // Counting down gives each schedule the most periods it can pay. With 3 due, an instalment of 10
  // and 25 left, k=3 needs 30 and is passed over, then k=2 pays 20 and leaves 5.
  for (qint64 k = most; k >= 1; --k) {
    for (Schedule& s : all) {
      if (s.kind != kind || s.settled || !s.paidDate.isValid()) continue;
      if (!covers(s.left, s.instalment * k) || periods(s.paidDate, today) < k) continue;
      // Set before the claim, so a schedule lost to another sign-in is not tried again with a
      // smaller k.
      s.settled = true;
      const double amount = round8(s.instalment * k);
      // Claimed by its paid-up date: a schedule another sign-in has just paid no longer matches.
      const int claimed = exec(QStringLiteral("update jxc_hyxf set xf_zsrq=?,hs_zsje=") +
                                   sqlRound(QStringLiteral("hs_zsje-?"), 8) +
                                   QStringLiteral(" where id=? and xf_zsrq=? and hs_zsfs=?"),
                               {t, amount, s.id, s.paidUpTo, kind});
      // Without the claim neither record nor balance may be written, or the bonus would be paid
      // twice.
      if (claimed != 1) continue;
      const QString note = s.topUp +
                           (monthly ? QStringLiteral("该单据充值按月赠送，本次赠送：") + QString::number(k) +
                                          QStringLiteral("个月")
                                    : QStringLiteral("该单据充值按天赠送，本次赠送：") + QString::number(k) +
                                          QStringLiteral("天"));
      // The record's kind is -1 or -3, outside the 1 to 4 read as schedules, so a payment is never
      // taken for a new schedule. All payments of one call share the number `run`.
      books::write(
          QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_djq,xf_czk,xf_xj,xf_xyk,xf_wxje,"
                         "xf_zfbje,xf_zlje,a_name,xf_note,xf_zt,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values "
                         "(?,?,?,?,0,0,0,0,0,0,0,0,?,?,?,?,?,0,0)"),
          {run, s.member, t, amount, operatorName(), note.left(200),
           monthly ? QStringLiteral("按月到账") : QStringLiteral("按天到账"), t, monthly ? -1 : -3});
      books::write(QStringLiteral("update jxc_hyxx set hy_zhje=") +
                       sqlRound(QStringLiteral("coalesce(hy_zhje,0)+?"), 8) + QStringLiteral(" where hy_sn=?"),
                   {amount, s.member});
    }
  }
  // The largest count due, not the count paid: it can be 3 even when only 2 periods were covered.
  return most;
}

// Runs down the schedules of `kind` that expire with time, to the date `to`.
void runDown(std::vector<Schedule>& all, int kind, const Periods& periods, const QDate& to) {
  const QString t = to.toString(platform::kDateFormat);
  for (Schedule& s : all) {
    if (s.kind != kind || !s.paidDate.isValid()) continue;
    const qint64 n = periods(s.paidDate, to);
    // Needs cover for one instalment only, yet takes off all n: with 25 left, 10 each and n=3 the
    // rest becomes -5.
    if (!covers(s.left, s.instalment) || n < 1) continue;
    books::write(QStringLiteral("update jxc_hyxf set xf_zsrq=?,hs_zsje=") + sqlRound(QStringLiteral("hs_zsje-?"), 8) +
                     QStringLiteral(" where id=? and xf_zsrq=? and hs_zsfs=?"),
                 {t, round8(s.instalment * n), s.id, s.paidUpTo, kind});
  }
  // Brings such overdrawn rests back to 0, so it has to follow the loop.
  books::write(QStringLiteral("update jxc_hyxf set hs_zsje=0 where hs_zsfs=? and hs_zsje<0"), {kind});
}

}  // namespace

void creditScheduledMemberBonus() {
  try {
    StatementScope scope;
    Transaction tx(conn());
    const QDate today = platform::clock::today();
    const QString t = today.toString(platform::kDateFormat);
    const QString run = nextDocNumberForDate(QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"), t);

    std::vector<Schedule> all;
    Rows r = select(QStringLiteral("select id,gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje from jxc_hyxf where "
                                   "hs_zsfs in (1,2,3,4) order by id"));
    for (int i = 0; i < r.size(); ++i) {
      Schedule s;
      s.id = r.integer(i, 0);
      s.topUp = r.str(i, 1);
      s.member = r.str(i, 2);
      s.paidUpTo = r.str(i, 3);
      s.paidDate = QDate::fromString(s.paidUpTo.left(10), platform::kDateFormat);
      s.kind = static_cast<int>(r.integer(i, 4));
      s.instalment = r.num(i, 5);
      s.left = r.num(i, 6);
      all.push_back(s);
    }

    // Monthly bonuses wait for the 10th. As months are counted without days, one paid up to any
    // day of last month is due by then.
    if (today.day() >= 10) credit(all, 1, monthsBetween, today, run, true);
    // Measured to a month ago, so the running down stays one month behind: paid up in March,
    // nothing goes in April and one instalment goes in May.
    runDown(all, 2, monthsBetween, today.addMonths(-1));
    const qint64 dailyDue = credit(all, 3, daysBetween, today, run, false);
    // Kind 4 is run down only when some schedule of kind 3 was due, and up to yesterday, so
    // today's share remains.
    if (dailyDue >= 1) runDown(all, 4, daysBetween, today.addDays(-1));
    tx.commit();
  } catch (...) {
    // A failure leaves nothing behind (the transaction is rolled back) and does not stop
    // the sign-in.
  }
}
