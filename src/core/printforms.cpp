/*
 * Tells which variables and columns a print template can be given, and fills the report of a
 * single document. Two tables drive it: printForms() ties a template name to a print kind and a
 * line prefix, and receiptListColumns() holds the columns of the list prints. printFormProvides()
 * asks the list table first and the form table second, and answers with names only.
 * prepareDocumentPrint() resolves the form, checks that the document exists and fills the report,
 * blanking hidden figures last. printDocumentToPdf() runs that preparation on a report of its own
 * and exports it.
 */
#include "core/printforms.h"

#include <QDir>
#include <QFileInfo>

#include "core/figurerights.h"
#include "core/posticket.h"
#include "core/printlines.h"
#include "core/printvars.h"
#include "core/numbering.h"
#include "db/datamodule.h"
#include "platform/messages.h"
#include "platform/report/report.h"

namespace {

// The columns of a statement as the database names them (no row is read).
QStringList statementColumns(const QString& sql, const QVariantList& params) {
  Query& q = dm().query(QStringLiteral("QueryTmp"));
  dm().openQuery(q, sql, params);
  QStringList columns;
  // The names come from the opened statement without a call to next(), so callers may pass a
  // parameter that matches no row, as printFormProvides() does for the ticket, where it has no
  // document to name.
  for (int i = 0, n = q.fieldCount(); i < n; ++i) columns << q.fieldName(i);
  q.close();
  return columns;
}

// The goods catalogue's list and its price tags: every goods column with the class name (and
// the list's stock in the second unit, the tags' company short name).
const QString kGoodsListLinesSql = QStringLiteral(
    "select a.*,b.gc_name,a.g_kc as fzkc from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn");
// Both goods statements join the class on gc_sn, so goods whose class row is absent give no line.
// In this file they are opened only for their column names.
const QString kPriceTagLinesSql = QStringLiteral(
    "select a.*,b.gc_name,b.gc_name as company from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn");

// The join runs on the barcode, not on the goods number: a label row whose code matches no goods
// gives no line, and a code carried by two goods gives two. Ordering by the label row's id keeps
// the labels in the order of their ids.
const QString kLabelLinesSql = QStringLiteral(
    "select a.tm_code,b.* from jxc_txm a,jxc_goods b where a.tm_code=b.g_sptm order by a.id");

}  // namespace

