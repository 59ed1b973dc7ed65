// A settled period stays settled, on both engines and under both cost methods: after a
// settlement nothing dated on or before its date is saved, checked, cancelled or moved there,
// the carried rows stay as the settlement left them, the date survives the summary, and
// opening stock counts what was carried as business.
#include <gtest/gtest.h>

#include "accounts/cashjournal.h"
#include "accounts/expenses.h"
#include "accounts/moneydocs.h"
#include "cancelbooks.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "db/bookstatements.h"
#include "documents/draftlines.h"
#include "documents/orderrules.h"
#include "documents/tradeentry.h"
#include "inventory/openingstock.h"
#include "inventory/settlement.h"
#include "purchasing/orders.h"
#include "sales/orders.h"
#include "sales/pendingheader.h"
#include "support/books.h"
#include "support/fixedclock.h"
#include "support/settledday.h"
#include "settledbooks.h"

namespace closedbooks_shell_tests {

using namespace testing_support;
using namespace cancelbooks;
using namespace settledbooks;

class SettledPeriod : public SettledBooksTest {
 protected:
  // A save of the kind dated `date` through the document framework: the lines' store and the
  // save's number, as every entry screen's save takes it.
  static QString saveRefusal(const char* prefix, const QString& date) {
    documents::DraftLines draft(docs::kind(prefix), books::operatorName(), date);
    const QString stored = raisedBy([&] { draft.store([](const QString&) {}); });
    const QString saved = raisedBy([&] {
      Transaction tx(books::conn());
      draft.numberToSave();
      tx.commit();
    });
    EXPECT_EQ(stored, saved);
    return saved;
  }

  void doneWhen(int costMethod) {
    settledBooks(costMethod, 2);
    ASSERT_EQ(carried(), std::make_pair(8.0, 40.0));
    ASSERT_NEAR(customerBalance(), 18, 1e-8);

    // A sale and a receipt dated into the settled year: refused at save and at check.
    EXPECT_EQ(saveRefusal("XS", QStringLiteral("2023-06-15")), settledRefusal("保存"));
    EXPECT_EQ(saveRefusal("CJ", QStringLiteral("2023-06-01")), settledRefusal("保存"));
    DocHeader late;
    late.date = "2023-06-15";
    const QString sale = storeSale(late, {{kA, 1, 9}});
    EXPECT_EQ(docs::prepareCheck(docs::kind("XS"), sale).refusal, settledRefusal("审核"));
    EXPECT_EQ(checkSale(sale).message, settledRefusal("审核"));
    late.date = "2023-06-01";
    const QString receipt = storePurchaseReceipt(late, {{kA, 10, 8}});
    EXPECT_EQ(checkPurchaseReceipt(receipt).message, settledRefusal("审核"));

    // A customer's receipt dated into it: refused at save.
    const accounts::MoneySaveResult money = accounts::saveMoneyDocument(
        accounts::moneySide(accounts::MoneyKind::Receipt),
        {.date = QStringLiteral("2023-06-15"), .partner = QStringLiteral("100001"), .handler = QStringLiteral("100001"),
         .account = QStringLiteral("现金"), .amount = 5});
    EXPECT_EQ(money.refusal, settledRefusal("保存"));

    // A pending sale of the next year moved onto the settlement date: refused.
    DocHeader next;
    next.date = "2024-01-05";
    const QString pending = storeSale(next, {{kA, 1, 9}});
    const documents::TradeEntry change{.partnerSn = QStringLiteral("100001"), .warehouseSn = kMain,
                                       .handlerSn = QStringLiteral("100001"), .date = kClosed};
    EXPECT_EQ(sales::prepareSalesHeaderChange(pending, change).refusal, settledRefusal("修改"));
    EXPECT_EQ(raisedBy([&] { sales::changeSalesHeader(pending, change); }), settledRefusal("修改"));
    EXPECT_EQ(text("select ls_xsrq from jxc_lsxsd where gl_djh=?", {pending}).left(10), QStringLiteral("2024-01-05"));

    // The settled closing stands.
    EXPECT_EQ(carried(), std::make_pair(8.0, 40.0));
    EXPECT_NEAR(customerBalance(), 18, 1e-8);
    EXPECT_EQ(booksViolations(), QStringList{});

    // The day after posts as before.
    EXPECT_EQ(saveRefusal("XS", QStringLiteral("2024-01-01")), QString());
    DocHeader after;
    after.date = "2024-01-01";
    expectPosted(checkSale(storeSale(after, {{kA, 1, 9}})));
    EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 7, 1e-8);
    EXPECT_EQ(carried(), std::make_pair(8.0, 40.0));
    EXPECT_EQ(booksViolations(), QStringList{});
  }
};

