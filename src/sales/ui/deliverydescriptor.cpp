/*
 * Describes the delivery screen as data: its columns, buttons, captions and query views.
 * deliveryScreenDescriptor starts from salesScreenBase, which sets the document kind and the
 * customer side, and then adds what belongs to deliveries. The column functions supply its entry,
 * pending and query grids. Their field names must match the rows those grids are given, so a
 * renamed result column has to be changed here as well.
 */
#include "sales/ui/deliverydescriptor.h"

#include "core/documentkinds.h"
#include "documents/ui/gridcolumns.h"
#include "sales/ui/salesentry.h"

using documents::ui::ActionButton;
using documents::ui::DocAction;
using documents::ui::DocumentScreenDescriptor;
using platform::grid::GridColumn;
using namespace documents::ui::columns;

namespace sales::ui {

namespace {

// The lines of a delivery as the entry and pending grids show them.
QList<GridColumn> deliveryLineColumns(bool pending) {
  // One function serves both grids so that their common columns stay alike; `pending` changes the
  // order of the goods' descriptive columns, one caption and a few fields.
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160)};
  if (pending)
    c << text("gg_name", "规格型号") << text("color_name", "颜色", 60) << text("dw_name", "单位", 50);
  else
    c << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60);
  c << number("ls_cbj", "成本价", M) << number("ls_lsj", "零售价", M) << number("ls_dj", "单价", M)
    << number("ls_sl", "数量", Q, true) << number("ls_tax", "税率", N, false, 50) << number("ls_taxdj", "含税单价", M)
    << number("ls_dzl", pending ? "打折率" : "折扣", N, false, 50);
  // The price after discount is listed for the entry grid only; the pending grid gets the operator
  // column instead.
  if (!pending) c << number("sj", "折后价", M);
  c << number("ls_zcb", "总成本", M, true) << number("ls_je", "金额", M, true) << number("ls_taxje", "税额", M, true)
    << number("ls_zje", "总金额", M, true) << text("ls_bz", "备注", 120);
  if (pending) c << text("a_name", "操作员", 70);
  // Both grids carry the row's id and the t_zp field without showing them.
  c << hidden("id") << hidden("t_zp");
  return c;
}

QList<GridColumn> pendingDeliveryColumns() {
  // These are header fields under their ls_ names, unlike the query's document list, whose neutral
  // names cover sales and returns alike.
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)),
                      text("ls_xsrq", "开单日期", 138),
                      text("kh_name", "客户名称", 180),
                      text("ck_name", "仓库名称"),
                      number("ls_yfje", "应收金额", M, true),
                      number("ls_sfje", "实收金额", M, true),
                      number("ls_yhje", "优惠金额", M, true),
                      number("wfje", "欠款金额", M, true),
                      number("ls_dzl", "折扣", N, false, 50),
                      text("ls_kmmc", "结算方式"),
                      number("ls_yf", "运费", M, true),
                      number("ls_bzf", "包装费", M, true),
                      text("ls_yffs", "付费方式"),
                      text("ht_sn", "合同编号"),
                      text("u_name", "经办人", 70),
                      text("a_name", "操作员", 70),
                      text("gl_djh2", "原始单号"),
                      text("ls_note", "备注", 120)};
  // Keys and codes go with each row unshown, next to the names the user reads, such as kh_sn for
  // kh_name and ck_sn for ck_name.
  for (const char* f : {"id", "kh_sn", "ck_sn", "u_sn", "ls_status", "ls_jsfs"}) c << hidden(f);
  return c;
}

}  // namespace

// 单价, 数量, 金额, 税率, 含税单价, 税额, 总金额 of delivered goods-ledger rows.
QList<GridColumn> deliveredAmounts() {
  // Shared by the lower lists of the document view and of the summary, so a change here shows in
  // both.
  return {number("gl_dj", "单价", M),        number("gl_sl", "数量", Q, true),    number("gl_je", "金额", M, true),
          number("gl_tax", "税率", N, false, 50), number("gl_taxdj", "含税单价", M), number("gl_taxje", "税额", M, true),
          number("gl_zje", "总金额", M, true)};
}

