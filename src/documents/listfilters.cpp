/*
 * Builds the conditions and small statements from which document lists are put together. The
 * helpers append SQL text and the matching values side by side, and placeholders are filled by
 * position, so calls must follow the order of the text. The conditions begin with " and ", so the
 * statement needs a where clause already. The warehouse binding is read from the login state at
 * each call.
 */
#include "documents/listfilters.h"

#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "db/database.h"

namespace documents {

const QString kLike = QStringLiteral(" like ? escape '\\'");

void restrictWarehouses(const QString& alias, QString& sql, QVariantList& params) {
  const LoginState& s = loginState();
  if (s.setting(QStringLiteral("cs_cgyh")) != QLatin1String("1") || s.roleSn == kAdministratorRole) return;
  sql += QStringLiteral(" and ") + alias + QStringLiteral(".ck_asn") + kLike;
  params << likeContaining(s.operatorSn);
}

void restrictWarehouseColumn(const QString& column, QString& sql, QVariantList& params) {
  // The condition is built apart first: if it stays empty, no binding applies and no subquery is
  // added.
  QString bound;
  QVariantList values;
  restrictWarehouses(QStringLiteral("w"), bound, values);
  if (bound.isEmpty()) return;
  sql += QStringLiteral(" and ") + column + QStringLiteral(" in (select w.ck_sn from jxc_ckxx w where 1=1") + bound +
         QLatin1Char(')');
  params += values;
}

Statement visibleWarehouses() {
  Statement st;
  // The always-true condition gives the appended " and " something to follow.
  st.sql = QStringLiteral("select c.ck_name,c.ck_sn from jxc_ckxx c where 1=1");
  restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  st.sql += QStringLiteral(" order by c.id");
  return st;
}

Statement allWarehouses() { return {QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"), {}}; }

WarehouseFilter warehouseFilter() {
  WarehouseFilter f;
  f.warehouses = visibleWarehouses();
  const LoginState& s = loginState();
  // Mirrors the early return in restrictWarehouses; the two must change together.
  f.offersAll = s.setting(QStringLiteral("cs_cgyh")) != QLatin1String("1") || s.roleSn == kAdministratorRole;
  return f;
}

void containsAny(const QStringList& columns, const QString& typed, QString& sql, QVariantList& params) {
  const QString text = sanitizeInput(typed.trimmed());
  // Tested after cleaning, since that is the text that gets bound.
  if (text.isEmpty()) return;
  QStringList terms;
  for (const QString& c : columns) {
    terms << c + kLike;
    // Each column has its own placeholder, so the text is bound once per column.
    params << likeContaining(text);
  }
  // The brackets keep the alternatives from loosening the conditions before them.
  sql += QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

void finishList(Statement& st, const QString& warehouseAlias, const QStringList& keyColumns, const QString& typed,
                const QString& rest) {
  restrictWarehouses(warehouseAlias, st.sql, st.params);
  containsAny(keyColumns, typed, st.sql, st.params);
  st.sql += rest;
}

Statement linesWithGoods(const docs::DocumentKind& kind, const QString& goodsColumns, const QString& number,
                         const QString& operatorName) {
  Statement st{QStringLiteral("select a.*,") + goodsColumns + QStringLiteral(" from ") + kind.lines() +
                   QStringLiteral(" a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=?"),
               {number}};
  if (!operatorName.isEmpty()) {
    st.sql += QStringLiteral(" and a.a_name=?");
    st.params << operatorName;
  }
  st.sql += QStringLiteral(" order by a.id");
  return st;
}

void equalsIfGiven(const QString& column, const QString& value, QString& sql, QVariantList& params) {
  if (value.isEmpty()) return;
  sql += QStringLiteral(" and ") + column + QStringLiteral("=?");
  params << value;
}

void classPrefix(const QString& alias, const QString& code, QString& sql, QVariantList& params) {
  if (code.isEmpty()) return;
  sql += QStringLiteral(" and substr(") + alias + QStringLiteral(".gc_sn,1,length(?))=?");
  // Bound twice, for the length and for the comparison: "01" finds "0102" but not "1001".
  params << code << code;
}

}  // namespace documents
