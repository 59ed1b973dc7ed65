/*
 * Checks the lookups for sale prices, costs, stock, units, barcodes and default choices against
 * rows written straight into the tables. The fixture supplies one goods and one customer, and
 * sale() adds sales documents for that pair. Within a test the same rows are queried again after a
 * setting or a column changes, so the order of statements matters. Sale prices and stock come back
 * as text, costs and unit factors as doubles.
 */
#include "core/lookups.h"
#include "coretest.h"

using namespace Qt::StringLiterals;

class LookupsTest : public CoreDbTest {
 protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    // A skip raised in the base SetUp only ends that function, so without this check the inserts
    // would still run in a skipped test.
    if (IsSkipped()) return;
    // g_sj to g_sj5 hold 10 to 15, g_jj 6 and g_pjjj 7, so a result shows which column it came
    // from. g_gdcbj 0 leaves the fixed cost off.
    exec(u"insert into jxc_goods (g_sn,g_name,dw_name,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_jj,g_pjjj,g_gdcbj,g_sptm) "
         "values ('10000001','可乐','瓶',10,11,12,13,14,15,6,7,0,'690001')"_s);
    exec(u"insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values ('100002','批发客户',0,'-1','1002')"_s);
    // Sale prices are rounded to this many decimals, which the half-way cases in
    // SalePriceFallbackOrder depend on.
    loginState().moneyDecimals = 2;
  }
  // Writes a document header and its single goods line, tied by gl_djh. Status 1 marks a checked
  // sale, the only kind the price lookups use. The unit is decoded as UTF-8 because it holds
  // Chinese text.
  static void sale(const char* number, const char* date, int status, const char* unit, double price) {
    exec(u"insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_status) values (?,'100002',?,?)"_s,
         {QString::fromLatin1(number), QString::fromLatin1(date), status});
    exec(u"insert into jxc_lsxssp (gl_djh,g_sn,dw_name,ls_dj) values (?,'10000001',?,?)"_s,
         {QString::fromLatin1(number), QString::fromUtf8(unit), price});
  }
};
VERINTO_ENGINES(LookupsTest);

// A customer's quote comes first. With cs_xsdj at 1 the last checked sale in the goods' own unit
// follows. Failing that, the customer's level column is used when cs_cs013 is on, then g_sj when
// levels are off or that column is empty, and finally 0. Results are rounded with halves going up
// and written without trailing zeros: 3.455 gives "3.46" and 12.50 gives "12.5".
TEST_P(LookupsTest, SalePriceFallbackOrder) {
  struct Case {
    const char* label;
    const char* xsdj;
    const char* levels;
    const char* level;
    QVariant quote;
    std::vector<std::tuple<const char*, int, const char*, double>> sales;  // number, status, unit, price
    QVariant levelPrice3;  // g_sj3
    QVariant standard;     // g_sj
    const char* expected;
  } cases[] = {
      {"quote wins (preset)", "0", "True", "1002", 9.9, {}, 13, 10, "9.9"},
      {"quote wins (last price)", "1", "True", "1002", 9.9, {{"XS23050610001", 1, "瓶", 8.5}}, 13, 10, "9.9"},
      {"preset, level 1002", "0", "True", "1002", {}, {}, 13, 10, "12"},
      {"preset, level 1000", "0", "True", "1000", {}, {}, 13, 10, "10"},
      {"preset, levels off", "0", "False", "1002", {}, {}, 13, 10, "10"},
      {"last checked sale", "1", "False", "1002", {}, {{"XS23050610001", 1, "瓶", 8.5}}, 13, 10, "8.5"},
      {"latest of two sales", "1", "False", "1002", {}, {{"XS23050610001", 1, "瓶", 8.5}, {"XS23050610002", 1, "瓶", 8.25}},
       13, 10, "8.25"},
      {"unchecked sale ignored", "1", "False", "1002", {}, {{"XS23050610001", 0, "瓶", 8.5}}, 13, 10, "10"},
      {"sale in another unit ignored", "1", "False", "1002", {}, {{"XS23050610001", 1, "箱", 96}}, 13, 10, "10"},
      {"never bought, level price", "1", "True", "1003", {}, {}, 13, 10, "13"},
      {"never bought, level price empty", "1", "True", "1003", {}, {}, {}, 10, "10"},
      {"nothing at all", "0", "False", "1000", {}, {}, {}, {}, "0"},
      {"exact half lifted", "0", "False", "1000", {}, {}, 13, 3.455, "3.46"},
      {"below half", "0", "False", "1000", {}, {}, 13, 3.454, "3.45"},
      {"shortest text", "0", "False", "1000", {}, {}, 13, 12.50, "12.5"},
  };
  for (const auto& c : cases) {
    // Cases reuse the same document numbers and customer, so rows of the previous case must go
    // first.
    for (const char* t : {"jxc_khbj", "jxc_lsxsd", "jxc_lsxssp"}) exec(u"delete from "_s + QString::fromLatin1(t));
    setSetting(u"cs_xsdj"_s, QString::fromLatin1(c.xsdj));
    setSetting(u"cs_cs013"_s, QString::fromLatin1(c.levels));
    exec(u"update jxc_khxx set kt_sn=? where kh_sn='100002'"_s, {QString::fromLatin1(c.level)});
    // Only g_sj3 and g_sj vary. Level 1002 therefore still answers 12, the g_sj2 from the fixture.
    // An empty QVariant is stored as null here.
    exec(u"update jxc_goods set g_sj3=?,g_sj=? where g_sn='10000001'"_s, {c.levelPrice3, c.standard});
    // For the quote an empty QVariant means no row at all, not a row with a null price.
    if (c.quote.isValid())
      exec(u"insert into jxc_khbj (g_sn,kh_sn,kb_bj) values ('10000001','100002',?)"_s, {c.quote});
    // All sales share one date, so the document entered later decides: 8.25 rather than 8.5.
    for (const auto& [number, status, unit, price] : c.sales) sale(number, "2023-05-01", status, unit, price);
    EXPECT_EQ(customerSalePrice(u"100002"_s, u"10000001"_s).toStdString(), c.expected) << c.label;
  }
}

