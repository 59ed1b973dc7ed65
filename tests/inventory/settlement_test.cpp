// The data settlement on two years of books, on both engines: closed up to the end of the
// first year, stock, batches and balances stay as they were, each ledger keeps one
// carry-forward row per key, the second year's documents stay whole and cancellable, and a
// failure anywhere leaves every table as it was.
#include <gtest/gtest.h>

#include <QMap>

#include "accounts/moneydocs.h"
#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/lastledger.h"
#include "core/loginstate.h"
#include "core/documentmoney.h"
#include "core/fifo.h"
#include "core/numbering.h"
#include "core/settledsources.h"
#include "core/ui/asking.h"
#include "db/datamodule.h"
#include "documents/pendingdocs.h"
#include "inventory/settlement.h"
#include "platform/clock.h"
#include "support/books.h"
#include "support/failures.h"
#include "support/fixedclock.h"
#include "support/settledday.h"

namespace settlement_tests {

using namespace testing_support;
using namespace cancelbooks;
namespace rules = inventory::settlement;

const QString kEnd = QStringLiteral("2023-12-31");
const QString kMoment = QStringLiteral("2023-12-31 23:59:59");
const QString kCarried = QStringLiteral("2023-12-31 23:59:00");

// Two years of books.
struct TwoYears {
  QString receiptMain, receiptSecond, sale, paidSale, soldLate, pending, transfer, loss, production, issue,
      outsourcing, outsourcingReceipt, stocktake, returnedSale, loan;
  QString nextReceipt, nextSale, nextReturn;  // the second year's documents
};

void addMasters() {
  for (const char* w : {"100001", "100002"})
    if (count("select count(*) from jxc_ckxx where ck_sn=?", {w}) == 0) addWarehouse(w, w);
  if (count("select count(*) from jxc_ghsxx where ghs_sn='100001'") == 0) addSupplier("100001", "甲供货商");
  if (count("select count(*) from jxc_khxx where kh_sn='100001'") == 0) addCustomer("100001", "甲客户");
  addCustomer("100002", "乙客户");
  addGoods(kA, "螺丝", 5);
  addGoods(kB, "螺母", 3);
  addGoods(kC, "垫片", 8);
  addGoods(kD, "钢板", 2);
  addGoods(kE, "支架", 20);
}

TwoYears makeTwoYears(int costMethod) {
  TwoYears t;
  setSetting("cs_cs032", costMethod);
  addMasters();
  DocHeader h;
  h.date = "2023-03-01";
  h.paid = 100;
  t.receiptMain = storePurchaseReceipt(h, {{kA, 100, 5}, {kB, 50, 3}, {kC, 40, 8}, {kD, 100, 2}});
  expectPosted(checkPurchaseReceipt(t.receiptMain));
  h.date = "2023-03-02";
  h.warehouse = kSecond;
  h.paid = 0;
  t.receiptSecond = storePurchaseReceipt(h, {{kA, 30, 5}, {kE, 10, 20}});
  expectPosted(checkPurchaseReceipt(t.receiptSecond));

  DocHeader s;
  s.date = "2023-04-01";
  s.paid = 20;
  t.sale = storeSale(s, {{kA, 20, 9}, {kB, 10, 4}});
  expectPosted(checkSale(t.sale));
  // A customer who paid everything: no partner row is left for him.
  s.date = "2023-04-02";
  s.partner = "100002";
  s.paid = 400;
  t.paidSale = storeSale(s, {{kC, 40, 10}});  // sells the main warehouse out of C
  expectPosted(checkSale(t.paidSale));
  s.partner = "100001";
  s.paid = 0;

  t.transfer = checkfix::storeTransfer("2023-05-01", kMain, kSecond, {{kA, 10, 5}});
  checkfix::checkTransfer(t.transfer);
  t.loss = checkfix::storeLoss("2023-06-01", kMain, {{kB, 2, 3}});
  checkfix::checkLoss(t.loss);
  t.production = checkfix::storeProductionReceipt("2023-06-02", kMain, {{kE, 5, 20}});
  expectPosted(docs::runCheck(docs::kind("SC"), t.production));
  t.issue = checkfix::storeDeptIssue("2023-07-01", kMain, {{kA, 5, 5}});
  expectPosted(docs::runCheck(docs::kind("LY"), t.issue));
  t.outsourcing = checkfix::storeOutsourcingOrder("2023-07-02", kMain, {kE, 10, 4}, {{kD, 20, 2}}, 5);
  expectPosted(docs::runCheck(docs::kind("WF"), t.outsourcing));
  t.outsourcingReceipt = checkfix::storeOutsourcingReceipt("2023-08-01", t.outsourcing, 10, 0);
  expectPosted(docs::runCheck(docs::kind("WS"), t.outsourcingReceipt));
  t.stocktake = checkfix::storeStocktake("2023-09-01", kMain, {{kD, 70, 2}});
  expectPosted(docs::runCheck(docs::kind("PD"), t.stocktake));
  s.date = "2023-11-01";
  t.returnedSale = storeSale(s, {{kB, 5, 4}});
  expectPosted(checkSale(t.returnedSale));
  // At 16:20 on the settlement date: closed with the rest.
  s.date = "2023-12-31 16:20";
  t.soldLate = storeSale(s, {{kA, 1, 9}});
  expectPosted(checkSale(t.soldLate));
  s.date = "2023-08-15";
  t.pending = storeSale(s, {{kA, 1, 9}});  // never checked
  if (costMethod == 0) {
    // Loans move stock without batches: under moving average only.
    t.loan = checkfix::storeCustomerLoan("2023-10-01", kMain, {{kA, 3, 5}});
    checkfix::checkCustomerLoan(t.loan);
  }
  // The supplier's invoices: received for the first receipt, then partly invoiced.
  dm().execSql("insert into jxc_fpdjb (gl_djh,fp_rq,fp_qcje,fp_yfje,fp_kpje,fp_ljje,fp_type,fp_ghskh,fp_check) values "
               "(?,'2023-03-01',0,1170,0,1170,'ghs','100001',1)",
               {t.receiptMain});
  dm().execSql("insert into jxc_fpdjb (gl_djh,fp_rq,fp_qcje,fp_yfje,fp_kpje,fp_ljje,fp_type,fp_ghskh,fp_check) values "
               "('FP1','2023-06-01',0,0,1000,170,'ghs','100001',1)");
  dm().execSql("insert into jxc_ysyfk_dj (gl_djh,k_rq,k_type,k_ghskh,k_sfje,k_check) values "
               "('SK1','2023-10-01','kh','100001',0,1)");
  dm().execSql("insert into jxc_yyfy (fy_rq,gl_djh,fy_lx,fy_je,fy_flag,fy_chk) values ('2023-05-05','FY1','房租',50,'1',1)");
  dm().execSql("insert into jxc_yyfy (fy_rq,gl_djh,fy_lx,fy_je,fy_flag,fy_chk) values ('2023-05-06','SR1','租金',30,'2',1)");
  dm().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2023-12-31 18:00:00','测试员','年末')");
  dm().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2024-01-01 08:00:00','测试员','年初')");

  // The second year: a receipt, a sale that spends a first-year batch, and a return of a
  // first-year sale.
  h.date = "2024-01-05";
  h.warehouse = kMain;
  t.nextReceipt = storePurchaseReceipt(h, {{kA, 20, 6}});
  expectPosted(checkPurchaseReceipt(t.nextReceipt));
  s.date = "2024-01-10";
  t.nextSale = storeSale(s, {{kA, 70, 9}});  // spends the first receipt's batch of A
  expectPosted(checkSale(t.nextSale));
  DocHeader r;
  r.date = "2024-02-01";
  DocLine back{kB, 2, 4};
  back.layerDoc = t.returnedSale;
  back.link = text("select idck from jxc_lsxssp where gl_djh=? and g_sn=? order by id", {t.returnedSale, kB}).toLongLong();
  t.nextReturn = storeSalesReturn(r, {back});
  expectPosted(checkSalesReturn(t.nextReturn));
  return t;
}

// Every row of the tables as text, for the rows of the documents named.
QString rowsOf(const QStringList& numbers) {
  QString out;
  for (const char* table : {"jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd", "jxc_xsthsp", "jxc_goodslist",
                            "jxc_cklist", "jxc_rklist", "jxc_ysyfk", "jxc_xjyh", "jxc_fpdjb"}) {
    const books::Rows r = books::select(QStringLiteral("select * from ") + QLatin1String(table) +
                                            QStringLiteral(" where gl_djh in (?,?,?) order by id"),
                                        {numbers.value(0), numbers.value(1), numbers.value(2)});
    for (int i = 0; i < r.size(); ++i) {
      QStringList cells;
      for (int c = 0; c < r.names().size(); ++c) cells << r.str(i, c);
      out += QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
  }
  return out;
}

// The last running value per key up to the moment, by date then id.
QMap<QString, double> lastBalances(const QString& sql) {
  QMap<QString, double> out;
  const books::Rows r = books::select(sql, {kMoment});
  for (int i = 0; i < r.size(); ++i) out[r.str(i, 0)] = r.num(i, 1);
  return out;
}
QMap<QString, double> partnerBalances() {
  return lastBalances("select k_type||'/'||k_ghskh,k_ljje from jxc_ysyfk where k_rq<=? order by k_type,k_ghskh,k_rq,id");
}
QMap<QString, double> accountBalances() {
  return lastBalances("select xj_kmmc,xj_ljje from jxc_xjyh where xj_chk='1' and xj_rq<=? order by xj_kmmc,xj_rq,id");
}
QString kept() {
  return QString::number(count("select count(*) from jxc_kcsp")) + "|" +
         text("select cast(sum(kc_sl) as varchar(40))||'/'||cast(sum(kc_zcb) as varchar(40)) from jxc_kcsp") + "|" +
         text("select cast(sum(kh_lwje) as varchar(40)) from jxc_khxx") + "|" +
         text("select cast(sum(ghs_lwje) as varchar(40)) from jxc_ghsxx") + "|" +
         text("select cast(sum(g_kc) as varchar(40)) from jxc_goods");
}
QStringList openBatches() {
  QStringList out;
  const books::Rows r = books::select("select gl_djh,id2,g_sn,ck_sn,gl_sysl from jxc_rklist where gl_sysl>0 order by id");
  for (int i = 0; i < r.size(); ++i)
    out << QStringList{r.str(i, 0), r.str(i, 1), r.str(i, 2), r.str(i, 3), QString::number(r.num(i, 4))}.join('|');
  return out;
}

void settleNow(const QString& date = kEnd) {
  Transaction tx(books::conn());
  rules::settle(date, QStringLiteral("2024-03-05"));
  tx.commit();
}

class Settlement : public testing_support::FixedClockTest<BooksTest> {
 protected:
  Settlement() : FixedClockTest(QDateTime(QDate(2024, 3, 5), QTime(9, 0))) {}

  void settlesTwoYears(int costMethod) {
    const TwoYears t = makeTwoYears(costMethod);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(booksViolations(), QStringList{});
    const QStringList nextYear{t.nextReceipt, t.nextSale, t.nextReturn};
    const QString nextRows = rowsOf(nextYear);
    const std::vector<testing_support::LastLedgerRow> opening = testing_support::lastLedgerRows(kMoment);
    const QMap<QString, double> partners = partnerBalances();
    const QMap<QString, double> accounts = accountBalances();
    const QString stockAndBalances = kept();
    const QStringList batches = openBatches();
    const auto expenses = [](const char* flag) {
      return std::make_pair(count("select count(*) from jxc_yyfy where fy_flag=? and fy_rq<=?", {flag, kMoment}),
                            num("select sum(fy_je) from jxc_yyfy where fy_flag=? and fy_rq<=?", {flag, kMoment}));
    };
    const auto spent = expenses("1"), earned = expenses("2");
    const std::vector<rules::UnfinishedKind> unfinished = rules::unfinishedWork(kEnd);
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].kind, QStringLiteral("商品销售单（未审核）"));
    EXPECT_EQ(unfinished[0].firstNumber, t.pending);

    settleNow();

    EXPECT_EQ(booksViolations(), QStringList{});
    EXPECT_EQ(kept(), stockAndBalances);
    EXPECT_EQ(openBatches(), batches);
    EXPECT_EQ(rowsOf(nextYear), nextRows);
    if (costMethod == 1) {
      // Spent in the second year, dated in the first: it stays for the sale's cancel, as
      // does the first-year sale's piece that the second-year return gave back to.
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=? and g_sn=? and gl_sysl=0", {t.receiptMain, kA}), 1);
      EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and g_sn=?", {t.returnedSale, kB}), 1);
      EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {t.sale}), 0);
      EXPECT_EQ(count("select count(*) from jxc_rklist where gl_sysl<=0 and gl_kdrq<=? and gl_djh<>?", {kMoment, t.receiptMain}), 0);
    }
    // The goods ledger: one opening row per goods and warehouse, the running values then.
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_kdrq<=?", {kMoment}), static_cast<int>(opening.size()));
    for (const testing_support::LastLedgerRow& o : opening) {
      SCOPED_TRACE(QString(o.goods + "/" + o.warehouse).toStdString());
      const books::Rows r = books::select(
          "select gl_sl,gl_zje,gl_dj,gl_flag,gl_kdrq,gl_note,gl_djh,gl_sqsl from jxc_goodslist where g_sn=? and ck_sn=? and "
          "gl_kdrq<=?",
          {o.goods, o.warehouse, kMoment});
      ASSERT_EQ(r.size(), 1);
      EXPECT_NEAR(r.num(0, 0), o.qty, 1e-8);
      EXPECT_NEAR(r.num(0, 1), o.value, 1e-8);
      EXPECT_NEAR(r.num(0, 2), o.average, 1e-8);
      EXPECT_EQ(r.str(0, 3), "qc");
      EXPECT_EQ(r.str(0, 4), kCarried);
      EXPECT_EQ(r.str(0, 5), rules::kCarryForward);
      EXPECT_EQ(r.str(0, 6), "");
    }
    // C sold out of the main warehouse keeps its row there at 0.
    EXPECT_EQ(num("select gl_sl from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq<=?", {kC, kMain, kMoment}), 0);
    // Partners: only those owing something keep a row, carrying the balance.
    QMap<QString, double> carried;
    const books::Rows p = books::select("select k_type||'/'||k_ghskh,k_yfje,k_ljje,k_djtxt from jxc_ysyfk where k_rq=?", {kCarried});
    for (int i = 0; i < p.size(); ++i) {
      carried[p.str(i, 0)] = p.num(i, 1);
      EXPECT_NEAR(p.num(i, 2), p.num(i, 1), 1e-8);
      EXPECT_EQ(p.str(i, 3), rules::kCarryForward);
    }
    QMap<QString, double> owing;
    for (auto it = partners.constBegin(); it != partners.constEnd(); ++it)
      if (!books::isZero(it.value())) owing[it.key()] = it.value();
    EXPECT_EQ(carried, owing);
    EXPECT_FALSE(partners.value("kh/100002", 1) != 0) << "the customer who paid everything owes nothing";
    EXPECT_FALSE(carried.contains("kh/100002"));
    EXPECT_EQ(count("select count(*) from jxc_ysyfk where k_rq<=?", {kMoment}), owing.size());
    // Accounts keep their last checked row, with its balance.
    QMap<QString, double> journal;
    const books::Rows j = books::select("select xj_kmmc,xj_je from jxc_xjyh where xj_rq<=?", {kMoment});
    for (int i = 0; i < j.size(); ++i) journal[j.str(i, 0)] = j.num(i, 1);
    EXPECT_EQ(journal, accounts);
    // The invoice ledger: the supplier's last checked row carries what is still to invoice.
    EXPECT_EQ(text("select fp_type||'/'||fp_ghskh||'/'||fp_rq||'/'||fp_djtxt||'/'||gl_djh from jxc_fpdjb"),
              "ghs/100001/" + kCarried + "/" + rules::kCarryForward + "/");
    EXPECT_EQ(num("select fp_yfje from jxc_fpdjb"), 170);
    EXPECT_FALSE(accounts.isEmpty());
    // Nothing else of the first year is left: documents, lines, money, expenses, log.
    for (const char* sql : {"select count(*) from jxc_lsxsd where ls_xsrq<=?", "select count(*) from jxc_jhd where j_jhrq<=?",
                            "select count(*) from jxc_kcdbd where db_dbrq<=?", "select count(*) from jxc_yyfy where fy_rq<=?",
                            "select count(*) from jxc_log where log_time<=?", "select count(*) from jxc_scrkd where sc_rq<=?",
                            "select count(*) from jxc_wfjgd where wf_fdrq<=?", "select count(*) from jxc_kcpd where pd_rq<=?"})
      EXPECT_EQ(count(sql, {kMoment}), 0) << sql;
    EXPECT_EQ(count("select count(*) from jxc_lsxssp where gl_djh in (?,?,?)", {t.sale, t.soldLate, t.pending}), 0);
    EXPECT_EQ(count("select count(*) from jxc_log where log_note in ('年末','年初')"), 1);
    // The summary: independent counts of what was closed.
    struct Item {
      const char* item;
      int documents;
      double quantity;
      double amount;
    };
    const Item items[] = {
        {"采购进货单", 2, 330, 1170 + 350},
        {"商品销售单", 4, 76, 20 * 9 + 10 * 4 + 400 + 5 * 4 + 9},
        {"库存调拨单", 1, 10, 0},
        {"商品报损单", 1, 2, 6},
        {"费用及收入--费用", spent.first, 0, spent.second},
        {"费用及收入--收入", earned.first, 0, earned.second},
    };
    for (const Item& i : items) {
      SCOPED_TRACE(i.item);
      const books::Rows r =
          books::select("select nj_ds,nj_sl,nj_je,nj_jsrq,nj_year from jxc_nj where nj_xm=?", {QString::fromUtf8(i.item)});
      ASSERT_EQ(r.size(), 1);
      EXPECT_EQ(r.integer(0, 0), i.documents);
      EXPECT_NEAR(r.num(0, 1), i.quantity, 1e-8);
      EXPECT_NEAR(r.num(0, 2), i.amount, 1e-8);
      EXPECT_EQ(r.str(0, 3), "2024-03-05");
      EXPECT_EQ(r.str(0, 4), kEnd);
    }
    // Items without documents leave no row.
    EXPECT_EQ(count("select count(*) from jxc_nj where nj_xm in ('销售退货单','赠品兑换单','生产计划单')"), 0);
    EXPECT_EQ(count("select count(*) from jxc_nj where nj_ds=0 and nj_sl=0"), 0);

    // The second year stays cancellable, the return first.
    EXPECT_TRUE(cancelConfirmed(docs::kind("XT"), t.nextReturn));
    EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), t.nextSale));
    EXPECT_TRUE(cancelConfirmed(docs::kind("CJ"), t.nextReceipt));
    EXPECT_EQ(booksViolations(), QStringList{});
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_kdrq>?", {kMoment}), 0);

    if (!t.loan.isEmpty()) {
      // The loan stays, but its ledger rows are collapsed: its cancel is refused, dated in the
      // settled year, before anything is asked.
      EXPECT_EQ(count("select count(*) from jxc_khjh where gl_djh=? and jh_status=1", {t.loan}), 1);
      ScriptedMessages boxes;
      boxes.expectInfo(settledRefusal("取消审核"));
      const docs::ActionResult r = docs::cancelAsking(docs::kind("JH"), t.loan);
      EXPECT_FALSE(r.cancelled());
      EXPECT_EQ(count("select count(*) from jxc_khjh where gl_djh=? and jh_status=1", {t.loan}), 1);
    }
  }
};

