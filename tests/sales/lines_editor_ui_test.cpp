// The delivery line editor offscreen: the customer's price, the cost and batch written with
// the line, the OK chain's refusals and questions, and the hook that opens it for a delivery.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/bookslinks.h"
#include "documents/ui/dialoghooks.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spxs_sele.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "deliveryfixture.h"

using documents::ui::LineEditMode;
using testing_support::ScriptedMessages;
using testing_support::num;
using testing_support::setSetting;

namespace {

class LinesEditorUi : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=20,g_jj=4,g_pjjj=5,g_lsj=30 where g_sn='G1'"));
    setSetting(QStringLiteral("cs_kc"), 0);
  }
  documents::ui::LineEditRequest request(LineEditMode mode, qlonglong id = 0) {
    documents::ui::LineEditRequest r;
    r.target = {&sale(), draft_->number(), QStringLiteral("100001"), QStringLiteral("100001")};
    r.mode = mode;
    r.goodsCode = QStringLiteral("G1");
    r.lineId = id;
    r.draft = draft_.get();
    return r;
  }
  static void type(QDialog* d, const char* field, const QString& text) {
    auto* e = child<QLineEdit>(d, field);
    e->clear();
    QTest::keyClicks(e, text);
  }
};
VERINTO_ENGINES(LinesEditorUi);

TEST_P(LinesEditorUi, NewLineTakesCustomerPriceAndCost) {
  receive(QStringLiteral("G1"), 5, 6);  // stock 5 at cost 6
  TF_Spxs_Sele editor(request(LineEditMode::NewGoods));
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("商品信息(商品销售)"));
  EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("20"));
  EXPECT_EQ(child<QLabel>(&editor, "lzhj")->text(), QStringLiteral("20"));  // undiscounted
  EXPECT_EQ(child<QLineEdit>(&editor, "tlsj")->text(), QStringLiteral("30"));
  type(&editor, "tsl", QStringLiteral("5"));
  QTest::keyClick(&editor, Qt::Key_F5);
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  const QString n = draft_->number();
  EXPECT_NEAR(num(QStringLiteral("select ls_sl from jxc_lsxssp where gl_djh=?"), {n}), 5, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_dj from jxc_lsxssp where gl_djh=?"), {n}), 20, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh=?"), {n}), 6, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh=?"), {n}), 30, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_lsj from jxc_lsxssp where gl_djh=?"), {n}), 30, 1e-8);
}

TEST_P(LinesEditorUi, StockRefusalAndQuestions) {
  receive(QStringLiteral("G1"), 5, 6);
  {
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("库存数量小于销售数量，不能出库！"));
    TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
    type(&editor, "tsl", QStringLiteral("5.01"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  {
    // Below the purchase price and the cost: both asked, No keeps the editor open.
    ScriptedMessages messages;
    messages.expectQuestion(QStringLiteral("打折后售价小于进价，继续销售吗?"), true)
        .expectQuestion(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"), false);
    TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
    type(&editor, "tgsj", QStringLiteral("3"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
}

TEST_P(LinesEditorUi, FifoStagesTheOldestWholeBatch) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 4, 7);
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  EXPECT_NEAR(editor.available(), 4, 1e-8);
  type(&editor, "tsl", QStringLiteral("2"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(num(QStringLiteral("select ts_cbj from jxc_tempspxf2")), 7, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_zcb from jxc_tempspxf2")), 14, 1e-8);
  EXPECT_EQ(testing_support::text(QStringLiteral("select gl_djh2 from jxc_tempspxf2")), editor.lot().number);
  EXPECT_FALSE(editor.lot().number.isEmpty());
  EXPECT_EQ(num(QStringLiteral("select idck from jxc_tempspxf2")), editor.lot().key);
}

TEST_P(LinesEditorUi, HookOpensTheDeliveryEditorForADelivery) {
  documents::ui::resetDialogHooks();
  sales::installLineDialogs();
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele"));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(documents::ui::dialogHooks().editLine(nullptr, request(LineEditMode::NewGoods)));
  documents::ui::resetDialogHooks();
}

}  // namespace
