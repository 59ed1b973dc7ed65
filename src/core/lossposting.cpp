/*
 * Checks and posts loss and overflow documents with one shared routine, steered by a
 * LossOrOverflow record holding the tables, columns, words and sign in which the two differ. A
 * posting reads the checked header, writes one set of ledger rows, moves stock from those rows and
 * books their summed value as expense or income. Under FIFO a loss consumes batches before its
 * rows are written, while an overflow makes batches after them. The posting opens no transaction
 * itself and relies on the one its check runs in.
 */
#include "core/lossposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelframe.h"
#include "core/rounding.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "core/linelots.h"
#include "core/goodsledger.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "platform/clock.h"

using namespace books;

namespace {

// What differs between the two kinds' postings.
struct LossOrOverflow {
  QString code;       // ledger flag and column prefix: "bs" / "by"
  QString header;     // jxc_bsd / jxc_byd
  QString lines;      // jxc_bssp / jxc_bysp
  QString dateCol;    // bs_bsrq / by_byrq
  QString partner;    // the ledger's partner column
  QString docWord;    // "报损单" / "报溢单"
  QString logWord;    // "商品报损单" / "商品报溢单"
  QString expense;    // fy_lx and fy_sc: "费用" / "收入"
  // Goes to the income and expense entry beside the type: "1" with "费用", "2" with "收入".
  QString expenseFlag;
  // Decides the minus sign of the ledger rows and which FIFO steps run.
  bool loss = true;
};

// Both records are built once and live until the program ends, so the returned reference stays
// valid. Their values are given by position and must follow the order of the fields above.
const LossOrOverflow& lossSide(bool loss) {
  static const LossOrOverflow l{QStringLiteral("bs"),       QStringLiteral("jxc_bsd"),   QStringLiteral("jxc_bssp"),
                                QStringLiteral("bs_bsrq"),  QStringLiteral("商品报损"), QStringLiteral("报损单"),
                                QStringLiteral("商品报损单"), QStringLiteral("费用"),     QStringLiteral("1"),
                                true};
  static const LossOrOverflow o{QStringLiteral("by"),       QStringLiteral("jxc_byd"),   QStringLiteral("jxc_bysp"),
                                QStringLiteral("by_byrq"),  QStringLiteral("商品报溢"), QStringLiteral("报溢单"),
                                QStringLiteral("商品报溢单"), QStringLiteral("收入"),     QStringLiteral("2"),
                                false};
  return loss ? l : o;
}

// The column list and the select list match by position, so a change to one needs the same change
// in the other. A loss line of 3 at 10 with amount 30 selects gl_dj 10, gl_sl -3, gl_zje and gl_je
// -30, but gl_sysl 3, since that column takes no sign.
void insertLossLedgerRows(stock::Step& step, const LossOrOverflow& k, const QString& number) {
  const QString x = k.code;
  // Put in front of the coalesce expressions, so it turns quantity and amount negative while the
  // price stays as it is.
  const QString sign = k.loss ? QStringLiteral("-") : QString();
  const QString price = QStringLiteral("coalesce(b.") + x + QStringLiteral("_dj,0)");
  const QString amount = sign + QStringLiteral("coalesce(b.") + x + QStringLiteral("_zje,0)");
  // The partner's placeholder stands in the select list, before the number's in the where clause,
  // hence the order of the parameters. The joins drop a line whose goods is not found and a
  // document whose header is not checked.
  step.writeLedgerRows(
      x,
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_sl,gl_zje,gl_je,gl_taxdj,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,ck_sn,ghs_sn,"
                     "ghs_name,gl_sysl,gl_fdmc,gl_bz,gl_note,gl_djh2,idck,gl_cbj,gl_zcb"),
      QStringLiteral("c.") + k.dateCol + QStringLiteral(",d.g_name,") + price + QStringLiteral(",") + sign +
          QStringLiteral("coalesce(b.") + x + QStringLiteral("_sl,0),") + amount + QStringLiteral(",") + amount +
          QStringLiteral(",") + price + QStringLiteral(",0,0,0,0,1,f.ck_sn,'',?,coalesce(b.") + x +
          QStringLiteral("_sl,0),'',b.") + x + QStringLiteral("_note,c.") + x + QStringLiteral("_note,") +
          (k.loss ? QStringLiteral("coalesce(b.gl_djh2,''),coalesce(b.idck,0)") : QStringLiteral("'',b.idck")) +
          QStringLiteral(",cast(null as numeric),cast(null as numeric)") +
          QStringLiteral(" from ") + stock::headerFirstTables(k.lines, k.header) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and "
                         "c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.") +
          x + QStringLiteral("_status=1 and b.gl_djh=? order by b.id"),
      {k.partner, number});
}

