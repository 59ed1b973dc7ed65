/*
 * Reads, adds, changes and deletes suppliers and customers, and keeps their opening documents,
 * ledger rows and name copies in step with them. One set of routines serves both kinds: info()
 * supplies the tables, column prefix, texts and limits. A save cleans the entry with storedForm,
 * checks it with validate, turns it into columns with written, and runs the statements in one
 * transaction on the shared dm() connection. Refusals come back as text before the commit, and an
 * empty text means success. The operator recorded on opening documents comes from the login state.
 */
#include "masterdata/partners.h"

#include "core/closedbooks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "db/pycomm.h"
#include "masterdata/staff.h"
#include "masterdata/usage.h"
#include "platform/clock.h"

namespace masterdata::partners {
namespace {

// What tells the two kinds apart.  Table and column names come from here, never from input.
struct KindInfo {
  QString table;       // jxc_ghsxx
  QString prefix;      // "ghs_": the partner's own columns
  QString ledgerType;  // k_type of its ledger rows
  QString docPrefix;   // its opening document's prefix
  QString openingText; // k_djtxt and k_fkfs of the opening rows
  // Used for k_note when writeOpening is given no remark of its own; an import passes one.
  QString openingNote;
  QString nameCaption;
  // A longer contact is refused, unlike the remark, which is cut to noteLength.
  int contactLength;
  int noteLength;  // the remark is cut to this many characters
  QString usedText;
  QString builtInText;
  // Position 0 is asked when adding, position 1 when modifying; duplicateQuestion picks by that
  // index.
  QStringList addQuestionAndModifyQuestion;
  // Other tables whose kh_sn / ghs_sn names the partner, beside the document headers.
  QStringList moreTables;
};

// Both descriptions are built on first use and then kept, so references to them stay valid.
const KindInfo& info(Kind kind) {
  static const KindInfo supplier{
      QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_"), QStringLiteral("ghs"), QStringLiteral("YF"),
      QStringLiteral("期初应付款"), QStringLiteral("供货商的期初应付款"), QStringLiteral("供货商名称"), 16, 64,
      QStringLiteral("该供货商已发生过业务，不能删除！"), QStringLiteral("该供货商为系统内置供货商，不能删除！"),
      {QStringLiteral("供货商名称已经存在，确认重复添加吗？"), QStringLiteral("供货商名称已经存在，确认可以重复吗？")},
      {}};
  static const KindInfo customer{
      QStringLiteral("jxc_khxx"), QStringLiteral("kh_"), QStringLiteral("kh"), QStringLiteral("YS"),
      QStringLiteral("期初应收款"), QStringLiteral("客户的期初应收款"), QStringLiteral("客户名称"), 32, 200,
      QStringLiteral("该客户已发生过业务，不能删除！"), QStringLiteral("该客户为系统内置客户，不能删除！"),
      {QStringLiteral("客户已经存在，确认重复添加吗？"), QStringLiteral("客户已经存在，确认可以重复吗？")},
      {QStringLiteral("jxc_posxsd"), QStringLiteral("jxc_posthd"), QStringLiteral("jxc_jhgl"), QStringLiteral("jxc_khfk")}};
  return kind == Kind::Supplier ? supplier : customer;
}

// The partner's own columns differ between the tables only by prefix: "sn" gives ghs_sn or kh_sn.
// Shared columns such as z_name and ck_sn are written without it.
QString col(Kind kind, const char* suffix) { return info(kind).prefix + QLatin1String(suffix); }

constexpr int kNameLength = 128;
constexpr int kTeleLength = 32;
constexpr int kAddressLength = 128;
constexpr int kZoneLength = 32;

QString vanishedText() { return QStringLiteral("该往来单位已被其他用户删除，修改未能保存！"); }

// A null QString would otherwise be bound as NULL; this stores '' in its place.
QVariant text(const QString& v) { return v.isNull() ? QVariant(QStringLiteral("")) : QVariant(v); }

// Dates the opening documents and is also the day tested against the closed books, so both use the
// same text form.
QString today() { return platform::clock::today().toString(platform::kDateFormat); }

// The entry's texts after cleaning. validate checks these values and written stores them, so what
// was checked is what reaches the table.
struct Stored {
  QString name, shortCode, contact, tele, address, note, zone;
};

Stored storedForm(Kind kind, const PartnerEntry& e) {
  Stored s;
  s.name = sanitizeName(e.name.trimmed());
  // Derived from the typed name, not taken from the entry, so each save through this form computes
  // the short code anew.
  s.shortCode = sanitizeName(getPyInitialsAnsi(e.name.trimmed()));
  s.contact = sanitizeName(e.contact.trimmed());
  s.tele = sanitizeName(e.tele.trimmed());
  s.address = sanitizeInput(e.address.trimmed());
  // Cut after trimming and before sanitizing. A supplier's remark of 70 characters keeps its first
  // 64, while a customer's keeps all 70, as its limit is 200.
  s.note = sanitizeName(e.note.trimmed().left(info(kind).noteLength));
  s.zone = sanitizeName(e.zone.trimmed());
  return s;
}

// Stops at the first field that fails, in the order below, so the operator sees one refusal at a
// time. The name check gets both the typed and the cleaned form.
QString validate(Kind kind, const PartnerEntry& e, const Stored& s) {
  QString refusal = nameRefusal(info(kind).nameCaption, e.name, s.name, kNameLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("联系人"), s.contact, info(kind).contactLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("联系电话"), s.tele, kTeleLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("联系地址"), s.address, kAddressLength);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("备注"), s.note, 200);
  if (refusal.isEmpty()) refusal = textRefusal(QStringLiteral("所属地区"), s.zone, kZoneLength);
  return refusal;
}

// Answers "" when no level has the key. addPartner and modifyPartner use that as their test of
// whether the level exists.
QString levelName(const QString& levelSn) {
  return dm().queryScalar(QStringLiteral("select kt_name from jxc_khtype where kt_sn=?"), {levelSn});
}

// The salesman lists of a customer: names and their staff codes, each followed by ",", in
// the order given; a name no staff row carries any more is left out of both.
std::pair<QString, QString> salesmanLists(const QStringList& names) {
  // Names A and B with codes 7 and 9 give "A,B," and "7,9,". Both strings grow in the same pass,
  // so position n in one belongs to position n in the other.
  QString nameList, codeList;
  for (const QString& name : names) {
    // Names need not be unique among the staff rows; the one with the lowest id supplies the code.
    const QString sn =
        dm().queryScalar(QStringLiteral("select u_sn from jxc_user where u_name=? order by id limit 1"), {name});
    if (sn.isEmpty()) continue;
    nameList += name + QLatin1Char(',');
    codeList += sn + QLatin1Char(',');
  }
  return {nameList, codeList};
}

// The columns a save writes (after the code) and their values.  The type: a supplier's
// type name, a customer's level key with the copy of its name kept in step.
struct Written {
  // Parallel lists: filling them through add keeps each value at the position of its column, which
  // the insert and update statements depend on.
  QStringList columns;
  QVariantList values;
  void add(const QString& c, const QVariant& v) {
    columns << c;
    values << v;
  }
};

// Leaves out the code and the balance on purpose of its callers: addPartner supplies both, while
// modifyPartner adds the balance only when the opening may be rewritten.
Written written(Kind kind, const PartnerEntry& e, const Stored& s, const QString& type, const QString& warehouseSn,
                const QString& warehouseName) {
  Written w;
  w.add(col(kind, "name"), s.name);
  w.add(col(kind, "jm"), text(s.shortCode));
  w.add(col(kind, "lxr"), text(s.contact));
  w.add(col(kind, "tele"), text(s.tele));
  w.add(col(kind, "address"), text(s.address));
  w.add(col(kind, "note"), text(s.note));
  w.add(col(kind, "default"), e.isDefault ? 1 : 0);
  w.add(col(kind, "forbid"), e.disabled ? 1 : 0);
  w.add(QStringLiteral("z_name"), text(s.zone));
  w.add(QStringLiteral("ck_sn"), text(warehouseSn));
  w.add(QStringLiteral("ck_name"), text(warehouseName));
  if (kind == Kind::Supplier) {
    w.add(QStringLiteral("gt_name"), text(type));
  } else {
    w.add(QStringLiteral("kt_sn"), type);
    // Looked up from the key at save time, not taken from the entry, so key and name copy come
    // from the same level row.
    w.add(QStringLiteral("kt_name"), text(levelName(type)));
    const auto [names, codes] = salesmanLists(e.salesmen);
    w.add(QStringLiteral("kh_uname"), text(names));
    w.add(QStringLiteral("kh_usn"), text(codes));
  }
  return w;
}

// Writes the opening document (approved at once) and its ledger copy.
void writeOpening(Kind kind, const QString& sn, double amount, const QString& note = {}) {
  const KindInfo& k = info(kind);
  const QString day = today();
  // The same day and action that openingClosedRefusal tests. Callers ask that one first to get a
  // text for the operator; this call guards the write itself, whichever way it was reached.
  books::closing::refuseClosed(day, books::closing::Action::Save);
  // The number is free in both tables: the ledger holds the approved copies, the documents
  // table also the pending ones.
  const QString inLedger = nextDocNumberForDate(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), k.docPrefix, day);
  const QString inDocs = nextDocNumberForDate(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), k.docPrefix, day);
  // Each table proposes its own next number, and the later of the two is free in both. The
  // comparison is by text, so it follows number order as long as both have the same width.
  const QString number = std::max(inLedger, inDocs);
  const LoginState& login = loginState();
  // The amount goes into both k_yfje and k_ljje, the other sums start at 0, and the operator and
  // today stand as approver and approval date.
  dm().execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_note,k_yfje,"
                              "k_ljje,k_sfje,k_yhje,k_qcje,k_mlje,k_flag,k_rq,a_name,u_sn,k_check,k_checker,k_chkrq) "
                              "values (?,?,?,?,?,?,?,?,?,0,0,0,0,1,?,?,?,1,?,?)"),
               {number, sn, k.ledgerType, k.docPrefix, k.openingText, k.openingText, note.isEmpty() ? k.openingNote : note, amount, amount, day,
                text(login.operatorName), text(defaultUserSn()), text(login.operatorName), day});
  // Copied from the document just written, so the two cannot differ. The document must therefore
  // go in first, and its number must be unique there, or the select would pick up other rows too.
  dm().execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                              "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) "
                              "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,k_type,k_djlx,"
                              "k_djtxt,k_note,k_flag,k_rq,gl_djh from jxc_ysyfk_dj where gl_djh=?"),
               {number});
}

