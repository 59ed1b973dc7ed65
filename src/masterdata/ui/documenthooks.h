#pragma once
#include <QString>

// Fills the document screens' shared-dialog entries that master data provides: the staff
// picker (the handler of a document), the remark picker (its note), the partner dialogs,
// the goods add dialog and the warehouse list.  Called once at
// program start; tests call it too.
namespace masterdata {

void installDocumentDialogs();

// The staff and remark pickers' caller tag of a document kind ("jh" for a purchase
// receipt, "xs" for a sale, …); empty for a kind whose screens have no such picker.
QString callerTagOfKind(const QString& prefix);

}  // namespace masterdata
