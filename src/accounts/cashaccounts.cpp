#include "accounts/cashaccounts.h"

#include <QSet>
#include <functional>

#include "accounts/cashjournal.h"
#include "accounts/moneydocs.h"
#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentkinds.h"
#include "core/errors.h"
#include "core/lastledger.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "platform/clock.h"

using namespace books;

namespace accounts {

namespace {

QString yhU8(const char* s) { return QString::fromUtf8(s); }

constexpr int kYhTypeLength = 32;
constexpr int kYhNameLength = 16;
constexpr int kYhNoteLength = 64;

struct YhzhRow {
  bool found = false;
  QString name;
  QString note;
  double amount = 0;
};

YhzhRow readYhzh(qlonglong id) {
  const Rows r = select(QStringLiteral("select yh_name,yh_note,yh_zje from jxc_yhzh where id=?"), {id});
  if (r.empty()) return {};
  return {true, r.str(0, 0), r.str(0, 1), r.num(0, 2)};
}

QString yhEntryRefusal(const CashAccountEntry& e) {
  const QString name = e.name.trimmed(), type = e.type.trimmed();
  QString refusal = nameRefusal(QStringLiteral("账户名称"), name, sanitizeName(name), kYhNameLength);
  if (refusal.isEmpty()) refusal = nameRefusal(QStringLiteral("账户类型"), type, sanitizeName(type), kYhTypeLength);
  if (refusal.isEmpty() && hasControlCharacters(e.note)) refusal = QStringLiteral("备注不能包含控制字符或无效字符！");
  if (refusal.isEmpty() && sanitizeName(e.note.trimmed()).size() > kYhNoteLength)
    refusal = QStringLiteral("备注不能超过") + QString::number(kYhNoteLength) + QStringLiteral("个字符！");
  return refusal;
}

void insertOpeningRow(const QString& name, const QString& date, double amount, const QString& note) {
  exec(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,xj_note,"
                      "a_name,ghs_sn,ghs_name,ck_name) values ('',?,'1',?,'',?,?,?,?,?,'','','')"),
       {date.left(10), yhU8(kCashOpeningKind), round8(amount), round8(amount), name, note, operatorName()});
}

// The opening row's id and date; made as the add dialog makes it when it is missing.
std::pair<qlonglong, QString> openingRow(const QString& name, const QString& note, double amount) {
  const Rows r = select(QStringLiteral("select id,xj_rq from jxc_xjyh where xj_kmmc=? and xj_dlx=? order by id"),
                        {name, yhU8(kCashOpeningKind)});
  if (!r.empty()) return {r.integer(0, 0), r.str(0, 1)};
  const QString date = cashOpeningDateFor(name);
  insertOpeningRow(name, date, amount, note);
  const Rows made = select(QStringLiteral("select id,xj_rq from jxc_xjyh where xj_kmmc=? and xj_dlx=? order by id"),
                           {name, yhU8(kCashOpeningKind)});
  return {made.integer(0, 0), made.str(0, 1)};
}

// A settlement carried the account: a row of it is dated on or before the closing date.  Its
// opening then lies in the closed period, folded into the carried balance with everything
// else up to that date, so no opening row is made or changed any more.
bool openingCarried(const QString& name) {
  const QString closed = books::closing::closingDate();
  return !closed.isEmpty() &&
         exists(QStringLiteral("select id from jxc_xjyh where xj_kmmc=? and xj_rq<=?"), {name, books::endOfDay(closed)});
}

// Another account holds the name or the type: compared without case, as the journal's
// account names are ("Bank" and "bank" are one account).
bool yhDuplicate(const QString& name, const QString& type, qlonglong exceptId) {
  return exists(QStringLiteral("select yh_name from jxc_yhzh where (lower(yh_name)=lower(?) or lower(yh_type)=lower(?)) "
                               "and id<>?"),
                {name, type, exceptId});
}

QString yhInOneTransaction(const std::function<void()>& body) {
  return savedInOneTransaction([&] {
           body();
           return QString();
         })
      .refusal;
}

}  // namespace

Statement cashAccountList() { return Statement{QStringLiteral("select * from jxc_yhzh order by id"), {}}; }

