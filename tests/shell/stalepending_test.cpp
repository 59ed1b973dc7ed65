// Two operators on one set of books: a pending list read before another operator checked
// the document is stale, and nothing changed from it reaches the checked document.  For every
// kind with a pending list and every routine its list calls to change a saved document
// (lines, grid cells, added goods, dates, deletes), on both cost methods: the document is
// saved, the list is read, another operator checks it, and the change is refused with the
// system's text and leaves every table exactly as the check left it.  On the screens, the
// re-dating dialog of every such kind closes on the refusal and the list is read again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <memory>

#include "accounts/ui/deptpanel.h"
#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "documents/lineeditor.h"
#include "documents/linemath.h"
#include "documents/orderrules.h"
#include "documents/pendingdocs.h"
#include "documents/pendingguard.h"
#include "documents/stagingarea.h"
#include "documents/tradeentry.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/documentscreen.h"
#include "inventory/losses.h"
#include "inventory/stocktakes.h"
#include "inventory/stocktakesxc.h"
#include "inventory/transferlines.h"
#include "inventory/transfers.h"
#include "masterdata/ui/documenthooks.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/outsourcingorders.h"
#include "processing/outsourcingreceipts.h"
#include "processing/processingorders.h"
#include "production/deptissues.h"
#include "production/deptreturns.h"
#include "production/issuelines.h"
#include "production/plans.h"
#include "production/productionreceipts.h"
#include "production/ui/productionscreens.h"
#include "purchasing/orders.h"
#include "purchasing/pendingheader.h"
#include "purchasing/receipts.h"
#include "purchasing/returns.h"
#include "purchasing/ui/purchasedialogs.h"
#include "sales/deliveries.h"
#include "sales/linearithmetic.h"
#include "sales/orders.h"
#include "sales/returnlines.h"
#include "sales/returns.h"
#include "sales/salestaging.h"
#include "sales/ui/salesdialogs.h"
#include "screenhelpers.h"
#include "shell/ui/screens.h"
#include "support/books.h"
#include "support/fixedclock.h"
#include "support/testsupport.h"

using namespace testing_support;
using namespace cancelbooks;
using documents::kAlreadyChecked;
using documents::LinePage;

