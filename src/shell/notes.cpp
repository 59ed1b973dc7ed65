/*
 * Reads and writes one shared rich-text note, held in the jxc_bqjl row with the lowest id, and
 * searches plain text.
 */
#include "shell/notes.h"

#include "db/datamodule.h"

namespace notes {

QString loadNote() { return dm().queryScalar(QStringLiteral("select bq_txt from jxc_bqjl order by id limit 1")); }

void storeNote(const QString& richText) {
  Transaction tx(dm().ADOConn);
  const QString id = dm().queryScalar(QStringLiteral("select id from jxc_bqjl order by id limit 1"));
  // A null QString would be bound as SQL NULL, so it is replaced by an empty text.
  const QVariant value = richText.isNull() ? QVariant(QStringLiteral("")) : QVariant(richText);
  if (id.isEmpty())
    dm().execSql(QStringLiteral("insert into jxc_bqjl (bq_txt) values (?)"), {value});
  else
    dm().execSql(QStringLiteral("update jxc_bqjl set bq_txt=? where id=?"), {value, id.toLongLong()});
  tx.commit();
}

int findInNote(const QString& plainText, const QString& word) {
  const QString w = word.trimmed();
  // indexOf finds an empty word at position 0, so blanks alone must be caught here.
  if (w.isEmpty()) return -1;
  return int(plainText.indexOf(w, 0, Qt::CaseInsensitive));
}

}  // namespace notes
