#pragma once
// The document fixture of the report tests: one checked and one unchecked header of every
// kind the document query lists, on the masters they name.
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

#include "db/datamodule.h"
#include "support/books.h"

namespace documentbooks {

using namespace testing_support;

// One document kind of the fixture: its header table, date and status columns and the
// columns that tie it to its masters.  Kinds without money on the list carry amounts on their
// headers all the same (a production receipt's cost): the list shows 0 for them.
struct KindCase {
  const char* prefix;
  const char* table;
  const char* date;
  const char* status;  // "" none (points-for-gift)
  std::map<QString, QVariant> columns;
  // Expected on the list.
  const char* label;
  const char* partner;
  const char* warehouse;
  const char* handler;
  const char* djh2;
  double due;
  double paid;
  const char* searched;  // a column of the kind the key also searches ("" none beyond the note)
};

inline const char* const kDash9 = "---------";
inline const char* const kDash6 = "------";

inline std::vector<KindCase> kindCases() {
  const QVariant w = "900001", s = "900001", c = "900001", u = "900001", d = "900001";
  return {
      {"CJ", "jxc_jhd", "j_jhrq", "j_status",
       {{"ghs_sn", s}, {"ck_sn", w}, {"u_sn", u}, {"j_yfje", 100}, {"j_sfje", 60}, {"gl_djh2", "YDCJ"}, {"j_note", "注CJ"}},
       "采购进货单", "甲供应", "一号仓", "张三", "YDCJ", 100, 60, "gl_djh2"},
      {"CT", "jxc_thd", "th_thrq", "th_status",
       {{"ghs_sn", s}, {"ck_sn", w}, {"u_sn", u}, {"th_yfje", 30}, {"th_sfje", 30}, {"th_note", "注CT"}},
       "采购退货单", "甲供应", "一号仓", "张三", "", 30, 30, ""},
      {"XS", "jxc_lsxsd", "ls_xsrq", "ls_status",
       {{"kh_sn", c}, {"ck_sn", w}, {"u_sn", u}, {"ls_yfje", 200}, {"ls_sfje", 150}, {"gl_djh2", "YDXS"}, {"ls_note", "注XS"}},
       "商品销售单", "乙客户", "一号仓", "张三", "YDXS", 200, 150, "gl_djh2"},
      {"XT", "jxc_xsthd", "th_xsrq", "th_status",
       {{"kh_sn", c}, {"ck_sn", w}, {"u_sn", u}, {"th_yfje", 20}, {"th_sfje", 10}, {"th_note", "注XT"}},
       "销售退货单", "乙客户", "一号仓", "张三", "", 20, 10, ""},
      {"DB", "jxc_kcdbd", "db_dbrq", "db_status", {{"ck_out", w}, {"ck_in", "900002"}, {"u_sn", u}, {"db_note", "注DB"}},
       "库存调拨单", kDash9, "一号仓", "张三", kDash6, 0, 0, ""},
      {"DH", "jxc_dhd", "dh_dhrq", "", {{"ck_sn", w}, {"dh_note", "注DH"}}, "赠品兑换单", kDash9, "一号仓", "", kDash6, 0, 0,
       ""},
      {"BS", "jxc_bsd", "bs_bsrq", "bs_status", {{"ck_sn", w}, {"u_sn", u}, {"bs_note", "注BS"}}, "商品报损单", kDash9,
       "一号仓", "张三", kDash6, 0, 0, ""},
      {"BY", "jxc_byd", "by_byrq", "by_status", {{"ck_sn", w}, {"u_sn", u}, {"by_note", "注BY"}}, "商品报溢单", kDash9,
       "一号仓", "张三", kDash6, 0, 0, ""},
      {"CF", "jxc_cfd", "cf_cfrq", "cf_status", {{"ck_sn", w}, {"u_sn", u}, {"cf_note", "注CF"}}, "商品拆分单", kDash9,
       "一号仓", "张三", kDash6, 0, 0, ""},
      {"KB", "jxc_kbd", "kb_kbrq", "kb_status", {{"ck_sn", w}, {"u_sn", u}, {"kb_note", "注KB"}}, "商品捆绑单", kDash9,
       "一号仓", "张三", kDash6, 0, 0, ""},
      {"JG", "jxc_scjgd", "jg_scrq", "jg_status", {{"ck_sn", w}, {"de_sn", d}, {"u_sn", u}, {"jg_note", "注JG"}},
       "生产加工单", kDash9, "一号仓", "张三", kDash6, 0, 0, ""},
      {"WF", "jxc_wfjgd", "wf_fdrq", "wf_status",
       {{"ghs_sn", s}, {"ck_sn", w}, {"u_sn", u}, {"g_sn", "900001"}, {"wf_yfje", 80}, {"wf_note", "注WF"}},
       "外发加工单", "甲供应", kDash6, "张三", kDash6, 0, 0, ""},
      {"SC", "jxc_scrkd", "sc_rq", "sc_status", {{"ck_sn", w}, {"de_sn", d}, {"u_sn", u}, {"sc_flag", 1}, {"sc_yfje", 4040}, {"sc_sfje", 4040}, {"sc_note", "注SC"}},
       "生产入库单", "一车间", "一号仓", "张三", kDash6, 0, 0, ""},
      {"ST", "jxc_scrkd", "sc_rq", "sc_status", {{"ck_sn", w}, {"de_sn", d}, {"u_sn", u}, {"sc_flag", -1}, {"sc_yfje", -300}, {"sc_note", "注ST"}},
       "生产退库单", "一车间", "一号仓", "张三", kDash6, 0, 0, ""},
      {"LY", "jxc_bmlyd", "ly_rq", "ly_status", {{"ck_sn", w}, {"de_sn", d}, {"u_sn", u}, {"ly_flag", 1}, {"ly_note", "注LY"}},
       "部门领用单", "一车间", "一号仓", "张三", kDash6, 0, 0, ""},
      {"LF", "jxc_bmlyd", "ly_rq", "ly_status", {{"ck_sn", w}, {"de_sn", d}, {"u_sn", u}, {"ly_flag", 1}, {"ly_note", "注LF"}},
       "部门报废单", "一车间", "一号仓", "张三", kDash6, 0, 0, ""},
      {"LT", "jxc_bmlyd", "ly_rq", "ly_status", {{"ck_sn", w}, {"de_sn", d}, {"u_sn", u}, {"ly_flag", -1}, {"ly_note", "注LT"}},
       "部门退回单", "一车间", "一号仓", "张三", kDash6, 0, 0, ""},
  };
}

inline void insertRow(const QString& table, const std::map<QString, QVariant>& columns) {
  QStringList names, marks;
  QVariantList values;
  for (const auto& [name, value] : columns) {
    names << name;
    marks << QStringLiteral("?");
    values << value;
  }
  dm().execSql(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(',') +
                   QStringLiteral(") values (") + marks.join(',') + QStringLiteral(")"),
               values);
}

// The masters the documents name: warehouses 900001 (一号仓) and 900002, supplier, customer,
// staff, goods and department 900001.
inline void addDocumentMasters() {
    addWarehouse("900001", "一号仓");
    addWarehouse("900002", "二号仓");
    addSupplier("900001", "甲供应");
    addCustomer("900001", "乙客户");
    addStaff("900001", "张三");
    addGoods("900001", "螺丝");
    dm().execSql("update jxc_goods set dw_name='个',gg_name='M3',color_name='黑' where g_sn='900001'");
    dm().execSql("insert into jxc_dept (de_sn,de_name) values ('900001','一车间')");
  }

  // A checked and an unchecked document of the kind on 2023-05-10.
inline QString checkedNumber(const KindCase& k) { return QString::fromLatin1(k.prefix) + "23051000001"; }
inline QString uncheckedNumber(const KindCase& k) { return QString::fromLatin1(k.prefix) + "23051000002"; }

inline void addDocuments(const KindCase& k) {
    for (int status : {1, 0}) {
      std::map<QString, QVariant> cols = k.columns;
      cols["gl_djh"] = status ? checkedNumber(k) : uncheckedNumber(k);
      cols[QString::fromLatin1(k.date)] = "2023-05-10";
      cols["a_name"] = "录入员";
      if (*k.status) cols[QString::fromLatin1(k.status)] = status;
      insertRow(QString::fromLatin1(k.table), cols);
    }
  }

}  // namespace documentbooks
