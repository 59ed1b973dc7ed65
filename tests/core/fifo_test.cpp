// FIFO layers: consumption, give-back, restore and the remaining-quantity lookups.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/comm.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;

namespace {

class Fifo : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    setSetting("cs_cs032", 1);
    setSetting("cs_kc", 1);
    addGoods("20000001", "螺丝", 7.5);
    addWarehouse("100003", "三号库");
  }

  // A layer as an inbound posting leaves it; answers its id.
  qlonglong layer(const QString& doc, const QString& date, double dj, double qty, qlonglong id2,
                  const QString& warehouse = "100001", const QString& flag = "cj") {
    dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,id2) "
                 "values (?,?,?,'20000001',?,?,?,?,0,?,?)",
                 {flag, doc, date, dj, qty, dj * qty, qty, warehouse, id2});
    return text("select max(id) from jxc_rklist").toLongLong();
  }
  double left(qlonglong layerId) { return num("select gl_sysl from jxc_rklist where id=?", {layerId}); }
  // Every layer's remaining quantity and every piece, in id order.
  QStringList lotBook() {
    QStringList rows;
    books::Rows l = books::select("select gl_djh,id2,gl_sysl from jxc_rklist order by id");
    for (int i = 0; i < l.size(); ++i)
      rows << QString("%1/%2 %3").arg(l.str(i, 0)).arg(l.integer(i, 1)).arg(l.num(i, 2), 0, 'f', 8);
    // A piece of no layer names none: an empty number and a missing one are told apart.
    books::Rows p = books::select("select gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,"
                                  "coalesce(gl_djh2,'(none)'),ck_sn,rkid,ckid,id2 from jxc_cklist order by id");
    for (int i = 0; i < p.size(); ++i) {
      QString row;
      for (int c = 0; c < 13; ++c)
        row += (c >= 4 && c <= 7 ? QString::number(p.num(i, c), 'f', 8) : p.str(i, c)) + QLatin1Char('|');
      rows << row;
    }
    return rows;
  }
  books::Rows pieces(const QString& doc) {
    return books::select("select gl_flag,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,rkid,ckid,ck_sn,id2 from jxc_cklist "
                         "where gl_djh=? order by id",
                         {doc});
  }
};

TEST_P(Fifo, OldestDateFirstThenLowestId) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 2, 1);
  const qlonglong b = layer("CJ2", "2023-05-01", 20, 2, 2);
  const qlonglong c = layer("CJ3", "2023-04-30", 30, 2, 3);
  const LotTake t = consumeLots("CT9", "20000001", "100001", "2023-05-08 10:00", "0", "ct", 5, false);
  EXPECT_DOUBLE_EQ(left(c), 0);
  EXPECT_DOUBLE_EQ(left(a), 0);
  EXPECT_DOUBLE_EQ(left(b), 1);
  EXPECT_DOUBLE_EQ(t.cost, 60 + 20 + 20);
  EXPECT_DOUBLE_EQ(t.uncovered, 0);
  const books::Rows p = pieces("CT9");
  ASSERT_EQ(p.size(), 3);
  const QStringList from{p.str(0, 5), p.str(1, 5), p.str(2, 5)};
  EXPECT_EQ(from, QStringList({"CJ3", "CJ1", "CJ2"}));
  // Each piece carries its own value: what its batch lost by it.
  EXPECT_DOUBLE_EQ(p.num(0, 3), 60);
  EXPECT_DOUBLE_EQ(p.num(1, 3), 20);
  EXPECT_DOUBLE_EQ(p.num(2, 3), 20);
  EXPECT_EQ(p.str(0, 0), "ct");
  EXPECT_EQ(p.integer(0, 6), 3);  // rkid: the layer's id2
  EXPECT_DOUBLE_EQ(p.num(0, 4), 2);  // what can still be given back
}

TEST_P(Fifo, ExactQuantityExhaustsOneLayerOnly) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 2, 1);
  const qlonglong b = layer("CJ2", "2023-05-02", 20, 2, 2);
  consumeLots("CT9", "20000001", "100001", "2023-05-08", "0", "ct", 2, false);
  EXPECT_DOUBLE_EQ(left(a), 0);
  EXPECT_DOUBLE_EQ(left(b), 2);
  EXPECT_EQ(pieces("CT9").size(), 1);
}

