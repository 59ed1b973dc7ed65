// The sales document query's views over checked sales and returns together (filters, signs,
// open amounts), its whole-return pick, its cancel of every listed document and its chart
// rows (both engines).
#include <map>

#include "core/loginstate.h"
#include "deliveryfixture.h"
#include "sales/salesquery.h"
#include "support/testsupport.h"

using sales::SalesDocQuery;
using sales::SalesKindFilter;
using sales::SalesQueryView;
using testing_support::text;

namespace {

// Builds real sales and returns, then compares what the sales query statements read back with
// amounts worked out by hand. A test stores and checks its documents first, because the query
// looks at checked ones, and may then rewrite single columns by SQL to get a state the helpers do
// not offer. It fills a SalesDocQuery, has a sales function turn it into a statement, and runs
// that through `rows`. Results are read by field name, with returns counted negative. The receipt
// test at the end calls its function with plain numbers and uses none of this.
class SalesQueryTest : public DeliveryTest {
 protected:
  static books::Rows rows(const Statement& st) { return books::select(st.sql, st.params); }
  // Stores and checks in one go. A refused check is only an EXPECT failure, so the number still
  // comes back and the test runs on; the first failure printed is then the one to read.
  static QString checkedSale(const testing_support::DocHeader& h, const std::vector<testing_support::DocLine>& lines) {
    const QString n = testing_support::storeSale(h, lines);
    const docs::ActionResult r = checkSale(n, true);
    EXPECT_TRUE(r.posted()) << n.toStdString() << " " << r.message.toStdString();
    return n;
  }
  static QString checkedReturn(const testing_support::DocHeader& h, const std::vector<testing_support::DocLine>& lines) {
    const QString n = testing_support::storeSalesReturn(h, lines);
    const docs::ActionResult r = checkSalesReturn(n);
    EXPECT_TRUE(r.posted()) << n.toStdString() << " " << r.message.toStdString();
    return n;
  }
  // The base query that tests narrow. Its range spans the whole of 2023, so documents dated in
  // that year are not cut by date until a test sets a shorter range.
  static SalesDocQuery query(SalesQueryView view, SalesKindFilter kind = SalesKindFilter::All) {
    SalesDocQuery q;
    q.view = view;
    q.kind = kind;
    q.range = {QDate(2023, 1, 1), QDate(2023, 12, 31)};
    return q;
  }
  // Keeps the order of the rows, so comparing its result directly also checks the sorting of the
  // view.
  static QStringList column(const books::Rows& r, const char* field) {
    QStringList v;
    for (int i = 0; i < r.size(); ++i) v << r.str(i, QString::fromLatin1(field));
    return v;
  }
  // Drops repeats and order, for comparisons where only the set of documents counts: the line list
  // names a document once per line, not once per document.
  static QStringList sorted(QStringList v) {
    v.removeDuplicates();
    v.sort();
    return v;
  }
  // Goods code -> summed quantity of the summary.
  static std::map<QString, double> quantities(const books::Rows& r) {
    // Assigns rather than adds, relying on the summary giving one row per goods; a second row for
    // the same goods would replace the first.
    std::map<QString, double> m;
    for (int i = 0; i < r.size(); ++i) m[r.str(i, QStringLiteral("g_sn"))] = r.num(i, QStringLiteral("sl"));
    return m;
  }
};
VERINTO_ENGINES(SalesQueryTest);

// Runs one table of filters against the same four documents and expects the document view, the
// summary and the line list to agree with it. Unfiltered, G1 comes to 10 - 4 - 1 = 5 and G2 to 5.
TEST_P(SalesQueryTest, ViewsTimesFiltersOverSalesAndReturns) {
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("二号仓"));
  testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("华东商贸"));
  // G2 goes into class 1001100 while the class case filters by 1001, so that case passes only if a
  // shorter code also finds the classes beginning with it.
  books::exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values "
                             "('1001100','五金','WJ',900,1,900)"));
  books::exec(QStringLiteral("update jxc_goods set gc_sn='1001100' where g_sn='G2'"));
  // Leaves 100 - 30 = 70 open, so the owing filter has to list this sale; s2 below is paid in full
  // and must stay out.
  const QString s1 = checkedSale({.due = 100, .paid = 30}, {{"G1", 10, 10}});
  const QString s2 = checkedSale({.number = QStringLiteral("XS23050310001"),
                                  .date = QStringLiteral("2023-05-03"),
                                  .warehouse = QStringLiteral("100009"),
                                  .due = 20,
                                  .paid = 20},
                                 {{"G2", 5, 4}});
  // The two returns fall on opposite sides of the owing filter. r1 is open by -40 + 10 = -30 and
  // is left out; r2 paid back more than was due, -10 + 20 = 10, and is listed. With s1 that makes
  // 10 - 1 = 9 of G1.
  const QString r1 = checkedReturn({.due = 40, .paid = 10}, {{"G1", 4, 10}});
  const QString r2 = checkedReturn({.partner = QStringLiteral("100002"), .due = 10, .paid = 20}, {{"G1", 1, 10}});
  // s2 entered by another operator; s1 checked a day later.
  for (const char* table : {"jxc_lsxsd", "jxc_goodslist"})
    books::exec(QStringLiteral("update ") + QString::fromLatin1(table) + QStringLiteral(" set a_name=? where gl_djh=?"),
                {QStringLiteral("二号员"), s2});
  // The check date stands in the document header and again in its goods rows. Both are moved to
  // the same day, so that the three views can be held to one expected result in the check date
  // cases.
  books::exec(QStringLiteral("update jxc_lsxsd set ls_chkrq='2023-05-07' where gl_djh=?"), {s1});
  books::exec(QStringLiteral("update jxc_goodslist set gl_chkrq='2023-05-07' where gl_djh=?"), {s1});

  // One filter setting with the result expected from the three views. The lists may differ: the
  // class case still expects all four documents in the document view, while the summary and the
  // line list shrink to G2 and s2.
  struct Case {
    const char* name;
    SalesKindFilter kind;
    documents::AdvancedFilter advanced;
    // Matched against the customer's name or the document number, among others. The "%" case
    // expects nothing at all, so the key must be taken literally and not as an SQL wildcard.
    QString text;
    // Chooses which date the range applies to. 2023-05-03 finds s2 by its document date but
    // nothing by check date, while 2023-05-07 finds s1 by check date.
    bool byCheckDate;
    // A default QDate is invalid, which leaves the whole-year range of `query` in place.
    QDate day;  // a one-day range when valid
    QStringList documents;                // the document view
    // Signed sums: with returns alone, G1 is -4 - 1 = -5. Goods without a matching row must be
    // missing from the summary, not listed with 0.
    std::map<QString, double> goods;      // the summary
    QStringList lines;                    // the line list's documents
  } cases[] = {
      {"all", SalesKindFilter::All, {}, {}, false, {}, {s1, s2, r1, r2}, {{"G1", 5}, {"G2", 5}}, {s1, s2, r1, r2}},
      {"xs", SalesKindFilter::Sales, {}, {}, false, {}, {s1, s2}, {{"G1", 10}, {"G2", 5}}, {s1, s2}},
      {"xt", SalesKindFilter::Returns, {}, {}, false, {}, {r1, r2}, {{"G1", -5}}, {r1, r2}},
      {"qk", SalesKindFilter::Owing, {}, {}, false, {}, {s1, r2}, {{"G1", 9}}, {s1, r2}},
      {"warehouse", SalesKindFilter::All, {.warehouseSn = QStringLiteral("100009")}, {}, false, {}, {s2}, {{"G2", 5}},
       {s2}},
      {"operator", SalesKindFilter::All, {.operatorName = QStringLiteral("二号员")}, {}, false, {}, {s2}, {{"G2", 5}},
       {s2}},
      {"class", SalesKindFilter::All, {.classCode = QStringLiteral("1001")}, {}, false, {}, {s1, s2, r1, r2},
       {{"G2", 5}}, {s2}},
      {"key", SalesKindFilter::All, {}, QStringLiteral("华东"), false, {}, {r2}, {{"G1", -1}}, {r2}},
      {"key by number", SalesKindFilter::All, {}, r1, false, {}, {r1}, {{"G1", -4}}, {r1}},
      {"key wildcard", SalesKindFilter::All, {}, QStringLiteral("%"), false, {}, {}, {}, {}},
      {"开单日期", SalesKindFilter::All, {}, {}, false, QDate(2023, 5, 3), {s2}, {{"G2", 5}}, {s2}},
      {"审核日期", SalesKindFilter::All, {}, {}, true, QDate(2023, 5, 7), {s1}, {{"G1", 10}}, {s1}},
      {"审核日期 other day", SalesKindFilter::All, {}, {}, true, QDate(2023, 5, 3), {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds a fresh query per view from the same case, so the views differ in nothing but `view`.
    auto q = [&](SalesQueryView v) {
      SalesDocQuery x = query(v, c.kind);
      x.advanced = c.advanced;
      x.text = c.text;
      x.byCheckDate = c.byCheckDate;
      if (c.day.isValid()) x.range = {c.day, c.day};
      return x;
    };
    QStringList expected = c.documents;
    EXPECT_EQ(sorted(column(rows(sales::salesDocRows(q(SalesQueryView::Documents))), "gl_djh")), sorted(expected));
    // The footer's count must match the list under the same filter, including 0 where nothing is
    // found.
    EXPECT_EQ(rows(sales::salesDocTotals(q(SalesQueryView::Documents))).integer(0, QStringLiteral("n")),
              expected.size());
    const std::map<QString, double> goods = quantities(rows(sales::salesDocRows(q(SalesQueryView::Summary))));
    // The loop below walks only the expected goods, so this size check is what catches goods the
    // summary should not show. As an ASSERT it ends the test, and the remaining cases do not run.
    ASSERT_EQ(goods.size(), c.goods.size());
    for (const auto& [g, sl] : c.goods) {
      // Must come before `at`, which throws for a missing key.
      ASSERT_TRUE(goods.count(g)) << g.toStdString();
      EXPECT_NEAR(goods.at(g), sl, 1e-8) << g.toStdString();
      // The summary's lower list holds the goods' rows of the same bounds.
      double sum = 0;
      const books::Rows gr = rows(sales::salesDocGoodsRows(g, q(SalesQueryView::Summary)));
      for (int i = 0; i < gr.size(); ++i) sum += gr.num(i, QStringLiteral("gl_sl"));
      EXPECT_NEAR(sum, sl, 1e-8) << g.toStdString();
    }
    EXPECT_EQ(sorted(column(rows(sales::salesDocRows(q(SalesQueryView::Lines))), "gl_djh")), sorted(c.lines));
  }
}

// One sale lies in each of two warehouses, and the operator is then tied to the second. The limit
// has to come from the login state and the tables, since the queries themselves name no warehouse.
TEST_P(SalesQueryTest, AnOperatorBoundToWarehousesSeesHisWarehousesInEveryView) {
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("二号仓"));
  checkedSale({}, {{"G1", 10, 10}});
  const QString mine =
      checkedSale({.date = QStringLiteral("2023-05-05"), .warehouse = QStringLiteral("100009")}, {{"G2", 2, 4}});
  // Writes the operator's code to warehouse 100009 and clears it on the others. This and the
  // setting and role below come after the sales, so both documents are entered before the limit
  // applies.
  books::exec(QStringLiteral("update jxc_ckxx set ck_asn=case when ck_sn='100009' then ? else '' end"),
              {loginState().operatorSn});
  testing_support::setSetting(QStringLiteral("cs_cgyh"), 1);
  loginState().roleSn = QStringLiteral("100002");
  EXPECT_EQ(column(rows(sales::salesDocRows(query(SalesQueryView::Documents))), "gl_djh"), QStringList{mine});
  EXPECT_EQ(column(rows(sales::salesDocRows(query(SalesQueryView::Summary))), "g_sn"), QStringList{"G2"});
  EXPECT_EQ(column(rows(sales::salesDocRows(query(SalesQueryView::Lines))), "gl_djh"), QStringList{mine});
  EXPECT_EQ(column(rows(sales::salesDocRows(query(SalesQueryView::Chart))), "ls_xsrq"),
            QStringList{QStringLiteral("2023-05-05")});
}

