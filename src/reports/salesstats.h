#pragma once
#include <QString>

#include "db/database.h"
#include "documents/dateranges.h"

// Salesperson sales statistics ("业务员销售明细"): the checked sales and sales returns of a
// period, the goods sold per goods and salesperson, and every sold line, with amounts and
// gross profit.  Read-only statements; the screen runs them.
namespace reports {

enum class SalesDocumentType { All, Sales, Returns };  // "所有单据", "销售单", "退货单"

// The filters of the query dialog ("查询"), handed back as one value.
struct SalesStatsFilter {
  QString customerSn;     // "" every customer
  QString customerName;   // as shown
  QString warehouseName;  // "" every warehouse ("所有仓库")
  SalesDocumentType documentType = SalesDocumentType::All;
};

struct SalesStatsSearch {
  documents::DateRange range;
  QString salesperson{};  // the salesperson's name; "" every one ("所有员工")
  SalesStatsFilter filter{};
  QString key{};          // the sold lines only: goods code, short code or name containing it
};

// "销售单据表": the checked sales (fktype "销售付款") and returns ("退货支出"): djh, rq, uname,
// ckname, fktype, yfje, sfje, lr, lrl, aname, khname, dnote, kh_sn; newest first, then by
// number descending.
Statement salesDocuments(const SalesStatsSearch& search);

// The ledger lines of one document: g_sn, g_name, dw_name, gg_name, color_name, cbj, dj, sl,
// zcb, je, tax, taxdj, taxje, zje; in id order.
Statement salesDocumentLines(const QString& number);

// "销售商品汇总": per goods and salesperson name the sums of the sale and return rows (sl, je,
// taxje, zje, lr) with the goods' g_name, dw_name, gg_name, color_name, g_sccs, g_bz and stock
// g_kc; by goods code and salesperson.  Only the dates, the salesperson and the binding filter.
Statement salesGoodsSummary(const SalesStatsSearch& search);

// The sale and return rows of one goods in the range (binding and salesperson filters), by
// number: gl_djh, gl_kdrq, dw_name, gl_cbj, gl_dj, gl_sl, gl_zcb, gl_je, gl_tax, gl_taxdj,
// gl_taxje, gl_zje, gl_lr, gg_name, color_name, ghs_name.
Statement salesGoodsLines(const SalesStatsSearch& search, const QString& goodsSn);

// "销售商品明细": every sale and return row with every filter, newest first then by number:
// the ledger's columns, u_name, ghs_name and lrl (profit per 100 of amount, 2 places, 0
// without amount).
Statement soldLines(const SalesStatsSearch& search);

}  // namespace reports

namespace reports {

// The active customers of the query dialog's list: kh_sn, kh_name, kh_jm, by code; with the
// partners bound to warehouses, only those of the operator's warehouses (and of all of them).
Statement salesStatsCustomers();

}  // namespace reports