// A unit other than the goods' own takes its prices from its jxc_goodsdw row, with the same choice
// between last sale and level price. A customer that is not found gets level 1000, the standard
// price.
TEST_P(LookupsTest, UnitSalePriceAndPriceType) {
  exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_sj2,g_sptm) values ('10000001','箱',12,100,90,'690012')"_s);
  setSetting(u"cs_cs013"_s, u"True"_s);
  EXPECT_EQ(customerPriceType(u"100002"_s), u"1002"_s);
  EXPECT_EQ(customerPriceType(u"999999"_s), u"1000"_s);
  setSetting(u"cs_xsdj"_s, u"1"_s);
  // Latest sale date first, even when entered earlier.
  sale("XS23050610001", "2023-05-04", 1, "箱", 95);
  sale("XS23050610002", "2023-05-02", 1, "箱", 91);
  // This has the latest date but is unchecked, so the answer below is 95 and not 80.
  sale("XS23050610003", "2023-05-05", 0, "箱", 80);
  EXPECT_EQ(customerUnitSalePrice(u"100002"_s, u"10000001"_s, u"箱"_s), u"95"_s);
  setSetting(u"cs_xsdj"_s, u"0"_s);
  // Last prices are now off while levels are still on, so level 1002 picks the unit's g_sj2.
  EXPECT_EQ(customerUnitSalePrice(u"100002"_s, u"10000001"_s, u"箱"_s), u"90"_s);
  setSetting(u"cs_cs013"_s, u"False"_s);
  EXPECT_EQ(customerPriceType(u"100002"_s), u"1000"_s);
  EXPECT_EQ(customerUnitSalePrice(u"100002"_s, u"10000001"_s, u"箱"_s), u"100"_s);
  // A unit without a row gives "0"; it does not fall back to the goods' own price.
  EXPECT_EQ(customerUnitSalePrice(u"100002"_s, u"10000001"_s, u"托"_s), u"0"_s);
  EXPECT_EQ(priceLevelColumn(u"1005"_s), u"g_sj5"_s);
  EXPECT_EQ(priceLevelColumn(u"1000"_s), u"g_sj"_s);
  // An unknown level falls back to the standard column.
  EXPECT_EQ(priceLevelColumn(u"1009"_s), u"g_sj"_s);
}

