/*
 * Describes the document kinds in one table, keyed by a two-letter prefix: tables and columns,
 * rights, screen texts, templates and the functions that post and cancel. buildKinds fills it at
 * the first call of documentKinds, and it does not change afterwards. The lookups scan it from the
 * top and hand out pointers or references into it, so callers share the same entries. kindOfNumber
 * and kind both pass through kindByPrefix, which also maps the prefix LF to LT. Where two kinds
 * share a print kind or a screen, a lookup with a single answer gives the entry written first, so
 * the order of the entries matters.
 */
#include "core/documentkinds.h"

#include <stdexcept>

#include "core/cancelcheck.h"
#include "core/deptposting.h"
#include "core/lossposting.h"
#include "core/numbering.h"
#include "core/outsourcingposting.h"
#include "core/outsourcingreceipt.h"
#include "core/planposting.h"
#include "core/postingrows.h"
#include "core/processingposting.h"
#include "core/productionposting.h"
#include "core/purchaseposting.h"
#include "core/salesposting.h"
#include "core/stocktakeposting.h"
#include "core/transferposting.h"

namespace docs {
namespace {

using P = PartnerKind;
using S = StockEffect;

// Line columns shared by kinds of one line layout.
const LineColumns kPurchaseLines{.price = "jh_dj", .qty = "jh_sl", .baseQty = "jh_zsl", .taxRate = "jh_tax",
                                 .taxPrice = "jh_taxdj", .discount = "jh_dzl", .amount = "jh_je", .taxAmount = "jh_taxje",
                                 .total = "jh_zje", .received = "jh_rksl", .closed = "jh_qxsl", .remark = "jh_bz"};
// Sales returns carry their cost and name the sale piece each line gives back.
const LineColumns kReturnLines{.price = "th_dj", .qty = "th_sl", .baseQty = "th_zsl", .taxRate = "th_tax",
                               .taxPrice = "th_taxdj", .discount = "th_dzl", .amount = "th_je", .taxAmount = "th_taxje",
                               .total = "th_zje", .remark = "th_bz", .cost = "th_cbj", .totalCost = "th_zcb",
                               .lotNumber = "gl_djh2", .lotKey = "idck"};
// Purchase returns name the batch each line takes back.
const LineColumns kPurchaseReturnLines{.price = "th_dj", .qty = "th_sl", .baseQty = "th_zsl", .taxRate = "th_tax",
                                       .taxPrice = "th_taxdj", .discount = "th_dzl", .amount = "th_je",
                                       .taxAmount = "th_taxje", .total = "th_zje", .remark = "th_bz",
                                       .lotNumber = "gl_djh2", .lotKey = "idck", .scanMark = ""};
// Used by the sales order (XD) alone. The sale (XS) spells out the same ls_ columns in its own
// entry, because it adds the cost columns ls_cbj and ls_zcb. A renamed or added ls_ column
// therefore has to be changed in both places, or order lines and sale lines stop matching.
const LineColumns kSalesLines{.price = "ls_dj", .qty = "ls_sl", .baseQty = "ls_zsl", .taxRate = "ls_tax",
                              .taxPrice = "ls_taxdj", .discount = "ls_dzl", .amount = "ls_je", .taxAmount = "ls_taxje",
                              .total = "ls_zje", .received = "ls_cksl", .closed = "ls_qxsl", .remark = "ls_bz"};
// The exchange (XH) uses the ls_ names of the sales lines but sets no baseQty, received, closed or
// cost column. Those members keep the defaults of LineColumns, so code that builds SQL from a line
// layout must allow for a column that a kind does not have.
const LineColumns kExchangeLines{.price = "ls_dj", .qty = "ls_sl", .taxRate = "ls_tax", .taxPrice = "ls_taxdj",
                                 .discount = "ls_dzl", .amount = "ls_je", .taxAmount = "ls_taxje", .total = "ls_zje",
                                 .remark = "ls_bz"};
// Stock documents: quantity, price and total only.
constexpr LineColumns stockLines(const char* qty, const char* price, const char* total, const char* baseQty = "",
                                 const char* remark = "") {
  // The parameters come as quantity, price, total, while the members are set in the order price,
  // quantity, because designated initializers must follow the declaration order of the struct. All
  // parameters have the same type, so the compiler does not notice swapped arguments. The
  // stocktake passes "pd_sl", "pd_dj", "pd_zje" and gets qty pd_sl, price pd_dj and total pd_zje,
  // with baseQty and remark empty. The production receipt passes "" as its fourth argument only to
  // reach the fifth, its remark column sc_bz.
  return {.price = price, .qty = qty, .baseQty = baseQty, .total = total, .remark = remark};
}

// Used by the purchase receipt (CJ) alone. The purchase order (CD) lists its header columns
// itself: the same j_ names, but without the invoice, freight, packing and contract members.
// Pointing CD at this set would make it claim columns that its own entry does not declare for
// jxc_cgd.
const HeaderColumns kReceiptHeader{.payable = "j_yfje", .paid = "j_sfje", .discount = "j_yhje", .paidLater = "j_hkje",
                                   .settlement = "j_jsfs", .account = "j_kmmc", .note = "j_note", .invoiceNo = "j_fpno",
                                   .invoice = "j_fpje", .freight = "j_yf", .packing = "j_bzf", .freightPayer = "j_yffs",
                                   .contract = "ht_sn", .returned = "j_th"};

// Members an entry leaves out keep the struct's defaults, and that carries meaning: the orders CD
// and XD name neither post nor cancel, while XH, CF, KB, JH and HH name a cancel but no post.
// Designators must keep the declaration order of DocumentKind. Each postingHeader lambda repeats
// its entry's prefix as a literal, so an entry copied for a new kind needs that literal changed
// too, or it reads the header of the other kind. Keep SC before ST, LY before LT, BS before BY and
// JH before HH: the lookups by print kind or screen answer with the first.
std::vector<DocumentKind> buildKinds() {
  return {
      // ---- Purchasing ----
      {.prefix = "CJ", .name = "采购进货单", .headerTable = "jxc_jhd", .lineTable = "jxc_jhsp",
       .dateColumn = "j_jhrq", .statusColumn = "j_status", .checkerColumn = "j_checker", .checkDateColumn = "j_chkrq",
       .partnerColumn = "ghs_sn", .partner = P::Supplier, .ledgerFlag = "cj", .stock = S::In,
       .rights = {.module = "cggl", .entry = 1, .check = 2, .cancel = 3, .checkerCancel = 3},
       .screenClass = "TF_Cgjh", .screenCaption = "采购进货", .menuFunction = "采购进货！",
       .printKind = "cgjh", .printPrefix = "CJ", .logCancel = "取消审核采购进货单",
       .cancelTestsChecker = true, .post = &postPurchaseReceipt,
       .postingHeader = [](const QString& n) { return books::tradingHeaderRead(QStringLiteral("CJ"), n); }, .cancel = &unpostPurchaseReceipt,
       .line = kPurchaseLines, .head = kReceiptHeader,
       .settings = {.checkOnSave = "cs_shdj", .paidDefault = "cs_cgje", .priceProposal = "cs_cgdj",
                    .mergeScans = "cs_possk", .printOnSave = "cs_cs016", .chooseTemplate = "cs_cs011"},
       .texts = {.entryTab = "采购进货", .pendingTab = "待审核采购单", .queryTab = "采购进货查询",
                 .savedLog = "增加未审核进货单", .deletedLog = "删除采购进货单：",
                 .deletedByLinesLog = "因删除单据的所有商品而删除采购进货单：",
                 .alreadyReturned = "该单据已经进行过整单退货，不能重复退货！"},
       .templates = {.chooserKind = "cgjh", .document = "cgjh", .documentNoPrices = "cgjh2", .pendingList = "cgjhdsh",
                     .documentList = "cgjhdjb", .summaryList = "cgjhhzb", .detailList = "cgjhmxb"},
       .optionalFields = {{"gl_djh2", "cs_ysdh"}, {"j_yf", "cs_kddy"}, {"j_bzf", "cs_kddy"},
                          {"j_fpno", "cs_kp"}, {"j_fpje", "cs_kp"}}},
      {.prefix = "CT", .name = "采购退货单", .headerTable = "jxc_thd", .lineTable = "jxc_thsp",
       .dateColumn = "th_thrq", .statusColumn = "th_status", .checkerColumn = "th_checker", .checkDateColumn = "th_chkrq",
       .partnerColumn = "ghs_sn", .partner = P::Supplier, .ledgerFlag = "ct", .stock = S::Out,
       .rights = {.module = "cggl", .entry = 4, .check = 5, .cancel = 6, .checkerCancel = 6},
       .screenClass = "TF_Cgth", .screenCaption = "采购退货", .menuFunction = "采购退货！",
       .printKind = "cgth", .printPrefix = "CT", .logCancel = "取消审核采购退货单",
       .cancelQuestion = "您的操作将取消当前选单据?%1，确认吗？", .cancelTestsChecker = true, .checkTestsStock = true,
       .post = &postPurchaseReturn,
       .postingHeader = [](const QString& n) { return books::tradingHeaderRead(QStringLiteral("CT"), n); }, .cancel = &unpostPurchaseReturn,
       .line = kPurchaseReturnLines,
       .head = {.payable = "th_yfje", .paid = "th_sfje", .paidLater = "th_hkje", .settlement = "th_jsfs",
                .account = "th_kmmc", .note = "th_note", .invoiceNo = "th_fpno", .invoice = "th_fpje"},
       .amountSign = -1, .pendingPayableWithBalancing = true,
       .settings = {.checkOnSave = "cs_shdj", .paidDefault = "cs_cgje", .priceProposal = "cs_cgdj"},
       .texts = {.entryTab = "采购退货", .pendingTab = "待审核退货单", .queryTab = "退货查询",
                 .savedLog = "增加未审核采购退货单", .deletedLog = "删除采购退货单："},
       .templates = {.document = "cgth", .documentNoPrices = "cgth2", .pendingList = "cgthdsh",
                     .documentList = "cgthdjb", .summaryList = "cgthhzb", .detailList = "cgthmxb"},
       .optionalFields = {{"th_fpno", "cs_kp"}, {"th_fpje", "cs_kp"}}},
      {.prefix = "CD", .name = "采购订单", .headerTable = "jxc_cgd", .lineTable = "jxc_cgsp",
       .dateColumn = "j_jhrq", .statusColumn = "j_status", .checkerColumn = "j_checker", .checkDateColumn = "j_chkrq",
       .partnerColumn = "ghs_sn", .partner = P::Supplier,
       .rights = {.module = "cggl", .entry = 18, .check = 19, .cancel = 20, .checkerCancel = 20},
       .screenClass = "TF_Cgd", .screenCaption = "采购订单", .menuFunction = "采购订单！",
       .printKind = "cgd", .printPrefix = "CD", .line = kPurchaseLines,
       .head = {.payable = "j_yfje", .paid = "j_sfje", .discount = "j_yhje", .paidLater = "j_hkje",
                .settlement = "j_jsfs", .account = "j_kmmc", .note = "j_note", .returned = "j_th"},
       .settings = {.checkOnSave = "cs_shdj", .paidDefault = "cs_cgje", .priceProposal = "cs_cgdj",
                    .printOnSave = "cs_djzddy"},
       .texts = {.entryTab = "采购订单", .pendingTab = "待审核采购订单", .queryTab = "采购订单查询",
                 .savedLog = "增加未审核采购订单", .deletedLog = "删除采购订单："},
       .templates = {.document = "cgd", .documentNoPrices = "cgd2"},
       .optionalFields = {{"gl_djh2", "cs_ysdh"}}},
      {.prefix = "SC", .name = "生产入库单", .headerTable = "jxc_scrkd", .lineTable = "jxc_scrksp",
       .dateColumn = "sc_rq", .statusColumn = "sc_status", .checkerColumn = "sc_checker", .checkDateColumn = "sc_chkrq",
       .partnerColumn = "de_sn", .partner = P::Department, .ledgerFlag = "sc", .stock = S::In,
       .rights = {.module = "cggl", .entry = 7, .check = 8, .cancel = 9, .checkerCancel = 9},
       .screenClass = "TF_Scrk", .screenCaption = "生产入库", .menuFunction = "生产入库！",
       .printKind = "SC", .printPrefix = "SC", .logCancel = "取消审核生产入库单",
       .post = &postProductionReceipt, .cancel = &unpostProductionReceipt,
       .line = stockLines("sc_sl", "sc_dj", "sc_zje", "", "sc_bz"),
       .head = {.payable = "sc_yfje", .paid = "sc_sfje", .note = "sc_note"},
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "生产入库单", .pendingTab = "待审核入库单", .queryTab = "生产入库查询",
                 .savedLog = "增加未审核生产入库单", .deletedLog = "删除生产入库单："},
       .templates = {.document = "scrkd", .documentNoPrices = "scrkd2", .pendingList = "scrkdsh",
                     .documentList = "scrkdjb", .summaryList = "scrkhzb", .detailList = "scrkmxb"}},
      {.prefix = "ST", .name = "生产退库单", .headerTable = "jxc_scrkd", .lineTable = "jxc_scrksp",
       .dateColumn = "sc_rq", .statusColumn = "sc_status", .checkerColumn = "sc_checker", .checkDateColumn = "sc_chkrq",
       .partnerColumn = "de_sn", .partner = P::Department, .ledgerFlag = "st", .stock = S::Out,
       .rights = {.module = "cggl", .entry = 10, .check = 11, .cancel = 12, .checkerCancel = 12},
       .screenClass = "TF_Sctk", .screenCaption = "生产退库", .menuFunction = "生产退库！",
       .printKind = "SC", .printPrefix = "ST", .logCancel = "取消审核生产退库单", .checkTestsStock = true,
       .post = &postProductionReturn, .cancel = &unpostProductionReturn,
       .line = {.price = "sc_dj", .qty = "sc_sl", .total = "sc_zje", .remark = "sc_bz", .lotNumber = "gl_djh2",
                .lotKey = "idck"},
       .head = {.payable = "sc_yfje", .paid = "sc_sfje", .note = "sc_note"},
       .amountSign = -1,
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "生产退库单", .pendingTab = "待审核退库单", .queryTab = "次品返工查询",
                 .savedLog = "增加未审核生产退库单", .deletedLog = "删除生产退库单："},
       .templates = {.document = "sctkd", .documentNoPrices = "sctkd2", .pendingList = "sctkdsh",
                     .documentList = "sctkdjb", .summaryList = "sctkhzb", .detailList = "sctkmxb"}},

