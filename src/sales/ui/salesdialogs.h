#pragma once

// Puts the sales line dialogs into the document screens' dialog registry: a delivery's line
// goes to the delivery line editor; every other kind keeps the dialog installed before.
namespace sales {
void installLineDialogs();
// The sales return's line editor and goods picker for a return's lines (called by
// installLineDialogs).
void installReturnLineDialogs();
}
