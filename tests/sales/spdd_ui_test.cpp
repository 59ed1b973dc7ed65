// The sales order screen offscreen: an order entered by barcode, saved, checked on the pending
// tab, delivered through a delivery whose line names the order line, and followed on the query
// tab; the order's line editor, goods picker and header change; the message boxes scripted
// and the modal dialogs seen by the modal host.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/orders.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spdd.h"
#include "sales/ui/spdd_add.h"
#include "sales/ui/spdd_modi.h"
#include "sales/ui/spdd_sele.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "deliveryfixture.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::setSetting;

namespace {

class SpddUiTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setSetting(QStringLiteral("cs_cs008"), 1);
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901',g_sj=10 where g_sn='G1'"));
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=4 where g_sn='G2'"));
    receive(QStringLiteral("G1"), 50, 4);
    receive(QStringLiteral("G2"), 50, 2);
    testing_support::installShippedReports({QStringLiteral("xsd*.vrt")});
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay way, QWidget*) {
      prints_.push_back({r.templateFile(), way, r.variables()});
      return true;
    };
    sales::installLineDialogs();
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    DeliveryTest::TearDown();
  }
  // Opens the screen from the menu; `more` handles the dialogs it opens meanwhile, in order.
  static void open(TF_Spdd& s, const std::function<void()>& drive, std::vector<ModalScript::Handler> more = {}) {
    showFromMenu(s, drive, std::move(more));
  }
  static void scan(TF_Spdd& s, const QString& code) {
    s.barcodePanel->edit()->setText(code);
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
  }
  struct SpddPrint {
    QString templateFile;
    documents::ui::PrintWay way;
    QHash<QString, QString> variables;
  };
  std::vector<SpddPrint> prints_;

  static double orderLine(const char* column, const QString& order, const QString& goods = QStringLiteral("G1")) {
    return num(QStringLiteral("select sum(%1) from jxc_xssp where gl_djh=? and g_sn=?").arg(QLatin1String(column)),
               {order, goods});
  }
  // A pending order of one line per goods saved through the rules.
  static QString pendingOrder(const QStringList& goods) {
    documents::DraftLines d(sales::salesOrderKind(), kMe, QStringLiteral("2023-05-06"));
    const sales::ProposalContext ctx{QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")};
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm=g_sn"));
    for (const QString& g : goods) sales::scanOrderBarcode(d, ctx, g, {});
    setSetting(QStringLiteral("cs_shdj"), 0);
    return sales::runSalesOrderSave(d, entry(0, 0)).number;
  }
};
VERINTO_ENGINES(SpddUiTest);