      // ---- Sales ----
      {.prefix = "XS", .name = "商品销售单", .headerTable = "jxc_lsxsd", .lineTable = "jxc_lsxssp",
       .dateColumn = "ls_xsrq", .statusColumn = "ls_status", .checkerColumn = "ls_checker", .checkDateColumn = "ls_chkrq",
       .partnerColumn = "kh_sn", .partner = P::Customer, .ledgerFlag = "xs", .stock = S::Out,
       .rights = {.module = "xsgl", .entry = 1, .check = 2, .cancel = 3, .checkerCancel = 3},
       .screenClass = "TF_Spxs", .screenCaption = "商品销售", .menuFunction = "商品销售！",
       .printKind = "spxs", .printPrefix = "XS", .logCancel = "取消审核商品销售单", .cancelTestsChecker = true, .checkTestsStock = true,
       .post = &postSale,
       .postingHeader = [](const QString& n) { return books::tradingHeaderRead(QStringLiteral("XS"), n); }, .cancel = &unpostSale,
       .line = {.price = "ls_dj", .qty = "ls_sl", .baseQty = "ls_zsl", .taxRate = "ls_tax", .taxPrice = "ls_taxdj",
                .discount = "ls_dzl", .amount = "ls_je", .taxAmount = "ls_taxje", .total = "ls_zje",
                .received = "ls_cksl", .closed = "ls_qxsl", .remark = "ls_bz", .cost = "ls_cbj", .totalCost = "ls_zcb"},
       .head = {.payable = "ls_yfje", .paid = "ls_sfje", .discount = "ls_yhje", .paidLater = "ls_hkje",
                .settlement = "ls_jsfs", .account = "ls_kmmc", .note = "ls_note", .invoiceNo = "ls_fpno",
                .invoice = "ls_fpje", .freight = "ls_yf", .packing = "ls_bzf", .freightPayer = "ls_yffs",
                .contract = "ht_sn", .returned = "ls_th"},
       .settings = {.checkOnSave = "cs_shdj", .paidDefault = "cs_xsje", .priceProposal = "cs_xsdj",
                    .printOnSave = "cs_djzddy", .chooseTemplate = "cs_cs010", .separateStock = "cs_spck",
                    .minDiscount = "cs_zdzk", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "商品销售", .pendingTab = "待审核销售单", .queryTab = "商品销售查询",
                 .savedLog = "增加未审核销售单", .deletedLog = "删除商品销售单：",
                 .deletedByLinesLog = "因删除单据的所有商品而删除商品销售单：",
                 .alreadyReturned = "该单据已经进行过整单退货，不能重复退货！"},
       .templates = {.chooserKind = "spxs", .document = "spxs", .documentNoPrices = "spxs4", .pendingList = "spxsdsh",
                     .documentList = "spxsdjb", .summaryList = "spxshzb", .detailList = "spxsmxb"},
       .optionalFields = {{"gl_djh2", "cs_ysdh"}, {"ls_yf", "cs_kddy"}, {"ls_bzf", "cs_kddy"},
                          {"ls_fpno", "cs_kp"}, {"ls_fpje", "cs_kp"}}},
      {.prefix = "XT", .name = "销售退货单", .headerTable = "jxc_xsthd", .lineTable = "jxc_xsthsp",
       .dateColumn = "th_xsrq", .statusColumn = "th_status", .checkerColumn = "th_checker", .checkDateColumn = "th_chkrq",
       .partnerColumn = "kh_sn", .partner = P::Customer, .ledgerFlag = "xt", .stock = S::In,
       .rights = {.module = "xsgl", .entry = 4, .check = 5, .cancel = 6, .checkerCancel = 6},
       .screenClass = "TF_Xsth", .screenCaption = "销售退货", .menuFunction = "销售退货！",
       .printKind = "xsth", .printPrefix = "XT", .logCancel = "取消审核销售退货单",
       .cancelTestsChecker = true, .post = &postSalesReturn,
       .postingHeader = [](const QString& n) { return books::tradingHeaderRead(QStringLiteral("XT"), n); }, .cancel = &unpostSalesReturn,
       .line = kReturnLines,
       .head = {.payable = "th_yfje", .paid = "th_sfje", .paidLater = "th_hkje", .settlement = "th_jsfs",
                .account = "th_kmmc", .note = "th_note", .invoiceNo = "th_fpno", .invoice = "th_fpje"},
       .amountSign = -1, .pendingPayableWithBalancing = true,
       .settings = {.checkOnSave = "cs_shdj", .paidDefault = "cs_xsje", .priceProposal = "cs_xsdj",
                    .mergeScans = "cs_possk", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "销售退货", .pendingTab = "待审核退货单", .queryTab = "退货查询",
                 .savedLog = "增加未审核销售退货单", .deletedLog = "删除销售退货单："},
       .templates = {.document = "xsth", .documentNoPrices = "xsth4", .pendingList = "xsthdsh",
                     .documentList = "xsthdjb", .summaryList = "xsthhzb", .detailList = "xsthmxb"},
       .optionalFields = {{"th_fpno", "cs_kp"}, {"th_fpje", "cs_kp"}}},
      {.prefix = "XD", .name = "销售订单", .headerTable = "jxc_xsd", .lineTable = "jxc_xssp",
       .dateColumn = "ls_xsrq", .statusColumn = "ls_status", .checkerColumn = "ls_checker", .checkDateColumn = "ls_chkrq",
       .partnerColumn = "kh_sn", .partner = P::Customer,
       .rights = {.module = "xsgl", .entry = 18, .check = 19, .cancel = 20, .checkerCancel = 20},
       .screenClass = "TF_Spdd", .screenCaption = "销售订单", .menuFunction = "销售订单！",
       .printKind = "spdd", .printPrefix = "XD", .line = kSalesLines,
       .head = {.payable = "ls_yfje", .paid = "ls_sfje", .settlement = "ls_jsfs", .account = "ls_kmmc",
                .note = "ls_note"},
       .settings = {.checkOnSave = "cs_shdj", .paidDefault = "cs_xsje", .priceProposal = "cs_xsdj",
                    .printOnSave = "cs_djzddy", .minDiscount = "cs_zdzk", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "销售订单", .pendingTab = "待审核销售订单", .queryTab = "销售订单查询",
                 .savedLog = "增加未审核销售订单", .deletedLog = "删除商品销售单："},
       .templates = {.document = "xsd", .documentNoPrices = "xsd2"},
       .optionalFields = {{"gl_djh2", "cs_ysdh"}}},
      {.prefix = "XH", .name = "商品换货单", .headerTable = "jxc_xshhd", .lineTable = "jxc_xshhsp",
       .dateColumn = "ls_xsrq", .statusColumn = "ls_status", .checkerColumn = "ls_checker", .checkDateColumn = "ls_chkrq",
       .partnerColumn = "kh_sn", .partner = P::Customer, .stock = S::Both,
       // Another operator's exchange: the checker's role must hold the right to check
       // department returns (position 11), as the exchange has always been tested.
       .rights = {.module = "xsgl", .cancel = 16, .checkerCancel = 11},
       .printKind = "xshh", .printPrefix = "XH", .logCancel = "取消审核商品换货单",
       .cancelTestsChecker = true, .cancel = &unpostSalesExchange, .line = kExchangeLines},
      {.prefix = "LY", .name = "部门领用单", .headerTable = "jxc_bmlyd", .lineTable = "jxc_bmlysp",
       .dateColumn = "ly_rq", .statusColumn = "ly_status", .checkerColumn = "ly_checker", .checkDateColumn = "ly_chkrq",
       .partnerColumn = "de_sn", .partner = P::Department, .ledgerFlag = "ly", .stock = S::Out,
       .rights = {.module = "xsgl", .entry = 7, .check = 8, .cancel = 9, .checkerCancel = 9},
       .screenClass = "TF_Bmly", .screenCaption = "部门领用", .menuFunction = "部门领用！",
       .printKind = "LY", .printPrefix = "LY", .logCancel = "取消审核部门领用单", .checkTestsStock = true,
       .post = &postDeptIssue, .cancel = &unpostDeptIssue,
       .line = {.price = "ly_dj", .qty = "ly_sl", .baseQty = "ly_zsl", .total = "ly_zje", .remark = "t_ph",
                .lotNumber = "gl_djh2", .lotKey = "idck"},
       .head = {.note = "ly_note"},
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "部门领用单", .pendingTab = "待审核领用单", .queryTab = "部门领用查询",
                 .savedLog = "增加未审核部门领用单", .deletedLog = "删除部门领用单："},
       .templates = {.document = "bmlyd", .documentNoPrices = "bmlyd2", .pendingList = "bmlydsh",
                     .documentList = "bmlydjb", .summaryList = "bmlyhzb", .detailList = "bmlymxb",
                     .departmentList = "bmlyhzbbm"}},
      {.prefix = "LT", .name = "部门退回单", .headerTable = "jxc_bmlyd", .lineTable = "jxc_bmlysp",
       .dateColumn = "ly_rq", .statusColumn = "ly_status", .checkerColumn = "ly_checker", .checkDateColumn = "ly_chkrq",
       .partnerColumn = "de_sn", .partner = P::Department, .ledgerFlag = "lt", .stock = S::In,
       .rights = {.module = "xsgl", .entry = 10, .check = 11, .cancel = 12, .checkerCancel = 12},
       .screenClass = "TF_Bmth", .screenCaption = "部门退回", .menuFunction = "部门退回！",
       .printKind = "LY", .printPrefix = "LT", .logCancel = "取消审核部门退回单",
       .post = &postDeptReturn, .cancel = &unpostDeptReturn,
       .line = {.price = "ly_dj", .qty = "ly_sl", .baseQty = "ly_zsl", .total = "ly_zje", .remark = "t_ph",
                .lotNumber = "gl_djh2", .lotKey = "idck"},
       .head = {.note = "ly_note"}, .amountSign = -1,
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "部门退回单", .pendingTab = "待审核退回单", .queryTab = "部门退回查询",
                 .savedLog = "增加未审核部门领用单", .deletedLog = "删除部门退回单："},
       .templates = {.document = "bmthd", .documentNoPrices = "bmthd2", .pendingList = "bmthdsh",
                     .documentList = "bmthdjb", .summaryList = "bmthhzb", .detailList = "bmthmxb"}},

      // ---- Stock ----
      {.prefix = "DB", .name = "库存调拨单", .headerTable = "jxc_kcdbd", .lineTable = "jxc_dbsp",
       .dateColumn = "db_dbrq", .statusColumn = "db_status", .checkerColumn = "db_checker", .checkDateColumn = "db_chkrq",
       .partnerColumn = "ck_in", .partner = P::SecondWarehouse, .warehouseColumn = "ck_out", .ledgerFlag = "db",
       .stock = S::Both,
       .rights = {.module = "kcgl", .entry = 2, .check = 3, .cancel = 4, .checkerCancel = 4},
       .screenClass = "TF_Kcdb", .screenCaption = "库存调拨", .menuFunction = "库存调拨！",
       .printKind = "kcdb", .printPrefix = "DB", .logCancel = "取消审核库存调拨单", .checkTestsStock = true,
       .post = &postTransfer, .cancel = &unpostTransfer,
       .line = {.price = "db_dj", .qty = "db_sl", .baseQty = "db_zsl", .total = "db_zje", .lotNumber = "gl_djh2",
                .lotKey = "idck"},
       .head = {.note = "db_note"},
       // cs_dbdj: the transfer price (0 cost, 1 preset sale price, 2 preset purchase price).
       .settings = {.checkOnSave = "cs_shdj", .priceProposal = "cs_dbdj", .mergeScans = "cs_possk"},
       .texts = {.entryTab = "库存调拨单", .pendingTab = "待审核调拨单", .queryTab = "库存调拨查询",
                 .savedLog = "增加未审核库存调拨单", .deletedLog = "删除库存调拨单："},
       // The second document template shows sale prices (cs_dbdj "1").
       .templates = {.document = "kcdbd", .documentNoPrices = "kcdbd2", .pendingList = "kcdbdsh",
                     .documentList = "kcdbdjb", .summaryList = "kcdbhzb", .detailList = "kcdbmxb"}},
      {.prefix = "BS", .name = "商品报损单", .headerTable = "jxc_bsd", .lineTable = "jxc_bssp",
       .dateColumn = "bs_bsrq", .statusColumn = "bs_status", .checkerColumn = "bs_checker", .checkDateColumn = "bs_chkrq",
       .ledgerFlag = "bs", .stock = S::Out,
       .rights = {.module = "kcgl", .entry = 8, .check = 9, .cancel = 10, .checkerCancel = 10},
       .screenClass = "TF_Bsby", .screenCaption = "商品报损/报溢", .menuFunction = "报损报溢！",
       .printKind = "spbs", .printPrefix = "BS", .logCancel = "取消审核商品报损单", .checkTestsStock = true,
       .post = &postLoss, .cancel = &unpostLoss,
       .line = {.price = "bs_dj", .qty = "bs_sl", .total = "bs_zje", .remark = "bs_note", .lotNumber = "gl_djh2",
                .lotKey = "idck", .scanMark = ""},
       .head = {.note = "bs_note"},
       .settings = {.checkOnSave = "cs_shdj"},
       .texts = {.entryTab = "报损/报溢", .pendingTab = "报损/报溢审核", .queryTab = "报损/报溢查询",
                 .savedLog = "增加未审核商品报损单", .deletedLog = "删除商品报损单："},
       .templates = {.document = "bsby", .documentNoPrices = "bsby2", .pendingList = "bsbydsh",
                     .documentList = "bsbydjb", .summaryList = "bsbyhzb", .detailList = "bsbymxb"}},
      {.prefix = "BY", .name = "商品报溢单", .headerTable = "jxc_byd", .lineTable = "jxc_bysp",
       .dateColumn = "by_byrq", .statusColumn = "by_status", .checkerColumn = "by_checker", .checkDateColumn = "by_chkrq",
       .ledgerFlag = "by", .stock = S::In,
       .rights = {.module = "kcgl", .entry = 8, .check = 9, .cancel = 10, .checkerCancel = 10},
       .screenClass = "TF_Bsby", .screenCaption = "商品报损/报溢", .menuFunction = "报损报溢！",
       .printKind = "spby", .printPrefix = "BY", .logCancel = "取消审核商品报溢单",
       .post = &postOverflow, .cancel = &unpostOverflow,
       .line = {.price = "by_dj", .qty = "by_sl", .total = "by_zje", .remark = "by_note", .scanMark = ""},
       .head = {.note = "by_note"},
       .settings = {.checkOnSave = "cs_shdj"},
       .texts = {.entryTab = "报损/报溢", .pendingTab = "报损/报溢审核", .queryTab = "报损/报溢查询",
                 .savedLog = "增加未审核商品报溢单", .deletedLog = "删除商品报溢单："},
       .templates = {.document = "bsby", .documentNoPrices = "bsby2", .pendingList = "bsbydsh",
                     .documentList = "bsbydjb", .summaryList = "bsbyhzb", .detailList = "bsbymxb"}},
      {.prefix = "PD", .name = "库存盘点单", .headerTable = "jxc_kcpd", .lineTable = "jxc_kcpdsp",
       .dateColumn = "pd_rq", .statusColumn = "pd_status", .checkerColumn = "pd_checker", .checkDateColumn = "pd_chkrq",
       .ledgerFlag = "pd", .stock = S::Both,
       .rights = {.module = "kcgl", .entry = 5, .check = 6, .cancel = 7, .checkerCancel = 7},
       .screenClass = "TF_Kcpd", .screenCaption = "库存盘点", .menuFunction = "库存盘点！",
       .printKind = "kcpd", .printPrefix = "PD", .logCancel = "取消审核库存盘点单：",
       .cancelQuestion = "您的操作将取消当前的单据，确认吗？", .checkRefusal = &stocktakeCheckRefusal,
       .post = &postStocktake, .cancel = &unpostStocktake,
       // The book quantities kc_sl and kc_zsl are the line's own (the stock row's when it was
       // counted); the header sums pd_sl and kc_sl.
       .line = stockLines("pd_sl", "pd_dj", "pd_zje"),
       .head = {.note = "pd_note", .qtyTotal = "pd_sl", .bookQtyTotal = "kc_sl"},
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "库存盘点单", .pendingTab = "待审核盘点单", .queryTab = "库存盘点查询",
                 .savedLog = "增加库存盘点单", .deletedLog = "删除库存盘点单："},
       .templates = {.document = "kcpdd", .pendingList = "kcpddsh", .documentList = "kcpddjb",
                     .detailList = "kcpdmxb"}},
      {.prefix = "CF", .name = "商品拆分单", .headerTable = "jxc_cfd", .lineTable = "jxc_cfsp",
       .dateColumn = "cf_cfrq", .statusColumn = "cf_status", .checkerColumn = "cf_checker", .checkDateColumn = "cf_chkrq",
       .ledgerFlag = "cf", .stock = S::Both, .rights = {.module = "kcgl", .cancel = 15, .checkerCancel = 15},
       .printKind = "spcf", .printPrefix = "CF", .logCancel = "取消审核商品拆分单", .cancel = &unpostSplit, .line = stockLines("cf_sl", "cf_dj", "cf_zje")},
      {.prefix = "KB", .name = "商品捆绑单", .headerTable = "jxc_kbd", .lineTable = "jxc_kbsp",
       .dateColumn = "kb_kbrq", .statusColumn = "kb_status", .checkerColumn = "kb_checker", .checkDateColumn = "kb_chkrq",
       .ledgerFlag = "kb", .stock = S::Both, .rights = {.module = "kcgl", .cancel = 15, .checkerCancel = 15},
       .printKind = "spkb", .printPrefix = "KB", .logCancel = "取消审核商品捆绑单", .cancel = &unpostBundle, .line = stockLines("kb_sl", "kb_dj", "kb_zje")},

      // ---- Processing and outsourcing ----
      {.prefix = "JG", .name = "产品加工单", .headerTable = "jxc_scjgd", .lineTable = "jxc_scjgdlb",
       .materialTable = "jxc_scjgdpl", .materialReceived = "jg_rksl",
       .dateColumn = "jg_scrq", .statusColumn = "jg_status", .checkerColumn = "jg_checker", .checkDateColumn = "jg_chkrq",
       .partnerColumn = "de_sn", .partner = P::Department, .ledgerFlag = "jg", .stock = S::Both,
       .rights = {.module = "scjg", .entry = 2, .check = 3, .cancel = 4, .checkerCancel = 4},
       .screenClass = "TF_Cpjg", .screenCaption = "产品加工", .menuFunction = "产品加工！",
       .printKind = "JG", .printPrefix = "JG", .logCancel = "取消审核生产加工单", .checkTestsStock = true,
       .post = &postProcessingOrder, .cancel = &unpostProcessingOrder,
       .line = {.qty = "jg_sl", .received = "jg_rksl", .remark = "jg_bz", .cost = "jg_cb", .totalCost = "jg_zcb",
                .scanMark = ""},
       .head = {.note = "jg_note"},
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "产品生产单", .pendingTab = "待审核生产单", .queryTab = "生产查询",
                 .savedLog = "增加未审核生产加工单", .deletedLog = "删除产品加工单："},
       .templates = {.document = "cpjgd", .documentNoPrices = "cpjgd2", .pendingList = "cpjgdsh"}},
      // One row per product, the header fields on every row; the materials are issued from
      // each material line's own warehouse (ck_sn of the product rows stays empty).
      {.prefix = "WF", .name = "外发加工单", .headerTable = "jxc_wfjgd", .lineTable = "jxc_wfjgd",
       .materialTable = "jxc_wfjgdpl", .rowsCarryHeader = true,
       .dateColumn = "wf_fdrq", .statusColumn = "wf_status", .checkerColumn = "wf_checker", .checkDateColumn = "wf_chkrq",
       .partnerColumn = "ghs_sn", .partner = P::Supplier, .ledgerFlag = "wp", .stock = S::Out,
       .rights = {.module = "scjg", .entry = 6, .check = 7, .cancel = 8, .checkerCancel = 8},
       .screenClass = "TF_Wfjg", .screenCaption = "外发加工", .menuFunction = "外发加工！",
       .printKind = "WF", .printPrefix = "WF", .logCancel = "取消审核外发加工单",
       .cancelQuestion = "您的操作将取消该单据及\r\n\r\n物料调整信息与本单据有关的信息，\r\n\r\n确定取消审核吗？",
       .checkTestsStock = true, .post = &postOutsourcingOrder, .cancel = &unpostOutsourcingOrder,
       .line = {.price = "wf_dj", .qty = "wf_sl", .total = "wf_yfje", .remark = "wf_bz",
                .cost = "wf_cb", .totalCost = "wf_zcb", .scanMark = ""},
       .head = {.note = "wf_note"},
       .settings = {.checkOnSave = "cs_shdj"},
       .texts = {.entryTab = "外发加工单", .pendingTab = "待审核外发加工单", .queryTab = "外发查询",
                 .savedLog = "增加待审核外发加工单", .deletedLog = "删除外发加工单："},
       .templates = {.document = "wfjgd", .documentNoPrices = "wfjgd2", .pendingList = "wfjgdsh"}},
      {.prefix = "WS", .name = "外发收货单", .headerTable = "jxc_wfshd", .lineTable = "jxc_wfshd", .rowsCarryHeader = true,
       .dateColumn = "ws_shrq", .statusColumn = "ws_status", .checkerColumn = "ws_checker", .checkDateColumn = "ws_chkrq",
       .partnerColumn = "ghs_sn", .partner = P::Supplier, .ledgerFlag = "ws", .stock = S::In,
       .rights = {.module = "scjg", .entry = 9, .check = 10, .cancel = 11, .checkerCancel = 11},
       .screenClass = "TF_Wfsh", .screenCaption = "外发收货", .menuFunction = "外发收货！",
       .printKind = "WS", .printPrefix = "WS", .logCancel = "取消审核外发收货单",
       .post = &postOutsourcingReceipt, .cancel = &unpostOutsourcingReceipt,
       .head = {.payable = "ws_yfje", .paid = "ws_sfje", .account = "ws_kmmc", .note = "ws_note"},
       .settings = {.checkOnSave = "cs_shdj", .ownTotalDecimals = "cs_zjews"},
       .texts = {.entryTab = "外发收货单", .pendingTab = "待审核外发收货单", .savedLog = "增加未审核外发收货单",
                 .deletedLog = "删除外发收货单："},
       .templates = {.document = "wfshd", .documentNoPrices = "wfshd2", .pendingList = "wfshdsh"}},
      {.prefix = "WT", .name = "外发物料调整单", .headerTable = "jxc_wftzd", .lineTable = "jxc_wftzdpl",
       .dateColumn = "wt_rq", .statusColumn = "wt_status", .checkerColumn = "wt_checker", .checkDateColumn = "wt_chkrq",
       .partnerColumn = "ghs_sn", .partner = P::Supplier, .stock = S::Both,
       .printKind = "WT", .printPrefix = "WT"},
      {.prefix = "PL", .name = "生产计划单", .headerTable = "jxc_plan", .lineTable = "jxc_planlb",
       .materialTable = "jxc_planpl",
       .dateColumn = "jg_rq", .statusColumn = "jg_status", .checkerColumn = "jg_checker", .checkDateColumn = "jg_chkrq",
       .warehouseColumn = "", .rights = {.module = "scjg", .entry = 13, .check = 14, .cancel = 15, .checkerCancel = 15},
       .screenClass = "TF_Plan", .screenCaption = "计划制定", .menuFunction = "生产计划！",
       .printKind = "plan", .printPrefix = "PL", .logCancel = "取消审核生产计划单",
       .cancelQuestion = "您的操作将取消该单据的审核，确定取消吗？",
       .post = &postProductionPlan, .cancel = &unpostProductionPlan,
       .line = {.qty = "jg_sl", .cost = "jg_cb", .totalCost = "jg_zcb", .scanMark = ""},
       .head = {.note = "jg_note"},
       .texts = {.entryTab = "生产计划单", .pendingTab = "待审核计划单", .savedLog = "增加生产计划单",
                 .deletedLog = "删除生产计划单"},
       .templates = {.document = "plan", .pendingList = "plandsh"}},

      // ---- Customer loans ----
      {.prefix = "JH", .name = "客户借货单", .headerTable = "jxc_khjh", .lineTable = "jxc_khjhsp",
       .dateColumn = "jh_rq", .statusColumn = "jh_status", .checkerColumn = "jh_checker", .checkDateColumn = "jh_chkrq",
       .partnerColumn = "kh_sn", .partner = P::Customer, .stock = S::Out,
       .rights = {.module = "rcgl", .cancel = 4, .checkerCancel = 4},
       .printKind = "khjh", .printPrefix = "khjh", .logCancel = "取消审核客户借货单",
       .cancel = &unpostCustomerLoan, .line = stockLines("jh_sl", "jh_dj", "jh_zje")},
      {.prefix = "HH", .name = "客户还货单", .headerTable = "jxc_khjh", .lineTable = "jxc_khjhsp",
       .dateColumn = "jh_rq", .statusColumn = "jh_status", .checkerColumn = "jh_checker", .checkDateColumn = "jh_chkrq",
       .partnerColumn = "kh_sn", .partner = P::Customer, .stock = S::In,
       .rights = {.module = "rcgl", .cancel = 4, .checkerCancel = 4},
       .printKind = "khjh", .printPrefix = "khjh", .logCancel = "取消审核客户还货单",
       .cancel = &unpostCustomerLoanReturn, .line = stockLines("jh_sl", "jh_dj", "jh_zje")},
  };
}

}  // namespace