namespace {

// Lina saves the documents and holds the stale list; the administrator checks them. Her name is
// also the key of the staged rows, so staging and copying have to use the same constant.
const QString kLina = QStringLiteral("lina");
const QString kAdmin = QStringLiteral("admin");

// A change as the stale list makes it: the document's number and its first line; answers
// the text the operator is shown ("" when the change went through).
using Change = std::function<QString(const QString& number, qlonglong line)>;

// One overload for each result type, so that the rows of the table below can all end in the same
// call. A type without an overload does not compile.
QString refusalOf(const documents::PendingChange& c) { return c.refusal; }
QString refusalOf(const documents::PendingCopy& c) { return c.refusal; }
QString refusalOf(const documents::LineDeletion& d) { return d.refusal; }
QString refusalOf(const processing::PendingChange& c) { return c.refusal; }

// A routine that refuses by throwing (the date changes, the header dialogs).
QString thrown(const std::function<void()>& run) {
  // Only a CoreError counts as a refusal; another exception escapes and fails the test. Without a
  // throw the answer is empty, which the callers compare with the expected text and so report as a
  // change that went through.
  try {
    run();
  } catch (const CoreError& e) {
    return e.message();
  }
  return {};
}

// The operator's staged goods a copy would add (both staging tables, as the pickers use them).
void stageOneA() {
  // One piece of A at 5 under lina's name. Without staged goods a copy would have nothing to add,
  // and unchanged tables would prove nothing. The caller removes the rows again.
  dm().execSql("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl,ts_zsl,ts_dj,ts_zje,ts_dzl,ts_tax,ts_taxdj,ts_je,ts_taxje,"
               "dw_name) values (?,?,1,1,5,5,1,0,5,5,0,'个')",
               {kA, kLina});
  dm().execSql("insert into jxc_tempspxf (g_sn,a_name,ts_sl,ts_dj,ts_zje,ts_dzl,ts_je) values (?,?,1,5,5,5,5)",
               {kA, kLina});
}

documents::EditedLine sixAt58() {
  documents::EditedLine l;
  // The values agree with each other: 6 x 58 = 348. Set against a receipt of 5 x 58 = 290, a write
  // that slipped through would show in both quantity and amount.
  l.values = {.price = 58, .qty = 6, .baseQty = 6, .taxPrice = 58, .amount = 348, .total = 348, .received = 6};
  l.unit = QStringLiteral("块");
  return l;
}

// The name serves only the failure trace; the change does the work.
struct Routine {
  const char* name;
  Change change;
};

// One kind of document with the way to save it, to check it and to change it from a stale list.
// The prefix is the key for docs::kind(), which supplies the table and column names that the tests
// put into their queries.
struct KindCase {
  const char* prefix;
  // Saves the pending document (as lina); answers its number.
  std::function<QString(const Baseline&)> save;
  // Another operator's check; the kind's own check through its description when empty.
  std::function<void(const QString&)> check;
  std::vector<Routine> routines;
};

// The line routines every trade kind's pending list calls (the line editor, the picker's
// copy, the line and document deletes).
std::vector<Routine> tradeRoutines(const char* prefix, Change copy, Change deleteDocument, Change deleteLine) {
  // The parameters come as copy, document delete, line delete, while the list runs copy, line
  // delete, document delete. All three have the same type, so a swapped pair still compiles. The
  // lambda outlives this call and therefore takes the pointer by value; the kind it points to has
  // to stay in place.
  const docs::DocumentKind* k = &docs::kind(prefix);
  return {{"documents::rewriteLine",
           [k](const QString&, qlonglong line) {
             return refusalOf(documents::rewriteLine(*k, line, sixAt58(), LinePage::Pending));
           }},
          {"picker copy", std::move(copy)},
          {"delete line", std::move(deleteLine)},
          {"delete document", std::move(deleteDocument)}};
}

Change genericCopy(const char* prefix) {
  // The lambda keeps the bare pointer, so the prefix must be a string literal or live as long as
  // the case. The copy takes what is staged under lina's name, the rows that stageOneA() writes.
  return [prefix](const QString& n, qlonglong) {
    return refusalOf(documents::StagingArea(kLina).copyIntoPending(docs::kind(prefix), n));
  };
}

docs::ActionResult checkPurchaseOrder(const QString& n) {
  return documents::checkOrder(purchasing::purchaseOrderRules(), n);
}

// A number of its own for each document the test writes by hand.
QString freshNumber(const char* prefix) {
  // The counter is shared by all prefixes and never goes back, so no two calls in a run get the
  // same number. The first call with "CD" gives CD23050800001 and a following one with "XD" gives
  // XD23050800002.
  static int serial = 0;
  return QString::fromLatin1(prefix) + QStringLiteral("2305080%1").arg(++serial, 4, 10, QLatin1Char('0'));
}

// A pending order of A, 2 at 5, saved by lina.
QString pendingOrder(const char* prefix) {
  // Only "XD" goes to the sales tables; any other prefix is written as a purchase order. Header
  // and line are inserted by hand with status 0, nothing delivered or received yet, and 2 x 5 = 10
  // as the amount without tax.
  const bool sales = QLatin1String(prefix) == QLatin1String("XD");
  const QString n = freshNumber(prefix);
  if (sales) {
    dm().execSql("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,a_name,ls_status,ls_qk) values "
                 "(?,'100001','100001','100001','2023-05-08 09:00',?,0,0)",
                 {n, kLina});
    dm().execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,ls_dzl,ls_je,"
                 "ls_zje,ls_taxje,ls_qxsl,ls_dhbz,dw_name,g_zhxs,t_zp) values (?,?,?,2,2,0,5,5,0,1,10,10,0,0,0,'个',1,'')",
                 {n, kA, kLina});
  } else {
    dm().execSql("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,a_name,j_status,j_qk) values "
                 "(?,'100001','100001','100001','2023-05-08 09:00',?,0,0)",
                 {n, kLina});
    dm().execSql("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,jh_dzl,jh_je,"
                 "jh_zje,jh_taxje,jh_qxsl,dw_name) values (?,?,?,2,2,0,5,5,0,1,10,10,0,0,'个')",
                 {n, kA, kLina});
  }
  return n;
}

