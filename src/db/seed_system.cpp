// Starting rows of the system tables: the administrator and its role, the company row,
// cash and bank accounts with their opening journal rows, expense types, display
// switches, tips of the day, label layout, store, fixed asset parameters and couriers.
#include "db/datamodule.h"
#include "db/identity.h"
#include "db/seed_rows.h"
#include "platform/clock.h"

using namespace Qt::StringLiterals;

namespace seeds {

// The administrator signs in with an empty password.
void seedOperator(TF_DataModule& dm) {
  insertRow(dm, u"jxc_admin"_s,
            {{"a_sn", u"100001"_s},
             {"a_name", u"admin"_s},
             {"r_sn", u"100001"_s},
             {"a_pwd", u""_s},
             {"a_zreoje", 0},
             {"a_pos", 1},
             {"a_jy", 0},
             {"a_jyt", 0}});
}

// The system administrator role holds every right: sixty "1" in each rights column,
// including positions that no screen grants but that some routines still test.
void seedRole(TF_DataModule& dm) {
  const QString all = QString(60, u'1');
  insertRow(dm, u"jxc_role"_s,
            {{"r_sn", u"100001"_s},
             {"r_name", u"系统管理员"_s},
             {"cggl", all},
             {"xsgl", all},
             {"scjg", all},
             {"scjh", all},
             {"kcgl", all},
             {"wlzk", all},
             {"tjgl", all},
             {"rcgl", all},
             {"qtcz", all}});
}

// The company row takes the maker's texts of the program's identity; every other column
// stays NULL until the operator fills it in.
void seedCompany(TF_DataModule& dm) {
  brandWord(dm);  // makes sure the identity texts are set
  const ProgramIdentity& id = programIdentity();
  insertRow(dm, u"jxc_company"_s,
            {{"c_sn", u"100001"_s}, {"c_name", id.makerName}, {"c_jc", id.makerShortName}, {"c_tele", id.makerPhone}});
}

// The cash account and five bank or payment accounts; the account type texts end in a
// blank and are stored with it.
void seedCashAccount(TF_DataModule& dm) {
  insertRows(dm, u"jxc_yhzh"_s, {"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
             {{u"100001"_s, u"现金 "_s, u"现金"_s, 0, u""_s},
              {u"100002"_s, u"工行合计 "_s, u"工行帐号"_s, 0, u""_s},
              {u"100003"_s, u"建行合计 "_s, u"建行帐号"_s, 0, u""_s},
              {u"100004"_s, u"微信 "_s, u"微信"_s, 0, u""_s},
              {u"100005"_s, u"支付宝 "_s, u"支付宝"_s, 0, u""_s},
              {u"100006"_s, u"对账账户 "_s, u"对账账户"_s, 0, u""_s}});
}

// The opening rows of the cash account and the two bank accounts, dated the day the
// table is created.
void seedCashJournal(TF_DataModule& dm) {
  const QString today = platform::clock::todayText();
  const std::pair<QString, QString> accounts[] = {
      {u"现金"_s, u"现金期初数"_s},
      {u"工行帐号"_s, u"工行期初数"_s},
      {u"建行帐号"_s, u"建行期初数"_s},
  };
  for (const auto& [account, note] : accounts) {
    insertRow(dm, u"jxc_xjyh"_s,
              {{"gl_djh", u""_s},
               {"xj_rq", today},
               {"xj_dlx", u"期初金额"_s},
               {"u_name", u""_s},
               {"ghs_sn", u""_s},
               {"ghs_name", u""_s},
               {"ck_name", u""_s},
               {"xj_je", 0},
               {"a_name", u"admin"_s},
               {"xj_ljje", 0},
               {"xj_chk", u"1"_s},
               {"xj_kmmc", account},
               {"xj_note", note}});
  }
}

// Four expense types (direction 0) and one income type (direction 1).
void seedExpenseType(TF_DataModule& dm) {
  insertRows(dm, u"jxc_fylx"_s, {"fy_lx", "fy_fx", "fy_note"},
             {{u"费用"_s, 0, u"费用支出"_s},
              {u"运费"_s, 0, u"运费支出"_s},
              {u"包装费"_s, 0, u"包装费支出"_s},
              {u"应付工资"_s, 0, u"人员工资支出"_s},
              {u"收入"_s, 1, u"收入类型"_s}});
}

void seedPaymentMethod(TF_DataModule& dm) {
  insertRows(dm, u"jxc_fkfs"_s, {"fk_sn", "fk_name"}, {{u"100001"_s, u"现金"_s}, {u"100002"_s, u"银行转帐"_s}});
}

// The tip of the day is shown at start, the reminders are not.
void seedTipDisplay(TF_DataModule& dm) {
  insertRow(dm, u"jxc_txdisp"_s, {{"t_mryt", u"1"_s}, {"t_sjtx", u"0"_s}});
}

// One row of empty mail settings.
void seedEmail(TF_DataModule& dm) {
  insertRow(dm, u"jxc_email"_s,
            {{"e_smtp", u""_s},
             {"e_sqpwd", u""_s},
             {"e_email", u""_s},
             {"e_lx", 0},
             {"e_date", u""_s},
             {"e_fj1", 0},
             {"e_fj2", 0},
             {"e_fj3", 0},
             {"e_fj4", 0},
             {"e_fj5", 0},
             {"e_fj6", 0},
             {"e_fj7", 0},
             {"e_fj8", 0},
             {"e_fj9", 0},
             {"e_send", 0}});
}

// Sixteen tips of the day, none shown yet.  Trailing blanks belong to the texts.
void seedTips(TF_DataModule& dm) {
  static const QString tips[] = {
      u"同一个操作员不可以同时在不同的机器上登录，因为系统要记录正在操作的操作员。保存单据时会保存呢操作员的信息，如果同时登录可能会造成单据信息的重复。"_s,
      u"商品的自动编号规则：例如商品编号28000010，其中28是该商品的类别号，000010是该类商品的序号，由000001开始向后排。"_s,
      u"把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开商品销售窗口，客户名称显示的将是默认客户，仓库显示的也将是默认仓库。"_s,
      u"普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。"_s,
      u"普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。"_s,
      u"经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。"_s,
      u"在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“系统维护”按钮，在出现的窗口中选择期初建帐功能。"_s,
      u"在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。"_s,
      u"系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。"_s,
      u"供货商或客户的期初应付或期初应收金额，可以在往来帐款模块的应付登记和应收登记中输入。"_s,
      u"系统对商品成本价，采用加权平均算法! "_s,
      u"各功能中的制单和审核的操作权限是分离的，有审核权限的用户才可以审核单据!"_s,
      u"在往来帐款中逐笔记录与供货商或客户之间的往来帐款，可以直观的看出供货商与客户的应付应收款发生情况! "_s,
      u"在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化及库存情况! "_s,
      u"单据在未审核状态可以删除，审核过的单据不能删除。单据只有在审核通过之后才会使库存、往来帐款等信息发生变化。已审核的单据可以取消审核!"_s,
      u"系统中的商品进价可以屏蔽，使有些用户不能看到进价，确保某些信息的保密与安全。 "_s,
  };
  std::vector<QVariantList> rows;
  for (const QString& tip : tips) rows.push_back({tip, u"0"_s, u"2011-1-1"_s});
  insertRows(dm, u"jxc_mryt"_s, {"mr_ts", "mr_state", "mr_rq"}, rows);
}

// The barcode label layout; its title and foot carry the brand word.
void seedLabelLayout(TF_DataModule& dm) {
  const QString brand = brandWord(dm);
  insertRow(dm, u"jxc_tmdy"_s,
            {{"tm_width", 100},
             {"tm_height", 30},
             {"tm_num", 1},
             {"tm_padding", 150},
             {"tm_titledisp", 1},
             {"tm_title", QString(brand + u"软件标题"_s)},
             {"tm_titleleft", 2},
             {"tm_titletop", 2},
             {"tm_titlepadding", 2},
             {"tm_titlealign", 0},
             {"tm_code", u"1234567890"_s},
             {"tm_codeleft", 2},
             {"tm_codetop", 50},
             {"tm_codeheight", 50},
             {"tm_codetype", 14},
             {"tm_codedisp", 1},
             {"tm_footdisp", 1},
             {"tm_foot", QString(brand + u"软件脚注"_s)},
             {"tm_footleft", 2},
             {"tm_foottop", 100},
             {"tm_footpadding", 2},
             {"tm_footalign", 0}});
}

// The own store, named after the brand.
void seedStore(TF_DataModule& dm) {
  insertRow(dm, u"jxc_fd"_s,
            {{"fd_sn", u"100001"_s}, {"fd_name", QString(brandWord(dm) + u"旗舰店"_s)}, {"fd_dcrq", u""_s}});
}

void seedFixedAssetClass(TF_DataModule& dm) {
  insertRow(dm, u"jxc_gdzclb"_s, {{"lb_sn", u"100001"_s}, {"lb_name", u"默认类别"_s}});
}

// Fixed asset parameters, told apart by their flag: department, keeper, user, unit and
// checker.
void seedFixedAssetParams(TF_DataModule& dm) {
  insertRows(dm, u"jxc_gdzccs"_s, {"gs_sn", "gs_name", "gs_flag"},
             {{u"100001"_s, u"默认部门"_s, u"1"_s},
              {u"100002"_s, u"默认保管人"_s, u"2"_s},
              {u"100003"_s, u"默认使用人"_s, u"3"_s},
              {u"100004"_s, u"台"_s, u"4"_s},
              {u"100005"_s, u"默认审核人"_s, u"5"_s}});
}

void seedCourier(TF_DataModule& dm) {
  insertRows(dm, u"jxc_kdgs"_s, {"kg_sn", "kg_name"},
             {
              {u"1001"_s, u"EMS"_s},
              {u"1002"_s, u"顺丰快递"_s},
              {u"1003"_s, u"中通快递"_s},
              {u"1004"_s, u"申通快递"_s},
              {u"1005"_s, u"天天快递"_s},
              {u"1006"_s, u"星晨急便"_s},
              {u"1007"_s, u"圆通速递"_s},
              {u"1008"_s, u"韵达快运"_s},
              {u"1009"_s, u"宅急送"_s},
              {u"1010"_s, u"中铁快运"_s},
              {u"1011"_s, u"汇通快运"_s},
              {u"1012"_s, u"信丰物流"_s},
              {u"1013"_s, u"快捷快递"_s},
              {u"1014"_s, u"德邦快递"_s},
              {u"1015"_s, u"百世快运"_s},
              {u"1016"_s, u"优速快递"_s},
              {u"1017"_s, u"速腾快递"_s},
              {u"1018"_s, u"远成快运"_s},
              {u"1019"_s, u"韵达速递"_s},
              {u"1020"_s, u"百世快递"_s},
              {u"1021"_s, u"全速通国际快递"_s},
              {u"1022"_s, u"汇升快递"_s},
              {u"1023"_s, u"联合快递"_s}});
}

}  // namespace seeds
