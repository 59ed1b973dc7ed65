// The lines of a sales return without widgets: the picker's goods list by cs_xt, the price
// and cost a returned goods starts with (the customer's newest sale line under FIFO, the
// customer price and the date's cost otherwise), staging and copying, and the barcode.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/lookups.h"
#include "returnlinesfixture.h"
#include "sales/returns.h"
#include "support/plans.h"

using testing_support::count;
using testing_support::DocLine;
using testing_support::num;
using testing_support::setSetting;
using testing_support::text;
using ScanStatus = sales::SaleScanResult::Status;

namespace {

class ReturnLines : public ReturnLinesTest {
 protected:
  QStringList listed(bool soldOnly, const QString& goodsClass = {}) {
    const Statement s = sales::salesReturnGoodsList(
        {.customer = QStringLiteral("100001"), .warehouse = QStringLiteral("100001"), .soldOnly = soldOnly,
         .goodsClass = goodsClass});
    const books::Rows r = books::select(s.sql, s.params);
    QStringList codes;
    for (int i = 0; i < r.size(); ++i) codes << r.str(i, 0) + QLatin1Char('=') + QString::number(r.num(i, 6));
    return codes;
  }
  // G1 in an auxiliary unit "箱" of `factor` base units, with its own barcode and prices.
  static void boxOfG1(double factor) {
    dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_lsj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                                "g_sj5) values ('G1','箱',?,'BOX1',300,222,0,0,0,0,0)"),
                 {factor});
  }
};
VERINTO_ENGINES(ReturnLines);

TEST_P(ReturnLines, PickerListsTheCustomersSoldGoodsWhileCsXtIsOn) {
  receive(QStringLiteral("G1"), 10, 5);
  receive(QStringLiteral("G2"), 10, 3);
  sell({{QStringLiteral("G1"), 2, 20}}, QStringLiteral("2023-05-02"));
  // G2: sold to another customer, and to this one from another warehouse, and on a sale not
  // checked yet.
  sell({{QStringLiteral("G2"), 1, 8}}, QStringLiteral("2023-05-02"), QStringLiteral("100002"));
  sell({{QStringLiteral("G2"), 1, 8}}, QStringLiteral("2023-05-02"), QStringLiteral("100001"), QStringLiteral("100002"));
  testing_support::DocHeader pending;
  testing_support::storeSale(pending, {{QStringLiteral("G2"), 1, 8}});
  EXPECT_EQ(listed(true), QStringList{QStringLiteral("G1=8")});
  // Off: every goods with its stock over all warehouses (G2: 10 in, 1 out of each), the
  // most sold first.
  EXPECT_EQ(listed(false), (QStringList{QStringLiteral("G2=8"), QStringLiteral("G1=8")}));
  EXPECT_TRUE(listed(true, QStringLiteral("no such class")).isEmpty());
  for (const auto& [value, on] : std::vector<std::pair<QString, bool>>{
           {QStringLiteral("1"), true}, {QStringLiteral("0"), false}}) {
    setSetting(QStringLiteral("cs_xt"), value);
    EXPECT_EQ(sales::returnSoldGoodsOnly(), on) << value.toStdString();
  }
}

TEST_P(ReturnLines, FifoProposalComesFromTheCustomersNewestSaleLine) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  boxOfG1(2);
  receiveOn(QStringLiteral("G1"), 4, 5, QStringLiteral("2023-05-01"));
  receiveOn(QStringLiteral("G1"), 100, 7, QStringLiteral("2023-05-01"));
  // Two boxes at 20 a box, then two at 24 a box; then another customer buys at 30.
  DocLine first{QStringLiteral("G1"), 2, 20};
  first.factor = 2;
  DocLine second{QStringLiteral("G1"), 2, 24};
  second.factor = 2;
  DocLine other{QStringLiteral("G1"), 2, 30};
  other.factor = 2;
  const QString older = sell({first}, QStringLiteral("2023-05-02"));
  const QString newer = sell({second}, QStringLiteral("2023-05-03"));
  sell({other}, QStringLiteral("2023-05-04"), QStringLiteral("100002"));

  std::optional<sales::ReturnProposal> p = sales::proposeReturnLine(context(), QStringLiteral("G1"));
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->line.price, 12, 1e-8);
  EXPECT_NEAR(p->line.cost, 7, 1e-8);
  EXPECT_EQ(p->saleNumber, newer);
  EXPECT_EQ(p->link, saleLink(newer));
  EXPECT_NE(p->link, 0);

  // The picker stages it so, and the copy keeps the tie to the sale line.
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
  EXPECT_NEAR(num(QStringLiteral("select ts_dj from jxc_tempspxf2")), 12, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_cbj from jxc_tempspxf2")), 7, 1e-8);
  ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
  const QString n = returnDraft_->number();
  EXPECT_EQ(text(QStringLiteral("select gl_djh2 from jxc_xsthsp where gl_djh=?"), {n}), newer);
  EXPECT_EQ(text(QStringLiteral("select idck from jxc_xsthsp where gl_djh=?"), {n}).toLongLong(), saleLink(newer));

  // Once the newer sale's pieces are all back, the older sale decides.
  dm().execSql(QStringLiteral("update jxc_cklist set gl_sysl=0 where gl_djh=?"), {newer});
  p = sales::proposeReturnLine(context(), QStringLiteral("G1"));
  EXPECT_EQ(p->saleNumber, older);
  EXPECT_NEAR(p->line.price, 10, 1e-8);
  EXPECT_NEAR(p->line.cost, 5, 1e-8);
}

