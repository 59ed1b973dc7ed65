// A document printed from its entry tab and the same document printed once stored give every
// variable both prints set the same value: for every kind with both prints, a small document
// is entered, its entry print's variables taken, then saved (pending) and printed as stored.
#include <gtest/gtest.h>

#include <functional>

#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/printvars.h"
#include "documents/draftlines.h"
#include "inventory/losses.h"
#include "inventory/stocktakes.h"
#include "inventory/transfers.h"
#include "platform/clock.h"
#include "platform/report/report.h"
#include "processing/billfixture.h"
#include "processing/outsourcingorders.h"
#include "production/deptissues.h"
#include "support/books.h"

namespace entry_stored_print_tests {

using namespace testing_support;

const QString kDay = QStringLiteral("2023-05-06");
const QString kMe = QStringLiteral("测试员");
const QString kStore = QStringLiteral("100002");

// The entry print's variables and the number the document was saved under.
struct Entered {
  QHash<QString, QString> variables;
  QString number;
};

struct PrintCase {
  const char* printKind;
  std::function<Entered()> enter;
};

// Variables the two prints give differently on purpose.
struct Exception {
  const char* printKind;  // "" every kind
  const char* variable;
  const char* reason;
};
const Exception kExceptions[] = {
    {"", "jhDate", "the stored print shows the header's date as stored, with the time of saving"},
    {"spbs", "title", "the stored loss report's caption has no 单 at its end"},
};

bool expectedException(const QString& kind, const QString& variable) {
  for (const Exception& e : kExceptions)
    if ((!*e.printKind || kind == QLatin1String(e.printKind)) && variable == QLatin1String(e.variable)) return true;
  return false;
}

class EntryStoredPrint : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    processing_fixture::startBillDay();
    setSetting("cs_shdj", 0);  // saved documents stay pending
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  static QString first(const char* sql) { return books::scalar(QString::fromUtf8(sql)); }
  static QString warehouseName(const QString& sn) { return books::scalar("select ck_name from jxc_ckxx where ck_sn=?", {sn}); }
  static QString staff() { return first("select min(u_sn) from jxc_user"); }
  static QString staffName() { return books::scalar("select u_name from jxc_user where u_sn=?", {staff()}); }
  static QString dept() { return first("select min(de_sn) from jxc_dept"); }
  static QString deptName() { return books::scalar("select de_name from jxc_dept where de_sn=?", {dept()}); }

  static Entered loss(bool isLoss) {
    documents::DraftLines draft(inventory::lossKind(isLoss), kMe, kDay);
    inventory::addLossLine(draft, isLoss, {.goods = "X", .qty = 3, .price = 5});
    const inventory::LossEntry e{isLoss, kStore, warehouseName(kStore), staff(), staffName(), "坏了"};
    Entered out{inventory::entryLossPrintVariables(kDay, e), {}};
    out.number = inventory::runLossSave(draft, e, inventory::prepareLossSave(draft, e).questions).number;
    return out;
  }
};

TEST_P(EntryStoredPrint, EveryVariableBothPrintsSetAgrees) {
  const PrintCase cases[] = {
      {"spbs", [] { return loss(true); }},
      {"spby", [] { return loss(false); }},
      {"WF",
       [] {
         documents::DraftLines draft(processing::outsourcingKind(), kMe, kDay);
         const processing::OutsourcingLineTarget t{.mode = processing::ExpansionMode::StageAdd,
                                                   .number = draft.number()};
         processing::writeOutsourcingLine(t, "P", {.qty = 2, .price = 5, .completionDate = "2023-06-01"});
         processing::writeOutsourcingLine(t, "S", {.qty = 1, .price = 5, .completionDate = "2023-06-01"});
         processing::copyStagedOutsourcing(draft, kMe);
         const processing::OutsourcingEntry e{defaultSupplierSn(), "", dept(), deptName(), staff(), staffName(), "外发"};
         Entered out{processing::entryOutsourcingPrintVariables(draft.number(), kDay, e), {}};
         out.number = processing::runOutsourcingSave(draft, e).number;
         return out;
       }},
      {"kcdb",
       [] {
         documents::DraftLines draft(inventory::transferKind(), kMe, kDay);
         draft.store([](const QString& n) {
           books::exec("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_zsl,db_dj) values (?,'X',?,2,2,4)", {n, kMe});
         });
         const QString in = QStringLiteral("100001");
         const inventory::TransferEntry e{kStore, warehouseName(kStore), in, warehouseName(in), staff(), staffName(), "调"};
         Entered out{inventory::entryTransferPrintVariables(kDay, e), {}};
         out.number =
             inventory::runTransferSave(draft, e, inventory::prepareTransferSave(draft, e).questions).number;
         return out;
       }},
      {"kcpd",
       [] {
         documents::DraftLines draft(inventory::stocktakeKind(), kMe, kDay);
         draft.store([](const QString& n) {
           books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,a_name) "
                       "values (?,'X',9,10,10,4,36,?)",
                       {n, kMe});
         });
         const inventory::StocktakeEntry e{kStore, warehouseName(kStore), staff(), staffName(), "盘"};
         Entered out{inventory::entryStocktakePrintVariables(kDay, e), {}};
         out.number =
             inventory::runStocktakeSave(draft, e, inventory::prepareStocktakeSave(draft, e).questions).number;
         return out;
       }},
      {"LY",
       [] {
         documents::DraftLines draft(production::issueKind(), kMe, kDay);
         production::addIssueLine(draft, "X", 2, kStore);
         const production::IssueEntry e{.warehouse = kStore,
                                        .warehouseText = warehouseName(kStore),
                                        .department = dept(),
                                        .departmentText = deptName(),
                                        .handler = staff(),
                                        .handlerText = staffName(),
                                        .note = "领"};
         Entered out{production::entryIssuePrintVariables(kDay, e), {}};
         out.number = production::runIssueSave(draft, e, production::prepareIssueSave(draft, e).questions).number;
         return out;
       }},
  };
  for (const PrintCase& c : cases) {
    const QString kind = QString::fromLatin1(c.printKind);
    SCOPED_TRACE(c.printKind);
    const Entered entered = c.enter();
    ASSERT_FALSE(entered.number.isEmpty());
    platform::report::Report stored;
    ASSERT_TRUE(setDocumentPrintVariables(stored, entered.number, kind));
    int compared = 0;
    for (const QString& name : printKindVariables(kind)) {
      if (!entered.variables.contains(name) || expectedException(kind, name)) continue;
      ++compared;
      EXPECT_EQ(stored.variable(name), entered.variables.value(name)) << name.toStdString();
    }
    EXPECT_GE(compared, 5);
  }
}

VERINTO_ENGINES(EntryStoredPrint);

}  // namespace entry_stored_print_tests
