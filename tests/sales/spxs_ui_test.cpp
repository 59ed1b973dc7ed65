// The sales delivery screen offscreen: opened from the menu as the main window opens it and
// driven through its buttons, keys and grids, with the message boxes scripted and the prints
// recorded instead of printed.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/spxs.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "deliveryfixture.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::PrintWay;
using documents::ui::QueryView;
using testing_support::ScriptedMessages;

namespace {

struct SpxsPrint {
  QString templateFile;
  PrintWay way;
  QHash<QString, QString> variables;
};

class SpxsUiTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::installShippedReports();
    documents::ui::printSink() = [this](const platform::report::Report& r, PrintWay way, QWidget*) {
      prints_.push_back({r.templateFile(), way, r.variables()});
      return true;
    };
    // The goods picker of a later issue: one line of G1 into the delivery being entered.
    documents::ui::dialogHooks().pickGoods = [](QWidget*, const documents::ui::GoodsPickRequest& req) {
      if (!req.draft) return false;
      req.draft->store([](const QString& n) { saleLine(n, kMe, QStringLiteral("G1"), 1, 10); });
      return true;
    };
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    loginState().handOvers.clear();
    DeliveryTest::TearDown();
  }
  void open(TF_Spxs& s, const std::function<void()>& drive) { showFromMenu(s, drive); }
  std::vector<SpxsPrint> prints_;
};
VERINTO_ENGINES(SpxsUiTest);

// Entry → print → save → pending → check → query → cancel → check all → whole return.
TEST_P(SpxsUiTest, DeliveryFromEntryToWholeReturn) {
  receive(QStringLiteral("G1"), 10, 4);
  TF_Spxs s;
  QString number;
  open(s, [&] {
    number = s.jsn->text();
    EXPECT_TRUE(number.startsWith(QStringLiteral("XS230506")));
    EXPECT_EQ(s.tghs->objectName(), QStringLiteral("tkh"));
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), QStringLiteral("商品添加(F2)"));
    QTest::keyClick(&s, Qt::Key_F2);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    emit s.lineGrid()->cellEdited(s.lineGrid()->value(0, QStringLiteral("id")), QStringLiteral("ls_sl"),
                                  QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 30);
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 30);
    EXPECT_FALSE(s.comCk->isEnabled());  // the warehouse is fixed once lines exist

    // The delivery being entered printed from the screen's values.
    s.tsfje->setValue(20);
    s.trigger(DocAction::PrintDocument);
    ASSERT_EQ(prints_.size(), 1u);
    const QHash<QString, QString>& v = prints_.back().variables;
    EXPECT_EQ(v.value(QStringLiteral("khName")), s.tghs->text().trimmed());
    EXPECT_EQ(v.value(QStringLiteral("xxyf")), QStringLiteral("30"));
    EXPECT_EQ(v.value(QStringLiteral("xxsf")), QStringLiteral("20"));
    EXPECT_EQ(v.value(QStringLiteral("yf")), QStringLiteral("叁拾元整"));
    EXPECT_EQ(v.value(QStringLiteral("yf2")), QStringLiteral("叁拾元整"));
    EXPECT_EQ(v.value(QStringLiteral("ljqkje")), QStringLiteral("10"));  // a new customer: receivable − received
    EXPECT_EQ(v.value(QStringLiteral("jhDate")), QStringLiteral("2023-05-06"));
    EXPECT_EQ(v.value(QStringLiteral("aName")), kMe);
    EXPECT_EQ(v.value(QStringLiteral("checker")), QString());
    EXPECT_EQ(prints_.back().way, PrintWay::Dialog);
    EXPECT_TRUE(prints_.back().templateFile.contains(QStringLiteral("spxs")));

    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_NE(s.jsn->text(), number);
    EXPECT_TRUE(s.btnOK->isEnabled());
    EXPECT_DOUBLE_EQ(headerNum("ls_yfje", number), 30);
    EXPECT_DOUBLE_EQ(headerNum("ls_sfje", number), 20);

    // Pending: listed, checked from the pop-up.
    s.showTab(DocTab::Pending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(s.ghsname->text(), testing_support::text(QStringLiteral("select kh_name from jxc_khxx where kh_sn='100001'")));
    EXPECT_EQ(s.cxGrid3View->rowCount(), 1);
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
    EXPECT_DOUBLE_EQ(headerNum("ls_status", number), 1);

    // A pending delivery deleted by another operator after the list was read: its check
    // posts nothing and says so.
    testing_support::DocHeader other;
    const QString gone = testing_support::storeSale(other, {{QStringLiteral("G1"), 1, 10}});
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_dhbz=0 where gl_djh=?"), {gone});
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    sales::deletePendingDelivery(gone);
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
    msgs.expectInfo(QStringLiteral("单据") + gone + QStringLiteral("已被删除，不能审核！"));
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {gone}), 0);

    // Query: the delivery with its ledger rows; a cancel from the summary is refused, from the
    // document list it asks and cancels.
    s.showTab(DocTab::Query);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 1);
    s.setQueryView(QueryView::Summary);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Summary)->rowCount(), 1);
    msgs.expectInfo(QStringLiteral("整单退货只能在单据表进行！"));
    s.trigger(DocAction::HandOffReturn);
    EXPECT_TRUE(msgs.allConsumed());
    s.setQueryView(QueryView::Detail);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Detail)->rowCount(), 1);
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    msgs.expectQuestion(QStringLiteral("您的操作将取消当前选中的已审核单据：") + number, true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(headerNum("ls_status", number), 0);
    expectBooksHold();

    // Checked again with 审核全部, then handed over for a whole return: the screen closes.
    s.showTab(DocTab::Pending);
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true);
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(headerNum("ls_status", number), 1);
    s.showTab(DocTab::Query);
    s.trigger(DocAction::HandOffReturn);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_FALSE(s.isVisible());
  });
  ASSERT_EQ(loginState().handOvers.size(), 1u);
  EXPECT_EQ(loginState().handOvers.front().kind, &docs::kind("XT"));
  EXPECT_EQ(loginState().handOvers.front().number, number);
  expectBooksHold();
}

