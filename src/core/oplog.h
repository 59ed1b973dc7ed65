#pragma once
#include <QString>

// Appends one line to the operation log jxc_log: the moment, the signed-in operator and
// the first 200 characters of the note.  A failed append raises SqlError.
void writeLog(const QString& note);

// The input sanitisers.  They replace quote, wildcard and symbol characters by their
// full-width forms (and drop ^ and `), so that typed text can stand inside SQL text.
// sanitizeInput: search keys, free texts and passwords (the full table).
QString sanitizeInput(const QString& text);
// sanitizeInputLight: goods specifications (only ' ? % and `).
QString sanitizeInputLight(const QString& text);
// sanitizeName: names and descriptive texts of masters, operators' names (keeps brackets,
// plus and minus signs and slashes).
QString sanitizeName(const QString& text);

// The points where checking a document, or cancelling its check, can be refused before
// anything is written.  Any answer other than "ok" is a refusal whose text is shown.
QString approvalPrecheck(const QString& docNumber, const QString& docDate);
QString unapprovalPrecheck(const QString& docNumber);
