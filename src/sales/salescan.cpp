/*
 * Puts one unit of a scanned goods on the delivery being entered. scanSaleBarcode settles goods,
 * unit, price, cost and stock first, and a scan that is refused or declined leaves through
 * scanStopped before the draft is written. The writing runs inside draft.store, under the number
 * the callback is given: raiseScannedLine lifts a matching line by one, or a new line is inserted
 * and scanAdded looks up its id.
 */
#include "sales/salescan.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "sales/lineconfirm.h"
#include "sales/salestax.h"

namespace sales {

SaleScanResult scanStopped(SaleScanResult r, SaleScanResult::Status status, const QString& message, bool keepText) {
  r.status = status;
  r.message = message;
  r.keepText = keepText;
  return r;
}

// The query does not look at a_name, so a line of the goods under this number counts whoever
// entered it.
bool scanRepeats(const SaleScanOptions& options, const QString& lineTable, const QString& goods, const QString& number) {
  // The table name comes from the callers' code, never from input.
  return options.refuseRepeatedGoods &&
         books::exists(QStringLiteral("select g_sn from %1 where g_sn=? and gl_djh=? limit 1").arg(lineTable),
                       {goods, number});
}

// Has to run after the insert, with the same number and operator, since the new line is recognised
// only by having their highest id.
void scanAdded(SaleScanResult& r, const QString& lineTable, const QString& number, const QString& operatorName) {
  r.status = SaleScanResult::Status::Added;
  r.lineId = books::select(QStringLiteral("select max(id) from %1 where gl_djh=? and a_name=?").arg(lineTable),
                           {number, operatorName})
                 .integer(0, 0);
}

// The barcode is part of the match, so a goods scanned by its piece code and by its box code keeps
// two lines. Of several matches the lowest id is raised; with none, nothing is written.
qlonglong raiseScannedLine(const QString& lines, const QString& prefix, const QString& number, const QString& goods,
                           const QString& barcode, const QString& operatorName, const QString& extraSet) {
  // Column names come from the callers' code, never from input.
  const auto col = [&](const char* name) -> QString { return prefix + QLatin1Char('_') + QLatin1String(name); };
  const books::Rows line = books::select(
      QStringLiteral("select id,%1,%2,%3,%4,%5,%6 from %7 where gl_djh=? and g_sn=? and g_sptm=? and a_name=? "
                     "order by id limit 1")
          .arg(col("sl"), col("dj"), col("dzl"), col("taxdj"), col("tax"), col("cbj"), lines),
      {number, goods, barcode, operatorName});
  if (line.empty()) return 0;
  // One more unit; the amounts follow from the line's own price, discount and tax.
  const double q = line.num(0, 1) + 1;
  const double dj = line.num(0, 2), dzl = line.num(0, 3), taxdj = line.num(0, 4), tax = line.num(0, 5);
  const double cbj = line.num(0, 6);
  // Quantity grows in SQL while the amounts are computed from q, the quantity after this scan.
  // With price 10, discount 0.9, tax 13, taxed price 11.3 and quantity going from 2 to 3, je is
  // 27, taxje 3.51 and zje 30.51. zsl grows by the line's g_zhxs, so by 10 for a box of 10.
  // extraSet is pasted after the last assignment and must begin with a comma.
  books::exec(QStringLiteral("update %1 set %2=%2+1,%3=%3+g_zhxs,%4=?,%5=?,%6=?,%7=?")
                      .arg(lines, col("sl"), col("zsl"), col("je"), col("taxje"), col("zje"), col("zcb")) +
                  extraSet + QStringLiteral(" where id=?"),
              {books::roundLineTotal(dj * dzl * q), books::roundLineTotal((taxdj - dj) * dzl * q), books::roundLineTotal(dj * dzl * (1 + tax / 100.0) * q),
               books::roundLineTotal(cbj * q), line.integer(0, 0)});
  return line.integer(0, 0);
}

SaleScanResult scanSaleBarcode(documents::DraftLines& draft, const ProposalContext& context, const QString& scanned,
                               const SaleScanOptions& options, const std::function<bool(const QString&)>& ask) {
  SaleScanResult r;
  const QString barcode = scanned.trimmed();
  if (barcode.isEmpty()) return r;
  const QString goods = goodsOfBarcode(barcode, context.warehouseSn);
  if (goods.isEmpty()) return scanStopped(r, SaleScanResult::Status::NotFound, kScanNotFound);
  r.goodsSn = goods;
  const QString op = draft.operatorName();
  if (scanRepeats(options, QStringLiteral("jxc_lsxssp"), goods, draft.number()))
    return scanStopped(r, SaleScanResult::Status::AlreadyAdded, kScanRepeated, false);
  // The unit: an extra barcode keeps the base unit and gives its remark; a unit's barcode
  // takes that unit.
  QString unit;
  QString remark;
  if (books::settingOn(QStringLiteral("cs_fzdw"))) {
    const books::Rows extra =
        books::select(QStringLiteral("select g_tmbz from jxc_goodstm where g_sn=? and g_sptm=? limit 1"), {goods, barcode});
    if (!extra.empty()) {
      remark = QStringLiteral(" ") + extra.str(0, 0);
    } else {
      unit = books::scalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=? limit 1"),
                           {goods, barcode});
    }
  }
  const std::optional<LineProposal> p = proposeSaleLine(context, goods, unit);
  if (!p) return r;
  if (p->fifo && !p->lot) return scanStopped(r, SaleScanResult::Status::Refused, kScanNoBatch);
  // Stock is compared with the unit's factor, not with 1: a box of 10 is short when 7 are left.
  // Under FIFO the batch check above has already decided.
  if (!p->fifo && stockQty(context.warehouseSn, goods).toDouble() < p->factor) {
    if (!books::negativeStockAllowed())
      return scanStopped(r, SaleScanResult::Status::Refused, kSaleShortRefusal);
    if (!ask(kSaleShortQuestion)) return scanStopped(r, SaleScanResult::Status::Declined, {});
  }