TEST_P(Fifo, QuantitiesAreKeptToEightDecimals) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 0.3, 1);
  const qlonglong b = layer("CJ2", "2023-05-02", 20, 1, 2);
  consumeLots("CT8", "20000001", "100001", "2023-05-08", "0", "ct", 0.1, false);
  consumeLots("CT9", "20000001", "100001", "2023-05-08", "0", "ct", 0.2, false);
  EXPECT_EQ(num("select gl_sysl from jxc_rklist where id=?", {a}), 0.0);
  consumeLots("CTA", "20000001", "100001", "2023-05-08", "0", "ct", 0.1, false);
  EXPECT_EQ(pieces("CTA").size(), 1);
  EXPECT_EQ(pieces("CTA").str(0, 5), "CJ2");
  EXPECT_NEAR(left(b), 0.9, 1e-9);
}

TEST_P(Fifo, ZeroQuantityWritesNothing) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 2, 1);
  const LotTake t = consumeLots("CT9", "20000001", "100001", "2023-05-08", "0", "ct", 0, false);
  EXPECT_DOUBLE_EQ(t.cost, 0);
  EXPECT_EQ(pieces("CT9").size(), 0);
  EXPECT_DOUBLE_EQ(left(a), 2);
}

TEST_P(Fifo, ShortfallIsRecordedAtTheReferencePriceWhenNegativeStockIsAllowed) {
  layer("CJ1", "2023-05-01", 10, 2, 1);
  const LotTake t = consumeLots("CT9", "20000001", "100001", "2023-05-08", "0", "ct", 5, false);
  EXPECT_DOUBLE_EQ(t.uncovered, 3);
  EXPECT_DOUBLE_EQ(t.cost, 20 + 3 * 7.5);
  const books::Rows p = pieces("CT9");
  ASSERT_EQ(p.size(), 2);
  EXPECT_DOUBLE_EQ(p.num(1, 1), 3);
  EXPECT_DOUBLE_EQ(p.num(1, 2), 7.5);
  EXPECT_EQ(p.str(1, 5), "");
  EXPECT_EQ(p.integer(1, 6), 0);
}

TEST_P(Fifo, ShortfallIsRefusedWhenNegativeStockIsNot) {
  setSetting("cs_kc", 0);
  layer("CJ1", "2023-05-01", 10, 2, 1);
  try {
    consumeLots("CT9", "20000001", "100001", "2023-05-08", "0", "ct", 5, false);
    FAIL() << "a shortfall must not pass";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), "该单据中至少一种商品库存批次不足，\r\n\r\n“螺丝（20000001）”：不能退货！");
  }
}

TEST_P(Fifo, NamedOpeningLayerGoesFirstOnlyWhenNamed) {
  const qlonglong old = layer("CJ1", "2023-04-01", 10, 2, 1);
  const qlonglong opening = layer("", "2023-05-01", 5, 2, 0, "100001", "qc");
  dm().execSql("update jxc_rklist set id2=id where id=?", {opening});
  const QString link = QString::number(opening);
  consumeLots("CT8", "20000001", "100001", "2023-05-08", link, "ct", 1, true);
  EXPECT_DOUBLE_EQ(left(opening), 1);
  EXPECT_DOUBLE_EQ(left(old), 2);
  // The same link on a line that named nothing does not reach the opening layer.
  consumeLots("CT9", "20000001", "100001", "2023-05-08", link, "ct", 1, false);
  EXPECT_DOUBLE_EQ(left(opening), 1);
  EXPECT_DOUBLE_EQ(left(old), 1);
}

