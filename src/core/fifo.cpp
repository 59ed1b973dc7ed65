#include "core/fifo.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/goodsledger.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "platform/numbers.h"

using namespace books;

namespace {

// One call of a consumption or give-back routine: what it writes on every piece and the
// running cost over its pieces.
struct Call {
  QString number;     // the calling document
  QString goods;
  QString warehouse;  // the caller's warehouse, written on every piece
  QString date;       // "yyyy-MM-dd"
  QString code;       // movement code of the pieces
  qlonglong ckid = 0; // the consuming line's link
  double q = 0;       // quantity still needed
  double running = 0; // cost taken by this call so far
  LotRun::State* run = nullptr; // takes from a run's layers in memory, writing nothing yet
};

// What a piece row carries in id2.
enum class Id2 { Zero, Empty, FromRow };

// A batch (or a piece a give-back takes from): its open quantity, unit cost and what it is
// worth now, what came in less what the pieces taken from it took.
struct Candidate {
  qlonglong id;
  double sysl;
  double cost;
  qlonglong id2;
  QString djh;
  double value;
};

QString day(const QString& date) { return date.left(10); }

qlonglong linkValue(const QString& link, bool* ok = nullptr) {
  bool good = false;
  const qlonglong v = link.trimmed().isEmpty() ? 0 : link.trimmed().toLongLong(&good);
  if (ok) *ok = link.trimmed().isEmpty() || good;
  return good ? v : 0;
}

std::vector<Candidate> loadCandidates(const QString& sql, const QVariantList& params) {
  std::vector<Candidate> out;
  Rows r = select(sql, params);
  for (int i = 0; i < r.size(); ++i)
    out.push_back(
        Candidate{r.integer(i, 0), round8(r.num(i, 1)), r.num(i, 2), r.integer(i, 3), r.str(i, 4), r.num(i, 5)});
  return out;
}

void keepPiece(LotRun::State& run, QVariantList piece);
void keepSaleLine(LotRun::State& run, QVariantList line);
void keepRemaining(LotRun::State& run, qlonglong layer, double remaining, double value, double taken);
std::vector<Candidate> runLayers(const LotRun::State& run, const QString& goods, const QString* warehouse,
                                 const QString* layerNumber, qlonglong link, const char* flag = nullptr);

// A piece row carries its own value (gl_zcb): what its batch, or the piece it gives back to,
// lost by it, and what a cancel gives back.
void insertPiece(const Call& c, double piece, double unitCost, double value, double sysl, const QString& djh2,
                 qlonglong rkid, Id2 id2Mode, qlonglong id2) {
  QVariantList p{c.code, c.number, c.date, c.goods, round8(piece), round8(unitCost), round8(value), round8(sysl),
                 djh2, c.warehouse, rkid, c.ckid};
  if (c.run) {
    if (id2Mode != Id2::Zero) throw std::logic_error("a run of consumptions writes pieces with id2 0 only");
    keepPiece(*c.run, std::move(p));
    return;
  }
  if (id2Mode == Id2::Empty) {
    books::write(
        QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,"
                       "ck_sn,rkid,ckid) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
        p);
  } else {
    p << (id2Mode == Id2::FromRow ? id2 : 0);
    books::write(
        QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,"
                       "ck_sn,rkid,ckid,id2) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        p);
  }
}

// Takes pieces of the candidates, in their order, until the call's quantity is covered:
// each piece lowers the candidate's remaining quantity in `table` and takes its value by
// pieceValue; `write` records it.
template <class Write>
void takePieces(Call& c, const std::vector<Candidate>& candidates, const char* table, Write write) {
  for (const Candidate& from : candidates) {
    if (isZero(c.q)) break;
    const double q = round8(c.q);
    double piece, rest;
    if (from.sysl >= q) {
      piece = q;
      rest = round8(from.sysl - q);
      c.q = 0;
    } else {
      piece = from.sysl;
      rest = 0;
      c.q = round8(q - from.sysl);
    }
    const double value = pieceValue(from.value, from.sysl, piece, from.cost);
    c.running = round8(c.running + value);
    if (c.run)
      keepRemaining(*c.run, from.id, rest, round8(from.value - value), value);
    else if (QLatin1String(table) == QLatin1String("jxc_rklist"))
      books::write(QStringLiteral("update jxc_rklist set gl_sysl=?,gl_ckzcb=") +
                       batchTookSql(QStringLiteral("+?")) + QStringLiteral(" where id=?"),
                   {rest, value, from.id});
    else
      books::write(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set gl_sysl=? where id=?"),
                   {rest, from.id});
    write(from, piece, value);
    if (c.q <= 0) break;
  }
}

// The consumption step over layers: takes pieces until the quantity is covered.
void takeFromLayers(Call& c, const std::vector<Candidate>& layers, Id2 id2Mode) {
  takePieces(c, layers, "jxc_rklist", [&](const Candidate& l, double piece, double value) {
    insertPiece(c, piece, l.cost, value, piece, l.djh, l.id2, id2Mode, 0);
  });
}

// The give-back step over consumption rows: each piece lowers the row's remaining part.
void giveBackToPieces(Call& c, const std::vector<Candidate>& pieces) {
  takePieces(c, pieces, "jxc_cklist", [&c](const Candidate& r, double piece, double value) {
    insertPiece(c, piece, r.cost, value, 0, r.djh, 0, Id2::FromRow, r.id2);
  });
}

const QString kLayerColumns = QStringLiteral("select id,gl_sysl,gl_dj,id2,gl_djh,") + batchValueSql(QStringLiteral("jxc_rklist")) +
                              QStringLiteral(" from jxc_rklist ");
const QString kPieceColumns = QStringLiteral("select id,gl_sysl,gl_cbj,id2,gl_djh,") +
                              pieceValueLeftSql(QStringLiteral("jxc_cklist")) + QStringLiteral(" from jxc_cklist ");

QString namedBatchText(const QString& layerNumber) {
  return (layerNumber.isEmpty() ? QStringLiteral("期初库存") : QStringLiteral("单据【") + layerNumber + QStringLiteral("】")) +
         QStringLiteral("的入库批次");
}

// A line's named batch counts only in its own document's warehouse: a batch of the call's goods
// (of the movement code `flag` when given) named by the layer number and the link that lies in
// another warehouse refuses the check, naming the line's goods and the batch (nothing of it is
// written: the caller's transaction takes the rest back).  True when the name finds a batch of
// the goods in the call's warehouse; false when it finds none of the goods at all, a name that
// names nothing.
bool namedBatchHere(const Call& c, const QString& layerNumber, qlonglong link, const char* flag = nullptr) {
  if (link <= 0) return false;
  QString sql = QStringLiteral("select coalesce(ck_sn,'') from jxc_rklist where g_sn=? and coalesce(gl_djh,'')=? and id2=?");
  QVariantList params{c.goods, layerNumber, link};
  if (flag) {
    sql += QStringLiteral(" and gl_flag=?");
    params << QString::fromLatin1(flag);
  }
  const Rows at = select(sql + QStringLiteral(" order by id limit 1"), params);
  if (at.empty()) return false;
  if (at.str(0, 0) != c.warehouse)
    throw CoreError(QStringLiteral("商品“") + goodsInMessage(c.goods) + QStringLiteral("”一行指定的") +
                    namedBatchText(layerNumber) + QStringLiteral("在仓库“") + warehouseInMessage(at.str(0, 0)) +
                    QStringLiteral("”，不在本单据的仓库“") + warehouseInMessage(c.warehouse) + QStringLiteral("”中，不能审核！"));
  return true;
}

// The open layer of the call's goods named by the layer number and the link, in the call's
// warehouse only (namedBatchHere).  It is taken first, up to what it holds; the caller takes the
// rest from the warehouse's open batches, oldest first.
std::vector<Candidate> layersNamed(const Call& c, const QString& layerNumber, qlonglong link) {
  if (!namedBatchHere(c, layerNumber, link)) return {};
  return c.run ? runLayers(*c.run, c.goods, &c.warehouse, &layerNumber, link)
               : loadCandidates(kLayerColumns +
                                    QStringLiteral("where gl_sysl>0 and g_sn=? and coalesce(gl_djh,'')=? and id2=? and "
                                                   "ck_sn=? order by gl_kdrq,id"),
                                {c.goods, layerNumber, link, c.warehouse});
}

// The open opening-stock layer of the call's goods in its warehouse named by the link.
std::vector<Candidate> openingLayerNamed(const Call& c, qlonglong link) {
  const QString opening;
  if (c.run) return runLayers(*c.run, c.goods, &c.warehouse, &opening, link);
  return loadCandidates(kLayerColumns +
                            QStringLiteral("where gl_sysl>0 and g_sn=? and coalesce(gl_djh,'')='' and id2=? "
                                           "and ck_sn=? order by gl_kdrq,id"),
                        {c.goods, link, c.warehouse});
}

// Every open layer of the call's goods in its warehouse.
std::vector<Candidate> openLayers(const Call& c) {
  if (c.run) return runLayers(*c.run, c.goods, &c.warehouse, nullptr, 0);
  return loadCandidates(kLayerColumns +
                            QStringLiteral("where gl_sysl>0 and g_sn=? and ck_sn=? order by gl_kdrq,id"),
                        {c.goods, c.warehouse});
}

// A quantity the layers could not cover: refused when negative stock is not allowed,
// otherwise recorded as a piece taken from no layer at the fallback unit cost.
void settleShortfall(Call& c, double fallbackCost, Id2 id2Mode, const QString& kind) {
  if (round8(c.q) <= 0) return;
  if (!negativeStockAllowed()) throw CoreError(lotShortageMessage(c.goods, kind));
  const double piece = round8(c.q);
  const double value = valueAtCost(piece, fallbackCost);
  c.running = round8(c.running + value);
  insertPiece(c, piece, fallbackCost, value, piece, QString(), 0, id2Mode, 0);
}

QString kindOfCode(const QString& code) {
  if (code == QLatin1String("ct")) return QStringLiteral("CT");
  if (code == QLatin1String("st")) return QStringLiteral("ST");
  if (code == QLatin1String("xs")) return QStringLiteral("XS");
  if (code == QLatin1String("pl")) return QStringLiteral("JG");
  return QStringLiteral("DB");
}

LotTake consumeLotsCall(Call& c, qlonglong link, bool namesLayer, Id2 id2Mode) {
  // Layers carry positive links; a line whose link is 0 or negative names none.
  if (namesLayer && link > 0) {
    // Pass 1: the opening-stock layer the line names.
    takeFromLayers(c, openingLayerNamed(c, link), id2Mode);
  }
  // Pass 2: every open layer of the goods in the warehouse, oldest first.
  if (c.q > 0) takeFromLayers(c, openLayers(c), id2Mode);
  const double uncovered = c.q > 0 ? round8(c.q) : 0.0;
  if (uncovered > 0) settleShortfall(c, goodsPurchasePrice(c.goods), id2Mode, kindOfCode(c.code));
  return LotTake{c.running, uncovered};
}

Call makeCall(const QString& number, const QString& goods, const QString& warehouse, const QString& date,
              const QString& code, qlonglong ckid, double quantity, LotRun::State* run = nullptr) {
  Call c;
  c.run = run;
  c.number = number;
  c.goods = goods;
  c.warehouse = warehouse;
  c.date = day(date);
  c.code = code;
  c.ckid = ckid;
  c.q = round8(quantity);
  return c;
}

}  // namespace

// What a batch row's gl_ckzcb becomes by `change` (its sign first): kept to 8
// decimals, and null when they took nothing worth anything, as a batch no piece took from has
// it, so that a cancel leaves the row exactly as it found it.
QString batchTookSql(const QString& change) {
  return QStringLiteral("nullif(") + sqlRound(QStringLiteral("coalesce(gl_ckzcb,0)") + change, 8) +
         QStringLiteral(",0)");
}

double pieceValue(double value, double remaining, double piece, double unitCost) {
  const int decimals = totalDecimals();
  const double left = roundTo(value, decimals);
  const double rest = round8(remaining - piece);
  if (rest <= 0 || isZero(rest)) return left;
  const double taken = roundTo(value - roundTo(rest * unitCost, decimals), decimals);
  // A negative piece (a take of a negative quantity) grows the batch by what it is worth.
  if (piece < 0) return taken;
  // Once a give-back of part of a piece or a cancel in the middle has left the batch worth
  // other than round(rest × unit cost), the rest may be worth more than what is left (a unit
  // cost below a cent): the piece takes nothing then, and never more than is left.
  const double low = std::min(0.0, left), high = std::max(0.0, left);
  return std::clamp(taken, low, high);
}

double valueAtCost(double quantity, double unitCost) { return roundTotal(round8(quantity) * unitCost); }

QString batchValueSql(const QString& batch) {
  return QStringLiteral("round(") + batch + QStringLiteral(".gl_zje-coalesce(") + batch +
         QStringLiteral(".gl_ckzcb,0),8)");
}

QString batchIdsOfGoodsSql(bool inWarehouse) {
  const QString goods = inWarehouse ? QStringLiteral(" and g_sn=? and ck_sn=?") : QStringLiteral(" and g_sn=?");
  return QStringLiteral("select id from jxc_rklist where gl_sysl>0") + goods +
         QStringLiteral(" union all select id from jxc_rklist where coalesce(gl_sysl,0)<=0") + goods;
}

QVariantList batchIdsParams(const QString& goods, const QString& warehouse) {
  return {goods, warehouse, goods, warehouse};
}

QVariantList batchIdsParams(const QString& goods) { return {goods, goods}; }

QString batchesHoldSql(const QString& goods, const QString& warehouse) {
  const QString of = QStringLiteral(" and g_sn=") + goods + QStringLiteral(" and ck_sn=") + warehouse;
  return QStringLiteral("coalesce((select sum(gl_sysl) from jxc_rklist where gl_sysl>0") + of +
         QStringLiteral("),0)+coalesce((select sum(gl_sysl) from jxc_rklist where gl_sysl<0") + of +
         QStringLiteral("),0)");
}

QString pieceValueLeftSql(const QString& piece) {
  return QStringLiteral("round(") + piece + QStringLiteral(".gl_zcb-coalesce((select sum(g.gl_zcb) from jxc_cklist g where g.rkid=0 and g.gl_djh2=") +
         piece + QStringLiteral(".gl_djh and g.id2=") + piece + QStringLiteral(".id2 and g.gl_sysl=0 and g.gl_flag in ('xt','lt')),0),8)");
}

namespace books {
QString lotShortageMessage(const QString& goods, const QString& kind) {
  const bool ask = negativeStockAllowed();
  const bool material = kind == QLatin1String("JG") || kind == QLatin1String("WF");
  const QString head = material ? QStringLiteral("该单据中至少一种配料库存批次不足，\r\n\r\n“")
                                : QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“");
  QString word = QStringLiteral("出库");
  if (kind == QLatin1String("CT") || kind == QLatin1String("ST") || kind == QLatin1String("XT"))
    word = QStringLiteral("退货");
  else if (kind == QLatin1String("XS"))
    word = QStringLiteral("销售");
  const QString tail = ask ? QStringLiteral("”：") + word + QStringLiteral("将会出现负库存，是否继续？")
                           : QStringLiteral("”：不能") + word + QStringLiteral("！");
  return head + goodsWithCodeInMessage(goods) + tail;
}
}  // namespace books

LotTake consumeLots(const QString& number, const QString& goods, const QString& warehouse, const QString& date,
                    const QString& link, const QString& code, double quantity, bool namesLayer, LotRun* run) {
  if (isZero(quantity)) return {};
  bool ok = true;
  const qlonglong l = linkValue(link, &ok);
  Call c = makeCall(number, goods, warehouse, date, code, l, quantity, LotRun::stateOf(run, warehouse));
  return consumeLotsCall(c, l, namesLayer && ok, Id2::Zero);
}

LotTake consumeSourceLot(const QString& number, const QString& goods, const QString& warehouse,
                         const QString& date, const QString& link, const QString& sourceNumber,
                         const QString& code, double quantity, bool namesLayer, LotRun* run) {
  if (isZero(quantity)) return {};
  const qlonglong l = linkValue(link);
  Call c = makeCall(number, goods, warehouse, date, code, l, quantity, LotRun::stateOf(run, warehouse));
  if (namesLayer) takeFromLayers(c, layersNamed(c, sourceNumber, l), Id2::Zero);
  LotTake take{c.running, 0};
  if (c.q > 0) {
    Call rest = makeCall(number, goods, warehouse, date, code, l, c.q, c.run);
    const LotTake more = consumeLotsCall(rest, l, namesLayer, Id2::Zero);
    take.cost = round8(take.cost + more.cost);
    take.uncovered = more.uncovered;
  }
  return take;
}

void consumeSaleLots(const QString& saleNumber, const QString& goods, const QString& warehouse,
                     const QString& date, const QString& link, const QString& layerNumber, const QString& lineId,
                     double quantity, LotRun* run) {
  if (isZero(quantity)) return;
  const qlonglong l = linkValue(link);
  Call c = makeCall(saleNumber, goods, warehouse, date, QStringLiteral("xs"), l, quantity,
                    LotRun::stateOf(run, warehouse));
  takeFromLayers(c, layersNamed(c, layerNumber, l), run ? Id2::Zero : Id2::Empty);
  double total = c.running;
  if (c.q > 0) {
    Call rest = makeCall(saleNumber, goods, warehouse, date, QStringLiteral("xs"), l, c.q, c.run);
    total += consumeLotsCall(rest, l, true, Id2::Zero).cost;
  }
  // The line's unit cost is per entered unit, as the sales screen keeps it.
  const double perBase = total / quantity;
  total = roundTotal(total);
  // A run writes its lines' costs together with its pieces.
  if (c.run) {
    keepSaleLine(*c.run, {lineId.toLongLong(), perBase, total});
    return;
  }
  const QString unit = sqlRound(QStringLiteral("coalesce(g_zhxs,1)*?"), moneyDecimals());
  books::write(QStringLiteral("update jxc_lsxssp set ls_cbj=") + unit + QStringLiteral(",ls_cbj2=") + unit +
                   QStringLiteral(",ls_zcb=? where id=?"),
               {perBase, perBase, total, lineId.toLongLong()});
}

void returnSaleLots(const QString& returnNumber, const QString& goods, const QString& warehouse,
                    const QString& date, const QString& link, const QString& saleNumber, const QString& lineId,
                    double quantity, bool namesPiece, std::optional<double> uncoveredCost) {
  const qlonglong line = lineId.toLongLong();
  if (isZero(quantity)) {
    books::write(QStringLiteral("update jxc_xsthsp set th_cbj=0,th_zcb=0 where id=?"), {line});
    return;
  }
  const qlonglong l = linkValue(link);
  Call c = makeCall(returnNumber, goods, warehouse, date, QStringLiteral("xt"), l, quantity);
  // Every piece the sale line took carries the line's link (ckid): a line that drew on two
  // layers gets both pieces back, the newest first.
  if (namesPiece)
    giveBackToPieces(c,
                     loadCandidates(kPieceColumns +
                                        QStringLiteral("where gl_flag='xs' and gl_sysl>0 and g_sn=? and gl_djh=? and "
                                                       "ckid=? order by gl_kdrq desc,id desc"),
                                    {goods, saleNumber, l}));
  // What no piece takes back comes in at its cost, rounded as any piece's value is; the
  // return's batch, its line and its ledger row all hold this one figure.
  double total = c.running;
  if (c.q > 0) total += valueAtCost(c.q, uncoveredCost ? *uncoveredCost : goodsPurchasePrice(goods));
  total = roundTotal(total);
  const double unit = unitCostOf(total, round8(quantity));
  // The return's layer is named by the return line's own id, not by the link it carries:
  // two lines giving back the same sale piece still make two layers, and each is found
  // again exactly when the return is cancelled or a later document draws on it.
  books::write(
      QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,"
                     "id2) values ('xt',?,?,?,?,?,?,?,0,?,?)"),
      {returnNumber, day(date), goods, unit, round8(quantity), total, round8(quantity), warehouse, line});
  coverOwedPieces(returnNumber);
  books::write(QStringLiteral("update jxc_xsthsp set th_cbj=") + sqlRound(QStringLiteral("g_zhxs*?"), 8) +
                   QStringLiteral(",th_zcb=? where id=?"),
               {unit, total, line});
}

