// The outsourcing query's views on one set of orders, receipts and adjustments: the checked
// rows of the range (a row sent at 23:59 of the end day included, "所有时间" reaching older
// ones), the materials with the adjustment lines counted, the receipts with those naming no
// order, the open quantities after receipts and returns, and the statistics per department and
// per processor, each under the processor, department, number and goods filters.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "processing/outsourcingquery.h"
#include "support/books.h"

namespace outsourcingquery_tests {

using namespace testing_support;
using namespace processing;

const QString kA = QStringLiteral("200001");
const QString kB = QStringLiteral("200002");

class OutsourcingQueryViews : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addGoods("P1", "外壳", 0, 0);
    addGoods("P2", "支架", 0, 0);
    addGoods("M1", "钢板", 0, 0);
    addGoods("M2", "螺丝", 0, 0);
    addSupplier(kA, "甲加工厂");
    addSupplier(kB, "乙加工厂");
    books::exec(QStringLiteral("insert into jxc_dept (de_sn,de_name) values ('D1','一车间'),('D2','二车间')"));
    // number, product, processor, department, sent, ordered, received, returned, price, cost, status
    order("WF2305020001", "P1", kA, "D1", "2023-05-02 09:00:00", 100, 60, 10, 2, 5, 1);
    order("WF2305310001", "P1", kB, "D2", "2023-05-31 23:59:00", 50, 0, 0, 3, 4, 1);
    order("WF2305100001", "P2", kA, "D1", "2023-05-10 10:00:00", 40, 40, 0, 1, 2, 1);
    order("WF2305060001", "P2", kB, "D1", "2023-05-06 08:00:00", 20, 0, 20, 1.5, 2.5, 1);
    order("WF2304200001", "P1", kA, "D1", "2023-04-20 08:00:00", 10, 0, 0, 2, 5, 1);
    order("WF2305050001", "P1", kA, "D1", "2023-05-05 08:00:00", 10, 0, 0, 2, 5, 0);
    material("WF2305020001", "P1", "M1", 200, 600);
    material("WF2305020001", "P1", "M2", 100, 100);
    material("WF2305020001", "P1", "M1", -20, -60);  // the return of unreceived materials
    material("WF2305310001", "P1", "M1", 100, 300);
    material("WF2305100001", "P2", "M1", 80, 240);
    material("WF2305100001", "P2", "M2", 100, 100);  // as much as the first order's, same department
    material("WF2304200001", "P1", "M1", 7, 21);
    adjustment("WT2305150001", kA, "2023-05-15 08:00:00", 1, "WF2305020001", "P1", "M1", 10, 30);
    adjustment("WT2305160001", kA, "2023-05-16 08:00:00", 0, "WF2305020001", "P1", "M1", 999, 999);
    receipt("WS2305120001", "WF2305020001", "P1", kA, "2023-05-12 10:00:00", 60, 1);
    receipt("WS2305110001", "WF2305100001", "P2", kA, "2023-05-11 10:00:00", 40, 1);
    receipt("WS2305130001", "", "P2", kB, "2023-05-13 10:00:00", 5, 1);
    receipt("WS2305140001", "WF2305310001", "P1", kB, "2023-05-14 10:00:00", 5, 0);
  }

  static void order(const QString& number, const QString& product, const QString& processor, const QString& dept,
                    const QString& sent, double qty, double received, double returned, double price, double cost,
                    int status) {
    books::exec(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_shsl,wf_thsl,"
                               "wf_dj,wf_cb,wf_zcb,wf_yfje,wf_sfje,wf_status,wf_flag,u_sn,wf_bz,a_name) values (?,?,?,?,"
                               "'100001',?,?,?,?,?,?,?,?,0,?,?,'100001','',?)"),
                {number, product, processor, dept, sent, qty, received, returned, price, cost, qty * cost,
                 qty * price, status, received >= qty ? "1" : "0", QStringLiteral("测试员")});
    books::exec(QStringLiteral("update jxc_wfjgd set id2=id where gl_djh=?"), {number});
  }
  static void material(const QString& number, const QString& product, const QString& goods, double qty, double cost) {
    books::exec(QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note) "
                               "values (?,?,?,1,0,0,?,?,'100001','')"),
                {number, product, goods, qty, cost});
  }
  static void adjustment(const QString& number, const QString& processor, const QString& date, int status,
                         const QString& order, const QString& product, const QString& goods, double qty, double cost) {
    books::exec(QStringLiteral("insert into jxc_wftzd (gl_djh,ck_sn,ghs_sn,wt_rq,wt_status,u_sn) values "
                               "(?,'100001',?,?,?,'100001')"),
                {number, processor, date, status});
    books::exec(QStringLiteral("insert into jxc_wftzdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,"
                               "gl_djh2,pl_note) values (?,?,?,1,0,0,?,?,'100001',?,'')"),
                {number, product, goods, qty, cost, order});
  }
  static void receipt(const QString& number, const QString& order, const QString& product, const QString& processor,
                      const QString& date, double qty, int status) {
    const QString id2 = order.isEmpty()
                            ? QStringLiteral("0")
                            : books::scalar(QStringLiteral("select id2 from jxc_wfjgd where gl_djh=?"), {order});
    books::exec(QStringLiteral("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_status,ws_bz,id2,"
                               "ghs_sn,u_sn,gl_djh2,a_name) values (?,?,'100001',?,?,1,?,'',?,?,'100001',?,'测试员')"),
                {number, product, date, qty, status, id2.toLongLong(), processor, order});
  }

  static OutsourcingQuery may(const QString& processor = {}, const QString& dept = {}) {
    return {.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)}, .processor = processor, .department = dept};
  }
  static books::Rows rows(const Statement& st) { return books::select(st.sql, st.params); }
  // One column of every row.
  static QStringList column(const Statement& st, const QString& name) {
    const books::Rows r = rows(st);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, name);
    return out;
  }
  // "<a>/<b>=<n>" of every row.
  static QStringList figures(const Statement& st, const QString& a, const QString& b, const QString& n) {
    const books::Rows r = rows(st);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, a) + "/" + r.str(i, b) + "=" + QString::number(r.num(i, n));
    return out;
  }
};

