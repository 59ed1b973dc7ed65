/*
 * Describes eight stock ledger reports as data and turns each into read-only SQL over
 * jxc_goodslist. buildReports fills the table of reports once, and ledgerReports hands it out and
 * ledgerReport looks it up by class name. For a search, ledgerStatement picks the ledger codes and
 * the side to read, and selection writes one select and appends its bound values to a list shared
 * by all selections. ledgerPartyList marks departments with a leading "d", which isDepartmentKey
 * and ledgerStatement rely on. A new column has to be present both in a view's select list and in
 * its grid.
 */
#include "reports/ledgerlines.h"

#include "core/fifoowed.h"
#include "core/numbering.h"
#include "documents/listfilters.h"

namespace reports {

namespace {

using T = ColumnType;

LedgerColumn text(const char* field, const char* caption, int width = 80, Shown shown = Shown::Always) {
  return {field, caption, width, T::Text, false, shown};
}
// Quantities are summed: the true before the end of the list is the same flag that money() takes
// as `summed`.
LedgerColumn qty(const char* field, const char* caption) { return {field, caption, 70, T::Quantity, true}; }
LedgerColumn money(const char* field, const char* caption, Shown shown = Shown::Always, bool summed = true) {
  return {field, caption, 80, T::Money, summed, shown};
}
// A price is a money column that is left out of the totals, since adding unit prices of different
// goods gives no meaningful figure.
LedgerColumn price(const char* field, const char* caption, Shown shown) { return money(field, caption, shown, false); }
// A rate in percent (a margin): a plain number with two decimals, no currency sign.  A margin
// beside the sales gives the cost away: it needs the rights of both.
LedgerColumn percent(const char* field, const char* caption, Shown shown = Shown::Always) {
  // Not summed either: a margin of 10 and one of 30 do not make 40. The summary view computes its
  // margin from the summed profit and the summed sales instead.
  return {field, caption, 70, T::Number, false, shown};
}
// A column the grid carries without showing it. The line views end with gl_flag this way, the
// field whose codes ("xs", "ly") the row filter entries name; the grouped views have no gl_flag
// and switch their row filter off.
LedgerColumn hidden(const char* field) { return {field, "", 60, T::Text, false, Shown::Always, false}; }
LedgerColumn colour(Shown shown = Shown::Colour) { return text("color_name", "颜色", 60, shown); }

// All three columns are the ledger row's own (alias a), so this key search works with or without
// the join to the goods master.
const QStringList kGoodsKey = {"a.g_sn", "a.g_name", "a.g_jm"};

// The line lists that read whole ledger rows.
const char* const kLedgerRows = "a.*";

// The order of the push_back calls is the order of ledgerReports(). The first three blocks of
// reports are complete when pushed; the four statistics are built as local values, adjusted, and
// moved in at the end.
std::vector<LedgerReport> buildReports() {
  std::vector<LedgerReport> out;

  // 发货成本统计: what the deliveries to customers and the issues to departments cost.
  out.push_back({
      .className = "TF_Fhcb",
      .caption = "发货成本统计",
      .partner = {{"xs"}, kGoodsKey},
      .department = {{"ly"}, kGoodsKey},
      .classMatch = ClassMatch::Exact,
      .views =
          {{.caption = "单据表",
            .columns = "a.*,a.gl_zcb as zje,c.gc_name",
            .orderBy = "id desc",
            .grid = {text("gl_djh", "单据号", 120), text("gl_kdrq", "出库日期", 110), text("ghs_name", "相关单位", 120),
                     text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140), text("gc_name", "类别名称"),
                     price("gl_dj", "单价", Shown::Sale), price("gl_cbj", "成本价", Shown::CostAndSale),
                     qty("gl_sl", "数量"), money("gl_zje", "总金额", Shown::Sale),
                     money("zje", "总成本", Shown::CostAndSale), text("dw_name", "单位", 50),
                     text("gg_name", "规格型号"), colour(), text("ck_name", "仓库名称"), text("gl_bz", "备注", 120),
                     hidden("gl_flag")},
            .countLabelField = "gl_djh",
            .countField = "gl_kdrq",
            .templateName = "fhcbdjb",
            .titleVariable = true,
            .printsEmpty = true},
           {.caption = "汇总表",
            .columns = "a.g_sn,a.ghs_name,sum(a.gl_sl) as zsl,sum(a.gl_zcb) as zje,d.g_name,d.dw_name,d.gg_name,"
                       "d.color_name,c.gc_name",
            .groupBy = "a.g_sn,a.ghs_name,d.g_name,d.dw_name,d.gg_name,d.color_name,c.gc_name",
            .orderBy = "g_sn",
            .keyFilter = false,
            .numberedOnly = false,
            .grid = {text("ghs_name", "相关单位", 120), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140),
                     text("gc_name", "类别名称"), text("dw_name", "单位", 50), text("gg_name", "规格型号"), colour(),
                     qty("zsl", "数量"), money("zje", "成本")},
            .countLabelField = "ghs_name",
            .countField = "ghs_name",
            .templateName = "fhcbhzb",
            .printsEmpty = true,
            .rowFilter = false}},
      .rowFilter = {{"所有单据(&V)", ""},
                    {"销售出库单(&W)", "xs"},
                    {"顾客退货单(&X)", "xt"},
                    {"部门领用单(&Y)", "ly"},
                    {"部门退回单(&Z)", "lt"}},
      .viewedPrefixes = {"XS", "LY"},
      .hint = "发货成本统计只统计销售出库单和部门领用单的成本；顾客退货、部门退回、生产加工和外发加工的配料不在其中。",
  });