double closeCountedBatch(const QString& number, const QString& goods, const QString& warehouse, const QString& date,
                         const QString& batchNumber, qlonglong link, qlonglong lineId) {
  const std::vector<Candidate> batch =
      loadCandidates(kLayerColumns + QStringLiteral("where gl_sysl>0 and g_sn=? and coalesce(gl_djh,'')=? and id2=? and "
                                                    "ck_sn=? order by gl_kdrq,id"),
                     {goods, batchNumber, link, warehouse});
  if (batch.empty()) return 0;
  Call c = makeCall(number, goods, warehouse, date, QStringLiteral("pd"), lineId, batch.front().sysl);
  takeFromLayers(c, {batch.front()}, Id2::Zero);
  return c.running;
}

double consumeProductionLots(const QString& number, const QString& goods, const QString& warehouse,
                             const QString& date, const QString& link, const QString& sourceNumber,
                             const QString& code, double quantity, LotRun* run) {
  if (isZero(quantity)) return 0;
  const qlonglong l = linkValue(link);
  Call c = makeCall(number, goods, warehouse, date, code, l, quantity, LotRun::stateOf(run, warehouse));
  // The production batch the line names, in the warehouse only: one lying elsewhere refuses.
  if (namedBatchHere(c, sourceNumber, l, "sc"))
    takeFromLayers(c,
                   c.run ? runLayers(*c.run, goods, &warehouse, &sourceNumber, l, "sc")
                         : loadCandidates(kLayerColumns +
                                              QStringLiteral("where gl_flag='sc' and gl_sysl>0 and gl_djh=? and id2=? and "
                                                             "g_sn=? and ck_sn=? order by gl_kdrq,id"),
                                          {sourceNumber, l, goods, warehouse}),
                   Id2::Zero);
  // Then the oldest production batches of the warehouse.
  if (c.q > 0)
    takeFromLayers(c,
                   c.run ? runLayers(*c.run, goods, &warehouse, nullptr, 0, "sc")
                         : loadCandidates(kLayerColumns +
                                              QStringLiteral("where gl_flag='sc' and gl_sysl>0 and g_sn=? and ck_sn=? "
                                                             "order by gl_kdrq,id"),
                                          {goods, warehouse}),
                   Id2::Zero);
  if (c.q > 0) {
    Call rest = makeCall(number, goods, warehouse, date, code, l, c.q, c.run);
    return round8(c.running + consumeLotsCall(rest, l, true, Id2::Zero).cost);
  }
  return c.running;
}

