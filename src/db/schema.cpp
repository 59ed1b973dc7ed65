/*
 * Turns the engine-neutral table descriptions into a lookup index and into the SQL that creates or
 * extends the tables on SQLite and PostgreSQL. The first lookup gathers the described groups,
 * checks them against the creation order and keeps the result for the rest of the run. The
 * statement builders don't use that index: they work from the description passed in, and both
 * creating a table and adding a column go through columnDefinition, so a column gets the same type
 * either way.
 */
#include "db/schema.h"

#include <QHash>
#include <stdexcept>

#include "db/schema_tables.h"

namespace schema {
namespace {

// The order in which a new account set's tables are made.  Nothing refers to another table
// by a constraint; the order is kept so that every set is built the same way.
const char* const kCreationOrder[] = {
      "jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx",
      "jxc_kcsp", "jxc_goodstmp", "jxc_ghsxx", "jxc_goodsprice", "jxc_import", "jxc_importchk",
      "jxc_importdata", "jxc_goodsremind", "jxc_ghstype", "jxc_zone", "jxc_ghsfk", "jxc_khxx",
      "jxc_khtype", "jxc_khfk", "jxc_user", "jxc_admin", "jxc_company", "jxc_goodslist", "jxc_djbz",
      "jxc_jhsp", "jxc_jhd", "jxc_tempspbd", "jxc_tempspxf", "jxc_wxfk", "jxc_tempyyfx", "jxc_xjyh",
      "jxc_shdj", "jxc_shsp", "jxc_ghsbj", "jxc_thd", "jxc_thsp", "jxc_log", "jxc_fkfs", "jxc_fkmx",
      "jxc_bbgl", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp", "jxc_xsthd", "jxc_khbj",
      "jxc_lsxssptemp", "jxc_hyfl", "jxc_hyxx", "jxc_hyjbxx", "jxc_posxsd", "jxc_posxssp",
      "jxc_jfsz", "jxc_jfdh", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_yhzh", "jxc_kcdbd",
      "jxc_dbsp", "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy", "jxc_cfsptmp",
      "jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp", "jxc_ckjth",
      "jxc_kcjs", "jxc_htgl", "jxc_ftpcs", "jxc_khhtgl", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz",
      "jxc_jhgl", "jxc_tx", "jxc_fylx", "jxc_zcmx", "jxc_gdzc", "jxc_gdzcbf", "jxc_gdzcbg",
      "jxc_gdzcjy", "jxc_gdzcwx", "jxc_gdzclb", "jxc_gdzccs", "jxc_gdzctmp", "jxc_backup", "jxc_fd",
      "jxc_lsfdxx", "jxc_nj", "jxc_tm", "jxc_txm", "jxc_tmdy", "jxc_email", "jxc_numeric",
      "jxc_role", "jxc_mryt", "jxc_jbgl", "jxc_poshb", "jxc_xtcs", "jxc_txdisp", "jxc_dxdz",
      "jxc_czxf", "jxc_postable", "jxc_posthsp", "jxc_posthd", "jxc_hyxssp", "jxc_hyxsd",
      "jxc_poskx", "jxc_dhd", "jxc_dhzp", "jxc_crk", "jxc_rjd", "jxc_rjsp", "jxc_sptjtmp",
      "jxc_sptjb", "jxc_tkc", "jxc_zpxx", "jxc_zpjh", "jxc_zsd", "jxc_zszp", "jxc_hyyh",
      "jxc_hyczzs", "jxc_hyzdy", "jxc_hycs", "jxc_hyxf", "jxc_hycstmp", "jxc_hycsjl", "jxc_hyzp",
      "jxc_jbgl2", "jxc_plxx", "jxc_plxxtmp", "jxc_scjgd", "jxc_scjgdlb", "jxc_scjgdpl",
      "jxc_scjgdwsh", "jxc_scjgdwshlb", "jxc_scjgdwshpl", "jxc_scjgdpltmp", "jxc_fcwxd",
      "jxc_ghsjsfs", "jxc_dept", "jxc_sms", "jxc_smshy", "jxc_smscs", "jxc_khjh", "jxc_khjhsp",
      "jxc_khjhsptmp", "jxc_wfjgd", "jxc_wfjgdpl", "jxc_wfshd", "jxc_wftzd", "jxc_wftzdpl",
      "jxc_scrkd", "jxc_scrksp", "jxc_scrkdwsh", "jxc_scrkspwsh", "jxc_bmlyd", "jxc_bmlysp",
      "jxc_ysyfk", "jxc_plan", "jxc_planlb", "jxc_planpl", "jxc_bqjl", "jxc_jxchz", "jxc_kcpdsp",
      "jxc_rksp", "jxc_rkd", "jxc_cksp", "jxc_ckd", "jxc_ysyfk_dj", "jxc_planpd", "jxc_fpdjb",
      "jxc_kdd", "jxc_kdgs", "jxc_jgrkd", "jxc_jgrksp", "jxc_goodstm", "jxc_goodsdw",
      "jxc_goodsdwtmp", "jxc_tempspxf2", "jxc_hjxx", "jxc_poscs", "jxc_xshhsp", "jxc_xshhd",
      "jxc_cgsp", "jxc_cgd", "jxc_xssp", "jxc_xsd", "jxc_wfshlist", "jxc_cfkbmb", "jxc_planpltmp",
      "jxc_rklist", "jxc_cklist", "jxc_wxcs", "jxc_wxsp", "jxc_djh_moves", "jxc_djh_floor", "jxc_jsrq", "jxc_wxd",
      "jxc_online", "jxc_qcjs"
};

// Holds pointers into the description lists, not copies, so those lists must outlive it and must
// not be resized.
struct Index {
  std::vector<const TableDef*> ordered;
  QStringList names;
  QHash<QString, const TableDef*> byName;
};

// Built on the first call; C++ makes concurrent first callers wait for it. If a check throws, the
// static stays uninitialised, so the exception reaches the caller and the next call builds again.
const Index& index() {
  static const Index idx = [] {
    Index i;
    QHash<QString, const TableDef*> all;
    for (const auto* group : {&detail::masterTables(), &detail::tradeTables(), &detail::stockTables(),
                              &detail::productionTables(), &detail::ledgerTables(), &detail::adminTables(),
                              &detail::posTables(), &detail::assetsTables(), &detail::stagingTables()}) {
      for (const TableDef& t : *group) {
        const QString name = QString::fromLatin1(t.name);
        // Without this check the insert would silently replace the earlier description of the same
        // name.
        if (all.contains(name)) throw std::logic_error("table described twice: " + name.toStdString());
        all.insert(name, &t);
      }
    }
    for (const char* n : kCreationOrder) {
      const QString name = QString::fromLatin1(n);
      const TableDef* t = all.value(name);
      // A new table needs both a description and a place in kCreationOrder; this catches a missing
      // description, the size check below a missing place.
      if (!t) throw std::logic_error("table in the creation order without a description: " + name.toStdString());
      i.ordered.push_back(t);
      i.names << name;
      i.byName.insert(name, t);
    }
    // Each name in byName was found in all, so the sizes are equal only when no description was
    // left out of the order.
    if (i.byName.size() != all.size()) throw std::logic_error("described table missing from the creation order");
    return i;
  }();
  return idx;
}

}  // namespace

QStringList TableDef::columnNames() const {
  // The key is not part of columns, so it is put in front here.
  QStringList names{QStringLiteral("id")};
  for (const ColumnDef& c : columns) names << QString::fromLatin1(c.name);
  return names;
}

// Linear search ignoring letter case. The result points into columns and lives as long as they do;
// "id" gives nullptr because the key is not listed there.
const ColumnDef* TableDef::column(const QString& name) const {
  for (const ColumnDef& c : columns)
    if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Independent of the engine: Int and Integer, or Varchar and NVarchar, stay distinct here although
// columnDefinition merges them.
QString declaredType(const ColumnDef& c) {
  switch (c.type) {
    case ColType::Int: return QStringLiteral("int");
    case ColType::Integer: return QStringLiteral("integer");
    case ColType::Bit: return QStringLiteral("bit");
    case ColType::Numeric: return QStringLiteral("numeric(28,8)");
    case ColType::Varchar: return QStringLiteral("varchar(%1)").arg(c.length);
    case ColType::NVarchar: return QStringLiteral("nvarchar(%1)").arg(c.length);
    case ColType::Text: return QStringLiteral("text");
  }
  // Reached only by a value outside the enumerators.
  return {};
}

// Keys are stored as described, in lower case, so the argument is trimmed and lowered to match; an
// unknown name yields the hash's default, nullptr.
const TableDef* findTable(const QString& name) { return index().byName.value(name.trimmed().toLower()); }

const std::vector<const TableDef*>& schemaTables() { return index().ordered; }

const QStringList& tableNames() { return index().names; }

// Decided by column name alone, so it holds for a_name in every table that has one, such as the
// log as well as the operators.
bool isCaseInsensitive(const ColumnDef& c) {
  const QLatin1String name(c.name);
  return name == QLatin1String("a_name") || name == QLatin1String("zt_name");
}

// An NVarchar a_name of length 32 becomes "a_name VARCHAR(32) COLLATE NOCASE" on SQLite and
// "a_name varchar(32)" on PostgreSQL.
QString columnDefinition(const ColumnDef& c, Engine engine) {
  const bool lite = engine == Engine::SQLite;
  QString type;
  switch (c.type) {
    case ColType::Int:
    case ColType::Integer:
      type = lite ? QStringLiteral("INTEGER") : QStringLiteral("integer");
      break;
    case ColType::Bit:
      // A yes/no column is never unknown: 0 unless written.
      type = lite ? QStringLiteral("INTEGER DEFAULT 0") : QStringLiteral("smallint DEFAULT 0");
      break;
    case ColType::Numeric:
      // REAL on SQLite so that a division of two such columns stays fractional.
      type = lite ? QStringLiteral("REAL") : QStringLiteral("numeric(28,8)");
      break;
    case ColType::Varchar:
    case ColType::NVarchar:
      // PostgreSQL enforces the length, counted in characters; SQLite accepts it but does not
      // enforce it.
      type = (lite ? QStringLiteral("VARCHAR(%1)") : QStringLiteral("varchar(%1)")).arg(c.length);
      break;
    case ColType::Text:
      type = lite ? QStringLiteral("TEXT") : QStringLiteral("text");
      break;
  }
  // NOCASE folds only the ASCII letters. It must follow the type and any default, hence appended
  // last.
  if (lite && isCaseInsensitive(c)) type += QStringLiteral(" COLLATE NOCASE");
  return QString::fromLatin1(c.name) + QLatin1Char(' ') + type;
}

namespace {
// The ledgers whose running columns every back-dated posting rewrites on all later rows.  On
// PostgreSQL each rewrite leaves the old version of the row behind; with room kept free on
// their pages the new version stays on the row's own page (no index entry is added, as no
// indexed column changes) and the next visit of the page reclaims the old ones, so the
// tables keep their size between vacuums instead of growing by every rewritten row.
constexpr const char* kRewrittenLedgers[] = {"jxc_goodslist", "jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb"};
// A percentage: inserts fill a page only to half, and the rest is left for new versions of its
// rows.
constexpr int kRewrittenLedgerFill = 50;

bool isRewrittenLedger(const QString& table) {
  for (const char* t : kRewrittenLedgers)
    if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

QString createStatement(const TableDef& table, Engine engine) {
  QString sql = QStringLiteral("create table ") + QString::fromLatin1(table.name) + QStringLiteral(" (");
  // AUTOINCREMENT keeps SQLite from reusing the id of a deleted last row. BY DEFAULT lets an
  // insert supply its own id on PostgreSQL, but such an insert does not advance the sequence.
  sql += engine == Engine::SQLite ? QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")
                                  : QStringLiteral("id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
  for (const ColumnDef& c : table.columns) sql += QStringLiteral(", ") + columnDefinition(c, engine);
  sql += QLatin1Char(')');
  // SQLite has no fillfactor, so the clause is written for PostgreSQL only.
  if (engine != Engine::SQLite && isRewrittenLedger(QString::fromLatin1(table.name)))
    sql += QStringLiteral(" with (fillfactor=%1)").arg(kRewrittenLedgerFill);
  return sql;
}

// The column lands after the existing ones, whatever its place in the description. Existing rows
// read 0 in a yes/no column and NULL in others.
QString addColumnStatement(const TableDef& table, const ColumnDef& column, Engine engine) {
  return QStringLiteral("alter table ") + QString::fromLatin1(table.name) + QStringLiteral(" add column ") +
         columnDefinition(column, engine);
}

// Uses the same list and percentage as createStatement, so older and new sets end with the same
// setting. PostgreSQL does not rewrite existing pages for it.
QStringList ledgerPageRoomStatements(Engine engine) {
  QStringList statements;
  if (engine == Engine::SQLite) return statements;
  for (const char* t : kRewrittenLedgers)
    statements << QStringLiteral("alter table %1 set (fillfactor=%2)").arg(QLatin1String(t)).arg(kRewrittenLedgerFill);
  return statements;
}

}  // namespace schema