// A named batch counts only in the caller's warehouse: a source layer of another warehouse
// refuses before anything is taken; one of the warehouse holding less than the line gives what
// it holds and the rest comes from the warehouse's oldest layers.
TEST_P(Fifo, SourceLayerInAnotherWarehouse) {
  const qlonglong here = layer("CJ1", "2023-04-01", 10, 2, 11);
  const qlonglong there = layer("CJ2", "2023-05-01", 20, 2, 12, "100003");
  try {
    consumeSourceLot("CT9", "20000001", "100001", "2023-05-08", "12", "CJ2", "ct", 1);
    ADD_FAILURE() << "a batch of another warehouse was taken";
  } catch (const CoreError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(),
              "商品“螺丝”一行指定的单据【CJ2】的入库批次在仓库“三号库”，不在本单据的仓库“主仓库”中，不能审核！");
  }
  EXPECT_DOUBLE_EQ(left(there), 2);
  EXPECT_DOUBLE_EQ(left(here), 2);
  EXPECT_EQ(pieces("CT9").size(), 0);
  const qlonglong older = layer("CJ0", "2023-03-01", 4, 5, 10);
  const LotTake t = consumeSourceLot("CT9", "20000001", "100001", "2023-05-08", "11", "CJ1", "ct", 3);
  EXPECT_DOUBLE_EQ(t.cost, 2 * 10 + 4);
  EXPECT_DOUBLE_EQ(left(here), 0);
  EXPECT_DOUBLE_EQ(left(older), 4);
  EXPECT_DOUBLE_EQ(left(there), 2);
  const books::Rows p = pieces("CT9");
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p.str(0, 5), "CJ1");
  EXPECT_EQ(p.str(1, 5), "CJ0");
}

TEST_P(Fifo, SaleCostsFromLayersAndTheReferencePriceForTheRest) {
  layer("CJ1", "2023-05-01", 10, 2, 1);
  dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_zsl,ls_sl,g_zhxs) values ('XS1','20000001',3,3,1)");
  const QString line = text("select max(id) from jxc_lsxssp");
  consumeSaleLots("XS1", "20000001", "100001", "2023-05-08", QString::number(-line.toLongLong()), "", line, 3);
  EXPECT_DOUBLE_EQ(num("select ls_zcb from jxc_lsxssp where id=?", {line.toLongLong()}), 27.5);
  EXPECT_DOUBLE_EQ(num("select ls_cbj from jxc_lsxssp where id=?", {line.toLongLong()}), 9.17);
  EXPECT_DOUBLE_EQ(num("select ls_cbj2 from jxc_lsxssp where id=?", {line.toLongLong()}), 9.17);
}

TEST_P(Fifo, SaleWithoutAnyLayerCostsAtTheReferencePrice) {
  dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_zsl,ls_sl,g_zhxs) values ('XS1','20000001',4,4,1)");
  const QString line = text("select max(id) from jxc_lsxssp");
  consumeSaleLots("XS1", "20000001", "100001", "2023-05-08", "-1", "", line, 4);
  EXPECT_DOUBLE_EQ(num("select ls_cbj from jxc_lsxssp where id=?", {line.toLongLong()}), 7.5);
  EXPECT_DOUBLE_EQ(num("select ls_zcb from jxc_lsxssp where id=?", {line.toLongLong()}), 30);
}

TEST_P(Fifo, NegativeSaleQuantityGrowsTheNamedLayer) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 5, 1);
  // 2 left of 5, worth what they hold at 10 (the batch came in at 20 for them).
  dm().execSql("update jxc_rklist set gl_sysl=2,gl_zje=20 where id=?", {a});
  dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_zsl,ls_sl,g_zhxs) values ('XS1','20000001',-1,-1,1)");
  const QString line = text("select max(id) from jxc_lsxssp");
  consumeSaleLots("XS1", "20000001", "100001", "2023-05-08", "1", "CJ1", line, -1);
  EXPECT_DOUBLE_EQ(left(a), 3);
  EXPECT_DOUBLE_EQ(num("select ls_zcb from jxc_lsxssp where id=?", {line.toLongLong()}), -10);
}

