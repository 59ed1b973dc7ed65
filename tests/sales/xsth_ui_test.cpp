// The sales return screen offscreen: a sale handed over from the delivery screen's query is
// returned in full, saved, checked and cancelled through the screen's buttons and keys, with
// the message boxes scripted and the prints recorded instead of printed.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/modidatexs.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spxs.h"
#include "sales/ui/xsth.h"
#include "platform/clock.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "returnfixture.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::PrintWay;
using documents::ui::QueryView;
using testing_support::ScriptedMessages;

namespace {

class XsthUiTest : public SalesReturnTest {
 protected:
  void SetUp() override {
    SalesReturnTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::installShippedReports();
    documents::ui::printSink() = [this](const platform::report::Report& r, PrintWay, QWidget*) {
      printed_ << r.templateFile();
      return true;
    };
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    loginState().handOvers.clear();
    SalesReturnTest::TearDown();
  }
  QStringList printed_;
};
VERINTO_ENGINES(XsthUiTest);

// Delivery query → 整单退货 → the return screen filled → save → check → cancel; the sale stays
// marked, and a second hand-over is refused on the delivery screen.
TEST_P(XsthUiTest, WholeReturnFromTheDeliveryQuery) {
  receive(QStringLiteral("G1"), 10, 4);
  const QString sale = checkedSale({{QStringLiteral("G1"), 3, 10}});
  {
    TF_Spxs s;
    ModalScript modal;
    modal.then([&](QDialog*) {
      s.showTab(DocTab::Query);
      s.trigger(DocAction::SearchQuery);
      s.trigger(DocAction::HandOffReturn);
      EXPECT_FALSE(s.isVisible());
      return QDialog::Rejected;
    });
    s.openFromMenu();
  }
  ASSERT_EQ(loginState().handOvers.size(), 1u);
  ASSERT_EQ(loginState().handOvers.front().kind, &salesReturn());

  TF_Xsth x;
  QString number;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d, &x);
    number = x.jsn->text();
    EXPECT_TRUE(number.startsWith(QStringLiteral("XT")));
    EXPECT_EQ(x.lineGrid()->rowCount(), 1);
    EXPECT_EQ(x.lineGrid()->value(0, QStringLiteral("gl_djh2")).toString(), sale);
    EXPECT_EQ(x.wholeReturnOf(), sale);
    EXPECT_DOUBLE_EQ(x.tyfje->value(), 30);
    EXPECT_DOUBLE_EQ(x.tsfje->value(), 30);
    EXPECT_FALSE(x.tghs->isEnabled());  // customer and warehouse locked
    EXPECT_FALSE(x.comCk->isEnabled());
    EXPECT_TRUE(x.button(DocAction::HandOffReturn)->isHidden());

    ScriptedMessages msgs;
    // F7 while the entry has lines; the entry print of the return on its template.
    msgs.expectInfo(QStringLiteral("请先保存本次的退货单据！"));
    QTest::keyClick(&x, Qt::Key_F7);
    x.trigger(DocAction::PreviewDocument);
    EXPECT_EQ(printed_.size(), 1);
    EXPECT_TRUE(printed_.back().contains(QStringLiteral("xsth")));
    // A save refused for want of a customer keeps the return and its lines.
    const QString customer = x.tghs->text();
    x.tghs->clear();
    msgs.expectInfo(QStringLiteral("请选择客户！"));
    x.trigger(DocAction::Save);
    EXPECT_EQ(x.lineGrid()->rowCount(), 1);
    x.tghs->setText(customer);

    msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true);
    QTest::keyClick(&x, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(x.lineGrid()->rowCount(), 0);
    EXPECT_TRUE(x.wholeReturnOf().isEmpty());
    EXPECT_TRUE(x.tghs->isEnabled());
    EXPECT_DOUBLE_EQ(returnHeader("th_yfje", number), -30);
    EXPECT_DOUBLE_EQ(headerNum("ls_th", sale), 1);
    EXPECT_EQ(headerText("ls_fdmc", sale), number);

    // Pending: listed with its line, checked.
    x.showTab(DocTab::Pending);
    EXPECT_EQ(x.cxGrid2View->rowCount(), 1);
    EXPECT_DOUBLE_EQ(x.cxGrid2View->value(0, QStringLiteral("th_yfje")).toDouble(), -30);
    EXPECT_EQ(x.cxGrid3View->rowCount(), 1);
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
    x.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(x.cxGrid2View->rowCount(), 0);
    EXPECT_DOUBLE_EQ(returnHeader("th_status", number), 1);
    expectBooksHold();

    // Query: the three views and their signs; a cancel outside the document list is refused.
    x.showTab(DocTab::Query);
    EXPECT_EQ(x.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_DOUBLE_EQ(x.queryGrid(QueryView::Documents)->value(0, QStringLiteral("yfje")).toDouble(), -30);
    EXPECT_EQ(x.queryLowerGrid(QueryView::Documents)->rowCount(), 1);
    x.setQueryView(QueryView::Summary);
    x.trigger(DocAction::SearchQuery);
    EXPECT_EQ(x.queryGrid(QueryView::Summary)->rowCount(), 1);
    EXPECT_DOUBLE_EQ(x.queryGrid(QueryView::Summary)->value(0, QStringLiteral("sl")).toDouble(), -3);
    EXPECT_EQ(x.queryLowerGrid(QueryView::Summary)->rowCount(), 1);
    msgs.expectInfo(QStringLiteral("批量取消只能在单据表进行！"));
    x.trigger(DocAction::CancelCheck);
    x.setQueryView(QueryView::Detail);
    x.trigger(DocAction::SearchQuery);
    EXPECT_EQ(x.queryGrid(QueryView::Detail)->rowCount(), 1);
    EXPECT_DOUBLE_EQ(x.queryGrid(QueryView::Detail)->value(0, QStringLiteral("sl")).toDouble(), 3);
    x.trigger(DocAction::ViewQueried);
    EXPECT_EQ(printed_.size(), 2);
    x.setQueryView(QueryView::Documents);
    x.trigger(DocAction::SearchQuery);
    msgs.expectQuestion(QStringLiteral("您的操作将取消当前选中的已审核单据：") + number, true);
    x.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(returnHeader("th_status", number), 0);
    EXPECT_EQ(x.queryGrid(QueryView::Documents)->rowCount(), 0);
    expectBooksHold();

    // Deleted from the pending list: the sale is free again.
    x.showTab(DocTab::Pending);
    msgs.expectQuestion(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
    x.trigger(DocAction::DeletePending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(headerNum("ls_th", sale), 0);
    return QDialog::Rejected;
  });
  x.openHandedOver();
  expectBooksHold();
}

// F7 picks the sale in the sales document query: refused while the entry has lines, the sale
// taken over when picked (its warehouse kept even when the entry's list lacks it), refused
// once it was returned in full.
TEST_P(XsthUiTest, F7TakesThePickedSaleOver) {
  receive(QStringLiteral("G1"), 10, 4);
  const QString saleNo = checkedSale({{QStringLiteral("G1"), 2, 10}});
  const sales::ui::SalePicker previous = sales::ui::saleQueryPicker();
  int asked = 0;
  sales::ui::saleQueryPicker() = [&](QWidget*) -> std::optional<docs::DocTarget> {
    ++asked;
    return saleTarget(saleNo);
  };
  TF_Xsth x;
  ModalScript modal;
  modal.then([&](QDialog*) {
    // The sale's warehouse is missing from the entry's list: the return still goes back there.
    x.comCk->removeItem(x.comCk->findText(QStringLiteral("主仓库")));
    // Back-dated: the return is dated two days ago; the next one starts today again.
    x.dateCg->setDate(platform::clock::today().addDays(-2));
    QTest::keyClick(&x, Qt::Key_F7);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(x.lineGrid()->rowCount(), 1);
    EXPECT_EQ(x.wholeReturnOf(), saleNo);
    EXPECT_EQ(x.entryValues().warehouseSn, QStringLiteral("100001"));
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("请先保存本次的退货单据！"));
    QTest::keyClick(&x, Qt::Key_F7);
    EXPECT_EQ(asked, 1);
    msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态"), true);
    QTest::keyClick(&x, Qt::Key_F5);
    EXPECT_DOUBLE_EQ(headerNum("ls_th", saleNo), 1);
    EXPECT_EQ(x.dateCg->date(), platform::clock::today());
    EXPECT_TRUE(x.jsn->text().startsWith("XT" + platform::clock::today().toString("yyMMdd"))) << x.jsn->text().toStdString();
    EXPECT_EQ(testing_support::count("select count(*) from jxc_xsthd where th_xsrq like ?",
                                     QVariantList{QVariant(platform::clock::today().addDays(-2).toString("yyyy-MM-dd") + QStringLiteral("%"))}),
              1);
    msgs.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    QTest::keyClick(&x, Qt::Key_F7);
    EXPECT_EQ(x.lineGrid()->rowCount(), 0);
    EXPECT_TRUE(msgs.allConsumed());
    return QDialog::Rejected;
  });
  x.openFromMenu();
  sales::ui::saleQueryPicker() = previous;
}

// "更改" on the pending list opens the header change; its save moves the pending return to
// a number of the new date, and the entry tab keeps its number and its lines.
TEST_P(XsthUiTest, PendingHeaderChangeKeepsTheEntry) {
  sales::installLineDialogs();
  testing_support::DocHeader d;
  d.due = 100;
  d.paid = 100;
  const QString pending = testing_support::storeSalesReturn(d, {{QStringLiteral("G1"), 10, 10}});
  TF_Xsth x;
  ModalScript modal;
  QString entryNumber;
  modal.then([&](QDialog*) {
    returnLine(x.jsn->text(), QStringLiteral("G2"), 1, 5);
    entryNumber = x.jsn->text();
    x.reloadLines();
    x.showTab(DocTab::Pending);
    EXPECT_EQ(x.cxGrid2View->rowCount(), 1);
    x.trigger(DocAction::ChangeHeader);
    EXPECT_EQ(x.jsn->text(), entryNumber);
    EXPECT_EQ(x.lineGrid()->rowCount(), 1);
    EXPECT_EQ(x.cxGrid2View->rowCount(), 1);
    EXPECT_TRUE(x.cxGrid2View->value(0, QStringLiteral("gl_djh")).toString().startsWith(QStringLiteral("XT230504")));
    return QDialog::Rejected;
  });
  modal.then([&](QDialog* d) {
    auto* dialog = qobject_cast<TF_ModiDateXs*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return QDialog::Rejected;
    EXPECT_EQ(dialog->tyfje->text(), QStringLiteral("100.00"));
    dialog->findChild<QDateEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2023, 5, 4));
    dialog->save();
    return QDialog::Accepted;
  });
  x.openFromMenu();
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_xsthd where gl_djh=?"), {pending}), 0);
}

}  // namespace