// The checked rows of the range under each filter; a row sent at 23:59 of the end day is in,
// one sent before the range only under "所有时间", an unchecked one never.
TEST_P(OutsourcingQueryViews, OrderRowsUnderEachFilter) {
  struct Case {
    const char* name;
    OutsourcingQuery q;
    QStringList numbers;
  };
  const std::vector<Case> cases{
      {"month", may(), {"WF2305310001", "WF2305100001", "WF2305060001", "WF2305020001"}},
      {"processor", may(kA), {"WF2305100001", "WF2305020001"}},
      {"department", may({}, "D2"), {"WF2305310001"}},
      {"every department", may({}, "-1"), {"WF2305310001", "WF2305100001", "WF2305060001", "WF2305020001"}},
      {"goods", {.range = may().range, .key = "支架"}, {"WF2305100001", "WF2305060001"}},
      {"number", {.range = may().range, .number = "0531"}, {"WF2305310001"}},
      {"before the last day", {.range = {QDate(2023, 5, 1), QDate(2023, 5, 30)}},
       {"WF2305100001", "WF2305060001", "WF2305020001"}},
      {"all time",
       {.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2023, 5, 8))},
       {"WF2305310001", "WF2305100001", "WF2305060001", "WF2305020001", "WF2304200001"}},
  };
  for (const Case& c : cases) EXPECT_EQ(column(outsourcedRows(c.q), "gl_djh"), c.numbers) << c.name;
  const books::Rows r = rows(outsourcedRows(may(kA, "D1")));
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r.str(0, "wfsh"), "已收货");
  EXPECT_EQ(r.str(1, "wfsh"), "未收货");
  EXPECT_EQ(r.str(1, "ghs_name"), "甲加工厂");
  EXPECT_EQ(r.str(1, "de_name"), "一车间");
  EXPECT_EQ(r.str(1, "g_name"), "外壳");
}

// A row's materials: its own lines, the return line among them, then the checked adjustment's.
TEST_P(OutsourcingQueryViews, RowMaterialsListOwnLinesThenAdjustments) {
  EXPECT_EQ(figures(rowMaterials("WF2305020001", "P1"), "djlx", "pl_gsn", "pl_zsl"),
            (QStringList{"原始配料/M1=200", "原始配料/M2=100", "原始配料/M1=-20", "调整配料/M1=10"}));
  EXPECT_TRUE(rows(rowMaterials("WF2305020001", "P2")).empty());
}

