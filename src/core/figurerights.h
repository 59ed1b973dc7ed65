#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::report {
class Report;
struct ReportDataset;
}

// Which figures of a document an operator may see: purchase and cost prices and the amounts
// valued at them need the cost-price right (qtcz 16), sale prices and the amounts valued at
// them the sale-price right (qtcz 18).  One table, by the document's line prefix ("CJ", "DB",
// "LY", "PL" …, as printLines names them), answers for the screens' grids, every print of the
// document (stored or from the entry tab, whatever template the shop chose) and the exports,
// so none shows a figure the kind's own screen hides.
namespace figures {

enum class Right { Cost, Sale };

// The right a column or print variable of the prefix's documents needs; nullopt for a field
// that needs none (names, quantities, dates).
std::optional<Right> rightFor(const QString& prefix, const QString& field);

// Whether the signed-in operator may see the right's figures.
bool mayShow(Right right);

// Whether the signed-in operator may see the field (true for fields that need no right);
// nullopt for those, as the screens' column rules take it.
std::optional<bool> shown(const QString& prefix, const QString& field);

// Every column and variable of the prefix's figures the signed-in operator may not see.
QStringList hiddenFields(const QString& prefix);

// Empties the cells of `columns` the operator may not see (their names stay, so a template
// that prints them prints nothing there).
void blankColumns(platform::report::ReportDataset& lines, const QStringList& columns);

// Empties, in a prepared print of the prefix's documents, every line column and variable the
// signed-in operator may not see.
void blankHiddenFigures(platform::report::Report& report, const QString& prefix);

// The goods' own prices (goods list, price tags, barcode labels): g_sj, g_sj2 … need the sale
// right, g_jj and the costs the cost right.
std::optional<Right> goodsFieldRight(const QString& field);
// The goods columns the signed-in operator may not see.
QStringList hiddenGoodsFields();

}  // namespace figures
