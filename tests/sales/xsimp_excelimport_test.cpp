// Sales lines from a workbook into an order or a delivery: every row's status and verdict,
// the discount read leniently, the prices and costs staged, the copy of the accepted rows and
// the summary.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/lookups.h"
#include "platform/excel/workbook.h"
#include "platform/paths.h"
#include "deliveryfixture.h"
#include "xsimp_workbook.h"
#include "sales/salesimport.h"

using sales::SalesImportTarget;
using testing_support::count;
using testing_support::num;
using testing_support::setSetting;

namespace {

// Each test writes a small workbook, reads its rows, stages them with a verdict in jxc_tempspxf2
// and, in most tests, copies the accepted ones into a draft, in that order. Staged rows belong to
// one operator, and a new staging replaces that operator's earlier rows. The status digit decides
// what is copied: 0 is accepted, 1 is accepted with a remark, 2 is refused. Orders and deliveries
// share the path but differ in how they treat missing prices, tax and cost.
class SalesExcelImport : public DeliveryTest {
 protected:
  // G1 and G2 receive stock, while G3 is only added as goods, so that it can be refused for having
  // no stock row. The base may skip the test, hence the early return before anything is written.
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    receive(QStringLiteral("G1"), 10, 6);
    receive(QStringLiteral("G2"), 10, 3);
    testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫片"), 1, 1);  // no stock row
    // 15 and 18 match no price typed in the workbooks, so a staged 15 or a line's 18 shows that
    // the value came from the goods record.
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=15,g_lsj=18 where g_sn='G1'"));
  }
  // The operator name given here is also the key under which the staged rows are found again.
  sales::SalesImportContext context() const {
    return {.operatorName = kMe, .warehouseSn = QStringLiteral("100001"), .customerSn = QStringLiteral("100001"),
            .date = QStringLiteral("2023-05-06")};
  }
  // The status digit is stored in ghs_sn and its text in ts_note; tests join the two to compare
  // both at once.
  struct Staged {
    QString status, note;
    double price = 0, discount = 0;
  };
  static QList<Staged> staged() {
    QList<Staged> out;
    // Ordering by id brings the rows back in workbook order, so that row i can be compared with
    // case i.
    const books::Rows r = books::select(
        QStringLiteral("select ghs_sn,ts_note,ts_dj,ts_dzl from jxc_tempspxf2 where a_name=? order by id"), {kMe});
    for (int i = 0; i < r.size(); ++i) out.append({r.str(i, 0), r.str(i, 1), r.num(i, 2), r.num(i, 3)});
    return out;
  }
};
VERINTO_ENGINES(SalesExcelImport);

