// The processing query's views without widgets, on both engines, over one fixture of checked
// orders: the products summary and its lines, the document and scrap views with the
// materials panel, the materials summary and its lines, the material lines, the three
// department statistics with their details and the wages by scope; an order dated at the last
// minute of the end day counted, unchecked and later orders left out, goods without a stock
// row still listed, the warehouse binding where it applies and where it does not, the handler,
// the keys and a department picked and cleared.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "processing/processingquery.h"
#include "support/books.h"

using namespace testing_support;
using processing::ProcessingQuery;
using processing::WageScope;

namespace processingquery_test {
namespace {

// Sorted as text, these codes run kFrame, kStand, kBlank, kHalf, kSteel, kPaint, and the expected
// row orders below follow that. The text "0003" occurs in kBlank alone, which the test of a
// partial key needs.
const QString kFrame = QStringLiteral("51000001");  // 支架, stock in both warehouses
const QString kStand = QStringLiteral("51000002");  // 底座, no stock row
const QString kBlank = QStringLiteral("51000003");  // 坯料, consumed by a line flagged "2"
const QString kHalf = QStringLiteral("51000004");   // 半成品, the output of that line
const QString kSteel = QStringLiteral("51000011");  // 钢材, stock in the main warehouse
const QString kPaint = QStringLiteral("51000012");  // 油漆, no stock row
const QString kMain = QStringLiteral("100001");
const QString kSecond = QStringLiteral("100002");
// Warehouse and department codes overlap: kMaking and kSecond hold the same text, so passing one
// for the other would compile and still match rows. Keep to the constant that fits the column.
const QString kMaking = QStringLiteral("100002");     // 生产部
const QString kEquipment = QStringLiteral("100003");  // 设备部
// The numbers sort as text in the same order as the order dates, 0503, 0515, 0531, so the
// ascending and descending lists expected below can be read as date order too.
const QString kFirst = QStringLiteral("JG2305030001");
const QString kLast = QStringLiteral("JG2305310001");  // 23:59 of May 31st, second warehouse
const QString kSplit = QStringLiteral("JG2305150001");

// One product line of an order, filled by position: goods, quantity, unit cost, labour rate per
// unit, then scrap and flag, which may be left off. To give a flag the scrap has to be written out
// as well, as in {kBlank, 6, 2, 0, 0, "2"}.
struct ProductLine {
  QString goods;
  double qty, cost, rate, scrap = 0;
  QString flag = QStringLiteral("1");
};
// One material line, tied to its product line by the goods code in product. The quantity is per
// unit of product; store() multiplies it out. The warehouse is the material's own and may differ
// from that of the order.
struct MaterialLine {
  QString product, goods;
  double perUnit, price;
  QString warehouse;
  QString flag = QStringLiteral("1");
};

// Fills the books with the same five orders before each test and holds the helpers that write
// them, build queries and read results. Expected figures in the tests are sums over these orders,
// so a change to one line of the fixture moves totals in several tests.
class ProcessingQueryTest : public BooksTest {
 protected:
  // Three checked May orders make up the expected results; the June order and the unchecked one
  // carry the large quantities 100 and 50, so that counting either by mistake shows at once in the
  // sums.
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // tested here before anything is written to the books.
    if (IsSkipped() || HasFatalFailure()) return;
    goods(kFrame, "支架", "成品");
    goods(kStand, "底座", "成品");
    goods(kBlank, "坯料", "原材料");
    goods(kHalf, "半成品件", "半成品");
    goods(kSteel, "钢材", "原材料");
    goods(kPaint, "油漆", "原材料");
    addStaff(QStringLiteral("100009"), QStringLiteral("王五"));
    // kFrame gets 7 and 3, which add up to 10 over both warehouses, and kSteel 20 in the main one.
    // kStand and kPaint are left out on purpose: the tests expect them listed with a null stock.
    books::exec(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values (?,?,7,5),(?,?,3,5),(?,?,20,4)"),
                {kFrame, kMain, kFrame, kSecond, kSteel, kMain});
    store(kFirst, "2023-05-03 08:00", kMain, kMaking, "100001", 1, {{kFrame, 10, 5, 2}},
          {{kFrame, kSteel, 1, 4, kMain}, {kFrame, kPaint, 0.5, 2, kSecond}});
    store(kLast, "2023-05-31 23:59", kSecond, kEquipment, "100009", 1, {{kFrame, 4, 5, 0, 1}, {kStand, 2, 4, 1.5}},
          {{kFrame, kSteel, 1, 4, kMain}, {kFrame, kPaint, 0.5, 2, kSecond}, {kStand, kSteel, 1, 4, kMain}});
    // Flag "2" turns the roles round: the product line names the goods consumed, kBlank, and the
    // material line names the output, kHalf. The department tests depend on this order for that
    // case.
    store(kSplit, "2023-05-15 10:00", kMain, kMaking, "100001", 1, {{kBlank, 6, 2, 0, 0, "2"}},
          {{kBlank, kHalf, 1, 2, kMain, "2"}});
    store("JG2306010001", "2023-06-01 00:00", kMain, kMaking, "100001", 1, {{kFrame, 100, 5, 2}}, {});
    store("JG2305100001", "2023-05-10 09:00", kMain, kMaking, "100001", 0, {{kFrame, 50, 5, 2}}, {});
  }

