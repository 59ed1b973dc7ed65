#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/grid/filter.h"

// Rules shared by the master lists (staff, warehouses, and the partner, attribute and type
// lists after them): the filters their key box and search dialog set on the rows already
// loaded, and the outcome of their add and modify routines.
namespace masterdata {

// What an add or modify routine returns: the refusal shown to the operator, or the code
// of the saved row.
struct SaveResult {
  QString refusal;
  QString code;
  bool saved() const { return refusal.isEmpty(); }
  static SaveResult refused(const QString& text) { return {text, {}}; }
};

// The key box's filter: the trimmed key, through sanitizeInput, found (letter case
// ignored, taken literally) in any of `fields`.  An empty key gives the empty filter, which
// shows every row.
platform::grid::GridFilter keyFilter(const QString& key, const QStringList& fields);

// One field of a search dialog: the value typed and the fields it is looked for in (any
// of them).
struct SearchTerm {
  QString value;
  QStringList fields;
};

// The search dialog's filter: each non-empty term (trimmed, through sanitizeInput) is one
// group, the groups joined with `join`.  Empty when every value is empty.
platform::grid::GridFilter searchFilter(const QList<SearchTerm>& terms, platform::grid::GridFilter::Join join);

// The refusal of a free text of an entry dialog (a post, a phone, an address, a note):
// control characters, or more than `maxLength` characters.  "" when it may be stored.
QString textRefusal(const QString& caption, const QString& text, int maxLength);

}  // namespace masterdata
