#include "core/stockcheck.h"

#include <algorithm>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/fifoowed.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "platform/numbers.h"

using namespace books;

namespace {

// A quantity exceeds another by more than the noise of sums.
const QString kToleranceSql = QStringLiteral("+") + platform::kQuantityToleranceSql;

struct LineSource {
  const char* table;
  const char* quantity;
  const char* stockColumn;  // kc_zsl or kc_sl (stock check only)
  const char* word;
};
// A goods without a stock row (or, under FIFO, without a batch) in the warehouse holds nothing
// there: the goods would leave a warehouse that never had them, short by their whole quantity,
// as the line editors refuse them at entry, under either costing method and for every kind.

bool stockSource(const QString& kind, LineSource* out) {
  static const struct {
    const char* kind;
    LineSource source;
  } table[] = {
      {"CJ", {"jxc_jhsp", "jh_zsl", "kc_zsl", "出库"}},   {"CT", {"jxc_thsp", "th_zsl", "kc_zsl", "退货"}},
      {"XS", {"jxc_lsxssp", "ls_zsl", "kc_zsl", "销售"}}, {"XT", {"jxc_xsthsp", "th_zsl", "kc_zsl", "出库"}},
      {"DB", {"jxc_dbsp", "db_zsl", "kc_zsl", "出库"}},   {"BS", {"jxc_bssp", "bs_sl", "kc_zsl", "出库"}},
      {"LY", {"jxc_bmlysp", "ly_zsl", "kc_sl", "领用"}},  {"LT", {"jxc_bmlysp", "ly_zsl", "kc_sl", "出库"}},
      {"SC", {"jxc_scrksp", "sc_sl", "kc_sl", "出库"}},   {"ST", {"jxc_scrksp", "sc_sl", "kc_sl", "退货"}},
  };
  for (const auto& e : table)
    if (kind == QLatin1String(e.kind)) {
      *out = e.source;
      return true;
    }
  return false;
}

bool lotSource(const QString& kind, LineSource* out) {
  static const struct {
    const char* kind;
    LineSource source;
  } table[] = {
      {"CT", {"jxc_thsp", "th_zsl", "", "退货"}},   {"XS", {"jxc_lsxssp", "ls_zsl", "", "销售"}},
      {"DB", {"jxc_dbsp", "db_zsl", "", "出库"}},   {"BS", {"jxc_bssp", "bs_sl", "", "出库"}},
      {"LY", {"jxc_bmlysp", "ly_zsl", "", "出库"}}, {"ST", {"jxc_scrksp", "sc_sl", "", "退货"}},
  };
  for (const auto& e : table)
    if (kind == QLatin1String(e.kind)) {
      *out = e.source;
      return true;
    }
  return false;
}

QString tail(const QString& word) {
  const bool ask = negativeStockAllowed();
  if (word == QStringLiteral("配料"))
    return ask ? QStringLiteral("”：配料将会出现负库存，是否继续？") : QStringLiteral("”：不能出库！");
  return ask ? QStringLiteral("”：") + word + QStringLiteral("将会出现负库存，是否继续？")
             : QStringLiteral("”：不能") + word + QStringLiteral("！");
}

// An operand of the batch tests: a column of the select, or a value bound at each place the
// test uses it.
struct Operand {
  QString column;
  QVariant value = {};
  QString sql(QVariantList& params) const {
    if (!column.isEmpty()) return column;
    params << value;
    return QStringLiteral("?");
  }
};

// " from jxc_rklist o where" the batches of the goods in the warehouse whose remaining quantity
// has `sign` (">0", "<0"): the open ones only, so that the tests below do not grow with the
// goods' spent batches (each sign has its index).
QString openBatches(const Operand& goods, const Operand& warehouse, const char* sign, QVariantList& params) {
  QString sql = QStringLiteral(" from jxc_rklist o where o.g_sn=") + goods.sql(params);
  sql += QStringLiteral(" and o.ck_sn=") + warehouse.sql(params);
  return sql + QStringLiteral(" and o.gl_sysl") + QLatin1String(sign);
}

// What the goods owes in the warehouse: the pieces taken beyond its batches there (pieces of
// no batch: rkid 0, no batch number) less what later batches covered of them ("bq" pieces of
// the owing document naming the owed piece by ckid).  The next batch in covers them before any
// document may take from it.
QString owedPieces(const Operand& goods, const Operand& warehouse, QVariantList& params) {
  QString sql = QStringLiteral("coalesce((select sum(") + owedQuantitySql(QStringLiteral("s")) +
                QStringLiteral(") from jxc_cklist s where ") + owedPieceSql(QStringLiteral("s")) +
                QStringLiteral(" and s.g_sn=");
  sql += goods.sql(params);
  return sql + QStringLiteral(" and s.ck_sn=") + warehouse.sql(params) + QStringLiteral("),0)");
}

// Whether the batches of the goods in the warehouse hold less than `need` and what the goods
// owes there (their remaining quantities added up, spent batches holding 0).  The few batches
// below zero (receipt lines of a negative quantity) count with the rest.  A few open batches
// that cover the need settle it without adding up all the others: a goods with many open
// batches is tested in a few steps.
QString batchesShort(const Operand& goods, const Operand& warehouse, const Operand& need, QVariantList& params) {
  QString sql = QStringLiteral("(coalesce((select sum(f.gl_sysl) from (select o.gl_sysl");
  sql += openBatches(goods, warehouse, ">0", params);
  sql += QStringLiteral(" limit 8) f),0)+coalesce((select sum(o.gl_sysl)");
  sql += openBatches(goods, warehouse, "<0", params);
  sql += QStringLiteral("),0)-") + need.sql(params);
  sql += QStringLiteral("-") + owedPieces(goods, warehouse, params);
  sql += QStringLiteral("<-") + platform::kQuantityToleranceSql + QStringLiteral(" and coalesce((select sum(o.gl_sysl)");
  sql += openBatches(goods, warehouse, ">0", params);
  sql += QStringLiteral("),0)+coalesce((select sum(o.gl_sysl)");
  sql += openBatches(goods, warehouse, "<0", params);
  sql += QStringLiteral("),0)-") + need.sql(params);
  sql += QStringLiteral("-") + owedPieces(goods, warehouse, params);
  return sql + QStringLiteral("<-") + platform::kQuantityToleranceSql + QStringLiteral(")");
}

// Whether the goods ever had a batch in the warehouse (a spent one counts): an open one, or
// one that holds nothing or less, each found along its own index.
QString anyBatch(const Operand& goods, const Operand& warehouse, QVariantList& params) {
  QString sql = QStringLiteral("(exists (select 1") + openBatches(goods, warehouse, ">0", params);
  sql += QStringLiteral(") or exists (select 1 from jxc_rklist o where coalesce(o.gl_sysl,0)<=0 and o.g_sn=") +
         goods.sql(params);
  return sql + QStringLiteral(" and o.ck_sn=") + warehouse.sql(params) + QStringLiteral("))");
}

const QString kGoodsHead = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“");
const QString kMaterialHead = QStringLiteral("该单据中至少一种配料库存不足，\r\n\r\n“");
const QString kGoodsLotHead = QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“");
const QString kMaterialLotHead = QStringLiteral("该单据中至少一种配料库存批次不足，\r\n\r\n“");

// The select of every goods of a document of a goods-line kind that leaves its warehouse short,
// by code: against the stock rows, or under FIFO (`lots`) against the open batches less what is
// owed.  The goods summed over the document's lines; the balancing goods never counted.  "" for
// a kind without such a rule; `word` the kind's word for the message.
QString shortGoodsSelect(bool lots, const QString& number, const QString& warehouse, const QString& kind,
                         QVariantList& params, const char** word) {
  LineSource s;
  if (!(lots ? lotSource(kind, &s) : stockSource(kind, &s))) return {};
  *word = s.word;
  // A sale's need leaves out what the operator confirmed short while entering its lines: he is
  // asked again only where the goods went shorter since (other documents took stock, or a
  // line came without the question).  Where stock may not go below zero nothing is left out.
  const QString confirmed = kind == QLatin1String("XS") && negativeStockAllowed()
                                ? QStringLiteral("-sum(coalesce(ls_qrqk,0))")
                                : QString();
  QString sql = QStringLiteral("select a.g_sn from (select g_sn,sum(") + QLatin1String(s.quantity) +
                QStringLiteral(")") + confirmed + QStringLiteral(" as sl from ") + QLatin1String(s.table) +
                QStringLiteral(" where gl_djh=? and g_sn<>'00000000' group by g_sn) a");
  params = {number};
  if (!lots) {
    params << warehouse;
    return sql + QStringLiteral(" left join jxc_kcsp b on a.g_sn=b.g_sn and b.ck_sn=? where a.sl>coalesce(b.") +
           QLatin1String(s.stockColumn) + QStringLiteral(",0)") + kToleranceSql + QStringLiteral(" order by a.g_sn");
  }
  // Batches used up to nothing still count: they hold 0, not "no batches" (a goods whose
  // batches were all drawn is short, not untested); a goods that never had a batch in the
  // warehouse holds nothing there, as under the moving average.
  sql += QStringLiteral(" where ") +
         batchesShort({QStringLiteral("a.g_sn")}, {QString(), warehouse}, {QStringLiteral("a.sl")}, params);
  return sql + QStringLiteral(" order by a.g_sn");
}

}  // namespace

