// A document printed from its entry tab and the same document printed once stored give every
// variable both prints set the same value: for every kind with both prints, a small document
// is entered, its entry print's variables taken, then saved (pending) and printed as stored.
#include <gtest/gtest.h>

#include <functional>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/lookups.h"
#include "core/printvars.h"
#include "documents/draftlines.h"
#include "inventory/losses.h"
#include "inventory/stocktakes.h"
#include "inventory/transfers.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "processing/billfixture.h"
#include "processing/billpicker.h"
#include "processing/outsourcingorders.h"
#include "processing/outsourcingreceipts.h"
#include "processing/processingorders.h"
#include "production/deptissues.h"
#include "production/plans.h"
#include "production/productionreceipts.h"
#include "purchasing/orders.h"
#include "purchasing/receiptprint.h"
#include "purchasing/returnprint.h"
#include "purchasing/returns.h"
#include "sales/deliveries.h"
#include "sales/deliveryprint.h"
#include "sales/orders.h"
#include "sales/returns.h"
#include "support/books.h"
#include "support/tradeentries.h"

namespace entry_stored_print_tests {

using namespace testing_support;

// Each case opens its draft on this day. The loop compares a trimmed jhDate with the entry print's
// own, so the ten-character year-month-day form matters.
const QString kDay = QStringLiteral("2023-05-06");
// Goes into the drafts as well as into a_name of the lines the cases insert by hand, so both name
// the same operator.
const QString kMe = QStringLiteral("测试员");
const QString kStore = QStringLiteral("100002");

// The entry print's variables and the number the document was saved under.
struct Entered {
  // Taken before the save runs, so it holds what the entry tab would have printed while the
  // document was still a draft.
  QHash<QString, QString> variables;
  // Filled last in each case. An empty number counts as a failed save and ends the test before
  // anything is compared.
  QString number;
};

struct PrintCase {
  // The same code looks up the exceptions, the list of variables and the stored document, so it
  // has to match the kind that enter saves.
  const char* printKind;
  // Called only when the loop reaches the case. The cases share one set of books, so a later one
  // runs on whatever the earlier ones saved.
  std::function<Entered()> enter;
};

// Variables the two prints give differently on purpose.
struct Exception {
  const char* printKind;  // "" every kind
  const char* variable;
  const char* reason;
};
// A row here takes a variable out of the equality check and also out of the count that must reach
// five, so each added row weakens the test for its kind.
const Exception kExceptions[] = {
    {"", "jhDate", "the stored print shows the header's date as stored, with the time of saving"},
    {"spbs", "title", "the stored loss report's caption has no 单 at its end"},
    {"cgjh", "xxyh", "the entry tab has no discount: its print leaves it empty, the stored print shows the stored one"},
    {"spxs", "xxyh", "the entry tab has no discount: its print leaves it empty, the stored print shows the stored one"},
};

// For example cgjh with xxyh matches the third row, cgth with xxyh matches none, and jhDate
// matches for whatever kind is asked.
bool expectedException(const QString& kind, const QString& variable) {
  for (const Exception& e : kExceptions)
    if ((!*e.printKind || kind == QLatin1String(e.printKind)) && variable == QLatin1String(e.variable)) return true;
  return false;
}

// The helpers are static because the lambdas in the case table capture nothing and so have no
// object to call them on.
class EntryStoredPrint : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function. Without this
    // check the lines below would go on to change settings in books that were not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    processing_fixture::startBillDay();
    setSetting("cs_shdj", 0);  // saved documents stay pending
    // The templates have to be in place before a case runs, since setOver loads them to tell what
    // an entry print added.
    platform::paths::installShippedFolder(QStringLiteral("report"));
  }
  void TearDown() override {
    // googletest calls TearDown even when SetUp returned early, so this also runs when no bill day
    // was started.
    platform::clock::release();
    BooksTest::TearDown();
  }
  static QString first(const char* sql) { return books::scalar(QString::fromUtf8(sql)); }
  // The entries carry both a number and the name shown for it. Reading the name from the books
  // keeps the two together, so a difference between the prints cannot come from a mistyped name.
  static QString warehouseName(const QString& sn) {
    return books::scalar("select ck_name from jxc_ckxx where ck_sn=?", {sn});
  }
  // Taking the minimum gives the same employee on each call, which staffName relies on when it
  // asks for the number again.
  static QString staff() { return first("select min(u_sn) from jxc_user"); }
  static QString staffName() { return books::scalar("select u_name from jxc_user where u_sn=?", {staff()}); }
  // As with staff, the minimum makes repeated calls agree, so deptName names the department whose
  // number goes into the entry.
  static QString dept() { return first("select min(de_sn) from jxc_dept"); }
  static QString deptName() { return books::scalar("select de_name from jxc_dept where de_sn=?", {dept()}); }

  // The trade entry tab: the default partner (its stored name), the materials' warehouse.
  static documents::TradeEntry trade(const char* partnerTable) {
    const QString table = QString::fromLatin1(partnerTable);
    // Table and prefix must belong together: jxc_khxx is read through kh_name and kh_sn, and
    // jxc_ghsxx through ghs_name and ghs_sn. Another table name would fall into the second branch
    // and ask for columns it may not have.
    const QString prefix = table == "jxc_khxx" ? "kh" : "ghs";
    documents::TradeEntry e = tradeEntry(
        books::scalar("select " + prefix + "_name from " + table + " where " + prefix + "_sn='100001'"), 20, 15, 1);
    // From here on the warehouse, handler and note are replaced on what tradeEntry returned;
    // number and text are set in pairs from the same row.
    e.warehouseSn = kStore;
    e.warehouseText = warehouseName(kStore);
    e.handlerSn = staff();
    e.handlerText = staffName();
    e.note = "备注";
    return e;
  }
  // One line of 2 X under the draft's number, written as its entry tab writes it.
  static void tradeLine(documents::DraftLines& draft, const char* sql) {
    // The statement must have exactly two placeholders, the draft's number first and the operator
    // second. It is read as UTF-8 because the unit name in it is Chinese.
    draft.store([&](const QString& n) { books::exec(QString::fromUtf8(sql), {n, kMe}); });
  }
  // The variables an entry print set over those of its template.
  static QHash<QString, QString> setOver(const platform::report::Report& entry, const QString& templ) {
    // A second report with nothing but the template loaded is the baseline, needed where the print
    // is prepared into a report instead of being returned as a table of variables.
    platform::report::Report blank;
    // This must be the template the entry print itself used; with another one, differences between
    // the two templates would pass for variables the print had set.
    blank.load(templ);
    QHash<QString, QString> set;
    // A variable is kept if the template lacks it or holds another value. One that the print set
    // to the template's own value is dropped, and so is not compared later.
    for (auto it = entry.variables().begin(); it != entry.variables().end(); ++it)
      if (!blank.variables().contains(it.key()) || blank.variable(it.key()) != it.value())
        set.insert(it.key(), it.value());
    return set;
  }

  // The flag picks the kind of draft, the line and the entry, so spbs and spby run the same steps
  // and differ only in it.
  static Entered loss(bool isLoss) {
    documents::DraftLines draft(inventory::lossKind(isLoss), kMe, kDay);
    inventory::addLossLine(draft, isLoss, {.goods = "X", .qty = 3, .price = 5});
    const inventory::LossEntry e{isLoss, kStore, warehouseName(kStore), staff(), staffName(), "坏了"};
    // The number starts empty and is filled in by the save below, which keeps the print ahead of
    // the save.
    Entered out{inventory::entryLossPrintVariables(kDay, e), {}};
    out.number = inventory::runLossSave(draft, e).number;
    return out;
  }
};