double consumeDeptIssueLots(const QString& issueNumber, const QString& goods, const QString& warehouse,
                            const QString& date, const QString& link, const QString& layerNumber, double quantity,
                            double unitCost) {
  if (isZero(quantity)) return 0;
  const qlonglong l = linkValue(link);
  Call c = makeCall(issueNumber, goods, warehouse, date, QStringLiteral("ly"), l, quantity);
  takeFromLayers(c, layersNamed(c, layerNumber, l), Id2::Zero);
  if (c.q > 0) takeFromLayers(c, openLayers(c), Id2::Zero);
  settleShortfall(c, unitCost, Id2::Zero, QStringLiteral("LY"));
  books::write(QStringLiteral("update jxc_cklist set id2=id where gl_djh=?"), {issueNumber});
  return c.running;
}

double returnDeptIssueLots(const QString& returnNumber, const QString& goods, const QString& warehouse,
                         const QString& date, const QString& link, const QString& issueNumber,
                           const QString& lineId, double quantity, double unitCost) {
  if (isZero(quantity)) return 0;
  const qlonglong l = linkValue(link);
  Call c = makeCall(returnNumber, goods, warehouse, date, QStringLiteral("lt"), l, quantity);
  giveBackToPieces(c,
                   loadCandidates(kPieceColumns +
                                      QStringLiteral("where gl_flag='ly' and gl_sysl>0 and g_sn=? and gl_djh=? and "
                                                     "ckid=? order by gl_kdrq desc,id desc"),
                                  {goods, issueNumber, l}));
  if (c.q > 0)
    giveBackToPieces(c,
                     loadCandidates(kPieceColumns +
                                        QStringLiteral("where gl_flag='ly' and gl_sysl>0 and g_sn=? and ck_sn=? "
                                                       "order by gl_kdrq,id"),
                                    {goods, warehouse}));
  const double total = roundTotal(c.q > 0 ? c.running + valueAtCost(c.q, unitCost) : c.running);
  // Named by the return line's id, as a sales return's layer is; it holds what came back at
  // what it cost.
  books::write(
      QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,"
                     "id2) values ('lt',?,?,?,?,?,?,?,0,?,?)"),
      {returnNumber, day(date), goods, unitCostOf(total, round8(quantity)), round8(quantity), total, round8(quantity),
       warehouse, lineId.toLongLong()});
  coverOwedPieces(returnNumber);
  return total;
}

