#pragma once
// A sales delivery being entered by "测试员" on a ready account set (both engines), moving
// average costing with negative stock allowed unless a test says otherwise.
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "documents/docfixture.h"
#include "documents/draftlines.h"
#include "sales/deliveries.h"
#include "support/tradeentries.h"

class DeliveryTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting(QStringLiteral("cs_cs032"), 0);
    testing_support::setSetting(QStringLiteral("cs_kc"), 1);
    testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
    draft_ = std::make_unique<documents::DraftLines>(sale(), kMe, QStringLiteral("2023-05-06"));
  }
  void TearDown() override {
    books::testhooks::failAtStatement(0);
    draft_.reset();
    DocumentsTest::TearDown();
  }
  static const docs::DocumentKind& sale() { return docs::kind("XS"); }

  // A delivery line stored as an entry screen stores it (no header).
  static qlonglong saleLine(const QString& number, const QString& op, const QString& goods = QStringLiteral("G1"),
                            double qty = 1, double price = 10, double tax = 0, double cost = 0) {
    const double taxPrice = price * (1 + tax / 100);
    dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,"
                                "ls_dzl,ls_je,ls_zje,ls_taxje,ls_cbj,ls_zcb,ls_qxsl,dw_name,g_zhxs,idck,t_zp,g_tmbz) "
                                "values (?,?,?,?,?,?,?,?,?,1,?,?,?,?,?,0,'个',1,0,'','')"),
                 {number, goods, op, qty, qty, qty, price, taxPrice, tax, qty * price, qty * taxPrice,
                  qty * (taxPrice - price), cost, cost * qty});
    return testing_support::count(QStringLiteral("select max(id) from jxc_lsxssp"));
  }
  qlonglong addLine(const QString& goods = QStringLiteral("G1"), double qty = 10, double price = 10) {
    qlonglong id = 0;
    draft_->store([&](const QString& n) { id = saleLine(n, kMe, goods, qty, price); });
    return id;
  }
  // The entry tab as a save sees it: default customer, warehouse and salesman.
  static documents::TradeEntry entry(double receivable, double received, int settlement = 1) {
    return testing_support::tradeEntry(QStringLiteral("默认客户"), receivable, received, settlement);
  }
  // Goods in stock in the main warehouse through a checked receipt.
  static void receive(const QString& goods, double qty, double price) {
    testing_support::DocHeader h;
    h.date = QStringLiteral("2023-05-01");
    const docs::ActionResult r = checkPurchaseReceipt(testing_support::storePurchaseReceipt(h, {{goods, qty, price}}));
    ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
  }
  // Saves the draft answering every question "Yes".
  documents::SaveResult save(const documents::TradeEntry& e) {
    const sales::DeliverySavePrepared p = sales::prepareDeliverySave(*draft_, e);
    EXPECT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
    return sales::runDeliverySave(*draft_, e, p.questions);
  }
  static double headerNum(const char* column, const QString& number) {
    return testing_support::num(QStringLiteral("select %1 from jxc_lsxsd where gl_djh=?").arg(QLatin1String(column)),
                                {number});
  }
  static QString headerText(const char* column, const QString& number) {
    return testing_support::text(QStringLiteral("select %1 from jxc_lsxsd where gl_djh=?").arg(QLatin1String(column)),
                                 {number});
  }
  static void expectBooksHold() {
    const QStringList v = testing_support::booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join(QStringLiteral("\n")).toStdString();
  }
  std::unique_ptr<documents::DraftLines> draft_;
};