// Checks the signs with figures small enough to add by hand: the sale is open by 45 and the return
// by -25, so the footer has to show 20.
TEST_P(SalesQueryTest, SignsOpenAmountsAndTheFooterOfTheDocumentList) {
  const QString sale = checkedSale({.due = 100, .paid = 30}, {{"G1", 10, 10}});
  books::exec(QStringLiteral("update jxc_lsxsd set ls_hkje=20,ls_yhje=5,ls_fdmc='MO7' where gl_djh=?"), {sale});
  const QString ret = checkedReturn({.due = 40, .paid = 10}, {{"G1", 4, 10}});
  // The later receipt of a return is stored negative already and is subtracted like the sale's:
  // -40 + 10 + 5 = -25. In the footer the two simply add up, 20 - 5 = 15.
  books::exec(QStringLiteral("update jxc_xsthd set th_hkje=-5 where gl_djh=?"), {ret});
  // Fixes the order that the row indexes below depend on: newest first, the return is row 0 and
  // the sale row 1.
  books::exec(QStringLiteral("update jxc_xsthd set th_xsrq='2023-05-06 11:00' where gl_djh=?"), {ret});

  const books::Rows r = rows(sales::salesDocRows(query(SalesQueryView::Documents)));
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(column(r, "gl_djh"), (QStringList{ret, sale}));  // newest first
  EXPECT_EQ(column(r, "gtype"), (QStringList{QStringLiteral("顾客退货"), QStringLiteral("商品销售")}));
  // Open amount of a sale: due less paid, discount and later receipts, here 45.
  EXPECT_NEAR(r.num(1, QStringLiteral("wfje")), 100 - 30 - 5 - 20, 1e-8);
  EXPECT_EQ(r.str(1, QStringLiteral("ls_fdmc")), QStringLiteral("MO7"));
  EXPECT_NEAR(r.num(0, QStringLiteral("yfje")), -40, 1e-8);
  EXPECT_NEAR(r.num(0, QStringLiteral("sfje")), -10, 1e-8);
  EXPECT_NEAR(r.num(0, QStringLiteral("wfje")), -40 + 10 + 5, 1e-8);
  EXPECT_NEAR(r.num(0, QStringLiteral("yhje")), 0, 1e-8);
  EXPECT_EQ(r.str(0, QStringLiteral("kh_name")), QStringLiteral("普通客户"));
  EXPECT_EQ(r.str(0, QStringLiteral("checker")), kMe);
  // The production number finds the sale.
  SalesDocQuery byFdmc = query(SalesQueryView::Documents);
  byFdmc.text = QStringLiteral("MO7");
  EXPECT_EQ(column(rows(sales::salesDocRows(byFdmc)), "gl_djh"), QStringList{sale});
  // Oldest first.
  SalesDocQuery oldest = query(SalesQueryView::Documents);
  oldest.newestFirst = false;
  EXPECT_EQ(column(rows(sales::salesDocRows(oldest)), "gl_djh"), (QStringList{sale, ret}));

  const books::Rows t = rows(sales::salesDocTotals(query(SalesQueryView::Documents)));
  EXPECT_EQ(t.integer(0, QStringLiteral("n")), 2);
  EXPECT_NEAR(t.num(0, QStringLiteral("yfje")), 60, 1e-8);
  EXPECT_NEAR(t.num(0, QStringLiteral("wfje")), 45 - 25, 1e-8);
  EXPECT_NEAR(t.num(0, QStringLiteral("hkje")), 15, 1e-8);
  // The line list: the return's rows negative, its profit in percent of the amount.
  const books::Rows lines = rows(sales::salesDocRows(query(SalesQueryView::Lines)));
  ASSERT_EQ(lines.size(), 2);
  for (int i = 0; i < lines.size(); ++i) {
    const double je = lines.num(i, QStringLiteral("gl_je"));
    // A line with amount 0 must show 0 percent, which keeps the division out of that case.
    EXPECT_NEAR(lines.num(i, QStringLiteral("lrl")), je != 0 ? lines.num(i, QStringLiteral("gl_lr")) * 100 / je : 0,
                1e-6);
    if (lines.str(i, QStringLiteral("gl_djh")) == ret) {
      EXPECT_NEAR(lines.num(i, QStringLiteral("gl_sl")), -4, 1e-8);
    }
  }
  // The document's own rows.
  EXPECT_EQ(rows(sales::salesDocLedgerRows(ret)).size(), 1);
}