// The sale lines a return may name: the customer's checked sales of the goods from the
// warehouse, each line once however many pieces it took and however many lines of the goods
// its sale has, the newest piece first; another customer's sale or another warehouse's is not
// among them.  They are found by index, with no growing table read through.
TEST_P(ReturnLines, FifoReturnableLinesAreTheCustomersSaleLinesNewestFirst) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 5, 5, QStringLiteral("2023-05-01"));
  receiveOn(QStringLiteral("G1"), 20, 7, QStringLiteral("2023-05-01"));
  receiveOn(QStringLiteral("G2"), 20, 3, QStringLiteral("2023-05-01"));
  // Two lines of G1 on one sale: 3 at 5, then 2 at 5 and 2 at 7.
  const QString two = sell({{QStringLiteral("G1"), 3, 20}, {QStringLiteral("G2"), 1, 8}, {QStringLiteral("G1"), 4, 20}},
                           QStringLiteral("2023-05-02"));
  const QString newest = sell({{QStringLiteral("G1"), 2, 20}}, QStringLiteral("2023-05-03"));
  sell({{QStringLiteral("G1"), 1, 20}}, QStringLiteral("2023-05-04"), QStringLiteral("100002"));
  sell({{QStringLiteral("G1"), 1, 20}}, QStringLiteral("2023-05-04"), QStringLiteral("100001"), QStringLiteral("100002"));
  const books::Rows lines = books::select(
      QStringLiteral("select idck from jxc_lsxssp where gl_djh=? and g_sn='G1' order by id"), {two});
  ASSERT_EQ(lines.size(), 2);

  QList<sales::SaleLineLot> found;
  std::optional<sales::SaleLineLot> latest;
  const auto read = [&] {
    found = sales::returnableSaleLines(QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("G1"));
    latest = sales::latestReturnableSale(QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("G1"));
  };
  // The plans are read on SQLite.
  if (dm().ADOConn.isSqlite())
    EXPECT_EQ(testing_support::scansOfGrowingTables(testing_support::statementsRunBy(read)), "");
  else
    read();
  struct Want {
    QString sale;
    qlonglong link;
    double taken;
    double cost;
  };
  const Want want[] = {{newest, saleLink(newest), 2, 7}, {two, lines.integer(1, 0), 4, 7}, {two, lines.integer(0, 0), 3, 5}};
  ASSERT_EQ(found.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].saleNumber, want[i].sale);
    EXPECT_EQ(found[i].link, want[i].link);
    EXPECT_NEAR(found[i].taken, want[i].taken, 1e-8);
    EXPECT_NEAR(found[i].remaining, want[i].taken, 1e-8);
    EXPECT_NEAR(found[i].cost, want[i].cost, 1e-8);
    EXPECT_NEAR(found[i].price, 20, 1e-8);
  }
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->saleNumber, newest);

  // Once the newest sale's pieces are all back, the older sale's later line is the latest.
  dm().execSql(QStringLiteral("update jxc_cklist set gl_sysl=0 where gl_djh=?"), {newest});
  latest = sales::latestReturnableSale(QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("G1"));
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->saleNumber, two);
  EXPECT_EQ(latest->link, lines.integer(1, 0));
}