TEST_P(SettledPeriod, NothingIsDatedIntoItUnderMovingAverage) { doneWhen(0); }

TEST_P(SettledPeriod, NothingIsDatedIntoItUnderFifo) { doneWhen(1); }

// A settlement of a set with no documents and no stock writes no summary row, yet closes the
// books; deleting the summary rows keeps the date.
TEST_P(SettledPeriod, AnEmptySetKeepsItsSettlementDate) {
  addMasters();
  settleAt(kClosed);
  EXPECT_EQ(count("select count(*) from jxc_nj"), 0);
  EXPECT_EQ(books::closing::closingDate(), kClosed);
  EXPECT_EQ(saveRefusal("XS", kClosed), settledRefusal("保存"));
  DocHeader h;
  h.date = "2023-12-31";
  EXPECT_EQ(checkSale(storeSale(h, {{kA, 1, 9}})).message, settledRefusal("审核"));
  // The re-settlement question asks at that date and at an earlier one all the same.
  EXPECT_TRUE(inventory::settlement::settledBefore(kClosed));
  EXPECT_TRUE(inventory::settlement::settledBefore(QStringLiteral("2023-06-30")));
  books::exec("delete from jxc_nj");
  EXPECT_EQ(books::closing::closingDate(), kClosed);
}

// Under FIFO the goods carried with 6 pieces (a receipt batch of 10 holding 6) takes no opening
// batch: the stock stays 6, its batch's 6.
TEST_P(SettledPeriod, OpeningBatchesOfCarriedGoodsAreRefused) {
  settledBooks(1, 4);
  const inventory::opening::OpeningEntry e{.goods = kA, .warehouse = kMain, .qty = 2, .cost = 7,
                                           .receiptDate = QStringLiteral("2024-02-01")};
  const QString hasBusiness = QString::fromUtf8(inventory::opening::kBatchHasBusiness);
  EXPECT_EQ(inventory::opening::batchAddRefusal(e), hasBusiness);
  EXPECT_EQ(raisedBy([&] { inventory::opening::addBatch(e); }), hasBusiness);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 6, 1e-8);
  EXPECT_NEAR(num("select sum(gl_sysl) from jxc_rklist where g_sn=? and ck_sn=?", {kA, kMain}), 6, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=?", {kA}), 1);
  EXPECT_EQ(booksViolations(), QStringList{});
}

// Under the moving average the carried goods is business for the opening screen: it is neither
// changed nor deleted with its carry row.
TEST_P(SettledPeriod, CarriedStockIsNoOpeningStock) {
  settledBooks(0, 2);
  const inventory::opening::OpeningEntry e{.goods = kA, .warehouse = kMain, .qty = 3, .cost = 4};
  EXPECT_EQ(inventory::opening::modifyRefusal(e), QString::fromUtf8(inventory::opening::kHasBusiness));
  EXPECT_EQ(raisedBy([&] { inventory::opening::modifyOpening(e); }), QString::fromUtf8(inventory::opening::kHasBusiness));
  const inventory::opening::DeleteResult deleted = inventory::opening::deleteOpenings(kMain, {kA});
  EXPECT_EQ(deleted.deleted, 0);
  EXPECT_EQ(carried(), std::make_pair(8.0, 40.0));
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 8, 1e-8);
  // The opening list marks it as having business.
  const Statement list = inventory::opening::openingListStatement(kMain);
  const books::Rows rows = books::select(list.sql, list.params);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.str(0, QStringLiteral("ggsn")), kA);
  EXPECT_EQ(booksViolations(), QStringList{});
}

