#pragma once
// The delivery's line dialogs offscreen: the sales dialogs installed in the registry, G1 and
// G2 at preset price 20, purchase price 4 and retail price 30, and requests for the delivery
// being entered (default customer and warehouse).
#include "documents/ui/dialoghooks.h"
#include "sales/ui/salesdialogs.h"
#include "deliveryfixture.h"

class SalesLinesUi : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    documents::ui::resetDialogHooks();
    sales::installLineDialogs();
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=20,g_jj=4,g_lsj=30"));
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DeliveryTest::TearDown();
  }
  docs::DocTarget target() const {
    return {&sale(), draft_->number(), QStringLiteral("100001"), QStringLiteral("100001")};
  }
  documents::ui::LineEditRequest request(documents::ui::LineEditMode mode, qlonglong id = 0) {
    return {target(), mode, QStringLiteral("G1"), id, draft_.get()};
  }
};
