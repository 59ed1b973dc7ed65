#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/documentkinds.h"
#include "db/database.h"

// The filters the document lists share.  Typed texts are trimmed, cleaned (sanitizeInput,
// the form in which names are stored) and bound as contains-matches with the LIKE wildcards
// taken literally.
namespace documents {

// " like ? escape '\'": a bound contains-match.
extern const QString kLike;

// With operators bound to warehouses (cs_cgyh "1") an operator other than the administrator
// sees only rows of the warehouses whose operator list names him: " and <alias>.ck_asn like ?".
void restrictWarehouses(const QString& alias, QString& sql, QVariantList& params);
// The same on a warehouse code column of rows that are not joined with the warehouses
// (ledger rows, document headers): " and <column> in (the operator's warehouses)".
void restrictWarehouseColumn(const QString& column, QString& sql, QVariantList& params);

// The warehouses the operator may see (ck_name, ck_sn), in list order: all of them, or under
// the binding only those whose operator list names him.
Statement visibleWarehouses();
// Every warehouse (ck_name, ck_sn) in list order, whatever the binding: the receiving side of
// a transfer.
Statement allWarehouses();

// The warehouse filter of the lists: "所有仓库" (key "-1") first unless the operator is bound to
// warehouses, then the warehouses he may see (ck_name, ck_sn).
struct WarehouseFilter {
  bool offersAll = true;
  Statement warehouses;
};
WarehouseFilter warehouseFilter();

// " and (c1 like ? or c2 like ? …)" for a non-empty typed text; nothing for an empty one.
void containsAny(const QStringList& columns, const QString& typed, QString& sql, QVariantList& params);

// The end of a list's statement: the warehouse binding on `warehouseAlias`, the typed text
// matched against `keyColumns`, then `rest` (its grouping and order).
void finishList(Statement& st, const QString& warehouseAlias, const QStringList& keyColumns, const QString& typed,
                const QString& rest);

// A document's lines in line order, each with the goods' columns `goodsColumns` (on alias b:
// "b.g_name,b.gg_name"; a line whose goods row is gone keeps its own columns); with an
// operator, only the lines he entered (the entry tab's own).  The kind gives the line table.
Statement linesWithGoods(const docs::DocumentKind& kind, const QString& goodsColumns, const QString& number,
                         const QString& operatorName = {});

// The advanced search of the document queries; an empty member filters nothing.
struct AdvancedFilter {
  QString warehouseSn = {};   // ck_sn
  QString operatorName = {};  // a_name of the operator who entered the document
  QString classCode = {};     // goods whose class code starts with it (goods views only)
};

// " and column=?" for a given value; nothing for an empty one.
void equalsIfGiven(const QString& column, const QString& value, QString& sql, QVariantList& params);
// Goods of `alias` (jxc_goods) whose class code starts with `code`; nothing for an empty code.
void classPrefix(const QString& alias, const QString& code, QString& sql, QVariantList& params);

}  // namespace documents
