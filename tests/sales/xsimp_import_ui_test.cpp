// The imports of the delivery screen offscreen: a checked sales order imported into the
// delivery, the delivery checked and the order advanced; the replace question; the Excel
// imports of the delivery and the order.
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/loginstate.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/dialoghooks.h"
#include "xsimp_workbook.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spdd_import.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_importdd.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "xsimp_orderfixture.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using testing_support::ScriptedMessages;

namespace {

// Drives the delivery screen and its import dialogs without a user. Where a screen is opened, each
// test queues one ModalScript handler per dialog in the order they open: the first works on the
// delivery screen, and its import triggers wait while a later handler answers the import dialog.
// Expectations after openFromMenu therefore see what is left once the screen has closed. The
// order's Excel import needs no screen and calls its dialog directly.
class XsimpImportUi : public XsimpOrderTest {
 protected:
  void SetUp() override {
    XsimpOrderTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested for here before anything more is set up.
    if (IsSkipped() || HasFatalFailure()) return;
    sales::installLineDialogs();
  }
  void TearDown() override {
    // A test may put its own lambda into the hooks, as the replace question test does with
    // pickGoods; without the reset it would still answer in later tests.
    documents::ui::resetDialogHooks();
    XsimpOrderTest::TearDown();
  }
};
VERINTO_ENGINES(XsimpImportUi);

// Order → import into a delivery → check the delivery → the order line shows delivered.
TEST_P(XsimpImportUi, OrderFollowedToDelivery) {
  testing_support::setSetting(QStringLiteral("cs_cs008"), 1);
  // Ten pieces at cost 4 go into stock, enough for the four that the delivery takes.
  receive(QStringLiteral("G1"), 10, 4);
  const QString order = QStringLiteral("XD202305020001");
  writeOrder(order, {{.goods = "G1", .qty = 4, .price = 10, .taxPrice = 10}});
  TF_Spxs s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    // Does not return until the second handler has confirmed the import dialog, so the lines below
    // already see the imported order.
    s.trigger(DocAction::ImportOrder);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(s.tsn2->text(), order);
    EXPECT_EQ(s.tnote->text(), QStringLiteral("订单备注") + order);
    EXPECT_EQ(s.customerSn(), QStringLiteral("100001"));
    // Read before the save, so that the database lookups further down still name this delivery.
    const QString number = s.jsn->text();
    ScriptedMessages msgs;
    // Each message is scripted ahead of the trigger that raises it; true answers yes.
    msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true);
    s.trigger(DocAction::Save);
    s.showTab(DocTab::Pending);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(headerNum("ls_status", number), 1);
    EXPECT_EQ(headerText("gl_djh2", number), order);
    return int(QDialog::Rejected);
  });
  modal.then([&](QDialog* d) {
    auto* dd = qobject_cast<TF_Spxs_ImportDD*>(d);
    // EXPECT with a return by hand, because a failing ASSERT returns without a value and does not
    // compile in a lambda that returns int.
    EXPECT_NE(dd, nullptr);
    if (!dd) return int(QDialog::Rejected);
    EXPECT_EQ(dd->windowTitle(), QStringLiteral("导入销售订单"));
    EXPECT_EQ(dd->cxGrid1View->rowCount(), 1);
    EXPECT_EQ(dd->cxGrid11View->rowCount(), 1);
    EXPECT_TRUE(dd->ghsname->text().startsWith(order));
    dd->confirm();
    return int(QDialog::Accepted);
  });
  s.openFromMenu();
  // Four ordered and four delivered: the quantity is used up, so ls_dhbz is set to 1 as well.
  EXPECT_NEAR(orderLine("ls_cksl", order, QStringLiteral("G1")), 4, 1e-8);
  EXPECT_NEAR(orderLine("ls_dhbz", order, QStringLiteral("G1")), 1, 1e-8);
  expectBooksHold();
}