TEST_P(Settlement, TwoYearsUnderFifoKeepStockBatchesAndBalances) { settlesTwoYears(1); }

TEST_P(Settlement, TwoYearsUnderMovingAverageKeepStockAndBalances) { settlesTwoYears(0); }

TEST_P(Settlement, FailureAtAnyStepLeavesEveryTableAsItWas) {
  makeTwoYears(1);
  ASSERT_FALSE(HasFatalFailure());
  // Every table's rows, and the log's count on its own.
  const auto everyTable = [] {
    View v;
    const checkfix::Snapshot all = checkfix::snapshotAll();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) v.insert(it.key(), it.value().join(QLatin1Char('\n')));
    v.insert(QStringLiteral("log rows"), QString::number(count("select count(*) from jxc_log")));
    return v;
  };
  ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(
      {.action = [] { settleNow(); }, .watched = everyTable, .raises = Raises::SqlError},
      {"jxc_nj", "jxc_jhsp", "jxc_lsxsd", "jxc_scrksp", "jxc_cklist", "jxc_rklist", "jxc_goodslist", "jxc_fpdjb",
       "jxc_xjyh", "jxc_ysyfk", "jxc_ysyfk_dj", "jxc_yyfy", "jxc_log"}));
  // And without a failure it goes through.
  settleNow();
  EXPECT_EQ(count("select count(*) from jxc_lsxsd where ls_xsrq<=?", {kMoment}), 0);
  EXPECT_EQ(booksViolations(), QStringList{});
}

