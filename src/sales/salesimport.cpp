/*
 * Brings workbook rows into an order or a delivery in two steps, with jxc_tempspxf2 between them.
 * stageSalesExcelRows judges, prices and costs each row and stores it with its status under the
 * operator's name; copyStagedSalesRows later moves the rows that were not refused into the draft.
 * The steps share nothing but that table, so the copy must be given the same target as the
 * staging, which leaves several columns at 0 for an order.
 */
#include "sales/salesimport.h"

#include <QHash>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/openlots.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"
#include "sales/linearithmetic.h"
#include "sales/salestax.h"

namespace sales {

std::vector<SalesExcelRow> readSalesExcelRows(const QString& path) {
  std::vector<SalesExcelRow> rows;
  // The order must match the fields of SalesExcelRow (price, discount, then quantity); all are
  // strings, so a swap would still compile.
  for (const QStringList& c : documents::readExcelRows(path, 6)) rows.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
  return rows;
}

namespace {

// A cell's number; false for a cell that is no number (an empty cell reads as 0).
bool xsimpCellNumber(const QString& text, double* out) {
  *out = 0;
  return text.isEmpty() || platform::readNumber(text, out);
}

}  // namespace

// Later checks overwrite earlier ones, so a row with several faults shows the last text that
// applied. The warning for a rate above 1 is set only where nothing has refused the row.
documents::LineVerdict judgeSalesExcelRow(SalesImportTarget target, const SalesExcelRow& row,
                                          const documents::ExcelGoods& goods) {
  documents::LineVerdict v = documents::judgeExcelLine({row.code, row.name, row.price, row.qty, row.remark}, goods);
  double price = 0;
  double qty = 0;
  // A cell that is no number keeps its own verdict: it is the last check.
  if (!xsimpCellNumber(row.price, &price) || !xsimpCellNumber(row.qty, &qty)) return v;
  const auto apply = [&](bool applies, const char* text) {
    if (applies) v = {2, QString::fromUtf8(text)};
  };
  if (target == SalesImportTarget::Order) {
    apply(row.price.isEmpty(), "单价不能为空");
    // An empty price also reads as 0; the isEmpty guard keeps its own text from being replaced by
    // this one.
    apply(!row.price.isEmpty() && price <= 0, "单价不能为零或负数");
  } else {
    apply(price < 0, "单价不能为负数");
  }
  // The rate as the line editor takes it, once the mapping has made empty cells and texts 1.
  const double rate = salesExcelDiscount(row.discount);
  apply(rate < 0, "打折率错误，重新输入！");
  // The 1e-12 keeps a rate typed exactly at the minimum from being refused for a floating-point
  // difference. A negative rate keeps the text above.
  apply(rate >= 0 && rate < minimumDiscount() - 1e-12, "打折率不能低于最低折扣！");
  // The product is tested too, since a price and a quantity that each fit can still give an amount
  // that does not.
  if (!platform::storableNumber(rate) || !platform::storableNumber(price * qty * rate)) v = {2, platform::kNumberOutOfRange};
  // Taken as typed, but shown before 导入: a 90 meant as 90 % sells at ninety times the price.
  if (v.status != 2 && rate > 1) v = {1, QStringLiteral("打折率大于1")};
  // salesExcelDiscount would turn an Excel error in this cell into a rate of 1, so it is caught
  // separately, after the other checks.
  const QString error = platform::excel::errorValue(row.discount);
  if (!error.isEmpty()) v = {2, platform::excel::errorCellMessage(error)};
  return v;
}

double salesExcelDiscount(const QString& cell) {
  double rate = 0;
  if (cell.isEmpty() || !platform::readNumber(cell, &rate) || rate == 0) return 1;
  return rate;
}

documents::ExcelStaging stageSalesExcelRows(SalesImportTarget target, const SalesImportContext& c,
                                            const std::vector<SalesExcelRow>& rows) {
  documents::ExcelStaging staging;
  staging.read = static_cast<int>(rows.size());
  const bool delivery = target == SalesImportTarget::Delivery;
  const SalesTax tax = delivery ? defaultSalesTax() : SalesTax{};
  const bool fifo = delivery && books::fifoCosting();

  // Staging writes no stock: a goods' cost (and batch) is the same for each of its rows.
  struct StagedCost {
    double cost = 0;
    QString lotNumber = {};
    qlonglong lotKey = 0;
  };
  QHash<QString, StagedCost> costs;
  const auto costOf = [&](const QString& code) {
    const std::optional<documents::OpenLot> lot = fifo ? documents::oldestLot(code, c.warehouseSn, 1) : std::nullopt;
    // A key of 0 counts as no batch, and the cost price of the date is used instead.
    if (lot && lot->key != 0) return StagedCost{lot->price, lot->number, lot->key};
    return StagedCost{costPriceAtDate(code, c.warehouseSn, c.date)};
  };

  books::StatementScope scope;
  Transaction tx(books::conn());
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {c.operatorName});
  const QString insert =
      QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,a_name,dw_name,g_sptm,ts_lsj,"
                     "ts_cbj,t_ph,ts_je,ts_tax,ts_taxdj,ts_taxje,ts_zsl,ts_cbj2,ts_zcb,ts_zhdj,t_zp,gl_djh2,idck) "
                     "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  for (const SalesExcelRow& row : rows) {
    const books::Rows g = books::select(
        QStringLiteral("select a.g_name,a.dw_name,a.g_sptm,a.g_lsj from jxc_goods a join jxc_kcsp b on a.g_sn=b.g_sn "
                       "where a.g_sn=? and b.ck_sn=?"),
        {row.code, c.warehouseSn});
    const documents::ExcelGoods goods{!g.empty(), g.empty() ? QString() : g.str(0, 0)};
    const documents::LineVerdict verdict = judgeSalesExcelRow(target, row, goods);
    // A row refused for the size of its figures is staged without them.
    double rate = salesExcelDiscount(row.discount);
    if (!platform::storableNumber(rate)) rate = 1;
    const documents::ExcelFigures figures = documents::stagedFigures(row.price, row.qty, rate);
    double price = figures.price;
    const double qty = figures.qty;
    if (delivery && goods.found && price == 0) price = customerSalePrice(c.customerSn, row.code).toDouble();