// Removes all rows of the partner from both tables, not only the opening ones, as the condition
// names just the kind and the code. Call it only when nothing else is posted or when everything is
// meant to go. k_type keeps a supplier and a customer with the same code apart.
void deleteOpeningRows(Kind kind, const QString& sn) {
  for (const char* table : {"jxc_ysyfk_dj", "jxc_ysyfk"})
    dm().execSql(QStringLiteral("delete from ") + QLatin1String(table) + QStringLiteral(" where k_type=? and k_ghskh=?"),
                 {info(kind).ledgerType, sn});
}

// Resets the whole table, with no exception for the partner being saved. It has to run before that
// partner's own row is written, or the new default would be wiped as well.
void clearDefaults(Kind kind, const PartnerEntry& e) {
  if (e.isDefault)
    dm().execSql(QStringLiteral("update ") + info(kind).table + QStringLiteral(" set ") + col(kind, "default") +
                 QStringLiteral("=0"));
}

// Expects the query to stand on a row already. entry.type is set for both kinds, to a type name
// for a supplier and to a level key for a customer; modifyPartner relies on that when it
// dereferences the stored type.
PartnerRow readRow(Kind kind, const Query& q) {
  PartnerRow r;
  r.id = q.value(QStringLiteral("id")).toLongLong();
  r.sn = q.str(col(kind, "sn"));
  r.balance = q.num(col(kind, "lwje"));
  r.shortCode = q.str(col(kind, "jm"));
  PartnerEntry& e = r.entry;
  e.name = q.str(col(kind, "name"));
  e.contact = q.str(col(kind, "lxr"));
  e.tele = q.str(col(kind, "tele"));
  e.address = q.str(col(kind, "address"));
  e.note = q.str(col(kind, "note"));
  // There is one stored figure, so the dialog's opening starts out as the current balance.
  e.opening = r.balance;
  e.isDefault = q.integer(col(kind, "default")) != 0;
  e.disabled = q.integer(col(kind, "forbid")) != 0;
  e.zone = q.str(QStringLiteral("z_name"));
  e.warehouseSn = q.str(QStringLiteral("ck_sn"));
  e.warehouseName = q.str(QStringLiteral("ck_name"));
  if (kind == Kind::Supplier) {
    e.type = q.str(QStringLiteral("gt_name"));
  } else {
    e.type = q.str(QStringLiteral("kt_sn"));
    r.levelName = levelName(*e.type);
    // The stored list ends in a comma, so "A,B," would yield an empty third name if empty parts
    // were kept.
    e.salesmen = q.str(QStringLiteral("kh_uname")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    r.salesmanCodes = q.str(QStringLiteral("kh_usn"));
  }
  return r;
}

// Looks at the first value only: a row whose first column is empty counts as none. Select a
// constant or the id.
bool anyRow(const QString& sql, const QVariantList& params) { return !dm().queryScalar(sql, params).isEmpty(); }

// The first column of every row of the statement.
QStringList firstColumn(const QString& sql) {
  QStringList out;
  Query q(&dm().ADOConn);
  q.setSql(sql);
  q.open();
  while (q.next()) out << q.str(0);
  return out;
}

}  // namespace