// A second-year stocktake over first-year batches: the batches it counted are closed, not
// gone, and its own "pd" batches carry their dates.  They stay, so that the stocktake can be
// cancelled and checked again.
TEST_P(Settlement, ALaterStocktakeOverEarlierBatchesStaysCancellable) {
  setSetting("cs_cs032", 1);
  addMasters();
  DocHeader h;
  h.date = "2023-03-01";
  const QString receipt = storePurchaseReceipt(h, {{kA, 10, 5}, {kB, 10, 3}});
  expectPosted(checkPurchaseReceipt(receipt));
  DocHeader s;
  s.date = "2023-05-01";
  expectPosted(checkSale(storeSale(s, {{kA, 4, 9}})));
  // A found missing (its "pd" batch holds nothing), B as booked.
  const QString stocktake = checkfix::storeStocktake("2024-01-15", kMain, {{kA, 0, 5}, {kB, 10, 3}});
  expectPosted(docs::runCheck(docs::kind("PD"), stocktake));
  ASSERT_EQ(booksViolations(), QStringList{});
  ASSERT_EQ(count("select count(*) from jxc_rklist where gl_djh=? and gl_sysl=0", {receipt}), 2);
  ASSERT_EQ(count("select count(*) from jxc_rklist where gl_djh=? and gl_kdrq<=?", {stocktake, kMoment}), 2);

  settleNow();
  EXPECT_EQ(booksViolations(), QStringList{});
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {receipt}), 2);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {stocktake}), 2);
  EXPECT_EQ(count("select count(*) from jxc_nj where nj_xm='入库批次表'"), 0);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(cancelConfirmed(docs::kind("PD"), stocktake, QStringLiteral("您的操作将取消当前的单据，确认吗？")));
    EXPECT_EQ(booksViolations(), QStringList{});
    EXPECT_NEAR(num("select sum(gl_sysl) from jxc_rklist where gl_djh=? and g_sn=?", {receipt, kA}), 6, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {stocktake}), 0);
    expectPosted(docs::runCheck(docs::kind("PD"), stocktake));
    EXPECT_EQ(booksViolations(), QStringList{});
    EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {stocktake}), 2);
  }
}

