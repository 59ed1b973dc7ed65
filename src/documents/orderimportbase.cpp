/*
 * Builds the queries that offer orders for import and runs the copies that put their lines on a
 * draft. Table and column names come from the order's rules through namesOf, and the lists and
 * copies share its openLine test, so what is listed as open is also what is copied. The list
 * functions only return statements with their parameters, while the import functions write inside
 * the draft's store. In the SQL the aliases are fixed: a is the order header, e its line, b the
 * partner, c the warehouse, d the handler and g the goods.
 */
#include "documents/orderimportbase.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/listfilters.h"

namespace documents {

namespace {

// The names an order kind's import lists read.
struct ImportNames {
  QString header, lines, date, partnerTable, partnerSn, partnerName, partnerJm;
  QString qty, progress;  // ordered and received or delivered so far
  QString openLine = {};    // an order line `e` with something left
  QString openHeader = {};  // a checked, non-void order `a` of the range
};

// The partner names are built from the ledger kind: a kind "ab" would give the table jxc_abxx and
// the columns ab_name and ab_jm. The rules' kind must be set, as it is dereferenced unchecked.
ImportNames namesOf(const OrderRules& o) {
  const docs::DocumentKind& k = *o.kind;
  const QString p = k.partnerLedgerKind();
  ImportNames n{.header = k.header(),
                .lines = k.lines(),
                .date = k.date(),
                .partnerTable = QStringLiteral("jxc_") + p + QStringLiteral("xx"),
                .partnerSn = k.partnerCol(),
                .partnerName = p + QStringLiteral("_name"),
                .partnerJm = p + QStringLiteral("_jm"),
                .qty = docs::DocumentKind::col(k.line.qty),
                .progress = QString::fromLatin1(o.progress)};
  // Ordered 10 with progress 4 is open; 10 of 10 or 12 of 10 is not. A null progress counts as 0.
  n.openLine = QStringLiteral("e.%1>coalesce(e.%2,0)").arg(n.qty, n.progress);
  // Holds two placeholders, the range's first and last day, both inclusive. Callers must bind
  // these before the parameters of later conditions.
  n.openHeader = QStringLiteral("a.%1=1 and coalesce(a.%2,0)=0 and a.%3>=? and a.%3<=?")
                     .arg(k.status(), QString::fromLatin1(o.voidColumn), n.date);
  return n;
}

// The order's join with its partner, warehouse and handler.
QString partnerJoins(const ImportNames& n) {
  // These are inner joins, so an order whose partner, warehouse or handler row is gone drops out
  // of the lists.
  return QStringLiteral(" join %1 b on a.%2=b.%2 join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn")
      .arg(n.partnerTable, n.partnerSn);
}

void restrictWarehouse(const OrderImportFilter& f, QString& sql, QVariantList& params) {
  if (f.warehouse.isEmpty() || f.warehouse == QLatin1String("-1")) return;
  sql += QStringLiteral(" and a.ck_sn=?");
  params << f.warehouse;
}

// The number column is passed in because the document view searches a.gl_djh and the line view
// e.gl_djh.
QStringList partnerKeys(const ImportNames& n, const QString& number) {
  return {number, QStringLiteral("b.") + n.partnerName, QStringLiteral("b.") + n.partnerJm,
          QStringLiteral("b.") + n.partnerSn};
}

// The order lines `e` a copy takes: those meeting `which` of a checked, non-void order, and
// only open ones unless the original quantities are taken.
QString copiedLines(const OrderRules& o, ImportQuantities quantities, const QString& which) {
  const ImportNames n = namesOf(o);
  // The order's state is tested again at copy time, so one unchecked or voided since the list was
  // read yields no lines. `which` holds the only placeholder written here.
  return which +
         QStringLiteral(" and exists (select 1 from %1 a where a.gl_djh=e.gl_djh and a.%2=1 and coalesce(a.%3,0)=0)")
             .arg(n.header, o.kind->status(), QString::fromLatin1(o.voidColumn)) +
         (quantities.original ? QString() : QStringLiteral(" and ") + n.openLine);
}

}  // namespace

QString wholeOrderQuestion(const DraftLines& draft) {
  return draft.lineCount() > 0 ? QStringLiteral("当前单据已有商品，整单导入将替换这些商品，确认吗？") : QString();
}

Statement importableOrders(const OrderRules& o, const OrderImportFilter& f) {
  const ImportNames n = namesOf(o);
  Statement st;
  st.sql = QStringLiteral("select a.*,b.%1,b.%2,c.ck_name,d.u_name from %3 a")
               .arg(n.partnerName, n.partnerJm, n.header) +
           partnerJoins(n) + QStringLiteral(" where ") + n.openHeader;
  st.params << f.range.fromText() << f.range.toText();
  if (!f.showCompleted)
    st.sql +=
        QStringLiteral(" and exists (select 1 from %1 e where e.gl_djh=a.gl_djh and %2)").arg(n.lines, n.openLine);
  restrictWarehouse(f, st.sql, st.params);
  containsAny(partnerKeys(n, QStringLiteral("a.gl_djh")), f.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by ") + QString::fromLatin1(o.importOrderBy);
  return st;
}

// Completed lines are returned too, with dsl 0, or negative when more came than was ordered (10
// ordered, 12 received gives -2).
Statement importOrderLines(const OrderRules& o, const QString& orderNumber) {
  const ImportNames n = namesOf(o);
  return {QStringLiteral("select e.*,g.g_name,g.gg_name,g.color_name,g.g_jm,e.%1-coalesce(e.%2,0) as dsl "
                         "from %3 e join jxc_goods g on e.g_sn=g.g_sn where e.gl_djh=? order by e.id")
              .arg(n.qty, n.progress, n.lines),
          {orderNumber}};
}

Statement importableOrderLines(const OrderRules& o, const OrderImportFilter& f) {
  const ImportNames n = namesOf(o);
  const docs::LineColumns& l = o.kind->line;
  Statement st;
  st.sql = QStringLiteral("select e.id,e.gl_djh,a.%1,e.g_sn,g.g_name,e.dw_name,g.gg_name,g.color_name,e.%2,e.%3,"
                          "e.%3-coalesce(e.%2,0) as dsl,e.%4,e.%5,e.%6,b.%7,c.ck_name,d.u_name from %8 e join %9 a on "
                          "e.gl_djh=a.gl_djh")
               .arg(n.date, n.progress, n.qty, docs::DocumentKind::col(l.price), docs::DocumentKind::col(l.discount),
                    docs::DocumentKind::col(l.total), n.partnerName, n.lines, n.header) +
           partnerJoins(n) + QStringLiteral(" join jxc_goods g on e.g_sn=g.g_sn where ") + n.openHeader;
  st.params << f.range.fromText() << f.range.toText();
  // Here the open test applies to the line itself, so a partly completed order shows just its
  // remaining lines.
  if (!f.showCompleted) st.sql += QStringLiteral(" and ") + n.openLine;
  restrictWarehouse(f, st.sql, st.params);
  containsAny(partnerKeys(n, QStringLiteral("e.gl_djh")) +
                  QStringList{QStringLiteral("e.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
              f.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
  return st;
}

QString orderOfLine(const OrderRules& o, qlonglong orderLineId) {
  books::StatementScope scope;
  return books::scalar(QStringLiteral("select gl_djh from ") + o.kind->lines() + QStringLiteral(" where id=?"),
                       {orderLineId});
}

// The delete and the copy share one store call, so they belong to the same unit of work. If no
// line qualifies, the operator's old lines are still deleted and 0 is answered.
int importWholeOrder(DraftLines& draft, const OrderRules& rules, const OrderLineCopy& copy, const QString& orderNumber,
                     ImportQuantities quantities) {
  int written = 0;
  books::StatementScope scope;
  // Appended after the copy's own SELECT, so the lines are inserted in the order's entry order;
  // the insert text must therefore not end with an ordering of its own.
  const QString sql = copy.insert(quantities, copiedLines(rules, quantities, QStringLiteral("e.gl_djh=?"))) +
                      QStringLiteral(" order by e.id");
  const QString op = draft.operatorName();
  draft.store([&](const QString& number) {
    // Only the operator's own lines give way to the order.
    books::exec(QStringLiteral("delete from ") + draft.kind().lines() +
                    QStringLiteral(" where gl_djh=? and lower(coalesce(a_name,''))=lower(?)"),
                {number, op});
    // The binding order is fixed by OrderLineCopy: document number, operator, then the placeholder
    // of the where part, here the order number.
    written = books::exec(sql, {number, op, orderNumber});
    if (copy.afterCopy) copy.afterCopy(number, orderNumber);
  });
  return written;
}

int importSelectedLines(DraftLines& draft, const OrderRules& rules, const OrderLineCopy& copy,
                        const QList<qlonglong>& orderLineIds, ImportQuantities quantities) {
  int written = 0;
  // Leaves before the draft is touched, and makes the first() call below valid.
  if (orderLineIds.isEmpty()) return 0;
  books::StatementScope scope;
  const QString sql = copy.insert(quantities, copiedLines(rules, quantities, QStringLiteral("e.id=?")));
  const QString op = draft.operatorName();
  // Looked up only when a follow-up step needs it. Lines chosen from several orders still pass
  // just the first one's order.
  const QString firstOrder = copy.afterCopy ? orderOfLine(rules, orderLineIds.first()) : QString();
  draft.store([&](const QString& number) {
    // One insert runs per id, which keeps the caller's order; a line that no longer qualifies adds
    // 0 to the count.
    for (const qlonglong id : orderLineIds) written += books::exec(sql, {number, op, id});
    if (copy.afterCopy) copy.afterCopy(number, firstOrder);
  });
  return written;
}

std::optional<OrderHeader> orderHeader(const OrderRules& o, const QString& orderNumber) {
  const docs::DocumentKind& k = *o.kind;
  const ImportNames n = namesOf(o);
  books::StatementScope scope;
  // Left joins keep the order even when its partner, warehouse or handler row is missing; those
  // names are then blank. Sorting by status descending puts a checked row (1) before an unchecked
  // one (0).
  const books::Rows r = books::select(
      QStringLiteral("select a.gl_djh,a.%1,b.%2,c.ck_name,d.u_name,a.%3,a.%4,a.%5 from %6 a "
                     "left join %7 b on a.%1=b.%1 left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                     "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.%8 desc,a.id limit 1")
          .arg(n.partnerSn, n.partnerName, docs::DocumentKind::col(k.head.account),
               docs::DocumentKind::col(k.head.note), docs::DocumentKind::col(k.head.settlement), n.header,
               n.partnerTable, k.status()),
      {orderNumber});
  if (r.empty()) return std::nullopt;
  return OrderHeader{.number = r.str(0, 0), .partnerSn = r.str(0, 1), .partnerName = r.str(0, 2),
                     .warehouseName = r.str(0, 3), .handlerName = r.str(0, 4), .account = r.str(0, 5),
                     .note = r.str(0, 6), .settlement = static_cast<int>(r.integer(0, 7))};
}

}  // namespace documents
