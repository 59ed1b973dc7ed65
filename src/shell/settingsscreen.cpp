/*
 * Describes the system settings page as a table of Setting entries and moves values between the
 * controls and the database by that table. load reads the company row and the settings row as
 * text, controlValue turns a stored text into what a control shows, and save takes the control
 * values back through storedValues and replaces the row in jxc_xtcs. The small builders at the top
 * assemble the table, and storedValues obeys the flags they set. save and restoreDefaults write
 * inside a Transaction and reload the settings after the commit.
 */
#include "shell/settingsscreen.h"

#include <algorithm>
#include <cmath>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/settingsdefaults.h"
#include "shell/admindetail.h"

namespace settings_screen {
namespace {

using admin_detail::text;

// The common base of the builders: the others call it, then overwrite kind and add their own
// fields, so a default set here reaches the whole table.
Setting check(const char* column, const char* control, const char* caption, int pageColumn) {
  Setting s;
  s.column = QString::fromLatin1(column);
  s.control = QString::fromLatin1(control);
  s.caption = QString::fromUtf8(caption);
  s.kind = Kind::Check;
  s.pageColumn = pageColumn;
  return s;
}

// Saved like Check but read differently: controlValue compares the number, so "1.0" is ticked and
// "-1" is not.
Setting checkNumber(const char* column, const char* control, const char* caption, int pageColumn) {
  Setting s = check(column, control, caption, pageColumn);
  s.kind = Kind::CheckNumber;
  return s;
}

Setting combo(const char* column, const char* control, const char* caption, int pageColumn,
              std::initializer_list<const char*> items, const char* suffix = "") {
  Setting s = check(column, control, caption, pageColumn);
  s.kind = Kind::Combo;
  for (const char* item : items) s.items << QString::fromUtf8(item);
  s.suffix = QString::fromUtf8(suffix);
  return s;
}

// minimum and maximum are not applied when storing; storedValues limits an integer just when
// clamped has been added. That is why the settings for decimal places can carry a range of -99 to
// 99 here and still be stored within 0 to 8.
Setting integer(const char* column, const char* control, const char* caption, int pageColumn, double minimum,
                double maximum) {
  Setting s = check(column, control, caption, pageColumn);
  s.kind = Kind::Integer;
  s.minimum = minimum;
  s.maximum = maximum;
  return s;
}

Setting decimal(const char* column, const char* control, const char* caption, int pageColumn, double minimum,
                double maximum) {
  Setting s = check(column, control, caption, pageColumn);
  s.kind = Kind::Decimal;
  s.minimum = minimum;
  s.maximum = maximum;
  s.decimals = 4;
  return s;
}

// Chained adjustments of a table row.
Setting clamped(Setting s, double low, double high) {
  s.clamp = true;
  s.clampLow = low;
  s.clampHigh = high;
  return s;
}
Setting onlyWhen(Setting s, const char* column) {
  s.onlyWhen = QString::fromLatin1(column);
  return s;
}
Setting sameRow(Setting s, const char* suffix = "") {
  s.sameRow = true;
  if (*suffix) s.suffix = QString::fromUtf8(suffix);
  return s;
}
Setting withSuffix(Setting s, const char* suffix) {
  s.suffix = QString::fromUtf8(suffix);
  return s;
}
Setting withHint(Setting s, const char* hint) {
  s.hint = QString::fromUtf8(hint);
  return s;
}
// The entry stays in the table, so storedValues still writes its column. The caller has to pass
// the value of a hidden setting along with the others, or 0 is stored for it.
Setting hidden(Setting s) {
  s.hidden = true;
  return s;
}

std::vector<Setting> buildTable() {
  std::vector<Setting> t;
  // First column of the page.
  t.push_back(combo("cs_cgdj", "comCgdj", "采购进货、采购退货的单价显示为：", 0, {"平均进价", "最近进价", "预设进价"}));
  t.push_back(combo("cs_xsdj", "comXsdj", "销售时默认销售价格显示为：", 0, {"预设售价", "该客户上次售价"}));
  t.push_back(check("cs_xjyh", "chkXjyh", "启用现金银行功能", 0));
  t.push_back(check("cs_ct", "chkCt", "采购退货时只能退该供货商供应的商品", 0));
  t.push_back(check("cs_xt", "chkXt", "销售退货时只能退向该客户销售过的商品", 0));
  t.push_back(check("cs_employ", "chkEmploy", "采购时显示当前供货商历史信息", 0));
  t.push_back(check("cs_shdj", "chkShdj", "单据保存后直接审核(选中后审核权限将被忽略)", 0));
  t.push_back(check("cs_tmzdsc", "chkTmzdsc", "选择商品时，双击商品可以自动选择", 0));
  t.push_back(check("cs_djzddy", "chkDjzddy", "销售单据保存时自动打印", 0));
  t.push_back(check("cs_cs016", "chkDjzddycg", "采购单保存时自动打印", 0));
  t.push_back(check("cs_bcqdy", "chkBcqdy", "单据保存之前不能打印", 0));
  t.push_back(check("cs_hcj", "chkHcj", "选择商品时，按回车键开始查询", 0));
  t.push_back(check("cs_cs010", "chkXsdgs", "打印销售单时选择打印格式", 0));
  t.push_back(check("cs_cs011", "chkCgdgs", "打印采购单时选择打印格式", 0));
  t.push_back(check("cs_cs007", "chkCgdd", "启用采购订单功能", 0));
  t.push_back(check("cs_cs008", "chkXsdd", "启用销售订单功能", 0));
  t.push_back(check("cs_kddy", "chkKddy", "采购、销售添加运费、包装费", 0));
  t.push_back(check("cs_rgf", "chkRgf", "启用加工费或人工费功能", 0));
  t.push_back(check("cs_cs024", "chkRgfCb", "加工费或人工费记入产品成本", 0));
  // Second column.
  t.push_back(check("cs_scjh", "chkScjh", "启用生产计划功能", 1));
  t.push_back(check("cs_cs026", "chkYs", "在商品信息中加入颜色信息", 1));
  t.push_back(check("cs_xgdj", "chkXgdj", "销售时允许修改销售单价", 1));
  t.push_back(check("cs_ysdh", "chkYsdh", "采购进货或销售时有原始单号", 1));
  t.push_back(check("cs_spbh", "chkSpbh", "增加商品基本信息时商品自动编号", 1));
  t.push_back(checkNumber("cs_cgyh", "chkCgyh", "操作员与仓库绑定", 1));
  t.push_back(check("cs_shtc", "chkShtc", "操作员、供货商、客户、经办人与仓库绑定", 1));
  t.push_back(checkNumber("cs_xsyh", "chkXsyh", "商品销售时业务员与客户绑定", 1));
  t.push_back(check("cs_activate", "chkActivate", "销售时显示当前客户历史信息", 1));
  t.push_back(check("cs_lsj", "chkLsj", "启用商品销售零售价", 1));
  t.push_back(check("cs_barunique", "chkBarunique", "启用单据付款功能", 1));
  t.push_back(check("cs_jhzk", "chkJhzk", "启用商品折扣功能", 1));
  {
    Setting s = withHint(onlyWhen(decimal("cs_zdzk", "tzdzk", "最低销售折扣：", 1, -99, 99), "cs_jhzk"),
                         "1为不打折,0.8为打8折");
    // A negative entry lies within the range given above but is stored as 0: -0.5 becomes 0, while
    // 0.8 stays 0.8. With cs_jhzk unticked, 0 is stored in either case.
    s.negativeToZero = true;
    t.push_back(s);
  }
  t.push_back(check("cs_zerocost", "chkZerocost", "启用单据收款功能", 1));
  t.push_back(check("cs_cs002", "chkXscbj", "销售时允许修改销售成本价", 1));
  t.push_back(check("cs_cs001", "chkKhyfk", "客户预付款不足时给出提醒", 1));
  t.push_back(check("cs_cs013", "chkDjpfj", "启用商品等级批发价(1--5级)", 1));
  t.push_back(check("cs_fzdw", "chkFzdw", "启用商品辅助单位、一品多码功能", 1));
  t.push_back(onlyWhen(check("cs_cs003", "chkFzdwsl", "商品库存中显示第一个辅助单位的数量", 1), "cs_fzdw"));
  t.push_back(check("cs_cs012", "chkHuojia", "在商品信息中加入货架信息", 1));
  t.push_back(check("cs_tx", "chkTx", "程序启动时弹出提醒窗口", 1));
  t.push_back(check("cs_mryt", "chkMryt", "程序启动时显示每日一贴", 1));
  // Third column.
  t.push_back(check("cs_kc", "chkKc", "库存为零时允许采购退货、销售", 2));
  t.push_back(check("cs_hs", "chkHs", "启用商品含税功能(采购、销售类单据)", 2));
  t.push_back(withSuffix(onlyWhen(decimal("cs_tax", "tTax", "默认税率：", 2, 0, 999), "cs_hs"), "%"));
  t.push_back(combo("cs_xsjgts", "comXsjgts", "应收应付与实收实付之间的差额用", 2, {"平摊法", "优惠商品"}, "平衡"));
  t.push_back(combo("cs_activatets", "comActivatets", "支付方式默认为", 2, {"实付结算", "余额记帐"}));
  t.push_back(combo("cs_cgje", "comCgje", "采购进货实付金额默认为", 2, {"应付金额", "零"}));
  t.push_back(combo("cs_xsje", "comXsje", "商品销售实收金额默认为", 2, {"应收金额", "零"}));
  // An entry of 12 is stored as 8 and one of -3 as 0, and the corrected number is reported through
  // shownBack.
  t.push_back(clamped(integer("cs_xsws", "tXsws", "系统金额小数位数：", 2, -99, 99), 0, 8));
  t.push_back(clamped(integer("cs_cbjs", "tCbjs", "系统数量小数位数：", 2, -99, 99), 0, 8));
  t.push_back(check("cs_zjews", "chkZjews", "合计金额保留", 2));
  t.push_back(sameRow(onlyWhen(clamped(integer("cs_jews", "tzjews", "", 2, -99, 99), 0, 8), "cs_zjews"),
                      "位小数，单价位数不变"));
  t.push_back(combo("cs_djrq", "comDjrq", "采购、销售单据日期默认为", 2, {"系统日期", "上单日期"}));
  t.push_back(combo("cs_dysx", "comDysx", "采购单、销售单商品打印顺序", 2, {"默认顺序", "商品编号顺序", "商品名称顺序"}));
  {
    Setting s = check("cs_hbfh", "tXshbfh", "金额前面货币符号：", 2);
    s.kind = Kind::Text;
    s.maxLength = 3;
    t.push_back(s);
  }
  t.push_back(check("cs_cs015", "chkXsdhs", "销售单使用固定", 2));
  t.push_back(sameRow(onlyWhen(integer("cs_cs005", "txsdhs", "", 2, 0, 99), "cs_cs015"), "行打印"));
  t.push_back(check("cs_cs019", "chkCgdhs", "采购单使用固定", 2));
  t.push_back(sameRow(onlyWhen(integer("cs_cs006", "tcgdhs", "", 2, 0, 99), "cs_cs019"), "行打印"));
  t.push_back(combo("cs_cs031", "comFontSize", "界面字体大小：", 2,
                    {"8号", "9号", "10号(最佳)", "11号(不推荐)", "12号(不推荐)"}));
  t.push_back(combo("cs_dbdj", "comDbdj", "库存调拨单价使用", 2, {"成本均价", "预设售价", "预设进价"}));
  // Hidden, yet its value counts: storedValues reads cs_cs032 to decide whether cs_cs023 is forced
  // to 0, so a wrong value here also changes the other column.
  t.push_back(hidden(combo("cs_cs032", "comCBlr", "软件中成本、利润计算方法采用", 2, {"加权平均法", "先进先出法"},
                           "使用中不能更换成本、利润算法\n新的账套可以选择成本利润算法")));
  t.push_back(hidden(check("cs_cs023", "chkJxchzje", "进销存汇总表显示差额", 2)));
  return t;
}

// Columns that a save sets to a constant. None of them occurs in the settings table, and because
// they are in the values map before the old row is read, save does not carry their old contents
// over.
std::vector<FixedSetting> buildFixed() {
  std::vector<FixedSetting> f;
  for (const char* c : {"cs_kp", "cs_sprk", "cs_spck", "cs_scrk", "cs_possk", "cs_ht", "cs_cs009", "cs_cs014", "cs_djsh",
                        "cs_posdj", "cs_tjcyjf", "cs_poshooktoday", "cs_barcode", "cs_sms", "cs_spcz", "cs_cs004",
                        "cs_wxzf", "cs_posrq"})
    f.push_back({QString::fromLatin1(c), 0});
  f.push_back({QStringLiteral("cs_posfkws"), 2});
  for (const char* c : {"cs_mchid", "cs_key", "cs_ts"}) f.push_back({QString::fromLatin1(c), QStringLiteral("")});
  return f;
}

// Whether the check box of a column is ticked among the control values.
bool ticked(const QHash<QString, QVariant>& controls, const QString& column) {
  return controls.value(column).toBool();
}

const QString kStamp = QStringLiteral("cs_employdate");

}  // namespace

const std::vector<Setting>& settingsTable() {
  static const std::vector<Setting> table = buildTable();
  return table;
}

const Setting* findSetting(const QString& column) {
  for (const Setting& s : settingsTable())
    if (s.column == column) return &s;
  return nullptr;
}

const std::vector<FixedSetting>& fixedSettings() {
  static const std::vector<FixedSetting> fixed = buildFixed();
  return fixed;
}

QVariant controlValue(const Setting& setting, const QString& stored) {
  switch (setting.kind) {
    case Kind::Check:
      // Three spellings of true are accepted: "1", "true" in upper or lower case, and "-1". Other
      // texts, the empty one included, leave the box unticked.
      return stored == QStringLiteral("1") || stored.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
             stored == QStringLiteral("-1");
    case Kind::CheckNumber:
      return stored.toDouble() == 1.0;
    case Kind::Combo:
    case Kind::Integer:
      return int(std::lround(stored.toDouble()));
    case Kind::Decimal:
      return stored.toDouble();
    case Kind::Text:
      return stored;
  }
  return {};
}

// Takes the row with the lowest id from each table. With no row the company fields keep their
// defaults and row stays empty, which leaves employDate empty too.
Loaded load() {
  Loaded out;
  {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select * from jxc_company order by id"));
    q.open();
    if (q.next()) {
      out.company.name = q.str(QStringLiteral("c_name"));
      out.company.shortName = q.str(QStringLiteral("c_jc"));
      out.company.phone = q.str(QStringLiteral("c_tele"));
      out.company.contact = q.str(QStringLiteral("c_lxr"));
      out.company.address = q.str(QStringLiteral("c_address"));
      out.company.note = q.str(QStringLiteral("c_note"));
    }
  }
  {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select * from jxc_xtcs order by id"));
    q.open();
    if (q.next())
      for (int i = 0; i < q.fieldCount(); ++i) out.row.insert(q.fieldName(i).toLower(), q.str(i));
  }
  out.employDate = out.row.value(kStamp);
  out.costMethodSelectable = costMethodSelectable();
  return out;
}

// Builds the values of one save from the control values. Order counts: conversion by kind, then
// zeroing of settings whose check box is unticked, then the FIFO rule, then the constants. A
// column missing from controls is converted like an empty entry. shownBack may be null; otherwise
// it receives the integers that clamping changed.
QHash<QString, QVariant> storedValues(const QHash<QString, QVariant>& controls, QHash<QString, QVariant>* shownBack) {
  QHash<QString, QVariant> out;
  for (const Setting& s : settingsTable()) {
    const QVariant v = controls.value(s.column);
    QVariant stored;
    switch (s.kind) {
      case Kind::Check:
      case Kind::CheckNumber:
        stored = v.toBool() ? 1 : 0;
        break;
      case Kind::Combo:
        stored = v.toInt();
        break;
      case Kind::Integer: {
        int n = v.toInt();
        if (s.clamp) {
          const int clampedValue = std::clamp(n, int(s.clampLow), int(s.clampHigh));
          if (clampedValue != n && shownBack) shownBack->insert(s.column, clampedValue);
          n = clampedValue;
        }
        stored = n;
        break;
      }
      case Kind::Decimal: {
        double x = roundTo(v.toDouble(), 8);
        if (s.negativeToZero && x < 0) x = 0;
        stored = x;
        break;
      }
      case Kind::Text:
        // A maxLength of 0 means the entry names no limit, and 64 applies. Trimming comes before
        // the cut, so leading blanks do not use up the length.
        stored = v.toString().trimmed().left(s.maxLength > 0 ? s.maxLength : 64);
        break;
    }
    if (!s.onlyWhen.isEmpty() && !ticked(controls, s.onlyWhen))
      stored = s.kind == Kind::Decimal ? QVariant(0.0) : QVariant(0);
    out.insert(s.column, stored);
  }
  // The in/out summary shows no differences under FIFO layers.
  if (books::isFifoMethod(out.value(QStringLiteral("cs_cs032")).toString())) out.insert(QStringLiteral("cs_cs023"), 0);
  for (const FixedSetting& f : fixedSettings()) out.insert(f.column, f.value);
  return out;
}

// The cut comes last, after trimming and sanitizeName, so the limits hold for the text as it is
// stored.
CompanyFields storedCompany(const CompanyFields& entered) {
  auto clean = [](const QString& t) { return sanitizeName(t.trimmed()); };
  CompanyFields c;
  c.name = clean(entered.name).left(64);
  c.shortName = clean(entered.shortName).left(16);
  c.phone = clean(entered.phone).left(32);
  c.contact = clean(entered.contact).left(32);
  c.address = clean(entered.address).left(128);
  c.note = clean(entered.note).left(200);
  return c;
}

// Replaces the settings row as a whole instead of updating it. Apart from cs_stamp, a column gets
// its value from the first source that has one: the screen, the constants and employDate; then the
// old row; then the defaults list. The returned text is a refusal, given before the database is
// touched; an empty one means the save went through.
QString save(const CompanyFields& company, const QHash<QString, QVariant>& controls, const QString& employDate,
             QHash<QString, QVariant>* shownBack) {
  if (company.name.trimmed().isEmpty() || company.shortName.trimmed().isEmpty())
    return QStringLiteral("公司信息必须填写！");
  const CompanyFields c = storedCompany(company);
  QHash<QString, QVariant> values = storedValues(controls, shownBack);
  values.insert(kStamp, text(employDate));

  Transaction tx(dm().ADOConn);
  const QVariantList companyParams = {text(c.name), text(c.shortName), text(c.phone), text(c.contact), text(c.address),
                                      text(c.note)};
  if (dm().queryScalar(QStringLiteral("select id from jxc_company")).isEmpty())
    dm().execSql(QStringLiteral("insert into jxc_company (c_name,c_jc,c_tele,c_lxr,c_address,c_note,c_sn) "
                                "values (?,?,?,?,?,?,'100001')"),
                 companyParams);
  else
    dm().execSql(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_lxr=?,c_address=?,c_note=?"),
                 companyParams);

  // Columns the screen does not edit keep what the old row held.
  const QStringList columns = [] {
    QStringList cols = dm().ADOConn.columns(QStringLiteral("jxc_xtcs"));
    cols.removeAll(QStringLiteral("id"));
    return cols;
  }();
  {
    // Must run before the delete below, as this row is the source for columns the screen does not
    // know. A null is treated as absent, which lets the default fill it.
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select * from jxc_xtcs order by id"));
    q.open();
    if (q.next()) {
      for (const QString& col : columns)
        if (!values.contains(col) && !q.isNull(col)) values.insert(col, q.value(col));
    }
  }
  for (const QString& col : columns)
    if (!values.contains(col)) {
      // Reached for columns with no value so far, such as one that was null in the old row. A
      // column without an entry in settingsDefaults stays out of the map.
      for (const SettingDefault& d : settingsDefaults())
        if (d.column == col)
          values.insert(col, isNumericSettingType(d.type) ? QVariant(d.defaultValue.toDouble()) : text(d.defaultValue));
    }

  // Every desk reads the settings again before its next posting.
  if (columns.contains(QStringLiteral("cs_stamp"))) values.insert(QStringLiteral("cs_stamp"), newSettingsStamp());
  // Deleting without a condition also clears surplus rows, so exactly one row is left after the
  // insert. Both statements belong to one transaction; a commit between them would leave the set
  // without settings for a moment.
  dm().execSql(QStringLiteral("delete from jxc_xtcs"));
  QStringList names;
  QStringList marks;
  QVariantList params;
  for (const QString& col : columns) {
    // A skipped column is not named in the insert and takes the table's own default. The three
    // lists grow together, so marks and params stay in step with names.
    if (!values.contains(col)) continue;
    names << col;
    marks << QStringLiteral("?");
    params << values.value(col);
  }
  dm().execSql(QStringLiteral("insert into jxc_xtcs (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                   marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               params);
  tx.commit();
  // Comes after the commit, so that the settings read back are those actually stored.
  loadSystemSettings();
  return {};
}

// True as soon as one of three queries finds a row: a jxc_goodslist entry, a jxc_rklist entry, or
// a jxc_kcsp row whose kc_sl or kc_zsl is not 0. Stock rows with both at 0 do not count.
bool hasBusinessData() {
  return !dm().queryScalar(QStringLiteral("select id from jxc_goodslist limit 1")).isEmpty() ||
         !dm().queryScalar(QStringLiteral("select id from jxc_rklist limit 1")).isEmpty() ||
         !dm().queryScalar(QStringLiteral("select id from jxc_kcsp where kc_sl<>0 or kc_zsl<>0 limit 1")).isEmpty();
}

void restoreDefaults() {
  Transaction tx(dm().ADOConn);
  QString keptMethod;
  // Read before createSettingsTable, since the update further down has to bring back the value
  // from before the reset. It stays empty for a set without business data, and that update is then
  // skipped.
  if (hasBusinessData()) keptMethod = dm().queryScalar(QStringLiteral("select cs_cs032 from jxc_xtcs order by id limit 1"));
  DBO::createSettingsTable();
  DBO::createEmailTable();
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_employdate='1900-01-01',cs_stamp=?"), {newSettingsStamp()});
  // Switching the cost method of books that already hold stock movements would cost
  // their stock by the other method from now on; such a set keeps its method.
  if (!keptMethod.isEmpty())
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=?"), {int(std::lround(keptMethod.toDouble()))});
  tx.commit();
  loadSystemSettings();
}

bool costMethodSelectable() {
  const QString file = loginState().accountSetDbFile;
  // The search starts at index 1, so a "00" at the very front does not count by itself: "a001"
  // matches at 1, while "001" has no match from there and gives false.
  if (file.indexOf(QStringLiteral("00"), 1) < 1) return false;
  // The highest goods code must be exactly 00000000, so one code sorting after it is enough for
  // false. An empty goods table gives an empty text and therefore false as well.
  return dm().queryScalar(QStringLiteral("select g_sn from jxc_goods order by g_sn desc limit 1")) ==
         QStringLiteral("00000000");
}

}  // namespace settings_screen