TEST_P(Fifo, ReturnGivesBackNewestPieceFirstAndMakesItsOwnLayer) {
  // Two pieces the line of sale XS1 linked 7 took (an older and a newer one), and a piece of
  // another line of the sale.
  dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid,"
               "id2) values ('xs','XS1','2023-05-01','20000001',2,10,20,2,'CJ1','100001',1,7,21)");
  dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid,"
               "id2) values ('xs','XS1','2023-05-02','20000001',2,20,40,2,'CJ2','100001',2,7,22)");
  dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid,"
               "id2) values ('xs','XS1','2023-05-03','20000001',2,30,60,2,'CJ2','100001',2,-8,7)");
  dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_zsl,th_sl,g_zhxs,idck,gl_djh2) values ('XT1','20000001',3,3,1,7,'XS1')");
  const QString line = text("select max(id) from jxc_xsthsp");
  returnSaleLots("XT1", "20000001", "100001", "2023-05-08", "7", "XS1", line, 3);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh='XS1' and gl_kdrq='2023-05-02'"), 0);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh='XS1' and gl_kdrq='2023-05-01'"), 1);
  const books::Rows back = pieces("XT1");
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back.str(0, 0), "xt");
  EXPECT_DOUBLE_EQ(back.num(0, 2), 20);
  EXPECT_DOUBLE_EQ(back.num(0, 4), 0);
  EXPECT_EQ(back.integer(0, 7), 7);
  EXPECT_EQ(back.integer(0, 9), 22);
  EXPECT_EQ(back.integer(1, 9), 21);
  // The other line's piece keeps all it has.
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh='XS1' and ckid=-8"), 2);
  // The return's own layer is named by the return number and the line's id.
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_rklist where gl_djh='XT1' and id2=?", {line.toLongLong()}), 3);
  EXPECT_DOUBLE_EQ(num("select gl_zje from jxc_rklist where gl_djh='XT1'"), 50);
  EXPECT_NEAR(num("select th_zcb from jxc_xsthsp where id=?", {line.toLongLong()}), 50, 1e-8);
  EXPECT_NEAR(num("select th_cbj from jxc_xsthsp where id=?", {line.toLongLong()}), 16.66666667, 1e-8);
}

TEST_P(Fifo, ReturnOfZeroQuantityWritesNothing) {
  dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_zsl,th_sl,g_zhxs,th_cbj,th_zcb) values ('XT1','20000001',0,0,1,5,5)");
  const QString line = text("select max(id) from jxc_xsthsp");
  returnSaleLots("XT1", "20000001", "100001", "2023-05-08", "7", "XS1", line, 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist"), 0);
  EXPECT_EQ(count("select count(*) from jxc_cklist"), 0);
  EXPECT_DOUBLE_EQ(num("select th_zcb from jxc_xsthsp where id=?", {line.toLongLong()}), 0);
}

// A restore that would raise a layer above its own quantity (a piece given back twice) is
// refused, not capped.
TEST_P(Fifo, RestoreNeverRaisesALayerAboveItsQuantity) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 4, 1);
  consumeLots("CT9", "20000001", "100001", "2023-05-08", "0", "ct", 6, false);  // 4 from CJ1, 2 short
  EXPECT_DOUBLE_EQ(left(a), 0);
  dm().execSql("update jxc_rklist set gl_sysl=1 where id=?", {a});  // as if a piece had come back into it
  try {
    restoreConsumedLots("CT9");
    ADD_FAILURE() << "the layer was raised above its quantity";
  } catch (const CoreError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(), "单据【CJ1】的入库批次退回后将超过其入库数量，不能取消审核！");
  }
  EXPECT_DOUBLE_EQ(left(a), 1);
  EXPECT_EQ(pieces("CT9").size(), 2);
}

TEST_P(Fifo, RestoreReturnedLotsUndoesAReturn) {
  dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid,"
               "id2) values ('xs','XS1','2023-05-01','20000001',2,10,20,2,'CJ1','100001',1,7,21)");
  dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_zsl,th_sl,g_zhxs) values ('XT1','20000001',2,2,1)");
  const QString line = text("select max(id) from jxc_xsthsp");
  returnSaleLots("XT1", "20000001", "100001", "2023-05-08", "7", "XS1", line, 2);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh='XS1'"), 0);
  restoreReturnedLots("XT1");
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh='XS1'"), 2);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh='XT1'"), 0);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh='XT1'"), 0);
}

