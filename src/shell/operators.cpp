/*
 * Lists, adds, modifies, deletes and copies the rows of jxc_admin and changes the signed-in
 * operator's password. Adding and modifying run the same entry tests, then the rules that reserve
 * the administrator role, and store inside a transaction; a refusal returned before commit leaves
 * the table as it was. The login state is shared: it decides who counts as administrator and which
 * row is the operator's own, and a rename of that row is written back to it.
 */
#include "shell/operators.h"

#include "core/corehelpers.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "shell/admindetail.h"
#include "shell/rightscatalogue.h"

namespace operators {
namespace {

using admin_detail::text;

// Sorting by a_jyt puts disabled operators last because modifyOperator writes it with the same 0
// or 1 as a_jy.
const QString kListSql = QStringLiteral(
    "select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.a_jyt,a.id");

// Reads by column name, so a query passed in must deliver the jxc_admin columns and r_name. The
// stored password is left out of the row; copyOperator fetches it separately.
OperatorRow readRow(const Query& q) {
  OperatorRow r;
  r.id = q.value(QStringLiteral("id")).toLongLong();
  r.sn = q.str(QStringLiteral("a_sn"));
  r.name = q.str(QStringLiteral("a_name"));
  r.roleSn = q.str(QStringLiteral("r_sn"));
  r.roleName = q.str(QStringLiteral("r_name"));
  r.zreoje = q.num(QStringLiteral("a_zreoje"));
  r.pos = q.integer(QStringLiteral("a_pos")) != 0;
  r.disabled = q.integer(QStringLiteral("a_jy")) != 0;
  return r;
}

bool signedInAsAdministrator() { return loginState().roleSn == kAdministratorRole; }

// Whether the row is the operator who is signed in.
bool isSignedIn(const OperatorRow& row) {
  // The operator code decides whenever the session holds one. The name, compared without regard to
  // case, serves only a session without a code, and a session with neither matches nobody.
  const LoginState& s = loginState();
  if (!s.operatorSn.isEmpty()) return row.sn == s.operatorSn;
  return !s.operatorName.isEmpty() && row.name.compare(s.operatorName, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString zreojeRefusal() { return QStringLiteral("抹零金额不能小于0！"); }

namespace {

QString grantRefusal() { return QStringLiteral("只有系统管理员才能授予系统管理员角色！"); }
QString vanishedText() { return QStringLiteral("该操作员已被其他用户删除，修改未能保存！"); }

// The longest operator name the column holds.
constexpr int kNameLength = 32;

QString nameRefusalOf(const QString& typed, const QString& storedName) {
  return nameRefusal(QStringLiteral("用户名称"), typed, storedName, kNameLength);
}

// The entry tests common to both dialogs, in the order the operator meets them.
QString validateEntry(const OperatorEntry& entry, const QString& storedName, qint64 ownId) {
  const QString refusal = nameRefusalOf(entry.name, storedName);
  if (!refusal.isEmpty()) return refusal;
  if (entry.password.trimmed() != entry.passwordAgain.trimmed()) return QStringLiteral("两次密码输入不一致！");
  if (entry.zreoje < 0) return zreojeRefusal();
  // An ownId of 0 stands for a new operator, tested against the whole table. Otherwise the own row
  // is left out, so that saving an unchanged name, or turning "anna" into "Anna", is not taken for
  // a duplicate.
  const QString taken =
      ownId == 0 ? dm().queryScalar(QStringLiteral("select a_name from jxc_admin where lower(a_name)=lower(?)"), {storedName})
                 : dm().queryScalar(QStringLiteral("select a_name from jxc_admin where lower(a_name)=lower(?) and id<>?"),
                                    {storedName, ownId});
  if (!taken.isEmpty()) return QStringLiteral("用户名称不能重复！");
  return {};
}

}  // namespace

// Trims before hashing, as changeOwnPassword trims the current password it verifies; the two must
// stay alike or an entry with outer blanks would no longer match.
QString storedPassword(const QString& entry) { return passwords::hashPassword(entry.trimmed()); }

QList<OperatorRow> listOperators() {
  QList<OperatorRow> out;
  Query q(&dm().ADOConn);
  q.setSql(kListSql);
  q.open();
  while (q.next()) out << readRow(q);
  return out;
}

std::optional<OperatorRow> operatorById(qint64 id) {
  Query q(&dm().ADOConn);
  // The left join still finds an operator whose role row is missing, with an empty role name, so
  // he can be modified although the list omits him.
  q.setSql(QStringLiteral("select a.*,b.r_name from jxc_admin a left join jxc_role b on a.r_sn=b.r_sn where a.id=?"), {id});
  q.open();
  if (!q.next()) return std::nullopt;
  return readRow(q);
}

bool matchesSearch(const OperatorRow& row, const QString& key) {
  const QString k = sanitizeInput(key.trimmed());
  // Tested after cleaning, so a key that sanitizeInput reduces to nothing also matches every row.
  if (k.isEmpty()) return true;
  return row.name.contains(k, Qt::CaseInsensitive) || row.sn.contains(k, Qt::CaseInsensitive);
}

QString addOperator(const OperatorEntry& entry) {
  const QString name = sanitizeName(entry.name.trimmed());
  // Hashing is slow on purpose: done before the transaction holds the database.
  const QString password = storedPassword(entry.password);

  // The duplicate test, the next code and the insert share one transaction, so the code is drawn
  // and used in the same step.
  Transaction tx(dm().ADOConn);
  QString refusal = validateEntry(entry, name, 0);
  if (!refusal.isEmpty()) return refusal;
  if (entry.roleSn == kAdministratorRole && !signedInAsAdministrator()) return grantRefusal();
  const QString sn = nextMasterCode(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
  // A new operator starts enabled whatever entry.disabled says. The amount is rounded to two
  // decimals, 1.239 to 1.24.
  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd,a_pos,a_jy,a_jyt) "
                              "values (?,?,?,?,?,?,0,0)"),
               {sn, name, text(entry.roleSn), roundTo(entry.zreoje, 2), text(password), entry.pos ? 1 : 0});
  tx.commit();
  return {};
}

QString modifyOperator(qint64 id, const OperatorEntry& entry) {
  const QString name = sanitizeName(entry.name.trimmed());
  // Blanks alone count as no new password, so this path cannot set an empty one.
  const bool newPassword = !entry.password.trimmed().isEmpty();
  const QString password = newPassword ? storedPassword(entry.password) : QString();

  Transaction tx(dm().ADOConn);
  // Read again inside the transaction, so the tests below compare the entry with what is stored
  // now and not with what the dialog once loaded.
  const std::optional<OperatorRow> row = operatorById(id);
  if (!row) return vanishedText();
  QString refusal = validateEntry(entry, name, id);
  if (!refusal.isEmpty()) return refusal;

  // For the built-in operator the entered role and disabled flag are dropped without a refusal;
  // his name, amount, password and a_pos still follow the entry.
  const bool builtIn = row->sn == kBuiltInOperator;
  const QString roleSn = builtIn ? row->roleSn : entry.roleSn;
  const bool disabled = builtIn ? false : entry.disabled;
  const bool wasAdministrator = row->roleSn == kAdministratorRole;
  // These tests look at changes, not at states: somebody else may still save an administrator's
  // new name or amount, as long as the role stays, the password entry is blank and the row is not
  // being disabled.
  if (!signedInAsAdministrator()) {
    if (roleSn == kAdministratorRole && !wasAdministrator) return grantRefusal();
    if (wasAdministrator && roleSn != kAdministratorRole)
      return QStringLiteral("只有系统管理员才能更改系统管理员的角色！");
    if (wasAdministrator && newPassword) return QStringLiteral("只有系统管理员才能修改系统管理员的密码！");
    if (wasAdministrator && disabled && !row->disabled) return QStringLiteral("只有系统管理员才能停用系统管理员！");
  }
  if (disabled && !row->disabled && isSignedIn(*row)) return QStringLiteral("不能停用当前登录的操作员！");

  Query update(&dm().ADOConn);
  // Two statements, because a_pwd must stay out of the update when no new password was entered.
  if (newPassword)
    update.setSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=?,a_pwd=?,a_pos=?,a_jy=?,a_jyt=? where id=?"),
                  {name, text(roleSn), roundTo(entry.zreoje, 2), password, entry.pos ? 1 : 0, disabled ? 1 : 0,
                   disabled ? 1 : 0, id});
  else
    update.setSql(QStringLiteral("update jxc_admin set a_name=?,r_sn=?,a_zreoje=?,a_pos=?,a_jy=?,a_jyt=? where id=?"),
                  {name, text(roleSn), roundTo(entry.zreoje, 2), entry.pos ? 1 : 0, disabled ? 1 : 0, disabled ? 1 : 0,
                   id});
  update.exec();
  if (update.rowsAffected() == 0) return vanishedText();  // rolled back: nothing was stored
  // The warehouse lists hold operators by name, so they are renamed before the commit, together
  // with the row.
  if (name != row->name)
    core_detail::renameListEntries(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_aname"), row->name, name);
  // The session name changes only after the commit, so a failed store leaves it matching the
  // table.
  tx.commit();

  // The session follows a renamed signed-in operator, so that what he writes from now on
  // carries his new name.
  if (isSignedIn(*row)) loginState().operatorName = name;
  return {};
}

QString deleteRefusal(const OperatorRow& row) {
  // Business is looked up by the operator's name, not his code; one hit in either table is enough.
  const QString used = dm().queryScalar(
      QStringLiteral("select a_name from jxc_jhd where a_name=? union select a_name from jxc_lsxsd where a_name=?"),
      {row.name, row.name});
  if (!used.isEmpty()) return QStringLiteral("该操作员已发生过业务，不能删除！");
  if (row.sn == kBuiltInOperator) return QStringLiteral("内置系统管理员不能删除！");
  if (isSignedIn(row)) return QStringLiteral("不能删除当前登录的操作员！");
  if (row.roleSn == kAdministratorRole && !signedInAsAdministrator())
    return QStringLiteral("只有系统管理员才能删除系统管理员！");
  return {};
}

void deleteOperator(const OperatorRow& row) {
  Transaction tx(dm().ADOConn);
  // Tested again inside the transaction, since the state may have changed after the caller asked.
  // A refusal ends here without a message, so callers get the text from deleteRefusal.
  if (!deleteRefusal(row).isEmpty()) return;
  dm().execSql(QStringLiteral("delete from jxc_admin where a_sn=?"), {row.sn});
  tx.commit();
}

CopyBuffer copyOperator(const OperatorRow& row) {
  CopyBuffer b;
  b.set = true;
  b.name = QStringLiteral("复制 ") + row.name;
  b.roleSn = row.roleSn;
  // The stored form is carried over as it is and not hashed again, so the copy has the same
  // password as the copied operator.
  b.password = dm().queryScalar(QStringLiteral("select a_pwd from jxc_admin where id=?"), {row.id});
  b.zreoje = row.zreoje;
  return b;
}

QString pasteOperator(const CopyBuffer& buffer, QString* newCode) {
  // An unset buffer also returns "", but leaves newCode untouched and stores nothing.
  if (!buffer.set) return {};
  if (buffer.roleSn == kAdministratorRole && !signedInAsAdministrator()) return grantRefusal();
  Transaction tx(dm().ADOConn);
  // Drawn before the name test because the code is part of the name. With a six-digit code, a
  // copied name of up to 23 characters fits: 3 for the prefix, 6 for the code, 32 in all.
  const QString sn = nextMasterCode(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
  // The copy's name grows by the code: it must still fit the column.
  const QString refusal = nameRefusalOf(buffer.name + sn, buffer.name + sn);
  if (!refusal.isEmpty()) return refusal;
  // The copy starts enabled and with a_pos 0, whatever the copied operator had.
  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_zreoje,a_pos,a_jy,a_jyt) "
                              "values (?,?,?,?,?,0,0,0)"),
               {sn, QString(buffer.name + sn), text(buffer.roleSn), text(buffer.password), buffer.zreoje});
  tx.commit();
  if (newCode) *newCode = sn;
  return {};
}

