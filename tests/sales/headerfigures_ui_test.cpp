// The header-change dialog of a pending sale or sales return saved with only a new note: it
// shows each stored amount in the set's amount decimals and writes back every stored figure as
// it was, so no figure moves and no balancing line appears, whatever the money decimals and
// whether totals keep their own decimals.
#include <QLineEdit>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/headerchange.h"
#include "returnfixture.h"
#include "sales/ui/modidatexs.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;

namespace {

struct DecimalsCase {
  const char* name;
  int money;
  bool ownTotals;
  int totals;  // cs_jews while ownTotals
  int shown;   // the decimals the amount boxes show
};
const DecimalsCase kDecimals[] = {
    {"money 2", 2, false, 2, 2},
    {"money 4", 4, false, 2, 4},
    {"money 2, totals 3", 2, true, 3, 3},
    {"money 4, totals 2", 4, true, 2, 2},
};

class SalesHeaderFigures : public SalesReturnTest {
 protected:
  static void useDecimals(const DecimalsCase& d) {
    setSetting(QStringLiteral("cs_xsws"), d.money);
    setSetting(QStringLiteral("cs_jews"), d.totals);
    setSetting(QStringLiteral("cs_zjews"), d.ownTotals ? 1 : 0);
  }
  // The figures of the header and its lines, in the order of `columns`, then the lines' count
  // and total and the balancing lines' count.
  static std::vector<double> figures(const QString& header, const QString& lines, const QString& lineTotal,
                                     const QStringList& columns, const QString& number) {
    std::vector<double> out;
    for (const QString& c : columns)
      out.push_back(num(QStringLiteral("select ") + c + QStringLiteral(" from ") + header + QStringLiteral(" where gl_djh=?"),
                        {number}));
    out.push_back(count(QStringLiteral("select count(*) from ") + lines + QStringLiteral(" where gl_djh=?"), {number}));
    out.push_back(num(QStringLiteral("select sum(") + lineTotal + QStringLiteral(") from ") + lines +
                          QStringLiteral(" where gl_djh=?"),
                      {number}));
    out.push_back(count(QStringLiteral("select count(*) from ") + lines + QStringLiteral(" where g_sn='00000000' and gl_djh=?"),
                        {number}));
    return out;
  }
  // Opens the dialog on `number`, changes the note only and saves.
  static void saveNewNote(const QString& number, const std::function<void(TF_ModiDateXs&)>& look = {}) {
    const std::optional<documents::StoredHeader> h = documents::readStoredHeader(*docs::kindOfNumber(number), number);
    ASSERT_TRUE(h);
    TF_ModiDateXs dialog(*h);
    if (look) look(dialog);
    dialog.tnote->setText(QStringLiteral("只改备注"));
    dialog.save();
    EXPECT_TRUE(dialog.saved());
  }
};
VERINTO_ENGINES(SalesHeaderFigures);

TEST_P(SalesHeaderFigures, ANewNoteLeavesEveryFigureOfASale) {
  receive(QStringLiteral("G1"), 50, 4);
  setSetting(QStringLiteral("cs_xsjgts"), 1);
  const QStringList columns = {QStringLiteral("ls_yf"), QStringLiteral("ls_bzf"), QStringLiteral("ls_fpje"),
                               QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje")};
  for (const DecimalsCase& d : kDecimals) {
    SCOPED_TRACE(d.name);
    useDecimals(d);
    testing_support::DocHeader h;
    h.freight = 12.3456;
    h.packing = 2.675;
    h.invoice = 7.8915;
    h.settlement = 0;
    // The whole of the lines is received: settled, no balancing line.  Totals that keep their
    // own decimals hold the lines' total and the received amount in them, as a save stores them.
    const double price = d.ownTotals ? 10.125 : 10.1234;
    h.paid = 2 * price;
    const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 2, price}});
    const std::vector<double> before = figures(QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_lsxssp"),
                                               QStringLiteral("ls_zje"), columns, n);
    ASSERT_NEAR(before[3], 2 * price, 1e-8);
    saveNewNote(n, [&](TF_ModiDateXs& x) {
      EXPECT_EQ(x.tyf->text(), shownFigure(12.3456, d.shown).text);
      EXPECT_EQ(x.tbzf->text(), shownFigure(2.675, d.shown).text);
      EXPECT_EQ(x.tsfje->text(), shownFigure(2 * price, d.shown).text);
    });
    const std::vector<double> after = figures(QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_lsxssp"),
                                              QStringLiteral("ls_zje"), columns, n);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << "figure " << i;
    EXPECT_EQ(testing_support::text(QStringLiteral("select ls_note from jxc_lsxsd where gl_djh=?"), {n}),
              QStringLiteral("只改备注"));
  }
}

TEST_P(SalesHeaderFigures, ANewNoteLeavesEveryFigureOfAReturn) {
  const QStringList columns = {QStringLiteral("th_fpje"), QStringLiteral("th_yfje"), QStringLiteral("th_sfje")};
  for (const DecimalsCase& d : kDecimals) {
    SCOPED_TRACE(d.name);
    useDecimals(d);
    testing_support::DocHeader h;
    h.invoice = 7.8915;
    h.paid = 5.0005;
    const QString n = testing_support::storeSalesReturn(h, {{QStringLiteral("G1"), 1, 10.1234}});
    const std::vector<double> before = figures(QStringLiteral("jxc_xsthd"), QStringLiteral("jxc_xsthsp"),
                                               QStringLiteral("th_zje"), columns, n);
    saveNewNote(n);
    const std::vector<double> after = figures(QStringLiteral("jxc_xsthd"), QStringLiteral("jxc_xsthsp"),
                                              QStringLiteral("th_zje"), columns, n);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << "figure " << i;
  }
}

// A figure typed in the dialog is the number typed, rounded by the one rule to the box's
// decimals; a box the operator did not touch still gives back its stored figure.
TEST_P(SalesHeaderFigures, ATypedFreightIsTakenAsTyped) {
  receive(QStringLiteral("G1"), 10, 4);
  useDecimals(kDecimals[1]);
  testing_support::DocHeader h;
  h.freight = 12.3456;
  h.packing = 1.2345;
  const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
  saveNewNote(n, [](TF_ModiDateXs& x) { x.tyf->setText(QStringLiteral("10.005")); });
  EXPECT_NEAR(num(QStringLiteral("select ls_yf from jxc_lsxsd where gl_djh=?"), {n}), 10.005, 1e-9);
  EXPECT_NEAR(num(QStringLiteral("select ls_bzf from jxc_lsxsd where gl_djh=?"), {n}), 1.2345, 1e-9);
}

// The dialog saved with a new note only writes back each stored field, the freight's payer
// too: a sale whose freight we pay keeps it (its freight is booked when checked), one with
// neither freight nor packing keeps no payer.
TEST_P(SalesHeaderFigures, ANewNoteLeavesEveryStoredField) {
  receive(QStringLiteral("G1"), 50, 4);
  useDecimals(kDecimals[1]);
  for (const testing_support::FreightPayerCase& c : testing_support::freightPayerCases()) {
    SCOPED_TRACE(c.name);
    const QString n = testing_support::storeSale(c.header, {{QStringLiteral("G1"), 2, 10.1234}});
    const auto fields = [&n] {
      return testing_support::storedHeaderText(QStringLiteral("jxc_lsxsd"), n, QStringLiteral("ls_note"));
    };
    const std::string before = fields();
    ASSERT_FALSE(before.empty());
    saveNewNote(n);
    EXPECT_EQ(fields(), before);
  }
}

}  // namespace