  static void goods(const QString& code, const char* name, const char* type) {
    addGoods(code, QString::fromUtf8(name), 0, 0);
    books::exec(QStringLiteral("update jxc_goods set g_lx=? where g_sn=?"), {QString::fromUtf8(type), code});
  }

  // Writes one order as product lines, material lines and header, all joined by the number. Line
  // totals are computed here from unit figures, so a fixture row can't contradict itself: 10
  // kFrame at cost 5 and rate 2 store a cost of 50 and labour of 20.
  static void store(const QString& number, const char* date, const QString& warehouse, const QString& dept,
                    const QString& handler, int status, const std::vector<ProductLine>& products,
                    const std::vector<MaterialLine>& materials) {
    for (const ProductLine& p : products)
      books::exec(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,"
                                 "pl_flag,a_name,id2) values (?,?,?,?,?,?,?,?,?,?,'测试员',0)"),
                  {number, p.goods, p.qty, p.qty, p.scrap, p.cost, p.cost * p.qty, p.rate, p.rate * p.qty, p.flag});
    for (const MaterialLine& m : materials) {
      // Finds the quantity of the product the material belongs to. A material whose product is not
      // in the list keeps 0 and gets zero totals; if a product is listed twice, the last one
      // counts. For kPaint in kFirst, 0.5 per unit times 10 gives 5, at price 2 a cost of 10.
      double qty = 0;
      for (const ProductLine& p : products)
        if (p.goods == m.product) qty = p.qty;
      books::exec(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,"
                                 "ck_sn,pl_flag,a_name,pl_note) values (?,?,?,?,?,?,?,?,?,?,?,'测试员','')"),
                  {number, m.product, m.goods, m.perUnit, m.price, m.perUnit * m.price, m.perUnit * qty,
                   m.perUnit * qty * m.price, m.perUnit * qty, m.warehouse, m.flag});
    }
    books::exec(QStringLiteral("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,"
                               "jg_chkrq,u_sn,a_name) values (?,?,?,?,'夜班',?,'测试员','2023-06-02',?,'测试员')"),
                {number, warehouse, dept, QString::fromLatin1(date), status, handler});
  }

  static books::Rows rows(const Statement& st) { return books::select(st.sql, st.params); }
  // The base query, with the range set and every other field at its default. The end is a plain
  // date, so the order at 23:59 tests how the query extends it to the end of the day.
  static ProcessingQuery may() { return {.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)}}; }
  // Applies one change to a fresh copy of the May query, so the cases can't affect one another.
  static ProcessingQuery with(std::function<void(ProcessingQuery&)> f) {
    ProcessingQuery q = may();
    f(q);
    return q;
  }
  static QStringList column(const books::Rows& r, const QString& name) {
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, name);
    return out;
  }
  static double sum(const books::Rows& r, const QString& name) {
    double s = 0;
    for (int i = 0; i < r.size(); ++i) s += r.num(i, name);
    return s;
  }
  // Operator 100009 bound to the main warehouse only.
  static void bindToMainWarehouse() {
    // Four things work together here: the setting, the operator's role, the operator's code and
    // the comma-ended operator lists of the warehouses. The second warehouse is given to another
    // operator, so it is bound, just not to this one.
    setSetting("cs_cgyh", 1);
    loginState().roleSn = QStringLiteral("100002");
    loginState().operatorSn = QStringLiteral("100009");
    books::exec(QStringLiteral("update jxc_ckxx set ck_asn='100009,' where ck_sn=?"), {kMain});
    books::exec(QStringLiteral("update jxc_ckxx set ck_asn='100001,' where ck_sn=?"), {kSecond});
  }
};
VERINTO_ENGINES(ProcessingQueryTest);

