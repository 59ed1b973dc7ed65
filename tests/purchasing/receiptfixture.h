#pragma once
// A purchase receipt being entered by "测试员" on a ready account set (both engines).
#include "core/bookssql.h"
#include "documents/docfixture.h"
#include "documents/draftlines.h"
#include "purchasing/receipts.h"
#include "support/tradeentries.h"

class ReceiptTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    draft_ = std::make_unique<documents::DraftLines>(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  }
  void TearDown() override {
    books::testhooks::failAtStatement(0);
    draft_.reset();
    DocumentsTest::TearDown();
  }
  // Whether saving means checking (cs_shdj).
  static void setCheckOnSave(const char* value) {
    loginState().systemSettings.insert(QStringLiteral("cs_shdj"), QString::fromLatin1(value));
  }
  // The entry tab as a save sees it: default supplier, warehouse and handler.
  static documents::TradeEntry entry(double payable, double paid, int settlement = 1) {
    return testing_support::tradeEntry(QStringLiteral("默认供货商"), payable, paid, settlement);
  }
  void addLine(const QString& goods = QStringLiteral("G1"), double qty = 100, double price = 10) {
    draft_->store([&](const QString& n) { draftLine(n, QStringLiteral("测试员"), goods, qty, price); });
  }
  static books::Rows rows(const Statement& st) { return books::select(st.sql, st.params); }
  static QString lastLog() {
    return testing_support::text(QStringLiteral("select log_note from jxc_log order by id desc limit 1"));
  }
  std::unique_ptr<documents::DraftLines> draft_;
};