// Runs on the shared connection, so within modifyPartner or deleteRefusal it reads as part of the
// caller's open transaction.
std::optional<PartnerRow> partnerBySn(Kind kind, const QString& sn) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select * from ") + info(kind).table + QStringLiteral(" where ") + col(kind, "sn") +
               QStringLiteral("=?"),
           {sn});
  q.open();
  if (!q.next()) return std::nullopt;
  return readRow(kind, q);
}

// The statement and its parameters belong together, so a condition with a placeholder must add its
// parameter in the same order. Customers come through an inner join: one whose kt_sn matches no
// level is not listed. ktname is the level's current name, beside the copy kept in a.kt_name.
Statement listStatement(Kind kind, bool activeOnly) {
  Statement st;
  QStringList where;
  if (activeOnly) where << QStringLiteral("a.") + col(kind, "forbid") + QStringLiteral("=0");
  if (warehouseBindingApplies()) {
    where << warehouseBoundCondition(QStringLiteral("a.ck_sn"));
    st.params << operatorWarehousePattern();
  }
  st.sql = kind == Kind::Supplier
               ? QStringLiteral("select a.* from jxc_ghsxx a")
               : QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a join jxc_khtype b on a.kt_sn=b.kt_sn");
  if (!where.isEmpty()) st.sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
  st.sql += QStringLiteral(" order by a.id");
  return st;
}