// Every row for both imports: status, verdict, the price staged and the discount.
TEST_P(SalesExcelImport, RowsStageTheirVerdictsForBothImports) {
  // The two verdicts are the status digit followed by its note. The price is given for deliveries
  // only, so order prices are not compared.
  struct Case {
    QVariantList row;
    const char* order;
    const char* delivery;
    double deliveryPrice;
    double discount;
  };
  // A price of 0 or an empty one is refused for an order, but a delivery falls back to the
  // customer's price of 15. A negative price is refused by both and staged as typed. A discount
  // that is empty, 0 or not a number becomes 1. A refused row is still staged, so the user can see
  // what was wrong with it.
  const std::vector<Case> cases = {
      {{"G1", "螺丝", 12, "", 2, "第一行"}, "0可顺利导入", "0可顺利导入", 12, 1},
      {{"G1", "错名", 12, 0.8, 2, ""}, "1商品名称和编号不一致", "1商品名称和编号不一致", 12, 0.8},
      {{"NOPE", "没有", 1, 1, 1, ""}, "2商品不存在", "2商品不存在", 1, 1},
      {{"G3", "垫片", 1, 1, 1, ""}, "2商品不存在", "2商品不存在", 1, 1},
      {{"G1", "螺丝", 0, "0", 2, ""}, "2单价不能为零或负数", "0可顺利导入", 15, 1},
      {{"G1", "螺丝", "", "abc", 2, ""}, "2单价不能为空", "0可顺利导入", 15, 1},
      {{"G1", "螺丝", -1, 1, 2, ""}, "2单价不能为零或负数", "2单价不能为负数", -1, 1},
      {{"G1", "螺丝", 5, 1, "", ""}, "2数量不能为空", "2数量不能为空", 5, 1},
      {{"G1", "螺丝", 5, 1, 0, ""}, "2数量不能为零或负数", "2数量不能为零或负数", 5, 1},
      {{"G1", "螺丝", 5, 1, "两个", ""}, "2单价或数量格式不正确", "2单价或数量格式不正确", 5, 1},
      {{"G1", "螺丝", "五元", 1, 2, ""}, "2单价或数量格式不正确", "2单价或数量格式不正确", 15, 1},
  };
  QTemporaryDir dir;
  QList<QVariantList> rows;
  for (const Case& c : cases) rows << c.row;
  const QString path = xsimpWorkbook(dir.path(), rows);
  // The same operator stages both times, so the second pass must replace the first; otherwise 22
  // rows would be found instead of 11.
  for (const SalesImportTarget target : {SalesImportTarget::Order, SalesImportTarget::Delivery}) {
    const bool delivery = target == SalesImportTarget::Delivery;
    SCOPED_TRACE(delivery);
    const documents::ExcelStaging s = sales::stageSalesExcelRows(target, context(), sales::readSalesExcelRows(path));
    EXPECT_EQ(s.read, static_cast<int>(cases.size()));
    const QList<Staged> got = staged();
    ASSERT_EQ(got.size(), static_cast<qsizetype>(cases.size()));
    int failed = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(i);
      const QString expected = QString::fromUtf8(delivery ? cases[i].delivery : cases[i].order);
      EXPECT_EQ(got[i].status + got[i].note, expected);
      // Status 1 is not a failure, so a differing name still counts as imported.
      if (expected.startsWith(QLatin1Char('2'))) ++failed;
      EXPECT_NEAR(got[i].discount, cases[i].discount, 1e-8);
      if (delivery) {
        EXPECT_NEAR(got[i].price, cases[i].deliveryPrice, 1e-8);
      }
    }
    EXPECT_EQ(s.failures, failed);
    // For the order this makes 11 records, 2 imported and 9 failed; for the delivery 4 imported
    // and 7 failed, because the two rows without a usable price are accepted there.
    EXPECT_EQ(documents::importSummary(s),
              QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条")
                  .arg(cases.size())
                  .arg(static_cast<int>(cases.size()) - failed)
                  .arg(failed));
  }
}

