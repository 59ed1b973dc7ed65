// Starting rows of the master tables: the goods class tree, the balancing goods, units,
// colours, shelf place, warehouses, partners, staff and departments.
#include "db/datamodule.h"
#include "db/seed_rows.h"

using namespace Qt::StringLiterals;

namespace seeds {

void seedSkin(TF_DataModule& dm) {
  insertRow(dm, u"jxc_skin"_s, {{"skin_name", u"iMaginary"_s}, {"a_name", u"admin"_s}});
}

// The root of the class tree (key 1, no code) and the default class under it (key 2).
void seedGoodsClass(TF_DataModule& dm) {
  insertRow(dm, u"jxc_goodsclass"_s,
            {{"gc_name", u"所有类别"_s}, {"gc_pid", 0}, {"gc_cid", 1}, {"gc_sn", u""_s}, {"gc_jm", u"SYLB"_s}, {"gc_key", 1}});
  insertRow(dm, u"jxc_goodsclass"_s,
            {{"gc_name", u"默认类别"_s}, {"gc_pid", 1}, {"gc_cid", 2}, {"gc_sn", u"1000"_s}, {"gc_jm", u"MRLB"_s}, {"gc_key", 2}});
}

// The balancing goods "00000000": it carries the discounts of purchase and sales
// postings.  It is disabled, lies in the default class (key 2) with an empty class code,
// and every column not written here stays NULL.
void seedGoods(TF_DataModule& dm) {
  insertRow(dm, u"jxc_goods"_s,
            {{"g_sn", u"00000000"_s},
             {"g_name", u"优惠商品"_s},
             {"g_jm", u"YHSP"_s},
             {"g_zhxs", 1},
             {"g_jj", 0},
             {"g_sj", 0},
             {"g_zdkc", 0},
             {"g_tjsp", 0},
             {"g_sccs", u""_s},
             {"g_bz", u"在销售或进货有优惠时,平衡商品总额!"_s},
             {"g_kc", 0},
             {"g_scjj", 0},
             {"g_cbj", 0},
             {"g_cgpl", 0},
             {"g_xspl", 0},
             {"g_jy", 1},
             {"g_sptm", u""_s},
             {"g_pjjj", 0},
             {"ghs_sn", u"100001"_s},
             {"gc_cid", 2},
             {"gc_sn", u""_s},
             {"dw_name", u""_s},
             {"gg_name", u""_s},
             {"color_name", u""_s},
             {"g_dzll", 1},
             {"g_hyj", 0},
             {"g_tj", 0},
             {"g_tjqx", 0},
             {"g_dxdz", 0},
             {"g_iszp", 0},
             {"g_zpjf", 0},
             {"g_jgpl", 0},
             {"g_plpl", 0},
             {"g_lx", u""_s},
             {"g_sj1", 0},
             {"g_sj2", 0},
             {"g_sj3", 0},
             {"g_sj4", 0},
             {"g_sj5", 0},
             {"g_lsj", 0},
             {"g_tclb", 0},
             {"g_tc", 0},
             {"hj_name", u""_s},
             {"g_sy", 0},
             {"g_rgf", 0}});
}

// The initials "FXG" and "MKE B" are kept as they always were, although they are not
// the initials of the colour names.
void seedColor(TF_DataModule& dm) {
  insertRows(dm, u"jxc_color"_s, {"color_sn", "color_name", "color_jm", "color_date", "color_click"},
             {{u"100001"_s, u"红色"_s, u"FXG"_s, u"2012-01-01"_s, 0},
              {u"100002"_s, u"蓝色"_s, u"MKE B"_s, u"2012-01-01"_s, 0}});
}

void seedUnit(TF_DataModule& dm) {
  insertRows(dm, u"jxc_dw"_s, {"dw_sn", "dw_name"}, {{u"100001"_s, u"套"_s}, {u"100002"_s, u"盒"_s}});
}

void seedSpec(TF_DataModule& dm) {
  insertRows(dm, u"jxc_ggxh"_s, {"gg_sn", "gg_name"}, {{u"100001"_s, u"30-55"_s}, {u"100002"_s, u"40*8cm"_s}});
}

void seedShelf(TF_DataModule& dm) {
  insertRow(dm, u"jxc_hjxx"_s,
            {{"hj_sn", u"100001"_s}, {"hj_name", u"默认库位"_s}, {"hj_wz", u"默认位置"_s}, {"hj_flag", u"1"_s}});
}

// The main warehouse (the default) and a materials warehouse, both bound to the
// administrator.
void seedWarehouse(TF_DataModule& dm) {
  insertRow(dm, u"jxc_ckxx"_s,
            {{"ck_sn", u"100001"_s},
             {"ck_name", u"主仓库"_s},
             {"ck_jm", u"ZCK"_s},
             {"ck_fzr", u"小李"_s},
             {"ck_aname", u"admin,"_s},
             {"ck_asn", u"100001,"_s},
             {"ck_default", 1},
             {"ck_note", u"各种商品(主要为成品)"_s},
             {"ck_pos", 0}});
  insertRow(dm, u"jxc_ckxx"_s,
            {{"ck_sn", u"100002"_s},
             {"ck_name", u"配料仓库"_s},
             {"ck_jm", u"PLCK"_s},
             {"ck_fzr", u"小李"_s},
             {"ck_aname", u"admin,"_s},
             {"ck_asn", u"100001,"_s},
             {"ck_default", 0},
             {"ck_note", u"各种配料"_s},
             {"ck_pos", 0}});
}

// The built-in supplier for casual purchases, open to all warehouses.
void seedSupplier(TF_DataModule& dm) {
  insertRow(dm, u"jxc_ghsxx"_s,
            {{"ghs_sn", u"100001"_s},
             {"ghs_name", u"普通供货商"_s},
             {"ghs_jm", u"PTGHS"_s},
             {"ghs_lxr", u""_s},
             {"ghs_tele", u""_s},
             {"ghs_address", u""_s},
             {"ghs_note", u"普通供货商为一些零碎的,不固定的商品供货商"_s},
             {"ghs_lwje", 0},
             {"ghs_default", 1},
             {"ghs_pl", 0},
             {"ghs_forbid", 0},
             {"gt_name", u""_s},
             {"z_name", u""_s},
             {"gj_name", u""_s},
             {"ck_sn", u"-1"_s},
             {"ck_name", u"所有仓库"_s}});
}

void seedSupplierType(TF_DataModule& dm) {
  insertRows(dm, u"jxc_ghstype"_s, {"gt_sn", "gt_name", "gt_default"},
             {{u"100001"_s, u"A级供货商"_s, 0}, {u"100002"_s, u"B级供货商"_s, 0}, {u"100003"_s, u"C级供货商"_s, 0}});
}

void seedSettlementWay(TF_DataModule& dm) {
  insertRows(dm, u"jxc_ghsjsfs"_s, {"gj_sn", "gj_name"},
             {{u"100001"_s, u"月结"_s}, {u"100002"_s, u"日结"_s}, {u"100003"_s, u"现金"_s}, {u"100004"_s, u"其他"_s}});
}

void seedZone(TF_DataModule& dm) {
  insertRows(dm, u"jxc_zone"_s, {"z_sn", "z_name", "z_jm", "z_default"},
             {{u"100001"_s, u"省会地区"_s, u"SHDQ"_s, 0},
              {u"100002"_s, u"地市区域"_s, u"DSDQ"_s, 0},
              {u"100003"_s, u"其他区域"_s, u"QTDQ"_s, 0}});
}

// The built-in customer for casual sales, open to all warehouses, served by the default
// staff member, at the retail level "1000".
void seedCustomer(TF_DataModule& dm) {
  insertRow(dm, u"jxc_khxx"_s,
            {{"kh_sn", u"100001"_s},
             {"kh_name", u"普通客户"_s},
             {"kh_jm", u"PTKH"_s},
             {"kh_lxr", u""_s},
             {"kh_tele", u""_s},
             {"kh_address", u""_s},
             {"kh_note", u""_s},
             {"kh_lwje", 0},
             {"kh_default", 1},
             {"kh_pl", 0},
             {"kh_forbid", 0},
             {"kt_name", u"零售客户"_s},
             {"z_name", u""_s},
             {"kh_uname", u"默认员工,"_s},
             {"kh_usn", u"100001,"_s},
             {"kt_sn", u"1000"_s},
             {"ck_sn", u"-1"_s},
             {"ck_name", u"所有仓库"_s}});
}

void seedCustomerType(TF_DataModule& dm) {
  insertRows(dm, u"jxc_khtype"_s, {"kt_sn", "kt_name", "kt_default"},
             {{u"1000"_s, u"零售客户"_s, 0},
              {u"1001"_s, u"一级"_s, 0},
              {u"1002"_s, u"二级"_s, 0},
              {u"1003"_s, u"三级"_s, 0},
              {u"1004"_s, u"四级"_s, 0},
              {u"1005"_s, u"五级"_s, 0}});
}

// The built-in staff member: buyer, salesman and stock keeper in one, open to all
// warehouses.
void seedStaff(TF_DataModule& dm) {
  insertRow(dm, u"jxc_user"_s,
            {{"u_sn", u"100001"_s},
             {"u_name", u"默认员工"_s},
             {"u_jm", u"MRYG"_s},
             {"u_duty", u""_s},
             {"u_tele", u""_s},
             {"u_address", u""_s},
             {"u_tc", 0},
             {"u_cgpl", 0},
             {"u_xspl", 0},
             {"u_cg", 1},
             {"u_xs", 1},
             {"u_kc", 1},
             {"ck_sn", u"-1"_s},
             {"ck_name", u"所有仓库"_s},
             {"u_jy", 0},
             {"u_tcfs", 0},
             {"u_zdlr", 0},
             {"u_tctxt", u"按销售额提成"_s}});
}

void seedDepartment(TF_DataModule& dm) {
  insertRows(dm, u"jxc_dept"_s, {"de_sn", "de_name"},
             {{u"100001"_s, u"默认部门"_s},
              {u"100002"_s, u"生产部"_s},
              {u"100003"_s, u"设备部"_s},
              {u"100004"_s, u"工程部"_s},
              {u"100005"_s, u"其他部门"_s}});
}

}  // namespace seeds
