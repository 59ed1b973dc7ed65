#include "core/processingposting.h"

#include <functional>
#include <map>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/guardedaction.h"
#include "core/oplog.h"
#include "core/ordermaterials.h"
#include "core/postingrows.h"
#include "core/rights.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;

namespace {

struct OrderHeader {
  QString warehouse, time, handler, department, departmentName, note;
};

// The checked header with its department; gone master rows, product or material goods and
// material warehouses refuse the check.
OrderHeader orderHeader(const QString& number) {
  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.jg_scrq,a.u_sn,a.de_sn,d.de_name,a.jg_note from "
                                             "jxc_scjgd a,jxc_user b,jxc_ckxx c,jxc_dept d where a.u_sn=b.u_sn and "
                                             "a.ck_sn=c.ck_sn and a.de_sn=d.de_sn and a.jg_status=1 and a.gl_djh=? "
                                             "order by a.id desc limit 1"),
                              number, QStringLiteral("经办人、仓库或生产部门"), {QStringLiteral("jxc_scjgdlb")});
  const QString material = scalar(QStringLiteral("select m.pl_gsn from jxc_scjgdpl m where m.gl_djh=? and not exists "
                                                 "(select 1 from jxc_goods d where d.g_sn=m.pl_gsn) order by m.id limit 1"),
                                  {number});
  if (!material.isEmpty())
    throw CoreError(QStringLiteral("单据中的配料“") + material + QStringLiteral("”不存在，不能审核！"));
  const QString warehouse = scalar(QStringLiteral("select coalesce(m.ck_sn,'') from jxc_scjgdpl m where m.gl_djh=? "
                                                  "and not exists (select 1 from jxc_ckxx f where f.ck_sn=m.ck_sn) "
                                                  "order by m.id limit 1"),
                                   {number});
  if (!warehouse.isEmpty() ||
      exists(QStringLiteral("select id from jxc_scjgdpl where gl_djh=? and (ck_sn is null or ck_sn='') limit 1"),
             {number}))
    throw CoreError(QStringLiteral("单据中配料的仓库“") + warehouse + QStringLiteral("”不存在，不能审核！"));
  return {h.str(0, 0), h.str(0, 1), h.str(0, 2), h.str(0, 3), h.str(0, 4), h.str(0, 5)};
}

// The labour of every product whose goods carries a rate, at the goods' current rate.
void bookWages(const QString& number, const OrderHeader& h) {
  const Rows lines = select(QStringLiteral("select coalesce(a.jg_sl,0)*b.g_rgf from jxc_scjgdlb a,jxc_goods b where "
                                           "a.g_sn=b.g_sn and b.g_rgf>0 and a.gl_djh=? order by a.id"),
                            {number});
  for (int i = 0; i < lines.size(); ++i)
    writeIncomeOrExpense({.number = number,
                          .date = h.time,
                          .handler = h.handler,
                          .note = processingWages(),
                          .amount = -lines.num(i, 0),
                          .type = QStringLiteral("应付工资"),
                          .source = QStringLiteral("费用"),
                          .flag = QStringLiteral("1"),
                          .department = h.department});
}

// FIFO: the materials consume their batches; each material line takes the value of the pieces
// it took, and each product line what its materials took: value out = value consumed.
void consumeMaterials(const QString& number, const OrderHeader& h) {
  const OrderMaterialCosts costs =
      consumeOrderMaterials(number,
                            QStringLiteral("select id,g_sn,pl_gsn,ck_sn,coalesce(pl_sl,0),coalesce(pl_zsl,0) from "
                                           "jxc_scjgdpl where gl_djh=? order by id"),
                            h.time);
  writeMaterialLineCosts(QStringLiteral("jxc_scjgdpl"), costs.lines);
  // Several lines of one product share what its materials took: the products take in what the
  // materials gave, once, each line at its own share; a product no material line names, nothing.
  shareProductCosts(number, costs.products,
                    QStringLiteral("select id,g_sn,coalesce(jg_sl,0) from jxc_scjgdlb where gl_djh=? order by id"),
                    QStringLiteral("update jxc_scjgdlb set jg_cb=?,jg_zcb=? where id=?"));
}

