/*
 * Words the questions and refusals around a save, and changes saved documents while they are still
 * unchecked. Both deletions and the re-dating work in one transaction each: pendingRefusal is
 * asked before the first write and the commit comes last, so header, lines and material lines
 * change together. Where rows carry the header, one number is one document; elsewhere a checked
 * document can share the number with a pending one, and the status condition keeps its header from
 * being deleted.
 */
#include "documents/pendingdocs.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/linematerials.h"
#include "documents/linemath.h"

namespace documents {

QString saveQuestion(bool checks, const QString& query, const QString& waits) {
  return checks ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“") + query +
                      QStringLiteral("”功能中取消审核！")
                : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的") + waits +
                      QStringLiteral("”面板中，进行修改及审核操作！");
}

// Each field needs both its shown text and a chosen code: text typed without a choice is refused,
// and so is a code left over after the text was cleared.
QString departmentEntryRefusal(int lines, const DepartmentEntry& e, const QString& departmentRefusal) {
  if (lines == 0) return QStringLiteral("单据中没有业务发生，不能保存！");
  if (e.handlerText.trimmed().isEmpty() || e.handler.isEmpty()) return QStringLiteral("请选择经办人！");
  if (e.warehouseText.trimmed().isEmpty() || e.warehouse.isEmpty()) return QStringLiteral("请选择仓库！");
  if (e.departmentText.trimmed().isEmpty() || e.department.isEmpty()) return departmentRefusal;
  return {};
}

// Only the exact texts "0" and "False" switch it off; "false" in small letters counts as on, like
// the empty value.
bool checksOnSave(const docs::DocumentKind& kind) {
  const QString value = books::setting(QString::fromLatin1(kind.settings.checkOnSave));
  return value != QLatin1String("0") && value != QLatin1String("False");
}

using books::exec;
using books::exists;

// With several pending headers under the number, the one with the lowest id decides; a header with
// an empty a_name gives the fallback, just as no header does.
QString pendingLinesOwner(const docs::DocumentKind& k, const QString& number, const QString& fallback) {
  const QString owner = books::scalar(QStringLiteral("select a_name from ") + k.header() + QStringLiteral(" where gl_djh=? and ") +
                                          k.status() + QStringLiteral("=0 order by id limit 1"),
                                      {number});
  return owner.isEmpty() ? fallback : owner;
}

LineDeletion deletePendingLine(const docs::DocumentKind& k, const QString& number, qlonglong lineId,
                               const std::function<void()>& headerGone) {
  LineDeletion d;
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString pending = QStringLiteral(" where gl_djh=? and ") + k.status() + QStringLiteral("=0");
  if (auto refused = pendingRefusal(k, number)) {
    d.refusal = *refused;
    return d;
  }
  // A product line takes its share of its product's material lines (removeLineMaterials), read
  // while the line still stands: those of its operator, or, where the rows carry the header and
  // are one document whoever entered them, everyone's.
  if (*k.materialTable) {
    // Matches the same id and number as the delete below, so the id of another document's line
    // finds no row here and no material lines are touched.
    const books::Rows line = books::select(
        QStringLiteral("select coalesce(a_name,'') from ") + k.lines() + QStringLiteral(" where id=? and gl_djh=?"),
        {lineId, number});
    if (!line.empty())
      removeLineMaterials(k, number, lineId, k.rowsCarryHeader ? std::nullopt : std::optional<QString>(line.str(0, 0)));
  }
  d.lineDeleted = exec(QStringLiteral("delete from ") + k.lines() + QStringLiteral(" where id=? and gl_djh=?"), {lineId, number}) > 0;
  if (!d.lineDeleted) return d;
  if (exists(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=? limit 1"), {number})) {
    rewritePendingTotals(k, number);
  } else {
    exec(QStringLiteral("delete from ") + k.header() + pending, {number});
    if (headerGone) headerGone();
    d.headerDeleted = true;
  }
  tx.commit();
  return d;
}

PendingChange deletePendingDocument(const docs::DocumentKind& k, const QString& number,
                                    const std::function<void()>& also) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  const QString pending = QStringLiteral(" where gl_djh=? and ") + k.status() + QStringLiteral("=0");
  if (auto refused = pendingRefusal(k, number)) return PendingChange::refusedWith(refused);
  if (k.rowsCarryHeader) {
    // Every row of the number is the document, whoever entered it.
    for (const QString& table : k.lineTables())
      exec(QStringLiteral("delete from ") + table + QStringLiteral(" where gl_djh=?"), {number});
  } else {
    // Has to come before the test below: with the pending headers gone, a header still found is
    // one that is not pending, and the lines stay for it. Tested earlier, the pending header would
    // find itself and its lines would be left behind.
    exec(QStringLiteral("delete from ") + k.header() + pending, {number});
    // The lines belong to the pending document only while no checked namesake holds the number.
    if (!exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? limit 1"), {number}))
      for (const QString& table : k.lineTables())
        exec(QStringLiteral("delete from ") + table + QStringLiteral(" where gl_djh=?"), {number});
  }
  writeLog(docs::DocumentKind::text(k.texts.deletedLog) + number);
  // Runs before the commit, so an exception from `also` leaves the deletion uncommitted.
  if (also) also();
  tx.commit();
  return PendingChange::done();
}

QString redatePendingRows(const docs::DocumentKind& k, const QString& number, const QString& proposed,
                          const QString& date, const QString& note) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(date, books::closing::Action::Change);
  if (auto refused = pendingRefusal(k, number)) throw CoreError(*refused);
  const QString day = date.left(10);
  QString target = proposed.isEmpty() ? number : proposed;
  // An unchanged number skips both tests, since the document's own rows could make it look taken.
  // With rows under A, a proposed B already in use is replaced by a free number of the day, while
  // an empty proposal keeps A.
  if (target != number && (isDocNumberTaken(k.header(), QStringLiteral("gl_djh"), target) ||
                           numberHeldByOthers(k, target, books::operatorName())))
    target = DraftLines::freeNumber(k, day);
  QString set = QStringLiteral("gl_djh=?,") + k.date() + QStringLiteral("=?");
  QVariantList params{target, day};
  if (*k.head.note) {
    set += QStringLiteral(",") + docs::DocumentKind::col(k.head.note) + QStringLiteral("=?");
    params << sanitizeName(note.trimmed()).left(200);
  }
  // Comes last because the values bind by position: new number, date, the note if the kind has
  // one, then the old number for the where clause.
  params << number;
  exec(QStringLiteral("update ") + k.header() + QStringLiteral(" set ") + set + QStringLiteral(" where gl_djh=?"), params);
  if (*k.materialTable)
    exec(QStringLiteral("update ") + k.materials() + QStringLiteral(" set gl_djh=? where gl_djh=?"), {target, number});
  tx.commit();
  return target;
}

}  // namespace documents