void postLossOrOverflow(const LossOrOverflow& k, const QString& number) {
  StatementScope scope;
  const QString op = operatorName();
  const QString x = k.code;

  // Only a header with status 1 and an existing handler and warehouse gives a row, so the check
  // has to mark it before the posting runs.
  Rows h =
      readDocumentHeader(QStringLiteral("select a.ck_sn,a.") + k.dateCol + QStringLiteral(",a.u_sn from ") + k.header +
                             QStringLiteral(" a,jxc_user b,jxc_ckxx c where a.u_sn=b.u_sn and a.ck_sn=c.ck_sn and a.") +
                             x + QStringLiteral("_status=1 and a.gl_djh=? order by a.id desc limit 1"),
                         number, QStringLiteral("经办人或仓库"), {.lineTable = k.lines});
  const QString warehouse = h.str(0, 0), date = h.str(0, 1), handler = h.str(0, 2);
  // The day alone, without a time, is what the batches are dated with; the income or expense entry
  // gets the full text.
  const QString day = date.left(10);

  // An overflow's lines name themselves before their rows are written: the rows carry it.
  if (!k.loss) books::write(QStringLiteral("update jxc_bysp set idck=id where gl_djh=?"), {number});
  // Under FIFO a loss draws on its batches first: its rows, and the expense, carry what the
  // pieces were worth, whatever price the lines name.
  const bool fifo = fifoCosting();
  stock::Step step;
  stock::LineCosts costs;
  if (fifo && k.loss) {
    // Has to come before the ledger rows: the costs found here are handed to the step, which
    // carries them into the rows it writes.
    costs = consumeDocumentLines(number, QStringLiteral("jxc_bssp"), QStringLiteral("bs_sl"), warehouse, day, x, false,
                                 true);
    step.carryCosts(number, costs, true);
  }
  insertLossLedgerRows(step, k, number);
  // Naming waits until the ledger rows are written, because they copy idck as it stands at that
  // moment. Done earlier, a line that named no batch would carry its own id into the ledger
  // instead of 0.
  if (fifo && k.loss) {
    nameUnchosenLines(number, QStringLiteral("jxc_bssp"));
    // The lines show what the loss posted.
    stock::showLinesAtCost(QStringLiteral("jxc_bssp"), QStringLiteral("bs_dj"), QStringLiteral("bs_zje"),
                           QStringLiteral("bs_sl"), costs);
  }
  // Seven characters of the date are its year and month, as in "yyyy-MM".
  ensureDiscountGoodsStockRows(date.left(7));

  // The rows' value (gl_zje) is also their gl_je: the rows were written with both alike.
  const Rows rows = step.ledgerRows(number, x);
  // Summed from the movements and not from the document's lines, so the amount booked below agrees
  // with what the stock moved by.
  double sum = 0;
  for (const stock::Movement& m : step.postRows(rows, {.warehouse = warehouse, .monthSummary = true}, 1))
    sum += m.value;
  writeLog(QStringLiteral("增加已审核") + k.logWord + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  writeIncomeOrExpense({.number = number, .date = date, .handler = handler, .note = lossDifference(!k.loss),
                        .amount = sum, .type = k.expense, .flag = k.expenseFlag});

  // Comes after the rows because the batches are made from them, with gl_je as their worth.
  if (fifo && !k.loss) stock::makeBatchesFromLedger(number, x, day, QStringLiteral("gl_je"));
}

// A check of a number whose header is gone (deleted meanwhile by another operator) posts
// nothing and says so.
docs::ActionResult lossCheck(const char* prefix, const QString& number, bool shortageAccepted) {
  const docs::DocumentKind& k = docs::kind(prefix);
  docs::Answers answers;
  // Answers the shortage question in advance. The key holds prefix and number, so the acceptance
  // counts for this one document only.
  if (shortageAccepted) answers.accepted << documentShortage(k.prefixText(), number);
  docs::ActionResult r = docs::runCheck(k, number, answers);
  // No lines can mean an empty document or a deleted one. The header is looked up only in this
  // case, and the answer changes only if it is gone; other results pass through untouched.
  if (r.status == docs::ActionResult::Status::NoLines) {
    StatementScope scope;
    if (!exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? limit 1"), {number})) {
      r.status = docs::ActionResult::Status::Refused;
      r.message = QStringLiteral("单据") + number + QStringLiteral("已被删除，不能审核！");
    }
  }
  return r;
}

}  // namespace

void postLoss(const QString& number) { postLossOrOverflow(lossSide(true), number); }
void postOverflow(const QString& number) { postLossOrOverflow(lossSide(false), number); }

docs::ActionResult checkLoss(const QString& number, bool shortageAccepted) {
  return lossCheck("BS", number, shortageAccepted);
}
// An overflow adds stock, so there is no shortage to accept.
docs::ActionResult checkOverflow(const QString& number) { return lossCheck("BY", number, false); }
