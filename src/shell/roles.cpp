/*
 * Reads and writes the jxc_role table. Reading goes through select and readRow, which turn whole
 * rows into RoleRow; saving and deleting run their database checks and their write inside one
 * Transaction on the shared connection, and a refusal returns before the commit. A refusal is a
 * text for the operator, and an empty string means there is none. Rights texts pass through
 * normalised before a write, so a stored group text has exactly its group's length.
 */
#include "shell/roles.h"

#include "core/numbering.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "shell/rightscatalogue.h"

namespace roles {
namespace {

// The longest role name the column holds.
constexpr int kNameLength = 32;

// Needs a query over whole rows, since it looks up the nine rights columns by name along with id,
// r_sn and r_name.
RoleRow readRow(const Query& q) {
  RoleRow r;
  r.id = q.value(QStringLiteral("id")).toLongLong();
  r.sn = q.str(QStringLiteral("r_sn"));
  r.name = q.str(QStringLiteral("r_name"));
  for (const QString& column : rights::rightsColumns()) r.rights.insert(column, q.str(column));
  return r;
}

QList<RoleRow> select(const QString& sql, const QVariantList& params) {
  QList<RoleRow> out;
  Query q(&dm().ADOConn);
  q.setSql(sql, params);
  q.open();
  while (q.next()) out << readRow(q);
  return out;
}

// The group texts of a save: every group column at its full length.
QHash<QString, QString> normalised(const QHash<QString, QString>& groupRights) {
  QHash<QString, QString> out;
  for (const rights::RightsGroup& g : rights::groups()) {
    const QString given = groupRights.value(g.column);
    std::vector<bool> checked;
    // A character other than "1", or one missing at the end, becomes "0", and characters past the
    // group's length are dropped. For tjgl with its 8 items, "11" becomes "11000000".
    for (int i = 1; i <= g.size(); ++i) checked.push_back(rights::holds(given, i));
    out.insert(g.column, rights::rightsText(g.column, checked));
  }
  return out;
}

}  // namespace

QList<RoleRow> listRoles() { return select(QStringLiteral("select * from jxc_role order by id"), {}); }

std::optional<RoleRow> roleById(qint64 id) {
  const QList<RoleRow> rows = select(QStringLiteral("select * from jxc_role where id=?"), {id});
  if (rows.isEmpty()) return std::nullopt;
  return rows.first();
}

QString modifyRefusal(const RoleRow& role) {
  if (role.sn == kAdministratorRole) return QStringLiteral("系统管理员不能修改！");
  return {};
}

QString saveRole(bool adding, qint64 id, const QString& nameEntry, const QHash<QString, QString>& groupRights) {
  const QString name = sanitizeName(nameEntry.trimmed());
  const QString refusal = nameRefusal(QStringLiteral("角色名称"), nameEntry, name, kNameLength);
  if (!refusal.isEmpty()) return refusal;
  const QHash<QString, QString> texts = normalised(groupRights);

  Transaction tx(dm().ADOConn);
  if (adding) {
    if (!dm().queryScalar(QStringLiteral("select r_name from jxc_role where lower(r_name)=lower(?)"), {name}).isEmpty())
      return QStringLiteral("角色名称已经存在，请重新输入！");
    // Taken after the name check, so a refused name does not ask for a code, and inside the same
    // transaction as the insert that uses it.
    const QString sn = nextMasterCode(QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
    // scjh is not in the column list, so a new role gets the table's own default there.
    dm().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,scjg,kcgl,wlzk,tjgl,rcgl,qtcz) "
                                "values (?,?,?,?,?,?,?,?,?,?)"),
                 {sn, name, texts.value(QStringLiteral("cggl")), texts.value(QStringLiteral("xsgl")),
                  texts.value(QStringLiteral("scjg")), texts.value(QStringLiteral("kcgl")),
                  texts.value(QStringLiteral("wlzk")), texts.value(QStringLiteral("tjgl")), QStringLiteral(""),
                  texts.value(QStringLiteral("qtcz"))});
  } else {
    const std::optional<RoleRow> row = roleById(id);
    if (!row) return {};
    // The administrator role keeps every right; it is never rewritten here.
    const QString refusal = modifyRefusal(*row);
    if (!refusal.isEmpty()) return refusal;
    // id<>? leaves the role itself out of the search; otherwise saving it under its own name, or
    // with a change of letter case alone, would be refused as a duplicate.
    if (!dm().queryScalar(QStringLiteral("select r_name from jxc_role where lower(r_name)=lower(?) and id<>?"), {name, id})
             .isEmpty())
      return QStringLiteral("角色名称已经存在，请重新输入！");
    dm().execSql(QStringLiteral("update jxc_role set r_name=?,cggl=?,xsgl=?,scjg=?,kcgl=?,wlzk=?,tjgl=?,rcgl=?,qtcz=? "
                                "where id=?"),
                 {name, texts.value(QStringLiteral("cggl")), texts.value(QStringLiteral("xsgl")),
                  texts.value(QStringLiteral("scjg")), texts.value(QStringLiteral("kcgl")),
                  texts.value(QStringLiteral("wlzk")), texts.value(QStringLiteral("tjgl")), QStringLiteral(""),
                  texts.value(QStringLiteral("qtcz")), id});
  }
  tx.commit();
  return {};
}

// The use test comes first, so for an administrator role that an operator holds, the in-use text
// is the one returned.
QString deleteRefusal(const RoleRow& role) {
  if (!dm().queryScalar(QStringLiteral("select r_sn from jxc_admin where r_sn=?"), {role.sn}).isEmpty())
    return QStringLiteral("该角色已在使用，不能删除！");
  if (role.sn == kAdministratorRole) return QStringLiteral("系统管理员不能删除！");
  return {};
}

void deleteRole(qint64 id) {
  Transaction tx(dm().ADOConn);
  // Checked again inside the transaction: an operator may have been given the role since.
  const std::optional<RoleRow> row = roleById(id);
  if (!row || !deleteRefusal(*row).isEmpty()) return;
  dm().execSql(QStringLiteral("delete from jxc_role where id=?"), {id});
  tx.commit();
}

}  // namespace roles
