#pragma once
#include <QSet>
#include <QString>
#include <functional>
#include <utility>

#include "core/documentkinds.h"

// The lines of a document being entered.  They are stored at once, one row each, in the
// kind's line table under a provisional number and the operator's login name; no header
// exists until the document is saved.  Two operators may be shown the same provisional
// number (headers are written only at save), so the number is re-tested whenever lines are
// stored, when the date changes and when the document is saved.
//
// How a screen uses it:
//   documents::DraftLines draft(kind, operatorName, date);  // a fresh provisional number
//   draft.store([&](const QString& number) { … insert lines under number … });
//   draft.changeDate(newDate);   // after the operator accepted a future date
//   draft.discard();             // closing with "No"
//   // the save runs ownNumber() inside its transaction, then adopt() after the commit
//
// A number another operator holds (lines of his under it, or a saved header) is given up
// for a fresh number of the date, and ALL this operator's lines of the old number move
// with it, so no switch ever hides lines the operator already entered.  Every method that
// writes runs in one transaction; a failure rolls back, is thrown, and leaves the number,
// the date and the lines as they were.
namespace documents {

class DraftLines {
 public:
  // Starts on the next number of the date among the kind's saved headers; lines the
  // operator left under that number earlier belong to this document again.
  DraftLines(const docs::DocumentKind& kind, QString operatorName, QString date);

  const docs::DocumentKind& kind() const { return *kind_; }
  const QString& number() const { return number_; }
  const QString& date() const { return date_; }
  const QString& operatorName() const { return operator_; }

  // Stores lines: in one transaction, makes the number this operator's (ownNumber) and calls
  // `write` with it; afterwards the document is under that number.
  void store(const std::function<void(const QString& number)>& write);

  // Moves the document to the next free number of the new date ("yyyy-MM-dd") with all its
  // lines.  The screen asks about a date after today before calling.
  void changeDate(const QString& newDate);

  // Deletes this operator's lines of the number.
  void discard();
  // Deletes one of this operator's lines of the number ("删除" on the entry tab); false when
  // it is not one of them (another operator's line is never touched).  A product line of a
  // kind with a material table takes its share of the operator's material lines of the
  // product (removeLineMaterials), leaving the product's other lines theirs.
  bool removeLine(qlonglong lineId);

  // Inside the caller's transaction: the number under which this operator may store or
  // save; when a saved header or another operator's lines hold the current one, a free
  // number of the date to which all this operator's lines of the current number were moved.
  // The object is not changed: after the commit the caller calls adopt() with the answer.
  QString ownNumber() const;
  // The same for a save: refused (CoreError, the caller's transaction rolls back) while the
  // document's date is on or before the books' closing date.
  QString numberToSave() const;
  void adopt(const QString& number) { number_ = number; }

  // Number of this operator's lines under the number.
  int lineCount() const;

  // Another operator's check gave the number to his document and moved this operator's lines
  // to a fresh number (recorded in jxc_djh_moves): the number they went to, while none of his
  // lines are left under the current one and no header has taken the new one; "" otherwise.
  QString movedTo() const;
  // Follows such a move: the document is under the new number from now on, and the number it
  // left is kept for takeRenumbering.  Storing lines follows it first, so new lines join the
  // moved ones.
  void followMove();
  // The number the document left by the last move followed, once ("" when none since).
  QString takeRenumbering() { return std::exchange(renumberedFrom_, QString()); }

  // A number of the date that neither the kind's header nor its line table holds.
  static QString freeNumber(const docs::DocumentKind& kind, const QString& date);

  // The goods whose going short the operator already accepted while entering this document (a
  // line editor's or the goods picker's negative-stock question answered Yes): its save does not
  // ask that question again when they are all the goods it finds short.
  void acceptShortage(const QString& goods) { shortageAccepted_.insert(goods); }
  const QSet<QString>& shortageAccepted() const { return shortageAccepted_; }

 private:
  // Moves this operator's lines of `from` to `to`.
  void moveLines(const QString& from, const QString& to) const;

  const docs::DocumentKind* kind_;
  QString operator_;
  QString date_;
  QString number_;
  QString renumberedFrom_;
  QSet<QString> shortageAccepted_;
};

// True when a saved header or another operator's lines hold the number.  Where the rows carry
// the header, any saved row holds it, while the operator's own unsaved rows (status empty)
// are his draft and leave it free for him.
bool numberHeldByOthers(const docs::DocumentKind& kind, const QString& number, const QString& operatorName);

}  // namespace documents
