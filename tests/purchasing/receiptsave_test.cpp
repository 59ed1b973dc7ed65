/*
 * Takes a purchase receipt from an operator's draft to a stored and possibly checked document.
 * prepareSave answers with a refusal or a question, and runSave writes the header and lines and
 * then checks the receipt if cs_shdj says so. The tests put lines into draft_ and set the settings
 * before saving, then read the result back from the tables: jxc_jhd for the header, jxc_jhsp for
 * the lines, and jxc_goodslist for rows that exist once a receipt is checked. A test that saves
 * repeatedly in a loop builds a new draft for each case.
 */
#include <gtest/gtest.h>

#include "core/loginstate.h"
#include "receiptfixture.h"
#include "support/failures.h"

using documents::SaveResult;
using testing_support::count;
using testing_support::num;
using testing_support::text;

namespace {

// The empty subclass gives these tests a suite name of their own, which the engine instantiation
// at the end refers to.
class ReceiptSaveTest : public ReceiptTest {};

// cs_shdj is read as text; an empty value counts as on.

TEST_P(ReceiptSaveTest, TheFourRefusalsComeInOrderAndTheQuestionFollowsTheCheckSetting) {
  // Everything is missing at first and is then filled in one field at a time, so each refusal
  // proves its place in the order. The supplier is two spaces and not empty, which must count as
  // missing too.
  documents::TradeEntry e = entry(1000, 1000);
  e.partnerText = QStringLiteral("  ");
  e.handlerText.clear();
  e.warehouseText.clear();
  EXPECT_EQ(purchasing::prepareSave(*draft_, e).refusal, QStringLiteral("单据中没有业务发生，不能保存！"));
  addLine();
  EXPECT_EQ(purchasing::prepareSave(*draft_, e).refusal, QStringLiteral("请选择供货商！"));
  e.partnerText = QStringLiteral("默认供货商");
  EXPECT_EQ(purchasing::prepareSave(*draft_, e).refusal, QStringLiteral("请选择经办人！"));
  e.handlerText = QStringLiteral("默认员工");
  EXPECT_EQ(purchasing::prepareSave(*draft_, e).refusal, QStringLiteral("请选择仓库！"));
  e.warehouseText = QStringLiteral("主仓库");
  struct Case {
    const char* setting;
    bool checks;
  };
  // The question warns that saving also checks, so it has to agree with checkOnSave for every
  // spelling of the setting. Without the check there is still no refusal, just no such warning.
  for (const Case& c : {Case{"", true}, Case{"0", false}, Case{"False", false}, Case{"1", true}}) {
    setCheckOnSave(c.setting);
    const purchasing::SavePrepared p = purchasing::prepareSave(*draft_, e);
    EXPECT_TRUE(p.refusal.isEmpty());
    EXPECT_EQ(purchasing::checkOnSave(), c.checks) << c.setting;
    EXPECT_EQ(p.question.startsWith(QStringLiteral("单据保存后将直接审核")), c.checks) << c.setting;
  }
}

TEST_P(ReceiptSaveTest, SaveWithAndWithoutTheCheck) {
  struct Case {
    const char* setting;
    SaveResult::Status status;
    int checked;
    bool savedLog;
  };
  // A save that checks at once must not leave the log entry for an unchecked receipt; a save
  // without the check must.
  const Case cases[] = {{"", SaveResult::Status::Checked, 1, false},
                        {"0", SaveResult::Status::Saved, 0, true},
                        {"1", SaveResult::Status::Checked, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The previous case has already saved its draft, so each case starts from a new one with a
    // single line.
    draft_ = std::make_unique<documents::DraftLines>(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
    addLine();
    setCheckOnSave(c.setting);
    const SaveResult r = purchasing::runSave(*draft_, entry(1000, 1000));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {r.number}).toInt(), c.checked);
    // An exact minute can be expected because the time comes from the test's fixed clock and not
    // from the machine.
    EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd where gl_djh=?"), {r.number}), QStringLiteral("2023-05-06 10:00"));
    if (c.savedLog) {
      EXPECT_EQ(lastLog(), QStringLiteral("增加未审核进货单") + r.number + QStringLiteral("，共1种商品"));
    } else {
      // The search needs the receipt's number as well as the wording, because the entry logged by
      // the "0" case is still in the table when the "1" case runs.
      EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note like '增加未审核进货单%' and log_note like ?"),
                      {QString(QStringLiteral("%") + r.number + QStringLiteral("%"))}),
                0);
    }
    // The draft has one line, so the expected status, 1 or 0, also serves as the expected number
    // of posted rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {r.number}), c.checked);
  }
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// Another desk's change of the settings reaches a save: its prepare says it read them again,
// once, and so does the save whose check read them again (a change between the two).
TEST_P(ReceiptSaveTest, ASaveSaysItReadTheSettingsAgain) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  addLine();
  const documents::TradeEntry e = entry(1000, 1000);
  // The new stamp goes straight into the database, past this session's settings in memory. The
  // session can notice the change just by comparing stamps, as with a real second desk.
  const auto otherDeskWrites = [] {
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_stamp=?"), {newSettingsStamp()});
  };
  EXPECT_FALSE(purchasing::prepareSave(*draft_, e).settingsReread);
  otherDeskWrites();
  const purchasing::SavePrepared p = purchasing::prepareSave(*draft_, e);
  EXPECT_TRUE(p.settingsReread);
  EXPECT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
  // The prepare before this one has taken over the new stamp, so nothing is left to read again and
  // the flag must not stick.
  EXPECT_FALSE(purchasing::prepareSave(*draft_, e).settingsReread);
  // This change falls after the last prepare, so the save has to discover it on its own and still
  // finish the check.
  otherDeskWrites();
  const SaveResult r = purchasing::runSave(*draft_, e);
  EXPECT_EQ(r.status, SaveResult::Status::Checked) << r.message.toStdString();
  EXPECT_TRUE(r.settingsReread);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {r.number}), 1);
}

