/*
 * Reads, lists and edits the staff in jxc_user. An entry is first turned into its stored form,
 * then validated and written from one shared column list, so add and modify can't drift apart. The
 * books refer to a member partly by code and partly by name: a changed name is therefore carried
 * into those copies within the same transaction, and the delete check searches by both. Warehouse
 * binding shapes both the staff list and the warehouses offered.
 */
#include "masterdata/staff.h"

#include "core/corehelpers.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "db/pycomm.h"
#include "masterdata/usage.h"

namespace masterdata::staff {
namespace {

// What the dialogs let the operator type; the columns are wider.
constexpr int kNameLength = 16;
constexpr int kDutyLength = 16;
// These limits are applied to the cleaned text, not to what was typed.
constexpr int kTeleLength = 32;
constexpr int kAddressLength = 64;
constexpr int kNoteLength = 100;

QString duplicateText() { return QStringLiteral("员工姓名不能重复！"); }
QString vanishedText() { return QStringLiteral("该员工已被其他用户删除，修改未能保存！"); }

// Columns are fetched by name, so their order in the table doesn't matter, but the query must
// select all of them and already stand on a row.
StaffRow readRow(const Query& q) {
  StaffRow r;
  r.id = q.value(QStringLiteral("id")).toLongLong();
  r.sn = q.str(QStringLiteral("u_sn"));
  StaffEntry& e = r.entry;
  e.name = q.str(QStringLiteral("u_name"));
  e.duty = q.str(QStringLiteral("u_duty"));
  e.rate = q.num(QStringLiteral("u_tc"));
  // Any stored value but 1 reads as OnSales. `values` writes the enum's own number back, so the
  // enum must keep agreeing with this test.
  e.mode = q.integer(QStringLiteral("u_tcfs")) == 1 ? CommissionMode::OnGrossProfit : CommissionMode::OnSales;
  e.minProfit = q.num(QStringLiteral("u_zdlr"));
  e.tele = q.str(QStringLiteral("u_tele"));
  e.address = q.str(QStringLiteral("u_address"));
  e.note = q.str(QStringLiteral("u_note"));
  e.purchasing = q.integer(QStringLiteral("u_cg")) != 0;
  e.sales = q.integer(QStringLiteral("u_xs")) != 0;
  e.stock = q.integer(QStringLiteral("u_kc")) != 0;
  e.disabled = q.integer(QStringLiteral("u_jy")) != 0;
  e.warehouseSn = q.str(QStringLiteral("ck_sn"));
  e.warehouseName = q.str(QStringLiteral("ck_name"));
  return r;
}

// `where` becomes part of the SQL and must hold exactly one ? mark, for `key`.
std::optional<StaffRow> readOne(const QString& where, const QVariant& key) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select * from jxc_user where ") + where, {key});
  q.open();
  if (!q.next()) return std::nullopt;
  return readRow(q);
}

// The entry as stored: texts trimmed and cleaned, the profit threshold only in profit mode.
struct Stored {
  QString name, duty, tele, address, note;
  double rate = 0;
  double minProfit = 0;
};

// Run once before the transaction; both validate and the write use its result, so what was checked
// is what gets stored.
Stored storedForm(const StaffEntry& e) {
  Stored s;
  s.name = sanitizeName(e.name.trimmed());
  s.duty = sanitizeName(e.duty.trimmed());
  s.tele = sanitizeName(e.tele.trimmed());
  s.address = sanitizeName(e.address.trimmed());
  s.note = sanitizeName(e.note.trimmed());
  s.rate = roundTo(e.rate, 2);
  // In sales mode the threshold becomes 0 whatever was typed, so a leftover negative value there
  // isn't refused. In profit mode 120.4 is stored as 120.
  s.minProfit = e.mode == CommissionMode::OnSales ? 0 : roundTo(e.minProfit, 0);
  return s;
}

// The entry tests in the order of the dialog's fields; the duplicate test compares the
// stored form of the name, so a twin differing only in a cleaned symbol is caught.
QString validate(const StaffEntry& e, const Stored& s, qint64 ownId) {
  // Each further test runs only while no refusal has been found, so the operator is told of the
  // first failing field.
  QString refusal = nameRefusal(QStringLiteral("员工姓名"), e.name, s.name, kNameLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("所任职务"), s.duty, kDutyLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("联系电话"), s.tele, kTeleLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("联系地址"), s.address, kAddressLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("备注"), s.note, kNoteLength);
  if (!refusal.isEmpty()) return refusal;
  if (s.rate < 0) return QStringLiteral("提成比例不能小于0！");
  if (s.minProfit < 0) return QStringLiteral("提成毛利不能小于0！");
  // `ownId` keeps a member from clashing with their own row on modify; addStaff passes 0 because
  // there is no row yet.
  const QString taken =
      dm().queryScalar(QStringLiteral("select id from jxc_user where u_name=? and id<>?"), {s.name, ownId});
  if (!taken.isEmpty()) return duplicateText();
  return {};
}

// Turns a null string into an empty one, so that an empty field is bound as text and not as a null
// value.
QVariant text(const QString& v) { return v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v); }