// The typed name is cleaned as storedForm cleans it, so the comparison is between stored forms.
// ownId keeps a partner from clashing with itself. Neither addPartner nor modifyPartner calls
// this; a caller that wants the duplicate question asked must do so before saving.
bool nameTaken(Kind kind, const QString& typedName, qint64 ownId) {
  return anyRow(QStringLiteral("select id from ") + info(kind).table + QStringLiteral(" where ") + col(kind, "name") +
                    QStringLiteral("=? and id<>? limit 1"),
                {sanitizeName(typedName.trimmed()), ownId});
}

QString duplicateQuestion(Kind kind, bool modifying) {
  return info(kind).addQuestionAndModifyQuestion.value(modifying ? 1 : 0);
}

// The opening as the dialog's box gives it: typed, it is already in the set's amount decimals;
// untouched, it is the figure stored (an import's 12.3456 at amount decimals 2 among them),
// which a save writes back as it is.  Only the noise of the arithmetic goes.
namespace {
double openingAmount(double opening) { return round8(opening); }
}  // namespace

// Cleaning and defaults depend on the entry alone and are worked out once. Whatever is read from
// the database, the new code included, sits inside the lambda, so another run of it works from
// fresh values.
SaveResult addPartner(Kind kind, const PartnerEntry& entry) {
  const Stored s = storedForm(kind, entry);
  // Code and name are switched together: without a chosen warehouse the partner is bound to the
  // all-warehouses pair, never to a mix of the two.
  const bool chosen = !entry.warehouseSn.isEmpty();
  const QString warehouseSn = chosen ? entry.warehouseSn : staff::kAllWarehousesSn;
  const QString warehouseName = chosen ? entry.warehouseName : staff::kAllWarehousesName;
  // Only an absent type gets the default. A customer type that is present but matches no level is
  // refused inside the transaction.
  const QString type = entry.type.value_or(kind == Kind::Customer ? kRetailLevel : QString());
  const double opening = openingAmount(entry.opening);
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    const QString refusal = validate(kind, entry, s);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    if (kind == Kind::Customer && levelName(type).isEmpty()) return SaveResult::refused(QStringLiteral("客户类型必须选择！"));
    // The opening document is dated today: a closed today takes none.
    if (opening != 0)
      if (const QString closed = openingClosedRefusal(); !closed.isEmpty()) return SaveResult::refused(closed);
    clearDefaults(kind, entry);
    const KindInfo& k = info(kind);
    const QString sn = nextMasterCode(k.table, col(kind, "sn"));
    Written w = written(kind, entry, s, type, warehouseSn, warehouseName);
    w.add(col(kind, "lwje"), opening);
    w.add(col(kind, "pl"), 0);
    // The code has its own "?" in front, so each further column adds ",?". A supplier has 12
    // columns from written plus lwje and pl, which makes 14 marks after the first.
    const QString marks = QStringLiteral(",?").repeated(w.columns.size());
    dm().execSql(QStringLiteral("insert into ") + k.table + QStringLiteral(" (") + col(kind, "sn") + QLatin1Char(',') +
                     w.columns.join(QLatin1Char(',')) + QStringLiteral(") values (?") + marks + QLatin1Char(')'),
                 QVariantList{sn} + w.values);
    ensureZone(s.zone);
    if (opening != 0) {
      // Rows an earlier partner of this code left behind would otherwise join its balance.
      deleteOpeningRows(kind, sn);
      writeOpening(kind, sn, opening);
    }
    tx.commit();
    return {{}, sn};
  });
}