// Orders and the money documents check and cancel through their own routines: dated on or
// before the settlement date they are refused and stay as they were; the day after they pass.
TEST_P(SettledPeriod, OrdersAndMoneyRefuseASettledDate) {
  addMasters();
  settleAt(kClosed);
  int serial = 10001;
  for (const SettledDay& d : kSettledDays) {
    SCOPED_TRACE(d.name);
    for (const documents::OrderRules* rules : {&purchasing::purchaseOrderRules(), &sales::salesOrderRules()}) {
      const docs::DocumentKind& k = *rules->kind;
      const QString number = k.prefixText() + QStringLiteral("230615") + QString::number(serial++);
      books::exec("insert into " + k.header() + " (gl_djh," + k.date() + "," + k.status() + ",a_name) values (?,?,0,?)",
                  {number, QString::fromLatin1(d.date), books::operatorName()});
      books::exec("insert into " + k.lines() + " (gl_djh,a_name,g_sn) values (?,?,?)", {number, books::operatorName(), kA});
      const docs::ActionResult checked = documents::checkOrder(*rules, number);
      EXPECT_EQ(checked.message, d.refused ? settledRefusal("审核") : QString()) << k.prefix;
      EXPECT_EQ(count("select max(" + k.status() + ") from " + k.header() + " where gl_djh=?", {number}), d.refused ? 0 : 1);
      books::exec("update " + k.header() + " set " + k.status() + "=1 where gl_djh=?", {number});
      EXPECT_EQ(documents::cancelOrderCheck(*rules, number).message, d.refused ? settledRefusal("取消审核") : QString());
    }
    // Money: a receivable's save.
    const accounts::MoneySaveResult money = accounts::saveMoneyDocument(
        accounts::moneySide(accounts::MoneyKind::Receivable),
        {.date = QString::fromLatin1(d.date), .partner = QStringLiteral("100001"), .handler = QStringLiteral("100001"),
         .amount = 5});
    EXPECT_EQ(money.refusal, d.refused ? settledRefusal("保存") : QString());
    // A cash entry's and an expense's save.
    const accounts::CashSaveResult cash = accounts::saveCashEntry(
        accounts::cashEntrySide(accounts::CashEntryKind::Receipt),
        {.account = QStringLiteral("现金"), .amount = 3, .handler = QStringLiteral("100001"), .date = QString::fromLatin1(d.date)});
    EXPECT_EQ(cash.refusal, d.refused ? settledRefusal("保存") : QString());
    const accounts::MoneySaveResult expense = accounts::saveExpense(
        accounts::expenseSide(accounts::ExpenseKind::Expense),
        {.type = QStringLiteral("房租"), .amount = 2, .handler = QStringLiteral("100001"), .department = QStringLiteral("100001"),
         .account = QStringLiteral("现金"), .date = QString::fromLatin1(d.date)});
    EXPECT_EQ(expense.refusal, d.refused ? settledRefusal("保存") : QString());
  }
  // Money documents saved before a later settlement closed their day: neither checked nor
  // cancelled any more.
  const accounts::MoneySaveResult open = accounts::saveMoneyDocument(
      accounts::moneySide(accounts::MoneyKind::Receivable),
      {.date = QStringLiteral("2024-01-10"), .partner = QStringLiteral("100001"), .handler = QStringLiteral("100001"),
       .amount = 5});
  ASSERT_TRUE(open.saved());
  const accounts::MoneySaveResult posted = accounts::saveMoneyDocument(
      accounts::moneySide(accounts::MoneyKind::Receivable),
      {.date = QStringLiteral("2024-01-10"), .partner = QStringLiteral("100001"), .handler = QStringLiteral("100001"),
       .amount = 7});
  ASSERT_TRUE(posted.saved());
  if (!accounts::checkMoneyDocument(accounts::moneySide(accounts::MoneyKind::Receivable), posted.number).posted())
    FAIL() << "the receivable of 7 did not post";
  {
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2024-01-31"), QStringLiteral("2024-03-05"));
    tx.commit();
  }
  const QString closedJanuary = QStringLiteral("该日期已结算（结算日期：2024-01-31），不能");
  EXPECT_EQ(accounts::checkMoneyDocument(accounts::moneySide(accounts::MoneyKind::Receivable), open.number).message,
            closedJanuary + QStringLiteral("审核！"));
  EXPECT_EQ(accounts::cancelMoneyDocument(accounts::moneySide(accounts::MoneyKind::Receivable), posted.number).message,
            closedJanuary + QStringLiteral("取消审核！"));
  EXPECT_EQ(count("select max(k_check) from jxc_ysyfk_dj where gl_djh=?", {posted.number}), 1);
  EXPECT_EQ(count("select max(k_check) from jxc_ysyfk_dj where gl_djh=?", {open.number}), 0);
}

VERINTO_ENGINES(SettledPeriod);

}  // namespace closedbooks_shell_tests
