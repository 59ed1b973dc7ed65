/*
 * Provides the database contents that the print tests share. PrintDbTest::SetUp builds on
 * CoreDbTest, sets the company data and price rights in the login state and stores the master
 * rows. Derived fixtures then add documents, either a single receipt through purchaseReceipt or
 * one or more of each kind through addAllDocuments. Every row passes through insert. Documents
 * point to masters by codes such as 900001 and G001, and the tests ask for documents by the fixed
 * numbers used here, so codes and numbers must stay in step with the tests.
 */
#pragma once
#include "support/testsupport.h"
// Stored documents of every printed kind, written row by row into a fresh account set, for
// the print tests.  Masters use codes beginning with 9 so they never meet the seed rows.
#include <QDir>
#include <QFile>
#include <QPair>
#include <QVariant>
#include <tuple>
#include <utility>

#include "core/loginstate.h"
#include "coretest.h"
#include "platform/paths.h"

using ColumnValues = QList<QPair<QString, QVariant>>;

// Source folder of the shipped templates.
inline QString shippedTemplateDir() {
  return testing_support::shippedReportDir();
}

// Copies every shipped template into the report folder of the current data root.
inline void installShippedTemplates() {
  // QFile::copy does not create folders, so the target has to exist before the loop.
  platform::paths::ensureDir(platform::paths::reportDir());
  const QDir src(shippedTemplateDir());
  // QFile::copy does not overwrite, so a second call would leave a template edited by a test as it
  // is.
  for (const QString& f : src.entryList({QStringLiteral("*.vrt")}, QDir::Files))
    QFile::copy(src.filePath(f), QDir(platform::paths::reportDir()).filePath(f));
}

