/*
 * Keeps the remark phrases in jxc_djbz and reads recent notes from purchase receipts. Adding and
 * modifying both clean the text first and then, inside one transaction, pass it through validate
 * before writing. The tag test at the end is independent of the database.
 */
#include "masterdata/remarks.h"

#include "core/numbering.h"
#include "core/oplog.h"
#include "db/datamodule.h"

namespace masterdata::remarks {
namespace {

constexpr int kPhraseLength = 64;

// Length and content are judged first, so the duplicate query runs only for text that could be
// stored. `stored` must be the cleaned form, as that is what dj_name holds.
QString validate(const QString& typed, const QString& stored, const QString& ownSn) {
  QString refusal = nameRefusal(QStringLiteral("备注信息"), typed, stored, kPhraseLength);
  if (!refusal.isEmpty()) return refusal;
  // The row's own code is left out of the search, so saving a phrase unchanged is no duplicate of
  // itself; a new phrase passes an empty code.
  if (!dm().queryScalar(QStringLiteral("select dj_sn from jxc_djbz where dj_name=? and dj_sn<>?"), {stored, ownSn})
           .isEmpty())
    return QStringLiteral("备注信息不能重复！");
  return {};
}

}  // namespace

QList<Phrase> phrases() {
  QList<Phrase> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select dj_sn,dj_name from jxc_djbz order by id"));
  q.open();
  while (q.next()) out << Phrase{q.str(0), q.str(1)};
  return out;
}

std::optional<Phrase> phraseBySn(const QString& sn) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select dj_sn,dj_name from jxc_djbz where dj_sn=?"), {sn});
  q.open();
  // An unknown code gives nullopt, which callers must tell apart from a phrase with empty text.
  if (!q.next()) return std::nullopt;
  return Phrase{q.str(0), q.str(1)};
}

QStringList recentNotes() {
  QStringList out;
  Query q(&dm().ADOConn);
  // A NULL note is dropped along with the empty ones, since comparing NULL with <> is never true.
  // Equal notes on several receipts are listed each time and count towards the ten.
  q.setSql(QStringLiteral("select j_note from jxc_jhd where j_note<>'' order by id desc limit 10"));
  q.open();
  while (q.next()) out << q.str(0);
  return out;
}

SaveResult addPhrase(const QString& text) {
  const QString stored = sanitizeInput(text.trimmed());
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // An empty code, never NULL: "dj_sn<>NULL" would hide every twin.
    const QString refusal = validate(text, stored, QStringLiteral(""));
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    // Taken only after the checks pass and in the transaction of the insert that uses it.
    const QString sn = nextMasterCode(QStringLiteral("jxc_djbz"), QStringLiteral("dj_sn"));
    dm().execSql(QStringLiteral("insert into jxc_djbz (dj_sn,dj_name,dj_pl) values (?,?,0)"), {sn, stored});
    tx.commit();
    return {{}, sn};
  });
}

SaveResult modifyPhrase(const QString& sn, const QString& text) {
  const QString stored = sanitizeInput(text.trimmed());
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const QString refusal = validate(text, stored, sn);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    dm().execSql(QStringLiteral("update jxc_djbz set dj_name=? where dj_sn=?"), {stored, sn});
    tx.commit();
    return {{}, sn};
  });
}

void deletePhrase(const QString& sn) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from jxc_djbz where dj_sn=?"), {sn});
  tx.commit();
}

// The comparison is exact, letter case included; any other tag gives false.
bool tagTakesRemark(const QString& callerTag) {
  return callerTag == QStringLiteral("jh") || callerTag == QStringLiteral("th") || callerTag == QStringLiteral("xs");
}

}  // namespace masterdata::remarks