TEST_P(ReturnLines, WithoutASaleTheCustomerPriceAndTheDatesCost) {
  receiveOn(QStringLiteral("G1"), 10, 6, QStringLiteral("2023-05-01"));
  for (const int method : {0, 1}) {
    SCOPED_TRACE(method);
    setSetting(QStringLiteral("cs_cs032"), method);
    const std::optional<sales::ReturnProposal> p = sales::proposeReturnLine(context(), QStringLiteral("G1"));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->line.price, 20, 1e-8);
    EXPECT_NEAR(p->line.cost, costPriceAtDate(QStringLiteral("G1"), QStringLiteral("100001"), QStringLiteral("2023-05-06")),
                1e-8);
    EXPECT_NEAR(p->line.cost, 6, 1e-8);
    EXPECT_TRUE(p->saleNumber.isEmpty());
    EXPECT_EQ(p->link, 0);
  }
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
  EXPECT_EQ(num(QStringLiteral("select idck from jxc_tempspxf2")), 0);
  EXPECT_EQ(text(QStringLiteral("select gl_djh2 from jxc_tempspxf2")), QString());
}

TEST_P(ReturnLines, FiveHundredGoodsStagedAndCopiedWithQuantityOne) {
  {
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < 500; ++i)
      testing_support::addGoods(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("退货品"), 1, 1);
    tx.commit();
  }
  QStringList goods;
  for (int i = 0; i < 500; ++i) goods << QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
  EXPECT_EQ(sales::stageReturnPicks(context(), kMe, goods), 500);
  EXPECT_EQ(sales::copyReturnStaging(*returnDraft_), 500);
  const QString n = returnDraft_->number();
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=? and a_name=? and th_sl=1 and "
                                 "th_zsl=1 and g_zhxs=1 and th_dzl=1"),
                  {n, kMe}),
            500);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  // The lines keep the picking order.
  EXPECT_EQ(text(QStringLiteral("select g_sn from jxc_xsthsp where gl_djh=? order by id limit 1"), {n}),
            QStringLiteral("R0000"));

  // Into a pending return: its lines, nothing of the entry touched.
  const QString pending = pendingReturn();
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G2")}), 1);
  EXPECT_EQ(sales::copyReturnStagingPending(pending, kMe).copied, 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {pending}), 2);
  EXPECT_NEAR(num(QStringLiteral("select th_dj from jxc_xsthsp where gl_djh=? and g_sn='G2'"), {pending}), 8, 1e-8);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {n}), 500);
}

TEST_P(ReturnLines, OwnTotalDecimalsRoundTheStagedAmounts) {
  setSetting(QStringLiteral("cs_zjews"), 1);
  setSetting(QStringLiteral("cs_jews"), 1);
  dm().execSql(QStringLiteral("update jxc_goods set g_sj=20.26 where g_sn='G1'"));
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
  EXPECT_NEAR(num(QStringLiteral("select ts_dj from jxc_tempspxf2")), 20.26, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_zje from jxc_tempspxf2")), 20.3, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ts_je from jxc_tempspxf2")), 20.3, 1e-8);
}

TEST_P(ReturnLines, ReturnDateOfEntryPendingOrNumber) {
  const QString pending = pendingReturn();
  EXPECT_EQ(sales::returnLineDate(pending, {}), QStringLiteral("2023-05-05"));
  EXPECT_EQ(sales::returnLineDate(pending, QStringLiteral("2023-05-01")), QStringLiteral("2023-05-01"));
  EXPECT_EQ(sales::returnLineDate(QStringLiteral("XT23042800003"), {}), QStringLiteral("2023-04-28"));
  EXPECT_EQ(sales::returnLineDate(QStringLiteral("?"), {}), QStringLiteral("2023-05-06"));
  // A number of another kind, of no real day or of another length carries no date of a return.
  for (const char* other : {"XS23042800003", "XT23023100003", "XT230428000031", "XT2304280000X"})
    EXPECT_EQ(sales::returnLineDate(QString::fromLatin1(other), {}), QStringLiteral("2023-05-06")) << other;
}

// ---- Barcode entry ----

