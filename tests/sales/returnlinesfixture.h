#pragma once
// The lines of a sales return being entered by "测试员" (both engines) on the delivery
// fixture: a second customer (and the ready set's second warehouse), the customer price of G1 at 20, checked sales to
// return from, pending returns written as the return screen saves them.
#include "core/docactions.h"
#include "core/doccheck.h"
#include "deliveryfixture.h"
#include "sales/returnlines.h"
#include "support/books.h"

class ReturnLinesTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("乙客户"));
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=20,g_lsj=30,g_sptm='6901' where g_sn='G1'"));
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=8,g_lsj=9,g_sptm='6902' where g_sn='G2'"));
    returnDraft_ = std::make_unique<documents::DraftLines>(sales::returnKind(), kMe, QStringLiteral("2023-05-06"));
  }
  void TearDown() override {
    returnDraft_.reset();
    DeliveryTest::TearDown();
  }
  static const docs::DocumentKind& salesReturn() { return sales::returnKind(); }
  static sales::ProposalContext context(const QString& customer = QStringLiteral("100001"),
                                        const QString& warehouse = QStringLiteral("100001")) {
    return {customer, warehouse, QStringLiteral("2023-05-06")};
  }
  // A checked sale to the customer from the warehouse.
  static QString sell(const std::vector<testing_support::DocLine>& lines, const QString& date,
                      const QString& customer = QStringLiteral("100001"),
                      const QString& warehouse = QStringLiteral("100001")) {
    testing_support::DocHeader h;
    h.date = date;
    h.partner = customer;
    h.warehouse = warehouse;
    const QString n = testing_support::storeSale(h, lines);
    // Checked as the screen checks it: a shortage that negative stock allows (a warehouse that
    // never held the goods) is asked and accepted.
    const docs::Prepared p = docs::prepareCheck(sales::deliveryKind(), n);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    const docs::ActionResult r = docs::runCheck(sales::deliveryKind(), n, {p.questions, true});
    EXPECT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
    return n;
  }
  static void receiveOn(const QString& goods, double qty, double price, const QString& date) {
    testing_support::DocHeader h;
    h.date = date;
    const docs::ActionResult r = checkPurchaseReceipt(testing_support::storePurchaseReceipt(h, {{goods, qty, price}}));
    ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
  }
  // The link of the sale's line of the goods (its idck, carried by its consumption rows).
  static qlonglong saleLink(const QString& sale, const QString& goods = QStringLiteral("G1")) {
    return testing_support::text(QStringLiteral("select idck from jxc_lsxssp where gl_djh=? and g_sn=? order by id"),
                                 {sale, goods})
        .toLongLong();
  }
  // A saved, unchecked return with one line, as the return screen leaves it on its pending tab.
  static QString pendingReturn(const QString& goods = QStringLiteral("G1"), double qty = 1, double price = 20) {
    testing_support::DocHeader h;
    h.date = QStringLiteral("2023-05-05");
    return testing_support::storeSalesReturn(h, {{goods, qty, price}});
  }
  // Saves the return being entered as the screen's save writes its header, and checks it.
  docs::ActionResult saveAndCheckReturn() {
    const QString n = returnDraft_->number();
    dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,th_jsfs,th_kmmc,"
                                "th_fpje,th_fpno,th_note,th_status,a_name) select ?,'100001','100001','100001',"
                                "'2023-05-06 10:00',-sum(th_zje),0,1,'现金',0,'','',0,? from jxc_xsthsp where gl_djh=?"),
                 {n, kMe, n});
    return checkSalesReturn(n);
  }
  std::unique_ptr<documents::DraftLines> returnDraft_;
};
