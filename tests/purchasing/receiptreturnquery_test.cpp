// The receipt and return query's lists over checked receipts and returns together, its
// whole-return pick, its payment test and its cancel of every listed document (both engines).
#include "core/doccheck.h"
#include "purchasing/receiptreturnquery.h"
#include "purchasing/returnqueries.h"
#include "support/books.h"
#include "returnfixture.h"
#include "support/testsupport.h"

using purchasing::KindFilter;
using purchasing::ReceiptReturnQuery;
using testing_support::count;
using testing_support::num;
using testing_support::text;

namespace {

// Documents are stored as pending and then checked, because the lists under test take checked
// ones. The tests then adjust single columns by SQL where a helper has no field for them, such as
// later payments or times of day.
class ReceiptReturnQueryTest : public ReturnTest {
 protected:
  // A checked receipt with a header as given.
  static QString checkedReceipt(const testing_support::DocHeader& h,
                                const std::vector<testing_support::DocLine>& lines) {
    // Storing and checking are two steps, and a refused check is reported by EXPECT and not
    // ASSERT. The number is returned either way, so a failure here shows up first with the check's
    // own status and message, then again in the lists that miss the document.
    const QString n = testing_support::storePurchaseReceipt(h, lines);
    const docs::ActionResult r = checkPurchaseReceipt(n);
    EXPECT_TRUE(r.posted()) << n.toStdString() << " " << int(r.status) << r.message.toStdString();
    return n;
  }
  static QString checkedReturn(const testing_support::DocHeader& h,
                               const std::vector<testing_support::DocLine>& lines) {
    const QString n = testing_support::storePurchaseReturn(h, lines);
    EXPECT_TRUE(checkPurchaseReturn(n).posted()) << n.toStdString();
    return n;
  }
  // The range spans the whole of 2023 so that the fixture's May documents fall inside it. Fields
  // not set here keep the query's defaults, and a test overrides just the one it is about.
  static ReceiptReturnQuery query(purchasing::QueryView view, KindFilter kind = KindFilter::All) {
    ReceiptReturnQuery q;
    q.view = view;
    q.kind = kind;
    q.range = {QDate(2023, 1, 1), QDate(2023, 12, 31)};
    return q;
  }
  // Values come back as text in row order, so comparing with a QStringList tests the sort order as
  // well as which rows were listed.
  static QStringList column(const books::Rows& r, const char* field) {
    QStringList v;
    for (int i = 0; i < r.size(); ++i) v << r.str(i, QString::fromLatin1(field));
    return v;
  }
};
// Google Test expands the instantiation when the program starts, so it also covers the TEST_P
// cases written further down, including the one after the namespace closes.
VERINTO_ENGINES(ReceiptReturnQueryTest);

// The receipt ends up owing 45 and the return -25. Unequal figures let the footer's 20 show that
// signed values were added.
TEST_P(ReceiptReturnQueryTest, ListsReceiptsAndReturnsTogetherWithNegativeReturnAmountsAndWhatEachOwes) {
  const QString receipt = checkedReceipt({.due = 100, .paid = 30}, {{"G1", 10, 10}});
  // A later payment of 20 and a discount of 5 are written straight into the header, so no payment
  // document is needed. What is owed becomes 100 - 30 - 5 - 20 = 45.
  books::exec(QStringLiteral("update jxc_jhd set j_hkje=20,j_yhje=5 where gl_djh=?"), {receipt});
  const QString ret = checkedReturn({.due = 40, .paid = 10}, {{"G1", 4, 10}});
  // Return headers hold negative amounts, so a later refund of 5 is written as -5, although the
  // fixture's header took its 40 and 10 as positive numbers.
  books::exec(QStringLiteral("update jxc_thd set th_hkje=-5 where gl_djh=?"), {ret});

  const books::Rows r = rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Documents)));
  // ASSERT stops here if a row is missing, since the lines below read rows 0 and 1 by index.
  ASSERT_EQ(r.size(), 2);
  // Same date: receipts (dsort 1) before returns.
  EXPECT_EQ(column(r, "djh"), (QStringList{receipt, ret}));
  EXPECT_EQ(column(r, "gtype"), (QStringList{QStringLiteral("采购进货"), QStringLiteral("采购退货")}));
  EXPECT_NEAR(r.num(0, QStringLiteral("wfje")), 100 - 30 - 5 - 20, 1e-8);
  EXPECT_NEAR(r.num(1, QStringLiteral("yfje")), -40, 1e-8);
  EXPECT_NEAR(r.num(1, QStringLiteral("sfje")), -10, 1e-8);
  // The same formula as for a receipt, on negative amounts: -40 - (-10) - (-5) = -25. The supplier
  // still has 25 to give back.
  EXPECT_NEAR(r.num(1, QStringLiteral("wfje")), -40 + 10 + 5, 1e-8);
  EXPECT_NEAR(r.num(1, QStringLiteral("hkje")), -5, 1e-8);

  // The footer over every listed document.
  const books::Rows totals = rows(purchasing::receiptReturnTotals(query(purchasing::QueryView::Documents)));
  EXPECT_EQ(totals.integer(0, QStringLiteral("n")), 2);
  EXPECT_NEAR(totals.num(0, QStringLiteral("yfje")), 100 - 40, 1e-8);
  // The footer adds the signed remainders, 45 and -25, giving 20. Adding absolute values would
  // give 70.
  EXPECT_NEAR(totals.num(0, QStringLiteral("wfje")), 45 - 25, 1e-8);
  EXPECT_NEAR(totals.num(0, QStringLiteral("hkje")), 20 - 5, 1e-8);
  // The kind filters, and the order "顺序".
  EXPECT_EQ(
      column(rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Documents, KindFilter::Receipts))), "djh"),
      QStringList{receipt});
  EXPECT_EQ(
      column(rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Documents, KindFilter::Returns))), "djh"),
      QStringList{ret});
  ReceiptReturnQuery oldestFirst = query(purchasing::QueryView::Documents);
  oldestFirst.newestFirst = false;
  // The return moves to an earlier day than the receipt. Oldest first must now put it on top,
  // which shows that the date outranks the rule of receipts before returns.
  books::exec(QStringLiteral("update jxc_thd set th_thrq='2023-05-01' where gl_djh=?"), {ret});
  EXPECT_EQ(column(rows(purchasing::receiptReturnRows(oldestFirst)), "djh"), (QStringList{ret, receipt}));
  // The goods views: the return's rows count negative.
  const books::Rows sum = rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Summary)));
  ASSERT_EQ(sum.size(), 1);
  // Ten pieces bought less four returned leave 6 in a single row for G1, while the detail view
  // below keeps one row for each of the two documents.
  EXPECT_NEAR(sum.num(0, QStringLiteral("sl")), 6, 1e-8);
  EXPECT_EQ(rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Detail))).size(), 2);
}

