/*
 * Records a receipt or payment against a stored document and prepares the figures a screen shows
 * beforehand. The document number decides everything: its prefix gives the DocumentKind, which
 * names the header table and its columns, and the DocumentMoneySide, which holds the partner
 * table, texts and posting function. Proposal, refusal and save each look the side up again from
 * the number, so no state is kept between calls. Saving repeats the refusal check itself, then
 * does its reads and writes in one transaction that is committed last.
 */
#include "core/documentmoney.h"

#include <algorithm>

#include "core/balances.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/moneyposting.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/paidlater.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"

namespace docs {

namespace {

// One row per side, found through againstKinds. That field is a space-separated list of whole
// prefixes, so a new document kind is added there. Prefixes, column names and partnerKind are read
// as Latin-1 and must stay ASCII; the operator texts go through text() as UTF-8.
const DocumentMoneySide kDocumentMoneySides[] = {
    {.moneyPrefix = "SK",
     .againstKinds = "XS XT",
     .partnerKind = "kh",
     .partnerTable = "jxc_khxx",
     .partnerSn = "kh_sn",
     .partnerName = "kh_name",
     .docText = "单据收款",
     .word = "收款",
     .zeroAmount = "收款不能为0！",
     .noAccount = "请选择收款账户！",
     .goneAccount = "该收款账户已不存在，请重新选择收款账户！",
     .addLog = "增加收款，客户：",
     .post = &postCustomerReceipt},
    {.moneyPrefix = "FK",
     .againstKinds = "CJ CT",
     .partnerKind = "ghs",
     .partnerTable = "jxc_ghsxx",
     .partnerSn = "ghs_sn",
     .partnerName = "ghs_name",
     .docText = "单据付款",
     .word = "付款",
     .zeroAmount = "付款不能为0！",
     .noAccount = "请选择付款账户！",
     .goneAccount = "该付款账户已不存在，请重新选择付款账户！",
     .addLog = "增加付款，供货商：",
     .post = &postSupplierPayment},
};

constexpr int kMoneyNoteLength = 64;

QString dmCol(const char* name) { return DocumentKind::col(name); }

// The document's header row with its partner's name (outer join: a deleted partner still
// reads); the checked row first where a number stands twice.
books::Rows documentMoneyHead(const DocumentKind& k, const DocumentMoneySide& side, const QString& columns,
                              const QString& number) {
  // Columns 0 and 1 are the partner's number and name, so the caller's own columns start at index
  // 2. Table and column names are joined into the SQL and come from the kind and side
  // descriptions; only the document number is bound.
  return books::select(QStringLiteral("select a.") + k.partnerCol() + QStringLiteral(",b.") + dmCol(side.partnerName) +
                           QStringLiteral(",") + columns + QStringLiteral(" from ") + k.header() +
                           QStringLiteral(" a left join ") + dmCol(side.partnerTable) + QStringLiteral(" b on a.") +
                           k.partnerCol() + QStringLiteral("=b.") + dmCol(side.partnerSn) +
                           QStringLiteral(" left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=? order by a.") +
                           k.status() + QStringLiteral(" desc,a.id limit 1"),
                       {number});
}

QString documentGone(const QString& number) {
  return QStringLiteral("单据") + number + QStringLiteral("不存在！");
}

}  // namespace

const DocumentMoneySide* documentMoneySide(const QString& number) {
  const DocumentKind* k = kindOfNumber(number);
  if (k == nullptr) return nullptr;
  // The list is split so that a prefix must equal a whole entry; a plain substring search could
  // match part of one.
  for (const DocumentMoneySide& s : kDocumentMoneySides)
    if (QString::fromLatin1(s.againstKinds).split(QLatin1Char(' ')).contains(k->prefixText())) return &s;
  return nullptr;
}

DocumentMoneyProposal proposeDocumentMoney(const QString& number) {
  DocumentMoneyProposal p;
  p.number = number;
  const DocumentMoneySide* side = documentMoneySide(number);
  if (side == nullptr) return p;
  // A non-null side proves that kindOfNumber found a kind, so the dereference holds.
  const DocumentKind& k = *kindOfNumber(number);
  const HeaderColumns& h = k.head;
  const books::Rows r = documentMoneyHead(k, *side,
                                          QStringLiteral("c.u_name,a.") + dmCol(h.account) + QStringLiteral(",a.") +
                                              dmCol(h.payable) + QStringLiteral(",a.") + dmCol(h.paid) +
                                              QStringLiteral(",a.") + dmCol(h.paidLater),
                                          number);
  if (r.empty()) return p;
  p.found = true;
  p.partnerSn = r.str(0, 0);
  p.partnerName = r.str(0, 1);
  p.handlerName = r.str(0, 2);
  p.account = r.str(0, 3);
  p.due = r.num(0, 4);
  p.paidAtEntry = r.num(0, 5);
  p.paidLater = r.num(0, 6);
  // With 100 due, 30 paid at entry and 20 paid later, 50 is proposed. A settled document gives 0,
  // which documentMoneyRefusal turns down unless the operator changes it; an overpaid one gives a
  // negative amount.
  p.amount = round8(p.due - p.paidAtEntry - p.paidLater);
  p.partnerBalance = partnerLatestBalance(p.partnerSn, QString::fromLatin1(side->partnerKind)).toDouble();
  return p;
}

QString documentMoneyRefusal(const DocumentMoney& m) {
  const DocumentMoneySide* side = documentMoneySide(m.documentNumber);
  if (side == nullptr) return QStringLiteral("只能对销售单、采购单或其退货单进行收付款！");
  // Tested after the same rounding that saveDocumentMoney applies, so an amount that would be
  // stored as 0 is refused here.
  if (books::isZero(round8(m.amount))) return side->text(side->zeroAmount);
  // Stands after the kind and zero checks, which bind a clearing too, and before the handler and
  // account checks, which do not.
  if (m.clearOnly) return {};
  if (m.handlerSn.isEmpty()) return QStringLiteral("经办人不能为空！");
  if (m.account.trimmed().isEmpty()) return side->text(side->noAccount);
  return {};
}

QString paidDocumentNote(const QString& oldNote, const QString& moneyText, int limit) {
  // The money's text is cut to the limit first, and the old remark gets what is left. At limit
  // 200, a 60-character text leaves room for 140 characters of a 180-character remark; a text of
  // 200 or more drops the old remark entirely.
  const QString text = moneyText.left(limit);
  return oldNote.left(std::max(0, limit - int(text.size()))) + text;
}

bool moneyChecksOnSave() {
  const QString value = books::setting(QStringLiteral("cs_shdj"));
  return value != QLatin1String("0") && value != QLatin1String("False");
}

DocumentMoneySaved saveDocumentMoney(const DocumentMoney& m) {
  // Comes before the transaction opens, and also guarantees that the side and kind dereferenced
  // below exist.
  if (const QString refusal = documentMoneyRefusal(m); !refusal.isEmpty()) throw CoreError(refusal);
  const DocumentMoneySide& side = *documentMoneySide(m.documentNumber);
  const DocumentKind& k = *kindOfNumber(m.documentNumber);
  // Cut last, so the limit holds for the text as cleaned.
  const QString note = sanitizeInput(m.note.trimmed()).left(kMoneyNoteLength);
  const QString at = m.date.left(10) + QLatin1Char(' ') + platform::clock::now().toString(QStringLiteral("HH:mm"));
  const double amount = round8(m.amount);
  const QString account = m.account.trimmed();

  DocumentMoneySaved saved;
  books::StatementScope scope;
  Transaction tx(books::conn());
  if (!m.clearOnly) books::closing::refuseClosed(m.date, books::closing::Action::Save);
  // The document as it is now (other money may have changed its remark meanwhile).
  const books::Rows doc = documentMoneyHead(k, side, QStringLiteral("a.") + dmCol(k.head.note), m.documentNumber);
  if (doc.empty()) throw CoreError(documentGone(m.documentNumber));
  // Set before the branch, so a clearing returns the remark unchanged.
  saved.documentNote = doc.str(0, 2);
  if (!m.clearOnly) {
    // Checked again inside the transaction because the account may have been deleted since the
    // screen opened; upper and lower case count as equal.
    if (!books::exists(QStringLiteral("select yh_sn from jxc_yhzh where lower(yh_name)=lower(?)"), {account}))
      throw CoreError(side.text(side.goneAccount));
    const QString word = side.text(side.word);
    saved.number =
        nextDocNumberForDate(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), side.moneyPrefixText(), m.date);
    // Both sides put the amount in k_sfje, told apart by k_type and k_djlx. The row starts
    // unchecked, with k_check 0 and no checker.
    books::exec(
        QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_djlx,k_djtxt,k_rq,k_sfje,k_yfje,"
                       "k_yhje,k_qcje,k_ljje,k_mlje,k_fkfs,u_sn,a_name,k_note,k_flag,k_check,k_checker,k_chkrq) "
                       "values (?,?,?,?,?,?,?,?,0,0,0,0,0,?,?,?,?,-1,0,'','')"),
        {saved.number, m.documentNumber, doc.str(0, 0), QString::fromLatin1(side.partnerKind), side.moneyPrefixText(),
         side.text(side.docText), at, amount, account, m.handlerSn, books::operatorName(),
         QString(QStringLiteral("单据【") + m.documentNumber + QStringLiteral("】") + word + QLatin1Char(' ') + note)});
    writeLog(side.text(side.addLog) + doc.str(0, 1) + QStringLiteral("，金额：") + books::amountText(amount));
    if (moneyChecksOnSave()) {
      // Posting is handed only the number, so the money document must already be inserted.
      side.post(saved.number);
      saved.posted = true;
    }
    saved.documentNote = paidDocumentNote(
        saved.documentNote, QStringLiteral("  ") + word + QLatin1Char(':') + saved.number + QStringLiteral("金额:") +
                                books::amountText(amount) + QStringLiteral("，") + word + QStringLiteral("日期：") + at +
                                QLatin1Char(' ') + note);
    books::exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set ") + dmCol(k.head.note) +
                    QStringLiteral("=? where gl_djh=?"),
                {saved.documentNote, m.documentNumber});
  }
  // Runs for both paths; for a clearing it is the only change requested here.
  addPaidLater(m.documentNumber, amount);
  tx.commit();
  return saved;
}

}  // namespace docs
