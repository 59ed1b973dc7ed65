#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

// Before goods leave a warehouse (and before a cancel takes them out again) the callers ask
// whether the warehouse holds enough.  Each check answers "" when everything suffices, or a
// finished message naming the first short goods by its name and code; with negative stock allowed
// (setting cs_kc) the message ends in a question, otherwise in a refusal.  The checks
// change nothing.  The balancing goods "00000000" is never counted.

// Against the stock rows (moving-average costing).  kind: the document's prefix.  The
// cancels of the documents that brought goods in (CJ, XT, DB in the receiving warehouse, SC,
// LT) ask it before they take the goods out again: one rule for the check and the cancel.
// A goods without a stock row in the warehouse holds nothing there: it is short by its
// whole quantity, as the line editors refuse it at entry.
QString checkDocumentStock(const QString& number, const QString& warehouse, const QString& kind);
// Against the open FIFO layers.
QString checkDocumentLots(const QString& number, const QString& warehouse, const QString& kind);
// Whether the warehouse holds enough for the document's goods to leave it, under the costing
// method in force: the open FIFO layers under FIFO, the stock rows otherwise.  The entry every
// check and save of a document that takes goods out asks.
QString checkDocumentShortage(const QString& number, const QString& warehouse, const QString& kind);
// Every goods checkDocumentShortage finds short, by code, for the kinds whose lines are tested
// per goods (CT, XS, DB, BS, LY, ST and under the moving average CJ, XT, LT, SC too); empty for
// the others.  A screen tells by it whether the operator already accepted every shortage.
QStringList documentShortGoods(const QString& number, const QString& warehouse, const QString& kind);
// Keeps on the sale `number`'s lines what each of `goods` (those the operator confirmed short
// while entering them) is now short in the warehouse, on its first line: its check asks again
// only where the goods has gone shorter since.  Nothing where negative stock is not allowed.
void recordConfirmedShortfalls(const QString& number, const QString& warehouse, const QSet<QString>& goods);
// The stock test of a cancel and of a change to a pending document's header: none under FIFO
// (there the layers answer for the stock: a cancel asks whether its layers are drawn on, the
// cancel frame whether its layers covered pieces owed, and a pending document's lines take
// their layers at its check), checkDocumentStock otherwise.
QString stockShortageUnlessFifo(const QString& number, const QString& warehouse, const QString& kind);
// Whether any layer the document made has been drawn on, as a question when negative stock
// is allowed.  The cancels do not ask it: they refuse a drawn-on layer whatever the setting,
// since deleting it would leave consumption rows naming a layer that is gone.
QString consumedLotMessage(const QString& number);
// One line for a material whose layers in the warehouse do not cover the needed quantity.
QString materialShortageLine(const QString& code, const QString& name, const QString& warehouse,
                             const QString& needed);
