#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "core/stockstep.h"

// The FIFO consumption of an outbound stock document's lines (losses, transfers): each line takes first from the batch it names (gl_djh2, idck), the rest from
// the oldest batches of the warehouse; a line that named no batch names itself (idck = id)
// from now on.  The document's earlier consumptions are replaced.  Writes inside the
// caller's transaction; a quantity no batch covers follows consumeLots (core/fifo.h).
//
// lineTable and qtyColumn: the line table and its quantity in base units; code: the
// consumption rows' flag.  `unchosenTakesOldest`: a line that chose no batch takes from the
// oldest ones only, even when it names a source document (purchase returns).  Lines of the
// balancing goods and of no quantity take nothing.
// `nameLater`: the lines that named no batch are left unnamed for the caller to name with
// nameUnchosenLines() (once its ledger rows have read the lines as they were).
// Answers, by the line's id, what the pieces it took were worth (no entry for a line that took
// nothing).
books::stock::LineCosts consumeDocumentLines(const QString& number, const QString& lineTable,
                                                        const QString& qtyColumn, const QString& warehouse,
                                                        const QString& day, const QString& code,
                                                        bool unchosenTakesOldest = false, bool nameLater = false);
// The document's lines that named no batch name themselves (idck = id).
void nameUnchosenLines(const QString& number, const QString& lineTable);