// Returns text for a caller to show, which lets addPartner and the import turn a partner away
// before they write it.
QString openingClosedRefusal() { return books::closing::closedRefusal(today(), books::closing::Action::Save); }

// Opens no transaction of its own. It runs two deletes and two inserts, so the caller should hold
// one around it, and the partner must have no other ledger rows, since these would be deleted too.
void replaceOpeningDocument(Kind kind, const QString& sn, double amount, const QString& note) {
  deleteOpeningRows(kind, sn);
  writeOpening(kind, sn, amount, note);
}

// Goes by the newest ledger row alone. Once anything is posted after the opening the answer is
// false, and it is also false with no rows at all, so modifyPartner cannot give an opening to a
// partner that has none.
bool openingEditable(Kind kind, const QString& sn) {
  const QString latest = dm().queryScalar(
      QStringLiteral("select k_djtxt from jxc_ysyfk where k_type=? and k_ghskh=? order by id desc limit 1"),
      {info(kind).ledgerType, sn});
  return latest == info(kind).openingText;
}

SaveResult modifyPartner(Kind kind, const QString& sn, const PartnerEntry& entry) {
  const Stored s = storedForm(kind, entry);
  const double opening = openingAmount(entry.opening);
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    // Read again inside the transaction: the row shows whether the partner still exists and
    // supplies the old name, binding and type used below.
    const std::optional<PartnerRow> row = partnerBySn(kind, sn);
    if (!row) return SaveResult::refused(vanishedText());
    const QString refusal = validate(kind, entry, s);
    if (!refusal.isEmpty()) return SaveResult::refused(refusal);
    // A binding or type the dialog could not show stays as stored; so do the built-in
    // partner's binding and level.
    const bool builtIn = sn == kBuiltInPartner;
    QString warehouseSn = entry.warehouseSn, warehouseName = entry.warehouseName;
    if (builtIn || warehouseSn.isEmpty()) {
      warehouseSn = row->entry.warehouseSn;
      warehouseName = row->entry.warehouseName;
    }
    // The entry's type comes first, then the stored one, then "". For a customer the result must
    // also name an existing level; if it does not, the stored key is put back.
    QString type = entry.type.value_or(row->entry.type.value_or(QString()));
    if (kind == Kind::Customer && (builtIn || levelName(type).isEmpty())) type = *row->entry.type;
    clearDefaults(kind, entry);
    const KindInfo& k = info(kind);
    Written w = written(kind, entry, s, type, warehouseSn, warehouseName);
    // The balance is the ledger's; the dialog's amount replaces it only together with the
    // opening rows, while they are all that was posted.
    const bool rewriteOpening = openingEditable(kind, sn);
    // When the opening is no longer editable, the amount in the entry is ignored without a
    // refusal, and the stored balance stays.
    if (rewriteOpening) w.add(col(kind, "lwje"), opening);
    QStringList sets = w.columns;
    for (QString& c : sets) c += QStringLiteral("=?");
    // The code is appended to the values last, because its placeholder in the where clause follows
    // those of the set list.
    dm().execSql(QStringLiteral("update ") + k.table + QStringLiteral(" set ") + sets.join(QLatin1Char(',')) +
                     QStringLiteral(" where ") + col(kind, "sn") + QStringLiteral("=?"),
                 w.values << sn);
    ensureZone(s.zone);
    // These tables hold copies of the name. Rows are matched on the old name as well as the code,
    // so the name read before the update is needed, and rows with the same code under another name
    // stay untouched.
    if (s.name != row->entry.name)
      for (const char* table : {"jxc_goodslist", "jxc_xjyh"})
        dm().execSql(QStringLiteral("update ") + QLatin1String(table) +
                         QStringLiteral(" set ghs_name=? where ghs_name=? and ghs_sn=?"),
                     {s.name, row->entry.name, sn});
    // The k_djtxt condition limits the change to opening rows. An opening changed to 0 leaves both
    // rows in place with zero amounts; they are not deleted.
    if (rewriteOpening)
      for (const char* table : {"jxc_ysyfk", "jxc_ysyfk_dj"})
        dm().execSql(QStringLiteral("update ") + QLatin1String(table) +
                         QStringLiteral(" set k_yfje=?,k_ljje=? where k_type=? and k_ghskh=? and k_djtxt=?"),
                     {opening, opening, k.ledgerType, sn, k.openingText});
    tx.commit();
    return {{}, sn};
  });
}

