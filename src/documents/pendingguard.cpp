#include "documents/pendingguard.h"

#include "core/bookssql.h"

namespace documents {

ChangeRefusal pendingRefusal(const docs::DocumentKind& k, const QString& number) {
  const QString gone = QStringLiteral("单据") + number + QStringLiteral("已被删除，不能修改！");
  if (number.isEmpty()) return gone;
  // One read: how many rows of the number are pending and how many checked.
  const books::Rows r = books::select(QStringLiteral("select coalesce(sum(case when %1=0 then 1 else 0 end),0),"
                                                     "coalesce(sum(case when %1=1 then 1 else 0 end),0) from %2 "
                                                     "where gl_djh=?")
                                          .arg(k.status(), k.header()),
                                      {number});
  const qlonglong pending = r.empty() ? 0 : r.integer(0, 0);
  const qlonglong checked = r.empty() ? 0 : r.integer(0, 1);
  // Rows that carry the header are one document: one checked row makes it a checked document.
  if (checked > 0 && (pending == 0 || k.rowsCarryHeader)) return kAlreadyChecked;
  if (pending == 0) return gone;
  return std::nullopt;
}

ChangeRefusal pendingLineRefusal(const docs::DocumentKind& k, qlonglong lineId, QString* number,
                                 const QString& shownNumber) {
  const books::Rows r =
      books::select(QStringLiteral("select gl_djh from ") + k.lines() + QStringLiteral(" where id=?"), {lineId});
  if (r.empty()) {
    // A line gone with its document: what happened to the document is what the operator is told.
    if (!shownNumber.isEmpty())
      if (auto refused = pendingRefusal(k, shownNumber)) return refused;
    return kLineGone;
  }
  const QString n = r.str(0, 0);
  if (number) *number = n;
  return pendingRefusal(k, n);
}

}  // namespace documents
