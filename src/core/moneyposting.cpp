/*
 * Posts a customer receipt or supplier payment held in jxc_ysyfk_dj to the partner ledger, the
 * goods ledger and the cash account. One routine, postMoney, serves both directions: a constant
 * Side record gives it the tables, columns, texts and sign, so the two differ only in data. The
 * partner balance is recalculated after the partner rows are in, the account balance after the
 * cash row. checkMoney wraps the posting in a transaction and turns a CoreError into a refused
 * result, while the plain post functions leave both to their caller.
 */
#include "core/moneyposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;

namespace {

// What differs between a receipt and a payment. Both constants fill it by position, and most
// fields are plain strings, so two swapped entries would still compile. The table and column names
// are joined into SQL text, where they cannot be bound as parameters, so they must stay fixed
// literals.
struct Side {
  const char* kind;           // partner kind
  const char* partnerTable;   // jxc_khxx / jxc_ghsxx
  const char* partnerSn;      // kh_sn / ghs_sn
  const char* partnerName;    // kh_name / ghs_name
  const char* writeOffPrefix; // YS / YF
  const char* writeOffAccount;
  const char* writeOffText;
  const char* writeOffNote;
  const char* ledgerFlag;     // balancing row movement
  bool profitIsAmount;        // balancing row profit: its amount (receipts) or 0
  const char* cashKind;
  // Multiplies the paid amount on the cash row: 200 paid is booked as 200 for a receipt and as
  // -200 for a payment.
  double cashSign;
  const char* logHead;
  const char* partnerWord;    // in the refusal
};

const Side kReceipt{"kh", "jxc_khxx", "kh_sn", "kh_name", "YS", "应收款", "增加应收款(抹零)", "收款单抹零登记：",
                    "xs", true, "收款单", 1.0, "审核收款，客户：", "客户"};
const Side kPayment{"ghs", "jxc_ghsxx", "ghs_sn", "ghs_name", "YF", "应付款", "增加应付款(抹零)", "付款单抹零登记：",
                    "cj", false, "付款单", -1.0, "审核付款，供货商：", "供货商"};

// The Side texts are UTF-8 and partly Chinese; reading them as Latin-1 would garble them.
QString u(const char* s) { return QString::fromUtf8(s); }

// Does not look at k_check itself: called twice for one number, it posts twice. The caller must
// have ruled that out, as checkMoney does.
void postMoney(const QString& number, const Side& side) {
  StatementScope scope;
  const QString today = platform::clock::todayText();
  const QString kind = u(side.kind);

  // 1. The document with its handler's and partner's names.
  Rows h = readDocumentHeader(QStringLiteral("select a.*,b.u_name,c.") + u(side.partnerName) +
                                  QStringLiteral(" as partner_name from jxc_ysyfk_dj a,jxc_user b,") +
                                  u(side.partnerTable) + QStringLiteral(" c where a.u_sn=b.u_sn and a.k_ghskh=c.") +
                                  u(side.partnerSn) + QStringLiteral(" and a.gl_djh=? order by a.id"),
                              number, QStringLiteral("经手人或") + u(side.partnerWord));
  const QString partner = h.str(0, QStringLiteral("k_ghskh"));
  // The document's own date rules the closed-books test, the write-off number, the rows and both
  // recalculations; today's date goes only into the check date columns.
  const QString date = h.str(0, QStringLiteral("k_rq"));
  // Stands before the first write, so a refused date leaves nothing to undo.
  books::closing::refuseClosed(date, books::closing::Action::Check);
  const QString enteredBy = h.str(0, QStringLiteral("a_name"));
  const QString handler = h.str(0, QStringLiteral("u_sn"));
  const QString account = h.str(0, QStringLiteral("k_fkfs"));
  const QString note = h.str(0, QStringLiteral("k_note"));
  const double paid = h.num(0, QStringLiteral("k_sfje"));
  const double due = h.num(0, QStringLiteral("k_yfje"));
  const double writeOff = h.num(0, QStringLiteral("k_mlje"));
  const QString partnerName = h.str(0, QStringLiteral("partner_name"));
  const QString handlerName = h.str(0, QStringLiteral("u_name"));

  // 2.
  const double before = partnerBalanceBefore(partner, kind, QStringLiteral("0"), date).toDouble();

  // 3. The money row, copied from the document.
  PartnerRow money;
  money.partner = partner;
  money.operatorName = enteredBy;
  money.handler = handler;
  money.account = account;
  money.paid = paid;
  money.discount = h.num(0, QStringLiteral("k_yhje"));
  money.opening = h.num(0, QStringLiteral("k_qcje"));
  // With 500 before and 200 paid this is 300. The write-off is not taken off here; it has its own
  // row.
  money.balance = before - paid;
  money.due = due;
  money.kind = h.str(0, QStringLiteral("k_type"));
  money.docKind = h.str(0, QStringLiteral("k_djlx"));
  money.docText = h.str(0, QStringLiteral("k_djtxt"));
  money.note = note;
  money.flag = static_cast<int>(h.integer(0, QStringLiteral("k_flag")));
  money.date = date;
  money.number = number;
  money.related = h.str(0, QStringLiteral("gl_djh2"));
  insertPartnerRow(money);

  // 4. The write-off: its own receivable or payable row and a balancing ledger row.
  if (!isZero(writeOff)) {
    // Numbered on the document's day, not today: the first write-off of 2023-05-06 on a receipt
    // gets YS23050610001. The number is held by nothing until insertPartnerRow stores it below.
    const QString y = nextDocNumberForDate(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), u(side.writeOffPrefix),
                                           date);
    PartnerRow w;
    w.partner = partner;
    w.operatorName = enteredBy;
    w.handler = handler;
    w.account = u(side.writeOffAccount);
    w.opening = 0;  // the document's opening amount is already on the money row
    w.balance = before - paid;
    // Negative, as it reduces what is owed: a write-off of 5 is stored as -5.
    w.due = -writeOff;
    w.kind = kind;
    w.docKind = u(side.writeOffPrefix);
    w.docText = u(side.writeOffText);
    w.note = u(side.writeOffNote) + number;
    w.flag = 1;
    w.date = date;
    w.number = y;
    // Ties the write-off to its document; the ledger insert below finds the row by this number
    // together with its own.
    w.related = number;
    insertPartnerRow(w);
    // Selects from the partner row just stored, so it must follow insertPartnerRow(w); run earlier
    // it would match nothing and insert nothing. Price and quantity are 0, only the amount counts.
    // The values are bound in the order of the question marks, the last two picking the row.
    books::write(
        QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                       "gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,"
                       "gl_dqkc,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,gl_bz,gl_note,gl_tax,"
                       "gl_taxdj,gl_taxje,gl_je,gl_lsj,gl_cbj,gl_zcb,id2,gl_djh2,gl_qxsl) select ") +
            QStringLiteral("?,a.gl_djh,a.k_rq,'00000000','优惠商品','YHSP','',0,0,a.k_yfje,") +
            (side.profitIsAmount ? QStringLiteral("a.k_yfje") : QStringLiteral("0")) +
            QStringLiteral(",1,c.u_name,a.a_name,?,?,a.k_ghskh,b.") + u(side.partnerName) +
            QStringLiteral(",'','',0,'',0,0,0,0,a.a_name,?,0,0,'',a.k_note,0,0,0,a.k_yfje,0,0,0,a.id,a.gl_djh2,0 from "
                           "jxc_ysyfk a,") +
            u(side.partnerTable) + QStringLiteral(" b,jxc_user c where a.u_sn=c.u_sn and a.k_ghskh=b.") +
            u(side.partnerSn) + QStringLiteral(" and a.gl_djh=? and a.gl_djh2=?"),
        {u(side.ledgerFlag), defaultWarehouseSn(), defaultWarehouseName(), today, y, number});
  }

  // 5.
  recalcPartnerLedger(partner, kind, date);

  // 6.
  books::write(QStringLiteral("update jxc_ysyfk_dj set k_check=1,k_checker=?,k_chkrq=? where gl_djh=?"),
               {operatorName(), today, number});

  // 7. The money on the account.  No warehouse: empty text like every other cash row (a null
  // QString would be stored as NULL).
  insertCashRow(CashRow{date, number, u(side.cashKind), side.cashSign * paid, handlerName, partnerName, partner,
                        QStringLiteral(""), account, note, enteredBy});

  // 8.
  writeLog(u(side.logHead) + partnerName + QStringLiteral("，金额：") + amountText(paid));

  // 9.
  recalcAccountBalance(account, date);
}