std::vector<KindCase> cases() {
  // This only collects functions: no document is written until a test calls save. The coverage
  // test can therefore go through the cases without any books. The lambdas outlive this function,
  // so they take what they need by value.
  std::vector<KindCase> c;
  // Five pieces at 58, worth 290. The empty check means that the kind is checked through its
  // description.
  c.push_back({"CJ",
               [](const Baseline&) {
                 DocHeader h;
                 h.date = kDay;
                 return storePurchaseReceipt(h, {{kA, 5, 58}});
               },
               {},
               tradeRoutines("CJ", genericCopy("CJ"),
                             [](const QString& n, qlonglong) { return refusalOf(purchasing::deletePendingReceipt(n)); },
                             [](const QString& n, qlonglong l) { return refusalOf(purchasing::deletePendingLine(n, l)); })});
  // Added to the case pushed last, so this has to stand before the next push_back. The cell takes
  // its value as text, the way it is typed into the grid.
  c.back().routines.push_back({"documents::applyCellEdit", [](const QString&, qlonglong l) {
                                 return refusalOf(documents::applyCellEdit(docs::kind("CJ"), l, documents::LineCell::Qty,
                                                                           QStringLiteral("6"), LinePage::Pending));
                               }});
  // The header routine refuses by throwing, hence thrown(). The amount due of 348 is deliberately
  // not the 290 of the saved receipt.
  c.back().routines.push_back({"purchasing::changeReceiptHeader", [](const QString& n, qlonglong) {
                                 documents::TradeEntry e;
                                 e.partnerSn = e.warehouseSn = e.handlerSn = QStringLiteral("100001");
                                 e.date = kDay;
                                 e.due = 348;
                                 return thrown([&] { purchasing::changeReceiptHeader(n, e); });
                               }});
  // The return points at the baseline's receipt twice, by its number and by the id of its line of
  // A. Both are looked up in the baseline at the time of saving, so no id is fixed here.
  c.push_back({"CT",
               [](const Baseline& b) {
                 DocHeader h;
                 h.date = kDay;
                 DocLine l{kA, 3, 5};
                 l.layerDoc = b.receiptMain;
                 l.link = checkfix::lineId("jxc_jhsp", b.receiptMain, kA);
                 return storePurchaseReturn(h, {l});
               },
               {},
               tradeRoutines("CT", genericCopy("CT"),
                             [](const QString& n, qlonglong) { return refusalOf(purchasing::deletePendingReturn(n)); },
                             [](const QString& n, qlonglong l) {
                               return refusalOf(purchasing::deletePendingReturnLine(n, l));
                             })});
  c.back().routines.push_back({"purchasing::changeReturnHeader", [](const QString& n, qlonglong) {
                                 documents::TradeEntry e;
                                 e.partnerSn = e.warehouseSn = e.handlerSn = QStringLiteral("100001");
                                 e.date = kDay;
                                 return thrown([&] { purchasing::changeReturnHeader(n, e); });
                               }});
  // Sales copy their staged goods with a routine of their own instead of the shared copy.
  c.push_back({"XS",
               [](const Baseline&) {
                 DocHeader h;
                 h.date = kDay;
                 DocLine l{kC, 2, 12};
                 l.cost = 8;
                 return storeSale(h, {l});
               },
               {},
               tradeRoutines("XS",
                             [](const QString& n, qlonglong) { return refusalOf(sales::copySaleStagingPending(n, kLina)); },
                             [](const QString& n, qlonglong) { return refusalOf(sales::deletePendingDelivery(n)); },
                             [](const QString& n, qlonglong l) {
                               return refusalOf(sales::deletePendingDeliveryLine(n, l));
                             })});
  // The cell is named by its column, and the text for the operator comes back in message and not
  // in refusal.
  c.back().routines.push_back({"sales::editLineCell", [](const QString&, qlonglong l) {
                                 return sales::editLineCell(l, QStringLiteral("ls_sl"), QStringLiteral("6"),
                                                            LinePage::Pending)
                                     .message;
                               }});
  // The link to the sale is the idck of the sold line and not its id, taken from the first line of
  // A in the baseline's later sale. The date falls one day before the fixed clock's 12 May.
  c.push_back({"XT",
               [](const Baseline& b) {
                 DocHeader h;
                 h.date = QStringLiteral("2023-05-11");
                 DocLine l{kA, 1, 9};
                 l.layerDoc = b.laterSale;
                 l.link = text("select idck from jxc_lsxssp where gl_djh=? and g_sn=? order by id", {b.laterSale, kA})
                              .toLongLong();
                 return storeSalesReturn(h, {l});
               },
               {},
               tradeRoutines("XT",
                             [](const QString& n, qlonglong) {
                               return refusalOf(sales::copyReturnStagingPending(n, kLina));
                             },
                             [](const QString& n, qlonglong) { return refusalOf(sales::deletePendingReturn(n)); },
                             [](const QString& n, qlonglong l) {
                               return refusalOf(sales::deletePendingReturnLine(n, l));
                             })});
  // The document delete is the receipt's routine, which is given nothing but the order's number;
  // the line delete is told the kind. The check for orders is supplied here because it runs on the
  // purchase order rules.
  c.push_back({"CD", [](const Baseline&) { return pendingOrder("CD"); },
               [](const QString& n) { expectPosted(checkPurchaseOrder(n)); },
               tradeRoutines("CD", genericCopy("CD"),
                             [](const QString& n, qlonglong) { return refusalOf(purchasing::deletePendingReceipt(n)); },
                             [](const QString& n, qlonglong l) {
                               return refusalOf(documents::deletePendingTradeLine(docs::kind("CD"), n, l));
                             })});
  // The same order as for purchases but in the sales tables, with the sales routines for copy and
  // deletes.
  c.push_back({"XD", [](const Baseline&) { return pendingOrder("XD"); },
               [](const QString& n) { expectPosted(sales::checkSalesOrder(n)); },
               tradeRoutines("XD",
                             [](const QString& n, qlonglong) { return refusalOf(sales::copyOrderStagingPending(n, kLina)); },
                             [](const QString& n, qlonglong) { return refusalOf(sales::deletePendingSalesOrder(n)); },
                             [](const QString& n, qlonglong l) {
                               return refusalOf(sales::deletePendingSalesOrderLine(n, l));
                             })});
  c.push_back(
      {"DB", [](const Baseline&) { return checkfix::storeTransfer(kDay, kMain, kSecond, {{kA, 5, 5}}); }, {},
       {{"inventory::rewriteTransferLine",
         [](const QString&, qlonglong l) {
           inventory::TransferLine t;
           t.goods = kA;
           t.unit = QStringLiteral("个");
           t.qty = 6;
           t.price = 5;
           return refusalOf(inventory::rewriteTransferLine(l, t, LinePage::Pending));
         }},
        {"inventory::copyStagedIntoPending",
         [](const QString& n, qlonglong) { return refusalOf(inventory::copyStagedIntoPending(n, kLina)); }},
        {"inventory::changePendingTransferDate",
         [](const QString& n, qlonglong) {
           return thrown([&] { inventory::changePendingTransferDate(n, {}, QStringLiteral("2023-05-09"), "x"); });
         }},
        {"inventory::deletePendingTransferLine",
         [](const QString& n, qlonglong l) { return refusalOf(inventory::deletePendingTransferLine(n, l)); }},
        {"inventory::deletePendingTransfer",
         [](const QString& n, qlonglong) { return refusalOf(inventory::deletePendingTransfer(n)); }}}});
  for (const char* prefix : {"BS", "BY"}) {
    // Losses and overflows share their routines; only the copy has to be told which of the two it
    // serves, the rest go by number and line. The flag is captured by value because the lambdas
    // are called long after this loop has ended.
    const bool loss = QLatin1String(prefix) == QLatin1String("BS");
    c.push_back({prefix,
                 [loss](const Baseline&) {
                   return loss ? checkfix::storeLoss(kDay, kMain, {{kA, 2, 5}})
                               : checkfix::storeOverflow(kDay, kMain, {{kA, 3, 5}});
                 },
                 [loss](const QString& n) { loss ? checkfix::checkLoss(n) : checkfix::checkOverflow(n); },
                 {{"inventory::rewriteLossLine",
                   [](const QString& n, qlonglong l) {
                     return refusalOf(inventory::rewriteLossLine(n, l, {.goods = kA, .qty = 6, .price = 5}, true));
                   }},
                  {"inventory::copyStagedLossLines",
                   [loss](const QString& n, qlonglong) {
                     return refusalOf(inventory::copyStagedLossLines(loss, nullptr, n));
                   }},
                  {"inventory::changePendingLossDate",
                   [](const QString& n, qlonglong) {
                     return thrown([&] { inventory::changePendingLossDate(n, {}, QStringLiteral("2023-05-09"), "x"); });
                   }},
                  {"inventory::deletePendingLossLine",
                   [](const QString& n, qlonglong l) { return refusalOf(inventory::deletePendingLossLine(n, l)); }},
                  {"inventory::deletePendingLoss",
                   [](const QString& n, qlonglong) { return refusalOf(inventory::deletePendingLoss(n)); }}}});
  }
  c.push_back(
      {"PD",
       [](const Baseline&) {
         // Counts two fewer than the books hold, so stock of 10 would be counted as 8. The stock
         // is read anew at each save, because documents checked earlier in the same run have moved
         // it.
         const double a = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain});
         return checkfix::storeStocktake(kDay, kMain, {{kA, a - 2, 5}});
       },
       {},
       {{"inventory::applyStocktakeCount",
         [](const QString&, qlonglong l) {
           return refusalOf(inventory::applyStocktakeCount({inventory::StocktakeEditMode::Pending, kA, kMain, l}, 1, kLina));
         }},
        {"inventory::applyBatchCount",
         [](const QString&, qlonglong l) {
           // Both count routines have to be told that the line belongs to a pending document; they
           // get the row id and not the document's number.
           return refusalOf(inventory::applyBatchCount(
               {.mode = inventory::StocktakeEditMode::Pending, .warehouse = kMain, .rowId = l}, 1, 5, kLina));
         }},
        {"inventory::copyStagedStocktake",
         [](const QString& n, qlonglong) { return refusalOf(inventory::copyStagedStocktake(nullptr, n, kLina)); }},
        {"inventory::changePendingStocktakeDate",
         [](const QString& n, qlonglong) {
           return thrown([&] { inventory::changePendingStocktakeDate(n, {}, QStringLiteral("2023-05-09"), "x"); });
         }},
        {"inventory::deletePendingStocktakeLine",
         [](const QString& n, qlonglong l) { return refusalOf(inventory::deletePendingStocktakeLine(n, l)); }},
        {"inventory::deletePendingStocktake",
         [](const QString& n, qlonglong) { return refusalOf(inventory::deletePendingStocktake(n)); }}}});
  c.push_back(
      {"LY", [](const Baseline&) { return checkfix::storeDeptIssue(kDay, kMain, {{kA, 3, 5}}); }, {},
       {{"production::writeIssueLineValues",
         [](const QString&, qlonglong l) {
           production::IssueLineValues v;
           v.goods = kA;
           v.baseUnit = QStringLiteral("个");
           v.qty = 6;
           v.price = 5;
           return refusalOf(production::writeIssueLineValues(production::IssueLineSource::PendingLine, l, v, kLina));
         }},
        {"production::copyStagedIntoPendingIssue",
         [](const QString& n, qlonglong) { return refusalOf(production::copyStagedIntoPendingIssue(n, kLina)); }},
        {"production::deletePendingIssueLine",
         [](const QString& n, qlonglong l) { return refusalOf(production::deletePendingIssueLine(n, l)); }},
        {"production::deletePendingIssue",
         [](const QString& n, qlonglong) { return refusalOf(production::deletePendingIssue(n)); }}}});
  // Returns 2 pieces of the baseline's issue and links to the line of that issue, so the baseline
  // must contain an issue of A. The rewrite asks for 1 instead of 2.
  c.push_back({"LT",
               [](const Baseline& b) {
                 checkfix::Line l{kA, 2, 5};
                 l.link = checkfix::lineId("jxc_bmlysp", b.issue, kA);
                 return checkfix::storeDeptReturn(kDay, kMain, b.issue, {l});
               },
               {},
               {{"production::rewriteReturnLine",
                 [](const QString&, qlonglong l) {
                   return refusalOf(production::rewriteReturnLine(l, 1, 5, {}, LinePage::Pending));
                 }},
                {"production::copyStagedIntoPendingReturn",
                 [](const QString& n, qlonglong) { return refusalOf(production::copyStagedIntoPendingReturn(n, kLina)); }},
                {"production::deletePendingReturnLine",
                 [](const QString& n, qlonglong l) { return refusalOf(production::deletePendingReturnLine(n, l)); }},
                {"production::deletePendingReturn",
                 [](const QString& n, qlonglong) { return refusalOf(production::deletePendingReturn(n)); }}}});
  for (const char* prefix : {"SC", "ST"}) {
    // Receipts and returns differ in this flag, which picks the store routine, the target and the
    // two deletes.
    const bool isReturn = QLatin1String(prefix) == QLatin1String("ST");
    c.push_back({prefix,
                 [isReturn](const Baseline& b) {
                   if (!isReturn) return checkfix::storeProductionReceipt(kDay, kMain, {{kE, 4, 19}});
                   // The return is linked to the ledger row that the baseline's production receipt
                   // left with the flag "sc", and not to a line of the document itself as the
                   // other returns are.
                   checkfix::Line l{kE, 2, 19, b.production};
                   l.link = text("select id from jxc_goodslist where gl_djh=? and gl_flag='sc'", {b.production}).toLongLong();
                   return checkfix::storeProductionReturn(kDay, kMain, {l});
                 },
                 {},
                 {{"production::writeProductionLine",
                   [isReturn](const QString& n, qlonglong l) {
                     // The target carries the document's number, so the write knows which document
                     // it is about to change; the line id goes in separately.
                     const production::ProductionTarget t{.isReturn = isReturn, .pendingNumber = n, .warehouse = kMain};
                     return refusalOf(production::writeProductionLine(t, production::LineSource::PendingLine, kE, l,
                                                                      {.price = 19, .qty = 6}, kLina));
                   }},
                  {"production::copyStagedIntoProduction",
                   [isReturn](const QString& n, qlonglong) {
                     const production::ProductionTarget t{.isReturn = isReturn, .pendingNumber = n, .warehouse = kMain};
                     return refusalOf(production::copyStagedIntoProduction(t, kLina));
                   }},
                  {"delete line",
                   [isReturn](const QString& n, qlonglong l) {
                     return refusalOf(isReturn ? production::deletePendingProductionReturnLine(n, l)
                                               : production::deletePendingReceiptLine(n, l));
                   }},
                  {"delete document",
                   [isReturn](const QString& n, qlonglong) {
                     return refusalOf(isReturn ? production::deletePendingProductionReturn(n)
                                               : production::deletePendingReceipt(n));
                   }}}});
  }
  // Makes 2 of E from 2 of A; the last value of the material names the product it belongs to. The
  // routines for this kind are the two deletes.
  c.push_back({"JG",
               [](const Baseline&) {
                 checkfix::Line a{kA, 2, 5, kE};
                 return checkfix::storeProcessingOrder(kDay, kMain, {{kE, 2, 15}}, {a});
               },
               {},
               {{"processing::deletePendingOrderLine",
                 [](const QString& n, qlonglong l) { return refusalOf(processing::deletePendingOrderLine(n, l)); }},
                {"processing::deletePendingOrder",
                 [](const QString& n, qlonglong) { return refusalOf(processing::deletePendingOrder(n)); }}}});
  // Five of C at 4 against ten of D at 2, so both sides are worth 20.
  c.push_back({"WF",
               [](const Baseline&) { return checkfix::storeOutsourcingOrder(kDay, kMain, {kC, 5, 4}, {{kD, 10, 2}}); },
               {},
               {{"processing::changeMaterialQty",
                 [](const QString& n, qlonglong) {
                   // The line id handed in belongs to the product line, but this routine wants a
                   // material row. The id is therefore looked up in the material table, and the
                   // quantity would go from 10 to 12.
                   const qlonglong m = count("select min(id) from jxc_wfjgdpl where gl_djh=?", {n});
                   return refusalOf(processing::changeMaterialQty(m, 12));
                 }},
                {"processing::redatePendingOutsourcing",
                 [](const QString& n, qlonglong) {
                   return thrown([&] { processing::redatePendingOutsourcing(n, {}, QStringLiteral("2023-05-09"), "x"); });
                 }},
                {"processing::deletePendingProduct",
                 [](const QString& n, qlonglong) { return refusalOf(processing::deletePendingProduct(n, kC)); }},
                {"processing::deletePendingOutsourcing",
                 [](const QString& n, qlonglong) { return refusalOf(processing::deletePendingOutsourcing(n)); }}}});
  // Receives 4 of the baseline's outsourcing order. Redating and deleting go through the shared
  // document routines, which find the tables by the kind.
  c.push_back({"WS",
               [](const Baseline& b) { return checkfix::storeOutsourcingReceipt(kDay, b.outsourcing, 4, 10); },
               {},
               {{"documents::redatePendingRows",
                 [](const QString& n, qlonglong) {
                   return thrown([&] {
                     documents::redatePendingRows(docs::kind("WS"), n, {}, QStringLiteral("2023-05-09"), "x");
                   });
                 }},
                {"processing::deletePendingReceiptProduct",
                 [](const QString& n, qlonglong) { return refusalOf(processing::deletePendingReceiptProduct(n, kC)); }},
                {"documents::deletePendingDocument",
                 [](const QString& n, qlonglong) {
                   return refusalOf(documents::deletePendingDocument(docs::kind("WS"), n));
                 }}}});
  // The plan is written by hand in three tables: the header, the product and its material. The
  // sums fit: 2 of E at 10 cost 20, and each needs 2 of A at 5, which makes 10 for one and 4
  // pieces worth 20 for both.
  c.push_back({"PL",
               [](const Baseline&) {
                 const QString n = freshNumber("PL");
                 dm().execSql("insert into jxc_plan (gl_djh,jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,jg_status,"
                              "jg_checker,jg_chkrq) values (?,'DD-1','','100002','100001',?,?,?,'',0,'','')",
                              {n, kLina, kDay, kDay});
                 dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,2,10,20,?)",
                              {n, kE, kLina});
                 dm().execSql("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,"
                              "a_name) values (?,?,?,2,5,10,4,20,'',?,?)",
                              {n, kE, kA, kMain, kLina});
                 return n;
               },
               {},
               {{"production::writePlanLine",
                 [](const QString& n, qlonglong l) {
                   // This and the document delete answer with the text itself, while the other two
                   // plan routines carry it in refusal.
                   return production::writePlanLine({production::PlanLineMode::PendingLine, n, l}, kE, 6, kLina);
                 }},
                {"production::redatePlan",
                 [](const QString& n, qlonglong) {
                   return production::redatePlan(n, QStringLiteral("2023-05-09"), "x").refusal;
                 }},
                {"production::deletePendingPlanLine",
                 [](const QString& n, qlonglong l) { return production::deletePendingPlanLine(n, l).refusal; }},
                {"production::deletePendingPlan",
                 [](const QString& n, qlonglong) { return production::deletePendingPlan(n); }}}});
  return c;
}