// Lists the tables that hold the lines of a document: the line table and, for kinds that consume
// materials, the material table. JG gives jxc_scjgdlb and jxc_scjgdpl, while CJ gives jxc_jhsp
// alone. The header table is left to numberTables, though for WF and WS the line table is the
// header table as well.
QStringList DocumentKind::lineTables() const {
  // The line table goes in first and is there for every kind, so the list is never empty and its
  // first element can be taken as the main line table.
  QStringList tables{lines()};
  // This looks at the first character, so "no materials" has to be an empty string; the pointer
  // itself must not be null. Only JG, WF and PL name a material table. Without the test the other
  // kinds would add a blank name to the list, and SQL built from it would fail.
  if (*materialTable) tables << materials();
  // The result holds one or two names: two for JG, WF and PL, one for the rest. For WF they are
  // jxc_wfjgd and jxc_wfjgdpl.
  return tables;
}

// Lists the tables of a kind with its header table first and no table twice, which suits work that
// has to visit each table of a document once. JG gives jxc_scjgd, jxc_scjgdlb and jxc_scjgdpl. It
// builds on lineTables, so a further line table added there shows up here too.
QStringList DocumentKind::numberTables() const {
  // The header leads the list, and the duplicate test below relies on it being there already: a
  // line table equal to the header is then recognised and dropped.
  QStringList tables{header()};
  // WF and WS keep header and lines in one table, so lineTables repeats the header's name and it
  // must be skipped. WF ends with jxc_wfjgd and jxc_wfjgdpl, WS with jxc_wfshd alone. Without the
  // test a caller that counts or changes rows table by table would handle the same rows twice. The
  // comparison is case-sensitive, so an entry must spell a shared table the same way in
  // headerTable and lineTable.
  for (const QString& t : lineTables())
    if (!tables.contains(t)) tables << t;
  // Kinds can share tables with each other: SC and ST, LY and LT, and JH and HH each use one pair.
  // The names alone do not separate such kinds, so a query over them still has to select by
  // document number or prefix.
  return tables;
}

