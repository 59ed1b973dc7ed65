#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Roles: named sets of rights that operators are given (table jxc_role).
namespace roles {

struct RoleRow {
  qint64 id = 0;
  QString sn;    // r_sn, "100001" is the system administrator
  QString name;  // r_name
  QHash<QString, QString> rights;  // rights text per rights column (all nine)
};

// Every role in id order.
QList<RoleRow> listRoles();
std::optional<RoleRow> roleById(qint64 id);

// The refusal of opening a role for modifying ("" when it may be modified).
QString modifyRefusal(const RoleRow& role);

// Saves a role.  `groupRights` holds the rights text of each of the seven group columns
// (missing columns are stored as strings of "0").  Adding takes the next role code;
// modifying keeps r_sn and scjh.  Either way rcgl is stored empty.  Returns the refusal
// shown to the operator, or "" when the role was stored.
QString saveRole(bool adding, qint64 id, const QString& nameEntry, const QHash<QString, QString>& groupRights);

// The refusal of deleting a role, tested in order: in use by an operator, the
// administrator role.  "" when it may be deleted.
QString deleteRefusal(const RoleRow& role);
void deleteRole(qint64 id);

}  // namespace roles
