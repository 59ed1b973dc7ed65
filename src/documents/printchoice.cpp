/*
 * Maps a kind's code to its print templates and to the name slot that holds the chosen one.
 * initialPrintChoice and printChoiceIndex both read the option list, so its order decides the
 * default file as well as the index. printChoiceSlot only hands out the place to write.
 */
#include "documents/printchoice.h"

#include "core/loginstate.h"

namespace docs {

std::optional<PrintChoiceKind> printChoiceKindFromCode(const QString& code) {
  if (code == QLatin1String("spxs")) return PrintChoiceKind::Sales;
  if (code == QLatin1String("cgjh")) return PrintChoiceKind::PurchaseReceipt;
  return std::nullopt;
}

const QList<PrintChoiceOption>& printChoiceOptions(PrintChoiceKind kind) {
  static const QList<PrintChoiceOption> sales{
      {QStringLiteral("销售单"), QStringLiteral("spxs.fr3")},
      {QStringLiteral("销售单(不含售价)"), QStringLiteral("spxs4.fr3")},
      {QStringLiteral("销售单(含零售价)"), QStringLiteral("spxs2.fr3")},
  };
  static const QList<PrintChoiceOption> purchase{
      {QStringLiteral("采购进货单"), QStringLiteral("cgjh.fr3")},
      {QStringLiteral("采购进货单(无进价)"), QStringLiteral("cgjh2.fr3")},
  };
  return kind == PrintChoiceKind::Sales ? sales : purchase;
}

// A name outside the options is passed on unchanged, and printChoiceIndex then answers -1 for it.
QString initialPrintChoice(PrintChoiceKind kind, const QString& currentName) {
  return currentName.isEmpty() ? printChoiceOptions(kind).first().file : currentName;
}

int printChoiceIndex(PrintChoiceKind kind, const QString& name) {
  const QList<PrintChoiceOption>& options = printChoiceOptions(kind);
  for (int i = 0; i < options.size(); ++i)
    if (options.at(i).file == name) return i;
  return -1;
}

// The reference points into the caller's `names`, which must outlive it.
QString& printChoiceSlot(PrintTemplateNames& names, PrintChoiceKind kind) {
  return kind == PrintChoiceKind::Sales ? names.sales : names.purchaseReceipt;
}

}  // namespace docs