class StalePendingList : public testing_support::FixedClockTest<BooksTest> {
 protected:
  // The clock stands at 12 May 2023, 09:00, after the 8 and 11 May dates written out above, so the
  // run does not depend on the real day.
  StalePendingList() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}

  void runAll(int costMethod) {
    // One baseline serves all the kinds. A fatal failure inside a helper only leaves the helper,
    // so HasFatalFailure() is asked after each of these calls to stop here too.
    const Baseline b = makeBaseline(costMethod);
    ASSERT_FALSE(HasFatalFailure());
    for (const KindCase& c : cases()) {
      const docs::DocumentKind& k = docs::kind(c.prefix);
      // Each routine gets a newly saved document, because the one from the turn before is already
      // checked and can no longer play the pending one.
      for (const Routine& r : c.routines) {
        SCOPED_TRACE(std::string(c.prefix) + " " + r.name);
        // Lina saves the document; her list reads it with its first line.
        signIn(kLina);
        const QString number = c.save(b);
        ASSERT_FALSE(HasFatalFailure());
        // The table name comes from the kind's description and the number is bound. The smallest
        // id stands for the first line of the list; the assertion below stops the turn when the
        // document has none.
        const qlonglong line = count(QStringLiteral("select min(id) from ") + k.lines() + QStringLiteral(" where gl_djh=?"),
                                     {number});
        ASSERT_GT(line, 0);
        // The administrator checks it from his list.
        signIn(kAdmin);
        // As the cancel tests check them: through the description, or by the fixtures' check
        // where the description has none or (FIFO) the fixtures' check is the one built.
        if (c.check && (!k.checkable() || costMethod == 1))
          c.check(number);
        else
          expectPosted(docs::runCheck(k, number));
        ASSERT_FALSE(HasFatalFailure());
        // Makes sure that the check really took. If the document were still pending, the change
        // would rightly go through and the failure below would point at the wrong place.
        ASSERT_GT(count(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where gl_djh=? and ") +
                            k.status() + QStringLiteral("=1"),
                        {number}),
                  0)
            << "checked";
        // Lina changes it from her stale list, with staged goods waiting for a copy.
        signIn(kLina);
        // Staged before the snapshot is taken, so that these rows do not count as a difference
        // themselves.
        stageOneA();
        const checkfix::Snapshot checked = checkfix::snapshotAll();
        // An empty answer means that the change was written, which fails the first comparison; the
        // second catches a routine that refuses but has already touched a table.
        const QString shown = r.change(number, line);
        EXPECT_EQ(shown, kAlreadyChecked);
        EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
        // Without this the staged rows would pile up from one routine to the next.
        dm().execSql("delete from jxc_tempspxf2 where a_name=?", {kLina});
        dm().execSql("delete from jxc_tempspxf where a_name=?", {kLina});
      }
    }
    // Judged only under moving average: the baseline's customer loan moves stock without batches,
    // which the rules would report under FIFO.
    if (costMethod == 0) {
      EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
    }
  }
};

