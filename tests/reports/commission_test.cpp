// Salesperson commission: the summary per kind with its edge cases, and the detail that sums
// to it, on both engines.
#include <gtest/gtest.h>

#include <functional>
#include <QRegularExpression>
#include <map>

#include "core/doccheck.h"
#include "core/loginstate.h"
#include "core/moneyposting.h"
#include "db/datamodule.h"
#include "reports/commission.h"
#include "reports/salesstats.h"
#include "rowtexts.h"
#include "support/books.h"

namespace commission_tests {

using namespace testing_support;

// One salesperson as written to jxc_user. In these cases method 0 earns on sales money (codes 1001
// and 1002) and method 1 on ledger profit (code 2001). The rate is a percentage, so 5 on 1000
// gives 50, and the threshold is profit per unit, not per line.
struct Staff {
  const char* sn;
  const char* name;
  int method;  // u_tcfs
  double rate;
  double threshold;
};

// One summary row, in the order expectRows compares it. A kind fills only the columns it is based
// on and leaves the others zero: amounts for 1001, 1002 and 4001, profit for 2001 and 5001,
// quantity for 3001.
struct Expected {
  const char* code;
  double salesAmount, commissionable, profit, commissionableProfit, quantity, commission;
};

// Rows are written straight into the tables, so a test must keep documents, money rows, sale lines
// and ledger rows consistent with each other. Only APostedMonthShowsOnBothPages goes through the
// posting checks instead.
class Commission : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so without this
    // check the inserts below would still run on books that were not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    addCustomer("800001", "丁客户");
    addWarehouse("800001", "一号仓");
    // kind goes to g_tclb and tc to g_tc. Kind 1 pays tc for each piece, kind 2 pays tc percent of
    // the amount, kind 3 pays tc percent of the profit, and kind 0 leaves the goods to the
    // salesperson's own method.
    struct Goods {
      const char* sn;
      const char* name;
      int kind;
      double tc;
    };
    // The second four repeat the kinds and rates of the first four with 赠品 in the name, so the
    // giftsOut test can compare goods that differ in nothing else but their number.
    const Goods goods[] = {{"800000", "普通件", 0, 0},       {"800001", "计件", 1, 0.5},
                           {"800002", "按额", 2, 3},         {"800003", "按利", 3, 20},
                           {"800010", "普通件(赠品)", 0, 0}, {"800011", "计件(赠品)", 1, 0.5},
                           {"800012", "按额(赠品)", 2, 3},   {"800013", "按利(赠品)", 3, 20}};
    for (const Goods& g : goods) {
      addGoods(g.sn, g.name);
      dm().execSql("update jxc_goods set g_tclb=?,g_tc=? where g_sn=?", {g.kind, g.tc, g.sn});
    }
  }

  static void staff(const Staff& s) {
    addStaff(s.sn, s.name);
    // The salesperson row must exist before this update, which sets the commission columns on it.
    dm().execSql("update jxc_user set u_tcfs=?,u_tc=?,u_zdlr=?,u_xs=1 where u_sn=?",
                 {s.method, s.rate, s.threshold, QString::fromLatin1(s.sn)});
  }
  // A sale (XS) or return (XT) header of the salesperson, checked or not.
  static void document(const QString& number, const char* salesperson, bool checked = true) {
    // The prefix picks the table: XS goes to the sale headers and anything else is written as a
    // return. The two statements take the same parameters in the same order, so one list serves
    // both.
    const bool sale = number.startsWith("XS");
    dm().execSql(sale ? "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,u_sn,ls_status) values (?,?,?,?,?,?)"
                      : "insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,th_xsrq,u_sn,th_status) values (?,?,?,?,?,?)",
                 {number, "800001", "800001", "2023-05-10", salesperson, checked ? 1 : 0});
  }
  // The quantity is fixed at 1, so total is the whole value of the line. These lines feed the
  // deduction of own-commission goods from 1001, while the commission those goods earn comes from
  // ledger().
  static void saleLine(const QString& number, const char* goods, double total, const char* gift = "") {
    dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zje,t_zp) values (?,?,1,?,?)", {number, goods, total, gift});
  }
  // A customer ledger row: the document's amount due and paid, or a receipt (SK).
  static void money(const QString& number, const char* kind, const char* salesperson, double due, double paid) {
    // Here the salesperson is given by number (u_sn), as in document(), whereas ledger() takes the
    // name. A return is passed with negative amounts, and a receipt has nothing due and only a
    // paid amount.
    dm().execSql("insert into jxc_ysyfk (gl_djh,k_rq,k_yfje,k_sfje,k_type,k_djlx,u_sn,k_ghskh) values (?,?,?,?,?,?,?,?)",
                 {number, "2023-05-10", due, paid, "kh", kind, salesperson, "800001"});
  }
  // A goods-ledger sale (xs) or return (xt) row.
  static void ledger(const char* flag, const char* goods, const char* salesperson, double price, double cost, double qty,
                     double total, double profit, const char* date = "2023-05-10") {
    // The name is copied from the goods, so a gift goods' row carries its 赠品 into g_name.
    const QString name = text("select g_name from jxc_goods where g_sn=?", {QString::fromLatin1(goods)});
    // Rows with the same flag share one document number, XS23051000001 or XT23051000001, which is
    // independent of the numbers given to document(). Total and profit are stored as passed, so
    // the caller must keep them in line with price, cost and quantity, with negative signs on a
    // return.
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_cbj,gl_sl,gl_dzl,gl_zje,gl_lr,"
                 "u_name,ck_sn,ghs_sn,ghs_name) values (?,?,?,?,?,?,?,?,1,?,?,?,?,?,?)",
                 {QString::fromLatin1(flag), QString(QString::fromLatin1(flag).toUpper() + "23051000001"), QString::fromLatin1(date),
                  QString::fromLatin1(goods), name, price, cost, qty, total, profit, QString::fromUtf8(salesperson),
                  "800001", "800001", "丁客户"});
  }

  // An empty salesperson asks for everybody, which the detail test and the read-only test rely on.
  static reports::CommissionSearch may(const QString& salesperson = {}) {
    reports::CommissionSearch s;
    s.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)};
    s.salesperson = salesperson;
    return s;
  }
  static void expectRows(const std::vector<reports::CommissionRow>& got, const std::vector<Expected>& want) {
    // A wrong count ends this helper before got is indexed past its end, but the calling test
    // carries on. Rows are compared by position, so the order of the summary is checked too.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i].code);
      EXPECT_EQ(got[i].code, want[i].code);
      EXPECT_NEAR(got[i].salesAmount, want[i].salesAmount, 1e-8);
      EXPECT_NEAR(got[i].commissionableAmount, want[i].commissionable, 1e-8);
      EXPECT_NEAR(got[i].profit, want[i].profit, 1e-8);
      EXPECT_NEAR(got[i].commissionableProfit, want[i].commissionableProfit, 1e-8);
      EXPECT_NEAR(got[i].quantity, want[i].quantity, 1e-8);
      EXPECT_NEAR(got[i].commission, want[i].commission, 1e-8);
    }
  }
};