namespace {

// A material's need beyond its batches, taken as a piece of no batch at the reference purchase
// price: the call's quantity is covered.
void takeBeyondBatches(Call& c) {
  const double price = goodsPurchasePrice(c.goods);
  const double value = valueAtCost(c.q, price);
  c.running = round8(c.running + value);
  insertPiece(c, c.q, price, value, c.q, QString(), 0, Id2::Zero, 0);
  c.q = 0;
}

// The cost of `quantity` of the material taken from its warehouse's batches, oldest first
// (consumed, or only priced), a need beyond them at the reference purchase price.
double materialLotCost(const QString& orderNumber, const QString& material, const QString& warehouse,
                       const QString& date, bool consume, double quantity) {
  Call c = makeCall(orderNumber, material, warehouse, date, QStringLiteral("pl"), 0, quantity);
  if (!isZero(quantity)) {
    if (consume) {
      // The oldest few layers at a time: a need is mostly covered by the first of many.  Every
      // layer read is either emptied or covers the rest, so the next read starts after it.
      constexpr int kPage = 8;
      for (;;) {
        const std::vector<Candidate> page =
            loadCandidates(kLayerColumns +
                               QStringLiteral("where gl_sysl>0 and g_sn=? and ck_sn=? order by gl_kdrq,id limit ?"),
                           {c.goods, c.warehouse, kPage});
        takeFromLayers(c, page, Id2::Zero);
        if (c.q <= 0 || int(page.size()) < kPage) break;
      }
    } else {
      const auto layers = openLayers(c);
      // Pricing only: the same pieces, added up without writing.
      for (const Candidate& l : layers) {
        if (c.q <= 0) break;
        const double piece = l.sysl >= c.q ? c.q : l.sysl;
        c.q = round8(c.q - piece);
        c.running = round8(c.running + pieceValue(l.value, l.sysl, piece, l.cost));
      }
    }
  }
  if (c.q > 0 && consume) takeBeyondBatches(c);
  if (c.q > 0 && !consume) return round8(c.running + valueAtCost(c.q, goodsPurchasePrice(material)));
  return c.running;
}

}  // namespace