QString checkDocumentStock(const QString& number, const QString& warehouse, const QString& kind) {
  if (kind == QLatin1String("JG") || kind == QLatin1String("WF")) {
    const QString lines = kind == QLatin1String("JG") ? QStringLiteral("jxc_scjgdpl") : QStringLiteral("jxc_wfjgdpl");
    const QString needs = QStringLiteral("select a.pl_gsn from (select pl_gsn,ck_sn,sum(pl_zsl) as sl from ") + lines +
                          QStringLiteral(" where gl_djh=? group by pl_gsn,ck_sn) a");
    // A material without a stock row in its warehouse holds nothing there.
    const QString g =
        scalar(needs + QStringLiteral(" left join jxc_kcsp b on a.pl_gsn=b.g_sn and a.ck_sn=b.ck_sn where "
                                      "a.sl>coalesce(b.kc_sl,0)") +
                   kToleranceSql + QStringLiteral(" order by a.pl_gsn limit 1"),
               {number});
    return g.isEmpty() ? QString() : kMaterialHead + goodsWithCodeInMessage(g) + tail(QStringLiteral("配料"));
  }
  QVariantList params;
  const char* word = nullptr;
  const QString sql = shortGoodsSelect(false, number, warehouse, kind, params, &word);
  if (sql.isEmpty()) return {};
  const QString g = scalar(sql + QStringLiteral(" limit 1"), params);
  if (g.isEmpty()) return {};
  const bool noComma = kind == QLatin1String("XS") && negativeStockAllowed();
  const QString head = noComma ? QStringLiteral("该单据中至少一种商品库存不足\r\n\r\n“") : kGoodsHead;
  return head + goodsWithCodeInMessage(g) + tail(QString::fromUtf8(word));
}