// An entry reads template name, title, print kind, line prefix and a last flag that marks a list
// print. The kind selects the header and its variables, the prefix selects the lines, and the two
// may differ: scrkd and sctkd share the kind SC but take SC and ST lines. An entry with an empty
// kind is no document, and prepareDocumentPrint() refuses it. Variants such as cgjh and cgjh2 have
// equal kind and prefix, so they are handed the same data and differ in their templates.
const QList<PrintForm>& printForms() {
  // Built on the first call and returned by reference afterwards. findPrintForm() takes the first
  // entry that matches, so a second one of the same name would never be reached. A new list entry
  // also needs its columns in receiptListColumns(); without them printFormProvides() answers false
  // for it.
  static const QList<PrintForm> forms = {
      {"cgjh", "采购进货单", "cgjh", "CJ"},
      {"cgjh2", "采购进货单(无进价)", "cgjh", "CJ"},
      {"cgth", "采购退货单", "cgth", "CT"},
      {"cgth2", "采购退货单(无进价)", "cgth", "CT"},
      {"cgd", "采购订单", "cgd", "CD"},
      {"cgd2", "采购订单(无进价)", "cgd", "CD"},
      {"spxs", "销售单", "spxs", "XS"},
      {"spxs2", "销售单(含零售价)", "spxs", "XS"},
      {"spxs4", "销售单(不含售价)", "spxs", "XS"},
      {"xsth", "销售退货单", "xsth", "XT"},
      {"xsth2", "销售退货单(含零售价)", "xsth", "XT"},
      {"xsth4", "销售退货单(不含售价)", "xsth", "XT"},
      {"xsd", "销售订单", "spdd", "XD"},
      {"xsd2", "销售订单(不含售价)", "spdd", "XD"},
      {"xshh", "商品换货单", "xshh", "XH"},
      {"kcdbd", "库存调拨单", "kcdb", "DB"},
      {"kcdbd2", "库存调拨单(预设售价)", "kcdb", "DB"},
      {"kcpdd", "库存盘点单", "kcpd", "PD"},
      {"bsby", "商品报损报溢单", "spbs", "BS"},
      {"bsby2", "商品报损报溢单(无进价)", "spbs", "BS"},
      {"cfd", "商品拆分单", "spcf", "CF"},
      {"cfd2", "商品拆分单(无进价)", "spcf", "CF"},
      {"kbd", "商品捆绑单", "spkb", "KB"},
      {"kbd2", "商品捆绑单(无进价)", "spkb", "KB"},
      {"khjh", "客户借货单", "khjh", "khjh"},
      {"cpjgd", "生产加工单", "JG", "JG"},
      {"cpjgd2", "生产加工单(无进价)", "JG", "JG"},
      {"scrkd", "生产入库单", "SC", "SC"},
      {"scrkd2", "生产入库单(无进价)", "SC", "SC"},
      {"sctkd", "生产退库单", "SC", "ST"},
      {"sctkd2", "生产退库单(无进价)", "SC", "ST"},
      {"bmlyd", "部门领用单", "LY", "LY"},
      {"bmlyd2", "部门领用单(无进价)", "LY", "LY"},
      {"bmthd", "部门退回单", "LY", "LT"},
      {"bmthd2", "部门退回单(无进价)", "LY", "LT"},
      {"bmbfd", "部门报废单", "LY", "LF"},
      {"bmbfd2", "部门报废单(无进价)", "LY", "LF"},
      {"wfjgd", "外发加工单", "WF", "WF"},
      {"wfjgd2", "外发加工单(无进价)", "WF", "WF"},
      {"wfshd", "外发收货单", "WS", "WS"},
      {"wfshd2", "外发收货单(无进价)", "WS", "WS"},
      {"wftzd", "外发调整单", "WT", "WT"},
      {"wftzd2", "外发调整单(无进价)", "WT", "WT"},
      {"plan", "生产计划单", "plan", "PL"},
      {"posxsd", "POS销售单", "pos", ""},
      {"txm", "商品条码标签", "", ""},
      {"sjtxkc", "库存报警表", "", ""},
      {"user", "员工信息表", "", ""},
      {"ckgl", "仓库信息表", "", ""},
      {"cgjhdsh", "待审核采购单", "", "", true},
      {"cgjhdjb", "采购进货单据表", "", "", true},
      {"cgjhhzb", "采购进货汇总表", "", "", true},
      {"cgjhmxb", "采购进货明细表", "", "", true},
      {"cgthdsh", "待审核退货单", "", "", true},
      {"cgthdjb", "采购退货单据表", "", "", true},
      {"cgthhzb", "采购退货汇总表", "", "", true},
      {"cgthmxb", "采购退货明细表", "", "", true},
      {"jthcxdjb", "进退货单据表", "", "", true},
      {"jthcxhzb", "进退货汇总表", "", "", true},
      {"jthmxb", "进退货明细表", "", "", true},
      {"xsthdsh", "待审核销售退货单", "", "", true},
      {"xsthdjb", "销售退货单据表", "", "", true},
      {"xsthhzb", "销售退货汇总表", "", "", true},
      {"xsthmxb", "销售退货明细表", "", "", true},
      {"spxsdsh", "待审核销售单", "", "", true},
      {"spxsdjb", "商品销售单据表", "", "", true},
      {"spxshzb", "商品销售汇总表", "", "", true},
      {"spxsmxb", "商品销售明细表", "", "", true},
      {"jxctjmxb", "进销存统计明细表", "", "", true},
      {"jxctjhzb", "进销存统计汇总表", "", "", true},
      {"kccx", "当前库存查询", "", "", true},
      // The sales document query's lists (its line list prints on the sales return's "xsthmxb").
      {"xsdjcxdjb", "销售退货单据表", "", "", true},
      {"xsdjcxhzb", "销售退货汇总表", "", "", true},
      {"kcdbdsh", "待审核调拨单", "", "", true},
      {"kcdbdjb", "库存调拨单据表", "", "", true},
      {"kcdbhzb", "库存调拨汇总表", "", "", true},
      {"kcdbmxb", "库存调拨明细表", "", "", true},
      {"kcpddsh", "待审核盘点单", "", "", true},
      {"kcpddjb", "库存盘点单据表", "", "", true},
      {"kcpdmxb", "库存盘点明细表", "", "", true},
      {"bsbydsh", "报损报溢待审核表", "", "", true},
      {"bsbydjb", "报损报溢单据表", "", "", true},
      {"bsbyhzb", "报损报溢汇总表", "", "", true},
      {"bsbymxb", "报损报溢明细表", "", "", true},
      {"bmlydsh", "待审核领用单", "", "", true},
      {"scrkdsh", "待审核入库单", "", "", true},
      {"scrkdjb", "生产入库单据表", "", "", true},
      {"scrkhzb", "生产入库汇总表", "", "", true},
      {"scrkmxb", "生产入库明细表", "", "", true},
      {"plandsh", "生产计划待审核表", "", "", true},
      {"plandjb", "生产计划单据表", "", "", true},
      {"planhzb", "生产计划汇总表", "", "", true},
      {"planpldjb", "生产计划配料明细表", "", "", true},
      {"planplhzb", "生产计划配料汇总表", "", "", true},
      {"sctkdsh", "待审核退库单", "", "", true},
      {"sctkdjb", "生产退库单据表", "", "", true},
      {"sctkhzb", "生产退库汇总表", "", "", true},
      {"sctkmxb", "生产退库明细表", "", "", true},
      {"cpjgdsh", "待审核生产单", "", "", true},
      {"wfjgdsh", "外发加工待审核表", "", "", true},
      {"cpjghzb", "生产加工产品汇总表", "", "", true},
      {"cpjgdjb", "生产加工单据表", "", "", true},
      {"cpjgplhz", "生产配料汇总表", "", "", true},
      {"cpjgplmx", "生产配料明细表", "", "", true},
      {"cpjgbmsc", "部门生产统计表", "", "", true},
      {"cpjgbmcp", "部门产品统计表", "", "", true},
      {"cpjgbmcl", "部门材料统计表", "", "", true},
      {"cpjggzmxb", "计件工资明细表", "", "", true},
      {"cpjggzhzb", "计件工资汇总表", "", "", true},
      {"wfshdsh", "外发收货待审核表", "", "", true},
      {"wfjgdjb", "外发加工单据表", "", "", true},
      {"wfjghzb", "外发加工汇总表", "", "", true},
      {"wfjgmxb", "外发加工明细表", "", "", true},
      {"wfshdjb", "外发收货单据表", "", "", true},
      {"wfshdshhz", "外发加工待收货汇总表", "", "", true},
      {"wfshdshmx", "外发加工待收货明细表", "", "", true},
      {"wfjgbmcp", "外发加工部门产品统计", "", "", true},
      {"wfjgbmcl", "外发加工部门材料统计", "", "", true},
      {"wfjgcscp", "外发加厂商门产品统计", "", "", true},
      {"wfjgcscl", "外发加厂商门材料统计", "", "", true},
      {"bmlydjb", "部门领用单据表", "", "", true},
      {"bmlyhzb", "部门领用汇总表", "", "", true},
      {"bmlymxb", "部门领用明细表", "", "", true},
      {"bmlyhzbbm", "部门领用部门汇总表", "", "", true},
      {"bmlycx", "部门领用综合查询", "", "", true},
      {"bmthdsh", "待审核退回单", "", "", true},
      {"bmthdjb", "部门退回单据表", "", "", true},
      {"bmthhzb", "部门退回汇总表", "", "", true},
      {"bmthmxb", "部门退回明细表", "", "", true},
      {"cppl", "产品配料报表", "", "", true},
      {"ghsgl", "供货商信息", "", ""},
      {"khgl", "客户信息", "", ""},
      {"spxxgl", "商品信息", "", ""},
      {"goodsprice", "商品标价签", "", ""},
      // The receivable and payable screens: their documents and their lists.
      {"ysyfysk", "应收款单", "", "", true},
      {"ysyfyfk", "应付款单", "", "", true},
      {"ysyfskd", "收款单", "", "", true},
      {"ysyffkd", "付款单", "", "", true},
      {"yskdj", "应收款登记", "", "", true},
      {"yfkdj", "应付款登记", "", "", true},
      {"ysksk", "收款登记", "", "", true},
      {"yfkfk", "付款登记", "", "", true},
      {"yskmxb", "应收款单据表", "", "", true},
      {"yskglhzb", "应收款汇总表", "", "", true},
      {"yskglmxb", "应收款明细表", "", "", true},
      {"yfkmxb", "应付款单据表", "", "", true},
      {"yfkglhzb", "应付款汇总表", "", "", true},
      {"yfkglmxb", "应付款明细表", "", "", true},
      {"xjyhd", "现金银行出款、入款单", "", ""},
      {"xjyhdsh", "现金银行待审核表", "", "", true},
      {"xjyhmxb", "现金银行明细表", "", "", true},
      {"xjyhhzb", "现金银行汇总表", "", "", true},
      {"fyd", "费用收入单", "", ""},
      {"fyjsrdsh", "费用及收入待审核表", "", "", true},
      {"fyjsrmxb", "费用及收入明细表", "", "", true},
      {"fyjsrhzb", "费用及收入汇总表", "", "", true},
      // The salesperson statistics' lists: the three of the sales page, the commission's two.
      {"ywyxsdjb", "业务员销售单据表", "", "", true},
      {"ywyxshzb", "业务员销售汇总表", "", "", true},
      {"ywyxsmxb", "业务员销售明细表", "", "", true},
      {"ywyxstc", "业务员提成汇总表", "", "", true},
      {"ywylrtc", "业务员提成明细表", "", "", true},
      // The ledger-line reports: delivery cost, gross profit, the two statements and the four
      // statistics of one direction of movement.
      {"fhcbdjb", "发货成本单据表", "", "", true},
      {"fhcbhzb", "发货成本汇总表", "", "", true},
      {"xsmldjb", "销售毛利单据表", "", "", true},
      {"xsmlhzb", "销售毛利汇总表", "", "", true},
      {"fhdzd", "发货对帐单", "", "", true},
      {"shdzd", "收货对帐单", "", "", true},
      {"rktjb", "入库统计表", "", "", true},
      {"thtjb", "退货统计表", "", "", true},
      {"cktjb", "出库统计表", "", "", true},
      {"tktjb", "退库统计表", "", "", true},
  };
  return forms;
}

