#pragma once
#include <QString>

// The shared note of an account set (table jxc_bqjl): one rich-text note, the first row.
namespace notes {

// The text stored in the first row ("" when the set has no note yet).
QString loadNote();

// Stores the note in the first row, creating the row when the set has none.
void storeNote(const QString& richText);

// What is stored for a note whose plain text is empty.
inline const QString kEmptyNote = QStringLiteral("无内容");

// The position of the first occurrence of the trimmed word in the plain text, from the
// beginning and without regard to case; -1 when it does not occur or the word is empty.
int findInNote(const QString& plainText, const QString& word);

}  // namespace notes