  // 销售毛利统计表: sales net of returns with cost and gross profit, customers only.
  out.push_back({
      .className = "TF_Xsmltj",
      .caption = "销售毛利统计表",
      .partner = {{"xs", "xt"}, {"a.g_sn", "a.g_name", "a.g_jm", "a.ck_name"}},
      .warehouseFilter = true,
      .keyLabel = "商品或客户地址：",
      .views =
          {{.caption = "单据表",
            .columns = "a.*,a.gl_zcb as glcbj,a.gl_lr as xslr,c.gc_name,"
                       "case when a.gl_zje<>0 then a.gl_lr*100.00/a.gl_zje else 0 end as lrl",
            .customerColumns = {"kh_address", "kh_tele"},
            .orderBy = "id desc",
            .customerJoin = true,
            .grid = {text("gl_djh", "单据号", 120), text("ghs_name", "客户名称", 120), text("g_sn", "商品编号", 90),
                     text("g_name", "商品名称", 140), text("gc_name", "商品类别"), qty("gl_sl", "数量"),
                     price("gl_dj", "销售价", Shown::Sale), money("gl_zje", "销售额", Shown::Sale),
                     price("gl_cbj", "成本价", Shown::Cost), money("glcbj", "成本额", Shown::Cost),
                     money("xslr", "毛利", Shown::CostAndSale), percent("lrl", "毛利率", Shown::CostAndSale),
                     text("gl_kdrq", "销售日期", 110), text("dw_name", "单位", 50), text("gg_name", "规格型号"), colour(),
                     text("ck_name", "仓库名称"), text("kh_address", "客户地址", 140), text("kh_tele", "客户电话"),
                     text("gl_bz", "备注", 120), hidden("gl_flag")},
            .countLabelField = "gl_djh",
            .countField = "gl_djh",
            .templateName = "xsmldjb",
            .printsEmpty = true},
           {.caption = "汇总表",
            .columns = "a.g_sn,a.ghs_sn,sum(a.gl_zcb) as glzcb,sum(a.gl_sl) as zsl,sum(a.gl_zje) as zje,"
                       "sum(a.gl_lr) as zlr,case when sum(a.gl_zje)<>0 then sum(a.gl_lr)*100.00/sum(a.gl_zje) "
                       "else 0 end as lrl,d.g_name,d.dw_name,d.gg_name,d.color_name,c.gc_name,e.kh_name,"
                       "e.kh_address,e.kh_tele",
            .groupBy = "a.g_sn,a.ghs_sn,d.g_name,d.dw_name,d.gg_name,d.color_name,c.gc_name,e.kh_name,e.kh_address,"
                       "e.kh_tele",
            .orderBy = "g_sn desc",
            .numberedOnly = false,
            .customerJoin = true,
            .grid = {text("kh_name", "客户名称", 120), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140),
                     text("gc_name", "商品类别"), text("dw_name", "单位", 50), text("gg_name", "规格型号"), colour(),
                     qty("zsl", "销售数量"), money("zje", "销售额", Shown::Sale),
                     money("glzcb", "销售成本", Shown::Cost), money("zlr", "毛利", Shown::CostAndSale),
                     percent("lrl", "毛利率", Shown::CostAndSale), text("kh_address", "客户地址", 140)},
            .countLabelField = "kh_name",
            .countField = "kh_name",
            .templateName = "xsmlhzb",
            .printsEmpty = true,
            .rowFilter = false}},
      .rowFilter = {{"所有单据(&X)", ""}, {"销售出库单(&Y)", "xs"}, {"顾客退货单(&Z)", "xt"}},
      .viewedPrefixes = {"XS", "XT"},
      .hint = "销售毛利统计只统计销售出库单和顾客退货单（退货冲减销售额、成本和毛利）。",
  });

  // The two statements: every movement to or from the parties of one side.
  const auto statement = [](const char* className, const char* caption, PartySide side, QStringList partnerCodes,
                            QStringList departmentCodes, std::vector<LedgerColumn> grid, const char* templ,
                            bool title, std::vector<RowFilterEntry> filter, QStringList prefixes, Shown print,
                            const char* hint) {
    // The view selects c.gc_name, so these reports depend on the goods join. Both sides get
    // kGoodsKey, which lets ledgerStatement read partners and departments in one selection. The
    // lists taken by value are moved into the report, so each parameter may be used only once
    // here.
    return LedgerReport{
        .className = className,
        .caption = caption,
        .partySide = side,
        .partyLabel = side == PartySide::Customers ? "客户/部门：" : "供货商/部门：",
        .partner = {std::move(partnerCodes), kGoodsKey},
        .department = {std::move(departmentCodes), kGoodsKey},
        .warehouseFilter = true,
        .views = {{.caption = "",
                   .columns = "a.*,c.gc_name",
                   .orderBy = "gl_kdrq desc,id",
                   .grid = std::move(grid),
                   .countLabelField = "gl_djh",
                   .countField = "gl_kdrq",
                   .templateName = templ,
                   .titleVariable = title}},
        .rowFilter = std::move(filter),
        .viewedPrefixes = std::move(prefixes),
        .printShown = print,
        .hint = hint,
    };
  };
  // The first code list belongs to customers and the second to departments. With a department
  // chosen only "ly" and "lt" rows are read, with a customer chosen only "xs" and "xt", and with
  // no party all four.
  out.push_back(statement(
      "TF_Fhdzd", "发货对帐单", PartySide::Customers, {"xs", "xt"}, {"ly", "lt"},
      {text("gl_djh", "单据号", 120), text("gl_kdrq", "出库日期", 110), text("ghs_name", "相关单位", 120),
       text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140), text("gc_name", "类别名称"),
       price("gl_dj", "单价", Shown::CostAndSale), qty("gl_sl", "数量"), money("gl_zje", "总金额", Shown::CostAndSale),
       text("dw_name", "单位", 50), text("gg_name", "规格型号"), colour(), text("ck_name", "仓库名称"),
       text("gl_bz", "备注", 120), text("gl_note", "单据备注", 120), hidden("gl_flag")},
      "fhdzd", true,
      {{"所有单据(&V)", ""}, {"销售出库单(&W)", "xs"}, {"顾客退货单(&X)", "xt"}, {"部门领用单(&Y)", "ly"}, {"部门退回单(&Z)", "lt"}},
      {"XS", "LY", "XT", "LT"}, Shown::CostAndSale,
      "发货对帐单列出销售出库单、顾客退货单、部门领用单和部门退回单的商品（退货数量为负）。"));
  // Here gl_note is carried as a hidden column, while the delivery statement above shows it.
  // Prices and totals ask for the cost right alone, as does printing.
  out.push_back(statement(
      "TF_Shdzd", "收货对帐单", PartySide::Suppliers, {"cj", "ct"}, {"sc", "st"},
      {text("gl_djh", "单据号", 120), text("gl_kdrq", "开单日期", 110), text("ghs_name", "相关单位", 120),
       text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140), text("gc_name", "商品类别"),
       text("dw_name", "单位", 50), text("gg_name", "规格型号"), price("gl_dj", "单价", Shown::Cost), qty("gl_sl", "数量"),
       money("gl_zje", "总金额", Shown::Cost), colour(), text("ck_name", "仓库名称"), text("gl_bz", "备注", 120),
       hidden("gl_note"), hidden("gl_flag")},
      "shdzd", false,
      {{"所有单据(&V)", ""}, {"采购入库单(&W)", "cj"}, {"采购退货单(&X)", "ct"}, {"生产入库单(&Y)", "sc"}, {"次品返工单(&Z)", "st"}},
      {"CJ", "SC", "CT", "ST"}, Shown::Cost,
      "收货对帐单列出采购进货单、采购退货单、生产入库单和生产退库单的商品（退货数量为负）；外发加工收货及其加工费不在其中。"));

  // The four statistics of one direction of movement.
  const auto statistics = [](const char* className, const char* caption, PartySide side, const char* firstCode,
                             const char* secondCode, const char* dateCaption, const char* keyLabel) {
    // The common base of four reports. Without the goods join there are no aliases c and d, so the
    // class match has to be None and the select list can use only ledger columns. A report that
    // wants the class or another goods field must set goodsJoin, classMatch and the columns
    // together, as the inbound and outbound reports do.
    return LedgerReport{
        .className = className,
        .caption = caption,
        .partySide = side,
        .partyLabel = side == PartySide::Customers ? "客户/部门：" : "供货商/部门：",
        .partyInTopBar = false,
        .partner = {{firstCode}, {"a.g_sn", "a.g_name", "a.g_jm", "a.gg_name", "a.gl_djh"}},
        .department = {{secondCode}, {"a.g_sn", "a.g_name", "a.g_jm", "a.gg_name", "a.gl_djh"}},
        .goodsJoin = false,
        .classMatch = ClassMatch::None,
        .keyLabel = keyLabel,
        .views = {{.caption = "",
                   .columns = kLedgerRows,
                   .orderBy = "gl_kdrq desc,id",
                   .grid = {text("gl_djh", "单据号", 120), text("gl_kdrq", dateCaption, 110),
                            text("ghs_name", "相关单位", 120), text("g_sn", "商品编号", 90),
                            text("g_name", "商品名称", 140), price("gl_dj", "单价", Shown::Cost), qty("gl_sl", "数量"),
                            money("gl_zje", "总金额", Shown::Cost), text("dw_name", "单位", 50),
                            text("gg_name", "规格型号"), colour(Shown::Always), text("ck_name", "仓库名称"),
                            text("gl_bz", "备注", 120), text("gl_note", "单据备注", 120), hidden("gl_flag")},
                   .countLabelField = "gl_djh",
                   .countField = "gl_djh"}},
        .printShown = Shown::Cost,
    };
  };

  LedgerReport inbound =
      statistics("TF_Rktj", "入库统计表", PartySide::Suppliers, "cj", "sc", "入库日期", "商品信息：");
  // Must accompany the two settings that follow: the class condition is written on alias d, and
  // the new select list reads c.gc_name and d.g_bz.
  inbound.goodsJoin = true;
  inbound.classMatch = ClassMatch::WithSubclasses;
  // Both sides receive the identical list in the identical order. ledgerStatement compares the two
  // lists, and a difference, even in order, would split the report into two selections.
  for (LedgerSide* side : {&inbound.partner, &inbound.department})
    side->keyColumns = {"a.g_sn", "a.g_name", "a.gg_name", "a.g_jm", "a.gl_djh", "a.gl_note", "a.gl_bz"};
  inbound.views[0].columns = "a.*,c.gc_name,d.g_bz";
  // Position 11 counts from 0 in the grid built by statistics: 10 is the colour and 11 the
  // warehouse, so the class lands between them. Inserting or removing an earlier column there
  // shifts this place.
  inbound.views[0].grid.insert(inbound.views[0].grid.begin() + 11, text("gc_name", "商品类别"));
  // One before the end keeps the hidden gl_flag last and puts the goods note after the document
  // note. The iterators are taken anew because the insert above may have moved the elements.
  inbound.views[0].grid.insert(inbound.views[0].grid.end() - 1, text("g_bz", "商品备注", 120));
  inbound.views[0].templateName = "rktjb";
  inbound.rowFilter = {{"所有单据(&X)", ""}, {"采购入库单(&Y)", "cj"}, {"生产入库单(&Z)", "sc"}};
  inbound.viewedPrefixes = {"CJ", "SC"};
  inbound.hint = "入库统计只统计采购进货单和生产入库单；生产加工单、外发加工收货和库存盘点的入库不在其中。";

  // Keeps the base's settings without goods join and class match, so a class code in the search
  // has no effect on this report.
  LedgerReport supplierReturns =
      statistics("TF_Rkthtj", "退货统计表", PartySide::Suppliers, "ct", "st", "退货日期", "商品名称或编码：");
  supplierReturns.views[0].templateName = "thtjb";
  supplierReturns.rowFilter = {{"所有单据(&X)", ""}, {"采购退单(&Y)", "ct"}, {"次品返工单(&Z)", "st"}};
  supplierReturns.viewedPrefixes = {"CT", "ST"};
  supplierReturns.hint = "退货统计只统计采购退货单和生产退库单。";

  // The outbound statistics: sales with the customer's address and region, department
  // issues with empty ones; a department issue is not found by its number.
  LedgerReport outbound =
      statistics("TF_Cktj", "出库统计表", PartySide::Customers, "xs", "ly", "出库日期", "商品信息：");
  outbound.goodsJoin = true;
  outbound.classMatch = ClassMatch::WithSubclasses;
  outbound.handlerFilter = true;
  outbound.partyInTopBar = true;
  outbound.partner.keyColumns = {"a.g_sn", "a.g_name", "a.g_jm", "a.gl_note", "a.gl_bz", "a.gg_name", "a.gl_djh"};
  // Differs from the partner list by the missing a.gl_djh. That difference, like the customer join
  // below, makes ledgerStatement read sales and department issues as two selections with their own
  // key conditions.
  outbound.department.keyColumns = {"a.g_sn", "a.g_name", "a.g_jm", "a.gl_note", "a.gl_bz", "a.gg_name"};
  {
    LedgerView& v = outbound.views[0];
    // Both halves of the union use this list, so they agree in the number and order of columns.
    // a.id is not shown but has to stay, because the order kept from statistics is "gl_kdrq
    // desc,id"; gl_flag has to stay for the row filter.
    v.columns = "a.id,a.g_sn,a.g_name,a.gl_djh,a.gl_kdrq,a.ghs_name,a.gl_dj,a.gl_sl,a.gl_zje,a.dw_name,a.gg_name,"
                "a.color_name,a.u_name,a.ck_name,a.gl_bz,a.gl_note,c.gc_name,d.g_sccs,a.gl_flag";
    // Appended by selection after the columns above: read from the customer master for sales, and
    // given as '' for department issues.
    v.customerColumns = {"kh_address", "z_name"};
    v.customerJoin = true;
    // Replaces the base's grid as a whole, so later changes to the grid in statistics do not reach
    // this report.
    v.grid = {text("gl_djh", "单据号", 120), text("gl_kdrq", "出库日期", 110), text("ghs_name", "相关单位", 120),
              text("g_sn", "商品编号", 90), text("g_name", "商品名称", 140), price("gl_dj", "单价", Shown::CostAndSale),
              qty("gl_sl", "数量"), money("gl_zje", "总金额", Shown::CostAndSale), text("dw_name", "单位", 50),
              text("gg_name", "规格型号"), colour(), text("gc_name", "商品类别"), text("u_name", "经办人"),
              text("ck_name", "仓库名称"), text("g_sccs", "产品产地"), text("kh_address", "客户地址", 140),
              text("z_name", "所属地区"), text("gl_bz", "备注", 120), text("gl_note", "单据备注", 120), hidden("gl_flag")};
    v.countField = "gl_kdrq";
    v.templateName = "cktjb";
  }
  outbound.rowFilter = {{"所有单据(&X)", ""}, {"销售出库单(&Y)", "xs"}, {"部门领用单(&Z)", "ly"}};
  outbound.viewedPrefixes = {"XS", "LY"};
  outbound.printShown = Shown::CostAndSale;
  outbound.hint = "出库统计只统计销售出库单和部门领用单；生产加工和外发加工的配料消耗、产品报废不在其中。";

  LedgerReport customerReturns =
      statistics("TF_Cktktj", "退库统计表", PartySide::Customers, "xt", "lt", "退库日期", "商品名称或编码：");
  {
    LedgerView& v = customerReturns.views[0];
    v.countField = "gl_kdrq";
    v.templateName = "tktjb";
    // Adapts the base's grid in place: the unit price and the total move from the cost right to
    // cost and sale, and the colour column from always shown to the colour setting. The field is
    // wrapped in QByteArray to compare the text; comparing two const char* would compare
    // addresses.
    for (LedgerColumn& c : v.grid) {
      if (c.shown == Shown::Cost) c.shown = Shown::CostAndSale;
      if (QByteArray(c.field) == "color_name") c.shown = Shown::Colour;
    }
  }
  customerReturns.rowFilter = {{"所有单据(&X)", ""}, {"顾客退货单(&Y)", "xt"}, {"部门退回单(&Z)", "lt"}};
  customerReturns.viewedPrefixes = {"XT", "LT"};
  customerReturns.printShown = Shown::CostAndSale;
  customerReturns.hint = "退库统计只统计顾客退货单和部门退回单。";

  out.push_back(std::move(inbound));
  out.push_back(std::move(supplierReturns));
  out.push_back(std::move(outbound));
  out.push_back(std::move(customerReturns));
  return out;
}