// Drops the folder and the last suffix only: "forms/cgjh2.xml" gives "cgjh2", while "cgjh.old.xml"
// gives "cgjh.old" and so matches no entry. Surrounding blanks are trimmed first, and a bare name
// comes back as it is.
QString printTemplateBaseName(const QString& templateName) {
  return QFileInfo(templateName.trimmed()).completeBaseName();
}

// Looks a template up by its base name, ignoring case, and answers a copy of its entry, adjusted
// to the document number. `form` may be null when only the answer matters. When nothing matches,
// it returns false and leaves *form as the caller had it.
bool findPrintForm(const QString& templateName, const QString& docNumber, PrintForm* form) {
  const QString base = printTemplateBaseName(templateName);
  for (const PrintForm& f : printForms()) {
    // List prints have no single document behind them, so they are passed over here even when the
    // name matches; their columns are found through receiptListColumns() instead.
    if (f.list || f.templateName.compare(base, Qt::CaseInsensitive) != 0) continue;
    // A copy, because the table is shared by all callers: the change below for a BY number must
    // not stay in it. For example "bsby2" with a BY number becomes kind spby with BY lines, and
    // the next lookup with a BS number still finds spbs and BS.
    PrintForm found = f;
    // One form serves loss and overflow reports; the number says which.
    if (found.printKind == "spbs" && docnumber::hasPrefix(docNumber, "BY")) {
      found.printKind = "spby";
      found.linePrefix = "BY";
    }
    if (form) *form = found;
    return true;
  }
  return false;
}

