#pragma once
#include <QChar>
#include <QString>

class QLineEdit;

// Key boxes of searches and the small text fields of documents swallow thirteen characters
// as they are typed: ! " % & ' , = ? @ [ \ ] ^.  They are the ones that break the search
// patterns and quoted texts built from such fields; a text set by code (a partner's name
// taken from its row) is left as it is.
namespace platform {

bool isSwallowedKeyChar(QChar c);
// The text without the swallowed characters.
QString withoutSwallowedKeyChars(const QString& text);
// Installs the filter on the edit (idempotent).
void installKeyCharFilter(QLineEdit* edit);

}  // namespace platform
