#pragma once
#include <QList>
#include <QString>

// The rules of the print-template chooser ("选择打印单据样式"): which templates a kind offers,
// which one is checked for the current name, and what a click changes.  A click writes the
// template name of that kind in the login state at once and nothing else (no contract value,
// no other kind's name), so closing the chooser in any way keeps the last click.
namespace documents {

struct TemplateChoice {
  QString caption;  // "采购进货单"
  QString file;     // "cgjh.fr3"
};

// "cgjh": the purchase receipt's two; "spxs": the sale's three; empty for other kinds.
QList<TemplateChoice> templateChoices(const QString& chooserKind);

// The template name the kind's choice writes (empty names start as the first choice); the
// index of the choice that names it, -1 when the name is none of them.
int checkedChoice(const QString& chooserKind);

// A click on choice `index`.
void chooseTemplate(const QString& chooserKind, int index);

// The kind's template name as the printing screens read it ("cgjh.fr3").
QString chosenTemplate(const QString& chooserKind);

}  // namespace documents
