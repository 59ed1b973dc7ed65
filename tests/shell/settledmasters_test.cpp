// After a data settlement the settled books stay whole outside the documents too, on both
// engines and under both cost methods: a master's delete is refused while carried rows hold
// its figures and its edit moves no figure; the routines that date by today refuse while today
// is on or before the closing date and write nothing; the repair tools rewrite no row of the
// closed period.
#include <gtest/gtest.h>

#include "accounts/cashaccounts.h"
#include "core/closedbooks.h"
#include "core/moneyposting.h"
#include "inventory/openingstock.h"
#include "inventory/settlement.h"
#include "inventory/stockrepair.h"
#include "masterdata/goods.h"
#include "masterdata/partners.h"
#include "masterdata/warehouses.h"
#include "platform/clock.h"
#include "settledbooks.h"
#include "support/settledday.h"

namespace settledmasters_tests {

using namespace settledbooks;
using masterdata::partners::Kind;

const QString kBank = QStringLiteral("农行帐号");
const QString kCarriedText = QStringLiteral("已发生过业务，单据号：数据结算结转 不能删除！");

// Every figure and date of the ledger, stock, batch, partner, invoice and cash tables, row by
// row: names may change, nothing else.
QString figures() {
  QString out;
  for (const char* sql : {"select id,gl_kdrq,gl_sl,gl_zje,gl_kc,gl_kczje,gl_pjjj,gl_dj from jxc_goodslist order by id",
                          "select id,kc_sl,kc_zsl,kc_cbj,kc_zcb from jxc_kcsp order by id",
                          "select id,gl_kdrq,gl_sl,gl_sysl,gl_zje,gl_ckzcb from jxc_rklist order by id",
                          "select id,xj_rq,xj_je,xj_ljje from jxc_xjyh order by id",
                          "select id,k_rq,k_yfje,k_sfje,k_ljje from jxc_ysyfk order by id",
                          "select id,fp_rq,fp_ljje from jxc_fpdjb order by id",
                          "select id,k_rq,k_yfje,k_sfje from jxc_ysyfk_dj order by id",
                          "select g_sn,g_kc,g_pjjj,g_cbj from jxc_goods order by g_sn"}) {
    const books::Rows r = books::select(QString::fromUtf8(sql));
    for (int i = 0; i < r.size(); ++i) {
      for (int c = 0; c < r.names().size(); ++c) out += r.str(i, c) + QLatin1Char('|');
      out += QLatin1Char('\n');
    }
    out += QStringLiteral("--\n");
  }
  return out;
}

class SettledMasters : public SettledBooksTest {
 protected:
  // The books of settledBooks with more: a bank account opened with 100 on 2023-01-01, goods B
  // received and sold whole (carried at 0 pieces worth 0.00) and goods C opened with 8 @5 (an
  // opening row, under FIFO an opening batch), settled at the end of 2023.
  void settledMasters(int costMethod) {
    setSetting("cs_cs032", costMethod);
    addMasters();
    addGoods(kB, "螺母", 3);
    addGoods(kC, "垫片", 5);
    ASSERT_EQ(accounts::addCashAccount({.type = "农行", .name = kBank, .amount = 100, .date = "2023-01-01"}), "");
    const inventory::opening::OpeningEntry opening{.goods = kC, .warehouse = kMain, .qty = 8, .cost = 5,
                                                   .receiptDate = QStringLiteral("2023-01-02")};
    if (costMethod == 0)
      inventory::opening::addOpening(opening);
    else
      inventory::opening::addBatch(opening);
    DocHeader h;
    h.date = "2023-03-01";
    expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}, {kB, 5, 3}})));
    DocHeader s;
    s.date = "2023-04-01";
    expectPosted(checkSale(storeSale(s, {{kA, 2, 9}, {kB, 5, 4}})));
    settleAt(kClosed);
    ASSERT_EQ(booksViolations(), QStringList{});
    ASSERT_EQ(carried(), std::make_pair(8.0, 40.0));
  }
  static qlonglong bankId() { return count("select id from jxc_yhzh where yh_name=?", {kBank}); }
  static double bankBalance(const QString& name) {
    return num("select xj_ljje from jxc_xjyh where xj_kmmc=? order by xj_rq desc,id desc limit 1", {name});
  }

  void mastersStayWhole(int costMethod) {
    settledMasters(costMethod);
    const qlonglong bank = bankId();
    ASSERT_NE(bank, 0);
    ASSERT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc=?", {kBank}), 1);
    ASSERT_NEAR(bankBalance(kBank), 100, 1e-8);
    const accounts::CashAccountEntry noteChanged{.type = "农行", .name = kBank, .note = "新备注", .amount = 100};
    const accounts::CashAccountEntry renamed{.type = "农行", .name = "农行新帐号", .note = "新备注", .amount = 100};
    const auto goodsRenamed = [] {
      // Its class, as the goods dialog keeps it.
      books::exec("update jxc_goods set gc_sn=(select gc_sn from jxc_goodsclass where gc_pid<>0 order by gc_sn limit 1),"
                  "gc_cid=(select gc_cid from jxc_goodsclass where gc_pid<>0 order by gc_sn limit 1) where g_sn=?",
                  {kA});
      const std::optional<masterdata::goods::GoodsRecord> g = masterdata::goods::goodsByCode(kA);
      if (!g) return QStringLiteral("no goods");
      masterdata::goods::GoodsEntry e = g->entry;
      e.name = QStringLiteral("螺丝钉");
      return masterdata::goods::modifyGoods(g->id, e).refusal;
    };
    const auto partnerRenamed = [](Kind kind, const char* name) {
      std::optional<masterdata::partners::PartnerRow> p = masterdata::partners::partnerBySn(kind, "100001");
      if (!p) return QStringLiteral("no partner");
      p->entry.name = QString::fromUtf8(name);
      p->entry.note = QStringLiteral("改名");
      return masterdata::partners::modifyPartner(kind, "100001", p->entry).refusal;
    };
    const auto warehouseRenamed = [] {
      std::optional<masterdata::warehouses::WarehouseRow> w = masterdata::warehouses::warehouseBySn(kMain);
      if (!w) return QStringLiteral("no warehouse");
      w->entry.name = QStringLiteral("新主仓库");
      return masterdata::warehouses::modifyWarehouse(kMain, w->entry).refusal;
    };
    const auto batchDeleted = [](const QString& code) {
      const masterdata::goods::BatchDeleteResult r = masterdata::goods::deleteGoodsBatch({code});
      return r.lines.join(QLatin1Char('\n')) + (r.deleted > 0 ? r.countText() : QString());
    };
    struct Case {
      const char* what;
      std::function<QString()> run;
      QString refusal;
    };
    const Case cases[] = {
        {"goods A deleted", [] { return masterdata::goods::deleteGoods(kA); }, QStringLiteral("该商品") + kCarriedText},
        {"goods A deleted in a batch", [&] { return batchDeleted(kA); },
         QStringLiteral("商品编号：") + kA + QStringLiteral(" 商品名称：螺丝  ") + kCarriedText},
        {"goods C of opening stock deleted", [] { return masterdata::goods::deleteGoods(kC); },
         QStringLiteral("该商品") + kCarriedText},
        {"goods C deleted in a batch", [&] { return batchDeleted(kC); },
         QStringLiteral("商品编号：") + kC + QStringLiteral(" 商品名称：垫片  ") + kCarriedText},
        {"customer deleted", [] { return masterdata::partners::deletePartner(Kind::Customer, "100001"); },
         QStringLiteral("该客户已发生过业务，不能删除！")},
        {"supplier deleted", [] { return masterdata::partners::deletePartner(Kind::Supplier, "100001"); },
         QStringLiteral("该供货商已发生过业务，不能删除！")},
        {"warehouse deleted", [] { return masterdata::warehouses::deleteWarehouse(kMain); },
         QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！")},
        {"bank account deleted", [&] { return accounts::deleteCashAccount(bank); },
         QStringLiteral("该账户已发生过业务，不能删除！")},
        {"bank account's opening amount", [&] { return accounts::setCashOpeningAmount(bank, 150); },
         settledRefusal("保存")},
        {"bank account's note", [&] { return accounts::modifyCashAccount(bank, noteChanged); }, QString()},
        {"goods renamed", goodsRenamed, QString()},
        {"customer renamed", [&] { return partnerRenamed(Kind::Customer, "甲客户新名"); }, QString()},
        {"supplier renamed", [&] { return partnerRenamed(Kind::Supplier, "甲供货商新名"); }, QString()},
        {"warehouse renamed", warehouseRenamed, QString()},
        {"bank account renamed", [&] { return accounts::modifyCashAccount(bank, renamed); }, QString()},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const QString before = figures();
      EXPECT_EQ(c.run(), c.refusal);
      EXPECT_EQ(figures(), before);
    }
    EXPECT_EQ(carried(), std::make_pair(8.0, 40.0));
    EXPECT_EQ(count("select count(*) from jxc_goods where g_sn in (?,?)", {kA, kC}), 2);
    // The account keeps its one carried row and its balance under its new name.
    EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc=?", {QStringLiteral("农行新帐号")}), 1);
    EXPECT_NEAR(bankBalance(QStringLiteral("农行新帐号")), 100, 1e-8);
    EXPECT_NEAR(num("select yh_zje from jxc_yhzh where id=?", {bank}), 100, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where g_name=?", {QStringLiteral("螺丝钉")}), 1);

    // Goods B was carried at 0 pieces worth 0.00: it goes, with its carry rows.
    ASSERT_EQ(count("select count(*) from jxc_goodslist where g_sn=?", {kB}), 1);
    EXPECT_EQ(masterdata::goods::deleteGoods(kB), QString());
    EXPECT_EQ(count("select count(*) from jxc_goods where g_sn=?", {kB}), 0);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where g_sn=?", {kB}), 0);
    EXPECT_EQ(booksViolations(), QStringList{});
  }
};

TEST_P(SettledMasters, MastersKeepTheirCarriedFiguresUnderMovingAverage) { mastersStayWhole(0); }

TEST_P(SettledMasters, MastersKeepTheirCarriedFiguresUnderFifo) { mastersStayWhole(1); }

// The clock on 5 March 2024 and the books settled that day: what dates by today is refused and
// writes nothing; the day after it goes through.
TEST_P(SettledMasters, WritersDatedTodayRefuseAClosedDay) {
  settledBooks(0, 2, QStringLiteral("2024-03-05"));
  const QString closedSave = settledRefusal("保存", "2024-03-05");
  const QString before = figures();

  // 库存同步, each way.
  const inventory::StockCheckRow row{.goods = kA, .warehouse = kMain, .current = 9, .book = 9, .balance = 8,
                                     .balanceValue = 40};
  for (const inventory::StockSyncChoice& way : inventory::stockSyncWays()) {
    SCOPED_TRACE(way.caption.toStdString());
    EXPECT_EQ(inventory::stockSyncRefusal(), closedSave);
    EXPECT_EQ(raisedBy([&] { inventory::syncStock(way.way, {row}); }), closedSave);
  }
  // A new customer with an opening receivable; without one it is saved.
  const masterdata::SaveResult withOpening =
      masterdata::partners::addPartner(Kind::Customer, {.name = QStringLiteral("丙客户"), .opening = 50});
  EXPECT_EQ(withOpening.refusal, closedSave);
  EXPECT_EQ(count("select count(*) from jxc_khxx where kh_name=?", {QStringLiteral("丙客户")}), 0);
  // 修改成本均价: the row it would rewrite is the carry row, dated on the closing date.
  for (const char* warehouse : {"100001", "-1"}) {
    const inventory::AverageCostEdit edit{.goods = kA, .warehouse = QString::fromLatin1(warehouse), .cost = 6};
    EXPECT_EQ(inventory::averageCostRefusal(edit), settledRefusal("修改", "2024-03-05"));
    EXPECT_EQ(raisedBy([&] { inventory::setGoodsAverageCost(edit); }), settledRefusal("修改", "2024-03-05"));
  }
  // A bank account opened on the closing date.
  EXPECT_EQ(accounts::addCashAccount({.type = "招行", .name = "招行帐号", .amount = 10, .date = "2024-03-05"}),
            closedSave);
  // The ledger recompute from before the closing date: the carry row is passed over.
  inventory::recomputeLedger({.startDate = QStringLiteral("2023-01-01"), .warehouse = QStringLiteral("-1")});
  EXPECT_EQ(figures(), before);
  EXPECT_EQ(carried(), std::make_pair(8.0, 40.0));

  // Opening stock of goods that carries nothing stays open.
  addGoods(kB, "螺母", 3);
  inventory::opening::addOpening({.goods = kB, .warehouse = kMain, .qty = 3, .cost = 4});
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kMain}), 3, 1e-8);
  EXPECT_EQ(masterdata::partners::addPartner(Kind::Customer, {.name = QStringLiteral("丁客户")}).refusal, QString());

  // The day after: the customer and the account are saved, the sync runs; the average stays
  // closed until a document posts after the closing date.
  platform::clock::fix(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
  EXPECT_EQ(masterdata::partners::addPartner(Kind::Customer, {.name = QStringLiteral("丙客户"), .opening = 50}).refusal,
            QString());
  EXPECT_NEAR(num("select sum(k_yfje) from jxc_ysyfk where k_rq=?", {QStringLiteral("2024-03-06")}), 50, 1e-8);
  EXPECT_EQ(accounts::addCashAccount({.type = "招行", .name = "招行帐号", .amount = 10, .date = "2024-03-06"}), "");
  EXPECT_EQ(inventory::stockSyncRefusal(), QString());
  const inventory::AverageCostEdit edit{.goods = kA, .warehouse = kMain, .cost = 6};
  EXPECT_EQ(inventory::averageCostRefusal(edit), settledRefusal("修改", "2024-03-05"));
  DocHeader next;
  next.date = "2024-03-06";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(next, {{kA, 2, 5}})));
  EXPECT_EQ(inventory::averageCostRefusal(edit), QString());
  inventory::setGoodsAverageCost(edit);
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 6, 1e-8);
  EXPECT_EQ(carried(), std::make_pair(8.0, 40.0));
  EXPECT_EQ(booksViolations(), QStringList{});
}

// A receipt or payment dated into the closed period is refused by the core's check itself, as
// every other kind is.
TEST_P(SettledMasters, TheCoreCheckOfMoneyRefusesAClosedDate) {
  addMasters();
  settleAt(kClosed);
  for (const SettledDay& d : kSettledDays) {
    SCOPED_TRACE(d.name);
    const QString receipt = storeMoneyDocument({.kind = "SK", .date = QString::fromLatin1(d.date), .paid = 5});
    const QString payment = storeMoneyDocument({.kind = "FK", .date = QString::fromLatin1(d.date), .paid = 3});
    EXPECT_EQ(checkCustomerReceipt(receipt).message, d.refused ? settledRefusal("审核") : QString());
    EXPECT_EQ(checkSupplierPayment(payment).message, d.refused ? settledRefusal("审核") : QString());
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh in (?,?)", {receipt, payment}), d.refused ? 0 : 2);
  }
}

VERINTO_ENGINES(SettledMasters);

}  // namespace settledmasters_tests
