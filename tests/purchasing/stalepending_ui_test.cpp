// The purchase receipt screen's pending list, read before another operator checked the
// receipt in another copy of the program (a second process with its own connection to the
// same books): a change from it is refused with the system's text, nothing is written, and
// the list is read again (the checked receipt leaves it).
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "core/doccheck.h"
#include "db/datamodule.h"
#include "documents/docfixture.h"
#include "documents/pendingguard.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/purchasedialogs.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using testing_support::ScriptedMessages;

namespace {

// The other copy's order: the books and the receipt it checks, as "target|number".
const char* kOtherCopy = "VERINTO_STALE_PENDING_CHECKER";

}  // namespace

// The other copy of the program: the administrator checks the receipt; run only by the test
// below, with its order in the environment.
TEST(StalePendingOtherCopy, DISABLED_Check) {
  const QStringList order = qEnvironmentVariable(kOtherCopy).split(QLatin1Char('|'));
  ASSERT_EQ(order.size(), 2) << "started without an order";
  dm().ADOConn.open(order[0]);
  testing_support::signIn(QStringLiteral("admin"));
  const docs::ActionResult r = checkPurchaseReceipt(order[1]);
  std::fprintf(stdout, "@@ %s %s\n", r.posted() ? "posted" : "refused", r.message.toUtf8().constData());
  std::fflush(stdout);
  dm().ADOConn.close();
}

namespace {

class StalePendingUiTest : public DocumentsTest {
 protected:
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  static QString pendingReceipt() {
    testing_support::DocHeader h;
    return testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), 2, 10}});
  }
  // The administrator checks the receipt in his own copy of the program.
  void checkedByAnother(const QString& number) {
    QProcess other;
    QProcessEnvironment env = testing_support::childProcessEnvironment();
    env.insert(QString::fromLatin1(kOtherCopy), target_ + QLatin1Char('|') + number);
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=StalePendingOtherCopy.DISABLED_Check")});
    ASSERT_TRUE(other.waitForFinished(120000));
    const QString out = QString::fromUtf8(other.readAll());
    ASSERT_TRUE(out.contains(QStringLiteral("@@ posted"))) << out.toStdString();
  }
};
VERINTO_ENGINES(StalePendingUiTest);

TEST_P(StalePendingUiTest, AChangeFromAStaleListIsRefusedShownAndTheListRefreshed) {
  const QString a = pendingReceipt();
  TF_Cgjh s;
  showFromMenu(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    ASSERT_EQ(s.cxGrid3View->rowCount(), 1);
    checkedByAnother(a);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1) << "the list is stale";
    {
      ScriptedMessages msgs;
      msgs.expectInfo(documents::kAlreadyChecked);
      emit s.cxGrid3View->cellEdited(s.cxGrid3View->value(0, QStringLiteral("id")), QStringLiteral("jh_sl"),
                                     QStringLiteral("6"));
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0) << "the list was read again";
    EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select jh_sl from jxc_jhsp where gl_djh=?"), {a}), 2);
    EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {a}), 20);

    // A second receipt, checked while the list shows it, is not deleted either.
    const QString b = pendingReceipt();
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    checkedByAnother(b);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("您确定要删除“待审核”单据吗！"), true).expectInfo(documents::kAlreadyChecked);
      s.trigger(DocAction::DeletePending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
    EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {b}), 1);
    EXPECT_EQ(testing_support::count(QStringLiteral("select max(j_status) from jxc_jhd where gl_djh=?"), {b}), 1);
  });
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// Lina's "修改商品" in the line editor, to 6, after the administrator checked the receipt: the
// editor closes on the refusal and the list is read again.
TEST_P(StalePendingUiTest, TheLineEditorOfAStaleListIsRefusedAndTheListRefreshed) {
  purchasing::installDocumentDialogs();
  const QString a = pendingReceipt();
  TF_Cgjh s;
  ScriptedMessages msgs;
  showFromMenu(
      s,
      [&] {
        s.showTab(DocTab::Pending);
        s.trigger(DocAction::SearchPending);
        ASSERT_EQ(s.cxGrid3View->rowCount(), 1);
        checkedByAnother(a);
        msgs.expectInfo(documents::kAlreadyChecked);
        s.trigger(DocAction::PendingModifyLine);
        EXPECT_TRUE(msgs.allConsumed());
        EXPECT_EQ(s.cxGrid2View->rowCount(), 0) << "the list was read again";
      },
      {[](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgjh_Sele"));
        auto* qty = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
        qty->selectAll();
        QTest::keyClicks(qty, "6");
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        return d->result();
      }});
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select jh_sl from jxc_jhsp where gl_djh=?"), {a}), 2);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select sum(gl_sl) from jxc_goodslist where gl_djh=?"), {a}), 2);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

}  // namespace