// Both tests run inside the same transaction as the posting. Only CoreError becomes a refusal; any
// other exception passes on to the caller.
docs::ActionResult checkMoney(const QString& number, const Side& side) {
  docs::ActionResult r;
  StatementScope scope;
  Transaction tx(conn());
  try {
    // Asked before the existence test, so NoLines is left for a number with no document at all.
    if (exists(QStringLiteral("select gl_djh from jxc_ysyfk_dj where k_check=1 and gl_djh=?"), {number})) {
      r.status = docs::ActionResult::Status::AlreadyChecked;
      return r;
    }
    if (!exists(QStringLiteral("select gl_djh from jxc_ysyfk_dj where gl_djh=?"), {number})) {
      r.status = docs::ActionResult::Status::NoLines;
      return r;
    }
    postMoney(number, side);
    tx.commit();
  } catch (const CoreError& e) {
    // Takes back the rows written before the error, for example the money row when no write-off
    // number is left for the day.
    tx.rollback();
    return docs::ActionResult::refused(e.message());
  }
  r.status = docs::ActionResult::Status::Posted;
  return r;
}

}  // namespace

// Opens no transaction and lets CoreError through, so the caller must roll back its own.
void postCustomerReceipt(const QString& number) { postMoney(number, kReceipt); }
void postSupplierPayment(const QString& number) { postMoney(number, kPayment); }
docs::ActionResult checkCustomerReceipt(const QString& number) { return checkMoney(number, kReceipt); }
docs::ActionResult checkSupplierPayment(const QString& number) { return checkMoney(number, kPayment); }
