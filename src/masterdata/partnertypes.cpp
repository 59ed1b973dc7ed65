/*
 * Keeps two small name lists through one set of SQL builders, steered by a description of each
 * list's table and columns; customer levels have only a listing and a rename. Add and modify both
 * end in save, which checks the name, clears the default flag where asked, writes the row and
 * renews its short code in one transaction. Partners hold the name as text, so the delete check
 * looks for the row's name, not its code. The rename of a level also writes the copies held by
 * customers.
 */
#include "masterdata/partnertypes.h"

#include "core/numbering.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "db/pycomm.h"

namespace masterdata::partnertypes {
namespace {

// The table and column names here are joined into SQL text as they stand, so they must stay fixed
// identifiers; values typed by the operator go through ? marks instead.
struct ListInfo {
  QString table, sn, name, isDefault, shortCode;  // shortCode "" when the list has none
  QString caption;
  int maxLength;
  QString inUse, question;
  QStringList users;  // partner tables whose rows carry the name in `name`
  // One column name serves every table in `users`, so a table that keeps the name under another
  // column can't simply be added there.
  QString userColumn;
};

// Both descriptions are built once and live until the program ends, so the returned reference may
// be kept. Any value other than SupplierTypes yields the areas; a further list needs its own
// branch here.
const ListInfo& info(SmallList list) {
  static const ListInfo types{QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), QStringLiteral("gt_name"),
                              QStringLiteral("gt_default"), {}, QStringLiteral("供货商类型名称"), 32,
                              QStringLiteral("该类型供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前类型吗！"),
                              {QStringLiteral("jxc_ghsxx")}, QStringLiteral("gt_name")};
  static const ListInfo areas{QStringLiteral("jxc_zone"), QStringLiteral("z_sn"), QStringLiteral("z_name"),
                              QStringLiteral("z_default"), QStringLiteral("z_jm"), QStringLiteral("地区名称"), 16,
                              QStringLiteral("该地区供货商在使用，不能删除！"), QStringLiteral("您确定要删除当前地区吗！"),
                              {QStringLiteral("jxc_ghsxx"), QStringLiteral("jxc_khxx")}, QStringLiteral("z_name")};
  return list == SmallList::SupplierTypes ? types : areas;
}

// An empty `sn` means a new row, anything else the row to rewrite. The name is checked before the
// first write, so a refusal leaves the list and its default flag as they were.
SaveResult save(SmallList list, const QString& sn, const QString& typed, bool isDefault) {
  const ListInfo& l = info(list);
  const QString name = sanitizeName(typed.trimmed());
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const QString refusal = nameRefusal(l.caption, typed, name, l.maxLength);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    // Has to run before the row is written: clearing afterwards would also wipe the flag just
    // given to this row. Without `isDefault` the other rows keep theirs.
    if (isDefault) dm().execSql(QStringLiteral("update ") + l.table + QStringLiteral(" set ") + l.isDefault + QStringLiteral("=0"));
    QString code = sn;
    if (code.isEmpty()) {
      code = nextMasterCode(l.table, l.sn);
      dm().execSql(QStringLiteral("insert into ") + l.table + QStringLiteral(" (") + l.sn + QLatin1Char(',') + l.name +
                       QLatin1Char(',') + l.isDefault + QStringLiteral(") values (?,?,?)"),
                   {code, name, isDefault ? 1 : 0});
    } else {
      dm().execSql(QStringLiteral("update ") + l.table + QStringLiteral(" set ") + l.name + QStringLiteral("=?,") +
                       l.isDefault + QStringLiteral("=? where ") + l.sn + QStringLiteral("=?"),
                   {name, isDefault ? 1 : 0, code});
    }
    // Runs after both branches, so a renamed area gets initials matching its new name. Supplier
    // types have no such column and skip it.
    if (!l.shortCode.isEmpty())
      dm().execSql(QStringLiteral("update ") + l.table + QStringLiteral(" set ") + l.shortCode + QStringLiteral("=? where ") +
                       l.sn + QStringLiteral("=?"),
                   {getPyInitialsAnsi(name), code});
    tx.commit();
    return {{}, code};
  });
}

}  // namespace

QString listSql(SmallList list) { return QStringLiteral("select * from ") + info(list).table + QStringLiteral(" order by id"); }

QString levelListSql() { return QStringLiteral("select * from jxc_khtype order by id"); }

SaveResult addItem(SmallList list, const QString& name, bool isDefault) { return save(list, {}, name, isDefault); }

// `sn` must not be empty, since save would then add a row instead of changing one.
SaveResult modifyItem(SmallList list, const QString& sn, const QString& name, bool isDefault) {
  return save(list, sn, name, isDefault);
}

QString deleteRefusal(SmallList list, const QString& sn) {
  const ListInfo& l = info(list);
  const QString name =
      dm().queryScalar(QStringLiteral("select ") + l.name + QStringLiteral(" from ") + l.table + QStringLiteral(" where ") +
                           l.sn + QStringLiteral("=?"),
                       {sn});
  // An unknown code or a blank name leaves nothing to search for in the partner tables, so it
  // counts as not in use.
  if (name.isEmpty()) return {};
  // Stops at the first table with a match: an area named by a supplier is refused without looking
  // at the customers.
  for (const QString& table : l.users)
    if (!dm().queryScalar(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + l.userColumn +
                              QStringLiteral("=? limit 1"),
                          {name})
             .isEmpty())
      return l.inUse;
  return {};
}

QString deleteQuestion(SmallList list) { return info(list).question; }

QString deleteItem(SmallList list, const QString& sn) {
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    // The use check runs in the same transaction as the delete, so the screen may ask
    // deleteRefusal beforehand without that answer being relied on here.
    const QString refusal = deleteRefusal(list, sn);
    if (!refusal.isEmpty()) return refusal;
    dm().execSql(QStringLiteral("delete from ") + info(list).table + QStringLiteral(" where ") + info(list).sn +
                     QStringLiteral("=?"),
                 {sn});
    tx.commit();
    return {};
  });
}

QString renameLevel(const QString& levelSn, const QString& typed) {
  // Levels are cleaned with sanitizeInput, the two lists above with sanitizeName, so the same
  // typed text need not be stored alike.
  const QString name = sanitizeInput(typed.trimmed());
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    const QString refusal = nameRefusal(QStringLiteral("级别名称"), typed, name, 16);
    if (!refusal.isEmpty()) return refusal;
    dm().execSql(QStringLiteral("update jxc_khtype set kt_name=? where kt_sn=?"), {name, levelSn});
    // The customers' copies follow the key: a copy that drifted from its level is mended too.
    dm().execSql(QStringLiteral("update jxc_khxx set kt_name=? where kt_sn=?"), {name, levelSn});
    tx.commit();
    return {};
  });
}

}  // namespace masterdata::partnertypes
