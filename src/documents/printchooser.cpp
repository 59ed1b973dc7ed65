/*
 * Offers the print templates of a kind, marks those the operator's price rights allow and keeps
 * the chosen name in the login state. The choices are rebuilt from the current rights at each
 * call, and checkedChoice and chooseTemplate both count positions in that same list.
 */
#include "documents/printchooser.h"

#include "core/loginstate.h"

namespace documents {
namespace {

QString* nameOf(const QString& kind) {
  PrintTemplateNames& names = loginState().printTemplateNames;
  if (kind == QLatin1String("cgjh")) return &names.purchaseReceipt;
  if (kind == QLatin1String("spxs")) return &names.sales;
  return nullptr;
}

// The first choice the operator may take (every kind has one without prices).
int firstAllowed(const QList<TemplateChoice>& choices) {
  for (int i = 0; i < choices.size(); ++i)
    if (choices[i].allowed) return i;
  // checkedChoice uses the result as an index without testing it, so each kind's list needs one
  // choice that is always allowed.
  return -1;
}

}  // namespace

QList<TemplateChoice> templateChoices(const QString& kind) {
  const LoginState& s = loginState();
  if (kind == QLatin1String("cgjh"))
    return {{QStringLiteral("采购进货单"), QStringLiteral("cgjh.fr3"), s.canSeeCostPrice},
            {QStringLiteral("采购进货单(无进价)"), QStringLiteral("cgjh2.fr3"), true}};
  if (kind == QLatin1String("spxs"))
    return {{QStringLiteral("销售单"), QStringLiteral("spxs.fr3"), s.canSeeSalePrice},
            {QStringLiteral("销售单(不含售价)"), QStringLiteral("spxs4.fr3"), true},
            {QStringLiteral("销售单(含零售价)"), QStringLiteral("spxs2.fr3"), s.canSeeSalePrice}};
  return {};
}

int checkedChoice(const QString& kind) {
  QString* name = nameOf(kind);
  const QList<TemplateChoice> choices = templateChoices(kind);
  if (!name || choices.isEmpty()) return -1;
  // Without the sale right an empty "spxs" name becomes "spxs4.fr3", index 1. A name already set
  // stays, even one that is not allowed.
  if (name->isEmpty()) *name = choices[firstAllowed(choices)].file;
  for (int i = 0; i < choices.size(); ++i)
    if (choices[i].file == *name) return i;
  return -1;
}

void chooseTemplate(const QString& kind, int index) {
  QString* name = nameOf(kind);
  const QList<TemplateChoice> choices = templateChoices(kind);
  if (name && index >= 0 && index < choices.size() && choices[index].allowed) *name = choices[index].file;
}

// Fills in no default, so an empty name comes back empty.
QString chosenTemplate(const QString& kind) {
  QString* name = nameOf(kind);
  return name ? *name : QString();
}

}  // namespace documents