// Both restores give a row's quantity back to exactly the row it names, to the last of its
// eight decimals, and refuse a target that is gone rather than lose the quantity; a
// consumption row of no layer (key 0) gives nothing back and goes.
TEST_P(Fifo, RestoresGiveBackToExactlyTheNamedRow) {
  const auto refusal = [](const auto& restore) -> std::string {
    try {
      restore();
    } catch (const CoreError& e) {
      return e.message().toStdString();
    }
    return {};
  };
  struct Case {
    const char* label;
    qlonglong layerKey;  // the key the consumption row names its layer by (the layer's is 1)
    qlonglong pieceKey;  // the key the give-back row names its piece by (the piece's is 21)
    const char* layerLeft;
    const char* layerRefusal;
    const char* pieceRefusal;
  } cases[] = {
      {"eight decimals back", 1, 21, "5.00000000", "", ""},
      {"no layer", 0, 21, "3.76543211", "", ""},
      {"targets gone", 2, 22, "3.76543211", "单据【CJ1】的入库批次已不存在，无法退回出库数量，不能取消审核！",
       "单据【XS1】的出库记录已不存在，无法退回退货数量，不能取消审核！"},
  };
  for (const Case& c : cases) {
    dm().execSql("delete from jxc_rklist");
    dm().execSql("delete from jxc_cklist");
    // Consumed: 1.23456789 of the layer CJ1 went to CT9.
    const qlonglong a = layer("CJ1", "2023-05-01", 10, 10, 1);
    dm().execSql("update jxc_rklist set gl_sysl=3.76543211 where id=?", {a});
    dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_sysl,gl_djh2,ck_sn,rkid) values "
                 "('ct','CT9','2023-05-08','20000001',1.23456789,0,'CJ1','100001',?)",
                 {c.layerKey});
    // Returned: 1.23456789 of the piece XS1 came back under XT1.
    dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_sysl,gl_djh2,ck_sn,id2) values "
                 "('xs','XS1','2023-05-02','20000001',3,0.76543211,'CJ1','100001',21)");
    dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_sysl,gl_djh2,ck_sn,id2) values "
                 "('xt','XT1','2023-05-08','20000001',1.23456789,0,'XS1','100001',?)",
                 {c.pieceKey});
    EXPECT_EQ(refusal([] { restoreConsumedLots("CT9"); }), c.layerRefusal) << c.label;
    EXPECT_EQ(refusal([] { restoreReturnedLots("XT1"); }), c.pieceRefusal) << c.label;
    EXPECT_EQ(QString::number(left(a), 'f', 8).toStdString(), c.layerLeft) << c.label;
    if (*c.pieceRefusal != 0) continue;
    EXPECT_EQ(QString::number(num("select gl_sysl from jxc_cklist where gl_djh='XS1'"), 'f', 8).toStdString(),
              "2.00000000")
        << c.label;
    EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh in ('CT9','XT1')"), 0) << c.label;
  }
}

TEST_P(Fifo, RemainingQuantityLookups) {
  layer("CJ1", "2023-05-01", 10, 2.345, 4);
  setSetting("cs_cbjs", 2);
  ASSERT_TRUE(inLotRemaining("CJ1", "4").has_value());
  EXPECT_DOUBLE_EQ(*inLotRemaining("CJ1", "4"), 2.35);
  EXPECT_EQ(inLotRemaining("CJ1", "5"), std::nullopt);
  EXPECT_EQ(inLotRemaining("CJX", ""), std::nullopt);
  setSetting("cs_cs032", 0);
  EXPECT_EQ(inLotRemaining("CJ1", "4"), 0.0);
}

// An issue's pieces carry their batch's cost, whatever the line's price; a return takes them
// back at that cost, and what no piece takes back at the line's.
TEST_P(Fifo, DepartmentIssueAtItsBatchesCostAndReturnAtThePiecesCost) {
  const qlonglong a = layer("CJ1", "2023-05-01", 10, 3, 1);
  EXPECT_DOUBLE_EQ(consumeDeptIssueLots("LY1", "20000001", "100001", "2023-05-08", "-5", "", 2, 12), 20);
  const books::Rows issue = pieces("LY1");
  ASSERT_EQ(issue.size(), 1);
  EXPECT_DOUBLE_EQ(issue.num(0, 2), 10);
  EXPECT_EQ(issue.integer(0, 9), num("select id from jxc_cklist where gl_djh='LY1'"));
  EXPECT_DOUBLE_EQ(left(a), 1);
  EXPECT_DOUBLE_EQ(returnDeptIssueLots("LT1", "20000001", "100001", "2023-05-09", "-5", "LY1", "31", 3, 12), 32);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh='LY1'"), 0);
  EXPECT_DOUBLE_EQ(num("select gl_cbj from jxc_cklist where gl_djh='LT1'"), 10);
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_rklist where gl_djh='LT1' and id2=31"), 3);
  EXPECT_DOUBLE_EQ(num("select gl_zje from jxc_rklist where gl_djh='LT1'"), 32);
}

