// The proposal of a new sales line: price by quote, last sale, level and unit; cost by the
// oldest batch with a unit left (FIFO) or the date's cost price; factor, barcode, retail price.
#include <gtest/gtest.h>

#include "sales/lineproposal.h"
#include "deliveryfixture.h"

using testing_support::setSetting;

namespace {

class LinesProposal : public DeliveryTest {
 protected:
  static void exec(const QString& sql, const QVariantList& params = {}) { dm().execSql(sql, params); }
  static sales::ProposalContext proposalContext() {
    return {QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")};
  }
  // A checked delivery to the default customer with one line in `unit`.
  static void checkedSale(const QString& number, const QString& date, const QString& unit, double price) {
    exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status) values (?,'100001','100001',?,1)"),
         {number, date});
    exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_dj,dw_name,g_zhxs) values (?,'G1',?,1,?,?,1)"),
         {number, kMe, price, unit});
  }
  // An inbound batch of G1 in the main warehouse.
  static void batch(const QString& number, const QString& date, double price, double left, int key) {
    exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_sysl,ck_sn,id2) "
                        "values ('jh',?,?,'G1',?,5,?,'100001',?)"),
         {number, date, price, left, key});
  }
};
VERINTO_ENGINES(LinesProposal);

TEST_P(LinesProposal, PriceUnitAndCostTable) {
  exec(QStringLiteral("update jxc_goods set g_sj=10,g_sj2=8,g_lsj=15,g_sptm='6900001',g_pjjj=3 where g_sn='G1'"));
  exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_sj2,g_lsj,g_sptm) "
                      "values ('G1','箱',12,100,90,150,'6900012')"));
  struct Case {
    const char* label;
    bool fifo;
    const char* level;   // the customer's kt_sn (levels on)
    double quote;        // 0: none
    const char* xsdj;    // cs_xsdj
    bool lastSales;      // checked sales: 11 in 个, 111 in 箱
    const char* unit;    // "" base unit
    double price, factor, retail, baseCost;
    const char* barcode;
    const char* lot;     // the batch taken, "" none
    qlonglong lotKey;
  };
  const Case cases[] = {
      {"preset price", false, "1000", 0, "0", false, "", 10, 1, 15, 3, "6900001", "", 0},
      {"level 1002", false, "1002", 0, "0", false, "", 8, 1, 15, 3, "6900001", "", 0},
      {"quote wins", false, "1002", 7, "1", true, "", 7, 1, 15, 3, "6900001", "", 0},
      {"last sale base unit", false, "1000", 0, "1", true, "", 11, 1, 15, 3, "6900001", "", 0},
      {"last sale in the unit", false, "1000", 0, "1", true, "箱", 111, 12, 150, 3, "6900012", "", 0},
      {"unit of factor 12", false, "1002", 0, "0", false, "箱", 90, 12, 150, 3, "6900012", "", 0},
      {"fifo level 1002", true, "1002", 0, "0", false, "", 8, 1, 15, 7, "6900001", "JH-B", 12},
      {"fifo unit of factor 12", true, "1000", 0, "0", false, "箱", 100, 12, 150, 7, "6900012", "JH-B", 12},
      {"fifo quote", true, "1002", 7, "0", false, "", 7, 1, 15, 7, "6900001", "JH-B", 12},
  };
  setSetting(QStringLiteral("cs_cs013"), 1);
  setSetting(QStringLiteral("cs_fzdw"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* t : {"jxc_khbj", "jxc_lsxsd", "jxc_lsxssp", "jxc_rklist"})
      exec(QStringLiteral("delete from ") + QString::fromLatin1(t));
    setSetting(QStringLiteral("cs_cs032"), c.fifo ? 1 : 0);
    setSetting(QStringLiteral("cs_xsdj"), QString::fromLatin1(c.xsdj));
    exec(QStringLiteral("update jxc_khxx set kt_sn=? where kh_sn='100001'"), {QString::fromLatin1(c.level)});
    if (c.quote > 0) exec(QStringLiteral("insert into jxc_khbj (g_sn,kh_sn,kb_bj) values ('G1','100001',?)"), {c.quote});
    if (c.lastSales) {
      checkedSale(QStringLiteral("XS-1"), QStringLiteral("2023-05-01"), QStringLiteral("个"), 11);
      checkedSale(QStringLiteral("XS-2"), QStringLiteral("2023-05-02"), QStringLiteral("箱"), 111);
    }
    // Older batch with half a unit left, newer one with four: the first with a whole unit wins.
    batch(QStringLiteral("JH-A"), QStringLiteral("2023-05-01"), 6, 0.5, 11);
    batch(QStringLiteral("JH-B"), QStringLiteral("2023-05-02"), 7, 4, 12);

    const auto p = sales::proposeSaleLine(proposalContext(), QStringLiteral("G1"), QString::fromUtf8(c.unit));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->price, c.price, 1e-8);
    EXPECT_NEAR(p->factor, c.factor, 1e-8);
    EXPECT_NEAR(p->factor * 1, c.factor, 1e-8);  // one unit of the line in base units
    EXPECT_NEAR(p->retailPrice, c.retail, 1e-8);
    EXPECT_NEAR(p->baseCost, c.baseCost, 1e-8);
    EXPECT_NEAR(p->cost, c.baseCost * c.factor, 1e-8);
    EXPECT_EQ(p->barcode, QString::fromUtf8(c.barcode));
    EXPECT_EQ(p->unit, *c.unit ? QString::fromUtf8(c.unit) : QStringLiteral("个"));
    EXPECT_EQ(p->fifo, c.fifo);
    if (*c.lot) {
      ASSERT_TRUE(p->lot.has_value());
      EXPECT_EQ(p->lot->number, QString::fromLatin1(c.lot));
      EXPECT_EQ(p->lot->key, c.lotKey);
    } else {
      EXPECT_FALSE(p->lot.has_value());
    }
  }
}

// FIFO without a batch holding a whole unit: no batch, the date's cost price.
TEST_P(LinesProposal, FifoWithoutWholeUnitTakesTheDatesCost) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  exec(QStringLiteral("update jxc_goods set g_pjjj=3 where g_sn='G1'"));
  batch(QStringLiteral("JH-A"), QStringLiteral("2023-05-01"), 6, 0.5, 11);
  const auto p = sales::proposeSaleLine(proposalContext(), QStringLiteral("G1"));
  ASSERT_TRUE(p.has_value());
  EXPECT_FALSE(p->lot.has_value());
  EXPECT_NEAR(p->cost, 3, 1e-8);
  EXPECT_FALSE(sales::proposeSaleLine(proposalContext(), QStringLiteral("NOPE")).has_value());
}

TEST_P(LinesProposal, LevelOrPresetPrice) {
  exec(QStringLiteral("update jxc_goods set g_sj=10,g_sj2=8,g_sj3=0 where g_sn='G1'"));
  setSetting(QStringLiteral("cs_cs013"), 1);
  const struct {
    const char* level;
    double expected;
  } cases[] = {{"1000", 10}, {"1002", 8}, {"1003", 10}};
  for (const auto& c : cases) {
    exec(QStringLiteral("update jxc_khxx set kt_sn=? where kh_sn='100001'"), {QString::fromLatin1(c.level)});
    EXPECT_NEAR(sales::levelOrPresetPrice(QStringLiteral("100001"), QStringLiteral("G1")), c.expected, 1e-8) << c.level;
  }
}

}  // namespace
