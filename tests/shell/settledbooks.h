#pragma once
// The books of the settled-period tests: the clock on 5 March 2024, a receipt and a credit
// sale of goods A in 2023, and a data settlement at the end of that year (or at any date).
#include <gtest/gtest.h>

#include "cancelbooks.h"
#include "core/bookssql.h"
#include "db/bookstatements.h"
#include "inventory/settlement.h"
#include "support/books.h"
#include "support/fixedclock.h"

namespace settledbooks {

using namespace testing_support;
using namespace cancelbooks;

inline const QString kClosed = QStringLiteral("2023-12-31");

class SettledBooksTest : public FixedClockTest<BooksTest> {
 protected:
  SettledBooksTest() : FixedClockTest(QDateTime(QDate(2024, 3, 5), QTime(9, 0))) {}

  void addMasters() {
    if (count("select count(*) from jxc_ckxx where ck_sn=?", {kMain}) == 0) addWarehouse(kMain, kMain);
    if (count("select count(*) from jxc_ghsxx where ghs_sn='100001'") == 0) addSupplier("100001", "甲供货商");
    if (count("select count(*) from jxc_khxx where kh_sn='100001'") == 0) addCustomer("100001", "甲客户");
    addGoods(kA, "螺丝", 5);
  }

  static void settleAt(const QString& date) {
    Transaction tx(books::conn());
    inventory::settlement::settle(date, QStringLiteral("2024-03-05"));
    tx.commit();
  }

  // The carry-forward row of goods A in the main warehouse: quantity and value.
  static std::pair<double, double> carried() {
    const books::Rows r = books::select(
        "select gl_sl,gl_zje from jxc_goodslist where g_sn=? and ck_sn=? and gl_flag='qc' and ghs_name=?",
        {kA, kMain, inventory::settlement::kCarryForward});
    if (r.size() != 1) return {-1, -1};
    return {r.num(0, 0), r.num(0, 1)};
  }
  static double customerBalance() {
    return num("select k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh='100001' order by k_rq desc,id desc limit 1");
  }

  // Receipt 10 @5 on 2023-03-01, a credit sale of `sold` @9 on 2023-04-01, settled at the end
  // of 2023 (or at `at`).
  void settledBooks(int costMethod, double sold, const QString& at = kClosed) {
    setSetting("cs_cs032", costMethod);
    addMasters();
    DocHeader h;
    h.date = "2023-03-01";
    expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
    DocHeader s;
    s.date = "2023-04-01";
    expectPosted(checkSale(storeSale(s, {{kA, sold, 9}})));
    settleAt(at);
    ASSERT_EQ(booksViolations(), QStringList{});
  }
};

}  // namespace settledbooks
