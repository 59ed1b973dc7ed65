#pragma once
#include <QString>
#include <optional>

#include "core/documentkinds.h"

// The material lines of a kind with a material table (processing orders, outsourcing orders,
// plans) are tied to the product lines only by number and product.  One product may stand on
// several lines (a plan's import writes each line with its own copy of the materials), and
// then all its material lines serve all its lines together: the check shares what they take
// over the product's lines by quantity.  Removing one line must leave the others what serves
// them, never delete the materials of every line of the product.
namespace documents {

// Inside the caller's transaction, before the product line `lineId` of `number` is deleted:
// the share of its product's material lines that the line owns is cut out of them.
//
// The product's material lines, per material and warehouse (pl_gsn, ck_sn) in id order, are
// laid end to end; their total quantity G serves the product's lines in id order, whose
// quantities (the kind's line quantity) add up to Qt.  The line at offset S (the quantities of
// the lines before it) with quantity Qr owns the stretch [G·S/Qt, G·(S+Qr)/Qt) of each group.
// A material line wholly inside it is deleted; one partly inside keeps the rest of its
// quantity (pl_zsl, 8 decimals, and the kind's materialReceived where that equalled pl_zsl)
// with its value pl_zcb in proportion, rounded to the set's total decimals.  With a copy of
// the materials per line this deletes exactly the removed line's copy; with one merged set it
// takes the line's proportion.  A product on no other line loses all its material lines.  A
// group without any quantity is laid out one unit per line; lines of a product without any
// quantity are served as the check serves them: the last line holds everything.
//
// `owner`: only that operator's product and material lines count (compared ignoring case), as
// on the entry tab or a pending order whose lines are filed under one name; nullopt: everyone's
// (a kind whose rows carry the header).  Nothing happens when the line is not under the number
// (or not the owner's), or the kind has no material table.
void removeLineMaterials(const docs::DocumentKind& kind, const QString& number, qlonglong lineId,
                         const std::optional<QString>& owner);

}  // namespace documents