void consumeMaterialLots(const QString& orderNumber, const QString& product, const QString& material,
                         const QString& warehouse, const QString& date, double perUnit, double quantity) {
  const double total = materialLotCost(orderNumber, material, warehouse, date, false, quantity);
  const double unit = unitCostOf(total, quantity);
  books::write(
      QStringLiteral("insert into jxc_scjgdwshpl (g_sn,pl_gsn,pl_dj,pl_cb,pl_zcb,pl_zsl,a_name) values "
                     "(?,?,?,?,?,?,?)"),
      {product, material, unit, round8(unit * perUnit), round8(total), round8(quantity), operatorName()});
}

double takeMaterialFromBatches(const QString& orderNumber, const QString& material, const QString& warehouse,
                               const QString& date, double quantity) {
  return materialLotCost(orderNumber, material, warehouse, date, true, quantity);
}

double consumeScrapLots(const QString& orderNumber, const QString& goods, const QString& warehouse,
                        const QString& date, const QString& link, double quantity) {
  if (isZero(quantity)) return 0;
  const qlonglong l = linkValue(link);
  // Every piece carries the scrapped line's link (ckid), by which its reversal finds them.
  Call c = makeCall(orderNumber, goods, warehouse, date, QStringLiteral("bf"), l, quantity);
  takeFromLayers(c,
                 loadCandidates(kLayerColumns +
                                    QStringLiteral("where gl_sysl>0 and g_sn=? and ck_sn=? and gl_djh=? and id2=? "
                                                   "order by gl_kdrq,id"),
                                {goods, warehouse, orderNumber, l}),
                 Id2::Zero);
  if (c.q > 0) consumeLotsCall(c, l, false, Id2::Zero);
  return c.running;
}


// A run's layers: those open when it began, in the order gl_kdrq, id, with what remains of
// each as the run took from it; the pieces it took, in the order they were taken.
struct LotRun::State {
  struct Layer {
    qlonglong id = 0;
    double remaining = 0;  // gl_sysl as stored (the open test reads it unrounded, as the select does)
    double cost = 0;
    double value = 0;      // what the batch is worth now
    double took = 0;       // what the run's pieces took from it, to be added to gl_ckzcb
    qlonglong id2 = 0;
    QString number, goods, warehouse, flag;
    bool hasWarehouse = false;
    bool taken = false;    // taken from by the run, to be written
  };
  QString warehouse;
  std::vector<Layer> layers;
  std::unordered_map<qlonglong, size_t> byId;
  std::vector<qlonglong> changed;  // layers taken from, in the order first taken
  std::vector<QVariantList> pieces;
  std::vector<QVariantList> saleLines;  // a sale's lines: id, cost per base unit, total cost
  bool piecesById = false;  // pieces written together carry their own id as id2
};

namespace {

void keepPiece(LotRun::State& run, QVariantList piece) { run.pieces.push_back(std::move(piece)); }
void keepSaleLine(LotRun::State& run, QVariantList line) { run.saleLines.push_back(std::move(line)); }

void keepRemaining(LotRun::State& run, qlonglong layer, double remaining, double value, double taken) {
  LotRun::State::Layer& l = run.layers[run.byId.at(layer)];
  l.remaining = remaining;
  l.value = value;
  l.took = round8(l.took + taken);
  if (!l.taken) run.changed.push_back(layer);
  l.taken = true;
}

// The run's open layers of the goods, as the selects above find them: in the warehouse when
// given, named by the layer number (coalesce(gl_djh,'')) and the link when given, of the
// movement code gl_flag when given.
std::vector<Candidate> runLayers(const LotRun::State& run, const QString& goods, const QString* warehouse,
                                 const QString* layerNumber, qlonglong link, const char* flag) {
  std::vector<Candidate> out;
  for (const LotRun::State::Layer& l : run.layers) {
    if (!(l.remaining > 0) || l.goods != goods) continue;
    if (flag && l.flag != QLatin1String(flag)) continue;
    if (warehouse && !(l.hasWarehouse && l.warehouse == *warehouse)) continue;
    if (layerNumber && !(l.number == *layerNumber && l.id2 == link)) continue;
    out.push_back(Candidate{l.id, round8(l.remaining), l.cost, l.id2, l.number, l.value});
  }
  return out;
}

// What a run reads of a layer, in the order keepLayers() takes it.
const QString kRunLayerColumns = QStringLiteral("id,gl_sysl,gl_dj,id2,gl_djh,g_sn,ck_sn,gl_kdrq,gl_flag,") +
                                 batchValueSql(QStringLiteral("jxc_rklist"));

// The layers `r` read (kRunLayerColumns) added to the run, each once, in their order.
void keepLayers(LotRun::State& run, const Rows& r) {
  run.layers.reserve(run.layers.size() + static_cast<size_t>(r.size()));
  for (int i = 0; i < r.size(); ++i) {
    if (run.byId.count(r.integer(i, 0))) continue;
    run.byId[r.integer(i, 0)] = run.layers.size();
    run.layers.push_back(LotRun::State::Layer{.id = r.integer(i, 0),
                                              .remaining = r.num(i, 1),
                                              .cost = r.num(i, 2),
                                              .value = r.num(i, 9),
                                              .id2 = r.integer(i, 3),
                                              .number = r.str(i, 4),
                                              .goods = r.str(i, 5),
                                              .warehouse = r.str(i, 6),
                                              .flag = r.str(i, 8),
                                              .hasWarehouse = !r.value(i, 6).isNull()});
  }
}

}  // namespace

