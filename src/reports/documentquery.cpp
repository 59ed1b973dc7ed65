#include "reports/documentquery.h"

#include <QStringList>

#include "core/documentkinds.h"
#include "core/numbering.h"
#include "documents/listfilters.h"

namespace reports {

// The pieces of the statements, apart from the other reports' (the library builds as one unit).
namespace documentquerysources {

enum class Party { None, Supplier, Customer, Department };

// What the list takes from a kind beyond its description (header, date, status, warehouse
// column, amounts and note come from the kind where it has them).
struct QuerySource {
  const char* prefix;  // the kind; "DH" the points-for-gift header, which has no kind
  const char* label;
  int dsort;
  Party party;
  bool warehouse;  // joined with its warehouse; else "------"
  bool handler;    // joined with its handler; else ''
  const char* djh2;   // the column of the source number; "" for '' and "-" for "------"
  const char* alsoSearch;  // a searched column besides the number and the note ("" none)
  const char* note;        // where the kind names none
  bool binding;            // restricted by the operator-to-warehouse binding
  const char* flagColumn = "";  // production receipts and returns share a table
  int flagValue = 0;
  bool numberPrefix = false;    // department documents share a table: told by the prefix
  bool oneRowPerNumber = false; // one row per product: the first stands for the order
};

const QuerySource kSources[] = {
    {"CJ", "采购进货单", 1, Party::Supplier, true, true, "gl_djh2", "gl_djh2", "", true},
    {"CT", "采购退货单", 2, Party::Supplier, true, true, "", "", "", true},
    {"XS", "商品销售单", 4, Party::Customer, true, true, "gl_djh2", "gl_djh2", "", true},
    {"XT", "销售退货单", 5, Party::Customer, true, true, "", "", "", true},
    {"DB", "库存调拨单", 7, Party::None, true, true, "-", "", "", true},
    {"DH", "赠品兑换单", 12, Party::None, true, false, "-", "", "dh_note", true},
    {"BS", "商品报损单", 8, Party::None, true, true, "-", "", "", true},
    {"BY", "商品报溢单", 9, Party::None, true, true, "-", "", "", true},
    {"CF", "商品拆分单", 10, Party::None, true, true, "-", "", "cf_note", true},
    {"KB", "商品捆绑单", 11, Party::None, true, true, "-", "", "kb_note", true},
    {"JG", "生产加工单", 12, Party::None, true, true, "-", "", "jg_note", false},
    {"WF", "外发加工单", 13, Party::Supplier, false, true, "-", "", "wf_note", false, "", 0, false, true},
    {"SC", "生产入库单", 14, Party::Department, true, true, "-", "", "sc_note", false, "sc_flag", 1},
    {"ST", "生产退库单", 14, Party::Department, true, true, "-", "", "sc_note", false, "sc_flag", -1},
    {"LY", "部门领用单", 15, Party::Department, true, true, "-", "", "ly_note", false, "", 0, true},
    {"LF", "部门报废单", 15, Party::Department, true, true, "-", "", "ly_note", false, "", 0, true},
    {"LT", "部门退回单", 15, Party::Department, true, true, "-", "", "ly_note", false, "", 0, true},
};

// The kinds whose amounts due and paid the list shows; every other kind shows 0, whatever
// money its header carries (a production receipt's cost, an outsourcing order's fee).
const char* const kWithMoney[] = {"CJ", "CT", "XS", "XT"};

bool showsMoney(const QuerySource& s) {
  for (const char* prefix : kWithMoney)
    if (qstrcmp(prefix, s.prefix) == 0) return true;
  return false;
}

// The points-for-gift header, which no kind describes.
constexpr const char* kGiftHeader = "jxc_dhd";
constexpr const char* kGiftDate = "dh_dhrq";

const QString kText = QStringLiteral("cast(? as varchar(32))");
const QString kZero = QStringLiteral("cast(0 as numeric(28,8))");

QString column(const char* name) { return QStringLiteral("a.") + QString::fromLatin1(name); }

// One selection of the list.  The select list's texts are bound in their order, then the
// conditions'.
QString selection(const QuerySource& s, const documents::DateRange& range, const QString& key, QVariantList& params) {
  const docs::DocumentKind* kind = docs::kindByPrefix(QString::fromLatin1(s.prefix));
  const QString header = kind ? kind->header() : QString::fromLatin1(kGiftHeader);
  const QString date = column(kind ? kind->dateColumn : kGiftDate);
  const QString note = column(kind && *kind->head.note ? kind->head.note : s.note);
  const bool money = kind && *kind->head.payable && showsMoney(s);
  auto bound = [&params](const QString& value) {
    params << value;
    return kText;
  };
  QString sql = QStringLiteral("select a.gl_djh as djh,") + date + QStringLiteral(" as rq,");
  sql += (money ? column(kind->head.payable) : kZero) + QStringLiteral(" as yfje,");
  sql += (money ? column(kind->head.paid) : kZero) + QStringLiteral(" as sfje,");
  sql += bound(QString::fromUtf8(s.label)) + QStringLiteral(" as zflx,");
  sql += note + QStringLiteral(" as dnote,a.a_name,");
  QString tables = header + QStringLiteral(" a");
  QString where = QStringLiteral(" where 1=1");
  auto join = [&](const char* table, const char* alias, const char* key, const QString& on) {
    tables += QLatin1Char(',') + QString::fromLatin1(table) + QLatin1Char(' ') + QString::fromLatin1(alias);
    where += QStringLiteral(" and ") + QString::fromLatin1(alias) + QLatin1Char('.') + QString::fromLatin1(key) +
             QLatin1Char('=') + on;
  };
  switch (s.party) {
    case Party::None:
      sql += bound(QStringLiteral("---------"));
      break;
    case Party::Supplier:
      sql += QStringLiteral("p.ghs_name");
      join("jxc_ghsxx", "p", "ghs_sn", QStringLiteral("a.ghs_sn"));
      break;
    case Party::Customer:
      sql += QStringLiteral("p.kh_name");
      join("jxc_khxx", "p", "kh_sn", QStringLiteral("a.kh_sn"));
      break;
    case Party::Department:
      sql += QStringLiteral("p.de_name");
      join("jxc_dept", "p", "de_sn", QStringLiteral("a.de_sn"));
      break;
  }
  sql += QStringLiteral(" as ghskh,");
  if (s.handler) {
    sql += QStringLiteral("u.u_name");
    join("jxc_user", "u", "u_sn", QStringLiteral("a.u_sn"));
  } else {
    sql += bound(QString());
  }
  sql += QStringLiteral(" as u_name,");
  if (s.warehouse) {
    sql += QStringLiteral("d.ck_name");
    join("jxc_ckxx", "d", "ck_sn", column(kind ? kind->warehouseColumn : "ck_sn"));
  } else {
    sql += bound(QStringLiteral("------"));
  }
  sql += QStringLiteral(" as ck_name,");
  if (*s.djh2 == '-')
    sql += bound(QStringLiteral("------"));
  else
    sql += *s.djh2 ? column(s.djh2) : bound(QString());
  sql += QStringLiteral(" as djh2,cast(? as integer) as dsort from ") + tables + where;
  params << s.dsort;
  if (kind) sql += QStringLiteral(" and ") + column(kind->statusColumn) + QStringLiteral("=1");
  if (*s.flagColumn) {
    sql += QStringLiteral(" and ") + column(s.flagColumn) + QStringLiteral("=?");
    params << s.flagValue;
  }
  if (s.numberPrefix) {
    sql += QStringLiteral(" and ") + docnumber::hasPrefixSql(QStringLiteral("a.gl_djh"), QString::fromLatin1(s.prefix), params);
  }
  if (s.oneRowPerNumber)
    sql += QStringLiteral(" and a.id=(select min(b.id) from ") + header + QStringLiteral(" b where b.gl_djh=a.gl_djh)");
  sql += QStringLiteral(" and ") + date + QStringLiteral(">=? and ") + date + QStringLiteral("<=?");
  params << range.fromText() << range.toText();
  QStringList searched = {QStringLiteral("a.gl_djh")};
  if (*s.alsoSearch) searched << column(s.alsoSearch);
  searched << note;
  documents::containsAny(searched, key, sql, params);
  if (s.binding) documents::restrictWarehouses(QStringLiteral("d"), sql, params);
  return sql;
}

struct LineSource {
  const char* prefix;
  const char* table;  // "" the kind's line table
  const char* qty;
  bool unitOfLine;    // the line keeps its unit; else the goods'
};

const LineSource kLines[] = {
    {"CJ", "", "jh_sl", true},  {"CT", "", "th_sl", true},  {"XS", "", "ls_sl", true},  {"XT", "", "th_sl", true},
    {"DB", "", "db_sl", true},  {"BS", "", "bs_sl", false}, {"BY", "", "by_sl", false}, {"SC", "", "sc_sl", false},
    {"ST", "", "sc_sl", false}, {"LY", "", "ly_sl", false}, {"LT", "", "ly_sl", false}, {"LF", "", "ly_sl", false},
    {"CF", "", "cf_sl", false}, {"KB", "", "kb_sl", false}, {"JG", "", "jg_sl", false}, {"WF", "", "wf_sl", false},
    {"DH", "jxc_dhzp", "dh_sl", false},
};

}  // namespace documentquerysources

Statement documentQuery(const documents::DateRange& range, const QString& key) {
  using namespace documentquerysources;
  Statement st;
  QStringList parts;
  for (const QuerySource& s : kSources) parts << selection(s, range, key, st.params);
  st.sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") q order by dsort,djh");
  return st;
}

Statement documentLines(const QString& number) {
  using namespace documentquerysources;
  const QString prefix = docnumber::prefixOf(number);
  for (const LineSource& l : kLines) {
    if (prefix != QLatin1String(l.prefix)) continue;
    const docs::DocumentKind* kind = docs::kindByPrefix(prefix);
    const QString table = *l.table ? QString::fromLatin1(l.table) : kind->lines();
    Statement st;
    st.sql = QStringLiteral("select l.") + QString::fromLatin1(l.qty) +
             QStringLiteral(" as sl,g.g_sn,g.g_name,") + (l.unitOfLine ? QStringLiteral("l") : QStringLiteral("g")) +
             QStringLiteral(".dw_name,g.gg_name,g.color_name from ") + table +
             QStringLiteral(" l,jxc_goods g where l.g_sn=g.g_sn and l.gl_djh=? order by l.id");
    st.params << number;
    return st;
  }
  return {};
}

}  // namespace reports