// After a settlement, documents entered on the settled days take numbers that no kept row
// carries (the batch of a settled receipt, the piece of a settled sale a later return gave
// back to), and their checks and cancels, and the later return's, keep the books sound.
// Under FIFO (or the cost method given): a first-year receipt of 10 A and a sale of 3 of
// them; a return of 1 dated 2024-02-01 of a sale (stored, not checked).
struct Sold {
  QString receipt;
  QString sale = {};
};
Sold receiveAndSell(int costMethod = 1, const DocLine& received = {kA, 10, 5}, const DocLine& sold = {kA, 3, 9}) {
  setSetting("cs_cs032", costMethod);
  addMasters();
  DocHeader h;
  h.date = "2023-03-01";
  Sold d{.receipt = storePurchaseReceipt(h, {received})};
  expectPosted(checkPurchaseReceipt(d.receipt));
  DocHeader s;
  s.date = "2023-06-01";
  d.sale = storeSale(s, {sold});
  expectPosted(checkSale(d.sale));
  return d;
}
QString storeReturnOf(const QString& sale, double qty = 1, const QString& date = QStringLiteral("2024-02-01")) {
  DocHeader r;
  r.date = date;
  DocLine back{kA, qty, 9};
  back.layerDoc = sale;
  back.link = text("select idck from jxc_lsxssp where gl_djh=? order by id", {sale}).toLongLong();
  return storeSalesReturn(r, {back});
}