namespace {

// The receivable and payable screens' rows.
QStringList moneyDocumentColumns(const char* partnerName) {
  // The receivable and payable prints differ in their last column only, kh_name for one side and
  // ghs_name for the other, so the caller passes it in. It is converted from Latin-1 and must
  // therefore stay a plain ASCII column name.
  return {"gl_djh", "k_rq", "k_ghskh", "k_fkfs", "k_yfje", "k_sfje", "k_mlje", "k_note", "k_check", "u_name", "a_name",
          QString::fromLatin1(partnerName)};
}
// The partner stands under the neutral name partner_name, which lets one list serve both the
// receivable print (yskmxb) and the payable one (yfkmxb). These namespace-level lists are copied
// into the table of receiptListColumns() on its first call, so that call must not come from
// another file's static initializer, which could run before they are filled.
const QStringList kLedgerDocumentColumns = {"k_ghskh", "partner_name", "gl_djh", "k_rq", "k_fkfs", "k_djtxt",
                                            "k_qcje", "k_yfje", "k_sfje", "k_ljje", "u_name", "k_note"};
const QStringList kLedgerSummaryColumns = {"k_ghskh", "partner_name", "qcje", "yfje", "sfje", "wfje"};
// Carries goods columns beside the partner, since its rows go down to the single goods, unlike the
// document and summary lists above.
const QStringList kLedgerDetailColumns = {"k_ghskh", "partner_name", "k_rq", "gl_djh", "djlx", "g_sn", "g_name",
                                          "gg_name", "color_name", "dw_name", "gl_sl", "gl_dj", "gl_je", "gl_zje",
                                          "u_name", "a_name", "gl_bz"};
// The production receipt and return query's lists: its documents, goods per department and
// ledger rows.
const QStringList kProductionDocumentList = {"gl_djh", "sc_rq", "zsl", "zje", "sc_sfje", "scnote", "de_name", "ck_name",
                                             "u_name", "a_name", "sc_checker", "sc_chkrq", "sc_note"};
// The receipt entries (scrk...) and the return entries (sctk...) below share this list and its two
// neighbours, so a column changed here changes the prints of both. Their pending lists, scrkdsh
// and sctkdsh, are written out separately.
const QStringList kProductionSummaryList = {"de_name", "g_sn", "g_name", "gg_name", "dw_name", "color_name", "zsl",
                                            "zje"};
const QStringList kProductionDetailList = {"gl_djh", "gl_kdrq", "g_sn", "g_name", "gg_name", "dw_name", "color_name",
                                           "gl_dj", "gl_sl", "gl_zje", "ghs_name", "ck_name", "u_name", "a_name",
                                           "gl_checker", "gl_chkrq", "gl_bz", "scnote"};

// The columns the purchase receipt and return screens' list prints take from their grids.
const QStringList* receiptListColumns(const QString& templateName) {
  // Keyed by the template's base name; the order of the columns is the order printFormProvides()
  // hands on. Like columns go by different names from one screen to the next: the document number
  // is djh in cgjhdjb but gl_djh in spxsdjb, and the quantity is gl_sl in spxsmxb but sl in
  // xsthmxb. A list therefore has to follow its own grid and can't simply be copied from a
  // neighbour.
  static const QHash<QString, QStringList> lists = {
      {"cgjhdsh", {"gl_djh", "j_jhrq", "ghs_name", "ck_name", "j_yfje", "j_sfje", "wfje", "j_yhje", "a_name", "u_name", "j_note",
                   "gl_djh2", "j_yf", "j_bzf"}},
      {"cgjhdjb", {"djh", "rq", "ghs_name", "ck_name", "yfje", "sfje", "wfje", "yhje", "checker", "chkrq", "u_name", "a_name",
                   "gl_djh2", "dnote", "j_yf", "j_bzf"}},
      {"cgjhhzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "gc_name", "sl", "je", "taxje", "zje"}},
      {"cgjhmxb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gg_name", "dw_name", "gl_sl", "gl_dj", "gl_je",
                   "gl_zje"}},
      // The purchase return screen's lists.
      {"cgthdsh", {"gl_djh", "th_thrq", "ghs_name", "ck_name", "th_yfje", "th_sfje", "th_kmmc", "u_name", "a_name", "th_note"}},
      {"cgthdjb", {"djh", "rq", "ghs_name", "ck_name", "yfje", "sfje", "wfje", "yhje", "checker", "chkrq", "u_name", "a_name",
                   "dnote"}},
      {"cgthhzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "gc_name", "sl", "je", "taxje", "zje"}},
      {"cgthmxb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gg_name", "dw_name", "gl_sl", "gl_dj", "gl_je",
                   "gl_zje"}},
      // The receipt and return query's lists.
      {"jthcxdjb", {"djh", "rq", "gtype", "ghs_name", "ck_name", "yfje", "sfje", "wfje", "hkje", "yhje", "checker", "chkrq",
                    "u_name", "a_name", "dnote"}},
      {"jthcxhzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "gc_name", "sl", "je", "taxje", "zje"}},
      {"jthmxb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gg_name", "dw_name", "gl_sl", "gl_dj", "gl_je",
                  "gl_zje"}},
      // The sales return screen's lists.
      {"xsthdsh", {"gl_djh", "th_xsrq", "kh_name", "ck_name", "th_yfje", "th_sfje", "th_kmmc", "u_name", "a_name", "th_note"}},
      {"xsthdjb", {"gl_djh", "rq", "kh_name", "ck_name", "yfje", "sfje", "wfje", "yhje", "checker", "chkrq", "u_name",
                   "a_name", "dnote"}},
      {"xsthhzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "gc_name", "sl", "je", "taxje", "zje"}},
      {"xsthmxb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gg_name", "dw_name", "sl", "gl_dj", "je", "zje"}},
      // The sales delivery screen's lists.
      {"spxsdsh", {"gl_djh", "ls_xsrq", "kh_name", "ck_name", "ls_yfje", "ls_sfje", "wfje", "ls_yhje", "a_name", "u_name",
                   "ls_note"}},
      {"spxsdjb", {"gl_djh", "rq", "kh_name", "ck_name", "yfje", "sfje", "wfje", "yhje", "checker", "chkrq", "u_name",
                   "a_name", "gl_djh2", "dnote"}},
      {"spxshzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "gc_name", "sl", "je", "taxje", "zje"}},
      {"spxsmxb", {"gl_djh", "gl_kdrq", "kh_name", "g_sn", "g_name", "gg_name", "dw_name", "gl_sl", "gl_dj", "gl_je",
                   "gl_zje"}},
      // The sales document query's lists.
      {"xsdjcxdjb", {"gl_djh", "rq", "gtype", "kh_name", "ck_name", "yfje", "sfje", "wfje", "hkje", "yhje", "checker",
                     "chkrq", "u_name", "a_name", "dnote"}},
      {"xsdjcxhzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "gc_name", "sl", "je", "taxje", "zje"}},
      // The loss and overflow screen's lists.
      {"bsbydsh", {"gl_djh", "rq", "djlx", "ck_name", "u_name", "a_name", "dnote"}},
      {"bsbydjb", {"gl_djh", "rq", "ck_name", "checker", "chkrq", "u_name", "a_name", "dnote"}},
      {"bsbyhzb", {"g_sn", "g_name", "sl", "dw_name", "gg_name", "color_name", "g_bz"}},
      {"bsbymxb", {"gl_djh", "rq", "g_sn", "g_name", "gg_name", "dj", "sl", "zje", "ck_name", "checker", "u_name",
                   "dnote"}},
      // The in/out detail ledger's list.
      {"jxctjmxb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name", "color_name",
                    "dnote", "ck_name", "gl_sqsl", "gl_sqje", "rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje", "gl_kc",
                    "gl_pjjj", "gl_kczje", "gl_chkrq", "a_name", "gl_checker", "gl_note", "g_sccs"}},
      // The purchase-sales-stock summary's list.
      {"jxctjhzb", {"g_sn", "gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje", "cesl", "ceje",
                    "gc_name", "g_name", "dw_name", "gg_name", "color_name", "g_sccs"}},
      // The stock query's first page.
      {"kccx", {"g_sn", "g_name", "gc_name", "dw_name", "gg_name", "color_name", "kcsl", "dw_name2", "fzkc", "g_zhxs",
                "kczsl", "xssl", "g_scjj", "cbjj", "kczje", "g_sj", "xszje", "g_zdkc", "hj_name", "g_sccs"}},
      // The receivable and payable screens: one document (with ysyfje and yf), the lists.
      {"ysyfysk", moneyDocumentColumns("kh_name")},
      {"ysyfyfk", moneyDocumentColumns("ghs_name")},
      {"ysyfskd", moneyDocumentColumns("kh_name")},
      {"ysyffkd", moneyDocumentColumns("ghs_name")},
      {"yskdj", moneyDocumentColumns("kh_name")},
      {"yfkdj", moneyDocumentColumns("ghs_name")},
      {"ysksk", moneyDocumentColumns("kh_name")},
      {"yfkfk", moneyDocumentColumns("ghs_name")},
      {"yskmxb", kLedgerDocumentColumns},
      {"yfkmxb", kLedgerDocumentColumns},
      {"yskglhzb", kLedgerSummaryColumns},
      {"yfkglhzb", kLedgerSummaryColumns},
      {"yskglmxb", kLedgerDetailColumns},
      {"yfkglmxb", kLedgerDetailColumns},
      // The stock transfer screen's lists.
      {"kcdbdsh", {"gl_djh", "dcck", "drck", "db_dbrq", "u_name", "a_name", "db_note"}},
      {"kcdbdjb", {"gl_djh", "dcck", "drck", "db_dbrq", "db_checker", "db_chkrq", "u_name", "a_name", "db_note"}},
      {"kcdbhzb", {"g_sn", "g_name", "sl", "zje", "dw_name", "gg_name", "color_name", "g_bz"}},
      {"kcdbmxb", {"gl_djh", "db_dbrq", "g_sn", "g_name", "gg_name", "dcck", "drck", "db_dj", "db_sl", "db_zje", "u_name"}},
      // The stocktake screen's lists.
      {"kcpddsh", {"gl_djh", "pd_rq", "pd_sl", "kc_sl", "cysl", "ck_name", "a_name", "pd_note"}},
      {"kcpddjb", {"gl_djh", "pd_rq", "pd_sl", "kc_sl", "cysl", "ck_name", "a_name", "pd_checker", "pd_chkrq", "pd_note"}},
      {"kcpdmxb", {"gl_djh", "pd_rq", "g_sn", "g_name", "dw_name", "gg_name", "pd_sl", "kc_sl", "cysl", "pd_dj", "pd_zje",
                   "ck_name", "pd_checker", "pd_chkrq"}},
      // The department issue screen's lists.
      {"bmlydsh", {"gl_djh", "ly_rq", "zsl", "ly_zje", "ck_name", "de_name", "u_name", "a_name", "ly_note"}},
      {"bmlydjb", {"gl_djh", "ly_rq", "zsl", "ly_zje", "ck_name", "de_name", "u_name", "a_name", "ly_checker",
                   "ly_chkrq", "ly_note"}},
      {"bmlyhzb", {"g_sn", "g_name", "gg_name", "dw_name", "sl", "zje"}},
      {"bmlymxb", {"gl_djh", "ly_rq", "g_sn", "g_name", "dw_name", "ly_dj", "ly_sl", "ly_zje", "de_name", "u_name"}},
      {"bmlyhzbbm", {"de_name", "g_sn", "g_name", "gg_name", "dw_name", "sl", "zje"}},
      // "综合查询": each checked line with what came back and what was used.
      {"bmlycx", {"gl_djh", "ly_rq", "g_sn", "g_name", "dw_name", "gg_name", "color_name", "ly_dj", "sl", "thsl", "xhsl",
                  "ly_zje", "u_name", "de_name", "ck_name", "t_ph", "gl_djh2", "a_name", "ly_checker", "ly_chkrq",
                  "ly_note"}},
      // The production receipt and return screens' pending lists.
      {"scrkdsh", {"gl_djh", "sc_rq", "sc_yfje", "ck_name", "de_name", "u_name", "a_name", "sc_note"}},
      // The processing order screen's pending list.
      {"cpjgdsh", {"gl_djh", "jg_scrq", "ck_name", "de_name", "zsl", "zcb", "u_name", "a_name", "jg_note"}},
      // The outsourcing order screen's pending list, one row per product row.
      {"wfjgdsh", {"gl_djh", "wf_fdrq", "g_sn", "g_name", "gg_name", "dw_name", "wf_dj", "wf_sl", "wf_yfje", "de_name",
                   "ghs_name", "u_name", "a_name", "wf_note"}},
      // The outsourcing receipt screen's pending list, one row per received line.
      {"wfshdsh", {"gl_djh", "ws_shrq", "g_sn", "g_name", "ws_sl", "ws_dj", "ws_yfje", "ws_sfje", "ghs_name", "gl_djh2",
                   "ck_name", "a_name", "u_name", "ws_bz", "ws_note"}},
      // The outsourcing query's lists.
      {"wfjgdjb", {"wf_fdrq", "gl_djh", "g_sn", "g_name", "gg_name", "dw_name", "wf_sl", "wf_shsl", "wf_thsl", "wf_dj", "wf_yfje", "wf_sfje", "wfsh", "de_name", "ghs_name", "u_name"}},
      {"wfjghzb", {"g_sn", "g_name", "gg_name", "dw_name", "color_name", "zsl", "zcb", "g_kc"}},
      {"wfjgmxb", {"wf_fdrq", "gl_djh", "gname", "pl_gsn", "g_name", "gg_name", "dw_name", "pl_sl", "pl_zsl", "pl_cb", "pl_zcb", "ghs_name", "de_name", "ck_name"}},
      {"wfshdjb", {"ws_shrq", "gl_djh", "gl_djh2", "g_sn", "g_name", "dw_name", "ws_sl", "ws_dj", "ws_yfje", "ws_sfje", "ghs_name", "de_name", "ck_name", "u_name"}},
      {"wfshdshhz", {"g_sn", "g_name", "gg_name", "dw_name", "wfsl", "shsl", "thsl", "dssl", "wfdj", "dfje", "wfcb", "dfcb", "ghs_name", "de_name"}},
      {"wfshdshmx", {"gl_djh", "wf_fdrq", "g_sn", "g_name", "gg_name", "dw_name", "wf_sl", "wf_shsl", "wf_thsl", "dssl", "wf_dj", "ghs_name", "de_name", "u_name"}},
      {"wfjgbmcp", {"de_name", "g_sn", "g_name", "gg_name", "dw_name", "zsl", "shsl", "yfje", "sfje"}},
      {"wfjgbmcl", {"de_name", "g_sn", "g_name", "gg_name", "dw_name", "zsl", "zcb"}},
      {"wfjgcscp", {"ghs_name", "g_sn", "g_name", "gg_name", "dw_name", "zsl", "shsl", "yfje", "sfje"}},
      {"wfjgcscl", {"ghs_name", "g_sn", "g_name", "gg_name", "dw_name", "zsl", "zcb"}},
      // The plan screen's pending list, one row per product line.
      {"plandsh", {"gl_djh", "jg_ddh", "jg_rq", "g_sn", "g_name", "jg_sl", "jg_jhrq", "de_name", "u_name", "a_name"}},
      // The plan query's lists: the plan lines, the products, the material lines and needs.
      {"plandjb", {"gl_djh", "jg_ddh", "g_sn", "g_name", "dw_name", "gg_name", "jg_sl", "jg_scsl", "sysl", "jg_jhrq",
                   "jg_rq", "de_name", "u_name", "a_name", "jg_note"}},
      {"planhzb", {"g_sn", "g_name", "jgsl", "jhsl", "wjsl", "dw_name", "gg_name", "color_name", "g_sccs", "g_kc"}},
      {"planpldjb", {"gl_djh", "jg_ddh", "jg_rq", "jg_jhrq", "gname", "pl_gsn", "g_name", "gc_name", "ck_name", "pl_sl",
                     "pl_zsl", "pl_jgzsl", "wjsl", "de_name", "u_name", "a_name", "pl_note", "jg_note"}},
      {"planplhzb", {"pl_gsn", "g_name", "gg_name", "gc_name", "dw_name", "plsl", "zsl", "zcb", "jhsl", "wjsl", "g_kc",
                     "g_sccs", "g_bz"}},
      // The department return screen's lists.
      {"bmthdsh", {"gl_djh", "ly_rq", "zsl", "ly_zje", "ck_name", "de_name", "u_name", "a_name", "ly_note"}},
      {"bmthdjb", {"gl_djh", "ly_rq", "zsl", "ly_zje", "ck_name", "de_name", "u_name", "a_name", "ly_checker",
                   "ly_chkrq", "ly_note"}},
      {"bmthhzb", {"g_sn", "g_name", "gg_name", "dw_name", "zsl", "zje"}},
      {"bmthmxb", {"gl_djh", "gl_kdrq", "g_sn", "g_name", "dw_name", "gl_dj", "gl_sl", "gl_zje", "ghs_name", "u_name"}},
      {"sctkdsh", {"gl_djh", "sc_rq", "sc_yfje", "ck_name", "de_name", "u_name", "a_name", "sc_note"}},
      // The production receipt and return screens' query lists.
      {"scrkdjb", kProductionDocumentList},
      {"scrkhzb", kProductionSummaryList},
      {"scrkmxb", kProductionDetailList},
      {"sctkdjb", kProductionDocumentList},
      {"sctkhzb", kProductionSummaryList},
      {"sctkmxb", kProductionDetailList},
      // The processing query's lists: the rows of the view shown.
      {"cpjghzb", {"g_sn", "g_name", "kcsl", "jgsl", "jg_cb", "zcb", "zrgf", "dw_name", "gg_name", "color_name", "g_sccs"}},
      {"cpjgdjb", {"jg_scrq", "gl_djh", "g_sn", "g_name", "de_name", "jg_sl", "jg_bfsl", "jg_cb", "jg_zcb", "jg_rgf",
                   "jg_zrgf", "ck_name", "jg_zzdh", "u_name", "jg_checker", "jg_chkrq", "jg_note", "id", "ck_sn",
                   "de_sn", "gg_name", "dw_name", "color_name"}},
      {"cpjgplhz", {"g_name", "dw_name", "gg_name", "color_name", "kc_sl", "pl_gsn", "pl_dj", "zsl", "zcb", "cp_name",
                    "g_sn", "ck_sn"}},
      {"cpjgplmx", {"jg_scrq", "gl_djh", "g_sn", "g_name", "pl_gsn", "pl_name", "de_name", "plnote", "pl_sl", "pl_dj",
                    "pl_zsl", "pl_zcb", "ck_name", "u_name", "jg_czy", "pl_note"}},
      {"cpjgbmsc", {"de_name", "g_sn", "g_name", "g_lx", "plflag", "gg_name", "dw_name", "zsl", "zcb", "bfsl", "ljsl"}},
      {"cpjgbmcp", {"de_name", "g_sn", "g_name", "gg_name", "dw_name", "color_name", "zsl", "bfsl", "zcb", "de_sn"}},
      {"cpjgbmcl", {"de_name", "g_sn", "g_name", "gg_name", "dw_name", "color_name", "zsl", "zcb", "de_sn"}},
      {"cpjggzmxb", {"gl_djh", "jg_scrq", "g_sn", "g_name", "gg_name", "jg_rgf", "jg_sl", "jg_zrgf", "de_name", "u_name",
                     "jg_czy"}},
      {"cpjggzhzb", {"g_sn", "g_name", "gg_name", "zsl", "zfy", "de_name", "dw_name", "g_rgf"}},
      // The bill of materials list: the chosen product's materials.
      {"cppl", {"pl_gsn", "g_name", "pl_sl", "g_lx", "ck_name"}},
      // The cash and bank journal's lists: the unchecked entries, the checked detail with its
      // running balance, the per-account summary.
      {"xjyhdsh", {"xj_rq", "gl_djh", "xj_dlx", "xj_je", "xj_kmmc", "ghs_name", "u_name", "a_name", "xj_note", "xj_ljje",
                   "id", "ck_name"}},
      {"xjyhmxb", {"xj_rq", "gl_djh", "xj_dlx", "xj_je", "xj_ljje", "xj_kmmc", "ghs_name", "u_name", "a_name", "xj_note",
                   "id", "ghs_sn", "ck_name", "xj_chk"}},
      {"xjyhhzb", {"xj_kmmc", "sfje", "ljje"}},
      // The expense and income register's lists.
      {"fyjsrdsh", {"gl_djh", "fy_rq", "fy_je", "de_name", "fy_kmmc", "fy_lx", "u_name", "a_name", "fy_note", "id", "fy_sc",
                    "u_sn", "fy_flag"}},
      {"fyjsrmxb", {"gl_djh", "fy_rq", "fy_je", "de_name", "fy_kmmc", "fy_lx", "a_name", "u_name", "fy_note", "id", "u_sn",
                    "fy_sc", "fy_flag", "fy_chk"}},
      {"fyjsrhzb", {"de_name", "fy_lx", "fyje", "fy_note", "fysc"}},
      // The salesperson statistics: the documents, the goods summary, the sold lines, and
      // the commission summary and detail.
      {"ywyxsdjb", {"djh", "rq", "uname", "ckname", "fktype", "yfje", "sfje", "lr", "lrl", "aname", "khname", "dnote"}},
      {"ywyxshzb", {"g_sn", "g_name", "u_name", "dw_name", "sl", "je", "taxje", "zje", "lr", "g_kc", "gg_name",
                    "color_name", "g_bz"}},
      {"ywyxsmxb", {"gl_djh", "gl_kdrq", "g_sn", "g_name", "dw_name", "gl_cbj", "gl_dj", "gl_sl", "gl_zcb", "gl_je",
                    "gl_taxje", "gl_zje", "gl_lr", "lrl", "gg_name", "color_name", "u_name", "ghs_name"}},
      {"ywyxstc", {"g_sn", "hz_txt1", "hz_txt2", "hz_kc", "hz_kczje", "hz_rksl", "hz_rkzje", "hz_cksl", "hz_ckzje",
                   "hz_glkc", "hz_glkczje"}},
      {"ywylrtc", {"u_sn", "u_name", "tcfs", "gl_kdrq", "gl_djh", "gl_sl", "gl_zje", "gl_lr", "u_tc", "u_zdlr", "tcje",
                   "g_sn", "g_name", "dw_name", "gg_name", "ghs_name"}},
      // The ledger-line reports: the rows of the last search.
      {"fhcbdjb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "gl_dj", "gl_cbj", "gl_sl", "gl_zje",
                   "zje", "dw_name", "ck_name"}},
      {"fhcbhzb", {"ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name", "zsl", "zje"}},
      {"xsmldjb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gl_sl", "gl_dj", "gl_zje", "gl_cbj", "glcbj",
                   "xslr", "lrl", "ck_name"}},
      {"xsmlhzb", {"kh_name", "g_sn", "g_name", "dw_name", "gg_name", "zsl", "zje", "glzcb", "zlr", "lrl"}},
      {"fhdzd", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "gl_dj", "gl_sl", "gl_zje", "dw_name",
                 "gg_name", "ck_name"}},
      {"shdzd", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "gl_dj", "gl_sl", "gl_zje", "dw_name",
                 "gg_name", "ck_name"}},
      {"rktjb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gl_dj", "gl_sl", "gl_zje", "dw_name", "gg_name",
                 "ck_name", "gl_note"}},
      {"thtjb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gl_dj", "gl_sl", "gl_zje", "dw_name", "gg_name",
                 "ck_name", "gl_note"}},
      {"cktjb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gl_dj", "gl_sl", "gl_zje", "dw_name", "u_name",
                 "ck_name", "gl_note"}},
      {"tktjb", {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gl_dj", "gl_sl", "gl_zje", "dw_name", "gg_name",
                 "ck_name", "gl_note"}},
  };
  const auto it = lists.constFind(templateName);
  // The pointer leads into the static table, which is never changed after it is built, so it stays
  // valid and the caller doesn't own it. A null pointer means the name is no list print and sends
  // printFormProvides() on to the form table.
  return it == lists.constEnd() ? nullptr : &*it;
}

