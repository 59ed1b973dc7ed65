/*
 * Stores warehouses in jxc_ckxx and keeps the copies of their names in other tables in step. A
 * save turns the entry into its stored form, lets validate refuse it, clears the default flags it
 * claims, and then writes a statement built from the shared column list and the matching value
 * list. Saves and deletes run as a lambda under retryTransient that opens its own Transaction, so
 * a retry repeats the reads and checks as well as the writes. A refusal returns before anything is
 * written.
 */
#include "masterdata/warehouses.h"

#include "core/numbering.h"
#include "core/oplog.h"
#include "db/datamodule.h"
#include "db/pycomm.h"
#include "masterdata/usage.h"

namespace masterdata::warehouses {
namespace {

// What the dialogs let the operator type; the columns are wider.
constexpr int kNameLength = 32;
constexpr int kManagerLength = 16;
constexpr int kTeleLength = 32;
constexpr int kAddressLength = 32;
constexpr int kNoteLength = 64;

QString vanishedText() { return QStringLiteral("该仓库已被其他用户删除，修改未能保存！"); }

// Replaces a null string by an empty one before it is bound, so an entry field that was never set
// reaches the statement as "".
QVariant text(const QString& v) { return v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v); }

struct Stored {
  QString name, manager, tele, address, note;
  QString operatorNames;  // ck_aname
  QString operatorSns;    // ck_asn
};

// The stored form; the operators are looked up by name, and one that no longer exists is
// dropped from both lists.
Stored storedForm(const WarehouseEntry& e) {
  Stored s;
  s.name = sanitizeName(e.name.trimmed());
  s.manager = e.manager.trimmed();
  s.tele = e.tele.trimmed();
  s.address = e.address.trimmed();
  s.note = e.note.trimmed();
  // Both lists grow in the same pass, so the n-th name belongs to the n-th code. With "admin"
  // (code "7") and a deleted "bob" the lists become "admin," and "7,".
  for (const QString& name : e.operatorNames) {
    const QString sn = dm().queryScalar(QStringLiteral("select a_sn from jxc_admin where a_name=?"), {name});
    if (sn.isEmpty()) continue;
    s.operatorNames += name + QLatin1Char(',');
    s.operatorSns += sn + QLatin1Char(',');
  }
  return s;
}

// The first refusal wins, in the order of the checks. The name is passed both as typed and as
// stored, the other texts in their trimmed form. The operator check reads the codes found, not the
// names passed in, so an entry whose operators have all been deleted is refused as well.
QString validate(const WarehouseEntry& e, const Stored& s) {
  QString refusal = nameRefusal(QStringLiteral("仓库名称"), e.name, s.name, kNameLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("负责人"), s.manager, kManagerLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("联系电话"), s.tele, kTeleLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("仓库地址"), s.address, kAddressLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("备注"), s.note, kNoteLength);
  if (!refusal.isEmpty()) return refusal;
  if (s.operatorSns.isEmpty()) return QStringLiteral("必须选择操作员！");
  return {};
}

// At most one default and one point-of-sale default: the saved row takes the flag.
void clearFlags(const WarehouseEntry& e) {
  // There is no where clause, so the row being saved loses the flag too. This must therefore run
  // before the insert or update that sets it again. An entry without the flag leaves the other
  // rows as they are.
  if (e.isDefault) dm().execSql(QStringLiteral("update jxc_ckxx set ck_default=0"));
  if (e.isPos) dm().execSql(QStringLiteral("update jxc_ckxx set ck_pos=0"));
}

// The order here must match values(). ck_sn is left out because the insert puts it in front and
// the update uses it in the where clause. A new column also needs a value there and one more
// placeholder in addWarehouse.
const QString kColumns = QStringLiteral("ck_name,ck_jm,ck_fzr,ck_aname,ck_asn,ck_tele,ck_address,ck_note,ck_default,ck_pos");

// The ck_jm value is derived from the stored name on each save, so a rename refreshes it.
QVariantList values(const WarehouseEntry& e, const Stored& s) {
  return {s.name,        text(sanitizeName(getPyInitialsAnsi(s.name))),
          text(s.manager), text(s.operatorNames),
          text(s.operatorSns), text(s.tele),
          text(s.address), text(s.note),
          e.isDefault ? 1 : 0, e.isPos ? 1 : 0};
}

}  // namespace

