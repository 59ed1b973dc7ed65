/*
 * Checks the rows that printLines gives for a document number and a line prefix: which columns
 * they have, in what order they come, and how they are filled up with empty rows. Tests insert
 * lines into the tables, set the options for rows per page and print order where these matter, and
 * compare one column at a time as a list of texts. Some look at printLinesSql instead, which
 * returns the statement with its bound values and writes the print log.
 */
#include "core/printlines.h"
#include "printfixture.h"

using platform::report::ReportDataset;
using namespace Qt::StringLiterals;

namespace {

class PrintLinesTest : public PrintDbTest {
 protected:
  // A sales delivery with one line per discount rate (0 leaves the line out of the print).
  static void delivery(const QList<double>& rates, const QStringList& goods = {}) {
    insert("jxc_lsxsd", {{"gl_djh", "XS23050610009"}, {"kh_sn", "900001"}, {"ck_sn", "900001"}});
    for (int i = 0; i < rates.size(); ++i)
      insert("jxc_lsxssp", {{"gl_djh", "XS23050610009"},
                            {"g_sn", goods.isEmpty() ? (i % 2 ? "G002" : "G001") : goods.at(i)},
                            {"ls_sl", i + 1},
                            {"ls_taxdj", 10},
                            {"ls_dzl", rates.at(i)},
                            {"ls_zje", 10 * (i + 1)}});
  }
  // Gives a column as texts in row order, so that one comparison covers the values, their order
  // and the number of rows. Padding rows show up as empty texts.
  static QStringList column(const ReportDataset& d, const QString& name) {
    QStringList values;
    for (int r = 0; r < d.rowCount(); ++r) values << d.value(r, name);
    return values;
  }
  static int logRows(const QString& note) {
    // Counts by the exact log text and the user admin, so an entry under another name would not be
    // found.
    return cell(u"select count(*) from jxc_log where log_note=? and a_name='admin'"_s, {note}).toInt();
  }
};
VERINTO_ENGINES(PrintLinesTest);

TEST_P(PrintLinesTest, EachPrefixGivesTheColumnsTemplatesUse) {
  const std::vector<std::pair<QString, QStringList>> cases = {
      {u"XS"_s, {"id", "gl_djh", "ls_sl", "g_name", "sj", "gc_name", "dw_name2", "g_zhxs", "hj_name", "g_sccs"}},
      {u"XT"_s, {"th_sl", "th_zje", "g_name", "gc_name", "g_bz"}},
      {u"XH"_s, {"ls_sl", "dw_name", "gc_name"}},
      {u"CJ"_s, {"jh_sl", "jh_zje", "g_name", "gg_name", "color_name", "hj_name", "gc_name"}},
      {u"CT"_s, {"th_sl", "g_name", "gc_name"}},
      {u"CD"_s, {"jh_sl", "g_name", "g_sccs"}},
      {u"XD"_s, {"ls_sl", "sj", "t_jhrq"}},
      {u"DB"_s, {"db_sl", "db_sj", "g_name", "hj_name"}},
      {u"BS"_s, {"sl", "dj", "zje", "dnote", "gl_djh", "g_sn", "dw_name"}},
      {u"BY"_s, {"sl", "dj", "zje", "dnote", "gl_djh", "g_sn"}},
      {u"CF"_s, {"cf_sl", "cf_dj", "ck_name", "g_name"}},
      {u"KB"_s, {"kb_sl", "kb_zje", "ck_name"}},
      {u"PD"_s, {"pd_sl", "kc_sl", "cysl", "g_sptm"}},
      {u"khjh"_s, {"jh_sl", "jh_dj", "g_name", "dw_name"}},
      {u"JG"_s, {"jg_sl", "gsn", "pl_gsn", "pl_zsl", "pl_wh", "gname", "dwname", "ggnme", "colorname", "g_bz"}},
      {u"SC"_s, {"sc_sl", "g_sptm", "gc_name"}},
      {u"ST"_s, {"sc_sl", "g_sptm", "gc_name"}},
      {u"LY"_s, {"ly_sl", "gc_name", "g_bz"}},
      {u"LT"_s, {"ly_sl"}},
      {u"LF"_s, {"ly_sl"}},
      {u"WF"_s, {"wf_sl", "gsn", "gname", "ggnme", "colorname", "pl_zsl"}},
      {u"WS"_s, {"ws_sl", "wf_sl", "wf_dj", "g_name"}},
      {u"WT"_s, {"pl_gsn", "pl_zsl", "g_name"}},
      {u"PL"_s, {"jg_sl", "gsn", "gname", "ggnme", "ck_name"}},
  };
  // Equal counts make a newly added prefix fail until it has a case here. The loop below then
  // finds expected columns for each case, which an unknown prefix could not give.
  EXPECT_EQ(int(cases.size()), int(printLinePrefixes().size()));
  for (const auto& [prefix, expected] : cases) {
    SCOPED_TRACE(prefix.toStdString());
    QStringList columns;
    // Lower case on both sides keeps the comparison free of how a database engine writes its
    // column names. Further columns are allowed; the templates need the listed ones to be there.
    for (const QString& c : printLineColumns(prefix)) columns << c.toLower();
    for (const QString& c : expected) EXPECT_TRUE(columns.contains(c)) << c.toStdString();
  }
  // Outsourcing orders have no shelf and remark columns; plans no material colour.
  EXPECT_FALSE(printLineColumns(u"WF"_s).contains(u"pl_wh"_s));
  EXPECT_FALSE(printLineColumns(u"PL"_s).contains(u"colorname"_s));
  // Prefixes are matched with their letter case: XS has columns, xs has none.
  EXPECT_TRUE(printLineColumns(u"xs"_s).isEmpty());
}

// With five rows to a page, 7 lines are filled up to 10 rows, while 5 and 10 lines already end a
// page and get nothing added. A document without lines stays empty and does not become a page of
// blanks.
TEST_P(PrintLinesTest, SalesDeliveryPaddedToWholePages) {
  setSetting(u"cs_cs005"_s, u"5"_s);
  setSetting(u"cs_dysx"_s, u"0"_s);
  struct Case {
    QList<double> rates;
    QStringList quantities;  // "" for an empty row
  };
  const std::vector<Case> cases = {
      {{1, 1, 1, 1, 1, 1, 1}, {"1", "2", "3", "4", "5", "6", "7", "", "", ""}},
      {{1, 1, 1, 1, 1}, {"1", "2", "3", "4", "5"}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {{}, {}},
      // A line without discount rate is left out but keeps its place as an empty row.
      {{1, 0, 1, 1}, {"1", "", "3", "4", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rates.size() << " lines");
    // The cases share one document number, so header and lines of the case before must go first,
    // or its lines would be printed again.
    exec(u"delete from jxc_lsxsd"_s);
    exec(u"delete from jxc_lsxssp"_s);
    delivery(c.rates);
    // In the case with rates 1, 0, 1, 1 the second line turns blank in its place and still counts:
    // four rows, then one more to reach five.
    const ReportDataset d = printLines(u"XS23050610009"_s, u"XS"_s);
    EXPECT_EQ(column(d, u"ls_sl"_s), c.quantities);
  }
}

// The empty rows must not be made in the table jxc_tempspxf. Two lines grow to five rows, yet the
// row of another user and the one of admin, who is printing, are both still there afterwards.
TEST_P(PrintLinesTest, PaddingTouchesNoScratchRows) {
  setSetting(u"cs_cs005"_s, u"5"_s);
  insert("jxc_tempspxf", {{"a_name", "other"}, {"g_sn", "G001"}, {"rid", 7}});
  insert("jxc_tempspxf", {{"a_name", "admin"}, {"g_sn", "G002"}, {"rid", 8}});
  delivery({1, 1});
  EXPECT_EQ(printLines(u"XS23050610009"_s, u"XS"_s).rowCount(), 5);
  EXPECT_EQ(count(u"jxc_tempspxf"_s), 2);
  EXPECT_EQ(cell(u"select g_sn from jxc_tempspxf where a_name='other'"_s), u"G001"_s);
}

TEST_P(PrintLinesTest, PrintOrderOfPurchaseAndSalesLines) {
  // Goods codes and names sort differently: G001 螺丝, G002 螺母, M001 钢材.
  delivery({1, 1, 1}, {"M001", "G002", "G001"});
  // Setting 0 keeps the order of entry. Setting 1 gives the goods codes in rising order, with the
  // same three lines and nothing entered anew.
  setSetting(u"cs_dysx"_s, u"0"_s);
  EXPECT_EQ(column(printLines(u"XS23050610009"_s, u"XS"_s), u"g_sn"_s), (QStringList{"M001", "G002", "G001"}));
  setSetting(u"cs_dysx"_s, u"1"_s);
  EXPECT_EQ(column(printLines(u"XS23050610009"_s, u"XS"_s), u"g_sn"_s), (QStringList{"G001", "G002", "M001"}));
  // Padded in another order than entry: the printed lines first, then the empty rows.
  setSetting(u"cs_cs005"_s, u"4"_s);
  // Now the line of G002 is left out. Sorted by goods there is no place of entry to keep, so the
  // blank does not stand between G001 and M001: two lines print and two empty rows fill up the
  // four.
  exec(u"update jxc_lsxssp set ls_dzl=0 where g_sn='G002'"_s);
  EXPECT_EQ(column(printLines(u"XS23050610009"_s, u"XS"_s), u"g_sn"_s), (QStringList{"G001", "M001", "", ""}));
  // No print order: no order clause.
  setSetting(u"cs_dysx"_s, u""_s);
  // The empty setting takes the order clause away for XS. The lines of XT are ordered by their id
  // even then, so that prefix does not follow the setting in this case.
  EXPECT_FALSE(printLinesSql(u"XS23050610009"_s, u"XS"_s).sql.contains(u"order by"_s));
  EXPECT_TRUE(printLinesSql(u"XS23050610009"_s, u"XT"_s).sql.contains(u"order by a.id"_s));
}

TEST_P(PrintLinesTest, PurchaseReceiptPaddingCountsLinesWithoutGoods) {
  // Purchase receipts take their rows per page from this setting, sales deliveries from cs_cs005.
  setSetting(u"cs_cs006"_s, u"4"_s);
  setSetting(u"cs_dysx"_s, u"0"_s);
  purchaseReceipt(2);
  // The third line has quantity 9 but no goods code. Neither appears in the print: the result is
  // the two real lines and two blank rows, which make up the page of four.
  insert("jxc_jhsp", {{"gl_djh", "CJ23050610001"}, {"g_sn", ""}, {"jh_sl", 9}});
  const ReportDataset d = printLines(u"CJ23050610001"_s, u"CJ"_s);
  EXPECT_EQ(column(d, u"jh_sl"_s), (QStringList{"2", "2", "", ""}));
  EXPECT_EQ(column(d, u"g_name"_s), (QStringList{"螺丝", "螺母", "", ""}));
}

TEST_P(PrintLinesTest, ComposedGoodsNameIgnoresMissingParts) {
  delivery({1, 1});
  // The name is put together from the goods name and these two fields of the line: 螺丝, (大) and 赠
  // become one text. In standard SQL joining a text with NULL gives NULL, so without care the
  // second line would lose its name 螺母 as well.
  exec(u"update jxc_lsxssp set g_tmbz='(大)',t_zp='赠' where g_sn='G001'"_s);
  exec(u"update jxc_lsxssp set g_tmbz=null,t_zp=null where g_sn='G002'"_s);
  setSetting(u"cs_dysx"_s, u"0"_s);
  const ReportDataset d = printLines(u"XS23050610009"_s, u"XS"_s);
  EXPECT_EQ(column(d, u"g_name"_s), (QStringList{"螺丝(大)赠", "螺母"}));
  EXPECT_EQ(column(d, u"sj"_s), (QStringList{"10", "10"}));
}

// A document has to print in full after its goods were deleted. The line of G001 keeps its code
// and its amount and loses just the name; a plain inner join would drop the line, and the rest
// would add up to 42 instead of 63.
TEST_P(PrintLinesTest, LinesOfDeletedGoodsOrClassesStillPrint) {
  setSetting(u"cs_dysx"_s, u"0"_s);
  purchaseReceipt(3);
  exec(u"delete from jxc_goodsclass where gc_sn='9001'"_s);
  exec(u"delete from jxc_goods where g_sn='G001'"_s);
  const ReportDataset d = printLines(u"CJ23050610001"_s, u"CJ"_s);
  EXPECT_EQ(column(d, u"g_sn"_s), (QStringList{"G001", "G002", "G002"}));
  EXPECT_EQ(column(d, u"g_name"_s), (QStringList{"", "螺母", "螺母"}));
  EXPECT_EQ(column(d, u"jh_zje"_s), (QStringList{"21", "21", "21"}));
}

// The line entered last comes first, so G002 leads. The difference is counted minus stock: 5 less
// 3.5 gives 1.5, and 8 less 10 gives -2, a shortage with its sign.
TEST_P(PrintLinesTest, StocktakePrintsNewestLineFirstWithDifference) {
  insert("jxc_kcpdsp", {{"gl_djh", "PD23050610001"}, {"g_sn", "G001"}, {"pd_sl", 8}, {"kc_sl", 10}});
  insert("jxc_kcpdsp", {{"gl_djh", "PD23050610001"}, {"g_sn", "G002"}, {"pd_sl", 5}, {"kc_sl", 3.5}});
  const ReportDataset d = printLines(u"PD23050610001"_s, u"PD"_s);
  EXPECT_EQ(column(d, u"g_sn"_s), (QStringList{"G002", "G001"}));
  EXPECT_EQ(column(d, u"cysl"_s), (QStringList{"1.5", "-2"}));
}

TEST_P(PrintLinesTest, ProcessingLinesOneRowPerMaterial) {
  insert("jxc_scjgdlb", {{"gl_djh", "JG23050610001"}, {"g_sn", "G001"}, {"jg_sl", 10}});
  insert("jxc_scjgdlb", {{"gl_djh", "JG23050610001"}, {"g_sn", "G002"}, {"jg_sl", 5}});
  insert("jxc_scjgdpl", {{"gl_djh", "JG23050610001"}, {"g_sn", "G001"}, {"pl_gsn", "M001"}, {"pl_sl", 2}, {"pl_zsl", 20}});
  insert("jxc_scjgdpl", {{"gl_djh", "JG23050610001"}, {"g_sn", "G001"}, {"pl_gsn", "G002"}, {"pl_sl", 1}, {"pl_zsl", 10}});
  // A material row whose product code is NULL must not hide the product without materials.
  insert("jxc_scjgdpl", {{"gl_djh", "JG23050610001"}, {"pl_gsn", "M001"}});
  // G001 has two materials and takes two rows, G002 has none and still takes one. A NOT IN over a
  // list that holds a NULL is never true in SQL, so a search for products without materials
  // written that way would lose G002. The row with the NULL code does not print either.
  const ReportDataset d = printLines(u"JG23050610001"_s, u"JG"_s);
  EXPECT_EQ(column(d, u"g_sn"_s), (QStringList{"G001", "G001", "G002"}));
  EXPECT_EQ(column(d, u"gname"_s), (QStringList{"钢材", "螺母", ""}));
  // Without a material the quantity reads 0, while the material's name and specification stay
  // empty.
  EXPECT_EQ(column(d, u"pl_zsl"_s), (QStringList{"20", "10", "0"}));
  EXPECT_EQ(column(d, u"ggnme"_s), (QStringList{"Q235", "M8", ""}));
  // The same for outsourcing orders.
  insert("jxc_wfjgd", {{"gl_djh", "WF23050610009"}, {"g_sn", "G001"}, {"wf_sl", 3}});
  insert("jxc_wfjgdpl", {{"gl_djh", "WF23050610009"}, {"g_sn", "G001"}, {"pl_gsn", "M001"}, {"pl_zsl", 6}});
  insert("jxc_wfjgd", {{"gl_djh", "WF23050610009"}, {"g_sn", "G002"}, {"wf_sl", 4}});
  const ReportDataset wf = printLines(u"WF23050610009"_s, u"WF"_s);
  EXPECT_EQ(column(wf, u"gname"_s), (QStringList{"钢材", ""}));
  EXPECT_EQ(column(wf, u"wf_sl"_s), (QStringList{"3", "4"}));
}

TEST_P(PrintLinesTest, PlanLinesWithTheirMaterialsWarehouse) {
  insert("jxc_planlb", {{"gl_djh", "PL23050610001"}, {"g_sn", "G001"}, {"jg_sl", 3}});
  insert("jxc_planlb", {{"gl_djh", "PL23050610001"}, {"g_sn", "G002"}, {"jg_sl", 4}});
  insert("jxc_planpl", {{"gl_djh", "PL23050610001"}, {"g_sn", "G001"}, {"pl_gsn", "M001"}, {"ck_sn", "900002"}});
  const ReportDataset d = printLines(u"PL23050610001"_s, u"PL"_s);
  // Unlike processing orders, a plan does not print a product without materials: G002 has none and
  // is missing here. The warehouse name comes from the material row, whose 900002 is 二号仓.
  EXPECT_EQ(column(d, u"g_sn"_s), (QStringList{"G001"}));
  EXPECT_EQ(column(d, u"ck_name"_s), (QStringList{"二号仓"}));
  EXPECT_EQ(column(d, u"gname"_s), (QStringList{"钢材"}));
}

// The receipt and its order carry the same goods code and the same id2, and gl_djh2 names the
// order. The quantities 18 and 20 and the prices 2.5 and 3 differ on purpose, to show which of the
// two documents a printed value was taken from.
TEST_P(PrintLinesTest, OutsourcingReceiptShowsOrderedOrReceivedQuantities) {
  insert("jxc_wfjgd", {{"gl_djh", "WF23050610001"}, {"g_sn", "G002"}, {"wf_sl", 20}, {"wf_dj", 3}, {"id2", 2}});
  insert("jxc_wfshd", {{"gl_djh", "WS23050810001"}, {"gl_djh2", "WF23050610001"}, {"g_sn", "G002"}, {"ws_sl", 18},
                       {"ws_dj", 2.5}, {"ws_shbz", 1}, {"id2", 2}});
  // With ws_shbz at 1 the column wf_sl carries the received 18, although its name is that of the
  // order's field. At 0, below, it carries the ordered 20 with the order's price of 3.
  EXPECT_EQ(column(printLines(u"WS23050810001"_s, u"WS"_s), u"wf_sl"_s), (QStringList{"18"}));
  exec(u"update jxc_wfshd set ws_shbz=0"_s);
  const ReportDataset d = printLines(u"WS23050810001"_s, u"WS"_s);
  EXPECT_EQ(column(d, u"wf_sl"_s), (QStringList{"20"}));
  EXPECT_EQ(column(d, u"wf_dj"_s), (QStringList{"3"}));
}

// The table's own fields begin with bs_, but the print names them sl, zje and dnote. The BY lines
// go by the same names, so one template can print both kinds.
TEST_P(PrintLinesTest, LossLinesUnderCommonNames) {
  insert("jxc_bssp", {{"gl_djh", "BS23050610001"}, {"g_sn", "G001"}, {"bs_sl", 2}, {"bs_dj", 1.25}, {"bs_zje", 2.5},
                      {"bs_note", "压坏"}});
  const ReportDataset d = printLines(u"BS23050610001"_s, u"BS"_s);
  EXPECT_EQ(column(d, u"sl"_s), (QStringList{"2"}));
  EXPECT_EQ(column(d, u"zje"_s), (QStringList{"2.5"}));
  EXPECT_EQ(column(d, u"dnote"_s), (QStringList{"压坏"}));
  EXPECT_EQ(column(d, u"g_name"_s), (QStringList{"螺丝"}));
}

TEST_P(PrintLinesTest, EachPrintWritesOneLogLineNamingTheDocumentType) {
  const std::vector<std::pair<QString, QString>> cases = {
      {u"CJ"_s, u"打印采购进货单"_s}, {u"XS"_s, u"打印商品销售单"_s}, {u"khjh"_s, u"打印客户借货单"_s},
      {u"LY"_s, u"打印部门领用单"_s}, {u"LT"_s, u"打印部门退回单"_s}, {u"ST"_s, u"打印生产退回单"_s},
      {u"LF"_s, u"打印部门报废单"_s}, {u"PL"_s, u"打印生产计划单"_s},
  };
  for (const auto& [prefix, text] : cases) {
    EXPECT_EQ(printLogText(prefix), text);
    // No document X1 was entered, yet one log entry must follow. Composing the statement is what
    // writes the log, whether or not lines are found, so calling this function just to look at the
    // SQL also leaves an entry.
    printLinesSql(u"X1"_s, prefix);
    EXPECT_EQ(logRows(text), 1) << prefix.toStdString();
  }
  for (const QString& prefix : printLinePrefixes()) EXPECT_FALSE(printLogText(prefix).isEmpty()) << prefix.toStdString();
  // An unknown prefix composes nothing and logs nothing.
  const int before = count(u"jxc_log"_s);
  // Small letters make cj unknown, just as ZZ is. The result is an empty statement or a dataset
  // without columns, and the number of log rows stays the same.
  EXPECT_TRUE(printLinesSql(u"X1"_s, u"cj"_s).sql.isEmpty());
  EXPECT_TRUE(printLines(u"X1"_s, u"ZZ"_s).columns.isEmpty());
  EXPECT_EQ(count(u"jxc_log"_s), before);
}

TEST_P(PrintLinesTest, TheNumberIsBoundNotSpliced) {
  purchaseReceipt(2);
  // Put straight into the SQL text, this number would close the quotes and add a condition that is
  // true for every row, so lines of other documents would print. As a bound value it is a number
  // that no document has, and the result is empty.
  const PrintLinesStatement st = printLinesSql(u"CJ' or ''='"_s, u"CJ"_s);
  EXPECT_FALSE(st.sql.contains(u"CJ'"_s));
  // The number is the one bound value, and it arrives unchanged, quotes included.
  EXPECT_EQ(st.params, (QVariantList{u"CJ' or ''='"_s}));
  EXPECT_EQ(printLines(u"CJ' or ''='"_s, u"CJ"_s).rowCount(), 0);
}

}  // namespace