// Gives "?,?" for 2 and an empty text for 0. An empty list would leave "in ()" in the statement,
// so callers pass at least one code.
QString placeholders(int n) {
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QLatin1Char(','));
}

// One selection of the report: the rows of `codes`, shaped as `side` (its key columns, and
// whether the customer master is joined).
QString selection(const LedgerReport& r, const LedgerView& v, const LedgerSide& side, const QStringList& codes,
                  bool customerRows, const QString& partyCode, const LedgerSearch& s, QVariantList& params) {
  QString sql = QStringLiteral("select ") + QString::fromLatin1(v.columns);
  // Without the customer join the columns still appear, as empty texts under the same names, so
  // that the halves of a union match and the grid finds its fields.
  for (const QString& c : v.customerColumns)
    sql += customerRows ? QStringLiteral(",e.") + c : QStringLiteral(",'' as ") + c;
  // Inner joins throughout: a ledger row whose warehouse is not in the master drops out, and
  // likewise one without its goods, class or customer where those are joined. Alias b is also what
  // the warehouse restriction below is written on.
  sql += QStringLiteral(" from jxc_goodslist a inner join jxc_ckxx b on b.ck_sn=a.ck_sn");
  if (r.goodsJoin)
    sql += QStringLiteral(" inner join jxc_goods d on d.g_sn=a.g_sn inner join jxc_goodsclass c on c.gc_sn=d.gc_sn");
  if (customerRows) sql += QStringLiteral(" inner join jxc_khxx e on e.kh_sn=a.ghs_sn");
  sql += QStringLiteral(" where a.gl_flag in (") + placeholders(codes.size()) +
         QStringLiteral(") and a.gl_kdrq>=? and a.gl_kdrq<=? and ") + documentLineSql(QStringLiteral("a"));
  // Values are bound by position, so they have to be appended in the order of their question
  // marks: the codes, the two dates, then each condition as it is added. When two selections share
  // params, the first is finished before the second begins, for example "xs", from, to, its
  // filters, then "ly", from, to, its filters.
  for (const QString& c : codes) params << c;
  params << s.range.fromText() << s.range.toText();
  if (v.numberedOnly) sql += QStringLiteral(" and a.gl_djh<>''");
  documents::equalsIfGiven(QStringLiteral("a.ghs_sn"), partyCode, sql, params);
  // Both conditions use alias d and therefore need goodsJoin. With ClassMatch::None the class code
  // is ignored.
  if (r.classMatch == ClassMatch::Exact)
    documents::equalsIfGiven(QStringLiteral("d.gc_sn"), s.classCode, sql, params);
  else if (r.classMatch == ClassMatch::WithSubclasses)
    documents::classPrefix(QStringLiteral("d"), s.classCode, sql, params);
  // Applied to every report, whether or not it offers its own warehouse filter, which only adds a
  // further condition.
  documents::restrictWarehouses(QStringLiteral("b"), sql, params);
  if (r.warehouseFilter) documents::equalsIfGiven(QStringLiteral("a.ck_sn"), s.warehouse, sql, params);
  // A view may opt out: the summary of TF_Fhcb ignores the key, while its line view searches by
  // it.
  if (v.keyFilter) documents::containsAny(side.keyColumns, s.key, sql, params);
  if (r.handlerFilter) documents::equalsIfGiven(QStringLiteral("a.u_name"), s.handler, sql, params);
  // Has to follow the last condition, since SQL takes no where conditions after group by.
  if (*v.groupBy) sql += QStringLiteral(" group by ") + QString::fromLatin1(v.groupBy);
  return sql;
}

}  // namespace

