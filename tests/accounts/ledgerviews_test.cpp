// The receivables ledger's views against an independent walk of the partner rows.
#include "accounts/ledgerviews.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/moneyposting.h"
#include "db/datamodule.h"
#include "support/books.h"
#include "support/plans.h"

using namespace testing_support;
using namespace accounts;

namespace {

// One row of the sample ledger that serves twice: SetUp inserts the rows into jxc_ysyfk for the
// real views to read, and walk() computes the expected figures from the same array in plain C++. A
// changed or added row therefore moves both sides of the summary comparison by itself, while the
// literal lists in the document and detail tests have to be worked out again. The balance effect
// of a row is opening + due - paid, so a receipt of 30 is stored as paid 30 and not as a negative
// due.
struct LedgerRow {
  const char* partner;
  const char* date;
  const char* docKind;  // YS or SK
  double due, paid, opening;
  const char* staff;
};

// 100001 is the seeded staff member; 200001 a second one; 999999 was deleted.
const LedgerRow kRows[] = {
    {"200001", "2023-03-01 10:00", "YS", 100, 0, 0, "100001"},
    {"200001", "2023-04-05 10:00", "SK", 0, 30, 0, "200001"},
    {"200001", "2023-04-20 10:00", "YS", 50, 0, 0, "100001"},
    {"200001", "2023-05-02 10:00", "YS", 10, 0, 0, "100001"},
    {"200002", "2023-02-01 10:00", "YS", 80, 0, 0, "100001"},  // only before the period
    {"200003", "2023-04-10 10:00", "YS", 40, 0, 0, "200001"},  // nothing before; closes at 0
    {"200003", "2023-04-11 10:00", "SK", 0, 40, 0, "200001"},
    {"200004", "2023-03-31 10:00", "YS", 20, 0, 0, "100001"},  // two rows of one minute
    {"200004", "2023-03-31 10:00", "YS", -5, 0, 0, "200001"},
    {"200004", "2023-04-15 10:00", "YS", 0, 0, 7, "100001"},   // an opening amount inside the period
    {"200005", "2023-04-16 10:00", "YS", 12, 0, 0, "999999"},  // its handler was deleted
};

// Each test starts from the sample rows with their balances already computed, plus one goods line.
// Tests that insert further ledger rows and depend on running balances must call recalcLedger
// again, as the payables test does.
class LedgerViews : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // here before the database is touched.
    if (IsSkipped()) return;
    for (const char* c : {"200001", "200002", "200003", "200004", "200005"})
      addCustomer(QString::fromUtf8(c), QString::fromUtf8("客户") + QString::fromUtf8(c));
    addStaff("200001", "第二员工");
    // The serial alone keeps the numbers apart: the date part is fixed at 230401 whatever the
    // row's own date, so the first rows become YS23040110001 and SK23040110002.
    int serial = 10001;
    for (const LedgerRow& r : kRows) {
      // k_ljje is inserted as 0 in each row, so the running balances do not exist until the
      // recalculation below the loop has run.
      dm().execSql(
          "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_ljje,"
          "k_flag,k_note,u_sn,a_name) values (?,?,?,'kh',?,?,'',?,?,0,?,0,1,'',?,'测试员')",
          QVariantList{QString(QString::fromUtf8(r.docKind) + "230401" + QString::number(serial++)),
                       QString::fromUtf8(r.date), QString::fromUtf8(r.partner), QString::fromUtf8(r.docKind),
                       QString::fromUtf8(r.docKind), r.due, r.paid, r.opening, QString::fromUtf8(r.staff)});
    }
    // The start date lies before the earliest sample row, so the whole history is rebuilt. Without
    // this call the opening figures, which are running balances such as 100 for 200001, would be
    // read as 0.
    recalcLedger(receivablesLedger(), {}, "2000-01-01");
    // A goods line with no ledger row under its number. The detail view lists it as 商品销售:60, but
    // it moves no balance: 200001 still closes at 120, which is 100 - 30 + 50.
    dm().execSql(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ghs_sn,ghs_name,gl_sl,gl_zje,gl_je,u_name,"
        "a_name,ck_sn,gl_bz) values ('xs','XS23040610001','2023-04-06 09:00','100001','商品',?,'',2,60,60,'默认员工',"
        "'测试员','100001','')",
        {QStringLiteral("200001")});
  }
};

