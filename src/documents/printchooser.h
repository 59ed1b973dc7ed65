#pragma once
#include <QList>
#include <QString>

// The rules of the print-template chooser ("选择打印单据样式"): which templates a kind offers,
// which one is checked for the current name, and what a click changes.  A click writes the
// template name of that kind in the login state at once and nothing else (no contract value,
// no other kind's name), so closing the chooser in any way keeps the last click.  A template
// with prices the operator may not see (the full receipt without the cost right, the sale with
// prices or retail prices without the sale right) is shown but cannot be chosen: the template
// the sign-in gave him stays his.
namespace documents {

struct TemplateChoice {
  QString caption;  // "采购进货单"
  QString file;     // "cgjh.fr3"
  bool allowed = true;  // the operator's price rights let him print it
};

// "cgjh": the purchase receipt's two; "spxs": the sale's three; empty for other kinds.
QList<TemplateChoice> templateChoices(const QString& chooserKind);

// The template name the kind's choice writes (an empty name starts as the first choice the
// operator may take); the
// index of the choice that names it, -1 when the name is none of them.
int checkedChoice(const QString& chooserKind);

// A click on choice `index`; a choice the operator may not take changes nothing.
void chooseTemplate(const QString& chooserKind, int index);

// The kind's template name as the printing screens read it ("cgjh.fr3").
QString chosenTemplate(const QString& chooserKind);

}  // namespace documents