// What a product line takes in at, over the line b: its material cost, with its labour when
// cs_cs024 counts it.
struct ProductValue {
  QString unit, total;
};
ProductValue productValue() {
  if (settingOn(QStringLiteral("cs_cs024")))
    return {QStringLiteral("coalesce(b.jg_cb,0)+coalesce(b.jg_rgf,0)"),
            QStringLiteral("coalesce(b.jg_zcb,0)+coalesce(b.jg_zrgf,0)")};
  return {QStringLiteral("coalesce(b.jg_cb,0)"), QStringLiteral("coalesce(b.jg_zcb,0)")};
}

// The ledger rows: products in at the material cost (with labour when it counts), then the
// materials out of their own warehouses; walked as the step writes them.
void writeOrderLedger(stock::Step& step, const QString& number, const OrderHeader& h) {
  const ProductValue v = productValue();
  const QString& unit = v.unit;
  const QString& value = v.total;
  const QString columns = QStringLiteral(
      "gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,gl_fdmc,g_xlh,t_ph,"
      "ck_sn,ghs_sn,ghs_name,gl_note");
  // A product row names its line (id2), as the line's batch does.
  step.writeLedgerRows(QStringLiteral("jg"), columns + QStringLiteral(",id2"),
                       QStringLiteral("?,d.g_name,") + unit + QLatin1Char(',') + unit +
                           QStringLiteral(",coalesce(b.jg_sl,0),coalesce(b.jg_sl,0),") + value + QLatin1Char(',') +
                           value +
                           QStringLiteral(",0,0,0,0,1,'','','',f.ck_sn,?,?,?,b.id2 from jxc_scjgdlb b,jxc_goods d,jxc_user e,"
                                          "jxc_ckxx f where b.g_sn=d.g_sn and e.u_sn=? and f.ck_sn=? and b.gl_djh=? "
                                          "order by b.id"),
                       {h.time, h.department, h.departmentName, h.note, h.handler, h.warehouse, number});
  // A material line takes the product line's operator; its goods are the material.
  // The materials' cost columns carry what they left at too (under FIFO what their pieces were worth).
  step.writeLedgerRows(
      QStringLiteral("pl"), columns + QStringLiteral(",gl_cbj,gl_zcb"),
      QStringLiteral("?,d.g_name,b.pl_dj,b.pl_dj,-1*b.pl_zsl,b.pl_zsl,-1*b.pl_zcb,-1*b.pl_zcb,0,0,0,0,1,'','','',f.ck_sn,"
                     "?,?,?,b.pl_dj,-1*b.pl_zcb from (select m.id,m.gl_djh,m.pl_gsn as g_sn,m.ck_sn,coalesce(m.pl_dj,0) as pl_dj,"
                     "coalesce(m.pl_zsl,0) as pl_zsl,coalesce(m.pl_zcb,0) as pl_zcb,coalesce((select min(p.a_name) "
                     "from jxc_scjgdlb p where p.gl_djh=m.gl_djh and p.g_sn=m.g_sn),m.a_name) as a_name from "
                     "jxc_scjgdpl m where m.gl_djh=?) b,jxc_goods d,jxc_user e,jxc_ckxx f where b.g_sn=d.g_sn and "
                     "e.u_sn=? and f.ck_sn=b.ck_sn order by b.id"),
      {h.time, h.department, h.departmentName, h.note, number, h.handler});
}

// Every ledger row of the order through the stock step that wrote them, products first.
void moveStock(stock::Step& step, const QString& number) {
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag,ck_sn from jxc_goodslist where "
                                    "gl_djh=? and gl_flag in ('jg','pl') order by id"),
                     {number});
  step.postAll(stock::movementsOf(rows,
                                  {.counter = QStringLiteral("g_cgpl"),
                                   .counterStep = 1,
                                   .monthSummary = true,
                                   .refreshAverage = true},
                                  1));
  // Each goods' last production price: the cost of its last row (the rows come by id), set
  // goods by goods rather than looking each one's row up among the order's.
  std::map<QString, QVariant> lastCost;
  for (int i = 0; i < rows.size(); ++i) lastCost[rows.str(i, 1)] = rows.value(i, 3);
  std::vector<QVariantList> prices;
  prices.reserve(lastCost.size());
  for (const auto& [goods, cost] : lastCost) prices.push_back({cost, goods});
  books::writeEach(QStringLiteral("update jxc_goods set g_scjj=? where g_sn=?"), prices);
}