// The four amounts of one partner's summary line. Both the walk and the view's result are put into
// this shape, in the field order opening, due, paid, closing, which the positional initialisation
// in the summary test relies on.
struct Expected {
  double opening = 0, due = 0, paid = 0, closing = 0;
};

// The summary computed by walking the rows: the running balance over every row of the
// partner, the opening the balance at the last row before the period (of the handler when
// one is chosen).
std::map<QString, Expected> walk(const LedgerFilter& f) {
  // Grouping holds pointers into kRows, which is static, and keeps the array order within each
  // partner.
  std::map<QString, std::vector<const LedgerRow*>> byPartner;
  for (const LedgerRow& r : kRows) byPartner[r.partner].push_back(&r);
  std::map<QString, Expected> out;
  // Dates are compared as text. A row at "2023-04-30 10:00" sorts after the bare "2023-04-30", so
  // without the time suffix the last day's rows would drop out. The start needs no suffix, because
  // a bare date sorts before every time on that day.
  const QString end = f.end + " 23:59:59";
  for (auto& [partner, rows] : byPartner) {
    // The sort must be stable: the two rows of 200004 share one minute, and their array order,
    // which is also their insertion order, decides that the balance goes 20 and then 15.
    std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow* a, const LedgerRow* b) {
      return QString::fromUtf8(a->date) < QString::fromUtf8(b->date);
    });
    double running = 0;
    bool earlier = false, moved = false;
    Expected e;
    for (const LedgerRow* r : rows) {
      // The running balance takes in the rows of every handler, even when one is chosen; only what
      // is picked from it below is filtered. For handler 100001, partner 200004 opens at 20, the
      // balance at that handler's own row, and not at the 15 reached after the other handler's -5.
      running += r->opening + r->due - r->paid;
      const bool mine = f.staff == "-1" || f.staff == r->staff;
      if (QString::fromUtf8(r->date) < f.start && mine) {
        // Overwritten at each matching row, so the last one before the period wins. A partner
        // without such a row keeps an opening of 0.
        e.opening = running;
        earlier = true;
      }
      if (QString::fromUtf8(r->date) >= f.start && QString::fromUtf8(r->date) <= end && mine) {
        e.due += r->due;
        e.paid += r->paid;
        moved = true;
      }
    }
    // Closing comes from the three summary figures and not from the running balance. For 200004
    // they differ: the summary closes at 15 + 0 - 0 = 15, while the running balance reaches 22
    // through the opening amount of 7 inside the period.
    e.closing = e.opening + e.due - e.paid;
    // A partner without a matching row in the period is listed only when all partners are asked
    // for and no handler is chosen. 200002, with just its 80 from February, appears under "all
    // customers" but not under "every handler" or "one handler".
    if (!moved && !(earlier && f.allPartners && f.staff == "-1")) continue;
    // The tolerance keeps a rounding remainder from counting as a balance; 200003 with 40 due and
    // 40 paid is the partner this drops.
    if (f.hideZero && std::abs(e.closing) < 1e-9) continue;
    if (!f.partner.isEmpty() && f.partner != partner) continue;
    out[partner] = e;
  }
  return out;
}

// Runs a view and returns the named columns in the order asked for, so callers index a row by the
// position in their own field list and do not depend on the column order of the SQL.
std::vector<QVariantList> rowsOf(const Statement& st, const QStringList& fields) {
  books::Rows r = books::select(st.sql, st.params);
  std::vector<QVariantList> out;
  for (int i = 0; i < r.size(); ++i) {
    QVariantList row;
    for (const QString& f : fields) row << r.value(i, r.column(f));
    out.push_back(row);
  }
  return out;
}