// Order → check → a delivery line linked to the order line (the cancel is refused while it is
// only a draft) → the delivery checked → the order line shows delivered on the query tab.
TEST_P(SpddUiTest, OrderCheckedDeliveredAndFollowedOnTheQuery) {
  setSetting(QStringLiteral("cs_shdj"), 0);
  QString order;
  {
    TF_Spdd s;
    open(s, [&] {
      order = s.jsn->text();
      EXPECT_TRUE(order.startsWith(QStringLiteral("XD230506")));
      EXPECT_FALSE(s.tfpno->isVisibleTo(&s));
      if (QPushButton* addNew = s.button(DocAction::AddNew)) {
        EXPECT_FALSE(addNew->isVisibleTo(&s));
      }
      // Two scans, two lines of 1; the text after a full-width comma is cut off.
      scan(s, QStringLiteral("6901"));
      scan(s, QStringLiteral("6901，红色"));
      ASSERT_EQ(s.lineGrid()->rowCount(), 2);
      EXPECT_DOUBLE_EQ(s.tyfje->value(), 20);
      EXPECT_FALSE(s.comCk->isEnabled());
      {
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true);
        QTest::keyClick(&s, Qt::Key_F5);
        EXPECT_TRUE(msgs.allConsumed());
      }
      EXPECT_EQ(s.lineGrid()->rowCount(), 0);
      s.showTab(DocTab::Pending);
      ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
      EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
      {
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("您确定审核选中的单据吗？"), true);
        s.trigger(DocAction::CheckPending);
        EXPECT_TRUE(msgs.allConsumed());
      }
      EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
      s.showTab(DocTab::Query);
      ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
      EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 2);
      EXPECT_DOUBLE_EQ(s.queryLowerGrid(QueryView::Documents)->num(0, QStringLiteral("dsl")), 1);
    });
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd where gl_djh=? and ls_status=1"), {order}), 1);
  EXPECT_DOUBLE_EQ(orderLine("ls_cksl", order), 0);

  // A delivery being entered takes the first order line: the cancel is refused already.
  documents::DraftLines delivery(docs::kind("XS"), kMe, QStringLiteral("2023-05-06"));
  const qlonglong orderLineId =
      testing_support::text(QStringLiteral("select id2 from jxc_xssp where gl_djh=? order by id"), {order}).toLongLong();
  delivery.store([&](const QString& n) {
    saleLine(n, kMe, QStringLiteral("G1"), 1, 10);
    dm().execSql(QStringLiteral("update jxc_lsxssp set id3=? where gl_djh=?"), {orderLineId, n});
  });
  {
    TF_Spdd s;
    open(s, [&] {
      s.showTab(DocTab::Query);
      ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
      ScriptedMessages msgs;
      msgs.expectInfo(sales::kSalesOrderDelivered);
      s.trigger(DocAction::CancelCheck);
      EXPECT_TRUE(msgs.allConsumed());
    });
  }
  // The delivery saved with its check advances the order.
  setSetting(QStringLiteral("cs_shdj"), 1);
  const sales::DeliverySavePrepared p = sales::prepareDeliverySave(delivery, entry(10, 10));
  ASSERT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
  ASSERT_EQ(sales::runDeliverySave(delivery, entry(10, 10), p.questions).status, documents::SaveResult::Status::Checked);
  {
    TF_Spdd s;
    open(s, [&] {
      s.showTab(DocTab::Query);
      platform::grid::DataGrid* lines = s.queryLowerGrid(QueryView::Documents);
      ASSERT_EQ(lines->rowCount(), 2);
      EXPECT_DOUBLE_EQ(lines->num(0, QStringLiteral("ls_cksl")), 1);
      EXPECT_DOUBLE_EQ(lines->num(0, QStringLiteral("dsl")), 0);
      EXPECT_DOUBLE_EQ(lines->num(1, QStringLiteral("dsl")), 1);
      // Voided: hidden from the list until "显示作废单据".
      {
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("单据作废后不能继续导入到商品销售单，确认吗？"), true);
        s.toggleVoid();
      }
      EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
      s.chkZf->setChecked(true);
      s.trigger(DocAction::SearchQuery);
      EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
      s.setQueryView(QueryView::Summary);  // the second view is the detail list
      s.trigger(DocAction::SearchQuery);
      EXPECT_EQ(s.queryGrid(QueryView::Summary)->rowCount(), 2);
      ScriptedMessages msgs;
      msgs.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
      s.trigger(DocAction::CancelCheck);
    });
  }
  EXPECT_DOUBLE_EQ(orderLine("ls_dhbz", order), 1);
  EXPECT_EQ(testing_support::text(QStringLiteral("select t_jhrq from jxc_xssp where gl_djh=? order by id"), {order}),
            QStringLiteral("2023-05-06"));
  EXPECT_TRUE(documents::isOrderVoid(sales::salesOrderRules(), order));
  expectBooksHold();
}

// Closing with lines and answering "是" to a save that stops on a check closes the screen
// anyway; the draft line stays stored.
TEST_P(SpddUiTest, CloseWithARefusedSaveClosesAndKeepsTheLines) {
  TF_Spdd s;
  QString number;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    number = s.draft().number();
    s.tghs->clear();
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::Yes);
    msgs.expectInfo(QStringLiteral("请选择客户！"));
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsd")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and a_name=?"), {number, kMe}), 1);
}

// A save after another desk changed the settings says once, before its own boxes, that this
// desk read them again.
TEST_P(SpddUiTest, ASaveSaysOnceThatTheSettingsWereReadAgain) {
  TF_Spdd s;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    s.tghs->clear();
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_stamp=?"), {newSettingsStamp()});  // another desk's save
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::Yes);
    msgs.expectInfo(settingsRereadNotice());
    msgs.expectInfo(QStringLiteral("请选择客户！"));
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(msgs.shown().size(), 3U);
  });
}

