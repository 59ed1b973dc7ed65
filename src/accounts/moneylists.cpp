/*
 * Builds the statements that list money documents from jxc_ysyfk_dj and reads single documents,
 * partner names and balances through them. The list and the single-row query share one select, and
 * each adds its own where clause. Table and column names come from the MoneySide and are joined
 * into the text, while the filter values are bound. Parameters are positional, so each one must be
 * appended in the order its "?" appears in the finished SQL.
 */
#include "accounts/moneylists.h"

#include "accounts/ledgerviews.h"
#include "core/balances.h"
#include "core/bookssql.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "platform/clock.h"

namespace accounts {

namespace {

QString listL1(const char* s) { return QString::fromLatin1(s); }

// The comma join with the partner has no condition here: each caller must start its where clause
// with a.k_ghskh=c.<partner code>, or every document is paired with every partner row.
// partnerSource receives params first, so whatever it binds stands before the callers' values.
QString selectMoneyDocuments(const MoneySide& side, QVariantList& params) {
  return QStringLiteral("select a.*,coalesce(b.u_name,'') as u_name,c.") + listL1(side.partnerName) +
         QStringLiteral(" from jxc_ysyfk_dj a left outer join jxc_user b on a.u_sn=b.u_sn,") +
         partnerSource(side.partnerTable, side.partnerForbid, QStringLiteral("c"), params);
}

}  // namespace

Statement moneyDocumentList(const MoneySide& side, const MoneyListFilter& f) {
  Statement st;
  st.sql = selectMoneyDocuments(side, st.params) + QStringLiteral(" where a.k_ghskh=c.") + listL1(side.partnerSn) +
           QStringLiteral(" and a.k_djlx=? and a.k_rq>=? and a.k_rq<=?");
  // The suffix keeps the last day whole: as text, "2024-03-31 10:15" sorts after a bare
  // "2024-03-31" and would be left out.
  st.params << side.prefixText() << f.start << QString(f.end + platform::kEndOfDaySuffix);
  // The flag decides, not the code: with partnerTyped set and an empty partner, the condition
  // compares with "" instead of falling away.
  if (f.partnerTyped) {
    st.sql += QStringLiteral(" and a.k_ghskh=?");
    st.params << f.partner;
  }
  // A key of blanks only adds no condition. Otherwise the same pattern is bound twice, once for
  // each "?".
  const QString key = sanitizeInput(f.key.trimmed());
  if (!key.isEmpty()) {
    st.sql += QStringLiteral(" and (a.gl_djh like ? escape '\\' or a.k_note like ? escape '\\')");
    st.params << likeContaining(key) << likeContaining(key);
  }
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement moneyDocumentRow(const MoneySide& side, const QString& number) {
  Statement st;
  st.sql = selectMoneyDocuments(side, st.params) + QStringLiteral(" where a.k_ghskh=c.") + listL1(side.partnerSn) +
           QStringLiteral(" and a.gl_djh=?");
  st.params << number;
  return st;
}

StoredMoney storedMoney(const MoneySide& side, const QString& number) {
  const Statement st = moneyDocumentRow(side, number);
  books::Rows r = books::select(st.sql, st.params);
  StoredMoney m;
  // An unknown number returns the defaults, so callers have to test found before using the entry.
  if (r.empty()) return m;
  m.found = true;
  m.checked = r.integer(0, QStringLiteral("k_check")) != 0;
  const bool money = side.money();
  // The amount column depends on the side: k_sfje when money() is true, k_yfje otherwise. Only a
  // money side carries an account, and the date is cut to its first ten characters.
  m.entry = MoneyEntry{.number = number,
                       .date = r.str(0, QStringLiteral("k_rq")).left(10),
                       .partner = r.str(0, QStringLiteral("k_ghskh")),
                       .handler = r.str(0, QStringLiteral("u_sn")),
                       .account = money ? r.str(0, QStringLiteral("k_fkfs")) : QString(),
                       .amount = r.num(0, money ? QStringLiteral("k_sfje") : QStringLiteral("k_yfje")),
                       .writeOff = r.num(0, QStringLiteral("k_mlje")),
                       .note = r.str(0, QStringLiteral("k_note"))};
  m.partnerName = r.str(0, listL1(side.partnerName));
  return m;
}

QString moneyPartnerName(const MoneySide& side, const QString& code) {
  return books::scalar(QStringLiteral("select ") + listL1(side.partnerName) + QStringLiteral(" from ") +
                           listL1(side.partnerTable) + QStringLiteral(" where ") + listL1(side.partnerSn) +
                           QStringLiteral("=?"),
                       {code});
}

Statement activeStaff() {
  return Statement{QStringLiteral("select u_name,u_sn from jxc_user where u_jy=0 order by id"), {}};
}

Statement cashAccounts() { return Statement{QStringLiteral("select yh_name,yh_sn from jxc_yhzh order by id"), {}}; }

QString previewBalance(const MoneySide& side, const QString& number) {
  books::Rows r =
      books::select(QStringLiteral("select k_ghskh,k_check,k_yfje from jxc_ysyfk_dj where gl_djh=?"), {number});
  if (r.empty()) return QStringLiteral("0");
  // Fields are read by position: 0 is k_ghskh, 1 k_check, 2 k_yfje. Changing the select order
  // changes the result.
  const QString latest = partnerLatestBalance(r.str(0, 0), side.partnerKindText());
  if (side.money() || r.integer(0, 1) != 0) return latest;
  // A latest balance of 120 and an unchecked k_yfje of 30 preview as 150; once checked, the latest
  // balance is returned without adding it again.
  return books::amountText(latest.toDouble() + r.num(0, 2));
}

}  // namespace accounts