TEST_P(LedgerViews, SummaryEqualsAWalkOfTheRows) {
  struct Case {
    const char* name;
    LedgerFilter filter;
  };
  // Each case changes the filter so that a different rule of walk() decides the result. "second
  // handler", for example, leaves 200001 with an opening of 0 and a closing of -30, because that
  // handler's only row there is the receipt.
  const Case cases[] = {
      {"every handler", {.start = "2023-04-01", .end = "2023-04-30"}},
      {"all customers", {.start = "2023-04-01", .end = "2023-04-30", .allPartners = true}},
      {"zero closing hidden", {.start = "2023-04-01", .end = "2023-04-30", .hideZero = true, .allPartners = true}},
      {"one handler", {.start = "2023-04-01", .end = "2023-04-30", .staff = "100001", .allPartners = true}},
      {"second handler", {.start = "2023-04-01", .end = "2023-04-30", .staff = "200001"}},
      {"one customer", {.start = "2023-04-01", .end = "2023-04-30", .partner = "200001", .allPartners = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto expected = walk(c.filter);
    const auto rows = rowsOf(ledgerSummary(receivablesLedger(), c.filter), {"k_ghskh", "qcje", "yfje", "sfje", "wfje"});
    std::map<QString, Expected> got;
    for (const QVariantList& r : rows)
      got[r[0].toString()] = Expected{r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble()};
    // Equal sizes rule out a partner the view lists but the walk does not; the loop then finds
    // each expected one. The count check has to come before the amounts, since got[partner] would
    // otherwise create a missing entry filled with zeros.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [partner, e] : expected) {
      SCOPED_TRACE(partner.toStdString());
      ASSERT_TRUE(got.count(partner));
      EXPECT_NEAR(got[partner].opening, e.opening, 1e-8);
      EXPECT_NEAR(got[partner].due, e.due, 1e-8);
      EXPECT_NEAR(got[partner].paid, e.paid, 1e-8);
      EXPECT_NEAR(got[partner].closing, e.closing, 1e-8);
    }
  }
  // The opening amount dated inside the period moves the running balance, not the summary.
  EXPECT_NEAR(num("select kh_lwje from jxc_khxx where kh_sn='200004'"), 22, 1e-8);
}

TEST_P(LedgerViews, DocumentAndDetailViewsListTheKindsInOrder) {
  const LedgerFilter f{.start = "2023-04-01", .end = "2023-04-30"};
  const auto docs =
      rowsOf(ledgerDocuments(receivablesLedger(), f), {"k_ghskh", "k_djtxt", "dsort", "k_qcje", "u_name"});
  QStringList seen;
  for (const QVariantList& r : docs) seen << r[0].toString() + ":" + r[1].toString();
  // Partners come in code order, each with its opening line first and then its rows by time.
  // 200003 and 200005 have nothing before the period and so no opening line, while 200002 is
  // listed for its opening alone, even though all partners were not asked for.
  EXPECT_EQ(seen, QStringList({"200001:期初应收", "200001:SK", "200001:YS", "200002:期初应收", "200003:YS", "200003:SK",
                               "200004:期初应收", "200004:YS", "200005:YS"}));
  EXPECT_NEAR(docs[0][3].toDouble(), 100, 1e-8);
  EXPECT_NEAR(docs[6][3].toDouble(), 15, 1e-8);  // of two rows in one minute the larger id
  EXPECT_EQ(docs[1][4].toString(), "第二员工");
  EXPECT_EQ(docs[8][4].toString(), "");  // kept although its handler is gone

  // One handler: no opening lines.
  LedgerFilter one = f;
  one.staff = "200001";
  seen.clear();
  for (const QVariantList& r : rowsOf(ledgerDocuments(receivablesLedger(), one), {"k_ghskh", "k_djtxt"}))
    seen << r[0].toString() + ":" + r[1].toString();
  EXPECT_EQ(seen, QStringList({"200001:SK", "200003:YS", "200003:SK"}));

  // Zero closing hidden: the opening line shows the balance at the period's end.
  LedgerFilter zero = f;
  zero.hideZero = true;
  seen.clear();
  for (const QVariantList& r : rowsOf(ledgerDocuments(receivablesLedger(), zero), {"k_ghskh", "k_djtxt", "k_qcje"}))
    seen << r[0].toString() + ":" + r[1].toString() + ":" + QString::number(r[2].toDouble());
  // 200003 disappears because it closes at 0, and 200005 now has an opening line of 12 although it
  // has no earlier rows. 200004 shows 22, the running balance, and not the summary's 15. The
  // movement rows show their own k_qcje, which is 7 for the opening amount and 0 for the others.
  EXPECT_EQ(seen, QStringList({"200001:期初应收:120", "200001:SK:0", "200001:YS:0", "200002:期初应收:80",
                               "200004:期初应收:22", "200004:YS:7", "200005:期初应收:12", "200005:YS:0"}));

  const auto detail = rowsOf(ledgerDetail(receivablesLedger(), f), {"k_ghskh", "djlx", "gl_zje"});
  seen.clear();
  for (const QVariantList& r : detail)
    seen << r[0].toString() + ":" + r[1].toString() + ":" + QString::number(r[2].toDouble());
  // Money received is listed as negative, and goods lines are merged with ledger rows by date: the
  // sale of 6 April stands between the receipt of the 5th and the receivable of the 20th. 200002
  // is absent because nothing moved in the period. The opening amount counts here, so 200004 goes
  // 15 + 7 = 22.
  EXPECT_EQ(seen, QStringList({"200001:上期应收:100", "200001:收款:-30", "200001:商品销售:60", "200001:应收款:50",
                               "200001:期末应收:120", "200003:应收款:40", "200003:收款:-40", "200003:期末应收:0",
                               "200004:上期应收:15", "200004:应收款:7", "200004:期末应收:22", "200005:应收款:12",
                               "200005:期末应收:12"}));
}

// The payables ledger reads supplier rows only, with its own words and goods kinds.
TEST_P(LedgerViews, PayablesTwinReadsSupplierRows) {
  // The supplier deliberately shares its code with a sample customer, so only k_type keeps their
  // rows apart. A view that ignored it would mix the customer's 100, 30 and 50 into the supplier's
  // figures.
  addSupplier("200001", "供货商甲");
  dm().execSql(
      "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_ljje,"
      "k_flag,k_note,u_sn,a_name) values ('YF23031010001','2023-03-10 10:00','200001','ghs','YF','增加应付款','应付款',"
      "70,0,0,0,0,1,'','100001','测试员'),('FK23041210001','2023-04-12 10:00','200001','ghs','FK','付款','现金',0,20,0,"
      "0,0,-1,'','100001','测试员')");
  recalcLedger(payablesLedger(), {}, "2000-01-01");
  dm().execSql(
      "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ghs_sn,ghs_name,gl_sl,gl_zje,gl_je,u_name,"
      "a_name,ck_sn,gl_bz) values ('cj','CJ23041310001','2023-04-13 09:00','100001','商品','200001','',1,30,30,"
      "'默认员工','测试员','100001','')");
  const LedgerFilter f{.start = "2023-04-01", .end = "2023-04-30"};
  const auto summary = rowsOf(ledgerSummary(payablesLedger(), f), {"k_ghskh", "qcje", "sfje", "wfje", "partner_name"});
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0][0].toString(), "200001");
  EXPECT_NEAR(summary[0][1].toDouble(), 70, 1e-8);
  EXPECT_NEAR(summary[0][2].toDouble(), 20, 1e-8);
  EXPECT_NEAR(summary[0][3].toDouble(), 50, 1e-8);
  EXPECT_EQ(summary[0][4].toString(), "供货商甲");
  QStringList seen;
  for (const QVariantList& r : rowsOf(ledgerDetail(payablesLedger(), f), {"djlx", "gl_zje"}))
    seen << r[0].toString() + ":" + QString::number(r[1].toDouble());
  // The goods line of 30 has no ledger row, so the closing is 70 - 20 = 50. The xs line that SetUp
  // stored under the same partner code must not show up here.
  EXPECT_EQ(seen, QStringList({"上期应付:70", "付款:-20", "采购进货:30", "期末应付:50"}));
  seen.clear();
  for (const QVariantList& r : rowsOf(ledgerDocuments(payablesLedger(), f), {"k_djtxt"})) seen << r[0].toString();
  EXPECT_EQ(seen, QStringList({"期初应付", "付款"}));
}