// "No" to the replace question keeps the delivery's lines; the line view adds the chosen line.
TEST_P(XsimpImportUi, ReplaceQuestionAndLineView) {
  const QString order = QStringLiteral("XD202305020001");
  writeOrder(order, {{.goods = "G2", .qty = 2, .price = 4, .taxPrice = 4}});
  // Takes the place of the goods picker: it writes one G1 line straight into the draft, under the
  // number that store passes in, so the import finds a line to ask about.
  documents::ui::dialogHooks().pickGoods = [](QWidget*, const documents::ui::GoodsPickRequest& req) {
    if (!req.draft) return false;
    req.draft->store([](const QString& n) { saleLine(n, kMe, QStringLiteral("G1"), 1, 10); });
    return true;
  };
  TF_Spxs s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.trigger(DocAction::AddOld);
    // This import is answered with no and leaves the G1 line alone; the next one adds the chosen
    // G2 line, which makes two rows.
    s.trigger(DocAction::ImportOrder);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    s.trigger(DocAction::ImportOrder);
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
    // Chosen lines leave tsn2 empty, while a whole order puts its number there.
    EXPECT_TRUE(s.tsn2->text().isEmpty());
    return int(QDialog::Rejected);
  });
  modal.then([&](QDialog* d) {
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("当前单据已有商品，整单导入将替换这些商品，确认吗？"), false);
    qobject_cast<TF_Spxs_ImportDD*>(d)->confirm();
    EXPECT_TRUE(msgs.allConsumed());
    return int(QDialog::Rejected);
  });
  modal.then([&](QDialog* d) {
    auto* dd = qobject_cast<TF_Spxs_ImportDD*>(d);
    // "所有时间" of the sales order import starts at 2010-01-01; the order is still listed.
    dd->findChild<documents::ui::DatePresetMenu*>()->choose(documents::DatePreset::AllTime);
    EXPECT_EQ(dd->findChild<QDateEdit*>(QStringLiteral("tdate11"))->date(), QDate(2010, 1, 1));
    EXPECT_EQ(dd->findChild<QDateEdit*>(QStringLiteral("tdate12"))->date(), QDate(9999, 12, 31));
    // In the line view confirm takes the selected rows, so the row is selected first; lines are
    // added here, not replaced, and no question is scripted.
    dd->setLineView(true);
    EXPECT_EQ(dd->cxGrid21View->rowCount(), 1);
    dd->cxGrid21View->selectRows({0});
    dd->confirm();
    return int(QDialog::Accepted);
  });
  s.openFromMenu();
}

// The delivery's Excel import through the screen: a bad file says so, a workbook imports its
// good rows and says how many.
TEST_P(XsimpImportUi, DeliveryExcelImport) {
  receive(QStringLiteral("G1"), 10, 4);
  QTemporaryDir dir;
  // The cells are goods number, name, price, discount, quantity and note. G1 is a known goods
  // number and NOPE is not, giving one row that imports and one that fails.
  const QString path = xsimpWorkbook(dir.path(), {{"G1", "螺丝", 12, 1, 2, ""}, {"NOPE", "无", 1, 1, 1, ""}});
  const QString first = xsimpWorkbook(dir.path(), {{"G1", "螺丝", 12, 1, 1, ""}, {"G1", "螺丝", 12, 1, 1, ""},
                                                   {"NOPE", "无", 1, 1, 1, ""}, {"NOPE", "无", 1, 1, 1, ""}});
  const QString junk = dir.path() + QStringLiteral("/junk.xlsx");
  {
    // The inner block ends the file's life, which flushes and closes it before the dialog reads
    // it.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
  }
  TF_Spxs s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.trigger(DocAction::ImportExcel);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    return int(QDialog::Rejected);
  });
  modal.then([&](QDialog* d) {
    auto* dialog = qobject_cast<TF_Spxs_Import*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("销售单数据导入"));
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
    EXPECT_FALSE(dialog->readWorkbook(junk));
    EXPECT_FALSE(child<QPushButton>(dialog, "btnNext")->isEnabled());
    // A second workbook replaces the first one's rows and counts.
    EXPECT_TRUE(dialog->readWorkbook(first));
    // The first workbook has four rows and this one two. If they added up, the message below would
    // report 6 records with 3 imported and 3 failed, instead of 2, 1 and 1.
    EXPECT_TRUE(dialog->readWorkbook(path));
    msgs.expectInfo(QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
    EXPECT_TRUE(dialog->importLines());
    EXPECT_TRUE(msgs.allConsumed());
    return int(QDialog::Accepted);
  });
  s.openFromMenu();
}

// The order's Excel import on its own, into an order being entered.
TEST_P(XsimpImportUi, OrderExcelImportWritesIntoTheOrdersDraft) {
  receive(QStringLiteral("G1"), 10, 4);
  QTemporaryDir dir;
  // Both rows name G1; the second has price 0 and is the one that fails.
  const QString path = xsimpWorkbook(dir.path(), {{"G1", "螺丝", 12, 1, 2, "备注"}, {"G1", "螺丝", 0, 1, 1, ""}});
  documents::DraftLines order(docs::kind("XD"), kMe, QStringLiteral("2023-05-06"));
  // The dialog gets a pointer to the draft, so the draft is declared before it and destroyed after
  // it.
  TF_Spdd_Import dialog({docs::DocTarget{.kind = &docs::kind("XD"), .number = order.number(),
                                         .warehouse = QStringLiteral("100001")},
                         &order});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("销售订单数据导入"));
  ScriptedMessages msgs;
  msgs.expectInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"));
  // Nothing has been read yet, so the import must refuse and return false.
  EXPECT_FALSE(dialog.importLines());
  ASSERT_TRUE(dialog.readWorkbook(path));
  msgs.expectInfo(QStringLiteral("共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
  EXPECT_TRUE(dialog.importLines());
  EXPECT_TRUE(msgs.allConsumed());
  // The line is in jxc_xssp under the draft's number straight after the import, without the order
  // being saved.
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and ls_bz='备注' and "
                                                  "ls_sl=2 and ls_dj=12"),
                                   {order.number()}),
            1);
}

}  // namespace