const std::vector<LedgerReport>& ledgerReports() {
  // Built on the first call and kept until the program ends, so the pointers ledgerReport returns
  // stay valid. The vector is const and must not be changed afterwards.
  static const std::vector<LedgerReport> reports = buildReports();
  return reports;
}

// Compares the whole name, case included, and returns null for an unknown one; callers have to
// check.
const LedgerReport* ledgerReport(const QString& className) {
  for (const LedgerReport& r : ledgerReports())
    if (className == QLatin1String(r.className)) return &r;
  return nullptr;
}

// The "d" is the mark ledgerPartyList puts before department codes. In a report without department
// codes, such as TF_Xsmltj, a key starting with "d" is taken as a customer code.
bool isDepartmentKey(const LedgerReport& report, const QString& party) {
  return !report.department.codes.isEmpty() && party.startsWith(QLatin1Char('d'));
}

Statement ledgerStatement(const LedgerReport& report, int view, const LedgerSearch& search) {
  const LedgerView& v = report.views.at(view);
  Statement st;
  QStringList parts;
  // The mark is cut off before comparing, so "d01" searches the ledger for "01". Department rows
  // never join the customer master, even if the view asks for it.
  if (isDepartmentKey(report, search.party)) {
    parts << selection(report, v, report.department, report.department.codes, false, search.party.mid(1), search,
                       st.params);
  } else if (!search.party.isEmpty()) {
    // A partner code is passed unchanged, and only the partner side's codes are read.
    parts << selection(report, v, report.partner, report.partner.codes, v.customerJoin, search.party, search,
                       st.params);
  } else if (report.department.codes.isEmpty() ||
             (!v.customerJoin && report.partner.keyColumns == report.department.keyColumns)) {
    // Both sides read alike: one selection over all the codes.
    parts << selection(report, v, report.partner, report.partner.codes + report.department.codes, v.customerJoin,
                       QString(), search, st.params);
  } else {
    // Reached by TF_Cktj alone. The other reports use the single selection, which matters for a
    // grouped view: split in two, it would group each side separately and could list the same
    // goods and party name twice.
    parts << selection(report, v, report.partner, report.partner.codes, v.customerJoin, QString(), search, st.params);
    parts << selection(report, v, report.department, report.department.codes, false, QString(), search, st.params);
  }
  // The outer select lets one order by cover the whole union. It sees only the names the views
  // select, so orderBy uses plain names such as "gl_kdrq desc,id" without a table alias.
  st.sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") q");
  if (*v.orderBy) st.sql += QStringLiteral(" order by ") + QString::fromLatin1(v.orderBy);
  return st;
}