// One receipt owes 100 - 30 = 70, one is paid in full, and one return is unpaid in our favour.
// Just the first may pass the filter, whichever view is asked.
TEST_P(ReceiptReturnQueryTest, OwingDocumentsKeepTheirRowsInAllThreeViews) {
  const QString owing = checkedReceipt({.due = 100, .paid = 30}, {{"G1", 10, 10}});
  checkedReceipt({.due = 40, .paid = 40}, {{"G2", 10, 4}});
  checkedReturn({.due = 20, .paid = 0}, {{"G1", 2, 10}});  // we are owed: not listed

  const books::Rows docs =
      rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Documents, KindFilter::Owing)));
  EXPECT_EQ(column(docs, "djh"), QStringList{owing});
  const books::Rows sum = rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Summary, KindFilter::Owing)));
  EXPECT_EQ(column(sum, "g_sn"), QStringList{QStringLiteral("G1")});
  // The quantity is 10 and not 8. The return of 2 pieces of the same goods is filtered out as a
  // document, so it must not reduce the sum either.
  EXPECT_NEAR(sum.num(0, QStringLiteral("sl")), 10, 1e-8);
  const books::Rows detail =
      rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Detail, KindFilter::Owing)));
  EXPECT_EQ(column(detail, "gl_djh"), QStringList{owing});
  ReceiptReturnQuery q = query(purchasing::QueryView::Summary, KindFilter::Owing);
  // Opening a summary row to see its documents has to apply the same filter as the summary.
  // Otherwise the documents shown would not add up to the row they came from.
  EXPECT_EQ(column(rows(purchasing::receiptReturnGoodsRows(QStringLiteral("G1"), q)), "gl_djh"), QStringList{owing});
}