LotRun::LotRun(const QString& lineTable, const QString& number, const QString& warehouse,
               const QString& sourceColumn)
    : state_(std::make_unique<State>()) {
  state_->warehouse = warehouse;
  // The open layers of the lines' goods in the warehouse, and those of the source documents
  // the lines name in any warehouse: each part read along its index.
  const QString goods = QStringLiteral("g_sn in (select g_sn from ") + lineTable + QStringLiteral(" where gl_djh=?)");
  const QString columns =
      QStringLiteral("select ") + kRunLayerColumns + QStringLiteral(" from jxc_rklist where gl_sysl>0 and ");
  Rows r = select(columns + QStringLiteral("ck_sn=? and ") + goods + QStringLiteral(" union all ") + columns +
                      QStringLiteral("gl_djh in (select ") + sourceColumn + QStringLiteral(" from ") + lineTable +
                      QStringLiteral(" where gl_djh=? and ") + sourceColumn + QStringLiteral("<>'') and ") + goods +
                      QStringLiteral(" order by gl_kdrq,id"),
                  {warehouse, number, number, number});
  // A layer of the warehouse that a line also names comes twice, side by side.
  keepLayers(*state_, r);
}

LotRun::~LotRun() = default;

void LotRun::namePiecesByTheirIds() { state_->piecesById = true; }

LotRun::State* LotRun::stateOf(LotRun* run, const QString& warehouse) {
  if (!run) return nullptr;
  if (warehouse != run->state_->warehouse) throw std::logic_error("a run of consumptions serves one warehouse");
  return run->state_.get();
}

namespace {

// Each in one statement over the rows handed to it (rowsTable): what the layers taken from
// hold and their pieces took, the pieces, and the costs of a sale's lines that took their
// pieces in the run.
void writeRunSaleLines(LotRun::State& s) {
  if (s.saleLines.empty()) return;
  using T = RowsColumn::Type;
  QVariantList params;
  const QString v = rowsTable(
      {{QStringLiteral("i"), T::Integer}, {QStringLiteral("u"), T::Number}, {QStringLiteral("z"), T::Number}},
      s.saleLines, QStringLiteral("v"), params);
  // The sales screen keeps the unit cost per entered unit.
  const QString unit = sqlRound(QStringLiteral("coalesce(g_zhxs,1)*v.u"), moneyDecimals());
  books::write(QStringLiteral("update jxc_lsxssp set ls_cbj=") + unit + QStringLiteral(",ls_cbj2=") + unit +
                   QStringLiteral(",ls_zcb=v.z from ") + v + QStringLiteral(" where jxc_lsxssp.id=v.i"),
               params);
}

void writeRunBatches(LotRun::State& s) {
  if (s.changed.empty()) return;
  std::vector<QVariantList> rows;
  rows.reserve(s.changed.size());
  for (qlonglong id : s.changed) {
    const LotRun::State::Layer& l = s.layers[s.byId.at(id)];
    rows.push_back({id, l.remaining, l.took});
  }
  using T = RowsColumn::Type;
  QVariantList params;
  const QString v = rowsTable(
      {{QStringLiteral("i"), T::Integer}, {QStringLiteral("s"), T::Number}, {QStringLiteral("t"), T::Number}}, rows,
      QStringLiteral("v"), params);
  books::write(QStringLiteral("update jxc_rklist set gl_sysl=v.s,gl_ckzcb=") + batchTookSql(QStringLiteral("+v.t")) +
                   QStringLiteral(" from ") + v + QStringLiteral(" where jxc_rklist.id=v.i"),
               params);
}

void writeRunPieces(LotRun::State& s) {
  if (s.pieces.empty()) return;
  // A piece's columns in the order insertPiece() gives them; a piece of no layer keeps its
  // missing number (NULL), as the same piece written alone does.
  using T = RowsColumn::Type;
  static const std::vector<RowsColumn> columns{
      {QStringLiteral("f"), T::Text},   {QStringLiteral("n"), T::Text},    {QStringLiteral("d"), T::Text},
      {QStringLiteral("g"), T::Text},   {QStringLiteral("q"), T::Number},  {QStringLiteral("c"), T::Number},
      {QStringLiteral("z"), T::Number}, {QStringLiteral("r"), T::Number},  {QStringLiteral("l"), T::Text},
      {QStringLiteral("w"), T::Text},   {QStringLiteral("rk"), T::Integer}, {QStringLiteral("ck"), T::Integer}};
  const QString names =
      QStringLiteral("gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid");
  const QString values = QStringLiteral("v.f,v.n,v.d,v.g,v.q,v.c,v.z,v.r,v.l,v.w,v.rk,v.ck");
  QVariantList params;
  const QString v = rowsTable(columns, s.pieces, QStringLiteral("v"), params);
  // In the order they were taken: their ids keep that order.
  if (s.piecesById) {
    // The ids the table will give them, written as their id2 in the same pass rather than by
    // a second one over the new rows.
    books::write(QStringLiteral("insert into jxc_cklist (id,") + names + QStringLiteral(",id2) select v.i,") + values +
                     QStringLiteral(",v.i from ") + rowsWithNewIds(QStringLiteral("jxc_cklist"), v) +
                     QStringLiteral(" order by v.k"),
                 params);
  } else {
    books::write(QStringLiteral("insert into jxc_cklist (") + names + QStringLiteral(",id2) select ") + values +
                     QStringLiteral(",0 from ") + v + QStringLiteral(" order by v.k"),
                 params);
  }
}

// Writes what the run took, and starts it afresh over the layers as they are now.
void writeRun(LotRun::State& s) {
  writeRunBatches(s);
  writeRunPieces(s);
  writeRunSaleLines(s);
  for (qlonglong id : s.changed) {
    s.layers[s.byId.at(id)].taken = false;
    s.layers[s.byId.at(id)].took = 0;
  }
  s.changed.clear();
  s.pieces.clear();
  s.saleLines.clear();
}

}  // namespace

void LotRun::write() { writeRun(*state_); }

