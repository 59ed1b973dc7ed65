#pragma once

// Fills the document screens' shared-dialog entries that purchasing provides: the line
// editor and the goods picker of receipts and orders, receipt lines from Excel, the header
// change of pending receipts and returns.  Called once at program start; tests call it too.
namespace purchasing {

void installDocumentDialogs();

}  // namespace purchasing
