/*
 * Holds the program's rights as one constant table and answers lookups on it: a right by its
 * caption, a group by its column, a column by its group caption. The table becomes RightItem
 * objects on the first call of catalogue(), and groups() is folded from that list on its own first
 * call, so the check tree and the rights texts come from the same rows. A right is stored by
 * position, not by caption: inserting or moving a row in the middle of a group would change the
 * meaning of texts already stored in jxc_role. New rights therefore belong at the end of their
 * group.
 */
#include "shell/rightscatalogue.h"

namespace rights {
namespace {

struct Row {
  const char* column;
  int position;
  const char* group;
  const char* caption;
};

// The catalogue, group by group in tree order, each group in position order.
constexpr Row kCatalogue[] = {
    {"cggl", 1, "入库管理", "采购进货"},
    {"cggl", 2, "入库管理", "采购进货审核"},
    {"cggl", 3, "入库管理", "采购进货取消审核"},
    {"cggl", 4, "入库管理", "采购退货"},
    {"cggl", 5, "入库管理", "采购退货审核"},
    {"cggl", 6, "入库管理", "采购退货取消审核"},
    {"cggl", 7, "入库管理", "生产入库"},
    {"cggl", 8, "入库管理", "生产入库审核"},
    {"cggl", 9, "入库管理", "生产入库取消审核"},
    {"cggl", 10, "入库管理", "生产退回"},
    {"cggl", 11, "入库管理", "生产退回审核"},
    {"cggl", 12, "入库管理", "生产退回取消审核"},
    {"cggl", 13, "入库管理", "入库统计"},
    {"cggl", 14, "入库管理", "退货统计"},
    {"cggl", 15, "入库管理", "允许在采购进货待审核界面添加商品"},
    {"cggl", 16, "入库管理", "允许删除采购进货待审核单据"},
    {"cggl", 17, "入库管理", "采购进货允许增加新商品"},
    {"cggl", 18, "入库管理", "采购订单"},
    {"cggl", 19, "入库管理", "采购订单审核"},
    {"cggl", 20, "入库管理", "采购订单取消审核"},

    {"xsgl", 1, "出库管理", "商品销售"},
    {"xsgl", 2, "出库管理", "商品销售审核"},
    {"xsgl", 3, "出库管理", "商品销售取消审核"},
    {"xsgl", 4, "出库管理", "销售退货"},
    {"xsgl", 5, "出库管理", "销售退货审核"},
    {"xsgl", 6, "出库管理", "销售退货取消审核"},
    {"xsgl", 7, "出库管理", "部门领用"},
    {"xsgl", 8, "出库管理", "部门领用审核"},
    {"xsgl", 9, "出库管理", "部门领用取消审核"},
    {"xsgl", 10, "出库管理", "部门退回"},
    {"xsgl", 11, "出库管理", "部门退回审核"},
    {"xsgl", 12, "出库管理", "部门退回取消审核"},
    {"xsgl", 13, "出库管理", "出库统计"},
    {"xsgl", 14, "出库管理", "退库统计"},
    {"xsgl", 15, "出库管理", "允许修改销售成本价"},
    {"xsgl", 16, "出库管理", "允许在商品销售待审核界面添加商品"},
    {"xsgl", 17, "出库管理", "允许删除商品销售待审核单据"},
    {"xsgl", 18, "出库管理", "销售订单"},
    {"xsgl", 19, "出库管理", "销售订单审核"},
    {"xsgl", 20, "出库管理", "销售订单取消审核"},

    {"kcgl", 1, "库存管理", "商品库存"},
    {"kcgl", 2, "库存管理", "库存调拨"},
    {"kcgl", 3, "库存管理", "库存调拨审核"},
    {"kcgl", 4, "库存管理", "库存调拨取消审核"},
    {"kcgl", 5, "库存管理", "库存盘点"},
    {"kcgl", 6, "库存管理", "库存盘点审核"},
    {"kcgl", 7, "库存管理", "库存盘点取消审核"},
    {"kcgl", 8, "库存管理", "报损报溢"},
    {"kcgl", 9, "库存管理", "报损报溢审核"},
    {"kcgl", 10, "库存管理", "报损报溢取消审核"},
    {"kcgl", 11, "库存管理", "库存报警"},
    {"kcgl", 12, "库存管理", "库存核对"},
    {"kcgl", 13, "库存管理", "修改商品均价"},

    {"wlzk", 1, "往来帐款", "应收登记"},
    {"wlzk", 2, "往来帐款", "收款登记"},
    {"wlzk", 3, "往来帐款", "应收帐表"},
    {"wlzk", 4, "往来帐款", "应付登记"},
    {"wlzk", 5, "往来帐款", "付款登记"},
    {"wlzk", 6, "往来帐款", "应付帐表"},
    {"wlzk", 7, "往来帐款", "应收登记审核"},
    {"wlzk", 8, "往来帐款", "收款登记审核"},
    {"wlzk", 9, "往来帐款", "应付登记审核"},
    {"wlzk", 10, "往来帐款", "付款登记审核"},
    {"wlzk", 11, "往来帐款", "修改收付款日期"},
    {"wlzk", 12, "往来帐款", "费用及收入"},
    {"wlzk", 13, "往来帐款", "现金银行"},
    {"wlzk", 14, "往来帐款", "费用及收入审核"},
    {"wlzk", 15, "往来帐款", "现金银行审核"},

    {"tjgl", 1, "统计报表", "进销存明细"},
    {"tjgl", 2, "统计报表", "进销存汇总"},
    {"tjgl", 3, "统计报表", "发货对账单"},
    {"tjgl", 4, "统计报表", "收货对账单"},
    {"tjgl", 5, "统计报表", "发货成本"},
    {"tjgl", 6, "统计报表", "销售毛利"},
    {"tjgl", 7, "统计报表", "业务员销售"},
    {"tjgl", 8, "统计报表", "单据查询"},

    {"scjg", 1, "生产加工", "产品配料"},
    {"scjg", 2, "生产加工", "产品加工"},
    {"scjg", 3, "生产加工", "产品加工审核"},
    {"scjg", 4, "生产加工", "产品加工取消审核"},
    {"scjg", 5, "生产加工", "生产查询"},
    {"scjg", 6, "生产加工", "外发加工"},
    {"scjg", 7, "生产加工", "外发加工审核"},
    {"scjg", 8, "生产加工", "外发加工取消审核"},
    {"scjg", 9, "生产加工", "外发收货"},
    {"scjg", 10, "生产加工", "外发收货审核"},
    {"scjg", 11, "生产加工", "外发收货取消审核"},
    {"scjg", 12, "生产加工", "外发查询"},
    {"scjg", 13, "生产加工", "生产计划"},
    {"scjg", 14, "生产加工", "生产计划审核"},
    {"scjg", 15, "生产加工", "生产计划取消审核"},
    {"scjg", 16, "生产加工", "计划查询"},

    {"qtcz", 1, "其它操作", "商品管理"},
    {"qtcz", 2, "其它操作", "供货商设置"},
    {"qtcz", 3, "其它操作", "客户设置"},
    {"qtcz", 4, "其它操作", "员工设置"},
    {"qtcz", 5, "其它操作", "仓库设置"},
    {"qtcz", 6, "其它操作", "操作员设置"},
    {"qtcz", 7, "其它操作", "系统参数"},
    {"qtcz", 8, "其它操作", "部门管理"},
    {"qtcz", 9, "其它操作", "备份/恢复数据库"},
    {"qtcz", 10, "其它操作", "查看日志"},
    {"qtcz", 11, "其它操作", "清除日志"},
    {"qtcz", 12, "其它操作", "商品期初建账"},
    {"qtcz", 13, "其它操作", "帐套管理"},
    {"qtcz", 14, "其它操作", "条码打印"},
    {"qtcz", 15, "其它操作", "允许设置商品提成"},
    {"qtcz", 16, "其它操作", "显示商品成本价"},
    {"qtcz", 17, "其它操作", "允许更改单据日期"},
    {"qtcz", 18, "其它操作", "显示商品销售价"},
    {"qtcz", 19, "其它操作", "报表设计"},
};

std::vector<RightItem> buildCatalogue() {
  std::vector<RightItem> out;
  out.reserve(std::size(kCatalogue));
  for (const Row& r : kCatalogue)
    out.push_back({QString::fromLatin1(r.column), r.position, QString::fromUtf8(r.group), QString::fromUtf8(r.caption)});
  return out;
}

// Folds the flat catalogue into groups by watching the column change from one item to the next.
// Rows of one column must therefore stand together; a stray row further down would open a second
// group for the same column, and groupOfColumn would find just the first.
std::vector<RightsGroup> buildGroups() {
  std::vector<RightsGroup> out;
  for (const RightItem& item : catalogue()) {
    if (out.empty() || out.back().column != item.column) out.push_back({item.column, item.group, {}});
    // The caption lands at index position - 1, because positions run from 1 without gaps in table
    // order. rightsText and the group's size rely on this: tjgl has positions 1 to 8, so its text
    // is 8 characters long.
    out.back().items << item.caption;
  }
  return out;
}

}  // namespace

// Built once, on first use, and not changed afterwards, so the pointers findRight hands out stay
// valid while the program runs.
const std::vector<RightItem>& catalogue() {
  static const std::vector<RightItem> items = buildCatalogue();
  return items;
}

const std::vector<RightsGroup>& groups() {
  static const std::vector<RightsGroup> list = buildGroups();
  return list;
}

const RightsGroup* groupOfColumn(const QString& column) {
  for (const RightsGroup& g : groups())
    if (g.column == column) return &g;
  return nullptr;
}

// 日常管理 is answered before the search because no catalogue row carries it; without this line its
// column could not be found by caption.
QString columnOfGroupCaption(const QString& groupCaption) {
  if (groupCaption == QStringLiteral("日常管理")) return QStringLiteral("rcgl");
  for (const RightsGroup& g : groups())
    if (g.caption == groupCaption) return g.column;
  return {};
}

const RightItem* findRight(const QString& groupCaption, const QString& itemCaption) {
  for (const RightItem& item : catalogue())
    if (item.group == groupCaption && item.caption == itemCaption) return &item;
  return nullptr;
}

const RightItem* findRight(const QString& itemCaption) {
  for (const RightItem& item : catalogue())
    if (item.caption == itemCaption) return &item;
  return nullptr;
}

// Starts with the seven group columns in tree order; rcgl and scjh are listed by hand because
// buildGroups cannot yield them.
const QStringList& rightsColumns() {
  static const QStringList columns = {QStringLiteral("cggl"), QStringLiteral("xsgl"), QStringLiteral("kcgl"),
                                      QStringLiteral("wlzk"), QStringLiteral("tjgl"), QStringLiteral("scjg"),
                                      QStringLiteral("qtcz"), QStringLiteral("rcgl"), QStringLiteral("scjh")};
  return columns;
}

// Positions out of range count as not held, so a text shorter than its group, or an empty one,
// grants nothing beyond its end. With "101", position 2 reads index 1 and gives false, 3 gives
// true, and 4 is past the size and gives false.
bool holds(const QString& rights, int position) {
  return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

// checked is indexed from 0, so checked[0] stands for position 1. A vector shorter than the group
// is filled up with "0" and extra entries are ignored: {true, false, true} for tjgl gives
// "10100000". A column without a group gives an empty text.
QString rightsText(const QString& column, const std::vector<bool>& checked) {
  const RightsGroup* g = groupOfColumn(column);
  if (!g) return {};
  QString out;
  out.reserve(g->size());
  for (int i = 0; i < g->size(); ++i)
    out += (i < int(checked.size()) && checked[size_t(i)]) ? QLatin1Char('1') : QLatin1Char('0');
  return out;
}

QString fullRightsText(const QString& column) {
  const RightsGroup* g = groupOfColumn(column);
  return g ? QString(g->size(), QLatin1Char('1')) : QString();
}

}  // namespace rights