// The table of a master list's print ("" for any other form).
QString masterListTable(const QString& templateName) {
  // The keys are matched with their case. That is enough here because the caller passes the name
  // from the printForms() entry, not the spelling it was given itself.
  static const QHash<QString, QString> tables = {{QStringLiteral("user"), QStringLiteral("jxc_user")},
                                                 {QStringLiteral("ckgl"), QStringLiteral("jxc_ckxx")},
                                                 {QStringLiteral("ghsgl"), QStringLiteral("jxc_ghsxx")},
                                                 {QStringLiteral("khgl"), QStringLiteral("jxc_khxx")}};
  return tables.value(templateName);
}

}  // namespace

// Lists the variable and column names a template can use, without reading a document. Either
// output may be null. Leaving out `columns` also saves work, as the branches that have to open a
// statement or ask for the line columns do so only when it is given. A list print is answered in
// the first block; other names go through findPrintForm() and a branch for each special form. When
// the name is unknown the result is false and neither output is touched.
bool printFormProvides(const QString& templateName, QStringList* variables, QStringList* columns) {
  const QString base = printTemplateBaseName(templateName);
  // This lookup respects case, while findPrintForm() below ignores it, so a list print has to be
  // named exactly as its key.
  if (const QStringList* listColumns = receiptListColumns(base)) {
    // The purchase receipt screen's lists: the rows its grid shows, the query's range.
    const QStringList company = {"comName", "comTele", "comLxr", "comNote", "comAddress"};
    QStringList vars = company;
    // The pending lists and the current stock have no date range.
    static const QStringList pendingLists = {"cgjhdsh", "cgthdsh", "spxsdsh", "kcdbdsh", "xsthdsh", "kccx",
                                             "kcpddsh", "bmlydsh", "scrkdsh", "bmthdsh", "sctkdsh", "cpjgdsh",
                                             "plandsh", "cppl", "wfjgdsh", "wfshdsh"};
    // Membership in pendingLists alone decides this, not the spelling of the name. A new list is
    // offered date1 and date2 unless it is entered there.
    if (!pendingLists.contains(base)) vars << "date1" << "date2";
    if (base == "cgjhdjb" || base == "spxsdjb") vars << "bTitle";
    if (base == "jxctjmxb" || base == "jxctjhzb" || base == "kccx") vars << "ckName";
    // Gives bTitle to bsbydjb, bsbyhzb and bsbymxb. The voucher forms bsby and bsby2 share the
    // prefix but have no column list, so they never get this far.
    if (base.startsWith(QLatin1String("bsby")) && base != QLatin1String("bsbydsh")) vars << "bTitle";
    // Matches the four single-document prints of the receivable and payable screens: ysyfysk,
    // ysyfyfk, ysyfskd and ysyffkd. The registers such as yskdj begin differently and don't get
    // these two.
    if (base.startsWith(QLatin1String("ysyf"))) vars << "ysyfje" << "yf";
    // Meets the two partner detail lists, yskglmxb and yfkglmxb. A new list that happened to end
    // in the same letters would be offered kh as well.
    if (base.endsWith(QLatin1String("glmxb"))) vars << "kh";
    if (base == "cppl") vars << "spbh" << "spmc" << "ggxh";
    // The two piecework wage lists, cpjggzmxb and cpjggzhzb, go without the company note. It can
    // be removed at this point because the company names were put in first.
    if (base.startsWith(QLatin1String("cpjggz"))) vars.removeAll("comNote");
    // These lists, and the two in the next test, use the name title, whereas others above use
    // bTitle. The two are separate variables, so a template has to use the one its list is given.
    if (base == "ywyxsdjb" || base == "ywyxshzb" || base == "ywyxsmxb") vars << "title";
    if (base == "fhcbdjb" || base == "fhdzd") vars << "title";
    if (variables) *variables = vars;
    if (columns) *columns = *listColumns;
    return true;
  }
  PrintForm f;
  // No number is passed, so the loss and overflow form is described with the kind and prefix of
  // its table entry, spbs and BS, and not those of an overflow report.
  if (!findPrintForm(templateName, QString(), &f)) return false;
  QStringList vars;
  QStringList cols;
  const QStringList company = {"comName", "comTele", "comLxr", "comNote", "comAddress"};
  if (f.templateName == "posxsd") {
    // The ticket is offered no com... variables, unlike the master lists further down.
    vars = QStringList{"djh", "sTitle", "hybh", "hyname", "hyye", "hyjf", "hymobile", "yf", "sf"};
    if (columns) cols = statementColumns(posTicketLinesSql(), {QString()});
  } else if (f.templateName == "txm") {
    // Only columns are set here, so the label form reports an empty list of variables, as does
    // goodsprice below.
    if (columns) cols = statementColumns(kLabelLinesSql, {});
  } else if (const QString list = masterListTable(f.templateName); !list.isEmpty()) {
    // Master lists print the rows their grid shows: every column of the list's table.
    vars = company;
    // The table name is joined into the statement as text, which is sound only because it comes
    // from the fixed map in masterListTable() and not from the caller. Through "select *" a column
    // added to the table is offered without a change here.
    if (columns) cols = statementColumns(QStringLiteral("select * from ") + list, {});
  } else if (f.templateName == "spxxgl") {
    vars = QStringList{"goodsclass"} + company;
    if (columns) cols = statementColumns(kGoodsListLinesSql, {});
  } else if (f.templateName == "goodsprice") {
    if (columns) cols = statementColumns(kPriceTagLinesSql, {});
  } else if (f.templateName == "xjyhd" || f.templateName == "fyd") {
    // The cash and the expense vouchers: one entry's fields and its amount in cells, no lines.
    vars = QStringList{"bTitle", "gldjh", "rq", "fkfs", "fymc", "sf", "uname", "aname", "pnote",
                       "fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"} +
           company;
  } else if (f.templateName == "sjtxkc") {
    vars = QStringList{"ckName"} + company;
    // Set without looking at `columns`, since a fixed list costs no query; the assignment at the
    // end still checks the pointer.
    cols = QStringList{"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_zdkc", "kc"};
  } else {
    // Reached by the entries that have a print kind, apart from the ticket: the entries without
    // one are all caught by the branches above, and a new one needs a branch of its own. djh is
    // added by hand because prepareDocumentPrint() sets it apart from the kind's variables. For
    // sctkd this gives the variables of kind SC plus djh, and the columns of ST lines.
    vars = printKindVariables(f.printKind) << "djh";
    if (columns) cols = printLineColumns(f.linePrefix);
  }
  if (variables) *variables = vars;
  if (columns) *columns = cols;
  return true;
}