// The products summary: one row per product and unit cost of checked orders up to 23:59 of
// the end day, stock over every warehouse (none: empty but listed), labour; handler and key.
TEST_P(ProcessingQueryTest, ProductSummaryRowsSumsAndFilters) {
  const books::Rows s = rows(processing::productSummary(may()));
  // The extra parentheses round the list are needed: the preprocessor splits macro arguments at
  // commas inside braces.
  ASSERT_EQ(column(s, "g_sn"), (QStringList{kFrame, kStand, kBlank}));
  // 10 from kFirst and 4 from kLast, each at cost 5, give 14 and 70. Labour is 10 times 2, since
  // kLast has rate 0 for this product.
  EXPECT_NEAR(s.num(0, "jgsl"), 14, 1e-8) << "the order at 23:59 of the end day counts, June and unchecked do not";
  EXPECT_NEAR(s.num(0, "zcb"), 70, 1e-8);
  EXPECT_NEAR(s.num(0, "zrgf"), 20, 1e-8);
  EXPECT_NEAR(s.num(0, "kcsl"), 10, 1e-8);
  // Null is checked rather than 0, as a numeric read could hide the difference between no stock
  // row and an empty stock.
  EXPECT_TRUE(s.value(1, s.column("kcsl")).isNull()) << "a product without stock row is listed, its stock empty";
  EXPECT_NEAR(s.num(1, "zcb"), 8, 1e-8);
  EXPECT_EQ(s.str(1, "g_name"), QStringLiteral("底座"));

  struct Case {
    const char* name;
    ProcessingQuery q;
    QStringList goods;
  };
  // Each case changes one field. "-1" as handler stands for no filter, the blanks round "0003"
  // must be trimmed for it to match, and ending on the 30th drops kLast and with it kStand, which
  // occurs in no other order.
  const std::vector<Case> cases{
      {"handler", with([](ProcessingQuery& q) { q.handler = "100009"; }), {kFrame, kStand}},
      {"every handler", with([](ProcessingQuery& q) { q.handler = "-1"; }), {kFrame, kStand, kBlank}},
      {"key on the name", with([](ProcessingQuery& q) { q.key = "底座"; }), {kStand}},
      {"key on the code", with([](ProcessingQuery& q) { q.key = " 0003 "; }), {kBlank}},
      {"to the 30th", with([](ProcessingQuery& q) { q.range.to = QDate(2023, 5, 30); }), {kFrame, kBlank}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(column(rows(processing::productSummary(c.q)), "g_sn"), c.goods);
  }

  const books::Rows lines = rows(processing::productSummaryLines(may(), kFrame, 5));
  EXPECT_EQ(column(lines, "gl_djh"), (QStringList{kFirst, kLast}));
  EXPECT_EQ(lines.str(1, "de_name"), QStringLiteral("设备部"));
  EXPECT_EQ(lines.str(1, "u_name"), QStringLiteral("王五"));
  // The unit cost is part of what identifies a summary row, so a cost that no line has gives no
  // lines instead of falling back to the goods alone.
  EXPECT_EQ(rows(processing::productSummaryLines(may(), kFrame, 5.5)).size(), 0);
}

// The document view (every line, number descending), the scrap view (lines holding scrap)
// and the materials panel of a line, a material without stock row listed with empty stock.
TEST_P(ProcessingQueryTest, DocumentAndScrapViewsWithTheMaterialsPanel) {
  const books::Rows d = rows(processing::processedLines(may()));
  // kLast appears twice because it has two product lines; the view has a row per line, not per
  // order.
  EXPECT_EQ(column(d, "gl_djh"), (QStringList{kLast, kLast, kSplit, kFirst}));
  EXPECT_EQ(column(d, "g_sn"), (QStringList{kFrame, kStand, kBlank, kFrame}));
  EXPECT_EQ(d.str(0, "ck_name"), text("select ck_name from jxc_ckxx where ck_sn=?", {kSecond}));
  EXPECT_EQ(d.str(0, "jg_note"), QStringLiteral("夜班"));
  EXPECT_GT(d.integer(0, "id"), 0);
  // Quantities 4 + 2 + 6 + 10 make 22, and costs 20 + 8 + 12 + 50 make 90.
  EXPECT_NEAR(sum(d, "jg_sl"), 22, 1e-8);
  EXPECT_NEAR(sum(d, "jg_zcb"), 90, 1e-8);
  EXPECT_EQ(column(rows(processing::processedLines(with([](ProcessingQuery& q) { q.key = "支架"; }))), "gl_djh"),
            (QStringList{kLast, kFirst}));
  EXPECT_EQ(rows(processing::processedLines(with([](ProcessingQuery& q) { q.handler = "100009"; }))).size(), 2);

  const books::Rows s = rows(processing::scrappedLines(may()));
  ASSERT_EQ(s.size(), 1);
  EXPECT_EQ(s.str(0, "gl_djh"), kLast);
  EXPECT_NEAR(s.num(0, "jg_bfsl"), 1, 1e-8);

  const books::Rows panel = rows(processing::productMaterials(kFirst, kFrame));
  EXPECT_EQ(column(panel, "pl_gsn"), (QStringList{kSteel, kPaint}));
  // The stock shown is that of the material, 20 for kSteel, not that of the product the panel
  // belongs to.
  EXPECT_NEAR(panel.num(0, "kc_sl"), 20, 1e-8);
  EXPECT_TRUE(panel.value(1, panel.column("kc_sl")).isNull());
  EXPECT_NEAR(panel.num(1, "pl_zsl"), 5, 1e-8);
  EXPECT_NEAR(panel.num(1, "pl_zcb"), 10, 1e-8);
  EXPECT_EQ(panel.str(1, "g_name"), QStringLiteral("油漆"));
}

// The materials summary per material, product, unit cost and warehouse (a material without
// stock row there listed), its lines, and the material lines with both keys.
TEST_P(ProcessingQueryTest, MaterialViews) {
  const books::Rows s = rows(processing::materialSummary(may()));
  ASSERT_EQ(column(s, "pl_gsn"), (QStringList{kHalf, kSteel, kSteel, kPaint}));
  EXPECT_EQ(column(s, "g_sn"), (QStringList{kBlank, kFrame, kStand, kFrame}));
  // In row order: kHalf 6 at 2; kSteel for kFrame 10 + 4 at 4; kSteel for kStand 2 at 4; kPaint
  // for kFrame 5 + 2 at 2. kSteel takes two rows because the product is part of the grouping.
  const QList<double> zsl{6, 14, 2, 7}, zcb{12, 56, 8, 14};
  for (int i = 0; i < s.size(); ++i) {
    EXPECT_NEAR(s.num(i, "zsl"), zsl.at(i), 1e-8) << i;
    EXPECT_NEAR(s.num(i, "zcb"), zcb.at(i), 1e-8) << i;
  }
  EXPECT_NEAR(s.num(1, "kc_sl"), 20, 1e-8);
  EXPECT_TRUE(s.value(3, s.column("kc_sl")).isNull());
  EXPECT_EQ(s.str(1, "cp_name"), QStringLiteral("支架"));

  // The arguments repeat the grouping of a summary row: material, product, unit cost, warehouse.
  // The lines must then add up to that row, 10 + 4 = 14.
  const books::Rows lines = rows(processing::materialSummaryLines(may(), kSteel, kFrame, 4, kMain));
  EXPECT_EQ(column(lines, "gl_djh"), (QStringList{kFirst, kLast}));
  EXPECT_EQ(lines.str(0, "plnote"), QStringLiteral("配料消耗"));
  EXPECT_NEAR(sum(lines, "pl_zsl"), 14, 1e-8);

  struct Case {
    const char* name;
    ProcessingQuery q;
    int rows;
    double total;
  };
  // All six lines total 10 + 5 + 4 + 2 + 2 + 6 = 29. In this view key searches the material and
  // productKey the product; given together, both must match, which leaves kSteel for kFrame with
  // 14.
  const std::vector<Case> cases{
      {"all", may(), 6, 29},
      {"material key", with([](ProcessingQuery& q) { q.key = "油漆"; }), 2, 7},
      {"product key", with([](ProcessingQuery& q) { q.productKey = "底座"; }), 1, 2},
      {"both keys", with([](ProcessingQuery& q) { q.key = "钢材", q.productKey = "支架"; }), 2, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const books::Rows r = rows(processing::materialLines(c.q));
    EXPECT_EQ(r.size(), c.rows);
    EXPECT_NEAR(sum(r, "pl_zsl"), c.total, 1e-8);
  }
  EXPECT_EQ(rows(processing::materialSummary(with([](ProcessingQuery& q) { q.productKey = "底座"; }))).size(), 1);
}

// The department statistics: production (products and materials with their flags, the scrap
// carried to the materials, the all-time quantity), products and materials, their details;
// a department picked and cleared.
TEST_P(ProcessingQueryTest, DepartmentStatistics) {
  using Key = std::tuple<QString, QString, QString>;  // department, goods, plflag
  // Keyed by department, goods and flag so that the comparison doesn't depend on row order. Rows
  // sharing a key would overwrite each other here; the row count of 9 checked further down rules
  // that out.
  std::map<Key, std::tuple<double, double, double>> production;
  const books::Rows p = rows(processing::departmentProduction(may()));
  for (int i = 0; i < p.size(); ++i)
    production[{p.str(i, "de_sn"), p.str(i, "g_sn"), p.str(i, "plflag")}] = {p.num(i, "zsl"), p.num(i, "zcb"),
                                                                             p.num(i, "bfsl")};
  const QString up = QStringLiteral("生产增加"), used = QStringLiteral("配料消耗");
  // Values are quantity, cost and scrap. The scrap of 1 kFrame in kLast reaches its materials by
  // their per-unit amounts: 1 for kSteel, 0.5 for kPaint. For kSplit the flag makes kBlank the
  // goods used and kHalf the goods produced.
  const std::map<Key, std::tuple<double, double, double>> expected{
      {{kMaking, kFrame, up}, {10, 50, 0}},    {{kMaking, kSteel, used}, {10, 40, 0}},
      {{kMaking, kPaint, used}, {5, 10, 0}},   {{kMaking, kBlank, used}, {6, 12, 0}},
      {{kMaking, kHalf, up}, {6, 12, 0}},      {{kEquipment, kFrame, up}, {4, 20, 1}},
      {{kEquipment, kStand, up}, {2, 8, 0}},   {{kEquipment, kSteel, used}, {6, 24, 1}},
      {{kEquipment, kPaint, used}, {2, 4, 0.5}},
  };
  ASSERT_EQ(production.size(), expected.size());
  for (const auto& [k, v] : expected) {
    SCOPED_TRACE(QString(std::get<0>(k) + " " + std::get<1>(k)).toStdString());
    ASSERT_TRUE(production.count(k));
    EXPECT_NEAR(std::get<0>(production[k]), std::get<0>(v), 1e-8);
    EXPECT_NEAR(std::get<1>(production[k]), std::get<1>(v), 1e-8);
    EXPECT_NEAR(std::get<2>(production[k]), std::get<2>(v), 1e-8);
  }
  for (int i = 0; i < p.size(); ++i)
    if (p.str(i, "g_sn") == kFrame) {
      // 10 + 4 + 100: the June order counts although it is outside the range, the unchecked 50
      // does not. The same figure stands in both departments' rows, so it is a total over
      // departments as well.
      EXPECT_NEAR(p.num(i, "ljsl"), 114, 1e-8) << "every checked order of all time";
    }

  const ProcessingQuery equipment = with([](ProcessingQuery& q) { q.department = kEquipment; });
  EXPECT_EQ(rows(processing::departmentProduction(equipment)).size(), 4);
  // An empty department means no filter, not a department with an empty code.
  EXPECT_EQ(rows(processing::departmentProduction(with([](ProcessingQuery& q) { q.department = ""; }))).size(), 9);

  const books::Rows products = rows(processing::departmentProducts(may()));
  // kBlank is absent and kHalf present, because a line flagged "2" counts its output as the
  // product. Rows are grouped by department first, so kFrame appears once for each.
  EXPECT_EQ(column(products, "g_sn"), (QStringList{kFrame, kHalf, kFrame, kStand}));
  EXPECT_EQ(column(products, "de_sn"), (QStringList{kMaking, kMaking, kEquipment, kEquipment}));
  EXPECT_NEAR(products.num(2, "bfsl"), 1, 1e-8);
  const books::Rows productLines = rows(processing::departmentProductLines(may(), kEquipment, kFrame));
  ASSERT_EQ(productLines.size(), 1);
  EXPECT_EQ(productLines.str(0, "gl_djh"), kLast);
  EXPECT_NEAR(productLines.num(0, "jg_bfsl"), 1, 1e-8);

  const books::Rows materials = rows(processing::departmentMaterials(may()));
  ASSERT_EQ(materials.size(), 5);
  std::map<std::pair<QString, QString>, double> costs;
  for (int i = 0; i < materials.size(); ++i) costs[{materials.str(i, "de_sn"), materials.str(i, "g_sn")}] = materials.num(i, "zcb");
  // The additional parentheses keep the comma inside the braces from being taken as a macro
  // argument separator.
  EXPECT_NEAR((costs[{kMaking, kSteel}]), 40, 1e-8);
  EXPECT_NEAR((costs[{kMaking, kBlank}]), 12, 1e-8) << "the main goods a line flagged \"2\" consumed";
  EXPECT_NEAR((costs[{kEquipment, kSteel}]), 24, 1e-8);
  EXPECT_EQ(rows(processing::departmentMaterials(equipment)).size(), 2);

  const books::Rows blank = rows(processing::departmentMaterialLines(may(), kMaking, kBlank));
  ASSERT_EQ(blank.size(), 1);
  EXPECT_EQ(blank.str(0, "cp_sn"), kHalf) << "the output's code as product code";
  EXPECT_NEAR(blank.num(0, "clsl"), 6, 1e-8);
  EXPECT_NEAR(blank.num(0, "clcb"), 12, 1e-8);
  const books::Rows steel = rows(processing::departmentMaterialLines(may(), kEquipment, kSteel));
  // One row per product that used the steel, 2 for kStand and 4 for kFrame, together the 6 of the
  // statistics.
  EXPECT_EQ(column(steel, "cp_sn"), (QStringList{kStand, kFrame}));
  EXPECT_NEAR(sum(steel, "clsl"), 6, 1e-8);
}

// The wages by scope (with a rate by default, without, every line), department and key.
TEST_P(ProcessingQueryTest, WagesByScope) {
  struct Case {
    const char* name;
    ProcessingQuery q;
    WageScope scope;
    QStringList numbers;
    double labour;
  };
  // kLast has one line with a rate, kStand at 2 times 1.5, and one without, kFrame, so it turns up
  // in both scopes. The full labour is 20 + 3 = 23. Numbers ascend here, unlike in the document
  // view.
  const std::vector<Case> cases{
      {"with a rate", may(), WageScope::WithRate, {kFirst, kLast}, 23},
      {"without a rate", may(), WageScope::WithoutRate, {kSplit, kLast}, 0},
      {"every line", may(), WageScope::All, {kFirst, kSplit, kLast, kLast}, 23},
      {"department", with([](ProcessingQuery& q) { q.department = kEquipment; }), WageScope::All, {kLast, kLast}, 3},
      {"product key", with([](ProcessingQuery& q) { q.key = "支架"; }), WageScope::All, {kFirst, kLast}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const books::Rows r = rows(processing::wageLines(c.q, c.scope));
    EXPECT_EQ(column(r, "gl_djh"), c.numbers);
    EXPECT_NEAR(sum(r, "jg_zrgf"), c.labour, 1e-8);
  }
  const books::Rows s = rows(processing::wageSummary(may(), WageScope::WithRate));
  EXPECT_EQ(column(s, "g_sn"), (QStringList{kFrame, kStand}));
  EXPECT_EQ(column(s, "de_name"), (QStringList{QStringLiteral("生产部"), QStringLiteral("设备部")}));
  EXPECT_NEAR(s.num(0, "zsl"), 10, 1e-8);
  EXPECT_NEAR(s.num(0, "zfy"), 20, 1e-8);
  EXPECT_NEAR(s.num(1, "zfy"), 3, 1e-8);
  // With every scope the lines at rate 0 form groups too: kBlank in kMaking and kFrame in
  // kEquipment join the two above.
  EXPECT_EQ(rows(processing::wageSummary(may(), WageScope::All)).size(), 4);
}

// The binding limits the document views, their details, the materials page and the
// department details to the operator's warehouses, but not the products summary, the
// department statistics or the wages.
TEST_P(ProcessingQueryTest, WarehouseBindingWhereItApplies) {
  bindToMainWarehouse();
  EXPECT_EQ(column(rows(processing::processedLines(may())), "gl_djh"), (QStringList{kSplit, kFirst}));
  // The one line with scrap belongs to kLast, an order of the second warehouse, so nothing
  // remains.
  EXPECT_EQ(rows(processing::scrappedLines(may())).size(), 0);
  EXPECT_EQ(column(rows(processing::productSummaryLines(may(), kFrame, 5)), "gl_djh"), QStringList{kFirst});
  // For materials it is the warehouse of the material line that decides, not that of the order:
  // kFirst is an order of the main warehouse, yet its kPaint came from the second and is hidden.
  EXPECT_EQ(column(rows(processing::productMaterials(kFirst, kFrame)), "pl_gsn"), QStringList{kSteel});
  EXPECT_EQ(column(rows(processing::materialSummary(may())), "pl_gsn"), (QStringList{kHalf, kSteel, kSteel}));
  // The two kPaint lines of the six drop out; kSteel and kHalf were all booked on the main
  // warehouse.
  EXPECT_EQ(rows(processing::materialLines(may())).size(), 4);
  EXPECT_EQ(rows(processing::departmentProductLines(may(), kEquipment, kFrame)).size(), 0);
  EXPECT_EQ(rows(processing::departmentMaterialLines(may(), kEquipment, kSteel)).size(), 2)
      << "the steel of the second warehouse's order came from the main warehouse";

  // From here on the counts equal those without a binding, which shows that these views still
  // cover both warehouses.
  EXPECT_EQ(rows(processing::productSummary(may())).size(), 3);
  EXPECT_EQ(rows(processing::departmentProduction(may())).size(), 9);
  EXPECT_EQ(rows(processing::departmentProducts(may())).size(), 4);
  EXPECT_EQ(rows(processing::wageLines(may(), WageScope::All)).size(), 4);

  // Operator and warehouse lists stay as they were set, so the return of all four lines shows that
  // the setting alone switches the limit.
  setSetting("cs_cgyh", 0);
  EXPECT_EQ(rows(processing::processedLines(may())).size(), 4);
}

}  // namespace
}  // namespace processingquery_test
