#include "documents/linematerials.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/rounding.h"

namespace documents {

namespace {

// A product line's stretch of its product's materials, as fractions of the product's total
// quantity.
struct Stretch {
  double from = 0, to = 0;
};

// `lines`: the product's lines in id order (id, quantity).
Stretch stretchOf(const books::Rows& lines, qlonglong lineId) {
  double before = 0, removed = 0, total = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const double qty = round8(lines.num(i, 1));
    if (lines.integer(i, 0) == lineId) {
      before = total;
      removed = qty;
    }
    total += qty;
  }
  if (total > 0) return {before / total, (before + removed) / total};
  // Nothing to share by: the last line holds everything, as at the check.
  return {0, lines.integer(lines.size() - 1, 0) == lineId ? 1.0 : 0.0};
}

// Cuts the stretch out of one group of material lines (`rows` of `materials`: id, material,
// warehouse, quantity, value, received, in id order).
void cutGroup(const docs::DocumentKind& k, const books::Rows& materials, const std::vector<int>& rows, Stretch s) {
  double groupTotal = 0;
  for (int i : rows) groupTotal += round8(materials.num(i, 3));
  const bool byQuantity = groupTotal > 0;
  const double size = byQuantity ? groupTotal : static_cast<double>(rows.size());
  const double start = size * s.from, end = size * s.to;
  double at = 0;
  for (int i : rows) {
    const qlonglong id = materials.integer(i, 0);
    const double qty = round8(materials.num(i, 3));
    const double width = byQuantity ? qty : 1;
    const double taken = round8(std::max(0.0, std::min(end, at + width) - std::max(start, at)));
    at += width;
    if (taken <= 0) continue;
    const double rest = round8(width - taken);
    if (rest <= 0) {
      books::exec(QStringLiteral("delete from ") + k.materials() + QStringLiteral(" where id=?"), {id});
      continue;
    }
    // What stays is the line's share of its quantity and value for the rest of its width.
    const double qtyLeft = shareOut(qty, {rest, taken}, 8).front();
    const double valueLeft = shareOut(materials.num(i, 4), {rest, taken}, books::totalDecimals()).front();
    QString sql = QStringLiteral("update ") + k.materials() + QStringLiteral(" set pl_zsl=?,pl_zcb=?");
    QVariantList values{qtyLeft, valueLeft};
    // A received quantity that followed the total goes on following it; another stays.
    const QVariant& received = materials.value(i, 5);
    if (*k.materialReceived && !received.isNull() && round8(received.toDouble()) == qty) {
      sql += QStringLiteral(",") + docs::DocumentKind::col(k.materialReceived) + QStringLiteral("=?");
      values << qtyLeft;
    }
    books::exec(sql + QStringLiteral(" where id=?"), values << id);
  }
}

}  // namespace

void removeLineMaterials(const docs::DocumentKind& k, const QString& number, qlonglong lineId,
                         const std::optional<QString>& owner) {
  if (!*k.materialTable) return;
  const QString ownerTest = QStringLiteral(" and lower(coalesce(a_name,''))=lower(?)");
  QVariantList lineParams{lineId, number};
  QString lineSql = QStringLiteral("select g_sn from ") + k.lines() + QStringLiteral(" where id=? and gl_djh=?");
  if (owner) {
    lineSql += ownerTest;
    lineParams << *owner;
  }
  const books::Rows line = books::select(lineSql, lineParams);
  if (line.empty()) return;

  // The product's lines and material lines under the number (the owner's only when given).
  QString same = QStringLiteral(" where gl_djh=? and g_sn=?");
  QVariantList params{number, line.str(0, 0)};
  if (owner) {
    same += ownerTest;
    params << *owner;
  }
  const books::Rows lines = books::select(QStringLiteral("select id,coalesce(") + docs::DocumentKind::col(k.line.qty) +
                                              QStringLiteral(",0) from ") + k.lines() + same +
                                              QStringLiteral(" order by id"),
                                          params);
  if (lines.size() <= 1) {
    books::exec(QStringLiteral("delete from ") + k.materials() + same, params);
    return;
  }
  const Stretch stretch = stretchOf(lines, lineId);
  if (stretch.to <= stretch.from) return;

  const books::Rows materials = books::select(
      QStringLiteral("select id,coalesce(pl_gsn,''),coalesce(ck_sn,''),coalesce(pl_zsl,0),coalesce(pl_zcb,0),") +
          (*k.materialReceived ? docs::DocumentKind::col(k.materialReceived) : QStringLiteral("null")) +
          QStringLiteral(" from ") + k.materials() + same + QStringLiteral(" order by id"),
      params);
  std::map<std::pair<QString, QString>, std::vector<int>> groups;
  for (int i = 0; i < materials.size(); ++i) groups[{materials.str(i, 1), materials.str(i, 2)}].push_back(i);
  for (const auto& [material, rows] : groups) cutGroup(k, materials, rows, stretch);
}

}  // namespace documents