// Cells that are numbers but no sensible figures, and error cells, refuse their rows; a rate
// above 1 is taken but shown; nothing beyond a column's range reaches the lines.
TEST_P(SalesExcelImport, HostileCellsAndDiscountRatesAreJudgedAsTheLineEditorJudgesThem) {
  // Sets the lowest permitted discount. 0.3 falls below it and is refused, while 0 and unreadable
  // text are read as 1 first and pass.
  setSetting(QStringLiteral("cs_zdzk"), 0.5);
  struct Case {
    QVariantList row;
    const char* verdict;
  };
  // Cell errors are reported with their own text, and the word nan is a format error, not a
  // number. A quantity of 1e-9 counts as zero. In the row with two values of 1e10 the amount would
  // be 1e10 × 2 × 1e10 = 2e20.
  const std::vector<Case> cases = {
      {{"G1", "螺丝", 20, -1, 2, ""}, "2打折率错误，重新输入！"},
      {{"G1", "螺丝", 20, 0.3, 2, ""}, "2打折率不能低于最低折扣！"},
      {{"G1", "螺丝", 20, 90, 2, ""}, "1打折率大于1"},
      {{"G1", "螺丝", 20, "0", 1, ""}, "0可顺利导入"},
      {{"G1", "螺丝", 20, "abc", 1, ""}, "0可顺利导入"},
      {{"G1", "螺丝", 20, "#N/A", 1, ""}, "2单元格为错误值#N/A"},
      {{"G1", "螺丝", "#DIV/0!", 1, 1, ""}, "2单元格为错误值#DIV/0!"},
      {{"G1", "螺丝", 1e308, 1, 1, ""}, "2数值超出范围"},
      {{"G1", "螺丝", 20, 1, 1e20, ""}, "2数值超出范围"},
      {{"G1", "螺丝", 1e10, 1e10, 2, ""}, "2数值超出范围"},  // the amount, with the rate
      {{"G1", "螺丝", 20, 1, 1e-9, ""}, "2数量不能为零或负数"},
      {{"G1", "螺丝", 20, 1, "nan", ""}, "2单价或数量格式不正确"},
  };
  QTemporaryDir dir;
  QList<QVariantList> rows;
  for (const Case& c : cases) rows << c.row;
  const QString path = xsimpWorkbook(dir.path(), rows);
  for (const SalesImportTarget target : {SalesImportTarget::Order, SalesImportTarget::Delivery}) {
    SCOPED_TRACE(target == SalesImportTarget::Delivery);
    const documents::ExcelStaging s = sales::stageSalesExcelRows(target, context(), sales::readSalesExcelRows(path));
    const QList<Staged> got = staged();
    ASSERT_EQ(got.size(), static_cast<qsizetype>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].status + got[i].note, QString::fromUtf8(cases[i].verdict));
    }
    // Of the twelve rows only the rate of 90 and the two read as rate 1 are accepted, for both
    // targets.
    EXPECT_EQ(s.failures, 9);
    EXPECT_NEAR(got[2].discount, 90, 1e-8);
    EXPECT_NEAR(got[3].discount, 1, 1e-8);
    EXPECT_NEAR(got[4].discount, 1, 1e-8);
  }
  // The delivery takes the three rows: 20 × 2 × 90, and two at rate 1.
  EXPECT_EQ(sales::copyStagedSalesRows(SalesImportTarget::Delivery, *draft_), 3);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and ls_dzl=90 and abs(ls_je-3600)<0.00000001"),
                  {draft_->number()}),
            1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and ls_dzl=1 and abs(ls_je-20)<0.00000001"),
                  {draft_->number()}),
            2);
  // Looks at the whole table, not just this draft. Wrapping the bounds in one negation counts a
  // line that breaks any of them.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where not (abs(ls_dj)<1e20 and ls_sl>0 and abs(ls_zje)<1e20 "
                                 "and ls_dzl>0)")),
            0);
}

// The order import: untaxed lines at the cost price of the date, the remark in ls_bz.
TEST_P(SalesExcelImport, OrderLinesCarryNoTaxAndTheDatesCost) {
  // A rate other than zero is set on purpose, so that the untaxed order line cannot be explained
  // by the setting.
  setSetting(QStringLiteral("cs_tax"), 13);
  QTemporaryDir dir;
  // The second row has price 0, which an order refuses, so one line is copied.
  const QString path = xsimpWorkbook(dir.path(), {{"G1", "螺丝", 12, 0.5, 2, "加急"}, {"G2", "螺母", 0, 1, 1, ""}});
  sales::stageSalesExcelRows(SalesImportTarget::Order, context(), sales::readSalesExcelRows(path));
  documents::DraftLines order(docs::kind("XD"), kMe, QStringLiteral("2023-05-06"));
  EXPECT_EQ(sales::copyStagedSalesRows(SalesImportTarget::Order, order), 1);
  // The expected cost comes from the same date-based lookup, so the test does not fix a figure
  // that depends on the stock history.
  const double cost = costPriceAtDate(QStringLiteral("G1"), QStringLiteral("100001"), QStringLiteral("2023-05-06"));
  // 12 × 2 × 0.5 = 12 before and after tax, and the taxed unit price equals the plain one. The
  // total cost is twice the unit cost.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xssp where gl_djh=? and g_sn='G1' and ls_dj=12 and ls_sl=2 and "
                                 "ls_dzl=0.5 and ls_zje=12 and ls_je=12 and ls_zhje=12 and ls_tax=0 and ls_taxdj=12 and "
                                 "ls_taxje=0 and ls_lsj=18 and ls_bz='加急' and g_zhxs=1 and abs(ls_cbj-?)<0.00000001 and "
                                 "abs(ls_zcb-2*?)<0.00000001"),
                  {order.number(), cost, cost}),
            1);
  // Copying clears the operator's staging, including the refused row, so a second copy could not
  // add lines twice.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}), 0);
}