// Derives the ledger word from the partner kind and not from ledgerFlag. A nonempty answer
// therefore tells who the partner is, not that the document posts anything: the orders CD and XD
// get "ghs" and "kh" although their entries name no posting function.
QString DocumentKind::partnerLedgerKind() const {
  // Covers the purchasing documents CJ, CT and CD as well as the outsourcing ones WF, WS and WT,
  // whose partner column is ghs_sn too.
  if (partner == PartnerKind::Supplier) return QStringLiteral("ghs");
  // Covers sales, sales returns, sales orders and exchanges, and also the customer loans JH and
  // HH. They all keep their partner in kh_sn.
  if (partner == PartnerKind::Customer) return QStringLiteral("kh");
  // Departments (SC, ST, LY, LT, JG), the receiving warehouse of a transfer (DB) and kinds that
  // declare no partner, such as PD, end here with a null string. Callers should test isEmpty()
  // before they use the answer in a query or a table name.
  return {};
}

// The only access to the table; the lookups below all read it through this function. Because it is
// a function and not a global object, code that runs during the start of the program can call it
// from another source file without depending on the order in which globals are set up.
const std::vector<DocumentKind>& documentKinds() {
  // The language runs this initialization once, even when several threads arrive together, and the
  // others wait until it is done. buildKinds must not call documentKinds or a lookup while it
  // runs, since entering the initialization again from the same thread is undefined. The lambdas
  // stored in the entries may do so, because they run later.
  static const std::vector<DocumentKind> kinds = buildKinds();
  // Returned by reference on purpose: the lookups give out addresses of elements, and DocTarget
  // stores one. With a returned copy those pointers would dangle as soon as the copy was gone. The
  // vector is const, so nothing can grow it and move its elements.
  return kinds;
}

