#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/rights.h"

// The rights catalogue: the fixed vocabulary of the system's rights.  A right is a position
// (from 1) inside one of the rights columns of jxc_role; character N of a column's text is
// "1" when the role holds right N.  Seven of the nine columns form the groups of the role
// dialog's check tree; rcgl and scjh have no group.
namespace rights {

// One numbered right: its column, its position in that column, the caption of its group
// and its own caption.
struct RightItem {
  QString column;
  int position = 0;
  QString group;
  QString caption;
};

// One group of the check tree: the column its items belong to, the group caption and the
// captions of its items in position order.
struct RightsGroup {
  QString column;
  QString caption;
  QStringList items;
  int size() const { return int(items.size()); }
};

// Every right of the catalogue (111), group by group, each group in position order.
const std::vector<RightItem>& catalogue();

// The seven groups in tree order (入库管理, 出库管理, 库存管理, 往来帐款, 统计报表,
// 生产加工, 其它操作).
const std::vector<RightsGroup>& groups();

// The group of a column, or nullptr for a column without a group.
const RightsGroup* groupOfColumn(const QString& column);

// The column a group caption stands for ("入库管理" -> "cggl"); "日常管理" stands for rcgl
// although the tree has no such group.  "" for an unknown caption.
QString columnOfGroupCaption(const QString& groupCaption);

// The right with this caption inside the group, or nullptr.
const RightItem* findRight(const QString& groupCaption, const QString& itemCaption);
// The right with this caption in any group (captions are unique), or nullptr.
const RightItem* findRight(const QString& itemCaption);

// The nine rights columns of jxc_role.
const QStringList& rightsColumns();

// True when `rights` holds position `position` (from 1): the character there is "1".
bool holds(const QString& rights, int position);

// A group's rights text from its checked positions: one character per item of the group,
// "1" for a checked item and "0" otherwise, exactly as long as the group.
QString rightsText(const QString& column, const std::vector<bool>& checked);

// Every item of the group granted ("1" repeated to the group's length).
QString fullRightsText(const QString& column);

using ::kAdministratorRole;

}  // namespace rights
