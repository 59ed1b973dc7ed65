/*
 * Deletes goods singly and in batches, and checks that a goods goes with all its own rows and
 * picture or stays whole with a reason. addStocked builds a goods that has opening stock but no
 * business, which may be deleted. Tests then add a document line, ledger row or unsaved line and
 * expect deleteRefusal, deleteGoods and deleteGoodsBatch to agree on refusing. satelliteRows is
 * the common measure: it falls to 0 after a delete and stays unchanged after a refusal or an
 * error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "masterdata/goods.h"
#include "masterdata/goodsunits.h"
#include "db/schema.h"
#include "masterdata/pictures.h"
#include "masterfixture.h"
#include "support/books.h"

namespace {

namespace gd = masterdata::goods;
namespace gu = masterdata::goodsunits;

// The tables a deleted goods leaves no row in, by goods column.
const std::pair<const char*, const char*> kGoodsSatellites[] = {
    {"jxc_goods", "g_sn"},  {"jxc_goodstm", "g_sn"}, {"jxc_goodsdw", "g_sn"}, {"jxc_goodslist", "g_sn"},
    {"jxc_kcsp", "g_sn"},   {"jxc_rklist", "g_sn"},  {"jxc_plxx", "g_sn"},    {"jxc_plxx", "pl_gsn"}};

class GoodsDeleteTest : public mdtest::MasterDataTest {
 protected:
  // A goods of the default class with 4 in opening stock, a second unit, an extra barcode and
  // a picture.
  static void addStocked(const QString& code) {
    // Goes through the real save functions instead of inserts, so the stock, ledger, unit and
    // barcode rows are those the program itself would write.
    gd::GoodsEntry e;
    e.classCode = QStringLiteral("1000");
    e.classId = 2;
    e.className = QStringLiteral("默认类别");
    e.code = code;
    e.name = QStringLiteral("垫片") + code;
    e.unit = QStringLiteral("个");
    e.openingQty = 4;
    e.prices.purchase = 1.5;
    e.warehouseSn = QStringLiteral("100001");
    e.warehouseName = value(QStringLiteral("select ck_name from jxc_ckxx where ck_sn='100001'"));
    // A failed ASSERT in a helper leaves just the helper; the calling test goes on with a
    // half-built goods, and later counts fail too.
    ASSERT_TRUE(gd::addGoods(e, gd::Opener::Catalogue).saved());
    const gu::Context real{gu::Mode::RealAdd, 0, code, QStringLiteral("个"), {}};
    // The barcodes are made from the goods code, D19 and D18 for D1, so several stocked goods can
    // exist side by side without a clash.
    ASSERT_TRUE(gu::saveUnit(real, {0, QStringLiteral("箱"), 10, code + QStringLiteral("9"), {}}).saved());
    ASSERT_TRUE(gu::saveBarcode(real, {0, code + QStringLiteral("8"), {}}).saved());
    // The picture is a file outside the database, so row counts say nothing about it and tests
    // look for it separately.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_FALSE(masterdata::pictures::saveFrame(image, code).isEmpty());
  }
  // Rows naming the goods in every satellite table.
  static int satelliteRows(const QString& code) {
    // The bill-of-material table is counted once by product and once by material, so a row naming
    // the goods in either role is found. Table and column names come from the constant list above
    // and are joined into the text; the code is bound.
    int n = 0;
    for (const auto& [table, column] : kGoodsSatellites)
      n += rows(QStringLiteral("select count(*) from ") + QLatin1String(table) + QStringLiteral(" where ") +
                    QLatin1String(column) + QStringLiteral("=?"),
                {code});
    return n;
  }
  // The first column holds the product and the second the material it is made from.
  static void billOfMaterial(const QString& product, const QString& material) {
    dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values (?,?,'100001',1)"), {product, material});
  }
  // Fills in just the document number and the goods, which lets one helper serve line tables of
  // different shapes. No document header is written.
  static void documentLine(const QString& table, const QString& column, const QString& number, const QString& code) {
    dm().execSql(QStringLiteral("insert into ") + table + QStringLiteral(" (gl_djh,") + column + QStringLiteral(") values (?,?)"),
                 {number, code});
  }
};

// The single and the batch delete take the goods with every row of its own, and nothing of
// another goods.
TEST_P(GoodsDeleteTest, OpeningStockOnlyGoesWithEverySatellite) {
  // K1 is the neighbour that must survive. It is stocked once and shared by both rounds, so damage
  // done by the single delete would also show in the batch round.
  const QString keep = QStringLiteral("K1");
  addStocked(keep);
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "single");
    const QString code = batch ? QStringLiteral("D2") : QStringLiteral("D1");
    addStocked(code);
    // One bill in each direction, so the delete has to remove rows where the goods is the product
    // and rows where it is the material.
    billOfMaterial(code, keep);
    billOfMaterial(keep, code);
    const int keptRows = satelliteRows(keep);
    // Six rows come from addStocked and two from the bills. Checking this first keeps the later 0
    // from passing merely because a table was never filled.
    ASSERT_EQ(satelliteRows(code), 8);
    EXPECT_EQ(gd::deleteRefusal(code), "");
    if (batch) {
      const gd::BatchDeleteResult r = gd::deleteGoodsBatch({code});
      // Lines describe goods that were kept, so a full success has none.
      EXPECT_EQ(r.lines, QStringList());
      EXPECT_EQ(r.countText(), "成功删除：1  个商品信息。");
    } else {
      EXPECT_EQ(gd::deleteGoods(code), "");
    }
    EXPECT_EQ(satelliteRows(code), 0);
    EXPECT_FALSE(QFile::exists(masterdata::pictures::picturePath(code)));
    EXPECT_EQ(satelliteRows(keep), keptRows - 2);  // only the two bill-of-material rows shared with it
    EXPECT_TRUE(QFile::exists(masterdata::pictures::picturePath(keep)));
    EXPECT_EQ(testing_support::booksViolations(), QStringList());
  }
}

TEST_P(GoodsDeleteTest, AnyDocumentLineOrLedgerRowRefusesWithItsNumber) {
  struct Case {
    const char* what;
    const char* table;
    const char* column;
    const char* number;
  };
  const Case cases[] = {
      {"a receipt line", "jxc_jhsp", "g_sn", "CJ2612120001"},
      {"a draft purchase order line", "jxc_cgsp", "g_sn", "CD2612120002"},
      {"a pending purchase return line", "jxc_thsp", "g_sn", "CT2612120003"},
      {"a transfer line", "jxc_dbsp", "g_sn", "DB2612120004"},
      {"a loss line", "jxc_bssp", "g_sn", "BS2612120005"},
      {"a stocktaking line", "jxc_kcpdsp", "g_sn", "PD2612120006"},
      {"a sales order line", "jxc_xssp", "g_sn", "XD2612120007"},
      {"a production plan line", "jxc_planlb", "g_sn", "PL2612120008"},
      {"a material of an outsourcing adjustment", "jxc_wftzdpl", "pl_gsn", "WT2612120009"},
      {"a ledger row other than opening stock", "jxc_goodslist", "g_sn", "CJ2612120010"},
  };
  const QString code = QStringLiteral("R1");
  addStocked(code);
  // Counted before any document line exists, as the level each refusal must leave behind.
  const int before = satelliteRows(code);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
    documentLine(table, column, QString::fromLatin1(c.number), code);
    // The refusal names the document, so each case also proves that its own row was the one found.
    const QString refusal = QStringLiteral("该商品已发生过业务，单据号：") + QString::fromLatin1(c.number) + QStringLiteral(" 不能删除！");
    EXPECT_EQ(gd::deleteRefusal(code), refusal);
    EXPECT_EQ(gd::deleteGoods(code), refusal);
    // The batch words the same reason with the code and name in front, since its lines may concern
    // many goods.
    const gd::BatchDeleteResult r = gd::deleteGoodsBatch({code});
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("商品编号：R1 商品名称：垫片R1  已发生过业务，单据号：") + QString::fromLatin1(c.number) +
                                   QStringLiteral(" 不能删除！")});
    EXPECT_EQ(r.deleted, 0);
    // The ledger is itself among the counted tables, so in that case the inserted row adds one.
    EXPECT_EQ(satelliteRows(code), before + (table == "jxc_goodslist" ? 1 : 0));
    EXPECT_TRUE(QFile::exists(masterdata::pictures::picturePath(code)));
    // Without this the next case could be refused with the number of an earlier one. Deleting by
    // number leaves the opening stock rows in the ledger alone.
    dm().execSql(QStringLiteral("delete from ") + table + QStringLiteral(" where gl_djh=?"), {QString::fromLatin1(c.number)});
  }
  // The built-in goods is refused for what it is, with no document needed.
  EXPECT_EQ(gd::deleteRefusal(gd::kBuiltInGoods), "该商品为系统内置商品，不能删除！");
}

// An operator's lines no header holds (a desk ended without saving them, or is still entering
// them) name the goods as used by an unsaved document, with whose lines they are.
TEST_P(GoodsDeleteTest, UnsavedLinesAreNamedAsUnsaved) {
  const QString code = QStringLiteral("R3");
  addStocked(code);
  // The line carries an operator's name, but no header in jxc_jhd has its number; that missing
  // header is what marks it as unsaved.
  dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name) values ('CJ2612120011',?,'张三')"), {code});
  const QString refusal = QStringLiteral("该商品已在未保存的单据中使用，单据号：CJ2612120011（操作员：张三） 不能删除！");
  EXPECT_EQ(gd::deleteRefusal(code), refusal);
  EXPECT_EQ(gd::deleteGoodsBatch({code}).deleted, 0);
  // Saved, the same lines are business of the document.
  dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,a_name,j_status) values ('CJ2612120011','张三',0)"));
  EXPECT_EQ(gd::deleteRefusal(code), QStringLiteral("该商品已发生过业务，单据号：CJ2612120011 不能删除！"));
}

// The material lines of production, the drafts being entered and the links between documents
// name goods too, outside the kinds' own line tables: every table of the schema that holds a
// document number and a goods column refuses the delete with its number.
TEST_P(GoodsDeleteTest, EveryTableWithADocumentNumberAndAGoodsColumnRefuses) {
  const QString code = QStringLiteral("R2");
  addStocked(code);
  QStringList seen;
  int n = 0;
  // Driven by the schema, so a table added later with both kinds of column is tested without
  // anyone listing it here.
  for (const schema::TableDef* table : schema::schemaTables()) {
    if (!table->column(QStringLiteral("gl_djh"))) continue;
    // A table with both columns gets two rounds, since a check of one column would not notice
    // goods named in the other.
    for (const char* c : {"g_sn", "pl_gsn"}) {
      const QString name = QLatin1String(table->name), column = QLatin1String(c);
      if (!table->column(column)) continue;
      const QString where = name + QLatin1Char('.') + column;
      SCOPED_TRACE(where.toStdString());
      // Kept for the check after the loop: a loop over the schema would pass quietly if an
      // important table were no longer in it.
      seen << where;
      // The counter is padded to four digits, so the first number is ZZ2612120001. Being different
      // in every round, it shows which row caused the refusal.
      const QString number = QStringLiteral("ZZ261212%1").arg(++n, 4, 10, QLatin1Char('0'));
      // Ledger rows stand for business unless they are opening stock.
      const QString flag = table->column(QStringLiteral("gl_flag")) ? QStringLiteral(",gl_flag") : QString();
      // A table with a flag column gets a third column and the value 'jh'; elsewhere both pieces
      // are empty and two values remain.
      dm().execSql(QStringLiteral("insert into ") + name + QStringLiteral(" (gl_djh,") + column + flag +
                       QStringLiteral(") values (?,?") + (flag.isEmpty() ? QString() : QStringLiteral(",'jh'")) +
                       QStringLiteral(")"),
                   {number, code});
      EXPECT_EQ(gd::deleteRefusal(code), QStringLiteral("该商品已发生过业务，单据号：") + number + QStringLiteral(" 不能删除！"));
      EXPECT_EQ(gd::deleteGoodsBatch({code}).deleted, 0);
      dm().execSql(QStringLiteral("delete from ") + name + QStringLiteral(" where gl_djh=?"), {number});
    }
  }
  // The production material tables among them.
  for (const char* t : {"jxc_scjgdpl.pl_gsn", "jxc_wfjgdpl.pl_gsn", "jxc_planpl.pl_gsn", "jxc_scjgdpltmp.g_sn",
                        "jxc_wfshlist.g_sn", "jxc_cklist.g_sn"})
    EXPECT_TRUE(seen.contains(QLatin1String(t))) << t;
  // With every inserted row removed the goods can be deleted, so opening stock alone does not
  // refuse and no round left anything behind.
  EXPECT_EQ(gd::deleteGoods(code), "");
}

TEST_P(GoodsDeleteTest, BatchReportsKeptGoodsLineByLineAndCountsTheOthers) {
  for (const char* code : {"B1", "B2", "B3"}) addStocked(QString::fromLatin1(code));
  // Of the five codes selected, this line blocks B2 alone.
  documentLine(QStringLiteral("jxc_thsp"), QStringLiteral("g_sn"), QStringLiteral("CT2612120001"), QStringLiteral("B2"));
  // "GONE" was deleted by another operator after it was selected.
  const gd::BatchDeleteResult r = gd::deleteGoodsBatch(
      {QStringLiteral("B1"), gd::kBuiltInGoods, QStringLiteral("B2"), QStringLiteral("GONE"), QStringLiteral("B3")});
  // Lines follow the order of selection. A code that no longer exists gets no line and is not
  // counted either, so the five codes end as two deleted, two reported and one passed over.
  EXPECT_EQ(r.lines, (QStringList{QStringLiteral("商品编号：00000000 商品名称：") +
                                      value(QStringLiteral("select g_name from jxc_goods where g_sn='00000000'")) +
                                      QStringLiteral("  为系统内置商品，不能删除！"),
                                  QStringLiteral("商品编号：B2 商品名称：垫片B2  已发生过业务，单据号：CT2612120001 不能删除！")}));
  EXPECT_EQ(r.deleted, 2);
  EXPECT_EQ(r.countText(), "成功删除：2  个商品信息。");
  EXPECT_EQ(satelliteRows(QStringLiteral("B1")) + satelliteRows(QStringLiteral("B3")), 0);
  // A kept goods in the middle must not stop the batch: B3 after it is still deleted.
  EXPECT_GT(satelliteRows(QStringLiteral("B2")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_sn='00000000'")), 1);
}

TEST_P(GoodsDeleteTest, AFailureLeavesTheGoodsAndItsRows) {
  addStocked(QStringLiteral("F1"));
  addStocked(QStringLiteral("F2"));
  // Gives the failing table a row that the delete of F1 has to remove, so the injected error is
  // really reached.
  billOfMaterial(QStringLiteral("F1"), QStringLiteral("F2"));
  const int before = satelliteRows(QStringLiteral("F1")) + satelliteRows(QStringLiteral("F2"));
  testing_support::injectTableFailure(QStringLiteral("jxc_plxx"));
  EXPECT_ANY_THROW(gd::deleteGoods(QStringLiteral("F1")));
  // The batch must throw as well and not turn a database error into a report line.
  EXPECT_ANY_THROW(gd::deleteGoodsBatch({QStringLiteral("F1"), QStringLiteral("F2")}));
  testing_support::removeTableFailure(QStringLiteral("jxc_plxx"));
  // Both calls are checked together: rows already removed from other tables before the error must
  // be back.
  EXPECT_EQ(satelliteRows(QStringLiteral("F1")) + satelliteRows(QStringLiteral("F2")), before);
  // A deleted file cannot be rolled back, so the picture may go only after the database work has
  // succeeded.
  EXPECT_TRUE(QFile::exists(masterdata::pictures::picturePath(QStringLiteral("F1"))));
}

VERINTO_ENGINES(GoodsDeleteTest);

}  // namespace