TEST_P(Settlement, NewDocumentsOnSettledDaysTakeFreshNumbers) {
  const auto [receipt, sale] = receiveAndSell();
  const QString giveBack = storeReturnOf(sale);
  expectPosted(checkSalesReturn(giveBack));
  DocHeader h;
  h.date = "2023-03-01";
  DocHeader s;
  s.date = "2023-06-01";

  settleNow();
  ASSERT_EQ(booksViolations(), QStringList{});
  ASSERT_EQ(count("select count(*) from jxc_jhd where gl_djh=?", {receipt}), 0);
  ASSERT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {receipt}), 1);
  ASSERT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {sale}), 1);
  const auto carried = [](const QString& number) {
    return count("select count(*) from jxc_rklist where gl_djh=?", {number}) +
           count("select count(*) from jxc_cklist where gl_djh=?", {number}) +
           count("select count(*) from jxc_goodslist where gl_djh=?", {number});
  };

  // Documents stored on the settled days take fresh numbers, and their checks are refused: the
  // settled year takes no document any more.
  const QString nextReceipt = storePurchaseReceipt(h, {{kA, 4, 6}});
  EXPECT_NE(nextReceipt, receipt);
  EXPECT_EQ(carried(nextReceipt), 0);
  EXPECT_EQ(checkPurchaseReceipt(nextReceipt).message, settledRefusal("审核"));
  const QString nextSale = storeSale(s, {{kA, 2, 9}});
  EXPECT_NE(nextSale, sale);
  EXPECT_EQ(carried(nextSale), 0);
  EXPECT_EQ(checkSale(nextSale).message, settledRefusal("审核"));
  EXPECT_EQ(booksViolations(), QStringList{});
  // A number typed or moved to by hand is taken while a kept row carries it.
  EXPECT_TRUE(isDocNumberTaken("jxc_jhd", "gl_djh", receipt));
  EXPECT_TRUE(isDocNumberTaken("jxc_lsxsd", "gl_djh", sale));

  EXPECT_TRUE(cancelConfirmed(docs::kind("XT"), giveBack));
  EXPECT_EQ(booksViolations(), QStringList{});
  EXPECT_NEAR(num("select sum(gl_sysl) from jxc_rklist where gl_djh=?", {receipt}), 7, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {receipt}), 1);
}

// A sale's piece that a second-year return still gives back to stays, and so does what the
// first-year return gave back from it: the piece states what it still holds, 5 worth 50, and
// the later return's cancel gives it back to 7 worth 70.
TEST_P(Settlement, AKeptPieceKeepsItsGiveBacks) {
  const QString sale = receiveAndSell(1, {kA, 10, 10}, {kA, 10, 12}).sale;
  const QString early = storeReturnOf(sale, 3, QStringLiteral("2023-07-01"));
  expectPosted(checkSalesReturn(early));
  const QString late = storeReturnOf(sale, 2);
  expectPosted(checkSalesReturn(late));
  ASSERT_EQ(booksViolations(), QStringList{});
  const auto expectPiece = [&](double left, double value) {
    const books::Rows r = books::select(QStringLiteral("select gl_sysl,") + pieceValueLeftSql(QStringLiteral("p")) +
                                            QStringLiteral(" from jxc_cklist p where p.gl_djh=?"),
                                        {sale});
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(r.num(0, 0), left, 1e-8);
    EXPECT_NEAR(r.num(0, 1), value, 1e-8);
  };
  expectPiece(5, 50);

  settleNow();
  EXPECT_EQ(booksViolations(), QStringList{});
  expectPiece(5, 50);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {early}), 1);
  EXPECT_EQ(count("select count(*) from jxc_nj where nj_xm='出库批次表' and nj_sl<>0"), 0);

  EXPECT_TRUE(cancelConfirmed(docs::kind("XT"), late));
  EXPECT_EQ(booksViolations(), QStringList{});
  expectPiece(7, 70);
}

// A settled document whose rows all went (moving average: its ledger rows collapsed, its
// header and lines deleted) leaves no row carrying its number; yet neither its number nor an
// earlier one of its day is handed out again: documents entered on the settled days number
// above the settled ones, on every path that numbers, and a settlement run again keeps one
// floor per prefix and day, the highest.
TEST_P(Settlement, SettledNumbersAreNeverHandedOutAgain) {
  const auto [receipt, first] = receiveAndSell(0);
  DocHeader s;
  s.date = "2023-06-01";
  const QString second = storeSale(s, {{kA, 2, 9}});
  expectPosted(checkSale(second));
  ASSERT_EQ(second, QStringLiteral("XS23060110002"));

  settleNow();
  ASSERT_EQ(booksViolations(), QStringList{});
  const auto carried = [](const QString& number) {
    int n = 0;
    for (const char* t : {"jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_goodslist", "jxc_rklist", "jxc_cklist",
                          "jxc_ysyfk", "jxc_ysyfk_dj", "jxc_xjyh", "jxc_fpdjb"})
      n += count(QStringLiteral("select count(*) from ") + QLatin1String(t) + QStringLiteral(" where gl_djh=?"), {number});
    return n;
  };
  for (const QString& settled : {receipt, first, second}) {
    SCOPED_TRACE(settled.toStdString());
    EXPECT_EQ(carried(settled), 0);
    EXPECT_TRUE(isDocNumberTaken("jxc_lsxsd", "gl_djh", settled));
  }
  EXPECT_EQ(count("select count(*) from jxc_djh_floor"), 2);

  // The next numbers of the settled days, on the paths that number: a stored document, a
  // draft being entered and a renumbering.
  EXPECT_EQ(nextDocNumberForDate("jxc_lsxsd", "gl_djh", "XS", "2023-06-01"), QStringLiteral("XS23060110003"));
  EXPECT_EQ(nextDocNumberForDate(docs::kind("CJ").numberTables(), "CJ", "2023-03-01"), QStringLiteral("CJ23030110002"));
  // Another day, or another kind on the day, starts afresh.
  EXPECT_EQ(nextDocNumberForDate("jxc_lsxsd", "gl_djh", "XS", "2023-06-02"), QStringLiteral("XS23060210001"));
  EXPECT_EQ(nextDocNumberForDate("jxc_xsthd", "gl_djh", "XT", "2023-06-01"), QStringLiteral("XT23060110001"));
  const QString third = storeSale(s, {{kA, 1, 9}});
  EXPECT_EQ(third, QStringLiteral("XS23060110003"));
  // Dated in the settled year, it is not checked.
  EXPECT_EQ(checkSale(third).message, settledRefusal("审核"));
  EXPECT_EQ(booksViolations(), QStringList{});

  // Settled again over the third (pending, it goes like any document of the year): one floor
  // for the day, the highest.
  settleNow();
  EXPECT_EQ(booksViolations(), QStringList{});
  EXPECT_EQ(text("select gl_djh from jxc_djh_floor where gl_djh like 'XS%'"), third);
  EXPECT_EQ(count("select count(*) from jxc_djh_floor"), 2);
  EXPECT_EQ(nextDocNumberForDate("jxc_lsxsd", "gl_djh", "XS", "2023-06-01"), QStringLiteral("XS23060110004"));
}