TEST_P(ReturnLines, BarcodeRefusals) {
  setSetting(QStringLiteral("cs_xt"), 1);
  receive(QStringLiteral("G1"), 10, 5);
  sell({{QStringLiteral("G1"), 2, 20}}, QStringLiteral("2023-05-02"));
  sell({{QStringLiteral("G2"), 2, 8}}, QStringLiteral("2023-05-02"), QStringLiteral("100002"));
  struct Case {
    const char* code;
    bool refuseRepeats;
    ScanStatus status;
    QString message;
    bool keepText;
  };
  const std::vector<Case> cases{
      {"0000", false, ScanStatus::NotFound, sales::kScanNotFound, true},
      {"6902", false, ScanStatus::Refused, sales::kReturnScanNotSold, true},  // sold to another customer only
      {"6901", false, ScanStatus::Added, {}, false},
      {"6901", true, ScanStatus::AlreadyAdded, sales::kScanRepeated, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const sales::SaleScanResult r =
        sales::scanReturnBarcode(*returnDraft_, context(), QString::fromLatin1(c.code), {c.refuseRepeats, false});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.keepText, c.keepText);
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp")), 1);
  // Off, any goods may come back.
  setSetting(QStringLiteral("cs_xt"), 0);
  EXPECT_EQ(sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("6902"), {}).status, ScanStatus::Added);
}

TEST_P(ReturnLines, BarcodeOfAUnitOrAnExtraBarcode) {
  setSetting(QStringLiteral("cs_fzdw"), 1);
  receive(QStringLiteral("G1"), 100, 5);
  boxOfG1(12);
  dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G1','EXTRA1','红')"));
  const sales::SaleScanResult box = sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("BOX1"), {});
  ASSERT_EQ(box.status, ScanStatus::Added);
  const sales::SaleScanResult extra = sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("EXTRA1"), {});
  ASSERT_EQ(extra.status, ScanStatus::Added);
  const auto line = [](qlonglong id) {
    return books::select(QStringLiteral("select dw_name,g_zhxs,th_zsl,th_lsj,th_dj,th_cbj,g_sptm from jxc_xsthsp "
                                        "where id=?"),
                         {id});
  };
  const books::Rows b = line(box.lineId);
  EXPECT_EQ(b.str(0, 0), QStringLiteral("箱"));
  EXPECT_DOUBLE_EQ(b.num(0, 1), 12);
  EXPECT_DOUBLE_EQ(b.num(0, 2), 12);
  EXPECT_DOUBLE_EQ(b.num(0, 3), 300);
  EXPECT_DOUBLE_EQ(b.num(0, 4),
                   customerUnitSalePrice(QStringLiteral("100001"), QStringLiteral("G1"), QStringLiteral("箱")).toDouble());
  EXPECT_NEAR(b.num(0, 5), 12 * costPriceAtDate(QStringLiteral("G1"), QStringLiteral("100001"), QStringLiteral("2023-05-06")),
              1e-8);
  EXPECT_EQ(b.str(0, 6), QStringLiteral("BOX1"));
  const books::Rows e = line(extra.lineId);
  EXPECT_EQ(e.str(0, 0), QStringLiteral("个"));
  EXPECT_DOUBLE_EQ(e.num(0, 1), 1);
  EXPECT_DOUBLE_EQ(e.num(0, 3), 30);
  EXPECT_DOUBLE_EQ(e.num(0, 4), 20);
}

TEST_P(ReturnLines, RepeatedScansRaiseTheLineWithCsPossk) {
  for (const int possk : {0, 1}) {
    SCOPED_TRACE(possk);
    setSetting(QStringLiteral("cs_possk"), possk);
    returnDraft_->discard();
    setSetting(QStringLiteral("cs_tax"), 10);
    for (int i = 0; i < 2; ++i) sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("6901"), {});
    const QString n = returnDraft_->number();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {n}), possk ? 1 : 2);
    EXPECT_NEAR(num(QStringLiteral("select sum(th_sl) from jxc_xsthsp where gl_djh=?"), {n}), 2, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(th_je) from jxc_xsthsp where gl_djh=?"), {n}), 40, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(th_zje) from jxc_xsthsp where gl_djh=?"), {n}), 44, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(th_taxje) from jxc_xsthsp where gl_djh=?"), {n}), 4, 1e-8);
  }
}

