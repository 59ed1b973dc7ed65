/*
 * Stores a loss or an overflow straight in the tables as one pending document: lines first, then a
 * header with status 0, so stock and ledger stay as they are until a test checks it. The two short
 * helpers fix the kind and pass on to storeLossDoc, which takes table and column names from the
 * kind. Tests hand the returned number to checks, queries and changes of date. The account set
 * must be ready, so calls belong after SetUp.
 */
#pragma once
// Losses and overflows on the transfers' ready account set (both engines): goods come into
// stock by checked purchase receipts; documents are stored as the screen saves them.
#include <vector>

#include "transferfixture.h"

namespace losstest {

// A loss can name the batch it takes from: lotDoc is stored in gl_djh2 and lotKey in idck, and the
// defaults name none.
struct LLine {
  QString goods;
  double qty = 0;
  double price = 0;
  QString lotDoc = {};
  qlonglong lotKey = 0;
};

}  // namespace losstest

class LossTest : public TransferTest {
 protected:
  // A saved, unchecked loss (loss) or overflow; its number.
  static QString storeLossDoc(bool loss, const std::vector<losstest::LLine>& lines,
                              const QString& warehouse = transfertest::kMain,
                              const QString& date = QStringLiteral("2023-05-06 09:30"),
                              const QString& note = QStringLiteral("损坏"), const QString& handler = QStringLiteral("100001"),
                              const QString& op = kMe) {
    const docs::DocumentKind& k = docs::kind(loss ? "BS" : "BY");
    const QString x = loss ? QStringLiteral("bs") : QStringLiteral("by");
    // The free number is looked up for the day alone, hence the cut of the timestamp to its first
    // 10 characters.
    const QString number = documents::DraftLines::freeNumber(k, date.left(10));
    for (const losstest::LLine& l : lines)
      books::exec(QStringLiteral("insert into ") + k.lines() + QStringLiteral(" (gl_djh,g_sn,a_name,") + x +
                      QStringLiteral("_sl,") + x + QStringLiteral("_dj,") + x + QStringLiteral("_zje,") + x +
                      QStringLiteral("_note,gl_djh2,idck) values (?,?,?,?,?,?,'',?,?)"),
                  {number, l.goods, op, l.qty, l.price, l.qty * l.price, l.lotDoc, l.lotKey});
    // Status 0 with an empty checker and check date is what makes the document pending.
    books::exec(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (gl_djh,ck_sn,") + k.date() +
                    QStringLiteral(",") + k.status() + QStringLiteral(",") + k.checker() + QStringLiteral(",") +
                    k.checkDate() + QStringLiteral(",u_sn,") + x + QStringLiteral("_note,a_name) values (?,?,?,0,'','',?,?,?)"),
                {number, warehouse, date, handler, note, op});
    return number;
  }
  static QString storeLoss(const std::vector<losstest::LLine>& lines, const QString& warehouse = transfertest::kMain,
                           const QString& date = QStringLiteral("2023-05-06 09:30"),
                           const QString& note = QStringLiteral("损坏")) {
    return storeLossDoc(true, lines, warehouse, date, note);
  }
  static QString storeOverflow(const std::vector<losstest::LLine>& lines,
                               const QString& warehouse = transfertest::kMain,
                               const QString& date = QStringLiteral("2023-05-06 09:30"),
                               const QString& note = QStringLiteral("盘盈")) {
    return storeLossDoc(false, lines, warehouse, date, note);
  }
};
