// The ledger-line reports on both engines: for each screen a table of (party, filters, view)
// and the rows it lists, with the footer sums recomputed from the fixture's own figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/loginstate.h"
#include "documents/listfilters.h"
#include "ledgerbooks.h"
#include "reports/ledgerlines.h"

namespace ledger_lines_tests {

using namespace ledgerbooks;

// Runs the ledger-line reports by screen name and checks the rows and totals they return. SetUp
// stores the ledger fixture, run opens one view of a report and collects tags, column sums and
// whole rows, and expectLines recomputes the same totals from the fixture rows a case names by
// index. View 0 lists lines and view 1 sums them per goods and party. Later tests read the
// collected rows directly for order, joined columns, margins and warehouse binding, or ask for the
// party list and the form of a document. The last test needs no books: it compares each report's
// note with its codes.
struct Listed {
  QStringList tags;  // line views: number/goods; summaries: goods/party
  std::map<QString, double> sums;
  std::vector<std::map<QString, QVariant>> rows;
};

// A view with a groupBy is a summary, tagged goods/party; a view without one is a line list,
// tagged by number and goods. Everything is copied out before the close, so two results can be
// held at once although both go through QueryTmp.
Listed run(const char* screen, int view, const reports::LedgerSearch& s) {
  const reports::LedgerReport* r = reports::ledgerReport(QString::fromLatin1(screen));
  EXPECT_NE(r, nullptr) << screen;
  const Statement st = reports::ledgerStatement(*r, view, s);
  Query& q = dm().query(QStringLiteral("QueryTmp"));
  dm().openQuery(q, st.sql, st.params);
  Listed out;
  const bool summary = *r->views[view].groupBy;
  while (q.next()) {
    std::map<QString, QVariant> row;
    // Lower-casing the names lets the lookups work whatever case an engine returns them in.
    for (int i = 0; i < q.fieldCount(); ++i) row[q.fieldName(i).toLower()] = q.value(i);
    // The delivery cost summary is read by party name, the gross profit summary by party code, so
    // the name is used where the view selects it and the code otherwise.
    const QString party = row.count("ghs_name") ? row["ghs_name"].toString() : row["ghs_sn"].toString();
    out.tags << (summary ? row["g_sn"].toString() + QLatin1Char('/') + party
                         : tag(row["gl_djh"].toString(), row["g_sn"].toString()));
    // Only columns present in a row are added, so a key missing from sums means that the view
    // lacks the column or that no row was listed.
    for (const char* f : {"gl_sl", "gl_zje", "zje", "glcbj", "xslr", "zsl", "glzcb", "zlr"})
      if (row.count(QString::fromLatin1(f))) out.sums[QString::fromLatin1(f)] += row[QString::fromLatin1(f)].toDouble();
    out.rows.push_back(row);
  }
  q.close();
  return out;
}

// Fills LedgerSearch by position with May as the fixed range; an argument left out stays empty and
// filters nothing. The class comes before the warehouse and both are plain strings, so swapped
// arguments would still compile.
reports::LedgerSearch search(const QString& party = {}, const QString& key = {}, const QString& cls = {},
                             const QString& warehouse = {}, const QString& handler = {}) {
  return {may(), party, key, cls, warehouse, handler};
}

// The row numbers index ledgerRows(), so inserting a row in the middle of that fixture changes the
// meaning of every case; what only labels a failure.
struct LineCase {
  const char* screen;
  const char* what;
  reports::LedgerSearch search;
  std::vector<int> rows;  // fixture rows expected, in any order
};

class LedgerLines : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    // As in any fixture built on BooksTest, the rows may be added only once the base has set up
    // the books without skipping or failing.
    if (IsSkipped() || HasFatalFailure()) return;
    addLedgerBooks();
  }

  // Checks the line view of a screen. The wanted totals come from the fixture's own quantity,
  // amount and cost, so a case needs no figures beyond its row indexes.
  static void expectLines(const LineCase& c) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.what);
    const Listed got = run(c.screen, 0, c.search);
    QStringList want;
    double qty = 0, amount = 0, cost = 0, profit = 0;
    for (int i : c.rows) {
      const LedgerRow& r = ledgerRows()[i];
      want << tag(i);
      qty += r.qty;
      amount += amountOf(r);
      cost += costOf(r);
      profit += amountOf(r) - costOf(r);
    }
    // Both sides are sorted because order is tested elsewhere; joined to one text, a mismatch
    // prints the complete lists, and a line listed twice also shows.
    QStringList sorted = got.tags;
    sorted.sort();
    want.sort();
    EXPECT_EQ(sorted.join(' ').toStdString(), want.join(' ').toStdString());
    // A case that expects no rows, such as an issue searched by its number on TF_Cktj, has no sums
    // at all and counts as 0.
    EXPECT_NEAR(got.sums.count("gl_sl") ? got.sums.at("gl_sl") : 0, qty, 1e-8);
    EXPECT_NEAR(got.sums.count("gl_zje") ? got.sums.at("gl_zje") : 0, amount, 1e-8);
    // On this screen zje is the cost, next to the sale amount in gl_zje. at() throws when nothing
    // was listed, so cases of this screen and of TF_Xsmltj below need at least one row.
    if (QByteArray(c.screen) == "TF_Fhcb") {
      EXPECT_NEAR(got.sums.at("zje"), cost, 1e-8);
    }
    if (QByteArray(c.screen) == "TF_Xsmltj") {
      EXPECT_NEAR(got.sums.at("glcbj"), cost, 1e-8);
      EXPECT_NEAR(got.sums.at("xslr"), profit, 1e-8);
    }
  }
};