// The floors earlier settlements left keep, of each prefix and day, the highest number, of
// two equal ones the later row; rows of other days, numbers too short to carry a day and rows
// without a number are left alone; and the settlement's own floors join them.
TEST_P(Settlement, EarlierFloorsKeepTheHighestOfEachPrefixAndDay) {
  receiveAndSell(0);
  struct Floor {
    const char* number;  // nullptr: a row without a number
    bool stays;
  };
  const Floor floors[] = {
      {"XS22010110003", false}, {"XS22010110007", true},  {"XS22010110005", false}, {"XS22010210001", true},
      {"CJ22010110002", true},  {"CJ22010210004", false}, {"CJ22010210004", true},  {"XS1", false},
      {"XS1", true},            {"XS2", true},            {nullptr, true},          {nullptr, true},
  };
  for (const Floor& f : floors)
    dm().execSql("insert into jxc_djh_floor (gl_djh) values (?)",
                 {f.number ? QVariant(QString::fromLatin1(f.number)) : QVariant(QMetaType::fromType<QString>())});
  const books::Rows seeded = books::select("select id from jxc_djh_floor order by id");
  ASSERT_EQ(seeded.size(), std::size(floors));
  QStringList staying;
  for (size_t i = 0; i < std::size(floors); ++i)
    if (floors[i].stays) staying << seeded.str(static_cast<int>(i), 0);

  settleNow();

  QStringList left;
  const books::Rows r = books::select("select id from jxc_djh_floor where id<=? order by id", {seeded.str(seeded.size() - 1, 0)});
  for (int i = 0; i < r.size(); ++i) left << r.str(i, 0);
  EXPECT_EQ(left, staying);
  // The settled receipt's and sale's days have their floors beside them.
  EXPECT_EQ(count("select count(*) from jxc_djh_floor where gl_djh like 'CJ23%' or gl_djh like 'XS23%'"), 2);
}

// An unchecked return dated after the settlement of a sale up to it is listed before the
// settlement; afterwards its check is refused with the settled sale's number, nothing is
// written, and it can still be deleted.
TEST_P(Settlement, UncheckedDocumentsNamingSettledOnesAreListedAndRefused) {
  const QString sale = receiveAndSell().sale;
  const QString pendingReturn = storeReturnOf(sale);
  // A return of a second-year sale is not listed.
  DocHeader s;
  s.date = "2024-01-10";
  const QString laterSale = storeSale(s, {{kA, 2, 9}});
  expectPosted(checkSale(laterSale));
  const QString laterReturn = storeReturnOf(laterSale);

  const std::vector<rules::UnfinishedKind> naming = rules::documentsNamingSettled(kEnd);
  ASSERT_EQ(naming.size(), 1u);
  EXPECT_EQ(naming[0].kind, QStringLiteral("销售退货单（未审核）"));
  EXPECT_EQ(naming[0].count, 1);
  EXPECT_EQ(naming[0].firstNumber, pendingReturn);
  EXPECT_TRUE(rules::documentsNamingSettled("2023-05-31").empty());

  settleNow();
  EXPECT_EQ(booksViolations(), QStringList{});
  const QString before = booksSnapshot();
  const docs::ActionResult refused = checkSalesReturn(pendingReturn);
  EXPECT_EQ(refused.status, docs::ActionResult::Status::Refused);
  EXPECT_EQ(refused.message, "单据" + pendingReturn + "引用的商品销售单【" + sale + "】已经数据结算，不能审核！");
  EXPECT_EQ(booksSnapshot(), before);
  expectPosted(checkSalesReturn(laterReturn));
  EXPECT_EQ(booksViolations(), QStringList{});
  // A sale entered on the settled sale's day does not take the number the return names.
  s.date = "2023-06-01";
  EXPECT_NE(storeSale(s, {{kA, 1, 9}}), sale);
  EXPECT_EQ(checkSalesReturn(pendingReturn).message, refused.message);
  EXPECT_TRUE(documents::deletePendingDocument(docs::kind("XT"), pendingReturn));
  EXPECT_EQ(count("select count(*) from jxc_xsthsp where gl_djh=?", {pendingReturn}), 0);
  EXPECT_EQ(booksViolations(), QStringList{});
}

