#pragma once
// A purchase return being entered by "测试员" on a ready account set (both engines), with
// goods received by checked receipts first.
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "purchasing/returns.h"
#include "receiptfixture.h"

class ReturnTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Saving checks at once unless a test says otherwise.
    testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
    returnDraft_ = freshDraft();
  }
  void TearDown() override {
    returnDraft_.reset();
    ReceiptTest::TearDown();
  }
  static const docs::DocumentKind& returnKind() { return purchasing::returnKind(); }
  static std::unique_ptr<documents::DraftLines> freshDraft() {
    return std::make_unique<documents::DraftLines>(returnKind(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  }
  // A checked receipt of the lines into the main warehouse; its number.
  static QString receive(const std::vector<testing_support::DocLine>& lines, const QString& date = QStringLiteral("2023-05-06")) {
    testing_support::DocHeader h;
    h.date = date;
    const QString number = testing_support::storePurchaseReceipt(h, lines);
    EXPECT_TRUE(checkPurchaseReceipt(number).posted()) << number.toStdString();
    return number;
  }
  // A return line as the line editor stores it.
  void addReturnLine(const QString& goods, double qty, double price, const QString& lotDoc = {}, qlonglong lotKey = 0) {
    returnDraft_->store([&](const QString& n) {
      books::exec(QStringLiteral("insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zsl,th_dzl,th_je,th_tax,th_taxdj,"
                                 "th_taxje,th_zje,dw_name,g_sptm,th_bz,id2,gl_djh2,idck) values "
                                 "(?,?,?,?,?,?,1,?,0,?,0,?,'个','','',0,?,?)"),
                  {n, QStringLiteral("测试员"), goods, price, qty, qty, qty * price, price, qty * price, lotDoc, lotKey});
    });
  }
  // Asks every question "Yes", then saves.
  documents::SaveResult saveAccepting(const documents::TradeEntry& e, const QString& wholeReturnOf = {}) {
    const docs::Prepared p = purchasing::prepareReturnSave(*returnDraft_, e);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return purchasing::runReturnSave(*returnDraft_, e, {p.questions, wholeReturnOf});
  }
  static double stockOf(const QString& goods) {
    return testing_support::num(QStringLiteral("select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn='100001'"),
                                {goods});
  }
  std::unique_ptr<documents::DraftLines> returnDraft_;
};