namespace {

// A goods in a warehouse whose batches a run reads a page at a time: how many it reads at once,
// where the last page read ended, and whether it came back full (more may follow).
constexpr int kLayerPage = 8;
using GoodsInWarehouse = std::pair<QString, QString>;
struct PageEnd {
  QString date;
  qlonglong id = 0;
  bool full = false;
};

void notePages(const Rows& r, std::map<GoodsInWarehouse, PageEnd>& ends) {
  std::map<GoodsInWarehouse, int> read;
  for (int i = 0; i < r.size(); ++i) {
    const GoodsInWarehouse key{r.str(i, 5), r.str(i, 6)};
    PageEnd& e = ends[key];
    e.date = r.str(i, 7);
    e.id = r.integer(i, 0);
    e.full = ++read[key] == kLayerPage;
  }
}

// The oldest open batches of each goods in each warehouse, a page of each, in one statement.
void readFirstPages(LotRun::State& run, const std::vector<GoodsInWarehouse>& ledgers,
                    std::map<GoodsInWarehouse, PageEnd>& ends) {
  if (ledgers.empty()) return;
  std::vector<QVariantList> rows;
  rows.reserve(ledgers.size());
  for (const GoodsInWarehouse& l : ledgers) rows.push_back({l.first, l.second});
  using T = RowsColumn::Type;
  QVariantList params;
  const QString v =
      rowsTable({{QStringLiteral("g"), T::Text}, {QStringLiteral("w"), T::Text}}, rows, QStringLiteral("v"), params);
  const QString page = QStringLiteral(" from jxc_rklist where g_sn=v.g and ck_sn=v.w and gl_sysl>0 order by gl_kdrq,id "
                                      "limit ") +
                       QString::number(kLayerPage);
  // Each page one seek of the open batches' index.
  QString sql;
  if (conn().joinsLateral())
    sql = QStringLiteral("select r.* from ") + v + QStringLiteral(" cross join lateral (select ") + kRunLayerColumns +
          page + QStringLiteral(") r order by v.k,r.gl_kdrq,r.id");
  else
    sql = QStringLiteral("select ") + kRunLayerColumns + QStringLiteral(" from ") + v +
          QStringLiteral(" cross join jxc_rklist where jxc_rklist.id in (select id") + page +
          QStringLiteral(") order by v.k,jxc_rklist.gl_kdrq,jxc_rklist.id");
  const Rows r = select(sql, params);
  keepLayers(run, r);
  notePages(r, ends);
}

// The next page of the goods' open batches in the warehouse, after the last one read: none of
// them was taken from yet.  False when there is none.
bool readNextPage(LotRun::State& run, const GoodsInWarehouse& l, std::map<GoodsInWarehouse, PageEnd>& ends) {
  const PageEnd e = ends[l];
  if (!e.full) return false;
  const Rows r = select(QStringLiteral("select ") + kRunLayerColumns +
                            QStringLiteral(" from jxc_rklist where gl_sysl>0 and g_sn=? and ck_sn=? and (gl_kdrq>? or "
                                           "(gl_kdrq=? and id>?)) order by gl_kdrq,id limit ?"),
                        {l.first, l.second, e.date, e.date, e.id, kLayerPage});
  ends[l].full = false;
  keepLayers(run, r);
  notePages(r, ends);
  return !r.empty();
}

}  // namespace

// A run's batches and, for each material in its warehouse, where the pages read so far end.
struct MaterialLotRun::State {
  LotRun::State run;
  std::map<GoodsInWarehouse, PageEnd> ends;
};

MaterialLotRun::MaterialLotRun(const std::vector<std::pair<QString, QString>>& materialsInWarehouses)
    : state_(std::make_unique<State>()) {
  std::vector<GoodsInWarehouse> ledgers;
  for (const GoodsInWarehouse& key : materialsInWarehouses)
    if (state_->ends.emplace(key, PageEnd{}).second) ledgers.push_back(key);
  readFirstPages(state_->run, ledgers, state_->ends);
}

MaterialLotRun::~MaterialLotRun() = default;

double MaterialLotRun::take(const QString& orderNumber, const QString& material, const QString& warehouse,
                            const QString& date, double quantity) {
  LotRun::State& run = state_->run;
  const GoodsInWarehouse key{material, warehouse};
  Call c = makeCall(orderNumber, material, warehouse, date, QStringLiteral("pl"), 0, quantity, &run);
  if (!isZero(quantity)) {
    if (state_->ends.emplace(key, PageEnd{}).second) readFirstPages(run, {key}, state_->ends);
    takeFromLayers(c, runLayers(run, c.goods, &c.warehouse, nullptr, 0), Id2::Zero);
    while (c.q > 0 && readNextPage(run, key, state_->ends))
      takeFromLayers(c, runLayers(run, c.goods, &c.warehouse, nullptr, 0), Id2::Zero);
  }
  if (c.q > 0) takeBeyondBatches(c);
  return c.running;
}

void MaterialLotRun::write() { writeRun(state_->run); }

namespace {
// Why a give-back found no single target; the caller says what it cannot do then.
QString missingLayerMessage(const QString& layer, int touched) {
  return namedBatchText(layer) +
         (touched == 0 ? QStringLiteral("已不存在") : QStringLiteral("不唯一")) +
         QStringLiteral("，无法退回出库数量，");
}
QString missingPieceMessage(const QString& piece, int touched) {
  return QStringLiteral("单据【") + piece + QStringLiteral("】的出库记录") +
         (touched == 0 ? QStringLiteral("已不存在") : QStringLiteral("不唯一")) +
         QStringLiteral("，无法退回退货数量，");
}
QString layerOverflowMessage(const QString& layer) {
  return namedBatchText(layer) + QStringLiteral("退回后将超过其入库数量，");
}
QString pieceOverflowMessage(const QString& piece) {
  return QStringLiteral("单据【") + piece + QStringLiteral("】的出库记录退回后将超过其出库数量，");
}
const char* const kCannotCancel = "不能取消审核！";
const char* const kCannotCheck = "不能审核！";
}  // namespace

