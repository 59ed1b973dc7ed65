/*
 * Works out what a sales line opens with: price, barcode, factor, cost and, under FIFO costing,
 * the batch. A new line takes all of it from one proposal, while a reopened line's stored batch is
 * read first and then handed to the lot lookup, which falls back to the oldest open batch. The
 * document's date and discount come from the entry or from the saved delivery header. The
 * statements issued here are all selects.
 */
#include "sales/lineproposal.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "documents/openlots.h"

namespace sales {

std::optional<LineProposal> proposeSaleLine(const ProposalContext& context, const QString& goodsSn, const QString& unit) {
  const books::Rows goods =
      books::select(QStringLiteral("select dw_name,g_lsj,g_sptm,g_jj from jxc_goods where g_sn=?"), {goodsSn});
  if (goods.empty()) return std::nullopt;
  LineProposal p;
  p.goodsSn = goodsSn;
  p.fifo = books::fifoCosting();
  p.purchasePrice = goods.num(0, 3);
  const QString baseUnit = goods.str(0, 0);
  // For the base unit the factor is left at its default of 1; only another unit looks one up.
  p.baseUnit = unit.isEmpty() || unit == baseUnit;
  p.unit = p.baseUnit ? baseUnit : unit;
  if (p.baseUnit) {
    p.price = customerSalePrice(context.customerSn, goodsSn).toDouble();
    p.retailPrice = goods.num(0, 1);
    p.barcode = goods.str(0, 2);
  } else {
    p.factor = unitFactor(goodsSn, p.unit);
    p.price = customerUnitSalePrice(context.customerSn, goodsSn, p.unit).toDouble();
    p.retailPrice = books::scalarNum(QStringLiteral("select g_lsj from jxc_goodsdw where g_sn=? and dw_name=?"),
                                     {goodsSn, p.unit});
    p.barcode = unitBarcode(goodsSn, p.unit);
  }
  if (p.fifo) {
    // The last argument is the least a batch must hold. A batch with 0.5 left is passed over here,
    // though costDeliveryGoods, which asks with the quantity tolerance, would take it.
    if (const auto lot = documents::oldestLot(goodsSn, context.warehouseSn, 1)) {
      p.baseCost = lot->price;
      p.lot = documents::LotLink{lot->number, lot->key};
    }
  }
  // Tests the batch and not the costing method, so FIFO without a usable batch also gets the
  // date's cost price.
  if (!p.lot) p.baseCost = costPriceAtDate(goodsSn, context.warehouseSn, context.date);
  p.cost = round8(p.baseCost * p.factor);
  return p;
}

double levelOrPresetPrice(const QString& customerSn, const QString& goodsSn) {
  const double preset = books::scalarNum(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goodsSn});
  const QString level = customerPriceType(customerSn);
  if (level == QLatin1String("1000")) return preset;
  // A column name cannot be bound as a parameter, so it is spliced into the text; the goods number
  // is still bound.
  const double levelPrice = books::scalarNum(
      QStringLiteral("select ") + priceLevelColumn(level) + QStringLiteral(" from jxc_goods where g_sn=?"), {goodsSn});
  return books::isZero(levelPrice) ? preset : levelPrice;
}

}  // namespace sales

namespace sales {

GoodsPriceLevels goodsPriceLevels(const QString& goodsSn) {
  GoodsPriceLevels levels;
  const books::Rows r =
      books::select(QStringLiteral("select g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5 from jxc_goods where g_sn=?"), {goodsSn});
  if (r.empty()) return levels;
  for (int i = 0; i < 6; ++i) levels.price[i] = r.num(0, i);
  return levels;
}

}  // namespace sales

namespace sales {

QString deliveryLineDate(const QString& number, const QString& entryDate) {
  if (!entryDate.isEmpty()) return entryDate;
  return books::scalar(QStringLiteral("select ls_xsrq from jxc_lsxsd where gl_djh=?"), {number}).left(10);
}

}  // namespace sales

namespace sales {

EditorLot openingSaleLot(const QString& goodsSn, const QString& warehouseSn, const std::optional<StoredSaleLot>& stored) {
  EditorLot e;
  if (stored) {
    // The test is whether a remainder is known, not whether it is above zero: a batch with 0 left
    // keeps the line on it, and only a vanished batch falls through to the oldest open one.
    if (const std::optional<double> left = documents::lotRemaining(stored->lot)) {
      e.lot = stored->lot;
      e.available = *left;
      e.cost = stored->baseCost;
      return e;
    }
  }
  const QList<documents::OpenLot> open = documents::openLots(goodsSn, warehouseSn);
  // A new line, or one whose batch is gone: the oldest open batch.
  if (open.isEmpty()) return e;
  e.lot = {open.first().number, open.first().key};
  e.cost = open.first().price;
  e.available = open.first().remaining;
  return e;
}

std::optional<StoredSaleLot> storedSaleLine(bool staging, qlonglong id) {
  const books::Rows r = books::select(
      staging ? QStringLiteral("select gl_djh2,idck,ts_cbj2 from jxc_tempspxf2 where id=?")
              : QStringLiteral("select gl_djh3,idck,ls_cbj2 from jxc_lsxssp where id=?"),
      {id});
  if (r.empty()) return std::nullopt;
  return StoredSaleLot{{r.str(0, 0), r.integer(0, 1)}, r.num(0, 2)};
}

double deliveryDiscount(const docs::DocTarget& target) {
  double d = target.discount;
  if (target.page == docs::DocTarget::Page::Pending) {
    const books::Rows r = books::select(QStringLiteral("select ls_dzl from jxc_lsxsd where gl_djh=?"), {target.number});
    // A pending delivery whose header is not found counts as undiscounted.
    d = r.empty() ? 1 : r.num(0, 0);
  }
  // No discount (an empty or non-positive one) counts as none.
  return d > 0 ? d : 1;
}

}  // namespace sales