QList<GridColumn> deliveredLineColumns() {
  // Meant for the ledger rows of one document, hence no number, date or customer column. Profit is
  // the stored gl_lr here, while the line view reads the computed lr.
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      number("gl_cbj", "成本价", M), number("gl_lsj", "零售价", M)};
  // sj is no plain ledger field: the statement behind this list has to supply it, as
  // salesDocLedgerRows does.
  c << deliveredAmounts() << number("gl_dzl", "折扣", N, false, 50) << number("sj", "折后价", M)
    << number("gl_zcb", "总成本", M, true) << number("gl_lr", "毛利", M, true) << text("gg_name", "规格型号")
    << text("color_name", "颜色", 60) << text("gl_bz", "备注", 120);
  return c;
}

QList<GridColumn> salesDocumentViewColumns() {
  // Sales and returns share these columns, and gtype tells them apart. Amounts appear as stored,
  // so a return's are negative.
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)),
                      text("rq", "开单日期", 138),
                      text("kh_name", "客户名称", 180),
                      text("ck_name", "仓库名称"),
                      number("yfje", "应收金额", M, true),
                      number("sfje", "实收金额", M, true),
                      number("wfje", "欠款金额", M, true),
                      number("hkje", "回款金额", M, true),
                      number("yhje", "优惠金额", M, true),
                      number("ls_lr", "毛利", M, true),
                      number("ls_yf", "运费", M, true),
                      number("ls_bzf", "包装费", M, true),
                      hidden("ls_yffs", "付费方式"),
                      text("ht_sn", "合同编号"),
                      text("gtype", "单据类型"),
                      text("checker", "审核人", 70),
                      text("chkrq", "审核日期"),
                      text("u_name", "经办人", 70),
                      text("a_name", "操作员", 70),
                      text("gl_djh2", "原始单号"),
                      text("dnote", "备注", 120)};
  // The customer and warehouse keys stay available on the row, which shows only their names.
  c << hidden("kh_sn") << hidden("ck_sn");
  return c;
}


QList<GridColumn> salesSummaryLowerColumns() {
  // Lists the ledger rows of one goods across documents, so customer, date and document number
  // lead, where the document's own lower list starts with the goods.
  QList<GridColumn> c{counted(text("kh_name", "客户名称", 160)), text("gl_kdrq", "开单日期", 138),
                      text("gl_djh", "单据号", 124), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 160)};
  // Cost and profit are left out of this list; the amounts come from the shared set.
  c << deliveredAmounts() << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << text("ck_name", "仓库名称") << text("gl_checker", "审核人", 70) << text("gl_chkrq", "审核日期")
    << text("u_name", "经办人", 70);
  return c;
}

QList<GridColumn> salesDetailColumns() {
  // The amount columns are written out here instead of using deliveredAmounts, because the total
  // cost stands between quantity and amount. lr and lrl are computed by the query, lrl being the
  // profit in percent of the amount before tax: a profit of 20 on 80 gives 25.
  QList<GridColumn> c{counted(text("gl_kdrq", "开单日期", 138)), text("gl_djh", "单据号", 124),
                      text("g_sn", "商品编号", 90),  text("g_name", "商品名称", 160),
                      text("kh_name", "客户名称", 160), number("gl_cbj", "成本价", M),
                      number("gl_lsj", "零售价", M), number("gl_dj", "单价", M),
                      number("gl_sl", "数量", Q, true), number("gl_zcb", "总成本", M, true),
                      number("gl_je", "金额", M, true), number("gl_tax", "税率", N, false, 50),
                      number("gl_taxdj", "含税单价", M), number("gl_taxje", "税额", M, true),
                      number("gl_zje", "总金额", M, true), number("lr", "毛利", M, true),
                      number("lrl", "毛利率", N, false, 60)};
  // Two remarks stand side by side: goods_note under the goods' caption and gl_note under the
  // document's.
  c << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << text("gc_name", "商品类别") << text("ck_name", "仓库") << text("gl_djh2", "原始单号")
    << text("goods_note", "商品备注", 120) << text("gl_note", "单据备注", 120) << text("gl_checker", "审核人", 70)
    << text("gl_chkrq", "审核日期") << text("u_name", "经办人", 70) << text("kh_lxr", "客户联系人", 70)
    << text("kh_address", "客户地址", 160) << text("kh_tele", "联系电话", 100);
  return c;
}