StoredCashAccount storedCashAccount(qlonglong id) {
  const Rows r = select(QStringLiteral("select yh_type,yh_name,yh_note,yh_zje from jxc_yhzh where id=?"), {id});
  if (r.empty()) return {};
  return {.found = true,
          .type = r.str(0, 0),
          .name = r.str(0, 1),
          .note = r.str(0, 2),
          .amount = r.num(0, 3),
          .business = cashAccountHasBusiness(r.str(0, 1))};
}

bool cashAccountHasBusiness(const QString& name) {
  return exists(QStringLiteral("select id from jxc_xjyh where xj_kmmc=? and xj_dlx<>?"),
                {name, yhU8(kCashOpeningKind)});
}

bool cashAccountExists(const QString& name) {
  return !name.trimmed().isEmpty() &&
         exists(QStringLiteral("select yh_sn from jxc_yhzh where lower(yh_name)=lower(?)"), {name});
}

namespace {

// The header tables of every document kind whose header names the account it pays
// through, with that column, once each.
std::vector<std::pair<QString, QString>> documentAccountColumns() {
  std::vector<std::pair<QString, QString>> out;
  QSet<QString> done;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    if (!*k.head.account) continue;
    const QString table = k.header(), column = QString::fromLatin1(k.head.account);
    if (done.contains(table + QLatin1Char('.') + column)) continue;
    done.insert(table + QLatin1Char('.') + column);
    out.emplace_back(table, column);
  }
  return out;
}

// Every document of every kind, in any state, follows a rename: an unchecked one is checked
// into the account named there, and a checked one whose check is cancelled and checked again
// posts into it once more.
void renameInDocuments(const QString& newName, const QString& oldName) {
  for (const auto& [table, column] : documentAccountColumns())
    exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral("=? where ") + column +
             QStringLiteral("=?"),
         {newName, oldName});
}

// A document of any kind and state, an expense or income row, a receipt or payment names the
// account: a check (or a cancel and check again) would post money into it.
bool cashAccountNamedByDocuments(const QString& name) {
  if (exists(QStringLiteral("select id from jxc_yyfy where fy_kmmc=?"), {name}) ||
      exists(QStringLiteral("select id from jxc_ysyfk_dj where k_fkfs=? and k_djlx in ('SK','FK')"), {name}))
    return true;
  for (const auto& [table, column] : documentAccountColumns())
    if (exists(QStringLiteral("select gl_djh from ") + table + QStringLiteral(" where ") + column + QStringLiteral("=?"),
               {name}))
      return true;
  return false;
}

}  // namespace

QString cashOpeningDateFor(const QString& name) {
  const QString first = scalar(QStringLiteral("select min(xj_rq) from jxc_xjyh where xj_kmmc=?"), {name});
  return first.isEmpty() ? platform::clock::nowText().left(10) : first.left(10);
}