// Each kind that names its source: listed when the source is dated up to the date and the
// document after it, unchecked; after a settlement its check is refused naming the source.
TEST_P(Settlement, EveryKindNamingASettledSourceIsListedAndRefused) {
  const char* rows[] = {
      "insert into jxc_bmlyd (gl_djh,ly_rq,ly_status) values ('LY23050110001','2023-05-01',1)",
      "insert into jxc_bmlyd (gl_djh,ly_rq,ly_status) values ('LT24010510001','2024-01-05',0)",
      "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,gl_djh2) values ('LT24010510001','20000001',1,'LY23050110001')",
      "insert into jxc_bmlyd (gl_djh,ly_rq,ly_status) values ('LT24010610001','2024-01-06',1)",  // checked
      "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,gl_djh2) values ('LT24010610001','20000001',1,'LY23050110001')",
      "insert into jxc_wfjgd (gl_djh,wf_fdrq,wf_status,wf_sl) values ('WF23060110001','2023-06-01',1,10)",
      "insert into jxc_wfshd (gl_djh,ws_shrq,ws_status,g_sn,gl_djh2) values ('WS24010710002','2024-01-07',0,'20000001',"
      "'WF23060110001')",
      "insert into jxc_wfshd (gl_djh,ws_shrq,ws_status,g_sn,gl_djh2) values ('WS24010710002','2024-01-07',0,'20000002',"
      "'WF23060110001')",
      "insert into jxc_wfshd (gl_djh,ws_shrq,ws_status,g_sn,gl_djh2) values ('WS24010710001','2023-12-07',0,'20000001',"
      "'WF23060110001')",  // settled itself
  };
  for (const char* sql : rows) dm().execSql(sql);
  QStringList got;
  for (const rules::UnfinishedKind& k : rules::documentsNamingSettled(kEnd))
    got << k.kind + "|" + QString::number(k.count) + "|" + k.firstNumber;
  EXPECT_EQ(got, (QStringList{"部门退回单（未审核）|1|LT24010510001", "外发收货单（未审核）|1|WS24010710002"}));

  EXPECT_EQ(books::sources::settledSourceRefusal(docs::kind("LT"), "LT24010510001"), "");  // nothing settled yet
  settleNow();
  EXPECT_EQ(books::sources::settledSourceRefusal(docs::kind("LT"), "LT24010510001"),
            "单据LT24010510001引用的部门领用单【LY23050110001】已经数据结算，不能审核！");
  EXPECT_EQ(books::sources::settledSourceRefusal(docs::kind("WS"), "WS24010710002"),
            "单据WS24010710002引用的外发加工单【WF23060110001】已经数据结算，不能审核！");
  const docs::ActionResult r = docs::runCheck(docs::kind("WS"), "WS24010710002");
  EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
  EXPECT_EQ(r.message, "单据WS24010710002引用的外发加工单【WF23060110001】已经数据结算，不能审核！");
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh='WS24010710002' and ws_status=0"), 2);
}

// A receipt or payment registered against a purchase receipt or a sale up to the date, dated
// after it, is not listed before the settlement: its check needs nothing of the settled
// document.  Afterwards its check lowers the balance carried forward, its cancel and its
// delete work, and the settled document's number is not handed out again while it names it
// (a new sale under that number would take the receipt with it when cancelled).
TEST_P(Settlement, MoneyRegisteredAgainstSettledDocumentsStaysUsable) {
  setSetting("cs_cs032", 0);  // no batch keeps the settled documents' numbers
  setSetting("cs_shdj", 0);
  addMasters();
  DocHeader h;
  h.date = "2023-03-01";
  const QString receipt = storePurchaseReceipt(h, {{kA, 10, 5}});
  expectPosted(checkPurchaseReceipt(receipt));
  DocHeader s;
  s.date = "2023-06-01";
  const QString sale = storeSale(s, {{kA, 3, 9}});
  expectPosted(checkSale(sale));
  struct Case {
    QString document;
    accounts::MoneyKind money;
    const char* balance;  // the partner's balance
    double carried;       // what the settled document leaves owing
  };
  const Case cases[] = {
      {receipt, accounts::MoneyKind::Payment, "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'", 50},
      {sale, accounts::MoneyKind::Receipt, "select kh_lwje from jxc_khxx where kh_sn='100001'", 27},
  };
  // Two registrations against each: one is checked afterwards, the other deleted.
  QStringList checkedLater, deletedLater;
  for (const Case& c : cases)
    for (QStringList* list : {&checkedLater, &deletedLater})
      *list << docs::saveDocumentMoney({.documentNumber = c.document, .date = "2024-01-05", .amount = 10,
                                        .handlerSn = "100001", .account = "现金"})
                   .number;
  EXPECT_TRUE(rules::documentsNamingSettled(kEnd).empty());
  EXPECT_TRUE(rules::unfinishedWork(kEnd).empty());

  settleNow();
  ASSERT_EQ(booksViolations(), QStringList{});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const accounts::MoneySide& side = accounts::moneySide(c.money);
    SCOPED_TRACE(c.document.toStdString());
    const docs::DocumentKind& kind = *docs::kindByPrefix(c.document.left(2));
    ASSERT_EQ(count("select count(*) from " + kind.header() + " where gl_djh=?", {c.document}), 0);
    EXPECT_NEAR(num(c.balance), c.carried, 1e-8);
    expectPosted(accounts::checkMoneyDocument(side, checkedLater[i]));
    EXPECT_NEAR(num(c.balance), c.carried - 10, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {checkedLater[i]}), 1);
    EXPECT_EQ(booksViolations(), QStringList{});
    EXPECT_EQ(accounts::cancelMoneyDocument(side, checkedLater[i]).status, docs::ActionResult::Status::Cancelled);
    EXPECT_NEAR(num(c.balance), c.carried, 1e-8);
    expectPosted(accounts::checkMoneyDocument(side, checkedLater[i]));
    EXPECT_EQ(accounts::deleteMoneyDocument(side, deletedLater[i]), QString());
    EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj where gl_djh=?", {deletedLater[i]}), 0);
    EXPECT_EQ(booksViolations(), QStringList{});
    // Typed or moved to by hand, the number is taken as well.
    EXPECT_TRUE(isDocNumberTaken(kind.header(), "gl_djh", c.document));
  }
  const QString nextReceipt = storePurchaseReceipt(h, {{kA, 1, 5}});
  EXPECT_NE(nextReceipt, receipt);
  const QString nextSale = storeSale(s, {{kA, 1, 9}});
  EXPECT_NE(nextSale, sale);
  // Dated in the settled year, it is not checked and takes over none of the settled sale's money.
  EXPECT_EQ(checkSale(nextSale).message, settledRefusal("审核"));
  EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj where gl_djh=? and k_check=1", {checkedLater[1]}), 1);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {checkedLater[1]}), 1);
  EXPECT_NEAR(num(cases[1].balance), 17, 1e-8);
  EXPECT_EQ(booksViolations(), QStringList{});
}

