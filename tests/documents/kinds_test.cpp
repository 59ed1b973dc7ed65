/*
 * Checks the document kind table against a live database and reads headers back through it. The
 * first test walks the kinds and compares the column names in their line, header and settings
 * descriptions with the columns the connection reports. The second looks kinds up by screen name.
 * The third builds an insert from a kind's own column names, then reads the row back with
 * readStoredHeader, so writing and reading both rest on the same description.
 */
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "db/database.h"
#include "docfixture.h"
#include "documents/headerchange.h"

namespace {

class KindScreensTest : public DocumentsTest {};

// Every column a kind's screen description names exists in that kind's tables, on both engines.
TEST_P(KindScreensTest, EveryDescribedColumnExists) {
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    // Names the kind in a failure message, since the assertions below are shared by the whole
    // loop.
    SCOPED_TRACE(k.prefix);
    const QStringList lineColumns = books::conn().columns(k.lines());
    const auto& l = k.line;
    // An empty string marks a column the kind does not have, and the test on *c skips it. The
    // members must therefore never be null.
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
    // Optional fields get no such skip: an entry with an empty column name fails here.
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
  // The fatal assertion on the size guards the indexing below. The order counts too: BS comes
  // before BY.
  ASSERT_EQ(lossAndOverflow.size(), 2u);
  EXPECT_STREQ(lossAndOverflow[0]->prefix, "BS");
  EXPECT_STREQ(lossAndOverflow[1]->prefix, "BY");
  ASSERT_EQ(docs::kindsOfScreen(QStringLiteral("TF_Cgjh")).size(), 1u);
  EXPECT_TRUE(docs::kindsOfScreen(QString()).empty());
  EXPECT_EQ(docs::kind("CT").amountSign, -1);
}

// A pending header read back for its header-change dialog names its partner from the table the
// kind's partner lives in: supplier, customer, department, the receiving warehouse, or none.
TEST_P(KindScreensTest, AStoredHeaderNamesThePartnerOfItsKind) {
  struct Case {
    const char* prefix;
    QString partnerSn, partnerName;
  };
  // Serial numbers repeat across tables on purpose: 100001 is a supplier for CJ and a customer for
  // XS, so only the name shows which table was read.
  const Case cases[] = {{"CJ", QStringLiteral("100001"), QStringLiteral("普通供货商")},
                        {"XS", QStringLiteral("100001"), QStringLiteral("普通客户")},
                        {"LY", QStringLiteral("100002"), QStringLiteral("生产部")},
                        {"DB", QStringLiteral("100002"), QStringLiteral("配料仓库")},
                        {"BS", QString(), QString()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const docs::DocumentKind& k = docs::kind(c.prefix);
    const QString number = QString::fromLatin1(c.prefix) + QStringLiteral("23050600001");
    QStringList columns{QStringLiteral("gl_djh"), QString::fromLatin1(k.dateColumn), QString::fromLatin1(k.warehouseColumn),
                        QStringLiteral("u_sn"), QStringLiteral("a_name")};
    QVariantList values{number, QStringLiteral("2023-05-06 09:00"), QStringLiteral("100001"), QStringLiteral("100001"), kMe};
    // BS has no partner column, so its insert keeps the five fixed columns. Column and value are
    // appended together to keep the two lists aligned.
    if (*k.partnerColumn) {
      columns << k.partnerCol();
      values << c.partnerSn;
    }
    // Five placeholders are fixed and one is added per extra column: with a partner there are 6
    // columns, so 6 - 5 = 1 more.
    dm().execSql(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                     QStringLiteral(") values (?,?,?,?,?") + QString(QStringLiteral(",?")).repeated(columns.size() - 5) +
                     QStringLiteral(")"),
                 values);
    const std::optional<documents::StoredHeader> h = documents::readStoredHeader(k, number);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->number, number);
    EXPECT_EQ(h->warehouseSn, QStringLiteral("100001"));
    EXPECT_EQ(h->warehouseName, QStringLiteral("主仓库"));
    EXPECT_EQ(h->partnerSn, c.partnerSn);
    EXPECT_EQ(h->partnerName, c.partnerName);
  }
  // A number with no stored row gives an empty optional, not a header with blank fields.
  EXPECT_FALSE(documents::readStoredHeader(docs::kind("CJ"), QStringLiteral("CJ23050699999")).has_value());
}

VERINTO_ENGINES(KindScreensTest);

}  // namespace