TEST_P(Fifo, MaterialPricingAndConsumption) {
  layer("CJ1", "2023-05-01", 10, 2, 1);
  consumeMaterialLots("JG1", "30000001", "20000001", "100001", "2023-05-08", 2, 3);
  EXPECT_DOUBLE_EQ(num("select count(*) from jxc_cklist"), 0);
  EXPECT_DOUBLE_EQ(num("select pl_zcb from jxc_scjgdwshpl"), 27.5);
  EXPECT_NEAR(num("select pl_cb from jxc_scjgdwshpl"), 27.5 / 3 * 2, 1e-8);
  // The check takes the very pieces the price was read from.
  EXPECT_DOUBLE_EQ(takeMaterialFromBatches("JG1", "20000001", "100001", "2023-05-08", 3), 27.5);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh='JG1'"), 3);
}

TEST_P(Fifo, OpeningStockRowAndReferencePrice) {
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_zje) values "
               "('qc','','2023-01-01','20000001','100001',8,3,24)");
  dm().execSql("insert into jxc_kcsp (kc_sl,kc_zsl,g_sn,ck_sn) values (99,99,'20000001','100001')");
  rebuildOpeningStockRow("20000001", "100001");
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='20000001'"), 1);
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn='20000001'"), 8);
  EXPECT_DOUBLE_EQ(num("select kc_zcb from jxc_kcsp where g_sn='20000001'"), 24);
  dm().execSql("update jxc_goods set g_jj=7.456 where g_sn='20000001'");
  EXPECT_DOUBLE_EQ(goodsPurchasePrice("20000001"), 7.46);
}

// A run of consumptions (one document's lines taken together) leaves every layer and every
// piece exactly as the same calls one by one: named opening layer, named source layer (taken
// to its last piece by a second line), oldest first, two lines of one goods, a layer left at a
// fraction, a shortfall.
TEST_P(Fifo, RunTakesWhatTheCallsTakeOneByOne) {
  addGoods("20000002", "垫圈", 4.25);
  layer("CJ1", "2023-05-01", 10, 2, 1);
  layer("CJ2", "2023-05-01", 20, 0.3, 2);
  layer("CJ3", "2023-05-02", 30, 3, 3);
  const qlonglong opening = layer("", "2023-04-01", 5, 1, 0, "100001", "qc");
  dm().execSql("update jxc_rklist set id2=id where id=?", {opening});
  dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,id2) "
               "values ('cj','CJ4','2023-04-15','20000002',3,1,3,1,0,'100001',4)");
  const QString link = QString::number(opening);
  struct Take {
    const char* goods;
    QString link;
    const char* source;  // empty: consumeLots
    double quantity;
    bool named;
  };
  const std::vector<Take> takes{{"20000001", link, "", 1.5, true},   {"20000002", "0", "", 2, false},
                                {"20000001", "3", "CJ3", 2, true},   {"20000001", "0", "", 0.2, false},
                                {"20000001", "0", "", 0, false},     {"20000001", "3", "CJ3", 1, true},
                                {"20000001", link, "", 0.5, true}};
  // Lines naming the goods and the source document, as the run reads its layers by them.
  for (const Take& t : takes)
    dm().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,gl_djh2,idck) values ('DB9',?,?,?,?,0)",
                 {QString(t.goods), t.quantity, t.quantity, QString(t.source)});
  auto takeAll = [&](LotRun* run) {
    std::vector<double> costs;
    for (const Take& t : takes) {
      const LotTake r =
          QString(t.source).isEmpty()
              ? consumeLots("DB9", t.goods, "100001", "2023-05-08 10:00", t.link, "db", t.quantity, t.named, run)
              : consumeSourceLot("DB9", t.goods, "100001", "2023-05-08 10:00", t.link, t.source, "db", t.quantity,
                                 t.named, run);
      costs.push_back(r.cost);
      costs.push_back(r.uncovered);
    }
    if (run) run->write();
    return costs;
  };
  const std::vector<double> alone = takeAll(nullptr);
  const QStringList afterAlone = lotBook();
  ASSERT_GE(afterAlone.size(), 12);
  dm().execSql("delete from jxc_cklist");
  dm().execSql("update jxc_rklist set gl_sysl=gl_sl,gl_ckzcb=null");
  std::vector<double> together;
  {
    LotRun run("jxc_dbsp", "DB9", "100001");
    together = takeAll(&run);
  }
  EXPECT_EQ(together, alone);
  EXPECT_EQ(lotBook(), afterAlone);
}