// Each case has a salesperson of its own and the rows he made; the summary is asked for him.
TEST_P(Commission, SummaryPerKindAndItsEdgeCases) {
  struct Case {
    const char* name;
    Staff staff;
    std::function<void()> rows;
    bool giftsOut;
    std::vector<Expected> want;
  };
  const std::vector<Case> cases = {
      {"1000 due, 600 paid and a receipt of 400: all of it earns, nothing owed",
       {"810001", "甲", 0, 5, 0},
       [] {
         // The sale pays 600 and the receipt 400, so 1000 is commissionable and 5% of it is 50.
         // With nothing left owing, no 1002 row is expected at all, not even one of zero.
         document("XS23051081001", "810001");
         money("XS23051081001", "XS", "810001", 1000, 600);
         money("SK23051081001", "SK", "810001", 0, 400);
       },
       false,
       {{"1001", 1000, 1000, 0, 0, 0, 50}}},
      {"1000 due, 600 paid, no receipt: 400 owed",
       {"810002", "乙", 0, 5, 0},
       [] {
         document("XS23051081002", "810002");
         // Only the 600 received earns, 30 at 5%. The 400 still owed appears as a separate
         // negative 1002 row, -20, so the two together come to 10.
         money("XS23051081002", "XS", "810002", 1000, 600);
         // An unchecked sale's row earns nothing.
         document("XS23051081012", "810002", false);
         // If the unchecked header were ignored, this row would raise the sales amount from 1000
         // to 1070 and the commission from 30 to 33.5.
         money("XS23051081012", "XS", "810002", 70, 70);
       },
       false,
       {{"1001", 1000, 600, 0, 0, 0, 30}, {"1002", 0, -400, 0, 0, 0, -20}}},
      {"a goods with its own commission is deducted at the salesperson's rate",
       {"810003", "丙", 0, 5, 0},
       [] {
         document("XS23051081003", "810003");
         money("XS23051081003", "XS", "810003", 300, 300);
         // Goods 800002 has its own rate, so its 100 leaves the salesperson's base: 300 - 100 =
         // 200, and 5% of that is 10.
         saleLine("XS23051081003", "800002", 100);
         saleLine("XS23051081003", "800000", 200);
         saleLine("XS23051081003", "800002", 40, "赠品");  // a gift line is not deducted
         // The deducted goods earn here instead: 3% of 100 is 3, under 4001. Without this ledger
         // row the deduction would stand with no 4001 row to match it.
         ledger("xs", "800002", "丙", 100, 60, 1, 100, 40);
       },
       false,
       {{"1001", 200, 200, 0, 0, 0, 10}, {"4001", 100, 100, 0, 0, 0, 3}}},
      {"a return reduces the sales commission",
       {"810004", "丁", 0, 5, 0},
       [] {
         document("XS23051081004", "810004");
         money("XS23051081004", "XS", "810004", 500, 500);
         document("XT23051081004", "810004");
         // The negative amounts lower both bases, 500 - 100 = 400, giving 20 instead of 25.
         money("XT23051081004", "XT", "810004", -100, -100);
       },
       false,
       {{"1001", 400, 400, 0, 0, 0, 20}}},
      {"a threshold: only lines above it earn, on the profit above it",
       {"810005", "戊", 1, 10, 2},
       [] {
         // The profit is 3 a unit, 1 above the threshold of 2, so 2 units make 2 commissionable
         // and 10% of that is 0.2. The profit column still shows the full 6.
         ledger("xs", "800000", "戊", 10, 7, 2, 20, 6);
         // At 1 a unit this line is under the threshold and drops out entirely: the profit column
         // stays at 6 and does not become 7.
         ledger("xs", "800000", "戊", 10, 9, 1, 10, 1);
       },
       false,
       {{"2001", 0, 0, 6, 2, 0, 0.2}}},
      {"no threshold: every line counts, losses and returns included",
       {"810006", "己", 1, 10, 0},
       [] {
         ledger("xs", "800000", "己", 10, 7, 2, 20, 6);
         ledger("xs", "800000", "己", 5, 8, 1, 5, -3);
         ledger("xt", "800000", "己", 10, 7, -1, -10, -3);
       },
       false,
       {{"2001", 0, 0, 0, 0, 0, 0}}},
      {"returns reduce the goods kinds",
       {"810007", "庚", 0, 0, 0},
       [] {
         // Each goods kind nets its sale against its return before the rate applies: (4 - 1) × 0.5
         // = 1.5, (100 - 20) × 3% = 2.4 and (50 - 10) × 20% = 8. The salesperson's own rate of 0
         // plays no part.
         ledger("xs", "800001", "庚", 10, 6, 4, 40, 16);
         ledger("xt", "800001", "庚", 10, 6, -1, -10, -4);
         ledger("xs", "800002", "庚", 100, 60, 1, 100, 40);
         ledger("xt", "800002", "庚", 20, 12, -1, -20, -8);
         ledger("xs", "800003", "庚", 100, 50, 1, 100, 50);
         ledger("xt", "800003", "庚", 20, 10, -1, -20, -10);
       },
       false,
       {{"3001", 0, 0, 0, 0, 3, 1.5}, {"4001", 80, 80, 0, 0, 0, 2.4}, {"5001", 0, 0, 40, 40, 0, 8}}},
  };
  // All cases are entered before the first summary is asked for, so each query runs with the other
  // salespeople's rows present and a missing filter would show up. This is why document numbers
  // must differ between cases.
  for (const Case& c : cases) {
    staff(c.staff);
    c.rows();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports::CommissionSearch s = may(c.staff.sn);
    s.giftsOut = c.giftsOut;
    const std::vector<reports::CommissionRow> got = reports::salespersonCommission(s);
    expectRows(got, c.want);
    for (const reports::CommissionRow& r : got) {
      EXPECT_EQ(r.salespersonSn, c.staff.sn);
      EXPECT_EQ(r.name, QString::fromUtf8(c.staff.name));
    }
  }
  // The case "no threshold" in figures: 6 − 3 − 3 of profit, (10−7)×2 + (5−8)×1 + (10−7)×−1.
  const auto none = reports::salespersonCommission(may("810006"));
  // Profits that cancel to zero still produce a row, and this check guards the none[0] reads
  // below.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_NEAR(none[0].profit, 0, 1e-8);
  EXPECT_EQ(none[0].label, "业务员按利润提成");
  // One kind alone.
  reports::CommissionSearch fourth = may("810007");
  // Item 4 keeps the 4001 row with unchanged figures and drops the 3001 and 5001 rows of the same
  // salesperson.
  fourth.kindItem = 4;
  expectRows(reports::salespersonCommission(fourth), {{"4001", 80, 80, 0, 0, 0, 2.4}});
}