// "全部取消" shows why each document stayed checked (another operator's check that this one
// may not cancel, goods already issued by a stock-out document), in one box before the totals.
TEST_P(SpxsUiTest, CancelAllShowsEveryRefusalBeforeTheTotals) {
  receive(QStringLiteral("G1"), 10, 4);
  QStringList numbers;
  for (int i = 0; i < 3; ++i) {
    testing_support::DocHeader h;
    const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
    ASSERT_TRUE(docs::runCheck(sale(), n, {}).posted());
    numbers << n;
  }
  const QString all(60, QLatin1Char('1')), none(60, QLatin1Char('0'));
  dm().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,scjg,qtcz) "
                              "values ('200001','开单',?,?,?,?,?,?,?),('200002','主管',?,?,?,?,?,?,?)"),
               {none, none, none, none, none, none, none, all, all, all, all, all, all, all});
  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('200001','甲','200001',0,0)"));
  dm().execSql(QStringLiteral("update jxc_lsxsd set ls_checker='甲' where gl_djh=?"), {numbers.at(0)});
  dm().execSql(QStringLiteral("insert into jxc_cksp (gl_djh,gl_djh2) values ('CK1',?)"), {numbers.at(1)});
  loginState().roleSn = QStringLiteral("200002");
  TF_Spxs s;
  open(s, [&] {
    s.showTab(DocTab::Query);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 3);
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将取消当前界面中所有已审核的单据"), true);
    msgs.expectInfo(QStringLiteral("不允许其他人取消审核！"));
    msgs.expectInfo(QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 1 个单据，"));
    s.trigger(DocAction::CancelAll);
    EXPECT_TRUE(msgs.allConsumed());
    ASSERT_EQ(msgs.shown().size(), 3u);
    const QString report = msgs.shown().at(1).text;
    EXPECT_TRUE(report.contains(numbers.at(0)) && report.contains(QStringLiteral("该单据") + numbers.at(1) +
                                                                  QStringLiteral("已有出库信息")))
        << report.toStdString();
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 2);
  });
  EXPECT_DOUBLE_EQ(headerNum("ls_status", numbers.at(0)), 1);
  EXPECT_DOUBLE_EQ(headerNum("ls_status", numbers.at(1)), 1);
  EXPECT_DOUBLE_EQ(headerNum("ls_status", numbers.at(2)), 0);
  expectBooksHold();
}

