// The production receipt and return query views without widgets, on both engines, over one
// fixture of both kinds: the document list, the summary per department and goods with the
// lines behind a row, the ledger rows; the range to the end of its last day, the key and the
// department text, the signs of returns, unchecked documents left out, and documents whose
// department row was deleted still listed.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "production/productionqueries.h"
#include "production/productionreceipts.h"
#include "support/books.h"

using namespace testing_support;
using production::ProductionQuery;

namespace productionqueries_test {
namespace {

const QString kBolt = QStringLiteral("41000001");
const QString kNut = QStringLiteral("41000002");
const QString kStore = QStringLiteral("100001");
const QString kAssembly = QStringLiteral("100002");  // 生产部
const QString kPaint = QStringLiteral("100003");     // 设备部

struct Line {
  QString goods;
  double qty, price;
};

class ProductionQueries : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    addGoods(kBolt, QStringLiteral("螺栓"), 7, 5);
    addGoods(kNut, QStringLiteral("螺母"), 2, 0);
    // Receipts: two in May (the second at the last minute of the 31st), one on June 1st, one
    // left unchecked; one return in May.
    store("SC23050100001", 1, "2023-05-01 08:00", kAssembly, 1, {{kBolt, 3, 10}, {kNut, 2, 5}});
    store("SC23053100001", 1, "2023-05-31 23:59", kPaint, 1, {{kBolt, 1, 10}});
    store("SC23060100001", 1, "2023-06-01 00:00", kAssembly, 1, {{kBolt, 5, 10}});
    store("SC23051000001", 1, "2023-05-10 09:00", kAssembly, 0, {{kBolt, 7, 10}});
    store("ST23050500001", -1, "2023-05-05 10:00", kAssembly, 1, {{kBolt, 2, 10}});
  }

  // A header with its lines and, when checked, its ledger rows (signed by the kind).
  static void store(const QString& number, int sign, const QString& date, const QString& dept, int status,
                    const std::vector<Line>& lines) {
    double total = 0;
    for (const Line& l : lines) {
      total += l.qty * l.price;
      dm().execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,sc_bz) values "
                   "(?,?,?,?,?,?,'测试员','')",
                   {number, l.goods, l.qty, l.price, l.qty * l.price, sign});
      if (status == 1)
        dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_dj,gl_sl,gl_zje,ck_sn,ck_name,"
                     "ghs_sn,ghs_name) select ?,?,?,g_sn,g_name,?,?,?,?,'主仓库',de_sn,de_name from jxc_goods,jxc_dept "
                     "where g_sn=? and de_sn=?",
                     {sign > 0 ? "sc" : "st", number, date, l.price, sign * l.qty, sign * l.qty * l.price, kStore,
                      l.goods, dept});
    }
    dm().execSql("insert into jxc_scrkd (gl_djh,de_sn,ck_sn,u_sn,sc_rq,sc_flag,sc_yfje,sc_sfje,sc_status,a_name,"
                 "sc_note) values (?,?,?,'100001',?,?,?,?,?,'测试员','')",
                 {number, dept, kStore, date, sign, sign * total, sign * total, status});
  }

  static books::Rows rows(const Statement& st) { return books::select(st.sql, st.params); }
  static ProductionQuery may(QString key = {}, QString dept = {}) {
    return {.from = QDate(2023, 5, 1), .to = QDate(2023, 5, 31), .key = std::move(key), .departmentName = std::move(dept)};
  }
  static const docs::DocumentKind& receipts() { return production::receiptKind(); }
  static const docs::DocumentKind& returns() { return production::productionReturnKind(); }
};