// The pick answers an empty text and fills the target when the sale may be returned, otherwise it
// answers the reason.
TEST_P(SalesQueryTest, AWholeReturnIsRefusedForAReturnAndForASaleReturnedBefore) {
  const QString sale = checkedSale({.partner = QStringLiteral("100001")}, {{"G1", 3, 10}});
  const QString ret = checkedReturn({}, {{"G1", 1, 10}});
  docs::DocTarget target;
  EXPECT_EQ(sales::salesWholeReturnPick(ret, &target),
            QStringLiteral("单据") + ret + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));
  // Has to be checked before the successful pick below, which fills the same target.
  EXPECT_FALSE(target.valid());
  EXPECT_TRUE(sales::salesWholeReturnPick(sale, &target).isEmpty());
  EXPECT_EQ(target.number, sale);
  // Compares addresses, as the target points at the shared kind object. The kind is that of the
  // return to be made, while the number is still that of the sale.
  EXPECT_EQ(target.kind, &docs::kind("XT"));
  EXPECT_EQ(target.partner, QStringLiteral("100001"));
  EXPECT_EQ(target.warehouse, QStringLiteral("100001"));
  // This mark on the sale is what blocks a second whole return; the separate return of G1 checked
  // above did not stop the pick.
  books::exec(QStringLiteral("update jxc_lsxsd set ls_th=1 where gl_djh=?"), {sale});
  EXPECT_EQ(sales::salesWholeReturnPick(sale, &target), QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
}