QList<GridColumn> salesSummaryColumns() {
  // sl, je, taxje and zje are sums over sale and return rows with their ledger signs: 10 sold and
  // 2 returned show as 8. g_kc is a field of the goods and not such a sum, and it lacks the flag
  // the summed columns carry.
  return {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("gc_name", "商品类别"),
          text("dw_name", "单位", 50),          number("sl", "数量", Q, true),    number("je", "金额", M, true),
          number("taxje", "税额", M, true),      number("zje", "总金额", M, true), number("g_kc", "库存数量", Q),
          text("gg_name", "规格型号"),           text("color_name", "颜色", 60),   text("g_sccs", "生产厂商"),
          text("g_bz", "备注", 120)};
}

DocumentScreenDescriptor salesScreenBase(const docs::DocumentKind& kind, const QString& className) {
  // The order matters: the kind's descriptor comes first, the customer side is applied to it, and
  // the hint is set last so that this text is the one that stands.
  DocumentScreenDescriptor s = documents::ui::kindScreenDescriptor(kind, className);
  sales::ui::describeCustomerSide(s);
  s.partnerHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系人,联系地址进行查询");
  return s;
}

DocumentScreenDescriptor deliveryScreenDescriptor() {
  // Everything assigned below replaces or adds to the base, so a setting meant for other sales
  // screens too belongs in salesScreenBase.
  DocumentScreenDescriptor s = salesScreenBase(docs::kind("XS"), QStringLiteral("TF_Spxs"));
  s.dateCaption = QStringLiteral("销售日期：");
  s.newDateBySetting = true;
  s.extraEntryButtons = {ActionButton{DocAction::ImportOrder, QStringLiteral("btnCgdImport"), QStringLiteral("导入订单")},
                         ActionButton{DocAction::KitReceipt, QStringLiteral("btnImportCl"), QStringLiteral("材料套料销售")},
                         ActionButton{DocAction::AddGift, QStringLiteral("btnZpAdd"), QStringLiteral("添加赠品")}};
  // The pending tab's gift button has its own action and object name, though its caption equals
  // the entry tab's.
  s.extraPendingLineButtons = {ActionButton{DocAction::PendingAddGift, QStringLiteral("btnZpAdd2"), QStringLiteral("添加赠品")}};
  s.lineColumns = deliveryLineColumns(false);
  // Price, quantity, tax rate, taxed price and discount may be typed. Cost and the amount columns
  // are not in this list.
  s.editableLineFields = {QStringLiteral("ls_dj"), QStringLiteral("ls_sl"), QStringLiteral("ls_tax"),
                          QStringLiteral("ls_taxdj"), QStringLiteral("ls_dzl")};
  s.pendingColumns = pendingDeliveryColumns();
  s.pendingLineColumns = deliveryLineColumns(true);
  s.pendingNote = QStringLiteral("“待审核”的销售单不会使库存减少，不影响帐务，且允许修改。“已审核”的单据会影响帐务，且不允许修改。");
  // Each view gives its button name, caption, upper grid with columns, then lower grid with
  // columns. The line view leaves the last two empty, as its rows are already single ledger lines.
  // The daily chart is not among these views.
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid31View"), salesDocumentViewColumns(),
                   QStringLiteral("cxGrid32View"), deliveredLineColumns()},
                  {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid33View"), salesSummaryColumns(),
                   QStringLiteral("cxGrid34View"), salesSummaryLowerColumns()},
                  {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid5View"), salesDetailColumns(), {}, {}}};
  // The return button stands for the whole-document return, which salesWholeReturnPick limits to
  // sales not yet returned in full.
  s.handOffButtons = {ActionButton{DocAction::ContinuousPrint, QStringLiteral("btn_Lxdy3"), QStringLiteral("连续打印")},
                      ActionButton{DocAction::HandOffReturn, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货")}};
  return s;
}

}  // namespace sales::ui