// Materials issued: orders' lines (returns subtracting) and checked adjustments summed per
// material; the lines behind a material; every material line of the orders.
TEST_P(OutsourcingQueryViews, IssuedMaterialsCountAdjustments) {
  EXPECT_EQ(figures(issuedMaterials(may()), "g_sn", "g_name", "zsl"), (QStringList{"M1/钢板=370", "M2/螺丝=200"}));
  EXPECT_EQ(figures(issuedMaterials(may()), "g_sn", "g_name", "zcb"), (QStringList{"M1/钢板=1110", "M2/螺丝=200"}));
  EXPECT_EQ(figures(issuedMaterials(may(kA)), "g_sn", "g_name", "zsl"), (QStringList{"M1/钢板=270", "M2/螺丝=200"}));
  EXPECT_EQ(figures(issuedMaterials(may(kB)), "g_sn", "g_name", "zsl"), QStringList{"M1/钢板=100"});
  EXPECT_EQ(figures(issuedMaterials({.range = may().range, .key = "螺丝"}), "g_sn", "g_name", "zsl"),
            QStringList{"M2/螺丝=200"});
  EXPECT_EQ(figures(issuedMaterialLines(may(), "M1"), "djlx", "gl_djh", "pl_zsl"),
            (QStringList{"原始配料/WF2305020001=200", "原始配料/WF2305020001=-20", "原始配料/WF2305310001=100",
                         "原始配料/WF2305100001=80", "调整配料/WT2305150001=10"}));
  EXPECT_EQ(column(outsourcedMaterialLines(may()), "pl_gsn").size(), 6);
  EXPECT_EQ(figures(outsourcedMaterialLines(may({}, "D2")), "gl_djh", "gname", "wf_sl"),
            QStringList{"WF2305310001/外壳=50"});
  EXPECT_EQ(figures(outsourcedMaterialLines({.range = may().range, .key = "螺丝"}), "gl_djh", "pl_gsn", "pl_zsl"),
            (QStringList{"WF2305100001/M2=100", "WF2305020001/M2=100"}));
}

// Checked receipts naming an order take the order's processor and department; those naming
// none are listed as "集中收货" unless a number or department is asked for.
TEST_P(OutsourcingQueryViews, ReceivedLinesWithCentralReceipts) {
  EXPECT_EQ(figures(receivedLines(may()), "gl_djh", "de_name", "ws_sl"),
            (QStringList{"WS2305130001/集中收货=5", "WS2305120001/一车间=60", "WS2305110001/一车间=40"}));
  EXPECT_EQ(column(receivedLines(may({}, "D1")), "gl_djh"), (QStringList{"WS2305120001", "WS2305110001"}));
  EXPECT_EQ(column(receivedLines(may(kB)), "gl_djh"), QStringList{"WS2305130001"});
  EXPECT_EQ(column(receivedLines({.range = may().range, .number = "WF23051"}), "gl_djh"),
            QStringList{"WS2305110001"});
  EXPECT_EQ(column(receivedLines(may(kA)), "ghs_name"), (QStringList{"甲加工厂", "甲加工厂"}));
}