// Gives nullopt when no row has the code. The operators come back from ck_aname alone; the codes
// are not read, since storedForm looks them up again at the next save.
std::optional<WarehouseRow> warehouseBySn(const QString& sn) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select * from jxc_ckxx where ck_sn=?"), {sn});
  q.open();
  if (!q.next()) return std::nullopt;
  WarehouseRow r;
  r.id = q.value(QStringLiteral("id")).toLongLong();
  r.sn = q.str(QStringLiteral("ck_sn"));
  r.entry.name = q.str(QStringLiteral("ck_name"));
  r.entry.manager = q.str(QStringLiteral("ck_fzr"));
  r.entry.tele = q.str(QStringLiteral("ck_tele"));
  r.entry.address = q.str(QStringLiteral("ck_address"));
  r.entry.note = q.str(QStringLiteral("ck_note"));
  r.entry.isDefault = q.integer(QStringLiteral("ck_default")) != 0;
  r.entry.isPos = q.integer(QStringLiteral("ck_pos")) != 0;
  r.entry.operatorNames = namesOfList(q.str(QStringLiteral("ck_aname")));
  return r;
}

QList<OperatorItem> operatorsForTree() {
  QList<OperatorItem> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select a_sn,a_name from jxc_admin order by r_sn,id"));
  q.open();
  while (q.next()) out << OperatorItem{q.str(0), q.str(1)};
  return out;
}

// The closing comma would yield an empty last part, which SkipEmptyParts drops; an empty list
// gives no names.
QStringList namesOfList(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

QString listSql() { return QStringLiteral("select * from jxc_ckxx order by id"); }

SaveResult addWarehouse(const WarehouseEntry& entry) {
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const Stored s = storedForm(entry);
    const QString refusal = validate(entry, s);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    clearFlags(entry);
    // The code is drawn inside the transaction that inserts the row, after the refusals, so a
    // refused entry asks for none.
    const QString sn = nextMasterCode(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"));
    // Eleven placeholders: ck_sn and the ten columns of kColumns.
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,") + kColumns +
                     QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?)"),
                 QVariantList{sn} + values(entry, s));
    tx.commit();
    return {{}, sn};
  });
}

SaveResult modifyWarehouse(const QString& sn, const WarehouseEntry& entry) {
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // Read before the update, because the old name is needed afterwards to find the rows that
    // carry it.
    const std::optional<WarehouseRow> row = warehouseBySn(sn);
    if (!row) return SaveResult::refused(vanishedText());
    const Stored s = storedForm(entry);
    const QString refusal = validate(entry, s);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    clearFlags(entry);
    // Turns each column into an assignment, "ck_name" into "ck_name=?". The code is bound last,
    // for the where clause.
    QStringList sets = kColumns.split(QLatin1Char(','));
    for (QString& c : sets) c += QStringLiteral("=?");
    dm().execSql(QStringLiteral("update jxc_ckxx set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where ck_sn=?"),
                 values(entry, s) << sn);
    // Compares the stored form with the name in the table, so typing spaces around an unchanged
    // name is no rename.
    if (s.name != row->entry.name) {
      // These two ledgers are matched by the old name, while the bindings below are matched by the
      // code.
      for (const char* table : {"jxc_goodslist", "jxc_xjyh"})
        dm().execSql(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set ck_name=? where ck_name=?"),
                     {s.name, row->entry.name});
      // The bindings keep the name beside the code; the dialogs find the binding by it.
      for (const char* table : {"jxc_user", "jxc_ghsxx", "jxc_khxx"})
        dm().execSql(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set ck_name=? where ck_sn=?"),
                     {s.name, sn});
    }
    tx.commit();
    return {{}, sn};
  });
}

// Use is tested before the built-in code, so the built-in warehouse gets the first message once it
// has goods or documents. The union yields a row as soon as either table names the warehouse.
QString deleteRefusal(const QString& sn) {
  const QString used = dm().queryScalar(
      QStringLiteral("select 1 from jxc_goodslist where ck_sn=? union select 1 from jxc_kcsp where ck_sn=?"), {sn, sn});
  if (!used.isEmpty() || usage::warehouseNamedByDocument(sn))
    return QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！");
  if (sn == kBuiltInWarehouse) return QStringLiteral("该仓库为系统内置仓库，不能删除！");
  return {};
}

QString deleteWarehouse(const QString& sn) {
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    // Asked inside the transaction of the delete, so the row goes on the answer found here and not
    // on one a dialog got earlier.
    const QString refusal = deleteRefusal(sn);
    if (!refusal.isEmpty()) return refusal;
    dm().execSql(QStringLiteral("delete from jxc_ckxx where ck_sn=?"), {sn});
    tx.commit();
    return {};
  });
}

// One row is enough to answer; an empty result means that there is none.
bool noWarehouse() { return dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx limit 1")).isEmpty(); }

QString noWarehouseText() { return QStringLiteral("没有仓库信息，需要先添加仓库信息！"); }

}  // namespace masterdata::warehouses