// A party is a bare code for a partner and the code with a leading d for a department, which keeps
// customer 100001 and department d100001 apart.
TEST_P(LedgerLines, EachScreenListsTheRowsOfItsCodesPartyAndFilters) {
  // Of the fixture rows, 0 to 3 are sales, 4 is a customer return, 5 and 7 are department issues
  // and 6 a department return; 8, 10 and 12 came in, and 9 and 11 are returns of such goods. Row 3
  // is the balancing goods, which no class filter finds. Class 2000 gives rows 0 and 7 on the
  // delivery cost, which takes the class alone, but adds 1, 2, 4, 5 and 6 on TF_Fhdzd, which
  // includes the sub-classes.
  const std::vector<LineCase> cases = {
      // Delivery cost: sales and department issues; a class alone, without its sub-classes.
      {"TF_Fhcb", "all parties", search(), {0, 1, 2, 3, 5, 7}},
      {"TF_Fhcb", "the built-in customer", search("100001"), {0, 3}},
      {"TF_Fhcb", "the built-in department", search("d100001"), {5}},
      {"TF_Fhcb", "a parent class alone", search({}, {}, "2000"), {0, 7}},
      {"TF_Fhcb", "the key", search({}, "螺丝"), {1, 2, 5}},
      // Gross profit: sales and returns of customers, the key on the warehouse name too.
      {"TF_Xsmltj", "all customers", search(), {0, 1, 2, 3, 4}},
      {"TF_Xsmltj", "one customer", search("200001"), {1}},
      {"TF_Xsmltj", "the key names a warehouse", search({}, "配料仓库"), {1}},
      {"TF_Xsmltj", "a class with its sub-classes", search({}, {}, "2000"), {0, 1, 2, 4}},
      {"TF_Xsmltj", "one warehouse", search({}, {}, {}, "100001"), {0, 2, 3, 4}},
      // The statements: both codes of each side.
      {"TF_Fhdzd", "all parties", search(), {0, 1, 2, 3, 4, 5, 6, 7}},
      {"TF_Fhdzd", "the built-in customer", search("100001"), {0, 3, 4}},
      {"TF_Fhdzd", "the built-in department", search("d100001"), {5, 6}},
      {"TF_Fhdzd", "a class with its sub-classes", search({}, {}, "2000"), {0, 1, 2, 4, 5, 6, 7}},
      {"TF_Fhdzd", "the sub-class", search({}, {}, "200001"), {1, 2, 5, 6}},
      {"TF_Fhdzd", "one warehouse", search({}, {}, {}, "100002"), {1, 7}},
      {"TF_Shdzd", "all parties", search(), {8, 9, 10, 11, 12}},
      {"TF_Shdzd", "the built-in supplier", search("100001"), {8, 9}},
      {"TF_Shdzd", "the built-in department", search("d100001"), {10, 11}},
      // The statistics of one direction.
      {"TF_Rktj", "all parties", search(), {8, 10, 12}},
      {"TF_Rktj", "the built-in supplier", search("100001"), {8}},
      {"TF_Rktj", "the built-in department", search("d100001"), {10}},
      {"TF_Rktj", "the key on the document note", search({}, "单注sc"), {10}},
      {"TF_Rkthtj", "all parties", search(), {9, 11}},
      {"TF_Rkthtj", "the department", search("d100001"), {11}},
      {"TF_Cktj", "all parties and handlers", search(), {0, 1, 2, 3, 5, 7}},
      {"TF_Cktj", "the built-in customer", search("100001"), {0, 3}},
      {"TF_Cktj", "the built-in department", search("d100001"), {5}},
      {"TF_Cktj", "a sale by its number", search({}, "XS23050300001"), {1}},
      {"TF_Cktj", "an issue not by its number", search({}, "LY23050600001"), {}},
      {"TF_Cktj", "the handler exactly", search({}, {}, {}, {}, "张三"), {1, 5}},
      {"TF_Cktj", "the longer handler", search({}, {}, {}, {}, "张三丰"), {0, 3}},
      {"TF_Cktj", "a sub-class", search({}, {}, "200001"), {1, 2, 5}},
      {"TF_Cktktj", "all parties", search(), {4, 6}},
      {"TF_Cktktj", "the built-in customer", search("100001"), {4}},
  };
  for (const LineCase& c : cases) expectLines(c);
}