// Under FIFO a document dated up to the day, checked after the older batch went to a later
// document, takes a batch dated after the day: by date the book then stands below nothing at
// the day while worth more than nothing.  The carried row is that standing (quantity -1,
// worth 48.00): with the later rows it ends where the stock row does, as no other figure can.
TEST_P(Settlement, AnEarlyTakeFromALaterBatchCarriesTheStandingAtTheDay) {
  setSetting("cs_cs032", 1);
  addMasters();
  DocHeader h;
  h.date = "2023-12-10";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 1, 50}})));
  h.date = "2024-01-02";
  expectPosted(checkSale(storeSale(h, {{kA, 1, 60}})));
  h.date = "2024-01-05";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 2, 1}})));
  checkfix::checkLoss(checkfix::storeLoss("2023-12-20", "100001", {{kA, 2, 1}}));
  ASSERT_EQ(booksViolations().join('\n').toStdString(), "");

  settleNow();
  const books::Rows qc = books::select(
      "select gl_sl,gl_je from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_flag='qc'", {kA});
  ASSERT_EQ(qc.size(), 1);
  EXPECT_NEAR(qc.num(0, 0), -1, 1e-8);
  EXPECT_NEAR(qc.num(0, 1), 48, 1e-8);
  EXPECT_NEAR(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn='100001'", {kA}), 0, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn='100001'", {kA}), 0, 1e-8);
  EXPECT_EQ(booksViolations().join('\n').toStdString(), "");
}

TEST_P(Settlement, EdgesOfTheDate) {
  addMasters();
  DocHeader h;
  h.date = "2023-12-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
  struct Case {
    const char* date;
    bool closed;
  };
  const Case cases[] = {{"2023-12-31", true}, {"2023-12-31 16:20", true}, {"2023-12-31 23:59", true},
                        {"2024-01-01", false}, {"2024-01-01 00:00", false}};
  QStringList numbers;
  for (const Case& c : cases) {
    DocHeader s;
    s.date = c.date;
    numbers << storeSale(s, {{kA, 1, 9}});
    expectPosted(checkSale(numbers.back()));
  }
  EXPECT_FALSE(rules::settledBefore(kEnd));
  settleNow();
  for (int i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(cases[i].date);
    EXPECT_EQ(count("select count(*) from jxc_lsxsd where gl_djh=?", {numbers[i]}), cases[i].closed ? 0 : 1);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {numbers[i]}), cases[i].closed ? 0 : 1);
  }
  EXPECT_EQ(booksViolations(), QStringList{});
  // A run is recorded: the same date or an earlier one asks again, a later one does not.
  EXPECT_TRUE(rules::settledBefore(kEnd));
  EXPECT_TRUE(rules::settledBefore("2023-06-30"));
  EXPECT_FALSE(rules::settledBefore("2024-12-31"));
  // Only the items with documents left rows.
  QStringList items;
  const books::Rows r = books::select("select nj_xm from jxc_nj order by id");
  for (int i = 0; i < r.size(); ++i) items << r.str(i, 0);
  EXPECT_EQ(items, (QStringList{"采购进货单", "商品销售单", "出库批次表"}));
  // The question reads the kept closing date, not the summary rows, which may be deleted.
  books::exec("delete from jxc_nj");
  EXPECT_TRUE(rules::settledBefore(kEnd));
  EXPECT_TRUE(rules::settledBefore("2023-06-30"));
  EXPECT_FALSE(rules::settledBefore("2024-01-01"));
}

TEST_P(Settlement, UnfinishedWorkIsListedByKindWithCountAndFirstNumber) {
  const char* rows[] = {
      "insert into jxc_jhd (gl_djh,j_jhrq,j_status) values ('CJ2','2023-05-02',0)",
      "insert into jxc_jhd (gl_djh,j_jhrq,j_status) values ('CJ1','2023-05-01 09:00',0)",
      "insert into jxc_jhd (gl_djh,j_jhrq,j_status) values ('CJ3','2024-01-01',0)",  // after the date
      "insert into jxc_jhd (gl_djh,j_jhrq,j_status) values ('CJ4','2023-05-01',1)",  // checked
      "insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_kmmc) values ('SK1','2023-06-01','0','现金')",
      "insert into jxc_fpdjb (gl_djh,fp_rq,fp_check) values ('FP1','2023-06-01',0)",
      // a checked purchase order with a line still to receive, a checked sales order delivered
      "insert into jxc_cgd (gl_djh,j_jhrq,j_status) values ('CD1','2023-07-01',1)",
      "insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl) values ('CD1','20000001',10,4)",
      "insert into jxc_xsd (gl_djh,ls_xsrq,ls_status) values ('XD1','2023-07-01',1)",
      "insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl) values ('XD1','20000001',10,10)",
      "insert into jxc_wfjgd (gl_djh,wf_fdrq,wf_status,wf_sl,wf_shsl) values ('WF1','2023-08-01',1,10,0)",
      "insert into jxc_wfjgd (gl_djh,wf_fdrq,wf_status,wf_sl,wf_shsl) values ('WF1','2023-08-01',1,5,0)",
      // partly received, the rest written off with its materials returned: done
      "insert into jxc_wfjgd (gl_djh,wf_fdrq,wf_status,wf_sl,wf_shsl,wf_thsl) values ('WF0','2023-08-01',1,10,6,4)",
  };
  for (const char* sql : rows) dm().execSql(sql);
  QStringList got;
  for (const rules::UnfinishedKind& k : rules::unfinishedWork(kEnd))
    got << k.kind + "|" + QString::number(k.count) + "|" + k.firstNumber;
  EXPECT_EQ(got, (QStringList{"采购进货单（未审核）|2|CJ1", "现金银行日记账（未审核）|1|SK1", "发票登记（未审核）|1|FP1",
                              "采购订单（未完成）|1|CD1", "外发加工单（未完成）|1|WF1"}));
  EXPECT_TRUE(rules::unfinishedWork("2023-04-30").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Settlement, ::testing::ValuesIn(testEngines()), EngineName());

}  // namespace settlement_tests
