// Starting rows of the point-of-sale and member tables: member classes, the deposit
// offer, the member field names, the card-less member, points settings, function keys,
// font, parameters and the ticket texts.
#include "db/datamodule.h"
#include "db/seed_rows.h"

using namespace Qt::StringLiterals;

namespace seeds {

// The codes given here are referred to by value: seedMember writes hl_sn "100001", the class 无卡客户,
// so that code has to stay the same in both routines.
void seedMemberClass(TF_DataModule& dm) {
  // The pair hl_jfxx and hl_jfsx is 0 and 0 here but 1 and 999999 in the next class, so the two
  // rows share no value in them.
  insertRow(dm, u"jxc_hyfl"_s,
            {{"hl_sn", u"100001"_s}, {"hl_name", u"无卡客户"_s}, {"hl_zk", 1}, {"hl_jfxx", 0}, {"hl_jfsx", 0}, {"hl_pfsp", 1}});
  insertRow(dm, u"jxc_hyfl"_s,
            {{"hl_sn", u"100002"_s}, {"hl_name", u"初级会员"_s}, {"hl_zk", 1}, {"hl_jfxx", 1}, {"hl_jfsx", 999999}, {"hl_pfsp", 1}});
}

// seedMember points to this row through hh_sn "100001". The name and the note both put the offer
// into words (no offer, deposit times 1), so changed figures need changed texts too.
void seedMemberOffer(TF_DataModule& dm) {
  insertRow(dm, u"jxc_hyyh"_s,
            {{"hh_sn", u"100001"_s},
             {"hh_name", u"不优惠"_s},
             {"hh_zl", 0},
             {"hh_yh1", 1},
             {"hh_yh2", 0},
             {"hh_yh3", 0},
             {"hh_zlname", u"存款优惠"_s},
             {"hh_note", u"实际款=所付存款*1"_s}});
}

// The names end in a blank and are stored with it.
void seedMemberFieldNames(TF_DataModule& dm) {
  insertRows(dm, u"jxc_hyzdy"_s, {"hz_sn", "hz_name"},
             {{u"100001"_s, u"电子邮件 "_s},
              {u"100002"_s, u"证件类型 "_s},
              {u"100003"_s, u"证件号码 "_s},
              {u"100004"_s, u"单位职业 "_s},
              {u"100005"_s, u"联系地址 "_s},
              {u"100006"_s, u"其他信息 "_s}});
}

// The card-less member joins class "100001" of seedMemberClass and offer "100001" of
// seedMemberOffer. Nothing is looked up here; the codes are simply repeated.
void seedMember(TF_DataModule& dm) {
  // hy_bh is given as text so that it is written quoted and keeps its four digits; as a number,
  // 0000 would shrink to 0.
  insertRow(dm, u"jxc_hyxx"_s,
            {{"hy_sn", u"100001"_s},
             {"hy_bh", u"0000"_s},
             {"hy_name", u"无卡客户"_s},
             {"hl_sn", u"100001"_s},
             {"hh_sn", u"100001"_s},
             {"hy_jf", 0},
             {"hy_zhje", 0},
             {"hy_ye", 0},
             {"hy_zje", 0},
             {"hy_sj", 0},
             {"hy_qx", 0},
             {"hy_cs", 0},
             {"hy_syje", 0},
             {"hy_xjsyje", 0},
             {"hy_glnl", 0},
             {"hy_cg", 0},
             {"hy_jrrq", u"2010-01-01"_s},
             {"hy_zjf", 0}});
}

void seedPoints(TF_DataModule& dm) {
  // Apart from jf_jfgz every setting starts at 0 or as an empty text. The empty texts are written
  // as quoted empty literals, not left out, so these columns do not depend on a column default.
  insertRow(dm, u"jxc_jfsz"_s,
            {{"jf_jfgz", 1},
             {"jf_mfje", 0},
             {"jf_djjf", 0},
             {"jf_jsrjf", 0},
             {"jf_jsrjl", 0},
             {"jf_dbjf", 0},
             {"jf_dbrq1", u""_s},
             {"jf_dbrq2", u""_s},
             {"jf_srjflx", 0},
             {"jf_srjfbs", 0},
             {"jf_srjfts", 0},
             {"jf_yelj", 0},
             {"jf_hysk", 0},
             {"jf_qchy", 0},
             {"jf_xgxf", 0},
             {"jf_ick", 0},
             {"jf_icktype", 0},
             {"jf_hyr", 0},
             {"jf_hyr1", u""_s},
             {"jf_hyr2", u""_s},
             {"jf_hyrmy1", u""_s},
             {"jf_hyrmy2", u""_s},
             {"jf_hyrzk", 0}});
}

// The function keys of the point-of-sale screen with their key codes.
void seedPosKeys(TF_DataModule& dm) {
  // The eleven codes all differ, so a code leads to one function at most; a new row should keep
  // that. They are integers and go into the statement without quotes.
  insertRows(dm, u"jxc_gnb"_s, {"gn_name", "gn_jz"},
             {{u"付款结账"_s, 187},
              {u"修改折扣"_s, 118},
              {u"修改数量"_s, 115},
              {u"删除当前"_s, 46},
              {u"删除全部"_s, 34},
              {u"打开钱箱"_s, 117},
              {u"挂单"_s, 119},
              {u"解挂"_s, 120},
              {u"锁定屏幕"_s, 121},
              {u"浏览图片"_s, 122},
              {u"设为赠品"_s, 123}});
}

// The size is passed as text, so the statement carries a quoted '14' rather than a bare number.
void seedPosFont(TF_DataModule& dm) { insertRow(dm, u"jxc_posfont"_s, {{"font_size", u"14"_s}}); }

void seedPosParams(TF_DataModule& dm) {
  // pos_jzqz and pos_jsqz are texts and get quoted, while the other parameters are integers and do
  // not.
  insertRow(dm, u"jxc_poscs"_s,
            {{"pos_qxjk", 0},
             {"pos_jkzl", 0},
             {"pos_dkqx", 1},
             {"pos_tmlx", 0},
             {"pos_jzqz", u"24"_s},
             {"pos_jsqz", u"25"_s},
             {"pos_jews", 2},
             {"pos_djws", 2},
             {"pos_zlws", 2},
             {"pos_kxjk", 0}});
}

// The ticket's header and footer lines carry the brand word.
void seedPosPrint(TF_DataModule& dm) {
  // Fetched once before the row is built, since the call may first have to fill the program
  // identity; three of the texts below use it.
  const QString brand = brandWord(dm);
  // The QString(...) around each joined text makes it a finished string before it enters the
  // QVariant, even where + yields a string builder expression; literal() quotes only values whose
  // type is QString.
  insertRow(dm, u"jxc_posprint"_s,
            {{"pp_zjdy", 0},
             {"pp_dkqx", 0},
             {"pp_zdqz", 0},
             {"pp_dyfs", 0},
             {"pp_dyj", 0},
             {"pp_bt1", QString(brand + u"旗舰店"_s)},
             {"pp_bt2", u"欢迎惠顾"_s},
             {"pp_jz1", QString(u"欢迎使用"_s + brand + u"进销存"_s)},
             {"pp_jz2", QString(u"管理软件 "_s + brand + u"是专家"_s)},
             {"pp_khs", u"2"_s},
             {"pp_fs", u"1"_s},
             {"pp_xfjf", 0},
             {"pp_fkfs", 0},
             {"pp_jedx", 0},
             {"pp_bzxx", 1}});
}

}  // namespace seeds