// A receipt's (payment's) write-off writes its own receivable (payable) row and, under the
// same number, a line of the balancing goods.  The detail counts it once, so its rows add up
// to its closing line: a sale (purchase) of 36 with 35 received (paid) and 1 written off
// closes at 0, customer and supplier alike.
TEST_P(LedgerViews, DetailCountsAWriteOffOnceSoItsRowsAddUpToTheClosing) {
  // Customer and supplier share the code 300001 as well, so both halves of the test can use one
  // DocHeader and one filter.
  addGoods("G9000001", "核对螺丝", 20);
  addCustomer("300001", "核对客户");
  addSupplier("300001", "核对供货商");
  DocHeader h;
  h.partner = "300001";
  h.date = "2023-05-02";
  const QString purchase = storePurchaseReceipt(h, {{"G9000001", 1, 36}});
  ASSERT_TRUE(checkPurchaseReceipt(purchase).posted());
  h.date = "2023-05-03";
  const QString sale = storeSale(h, {{"G9000001", 1, 36}});
  ASSERT_TRUE(checkSale(sale, true).posted());
  struct Case {
    const char* what;
    const LedgerSide& side;
    const char* moneyKind;
    QString document;
    docs::ActionResult (*check)(const QString&);
    QStringList rows;
  };
  const Case cases[] = {
      {"customer", receivablesLedger(), "SK", sale, checkCustomerReceipt,
       {"商品销售:36", "收款:-35", "应收款:-1", "期末应收:0"}},
      {"supplier", payablesLedger(), "FK", purchase, checkSupplierPayment,
       {"采购进货:36", "付款:-35", "应付款:-1", "期末应付:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoneyDoc m;
    m.kind = c.moneyKind;
    m.partner = "300001";
    m.date = "2023-05-04";
    m.paid = 35;
    m.writeOff = 1;
    m.related = c.document;
    ASSERT_TRUE(c.check(storeMoneyDocument(m)).posted());
    const LedgerFilter f{.start = "2023-05-01", .end = "2023-05-31", .partner = "300001"};
    QStringList seen;
    double rows = 0;
    // An optional tells a missing closing line apart from a closing of 0, which is the very value
    // expected here.
    std::optional<double> closing;
    for (const QVariantList& r : rowsOf(ledgerDetail(c.side, f), {"djlx", "gl_zje", "dsort"})) {
      seen << r[0].toString() + ":" + QString::number(r[1].toDouble());
      // dsort 3 marks the closing line; all other rows go into the sum. For the customer that is
      // 36 - 35 - 1 = 0, and a write-off counted a second time through its goods line would leave
      // a sum of -1.
      if (r[2].toInt() == 3)
        closing = r[1].toDouble();
      else
        rows += r[1].toDouble();
    }
    ASSERT_TRUE(closing) << seen.join(" ").toStdString();
    EXPECT_NEAR(*closing, 0, 1e-8) << seen.join(" ").toStdString();
    EXPECT_NEAR(rows, *closing, 1e-8) << seen.join(" ").toStdString();
    EXPECT_EQ(seen.join(" ").toStdString(), c.rows.join(" ").toStdString());
  }
}

// What a sale settled beyond its goods lines is its ledger row less the lines of its own
// number, partner and goods kinds (sales and returns): a line of the number under another
// partner or of another kind is not its own.
TEST_P(LedgerViews, DetailSettlesADocumentAgainstItsOwnGoodsLines) {
  dm().execSql(
      "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_ljje,k_flag,"
      "k_note,u_sn,a_name) values ('XS23050210001','2023-05-02 10:00','200001','kh','XS','销售','',50,0,0,0,50,1,'',"
      "'100001','测试员')");
  struct Line {
    const char* flag;
    const char* partner;
    double amount;
  };
  // Only the first two lines belong to the document: 30 - 4 = 26, and 50 - 26 leaves 24. Counting
  // the other partner's 7 would give 17, and counting the purchase line of 5 would give 19.
  const Line lines[] = {{"xs", "200001", 30}, {"xt", "200001", -4}, {"xs", "200002", 7}, {"cj", "200001", 5}};
  for (const Line& l : lines)
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ghs_sn,gl_sl,gl_dj,gl_zje) values "
                 "(?,'XS23050210001','2023-05-02','G0000001','100001',?,1,?,?)",
                 {QString::fromLatin1(l.flag), QString::fromLatin1(l.partner), l.amount, l.amount});
  const LedgerFilter f{.start = "2023-05-01", .end = "2023-05-31", .partner = "200001"};
  QStringList seen;
  for (const QVariantList& r : rowsOf(ledgerDetail(receivablesLedger(), f), {"djlx", "gl_zje"}))
    seen << r[0].toString() + ":" + QString::number(r[1].toDouble());
  // Only this one row is looked for, because the period also holds the sample receivable of 2 May
  // for the same partner.
  EXPECT_TRUE(seen.contains("结算差额:24")) << seen.join(" ").toStdString();
}

