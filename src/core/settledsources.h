#pragma once
#include <QString>
#include <vector>

#include "core/documentkinds.h"

// Documents whose check needs another document that a settlement may have deleted: a sales
// return gives back to the pieces of the sale it names, a department return to the issue's,
// an outsourcing receipt books against its order.  A settlement deletes every document up to
// its date; one dated after it that names a deleted document cannot be checked any more.
// The settlement lists such documents before it runs; a check afterwards is refused with the
// settled document's number (the document can still be deleted).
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

}  // namespace books::sources