// FIFO: one batch per product line, worth what its ledger row took in (the material cost, with
// the labour when cs_cs024 counts it) and named by the line's id2: what a later sale or scrap
// takes out of the batches is what the ledger holds.
void makeProductBatches(const QString& number, const OrderHeader& h) {
  stock::makeBatchesFromLedger(number, QStringLiteral("jg"), h.time.left(10), QStringLiteral("gl_zje"), false,
                               QStringLiteral("id2"));
}

}  // namespace

void postProcessingOrder(const QString& number) {
  StatementScope scope;
  const OrderHeader h = orderHeader(number);
  stock::monthStep(h.time, h.warehouse);
  bookWages(number, h);
  books::write(QStringLiteral("update jxc_scjgdlb set id2=id where gl_djh=?"), {number});
  books::write(QStringLiteral("update jxc_scjgdpl set id2=id,jg_rksl=0 where gl_djh=?"), {number});
  const bool fifo = fifoCosting();
  if (fifo) consumeMaterials(number, h);
  stock::Step step;
  writeOrderLedger(step, number, h);
  books::write(QStringLiteral("update jxc_scjgdlb set jg_rksl=jg_sl where pl_flag='1' and gl_djh=?"), {number});
  moveStock(step, number);
  if (fifo) makeProductBatches(number, h);
  writeLog(QStringLiteral("增加已审核生产加工单") + number);
}