TEST_P(ReturnLines, FifoBarcodeTakesTheSaleLineAndPricesZeroWhenTheLineIsGone) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 10, 5, QStringLiteral("2023-05-01"));
  const QString sale = sell({{QStringLiteral("G1"), 2, 16}}, QStringLiteral("2023-05-02"));
  sales::SaleScanResult r = sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("6901"), {});
  ASSERT_EQ(r.status, ScanStatus::Added);
  const auto tie = [&](qlonglong id) {
    return books::select(QStringLiteral("select th_dj,th_cbj,gl_djh2,idck from jxc_xsthsp where id=?"), {id});
  };
  books::Rows l = tie(r.lineId);
  EXPECT_DOUBLE_EQ(l.num(0, 0), 16);
  EXPECT_DOUBLE_EQ(l.num(0, 1), 5);
  EXPECT_EQ(l.str(0, 2), sale);
  EXPECT_EQ(l.integer(0, 3), saleLink(sale));
  // The sale line gone (its batch pieces left): price 0, the batch's cost, still tied.
  const qlonglong link = saleLink(sale);
  dm().execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=?"), {sale});
  r = sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("6901"), {});
  l = tie(r.lineId);
  EXPECT_DOUBLE_EQ(l.num(0, 0), 0);
  EXPECT_DOUBLE_EQ(l.num(0, 1), 5);
  EXPECT_EQ(l.str(0, 2), sale);
  EXPECT_EQ(l.integer(0, 3), link);
}

// ---- The tie to the sale, through the check ----

TEST_P(ReturnLines, ScannedReturnOfASaleLineOnTwoLayersGivesBothPiecesBack) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  setSetting(QStringLiteral("cs_possk"), 1);
  receiveOn(QStringLiteral("G1"), 2, 5, QStringLiteral("2023-05-01"));
  receiveOn(QStringLiteral("G1"), 10, 8, QStringLiteral("2023-05-02"));
  const QString sale = sell({{QStringLiteral("G1"), 4, 20}}, QStringLiteral("2023-05-03"));
  ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_cklist where gl_djh=?"), {sale}), 2);
  for (int i = 0; i < 4; ++i)
    ASSERT_NE(sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("6901"), {}).status, ScanStatus::NotFound);
  const QString n = returnDraft_->number();
  ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {n}), 1);
  const docs::ActionResult r = saveAndCheckReturn();
  ASSERT_TRUE(r.posted()) << r.message.toStdString();
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(gl_sysl) from jxc_cklist where gl_djh=?"), {sale}), 0);
  EXPECT_NEAR(num(QStringLiteral("select th_zcb from jxc_xsthsp where gl_djh=?"), {n}), 2 * 8 + 2 * 5, 1e-8);
  expectBooksHold();

  for (const auto& [kind, number] : std::vector<std::pair<const char*, QString>>{{"XT", n}, {"XS", sale}}) {
    SCOPED_TRACE(kind);
    const docs::Prepared p = docs::prepareCancel(docs::kind(kind), number, true);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    ASSERT_TRUE(docs::runCancel(docs::kind(kind), number, {p.questions, true}).cancelled());
    expectBooksHold();
  }
  EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl) from jxc_rklist where g_sn='G1'")), 12, 1e-8);
}

// A return that names no sale (a settled sale, goods sold elsewhere) comes back under FIFO at
// the goods' cost at its date: its batch, its cost and its profit effect, whatever the
// reference purchase price; a line stored at 0 takes that cost at the check.  A goods whose
// cost is known nowhere is named before the save.
TEST_P(ReturnLines, FifoReturnNamingNoSaleComesBackAtTheDatesCost) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=0,g_pjjj=0"));
  receiveOn(QStringLiteral("G1"), 10, 6, QStringLiteral("2023-05-01"));
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=0"));
  for (const bool storedAtZero : {false, true}) {
    SCOPED_TRACE(storedAtZero);
    returnDraft_ = std::make_unique<documents::DraftLines>(sales::returnKind(), kMe, QStringLiteral("2023-05-06"));
    ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
    ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
    const QString n = returnDraft_->number();
    EXPECT_NEAR(num(QStringLiteral("select th_cbj from jxc_xsthsp where gl_djh=?"), {n}), 6, 1e-8);
    if (storedAtZero) dm().execSql(QStringLiteral("update jxc_xsthsp set th_cbj=0,th_zcb=0 where gl_djh=?"), {n});
    const sales::ReturnSavePrepared p = sales::prepareReturnSave(*returnDraft_, entry(20, 0));
    EXPECT_TRUE(p.unknownCost.isEmpty()) << p.unknownCost.toStdString();
    EXPECT_EQ(p.questions().size(), 1);
    const docs::ActionResult r = saveAndCheckReturn();
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_NEAR(num(QStringLiteral("select th_zcb from jxc_xsthsp where gl_djh=?"), {n}), 6, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select gl_dj from jxc_rklist where gl_djh=? and gl_flag='xt'"), {n}), 6, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select th_lr from jxc_xsthd where gl_djh=?"), {n}), 6 - 20, 1e-8);
    expectBooksHold();
  }
  EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl*gl_dj) from jxc_rklist where g_sn='G1'")), 12 * 6, 1e-8);

  // G2 has no cost anywhere: the save names it first.
  returnDraft_ = std::make_unique<documents::DraftLines>(sales::returnKind(), kMe, QStringLiteral("2023-05-06"));
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G2"), QStringLiteral("G1")}), 2);
  ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 2);
  const sales::ReturnSavePrepared p = sales::prepareReturnSave(*returnDraft_, entry(28, 0));
  EXPECT_EQ(p.unknownCost, sales::unknownReturnCostQuestion({QStringLiteral("G2 ") +
                                                             text(QStringLiteral("select g_name from jxc_goods where g_sn='G2'"))}));
  EXPECT_EQ(p.questions(), (QStringList{p.unknownCost, p.question}));
  // Under moving average nothing is asked.
  setSetting(QStringLiteral("cs_cs032"), 0);
  EXPECT_TRUE(sales::prepareReturnSave(*returnDraft_, entry(28, 0)).unknownCost.isEmpty());
}

