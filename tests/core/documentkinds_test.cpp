// The descriptions of the document kinds against the account set they describe.
#include <gtest/gtest.h>

#include "core/documentkinds.h"
#include "core/printlines.h"
#include "core/printvars.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;

namespace {

class DocumentKinds : public BooksTest {};

// Every table and column a description names exists, on both engines: a statement that
// reads them all from each table runs.
TEST_P(DocumentKinds, NameTablesAndColumnsOfTheSchema) {
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    SCOPED_TRACE(k.prefix);
    QStringList headerColumns = {k.date(), k.status(), k.checker(), k.checkDate(), QStringLiteral("gl_djh")};
    if (*k.warehouseColumn) headerColumns << QString::fromLatin1(k.warehouseColumn);
    if (!k.partnerCol().isEmpty()) headerColumns << k.partnerCol();
    EXPECT_NO_THROW(dm().queryScalar("select " + headerColumns.join(',') + " from " + k.header() + " where 1=0"));
    EXPECT_NO_THROW(dm().queryScalar("select gl_djh from " + k.lines() + " where 1=0"));
    // Material lines are tied to their product line by number and product, per operator.
    if (*k.materialTable) {
      // Kinds whose check posts ledger rows mark their posted material lines by id2 (a check
      // that moves namesakes leaves the posted ones); rows carrying the header never move.
      const QString columns = *k.ledgerFlag && !k.rowsCarryHeader ? QStringLiteral("gl_djh,g_sn,a_name,id2")
                                                                  : QStringLiteral("gl_djh,g_sn,a_name");
      EXPECT_NO_THROW(dm().queryScalar("select " + columns + " from " + k.materials() + " where 1=0"));
      EXPECT_EQ(k.lineTables(), QStringList({k.lines(), k.materials()}));
    } else {
      EXPECT_EQ(k.lineTables(), QStringList{k.lines()});
    }
  }
}

TEST(DocumentKindTable, PrefixesPrintKindsAndRightsAreConsistent) {
  QSet<QString> prefixes;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    SCOPED_TRACE(k.prefix);
    EXPECT_EQ(QString::fromLatin1(k.prefix).size(), 2);
    EXPECT_FALSE(prefixes.contains(k.prefixText())) << "two kinds with one prefix";
    prefixes << k.prefixText();
    EXPECT_EQ(docs::kindByPrefix(k.prefixText()), &k);
    EXPECT_TRUE(documentPrintKinds().contains(QString::fromLatin1(k.printKind)));
    EXPECT_TRUE(printLinePrefixes().contains(QString::fromLatin1(k.printPrefix)));
    EXPECT_FALSE(k.nameText().isEmpty());
    if (k.cancel) {
      EXPECT_NE(k.rights.cancel, 0);
      EXPECT_TRUE(QString::fromUtf8(k.logCancel).startsWith(QStringLiteral("取消审核")));
    }
    if (*k.screenClass) {
      EXPECT_EQ(docs::kindByScreen(QString::fromLatin1(k.screenClass))->screenClass, k.screenClass);
    }
  }
  // Scrap documents are department returns.
  EXPECT_EQ(docs::kindByPrefix("LF"), &docs::kind("LT"));
  EXPECT_EQ(docs::kindOfNumber("XS2305120001"), &docs::kind("XS"));
  EXPECT_EQ(docs::kindByPrefix("QQ"), nullptr);
}

VERINTO_ENGINES(DocumentKinds);

}  // namespace