// The helpers are static so that static helpers of derived fixtures, such as ticket in the POS
// tests, can call insert.
class PrintDbTest : public CoreDbTest {
 protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    // A skip or failed assertion in CoreDbTest::SetUp returns only from that function. Without
    // this check the inserts would run although the base was not set up, which is also why derived
    // fixtures repeat it after calling this SetUp.
    if (IsSkipped() || HasFatalFailure()) return;
    // Taken by reference: the assignments must reach the shared login state, which the company
    // variables are read from; a copy would have no effect.
    LoginState& s = loginState();
    s.companyName = QStringLiteral("华安贸易有限公司");
    s.companyPhone = QStringLiteral("0571-88886666");
    s.companyContact = QStringLiteral("王经理");
    s.companyAddress = QStringLiteral("杭州市西湖区文三路100号");
    // Left empty so that the tests can tell a company variable that is set but empty from one that
    // is not set.
    s.companyNote = QString();
    s.totalDecimals = QStringLiteral("2");
    // The forms as printed for an operator who may see every price; the rights' own prints
    // are tested on their own.
    s.canSeeCostPrice = true;
    s.canSeeSalePrice = true;
    // Only masters are stored here. Documents are left to the derived fixtures, so a test can rely
    // on a number being absent unless its own fixture added it.
    addMasters();
  }

  // Builds a parameterised insert from column and value pairs. Two pairs for g_sn and ls_je give
  // "insert into jxc_lsxssp (g_sn,ls_je) values (?,?)". Names, marks and values grow in the same
  // pass, so the nth value belongs to the nth column. Values are bound, but table and column names
  // become part of the statement and must come from literals in the test code. Columns left out
  // are filled by the database's own defaults.
  static void insert(const QString& table, const ColumnValues& row) {
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : row) {
      names << name;
      marks << QStringLiteral("?");
      values << value;
    }
    exec("insert into " + table + " (" + names.join(',') + ") values (" + marks.join(',') + ")", values);
  }

  // The code 900001 is used in several tables at once: warehouse, operator, department, supplier,
  // customer and member. They do not clash because each table has its own codes, but a statement
  // that changes one of them must name the right table.
  static void addMasters() {
    insert("jxc_ckxx", {{"ck_sn", "900001"}, {"ck_name", "一号仓"}});
    // A second warehouse is needed to tell the two ends of a transfer apart, and it remains when a
    // test deletes the first.
    insert("jxc_ckxx", {{"ck_sn", "900002"}, {"ck_name", "二号仓"}});
    insert("jxc_user", {{"u_sn", "900001"}, {"u_name", "李四"}, {"u_tele", "13800000001"}});
    insert("jxc_dept", {{"de_sn", "900001"}, {"de_name", "一车间"}});
    insert("jxc_ghsxx", {{"ghs_sn", "900001"},
                         {"ghs_name", "东方五金"},
                         {"ghs_lxr", "赵六"},
                         {"ghs_tele", "0574-12345678"},
                         {"ghs_address", "宁波市江北区"}});
    insert("jxc_khxx", {{"kh_sn", "900001"},
                        {"kh_name", "远大商贸"},
                        {"kh_lxr", "钱七"},
                        {"kh_tele", "13900000002"},
                        {"kh_address", "上海市浦东新区"},
                        {"kh_note", "月结"}});
    insert("jxc_goodsclass", {{"gc_sn", "9001"}, {"gc_name", "五金"}});
    // The prices 15 and 10 are also the sale prices on the transfer lines, so the transfer test
    // sets these to zero to see which ones are used.
    goods("G001", "螺丝", "M6", 15, "6901234567892");
    goods("G002", "螺母", "M8", 10, "6901234567885");
    // Has an empty barcode, and appears among the documents only on the outsourcing order.
    goods("M001", "钢材", "Q235", 8, "");
    // The balance and the points are stored as numbers and expected on the ticket as the texts
    // 88.5 and 120, without added decimals.
    insert("jxc_hyxx", {{"hy_sn", "900001"},
                        {"hy_bh", "VIP0001"},
                        {"hy_name", "孙八"},
                        {"hy_zhje", 88.5},
                        {"hy_zjf", 120},
                        {"hy_mobile", "13700000003"}});
  }

  // Unit, colour and class are the same for all goods; the split document test expects this unit
  // and colour beside the name.
  static void goods(const QString& sn, const QString& name, const QString& spec, double price, const QString& barcode) {
    insert("jxc_goods", {{"g_sn", sn},
                         {"g_name", name},
                         {"gg_name", spec},
                         {"dw_name", "个"},
                         {"color_name", "银"},
                         {"g_sj", price},
                         {"gc_sn", "9001"},
                         {"g_sptm", barcode}});
  }

  // A customer's receivable balance of 500 before any document here.
  static void customerBalance500() {
    // The receivable test later updates this single row through k_ghskh, and deletes it to get a
    // customer without a balance.
    insert("jxc_ysyfk", {{"k_type", "kh"}, {"k_ghskh", "900001"}, {"k_rq", "2023-05-01"}, {"k_ljje", 500}});
  }

  // The purchase receipt CJ23050610001 with `lines` goods lines (螺丝1 …, quantity 2, price
  // 10.5, amount 21 each, the first line G001 and the others G002).
  static void purchaseReceipt(int lines = 3) {
    // The third decimal of the amount due shows rounding: xxyf keeps 1250.125 while the capitals
    // give 1250.13. The header amounts are independent of the lines, which add up to 21 each, 63
    // for three.
    insert("jxc_jhd", {{"gl_djh", "CJ23050610001"},
                       {"ghs_sn", "900001"},
                       {"ck_sn", "900001"},
                       {"u_sn", "900001"},
                       {"j_jhrq", "2023-05-06 14:30"},
                       {"j_yfje", 1250.125},
                       {"j_sfje", 1000},
                       {"j_yhje", 0.5},
                       {"j_note", "月底结清"},
                       {"a_name", "张三"},
                       {"gl_djh2", "CD23050110001"},
                       {"j_yf", 20},
                       {"j_bzf", 5},
                       {"j_fpno", "FP001"},
                       {"j_dhdid", "DH01"},
                       {"j_status", 1},
                       {"j_checker", "admin"},
                       {"j_chkrq", "2023-05-07"},
                       {"j_kmmc", "现金"}});
    for (int i = 1; i <= lines; ++i)
      insert("jxc_jhsp", {{"gl_djh", "CJ23050610001"},
                          {"g_sn", i == 1 ? "G001" : "G002"},
                          {"jh_sl", 2},
                          {"jh_taxdj", 10.5},
                          {"jh_zje", 21},
                          {"dw_name", "个"},
                          {"jh_bz", QStringLiteral("行%1").arg(i)}});
  }

  // One stored document of every print kind, with the values the variable tests expect.
  static void addAllDocuments() {
    // Already stores CJ23050610001, so a fixture using addAllDocuments must not call
    // purchaseReceipt too, or the number would have two headers.
    purchaseReceipt();
    // Both amounts are expected in print as 捌拾元整, so the sign has to be turned before the
    // conversion.
    insert("jxc_thd", {{"gl_djh", "CT23050610001"},
                       {"ghs_sn", "900001"},
                       {"ck_sn", "900001"},
                       {"u_sn", "900001"},
                       {"th_thrq", "2023-05-06"},
                       {"th_yfje", -80},  // a return's amounts are stored negated
                       {"th_sfje", -80},
                       {"th_note", "质量问题"},
                       {"th_checker", "admin"},
                       {"th_chkrq", "2023-05-07"},
                       {"th_kmmc", "银行"},
                       {"a_name", "张三"}});
    // Uses the second warehouse, so its ckName still prints after the first one has been deleted.
    insert("jxc_cgd", {{"gl_djh", "CD23050610001"},
                       {"ghs_sn", "900001"},
                       {"ck_sn", "900002"},
                       {"u_sn", "900001"},
                       {"j_jhrq", "2023-05-06"},
                       {"j_yfje", 300},
                       {"j_sfje", 50},
                       {"j_note", "急单"},
                       {"a_name", "张三"},
                       {"gl_djh2", "HT001"},
                       {"j_checker", "admin"},
                       {"j_chkrq", "2023-05-07"},
                       {"j_kmmc", "现金"}});
    customerBalance500();
    // Status 0 with mode 1 means the ledger's 500 does not yet contain this sale; its 300 - 100 =
    // 200 is added to reach the 700 expected with it.
    insert("jxc_lsxsd", {{"gl_djh", "XS23050610001"},
                         {"kh_sn", "900001"},
                         {"ck_sn", "900001"},
                         {"u_sn", "900001"},
                         {"ls_xsrq", "2023-05-06"},
                         {"ls_yfje", 300},
                         {"ls_sfje", 100},
                         {"ls_yhje", 2},
                         {"ls_note", "送货上门"},
                         {"a_name", "张三"},
                         {"gl_djh2", "XD23050510001"},
                         {"ls_yf", 15},
                         {"ls_bzf", 3},
                         {"ls_fpno", "FP002"},
                         {"ls_fdmc", "DD01"},
                         {"ls_status", 0},
                         {"ls_jsfs", 1},
                         {"ls_kmmc", "现金"}});
    // The two lines add up to 120 + 180 = 300, the header's amount due, so yf and yf2 print the
    // same text until a test changes the lines.
    insert("jxc_lsxssp", {{"gl_djh", "XS23050610001"}, {"g_sn", "G001"}, {"ls_je", 120}, {"ls_dzl", 1}});
    insert("jxc_lsxssp", {{"gl_djh", "XS23050610001"}, {"g_sn", "G002"}, {"ls_je", 180}, {"ls_dzl", 1}});
    // Amount due and amount received are both -80, so the return has no effect on the balance and
    // 500 is expected both with and without it.
    insert("jxc_xsthd", {{"gl_djh", "XT23050610001"},
                         {"kh_sn", "900001"},
                         {"ck_sn", "900001"},
                         {"u_sn", "900001"},
                         {"th_xsrq", "2023-05-06"},
                         {"th_yfje", -80},
                         {"th_sfje", -80},
                         {"th_note", "退回"},
                         {"th_status", 1},
                         {"th_jsfs", 1},
                         {"th_checker", "admin"},
                         {"th_chkrq", "2023-05-06"},
                         {"th_kmmc", "现金"}});
    // Due and received are equal at 50, so both balances are 500. The checker is stored as an
    // empty string and must print as an empty variable.
    insert("jxc_xshhd", {{"gl_djh", "XH23050610001"},
                         {"kh_sn", "900001"},
                         {"ck_sn", "900001"},
                         {"u_sn", "900001"},
                         {"ls_xsrq", "2023-05-06"},
                         {"ls_yfje", 50},
                         {"ls_sfje", 50},
                         {"ls_note", "换货"},
                         {"a_name", "张三"},
                         {"gl_djh2", "XS23050110001"},
                         {"ls_status", 0},
                         {"ls_jsfs", 0},
                         {"ls_checker", ""},
                         {"ls_chkrq", ""}});
    // Checked and in mode 1, yet its 600 - 100 = 500 must not enter the balance, because an order
    // does not move the ledger.
    insert("jxc_xsd", {{"gl_djh", "XD23050610001"},
                       {"kh_sn", "900001"},
                       {"ck_sn", "900001"},
                       {"u_sn", "900001"},
                       {"ls_xsrq", "2023-05-06"},
                       {"ls_yfje", 600},
                       {"ls_sfje", 100},
                       {"ls_note", "下周交货"},
                       {"a_name", "张三"},
                       {"gl_djh2", ""},
                       {"ls_status", 1},
                       {"ls_jsfs", 1},
                       {"ls_checker", "admin"},
                       {"ls_chkrq", "2023-05-06"},
                       {"ls_kmmc", "银行"}});
    insert("jxc_kcdbd", {{"gl_djh", "DB23050610001"},
                         {"ck_out", "900001"},
                         {"ck_in", "900002"},
                         {"u_sn", "900001"},
                         {"db_dbrq", "2023-05-06"},
                         {"db_note", "补货"},
                         {"a_name", "张三"}});
    // Cost and sale price differ on each line, so the total shows which was used: the sale prices
    // give 30 + 10 = 40, while db_zje gives 14 + 4 = 18.
    insert("jxc_dbsp", {{"gl_djh", "DB23050610001"}, {"g_sn", "G001"}, {"db_sl", 2}, {"db_dj", 7}, {"db_sj", 15}, {"db_zje", 14}});
    insert("jxc_dbsp", {{"gl_djh", "DB23050610001"}, {"g_sn", "G002"}, {"db_sl", 1}, {"db_dj", 4}, {"db_sj", 10}, {"db_zje", 4}});
    insert("jxc_kcpd", {{"gl_djh", "PD23050610001"}, {"ck_sn", "900002"}, {"pd_rq", "2023-05-06"}, {"pd_note", "月末盘点"}});
    insert("jxc_bsd", {{"gl_djh", "BS23050610001"},
                       {"ck_sn", "900001"},
                       {"u_sn", "900001"},
                       {"bs_bsrq", "2023-05-06"},
                       {"bs_note", "破损"},
                       {"a_name", "张三"}});
    // Date, warehouse and person differ from those of the loss report above, so a mix-up of the
    // two kinds would show in the values.
    insert("jxc_byd", {{"gl_djh", "BY23050610001"},
                       {"ck_sn", "900002"},
                       {"u_sn", "900001"},
                       {"by_byrq", "2023-05-05"},
                       {"by_note", "盘盈"},
                       {"a_name", "王五"}});
    // Two split headers under one number: the newer row is printed.
    insert("jxc_cfd", {{"gl_djh", "CF23050610001"}, {"g_sn", "G002"}, {"ck_sn", "900002"}, {"cf_cfrq", "2023-05-01"}});
    // Inserted after the other row with this number, which makes it the newer one. Its cost 2.5
    // times quantity 4 gives the expected amount 10; that amount is not stored.
    insert("jxc_cfd", {{"gl_djh", "CF23050610001"},
                       {"g_sn", "G001"},
                       {"ck_sn", "900001"},
                       {"u_sn", "900001"},
                       {"cf_cfrq", "2023-05-06"},
                       {"cf_cbj", 2.5},
                       {"cf_sl", 4},
                       {"cf_note", "拆箱"},
                       {"a_name", "张三"}});
    // The amount is again left to be calculated: 3 × 5 = 15.
    insert("jxc_kbd", {{"gl_djh", "KB23050610001"},
                       {"g_sn", "G002"},
                       {"ck_sn", "900002"},
                       {"u_sn", "900001"},
                       {"kb_kbrq", "2023-05-06"},
                       {"kb_cbj", 3},
                       {"kb_sl", 5},
                       {"kb_note", "组套"},
                       {"a_name", "王五"}});
    insert("jxc_khjh", {{"gl_djh", "JH23050610001"},
                        {"kh_sn", "900001"},
                        {"ck_sn", "900002"},
                        {"u_sn", "900001"},
                        {"jh_rq", "2023-05-06"},
                        {"jh_note", "试用"}});
    // Lies in the same table as the loan above, with no column here that names the type; the
    // number's beginning, JH or HH, is what differs between loan and return.
    insert("jxc_khjh", {{"gl_djh", "HH23050610001"},
                        {"kh_sn", "900001"},
                        {"ck_sn", "900001"},
                        {"u_sn", "900001"},
                        {"jh_rq", "2023-05-08"},
                        {"jh_note", "归还"}});
    insert("jxc_scjgd", {{"gl_djh", "JG23050610001"},
                         {"ck_sn", "900001"},
                         {"de_sn", "900001"},
                         {"u_sn", "900001"},
                         {"jg_scrq", "2023-05-06"},
                         {"jg_note", "加急"}});
    // The order's totals come from these lines: 10 + 5 = 15 pieces, 100 + 50 = 150 cost and 1 + 0
    // = 1 for bfsl.
    insert("jxc_scjgdlb", {{"gl_djh", "JG23050610001"}, {"g_sn", "G001"}, {"jg_sl", 10}, {"jg_zcb", 100}, {"jg_bfsl", 1}});
    insert("jxc_scjgdlb", {{"gl_djh", "JG23050610001"}, {"g_sn", "G002"}, {"jg_sl", 5}, {"jg_zcb", 50}, {"jg_bfsl", 0}});
    insert("jxc_scrkd", {{"gl_djh", "SC23050610001"},
                         {"ck_sn", "900002"},
                         {"de_sn", "900001"},
                         {"u_sn", "900001"},
                         {"sc_rq", "2023-05-06"},
                         {"sc_flag", 1},
                         {"sc_checker", "admin"},
                         {"sc_chkrq", "2023-05-06"},
                         {"sc_note", "完工入库"}});
    // Printed under the kind LY although its number begins with LT. The checker's name is expected
    // in two variables, checker and chker.
    insert("jxc_bmlyd", {{"gl_djh", "LT23050610001"},
                         {"ck_sn", "900001"},
                         {"de_sn", "900001"},
                         {"u_sn", "900001"},
                         {"ly_rq", "2023-05-06"},
                         {"ly_flag", -1},
                         {"ly_checker", "审核员"},
                         {"ly_chkrq", "2023-05-07"},
                         {"ly_note", "余料退回"}});
    // This order has no separate header table: each line row repeats supplier, department,
    // operator, date and note. The totals are 10 + 20 + 5 = 35 pieces and 30 + 60 + 15 = 105 in
    // amount.
    for (const auto& [code, qty, amount] : {std::tuple{"G001", 10, 30}, std::tuple{"G002", 20, 60},
                                            std::tuple{"M001", 5, 15}})
      insert("jxc_wfjgd", {{"gl_djh", "WF23050610001"},
                           {"g_sn", code},
                           {"ghs_sn", "900001"},
                           {"de_sn", "900001"},
                           {"u_sn", "900001"},
                           {"wf_fdrq", "2023-05-06"},
                           {"wf_note", "外协"},
                           {"wf_sl", qty},
                           {"wf_yfje", amount}});
    // Holds no operator, department or supplier of its own; gl_djh2 leads to the order that has
    // them. The goods code G002 matches one of the order's three lines.
    insert("jxc_wfshd", {{"gl_djh", "WS23050810001"},
                         {"gl_djh2", "WF23050610001"},
                         {"g_sn", "G002"},
                         {"ck_sn", "900002"},
                         {"ws_shrq", "2023-05-08"},
                         {"ws_note", "收回"},
                         {"ws_shbz", 1},
                         {"ws_sl", 18},
                         {"ws_dj", 3}});
    // Unlike the receipt above, this document names its supplier and operator itself and needs no
    // order to print them.
    insert("jxc_wftzd", {{"gl_djh", "WT23050810001"},
                         {"ck_sn", "900001"},
                         {"ghs_sn", "900001"},
                         {"u_sn", "900001"},
                         {"wt_rq", "2023-05-08"},
                         {"wt_note", "补料"}});
    // Two dates with different uses: jg_rq prints as jhDate and jg_jhrq as tJhrq, so they must not
    // be equal.
    insert("jxc_plan", {{"gl_djh", "PL23050610001"},
                        {"u_sn", "900001"},
                        {"jg_rq", "2023-05-06"},
                        {"jg_jhrq", "2023-05-20"},
                        {"jg_note", "五月计划"},
                        {"jg_ddh", "DD2023"}});
    // The plan's totals come from its two lines: 3 + 4 = 7 pieces and 30 + 40 = 70 cost.
    insert("jxc_planlb", {{"gl_djh", "PL23050610001"}, {"g_sn", "G001"}, {"jg_sl", 3}, {"jg_zcb", 30}});
    insert("jxc_planlb", {{"gl_djh", "PL23050610001"}, {"g_sn", "G002"}, {"jg_sl", 4}, {"jg_zcb", 40}});
  }
};