// The delivery import: taxed at the default rate, the customer's price for 0, costed from the
// oldest batch under FIFO; a second workbook replaces the staged rows.
TEST_P(SalesExcelImport, DeliveryLinesAreTaxedPricedAndCosted) {
  setSetting(QStringLiteral("cs_tax"), 10);
  // FIFO has to be switched on before the receipt below, so that this receipt is recorded as a
  // batch.
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 5, 8);  // a batch under FIFO
  QTemporaryDir dir;
  // Both rows would be accepted but are never copied; if they survived the next staging, three
  // rows would be counted instead of one.
  const QString first = xsimpWorkbook(dir.path(), {{"G2", "螺母", 1, 1, 1, ""}, {"G2", "螺母", 1, 1, 1, ""}});
  sales::stageSalesExcelRows(SalesImportTarget::Delivery, context(), sales::readSalesExcelRows(first));
  const QString second = xsimpWorkbook(dir.path(), {{"G1", "螺丝", 0, 0.5, 4, "样品"}});
  const documents::ExcelStaging s =
      sales::stageSalesExcelRows(SalesImportTarget::Delivery, context(), sales::readSalesExcelRows(second));
  EXPECT_EQ(s.read, 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}), 1);
  EXPECT_EQ(sales::copyStagedSalesRows(SalesImportTarget::Delivery, *draft_), 1);
  // 15 × 4 × 0.5 = 30 before tax.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and g_sn='G1' and ls_dj=15 and ls_sl=4 and "
                                 "ls_dzl=0.5 and abs(ls_je-30)<0.00000001 and abs(ls_zje-33)<0.00000001 and "
                                 "abs(ls_taxje-3)<0.00000001 and ls_tax=10 and abs(ls_taxdj-16.5)<0.00000001 and "
                                 "ls_cksl=4 and ls_zsl=4 and ls_cbj=8 and ls_cbj2=8 and ls_zcb=32 and ls_bz='样品' and "
                                 "idck<>0 and gl_djh3<>''"),
                  {draft_->number()}),
            1);
}

// The workbook template shipped beside the program: the six headings the import reads by
// position, and no rows to import.
TEST(SalesExcelTemplate, TheShippedTemplateHoldsTheHeadingsOnly) {
  const QString path = platform::paths::file(QStringLiteral("模板文件/商品销售单模板.xlsx"));
  const std::shared_ptr<platform::excel::Workbook> book = platform::excel::Workbook::open(path);
  const std::shared_ptr<const platform::excel::SheetData> sheet = book->sheet(0);
  // Exactly one row, the headings; a leftover sample line would be imported with the user's own.
  ASSERT_EQ(sheet->rowCount(), 1);
  QStringList headings;
  for (int c = 0; c < sheet->columnCount(); ++c) headings << platform::excel::cellText(sheet->cell(0, c));
  // The order is what matters: it is the column order the test rows above use, from goods code to
  // remark.
  EXPECT_EQ(headings, (QStringList{"商品编号", "商品名称", "单价", "折扣", "数量", "备注"}));
  // The reader skips the heading row, so an unfilled template yields nothing.
  EXPECT_TRUE(sales::readSalesExcelRows(path).empty());
}

}  // namespace