TEST_P(LedgerViews, ReceiptAgainstOneDocumentOnlyWhileItOwes) {
  dm().execSql(
      "insert into jxc_lsxsd (gl_djh,kh_sn,ls_yfje,ls_sfje,ls_yhje,ls_hkje) values ('XS23040610001','200001',"
      "100,20,0,30)");
  // The third and fourth arguments are the due and paid amounts as the caller has them. With 100
  // and 100 the document is refused although its header has only 20 paid, so the passed figures
  // count; the amount paid later is read from the header.
  const LedgerSide& side = receivablesLedger();
  EXPECT_EQ(documentMoneyRefusal(side, "YS23040110001", 10, 0), "只能对销售单或退货单进行收款！");
  EXPECT_EQ(documentMoneyRefusal(side, "XS23040610001", 100, 100), "该单据不欠款，不需要收款！");
  EXPECT_EQ(documentMoneyRefusal(side, "XS23040610001", 100, 20), "");
  dm().execSql("update jxc_lsxsd set ls_hkje=80 where gl_djh='XS23040610001'");
  // The caller's figures are unchanged, but the stored later payments now make 20 + 80 = 100, so
  // nothing is owed any more.
  EXPECT_EQ(documentMoneyRefusal(side, "XS23040610001", 100, 20), "该单据不欠款，不需要收款！");
  EXPECT_EQ(documentMoneyRefusal(payablesLedger(), "XS23040610001", 100, 20), "只能对采购单或采购退货单进行付款！");
  // Returns are stored negated: a return of 100 with 30 refunded still owes the customer 70
  // (its ledger row: due -100, paid -30) until the refunds reach the due amount.
  struct ReturnCase {
    const char* header;
    const LedgerSide& side;
    const char* notOwing;
  } const returns[] = {{"jxc_xsthd", receivablesLedger(), "该单据不欠款，不需要收款！"},
                       {"jxc_thd", payablesLedger(), "该单据不欠款，不需要付款！"}};
  for (const ReturnCase& c : returns) {
    const QString number = c.header == QLatin1String("jxc_xsthd") ? "XT23040610001" : "CT23040610001";
    dm().execSql(QStringLiteral("insert into %1 (gl_djh,th_yfje,th_sfje,th_hkje) values (?,-100,-30,0)")
                     .arg(QString::fromLatin1(c.header)),
                 {number});
    // -100 due against -30 paid leaves -70 open, so money may still move. With th_hkje at -70 the
    // sum is -30 - 70 = -100 and the refusal sets in; the comparison has to work for negative
    // amounts too.
    EXPECT_EQ(documentMoneyRefusal(c.side, number, -100, -30), "");
    EXPECT_EQ(documentMoneyRefusal(c.side, number, -100, -100), c.notOwing);
    dm().execSql(QStringLiteral("update %1 set th_hkje=-70 where gl_djh=?").arg(QString::fromLatin1(c.header)),
                 {number});
    EXPECT_EQ(documentMoneyRefusal(c.side, number, -100, -30), c.notOwing);
  }
}

