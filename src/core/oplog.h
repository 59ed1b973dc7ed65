#pragma once
#include <QString>

// Appends one line to the operation log jxc_log: the moment, the signed-in operator and
// the first 200 characters of the note.  A failed append raises SqlError.
void writeLog(const QString& note);

// The input sanitisers.  They replace quote, wildcard and symbol characters by their
// full-width forms (and drop ^, ` and NUL), the form in which names and texts are stored.
// Passwords are never sanitised: cleaning could empty one or make two passwords equal.
// sanitizeInput: search keys and free texts (the full table).
QString sanitizeInput(const QString& text);
// sanitizeInputLight: goods specifications (only ' ? % and `).
QString sanitizeInputLight(const QString& text);
// sanitizeName: names and descriptive texts of masters, operators' names (keeps brackets,
// plus and minus signs and slashes).
QString sanitizeName(const QString& text);

// True when the text holds a control character (NUL, tab, line breaks included) or a
// broken character (half of a surrogate pair, as invalid UTF-8 decodes to).
bool hasControlCharacters(const QString& text);

// The refusal of a typed name, tested in this order: a control or broken character in what
// was typed, nothing left after cleaning (caption + "必须填写！"), more than maxLength
// characters after cleaning.  The same message on every engine, before the database sees
// the name.  "" when the cleaned name may be stored.
QString nameRefusal(const QString& caption, const QString& typed, const QString& cleaned, int maxLength);

// The points where checking a document, or cancelling its check, can be refused before
// anything is written.  Any answer other than "ok" is a refusal whose text is shown.
QString approvalPrecheck(const QString& docNumber, const QString& docDate);
QString unapprovalPrecheck(const QString& docNumber);