TEST_P(ReceiptSaveTest, SettlementAndDiscountModeWithPayable1000AndPaid900) {
  struct Case {
    int settlement;
    const char* mode;  // cs_xsjgts
    double headerPayable, headerPaid, balancingLine, discount;
  };
  // The line totals 1000 and 900 is paid. Settlement 0 must make the missing 100 disappear: mode 0
  // lowers the lines and the payable to 900, while mode 1 keeps 1000 in the header and records a
  // discount of 100 with a line of -100. Settlement 1 leaves 100 owed, so the mode makes no
  // difference.
  const Case cases[] = {
      {0, "0", 900, 900, 0, 0},     // spread: the lines now total what was paid
      {0, "1", 1000, 900, -100, 100},  // a balancing line of the goods 00000000
      {1, "0", 1000, 900, 0, 0},    // the rest stays payable: nothing reconciled
      {1, "1", 1000, 900, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.settlement) + c.mode);
    draft_ = std::make_unique<documents::DraftLines>(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
    addLine();
    testing_support::setSetting(QStringLiteral("cs_xsjgts"), QString::fromLatin1(c.mode));
    setCheckOnSave("1");
    const SaveResult r = purchasing::runSave(*draft_, entry(1000, 900, c.settlement));
    ASSERT_EQ(r.status, SaveResult::Status::Checked) << r.message.toStdString();
    EXPECT_NEAR(num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {r.number}), c.headerPayable, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {r.number}), c.headerPaid, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select j_yhje from jxc_jhd where gl_djh=?"), {r.number}), c.discount, 1e-8);
    // A sum over no rows is null in SQL; coalesce turns it into the 0 expected where no balancing
    // line was added.
    EXPECT_NEAR(num(QStringLiteral("select coalesce(sum(jh_zje),0) from jxc_jhsp where gl_djh=? and g_sn='00000000'"), {r.number}),
                c.balancingLine, 1e-8);
    if (c.settlement == 0 && QLatin1String(c.mode) == QLatin1String("0")) {
      EXPECT_NEAR(num(QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), {r.number}), 900, 1e-8);
    }
  }
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

