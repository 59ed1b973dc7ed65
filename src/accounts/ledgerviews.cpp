/*
 * Builds the queries behind the receivables and payables ledgers, recomputes their running
 * balances and decides whether a document may still take money. Two constant tables hold the
 * names, codes and labels of the customer and supplier sides, so the same functions serve both.
 * The query functions run nothing against the ledger: they glue SQL pieces together and return a
 * Statement with its values. Placeholders are positional, so each piece is appended together with
 * its values, in the order of the text. Partner tables enter the views through partnerSource,
 * which may narrow them to the operator's warehouses.
 */
#include "accounts/ledgerviews.h"

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifoowed.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "platform/clock.h"
#include "platform/numbers.h"

using namespace books;

namespace accounts {

namespace {

// Column, table and flag codes from here are spliced into SQL as text, so they must stay plain
// constants; the Chinese labels are bound as values. Both owing queries give a positive figure
// while something is open. A sale with ls_yfje 100, ls_sfje 60, ls_yhje 5 and ls_hkje 0 gives 35;
// a return with th_yfje -100, th_sfje -40 and th_hkje 0 gives 60, because its subtraction runs the
// other way.
const LedgerSide kReceivables{
    .kind = "kh",
    .partnerTable = "jxc_khxx",
    .partnerSn = "kh_sn",
    .partnerName = "kh_name",
    .partnerForbid = "kh_forbid",
    .phone = "kh_tele",
    .address = "kh_address",
    .openingText = "期初应收",
    .previousText = "上期应收",
    .closingText = "期末应收",
    .docKind = "YS",
    .docKindText = "应收款",
    .moneyKind = "SK",
    .moneyKindText = "收款",
    .goodsOut = "xs",
    .goodsOutText = "商品销售",
    .goodsBack = "xt",
    .goodsBackText = "顾客退货",
    .ownDocument = "XS",
    .ownDocumentOwing = "select ls_yfje-ls_sfje-ls_yhje-ls_hkje from jxc_lsxsd where gl_djh=?",
    .ownReturn = "XT",
    .ownReturnOwing = "select th_sfje+th_hkje-th_yfje from jxc_xsthd where gl_djh=?",
    .wrongDocument = "只能对销售单或退货单进行收款！",
    .notOwing = "该单据不欠款，不需要收款！",
    .documentPaidText = "销售收款",
    .returnPaidText = "退货退款",
    .settleText = "结算差额"};
// Phone and address are empty strings, not null: partnerColumns reads their first character and
// then selects '' in place of a column.
const LedgerSide kPayables{.kind = "ghs",
                           .partnerTable = "jxc_ghsxx",
                           .partnerSn = "ghs_sn",
                           .partnerName = "ghs_name",
                           .partnerForbid = "ghs_forbid",
                           .phone = "",
                           .address = "",
                           .openingText = "期初应付",
                           .previousText = "上期应付",
                           .closingText = "期末应付",
                           .docKind = "YF",
                           .docKindText = "应付款",
                           .moneyKind = "FK",
                           .moneyKindText = "付款",
                           .goodsOut = "cj",
                           .goodsOutText = "采购进货",
                           .goodsBack = "ct",
                           .goodsBackText = "采购退货",
                           .ownDocument = "CJ",
                           .ownDocumentOwing = "select j_yfje-j_sfje-j_yhje-j_hkje from jxc_jhd where gl_djh=?",
                           .ownReturn = "CT",
                           .ownReturnOwing = "select th_sfje+th_hkje-th_yfje from jxc_thd where gl_djh=?",
                           .wrongDocument = "只能对采购单或采购退货单进行付款！",
                           .notOwing = "该单据不欠款，不需要付款！",
                           .documentPaidText = "采购付款",
                           .returnPaidText = "退货收款",
                           .settleText = "结算差额"};

// Goes directly after a column name. The SQL receives a single backslash as the escape character,
// and the value bound to the placeholder is built by likeContaining.
const QString kLedgerLike = QStringLiteral(" like ? escape '\\'");

// For the ASCII codes and SQL fragments of a side; its Chinese labels need ledgerU8, since reading
// their bytes as Latin-1 would garble them.
QString l1(const char* s) { return QString::fromLatin1(s); }
QString ledgerU8(const char* s) { return QString::fromUtf8(s); }

// SQL text with its bound values, appended in order.
struct Sql {
  QString text;
  QVariantList params;
  // Appending text and values in one call keeps the nth value at the nth placeholder. A piece with
  // a placeholder but no value, or added out of turn, would shift all the values after it.
  Sql& add(const QString& t, const QVariantList& p = {}) {
    text += t;
    params += p;
    return *this;
  }
  Sql& add(const Sql& other) { return add(other.text, other.params); }
};

// Ledger dates carry a time, so a comparison with the bare end day would lose that day's rows; the
// suffix moves the upper limit to the end of the day.
QString endOf(const QString& day) { return day + platform::kEndOfDaySuffix; }

QString cleanKey(const QString& key) { return sanitizeInput(key.trimmed()); }

// partnerSource writes its value, if it has one, straight into this piece, so callers can append
// the result without knowing whether the table is narrowed.
Sql partnerTable(const LedgerSide& side, const QString& alias) {
  Sql s;
  s.text = partnerSource(side.partnerTable, side.partnerForbid, alias, s.params);
  return s;
}

// The ids of each partner's last row before (or up to) a date: the latest date,
// then the largest id; optionally only the rows of one handler or one partner.
Sql lastRowIds(const LedgerSide& side, const QString& dateCompare, const QString& date, const QString& staff,
               const QString& partner) {
  // The inner query finds each partner's latest date, the outer one the largest id on that date.
  // The largest id alone would not do: if row 9 was entered late for 20 February and row 7 is
  // dated 1 March, the last row is 7. dateCompare is spliced in as an operator, so it must be a
  // constant such as "<" or "<=".
  Sql s;
  s.add(QStringLiteral("select max(x.id) from jxc_ysyfk x,(select "
                       "k_ghskh,max(k_rq) as kdrq from jxc_ysyfk "
                       "where k_type=? and k_rq") +
            dateCompare + QStringLiteral("?"),
        {side.kindText(), date});
  // The staff code "-1" stands for all handlers and adds no condition.
  if (staff != QLatin1String("-1")) s.add(QStringLiteral(" and u_sn=?"), {staff});
  if (!partner.isEmpty()) s.add(QStringLiteral(" and k_ghskh=?"), {partner});
  s.add(QStringLiteral(" group by k_ghskh) y where x.k_type=? and "
                       "x.k_ghskh=y.k_ghskh and x.k_rq=y.kdrq"),
        {side.kindText()});
  // The handler is tested again outside: another handler's row of the same partner and date could
  // otherwise win with a larger id.
  if (staff != QLatin1String("-1")) s.add(QStringLiteral(" and x.u_sn=?"), {staff});
  s.add(QStringLiteral(" group by x.k_ghskh"));
  return s;
}

// The alias comes with its dot, or empty for an unaliased table. The parentheses keep the "or"
// from escaping the conditions before it, and the key is bound twice, once for the number and once
// for the note. A blank key yields an empty piece, which adds no condition.
Sql keyFilter(const QString& alias, const QString& key, const QString& noteColumn = QStringLiteral("k_note")) {
  const QString k = cleanKey(key);
  if (k.isEmpty()) return {};
  return Sql{QStringLiteral(" and (") + alias + QStringLiteral("gl_djh") + kLedgerLike + QStringLiteral(" or ") +
                 alias + noteColumn + kLedgerLike + QStringLiteral(")"),
             {likeContaining(k), likeContaining(k)}};
}

// An empty partner means all partners, so nothing is appended.
Sql partnerFilter(const QString& column, const QString& partner) {
  if (partner.isEmpty()) return {};
  return Sql{QStringLiteral(" and ") + column + QStringLiteral("=?"), {partner}};
}

// The partner's own columns every view carries (phone and address empty for
// suppliers).
QString partnerColumns(const LedgerSide& side, const QString& alias) {
  // Both sides must give the same three columns, because these views are joined by "union all",
  // which matches columns by position.
  const QString phone = *side.phone ? alias + QLatin1Char('.') + l1(side.phone) : QStringLiteral("''");
  const QString address = *side.address ? alias + QLatin1Char('.') + l1(side.address) : QStringLiteral("''");
  return alias + QLatin1Char('.') + l1(side.partnerName) + QStringLiteral(" as partner_name,") + phone +
         QStringLiteral(" as partner_tele,") + address + QStringLiteral(" as partner_address");
}

// Supplies the "where" itself, so the caller's further conditions must start with "and". Disabled
// partners are dropped here.
QString partnerJoin(const LedgerSide& side, const QString& alias, const QString& codeColumn) {
  return QStringLiteral(" where ") + codeColumn + QLatin1Char('=') + alias + QLatin1Char('.') + l1(side.partnerSn) +
         QStringLiteral(" and ") + alias + QLatin1Char('.') + l1(side.partnerForbid) + QStringLiteral("=0");
}

}  // namespace

QString partnerSource(const char* table, const char* forbidColumn, const QString& alias, QVariantList& params) {
  const LoginState& s = loginState();
  // Without the binding setting, or for the administrator role, the plain table is used and params
  // stays untouched, matching a text that has no placeholder.
  if (!isTrue(s.setting(QStringLiteral("cs_shtc"))) || s.roleSn == kAdministratorRole)
    return l1(table) + QLatin1Char(' ') + alias;
  // The narrowed source keeps partners of the warehouses whose ck_asn contains the operator's
  // code; a partner with ck_sn '-1' fits any of them. "distinct" is needed because such a partner
  // would otherwise appear once per matching warehouse. An operator found in no warehouse gets no
  // partners, not even the '-1' ones, as the join then has no rows.
  params << likeContaining(s.operatorSn);
  return QStringLiteral("(select distinct m.* from ") + l1(table) +
         QStringLiteral(" m,jxc_ckxx n where (m.ck_sn=n.ck_sn or m.ck_sn='-1') and m.") + l1(forbidColumn) +
         QStringLiteral("=0 and n.ck_asn") + kLedgerLike + QStringLiteral(") ") + alias;
}

const LedgerSide& receivablesLedger() { return kReceivables; }
const LedgerSide& payablesLedger() { return kPayables; }

// Lists the period's ledger rows under an opening line per partner. Both halves of the union must
// keep the same columns in the same order. The key narrows the period's rows only; the opening
// line stays whatever the key is.
Statement ledgerDocuments(const LedgerSide& side, const LedgerFilter& f) {
  const QString kind = side.kindText();
  const QString end = endOf(f.end);
  Sql s;
  s.add(QStringLiteral("select * from ("));
  // With one handler chosen there is no opening line, since the balance it would show belongs to
  // the partner across all handlers.
  if (f.staff == QLatin1String("-1")) {
    // The opening line: the last row before the period, or with the zero filter
    // the last row up to its end (its balance then shows the closing amount).
    s.add(QStringLiteral("select a.id,a.k_ghskh,'' as a_name,'' as u_sn,'' as "
                         "u_name,cast(? as varchar(32)) as k_fkfs,"
                         "0 as k_sfje,0 as k_yhje,a.k_ljje as k_qcje,a.k_ljje,0 as "
                         "k_yfje,'' as k_type,"
                         "cast(? as varchar(32)) as k_djlx,cast(? as varchar(32)) as "
                         "k_djtxt,'' as k_note,"
                         "null as k_flag,cast(? as varchar(32)) as k_rq,'' as gl_djh,") +
              partnerColumns(side, QStringLiteral("b")) + QStringLiteral(",1 as dsort from jxc_ysyfk a,"),
          {ledgerU8(side.openingText), ledgerU8(side.openingText), ledgerU8(side.openingText), f.start});
    s.add(partnerTable(side, QStringLiteral("b")));
    s.add(partnerJoin(side, QStringLiteral("b"), QStringLiteral("a.k_ghskh")) + QStringLiteral(" and a.id in ("));
    s.add(f.hideZero ? lastRowIds(side, QStringLiteral("<="), end, QStringLiteral("-1"), f.partner)
                     : lastRowIds(side, QStringLiteral("<"), f.start, QStringLiteral("-1"), f.partner));
    s.add(QStringLiteral(")"));
    s.add(partnerFilter(QStringLiteral("a.k_ghskh"), f.partner));
    // A partner who owed 50 before the period and paid it within has 0 in the last row up to the
    // end, so this line goes, and the matching test below removes the partner's movements too.
    if (f.hideZero) s.add(QStringLiteral(" and a.k_ljje<>0"));
    s.add(QStringLiteral(" union all "));
  }
  // The outer join keeps rows whose handler no longer exists in jxc_user; their name is shown
  // empty.
  s.add(QStringLiteral("select a.id,a.k_ghskh,a.a_name,a.u_sn,coalesce(c.u_name,'') as "
                       "u_name,a.k_fkfs,a.k_sfje,"
                       "a.k_yhje,a.k_qcje,a.k_ljje,a.k_yfje,a.k_type,a.k_djlx,a.k_djtxt,a."
                       "k_note,a.k_flag,a.k_rq,"
                       "a.gl_djh,") +
        partnerColumns(side, QStringLiteral("b")) +
        QStringLiteral(",2 as dsort from jxc_ysyfk a left outer join jxc_user "
                       "c on a.u_sn=c.u_sn,"));
  s.add(partnerTable(side, QStringLiteral("b")));
  s.add(partnerJoin(side, QStringLiteral("b"), QStringLiteral("a.k_ghskh")) +
            QStringLiteral(" and a.k_type=? and a.k_rq>=? and a.k_rq<=?"),
        {kind, f.start, end});
  if (f.staff != QLatin1String("-1")) s.add(QStringLiteral(" and a.u_sn=?"), {f.staff});
  s.add(partnerFilter(QStringLiteral("a.k_ghskh"), f.partner));
  s.add(keyFilter(QStringLiteral("a."), f.key));
  // Zero balances are judged per partner at the period's end, not per row: a partner with an open
  // closing balance keeps the rows at which the balance passed through zero.
  if (f.hideZero) {
    s.add(
        QStringLiteral(" and a.k_ghskh in (select k_ghskh from jxc_ysyfk "
                       "where k_ljje<>0 and id in ("));
    s.add(lastRowIds(side, QStringLiteral("<="), end, QStringLiteral("-1"), f.partner));
    s.add(QStringLiteral("))"));
  }
  // The opening line is dated the bare start day and has dsort 1, so it comes before the movements
  // of that day.
  s.add(QStringLiteral(") t order by k_ghskh,k_rq,dsort,id"));
  return Statement{s.text, s.params};
}

// Gives one line per partner: the balance before the period, the amounts added, the money settled
// and the result. An opening 200 with 500 added and 300 settled closes at 400. Partners without
// movements come from a separate first part, because the sums of the second find no rows for them.
Statement ledgerSummary(const LedgerSide& side, const LedgerFilter& f) {
  const QString kind = side.kindText();
  const QString end = endOf(f.end);
  Sql s;
  s.add(QStringLiteral("select * from ("));
  if (f.staff == QLatin1String("-1") && f.allPartners) {
    // Partners without movements in the period, at the balance of their last
    // earlier row. Like the original, this part keeps disabled partners unless
    // the binding is on.
    s.add(QStringLiteral("select ") + partnerColumns(side, QStringLiteral("b")) +
          QStringLiteral(",x.k_ghskh,x.k_ljje as qcje,0 as yfje,0 as "
                         "sfje,x.k_ljje as wfje from jxc_ysyfk x,"));
    s.add(partnerTable(side, QStringLiteral("b")));
    s.add(QStringLiteral(" where x.k_ghskh=b.") + l1(side.partnerSn) + QStringLiteral(" and x.id in ("));
    s.add(lastRowIds(side, QStringLiteral("<"), f.start, QStringLiteral("-1"), f.partner));
    // Partners with any movement in the period are left to the second part, so nobody is listed
    // twice. The test ignores the key: a partner whose period rows all miss it appears in neither
    // part.
    s.add(QStringLiteral(") and x.k_ghskh not in (select k_ghskh from "
                         "jxc_ysyfk where k_type=? and k_rq>=? and "
                         "k_rq<=?)"),
          {kind, f.start, end});
    if (f.hideZero) s.add(QStringLiteral(" and x.k_ljje<>0"));
    s.add(QStringLiteral(" union all "));
  }
  // Kept as text because it is needed twice, as a column and in the zero filter, where the
  // column's alias cannot be used. A partner without an earlier row has no match in n, hence the
  // coalesce to 0.
  const QString closing = QStringLiteral("coalesce(n.qcje,0)+m.yfje-m.sfje");
  s.add(QStringLiteral("select ") + partnerColumns(side, QStringLiteral("b")) +
            QStringLiteral(",m.k_ghskh,coalesce(n.qcje,0) as qcje,m.yfje,m.sfje,") + closing +
            QStringLiteral(" as wfje from (select k_ghskh,sum(k_yfje) as "
                           "yfje,sum(k_sfje) as sfje from jxc_ysyfk "
                           "where k_type=? and k_rq>=? and k_rq<=?"),
        {kind, f.start, end});
  if (f.staff != QLatin1String("-1")) s.add(QStringLiteral(" and u_sn=?"), {f.staff});
  s.add(partnerFilter(QStringLiteral("k_ghskh"), f.partner));
  // The sums take only rows matching the key, so the amounts and wfje then speak of those rows
  // alone.
  s.add(keyFilter(QString(), f.key));
  s.add(
      QStringLiteral(" group by k_ghskh) m left outer join (select "
                     "k_ghskh,k_ljje as qcje from jxc_ysyfk where id in ("));
  s.add(lastRowIds(side, QStringLiteral("<"), f.start, f.staff, f.partner));
  s.add(QStringLiteral(")) n on m.k_ghskh=n.k_ghskh inner join "));
  s.add(partnerTable(side, QStringLiteral("b")));
  s.add(QStringLiteral(" on b.") + l1(side.partnerSn) + QStringLiteral("=m.k_ghskh where b.") + l1(side.partnerForbid) +
        QStringLiteral("=0"));
  // This closing figure is computed from sums, so it is compared with a tolerance: a rounding
  // remainder must not keep a settled partner in the list. The first part tests a stored balance
  // and can compare with 0.
  if (f.hideZero) s.add(QStringLiteral(" and abs(") + closing + QStringLiteral(")>") + platform::kQuantityToleranceSql);
  s.add(QStringLiteral(") t order by k_ghskh"));
  return Statement{s.text, s.params};
}

// Joins eight parts into one statement: the opening line, added amounts, money rows, goods out,
// goods back, money settled with a document, the remaining difference, and the closing line.
// gl_zje carries each line's signed effect. The lambdas all append to the same text, so the order
// in which they are called is also the order of the bound values. A column added to one part must
// be added at the same place in the others.
Statement ledgerDetail(const LedgerSide& side, const LedgerFilter& f) {
  const QString kind = side.kindText();
  const QString end = endOf(f.end);
  const bool oneStaff = f.staff != QLatin1String("-1");
  const QString goodsHead = QStringLiteral(
      "select a.id,a.ghs_sn as "
      "k_ghskh,a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.gl_bz,a.gl_"
      "sl,a.gl_taxdj,"
      "a.gl_zje,a.gl_dzl,a.gl_tax,a.gl_dj,a.gl_taxje,a.gl_je,cast(? as "
      "varchar(32)) as djlx,a.gl_kdrq as k_rq,a.gl_djh,"
      "a.a_name,a.u_name,");
  const QString emptyGoods = QStringLiteral("'' as g_sn,'' as g_name,'' as dw_name,'' as gg_name,'' as color_name,");
  Sql s;
  s.add(QStringLiteral("select * from ("));
  // The balance before the period and at its end.
  const auto balanceLine = [&](const char* label, const QString& dateCompare, const QString& date,
                               const QString& shownDate, int dsort, bool keyed) {
    // The opening line gets id 0, while the closing line keeps the id of the ledger row it was
    // read from.
    s.add(QStringLiteral("select ") + (dsort == 1 ? QStringLiteral("0") : QStringLiteral("a.id")) +
              QStringLiteral(" as id,a.k_ghskh,") + emptyGoods +
              QStringLiteral("'' as gl_bz,0 as gl_sl,0 as gl_taxdj,a.k_ljje as "
                             "gl_zje,0 as gl_dzl,0 as gl_tax,0 as gl_dj,"
                             "0 as gl_taxje,0 as gl_je,cast(? as varchar(32)) "
                             "as djlx,cast(? as varchar(32)) as k_rq,"
                             "'' as gl_djh,'' as a_name,'' as u_name,") +
              partnerColumns(side, QStringLiteral("b")) + QStringLiteral(",") + QString::number(dsort) +
              QStringLiteral(" as dsort from jxc_ysyfk a,"),
          {ledgerU8(label), shownDate});
    s.add(partnerTable(side, QStringLiteral("b")));
    s.add(partnerJoin(side, QStringLiteral("b"), QStringLiteral("a.k_ghskh")) + QStringLiteral(" and a.id in ("));
    // The balance is taken over all handlers, even when the lines between are limited to one.
    s.add(lastRowIds(side, dateCompare, date, QStringLiteral("-1"), f.partner));
    s.add(QStringLiteral(")"));
    s.add(partnerFilter(QStringLiteral("a.k_ghskh"), f.partner));
    // Used for the closing line only: with a key it stays just when the partner's last row itself
    // matches.
    if (keyed) s.add(keyFilter(QStringLiteral("a."), f.key));
  };
  // The period's documents and money rows of the ledger: rows of the kinds, each with its
  // label (SQL giving the text) and amount, where `also` holds.
  const auto ledgerRowsWhere = [&](const QStringList& kinds, const Sql& label, const QString& amount,
                                   const QString& also) {
    s.add(QStringLiteral("select a.id,a.k_ghskh,") + emptyGoods +
              QStringLiteral("a.k_note as gl_bz,0 as gl_sl,0 as gl_taxdj,") + amount +
              QStringLiteral(" as gl_zje,0 as gl_dzl,0 as gl_tax,0 as gl_dj,0 "
                             "as gl_taxje,0 as gl_je,"));
    // The label stands in the select list, so its values must be bound before those of the partner
    // table and the conditions.
    s.add(label.text, label.params);
    s.add(QStringLiteral(" as djlx,a.k_rq,a.gl_djh,a.a_name,coalesce(c.u_name,'"
                         "') as u_name,") +
          partnerColumns(side, QStringLiteral("b")) +
          QStringLiteral(",2 as dsort from jxc_ysyfk a left outer join "
                         "jxc_user c on a.u_sn=c.u_sn,"));
    s.add(partnerTable(side, QStringLiteral("b")));
    QVariantList kindParams;
    for (const QString& k : kinds) kindParams << k;
    // One placeholder is made per kind, two kinds giving "?,?", and the kinds are bound between
    // k_type and the dates. The texts amount and also are spliced in without values, so they may
    // not contain placeholders.
    s.add(partnerJoin(side, QStringLiteral("b"), QStringLiteral("a.k_ghskh")) + QStringLiteral(" and a.k_type=? and a.k_djlx in (") +
              QStringList(kinds.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
              QStringLiteral(") and a.k_rq>=? and a.k_rq<=?") + also,
          QVariantList{kind} + kindParams + QVariantList{f.start, end});
    if (oneStaff) s.add(QStringLiteral(" and a.u_sn=?"), {f.staff});
    s.add(partnerFilter(QStringLiteral("a.k_ghskh"), f.partner));
    s.add(keyFilter(QStringLiteral("a."), f.key));
  };
  const auto ledgerRows = [&](const char* docKind, const char* label, const QString& amount) {
    Sql text;
    text.add(QStringLiteral("cast(? as varchar(32))"), {ledgerU8(label)});
    ledgerRowsWhere({l1(docKind)}, text, amount, {});
  };
  // The period's goods lines of sales and returns (purchases and returns).  A receipt's or
  // payment's write-off writes its own receivable (payable) row and, under the same number, a
  // line of the balancing goods: the ledger row already lists it, so the line is left out and
  // the rows add up to the closing line.
  const auto goodsRows = [&](const char* flag, const char* label) {
    s.add(goodsHead + partnerColumns(side, QStringLiteral("b")) + QStringLiteral(",2 as dsort from jxc_goodslist a,"),
          {ledgerU8(label)});
    s.add(partnerTable(side, QStringLiteral("b")));
    // In jxc_goodslist the column ghs_sn holds the partner's code for both sides, customers
    // included. The "exists" compares number and partner, so a balancing line is skipped only if
    // its own ledger row is there to replace it.
    s.add(partnerJoin(side, QStringLiteral("b"), QStringLiteral("a.ghs_sn")) +
              QStringLiteral(" and a.gl_flag=? and a.gl_kdrq>=? and a.gl_kdrq<=? and not (a.g_sn=? and exists "
                             "(select 1 from jxc_ysyfk w where w.gl_djh=a.gl_djh and w.k_ghskh=a.ghs_sn and "
                             "w.k_type=? and w.k_djlx=?)) and ") +
              documentLineSql(QStringLiteral("a")),
          {l1(flag), f.start, end, kBalancingGoods, kind, l1(side.docKind)});
    // Goods lines are matched by the handler's name, ledger rows by the code, so the filter must
    // carry both staff and staffName of the same person.
    if (oneStaff) s.add(QStringLiteral(" and a.u_name=?"), {f.staffName});
    s.add(partnerFilter(QStringLiteral("a.ghs_sn"), f.partner));
    s.add(keyFilter(QStringLiteral("a."), f.key, QStringLiteral("gl_bz")));
  };
  balanceLine(side.previousText, QStringLiteral("<"), f.start, f.start, 1, false);
  s.add(QStringLiteral(" union all "));
  // An opening amount moves the balance like a receivable (payable) added.
  ledgerRows(side.docKind, side.docKindText, QStringLiteral("a.k_qcje+a.k_yfje"));
  s.add(QStringLiteral(" union all "));
  // Money lowers the balance, hence the minus sign: a receipt of 80 is listed as -80.
  ledgerRows(side.moneyKind, side.moneyKindText, QStringLiteral("-1*a.k_sfje"));
  s.add(QStringLiteral(" union all "));
  goodsRows(side.goodsOut, side.goodsOutText);
  s.add(QStringLiteral(" union all "));
  goodsRows(side.goodsBack, side.goodsBackText);
  // What the sales and returns (purchases and returns) settled by themselves, so that the
  // lines add up to the closing line: the money taken or paid back with the document, and
  // what its ledger row moved beyond its goods lines.
  const QStringList ownKinds{l1(side.ownDocument), l1(side.ownReturn)};
  Sql paidLabel;
  // One query covers both document kinds, so the label is chosen per row: the document itself gets
  // the first text, its return the second.
  paidLabel.add(QStringLiteral("cast(case when a.k_djlx=? then ? else ? end as varchar(32))"),
                {l1(side.ownDocument), ledgerU8(side.documentPaidText), ledgerU8(side.returnPaidText)});
  s.add(QStringLiteral(" union all "));
  // Documents settled without money get no line here.
  ledgerRowsWhere(ownKinds, paidLabel, QStringLiteral("-1*a.k_sfje"), QStringLiteral(" and a.k_sfje<>0"));
  // The document's lines are found by its number alone, the partner and the movement tested
  // on each: compared in the lookup, the partner's code would let a planner without
  // statistics walk every goods line of the partner, of every date, for each document.
  const QString goodsOfDocument = QStringLiteral(
                                      "coalesce((select sum(case when g.ghs_sn=a.k_ghskh and g.gl_flag in ('") +
                                  l1(side.goodsOut) + QStringLiteral("','") + l1(side.goodsBack) +
                                  QStringLiteral("') then g.gl_zje end) from jxc_goodslist g where g.gl_djh=a.gl_djh),0)");
  // What the ledger row moved less what its goods lines add up to. With an opening 100, goods of
  // 300, 290 in k_yfje and 120 paid at once, the lines read 100, 300, -120 and -10, which gives
  // the closing 270. A document without goods lines counts 0 for them, so its whole amount appears
  // as the difference. The goods flags are spliced in rather than bound, because this text is used
  // twice.
  const QString settled = QStringLiteral("a.k_qcje+a.k_yfje-") + goodsOfDocument;
  Sql settleLabel;
  settleLabel.add(QStringLiteral("cast(? as varchar(32))"), {ledgerU8(side.settleText)});
  s.add(QStringLiteral(" union all "));
  // The tolerance keeps rounding remainders from showing up as differences.
  ledgerRowsWhere(ownKinds, settleLabel, settled, QStringLiteral(" and abs(") + settled + QStringLiteral(")>") + platform::kMoneyToleranceSql);
  s.add(QStringLiteral(" union all "));
  // Its balance is read up to the end of the last day, but the line is dated with the bare day;
  // dsort 3 lets the final sort put it last.
  balanceLine(side.closingText, QStringLiteral("<="), end, f.end, 3, true);
  // Only partners with goods lines, documents or money rows in the period.  The closing line
  // comes last whatever the times of the day's rows (it is dated the end day alone); a
  // document's goods lines come before what it settled.
  // One partner's ledger asks about that partner's rows alone, not every partner's of the period.
  s.add(QStringLiteral(") t where t.k_ghskh in (select ghs_sn from "
                       "jxc_goodslist where (gl_flag=? or gl_flag=?) and "
                       "gl_kdrq>=? and gl_kdrq<=?"),
        {l1(side.goodsOut), l1(side.goodsBack), f.start, end});
  s.add(partnerFilter(QStringLiteral("ghs_sn"), f.partner));
  s.add(QStringLiteral(" union select k_ghskh from "
                       "jxc_ysyfk where k_type=? and "
                       "(k_djlx=? or k_djlx=? or k_djlx=? or k_djlx=?) and k_rq>=? and k_rq<=?"),
        {kind, l1(side.docKind), l1(side.moneyKind), l1(side.ownDocument), l1(side.ownReturn), f.start, end});
  s.add(partnerFilter(QStringLiteral("k_ghskh"), f.partner));
  // Within one document number the goods lines come first, then the money, then the difference.
  // The label of the difference is what tells the last two apart, so it must be the same text that
  // was bound for those lines. This value belongs to the last placeholder of the statement.
  s.add(QStringLiteral(") order by k_ghskh,case when dsort=3 then 1 else 0 end,k_rq,dsort,gl_djh,"
                       "case when g_sn<>'' then 0 when djlx=? then 2 else 1 end,id"),
        {ledgerU8(side.settleText)});
  return Statement{s.text, s.params};
}

// Recomputes one partner, or all of them when partner is empty, in a single transaction, so the
// new balances are committed together. Partners are read from the plain table: neither the
// warehouse binding nor the disabled flag leaves anyone out. A code that is not in the table
// recomputes nothing.
void recalcLedger(const LedgerSide& side, const QString& partner, const QString& fromDate) {
  StatementScope scope;
  Transaction tx(conn());
  Rows partners = partner.isEmpty() ? select(QStringLiteral("select ") + l1(side.partnerSn) + QStringLiteral(" from ") +
                                             l1(side.partnerTable) + QStringLiteral(" order by id"))
                                    : select(QStringLiteral("select ") + l1(side.partnerSn) + QStringLiteral(" from ") +
                                                 l1(side.partnerTable) + QStringLiteral(" where ") +
                                                 l1(side.partnerSn) + QStringLiteral("=? order by id"),
                                             {partner});
  for (int i = 0; i < partners.size(); ++i) recalcPartnerLedger(partners.str(i, 0), side.kindText(), fromDate);
  tx.commit();
}

bool recalcLedgerForName(const LedgerSide& side, const QString& typedName, const QString& pickedSn,
                         const QString& fromDate) {
  const bool typed = !typedName.trimmed().isEmpty();
  // An empty code means all partners further down, so a typed name that was not picked from the
  // list must stop here; otherwise a typing error would start a recalculation of everybody.
  if (typed && pickedSn.isEmpty()) return false;
  // A blank name asks for all partners, even if a code from an earlier pick is still passed in.
  recalcLedger(side, typed ? pickedSn : QString(), fromDate);
  return true;
}

// Returns the refusal to show, or an empty string when money may be booked. The number's prefix
// decides between document and return, then the passed ledger figures are tested, and last the
// document's own table is asked.
QString documentMoneyRefusal(const LedgerSide& side, const QString& number, double rowDue, double rowPaid) {
  const bool isReturn = number.startsWith(l1(side.ownReturn));
  if (!isReturn && !number.startsWith(l1(side.ownDocument))) return ledgerU8(side.wrongDocument);
  // The ledger row shows no debt (a return's row owes the other way).
  if (isReturn ? rowPaid <= rowDue : rowPaid >= rowDue) return ledgerU8(side.notOwing);
  // The ledger figures alone are not enough: the document table also counts the discount and
  // ls_hkje or its counterparts, which may have settled the rest.
  const QString left = scalar(l1(isReturn ? side.ownReturnOwing : side.ownDocumentOwing), {number});
  // An empty answer is refused like a settled document, and so is a remainder no larger than the
  // tolerance, which is only rounding.
  if (left.isEmpty() || left.toDouble() <= platform::kQuantityTolerance) return ledgerU8(side.notOwing);
  return {};
}

}  // namespace accounts