// A refusal in the middle of a batch must not stop the rest: of three documents two are cancelled,
// and the refused one is reported by number.
TEST_P(SalesQueryTest, CancelAllSendsSalesAndReturnsToTheirOwnCancelAndKeepsTheRefused) {
  const QString s1 = checkedSale({}, {{"G1", 10, 10}});
  const QString kept = checkedSale({}, {{"G2", 5, 4}});
  const QString ret = checkedReturn({}, {{"G1", 2, 10}});
  // Stock-out rows entered against a sale keep it checked.
  books::exec(QStringLiteral("insert into jxc_cksp (gl_djh,gl_djh2) values ('CK1',?)"), {kept});
  // No box is scripted, and the end of the test expects none shown: refusals have to come back in
  // the summary instead of interrupting the batch.
  testing_support::ScriptedMessages noBoxes;
  // Read before the cancel, because a cancelled document drops out of this view, as the second
  // reading below shows.
  const QStringList listed = column(rows(sales::salesDocRows(query(SalesQueryView::Documents))), "gl_djh");
  ASSERT_EQ(listed.size(), 3);
  const documents::BatchSummary s = sales::cancelSalesAndReturns(listed);
  EXPECT_EQ(s.total, 3);
  EXPECT_EQ(s.done, 2);
  ASSERT_EQ(s.refusals.size(), 1u);
  EXPECT_EQ(s.refusals[0].number, kept);
  // Returns and sales keep their status in different tables, so a cancel sent to the wrong kind
  // would show up here as a status still at 1.
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_xsthd where gl_djh=?"), {ret}).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?"), {s1}).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh=?"), {kept}).toInt(), 1);
  EXPECT_EQ(column(rows(sales::salesDocRows(query(SalesQueryView::Documents))), "gl_djh"), QStringList{kept});
  EXPECT_TRUE(noBoxes.shown().empty());
  expectBooksHold();
}