// Finds the entry for a bare prefix, whatever its case: "xs" and "XS" give the same one. The whole
// text must match, so a full document number finds nothing here and belongs in kindOfNumber. The
// answer may be null, and the caller has to test it.
const DocumentKind* kindByPrefix(const QString& prefix) {
  // LF has no entry of its own and is treated as LT, the department return. The upper-casing comes
  // before the comparison, so "lf" is mapped as well, and it is applied on both branches because
  // the table's prefixes are in capitals and the test below is case-sensitive.
  const QString p = prefix.toUpper() == QLatin1String("LF") ? QStringLiteral("LT") : prefix.toUpper();
  // Each prefix stands in the table once, so the first match is the only one. An entry added with
  // a prefix already in use would never be found here. The reference in the loop is needed: with a
  // copy, the address returned would be that of a local object.
  for (const DocumentKind& k : documentKinds())
    if (p == QLatin1String(k.prefix)) return &k;
  // Reached for an empty prefix or one without an entry. Code that names a fixed prefix and cannot
  // go on without it should use kind(), which throws instead of answering null.
  return nullptr;
}

// Accepts a null kind and answers false, so the result of a lookup can be passed in without a test
// of its own. A kind that was looked up as LF is the LT entry and carries that prefix, so ask for
// "LT" when department returns are meant.
bool isKind(const DocumentKind* kind, const char* prefix) {
  // The pointer test has to stay on the left: && stops there for a null kind, before prefixText()
  // is called through it.
  return kind && docnumber::hasPrefix(kind->prefixText(), prefix);
}

