/*
 * Reads, tests and writes the values of one goods line of a department issue, and decides what a
 * quick add does when a goods is short. The source chooses the table: staged rows live in
 * jxc_tempspxf2, issue lines in jxc_bmlysp. Values are loaded by issueLineValues, tested by
 * prepareIssueLineWrite and stored by writeIssueLineValues; the writer repeats neither the
 * quantity nor the stock test, so the test has to come first. Quick adds pass through
 * quickAddStep, then quickAddStages and afterQuickAdd, and the memory the latter returns goes into
 * the next step.
 */
#include "production/issuelines.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "production/deptissues.h"
#include "platform/numbers.h"

namespace production {

using books::exec;
using books::Rows;
using books::select;

namespace {

// The goods' own fields the editor shows.
bool readGoods(const QString& goods, IssueLineValues& v) {
  const Rows g = select(QStringLiteral("select g_name,gg_name,dw_name,color_name,g_sccs,g_bz from jxc_goods where g_sn=?"),
                        {goods});
  // Leaves v untouched when the goods row is gone; issueLineValues turns the false into nullopt.
  if (g.empty()) return false;
  v.goods = goods;
  v.name = g.str(0, 0);
  v.spec = g.str(0, 1);
  v.baseUnit = g.str(0, 2);
  v.colour = g.str(0, 3);
  v.maker = g.str(0, 4);
  v.goodsNote = g.str(0, 5);
  return true;
}

// Under FIFO: what is left of the batch the values name; the oldest open batch (price and all)
// when that batch is gone or none is named.
void settleLot(const IssueTarget& target, IssueLineValues& v, bool takeOldest) {
  // Outside FIFO the batch number and key loaded from the row stay as they are, so a later write
  // puts back the same ones.
  if (!books::fifoCosting()) return;
  const std::optional<double> left =
      takeOldest ? std::nullopt : documents::lotRemaining({v.lot.number, v.lot.key});
  // Only the remaining quantity is refreshed here; the row keeps the unit and price it was written
  // with.
  if (left) {
    v.lot.remaining = *left;
    return;
  }
  const QList<documents::OpenLot> lots = issueLots(v.goods, target.warehouse);
  // Cleared before the list is tested, so that with no open batch the line does not go on naming
  // one that is gone.
  v.lot = {};
  if (lots.isEmpty()) return;
  v.lot = lots.first();
  // The batch price is taken without a unit factor, so the unit has to go back to the base unit
  // together with it.
  v.unit = v.baseUnit;
  v.price = v.lot.price;
}

}  // namespace

// The draft stays null, which is what makes pending() true. Without a header row the warehouse and
// date stay empty.
IssueTarget pendingIssueTarget(const QString& number) {
  const Rows h = select(QStringLiteral("select ck_sn,ly_rq from jxc_bmlyd where gl_djh=? order by id limit 1"), {number});
  IssueTarget t{.pendingNumber = number};
  if (!h.empty()) {
    t.warehouse = h.str(0, 0);
    t.date = h.str(0, 1).left(10);
  }
  return t;
}

QList<documents::OpenLot> issueLots(const QString& goods, const QString& warehouse) {
  return documents::openLots(goods, warehouse);
}

// The cost, the stock test and the stored base quantity all take their factor from here, so they
// agree: with a factor of 12, 2 units count as 24 base units.
double issueUnitFactor(const QString& goods, const QString& unit) {
  return books::settingOn(QStringLiteral("cs_fzdw")) ? unitFactor(goods, unit) : 1.0;
}

double issueUnitCost(const IssueTarget& target, const QString& goods, const QString& unit) {
  return costPriceAtDate(goods, target.warehouse, target.date) * issueUnitFactor(goods, unit);
}

std::optional<IssueLineValues> issueLineValues(const IssueTarget& target, IssueLineSource source, const QString& goods,
                                               qlonglong id) {
  IssueLineValues v;
  QString code = goods;
  Rows row;
  // Both selects list their columns in the same order, because the reads by position further down
  // serve either table.
  if (source == IssueLineSource::StagedRow) {
    row = select(QStringLiteral("select g_sn,ts_sl,ts_dj,dw_name,ts_note,gl_djh2,idck from jxc_tempspxf2 where id=?"), {id});
    if (row.empty()) return std::nullopt;
  } else if (source != IssueLineSource::NewStaged) {
    row = select(QStringLiteral("select g_sn,ly_sl,ly_dj,dw_name,t_ph,gl_djh2,idck from jxc_bmlysp where id=?"), {id});
    if (row.empty()) return std::nullopt;
  }
  // The stored row decides the goods; the `goods` argument counts only for a new staged line.
  if (!row.empty()) code = row.str(0, 0);
  if (!readGoods(code, v)) return std::nullopt;
  v.stock = stockQty(target.warehouse, code).toDouble();
  if (row.empty()) {
    v.unit = v.baseUnit;
    // This cost stands under moving average, and under FIFO when no batch is open; otherwise
    // settleLot replaces it with the batch price.
    v.price = issueUnitCost(target, code, QString());
    settleLot(target, v, true);
    return v;
  }
  v.qty = row.num(0, 1);
  v.price = row.num(0, 2);
  v.unit = row.str(0, 3).isEmpty() ? v.baseUnit : row.str(0, 3);
  v.remark = row.str(0, 4);
  v.lot.number = row.str(0, 5);
  v.lot.key = row.integer(0, 6);
  // Has to come last: it looks up the batch number and key just read, and may overwrite the unit
  // and price.
  settleLot(target, v, false);
  return v;
}

docs::Prepared prepareIssueLineWrite(const IssueLineValues& v) {
  docs::Prepared p;
  if (v.qty <= 0) {
    p.refusal = QStringLiteral("数量不能为0或负数，重新输入！");
    return p;
  }
  // Stock is kept in base units, so 3 units with a factor of 12 need 36, and a stock of 30 is
  // short.
  const double need = v.qty * issueUnitFactor(v.goods, v.unit);
  const bool fifo = books::fifoCosting();
  // A named batch that holds less gives what it has and the warehouse's other batches the
  // rest, as the check takes them: only the warehouse as a whole can fall short.
  if (need <= v.stock + platform::kQuantityTolerance) return p;
  const QString head = fifo ? QStringLiteral("当前批次可用数量小于出库数量") : QStringLiteral("领用数量不能大于库存数量");
  if (books::negativeStockAllowed())
    p.questions << head + QStringLiteral("，领用后将产生负库存，继续领用吗?");
  else
    p.refusal = head + QStringLiteral("，重新输入！");
  return p;
}

documents::PendingChange writeIssueLineValues(IssueLineSource source, qlonglong id, const IssueLineValues& v,
                                              const QString& operatorName) {
  const double factor = issueUnitFactor(v.goods, v.unit);
  // Rounded before the total is worked out, so that the total belongs to the stored price: with 2
  // decimals 1.234 is stored as 1.23 and the total is taken from 1.23.
  const double price = roundTo(v.price, books::moneyDecimals());
  const double total = deptLineTotal(v.qty, price);
  const QString barcode = unitBarcode(v.goods, v.unit);
  const QString remark = issueRemark(v.remark);
  const QString unit = v.unit.isEmpty() ? v.baseUnit : v.unit;
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Tested inside the transaction that writes the line. Each early return of this method comes
  // before its first write.
  if (source == IssueLineSource::PendingLine) {
    if (auto refused = documents::pendingLineRefusal(issueKind(), id)) return documents::PendingChange::refusedWith(refused);
  }
  switch (source) {
    case IssueLineSource::NewStaged:
      // ts_zsl holds the quantity in base units and ts_zhdj the factor. The operator is stored
      // only on insert; the updates below leave a_name alone.
      exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_sl,ts_dj,ts_zje,ts_zsl,ts_zhdj,ts_note,dw_name,g_sptm,"
                          "gl_djh2,idck,ts_dzl,a_name) values (?,?,?,?,?,?,?,?,?,?,?,0,?)"),
           {v.goods, round8(v.qty), price, total, round8(v.qty * factor), factor, remark, unit, barcode, v.lot.number,
            v.lot.key, operatorName});
      break;
    case IssueLineSource::StagedRow:
      if (!books::exists(QStringLiteral("select id from jxc_tempspxf2 where id=?"), {id}))
        return documents::PendingChange::done(false);
      exec(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_dj=?,ts_zje=?,ts_zsl=?,ts_zhdj=?,ts_note=?,dw_name=?,"
                          "g_sptm=?,gl_djh2=?,idck=? where id=?"),
           {round8(v.qty), price, total, round8(v.qty * factor), factor, remark, unit, barcode, v.lot.number, v.lot.key,
            id});
      break;
    case IssueLineSource::EntryLine:
    case IssueLineSource::PendingLine: {
      // Serves twice: an empty number means the line is gone, any other is the issue whose total
      // is rewritten below.
      const QString number = books::scalar(QStringLiteral("select gl_djh from jxc_bmlysp where id=?"), {id});
      if (number.isEmpty()) return documents::PendingChange::done(false);
      exec(QStringLiteral("update jxc_bmlysp set t_ph=?,ly_sl=?,ly_dj=?,ly_zje=?,ly_zsl=?,g_zhxs=?,dw_name=?,g_sptm=?,"
                          "gl_djh2=?,idck=? where id=?"),
           {remark, round8(v.qty), price, total, round8(v.qty * factor), factor, unit, barcode, v.lot.number, v.lot.key,
            id});
      // After the update, so that the total takes in the new line, and before the commit, so that
      // both are kept together.
      if (source == IssueLineSource::PendingLine) rewriteIssueTotal(number);
      break;
    }
  }
  tx.commit();
  return documents::PendingChange::done();
}