TEST_P(Commission, GiftsOutLeaveTheGiftGoodsOutOfProfitPieceAndProfitPercentOnly) {
  staff({"820001", "辛", 1, 10, 0});
  // Only kind 0 goods count toward the salesperson's 10% of profit, so 2001 is 4 + 5 = 9 even
  // though the three lines below carry profit as well.
  ledger("xs", "800000", "辛", 10, 6, 1, 10, 4);
  ledger("xs", "800010", "辛", 10, 5, 1, 10, 5);
  ledger("xs", "800011", "辛", 10, 5, 2, 20, 10);
  ledger("xs", "800012", "辛", 50, 30, 1, 50, 20);
  ledger("xs", "800013", "辛", 10, 0, 1, 10, 10);
  reports::CommissionSearch s = may("820001");
  expectRows(reports::salespersonCommission(s), {{"2001", 0, 0, 9, 9, 0, 0.9},
                                                 {"3001", 0, 0, 0, 0, 2, 1},
                                                 {"4001", 50, 50, 0, 0, 0, 1.5},
                                                 {"5001", 0, 0, 10, 10, 0, 2}});
  // The gift's profit of 5 leaves 2001, so 9 becomes 4. The 3001 and 5001 rows came from gift
  // goods alone and disappear instead of showing zero, while 4001 keeps its gift line.
  s.giftsOut = true;
  expectRows(reports::salespersonCommission(s), {{"2001", 0, 0, 4, 4, 0, 0.4}, {"4001", 50, 50, 0, 0, 0, 1.5}});
}