TEST_P(LedgerLines, ReturnsAreNegativeAndTheBalancingGoodsIsListedWithoutQuantity) {
  const Listed returns = run("TF_Rkthtj", 0, search());
  // Rows 9 and 11 together; the sign is already in the reported figures, so a footer sum needs no
  // rule of its own for returns.
  EXPECT_NEAR(returns.sums.at("gl_sl"), -7, 1e-8);
  EXPECT_NEAR(returns.sums.at("gl_zje"), -27, 1e-8);
  const Listed back = run("TF_Cktktj", 0, search());
  EXPECT_NEAR(back.sums.at("gl_sl"), -3, 1e-8);
  EXPECT_NEAR(back.sums.at("gl_zje"), -16, 1e-8);
  // The built-in customer has rows 0 and 3 here, and row 3 is the balancing goods.
  const Listed cost = run("TF_Fhcb", 0, search("100001"));
  bool balancing = false;
  for (const auto& row : cost.rows) {
    if (row.at("g_sn").toString() != QLatin1String(BAL)) continue;
    balancing = true;
    EXPECT_NEAR(row.at("gl_sl").toDouble(), 0, 1e-8);
    EXPECT_NEAR(row.at("zje").toDouble(), 0, 1e-8);
  }
  // Without this flag the zero checks in the loop would also pass if the balancing line were
  // missing.
  EXPECT_TRUE(balancing);
}

TEST_P(LedgerLines, TheStatementsAreNewestFirstAndTakeTheLastMinuteOfTheEndDay) {
  const Listed rows = run("TF_Fhdzd", 0, search());
  ASSERT_FALSE(rows.tags.isEmpty());
  // Row 7 is in the last minute of the period, so it comes first only if the end day is taken
  // whole and the order is newest first.
  EXPECT_EQ(rows.tags.first(), tag(7));  // 2023-05-31 23:59
  const Listed cost = run("TF_Fhcb", 0, search());
  // The delivery cost is ordered by id instead: the first row must carry the highest one. The ids
  // are compared as numbers, not as the variants the engine returned.
  EXPECT_EQ(cost.rows.front().at("id").toLongLong(),
            std::max_element(cost.rows.begin(), cost.rows.end(), [](const auto& a, const auto& b) {
              return a.at("id").toLongLong() < b.at("id").toLongLong();
            })->at("id").toLongLong());
}

TEST_P(LedgerLines, TheOutboundRowsCarryTheCustomersAddressAndEmptyOnesForDepartments) {
  const Listed rows = run("TF_Cktj", 0, search());
  int seen = 0;
  for (const auto& row : rows.rows) {
    const QString number = row.at("gl_djh").toString();
    // The address and region come from the customer and the class name from the goods, so this row
    // shows that those joins hold.
    if (number == QLatin1String("XS23050300001")) {
      EXPECT_EQ(row.at("kh_address").toString(), "上海路1号");
      EXPECT_EQ(row.at("z_name").toString(), "华东");
      EXPECT_EQ(row.at("gc_name").toString(), "紧固件");
      ++seen;
    }
    // A department has no customer row to join, yet its issue must stay listed. toString() gives
    // an empty text for null too, so either form passes.
    if (number.startsWith(QLatin1String("LY"))) {
      EXPECT_EQ(row.at("kh_address").toString(), "");
      EXPECT_EQ(row.at("z_name").toString(), "");
      ++seen;
    }
  }
  // One line of the sale and the two department issues, rows 5 and 7; a lost row would otherwise
  // skip its checks unnoticed.
  EXPECT_EQ(seen, 3);
}