QuickAddStep quickAddStep(const QString& goods, double stock, double qty, const QString& warehouse,
                          ShortageMemory memory) {
  using Kind = QuickAddStep::Kind;
  const bool short_ = stock + platform::kQuantityTolerance < qty;
  if (short_ && memory == ShortageMemory::Declined) return {Kind::Skip, {}};
  const bool negativeAllowed = books::negativeStockAllowed();
  if (books::fifoCosting()) {
    if (documents::oldestLot(goods, warehouse, qty)) return {Kind::Stage, {}};
    // Needed besides the first test: batches of 6 and 5 make a stock of 11, which covers 10, yet
    // no single batch does.
    if (memory == ShortageMemory::Declined) return {Kind::Skip, {}};
    if (!negativeAllowed) return {Kind::Refuse, QStringLiteral("该商品批次可用数量小于出库数量，重新输入！")};
    return {Kind::Ask, QStringLiteral("该商品批次可用数量小于出库数量，领用后将产生负库存，继续领用吗?")};
  }
  // An accepted shortage stages without looking at the negative stock setting again.
  if (!short_ || memory == ShortageMemory::Accepted) return {Kind::Stage, {}};
  if (!negativeAllowed) return {Kind::Refuse, QStringLiteral("领用数量不能大于库存数量，重新输入！")};
  return {Kind::Ask, QStringLiteral("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?")};
}

ShortageMemory afterQuickAdd(const QuickAddStep& step, bool yes, ShortageMemory memory) {
  switch (step.kind) {
    case QuickAddStep::Kind::Refuse:
      return ShortageMemory::Declined;
    case QuickAddStep::Kind::Ask:
      if (!yes) return ShortageMemory::Declined;
      // Under FIFO each goods without a batch is asked about.
      return books::fifoCosting() ? memory : ShortageMemory::Accepted;
    default:
      return memory;
  }
}

// The answer counts only for an Ask; a Refuse or Skip stages nothing whatever `yes` holds.
bool quickAddStages(const QuickAddStep& step, bool yes) {
  return step.kind == QuickAddStep::Kind::Stage || (step.kind == QuickAddStep::Kind::Ask && yes);
}

}  // namespace production
