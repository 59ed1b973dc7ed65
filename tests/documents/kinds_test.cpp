#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "db/database.h"
#include "docfixture.h"

namespace {

class KindScreensTest : public DocumentsTest {};

// Every column a kind's screen description names exists in that kind's tables, on both engines.
TEST_P(KindScreensTest, EveryDescribedColumnExists) {
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    SCOPED_TRACE(k.prefix);
    const QStringList lineColumns = books::conn().columns(k.lines());
    const auto& l = k.line;
    for (const char* c : {l.price, l.qty, l.baseQty, l.taxRate, l.taxPrice, l.discount, l.amount, l.taxAmount, l.total,
                          l.received, l.closed, l.remark})
      if (*c) {
        EXPECT_TRUE(lineColumns.contains(QString::fromLatin1(c))) << k.lineTable << "." << c;
      }
    const QStringList headerColumns = books::conn().columns(k.header());
    const auto& h = k.head;
    for (const char* c : {h.payable, h.paid, h.discount, h.paidLater, h.settlement, h.account, h.note, h.invoiceNo,
                          h.invoice, h.freight, h.packing, h.freightPayer, h.returned})
      if (*c) {
        EXPECT_TRUE(headerColumns.contains(QString::fromLatin1(c))) << k.headerTable << "." << c;
      }
    for (const docs::OptionalField& f : k.optionalFields)
      EXPECT_TRUE(headerColumns.contains(QString::fromLatin1(f.column))) << f.column;
    // Settings the screen reads are columns of the settings row.
    const QStringList settings = books::conn().columns(QStringLiteral("jxc_xtcs"));
    const auto& s = k.settings;
    for (const char* c : {s.checkOnSave, s.paidDefault, s.priceProposal, s.mergeScans, s.printOnSave, s.chooseTemplate})
      if (*c) {
        EXPECT_TRUE(settings.contains(QString::fromLatin1(c))) << c;
      }
  }
}

TEST_P(KindScreensTest, OneScreenListsEveryKindItEnters) {
  const auto lossAndOverflow = docs::kindsOfScreen(QStringLiteral("TF_Bsby"));
  ASSERT_EQ(lossAndOverflow.size(), 2u);
  EXPECT_STREQ(lossAndOverflow[0]->prefix, "BS");
  EXPECT_STREQ(lossAndOverflow[1]->prefix, "BY");
  ASSERT_EQ(docs::kindsOfScreen(QStringLiteral("TF_Cgjh")).size(), 1u);
  EXPECT_TRUE(docs::kindsOfScreen(QString()).empty());
  EXPECT_EQ(docs::kind("CT").amountSign, -1);
}

VERINTO_ENGINES(KindScreensTest);

}  // namespace
