/*
 * Carries the four kinds of money document through save, delete, check and cancel, driven by one
 * table of per-kind settings instead of four sets of routines. A save goes through entryRefusal,
 * then runs as a body inside savedInOneTransaction, which turns a raised CoreError into the
 * refusal text; delete, check and cancel open their own transaction and commit only on success.
 * readMoneyRow supplies the stored state that these routines decide on, so it is called before
 * anything is written. Checking splits by kind: receipts and payments are handed to the core
 * function in their table row, while receivables and payables are posted by postPartnerDocument.
 * Amounts of a receipt or payment made against another document are mirrored there through
 * addPaidLater whenever the stored row changes or goes.
 */
#include "accounts/moneydocs.h"

#include <functional>

#include "accounts/cashaccounts.h"
#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/closedbooks.h"
#include "core/documentmoney.h"
#include "core/loginstate.h"
#include "core/moneyposting.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/paidlater.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;
using Status = docs::ActionResult::Status;

namespace accounts {

namespace {

// moneySide indexes this table with the enum value, so the rows must stay in the order of
// MoneyKind: Receivable, Payable, Receipt, Payment. A row moved or inserted without the same
// change to the enum would give a document another kind's prefix, columns and texts. The table and
// column names are concatenated into SQL, so they must remain fixed identifiers and never come
// from input.
const MoneySide kMoneySides[] = {
    {.kind = MoneyKind::Receivable,
     .prefix = "YS",
     .partnerKind = "kh",
     .partnerTable = "jxc_khxx",
     .partnerSn = "kh_sn",
     .partnerName = "kh_name",
     .partnerForbid = "kh_forbid",
     .docText = "增加应收款",
     .payWay = "应收款",
     .amountColumn = "k_yfje",
     .flag = 1,
     .noPartner = "请选择客户！",
     .zeroAmount = "应收款不能为0！",
     .noAccount = "",
     .addLog = "增加应收款，客户：",
     .modifyLog = "修改应收款，客户：",
     .checkLog = "审核应收款，客户：",
     .cancelLog = "取消审核应收款，客户：",
     .cancelLogNumber = false,
     .cancelPartnerWord = "",
     .coreCheck = nullptr,
     .corePost = nullptr},
    {.kind = MoneyKind::Payable,
     .prefix = "YF",
     .partnerKind = "ghs",
     .partnerTable = "jxc_ghsxx",
     .partnerSn = "ghs_sn",
     .partnerName = "ghs_name",
     .partnerForbid = "ghs_forbid",
     .docText = "增加应付款",
     .payWay = "应付款",
     .amountColumn = "k_yfje",
     .flag = 1,
     .noPartner = "请选择供货商！",
     .zeroAmount = "应付款不能为0！",
     .noAccount = "",
     .addLog = "增加未审核应付款，供货商：",
     .modifyLog = "修改未审核应付款，供货商：",
     .checkLog = "审核应付款，供货商：",
     .cancelLog = "取消审核应付款，供货商：",
     .cancelLogNumber = false,
     .cancelPartnerWord = "",
     .coreCheck = nullptr,
     .corePost = nullptr},
    {.kind = MoneyKind::Receipt,
     .prefix = "SK",
     .partnerKind = "kh",
     .partnerTable = "jxc_khxx",
     .partnerSn = "kh_sn",
     .partnerName = "kh_name",
     .partnerForbid = "kh_forbid",
     .docText = "收款",
     .payWay = "",
     .amountColumn = "k_sfje",
     .flag = -1,
     .noPartner = "请选择客户！",
     .zeroAmount = "收款不能为0！",
     .noAccount = "该收款账户已不存在，请重新选择收款账户！",
     .addLog = "增加收款，客户：",
     .modifyLog = "修改收款，客户：",
     .checkLog = "",
     .cancelLog = "取消审核收款，",
     .cancelLogNumber = true,
     .cancelPartnerWord = "客户：",
     .coreCheck = &checkCustomerReceipt,
     .corePost = &postCustomerReceipt},
    {.kind = MoneyKind::Payment,
     .prefix = "FK",
     .partnerKind = "ghs",
     .partnerTable = "jxc_ghsxx",
     .partnerSn = "ghs_sn",
     .partnerName = "ghs_name",
     .partnerForbid = "ghs_forbid",
     .docText = "付款",
     .payWay = "",
     .amountColumn = "k_sfje",
     .flag = -1,
     .noPartner = "请选择供货商！",
     .zeroAmount = "付款不能为0！",
     .noAccount = "该付款账户已不存在，请重新选择付款账户！",
     .addLog = "增加付款，供货商：",
     .modifyLog = "修改付款，供货商：",
     .checkLog = "",
     .cancelLog = "取消审核付款，",
     .cancelLogNumber = false,
     .cancelPartnerWord = "供货商：",
     .coreCheck = &checkSupplierPayment,
     .corePost = &postSupplierPayment},
};

// The texts in the table are UTF-8 and partly Chinese, so they are decoded as UTF-8; a Latin-1
// conversion, enough for the prefixes, would garble them.
QString moneyU8(const char* s) { return QString::fromUtf8(s); }

// Counted in QString's UTF-16 units and applied after trimming, so outer blanks don't use up the
// limit.
constexpr int kNoteLength = 64;

// The document row as the routines need it.
struct MoneyRow {
  // Stays false when no row matched; the other fields then hold only their defaults, so callers
  // test it first.
  bool found = false;
  bool checked = false;
  qlonglong id = 0;
  QString partner, partnerName, date, account, related, handler, enteredBy, note;
  // `amount` is read from the kind's own amountColumn and `due` always from k_yfje. For
  // receivables and payables both hold the same column; for a receipt or payment `amount` is
  // k_sfje.
  double amount = 0, due = 0;
  double writeOff = 0;  // SK/FK: k_mlje
  // What a receipt or payment takes off the document it was made against: its amount and
  // its write-off.
  double paidOnDocument() const { return round8(amount + writeOff); }
};

// Matches the number together with the kind's prefix, so a number belonging to another kind is
// reported as not found. If several rows match, the one with the lowest id is used.
MoneyRow readMoneyRow(const MoneySide& side, const QString& number) {
  // The partner by an outer join: a document whose partner was deleted still
  // reads.
  Rows r = select(QStringLiteral("select "
                                 "a.id,a.k_check,a.k_ghskh,a.k_rq,a.k_fkfs,a.gl_djh2,a.u_"
                                 "sn,a.a_name,a.k_note,"
                                 "a.k_yfje,a.") +
                      moneyU8(side.amountColumn) + QStringLiteral(",b.") + moneyU8(side.partnerName) +
                      QStringLiteral(",coalesce(a.k_mlje,0)") +
                      QStringLiteral(" from jxc_ysyfk_dj a left outer join ") + moneyU8(side.partnerTable) +
                      QStringLiteral(" b on a.k_ghskh=b.") + moneyU8(side.partnerSn) +
                      QStringLiteral(" where a.gl_djh=? and a.k_djlx=? order by a.id"),
                  {number, side.prefixText()});
  // The fields are picked by position in the select list above: a column added in the middle
  // shifts the indexes after it. A missing partner is tolerated through the join, and an absent
  // write-off is read as 0.
  MoneyRow m;
  if (r.empty()) return m;
  m.found = true;
  m.id = r.integer(0, 0);
  m.checked = r.integer(0, 1) != 0;
  m.partner = r.str(0, 2);
  m.date = r.str(0, 3);
  m.account = r.str(0, 4);
  m.related = r.str(0, 5);
  m.handler = r.str(0, 6);
  m.enteredBy = r.str(0, 7);
  m.note = r.str(0, 8);
  m.due = r.num(0, 9);
  m.amount = r.num(0, 10);
  m.partnerName = r.str(0, 11);
  m.writeOff = r.num(0, 12);
  return m;
}

// Needed when adding, where no document row has been read yet that could supply the name for the
// log line.
QString partnerNameOf(const MoneySide& side, const QString& partner) {
  return scalar(QStringLiteral("select ") + moneyU8(side.partnerName) + QStringLiteral(" from ") +
                    moneyU8(side.partnerTable) + QStringLiteral(" where ") + moneyU8(side.partnerSn) +
                    QStringLiteral("=?"),
                {partner});
}

// Keeps the first ten characters of the date and appends hour and minute cut from the current time
// text: at 14:07 the result is "yyyy-MM-dd 14:07". Cutting to ten characters first means a date
// that already carries a time doesn't end up with two.
QString stampedDate(const QString& date) {
  return date.left(10) + QLatin1Char(' ') + platform::clock::nowText().mid(11, 5);
}

// Answers the first failing test, or an empty string when the entry may go on. A partner is
// demanded only for a new document, because a modification keeps the stored one. The amount is
// refused only when zero; a negative amount passes.
QString entryRefusal(const MoneySide& side, const MoneyEntry& e) {
  if (e.number.isEmpty() && e.partner.isEmpty()) return moneyU8(side.noPartner);
  if (isZero(e.amount)) return moneyU8(side.zeroAmount);
  if (e.handler.isEmpty()) return QStringLiteral("经办人不能为空！");
  return {};
}

// Inserts one document row; the number is drawn here, inside the caller's
// transaction.
QString insertMoneyRow(const MoneySide& side, const QString& partner, const QString& date, const QString& account,
                       double amount, double writeOff, const QString& handler, const QString& note) {
  // Drawn for the document's date, which need not be today.
  const QString number = nextMoneyNumber(side, date);
  // Decides which column takes the amount. A receipt of 100 with a write-off of 5 stores k_yfje 0,
  // k_sfje 100, k_mlje 5; a receivable of 100 stores k_yfje 100 and 0 in the other two, so a
  // write-off handed in for it is dropped.
  const bool money = side.money();
  // The bound list must follow the placeholders exactly; the zeros and empty strings written in
  // the SQL take no value. The row starts unchecked, and gl_djh2 is bound as null because a
  // document added here isn't made against another one.
  exec(QStringLiteral("insert into jxc_ysyfk_dj "
                      "(gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_"
                      "yfje,k_sfje,k_yhje,"
                      "k_qcje,k_ljje,k_mlje,k_flag,k_note,gl_djh2,u_sn,a_name,"
                      "k_check,k_checker,k_chkrq) "
                      "values (?,?,?,?,?,?,?,?,?,0,0,0,?,?,?,?,?,?,0,'','')"),
       {number, stampedDate(date), partner, side.partnerKindText(), side.prefixText(), moneyU8(side.docText),
        money ? account : moneyU8(side.payWay), money ? 0.0 : round8(amount), money ? round8(amount) : 0.0,
        money ? round8(writeOff) : 0.0, side.flag, note, QVariant(), handler,
        operatorName()});
  return number;
}

docs::ActionResult outcome(Status s, const QString& message = {}) {
  docs::ActionResult r;
  r.status = s;
  r.message = message;
  return r;
}

// The check of a receivable or payable document: its own ledger row, the
// partner's running balance from its date on, the check mark and the log line.
void postPartnerDocument(const MoneySide& side, const QString& number, const MoneyRow& m) {
  const QString kind = side.partnerKindText();
  // The caller has found the document in the same transaction, so row 0 is read without testing
  // for an empty result.
  Rows d = select(QStringLiteral("select "
                                 "k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_note,k_flag,"
                                 "k_djtxt,k_type,k_djlx "
                                 "from jxc_ysyfk_dj where gl_djh=? order by id"),
                  {number});
  // Taken before the new ledger row is inserted, so that the document's own amount isn't already
  // part of it.
  const double before = partnerBalanceBefore(m.partner, kind, QStringLiteral("0"), m.date).toDouble();
  PartnerRow row;
  row.partner = m.partner;
  // The ledger row names whoever entered the document; the operator who checks it is recorded on
  // the document instead, as k_checker.
  row.operatorName = m.enteredBy;
  row.handler = m.handler;
  row.account = d.str(0, 0);
  row.due = d.num(0, 1);
  row.paid = d.num(0, 2);
  row.discount = d.num(0, 3);
  row.opening = d.num(0, 4);
  row.note = d.str(0, 5);
  row.flag = static_cast<int>(d.integer(0, 6));
  row.docText = d.str(0, 7);
  row.kind = d.str(0, 8);
  row.docKind = d.str(0, 9);
  // With 300 before and a due of 50 the row starts at 350.
  row.balance = before + row.due;
  row.date = m.date;
  row.number = number;
  insertPartnerRow(row);
  // Must follow the insert: rows dated after this document need its amount carried into their
  // balances.
  recalcPartnerLedger(m.partner, kind, m.date);
  exec(QStringLiteral("update jxc_ysyfk_dj set k_check=1,k_checker=?,k_chkrq=? "
                      "where gl_djh=?"),
       {operatorName(), platform::clock::todayText(), number});
  writeLog(moneyU8(side.checkLog) + m.partnerName + QStringLiteral("，金额：") + amountText(row.due));
}

}  // namespace

// Only CoreError is turned into a refusal; any other exception passes through to the caller.
MoneySaveResult savedInOneTransaction(const std::function<QString()>& body) {
  MoneySaveResult r;
  StatementScope scope;
  Transaction tx(conn());
  try {
    r.number = body();
    tx.commit();
  } catch (const CoreError& err) {
    tx.rollback();
    r.refusal = err.message();
    // The body may have answered a number before the commit failed; it is cleared so that a
    // refused save never reports one.
    r.number.clear();
  }
  return r;
}

const MoneySide& moneySide(MoneyKind kind) { return kMoneySides[static_cast<int>(kind)]; }

// The pointer refers into the static table, so it stays valid and must not be deleted.
const MoneySide* moneySideOfNumber(const QString& number) {
  for (const MoneySide& s : kMoneySides)
    if (docnumber::hasPrefix(number, s.prefixText())) return &s;
  return nullptr;
}

QString nextMoneyNumber(const MoneySide& side, const QString& date) {
  // Receivable and payable numbers are also kept clear of the ledger's own (write-offs).
  return nextDocNumberForDate(side.money() ? QStringLiteral("jxc_ysyfk_dj") : QStringLiteral("jxc_ysyfk"),
                              QStringLiteral("gl_djh"), side.prefixText(), date);
}

bool saveChecks() { return docs::moneyChecksOnSave(); }

MoneySaveResult saveMoneyDocument(const MoneySide& side, const MoneyEntry& e) {
  MoneySaveResult r;
  // These tests need no database, so a bad entry is refused before a transaction is opened.
  r.refusal = entryRefusal(side, e);
  if (!r.saved()) return r;
  const QString note = e.note.trimmed().left(kNoteLength);
  return savedInOneTransaction([&]() -> QString {
    // The return value isn't used, so a refusal can reach the caller only as an exception out of
    // the body.
    books::closing::refuseClosed(e.date, books::closing::Action::Save);
    if (side.money() && !cashAccountExists(e.account)) throw CoreError(moneyU8(side.noAccount));
    if (e.number.isEmpty()) {
      // entryRefusal only saw that a partner was given; this makes sure that it still exists when
      // the row is written.
      if (!exists(QStringLiteral("select 1 from ") + moneyU8(side.partnerTable) + QStringLiteral(" where ") +
                      moneyU8(side.partnerSn) + QStringLiteral("=?"),
                  {e.partner}))
        throw CoreError(moneyU8(side.noPartner));
      const QString number = insertMoneyRow(side, e.partner, e.date, e.account, e.amount, e.writeOff, e.handler, note);
      writeLog(moneyU8(side.addLog) + partnerNameOf(side, e.partner) + QStringLiteral("，金额：") +
               amountText(e.amount));
      return number;
    }
    // Read before the update because the old amount and write-off are needed afterwards. If 100
    // with a write-off of 5 becomes 120 with none, the related document moves by 120 - 105 = 15.
    const MoneyRow m = readMoneyRow(side, e.number);
    if (!m.found) throw CoreError(QStringLiteral("该单据已不存在，不能修改！"));
    if (m.checked) throw CoreError(QStringLiteral("该单据已审核，不能修改！"));
    if (side.money()) {
      // The partner is left out of the update, so a different one in the entry has no effect. The
      // operator who modifies becomes the a_name of the document.
      exec(QStringLiteral("update jxc_ysyfk_dj set "
                          "a_name=?,k_fkfs=?,u_sn=?,k_sfje=?,k_note=?,k_rq=?,k_mlje=? "
                          "where id=?"),
           {operatorName(), e.account, e.handler, round8(e.amount), note, stampedDate(e.date), round8(e.writeOff),
            m.id});
      // The document it was made against follows the new amount and write-off.
      if (!m.related.isEmpty()) addPaidLater(m.related, round8(round8(e.amount + e.writeOff) - m.paidOnDocument()));
    } else {
      // k_fkfs isn't touched here: for these kinds it holds the fixed text of the table, not an
      // account.
      exec(QStringLiteral("update jxc_ysyfk_dj set "
                          "a_name=?,u_sn=?,k_yfje=?,k_note=?,k_rq=? where id=?"),
           {operatorName(), e.handler, round8(e.amount), note, stampedDate(e.date), m.id});
    }
    writeLog(moneyU8(side.modifyLog) + m.partnerName + QStringLiteral("，金额：") + amountText(e.amount));
    return e.number;
  });
}

QString deleteMoneyDocument(const MoneySide& side, const QString& number) {
  StatementScope scope;
  Transaction tx(conn());
  const MoneyRow m = readMoneyRow(side, number);
  if (!m.found) return {};  // deleted meanwhile: nothing left to do
  if (m.checked) return QStringLiteral("该单据已审核，不能删除！");
  exec(QStringLiteral("delete from jxc_ysyfk_dj where id=?"), {m.id});
  // Uses the values read before the row was deleted: a receipt of 100 with a write-off of 5 passes
  // -105.
  if (side.money() && !m.related.isEmpty()) addPaidLater(m.related, -m.paidOnDocument());
  tx.commit();
  return {};
}

docs::ActionResult checkMoneyDocument(const MoneySide& side, const QString& number) {
  StatementScope scope;
  Transaction tx(conn());
  const MoneyRow m = readMoneyRow(side, number);
  if (!m.found) return outcome(Status::NoLines);
  if (m.checked) return outcome(Status::AlreadyChecked);
  if (side.money()) {
    // No money row on an account that no longer exists.  The core's check refuses a closed
    // date, as for every other kind.
    if (!cashAccountExists(m.account)) return outcome(Status::Refused, moneyU8(side.noAccount));
    // Runs inside the transaction opened above, so its writes last only if it reports posted; with
    // any other result this function returns without committing.
    docs::ActionResult r = side.coreCheck(number);
    if (r.posted()) tx.commit();
    return r;
  }
  // Receivables and payables don't go through a core check, so the closed date has to be tested
  // here, before anything is written.
  if (const QString closed = books::closing::closedRefusal(m.date, books::closing::Action::Check); !closed.isEmpty())
    return outcome(Status::Refused, closed);
  // Ledger row, recomputed balances, check mark and log line stand or fall together: a CoreError
  // from any of them rolls all of them back.
  try {
    postPartnerDocument(side, number, m);
  } catch (const CoreError& err) {
    tx.rollback();
    return outcome(Status::Refused, err.message());
  }
  tx.commit();
  return outcome(Status::Posted);
}

docs::ActionResult cancelMoneyDocument(const MoneySide& side, const QString& number) {
  StatementScope scope;
  Transaction tx(conn());
  const MoneyRow m = readMoneyRow(side, number);
  // A missing document and an unchecked one get the same answer, so a second cancel changes
  // nothing.
  if (!m.found || !m.checked) return outcome(Status::NoLines);
  if (const QString closed = books::closing::closedRefusal(m.date, books::closing::Action::Cancel); !closed.isEmpty())
    return outcome(Status::Refused, closed);
  const QString kind = side.partnerKindText();
  if (side.money()) {
    // The money's ledger row and its write-off, the write-off's balancing goods
    // row, the cash row (its account recomputed), the partner recomputed.
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh2=? and g_sn=?"), {number, kBalancingGoods});
    cancel::deleteCashRows(number);
    cancel::deletePartnerRows(number, m.partner, kind, m.date, true);
  } else {
    cancel::deletePartnerRows(number, m.partner, kind, m.date, false);
  }
  // With k_check back at 0 the document can be modified, deleted or checked again.
  exec(QStringLiteral("update jxc_ysyfk_dj set "
                      "k_check=0,k_checker='',k_chkrq='' where gl_djh=?"),
       {number});
  // For a receipt or payment this is k_sfje alone; the write-off isn't included in the logged
  // figure.
  const double amount = side.money() ? m.amount : m.due;
  // The table shapes the line: a receipt names its number and then the partner word, a payment has
  // the partner word without the number, and receivables and payables have neither because their
  // cancelLog already ends with it.
  writeLog(moneyU8(side.cancelLog) +
           (side.cancelLogNumber ? QStringLiteral("单据号：") + number + QStringLiteral("，") : QString()) +
           moneyU8(side.cancelPartnerWord) + m.partnerName + QStringLiteral("，金额：") + amountText(amount));
  tx.commit();
  return outcome(Status::Cancelled);
}

}  // namespace accounts
