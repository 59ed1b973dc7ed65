// Two desks on one set, the second standing for another operator's program on its own
// connection: a sales document saved for a customer, into a warehouse or by a salesman the
// other desk deleted meanwhile; a check after the other desk forbade negative stock.
#include <gtest/gtest.h>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/ui/asking.h"
#include "db/database.h"
#include "returnfixture.h"
#include "sales/linearithmetic.h"
#include "sales/orders.h"
#include "support/twodesks.h"

using testing_support::count;
using Status = docs::ActionResult::Status;

namespace {

class TwoDesks : public SalesReturnTest {
 protected:
  void SetUp() override {
    SalesReturnTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    other_ = otherDesk();
  }
  void TearDown() override {
    other_.reset();
    SalesReturnTest::TearDown();
  }
  std::unique_ptr<Connection> other_;
};
VERINTO_ENGINES(TwoDesks);

// A sales order line as its entry stores it.
void orderLine(const QString& n) {
  dm().execSql(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,ls_dzl,"
                              "ls_je,ls_zje,ls_taxje,ls_qxsl,ls_dhbz,dw_name,g_zhxs,t_zp) "
                              "values (?,'G1',?,1,1,1,10,10,0,1,10,10,0,0,0,'个',1,'')"),
               {n, kMe});
}

// Sale, sales return and sales order × customer, warehouse and salesman deleted meanwhile.
TEST_P(TwoDesks, ASaveNamingWhatTheOtherDeskDeletedIsRefusedWithTheLinesKept) {
  receive(QStringLiteral("G1"), 10, 4);
  testing_support::expectSavesRefusedWhatTheOtherDeskDeleted(
      *other_,
      {{"XS", [](const QString& n) { saleLine(n, kMe); },
        [](documents::DraftLines& d, const documents::TradeEntry& e) {
          sales::runDeliverySave(d, e, sales::prepareDeliverySave(d, e).questions);
        },
        "jxc_lsxsd", "kh_sn"},
       {"XT", [](const QString& n) { returnLine(n, QStringLiteral("G1"), 1, 10); }, [](documents::DraftLines& d, const documents::TradeEntry& e) { sales::runReturnSave(d, e, {}); },
        "jxc_xsthd", "kh_sn"},
       {"XD", orderLine, [](documents::DraftLines& d, const documents::TradeEntry& e) { sales::runSalesOrderSave(d, e); },
        "jxc_xsd", "kh_sn"}},
      true, kMe);
}

// The other desk forbids negative stock after this one signed in: a sale beyond stock that
// this desk's operator had accepted short is refused at its check, and the check's result says
// it read the settings again, once.
TEST_P(TwoDesks, ACheckFollowsTheNegativeStockSettingAsStored) {
  receive(QStringLiteral("G1"), 100, 4);
  testing_support::DocHeader h;
  const QString sale = testing_support::storeSale(h, {{QStringLiteral("G1"), 150, 10}});
  const docs::Prepared asked = docs::prepareCheck(this->sale(), sale);
  ASSERT_EQ(asked.questions.size(), 1);  // short, and allowed as this desk read the settings
  EXPECT_FALSE(asked.settingsReread);
  other_->exec(QStringLiteral("update jxc_xtcs set cs_kc=0,cs_stamp=?"), {newSettingsStamp()});
  const docs::ActionResult r = docs::runCheck(this->sale(), sale, {asked.questions});
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=? and ls_status=1"), {sale}), 0);
  EXPECT_FALSE(books::negativeStockAllowed());
  EXPECT_TRUE(r.settingsReread);
  EXPECT_FALSE(docs::prepareCheck(this->sale(), sale).settingsReread);  // once
  // Allowed again by the other desk: the same check posts without signing in again.
  other_->exec(QStringLiteral("update jxc_xtcs set cs_kc=1,cs_xsws=4,cs_stamp=?"), {newSettingsStamp()});
  const docs::Prepared again = docs::prepareCheck(this->sale(), sale);
  EXPECT_EQ(books::moneyDecimals(), 4);
  EXPECT_TRUE(again.settingsReread);
  ASSERT_EQ(again.questions.size(), 1);
  const docs::ActionResult posted = docs::runCheck(this->sale(), sale, {again.questions});
  EXPECT_TRUE(posted.posted()) << posted.message.toStdString();
  EXPECT_FALSE(posted.settingsReread);
}

