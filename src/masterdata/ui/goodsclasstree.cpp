/*
 * Shows the goods classes as a tree and runs the create, rename, delete and find commands on the
 * current node. Commands hand the change to goodsclasses, show a refusal if there is one, and
 * rebuild the tree with reload. A rename spans two steps: startRename opens the in-place editor,
 * and the queued itemChanged handler passes the edited text to renameCurrent. Screens follow
 * changes through classesChanged and handle a move themselves after moveRequested.
 */
#include "masterdata/ui/goodsclasstree.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>

#include "platform/messages.h"

namespace masterdata {

namespace gc = goodsclasses;

// Place decides the captions, the access keys and the order of the items. The move command exists
// for the catalogue alone, so move_ stays null in a dialog.
GoodsClassTree::GoodsClassTree(Place place, QWidget* parent) : ClassTreeView(parent), place_(place) {
  const bool catalogue = place == Place::Catalogue;
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("PopupMenu_Class"));
  create_ = menu_->addAction(catalogue ? QStringLiteral("创建类别(&W)") : QStringLiteral("创建类别(&X)"));
  create_->setObjectName(QStringLiteral("actCreate"));
  if (catalogue) {
    rename_ = menu_->addAction(QStringLiteral("重命名(&X)"));
    delete_ = menu_->addAction(QStringLiteral("删除类别(&Y)"));
    move_ = menu_->addAction(QStringLiteral("类别移动(&Z)"));
    move_->setObjectName(QStringLiteral("actMove"));
    connect(move_, &QAction::triggered, this, &GoodsClassTree::moveRequested);
  } else {
    delete_ = menu_->addAction(QStringLiteral("删除类别(&Z)"));
    rename_ = menu_->addAction(QStringLiteral("重命名(&Y)"));
  }
  rename_->setObjectName(QStringLiteral("actRename"));
  delete_->setObjectName(QStringLiteral("actDelete"));
  connect(create_, &QAction::triggered, this, &GoodsClassTree::createClass);
  connect(rename_, &QAction::triggered, this, &GoodsClassTree::startRename);
  connect(delete_, &QAction::triggered, this, &GoodsClassTree::deleteCurrent);
  // Refreshes the items however the menu is opened, also when a caller pops it up itself.
  connect(menu_, &QMenu::aboutToShow, this, &GoodsClassTree::updateCommands);
  // The end of an in-place edit stores the name; the tree is rebuilt after the edit has
  // returned, never under the item being changed.
  connect(
      this, &QTreeWidget::itemChanged, this,
      [this](QTreeWidgetItem* item) {
        // Setting icons raises itemChanged too; with renaming_ false such changes are not taken
        // for a new name.
        if (!renaming_ || item != currentItem()) return;
        renaming_ = false;
        renameCurrent(item->text(0));
      },
      Qt::QueuedConnection);
}

// Rebuilds the tree from the stored classes, leaving just the root open. A key that is 0 or no
// longer has a node falls through to the default selection at the end.
void GoodsClassTree::reload(qint64 key) {
  QList<documents::GoodsClassNode> nodes;
  for (const gc::ClassRow& r : gc::allClasses()) nodes.append({r.key, r.parent, r.code, r.name});
  load(nodes);
  collapseAll();
  if (topLevelItemCount() > 0) topLevelItem(0)->setExpanded(true);
  // Has to follow load, because the icon depends on whether a node has children.
  updateIcons();
  if (key != 0 && itemOfKey(key)) {
    selectKey(key);
    return;
  }
  // The node after the root when there is one, else the root.
  QTreeWidgetItem* root = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
  if (root) setCurrentItem(root->childCount() > 0 ? root->child(0) : root);
}

void GoodsClassTree::selectKey(qint64 key) {
  QTreeWidgetItem* item = itemOfKey(key);
  if (!item) return;
  // Opens the ancestors from the parent up to the root; a node inside a collapsed branch would
  // stay out of sight.
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  setCurrentItem(item);
  item->setExpanded(true);
  scrollToItem(item);
}

// Looks the class up by key on every call instead of trusting the tree, so the result may be empty
// even with a node selected.
std::optional<gc::ClassRow> GoodsClassTree::currentRow() const {
  if (!currentItem()) return std::nullopt;
  return gc::classByKey(currentKey());
}

void GoodsClassTree::updateIcons() {
  const QIcon branch = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
  for (QTreeWidgetItemIterator it(this); *it; ++it) (*it)->setIcon(0, (*it)->childCount() > 0 ? branch : leaf);
}

void GoodsClassTree::updateCommands() {
  const std::optional<gc::ClassRow> row = currentRow();
  // No row counts as the root here, which disables rename, delete and move; create is also
  // disabled then, but stays available on the real root.
  const bool root = !row || row->isRoot();
  create_->setEnabled(row.has_value());
  rename_->setEnabled(!root);
  delete_->setEnabled(!root);
  if (move_) move_->setEnabled(!root);
}

QMenu* GoodsClassTree::commandMenu() {
  updateCommands();
  return menu_;
}

void GoodsClassTree::contextMenuEvent(QContextMenuEvent* event) {
  // The commands act on the current node, so the node under the mouse is made current first. A
  // click on empty space keeps the selection.
  if (QTreeWidgetItem* under = itemAt(event->pos())) setCurrentItem(under);
  commandMenu()->popup(event->globalPos());
}

void GoodsClassTree::createClass() {
  if (!currentItem()) return;
  const gc::CreateResult r = gc::createClass(currentKey());
  if (!r.created()) {
    platform::info(r.refusal);
    return;
  }
  // Selects the new class, ready to be renamed.
  reload(r.row.key);
  emit classesChanged();
}

void GoodsClassTree::startRename() {
  const std::optional<gc::ClassRow> row = currentRow();
  if (!row || row->isRoot()) return;
  QTreeWidgetItem* item = currentItem();
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  renaming_ = true;
  editItem(item, 0);
}

void GoodsClassTree::renameCurrent(const QString& name) {
  const std::optional<gc::ClassRow> row = currentRow();
  if (!row || row->isRoot()) return;
  const QString refusal = gc::renameClass(row->key, name);
  if (!refusal.isEmpty()) platform::info(refusal);
  // The rebuild also follows a refusal, so the tree shows the stored name again instead of the
  // refused text.
  reload(row->key);
  emit classesChanged();
}

void GoodsClassTree::deleteCurrent() {
  const std::optional<gc::ClassRow> row = currentRow();
  if (!row) return;
  // Asked before the question, so the operator does not confirm a delete that is already ruled
  // out. deleteClass may still refuse afterwards.
  QString refusal = gc::deleteRefusal(row->key);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::ask(QStringLiteral("您确定要删除当前类别吗?"))) return;
  refusal = gc::deleteClass(row->key);
  if (!refusal.isEmpty()) platform::info(refusal);
  // The deleted node is gone, so the selection moves to its parent; row is a copy and still holds
  // that key.
  reload(row->parent);
  emit classesChanged();
}

bool GoodsClassTree::findClass(const QString& text, bool fromButton) {
  const std::optional<gc::ClassRow> found = gc::findClass(text);
  if (found) {
    selectKey(found->key);
    return true;
  }
  // Without a hit the selection stays where it is, unless the search came from the button.
  if (fromButton) selectKey(gc::kRootKey);
  return false;
}

}  // namespace masterdata