// The document list: checked documents of the kind to the last minute of the end day, newest
// number first, with their signed quantity and cost; the key on the number, the department text.
TEST_P(ProductionQueries, DocumentListByKindRangeKeyAndDepartment) {
  struct Case {
    const char* name;
    bool isReturn;
    ProductionQuery q;
    QStringList numbers;
    QList<double> quantities, costs;
  };
  const std::vector<Case> cases{
      {"receipts of May", false, may(), {"SC23053100001", "SC23050100001"}, {1, 5}, {10, 40}},
      {"returns of May", true, may(), {"ST23050500001"}, {-2}, {-20}},
      {"number key", false, may("0501"), {"SC23050100001"}, {5}, {40}},
      {"department text", false, may({}, "设备"), {"SC23053100001"}, {1}, {10}},
      {"no such department", false, may({}, "财务"), {}, {}, {}},
      {"all time", false, {.from = QDate(2000, 1, 1), .to = QDate(9999, 12, 31)},
       {"SC23060100001", "SC23053100001", "SC23050100001"}, {5, 1, 5}, {50, 10, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const books::Rows r = rows(production::productionDocuments(c.isReturn ? returns() : receipts(), c.q));
    ASSERT_EQ(r.size(), c.numbers.size());
    for (int i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r.str(i, "gl_djh"), c.numbers.at(i));
      EXPECT_NEAR(r.num(i, "zsl"), c.quantities.at(i), 1e-8);
      EXPECT_NEAR(r.num(i, "zje"), c.costs.at(i), 1e-8);
      EXPECT_EQ(r.str(i, "scnote"), c.isReturn ? QStringLiteral("退库单") : QStringLiteral("入库单"));
      EXPECT_EQ(r.str(i, "ck_name"), QStringLiteral("主仓库"));
    }
  }
}

// The summary per department and goods (checked documents only), and the lines behind a row:
// checked lines only, each with its own signed quantity and cost.
TEST_P(ProductionQueries, SummaryAndTheLinesBehindARow) {
  const books::Rows s = rows(production::productionSummary(receipts(), may()));
  ASSERT_EQ(s.size(), 3);
  const QStringList expected{kAssembly + kBolt, kAssembly + kNut, kPaint + kBolt};
  const QList<double> qty{3, 2, 1}, cost{30, 10, 10};
  for (int i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s.str(i, "de_sn") + s.str(i, "g_sn"), expected.at(i));
    EXPECT_NEAR(s.num(i, "zsl"), qty.at(i), 1e-8);
    EXPECT_NEAR(s.num(i, "zje"), cost.at(i), 1e-8);
  }
  EXPECT_EQ(s.str(0, "de_name"), QStringLiteral("生产部"));
  EXPECT_EQ(rows(production::productionSummary(receipts(), may("螺母"))).size(), 1);
  EXPECT_EQ(rows(production::productionSummary(receipts(), may({}, "设备"))).size(), 1);

  const books::Rows back = rows(production::productionSummary(returns(), may()));
  ASSERT_EQ(back.size(), 1);
  EXPECT_NEAR(back.num(0, "zsl"), -2, 1e-8);
  EXPECT_NEAR(back.num(0, "zje"), -20, 1e-8);

  // Behind (生产部, 螺栓): the checked receipt's line only, not the unchecked one of the 10th.
  const books::Rows lines = rows(production::productionLinesOfGoods(receipts(), kBolt, kAssembly, may()));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.str(0, "gl_djh"), QStringLiteral("SC23050100001"));
  EXPECT_NEAR(lines.num(0, "scsl"), 3, 1e-8);
  EXPECT_NEAR(lines.num(0, "sczje"), 30, 1e-8) << "the line's own cost, not the document's 40";
  EXPECT_EQ(lines.str(0, "de_name"), QStringLiteral("生产部"));
  EXPECT_EQ(rows(production::productionLinesOfGoods(receipts(), kBolt, QStringLiteral("-1"), may())).size(), 2);
  const books::Rows returned = rows(production::productionLinesOfGoods(returns(), kBolt, kAssembly, may()));
  ASSERT_EQ(returned.size(), 1);
  EXPECT_NEAR(returned.num(0, "scsl"), -2, 1e-8);
  EXPECT_NEAR(returned.num(0, "sczje"), -20, 1e-8);
}