// The detail summed per salesperson and kind equals the summary's commission (no opening
// receivables here), and it lists the rows behind each kind.
TEST_P(Commission, DetailSumsToTheSummary) {
  staff({"830001", "壬", 0, 5, 0});
  staff({"830002", "癸", 1, 10, 1});
  document("XS23051083001", "830001");
  money("XS23051083001", "XS", "830001", 1000, 600);
  saleLine("XS23051083001", "800003", 100);
  ledger("xs", "800003", "壬", 100, 50, 1, 100, 50);
  document("XT23051083001", "830001");
  money("XT23051083001", "XT", "830001", -50, -50);
  money("SK23051083001", "SK", "830001", 0, 150);
  ledger("xs", "800000", "癸", 10, 7, 3, 30, 9);
  ledger("xt", "800000", "癸", 10, 7, -1, -10, -3);
  ledger("xs", "800001", "癸", 10, 7, 5, 50, 15);
  const reports::CommissionSearch s = may();
  std::map<std::pair<QString, QString>, double> summary, detail;
  for (const reports::CommissionRow& r : reports::salespersonCommission(s)) summary[{r.salespersonSn, r.code}] += r.commission;
  // The detail comes back as a statement to execute, not as rows, so the test runs it through a
  // query and adds up tcje itself.
  const Statement st = reports::salespersonCommissionDetail(s);
  Query& q = dm().query(QStringLiteral("QueryTmp"));
  dm().openQuery(q, st.sql, st.params);
  int rows = 0;
  QStringList order;
  while (q.next()) {
    ++rows;
    detail[{q.str("u_sn"), q.str("dsort")}] += q.value("tcje").toDouble();
    order << q.str("u_sn") + "/" + q.str("dsort");
  }
  q.close();
  // Two empty maps would agree with each other, so an empty summary has to fail here.
  ASSERT_FALSE(summary.empty());
  // A kind found only in the detail gets an expected 0, so the loop below checks it too; existing
  // sums are left alone. In the other direction, detail[key] yields 0 for a kind the detail lacks.
  for (auto& [key, value] : detail) summary.try_emplace(key, 0.0);
  for (const auto& [key, value] : summary) {
    SCOPED_TRACE(QString(key.first + " " + key.second).toStdString());
    EXPECT_NEAR(detail[key], value, 1e-6);
  }
  QStringList sorted = order;
  // Plain text sorting matches the order by salesperson and then kind because the numbers all have
  // six characters and the codes four.
  sorted.sort();
  EXPECT_EQ(order, sorted) << "ordered by salesperson and kind";
  // 壬: the sale, the return, the receipt, the own-commission line, the arrears row and the
  // profit-percent goods; 癸: two profit rows and the per-piece goods.
  EXPECT_EQ(rows, 6 + 3);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. The figures are 600 × 5% = 30 here, -250 × 5% = -12.5 for the arrears, and (6 - 2) ×
  // 10% = 0.4 for 癸.
  EXPECT_NEAR((summary[{"830001", "1001"}]), (600 - 50 + 150 - 100) * 0.05, 1e-8);
  EXPECT_NEAR((summary[{"830001", "1002"}]), -(1000 - 50 - 600 + 50 - 150) * 0.05, 1e-8);
  EXPECT_NEAR((summary[{"830002", "2001"}]), ((10 - 7 - 1) * 3 + (10 - 7 - 1) * -1) * 0.1, 1e-8);
}