namespace {

using Status = docs::ActionResult::Status;

const QString kAlreadyScrapped = QStringLiteral("该产品已经报废，请先删除报废信息！");
const QString kNoScrap = QStringLiteral("该产品没有报废信息！");

// A product line of a checked order with what its scrap reads.
struct ScrapLine {
  bool found = false;
  QString goods, flag, warehouse, date, link;
  double processed = 0, scrapped = 0, unitCost = 0;
};

ScrapLine scrapLine(const QString& order, qlonglong lineId) {
  // The unit cost is what the line took in at: its "jg" row's (labour included when it counted),
  // the row that names the line, else the first of its goods.
  Rows r = select(QStringLiteral("select l.g_sn,coalesce(l.pl_flag,''),coalesce(l.jg_sl,0),coalesce(l.jg_bfsl,0),"
                                 "coalesce((select g.gl_dj from jxc_goodslist g where g.gl_djh=l.gl_djh and "
                                 "g.gl_flag='jg' and g.g_sn=l.g_sn and g.id2=l.id2 order by g.id limit 1),(select "
                                 "g.gl_dj from jxc_goodslist g where g.gl_djh=l.gl_djh and g.gl_flag='jg' and "
                                 "g.g_sn=l.g_sn order by g.id limit 1),l.jg_cb,0),"
                                 "coalesce(l.id2,0),h.ck_sn,h.jg_scrq from jxc_scjgdlb l,"
                                 "jxc_scjgd h where h.gl_djh=l.gl_djh and h.jg_status=1 and l.gl_djh=? and l.id=? "
                                 "order by h.id desc limit 1"),
                  {order, lineId});
  if (r.empty()) return {};
  const qlonglong link = r.integer(0, 5);
  return {.found = true,
          .goods = r.str(0, 0),
          .flag = r.str(0, 1),
          .warehouse = r.str(0, 6),
          .date = r.str(0, 7),
          .link = QString::number(link > 0 ? link : lineId),
          .processed = round8(r.num(0, 2)),
          .scrapped = round8(r.num(0, 3)),
          .unitCost = r.num(0, 4)};
}

// What stands in the way of an action: a refusal, or the questions to accept.
struct Guard {
  QString refusal = {};
  QStringList questions = {};
};

// A line of a checked order the operator may scrap or take back; "" when it is one.
QString lineRefusal(const ScrapLine& l, const QString& order, const QString& right) {
  if (!hasPermission(QStringLiteral("scjg"), 4)) return QStringLiteral("您没有") + right + QStringLiteral("的权限！");
  if (!l.found) return QStringLiteral("单据") + order + QStringLiteral("未审核或已不存在，不能") + right + QStringLiteral("！");
  if (l.flag != QLatin1String("1")) return QStringLiteral("只有加工产品才能") + right + QStringLiteral("！");
  return {};
}

Guard scrapGuard(const QString& order, qlonglong lineId, double quantity) {
  const ScrapLine l = scrapLine(order, lineId);
  const QString refusal = lineRefusal(l, order, QStringLiteral("报废产品"));
  if (!refusal.isEmpty()) return {refusal};
  const double q = round8(quantity);
  // A negative quantity is no scrap either.
  if (q <= 0) return {QStringLiteral("报废数量不能为0！")};
  if (l.scrapped > 0) return {kAlreadyScrapped};
  if (q > l.processed) return {QStringLiteral("报废数量不能大于加工数量！")};
  if (fifoCosting()) {
    if (q > round8(scalarNum(QStringLiteral("select ") + batchesHoldSql(QStringLiteral("?"), QStringLiteral("?")),
                             {l.goods, l.warehouse, l.goods, l.warehouse})))
      return {QStringLiteral("报废数量不能大于库存批次的数量！")};
    return {};
  }
  const double held =
      round8(scalarNum(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {l.goods, l.warehouse}));
  if (q <= held) return {};
  const QString head = QStringLiteral("商品“") + l.goods + QStringLiteral("”库存不足，");
  if (negativeStockAllowed()) return {{}, {head + QStringLiteral("报废将会出现负库存，是否继续？")}};
  return {head + QStringLiteral("不能报废！")};
}

Guard reversalGuard(const QString& order, qlonglong lineId) {
  const ScrapLine l = scrapLine(order, lineId);
  const QString refusal = lineRefusal(l, order, QStringLiteral("删除报废"));
  if (!refusal.isEmpty()) return {refusal};
  if (l.scrapped <= 0) return {kNoScrap};
  const QString precheck = unapprovalPrecheck(order);
  return {precheck == QLatin1String("ok") ? QString() : precheck, {scrapReversalQuestion(order)}};
}

docs::Prepared prepared(const Guard& g) { return {.questions = g.questions, .refusal = g.refusal}; }

// The guards again inside one transaction, then the body; a refusal or a question not
// accepted writes nothing.
docs::ActionResult runGuarded(const std::function<Guard()>& guard, const docs::Answers& answers, Status done,
                              const std::function<void()>& body) {
  return docs::runGuarded([&] { return prepared(guard()); }, answers, done, body);
}

void writeScrap(const QString& order, qlonglong lineId, double quantity) {
  const ScrapLine l = scrapLine(order, lineId);
  const double q = round8(quantity);
  const QDateTime now = platform::clock::now();
  // The line is taken first: of two operators scrapping it at once one finds it taken.
  if (exec(QStringLiteral("update jxc_scjgdlb set jg_bfsl=? where id=? and coalesce(jg_bfsl,0)=0"), {q, lineId}) != 1)
    throw CoreError(kAlreadyScrapped);
  Rows h = select(QStringLiteral("select a.u_sn,a.de_sn,coalesce(d.de_name,''),coalesce(a.jg_note,'') from jxc_scjgd a "
                                 "left join jxc_dept d on d.de_sn=a.de_sn where a.jg_status=1 and a.gl_djh=? "
                                 "order by a.id desc limit 1"),
                  {order});
  // Under FIFO the batches are drawn first: the row leaves at what its pieces were worth, as
  // its amount and in its cost columns.
  const bool fifo = fifoCosting();
  const double value = fifo ? -consumeScrapLots(order, l.goods, l.warehouse,
                                                now.toString(platform::kDateTimeFormat), l.link, q)
                            : -round8(l.unitCost * q);
  const double unit = stock::piecesCost(q, value).unit;
  QVariantList params{l.date};
  params << -q << q << value << value << h.str(0, 1) << h.str(0, 2) << h.str(0, 3) << l.link.toLongLong();
  if (fifo) params << unit << value;
  params << h.str(0, 0) << l.warehouse << lineId;
  stock::writeLedgerRows(
      QStringLiteral("bf"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_fdmc,"
                     "ck_sn,ghs_sn,ghs_name,gl_note,id2,gl_cbj,gl_zcb"),
      QStringLiteral("?,d.g_name,coalesce(d.g_pjjj,0),coalesce(b.jg_cb,0),?,?,?,?,0,0,0,0,'',f.ck_sn,?,?,?,?,") +
          (fifo ? QStringLiteral("?,?") : QStringLiteral("cast(null as numeric),cast(null as numeric)")) +
          QStringLiteral(" from jxc_scjgdlb b,jxc_goods d,jxc_user e,jxc_ckxx f where b.g_sn=d.g_sn and e.u_sn=? and "
                         "f.ck_sn=? and b.id=?"),
      params, QStringLiteral("coalesce(b.jg_cb,0)"));
  Rows row = select(QStringLiteral("select id,gl_dj from jxc_goodslist where gl_flag='bf' and gl_djh=? and id2=? "
                                   "order by id desc limit 1"),
                    {order, l.link.toLongLong()});
  if (row.empty())
    throw CoreError(QStringLiteral("单据") + order + QStringLiteral("的经办人、仓库或产品不存在，不能产品报废！"));
  books::write(QStringLiteral("update jxc_goodslist set gl_chkrq=? where id=?"),
               {now.toString(platform::kDateMinuteFormat), row.integer(0, 0)});
  stock::Step step;
  step.post({.goods = l.goods,
             .warehouse = l.warehouse,
             .quantity = -q,
             .value = value,
             .cost = row.num(0, 1),
             .flag = QStringLiteral("bf"),
             .number = order,
             .date = l.date,
             .link = l.link.toLongLong(),
             .ledgerId = row.integer(0, 0)});
  writeLog(QStringLiteral("增加报废产品") + order + QLatin1Char('(') + l.goods + QLatin1Char(')'));
  ensureDiscountGoodsStockRows(now.toString(QStringLiteral("yyyy-MM")));
}

void takeScrapBack(const QString& order, qlonglong lineId) {
  const ScrapLine l = scrapLine(order, lineId);
  if (exec(QStringLiteral("update jxc_scjgdlb set jg_bfsl=0 where id=? and jg_bfsl>0"), {lineId}) != 1)
    throw CoreError(kNoScrap);
  ensureDiscountGoodsStockRows(platform::clock::now().toString(QStringLiteral("yyyy-MM")));
  // Exactly the line's own scrap rows, by its id2.
  const Rows rows = select(QStringLiteral("select id,g_sn,ck_sn,gl_sl,gl_zje,gl_dj,gl_kdrq,gl_flag,id2 from "
                                          "jxc_goodslist where gl_flag='bf' and gl_djh=? and id2=? order by id"),
                           {order, l.link.toLongLong()});
  stock::Step step;
  step.takeBackRows(rows, {}, 1);
  for (int i = 0; i < rows.size(); ++i)
    books::write(QStringLiteral("delete from jxc_goodslist where id=?"), {rows.integer(i, QStringLiteral("id"))});
  step.runQueued();
  writeLog(QStringLiteral("删除报废产品") + order + QLatin1Char('(') + l.goods + QLatin1Char(')'));
  if (fifoCosting()) restoreScrapLots(order, l.goods, l.link);
}

}  // namespace

docs::Prepared prepareScrap(const QString& order, qlonglong lineId, double quantity) {
  return prepared(scrapGuard(order, lineId, quantity));
}

docs::ActionResult scrapProcessedLine(const QString& order, qlonglong lineId, double quantity,
                                      const docs::Answers& answers) {
  return runGuarded([&] { return scrapGuard(order, lineId, quantity); }, answers, Status::Posted,
                    [&] { writeScrap(order, lineId, quantity); });
}

QString scrapReversalQuestion(const QString& order) {
  return QStringLiteral("您的操作将删除当前选中商品的报废信息：") + order + QStringLiteral("，确认吗？");
}

docs::Prepared prepareScrapReversal(const QString& order, qlonglong lineId) {
  return prepared(reversalGuard(order, lineId));
}

docs::ActionResult reverseScrap(const QString& order, qlonglong lineId, const docs::Answers& answers) {
  return runGuarded([&] { return reversalGuard(order, lineId); }, answers, Status::Cancelled,
                    [&] { takeScrapBack(order, lineId); });
}