TEST_P(ReceiptReturnQueryTest, ADocumentOnTheEndDayIsListedByEitherDateColumn) {
  // Entered late on 2023-05-01, checked on 2023-05-06 (the clock's day).
  const QString receipt = checkedReceipt({.date = QStringLiteral("2023-05-01")}, {{"G1", 1, 10}});
  // One minute before midnight is the hard case for a range ending that day: comparing with the
  // bare end date, which means 00:00, would drop the document. The header and the goods row are
  // both moved, because the loop below asks a document view and a goods view.
  books::exec(QStringLiteral("update jxc_jhd set j_jhrq='2023-05-01 23:59' where gl_djh=?"), {receipt});
  books::exec(QStringLiteral("update jxc_goodslist set gl_kdrq='2023-05-01 23:59' where gl_djh=?"), {receipt});
  // Both days are tried with both date columns. The two cases expecting nothing prove that the
  // flag really switches columns and does not match on either.
  struct Case {
    bool byCheckDate;
    QDate day;
    bool listed;
  } cases[] = {{false, QDate(2023, 5, 1), true},
               {false, QDate(2023, 5, 6), false},
               {true, QDate(2023, 5, 6), true},
               {true, QDate(2023, 5, 1), false}};
  for (const Case& c : cases)
    for (purchasing::QueryView view : {purchasing::QueryView::Documents, purchasing::QueryView::Detail}) {
      ReceiptReturnQuery q = query(view);
      q.byCheckDate = c.byCheckDate;
      // The first and last day are the same, so a match depends on the whole end day being
      // included.
      q.range = {c.day, c.day};
      EXPECT_EQ(rows(purchasing::receiptReturnRows(q)).size(), c.listed ? 1 : 0)
          << c.byCheckDate << " " << c.day.toString().toStdString() << " view " << int(view);
    }
}

TEST_P(ReceiptReturnQueryTest, AdvancedFiltersTakeWarehouseOperatorAndClassPrefix) {
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("二号仓"));
  books::exec(
      QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values "
                     "('1001100','五金','WJ',900,1,900)"));
  // G2 alone moves into the new class, so a class filter that works must separate it from G1.
  books::exec(QStringLiteral("update jxc_goods set gc_sn='1001100' where g_sn='G2'"));
  const QString main = checkedReceipt({}, {{"G1", 1, 10}, {"G2", 1, 4}});
  const QString second = checkedReceipt(
      {.number = QStringLiteral("CJ23050610007"), .warehouse = QStringLiteral("100009")}, {{"G1", 2, 10}});
  // Entered by another operator.
  for (const char* table : {"jxc_jhd", "jxc_goodslist"})
    books::exec(QStringLiteral("update ") + QString::fromLatin1(table) + QStringLiteral(" set a_name=? where gl_djh=?"),
                {QStringLiteral("别人"), second});
  // The same filter runs in both views because they treat it differently. Warehouse and operator
  // narrow documents and goods alike, while a class code narrows goods but leaves the document
  // list whole. Code 1001 matches class 1001100 as a prefix; 1002 matches no goods, yet both
  // documents stay listed.
  struct Case {
    purchasing::AdvancedFilter filter;
    QStringList documents;  // the document view
    QStringList goods;      // the summary view
  } cases[] = {
      {{}, {second, main}, {QStringLiteral("G1"), QStringLiteral("G2")}},
      {{.warehouseSn = QStringLiteral("100009")}, {second}, {QStringLiteral("G1")}},
      {{.operatorName = QStringLiteral("别人")}, {second}, {QStringLiteral("G1")}},
      {{.classCode = QStringLiteral("1001")}, {second, main}, {QStringLiteral("G2")}},
      {{.classCode = QStringLiteral("1002")}, {second, main}, {}},
  };
  for (const Case& c : cases) {
    ReceiptReturnQuery d = query(purchasing::QueryView::Documents);
    d.advanced = c.filter;
    EXPECT_EQ(column(rows(purchasing::receiptReturnRows(d)), "djh"), c.documents) << c.filter.classCode.toStdString();
    ReceiptReturnQuery s = query(purchasing::QueryView::Summary);
    s.advanced = c.filter;
    EXPECT_EQ(column(rows(purchasing::receiptReturnRows(s)), "g_sn"), c.goods) << c.filter.classCode.toStdString();
  }
  // The search text also finds the document by its number.
  ReceiptReturnQuery t = query(purchasing::QueryView::Documents);
  // The complete number of one document is searched for, so the other must drop out although both
  // contain G1.
  t.text = main;
  EXPECT_EQ(column(rows(purchasing::receiptReturnRows(t)), "djh"), QStringList{main});
}