// All kinds run in one test. A failed EXPECT lets the loop go on to the next variable, while a
// failed ASSERT leaves out the remaining kinds for that engine.
TEST_P(EntryStoredPrint, EveryVariableBothPrintsSetAgrees) {
  const PrintCase cases[] = {
      {"spbs", [] { return loss(true); }},
      {"spby", [] { return loss(false); }},
      {"WF",
       [] {
         documents::DraftLines draft(processing::outsourcingKind(), kMe, kDay);
         // The lines are staged under the draft's number, so that the copy below can bring them
         // into this draft.
         const processing::OutsourcingLineTarget t{.mode = processing::ExpansionMode::StageAdd,
                                                   .number = draft.number()};
         // Two products give the document more than one line: 2 at 5 and 1 at 5, together 15.
         processing::writeOutsourcingLine(t, "P", {.qty = 2, .price = 5, .completionDate = "2023-06-01"});
         processing::writeOutsourcingLine(t, "S", {.qty = 1, .price = 5, .completionDate = "2023-06-01"});
         // The staged lines have to reach the draft before the print and the save, which both work
         // from the draft.
         processing::copyStagedOutsourcing(draft, kMe);
         const processing::OutsourcingEntry e{defaultSupplierSn(), "", dept(), deptName(), staff(), staffName(), "外发"};
         Entered out{processing::entryOutsourcingPrintVariables(draft.number(), kDay, e), {}};
         out.number = processing::runOutsourcingSave(draft, e).number;
         return out;
       }},
      {"WS",
       [] {
         // 2 of a checked order's 10 P received.
         books::exec("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,u_sn,wf_fdrq,wf_sl,wf_shsl,wf_thsl,wf_dj,"
                     "wf_status,a_name) values ('WF23050100001','P',?,?,?,'2023-05-01 09:00',10,0,0,5,1,?)",
                     {defaultSupplierSn(), dept(), staff(), kMe});
         // The id exists only once the row is inserted, so id2 needs a second statement.
         books::exec("update jxc_wfjgd set id2=id where gl_djh='WF23050100001'");
         // The receipt line has to point at the order's row as well as at its number, so the new
         // id is read back.
         const qlonglong row = books::scalar("select id from jxc_wfjgd where gl_djh='WF23050100001'").toLongLong();
         // No draft number is given while staging; the copy below supplies it. The paid amount is
         // the line's total, 2 × 5 = 10.
         processing::writeReceiptLine({.mode = processing::LineEditMode::StageAdd, .order = "WF23050100001",
                                       .goods = "P", .orderRow = row, .id = 0, .number = {}},
                                      {.qty = 2, .price = 5, .paid = books::roundLineTotal(2 * 5), .remark = {}}, kMe);
         // The draft object is needed only for its number and is gone after this statement. The
         // number returned by the copy is the one used for both the print and the save.
         const QString number =
             processing::copyStagedReceiptLines(documents::DraftLines(docs::kind("WS"), kMe, kDay).number(), kDay);
         const processing::ReceiptEntry e{.date = kDay,
                                          .warehouse = kStore,
                                          .warehouseText = warehouseName(kStore),
                                          .handler = staff(),
                                          .handlerText = staffName(),
                                          .account = "现金",
                                          .note = "收货"};
         // The supplier is passed beside the entry because the entry has no field for it; the save
         // gets only the number and the entry.
         Entered out{processing::entryReceiptPrintVariables(number, defaultSupplierSn(), e), {}};
         out.number = processing::runReceiptSave(number, e).number;
         return out;
       }},
      {"kcdb",
       [] {
         documents::DraftLines draft(inventory::transferKind(), kMe, kDay);
         draft.store([](const QString& n) {
           books::exec("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_zsl,db_dj) values (?,'X',?,2,2,4)", {n, kMe});
         });
         // The other side of the transfer has to be a warehouse different from kStore.
         const QString in = QStringLiteral("100001");
         const inventory::TransferEntry e{kStore, warehouseName(kStore), in, warehouseName(in), staff(), staffName(), "调"};
         Entered out{inventory::entryTransferPrintVariables(kDay, e), {}};
         // The questions raised by the preparation are handed back as the answers, standing in for
         // an operator who agrees to each. The preparation is an argument here, so it finishes
         // before the save starts.
         out.number =
             inventory::runTransferSave(draft, e, inventory::prepareTransferSave(draft, e).questions).number;
         return out;
       }},
      {"kcpd",
       [] {
         documents::DraftLines draft(inventory::stocktakeKind(), kMe, kDay);
         // 9 are counted where the books hold 10, and the amount follows the count: 9 × 4 = 36.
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
         // The line names its own warehouse, which is kept the same as the entry's below.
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
      {"JG",
       [] {
         documents::DraftLines draft(processing::processingKind(), kMe, kDay);
         // The product is staged for the same warehouse as the entry and for the draft's day.
         processing::writeExpansion({.mode = processing::ExpansionMode::StageAdd, .number = draft.number(),
                                     .warehouse = kStore, .date = kDay},
                                    "P", {.qty = 2});
         // Until this copy the product is only staged; the print and the save below ask for the
         // draft.
         processing::copyStagedProducts(&draft, {}, kMe);
         const processing::ProcessingEntry e{.warehouse = kStore,
                                             .warehouseText = warehouseName(kStore),
                                             .department = dept(),
                                             .departmentText = deptName(),
                                             .handler = staff(),
                                             .handlerText = staffName(),
                                             .note = "加工"};
         Entered out{processing::entryOrderPrintVariables(draft.number(), kDay, e), {}};
         out.number = processing::runOrderSave(draft, e).number;
         return out;
       }},
      {"plan",
       [] {
         documents::DraftLines draft(production::planKind(), kMe, kDay);
         // Collect only gathers the product under the draft's number; the next call moves it into
         // the draft.
         production::writePlanLine({.mode = production::PlanLineMode::Collect, .number = draft.number()}, "P", 3, kMe);
         production::copyStagedPlanProducts(&draft, {}, kMe);
         // Each text has a value of its own, and the delivery date differs from the document's
         // day, so a variable filled from the wrong field shows up as a difference. An empty field
         // could agree by accident.
         const production::PlanEntry e{.department = dept(),
                                       .departmentText = deptName(),
                                       .orderNo = "DD-1",
                                       .handler = staff(),
                                       .handlerText = staffName(),
                                       .deliveryDate = "2023-05-18",
                                       .note = "急"};
         Entered out{production::entryPlanPrintVariables(draft.number(), kDay, e), {}};
         out.number = production::runPlanSave(draft, e).number;
         return out;
       }},
      {"SC",
       [] {
         documents::DraftLines draft(production::receiptKind(), kMe, kDay);
         // The target keeps a pointer to the draft, so the draft has to outlive it; both live
         // until the lambda returns.
         const production::ProductionTarget t{.draft = &draft, .warehouse = kStore};
         production::stageProductionGoods(t, {"P"}, kMe);
         // Staging alone leaves the draft without the product, so the copy precedes the print and
         // the save.
         production::copyStagedIntoProduction(t, kMe);
         const production::ProductionEntry e{.warehouse = kStore,
                                             .warehouseText = warehouseName(kStore),
                                             .department = dept(),
                                             .departmentText = deptName(),
                                             .handler = staff(),
                                             .handlerText = staffName(),
                                             .note = "入库"};
         // The LY case calls a function of this name too, there with an issue entry.
         Entered out{production::entryIssuePrintVariables(kDay, e), {}};
         out.number =
             production::runReceiptSave(draft, e, production::prepareReceiptSave(draft, e).questions).number;
         return out;
       }},
      {"cgjh",
       [] {
         documents::DraftLines draft(purchasing::receiptKind(), kMe, kDay);
         // The row is written directly, so its figures have to fit each other: 2 × 10 = 20 for
         // both amounts, and with tax 0 the taxed price stays 10 and the tax amount 0.
         tradeLine(draft, "insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,jh_dzl,"
                          "jh_je,jh_zje,jh_taxje,jh_qxsl,dw_name) values (?,'X',?,2,2,2,10,10,0,1,20,20,0,0,'个')");
         const documents::TradeEntry e = trade("jxc_ghsxx");
         // The print is asked for by the draft's number, so the line has to be stored first.
         Entered out{purchasing::entryPrintVariables(draft.number(), e), {}};
         out.number = purchasing::runSave(draft, e).number;
         return out;
       }},
      {"cgth",
       [] {
         documents::DraftLines draft(purchasing::returnKind(), kMe, kDay);
         // The columns stand in another order than in the receipt's statement, with the price
         // ahead of the quantities; the figures are the same 2 × 10 = 20 without tax.
         tradeLine(draft, "insert into jxc_thsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_je,th_tax,th_taxdj,th_taxje,"
                          "th_zje,th_dzl,idck,gl_djh2,dw_name) values (?,'X',?,10,2,2,20,0,10,0,20,1,0,'','个')");
         const documents::TradeEntry e = trade("jxc_ghsxx");
         platform::report::Report entry;
         purchasing::prepareReturnEntryPrint(entry, draft.number(), e);
         // setOver removes what the template brought along, leaving only what the entry print
         // contributed.
         Entered out{setOver(entry, purchasing::returnTemplate()), {}};
         // The preparation's questions go back as agreed to, and the second part of the answers
         // stays empty.
         const purchasing::ReturnSaveAnswers answers{purchasing::prepareReturnSave(draft, e).questions, {}};
         out.number = purchasing::runReturnSave(draft, e, answers).number;
         return out;
       }},
      {"cgd",
       [] {
         documents::DraftLines draft(purchasing::orderKind(), kMe, kDay);
         // Same columns and figures as the purchase receipt's line, but in the order's own table.
         tradeLine(draft, "insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,jh_dzl,"
                          "jh_je,jh_zje,jh_taxje,jh_qxsl,dw_name) values (?,'X',?,2,2,2,10,10,0,1,20,20,0,0,'个')");
         const documents::TradeEntry e = trade("jxc_ghsxx");
         platform::report::Report entry;
         purchasing::prepareOrderEntryPrint(entry, draft.number(), e);
         // Taken before the save, from the report prepared just above and the order's own
         // template.
         Entered out{setOver(entry, purchasing::orderTemplate()), {}};
         out.number = purchasing::runOrderSave(draft, e).number;
         return out;
       }},
      {"spxs",
       [] {
         documents::DraftLines draft(sales::deliveryKind(), kMe, kDay);
         // Beside the sale of 2 × 10 = 20 the line carries its cost, 2 × 4 = 8, so the two amounts
         // cannot be mistaken for each other.
         tradeLine(draft, "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,ls_dzl,"
                          "ls_je,ls_zje,ls_taxje,ls_cbj,ls_zcb,ls_qxsl,dw_name,g_zhxs,idck,t_zp,g_tmbz) "
                          "values (?,'X',?,2,2,2,10,10,0,1,20,20,0,4,8,0,'个',1,0,'','')");
         const documents::TradeEntry e = trade("jxc_khxx");
         Entered out{sales::entryPrintVariables(draft.number(), e), {}};
         out.number = sales::runDeliverySave(draft, e, sales::prepareDeliverySave(draft, e).questions).number;
         return out;
       }},
      {"xsth",
       [] {
         documents::DraftLines draft(sales::returnKind(), kMe, kDay);
         // The amounts are again 2 × 10 = 20, here with a cost of 0, and the reference to another
         // document is left empty.
         tradeLine(draft, "insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl,th_zsl,th_dj,th_taxdj,th_tax,th_dzl,"
                          "th_je,th_zje,th_taxje,th_cbj,th_zcb,dw_name,g_zhxs,idck,gl_djh2) "
                          "values (?,'X',?,2,2,10,10,0,1,20,20,0,0,0,'个',1,0,'')");
         const documents::TradeEntry e = trade("jxc_khxx");
         // This print is given only the entry, not the draft's number, unlike the delivery's.
         Entered out{sales::returnEntryPrintVariables(e), {}};
         out.number = sales::runReturnSave(draft, e).number;
         return out;
       }},
      {"spdd",
       [] {
         documents::DraftLines draft(sales::salesOrderKind(), kMe, kDay);
         // An order line has no cost columns in this statement; quantity, price and amounts are
         // those of the delivery's line.
         tradeLine(draft, "insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,ls_dzl,"
                          "ls_je,ls_zje,ls_taxje,ls_qxsl,ls_dhbz,dw_name,g_zhxs,t_zp) "
                          "values (?,'X',?,2,2,2,10,10,0,1,20,20,0,0,0,'个',1,'')");
         const documents::TradeEntry e = trade("jxc_khxx");
         platform::report::Report entry;
         sales::prepareSalesOrderEntryPrint(entry, draft.number(), e);
         // As for the purchase order, the print fills a report, so the template's own variables
         // have to be taken out first.
         Entered out{setOver(entry, sales::salesOrderTemplate()), {}};
         out.number = sales::runSalesOrderSave(draft, e).number;
         return out;
       }},
  };
  for (const PrintCase& c : cases) {
    const QString kind = QString::fromLatin1(c.printKind);
    SCOPED_TRACE(c.printKind);
    // This enters, prints and saves the document in one go; by the time it returns, the stored
    // print can be made.
    const Entered entered = c.enter();
    ASSERT_FALSE(entered.number.isEmpty());
    platform::report::Report stored;
    // A fresh report for each kind keeps variables of the previous kind from standing in for ones
    // this print does not set.
    ASSERT_TRUE(setDocumentPrintVariables(stored, entered.number, kind));
    // Counts the real comparisons, since the loop below would also pass if it skipped every name.
    int compared = 0;
    // The kind's own list decides what is looked at. A listed name the entry print did not set is
    // passed over, and one it set outside the list is not seen here.
    for (const QString& name : printKindVariables(kind)) {
      if (!entered.variables.contains(name)) continue;
      const QString shown = entered.variables.value(name);
      if (expectedException(kind, name)) {
        // Even so both show the document's day.
        if (name == "jhDate") {
          // The stored value may carry a time after the day: 2023-05-06 09:00:00 is cut to
          // 2023-05-06 before it is compared.
          EXPECT_EQ(stored.variable(name).left(10), shown);
        }
        continue;
      }
      // Counted after the exceptions are dealt with, so an excepted variable does not help to
      // reach the minimum.
      ++compared;
      EXPECT_EQ(stored.variable(name), shown) << name.toStdString();
    }
    // If the two prints came to share hardly any names, for instance after a renaming, the
    // equality checks would have nothing to fail on; this minimum catches that.
    EXPECT_GE(compared, 5);
  }
}

// A TEST_P runs only once its suite is instantiated, so the whole table of kinds depends on this
// line.
VERINTO_ENGINES(EntryStoredPrint);

}  // namespace entry_stored_print_tests