// A production return's lines taken in one run leave every layer and piece as the same lines
// one by one: the named production batch, then the warehouse's oldest
// production batches (an older purchase layer waits), then the named opening layer and any
// layer, a batch a previous line emptied, a zero line, shortfalls at the purchase price.
TEST_P(Fifo, ProductionReturnRunTakesWhatTheLinesTakeOneByOne) {
  addGoods("20000002", "垫圈", 4.25);
  layer("CJ1", "2023-05-01", 10, 2, 1);
  layer("SC1", "2023-05-02", 6, 1.5, 11, "100001", "sc");
  layer("SC2", "2023-05-03", 7, 2, 12, "100001", "sc");
  layer("SC3", "2023-05-04", 8, 0.3, 13, "100001", "sc");
  const qlonglong opening = layer("", "2023-04-01", 5, 1, 0, "100001", "qc");
  dm().execSql("update jxc_rklist set id2=id where id=?", {opening});
  for (const auto& [number, date, cost, id2] :
       std::vector<std::tuple<const char*, const char*, double, int>>{{"CJ4", "2023-04-15", 2, 4}, {"SC4", "2023-05-05", 3, 14}})
    dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,id2) "
                 "values (?,?,?,'20000002',?,1,?,1,0,'100001',?)",
                 {QString(number).startsWith("SC") ? "sc" : "cj", QString(number), QString(date), cost, cost, id2});
  const QString link = QString::number(opening);
  struct Line {
    const char* goods;
    QString link;
    const char* source;
    double quantity;
  };
  const std::vector<Line> lines{{"20000001", "12", "SC2", 1.5}, {"20000002", "0", "", 1.5},
                                {"20000001", "12", "SC2", 1},   {"20000001", link, "", 1.5},
                                {"20000001", "0", "", 0},       {"20000001", "13", "SC3", 5},
                                {"20000001", "11", "SC1", 0.5}};
  for (const Line& l : lines)
    dm().execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,gl_djh2,idck) values ('ST9',?,?,?,?)",
                 {QString(l.goods), l.quantity, QString(l.source), l.link.toLongLong()});
  auto takeAll = [&](LotRun* run) {
    for (const Line& l : lines)
      consumeProductionLots("ST9", l.goods, "100001", "2023-05-08 10:00", l.link, l.source, "st", l.quantity, run);
    if (run) run->write();
  };
  takeAll(nullptr);
  const QStringList alone = lotBook();
  // 7 layers, and the lines' pieces: SC2; SC4, CJ4; SC2, SC1; SC1, SC3, the opening layer;
  // none; the opening layer, CJ1, a shortfall; a shortfall.
  ASSERT_EQ(alone.size(), 7 + 12);
  EXPECT_TRUE(alone.last().startsWith("st|ST9|2023-05-08|20000001|0.50000000|7.50000000|3.75000000|")) << alone.last().toStdString();
  dm().execSql("delete from jxc_cklist");
  dm().execSql("update jxc_rklist set gl_sysl=gl_sl,gl_ckzcb=null");
  {
    LotRun run("jxc_scrksp", "ST9", "100001");
    takeAll(&run);
  }
  EXPECT_EQ(lotBook(), alone);
}

VERINTO_ENGINES(Fifo);

}  // namespace