// 2023-05-02 gathers two sales at different hours into one row: 3 + 2 = 5 pieces and 30 + 10 = 40.
// On 2023-05-04 a sale and an equal return cancel out, yet the day keeps its row with zeros.
TEST_P(SalesQueryTest, TheChartSumsAmountQuantityAndProfitPerSaleDay) {
  const QString a = checkedSale({.date = QStringLiteral("2023-05-02 09:00")}, {{"G1", 3, 10}});
  const QString b = checkedSale({.date = QStringLiteral("2023-05-02 15:30")}, {{"G2", 2, 5}});
  const QString c = checkedSale({.date = QStringLiteral("2023-05-04")}, {{"G1", 1, 12}});
  const QString r = checkedReturn({.date = QStringLiteral("2023-05-04")}, {{"G1", 1, 12}});
  // Checked a day later: the chart still goes by the sale date.
  books::exec(QStringLiteral("update jxc_goodslist set gl_chkrq='2023-05-09'"));
  SalesDocQuery q = query(SalesQueryView::Chart);
  q.byCheckDate = true;
  // If the kind did count, the return would drop out and 2023-05-04 would show 1 piece and 12
  // instead of 0.
  q.kind = SalesKindFilter::Sales;  // ignored by the chart
  const books::Rows rowsPerDay = rows(sales::salesDocRows(q));
  ASSERT_EQ(rowsPerDay.size(), 2);
  EXPECT_EQ(column(rowsPerDay, "ls_xsrq"), (QStringList{QStringLiteral("2023-05-02"), QStringLiteral("2023-05-04")}));
  EXPECT_NEAR(rowsPerDay.num(0, QStringLiteral("xssl")), 5, 1e-8);
  EXPECT_NEAR(rowsPerDay.num(0, QStringLiteral("xsje")), 40, 1e-8);
  EXPECT_NEAR(rowsPerDay.num(1, QStringLiteral("xssl")), 0, 1e-8);
  EXPECT_NEAR(rowsPerDay.num(1, QStringLiteral("xsje")), 0, 1e-8);
  // The expected profit is read from the goods rows of the two sales, so the test does not depend
  // on a cost figure of its own.
  const double profit = testing_support::num(
      QStringLiteral("select sum(gl_lr) from jxc_goodslist where gl_djh in (?,?)"), {a, b});
  EXPECT_NEAR(rowsPerDay.num(0, QStringLiteral("xslr")), profit, 1e-8);
  // The key narrows the chart: by number, and by the customer's name.
  q.text = c;
  const books::Rows one = rows(sales::salesDocRows(q));
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one.str(0, QStringLiteral("ls_xsrq")), QStringLiteral("2023-05-04"));
  EXPECT_NEAR(one.num(0, QStringLiteral("xssl")), 1, 1e-8);
  q.text = QStringLiteral("普通客户");
  EXPECT_EQ(rows(sales::salesDocRows(q)).size(), 2);
  q.text = QStringLiteral("无此客户");
  EXPECT_EQ(rows(sales::salesDocRows(q)).size(), 0);
  // The return matters only for its effect on the sums; its number is never compared.
  Q_UNUSED(r);
}