// A return tied to a sale line for more than the line still holds is refused at its check,
// whatever cost its line carries, and nothing moves: sale of 2, return of 5, "…该行还可退 2个，
// 不能审核！"; the return stays pending.
TEST_P(ReturnLines, FifoLinkedReturnBeyondItsSaleLineIsRefused) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 9, 70, QStringLiteral("2023-05-01"));
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=0 where g_sn='G1'"));
  for (const bool storedAtZero : {false, true}) {
    SCOPED_TRACE(storedAtZero);
    const QString sale = sell({{QStringLiteral("G1"), 2, 100}}, QStringLiteral("2023-05-02"));
    returnDraft_ = std::make_unique<documents::DraftLines>(sales::returnKind(), kMe, QStringLiteral("2023-05-06"));
    ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
    ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
    const QString n = returnDraft_->number();
    ASSERT_EQ(text(QStringLiteral("select gl_djh2 from jxc_xsthsp where gl_djh=?"), {n}), sale);
    dm().execSql(QStringLiteral("update jxc_xsthsp set th_sl=5,th_zsl=5,th_zje=500,th_je=500,th_zcb=? where gl_djh=?"),
                 {storedAtZero ? 0 : 350, n});
    if (storedAtZero) dm().execSql(QStringLiteral("update jxc_xsthsp set th_cbj=0 where gl_djh=?"), {n});
    const double stock = num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn='100001'"));
    const double before = num(QStringLiteral("select sum(gl_sysl*gl_dj) from jxc_rklist where g_sn='G1'"));
    const docs::ActionResult r = saveAndCheckReturn();
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(r.message, QStringLiteral("退货商品【螺丝】超过销售单【") + sale +
                             QStringLiteral("】该商品行的可退数量，该行还可退 2个，不能审核！"));
    EXPECT_EQ(num(QStringLiteral("select th_status from jxc_xsthd where gl_djh=?"), {n}), 0);
    EXPECT_NEAR(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn='100001'")), stock, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl*gl_dj) from jxc_rklist where g_sn='G1'")), before, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl) from jxc_cklist where gl_djh=?"), {sale}), 2, 1e-8);
    expectBooksHold();
  }
}

// The return of five once it names no sale: it comes back at its line's own cost (70), and the
// stock holds 12 pieces at 840 while the sale keeps its pieces.
TEST_P(ReturnLines, FifoReturnOfFiveNamingNoSaleHolds840) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 9, 70, QStringLiteral("2023-05-01"));
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=0 where g_sn='G1'"));
  const QString sale = sell({{QStringLiteral("G1"), 2, 100}}, QStringLiteral("2023-05-02"));
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
  ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
  const QString n = returnDraft_->number();
  dm().execSql(QStringLiteral("update jxc_xsthsp set th_sl=5,th_zsl=5,th_zje=500,th_je=500,th_zcb=350,gl_djh2='',"
                              "idck=0 where gl_djh=?"),
               {n});
  const docs::ActionResult r = saveAndCheckReturn();
  ASSERT_TRUE(r.posted()) << r.message.toStdString();
  EXPECT_NEAR(num(QStringLiteral("select th_zcb from jxc_xsthsp where gl_djh=?"), {n}), 350, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn='100001'")), 12, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl*gl_dj) from jxc_rklist where g_sn='G1'")), 840, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl) from jxc_rklist where g_sn='G1'")), 12, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select sum(gl_sysl) from jxc_cklist where gl_djh=?"), {sale}), 2, 1e-8);
  expectBooksHold();
}