// The current cost is the warehouse's kc_cbj, or the goods' g_pjjj without a stock row. The dated
// lookups read the ledger's gl_pjjj instead, with the higher id winning within a day.
TEST_P(LookupsTest, CostPrices) {
  exec(u"insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10000001','100001',20,5.5)"_s);
  EXPECT_DOUBLE_EQ(costPrice(u"10000001"_s, u"100001"_s), 5.5);
  EXPECT_DOUBLE_EQ(costPrice(u"10000001"_s, u"100002"_s), 7.0);  // no stock row: average cost
  // Ledger rows: opening 05-01 (4), receipt 05-01 (5), sale 05-03 (6), receipt 05-03 (6.5).
  auto ledger = [](const char* flag, const char* date, double avg) {
    exec(u"insert into jxc_goodslist (gl_flag,gl_kdrq,g_sn,ck_sn,gl_pjjj) values (?,?,'10000001','100001',?)"_s,
         {QString::fromLatin1(flag), QString::fromLatin1(date), avg});
    // Returns the id of the row just inserted. The calls below must stay in this order, since rows
    // of the same date are told apart by id.
    return cell(u"select max(id) from jxc_goodslist"_s);
  };
  ledger("qc", "2023-05-01", 4);
  ledger("cj", "2023-05-01", 5);
  const QString saleRow = ledger("xs", "2023-05-03", 6);
  const QString lastRow = ledger("cj", "2023-05-03", 6.5);
  // 05-02 finds the second row of 05-01, so 5 and not 4, and 05-09 still finds the last row, 6.5.
  // A date before the first row, or cs_cs009 on, gives the current cost 5.5.
  struct AtDate {
    const char* date;
    const char* cs009;
    double expected;
  } atDates[] = {{"2023-05-02", "False", 5}, {"2023-05-03", "False", 6.5}, {"2023-05-09", "False", 6.5},
                 {"2023-04-30", "False", 5.5}, {"2023-05-02", "True", 5.5}};
  for (const auto& c : atDates) {
    setSetting(u"cs_cs009"_s, QString::fromLatin1(c.cs009));
    EXPECT_DOUBLE_EQ(costPriceAtDate(u"10000001"_s, u"100001"_s, QString::fromLatin1(c.date)), c.expected) << c.date;
  }
  // The given row itself is left out: before lastRow comes the sale of the same day with 6, and
  // before saleRow the last row of the earlier day with 5.
  EXPECT_DOUBLE_EQ(costPriceBeforeRow(u"10000001"_s, u"100001"_s, u"2023-05-03"_s, lastRow), 6);
  EXPECT_DOUBLE_EQ(costPriceBeforeRow(u"10000001"_s, u"100001"_s, u"2023-05-03"_s, saleRow), 5);
  // A goods whose only row is its opening row of that day.
  exec(u"insert into jxc_goods (g_sn,g_name,dw_name,g_pjjj,g_gdcbj) values ('10000002','雪碧','瓶',1,0)"_s);
  exec(u"insert into jxc_goodslist (gl_flag,gl_kdrq,g_sn,ck_sn,gl_pjjj) values ('qc','2023-05-01','10000002','100001',3.2)"_s);
  const QString openRow = cell(u"select max(id) from jxc_goodslist"_s);
  // Nothing precedes the opening row, so its own cost is used.
  EXPECT_DOUBLE_EQ(costPriceBeforeRow(u"10000002"_s, u"100001"_s, u"2023-05-01"_s, openRow), 3.2);
  EXPECT_DOUBLE_EQ(costPriceBeforeRow(u"10000002"_s, u"100001"_s, u"2023-04-01"_s, openRow), 1);  // g_pjjj
  // A fixed cost wins everywhere.
  exec(u"update jxc_goods set g_gdcbj=1 where g_sn='10000001'"_s);
  // With g_gdcbj at 1 the answer is g_jj, 6, ahead of the stock row's 5.5 and the ledger's 6.5.
  EXPECT_DOUBLE_EQ(costPrice(u"10000001"_s, u"100001"_s), 6);
  EXPECT_DOUBLE_EQ(costPriceAtDate(u"10000001"_s, u"100001"_s, u"2023-05-03"_s), 6);
  EXPECT_DOUBLE_EQ(costPriceBeforeRow(u"10000001"_s, u"100001"_s, u"2023-05-03"_s, lastRow), 6);
}

