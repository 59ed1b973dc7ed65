/*
 * Records a payment or refund against one purchase receipt or return and keeps the paid document
 * in step with it. proposePayment changes nothing; savePayment does not rely on that proposal but
 * checks the input again and reads the document anew inside its transaction. Both reach the
 * document through payableKind, whose column names let one query serve receipts and returns. The
 * payment row, log line, posting, paid-later amount and remark are committed together, so an
 * exception on the way leaves none of them.
 */
#include "purchasing/documentpayment.h"

#include <algorithm>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/moneyposting.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/paidlater.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"
#include "purchasing/receipts.h"

namespace purchasing {

namespace {

// The purchase kind a payment may be made against (receipt or return); nullptr otherwise.
const docs::DocumentKind* payableKind(const QString& number) {
  // The prefix is tested before the lookup because other document kinds exist, such as the
  // purchase order (CD), that take no payment here. Callers must handle nullptr.
  if (!number.startsWith(QLatin1String("CJ")) && !number.startsWith(QLatin1String("CT"))) return nullptr;
  return docs::kindOfNumber(number);
}

// These names are joined into the SQL text, so they have to come from the kind's own definition
// and not from input.
QString paymentColumn(const char* name) { return docs::DocumentKind::col(name); }

}  // namespace

PaymentProposal proposePayment(const QString& number) {
  PaymentProposal p;
  p.number = number;
  const docs::DocumentKind* k = payableKind(number);
  if (k == nullptr) return p;
  const auto& h = k->head;
  // A number may have several headers: the status sort puts a checked one first, then the lowest
  // id decides. The left joins keep the document even when its supplier or handler record is
  // missing.
  books::Rows r = books::select(
      QStringLiteral("select a.ghs_sn,b.ghs_name,c.u_name,a.") + paymentColumn(h.account) + QStringLiteral(",a.") +
          paymentColumn(h.payable) + QStringLiteral(",a.") + paymentColumn(h.paid) + QStringLiteral(",a.") +
          paymentColumn(h.paidLater) + QStringLiteral(" from ") + k->header() +
          QStringLiteral(" a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn left join jxc_user c on a.u_sn=c.u_sn "
                         "where a.gl_djh=? order by a.") +
          k->status() + QStringLiteral(" desc,a.id limit 1"),
      {number});
  if (r.empty()) return p;
  p.found = true;
  p.supplierSn = r.str(0, 0);
  p.supplierName = r.str(0, 1);
  p.handlerName = r.str(0, 2);
  p.account = r.str(0, 3);
  p.due = r.num(0, 4);
  p.paidAtEntry = r.num(0, 5);
  p.paidLater = r.num(0, 6);
  // With 1000 due, 300 paid at entry and 200 paid later, 500 is proposed; an overpaid document
  // gives a negative amount. Rounding clears binary residue, so 0.3 − 0.1 − 0.2 gives 0 and not a
  // tiny negative number.
  p.amount = round8(p.due - p.paidAtEntry - p.paidLater);
  p.supplierBalance = partnerLatestBalance(p.supplierSn, QStringLiteral("ghs")).toDouble();
  return p;
}

// The amount is rounded as savePayment rounds it, so 0.000000001 counts as 0 and is refused, while
// a negative amount passes. The first failing check gives the message.
QString paymentRefusal(const DocumentPayment& p) {
  if (books::isZero(round8(p.amount))) return QStringLiteral("付款不能为0！");
  if (p.handlerSn.isEmpty()) return QStringLiteral("经办人不能为空！");
  if (p.account.trimmed().isEmpty()) return QStringLiteral("请选择付款账户！");
  return {};
}

// The payment's text gets its room first and the old remark loses its end: at limit 200, a text of
// 30 characters leaves space for the first 170 characters of the old remark.
QString paidDocumentNote(const QString& oldNote, const QString& paymentText, int limit) {
  const QString text = paymentText.left(limit);
  return oldNote.left(std::max(0, limit - int(text.size()))) + text;
}

PaymentSaved savePayment(const DocumentPayment& p) {
  if (const QString refusal = paymentRefusal(p); !refusal.isEmpty()) throw CoreError(refusal);
  const docs::DocumentKind* k = payableKind(p.documentNumber);
  if (k == nullptr) throw CoreError(QStringLiteral("单据") + p.documentNumber + QStringLiteral("不存在！"));
  const QString note = sanitizeInput(p.note.trimmed());
  const QString at = p.date.left(10) + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"));
  const double amount = round8(p.amount);

  PaymentSaved saved;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The document as it is now (another payment may have changed its remark meanwhile).
  books::Rows doc = books::select(
      QStringLiteral("select a.ghs_sn,b.ghs_name,a.") + paymentColumn(k->head.note) + QStringLiteral(" from ") +
          k->header() + QStringLiteral(" a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn where a.gl_djh=? order by a.") +
          k->status() + QStringLiteral(" desc,a.id limit 1"),
      {p.documentNumber});
  if (doc.empty()) throw CoreError(QStringLiteral("单据") + p.documentNumber + QStringLiteral("不存在！"));
  const QString supplier = doc.str(0, 0);
  const QString supplierName = doc.str(0, 1);

  // Numbered by the payment date and not by today, so a back-dated payment gets a number of its
  // own day.
  saved.number =
      nextDocNumberForDate(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), QStringLiteral("FK"), p.date);
  // The row goes in unchecked and without a checker. It must exist before the posting below, which
  // is given nothing but its number.
  books::exec(
      QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_djlx,k_djtxt,k_rq,k_sfje,k_yfje,"
                     "k_yhje,k_qcje,k_ljje,k_mlje,k_fkfs,u_sn,a_name,k_note,k_flag,k_check,k_checker,k_chkrq) "
                     "values (?,?,?,?,?,?,?,?,0,0,0,0,0,?,?,?,?,-1,0,'','')"),
      {saved.number, p.documentNumber, supplier, QStringLiteral("ghs"), QStringLiteral("FK"),
       QStringLiteral("单据付款"), at, amount, p.account.trimmed(), p.handlerSn, books::operatorName(),
       QString(QStringLiteral("单据【") + p.documentNumber + QStringLiteral("】付款 ") + note)});
  writeLog(QStringLiteral("增加付款，供货商：") + supplierName + QStringLiteral("，金额：") +
           books::amountText(amount));
  if (checkOnSave()) {
    postSupplierPayment(saved.number);
    saved.posted = true;
  }
  // Runs whether or not the payment was posted, so the next proposal already deducts this amount.
  addPaidLater(p.documentNumber, amount);
  saved.documentNote = paidDocumentNote(
      doc.str(0, 2), QStringLiteral("  付款:") + saved.number + QStringLiteral("金额:") + books::amountText(amount) +
                         QStringLiteral("，付款日期：") + at + QLatin1Char(' ') + note);
  books::exec(QStringLiteral("update ") + k->header() + QStringLiteral(" set ") + paymentColumn(k->head.note) +
                  QStringLiteral("=? where gl_djh=?"),
              {saved.documentNote, p.documentNumber});
  tx.commit();
  return saved;
}

}  // namespace purchasing