// What no sale piece takes back and whose cost is known nowhere else comes back at the
// reference purchase price; with none either, the save names the goods first, for a linked
// line only for the part beyond what its sale line holds.
TEST_P(ReturnLines, FifoUncoveredReturnFallsBackToTheReferencePriceThenAsks) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=0,g_pjjj=0"));
  // G1 never bought: the reference purchase price values it.
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=4 where g_sn='G1'"));
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
  ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
  const QString n = returnDraft_->number();
  dm().execSql(QStringLiteral("update jxc_xsthsp set th_sl=3,th_zsl=3,th_cbj=0,th_zcb=0 where gl_djh=?"), {n});
  EXPECT_TRUE(sales::prepareReturnSave(*returnDraft_, entry(60, 0)).unknownCost.isEmpty());
  ASSERT_TRUE(saveAndCheckReturn().posted());
  EXPECT_NEAR(num(QStringLiteral("select gl_dj from jxc_rklist where gl_djh=? and gl_flag='xt'"), {n}), 4, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select th_zcb from jxc_xsthsp where gl_djh=?"), {n}), 12, 1e-8);
  expectBooksHold();

  // G2 bought and sold at a cost of 0: a linked return within the sale asks nothing, beyond it
  // the save names G2.
  receiveOn(QStringLiteral("G2"), 3, 0, QStringLiteral("2023-05-01"));
  dm().execSql(QStringLiteral("update jxc_goods set g_jj=0,g_pjjj=0 where g_sn='G2'"));
  const QString sale = sell({{QStringLiteral("G2"), 2, 8}}, QStringLiteral("2023-05-02"));
  returnDraft_ = std::make_unique<documents::DraftLines>(sales::returnKind(), kMe, QStringLiteral("2023-05-06"));
  ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G2")}), 1);
  ASSERT_EQ(sales::copyReturnStaging(*returnDraft_), 1);
  const QString linked = returnDraft_->number();
  ASSERT_EQ(text(QStringLiteral("select gl_djh2 from jxc_xsthsp where gl_djh=?"), {linked}), sale);
  const QString g2 = QStringLiteral("G2 ") + text(QStringLiteral("select g_name from jxc_goods where g_sn='G2'"));
  struct Case {
    double qty;
    bool asked;
  };
  for (const Case& c : {Case{2, false}, Case{5, true}}) {
    SCOPED_TRACE(c.qty);
    dm().execSql(QStringLiteral("update jxc_xsthsp set th_sl=?,th_zsl=? where gl_djh=?"), {c.qty, c.qty, linked});
    const sales::ReturnSavePrepared p = sales::prepareReturnSave(*returnDraft_, entry(8 * c.qty, 0));
    EXPECT_EQ(p.unknownCost, c.asked ? sales::unknownReturnCostQuestion({g2}) : QString());
  }
}

// ---- The edited line's cost ----

TEST_P(ReturnLines, EditedLineCostByMethod) {
  receiveOn(QStringLiteral("G1"), 10, 6, QStringLiteral("2023-05-01"));
  // Moving average: the date's cost now, per unit of the line; FIFO: the held cost of the sale
  // line it names.
  sales::ReturnLineCost c = sales::returnLineCost(context(), QStringLiteral("G1"), 12, 2, std::nullopt);
  EXPECT_NEAR(c.unitCost, 72, 1e-8);
  EXPECT_NEAR(c.totalCost, 144, 1e-8);
  c = sales::returnLineCost(context(), QStringLiteral("G1"), 12, 2, 2.5);
  EXPECT_NEAR(c.unitCost, 30, 1e-8);
  EXPECT_NEAR(c.totalCost, 60, 1e-8);
  // FIFO, a line that names no sale: the date's cost, never a silent 0.
  c = sales::returnLineCost(context(), QStringLiteral("G1"), 1, 3, std::nullopt);
  EXPECT_NEAR(c.unitCost, 6, 1e-8);
  EXPECT_NEAR(c.totalCost, 18, 1e-8);
}

}  // namespace
