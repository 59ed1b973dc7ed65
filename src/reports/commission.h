#pragma once
#include <QString>
#include <vector>

#include "db/database.h"
#include "documents/dateranges.h"

// Salesperson commission ("业务员业绩统计"): per salesperson the commission of five kinds, as
// a summary per salesperson and kind or as the rows behind it.  Read-only: nothing is
// written, the per-operator scratch table is not used.
//
// The kinds and who earns them:
//  1 "1001" 业务员按销售额提成 — salespeople paid on sales (u_tcfs 0, u_tc > 0): the money received
//    for their checked sales and returns (customer ledger rows of those documents, opening
//    receivables and receipts), less the sales of goods that carry their own commission
//    (gift lines aside); "1002" 业务员按销售额提成欠款 is what stays owed of it;
//  2 "2001" 业务员按利润提成 — salespeople paid on profit (u_tcfs 1, u_tc > 0): the profit of
//    goods without own commission above the salesperson's threshold per unit (u_zdlr; 0 none,
//    every line counts, losses included);
//  3 "3001" 商品按件提成, 4 "4001" 商品按金额提成, 5 "5001" 商品按利润提成 — anyone who sold goods
//    of commission kind 1, 2 or 3 (g_tclb): g_tc per unit, percent of the amount, percent of
//    the profit.
// Sales returns (xt rows, negative) reduce every kind.  With `giftsOut` goods named "…(赠品)"
// earn nothing in the kinds 2, 3 and 5.
namespace reports {

struct CommissionSearch {
  documents::DateRange range;
  QString salesperson;    // u_sn; "" or "-1" every salesperson
  int kindItem = 0;       // 0 every kind, 1 to 5 one of them
  bool giftsOut = false;  // 赠品不参与提成
};

// One summary row (the grid's columns in brackets).
struct CommissionRow {
  QString salespersonSn;  // g_sn (业务员编号)
  QString name;           // hz_txt1 (业务员姓名)
  QString label;          // hz_txt2 (统计类别)
  QString code;           // hz_flag: "1001", "1002", "2001", "3001", "4001", "5001"
  double salesAmount = 0;            // hz_kc 销售金额
  double commissionableAmount = 0;   // hz_kczje 可提成金额
  double profit = 0;                 // hz_rksl 销售毛利
  double commissionableProfit = 0;   // hz_rkzje 可提成毛利
  double quantity = 0;               // hz_cksl 提成数量
  double commission = 0;             // hz_ckzje 提成金额
  double threshold = 0;              // hz_glkc 最低提成毛利
  double rate = 0;                   // hz_glkczje 提成比例
};

// The summary, ordered by salesperson code and kind code.  A "1002" row whose commission is
// 0 is left out.
std::vector<CommissionRow> salespersonCommission(const CommissionSearch& search);

// The summary as the grid shows it: g_sn, hz_txt1, hz_txt2, hz_flag and the hz_ amounts.
QStringList commissionSummaryFields();

// The detail: one row per ledger row, line or receipt behind the summary, with u_sn, u_name,
// tcfs (the kind's label), dsort (its code), g_sn, g_name, dw_name, gg_name, color_name,
// gl_djh, gl_kdrq, ghs_sn, ghs_name, gl_sl, gl_taxdj, gl_zje, gl_lr, gl_cbj, gl_zcb, u_tc,
// u_zdlr and tcje (the commission); ordered by salesperson, kind, then date newest first.
// Per salesperson "1002" is one row dated at the start of the range, listed even when 0.
Statement salespersonCommissionDetail(const CommissionSearch& search);

}  // namespace reports