// The line editor shows the customer's quotations only when there are some, opening on them;
// the picker starts with the warehouse's goods only.
TEST_P(SpddUiTest, EditorQuotesTabAndPickerDefaults) {
  documents::DraftLines d(sales::salesOrderKind(), kMe, QStringLiteral("2023-05-06"));
  const docs::DocTarget target{&sales::salesOrderKind(), d.number(), QStringLiteral("100001"), QStringLiteral("100001"),
                               docs::DocTarget::Page::Entry};
  {
    TF_Spdd_Sele e({target, documents::ui::LineEditMode::NewGoods, QStringLiteral("G1"), 0, &d});
    EXPECT_EQ(e.quoteCount(), 0);
    auto* pages = e.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) EXPECT_NE(pages->tabText(i), QStringLiteral("报价记录"));
  }
  dm().execSql(QStringLiteral("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,kb_note) values "
                              "('G1',8.5,'100001','2023-05-01','100001','')"));
  {
    TF_Spdd_Sele e({target, documents::ui::LineEditMode::NewGoods, QStringLiteral("G1"), 0, &d});
    EXPECT_EQ(e.quoteCount(), 1);
    auto* quotes = e.findChild<QTableWidget*>(QStringLiteral("quotations"));
    ASSERT_NE(quotes, nullptr);
    auto* pages = e.findChild<QTabWidget*>();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("报价记录"));
    // Taking the quotation over sets the price; OK writes the line with no stock question.
    emit quotes->cellDoubleClicked(0, 1);
    EXPECT_EQ(e.findChild<QLineEdit*>(QStringLiteral("tgsj"))->text().toDouble(), 8.5);
    e.findChild<QLineEdit*>(QStringLiteral("tsl"))->setText(QStringLiteral("1000"));
    QTest::keyClicks(e.findChild<QLineEdit*>(QStringLiteral("tsl")), QStringLiteral("0"));
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("打折后售价小于进价，继续销售吗?"), true);
    QTest::keyClick(&e, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and ls_sl=ls_cksl and ls_dj=8.5"), {d.number()}),
            1);
  TF_Spdd_Add picker(documents::ui::GoodsPickRequest(target, &d));
  EXPECT_TRUE(picker.findChild<QCheckBox*>(QStringLiteral("chkCk"))->isChecked());
  // The order picker lists the customer's goods in the customer's words, as the delivery's does.
  EXPECT_EQ(picker.findChild<QCheckBox*>(QStringLiteral("chkGhs"))->text(), QStringLiteral("显示当前客户的商品"));
  EXPECT_EQ(picker.findChild<QCheckBox*>(QStringLiteral("chkCk"))->text(), QStringLiteral("显示当前仓库的商品"));
}

// The order editor checks the line as typed; only then does a total without a price become
// the price (discount 1, no tax).
TEST_P(SpddUiTest, EditorChecksBeforePricingFromATotal) {
  setSetting(QStringLiteral("cs_jhzk"), 1);
  setSetting(QStringLiteral("cs_xgdj"), 1);
  setSetting(QStringLiteral("cs_zdzk"), QStringLiteral("0.85"));
  documents::DraftLines d(sales::salesOrderKind(), kMe, QStringLiteral("2023-05-06"));
  const docs::DocTarget target{&sales::salesOrderKind(), d.number(), QStringLiteral("100001"), QStringLiteral("100001"),
                               docs::DocTarget::Page::Entry};
  TF_Spdd_Sele e({target, documents::ui::LineEditMode::NewGoods, QStringLiteral("G1"), 0, &d});
  const auto fill = [&e](const char* discount) {
    for (const auto& [field, text] : {std::pair{"tsl", "4"}, {"tgsj", "0"}, {"tdzl", discount}, {"tzje", "100"}}) {
      auto* edit = e.findChild<QLineEdit*>(QLatin1String(field));
      edit->clear();
      QTest::keyClicks(edit, QLatin1String(text));
    }
  };
  {
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("打折率不能低于最低折扣！"));
    fill("0.5");
    QTest::keyClick(&e, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_NE(e.result(), QDialog::Accepted);
  }
  ScriptedMessages msgs;
  msgs.expectQuestion(QStringLiteral("打折后售价小于进价，继续销售吗?"), true)
      .expectQuestion(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"), true);
  fill("1");
  QTest::keyClick(&e, Qt::Key_F5);
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and ls_dj=25 and ls_dzl=1 and ls_tax=0 "
                                 "and ls_zje=100"),
                  {d.number()}),
            1);
}