// One partner's summary, documents and detail (明细表) read its rows and its documents' goods
// lines by index: none of their statements reads a ledger or another growing table through.
TEST_P(LedgerViews, OnePartnersViewsReadNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  dm().execSql(
      "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_ljje,k_flag,"
      "k_note,u_sn,a_name) values ('XS23050210001','2023-05-02 10:00','200001','kh','XS','销售','',50,0,0,0,50,1,'',"
      "'100001','测试员')");
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ghs_sn,gl_sl,gl_dj,gl_zje) values "
               "('xs','XS23050210001','2023-05-02','G0000001','100001','200001',1,30,30)");
  for (bool hideZero : {false, true}) {
    SCOPED_TRACE(hideZero ? "zero balances hidden" : "every balance");
    const LedgerFilter f{.start = "2023-05-01", .end = "2023-05-31", .partner = "200001", .hideZero = hideZero};
    size_t rows = 0;
    const std::set<std::string> statements = testing_support::statementsRunBy([&] {
      rows += rowsOf(ledgerSummary(receivablesLedger(), f), {"k_ghskh"}).size();
      rows += rowsOf(ledgerDocuments(receivablesLedger(), f), {"k_djtxt"}).size();
      rows += rowsOf(ledgerDetail(receivablesLedger(), f), {"djlx"}).size();
    });
    // Guards the plan check against passing on empty results: the views must have returned rows
    // for the captured statements to mean anything.
    EXPECT_GE(rows, 3u);
    // An empty text means no scan was found; otherwise the failure output shows what was reported.
    EXPECT_EQ(testing_support::scansOfGrowingTables(statements), "");
  }
}

VERINTO_ENGINES(LedgerViews);

}  // namespace
