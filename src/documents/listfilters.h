#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

// The filters the document lists share.  Typed texts are trimmed, cleaned (sanitizeInput,
// the form in which names are stored) and bound as contains-matches with the LIKE wildcards
// taken literally.
namespace documents {

// " like ? escape '\'": a bound contains-match.
extern const QString kLike;

// With operators bound to warehouses (cs_cgyh "1") an operator other than the administrator
// sees only rows of the warehouses whose operator list names him: " and <alias>.ck_asn like ?".
void restrictWarehouses(const QString& alias, QString& sql, QVariantList& params);

// " and (c1 like ? or c2 like ? …)" for a non-empty typed text; nothing for an empty one.
void containsAny(const QStringList& columns, const QString& typed, QString& sql, QVariantList& params);

}  // namespace documents
