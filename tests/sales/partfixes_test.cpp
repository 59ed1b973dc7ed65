// The sales screens, case by case (both engines): the automatic print after a save offers the
// template chooser as every other print of a sale does.
#include <QRadioButton>
#include <QTest>

#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/spxs.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "deliveryfixture.h"

using documents::ui::PrintWay;
using testing_support::ScriptedMessages;

namespace {

class SalesPartFixes : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::installShippedReports();
    documents::ui::printSink() = [this](const platform::report::Report& r, PrintWay way, QWidget*) {
      printed_.push_back({r.templateFile(), way});
      return true;
    };
    documents::ui::dialogHooks().pickGoods = [](QWidget*, const documents::ui::GoodsPickRequest& req) {
      if (!req.draft) return false;
      req.draft->store([](const QString& n) { saleLine(n, kMe, QStringLiteral("G1"), 1, 10); });
      return true;
    };
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    DeliveryTest::TearDown();
  }
  std::vector<std::pair<QString, PrintWay>> printed_;
};
VERINTO_ENGINES(SalesPartFixes);

// "单据保存时自动打印" with "打印销售单时选择打印格式" on: the save offers the chooser first and
// the saved delivery goes straight to the printer on the template chosen.
TEST_P(SalesPartFixes, TheAutomaticPrintAfterASaveOffersTheChooser) {
  testing_support::setSetting(QStringLiteral("cs_djzddy"), 1);
  testing_support::setSetting(QStringLiteral("cs_cs010"), 1);
  receive(QStringLiteral("G1"), 10, 4);
  TF_Spxs s;
  showFromMenu(
      s,
      [&] {
        QTest::keyClick(&s, Qt::Key_F2);
        ASSERT_EQ(s.lineGrid()->rowCount(), 1);
        ScriptedMessages msgs;
        msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态"), true);
        QTest::keyClick(&s, Qt::Key_F5);
        EXPECT_TRUE(msgs.allConsumed());
      },
      {[](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_PrinSele"));
        d->findChild<QRadioButton*>(QStringLiteral("rPrin2"))->click();
        return int(QDialog::Accepted);
      }});
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0].second, PrintWay::Direct);
  EXPECT_TRUE(printed_[0].first.contains(QStringLiteral("spxs4"))) << printed_[0].first.toStdString();
}

}  // namespace
