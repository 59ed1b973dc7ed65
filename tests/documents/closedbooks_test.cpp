// The document framework's save and date change against the books' closing date, for every
// kind on both engines: a document dated on or before the latest settlement date takes no line
// and no save, and no pending document or draft moves onto such a date.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/documentkinds.h"
#include "db/bookstatements.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "support/books.h"
#include "support/fixedclock.h"
#include "support/settledday.h"

namespace closedbooks_documents_tests {

using namespace testing_support;

class ClosedDocuments : public FixedClockTest<BooksTest> {
 protected:
  ClosedDocuments() : FixedClockTest(QDateTime(QDate(2024, 3, 5), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2023-12-31"), QStringLiteral("2024-03-05"));
    tx.commit();
  }
};

// kind × (save, re-date) × (before, on, after the closing date).
TEST_P(ClosedDocuments, EveryKindsSaveAndDateChangeRefuseASettledDate) {
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    if (!*k.lineTable || !*k.dateColumn) continue;
    for (const SettledDay& d : kSettledDays) {
      SCOPED_TRACE(std::string(k.prefix) + " " + d.name);
      const QString date = QString::fromLatin1(d.date);
      // Save: the lines' store and the save's number.
      documents::DraftLines draft(k, books::operatorName(), date);
      const QString stored = raisedBy([&] { draft.store([](const QString&) {}); });
      const QString saved = raisedBy([&] {
        Transaction tx(books::conn());
        draft.numberToSave();
        tx.commit();
      });
      EXPECT_EQ(stored, d.refused ? settledRefusal("保存") : QString());
      EXPECT_EQ(saved, d.refused ? settledRefusal("保存") : QString());
      // Date change: a draft of the next year moved onto the date.
      documents::DraftLines later(k, books::operatorName(), QStringLiteral("2024-02-01"));
      EXPECT_EQ(raisedBy([&] { later.changeDate(date); }), d.refused ? settledRefusal("修改") : QString());
      EXPECT_EQ(later.date(), d.refused ? QStringLiteral("2024-02-01") : date);
    }
  }
}

// The kinds whose rows carry their header (outsourcing orders and receipts) change a pending
// document's date through the framework too.
TEST_P(ClosedDocuments, APendingDocumentsRowsMoveToNoSettledDate) {
  for (const char* prefix : {"WF", "WS"}) {
    const docs::DocumentKind& k = docs::kind(prefix);
    const QString number = k.prefixText() + QStringLiteral("24020110001");
    books::exec("insert into " + k.header() + " (gl_djh," + k.date() + "," + k.status() + ",a_name) values (?,?,0,?)",
                {number, QStringLiteral("2024-02-01"), books::operatorName()});
    for (const SettledDay& d : kSettledDays) {
      SCOPED_TRACE(std::string(prefix) + " " + d.name);
      if (!d.refused) continue;
      EXPECT_EQ(raisedBy([&] { documents::redatePendingRows(k, number, {}, QString::fromLatin1(d.date), {}); }),
                settledRefusal("修改"));
      EXPECT_EQ(text("select " + k.date() + " from " + k.header() + " where gl_djh=?", {number}).left(10),
                QStringLiteral("2024-02-01"));
    }
  }
}

VERINTO_ENGINES(ClosedDocuments);

}  // namespace closedbooks_documents_tests
