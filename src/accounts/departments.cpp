/*
 * Adds, renames, deletes and looks up the departments of jxc_dept. Other tables refer to a
 * department by its code, which stays fixed once assigned; a rename changes the name and its
 * copies in the goods ledger. Saving and deleting each run in one transaction, where a refusal is
 * thrown as CoreError so that nothing is kept.
 */
#include "accounts/departments.h"

#include "core/bookssql.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "db/database.h"

using namespace books;

namespace accounts {

namespace {

constexpr int kDeptNameLength = 32;

// Every table whose rows name a department by code.
const char* const kDeptUsers[] = {"jxc_yyfy", "jxc_bmlyd",  "jxc_scrkd", "jxc_scrkdwsh", "jxc_scjgd",
                                  "jxc_scjgdwsh", "jxc_jgrkd", "jxc_plan", "jxc_wfjgd"};

}  // namespace

Statement departmentChoices() { return Statement{QStringLiteral("select de_name,de_sn from jxc_dept order by id"), {}}; }

QString departmentName(const QString& code) {
  return scalar(QStringLiteral("select de_name from jxc_dept where de_sn=?"), {code});
}

MoneySaveResult saveDepartment(const QString& code, const QString& name) {
  const QString cleaned = sanitizeName(name.trimmed());
  const QString refusal = nameRefusal(QStringLiteral("部门名称"), name, cleaned, kDeptNameLength);
  if (!refusal.isEmpty()) return {.refusal = refusal};
  return savedInOneTransaction([&]() -> QString {
    if (code.isEmpty()) {
      const QString next = nextMasterCode(QStringLiteral("jxc_dept"), QStringLiteral("de_sn"));
      exec(QStringLiteral("insert into jxc_dept (de_sn,de_name) values (?,?)"), {next, cleaned});
      return next;
    }
    // The old name has to be read before the update, since the ledger rows are found by it.
    const Rows r = select(QStringLiteral("select de_name from jxc_dept where de_sn=?"), {code});
    if (r.empty()) throw CoreError(QStringLiteral("该部门已不存在！"));
    const QString old = r.str(0, 0);
    exec(QStringLiteral("update jxc_dept set de_name=? where de_sn=?"), {cleaned, code});
    // Code and old name must both match, so a row with the same ghs_sn but another partner's name
    // is left alone.
    exec(QStringLiteral("update jxc_goodslist set ghs_name=? where ghs_sn=? and ghs_name=?"), {cleaned, code, old});
    return code;
  });
}

QString departmentDeleteRefusal(const QString& code) {
  if (code == QLatin1String(kBuiltInDepartment)) return QStringLiteral("该部门是系统内置部门，不能删除！");
  // Table names cannot be bound as parameters, hence the fixed list. A new table with de_sn must
  // join kDeptUsers, or a department it names could be deleted.
  for (const char* table : kDeptUsers)
    if (exists(QStringLiteral("select 1 from ") + QString::fromLatin1(table) + QStringLiteral(" where de_sn=?"), {code}))
      return QStringLiteral("该部门已经在使用，不能删除！");
  return {};
}

QString deleteDepartment(const QString& code) {
  return savedInOneTransaction([&]() -> QString {
           // Asked again here because a document may have started using the department since the
           // screen asked.
           const QString refusal = departmentDeleteRefusal(code);
           if (!refusal.isEmpty()) throw CoreError(refusal);
           exec(QStringLiteral("delete from jxc_dept where de_sn=?"), {code});
           return code;
         })
      .refusal;
}

}  // namespace accounts