// The check and the cancel asked on a screen tell the operator once that the settings were
// read again, before the questions; nothing when they were not.
TEST_P(TwoDesks, TheScreensCheckAndCancelTellTheSettingsReadAgainOnce) {
  receive(QStringLiteral("G1"), 10, 4);
  testing_support::DocHeader h;
  const QString sale = testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
  {
    testing_support::ScriptedMessages messages;
    other_->exec(QStringLiteral("update jxc_xtcs set cs_stamp=?"), {newSettingsStamp()});
    messages.expectInfo(settingsRereadNotice());
    EXPECT_EQ(docs::checkAsking(this->sale(), sale).status, Status::Posted);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.shown().size(), 1U);
  }
  {
    testing_support::ScriptedMessages messages;
    other_->exec(QStringLiteral("update jxc_xtcs set cs_stamp=?"), {newSettingsStamp()});
    messages.expectInfo(settingsRereadNotice());
    messages.expectQuestion(sale, true);  // the cancel's confirmation
    EXPECT_EQ(docs::cancelAsking(this->sale(), sale).status, Status::Cancelled);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.shown().size(), 2U);
  }
  testing_support::ScriptedMessages messages;
  EXPECT_EQ(docs::checkAsking(this->sale(), sale).status, Status::Posted);
  EXPECT_TRUE(messages.shown().empty());
}

// A sale's save follows the settings as stored: its prepare says it read them again, and so
// does a save that checks, when the other desk changed them between the two.
TEST_P(TwoDesks, ASaveSaysItReadTheSettingsAgain) {
  receive(QStringLiteral("G1"), 10, 4);
  addLine(QStringLiteral("G1"), 1, 10);
  const documents::TradeEntry e = entry(10, 10);
  other_->exec(QStringLiteral("update jxc_xtcs set cs_shdj=1,cs_stamp=?"), {newSettingsStamp()});
  const sales::DeliverySavePrepared p = sales::prepareDeliverySave(*draft_, e);
  ASSERT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
  EXPECT_TRUE(p.settingsReread);
  EXPECT_FALSE(sales::prepareDeliverySave(*draft_, e).settingsReread);  // once
  other_->exec(QStringLiteral("update jxc_xtcs set cs_stamp=?"), {newSettingsStamp()});
  const documents::SaveResult saved = sales::runDeliverySave(*draft_, e, p.accepted());
  EXPECT_EQ(saved.status, documents::SaveResult::Status::Checked) << saved.message.toStdString();
  EXPECT_TRUE(saved.settingsReread);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=? and ls_status=1"), {saved.number}), 1);
}

// A check of a document the other desk checked, or deleted, since the list was read says so,
// once, and asks nothing first: the sale the other desk checked short is not offered as short
// again.
TEST_P(TwoDesks, ACheckTellsWhatTheOtherDeskDidMeanwhile) {
  receive(QStringLiteral("G1"), 10, 4);
  testing_support::ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("该单据已被其他操作员审核！"));
  testing_support::DocHeader h;
  const QString checked = testing_support::storeSale(h, {{QStringLiteral("G1"), 15, 10}});
  const docs::Prepared short15 = docs::prepareCheck(sale(), checked);  // the other desk
  ASSERT_EQ(short15.questions.size(), 1);
  ASSERT_TRUE(docs::runCheck(sale(), checked, {short15.questions}).posted());
  EXPECT_TRUE(docs::prepareCheck(sale(), checked).questions.isEmpty());
  EXPECT_EQ(docs::checkAsking(sale(), checked).status, Status::AlreadyChecked);
  const QString deleted = testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
  other_->exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {deleted});
  other_->exec(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {deleted});
  messages.expectInfo(QStringLiteral("单据") + deleted + QStringLiteral("已被删除，不能审核！"));
  EXPECT_EQ(docs::checkAsking(sale(), deleted).status, Status::NoLines);
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_EQ(messages.shown().size(), 2U);
}