// Closing with lines and "是": a refused save closes the screen and keeps the lines, which the
// next opening shows again; "否" drops the operator's lines.  A cell that is no number is refused; a minimum-discount
// refusal is shown; a failed date change is shown.
TEST_P(SpxsUiTest, CloseQuestionAndCellRefusals) {
  testing_support::setSetting(QStringLiteral("cs_zdzk"), 0.8);
  TF_Spxs s;
  QString number;
  open(s, [&] {
    number = s.jsn->text();
    QTest::keyClick(&s, Qt::Key_F2);
    const QVariant id = s.lineGrid()->value(0, QStringLiteral("id"));
    emit s.lineGrid()->cellEdited(id, QStringLiteral("ls_sl"), QStringLiteral("2"));
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("“abc”不是有效的数值"));
    emit s.lineGrid()->cellEdited(id, QStringLiteral("ls_sl"), QStringLiteral("abc"));
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("ls_sl")), 2);

    // A date change that fails (no number left on that day) is shown; date, number and lines
    // stay as they were.
    testing_support::DocHeader full;
    full.number = QStringLiteral("XS23050499999");
    full.date = QStringLiteral("2023-05-04");
    testing_support::storeSale(full, {{QStringLiteral("G2"), 1, 4}});
    msgs.expectInfo(QString());
    s.dateCg->setDate(QDate(2023, 5, 4));
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.dateCg->date(), QDate(2023, 5, 6));
    EXPECT_EQ(s.jsn->text(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);

    msgs.expectInfo(QStringLiteral("打折率不能低于最低折扣！"));
    emit s.lineGrid()->cellEdited(id, QStringLiteral("ls_dzl"), QStringLiteral("0.5"));
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("ls_dzl")), 1);

    s.tghs->clear();
    msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::Yes);
    msgs.expectInfo(QStringLiteral("请选择客户！"));
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_TRUE(s.btnOK->isEnabled());
  });
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {number}), 1);
  // The next opening draws the same number and shows the line again; "否" drops it.
  open(s, [&] {
    EXPECT_EQ(s.jsn->text(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {number}), 0);
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh<>'XS23050499999'")), 0);
}

// A customer added from the customer panel becomes the delivery's customer (the dialog's
// typed result, no hand-over text).
TEST_P(SpxsUiTest, AddedCustomerIsChosen) {
  testing_support::addCustomer(QStringLiteral("K9"), QStringLiteral("新客户"));
  documents::ui::dialogHooks().addPartner = [](QWidget*, const docs::DocTarget& target)
      -> std::optional<documents::ui::PartnerChoice> {
    EXPECT_EQ(target.kind, &docs::kind("XS"));
    return documents::ui::PartnerChoice{QStringLiteral("K9"), QStringLiteral("新客户")};
  };
  TF_Spxs s;
  open(s, [&] {
    EXPECT_EQ(s.customerSn(), QStringLiteral("100001"));
    s.trigger(DocAction::ChoosePartner);
    emit s.partnerPanel->addRequested();
    EXPECT_EQ(s.customerSn(), QStringLiteral("K9"));
    EXPECT_EQ(s.tghs->text(), QStringLiteral("新客户"));
    EXPECT_EQ(loginState().currentCustomerSn, QStringLiteral("K9"));
    EXPECT_TRUE(s.partnerPanel->isHidden());
    EXPECT_EQ(s.entryTarget().partner, QStringLiteral("K9"));
  });
}

// The query's continuous print: every listed delivery in list order, printed directly; the
// document list's print carries its title and range.
TEST_P(SpxsUiTest, ContinuousPrintAndListPrint) {
  receive(QStringLiteral("G1"), 10, 4);
  QStringList numbers;
  for (int i = 0; i < 3; ++i) {
    testing_support::DocHeader h;
    h.date = QStringLiteral("2023-05-0%1").arg(i + 2);
    numbers << testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
    ASSERT_EQ(sales::checkDelivery(numbers.back(), {}).status, docs::ActionResult::Status::Posted);
  }
  loginState().canSeeCostPrice = loginState().canSeeSalePrice = true;
  TF_Spxs s;
  open(s, [&] {
    s.showTab(DocTab::Query);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 3);
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将打印当前查询中的所有单据"), true);
    click(&s, "btn_Lxdy3");
    EXPECT_TRUE(msgs.allConsumed());
    ASSERT_EQ(prints_.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(prints_.at(i).way, PrintWay::Direct);
      // Newest first, as the list shows them.
      EXPECT_EQ(prints_.at(i).variables.value(QStringLiteral("djh")), numbers.at(2 - i));
    }
    prints_.clear();
    s.trigger(DocAction::PrintQueryList);
    ASSERT_EQ(prints_.size(), 1u);
    EXPECT_TRUE(prints_.back().templateFile.contains(QStringLiteral("spxsdjb")));
    EXPECT_EQ(prints_.back().variables.value(QStringLiteral("bTitle")), QStringLiteral("所有客户销售单据"));
    EXPECT_EQ(prints_.back().variables.value(QStringLiteral("date1")), QStringLiteral("2023-05-01"));
    s.setQueryView(QueryView::Summary);
    msgs.expectInfo(QStringLiteral("连续打印只能在“单据表”进行。"));
    click(&s, "btn_Lxdy3");
    EXPECT_TRUE(msgs.allConsumed());
  });
}

}  // namespace