// docnumber::prefixOf takes the prefix from the number, and kindByPrefix then ignores its case and
// maps LF to LT. A number whose prefix has no entry gives null, so test the result before using
// its tables or functions.
const DocumentKind* kindOfNumber(const QString& number) { return kindByPrefix(docnumber::prefixOf(number)); }

// Print kinds are not unique: "SC" belongs to SC and ST, "LY" to LY and LT, and "khjh" to JH and
// HH. The answer is then SC, LY or JH, never the return. Where the direction matters, for instance
// for the sign of amounts or the posting function, look the kind up by its number instead.
const DocumentKind* kindByPrintKind(const QString& printKind) {
  // The comparison is case-sensitive and the table mixes both cases, "cgjh" beside "SC". The text
  // has to be passed exactly as the entry writes it: "sc" finds nothing, unlike in kindByPrefix.
  for (const DocumentKind& k : documentKinds())
    if (printKind == QLatin1String(k.printKind)) return &k;
  // No entry has this print kind. The caller has to handle null, as with the lookup by prefix.
  return nullptr;
}

// Gives one kind for a screen class. TF_Bsby enters both losses and overflows, and the answer for
// it is BS, because that entry stands before BY. Use kindsOfScreen where both are needed.
const DocumentKind* kindByScreen(const QString& screenClass) {
  // Matches the class name exactly, including case. Changing a screenClass in the table without
  // changing the name the screens pass makes this loop run through without a match.
  for (const DocumentKind& k : documentKinds())
    if (screenClass == QLatin1String(k.screenClass)) return &k;
  // Also the answer for screens that enter no document of the table, so null is an ordinary result
  // here and not a sign of an error.
  return nullptr;
}