// The ledger rows of the kind, newest first; the goods key; the department text ("-1": any).
TEST_P(ProductionQueries, DetailOfTheLedgerRows) {
  struct Case {
    const char* name;
    bool isReturn;
    ProductionQuery q;
    int rows;
    double quantity;
  };
  const std::vector<Case> cases{{"receipts of May", false, may(), 3, 6},
                                {"returns of May", true, may(), 1, -2},
                                {"goods key", false, may("螺母"), 1, 2},
                                {"department text", false, may({}, "设备"), 1, 1},
                                {"any department", false, may({}, "-1"), 3, 6},
                                {"June", false, {.from = QDate(2023, 6, 1), .to = QDate(2023, 6, 1)}, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const books::Rows r = rows(production::productionDetails(c.isReturn ? returns() : receipts(), c.q));
    ASSERT_EQ(r.size(), c.rows);
    double sum = 0;
    for (int i = 0; i < r.size(); ++i) sum += r.num(i, "gl_sl");
    EXPECT_NEAR(sum, c.quantity, 1e-8);
  }
  const books::Rows r = rows(production::productionDetails(receipts(), may()));
  EXPECT_GT(r.num(0, "id"), r.num(1, "id"));
}

// A document whose department, warehouse and handler rows were deleted stays in the document
// list and the summary, so its check can still be cancelled.
TEST_P(ProductionQueries, DocumentsOfDeletedRowsStayListed) {
  dm().execSql("delete from jxc_dept where de_sn=?", {kPaint});
  dm().execSql("update jxc_scrkd set u_sn='999999' where gl_djh='SC23053100001'");
  const books::Rows d = rows(production::productionDocuments(receipts(), may()));
  ASSERT_EQ(d.size(), 2);
  EXPECT_EQ(d.str(0, "gl_djh"), QStringLiteral("SC23053100001"));
  EXPECT_TRUE(d.str(0, "de_name").isEmpty());
  EXPECT_TRUE(d.str(0, "u_name").isEmpty());
  const books::Rows s = rows(production::productionSummary(receipts(), may()));
  ASSERT_EQ(s.size(), 3);
  EXPECT_EQ(s.str(2, "de_sn"), kPaint);
  EXPECT_EQ(rows(production::productionLinesOfGoods(receipts(), kBolt, kPaint, may())).size(), 1);
}

// Under the warehouse binding an operator sees only his warehouses' documents in every view.
TEST_P(ProductionQueries, WarehouseBindingHoldsInEveryView) {
  setSetting("cs_cgyh", 1);
  loginState().roleSn = QStringLiteral("100002");
  loginState().operatorSn = QStringLiteral("100009");
  dm().execSql("update jxc_ckxx set ck_asn='100001,' where ck_sn=?", {kStore});
  EXPECT_EQ(rows(production::productionDocuments(receipts(), may())).size(), 0);
  EXPECT_EQ(rows(production::productionSummary(receipts(), may())).size(), 0);
  EXPECT_EQ(rows(production::productionLinesOfGoods(receipts(), kBolt, kAssembly, may())).size(), 0);
  EXPECT_EQ(rows(production::productionDetails(receipts(), may())).size(), 0);
  dm().execSql("update jxc_ckxx set ck_asn='100001,100009,' where ck_sn=?", {kStore});
  EXPECT_EQ(rows(production::productionDocuments(receipts(), may())).size(), 2);
  EXPECT_EQ(rows(production::productionSummary(receipts(), may())).size(), 3);
  EXPECT_EQ(rows(production::productionLinesOfGoods(receipts(), kBolt, kAssembly, may())).size(), 1);
  EXPECT_EQ(rows(production::productionDetails(receipts(), may())).size(), 3);
}

VERINTO_ENGINES(ProductionQueries);

}  // namespace
}  // namespace productionqueries_test
