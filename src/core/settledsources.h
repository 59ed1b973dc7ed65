#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/documentkinds.h"

// Documents whose check needs another document that a settlement may have deleted: a sales
// return gives back to the pieces of the sale it names, a department return to the issue's,
// an outsourcing receipt books against its order.  A settlement deletes every document up to
// its date; one dated after it that names a deleted document cannot be checked any more.
// The settlement lists such documents before it runs; a check afterwards is refused with the
// settled document's number (the document can still be deleted).
//
// A receipt or payment registered against a sale, a purchase receipt or their returns names
// its document too, but needs nothing of it at its check: it lowers the partner's balance,
// which the settlement carries forward with the settled document's debt in it.  It is checked,
// cancelled and deleted after a settlement as before (its delete finds no paid-later amount
// left to take back).
namespace books::sources {

// The rows of `table` that belong to documents of the kind `prefix` name a document of the
// kind `source` by their gl_djh2.
struct SourceReference {
  const char* prefix;
  const char* table;
  const char* source;
};
const std::vector<SourceReference>& sourceReferences();

// "" unless a document that `number` of `kind` names is gone in a settlement (its header is
// missing and a settlement is recorded up to or after the day its number carries); otherwise
// "单据…引用的…【…】已经数据结算，不能审核！".
QString settledSourceRefusal(const docs::DocumentKind& kind, const QString& number);

// The tables whose rows stay after a settlement deleted a document of the kind `prefix` and
// name it by their gl_djh2: the kinds above and the receipts and payments registered against
// a document (jxc_ysyfk_dj).  Numbering keeps clear of the numbers they name: a new document
// under such a number would take over the rows (its cancel would remove a receipt of the
// settled sale, a delete of that receipt would lower its paid-later amount).
QStringList tablesNaming(const QString& prefix);

}  // namespace books::sources