    double cost = 0;
    QString lotNumber;
    qlonglong lotKey = 0;
    if (verdict.status != 2) {
      // Looked up once per goods code and then reused. The reference points into the hash and must
      // not be kept past the next insertion.
      const StagedCost& known = costs.contains(row.code) ? costs[row.code] : (costs[row.code] = costOf(row.code));
      cost = known.cost;
      lotNumber = known.lotNumber;
      lotKey = known.lotKey;
    } else {
      ++staging.failures;
    }
    // Price 20, quantity 5 and rate 0.9 give 90. For a delivery at 13 % tax, ts_je is 90, ts_taxje
    // 11.70 and ts_zje 101.70; an order stores 90 in ts_zje and 0 in the other two.
    const double gross = price * qty * rate;
    // Some columns carry something other than usual: ghs_sn the status, t_ph the remark cut to 64
    // characters, ts_zhdj the unit factor 1 and gl_djh2 the batch number. The copy reads them back
    // in these roles.
    books::exec(insert,
                {row.code, round8(price), round8(qty), books::roundLineTotal(delivery ? tax.withTax(gross) : gross), round8(rate),
                 verdict.text, QString::number(verdict.status), c.operatorName, g.empty() ? QString() : g.str(0, 1),
                 g.empty() ? QString() : g.str(0, 2), g.empty() ? 0.0 : round8(g.num(0, 3)), round8(cost),
                 row.remark.left(64), delivery ? books::roundLineTotal(gross) : 0.0, tax.percent(), round8(tax.withTax(price)),
                 delivery ? books::roundLineTotal(tax.on(gross)) : 0.0, round8(qty), round8(cost), delivery ? books::roundLineTotal(cost * qty) : 0.0, 1,
                 QString(), lotNumber, lotKey});
  }
  tx.commit();
  return staging;
}

int copyStagedSalesRows(SalesImportTarget target, documents::DraftLines& draft) {
  const QString op = draft.operatorName();
  QString sql;
  if (target == SalesImportTarget::Order) {
    // Order lines carry no tax; the order's check sets the delivered quantity to 0.
    const QString totalCost = books::lineTotalSql(QStringLiteral("ts_cbj*ts_sl"));
    // ls_je is filled from ts_zje and the total cost is computed here, because staging leaves
    // ts_je and ts_zcb at 0 for an order.
    sql = QStringLiteral("insert into jxc_xssp (gl_djh,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,g_sn,a_name,t_zp,ls_je,ls_tax,"
                         "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_qxsl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,g_zhxs,ls_bz,g_tmbz) "
                         "select ?,ts_dj,ts_sl,ts_zje,ts_dzl,ts_zje,g_sn,a_name,'',ts_zje,0,ts_dj,0,ts_lsj,ts_sl,0,ts_sl,"
                         "dw_name,g_sptm,ts_cbj,") +
          totalCost + QStringLiteral(",1,t_ph,''");
  } else {
    const QString delivered = books::settingOn(QStringLiteral("cs_spck")) ? QStringLiteral("0") : QStringLiteral("ts_sl");
    sql = QStringLiteral("insert into jxc_lsxssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,"
                         "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_qxsl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,ls_bz,"
                         "g_tmbz,gl_djh3,idck) select ?,ts_dj,ts_sl,ts_zje,g_sn,a_name,ts_dzl,ts_zje,'',ts_je,ts_tax,"
                         "ts_taxdj,ts_taxje,ts_lsj,") +
          delivered +
          QStringLiteral(",0,ts_zsl,dw_name,g_sptm,ts_cbj,ts_zcb,ts_cbj2,ts_zhdj,t_ph,'',coalesce(gl_djh2,''),"
                         "coalesce(idck,0)");
  }
  // Ends either statement: the first placeholder is the document number, the last the operator.
  sql += QStringLiteral(" from jxc_tempspxf2 where ghs_sn in ('0','1') and a_name=? order by id");
  int inserted = 0;
  books::StatementScope scope;
  draft.store([&](const QString& number) {
    inserted = books::exec(sql, {number, op});
    // Refused rows go as well, so a second copy without new staging inserts nothing and returns 0.
    books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {op});
  });
  return inserted;
}

}  // namespace sales