// The cost method is a plain argument here and not the test's parameter, so both methods run for
// each parameter value. They are two tests because each needs a fresh baseline.
TEST_P(StalePendingList, EveryChangeOfADocumentCheckedMeanwhileIsRefusedUnderMovingAverage) { runAll(0); }
TEST_P(StalePendingList, EveryChangeOfADocumentCheckedMeanwhileIsRefusedUnderFifo) { runAll(1); }

// The pending lists of these kinds change saved documents; each has its row above.
TEST(StalePendingListCases, CoverEveryKindWithAPendingList) {
  // The prefixes are listed by hand. Dropping a case from the table fails here, but a new kind is
  // noticed only once its prefix is added to this list too. A case that is not in the list passes
  // unnoticed.
  QStringList covered;
  for (const KindCase& c : cases()) covered << QString::fromLatin1(c.prefix);
  for (const char* prefix : {"CJ", "CT", "XS", "XT", "CD", "XD", "DB", "BS", "BY", "LY", "LT", "SC", "ST", "JG", "WF",
                             "WS", "PL", "PD"})
    EXPECT_TRUE(covered.contains(QString::fromLatin1(prefix))) << prefix;
}

// The walk's receipt: lina saves 5 boards at 58, admin checks it, lina's stale "修改商品" to 6
// is refused and the receipt, its ledger row, the stock row and the batches stay as checked.
void walkReceipt(int costMethod) {
  makeBaseline(costMethod);
  // A goods of its own, which the baseline does not know, so that the stock and batch sums below
  // contain nothing but this receipt.
  const QString board = QStringLiteral("30000001");
  addGoods(board, QStringLiteral("木板"), 58);
  signIn(kLina);
  DocHeader h;
  h.date = kDay;
  const QString n = storePurchaseReceipt(h, {{board, 5, 58}});
  // The receipt has a single line, so its id needs no ordering or minimum.
  const qlonglong line = count("select id from jxc_jhsp where gl_djh=?", {n});

  signIn(kAdmin);
  expectPosted(checkPurchaseReceipt(n));
  // Taken after the check and before the stale change, so that only the change can make a
  // difference.
  const checkfix::Snapshot checked = checkfix::snapshotAll();

  signIn(kLina);
  const documents::PendingChange r = documents::rewriteLine(docs::kind("CJ"), line, sixAt58(), LinePage::Pending);
  // Both are checked: a refusal text alone would not show that the routine also reports the line
  // as not written.
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.refusal, kAlreadyChecked);
  EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
  // The snapshot already covers these tables; the numbers spell out what has to remain. A change
  // to 6 that got through would leave 6 and 348 here instead of 5 and 290.
  EXPECT_DOUBLE_EQ(num("select jh_sl from jxc_jhsp where id=?", {line}), 5);
  EXPECT_DOUBLE_EQ(num("select jh_zje from jxc_jhsp where id=?", {line}), 290);
  EXPECT_DOUBLE_EQ(num("select j_yfje from jxc_jhd where gl_djh=?", {n}), 290);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_goodslist where gl_djh=?", {n}), 5);
  EXPECT_DOUBLE_EQ(num("select sum(gl_zje) from jxc_goodslist where gl_djh=?", {n}), 290);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {board, kMain}), 5);
  // Batches are looked at only under FIFO; all 5 pieces are still unused there.
  if (costMethod == 1) {
    EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn=?", {board}), 5);
  }
  // (Under FIFO the baseline's customer loan moves stock without batches, as loans do: only
  // the boards are judged there.)
  const QStringList violations = booksViolations();
  // The filter keeps the violations whose text contains the board's number. The failure message
  // prints the whole list in both cases.
  EXPECT_TRUE((costMethod == 0 ? violations : violations.filter(board)).isEmpty()) << violations.join("\n").toStdString();
}