// The columns add and modify write, in this order, and their values.
const QString kColumns = QStringLiteral(
    "u_name,u_jm,u_duty,u_tele,u_address,u_note,u_tcfs,u_tctxt,u_zdlr,u_tc,u_cg,u_xs,u_kc,u_jy,u_cgpl,u_xspl,ck_sn,"
    "ck_name");

// Eighteen values for the eighteen names in kColumns, matched by position alone: a column added,
// dropped or moved there needs the same change here. The two plain zeros fill u_cgpl and u_xspl,
// which are thus set to 0 on every save, modify included.
QVariantList values(const StaffEntry& e, const Stored& s, const QString& warehouseSn, const QString& warehouseName) {
  return {s.name,
          text(sanitizeName(getPyInitialsAnsi(s.name))),
          text(s.duty),
          text(s.tele),
          text(s.address),
          text(s.note),
          int(e.mode),
          commissionCaption(e.mode),
          s.minProfit,
          s.rate,
          e.purchasing ? 1 : 0,
          e.sales ? 1 : 0,
          e.stock ? 1 : 0,
          e.disabled ? 1 : 0,
          0,
          0,
          text(warehouseSn),
          text(warehouseName)};
}

// Rewrites the names the books keep of a renamed member.  The customers' salesman lists
// are read first, then written.
void renameCopies(const QString& oldName, const QString& newName) {
  // These tables are matched by the old name itself, which works because validate lets no two
  // members share one.
  for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
    dm().execSql(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set u_name=? where u_name=?"),
                 {newName, oldName});
  // kh_uname holds several names in one text, so the plain equality update above wouldn't find a
  // member listed beside others.
  core_detail::renameListEntries(QStringLiteral("jxc_khxx"), QStringLiteral("kh_uname"), oldName, newName);
}

}  // namespace

// The text is also written to u_tctxt with each save, so changing the wording here leaves earlier
// rows with the old one.
QString commissionCaption(CommissionMode mode) {
  return mode == CommissionMode::OnGrossProfit ? QStringLiteral("按毛利提成") : QStringLiteral("按销售额提成");
}

std::optional<StaffRow> staffById(qint64 id) { return readOne(QStringLiteral("id=?"), id); }
std::optional<StaffRow> staffBySn(const QString& sn) { return readOne(QStringLiteral("u_sn=?"), sn); }

// `alsoCodes` are listed even when the conditions would hide them, for instance a disabled member.
// With activeOnly, a binding and codes A and B, the filter is (u_jy=0 and the binding) or u_sn in
// (?,?), with the parameters pattern, A, B.
Statement listStatement(bool activeOnly, const QStringList& alsoCodes) {
  Statement st;
  QStringList where;
  if (activeOnly) where << QStringLiteral("u_jy=0");
  if (warehouseBindingApplies()) {
    where << warehouseBoundCondition(QStringLiteral("ck_sn"));
    // Must be added before the codes, because parameters are bound in the order of their marks in
    // the SQL.
    st.params << operatorWarehousePattern();
  }
  st.sql = QStringLiteral("select * from jxc_user");
  // Without any condition every row is listed already, so the extra codes are not needed.
  if (!where.isEmpty() && !alsoCodes.isEmpty()) {
    QStringList marks;
    for (const QString& code : alsoCodes) {
      marks << QStringLiteral("?");
      st.params << code;
    }
    st.sql += QStringLiteral(" where (") + where.join(QStringLiteral(" and ")) + QStringLiteral(") or u_sn in (") +
              marks.join(QLatin1Char(',')) + QLatin1Char(')');
  } else if (!where.isEmpty()) {
    st.sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
  }
  st.sql += QStringLiteral(" order by id");
  return st;
}

bool bindingShown() { return isTrue(loginState().setting(QStringLiteral("cs_shtc"))); }

QList<WarehouseChoice> warehouseChoices() {
  const LoginState& s = loginState();
  // The limit holds only when the setting is on and the operator isn't in the administrator role.
  const bool restricted = s.setting(QStringLiteral("cs_cgyh")) == QStringLiteral("1") && s.roleSn != kAdministratorRole;
  QList<WarehouseChoice> out;
  // An unrestricted operator finds the all-warehouses choice first; a restricted one finds it
  // last, after the warehouses matching their own pattern.
  if (!restricted) out << WarehouseChoice{kAllWarehousesSn, kAllWarehousesName};
  Query q(&dm().ADOConn);
  if (restricted)
    q.setSql(QStringLiteral("select ck_sn,ck_name from jxc_ckxx where ck_asn like ? escape '\\' order by id"),
             {operatorWarehousePattern()});
  else
    q.setSql(QStringLiteral("select ck_sn,ck_name from jxc_ckxx order by id"));
  q.open();
  while (q.next()) out << WarehouseChoice{q.str(0), q.str(1)};
  if (restricted) out << WarehouseChoice{kAllWarehousesSn, kAllWarehousesName};
  return out;
}

