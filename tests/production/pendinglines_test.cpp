// A pending production receipt, production return, department issue or department return
// that a second operator changes, adds goods to and checks: every line stays the document's
// (its operator's), the check posts them all under the document's own number, and nothing
// moves to a new number.
#include <gtest/gtest.h>

#include <functional>

#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "production/deptissues.h"
#include "production/deptreturns.h"
#include "production/issuelines.h"
#include "production/productionreceipts.h"
#include "production/workshopday.h"
#include "support/books.h"

namespace pendinglines_test {

using namespace testing_support;
using production::IssueLineSource;
using production::LineSource;
using production::ProductionTarget;
using CheckStatus = docs::ActionResult::Status;

const QString kScrew = QStringLiteral("41000001");
const QString kPlate = QStringLiteral("41000002");
const QString kStore = QStringLiteral("100001");
const QString kDay = QStringLiteral("2023-05-08");
const QString kMe = QStringLiteral("测试员");
// The two operators sign in one after the other. kMe saves each document, kOther changes and
// checks it, and the lines must still carry kMe's name afterwards.
const QString kOther = QStringLiteral("李四");

// One set of header fields serves every save below: receipts, issues and both kinds of return.
production::IssueEntry entry() {
  return {.warehouse = kStore, .warehouseText = "主仓库", .department = "100002", .departmentText = "生产部",
          .handler = "100001", .handlerText = "经办人", .note = "在产"};
}

// Expects one row per goods under the number, which holds here because each document lists a goods
// once. The table name comes from the kind, so the same lookup serves all four documents.
qlonglong lineOf(const docs::DocumentKind& k, const QString& number, const QString& goods) {
  return text(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=? and g_sn=?"),
              {number, goods})
      .toLongLong();
}

// A production receipt or return of 2 screws saved pending by the signed-in operator.
QString savedProduction(bool isReturn) {
  documents::DraftLines d{isReturn ? production::productionReturnKind() : production::receiptKind(), kMe, kDay};
  const ProductionTarget t{.isReturn = isReturn, .draft = &d, .warehouse = kStore};
  // An empty optional is the result wanted from staging. The goods go to the staging rows first,
  // and the copy then makes them lines of the draft. Only after that copy can lineOf find the row
  // whose price and quantity are written next.
  EXPECT_FALSE(production::stageProductionGoods(t, {kScrew}, kMe).has_value());
  production::copyStagedIntoProduction(t, kMe);
  EXPECT_TRUE(production::writeProductionLine(t, LineSource::EntryLine, kScrew, lineOf(t.kind(), d.number(), kScrew),
                                              {.price = 3, .qty = 2}, kMe));
  const docs::Prepared p = production::prepareReceiptSave(d, entry());
  // The questions raised by the preparation go straight on to the save. A refusal is not tested
  // here; the test body asserts that the returned number is not empty.
  return production::runReceiptSave(d, entry(), p.questions).number;
}

// The other operator changes the screws to 3 and adds a plate, as the production screens do.
void changeAndAddProduction(bool isReturn, const QString& n) {
  // The target names the pending number instead of a draft, so the same calls now work on the
  // saved document.
  const ProductionTarget t{.isReturn = isReturn, .pendingNumber = n, .warehouse = kStore};
  EXPECT_TRUE(production::writeProductionLine(t, LineSource::PendingLine, kScrew, lineOf(t.kind(), n, kScrew),
                                              {.price = 3, .qty = 3}, kOther));
  // No quantity is given for the plate. The test's total of 4 counts on 1 plate beside the 3
  // screws.
  EXPECT_FALSE(production::stageProductionGoods(t, {kPlate}, kOther).has_value());
  production::copyStagedIntoProduction(t, kOther);
}

// A department issue of 2 screws saved pending.
QString savedIssue() {
  documents::DraftLines d{production::issueKind(), kMe, kDay};
  production::addIssueLine(d, kScrew, 2, kStore);
  const docs::Prepared p = production::prepareIssueSave(d, entry());
  return production::runIssueSave(d, entry(), p.questions).number;
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function, and
// the calling test carries on.
void changeAndAddIssue(const QString& n) {
  const production::IssueTarget t = production::pendingIssueTarget(n);
  const qlonglong line = lineOf(production::issueKind(), n, kScrew);
  // The line's present values are read first and only the quantity is altered, so the write puts
  // the other fields back as they were read.
  std::optional<production::IssueLineValues> v =
      production::issueLineValues(t, IssueLineSource::PendingLine, kScrew, line);
  ASSERT_TRUE(v.has_value());
  v->qty = 3;
  EXPECT_TRUE(production::writeIssueLineValues(IssueLineSource::PendingLine, line, *v, kOther));
  production::stageIssueGoods({kPlate}, 1, kStore, kDay, kOther);
  production::copyStagedIntoPendingIssue(n, kOther);
}

// A department return of 2 of the 10 screws a checked issue gave out (5 plates besides).
QString savedReturn() {
  documents::DraftLines issue{production::issueKind(), kMe, kDay};
  production::addIssueLine(issue, kScrew, 10, kStore);
  production::addIssueLine(issue, kPlate, 5, kStore);
  const docs::Prepared ip = production::prepareIssueSave(issue, entry());
  const QString issued = production::runIssueSave(issue, entry(), ip.questions).number;
  // The issue is checked before the return is built, since the return line is staged from the id
  // of an issue line.
  EXPECT_EQ(docs::runCheck(production::issueKind(), issued).status, CheckStatus::Posted);
  documents::DraftLines d{production::returnKind(), kMe, kDay};
  production::stageReturnLine(lineOf(production::issueKind(), issued, kScrew), 2, 3, QString(), kMe);
  production::copyStagedIntoReturn(d);
  const docs::Prepared p = production::prepareReturnSave(d, entry());
  return production::runReturnSave(d, entry(), p.questions).number;
}

// Raises the returned screws from 2 to 3, within the 10 issued, then adds 1 plate at 8, the price
// it was received at. The rewrite takes no operator, while the staging and the copy are done as
// kOther.
void changeAndAddReturn(const QString& n) {
  production::rewriteReturnLine(lineOf(production::returnKind(), n, kScrew), 3, 3, QString(), documents::LinePage::Pending);
  // savedReturn hands back only the return's number, so an issue that gave out plates has to be
  // looked up here.
  const QString issued = text("select gl_djh from jxc_bmlysp where g_sn=? and ly_flag=1", {kPlate});
  production::stageReturnLine(lineOf(production::issueKind(), issued, kPlate), 1, 8, QString(), kOther);
  production::copyStagedIntoPendingReturn(n, kOther);
}

// One document kind's run through the test: save returns the pending number, and changeAndAdd
// receives it. The kind is held as a function and fetched when its case runs.
struct PendingCase {
  const char* name;
  const docs::DocumentKind& (*kind)();
  std::function<QString()> save;
  std::function<void(const QString&)> changeAndAdd;
};

class PendingLines : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested again
    // before touching the books.
    if (IsSkipped()) return;
    production_fixture::startWorkshopDay(kScrew, kPlate);
    // Moving average costing, so no batch has to be named. With cs_kc at 1 a shortage raises a
    // question instead of a refusal, and cs_shdj at 0 leaves saved documents pending.
    setSetting("cs_cs032", 0);
    setSetting("cs_kc", 1);
    setSetting("cs_shdj", 0);
    DocHeader h;
    h.date = "2023-05-02";
    // Stock dated before the workshop day, enough for all the cases together, which run on the
    // same books.
    ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kScrew, 100, 3}, {kPlate, 50, 8}})).status,
              CheckStatus::Posted);
  }
  void TearDown() override {
    // Googletest calls TearDown after a skipped SetUp too, so this also runs when startWorkshopDay
    // did not.
    platform::clock::release();
    BooksTest::TearDown();
  }
};
VERINTO_ENGINES(PendingLines);