QString renameInOperatorList(const QString& list, const QString& oldName, const QString& newName) {
  return core_detail::renameListEntry(list, oldName, newName);
}

bool changeOwnPassword(const QString& current, const QString& newPassword, const QString& newPasswordAgain,
                       QString* message) {
  auto say = [&](const QString& m) {
    if (message) *message = m;
  };
  if (newPassword.trimmed() != newPasswordAgain.trimmed()) {
    say(QStringLiteral("两次密码输入不一致，不能修改密码！"));
    return false;
  }
  // The row is found by the session's name, which is why modifyOperator must keep that name in
  // step with a rename.
  const QString name = loginState().operatorName;
  const QString typed = current.trimmed();
  bool matches = false;
  {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name});
    q.open();
    while (q.next())
      if (passwords::verifyPassword(typed, q.str(QStringLiteral("a_pwd")))) matches = true;
  }
  // A name without a row ends here too and is reported as a wrong password.
  if (!matches) {
    say(QStringLiteral("当前密码错误，不能修改密码！"));
    return false;
  }
  dm().execSql(QStringLiteral("update jxc_admin set a_pwd=? where a_name=?"), {text(storedPassword(newPassword)), name});
  say(QStringLiteral("密码修改成功！"));
  return true;
}

}  // namespace operators