// Two sales on one day must merge into 3 + 2 = 5 pieces, 50 in amount and 50 - 5 * 6 = 20 of
// profit. The unchecked sale lies on a day of its own, so counting it would add a third row.
TEST_P(SalesQueryTest, TheGoodsChartTakesCheckedDeliveriesOnlyOneBarPerDay) {
  books::exec(QStringLiteral("update jxc_goods set g_jj=6 where g_sn='G1'"));
  checkedSale({.date = QStringLiteral("2023-05-02 09:00")}, {{"G1", 3, 10}});
  checkedSale({.date = QStringLiteral("2023-05-02 15:30")}, {{"G1", 2, 10}});
  checkedSale({.date = QStringLiteral("2023-05-06 23:59")}, {{"G1", 1, 10}});  // the end day's last minute
  testing_support::storeSale({.date = QStringLiteral("2023-05-03")}, {{"G1", 7, 10}});  // unchecked
  // The range is given in whole days, and its last day has to include the sale made at 23:59.
  const books::Rows r =
      rows(sales::goodsChartRows(QStringLiteral("G1"), {QDate(2023, 5, 1), QDate(2023, 5, 6)}));
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(column(r, "ls_xsrq"), (QStringList{QStringLiteral("2023-05-02"), QStringLiteral("2023-05-06")}));
  EXPECT_NEAR(r.num(0, QStringLiteral("xssl")), 5, 1e-8);
  EXPECT_NEAR(r.num(0, QStringLiteral("xsje")), 50, 1e-8);
  EXPECT_NEAR(r.num(0, QStringLiteral("xslr")), 50 - 5 * 6, 1e-8);
  EXPECT_NEAR(r.num(1, QStringLiteral("xssl")), 1, 1e-8);
  EXPECT_EQ(rows(sales::chartGoodsList()).size(), 2);
}