// An empty answer means the delete may go ahead, and that includes a partner that is already gone.
// The tests stop at the first use found. Business is reported ahead of the built-in rule, so a
// built-in partner with postings gets the used text.
QString deleteRefusal(Kind kind, const QString& sn) {
  const KindInfo& k = info(kind);
  const QString codeColumn = col(kind, "sn");
  const std::optional<PartnerRow> row = partnerBySn(kind, sn);
  if (!row) return {};
  bool used = usage::namedByDocumentHeader(codeColumn, sn);
  // Each table is searched by the partner's own code column, so a table added to moreTables must
  // have a column of that name.
  for (const QString& table : k.moreTables) {
    if (used) break;
    used = anyRow(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + codeColumn +
                      QStringLiteral("=? limit 1"),
                  {sn});
  }
  // Its own opening rows go with it; any other ledger row or partner document keeps it.
  for (const char* table : {"jxc_ysyfk", "jxc_ysyfk_dj"}) {
    if (used) break;
    // The coalesce matters: comparing NULL with <> yields NULL, so a row without a type or text
    // would be missed. With it, such a row counts as use. A supplier row passes only if it has
    // both "YF" and the opening text.
    used = anyRow(QStringLiteral("select 1 from ") + QLatin1String(table) +
                      QStringLiteral(" where k_ghskh=? and k_type=? and (coalesce(k_djlx,'')<>? or coalesce(k_djtxt,'')<>?) limit 1"),
                  {sn, k.ledgerType, k.docPrefix, k.openingText});
  }
  // Cash rows carry the code of either kind: the name copy tells whose it is.
  if (!used)
    used = anyRow(QStringLiteral("select 1 from jxc_xjyh where ghs_sn=? and ghs_name=? limit 1"), {sn, row->entry.name});
  if (used) return k.usedText;
  if (sn == kBuiltInPartner) return k.builtInText;
  return {};
}

// The check and the deletes share one transaction. For a partner found there, deleteRefusal has
// let only opening rows through, which is why the broad deleteOpeningRows can follow.
QString deletePartner(Kind kind, const QString& sn) {
  return retryTransient(dm().ADOConn, [&]() -> QString {
    Transaction tx(dm().ADOConn);
    const QString refusal = deleteRefusal(kind, sn);
    if (!refusal.isEmpty()) return refusal;
    dm().execSql(QStringLiteral("delete from ") + info(kind).table + QStringLiteral(" where ") + col(kind, "sn") +
                     QStringLiteral("=?"),
                 {sn});
    deleteOpeningRows(kind, sn);
    tx.commit();
    return {};
  });
}