TEST_P(LedgerLines, TheSummariesSumPerGoodsAndParty) {
  // Delivery cost per goods and party name: the two "华东商行" are summed together, and the
  // row without number enters the sums.
  const Listed cost = run("TF_Fhcb", 1, search());
  // The first pair is 10 sold at cost 30 plus 7 at cost 21 from the row without number, which the
  // line views do not list. For 华东商行, customers 200001 and 200002 add up to 4 + 2 = 6 pieces and
  // 24 + 12 = 36.
  std::map<QString, std::pair<double, double>> want = {
      {QString(G1) + "/普通客户", {10 + 7, 30 + 21}}, {QString(BAL) + "/普通客户", {0, 0}},
      {QString(G2) + "/华东商行", {6, 36}},          {QString(G2) + "/默认部门", {3, 18}},
      {QString(G1) + "/生产部", {1, 3}}};
  ASSERT_EQ(cost.rows.size(), want.size());
  for (const auto& row : cost.rows) {
    const QString key = row.at("g_sn").toString() + "/" + row.at("ghs_name").toString();
    // Has to come before want[key], which would add a missing key with zeros.
    ASSERT_TRUE(want.count(key)) << key.toStdString();
    EXPECT_NEAR(row.at("zsl").toDouble(), want[key].first, 1e-8) << key.toStdString();
    EXPECT_NEAR(row.at("zje").toDouble(), want[key].second, 1e-8) << key.toStdString();
  }
  // Ordered by goods code.
  QStringList goods;
  // Compared with a sorted copy, so only the goods order is fixed; parties of the same goods may
  // come in any order.
  for (const auto& row : cost.rows) goods << row.at("g_sn").toString();
  QStringList sorted = goods;
  sorted.sort();
  EXPECT_EQ(goods, sorted);

  // Gross profit per goods and customer code, net of returns (and again with the row without
  // number); margins of the sums.
  const Listed profit = run("TF_Xsmltj", 1, search());
  struct Sum {
    double qty, amount, cost, profit;
  };
  // Grouped by customer code, so the two 华东商行 stay apart here. For the first goods 10 sold less 2
  // returned leave 8, and the row without number adds 7. The balancing goods has no quantity or
  // cost, but an amount and profit of -2.
  std::map<QString, Sum> sums = {{QString(G1) + "/100001", {8 + 7, 40 + 35, 24 + 21, 16 + 14}},
                                 {QString(BAL) + "/100001", {0, -2, 0, -2}},
                                 {QString(G2) + "/200001", {4, 40, 24, 16}},
                                 {QString(G2) + "/200002", {2, 20, 12, 8}}};
  ASSERT_EQ(profit.rows.size(), sums.size());
  for (const auto& row : profit.rows) {
    const QString key = row.at("g_sn").toString() + "/" + row.at("ghs_sn").toString();
    ASSERT_TRUE(sums.count(key)) << key.toStdString();
    const Sum& s = sums[key];
    EXPECT_NEAR(row.at("zsl").toDouble(), s.qty, 1e-8);
    // In this summary zje is the sale amount and glzcb the cost, unlike the delivery cost summary,
    // where zje is the cost.
    EXPECT_NEAR(row.at("zje").toDouble(), s.amount, 1e-8);
    EXPECT_NEAR(row.at("glzcb").toDouble(), s.cost, 1e-8);
    EXPECT_NEAR(row.at("zlr").toDouble(), s.profit, 1e-8);
    // The margin is taken from the summed figures, not averaged over lines: for the first goods 30
    // * 100 / 75 = 40. The balancing goods gives -2 * 100 / -2 = 100.
    EXPECT_NEAR(row.at("lrl").toDouble(), s.profit * 100 / s.amount, 1e-6);
    EXPECT_EQ(row.at("kh_name").toString(), key.endsWith("100001") ? "普通客户" : "华东商行");
  }
  EXPECT_EQ(profit.rows.front().at("g_sn").toString(), QString(G2));  // goods code descending
  // The summary of the delivery cost ignores the key; the gross profit's applies it.
  EXPECT_EQ(run("TF_Fhcb", 1, search({}, "螺丝")).rows.size(), want.size());
  // The key keeps only the second goods, bought by two customers, hence two groups.
  EXPECT_EQ(run("TF_Xsmltj", 1, search({}, "螺丝")).rows.size(), 2u);
}