TEST_P(StalePendingList, AStaleModifyOfACheckedReceiptIsRefusedUnderMovingAverage) { walkReceipt(0); }
TEST_P(StalePendingList, AStaleModifyOfACheckedReceiptIsRefusedUnderFifo) { walkReceipt(1); }

// "修改开单日期" / "更改日期" from a pending list read before another copy of the program
// checked the document, on every screen of a kind with a pending list.  Checked while the
// dialog is open: its "保存(F5)" is refused with the system's text, the dialog closes and the
// list is read again without the checked document.  Checked before "修改" is pressed: the same
// refusal (the registry's dialogs do not open at all) and the list read again.
TEST_P(StalePendingList, EveryRedatingDialogOfAStaleListClosesAndTheListIsReadAgain) {
  // The dialogs are tried under moving average only; both cost methods are covered by the tests of
  // the routines.
  const Baseline b = makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  // The program's dialogs, as it installs them at start.
  documents::ui::resetDialogHooks();
  masterdata::installDocumentDialogs();
  accounts::ui::installDepartmentDialogs();
  purchasing::installDocumentDialogs();
  sales::installLineDialogs();
  production::installProductionDialogs();
  const auto listed = [](platform::grid::DataGrid* list, const QString& number) {
    // Loads the remaining rows first, so that a document further down the list is not taken for
    // missing.
    list->fetchAll();
    for (int r = 0; r < list->rowCount(); ++r)
      if (list->str(r, QStringLiteral("gl_djh")) == number) return true;
    return false;
  };
  // An assertion in a lambda leaves only that lambda, so a kind that fails here does not keep the
  // following ones from being tried.
  const auto redate = [&](const KindCase& c, bool checkedWhileOpen) {
    SCOPED_TRACE(std::string(c.prefix) + (checkedWhileOpen ? " checked while the dialog is open" : " checked before"));
    const docs::DocumentKind& k = docs::kind(c.prefix);
    signIn(kLina);
    const QString number = c.save(b);
    // A delivery or sales order as its screen saves it, with its mark ls_dhbz 0 (the
    // fixtures leave it empty, and the pending list wants 0).
    if (k.header() == QLatin1String("jxc_lsxsd") || k.header() == QLatin1String("jxc_xsd"))
      dm().execSql(QStringLiteral("update ") + k.header() + QStringLiteral(" set ls_dhbz=0 where gl_djh=?"), {number});
    // The screen itself now runs under the administrator as well. What makes the list stale is
    // that its rows were read before the check, not who is signed in.
    signIn(kAdmin);
    // Another copy of the program checks it.
    const auto checkElsewhere = [&] {
      // The baseline here uses moving average, so the kind's own check is needed only where the
      // description has none.
      if (c.check && !k.checkable())
        c.check(number);
      else
        expectPosted(docs::runCheck(k, number));
    };
    // A kind whose description leaves the screen class empty is opened on the screen for losses
    // and overflows.
    const QString screen = QString::fromLatin1(*k.screenClass ? k.screenClass : "TF_Bsby");
    ASSERT_TRUE(shell::screenFactories().contains(screen)) << screen.toStdString();
    std::unique_ptr<QDialog> dialog(shell::screenFactories().value(screen)(nullptr));
    // The factory hands out a plain QDialog; the cast confirms that the screen has the shared
    // tabs, actions and pending grid that the steps below use.
    auto* s = dynamic_cast<documents::ui::DocumentScreen*>(dialog.get());
    ASSERT_NE(s, nullptr);
    // Both live outside the callback, because the modal hook fills them and they are judged after
    // the screen is done.
    QStringList shown;
    bool closed = false;
    showFromMenu(*s, [&] {
      s->showTab(documents::ui::DocTab::Pending);
      s->trigger(documents::ui::DocAction::SearchPending);
      ASSERT_TRUE(listed(s->cxGrid2View, number)) << "the list shows the pending document";
      // The order matters: the list is read first and the document checked afterwards, without
      // another search. The next assertion shows that the list has not refreshed itself in the
      // meantime.
      if (!checkedWhileOpen) checkElsewhere();
      ASSERT_TRUE(listed(s->cxGrid2View, number)) << "the list is stale";
      ScriptedMessages msgs;
      msgs.expectInfo(kAlreadyChecked);
      // The dialog, whichever opens: "保存(F5)" on the document as it shows it.
      const platform::ModalHook previous = platform::setModalHook([&](QDialog* d) {
        shown << d->objectName();
        // Records the closing through the signal, as the dialog may be gone by the time the result
        // is judged.
        QObject::connect(d, &QDialog::finished, [&] { closed = true; });
        if (checkedWhileOpen) checkElsewhere();
        for (QPushButton* button : d->findChildren<QPushButton*>())
          if (button->text() == QStringLiteral("保存(F5)")) {
            button->click();
            break;
          }
        // The caller gets the result the dialog ended with, as if it had run its own loop.
        return d->result();
      });
      s->trigger(documents::ui::DocAction::ChangeHeader);
      // Put back at once, because the hook refers to locals of this call.
      platform::setModalHook(previous);
      EXPECT_TRUE(msgs.allConsumed());
      // No search is triggered here, so the row can only have gone because the screen read the
      // list again after the refusal.
      EXPECT_FALSE(listed(s->cxGrid2View, number)) << "the list was read again";
    });
    // With the check made beforehand the number of dialogs is left open, since some kinds refuse
    // before one opens. Whatever did open must have closed.
    if (checkedWhileOpen) { EXPECT_EQ(shown.size(), 1); }
    if (!shown.isEmpty()) { EXPECT_TRUE(closed) << shown.join(QLatin1Char(',')).toStdString() << " stayed open"; }
    // A redating may give a document a new number. Finding the old number with status 1 shows that
    // the checked document was not renamed.
    EXPECT_GT(count(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where gl_djh=? and ") +
                        k.status() + QStringLiteral("=1"),
                    {number}),
              0)
        << "the checked document keeps its number";
  };
  for (const KindCase& c : cases()) {
    // Each call saves a document of its own, so the second does not meet the one that the first
    // has checked.
    redate(c, true);
    redate(c, false);
  }
  documents::ui::resetDialogHooks();
}

// Supplies the parameter values for the TEST_P tests above; the plain coverage test does not
// depend on it.
VERINTO_ENGINES(StalePendingList);

}  // namespace
