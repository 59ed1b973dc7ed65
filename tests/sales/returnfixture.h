#pragma once
// A sales return being entered by "测试员" beside the delivery fixture's sale draft, with a
// checked sale to return and the save of the return answered "Yes".
#include "core/docactions.h"
#include "deliveryfixture.h"
#include "sales/returns.h"

class SalesReturnTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    returnDraft_ = std::make_unique<documents::DraftLines>(salesReturn(), kMe, QStringLiteral("2023-05-06"));
  }
  void TearDown() override {
    returnDraft_.reset();
    DeliveryTest::TearDown();
  }
  static const docs::DocumentKind& salesReturn() { return docs::kind("XT"); }
  static docs::DocTarget saleTarget(const QString& sale) {
    return {&salesReturn(), sale, QStringLiteral("100001"), QStringLiteral("100001"), docs::DocTarget::Page::Entry};
  }
  // A checked sale of the lines, on the default customer, warehouse and salesman.
  static QString checkedSale(const std::vector<testing_support::DocLine>& lines, double received = 0) {
    testing_support::DocHeader h;
    h.paid = received;
    const QString n = testing_support::storeSale(h, lines);
    const docs::ActionResult r = docs::runCheck(sale(), n, {});
    EXPECT_TRUE(r.posted()) << r.message.toStdString();
    return n;
  }
  // Saves the return being entered (as a whole return of `sale` when given).
  documents::SaveResult saveReturn(double payable, double paid, const QString& sale = {}) {
    const documents::TradeEntry e = entry(payable, paid);
    const sales::ReturnSavePrepared p = sales::prepareReturnSave(*returnDraft_, e);
    EXPECT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
    return sales::runReturnSave(*returnDraft_, e, sale);
  }
  // A return line stored as the entry screen stores it.
  static void returnLine(const QString& number, const QString& goods, double qty, double price) {
    dm().execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_zsl,th_dj,th_taxdj,th_tax,th_dzl,"
                                "th_je,th_zje,th_taxje,th_cbj,th_zcb,dw_name,g_zhxs,idck,gl_djh2) "
                                "values (?,?,?,?,?,?,?,0,1,?,?,0,0,0,'个',1,0,'')"),
                 {number, goods, kMe, qty, qty, price, price, qty * price, qty * price});
  }
  static double returnHeader(const char* column, const QString& number) {
    return testing_support::num(QStringLiteral("select %1 from jxc_xsthd where gl_djh=?").arg(QLatin1String(column)),
                                {number});
  }
  std::unique_ptr<documents::DraftLines> returnDraft_;
};
