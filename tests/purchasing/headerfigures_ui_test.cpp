// The header-change dialog of a pending purchase receipt or return saved with only a new note:
// it shows each stored amount in the set's amount decimals and writes back every stored figure
// as it was, so no figure moves and no balancing line appears, whatever the money decimals and
// whether totals keep their own decimals.
#include <QLineEdit>

#include "core/ui/numberedit.h"
#include "documents/headerchange.h"
#include "purchasing/ui/modidatejh.h"
#include "receiptfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;

namespace {

struct DecimalsCase {
  const char* name;
  int money;
  bool ownTotals;
  int totals;  // cs_jews while ownTotals
};
const DecimalsCase kDecimals[] = {
    {"money 2", 2, false, 2},
    {"money 4", 4, false, 2},
    {"money 2, totals 3", 2, true, 3},
    {"money 4, totals 2", 4, true, 2},
};

struct KindCase {
  const char* name;
  bool isReturn;
  const char* header;
  const char* lines;
  const char* lineTotal;
  QStringList columns;
};

class PurchaseHeaderFigures : public ReceiptTest {};
VERINTO_ENGINES(PurchaseHeaderFigures);

TEST_P(PurchaseHeaderFigures, ANewNoteLeavesEveryFigure) {
  dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values "
                              "('100001','G1',50,50,10,500)"));
  const KindCase kinds[] = {
      {"receipt", false, "jxc_jhd", "jxc_jhsp", "jh_zje",
       {QStringLiteral("j_yf"), QStringLiteral("j_bzf"), QStringLiteral("j_fpje"), QStringLiteral("j_yfje"),
        QStringLiteral("j_sfje")}},
      {"return", true, "jxc_thd", "jxc_thsp", "th_zje",
       {QStringLiteral("th_fpje"), QStringLiteral("th_yfje"), QStringLiteral("th_sfje")}},
  };
  for (const KindCase& k : kinds) {
    for (const DecimalsCase& d : kDecimals) {
      SCOPED_TRACE(std::string(k.name) + ", " + d.name);
      setSetting(QStringLiteral("cs_xsws"), d.money);
      setSetting(QStringLiteral("cs_jews"), d.totals);
      setSetting(QStringLiteral("cs_zjews"), d.ownTotals ? 1 : 0);
      testing_support::DocHeader h;
      h.freight = k.isReturn ? 0 : 12.3456;
      h.packing = k.isReturn ? 0 : 2.675;
      h.invoice = 7.8915;
      h.settlement = 0;
      // The whole of the lines is paid: settled, no balancing line.  Totals that keep their own
      // decimals hold the lines' total and the paid amount in them, as a save stores them.
      const double price = d.ownTotals ? 10.125 : 10.1234;
      h.paid = 2 * price;
      const std::vector<testing_support::DocLine> lines = {{QStringLiteral("G1"), 2, price}};
      const QString n = k.isReturn ? testing_support::storePurchaseReturn(h, lines)
                                   : testing_support::storePurchaseReceipt(h, lines);
      const QString header = QString::fromLatin1(k.header), lineTable = QString::fromLatin1(k.lines);
      const auto figures = [&] {
        std::vector<double> out;
        for (const QString& c : k.columns)
          out.push_back(num(QStringLiteral("select ") + c + QStringLiteral(" from ") + header +
                                QStringLiteral(" where gl_djh=?"),
                            {n}));
        out.push_back(count(QStringLiteral("select count(*) from ") + lineTable + QStringLiteral(" where gl_djh=?"), {n}));
        out.push_back(num(QStringLiteral("select sum(") + QString::fromLatin1(k.lineTotal) + QStringLiteral(") from ") +
                              lineTable + QStringLiteral(" where gl_djh=?"),
                          {n}));
        out.push_back(count(QStringLiteral("select count(*) from ") + lineTable +
                                QStringLiteral(" where g_sn='00000000' and gl_djh=?"),
                            {n}));
        return out;
      };
      const std::vector<double> before = figures();
      const std::optional<documents::StoredHeader> stored =
          documents::readStoredHeader(*docs::kindOfNumber(n), n);
      ASSERT_TRUE(stored);
      TF_ModiDateJh dialog(*stored);
      EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("tsfje"))->text(),
                shownFigure(h.paid, d.ownTotals ? d.totals : d.money).text);
      dialog.findChild<QLineEdit*>(QStringLiteral("tnote"))->setText(QStringLiteral("只改备注"));
      dialog.save();
      EXPECT_TRUE(dialog.saved());
      const std::vector<double> after = figures();
      ASSERT_EQ(after.size(), before.size());
      for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << "figure " << i;
    }
  }
}

// The dialog saved with a new note only writes back each stored field, the freight's payer
// too: a receipt whose freight we pay keeps it (its freight is booked when checked), one with
// neither freight nor packing keeps no payer.
TEST_P(PurchaseHeaderFigures, ANewNoteLeavesEveryStoredField) {
  setSetting(QStringLiteral("cs_xsws"), 4);
  for (const testing_support::FreightPayerCase& c : testing_support::freightPayerCases()) {
    SCOPED_TRACE(c.name);
    const QString n = testing_support::storePurchaseReceipt(c.header, {{QStringLiteral("G1"), 2, 10.1234}});
    const auto fields = [&n] {
      return testing_support::storedHeaderText(QStringLiteral("jxc_jhd"), n, QStringLiteral("j_note"));
    };
    const std::string before = fields();
    ASSERT_FALSE(before.empty());
    const std::optional<documents::StoredHeader> stored = documents::readStoredHeader(*docs::kindOfNumber(n), n);
    ASSERT_TRUE(stored);
    TF_ModiDateJh dialog(*stored);
    dialog.findChild<QLineEdit*>(QStringLiteral("tnote"))->setText(QStringLiteral("只改备注"));
    dialog.save();
    EXPECT_TRUE(dialog.saved());
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(testing_support::text(QStringLiteral("select j_note from jxc_jhd where gl_djh=?"), {n}),
              QStringLiteral("只改备注"));
  }
}

}  // namespace
