#include "core/settledsources.h"

#include "core/bookssql.h"
#include "core/documentmoney.h"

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
  if (docs::documentMoneySide(prefix) != nullptr) tables << QStringLiteral("jxc_ysyfk_dj");
  return tables;
}

namespace {

// The day a document number carries (prefix, yymmdd, serial) as "yyyy-MM-dd"; "" when it
// carries none.
QString dayOfNumber(const QString& number) {
  const QString digits = number.mid(2, 6);
  if (number.size() < 8) return {};
  for (const QChar c : digits)
    if (!c.isDigit()) return {};
  return QStringLiteral("20") + digits.left(2) + QLatin1Char('-') + digits.mid(2, 2) + QLatin1Char('-') + digits.mid(4, 2);
}

}  // namespace

QString settledSourceRefusal(const docs::DocumentKind& kind, const QString& number) {
  for (const SourceReference& ref : sourceReferences()) {
    if (kind.prefixText() != QLatin1String(ref.prefix)) continue;
    const docs::DocumentKind& source = docs::kind(ref.source);
    const Rows named = select(QStringLiteral("select distinct gl_djh2 from ") + QLatin1String(ref.table) +
                                  QStringLiteral(" r where r.gl_djh=? and coalesce(r.gl_djh2,'')<>'' and not exists "
                                                 "(select 1 from ") +
                                  source.header() + QStringLiteral(" s where s.gl_djh=r.gl_djh2) order by gl_djh2"),
                              {number});
    for (int i = 0; i < named.size(); ++i) {
      const QString gone = named.str(i, 0);
      const QString day = dayOfNumber(gone);
      if (day.isEmpty() || !exists(QStringLiteral("select 1 from jxc_nj where nj_year>=?"), {day})) continue;
      return QStringLiteral("单据") + number + QStringLiteral("引用的") + source.nameText() + QStringLiteral("【") + gone +
             QStringLiteral("】已经数据结算，不能审核！");
    }
  }
  return {};
}

}  // namespace books::sources