// A line change on the pending page of a document the other desk deleted says the document was
// deleted, not that its goods were.
TEST_P(TwoDesks, ALineChangeToADeletedDocumentSaysTheDocumentWent) {
  testing_support::DocHeader h;
  const QString sale = testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
  const qlonglong line = count(QStringLiteral("select max(id) from jxc_lsxssp where gl_djh=?"), {sale});
  other_->exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {sale});
  other_->exec(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {sale});
  const sales::CellEditResult r =
      sales::editLineCell(line, QStringLiteral("ls_sl"), QStringLiteral("3"), documents::LinePage::Pending, sale);
  EXPECT_FALSE(r.applied);
  EXPECT_EQ(r.message, QStringLiteral("单据") + sale + QStringLiteral("已被删除，不能修改！"));
}

// A return saved against a sale the other desk cancelled meanwhile is refused at its save,
// naming the cancel, as its line editor would have bounded the line.
TEST_P(TwoDesks, AReturnOfASaleTheOtherDeskCancelledIsRefusedAtItsSave) {
  receive(QStringLiteral("G1"), 10, 4);
  const QString sold = checkedSale({{QStringLiteral("G1"), 3, 10}});
  const QString link = testing_support::text(QStringLiteral("select idck from jxc_lsxssp where gl_djh=?"), {sold});
  returnDraft_->store([&](const QString& n) {
    dm().execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_zsl,th_dj,th_taxdj,th_tax,th_dzl,th_je,"
                                "th_zje,th_taxje,th_cbj,th_zcb,dw_name,g_zhxs,idck,gl_djh2) "
                                "values (?,'G1',?,2,2,10,10,0,1,20,20,0,4,8,'个',1,?,?)"),
                 {n, kMe, link, sold});
  });
  const docs::Prepared cancel = docs::prepareCancel(sale(), sold, true);
  ASSERT_FALSE(cancel.refused()) << cancel.refusal.toStdString();
  ASSERT_TRUE(docs::runCancel(sale(), sold, {cancel.questions, true}).cancelled());  // the other desk
  try {
    sales::runReturnSave(*returnDraft_, entry(20, 0), {});
    ADD_FAILURE() << "saved";
  } catch (const CoreError& refused) {
    EXPECT_EQ(refused.message(), QStringLiteral("销售单【") + sold + QStringLiteral("】已取消审核或已删除，不能退货！"));
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthd")), 0);
  EXPECT_EQ(returnDraft_->lineCount(), 1);
}

// Asked on a screen, an action whose prepare or run (or both) read the settings again tells
// the operator once.
TEST(SettingsReadAgain, AnActionTellsItOnce) {
  struct Case {
    bool prepared, ran;
    std::size_t told;
  };
  for (const Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 1}}) {
    testing_support::ScriptedMessages messages;
    for (std::size_t i = 0; i < c.told; ++i) messages.expectInfo(settingsRereadNotice());
    const docs::ActionResult r = docs::askThenRun(
        [&] { return docs::Prepared{.settingsReread = c.prepared}; },
        [&](const docs::Answers&) {
          docs::ActionResult posted;
          posted.status = Status::Posted;
          posted.settingsReread = c.ran;
          return posted;
        });
    EXPECT_TRUE(r.posted());
    EXPECT_TRUE(messages.allConsumed()) << c.prepared << c.ran;
    EXPECT_EQ(messages.shown().size(), c.told) << c.prepared << c.ran;
  }
  EXPECT_EQ(settingsRereadNotice(), QStringLiteral("系统参数已被其他操作员修改，已重新读取"));
}

}  // namespace