// Changes the flag alone and does not report whether a row was found: an unknown code updates
// nothing and raises no refusal here.
void setDisabled(Kind kind, const QString& sn, bool disabled) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("update ") + info(kind).table + QStringLiteral(" set ") + col(kind, "forbid") +
                   QStringLiteral("=? where ") + col(kind, "sn") + QStringLiteral("=?"),
               {disabled ? 1 : 0, sn});
  tx.commit();
}

// Stores a short code set by hand, in upper case. It lasts until the next modifyPartner, which
// derives the code from the name again.
void setShortCode(Kind kind, const QString& sn, const QString& shortCode) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("update ") + info(kind).table + QStringLiteral(" set ") + col(kind, "jm") +
                   QStringLiteral("=? where ") + col(kind, "sn") + QStringLiteral("=?"),
               {text(sanitizeName(shortCode.trimmed().toUpper())), sn});
  tx.commit();
}

// An existing supplier name is a plain refusal here, not a question as when adding. The customer's
// level name becomes the supplier type. Balance, default and disabled flags start at 0, so the
// copy has no opening document and is active even if the customer was disabled.
SaveResult copyCustomerToSuppliers(const QString& customerSn) {
  return retryTransient(dm().ADOConn, [&]() -> SaveResult {
    Transaction tx(dm().ADOConn);
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select * from jxc_khxx where kh_sn=?"), {customerSn});
    q.open();
    if (!q.next()) return SaveResult::refused(vanishedText());
    const QString name = q.str(QStringLiteral("kh_name"));
    if (anyRow(QStringLiteral("select id from jxc_ghsxx where ghs_name=? limit 1"), {name}))
      return SaveResult::refused(QStringLiteral("供货商已经存在！"));
    // Taken from the suppliers' own numbering, so the copy's code need not equal the customer's.
    const QString sn = nextMasterCode(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"));
    QVariantList values{sn, name, text(sanitizeName(getPyInitialsAnsi(name)))};
    // The order must follow the insert's columns from ghs_lxr to ck_name: three values are already
    // in the list, and these eight make up the eleven placeholders.
    for (const char* c : {"kh_lxr", "kh_tele", "kh_address", "kh_note", "kt_name", "z_name", "ck_sn", "ck_name"})
      values << text(q.str(QLatin1String(c)));
    dm().execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,"
                                "gt_name,z_name,ck_sn,ck_name,ghs_default,ghs_forbid,ghs_lwje,ghs_pl) "
                                "values (?,?,?,?,?,?,?,?,?,?,?,0,0,0,0)"),
                 values);
    tx.commit();
    return {{}, sn};
  });
}

QList<Level> customerLevels() {
  QList<Level> out;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select kt_sn,kt_name from jxc_khtype order by id"));
  q.open();
  while (q.next()) out << Level{q.str(0), q.str(1)};
  return out;
}

QStringList salesmanNames() { return firstColumn(QStringLiteral("select u_name from jxc_user order by id")); }

// Walks both lists once, so the stored names must be in tree order. With the tree A, B, C and
// "A,C," stored, the result is true, false, true. The position moves on only after a match, so a
// stored name missing from the tree leaves those after it unchecked.
QList<bool> salesmenChecked(const QStringList& treeNames, const QString& storedList) {
  const QStringList stored = storedList.split(QLatin1Char(','), Qt::SkipEmptyParts);
  QList<bool> out;
  qsizetype at = 0;
  for (const QString& name : treeNames) {
    const bool match = at < stored.size() && stored[at] == name;
    if (match) ++at;
    out << match;
  }
  return out;
}

// In order of id, so types that an import added come after the ones already there.
QStringList supplierTypes() { return firstColumn(QStringLiteral("select gt_name from jxc_ghstype order by id")); }
QStringList areaNames() { return firstColumn(QStringLiteral("select z_name from jxc_zone order by id")); }

}  // namespace masterdata::partners