TEST_P(PendingLines, AnotherOperatorsChangeAndAddedGoodsArePostedWithTheDocument) {
  const PendingCase cases[] = {
      {"production receipt", production::receiptKind, [] { return savedProduction(false); },
       [](const QString& n) { changeAndAddProduction(false, n); }},
      {"production return", production::productionReturnKind, [] { return savedProduction(true); },
       [](const QString& n) { changeAndAddProduction(true, n); }},
      {"department issue", production::issueKind, savedIssue, changeAndAddIssue},
      {"department return", production::returnKind, savedReturn, changeAndAddReturn},
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const docs::DocumentKind& k = c.kind();
    signIn(kMe);
    const QString n = c.save();
    ASSERT_FALSE(n.isEmpty());
    signIn(kOther);
    c.changeAndAdd(n);
    const docs::Prepared p = docs::prepareCheck(k, n);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    // The questions from prepareCheck are passed back as accepted, so the check runs with each of
    // them answered yes.
    const docs::ActionResult r = docs::runCheck(k, n, {.accepted = p.questions, .prepared = true});
    if (r.status != CheckStatus::Posted) {
      ADD_FAILURE() << r.message.toStdString();
      continue;
    }
    // Counts pending headers under every number, not just n, so a line split off into a new
    // pending document would show up here.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where ") + k.status() +
                    QStringLiteral("=0")),
              0)
        << "nothing was moved to a number of its own";
    // Both lines bear kMe's name, including the plate that kOther staged and copied in.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.lines() + QStringLiteral(" where gl_djh=? and a_name=?"),
                    {n, kMe}),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.lines() + QStringLiteral(" where a_name=?"), {kOther}), 0);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 2);
    // 3 screws and 1 plate make 4 in every case. The absolute value lets receipts and returns,
    // which may post with opposite signs, share one expectation.
    EXPECT_DOUBLE_EQ(num("select sum(abs(gl_sl)) from jxc_goodslist where gl_djh=?", {n}), 4);
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
}

}  // namespace pendinglines_test
