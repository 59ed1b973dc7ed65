#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "masterdata/masterlist.h"

// Remark phrases (table jxc_djbz) offered for a document's note, and the notes entered on
// earlier purchase receipts.  Phrases are stored trimmed and through sanitizeInput; the
// duplicate test compares that stored form.
namespace masterdata::remarks {

struct Phrase {
  QString sn;    // dj_sn
  QString text;  // dj_name
};

// Every phrase, in the order of entry.
QList<Phrase> phrases();
std::optional<Phrase> phraseBySn(const QString& sn);
// The ten newest non-empty notes of purchase receipts, newest first.
QStringList recentNotes();

SaveResult addPhrase(const QString& text);
SaveResult modifyPhrase(const QString& sn, const QString& text);
// Phrases are copied into documents as text, never referenced: deleting asks nothing of use.
void deletePhrase(const QString& sn);

// Whether a remark picked by a screen of this tag goes into its note ("jh", "th", "xs").
bool tagTakesRemark(const QString& callerTag);

}  // namespace masterdata::remarks