TEST_P(LedgerLines, AMarginOfALineIsItsProfitPerHundredOfItsAmount) {
  for (const auto& row : run("TF_Xsmltj", 0, search()).rows) {
    const double amount = row.at("gl_zje").toDouble();
    // A line with amount 0 must report a margin of 0, so the statement has to avoid the division
    // there.
    const double want = amount != 0 ? row.at("gl_lr").toDouble() * 100 / amount : 0;
    EXPECT_NEAR(row.at("lrl").toDouble(), want, 1e-6) << row.at("gl_djh").toString().toStdString();
  }
}

TEST_P(LedgerLines, AnOperatorBoundToWarehousesSeesOnlyTheirRowsAndHasNoAllItem) {
  // Warehouse 100001 lists the operator and every other list is emptied, so only that warehouse
  // stays visible. The code is stored with its closing comma.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn=case when ck_sn='100001' then '100007,' else '' end"));
  setSetting(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
  loginState().operatorSn = QStringLiteral("100007");
  loginState().roleSn = QStringLiteral("100002");
  // An operator bound to warehouses must choose among them, so the filter offers no entry for all
  // of them.
  EXPECT_FALSE(documents::warehouseFilter().offersAll);
  // The searches name no warehouse, so the binding alone removes rows 1 and 7, which stand in
  // 100002; on TF_Rktj it removes row 10.
  expectLines({"TF_Fhdzd", "bound", search(), {0, 2, 3, 4, 5, 6}});
  expectLines({"TF_Xsmltj", "bound", search(), {0, 2, 3, 4}});
  expectLines({"TF_Cktj", "bound", search(), {0, 2, 3, 5}});
  expectLines({"TF_Rktj", "bound", search(), {8, 12}});
}

TEST_P(LedgerLines, ThePartyListUnitesThePartnersWithTheDepartments) {
  // Collects the keys in list order, which the check on the last entry relies on.
  auto list = [](const char* screen) {
    const Statement st = reports::ledgerPartyList(*reports::ledgerReport(QString::fromLatin1(screen)));
    Query& q = dm().query(QStringLiteral("QueryTmp"));
    dm().openQuery(q, st.sql, st.params);
    QStringList keys;
    while (q.next()) keys << q.str("sn");
    q.close();
    return keys;
  };
  const QStringList customers = list("TF_Fhdzd");
  EXPECT_TRUE(customers.contains("100001"));
  EXPECT_TRUE(customers.contains("200002"));
  EXPECT_TRUE(customers.contains("d100001"));
  EXPECT_TRUE(customers.contains("d100005"));
  // 300001 is a supplier: it is missing here and present in the list of the inbound screen below.
  EXPECT_FALSE(customers.contains("300001"));
  EXPECT_EQ(customers.last(), "d100005");  // departments after the partners
  const QStringList suppliers = list("TF_Rktj");
  EXPECT_TRUE(suppliers.contains("300001"));
  EXPECT_TRUE(suppliers.contains("d100002"));
  // The gross profit lists customers only.
  EXPECT_FALSE(list("TF_Xsmltj").contains("d100001"));
}

TEST_P(LedgerLines, EachScreenViewsItsOwnKindsOnTheirForms) {
  struct ViewCase {
    const char* screen;
    const char* number;
    const char* form;  // "" nothing
  };
  // The purchase return takes its form from this setting on these screens, so CT is expected as
  // cgth2 with and without the cost right.
  loginState().printTemplateNames.purchaseReturn = QStringLiteral("cgth2.fr3");
  const std::vector<ViewCase> cases = {
      {"TF_Fhcb", "XS23050200001", "spxs"},   {"TF_Fhcb", "LY23050600001", "bmlyd"},
      {"TF_Fhcb", "XT23050500001", ""},       {"TF_Xsmltj", "XT23050500001", "xsth"},
      {"TF_Xsmltj", "LY23050600001", ""},     {"TF_Fhdzd", "LT23050700001", "bmthd"},
      {"TF_Fhdzd", "CJ23050800001", ""},      {"TF_Shdzd", "CJ23050800001", "cgjh"},
      {"TF_Shdzd", "CT23050900001", "cgth2"}, {"TF_Shdzd", "SC23051000001", "scrkd"},
      {"TF_Shdzd", "ST23051100001", "sctkd"}, {"TF_Rktj", "SC23051000001", "scrkd"},
      {"TF_Rktj", "CT23050900001", ""},       {"TF_Rkthtj", "ST23051100001", "sctkd"},
      {"TF_Cktj", "LY23050600001", "bmlyd"},  {"TF_Cktj", "LT23050700001", ""},
      {"TF_Cktktj", "LT23050700001", "bmthd"}, {"TF_Cktktj", "XS23050200001", ""},
  };
  // Each form is expected unchanged for both values: here the cost right does not switch to a "2"
  // form, as it does in the document query.
  for (bool cost : {true, false}) {
    for (const ViewCase& c : cases) {
      SCOPED_TRACE(std::string(c.screen) + " " + c.number + (cost ? " cost" : " no cost"));
      // A number of a kind the report does not count gives an empty form: XT on the delivery cost,
      // or CT on TF_Rktj, which lists receipts only.
      const documents::DocumentView v = reports::ledgerDocumentView(
          *reports::ledgerReport(QString::fromLatin1(c.screen)), QString::fromLatin1(c.number), cost);
      EXPECT_EQ(v.templateName, QString::fromLatin1(c.form));
    }
  }
  // The chooser before a sale and a receipt, by setting.
  const reports::LedgerReport& out = *reports::ledgerReport(QStringLiteral("TF_Cktj"));
  const reports::LedgerReport& in = *reports::ledgerReport(QStringLiteral("TF_Rktj"));
  // Both checks have to run before the settings are inserted, as they fix the state without a
  // chooser.
  EXPECT_TRUE(reports::ledgerDocumentView(out, QStringLiteral("XS23050200001"), true).chooserKind.isEmpty());
  EXPECT_TRUE(reports::ledgerDocumentView(in, QStringLiteral("CJ23050800001"), true).chooserKind.isEmpty());
  loginState().systemSettings.insert(QStringLiteral("cs_cs010"), QStringLiteral("True"));
  loginState().systemSettings.insert(QStringLiteral("cs_cs011"), QStringLiteral("True"));
  // cs_cs010 brings the chooser for the sale and cs_cs011 the one for the purchase receipt, each
  // named after the form it stands before.
  EXPECT_EQ(reports::ledgerDocumentView(out, QStringLiteral("XS23050200001"), true).chooserKind, "spxs");
  EXPECT_EQ(reports::ledgerDocumentView(in, QStringLiteral("CJ23050800001"), true).chooserKind, "cgjh");
}

VERINTO_ENGINES(LedgerLines);

}  // namespace ledger_lines_tests