// The goods chart counts base pieces and prices the profit per piece: a box of 10 at 50 with
// a purchase price of 3 a piece is 10 pieces and 20 of profit; a day with a box line and a
// piece line adds pieces.
TEST_P(SalesQueryTest, TheGoodsChartCountsBasePiecesAndTheirProfit) {
  books::exec(QStringLiteral("update jxc_goods set g_jj=3 where g_sn='G1'"));
  testing_support::DocLine box{"G1", 1, 50};
  // Pieces per sold unit: the line stays 1 at 50, but counts as 10 pieces.
  box.factor = 10;
  checkedSale({.date = QStringLiteral("2023-05-02")}, {box});
  checkedSale({.date = QStringLiteral("2023-05-03")}, {box, {"G1", 2, 6}});
  const books::Rows r = rows(sales::goodsChartRows(QStringLiteral("G1"), {QDate(2023, 5, 1), QDate(2023, 5, 6)}));
  ASSERT_EQ(r.size(), 2);
  // Expected values by day, in the order of the rows. The second day is 10 + 2 = 12 pieces and 50
  // + 2 * 6 = 62, leaving 62 - 36 = 26 of profit.
  const struct {
    double quantity, amount, profit;
  } days[] = {{10, 50, 50 - 10 * 3}, {12, 62, 62 - 12 * 3}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(r.str(i, QStringLiteral("ls_xsrq")).toStdString());
    EXPECT_NEAR(r.num(i, QStringLiteral("xssl")), days[i].quantity, 1e-8);
    EXPECT_NEAR(r.num(i, QStringLiteral("xsje")), days[i].amount, 1e-8);
    EXPECT_NEAR(r.num(i, QStringLiteral("xslr")), days[i].profit, 1e-8);
  }
}

// A receipt is needed while due less received, discount and later receipts is not zero. The first
// sale leaves 100 - 30 - 20 = 50, and a discount of 50 closes it. Returns work with negative
// figures: -40 + 10 = -30 is open, and a later -30 settles it.
TEST(SalesQueryReceipt, ADocumentTakesAReceiptWhileItIsOpen) {
  struct Case {
    const char* number;
    double due, received, discount, later;
    bool needs;
  } cases[] = {
      {"XS1", 100, 30, 0, 20, true},   {"XS1", 100, 30, 50, 20, false}, {"XS1", 100, 100, 0, 0, false},
      {"XT1", -40, -10, 0, 0, true},   {"XT1", -40, -40, 0, 0, false},  {"XT1", -40, -10, 0, -30, false},
  };
  for (const Case& c : cases) {
    const QString r = sales::receiptNeededRefusal(QString::fromLatin1(c.number), c.due, c.received, c.discount, c.later);
    // An empty answer means the receipt may be taken, so `needs` is compared with emptiness.
    EXPECT_EQ(r.isEmpty(), c.needs) << c.number << " " << c.due << " " << c.received;
    if (!c.needs) {
      EXPECT_EQ(r, QStringLiteral("该单据不需要收款！"));
    }
  }
}

}  // namespace
