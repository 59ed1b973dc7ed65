// Cancelling the check of customer loans (JH) and loan returns (HH).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockstep.h"

using namespace books;
using namespace books::cancel;

namespace {

// A loan whose goods-ledger rows a data settlement collapsed has nothing left to take
// back: un-checking it would leave the goods with the customer on the books.
QString settledLoanRefusal(const QString& number) {
  if (exists(QStringLiteral("select 1 from jxc_goodslist where gl_djh=?"), {number})) return {};
  return QStringLiteral("单据") + number + QStringLiteral("的库存账已经数据结算结转，不能取消审核！");
}

// The opening both loan cancels share: the right, the header, and the settled-loan refusal.
bool loanDialogs(Session& s) { return s.grantedHeader().found && s.passes(settledLoanRefusal(s.number())); }

}  // namespace

void unpostCustomerLoan(Session& s) {
  if (!loanDialogs(s)) return;
  s.commitCancel([&] {
    // Loan rows hold the lent quantity as a positive number (an issue): the goods come back
    // and the month's summary rises again.
    stock::Step step;
    step.takeBackLedger(s.number(), {.monthSummary = true}, -1);
    s.markUnchecked();
    step.finish(s.number());
  }, [&] { repeatGuard(settledLoanRefusal(s.number())); });
}

void unpostCustomerLoanReturn(Session& s) {
  const QString& number = s.number();
  if (!loanDialogs(s)) return;
  s.commitCancel(
      [&] {
        // Each row settled a loan line (its id2): goods given back ("hh") or kept ("xs").
        Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_zje,ck_sn,gl_kdrq,gl_flag,gl_fdmc,id2 from "
                                          "jxc_goodslist where gl_djh=? order by id"),
                           {number});
        stock::Step step;
        step.takeBackRows(rows, {.monthSummary = true}, 1, [&](const stock::Movement& m) {
          const QString kind = rows.str(m.row, 7);
          const QString column = kind == QLatin1String("hh")   ? QStringLiteral("jh_hhsl")
                                 : kind == QLatin1String("xs") ? QStringLiteral("jh_xssl")
                                                               : QString();
          if (column.isEmpty()) return;
          books::write(QStringLiteral("update jxc_khjhsp set ") + column + QLatin1Char('=') +
                           sqlRound(QStringLiteral("coalesce(") + column + QStringLiteral(",0)-?"), 8) +
                           QStringLiteral(" where id=?"),
                       {round8(rows.num(m.row, 2)), m.link});
          books::write(QStringLiteral("update jxc_khjhsp set ") + column + QStringLiteral("=0 where ") + column +
                           QStringLiteral("<0 and id=?"),
                       {m.link});
        });
        // The loan return exists only as checked: it goes as a whole.
        step.finish(number);
        books::write(QStringLiteral("delete from jxc_khjh where gl_djh=?"), {number});
        books::write(QStringLiteral("delete from jxc_khjhsp where gl_djh=?"), {number});
        books::removeIncomeOrExpense(number);
      },
      [&] { repeatGuard(settledLoanRefusal(s.number())); });
}