// Lets setCompanyPrintVariables() fill a throwaway report and copies out whatever it set, so the
// samples follow that function without a second list of names. Variables of a document or a list
// have no entry in the result.
QHash<QString, QString> printFormSampleValues() {
  platform::report::Report company;
  setCompanyPrintVariables(company);
  QHash<QString, QString> values;
  for (const QString& name : company.variableNames()) values.insert(name, company.variable(name));
  return values;
}

// Shared by the ticket and the other documents, so both refuse an absent number in the same words.
QString missingDocumentMessage(const QString& docNumber) {
  return QStringLiteral("单据") + docNumber + QStringLiteral("不存在，无法打印！");
}

// Fills `report` for one document and returns whether it is ready to print. The order matters: the
// form is resolved first because it gives the kind needed to look for the document, the document
// is checked before the template is loaded, and the figures are blanked when variables and lines
// are in place. An unsuitable template or an absent document is reported to the user here; when
// loading or filling the ticket fails, this function just returns false.
bool prepareDocumentPrint(platform::report::Report& report, const QString& templateName, const QString& docNumber) {
  PrintForm f;
  // Refuses unknown names and list prints, which findPrintForm() doesn't return, and then forms
  // without a kind, such as txm or ckgl. The kind is looked at only after a match, when f has been
  // filled.
  if (!findPrintForm(templateName, docNumber, &f) || f.printKind.isEmpty()) {
    platform::info(QStringLiteral("不是单据的打印模板：") + templateName);
    return false;
  }
  // The ticket is handled apart: it has its own existence check and its own filling, and it
  // returns before the load() and setLines() calls below. Its entry has an empty line prefix,
  // which is why the blanking in this branch is given "pos" instead.
  if (f.printKind == "pos") {
    if (!isPosDocument(docNumber)) {
      platform::info(missingDocumentMessage(docNumber));
      return false;
    }
    if (!setPosPrintVariables(report, docNumber)) return false;
    report.setVariable(QStringLiteral("djh"), docNumber);
    // The ticket is a sale: it shows the operator no price the sales screen hides from him.
    figures::blankHiddenFigures(report, QStringLiteral("pos"));
    return true;
  }
  // The kind is the one already adjusted to the number, so an overflow report is looked for as
  // spby and not as spbs. Returning here leaves the report as the caller passed it.
  if (!documentHeaderExists(f.printKind, docNumber)) {
    platform::info(missingDocumentMessage(docNumber));
    return false;
  }
  // Loads by the name the caller gave and not by f.templateName, so a folder or suffix in it is
  // kept; the base name served only to find the form.
  if (!report.load(templateName)) return false;
  setDocumentPrintVariables(report, docNumber, f.printKind);
  // The number itself, for the forms' number field (the kinds name it only in part).
  report.setVariable(QStringLiteral("djh"), docNumber);
  // The lines go by the prefix and not by the kind: sctkd has its variables set as SC but its
  // lines read as ST. This has to come before the blanking below, since a figure put in afterwards
  // would reach the paper unblanked.
  report.setLines(printLines(docNumber, f.linePrefix));
  // Whatever template the shop chose, it gets no figure the operator may not see.
  figures::blankHiddenFigures(report, f.linePrefix);
  return true;
}

// Uses a fresh report for each call, so nothing from an earlier print carries over. When the
// preparation fails it returns without a message of its own, since prepareDocumentPrint() already
// reports an unsuitable template and an absent document.
bool printDocumentToPdf(const QString& templateName, const QString& docNumber, const QString& pdfFile) {
  platform::report::Report report;
  if (!prepareDocumentPrint(report, templateName, docNumber)) return false;
  if (report.exportPdf(pdfFile)) return true;
  // The native separators are only for the user to read; the export itself was given the path
  // unchanged.
  platform::info(QStringLiteral("导出失败：") + QDir::toNativeSeparators(pdfFile));
  return false;
}
