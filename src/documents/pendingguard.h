#pragma once
#include <QString>
#include <optional>

#include "core/documentkinds.h"

// The one test every change to a saved pending document passes.  A pending list is read once
// and may be stale: another operator (another copy of the program) may have checked or
// deleted the document since.  Every routine that changes a saved pending document (its
// lines, its header, date, partner or amounts, its deletion, goods added to it) asks the
// guard inside its own transaction, before it writes anything, and answers the refusal to the
// screen, which shows it and reads its list again.  The writers of a set are serialised
// (BEGIN IMMEDIATE, the writer lock), so what the guard reads inside the transaction holds
// until the change commits: a check cannot slip in between.
namespace documents {

inline const QString kAlreadyChecked = QStringLiteral("该单据已审核，不能修改！");
// A line of a pending document deleted meanwhile by another operator.
inline const QString kLineGone = QStringLiteral("该商品已被删除！");

// The answer of a change to a saved pending document: nullopt when it was made, else the
// text the operator sees (nothing was changed).
using ChangeRefusal = std::optional<QString>;

// Inside the caller's transaction: the refusal when `number` of the kind is no longer a
// pending document; nullopt while it is still pending.  Checked (for a kind whose rows carry
// the header: any row of the number checked): kAlreadyChecked; gone: "单据" + number +
// "已被删除，不能修改！", as the check says of a document gone.  Changes and deletions alike.
ChangeRefusal pendingRefusal(const docs::DocumentKind& kind, const QString& number);

// The same for the document the line `lineId` of the kind's line table belongs to; a line
// that is gone is refused with kLineGone, unless it went with `shownNumber`, the document the
// screen shows it under: then as that document (deleted or checked meanwhile).  `number` gets
// the line's number when asked.
ChangeRefusal pendingLineRefusal(const docs::DocumentKind& kind, qlonglong lineId, QString* number = nullptr,
                                 const QString& shownNumber = {});

// What a routine that changes a saved pending document answers: whether it wrote, and the
// refusal when the document was checked or deleted meanwhile (nothing written; the screen
// shows it through the message service and reads its list again).
struct PendingChange {
  bool written = false;
  QString refusal = {};
  bool refused() const { return !refusal.isEmpty(); }
  explicit operator bool() const { return written; }
  static PendingChange done(bool wrote = true) { return {.written = wrote}; }
  static PendingChange refusedWith(const ChangeRefusal& why) { return {.refusal = why.value_or(kAlreadyChecked)}; }
};

// What a copy of staged goods into a saved pending document answers: the lines copied, or
// the refusal (nothing copied, the staging kept).
struct PendingCopy {
  int copied = 0;
  QString refusal = {};
  bool refused() const { return !refusal.isEmpty(); }
};

}  // namespace documents
