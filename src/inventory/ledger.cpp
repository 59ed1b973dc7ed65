#include "inventory/ledger.h"

#include "core/documentkinds.h"
#include "core/fifoowed.h"
#include "core/goodsledger.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "db/datamodule.h"

namespace inventory {

namespace {

// Columns the movement view shows besides the six movement columns.  Goods and class are
// joined outer: a movement of a goods without class, or of a deleted goods, is still listed.
// The warehouse master is not joined: each row carries its warehouse's name, and the
// operator binding reads the master once through a subquery instead of once a row.
const QString kLedgerColumns = QStringLiteral(
    "y.g_name,y.dw_name,y.gg_name,y.color_name,y.g_sccs,x.id,x.gl_flag,x.gl_djh,x.gl_kdrq,x.g_sn,z.gc_name,"
    "x.gl_kc,x.gl_pjjj,x.gl_kczje,x.gl_checker,x.gl_chkrq,x.gl_sqsl,x.gl_sqje,x.a_name,x.ghs_name,x.ck_name,"
    "x.gl_note,x.ck_sn");
const QString kLedgerJoins = QStringLiteral(
    " from jxc_goodslist x left join jxc_goods y on x.g_sn=y.g_sn left join jxc_goodsclass z on y.gc_sn=z.gc_sn "
    "where ");
const QString kLedgerLike = QStringLiteral(" like ? escape '\\'");

// The keyword, class, warehouse and binding conditions; `goods` is the alias whose goods
// columns the keyword is matched against (the goods master, or the ledger's own copies).
void ledgerFilters(const LedgerSearch& s, const QString& goods, QString& sql, QVariantList& params) {
  const QString key = sanitizeInput(s.keyword.trimmed());
  if (!key.isEmpty()) {
    QStringList terms;
    for (const char* c : {"g_sn", "g_jm", "g_name", "gg_name"}) {
      terms << goods + QLatin1Char('.') + QLatin1String(c) + (s.exact ? QStringLiteral("=?") : kLedgerLike);
      params << (s.exact ? key : likeContaining(key));
    }
    sql += QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // Matched exactly on the master, the goods are few: their rows are read by the goods'
    // index instead of every row of the period being joined to its master and tested.
    if (s.exact && goods == QLatin1String("y")) {
      QStringList masters;
      for (const char* c : {"g_sn", "g_jm", "g_name", "gg_name"}) {
        masters << QStringLiteral("m.") + QLatin1String(c) + QStringLiteral("=?");
        params << key;
      }
      sql += QStringLiteral(" and x.g_sn in (select m.g_sn from jxc_goods m where ") + masters.join(QStringLiteral(" or ")) +
             QLatin1Char(')');
    }
  }
  if (!s.classCode.isEmpty()) {
    // Class codes are hierarchical prefixes: the class with all its subclasses.  The pattern
    // is the contains-pattern without its leading %.
    sql += QStringLiteral(" and y.gc_sn") + kLedgerLike;
    params << likeContaining(s.classCode).mid(1);
  }
  if (!s.warehouse.isEmpty() && s.warehouse != QLatin1String("-1")) {
    sql += QStringLiteral(" and x.ck_sn=?");
    params << s.warehouse;
  } else if (warehouseBound()) {
    sql += QStringLiteral(" and x.ck_sn in (select m.ck_sn from jxc_ckxx m where m.ck_asn") + kLedgerLike +
           QLatin1Char(')');
    params << operatorWarehousePattern();
  }
}

// CASE over the members, keyed by the movement code and naming every code: a row's code is
// compared once with the codes listed before it, where a chain of whole conditions tested
// each member's code anew, and all of them for the columns the row's member leaves at
// `otherwise` (the list reads seven such columns of every row of the period).  `pick` gives
// a member's expression, or nullptr when the member leaves the column at `otherwise`.
template <class Pick>
QString ledgerMemberCase(Pick pick, const QString& otherwise, QVariantList* labels = nullptr) {
  const std::vector<LedgerMember>& members = ledgerMembers();
  const auto value = [&](const LedgerMember& m) {
    const char* expr = pick(m);
    if (!expr) return otherwise;
    if (!labels) return QString::fromLatin1(expr);
    *labels << QString::fromUtf8(m.label);
    return QStringLiteral("cast(? as varchar(32))");
  };
  QString sql = QStringLiteral("case x.gl_flag");
  QList<QByteArray> listed;
  for (const LedgerMember& first : members) {
    if (listed.contains(first.flag)) continue;
    listed << first.flag;
    sql += QStringLiteral(" when '") + QLatin1String(first.flag) + QStringLiteral("' then ");
    if (!first.condition) {
      sql += value(first);
      continue;
    }
    // The code's members, each on its own further condition.
    sql += QStringLiteral("case");
    for (const LedgerMember& m : members)
      if (qstrcmp(m.flag, first.flag) == 0)
        sql += QStringLiteral(" when ") + QLatin1String(m.condition ? m.condition : "1=1") + QStringLiteral(" then ") +
               value(m);
    sql += QStringLiteral(" else ") + otherwise + QStringLiteral(" end");
  }
  return sql + QStringLiteral(" else ") + otherwise + QStringLiteral(" end");
}

// A cover's correction row (stock value of no quantity under the covering document) is listed
// on the inbound side with what it adds to the stock's value, whatever its code's sign and
// whether or not a member takes a row of no quantity of that code (a transfer's), so that in
// less out is the book.  `correction` its expression of the column, `others` the members'.
QString correctionOr(const QString& correction, const QString& others) {
  return QStringLiteral("case when ") + coverCorrectionRowSql(QStringLiteral("x")) + QStringLiteral(" then ") +
         correction + QStringLiteral(" else ") + others + QStringLiteral(" end");
}

// A correction row's label: its code's inbound member's (a return's, a transfer in's).
QString correctionLabel(QVariantList& labels) {
  QString sql = QStringLiteral("case x.gl_flag");
  QList<QByteArray> listed;
  for (const LedgerMember& m : ledgerMembers()) {
    if (!m.inbound || listed.contains(m.flag)) continue;
    listed << m.flag;
    sql += QStringLiteral(" when '") + QLatin1String(m.flag) + QStringLiteral("' then cast(? as varchar(32))");
    labels << QString::fromUtf8(m.label);
  }
  return sql + QStringLiteral(" else '' end");
}

QString ledgerMovementColumns(QVariantList& labels) {
  QString sql = QStringLiteral(",");
  const QString correction = correctionLabel(labels);
  sql += correctionOr(correction, ledgerMemberCase([](const LedgerMember& m) { return m.label; }, QStringLiteral("''"), &labels)) +
         QStringLiteral(" as dnote");
  const struct {
    bool inbound;
    const char* LedgerMember::*expr;
    const char* name;
  } columns[] = {
      {true, &LedgerMember::price, "rkdj"},  {true, &LedgerMember::qty, "rksl"},  {true, &LedgerMember::amount, "rkje"},
      {false, &LedgerMember::price, "ckdj"}, {false, &LedgerMember::qty, "cksl"}, {false, &LedgerMember::amount, "ckje"},
  };
  for (const auto& c : columns) {
    const bool value = c.inbound && c.expr == &LedgerMember::amount;
    sql += QStringLiteral(",") +
           correctionOr(value ? coverCorrectionValueSql(QStringLiteral("x")) : QStringLiteral("0"),
                        ledgerMemberCase([&c](const LedgerMember& m) { return m.inbound == c.inbound ? m.*c.expr : nullptr; },
                                         QStringLiteral("0"))) +
           QStringLiteral(" as ") + QLatin1String(c.name);
  }
  return sql;
}

// The rows some member takes.  Written as one CASE rather than a chain of OR: the chain lets
// the engine gather the rows through the movement-code index and sort the whole period,
// while the CASE leaves it the ledger's index in listing order, so the first rows come at once.
QString ledgerAnyMember() {
  return QStringLiteral("(") + correctionOr(QStringLiteral("1"), ledgerMemberCase([](const LedgerMember&) { return "1"; }, QStringLiteral("0"))) +
         QStringLiteral(")=1");
}

}  // namespace

const std::vector<LedgerMember>& ledgerMembers() {
  // Sales and sales returns are shown at cost, and so are purchase returns, a transfer's
  // leaving rows and production returns (what the stock lost: the value their pieces had
  // under FIFO, the average under moving average; their amount where they name no cost).
  // xs, ly, dh and jh rows store the issued quantity as a positive number and xt and lt rows
  // a negative one; every other code stores the signed change of stock, so its outbound
  // members negate it.
  static const QByteArray returnedValue = (QStringLiteral("-") + books::rowValueSql(QStringLiteral("x"))).toLatin1();
  static const std::vector<LedgerMember> members = {
      {"qc", "x.gl_sl<>0", "期初数", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"cj", nullptr, "采购入库单", true, "x.gl_dj", "x.gl_sl", "x.gl_je"},
      {"ct", nullptr, "采购退货单", false, "coalesce(x.gl_cbj,x.gl_dj)", "-x.gl_sl", returnedValue.constData()},
      {"xs", "x.gl_sl>=0", "商品销售单", false, "x.gl_cbj", "x.gl_sl", "x.gl_zcb"},
      {"xt", nullptr, "销售退货单", true, "x.gl_cbj", "-x.gl_sl", "abs(x.gl_zcb)"},
      {"xs", "x.gl_sl<0", "销售退货单", true, "x.gl_cbj", "-x.gl_sl", "abs(x.gl_zcb)"},
      {"pd", nullptr, "库存盘点单", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"db", "x.gl_sl>0", "库存调拨入库", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"db", "x.gl_sl<0", "库存调拨出库", false, "coalesce(x.gl_cbj,x.gl_dj)", "-x.gl_sl", returnedValue.constData()},
      {"bs", nullptr, "商品报损", false, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"by", nullptr, "商品报溢", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"cf", "x.gl_sl<0", "被拆分出库", false, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"cf", "x.gl_sl>0", "拆分入库", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"kb", "x.gl_sl<0", "被捆绑出库", false, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"kb", "x.gl_sl>0", "捆绑入库", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"dh", nullptr, "积分换赠品", false, "x.gl_dj", "x.gl_sl", "x.gl_je"},
      {"sc", nullptr, "生产入库单", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"st", nullptr, "生产退回单", false, "coalesce(x.gl_cbj,x.gl_dj)", "-x.gl_sl", returnedValue.constData()},
      {"ly", nullptr, "部门领用单", false, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"lt", nullptr, "部门退回单", true, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"jg", nullptr, "加工入库", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"pl", nullptr, "配料出库", false, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"ws", nullptr, "外发加工收货", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"wp", nullptr, "外发配料消耗", false, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"wt", nullptr, "外发配料调整", false, "x.gl_dj", "-x.gl_sl", "-x.gl_zje"},
      {"jh", nullptr, "客户借货", false, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
      {"hh", nullptr, "客户还货", true, "x.gl_dj", "x.gl_sl", "x.gl_zje"},
  };
  return members;
}

Statement ledgerStatement(const LedgerSearch& s) {
  Statement st;
  if (s.opening) {
    st.sql = QStringLiteral(
        "select x.id,x.gl_flag,x.gl_djh,x.gl_kdrq,x.g_sn,z.gc_name,x.gl_kc,x.gl_pjjj,x.gl_kczje,x.gl_checker,"
        "x.gl_chkrq,x.gl_sqsl,x.gl_sqje,x.a_name,x.ghs_name,x.ck_name,x.gl_note,cast(? as varchar(32)) as dnote,"
        "x.gl_dj as rkdj,"
        "x.gl_sl as rksl,x.gl_zje as rkje,0 as ckdj,0 as cksl,0 as ckje,x.g_name,x.dw_name,x.gg_name,"
        "x.color_name,y.g_sccs,x.ck_sn") +
             kLedgerJoins + QStringLiteral("x.gl_flag='qc'");
    st.params << QStringLiteral("期初数");
    if (s.hideZero) st.sql += QStringLiteral(" and x.gl_sl<>0");
    ledgerFilters(s, QStringLiteral("x"), st.sql, st.params);
    st.sql += QStringLiteral(" order by x.g_sn,x.gl_kdrq,x.id");
    return st;
  }
  // One pass over the period: each row takes its member's label and columns.
  st.sql = QStringLiteral("select ") + kLedgerColumns + ledgerMovementColumns(st.params) + kLedgerJoins +
           QStringLiteral("x.gl_kdrq>=? and x.gl_kdrq<=? and ") + ledgerAnyMember();
  st.params << s.range.fromText() << s.range.toText();
  ledgerFilters(s, QStringLiteral("y"), st.sql, st.params);
  st.sql += QStringLiteral(" order by x.ck_name,x.g_sn,x.gl_kdrq,x.id");
  return st;
}

bool warehouseBound() {
  const LoginState& s = loginState();
  return s.setting(QStringLiteral("cs_cgyh")) == QLatin1String("1") && s.roleSn != kAdministratorRole;
}

WarehouseChoice warehouseChoice(bool allOnlyWhenFree) {
  WarehouseChoice c;
  c.warehouses.sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
  if (warehouseBound()) {
    c.warehouses.sql += QStringLiteral(" where ck_asn") + kLedgerLike;
    c.warehouses.params << operatorWarehousePattern();
    c.offersAll = !allOnlyWhenFree;
  }
  c.warehouses.sql += QStringLiteral(" order by id");
  return c;
}

QList<documents::GoodsClassNode> ledgerClassNodes() {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select gc_key,gc_pid,gc_sn,gc_name from jxc_goodsclass order by gc_key"));
  q.open();
  QList<documents::GoodsClassNode> nodes;
  while (q.next()) nodes.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.str(2), q.str(3)});
  return nodes;
}

Statement activeSuppliers() {
  return {QStringLiteral("select ghs_sn,ghs_name,ghs_jm from jxc_ghsxx where ghs_forbid=0 order by id"), {}};
}

const docs::DocumentKind* ledgerCancelKind(const QString& number) {
  static const QStringList cancelled = {"CJ", "CT", "XS", "XT", "XH", "DB", "PD", "ST", "LT",
                                        "CF", "KB", "BS", "BY", "JH", "HH", "SC", "LY"};
  const QString prefix = docnumber::prefixOf(number);
  if (!cancelled.contains(prefix)) return nullptr;
  const docs::DocumentKind* kind = docs::kindByPrefix(prefix);
  return kind && kind->cancel ? kind : nullptr;
}

}  // namespace inventory