  const int m = books::moneyDecimals();
  const SalesTax tax = defaultSalesTax();
  const double price = roundTo(p->price, m);
  const bool separateIssue = books::settingOn(QStringLiteral("cs_spck"));
  draft.store([&](const QString& number) {
    if (books::settingOn(QStringLiteral("cs_possk"))) {
      const qlonglong raised =
          raiseScannedLine(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls"), number, goods, barcode, op,
                           separateIssue ? QString() : QStringLiteral(",ls_cksl=ls_cksl+1"));
      // The return leaves only the callback, so openEditor below is still set for a merged scan.
      // The raised line keeps its own price and cost.
      if (raised != 0) {
        r.status = SaleScanResult::Status::Merged;
        r.lineId = raised;
        return;
      }
    }
    // Quantity and discount are the literal 1s; ls_zsl starts at the unit's factor, like g_zhxs,
    // which raiseScannedLine adds on later scans. Without a batch, gl_djh3 is empty and idck 0.
    books::exec(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,"
                               "ls_taxdj,ls_taxje,ls_zje,ls_lsj,ls_cksl,ls_zsl,g_zhxs,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,"
                               "g_tmbz,gl_djh3,idck,ls_qxsl) values (?,?,?,?,1,1,?,'',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)"),
                {number, goods, op, price, price, books::roundLineTotal(p->price), tax.percent(), tax.priceWithTax(price),
                 books::roundLineTotal(tax.on(price)), books::roundLineTotal(tax.withTax(price)), round8(p->retailPrice), separateIssue ? 0 : 1,
                 round8(p->factor), round8(p->factor), p->unit, barcode, round8(p->cost), books::roundLineTotal(p->cost),
                 round8(p->baseCost), remark, p->lot ? p->lot->number : QString(), p->lot ? p->lot->key : 0});
    scanAdded(r, QStringLiteral("jxc_lsxssp"), number, op);
  });
  r.openEditor = options.openEditorAfterScan;
  return r;
}

}  // namespace sales