TEST_P(LookupsTest, StockUnitsAndBarcodes) {
  exec(u"insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10000001','100001',20.5,5.5)"_s);
  EXPECT_EQ(stockQty(u"100001"_s, u"10000001"_s), u"20.5"_s);
  EXPECT_EQ(stockQty(u"100002"_s, u"10000001"_s), u"0"_s);
  exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('10000001','箱',12,'690012')"_s);
  exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('10000001','包',6,'')"_s);
  exec(u"insert into jxc_goodstm (g_sn,g_sptm) values ('10000001','690099')"_s);
  EXPECT_DOUBLE_EQ(unitFactor(u"10000001"_s, u"箱"_s), 12);
  // An unknown unit counts as the base unit, factor 1, so quantities stay unchanged.
  EXPECT_DOUBLE_EQ(unitFactor(u"10000001"_s, u"托"_s), 1);
  setSetting(u"cs_fzdw"_s, u"True"_s);
  EXPECT_EQ(unitBarcode(u"10000001"_s, u"箱"_s), u"690012"_s);
  EXPECT_EQ(unitBarcode(u"10000001"_s, u"包"_s), u"690001"_s);  // unit without its own code: the goods' code
  exec(u"update jxc_goods set g_sptm='' where g_sn='10000001'"_s);
  EXPECT_EQ(unitBarcode(u"10000001"_s, u"包"_s), u"690099"_s);  // then the extra codes
  setSetting(u"cs_fzdw"_s, u"False"_s);
  // With cs_fzdw off the answer is empty even though this unit has a code of its own.
  EXPECT_EQ(unitBarcode(u"10000001"_s, u"箱"_s), u""_s);

  // Copies one extra unit into the goods row; of 箱 at 12 and 包 at 6 it is 箱 that lands there.
  refreshGoodsSecondUnit(u"10000001"_s);
  EXPECT_EQ(cell(u"select dw_name2 from jxc_goods where g_sn='10000001'"_s), u"箱"_s);
  EXPECT_DOUBLE_EQ(number(u"select g_zhxs from jxc_goods where g_sn='10000001'"_s), 12);
  exec(u"delete from jxc_goodsdw"_s);
  // With no extra units left, the second unit becomes the goods' own unit with factor 1, replacing
  // the old 箱 and 12.
  refreshGoodsSecondUnit(u"10000001"_s);
  EXPECT_EQ(cell(u"select dw_name2 from jxc_goods where g_sn='10000001'"_s), u"瓶"_s);
  EXPECT_DOUBLE_EQ(number(u"select g_zhxs from jxc_goods where g_sn='10000001'"_s), 1);
}

TEST_P(LookupsTest, DefaultChoices) {
  EXPECT_EQ(defaultWarehouseSn(), u"100001"_s);
  EXPECT_EQ(defaultSupplierSn(), u"100001"_s);
  EXPECT_EQ(defaultSupplierName(), u"普通供货商"_s);
  EXPECT_EQ(defaultCustomerSn(), u"100001"_s);
  EXPECT_EQ(defaultUserSn(), u"100001"_s);
  EXPECT_EQ(defaultUserName(), u"默认员工"_s);
  // No supplier marked default: the first active one; none active: "".
  exec(u"insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid) values ('100002','S2',0,0)"_s);
  exec(u"update jxc_ghsxx set ghs_default=0"_s);
  // Supplier 100001 is closed as well as unmarked; otherwise it would still come first among the
  // active ones.
  exec(u"update jxc_ghsxx set ghs_forbid=1 where ghs_sn='100001'"_s);
  EXPECT_EQ(defaultSupplierSn(), u"100002"_s);
  exec(u"update jxc_ghsxx set ghs_forbid=1"_s);
  EXPECT_EQ(defaultSupplierSn(), u""_s);
  exec(u"update jxc_ckxx set ck_default=0"_s);
  exec(u"update jxc_ckxx set ck_default=1 where ck_sn='100002'"_s);
  EXPECT_EQ(defaultWarehouseSn(), u"100002"_s);
  exec(u"delete from jxc_ckxx"_s);
  EXPECT_EQ(defaultWarehouseName(), u""_s);
  exec(u"update jxc_khxx set kh_default=0"_s);
  // Without a marked customer the seeded one is chosen, not the 批发客户 added by the fixture.
  EXPECT_EQ(defaultCustomerName(), u"普通客户"_s);
}