// Open quantities after receipts and returns; a group with nothing open shows the highest
// price and cost of its rows; every row once asked for all.
TEST_P(OutsourcingQueryViews, OpenQuantitiesAfterReceiptsAndReturns) {
  const books::Rows s = rows(openSummary(may()));
  ASSERT_EQ(s.size(), 3);
  EXPECT_EQ(s.str(0, "g_sn"), "P2");
  EXPECT_DOUBLE_EQ(s.num(0, "dssl"), 0);
  EXPECT_DOUBLE_EQ(s.num(0, "thsl"), 20);
  EXPECT_DOUBLE_EQ(s.num(0, "wfdj"), 1.5);
  EXPECT_DOUBLE_EQ(s.num(0, "wfcb"), 2.5);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(s.str(i, "g_sn"), "P1");
    const bool first = s.str(i, "ghs_sn") == kA;
    EXPECT_DOUBLE_EQ(s.num(i, "dssl"), first ? 30 : 50);
    EXPECT_DOUBLE_EQ(s.num(i, "dfje"), first ? 60 : 150);
    EXPECT_DOUBLE_EQ(s.num(i, "dfcb"), first ? 150 : 200);
    EXPECT_DOUBLE_EQ(s.num(i, "wfdj"), first ? 2 : 3);
    EXPECT_DOUBLE_EQ(s.num(i, "wfcb"), first ? 5 : 4);
    EXPECT_EQ(s.str(i, "de_name"), first ? "一车间" : "二车间");
  }
  OutsourcingQuery all = may();
  all.allOpen = true;
  EXPECT_EQ(figures(openSummary(all), "ghs_sn", "g_sn", "wfdj"),
            (QStringList{"200001/P2=1", "200002/P2=1.5", "200001/P1=2", "200002/P1=3"}));
  EXPECT_EQ(figures(openRows(may()), "gl_djh", "g_sn", "dssl"),
            (QStringList{"WF2305060001/P2=0", "WF2305310001/P1=50", "WF2305020001/P1=30"}));
  EXPECT_EQ(column(openRows(all), "gl_djh").size(), 4);
  EXPECT_EQ(column(openRows({.range = may().range, .key = "0531"}), "gl_djh"), QStringList{"WF2305310001"});
  EXPECT_EQ(column(openSummaryRows(may(), kA, "D1", "P1"), "gl_djh"), QStringList{"WF2305020001"});
  EXPECT_TRUE(rows(openSummaryRows(may(), kA, "D1", "P2")).empty());
}

// Products and materials per department and per processor; two equal material lines of one
// department are both counted, adjustments under the order's department and their own
// processor.
TEST_P(OutsourcingQueryViews, StatisticsPerDepartmentAndProcessor) {
  EXPECT_EQ(figures(productStatistics(may(), OutsourcingGroup::Department), "de_name", "g_sn", "zsl"),
            (QStringList{"二车间/P1=50", "一车间/P1=100", "一车间/P2=60"}));
  EXPECT_EQ(figures(productStatistics(may(), OutsourcingGroup::Department), "de_sn", "g_sn", "shsl"),
            (QStringList{"D2/P1=0", "D1/P1=60", "D1/P2=40"}));
  EXPECT_EQ(figures(productStatistics(may(kA), OutsourcingGroup::Processor), "ghs_name", "g_sn", "yfje"),
            (QStringList{"甲加工厂/P1=200", "甲加工厂/P2=40"}));
  EXPECT_EQ(figures(materialStatistics(may(), OutsourcingGroup::Department), "de_name", "g_sn", "zsl"),
            (QStringList{"一车间/M1=270", "一车间/M2=200", "二车间/M1=100"}));
  EXPECT_EQ(figures(materialStatistics(may(), OutsourcingGroup::Processor), "ghs_name", "g_sn", "zcb"),
            (QStringList{"甲加工厂/M1=810", "甲加工厂/M2=200", "乙加工厂/M1=300"}));
  EXPECT_EQ(figures(materialStatistics(may(kB), OutsourcingGroup::Department), "de_sn", "g_sn", "zsl"),
            QStringList{"D2/M1=100"});
  EXPECT_EQ(figures(productStatisticRows(may(), OutsourcingGroup::Department, "D1", "P2"), "gl_djh", "ghs_name",
                    "wf_sl"),
            (QStringList{"WF2305060001/乙加工厂=20", "WF2305100001/甲加工厂=40"}));
  EXPECT_EQ(figures(materialStatisticLines(may(), OutsourcingGroup::Department, "D1", "M1"), "djlx", "gl_djh",
                    "pl_zsl"),
            (QStringList{"原始配料/WF2305020001=200", "原始配料/WF2305020001=-20", "原始配料/WF2305100001=80",
                         "调整配料/WT2305150001=10"}));
  EXPECT_EQ(figures(materialStatisticLines(may(), OutsourcingGroup::Processor, kB, "M1"), "djlx", "de_name", "pl_zsl"),
            QStringList{"原始配料/二车间=100"});
}

VERINTO_ENGINES(OutsourcingQueryViews);

}  // namespace outsourcingquery_tests