QString checkDocumentLots(const QString& number, const QString& warehouse, const QString& kind) {
  if (kind == QLatin1String("CJ")) {
    // Every receipt line against the layer it made.
    const QString g = scalar(QStringLiteral("select a.g_sn from jxc_jhsp a,jxc_rklist b where a.gl_djh=b.gl_djh and "
                                            "a.id2=b.id2 and a.jh_zsl>") + batchHeldSql(QStringLiteral("b")) +
                                 kToleranceSql +
                                 QStringLiteral(" and a.g_sn<>'00000000' and a.gl_djh=? order by a.g_sn limit 1"),
                             {number});
    return g.isEmpty() ? QString() : kGoodsLotHead + goodsWithCodeInMessage(g) + tail(QStringLiteral("出库"));
  }
  if (kind == QLatin1String("XT")) {
    // Every return line against the layer the return made of it: drawn on since, the
    // return cannot be taken back without a shortage.
    const QString g = scalar(QStringLiteral("select a.g_sn from jxc_xsthsp a,jxc_rklist b where b.gl_djh=a.gl_djh and "
                                            "b.id2=a.id and a.g_sn<>'00000000' and a.th_zsl>") + batchHeldSql(QStringLiteral("b")) +
                                 kToleranceSql + QStringLiteral(" and a.gl_djh=? and b.ck_sn=? order by a.g_sn limit 1"),
                             {number, warehouse});
    return g.isEmpty() ? QString() : kGoodsLotHead + goodsWithCodeInMessage(g) + tail(QStringLiteral("退货"));
  }
  if (kind == QLatin1String("JG") || kind == QLatin1String("WF")) {
    const QString lines = kind == QLatin1String("JG") ? QStringLiteral("jxc_scjgdpl") : QStringLiteral("jxc_wfjgdpl");
    // The first material (by code, then warehouse) whose batches do not cover what the
    // order takes of it; without any batch in its warehouse a material holds nothing there.
    QVariantList params{number};
    QString sql = QStringLiteral("select a.pl_gsn from (select pl_gsn,ck_sn,sum(pl_zsl) as zsl from ") + lines +
                  QStringLiteral(" where gl_djh=? group by pl_gsn,ck_sn) a where ");
    sql += batchesShort({QStringLiteral("a.pl_gsn")}, {QStringLiteral("a.ck_sn")}, {QStringLiteral("a.zsl")}, params);
    const QString g = scalar(sql + QStringLiteral(" order by a.pl_gsn,a.ck_sn limit 1"), params);
    return g.isEmpty() ? QString() : kMaterialLotHead + goodsWithCodeInMessage(g) + tail(QStringLiteral("出库"));
  }
  QVariantList params;
  const char* word = nullptr;
  const QString sql = shortGoodsSelect(true, number, warehouse, kind, params, &word);
  if (sql.isEmpty()) return {};
  const QString g = scalar(sql + QStringLiteral(" limit 1"), params);
  return g.isEmpty() ? QString() : kGoodsLotHead + goodsWithCodeInMessage(g) + tail(QString::fromUtf8(word));
}