// The batch mixes a return, a receipt that must be refused and a receipt that can be cancelled.
// The refusal in the middle of the list must not keep the last document from being cancelled.
TEST_P(ReceiptReturnQueryTest, CancelAllSendsEachDocumentToItsOwnCancelWithoutAskingPerDocument) {
  const QString r1 = checkedReceipt({}, {{"G1", 10, 10}});
  const QString kept = checkedReceipt({}, {{"G2", 5, 4}});
  const QString ret = checkedReturn({}, {{"G1", 2, 10}});
  // Stock-in rows entered against a receipt keep it checked.
  books::exec(QStringLiteral("insert into jxc_rksp (gl_djh) values (?)"), {kept});
  // It is created before the batch so that a message box raised during the cancel would be
  // recorded. The test expects none at the end, as refusals belong in the summary.
  testing_support::ScriptedMessages noBoxes;
  const documents::BatchSummary s = purchasing::cancelReceiptsAndReturns({ret, kept, r1});
  EXPECT_EQ(s.total, 3);
  EXPECT_EQ(s.done, 2);
  // The size is asserted before the first refusal is read by index.
  ASSERT_EQ(s.refusals.size(), 1u);
  EXPECT_EQ(s.refusals[0].number, kept);
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {ret}).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {r1}).toInt(), 0);
  // The refused receipt keeps status 1, while the two cancelled documents are back at 0.
  EXPECT_EQ(text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {kept}).toInt(), 1);
  EXPECT_TRUE(noBoxes.shown().empty());
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// The pick answers with a refusal text, empty when the document is accepted, and fills the target
// on acceptance.
TEST_P(ReceiptReturnQueryTest, AWholeReturnPickRefusesReturnsAndReceiptsReturnedBefore) {
  const QString receipt = checkedReceipt({}, {{"G1", 3, 10}});
  const QString ret = checkedReturn({}, {{"G1", 1, 10}});
  docs::DocTarget target;
  EXPECT_EQ(purchasing::wholeReturnPick(ret, &target),
            QStringLiteral("单据") + ret + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
  // The receipt is accepted although a return of the same goods was checked just before, so a
  // separate return does not count as a whole return of it.
  EXPECT_TRUE(purchasing::wholeReturnPick(receipt, &target).isEmpty());
  EXPECT_EQ(target.number, receipt);
  // The target pairs the receipt's number with the kind of the return to be created, not with the
  // receipt's own kind. Kinds are compared by address, so the fixture must hand out the same
  // object as the code under test.
  EXPECT_EQ(target.kind, &returnKind());
  // The same receipt was accepted a moment ago and nothing but this flag changes, so the second
  // refusal comes from the flag alone.
  books::exec(QStringLiteral("update jxc_jhd set j_th=1 where gl_djh=?"), {receipt});
  EXPECT_EQ(purchasing::wholeReturnPick(receipt, &target), QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
}

// The remainder is due - paid - discount - later. For the receipts that gives 500, 0 and -200; for
// the returns -70, 0 and 0. The overpaid receipt and the first return are both negative, yet just
// the return takes a payment, so the sign has to be read together with the kind of document.
TEST(ReceiptReturnPayment, ADocumentTakesAPaymentWhileItOwes) {
  struct Case {
    const char* number;
    double due, paid, discount, later;
    bool needs;
  } cases[] = {
      {"CJ2305060001", 1000, 300, 0, 200, true},  {"CJ2305060001", 1000, 300, 100, 600, false},
      {"CJ2305060001", 1000, 1200, 0, 0, false},  {"CT2305060001", -100, -30, 0, 0, true},
      {"CT2305060001", -100, -30, 0, -70, false}, {"CT2305060001", -100, -100, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        purchasing::paymentNeededRefusal(QString::fromLatin1(c.number), c.due, c.paid, c.discount, c.later).isEmpty(),
        c.needs)
        << c.number << " " << c.later;
}

}  // namespace

// Under FIFO a return of 12 at 6 takes 10 at 5 and 2 at 8 (66) from the stock; the supplier's
// lists show its price: 72 in the goods views of this query and of the return query.
TEST_P(ReceiptReturnQueryTest, AFifoReturnShowsItsPriceInTheGoodsViews) {
  testing_support::setSetting("cs_cs032", 1);
  // The two receipts have different days so that FIFO has a definite order: 10 * 5 from the first
  // batch, then 2 * 8 from the second.
  checkedReceipt({.date = QStringLiteral("2023-05-02")}, {{"G1", 10, 5}});
  checkedReceipt({.date = QStringLiteral("2023-05-03")}, {{"G1", 10, 8}});
  const QString ret = checkedReturn({.date = QStringLiteral("2023-05-06")}, {{"G1", 12, 6}});
  // The cost of 66 is asserted first. If the stock had not left in FIFO order, the checks of 72
  // below would no longer show that price and cost are kept apart.
  ASSERT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=? and g_sn='G1'", {ret}), -66, 1e-8);

  ReceiptReturnQuery detail = query(purchasing::QueryView::Detail, KindFilter::Returns);
  const books::Rows d = rows(purchasing::receiptReturnRows(detail));
  ASSERT_EQ(d.size(), 1);
  // The amount is 12 * 6 = 72, negative as a return's row, while the unit price in the next check
  // stays positive.
  EXPECT_NEAR(d.num(0, QStringLiteral("gl_je")), -72, 1e-8);
  EXPECT_NEAR(d.num(0, QStringLiteral("gl_dj")), 6, 1e-8);
  const books::Rows s = rows(purchasing::receiptReturnRows(query(purchasing::QueryView::Summary, KindFilter::Returns)));
  ASSERT_EQ(s.size(), 1);
  EXPECT_NEAR(s.num(0, QStringLiteral("je")), -72, 1e-8);

  for (const purchasing::QueryView v : {purchasing::QueryView::Summary, purchasing::QueryView::Detail}) {
    purchasing::ReceiptQuery q;
    q.view = v;
    q.range = {QDate(2023, 1, 1), QDate(2023, 12, 31)};
    const books::Rows r = rows(purchasing::returnQuery(q));
    ASSERT_EQ(r.size(), 1);
    // The summary and the detail view name their amount column differently, so the name is chosen
    // by view; the expected value is the same because there is one return with one line.
    EXPECT_NEAR(r.num(0, v == purchasing::QueryView::Summary ? QStringLiteral("je") : QStringLiteral("gl_je")), -72,
                1e-8);
  }
}