QString addCashAccount(const CashAccountEntry& e) {
  QString refusal = yhEntryRefusal(e);
  if (refusal.isEmpty()) refusal = books::closing::closedRefusal(e.date, books::closing::Action::Save);
  if (!refusal.isEmpty()) return refusal;
  const QString name = e.name.trimmed(), type = e.type.trimmed();
  return yhInOneTransaction([&] {
    if (yhDuplicate(name, type, 0))
      throw CoreError(QStringLiteral("账户名称或账户类型不能重复！"));
    const QString storedName = sanitizeName(name), note = sanitizeName(e.note.trimmed());
    exec(QStringLiteral("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values (?,?,?,?,?)"),
         {nextMasterCode(QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn")), sanitizeName(type), storedName,
          round8(e.amount), note});
    insertOpeningRow(storedName, e.date, e.amount, note);
  });
}

QString cashAccountModifyRefusal(const QString& name) {
  return name == yhU8(kCashAccountBuiltIn) ? QStringLiteral("“现金”不能修改！") : QString();
}

QString modifyCashAccount(qlonglong id, const CashAccountEntry& e) {
  const QString refusal = yhEntryRefusal(e);
  if (!refusal.isEmpty()) return refusal;
  const QString name = e.name.trimmed(), type = e.type.trimmed();
  return yhInOneTransaction([&] {
    const YhzhRow old = readYhzh(id);
    if (!old.found) throw CoreError(QStringLiteral("该银行账户已不存在！"));
    const QString builtIn = cashAccountModifyRefusal(old.name);
    if (!builtIn.isEmpty()) throw CoreError(builtIn);
    if (yhDuplicate(name, type, id))
      throw CoreError(QStringLiteral("账户名称或账户类型不能重复！"));
    // A carried account keeps its journal as the settlement left it: the edit moves no figure.
    const bool carried = openingCarried(old.name);
    const bool withAmount = !carried && !cashAccountHasBusiness(old.name);
    const QString newName = sanitizeName(name), note = sanitizeName(e.note.trimmed());
    exec(QStringLiteral("update jxc_yhzh set yh_type=?,yh_name=?,yh_note=?") +
             (withAmount ? QStringLiteral(",yh_zje=?") : QString()) + QStringLiteral(" where id=?"),
         withAmount ? QVariantList{sanitizeName(type), newName, note, round8(e.amount), id}
                    : QVariantList{sanitizeName(type), newName, note, id});
    QString date;
    if (!carried) {
      const auto [rowId, openingDate] = openingRow(old.name, old.note, withAmount ? e.amount : old.amount);
      exec(QStringLiteral("update jxc_xjyh set xj_note=?,a_name=?") +
               (withAmount ? QStringLiteral(",xj_je=?") : QString()) + QStringLiteral(" where id=?"),
           withAmount ? QVariantList{note, operatorName(), round8(e.amount), rowId}
                      : QVariantList{note, operatorName(), rowId});
      date = openingDate;
    }
    if (newName != old.name) {
      // Every row that names the account follows it, in this one transaction: the journal,
      // expense and income rows, the receipts and payments and the partner ledger rows that
      // paid through it, and the documents of every kind and state.
      exec(QStringLiteral("update jxc_xjyh set xj_kmmc=? where xj_kmmc=?"), {newName, old.name});
      exec(QStringLiteral("update jxc_yyfy set fy_kmmc=? where fy_kmmc=?"), {newName, old.name});
      exec(QStringLiteral("update jxc_ysyfk_dj set k_fkfs=? where k_fkfs=?"), {newName, old.name});
      exec(QStringLiteral("update jxc_ysyfk set k_fkfs=? where k_fkfs=?"), {newName, old.name});
      renameInDocuments(newName, old.name);
    }
    if (!date.isEmpty()) recalcAccountBalance(newName, date);
  });
}

QString cashAccountDeleteRefusal(const QString& name) {
  if (name == yhU8(kCashAccountBuiltIn)) return QStringLiteral("“现金”不能删除！");
  if (cashAccountHasBusiness(name) || cashAccountNamedByDocuments(name))
    return QStringLiteral("该账户已发生过业务，不能删除！");
  return {};
}

QString deleteCashAccount(qlonglong id) {
  return yhInOneTransaction([&] {
    const YhzhRow a = readYhzh(id);
    if (!a.found) return;
    const QString refusal = cashAccountDeleteRefusal(a.name);
    if (!refusal.isEmpty()) throw CoreError(refusal);
    exec(QStringLiteral("delete from jxc_xjyh where xj_kmmc=?"), {a.name});
    exec(QStringLiteral("delete from jxc_yhzh where id=?"), {id});
  });
}

QString cashOpeningRefusal(const QString& name) {
  if (!openingCarried(name)) return {};
  return books::closing::closedRefusal(books::closing::closingDate(), books::closing::Action::Save);
}

QString setCashOpeningAmount(qlonglong id, double amount) {
  return yhInOneTransaction([&] {
    const YhzhRow a = readYhzh(id);
    if (!a.found) throw CoreError(QStringLiteral("该银行账户已不存在！"));
    if (const QString closed = cashOpeningRefusal(a.name); !closed.isEmpty()) throw CoreError(closed);
    exec(QStringLiteral("update jxc_yhzh set yh_zje=? where id=?"), {round8(amount), id});
    const auto [rowId, date] = openingRow(a.name, a.note, amount);
    exec(QStringLiteral("update jxc_xjyh set xj_je=? where id=?"), {round8(amount), rowId});
    if (!date.isEmpty()) recalcAccountBalance(a.name, date);
  });
}

}  // namespace accounts
