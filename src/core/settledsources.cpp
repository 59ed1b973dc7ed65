/*
 * Finds documents whose gl_djh2 names a document that a settlement has removed. One fixed table of
 * references is read in both directions: from a document to be checked to the sources it needs,
 * and from a document kind to the tables that may still name its numbers. Nothing is written here.
 */
#include "core/settledsources.h"

#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentmoney.h"
#include "core/numbering.h"
#include "platform/clock.h"

namespace books::sources {

const std::vector<SourceReference>& sourceReferences() {
  static const std::vector<SourceReference> references = {
      {"XT", "jxc_xsthsp", "XS"},
      {"LT", "jxc_bmlysp", "LY"},
      {"WS", "jxc_wfshd", "WF"},
  };
  return references;
}

QStringList tablesNaming(const QString& prefix) {
  QStringList tables;
  for (const SourceReference& ref : sourceReferences())
    if (prefix == QLatin1String(ref.source)) tables << QLatin1String(ref.table);
  // Added here rather than to sourceReferences, because an entry there would also make
  // settledSourceRefusal refuse these registrations.
  if (docs::documentMoneySide(prefix) != nullptr) tables << QStringLiteral("jxc_ysyfk_dj");
  return tables;
}

QString settledSourceRefusal(const docs::DocumentKind& kind, const QString& number) {
  for (const SourceReference& ref : sourceReferences()) {
    if (!docs::isKind(&kind, ref.prefix)) continue;
    const docs::DocumentKind& source = docs::kind(ref.source);
    const Rows named = select(QStringLiteral("select distinct gl_djh2 from ") + QLatin1String(ref.table) +
                                  QStringLiteral(" r where r.gl_djh=? and coalesce(r.gl_djh2,'')<>'' and not exists "
                                                 "(select 1 from ") +
                                  source.header() + QStringLiteral(" s where s.gl_djh=r.gl_djh2) order by gl_djh2"),
                              {number});
    for (int i = 0; i < named.size(); ++i) {
      const QString gone = named.str(i, 0);
      const QDate day = docnumber::dayOf(gone);
      // A missing header alone refuses nothing: the number must carry a valid day and that day
      // must be settled. Otherwise the loop goes on to the next named document.
      if (!day.isValid() ||
          !books::closing::settledUpTo(day.toString(platform::kDateFormat)))
        continue;
      return QStringLiteral("单据") + number + QStringLiteral("引用的") + source.nameText() + QStringLiteral("【") + gone +
             QStringLiteral("】已经数据结算，不能审核！");
    }
  }
  return {};
}

}  // namespace books::sources