namespace {
// Where a restore gives the quantity of a row of jxc_cklist back to: the table, the row's
// column that names the target beside its gl_djh2, the condition that finds the target (its
// number and key bound in that order), and the refusal when not exactly one row is found.
struct GiveBack {
  const char* table;
  const char* keyColumn;
  const char* target;
  QString (*missing)(const QString& number, int touched);
  // The refusal when the target would hold more than its own quantity.
  QString (*beyond)(const QString& number);
  // A key of 0 names nothing: a shortfall piece came from no layer.
  bool zeroKeyNamesNothing = false;
  // The target is a batch, which keeps what its standing pieces took (gl_ckzcb): a piece
  // given back takes its value off it.
  bool keepsTook = false;
};
const GiveBack kBackToLayers{"jxc_rklist", "rkid", "coalesce(gl_djh,'')=? and id2=?", missingLayerMessage,
                             layerOverflowMessage, true, true};
const GiveBack kBackToPieces{"jxc_cklist", "id2", "gl_djh=? and id2=?", missingPieceMessage, pieceOverflowMessage};

// Adds the quantity of each row of jxc_cklist chosen by `where` (bound by `params`) back to
// exactly the row it names, or fails rather than lose quantity (which is why no tool may
// delete a layer or piece such a row still names) with the target's refusal and `refused`;
// a give-back that would raise the target above its own quantity is refused the same way.
void giveBack(const GiveBack& to, const QString& where, const QVariantList& params,
              const char* refused = kCannotCancel) {
  const QString table = QLatin1String(to.table), target = QLatin1String(to.target);
  const Rows r = select(QStringLiteral("select gl_djh2,gl_sl,") + QLatin1String(to.keyColumn) +
                            QStringLiteral(",gl_zcb from jxc_cklist where ") + where + QStringLiteral(" order by id"),
                        params);
  QString set = QStringLiteral(" set gl_sysl=") + sqlRound(QStringLiteral("gl_sysl+?"), 8);
  if (to.keepsTook) set += QStringLiteral(",gl_ckzcb=") + batchTookSql(QStringLiteral("-?"));
  // Never beyond the target's own quantity: that could only be a piece given back twice.
  const QString within = QStringLiteral(" and ") + sqlRound(QStringLiteral("gl_sysl+?"), 8) + QStringLiteral("<=gl_sl+") +
                         platform::kQuantityToleranceSql;
  for (int i = 0; i < r.size(); ++i) {
    const QString number = r.str(i, 0);
    const qlonglong key = r.integer(i, 2);
    if (key == 0 && to.zeroKeyNamesNothing) continue;
    QVariantList bound{r.num(i, 1)};
    if (to.keepsTook) bound << r.num(i, 3);
    bound << number << key << r.num(i, 1);
    const int touched =
        exec(QStringLiteral("update ") + table + set + QStringLiteral(" where ") + target + within, bound);
    if (touched == 1) continue;
    const int found = touched == 0 ? int(scalarNum(QStringLiteral("select count(*) from ") + table +
                                                       QStringLiteral(" where ") + target,
                                                   {number, key}))
                                   : touched;
    if (found == 1) throw CoreError(to.beyond(number) + QString::fromUtf8(refused));
    throw CoreError(to.missing(number, found) + QString::fromUtf8(refused));
  }
}

// The consumption rows chosen by `where` (bound by `params`) back to their layers, then deleted.
void restorePieces(const QString& where, const QVariantList& params) {
  giveBack(kBackToLayers, where, params);
  books::write(QStringLiteral("delete from jxc_cklist where ") + where, params);
}
}  // namespace

void restoreConsumedLots(const QString& number) {
  // Covered pieces go back to their batches at what they took, as every piece does; their
  // corrections go with them, and the covering documents book what is left of theirs.
  refuseSettledCorrections(QStringLiteral("gl_djh=?"), {number});
  const QStringList covering = coveringDocumentsOf(QStringLiteral("gl_djh=?"), {number});
  // The batches that get pieces back cover what other documents still owe there.
  const Rows refilled = select(QStringLiteral("select distinct b.g_sn,b.ck_sn from jxc_cklist k,jxc_rklist b where "
                                              "k.gl_djh=? and k.rkid<>0 and b.gl_djh=k.gl_djh2 and b.id2=k.rkid "
                                              "order by b.g_sn,b.ck_sn"),
                               {number});
  restorePieces(QStringLiteral("gl_djh=?"), {number});
  bookCoverCorrections(covering);
  for (int i = 0; i < refilled.size(); ++i) coverOwedInStock(refilled.str(i, 0), refilled.str(i, 1));
}

void restoreScrapLots(const QString& orderNumber, const QString& goods, const QString& link) {
  // The line's scrap pieces, and the covers and corrections of those it owed.
  const QString where = QStringLiteral(
      "gl_djh=? and ((gl_flag='bf' and g_sn=? and ckid=?) or (gl_flag in ('bq','bc') and ckid in (select s.id from "
      "jxc_cklist s where s.gl_flag='bf' and s.gl_djh=? and s.g_sn=? and s.ckid=?)))");
  const QVariantList params{orderNumber, goods, linkValue(link), orderNumber, goods, linkValue(link)};
  refuseSettledCorrections(where, params);
  const QStringList covering = coveringDocumentsOf(where, params);
  restorePieces(where, params);
  bookCoverCorrections(covering);
}

void giveBackEarlierPieces(const QString& number) {
  // In sound books a document about to be checked has no pieces: one look answers that.
  if (!exists(QStringLiteral("select 1 from jxc_cklist where gl_djh=? limit 1"), {number})) return;
  // Consumption pieces name their batches (a shortfall piece, of no batch, is skipped there);
  // give-backs, of no batch, name the piece they gave back to.
  giveBack(kBackToLayers, QStringLiteral("gl_djh=?"), {number}, kCannotCheck);
  giveBack(kBackToPieces,
           QStringLiteral("gl_djh=? and coalesce(rkid,0)=0 and coalesce(gl_flag,'') in ('xt','lt') and gl_sysl=0 and "
                          "coalesce(gl_djh2,'')<>''"),
           {number}, kCannotCheck);
  const QStringList covering = coveringDocumentsOf(QStringLiteral("gl_djh=?"), {number});
  books::write(QStringLiteral("delete from jxc_cklist where gl_djh=?"), {number});
  bookCoverCorrections(covering);
}

void restoreReturnedLots(const QString& number) {
  giveBack(kBackToPieces, QStringLiteral("gl_djh=?"), {number});
  deleteBatchesOf(number);
  books::write(QStringLiteral("delete from jxc_cklist where gl_djh=?"), {number});
}

std::optional<double> inLotRemaining(const QString& layerNumber, const QString& link) {
  if (!fifoCosting()) return 0.0;
  Rows r = select(QStringLiteral("select gl_sysl from jxc_rklist where coalesce(gl_djh,'')=? and id2=? order by id"),
                  {layerNumber, linkValue(link)});
  if (r.empty()) return std::nullopt;
  return roundTo(r.num(0, 0), qtyDecimals());
}

void rebuildOpeningStockRow(const QString& goods, const QString& warehouse) {
  books::write(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, warehouse});
  books::write(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl,kc_zcb) "
                              "select gl_sl,gl_dj,0,ck_sn,g_sn,gl_sl,gl_zje from jxc_goodslist "
                              "where gl_flag='qc' and g_sn=? and ck_sn=? order by id limit 1"),
               {goods, warehouse});
}

double goodsPurchasePrice(const QString& goods) {
  return roundTo(scalarNum(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goods}), moneyDecimals());
}