// The editor's history lists the customer's order lines of the goods whatever the orders'
// state: a pending (unchecked) order shows.
TEST_P(SpddUiTest, EditorHistoryTakesOrdersInAnyState) {
  const QString pending = pendingOrder({QStringLiteral("G1")});
  documents::DraftLines d(sales::salesOrderKind(), kMe, QStringLiteral("2023-05-07"));
  const docs::DocTarget target{&sales::salesOrderKind(), d.number(), QStringLiteral("100001"), QStringLiteral("100001"),
                               docs::DocTarget::Page::Entry};
  TF_Spdd_Sele e({target, documents::ui::LineEditMode::NewGoods, QStringLiteral("G1"), 0, &d});
  auto* history = e.findChild<QTableWidget*>(QStringLiteral("history"));
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->rowCount(), 1);
  EXPECT_EQ(history->item(0, 1)->text(), pending);
}

// The header change of a pending order moves its header and lines together; the entry tab
// keeps its own number and draft lines.
TEST_P(SpddUiTest, HeaderChangeKeepsTheEntryTab) {
  const QString pending = pendingOrder({QStringLiteral("G1"), QStringLiteral("G2")});
  QString moved;
  TF_Spdd s;
  open(
      s,
      [&] {
        scan(s, QStringLiteral("G1"));
        const QString entryNumber = s.jsn->text();
        EXPECT_NE(entryNumber, pending);
        s.showTab(DocTab::Pending);
        ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
        s.trigger(DocAction::ChangeHeader);
        EXPECT_EQ(s.jsn->text(), entryNumber);
        EXPECT_EQ(s.lineGrid()->rowCount(), 1);
        ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
        moved = s.cxGrid2View->currentStr(QStringLiteral("gl_djh"));
        // Closing without saving drops only the entry's lines.
        ScriptedMessages msgs;
        msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存"), platform::Answer::No);
        EXPECT_TRUE(s.requestClose());
      },
      {[&](QDialog* d) {
        auto* m = qobject_cast<TF_Spdd_Modi*>(d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        m->findChild<QDateEdit*>()->setDate(QDate(2023, 5, 2));
        m->save();
        return int(m->saved() ? QDialog::Accepted : QDialog::Rejected);
      }});
  EXPECT_TRUE(moved.startsWith(QStringLiteral("XD230502"))) << moved.toStdString();
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {moved}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=?"), {pending}), 0);
}

// The entry's preview and a stored order's view print the order template, the one without
// sale prices for an operator who may not see them.
TEST_P(SpddUiTest, PrintsTakeTheTemplateByTheSalePriceRight) {
  setSetting(QStringLiteral("cs_shdj"), 0);
  TF_Spdd s;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    s.trigger(DocAction::PreviewDocument);
    ASSERT_EQ(prints_.size(), 1u);
    EXPECT_TRUE(prints_.back().templateFile.endsWith(QStringLiteral("xsd.vrt"))) << prints_.back().templateFile.toStdString();
    EXPECT_EQ(prints_.back().variables.value(QStringLiteral("khName")), s.tghs->text());
    loginState().canSeeSalePrice = false;
    s.trigger(DocAction::PreviewDocument);
    ASSERT_EQ(prints_.size(), 2u);
    EXPECT_TRUE(prints_.back().templateFile.endsWith(QStringLiteral("xsd2.vrt")));
    loginState().canSeeSalePrice = true;
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态"), true);
      s.trigger(DocAction::Save);
    }
    s.showTab(DocTab::Pending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    s.trigger(DocAction::ViewPending);
    ASSERT_EQ(prints_.size(), 3u);
    EXPECT_TRUE(prints_.back().templateFile.endsWith(QStringLiteral("xsd.vrt")));
  });
}

}  // namespace