// A month kept as a new user keeps it, through the checks themselves: FIFO costing, a
// salesperson paid on sales and one paid on profit on the sales form, a per-piece goods, a
// sale on credit, a return and a receipt.  Both pages list it, and the commission detail
// names the goods of its goods rows.
TEST_P(Commission, APostedMonthShowsOnBothPages) {
  setSetting("cs_cs032", 1);
  staff({"860001", "张三", 0, 5, 0});
  staff({"860002", "李四", 1, 10, 0});
  using testing_support::DocHeader;
  DocHeader in;
  in.date = "2023-05-02 09:00";
  in.warehouse = "800001";
  // The goods must be in stock before the sales below, and the cost of 6 for 800000 is what later
  // gives 李四 a profit of 4 a piece.
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(in, {{"800000", 50, 6}, {"800001", 50, 4}})).status,
            docs::ActionResult::Status::Posted);
  auto sale = [](const char* date, const char* salesperson, double paid, const std::vector<DocLine>& lines) {
    DocHeader h;
    h.date = date;
    h.partner = "800001";
    h.warehouse = "800001";
    h.handler = salesperson;
    h.paid = paid;
    const QString number = storeSale(h, lines);
    // This is EXPECT and not ASSERT because a fatal assertion needs a function returning void, and
    // this lambda returns the document number.
    EXPECT_EQ(checkSale(number).status, docs::ActionResult::Status::Posted);
    return number;
  };
  // The sale comes to 10 × 10 + 2 × 8 = 116 with 50 paid, leaving 66 on credit. The return takes
  // 10 off that and the receipt 40, so 16 is still owed at the end.
  const QString first = sale("2023-05-06 10:00", "860001", 50, {{"800000", 10, 10}, {"800001", 2, 8}});
  const QString second = sale("2023-05-09 15:30", "860002", 30, {{"800000", 3, 10}});
  DocHeader back;
  back.date = "2023-05-12 11:00";
  back.partner = "800001";
  back.warehouse = "800001";
  back.handler = "860001";
  DocLine returned{"800000", 1, 10};
  returned.layerDoc = first;
  // The return names both the sale and the id of its line for 800000, so it is tied to that exact
  // line.
  returned.link = num("select idck from jxc_lsxssp where gl_djh=? and g_sn='800000'", {first});
  const QString ret = storeSalesReturn(back, {returned});
  ASSERT_EQ(checkSalesReturn(ret).status, docs::ActionResult::Status::Posted);
  MoneyDoc receipt;
  receipt.date = "2023-05-20 16:00";
  receipt.partner = "800001";
  receipt.handler = "860001";
  receipt.paid = 40;
  ASSERT_EQ(checkCustomerReceipt(storeMoneyDocument(receipt)).status, docs::ActionResult::Status::Posted);

  reports::SalesStatsSearch month;
  month.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)};
  const auto rows = reporttests::rowTexts;
  // The latest document comes first, and the customer receipt is not listed among the sales
  // documents.
  EXPECT_EQ(rows(reports::salesDocuments(month), {"djh", "uname", "fktype", "yfje", "sfje"}),
            QStringList({ret + "|张三|退货支出|-10|0", second + "|李四|销售付款|30|30", first + "|张三|销售付款|116|50"}));
  // The return is netted into 张三's row for 800000: 10 - 1 = 9 pieces and 100 - 10 = 90.
  EXPECT_EQ(rows(reports::salesGoodsSummary(month), {"g_sn", "u_name", "sl", "zje"}),
            QStringList({"800000|张三|9|90", "800000|李四|3|30", "800001|张三|2|16"}));
  // This search takes the salesperson's name, whereas CommissionSearch takes the number.
  month.salesperson = "李四";
  EXPECT_EQ(rows(reports::soldLines(month), {"gl_djh", "g_sn", "gl_sl"}), QStringList({second + "|800000|3"}));

  // 张三: 50 received on his sale and 40 by his receipt, less the per-piece goods' 16; the
  // rest of 116 − 10 stays owed.  李四: (10 − 6) × 3 of profit.  The per-piece goods: 2 × 0.5.
  expectRows(reports::salespersonCommission(may("860001")),
             {{"1001", 116 - 10 - 16, 50 + 40 - 16, 0, 0, 0, (50 + 40 - 16) * 0.05},
              {"1002", 0, -(116 - 10 - 50 - 40), 0, 0, 0, -(116 - 10 - 50 - 40) * 0.05},
              {"3001", 0, 0, 0, 0, 2, 1}});
  expectRows(reports::salespersonCommission(may("860002")), {{"2001", 0, 0, 12, 12, 0, 1.2}});
  QStringList pieces = rows(reports::salespersonCommissionDetail(may("860001")), {"dsort", "g_sn", "g_name", "gl_djh"});
  // dsort is the first cell of each row text, so the anchored pattern keeps just the per-piece
  // rows and cannot match a 3001 further along.
  pieces = pieces.filter(QRegularExpression("^3001"));
  EXPECT_EQ(pieces, QStringList({"3001|800001|计件|" + first}));
}

TEST_P(Commission, ReadsOnly) {
  staff({"840001", "子", 0, 5, 0});
  document("XS23051084001", "840001");
  money("XS23051084001", "XS", "840001", 100, 100);
  const QString before = booksSnapshot();
  const int scratch = count("select count(*) from jxc_jxchz");
  // The sale is fully paid, so the one row is 1001. The call has to sit between the two readings
  // of the books, or there would be nothing to compare.
  EXPECT_EQ(reports::salespersonCommission(may()).size(), 1u);
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(count("select count(*) from jxc_jxchz"), scratch);
}

// Value-parameterised tests run only once their suite is instantiated, so without this line none
// of the cases above would execute.
VERINTO_ENGINES(Commission);

}  // namespace commission_tests