// Collects all kinds that a screen enters, in table order. "TF_Bsby" gives BS and then BY,
// "TF_Spxs" gives XS alone. The two kinds of TF_Bsby keep their documents in different tables,
// jxc_bsd and jxc_byd, so a list of that screen's documents has to go through both.
std::vector<const DocumentKind*> kindsOfScreen(const QString& screenClass) {
  // Holds pointers into the static table and not copies, so the vector can be kept or passed on
  // freely while the entries stay shared.
  std::vector<const DocumentKind*> found;
  // Kinds such as XH, CF and WT set no screenClass. The isEmpty() test keeps an empty class name
  // from matching such entries and collecting kinds that have no screen in common.
  for (const DocumentKind& k : documentKinds())
    if (!screenClass.isEmpty() && screenClass == QLatin1String(k.screenClass)) found.push_back(&k);
  // An unknown or empty class name gives an empty vector, never a null element, so callers can
  // loop without a test but must check the size before they take the first.
  return found;
}

// For code that names a kind by a literal, where a missing entry is a programming error and not a
// matter of data. For prefixes that come from users or stored numbers use kindByPrefix or
// kindOfNumber, which answer null instead of throwing.
const DocumentKind& kind(const char* prefix) {
  // The lookup goes through kindByPrefix, so its rules hold here as well: kind("xs") gives the
  // sale, and kind("LF") gives the LT entry without an exception.
  const DocumentKind* k = kindByPrefix(QString::fromLatin1(prefix));
  // logic_error marks a mistake in the program, such as a mistyped prefix, and the message ends
  // with the prefix asked for. The first literal is wrapped in std::string because + cannot join
  // two character pointers.
  if (!k) throw std::logic_error(std::string("no document kind ") + prefix);
  // The pointer was tested above, so the reference is valid, and it stays so until the static
  // table is destroyed at program exit. Bind it to a const reference; plain auto would copy the
  // whole entry.
  return *k;
}

}  // namespace docs
