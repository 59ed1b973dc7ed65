#include "purchasing/receiptlines.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/kitchoice.h"
#include "documents/linemath.h"
#include "documents/scancode.h"

namespace purchasing {

using books::exec;
using books::scalar;

namespace {

// The goods price column a new purchase line takes.
QString proposedPriceColumn() {
  const QString rule = books::setting(QStringLiteral("cs_cgdj"));
  if (rule == QLatin1String("1")) return QStringLiteral("g_scjj");
  if (rule == QLatin1String("2")) return QStringLiteral("g_jj");
  return QStringLiteral("g_pjjj");
}

QString findGoods(const QString& code, bool auxiliaryUnits) {
  QString sql = QStringLiteral("select g_sn from jxc_goods where g_sptm=?");
  QVariantList params{code};
  if (auxiliaryUnits) {
    sql += QStringLiteral(" union all select g_sn from jxc_goodsdw where g_sptm=? union all select g_sn from jxc_goodstm "
                          "where g_sptm=?");
    params << code << code;
  }
  return scalar(sql, params);
}

}  // namespace

ScanResult scanBarcode(documents::DraftLines& draft, const QString& scanned, const BarcodeOptions& options) {
  ScanResult r;
  const QString code = documents::barcodeOfScan(scanned);
  if (code.isEmpty()) return r;
  books::StatementScope scope;
  const bool auxiliary = books::settingOn(QStringLiteral("cs_fzdw"));
  r.goodsSn = findGoods(code, auxiliary);
  if (r.goodsSn.isEmpty()) {
    r.status = ScanResult::Status::NotFound;
    r.message = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    r.keepText = true;
    return r;
  }
  // Receipt and order lines share their columns; the table is the draft's kind's.
  const QString table = draft.kind().lines();
  if (options.refuseRepeatedGoods &&
      books::exists(QStringLiteral("select id from ") + table + QStringLiteral(" where gl_djh=? and g_sn=? limit 1"),
                    {draft.number(), r.goodsSn})) {
    r.status = ScanResult::Status::AlreadyAdded;
    r.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    return r;
  }
  const QString priceColumn = proposedPriceColumn();
  books::Rows goods = books::select(QStringLiteral("select dw_name,") + priceColumn + QStringLiteral(" from jxc_goods where g_sn=?"),
                                    {r.goodsSn});
  QString unit = goods.empty() ? QString() : goods.str(0, 0);
  double price = goods.empty() ? 0 : goods.num(0, 1);
  double factor = 1;
  if (auxiliary) {
    books::Rows u = books::select(QStringLiteral("select dw_name,g_zhxs,") + priceColumn +
                                      QStringLiteral(" from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
                                  {r.goodsSn, code});
    if (!u.empty()) {
      unit = u.str(0, 0);
      factor = u.num(0, 1);
      price = u.num(0, 2);
    }
  }
  price = roundTo(price, books::moneyDecimals());
  const bool ownTotals = books::ownTotalDecimals();
  // An order's line counts as received in full until its check prepares it.
  const bool separateStockIn =
      draft.kind().stock != docs::StockEffect::None && books::settingOn(QStringLiteral("cs_sprk"));
  const bool merge = books::settingOn(QString::fromLatin1(draft.kind().settings.mergeScans));
  const QString op = draft.operatorName();
  draft.store([&](const QString& number) {
    const qlonglong existing =
        merge ? scalar(QStringLiteral("select id from ") + table + QStringLiteral(" where gl_djh=? and g_sn=? and g_sptm=? and "
                                      "lower(coalesce(a_name,''))=lower(?) order by id limit 1"),
                       {number, r.goodsSn, code, op})
                    .toLongLong()
              : 0;
    if (existing > 0) {
      const QString q = QStringLiteral("(jh_sl+1)");
      const auto amount = [&](const QString& expr) {
        return ownTotals ? books::sqlRound(expr, books::totalDecimals()) : expr;
      };
      exec(QStringLiteral("update ") + table + QStringLiteral(" set jh_sl=jh_sl+1,jh_zsl=jh_zsl+?,jh_je=") +
               amount(QStringLiteral("jh_dj*jh_dzl*") + q) + QStringLiteral(",jh_zje=") +
               amount(QStringLiteral("jh_dj*jh_dzl*(1+jh_tax/100.00)*") + q) + QStringLiteral(",jh_taxje=") +
               amount(QStringLiteral("(jh_taxdj-jh_dj)*jh_dzl*") + q) +
               (separateStockIn ? QString() : QStringLiteral(",jh_rksl=jh_rksl+1")) + QStringLiteral(" where id=?"),
           {factor, existing});
      r.status = ScanResult::Status::Merged;
      r.lineId = existing;
      return;
    }
    const double amount = ownTotals ? books::roundTotal(price) : price;
    exec(QStringLiteral("insert into ") + table + QStringLiteral(" (gl_djh,g_sn,a_name,jh_sl,jh_dj,jh_taxdj,jh_tax,jh_taxje,jh_je,jh_zje,"
                        "jh_rksl,jh_zsl,dw_name,g_sptm,jh_dzl,jh_qxsl) values (?,?,?,1,?,?,0,0,?,?,?,?,?,?,1,0)"),
         {number, r.goodsSn, op, price, price, amount, amount, separateStockIn ? 0 : 1, factor, unit, code});
    r.status = ScanResult::Status::Added;
    r.lineId = scalar(QStringLiteral("select max(id) from ") + table + QStringLiteral(" where gl_djh=? and g_sn=?"), {number, r.goodsSn})
                   .toLongLong();
  });
  r.openEditor = options.openEditorAfterScan;
  return r;
}

KitResult receiveKit(documents::DraftLines& draft, const QString& productSn, const QString& productName, double sets) {
  KitResult k;
  k.refusal = documents::kitChoiceRefusal({productSn, productName, sets});
  if (!k.refusal.isEmpty()) return k;
  books::StatementScope scope;
  const int decimals = books::ownTotalDecimals() ? books::totalDecimals() : books::moneyDecimals();
  draft.store([&](const QString& number) {
    k.linesAdded = exec(
        QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,"
                       "jh_rksl,jh_zsl,dw_name,g_sptm,jh_dzl,jh_qxsl,jh_bz) "
                       "select ?,c.pl_gsn,?,d.g_jj,c.pl_sl*?,d.g_jj*c.pl_sl*?,d.g_jj*c.pl_sl*?,0,d.g_jj,0,c.pl_sl*?,"
                       "c.pl_sl*?,d.dw_name,d.g_sptm,1,0,'' from jxc_plxx c join jxc_goods d on c.pl_gsn=d.g_sn "
                       "where c.g_sn=? order by c.id"),
        {number, draft.operatorName(), sets, sets, sets, sets, sets, productSn});
    exec(QStringLiteral("update jxc_jhsp set jh_zje=") + books::sqlRound(QStringLiteral("jh_zje"), decimals) +
             QStringLiteral(" where gl_djh=? and lower(coalesce(a_name,''))=lower(?)"),
         {number, draft.operatorName()});
  });
  k.note = productName + QStringLiteral("：【数量：") + core_detail::numberText(sets) + QStringLiteral("】  配料入库。");
  return k;
}

}  // namespace purchasing
