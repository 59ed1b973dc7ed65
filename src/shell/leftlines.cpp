/*
 * Finds document lines whose number has no header and lets their operator continue or delete them.
 * leftDocuments lists them by kind and number, offerQuestion words that list, and the answer
 * passes the same list to keep or drop. Both changes match the number and the operator's name
 * again, so another operator's lines under the same number stay untouched.
 */
#include "shell/leftlines.h"

#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/numbering.h"
#include "db/database.h"
#include "db/schema.h"
#include "shell/presence.h"

namespace shell::leftlines {
namespace {

// A missing name counts as empty, and case is ignored. The placeholder stands at the end of each
// statement, so the operator's name is bound last.
const QString kHis = QStringLiteral("lower(coalesce(a_name,''))=lower(?)");

// The kinds whose entry stores lines without a header, under the operator's name.
std::vector<const docs::DocumentKind*> draftKinds() {
  std::vector<const docs::DocumentKind*> kinds;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    // A left line is known by its missing header, so kinds that keep both in one table or row
    // cannot be searched, nor can kinds without a prefix.
    if (k.rowsCarryHeader || !*k.prefix || k.lines() == k.header()) continue;
    const schema::TableDef* lines = schema::findTable(k.lines());
    // The search filters on a_name and looks into the header table; a kind lacking either in the
    // schema would make the SQL fail.
    if (lines && lines->column(QStringLiteral("a_name")) && schema::findTable(k.header())) kinds.push_back(&k);
  }
  return kinds;
}

const docs::DocumentKind* kindOf(const QString& prefix) {
  for (const docs::DocumentKind* k : draftKinds())
    if (k->prefixText() == prefix) return k;
  return nullptr;
}

}  // namespace

std::vector<LeftDocument> leftDocuments(const QString& operatorName, const QDateTime& at) {
  std::vector<LeftDocument> left;
  if (presence::operatorPresentElsewhere(operatorName, at)) return left;
  for (const docs::DocumentKind* k : draftKinds()) {
    const QString sql = QStringLiteral("select l.gl_djh,count(*) from ") + k->lines() +
                        QStringLiteral(" l where lower(coalesce(l.a_name,''))=lower(?) and l.gl_djh like ? and not exists "
                                       "(select 1 from ") +
                        k->header() + QStringLiteral(" h where h.gl_djh=l.gl_djh) group by l.gl_djh order by l.gl_djh");
    // Where kinds share a line table, the prefix gives each one only its own numbers.
    const QString prefix = k->prefixText() + QStringLiteral("%");
    books::scan(sql, {operatorName, prefix}, [&](const books::RowView& r) {
      left.push_back({k->nameText(), k->prefixText(), r.text(0), int(r.integer(1))});
    });
  }
  return left;
}

QString offerQuestion(const std::vector<LeftDocument>& left) {
  QString text = QStringLiteral("上次退出时有未保存的单据明细：");
  for (const LeftDocument& d : left)
    text += QStringLiteral("\r\n") + d.kindName + QStringLiteral(" ") + d.number + QStringLiteral("：") +
            QString::number(d.lines) + QStringLiteral("条");
  return text + QStringLiteral("\r\n\r\n是否继续录入？（选择“否”将删除这些明细）");
}

void keep(const QString& operatorName, const std::vector<LeftDocument>& left, const QString& day) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const LeftDocument& d : left) {
    const docs::DocumentKind* k = kindOf(d.prefix);
    if (!k) continue;
    // The number is asked for on the header table, where the left lines have no row of their own.
    const QString target = nextDocNumberForDate(k->header(), QStringLiteral("gl_djh"), k->prefixText(), day);
    if (target == d.number) continue;
    // leftDocuments looks in the main line table only; the kind's other line tables must move
    // along, or one document's parts would stand under two numbers.
    for (const QString& table : k->lineTables())
      books::exec(QStringLiteral("update ") + table + QStringLiteral(" set gl_djh=? where gl_djh=? and ") + kHis,
                  {target, d.number, operatorName});
  }
  tx.commit();
}

void drop(const QString& operatorName, const std::vector<LeftDocument>& left) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const LeftDocument& d : left)
    if (const docs::DocumentKind* k = kindOf(d.prefix))
      for (const QString& table : k->lineTables())
        books::exec(QStringLiteral("delete from ") + table + QStringLiteral(" where gl_djh=? and ") + kHis,
                    {d.number, operatorName});
  tx.commit();
}

}  // namespace shell::leftlines