// Reads the report's rows by ledger code and date alone: no joins, no party, class or key
// conditions, and no order. Rows that the inner joins of ledgerStatement drop are therefore
// included here.
Statement plainLedgerRead(const LedgerReport& report, const documents::DateRange& range) {
  const QStringList codes = report.partner.codes + report.department.codes;
  Statement st{QStringLiteral("select a.* from jxc_goodslist a where a.gl_flag in (") + placeholders(codes.size()) +
                   QStringLiteral(") and a.gl_kdrq>=? and a.gl_kdrq<=? and ") + documentLineSql(QStringLiteral("a")),
               {}};
  for (const QString& c : codes) st.params << c;
  st.params << range.fromText() << range.toText();
  return st;
}

const documents::DocumentViewOptions kLedgerViewOptions{.returnFromSettings = true, .costPicksForm = false};

// Gives an empty view for a number whose prefix the report does not list. TF_Fhcb lists "XS" and
// "LY", so a number starting with "XT" opens nothing from there. The prefixes are upper case,
// unlike the ledger codes, and are compared exactly.
documents::DocumentView ledgerDocumentView(const LedgerReport& report, const QString& number, bool canSeeCostPrice) {
  if (!report.viewedPrefixes.contains(docnumber::prefixOf(number))) return {};
  return documents::documentView(number, canSeeCostPrice, kLedgerViewOptions);
}

Statement ledgerPartyList(const LedgerReport& report) {
  const bool customers = report.partySide == PartySide::Customers;
  const QString p = customers ? QStringLiteral("kh") : QStringLiteral("ghs");
  // Both masters name their columns alike apart from the prefix, so %1 becomes "kh" or "ghs" at
  // each place, for example kh_sn or ghs_sn. Forbidden partners are left out.
  QString sql = QStringLiteral("select %1_sn as sn,%1_name as name,%1_lxr as lxr,%1_tele as tele,%1_address as address,"
                               "%1_jm as jm from %2 where %1_forbid=0")
                    .arg(p, customers ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx"));
  // Departments are added only where the report reads them. The empty texts stand for lxr, tele,
  // address and jm, because both halves of a union need the same number of columns in the same
  // order.
  if (!report.department.codes.isEmpty())
    sql += QStringLiteral(" union all select 'd'||de_sn as sn,de_name as name,'' as lxr,'' as tele,'' as address,"
                          "'' as jm from jxc_dept");
  // Sorts the whole union by the code as listed, so a department is placed by its marked code,
  // such as "d01", not by "01".
  sql += QStringLiteral(" order by sn");
  return {sql, {}};
}

}  // namespace reports