TEST_P(ReceiptSaveTest, ReceivedQuantitiesFollowTheStockInSetting) {
  for (const bool separate : {false, true}) {
    draft_ = std::make_unique<documents::DraftLines>(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
    addLine();
    // The received quantity is cleared first, so the 100 expected below can come from the save
    // alone and not from the way the line was entered.
    dm().execSql(QStringLiteral("update jxc_jhsp set jh_rksl=0 where gl_djh=?"), {draft_->number()});
    testing_support::setSetting(QStringLiteral("cs_sprk"), separate ? 1 : 0);
    // With the check off, nothing but the save itself can have filled the quantity.
    setCheckOnSave("0");
    const SaveResult r = purchasing::runSave(*draft_, entry(1000, 1000));
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select jh_rksl from jxc_jhsp where gl_djh=?"), {r.number}), separate ? 0 : 100);
  }
}

TEST_P(ReceiptSaveTest, ARefusedCheckLeavesTheReceiptSavedAndPending) {
  // The posting refuses a goods that does not exist (a handler that does not exist, which this
  // test used before, is now refused by the save itself).
  addLine(QStringLiteral("NOGOODS"));
  setCheckOnSave("1");
  // The unknown goods gets through the save and is found by the check. The two therefore have
  // separate outcomes: the header stays with status 0, no goods row is posted, and the message
  // carries the reason.
  const SaveResult r = purchasing::runSave(*draft_, entry(1000, 1000));
  EXPECT_EQ(r.status, SaveResult::Status::CheckRefused);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=? and j_status=0"), {r.number}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {r.number}), 0);
}

TEST_P(ReceiptSaveTest, ANumberSavedMeanwhileByAnotherOperatorIsReplacedAndTheLinesMove) {
  addLine();
  addLine(QStringLiteral("G2"), 1, 4);
  // The number is remembered before the save, because the draft takes on the new one.
  const QString shown = draft_->number();
  testing_support::DocLine theirs(QStringLiteral("G2"), 1, 4);
  theirs.enteredBy = QStringLiteral("别人");
  testing_support::DocHeader header;
  header.number = shown;
  header.enteredBy = QStringLiteral("别人");
  // The other operator's receipt is stored under the number this draft is still showing, so the
  // save finds it taken.
  testing_support::storePurchaseReceipt(header, {theirs});
  setCheckOnSave("0");
  const SaveResult r = purchasing::runSave(*draft_, entry(1004, 1004));
  EXPECT_NE(r.number, shown);
  EXPECT_EQ(draft_->number(), r.number);
  EXPECT_EQ(linesOf(r.number, QStringLiteral("测试员")), 2);
  EXPECT_EQ(linesOf(shown, QStringLiteral("测试员")), 0);
  // The other operator's header must survive alone under the old number, neither overwritten nor
  // doubled.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {shown}), 1);
}

TEST_P(ReceiptSaveTest, AFailureAtAnyStepOfTheSaveRollsEverythingBack) {
  addLine();
  addLine(QStringLiteral("G2"), 1, 4);
  // Another operator's lines under the number: the save also moves the number.
  draftLine(draft_->number(), QStringLiteral("别人"));
  testing_support::setSetting(QStringLiteral("cs_xsjgts"), QStringLiteral("1"));
  setCheckOnSave("1");
  // Confirms the starting point: two lines of this operator, not counting the other operator's
  // line under the same number.
  ASSERT_EQ(linesOf(draft_->number(), QStringLiteral("测试员")), 2);
  // The entry pays 900 of 1004 with settlement 0, so the save also has to reconcile 104, on top of
  // moving the number and checking. That brings these steps within reach of the injected failures.
  const testing_support::FailingAction save{
      .action = [&] { purchasing::runSave(*draft_, entry(1004, 900, 0)); },
      // The tables hold the log, the headers and the draft's lines.
      .watched =
          [&] {
            testing_support::View v = testing_support::booksTables();
            // The draft's number lives in memory, where a database rollback cannot restore it, so
            // it is watched along with the tables.
            v.insert(QStringLiteral("the draft's number"), draft_->number());
            return v;
          },
      .counted =
          [&] {
            // The counted run uses a separate draft object, so a successful save does not change
            // the number held by draft_.
            documents::DraftLines probe(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
            EXPECT_EQ(purchasing::runSave(probe, entry(1004, 900, 0)).status, SaveResult::Status::Checked);
          },
  };
  // A fatal failure inside the helper would merely return from the helper; this wrapper ends the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(testing_support::expectFailureAtEveryStatement(save, 5));
  // The same draft must still save normally after all those failures, which shows that no
  // half-finished state was left in it.
  EXPECT_EQ(purchasing::runSave(*draft_, entry(1004, 900, 0)).status, SaveResult::Status::Checked);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

VERINTO_ENGINES(ReceiptSaveTest);

}  // namespace