SaveResult addStaff(const StaffEntry& entry) {
  const Stored s = storedForm(entry);
  // An empty code means no warehouse was chosen; code and name are then replaced together so that
  // the pair stays consistent.
  const bool chosen = !entry.warehouseSn.isEmpty();
  const QString warehouseSn = chosen ? entry.warehouseSn : kAllWarehousesSn;
  const QString warehouseName = chosen ? entry.warehouseName : kAllWarehousesName;
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const QString refusal = validate(entry, s, 0);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    const QString sn = nextMasterCode(QStringLiteral("jxc_user"), QStringLiteral("u_sn"));
    // Nineteen marks: u_sn plus the eighteen shared columns. Unlike modifyStaff, which builds its
    // marks from kColumns, this list has to be extended by hand with a new column.
    dm().execSql(QStringLiteral("insert into jxc_user (u_sn,") + kColumns +
                     QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 QVariantList{sn} + values(entry, s, warehouseSn, warehouseName));
    tx.commit();
    return {{}, sn};
  });
}

SaveResult modifyStaff(qint64 id, const StaffEntry& entry) {
  const Stored s = storedForm(entry);
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // Read again inside the transaction: the row may be gone since the dialog opened, and its old
    // name and binding are needed below.
    const std::optional<StaffRow> row = staffById(id);
    if (!row) return SaveResult::refused(vanishedText());
    const QString refusal = validate(entry, s, id);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    QString warehouseSn = entry.warehouseSn;
    QString warehouseName = entry.warehouseName;
    // The built-in member serves every warehouse; a binding that was not offered stays.
    if (row->sn == kBuiltInStaff || warehouseSn.isEmpty()) {
      // Code and name are both taken from the stored row, even if the entry brought a name along.
      warehouseSn = row->entry.warehouseSn;
      warehouseName = row->entry.warehouseName;
    }
    // u_sn isn't among these columns, so a member's code never changes here, and references by
    // code stay valid.
    QStringList sets = kColumns.split(QLatin1Char(','));
    for (QString& c : sets) c += QStringLiteral("=?");
    // The id goes last in the parameters, matching the final mark in the where clause.
    dm().execSql(QStringLiteral("update jxc_user set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where id=?"),
                 values(entry, s, warehouseSn, warehouseName) << id);
    // Compares the cleaned name with the stored one, so typing extra spaces around the old name
    // triggers no rewrite of the books.
    if (s.name != row->entry.name) renameCopies(row->entry.name, s.name);
    tx.commit();
    return {{}, row->sn};
  });
}

QString deleteRefusal(const QString& sn) {
  if (sn == kBuiltInStaff) return QStringLiteral("系统内置员工，不能删除！");
  const std::optional<StaffRow> row = staffBySn(sn);
  // An unknown code is not refused; deleteStaff then simply matches no row.
  if (!row) return {};
  const QString name = row->entry.name;
  // Tables that keep the name are searched by name, the others by code, so the parameters must
  // follow the order of the selects. One hit in any of them is enough.
  const QString used = dm().queryScalar(
      QStringLiteral("select 1 from jxc_goodslist where u_name=? "
                     "union select 1 from jxc_ysyfk where u_sn=? "
                     "union select 1 from jxc_zcmx where u_name=? "
                     "union select 1 from jxc_yyfy where u_sn=? "
                     "union select 1 from jxc_xjyh where u_name=?"),
      {name, sn, name, sn, name});
  // Document headers are asked only when the tables above show no use, and they are searched by
  // code.
  if (!used.isEmpty() || usage::namedByDocumentHeader(QStringLiteral("u_sn"), sn))
    return QStringLiteral("该员工已发生过业务，不能删除！");
  return {};
}

QString deleteStaff(const QString& sn) {
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    // Repeated here in the delete's own transaction, whatever the screen was told earlier.
    const QString refusal = deleteRefusal(sn);
    if (!refusal.isEmpty()) return refusal;
    dm().execSql(QStringLiteral("delete from jxc_user where u_sn=?"), {sn});
    tx.commit();
    return {};
  });
}

// Changes the flag alone, leaving name, binding and past entries as they are; listStatement then
// leaves a disabled member out when only active ones are wanted.
void setDisabled(const QString& sn, bool disabled) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("update jxc_user set u_jy=? where u_sn=?"), {disabled ? 1 : 0, sn});
  tx.commit();
}

}  // namespace masterdata::staff