QStringList documentShortGoods(const QString& number, const QString& warehouse, const QString& kind) {
  QVariantList params;
  const char* word = nullptr;
  const QString sql = shortGoodsSelect(fifoCosting(), number, warehouse, kind, params, &word);
  QStringList goods;
  if (sql.isEmpty()) return goods;
  const Rows r = select(sql, params);
  for (int i = 0; i < r.size(); ++i) goods << r.str(i, 0);
  return goods;
}

void recordConfirmedShortfalls(const QString& number, const QString& warehouse, const QSet<QString>& goods) {
  if (goods.isEmpty() || !negativeStockAllowed()) return;
  QVariantList params{number};
  QString sql = QStringLiteral("select a.g_sn,a.sl-");
  const QString lines = QStringLiteral(" from (select g_sn,sum(ls_zsl) as sl from jxc_lsxssp where gl_djh=? and "
                                       "g_sn<>'00000000' group by g_sn) a");
  if (fifoCosting()) {
    const Operand g{QStringLiteral("a.g_sn")}, w{QString(), warehouse};
    QVariantList held;
    QString have = QStringLiteral("(coalesce((select sum(o.gl_sysl)") + openBatches(g, w, ">0", held) +
                   QStringLiteral("),0)+coalesce((select sum(o.gl_sysl)") + openBatches(g, w, "<0", held) +
                   QStringLiteral("),0)-") + owedPieces(g, w, held) + QStringLiteral(")");
    sql += have + lines;
    params = held + params;
  } else {
    sql += QStringLiteral("coalesce(b.kc_zsl,0)") + lines +
           QStringLiteral(" left join jxc_kcsp b on a.g_sn=b.g_sn and b.ck_sn=?");
    params << warehouse;
  }
  const Rows r = select(sql, params);
  for (int i = 0; i < r.size(); ++i) {
    const QString g = r.str(i, 0);
    if (!goods.contains(g)) continue;
    const double shortfall = std::max(0.0, r.num(i, 1));
    exec(QStringLiteral("update jxc_lsxssp set ls_qrqk=0 where gl_djh=? and g_sn=?"), {number, g});
    exec(QStringLiteral("update jxc_lsxssp set ls_qrqk=? where id=(select min(id) from jxc_lsxssp where gl_djh=? and "
                        "g_sn=?)"),
         {round8(shortfall), number, g});
  }
}

QString checkDocumentShortage(const QString& number, const QString& warehouse, const QString& kind) {
  return fifoCosting() ? checkDocumentLots(number, warehouse, kind) : checkDocumentStock(number, warehouse, kind);
}

QString stockShortageUnlessFifo(const QString& number, const QString& warehouse, const QString& kind) {
  // Under FIFO a cancel takes no stock the batches do not hold (layersInUse refuses that);
  // what its batches covered of pieces owed the cancel frame asks for every kind.
  return fifoCosting() ? QString() : checkDocumentStock(number, warehouse, kind);
}

QString consumedLotMessage(const QString& number) {
  const QString g = scalar(QStringLiteral("select g_sn from jxc_rklist where gl_sl>") +
                               batchHeldSql(QStringLiteral("jxc_rklist")) + kToleranceSql +
                               QStringLiteral(" and gl_djh=? order by id limit 1"),
                           {number});
  if (g.isEmpty()) return {};
  const QString head = QStringLiteral("该单据至少有一个商品【") + g + QStringLiteral("】入库批次库存不足，") +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("“") + g;
  return head + (negativeStockAllowed() ? QStringLiteral("”：取消审核将会出现负库存，是否继续？")
                                        : QStringLiteral("”：不能取消审核！"));
}

QString materialShortageLine(const QString& code, const QString& name, const QString& warehouse,
                             const QString& needed) {
  const double need = needed.trimmed().isEmpty() ? 0.0 : needed.trimmed().toDouble();
  // A material that never had a batch in the warehouse is short whatever the need.
  QVariantList params;
  const Operand material{QString(), code}, in{QString(), warehouse};
  QString sql = QStringLiteral("select 1 where not ") + anyBatch(material, in, params);
  sql += QStringLiteral(" or ") + batchesShort(material, in, {QString(), need}, params);
  if (exists(sql, params))
    return QStringLiteral("配料编号：") + code + QStringLiteral("，名称：") + name + QStringLiteral("，") +
           QStringLiteral("\r\n");
  return {};
}
