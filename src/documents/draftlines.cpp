/*
 * Keeps the lines of an unsaved document under a provisional number and moves them whenever that
 * number cannot be kept. Each row is claimed by number and operator name together, so two
 * operators can have lines under one number without touching each other's. Storing runs in one
 * transaction: the closing date is tested, a recorded move is followed, the number is checked or
 * replaced, and only then does the caller's function write. A save instead takes its number inside
 * the caller's own transaction and reports it back through adopt().
 */
#include "documents/draftlines.h"

#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "db/database.h"
#include "documents/linematerials.h"

namespace documents {
namespace {

using books::exists;

// Operators' names are compared as everywhere else: regardless of letter case.
const QString kSameOperator = QStringLiteral("lower(coalesce(a_name,''))=lower(?)");

}  // namespace

bool numberHeldByOthers(const docs::DocumentKind& k, const QString& number, const QString& operatorName) {
  // Where the rows carry the header, the operator's own rows not yet saved are his draft; a
  // saved row (anyone's) holds the number.
  if (k.rowsCarryHeader) {
    if (exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? and ") + k.status() +
                   QStringLiteral(" is not null limit 1"),
               {number}))
      return true;
  } else if (exists(QStringLiteral("select id from ") + k.header() + QStringLiteral(" where gl_djh=? limit 1"), {number}))
    return true;
  // Each line table of the kind is searched, so another operator's row in a secondary table is
  // enough to hold the number. A row without an operator name counts as somebody else's.
  for (const QString& table : k.lineTables())
    if (exists(QStringLiteral("select id from ") + table + QStringLiteral(" where gl_djh=? and not ") + kSameOperator +
                   QStringLiteral(" limit 1"),
               {number, operatorName}))
      return true;
  return false;
}

// The kind is kept by pointer and must outlive the draft. The date is cut to ten characters, so
// "2024-05-01 08:30:00" and "2024-05-01" compare equal in changeDate.
DraftLines::DraftLines(const docs::DocumentKind& kind, QString operatorName, QString date)
    : kind_(&kind), operator_(std::move(operatorName)), date_(date.left(10)) {
  // Only the header table is searched here, unlike in freeNumber, so the operator's own leftover
  // lines do not push him on to another number.
  number_ = nextDocNumberForDate(kind.header(), QStringLiteral("gl_djh"), kind.prefixText(), date_);
}

QString DraftLines::freeNumber(const docs::DocumentKind& k, const QString& date) {
  return nextDocNumberForDate(k.numberTables(), k.prefixText(), date);
}

void DraftLines::moveLines(const QString& from, const QString& to) const {
  for (const QString& table : kind_->lineTables())
    books::exec(QStringLiteral("update ") + table + QStringLiteral(" set gl_djh=? where gl_djh=? and ") + kSameOperator,
                {to, from, operator_});
}

// number_ is left alone because the caller may still roll back, and the object would then name a
// number its lines never reached.
QString DraftLines::ownNumber() const {
  if (!numberHeldByOthers(*kind_, number_, operator_)) return number_;
  const QString fresh = freeNumber(*kind_, date_);
  moveLines(number_, fresh);
  return fresh;
}

QString DraftLines::numberToSave() const {
  books::closing::refuseClosed(date_, books::closing::Action::Save);
  return ownNumber();
}

void DraftLines::store(const std::function<void(const QString& number)>& write) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Lines entered or imported for a settled day could never be saved.
  books::closing::refuseClosed(date_, books::closing::Action::Save);
  // Must come before ownNumber, which would otherwise find the old number taken, pick a fresh one
  // with no lines left to move, and part the new lines from the moved ones.
  followMove();
  const QString number = ownNumber();
  write(number);
  tx.commit();
  // Set after the commit, so a failed write does not leave the draft on a fresh number whose move
  // was rolled back.
  number_ = number;
}

void DraftLines::changeDate(const QString& newDate) {
  const QString date = newDate.left(10);
  if (date == date_) return;
  books::StatementScope scope;
  Transaction tx(books::conn());
  books::closing::refuseClosed(date, books::closing::Action::Change);
  // A new number is taken even if nobody else holds the old one, because numbers are issued per
  // date.
  const QString fresh = freeNumber(*kind_, date);
  moveLines(number_, fresh);
  tx.commit();
  date_ = date;
  number_ = fresh;
}

void DraftLines::discard() {
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (const QString& table : kind_->lineTables())
    books::exec(QStringLiteral("delete from ") + table + QStringLiteral(" where gl_djh=? and ") + kSameOperator,
                {number_, operator_});
  tx.commit();
}

bool DraftLines::removeLine(qlonglong lineId) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // A product line takes its share of the operator's material lines of the product, cut
  // while the line still stands (removeLineMaterials).
  removeLineMaterials(*kind_, number_, lineId, operator_);
  // The id alone is not enough: number and operator are matched too, so an id from another
  // document or operator deletes nothing and gives false.
  const bool removed = books::exec(QStringLiteral("delete from ") + kind_->lines() +
                                       QStringLiteral(" where id=? and gl_djh=? and ") + kSameOperator,
                                   {lineId, number_, operator_}) > 0;
  tx.commit();
  return removed;
}

QString DraftLines::movedTo() const {
  if (lineCount() > 0) return {};
  // A move may have been followed by further moves of the same lines.
  QString at = number_;
  // Follows the latest move from each number, so lines moved from A to B and then to C are found
  // at C. The limit of ten hops ends the walk if the recorded moves run in a circle.
  for (int hop = 0; hop < 10; ++hop) {
    const QString next =
        books::scalar(QStringLiteral("select gl_newdjh from jxc_djh_moves where gl_djh=? and ") + kSameOperator +
                          QStringLiteral(" order by id desc limit 1"),
                      {at, operator_});
    if (next.isEmpty() || next == number_) break;
    at = next;
  }
  if (at == number_) return {};
  const bool saved =
      exists(QStringLiteral("select id from ") + kind_->header() + QStringLiteral(" where gl_djh=? limit 1"), {at});
  const bool linesThere = exists(QStringLiteral("select id from ") + kind_->lines() +
                                     QStringLiteral(" where gl_djh=? and ") + kSameOperator + QStringLiteral(" limit 1"),
                                 {at, operator_});
  return !saved && linesThere ? at : QString();
}

void DraftLines::followMove() {
  const QString moved = movedTo();
  if (moved.isEmpty()) return;
  // A number not yet fetched by takeRenumbering is kept: after A to B and B to C the caller is
  // told A, not B.
  if (renumberedFrom_.isEmpty()) renumberedFrom_ = number_;
  number_ = moved;
}

int DraftLines::lineCount() const {
  return books::scalar(QStringLiteral("select count(*) from ") + kind_->lines() + QStringLiteral(" where gl_djh=? and ") +
                           kSameOperator,
                       {number_, operator_})
      .toInt();
}

}  // namespace documents
