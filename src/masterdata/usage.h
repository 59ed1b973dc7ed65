#pragma once
#include <QString>

// Whether a master row is named by a document, so that deleting it would make documents
// vanish from the lists that join it.
namespace masterdata::usage {

// True when the header of any document kind, checked or pending, holds `value` in the
// column (a kind's header without that column is skipped).
bool namedByDocumentHeader(const QString& column, const QString& value);

// True when any document header names the warehouse, as its warehouse or as the
// receiving warehouse of a transfer.
bool warehouseNamedByDocument(const QString& warehouseSn);

}  // namespace masterdata::usage