namespace ledger_lines_tests {

// Each report's note names every kind of document its codes count, so an operator who misses
// a processing or outsourcing receipt reads why.
TEST(LedgerReportNotes, EachNoteNamesTheKindsItsCodesCount) {
  // A code added to a report needs an entry here as well as its kind's name in the note.
  const std::map<QString, QString> kindOfCode = {{"xs", "销售出库单"}, {"xt", "顾客退货单"}, {"ly", "部门领用单"},
                                                 {"lt", "部门退回单"}, {"cj", "采购进货单"}, {"ct", "采购退货单"},
                                                 {"sc", "生产入库单"}, {"st", "生产退库单"}};
  // Eight is the number of screens the cases above go through, so a ninth report fails here until
  // it is looked at.
  ASSERT_EQ(reports::ledgerReports().size(), 8u);
  for (const reports::LedgerReport& r : reports::ledgerReports()) {
    SCOPED_TRACE(r.className);
    const QString note = QString::fromUtf8(r.hint);
    ASSERT_FALSE(note.isEmpty());
    // Partner and department codes are both walked, so a note that names only the partner's
    // documents fails.
    for (const QStringList& codes : {r.partner.codes, r.department.codes})
      for (const QString& code : codes) {
        // Checked first because at() below throws on an unknown code, which would hide which
        // report and code were at fault.
        ASSERT_TRUE(kindOfCode.count(code)) << code.toStdString();
        EXPECT_TRUE(note.contains(kindOfCode.at(code))) << note.toStdString() << " / " << code.toStdString();
      }
  }
}

}  // namespace ledger_lines_tests
