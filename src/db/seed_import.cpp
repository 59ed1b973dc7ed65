/*
 * Fills jxc_import with one row per importable column: the table name, the field name and the
 * caption offered for it. The data sits in a constant array private to this source;
 * seedImportCaptions turns each entry into a list of three texts and hands the whole batch to
 * insertRows, which issues one insert statement per entry in array order.
 */
#include "db/datamodule.h"
#include "db/seed_rows.h"

namespace seeds {

namespace {
// Table and field together identify an entry, because neither field nor caption is unique: g_sn is
// 商品编码 under jxc_goods but 商品编号 under jxc_dbsp, and 备注 is the caption of three different fields.
struct ImportCaption {
  const char* table;
  const char* field;
  const char* caption;
};

// The columns of the master tables that an Excel import can fill, with the caption the
// import screens offer for each.
const ImportCaption kCaptions[] = {
      {"jxc_goods", "g_sn", "商品编码"},
      {"jxc_goods", "g_name", "商品名称"},
      {"jxc_goods", "g_lx", "商品类型"},
      {"jxc_goods", "dw_name", "单位"},
      {"jxc_goods", "gg_name", "规格型号"},
      {"jxc_goods", "g_sptm", "商品条码"},
      {"jxc_goods", "g_jj", "预设进价"},
      {"jxc_goods", "g_sj", "预设售价"},
      {"jxc_goods", "g_sj1", "一级价格"},
      {"jxc_goods", "g_sj2", "二级价格"},
      {"jxc_goods", "g_sj3", "三级价格"},
      {"jxc_goods", "g_sj4", "四级价格"},
      {"jxc_goods", "g_sj5", "五级价格"},
      {"jxc_goods", "g_lsj", "零售价"},
      {"jxc_goods", "g_zdkc", "最低库存"},
      {"jxc_goods", "g_kc", "期初库存"},
      {"jxc_goods", "g_sccs", "生产厂商"},
      {"jxc_goods", "gc_name", "商品类别"},
      {"jxc_goods", "g_bz", "备注"},
      {"jxc_goods", "color_name", "颜色"},
      {"jxc_goods", "hj_name", "所在库位"},
      {"jxc_ghsxx", "ghs_name", "供货商名称"},
      {"jxc_ghsxx", "ghs_lxr", "联系人"},
      {"jxc_ghsxx", "ghs_tele", "联系电话"},
      {"jxc_ghsxx", "ghs_lwje", "期初应付"},
      {"jxc_ghsxx", "gt_name", "供货商类型"},
      {"jxc_ghsxx", "z_name", "所属地区"},
      {"jxc_ghsxx", "ghs_address", "联系地址"},
      {"jxc_ghsxx", "ghs_note", "备注"},
      {"jxc_khxx", "kh_name", "客户名称"},
      {"jxc_khxx", "kh_lxr", "联系人"},
      {"jxc_khxx", "kh_tele", "联系电话"},
      {"jxc_khxx", "kh_lwje", "期初应收"},
      {"jxc_khxx", "kt_name", "客户类型"},
      {"jxc_khxx", "z_name", "所属地区"},
      {"jxc_khxx", "kh_address", "联系地址"},
      {"jxc_khxx", "kh_note", "备注"},
      {"jxc_hyxx", "hy_bh", "会员卡号"},
      {"jxc_hyxx", "hy_name", "会员姓名"},
      {"jxc_hyxx", "hy_mm", "会员密码"},
      {"jxc_hyxx", "hy_sex", "性别"},
      {"jxc_hyxx", "hy_sr", "出生日期"},
      {"jxc_hyxx", "hy_jf", "会员积分"},
      {"jxc_hyxx", "hy_zhje", "卡内金额"},
      {"jxc_hyxx", "hy_zje", "累计消费"},
      {"jxc_hyxx", "hy_jrrq", "加入日期"},
      {"jxc_hyxx", "hy_dwzy", "单位职业"},
      {"jxc_hyxx", "hy_mobile", "移动电话"},
      {"jxc_hyxx", "hy_tele", "固定电话"},
      {"jxc_hyxx", "hy_email", "电子邮件"},
      {"jxc_hyxx", "hy_zjlx", "证件类型"},
      {"jxc_hyxx", "hy_zjhm", "证件号码"},
      {"jxc_hyxx", "hy_address", "联系地址"},
      {"jxc_dbsp", "g_sn", "商品编号"},
      {"jxc_dbsp", "g_name", "名称"},
      {"jxc_dbsp", "dw_name", "单位"},
      {"jxc_dbsp", "gg_name", "规格型号"},
      {"jxc_dbsp", "color_name", "颜色"},
      {"jxc_dbsp", "db_sl", "数量"},
};
}  // namespace

void seedImportCaptions(TF_DataModule& dm) {
  std::vector<QVariantList> rows;
  rows.reserve(std::size(kCaptions));
  // The entries are narrow string literals, so fromUtf8 yields the right Chinese text only while
  // the compiler stores them as UTF-8.
  for (const ImportCaption& c : kCaptions)
    rows.push_back({QString::fromUtf8(c.table), QString::fromUtf8(c.field), QString::fromUtf8(c.caption)});
  // The column names must stand in the order of the three values pushed above; insertRows compares
  // only their number, so swapped names would go unnoticed.
  insertRows(dm, QStringLiteral("jxc_import"), {"i_tablename", "i_fieldid", "i_fieldname"}, rows);
}

}  // namespace seeds
