/*
 * Assembles the SQL of the two-kind document lists and of the summaries wrapped around such
 * queries; nothing is run here. documentList writes one select per side and joins them with union
 * all, so the sides must yield the same columns in the same order. owedAmount supplies the
 * open-amount expression a side can show and filter by, and listTotalsOf wraps a finished list to
 * count and sum it.
 */
#include "documents/documentlist.h"
#include "platform/numbers.h"

namespace documents {

const QString kOwesSomething = QStringLiteral(">") + platform::kQuantityToleranceSql;

// Each column is coalesced because one null would make the whole difference null. The parentheses
// let a comparison be appended: payable 100, paid 60, discount 5 and 15 paid later leave 20, or 25
// without the discount.
QString owedAmount(const QString& prefix, bool withDiscount) {
  const auto column = [&prefix](const char* name) -> QString {
    return QStringLiteral("coalesce(a.") + prefix + QLatin1String(name) + QStringLiteral(",0)");
  };
  QString owed = QLatin1Char('(') + column("yfje") + QLatin1Char('-') + column("sfje");
  if (withDiscount) owed += QLatin1Char('-') + column("yhje");
  return owed + QLatin1Char('-') + column("hkje") + QLatin1Char(')');
}

// The list becomes a subquery and no placeholder is added, so its parameters stay valid in their
// order. Over no rows n is 0 and the sums are null.
Statement listTotalsOf(Statement list, const QStringList& summed) {
  QString columns = QStringLiteral("select count(*) as n");
  for (const QString& f : summed) columns += QStringLiteral(",sum(t.%1) as %1").arg(f);
  list.sql = columns + QStringLiteral(" from (") + list.sql + QStringLiteral(") t");
  return list;
}

// The group by is appended straight after `inner`, which therefore must not end in an order by.
// Goods missing from jxc_goods drop out; goods without a class stay.
QString goodsSummaryOver(const QString& inner) {
  return QStringLiteral(
             "select g.id,s.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,k.gc_name,"
             "s.sl,s.zje,s.je,s.taxje from (") +
         inner +
         QStringLiteral(
             " group by c.g_sn) s join jxc_goods g on g.g_sn=s.g_sn left join jxc_goodsclass k on "
             "g.gc_sn=k.gc_sn order by g.id");
}

Statement documentList(const std::vector<const DocumentListSide*>& sides, const DocumentListShape& shape,
                       const DocumentListFilter& q, bool ordered) {
  Statement st;
  QStringList parts;
  const QString a = QStringLiteral("a.");
  for (const DocumentListSide* side : sides) {
    const QString date = a + QString::fromLatin1(q.byCheckDate ? side->checkDate : side->date);
    QString sql = QString::fromLatin1(side->select).arg(*side->open) + QString::fromLatin1(shape.sharedColumns) +
                  QStringLiteral(" from ") + QString::fromLatin1(side->header) + QStringLiteral(" a") +
                  QString::fromLatin1(shape.partnerJoin) +
                  QStringLiteral(
                      " left join jxc_user c on a.u_sn=c.u_sn left join jxc_ckxx d on a.ck_sn=d.ck_sn where a.") +
                  QString::fromLatin1(side->status) + QStringLiteral("=1 and ") + date + QStringLiteral(">=? and ") +
                  date + QStringLiteral("<=?");
    // Values must follow the placeholders from left to right: the select's caption and sort key,
    // then the two date bounds, then whatever the filters below append.
    st.params << QString::fromUtf8(side->kindText) << QString::fromLatin1(side->order) << q.range.fromText()
              << q.range.toText();
    restrictWarehouses(QStringLiteral("d"), sql, st.params);
    QStringList textColumns = shape.partnerText;
    textColumns << QStringLiteral("a.gl_djh") << a + QString::fromLatin1(side->note);
    if (*side->extraText) textColumns << a + QString::fromLatin1(side->extraText);
    containsAny(textColumns, q.text, sql, st.params);
    // The amount is written out again because a where clause cannot use the select's column alias.
    if (q.openOnly) sql += QStringLiteral(" and ") + *side->open + kOwesSomething;
    equalsIfGiven(QStringLiteral("a.ck_sn"), q.advanced.warehouseSn, sql, st.params);
    equalsIfGiven(QStringLiteral("a.a_name"), q.advanced.operatorName, sql, st.params);
    parts << sql;
  }
  const QString date = q.byCheckDate ? QStringLiteral("chkrq") : QStringLiteral("rq");
  const QString number = QString::fromLatin1(shape.numberColumn);
  st.sql = parts.join(QStringLiteral(" union all "));
  if (ordered) {
    const QString down = q.newestFirst ? QStringLiteral(" desc") : QString();
    // The order by applies to the whole union, so it uses output column names every side must
    // provide. dsort stays ascending even when newest comes first, which keeps the kinds in a
    // fixed order within a date.
    st.sql += QStringLiteral(" order by ") + date + down + QStringLiteral(",dsort,") + number + down;
  }
  return st;
}

}  // namespace documents
