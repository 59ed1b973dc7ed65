#pragma once
#include <QList>
#include <QString>
#include <optional>

struct PrintTemplateNames;

// Which print template of a kind the next prints use: the full sales document or one without
// sale prices or with retail prices; the full purchase receipt or one without purchase
// prices.  The choice is one template name, kept in the login state's template names until
// the next settings load; nothing else (a contract, another kind's name) is touched.
namespace docs {

enum class PrintChoiceKind {
  Sales,            // "spxs"
  PurchaseReceipt,  // "cgjh"
};

// "spxs" and "cgjh"; nullopt for any other text.
std::optional<PrintChoiceKind> printChoiceKindFromCode(const QString& code);

struct PrintChoiceOption {
  QString caption;  // the radio button's text
  QString file;     // the template file it selects
};

// The options of a kind in button order (three for sales, two for purchase receipts).
const QList<PrintChoiceOption>& printChoiceOptions(PrintChoiceKind kind);

// The name the chooser starts from: the current name, or the kind's first file when empty.
QString initialPrintChoice(PrintChoiceKind kind, const QString& currentName);
// The option that shows the name as chosen; -1 when the name is none of them (it is then kept
// unless the operator picks one).
int printChoiceIndex(PrintChoiceKind kind, const QString& name);

// The slot of the template names that a kind's choice writes.
QString& printChoiceSlot(PrintTemplateNames& names, PrintChoiceKind kind);

}  // namespace docs
