/*
 * Shows the goods classes as a tree and pairs that tree with two goods lists on tab pages. load()
 * builds the items from a flat node list and keeps code and key in item data, from which the
 * getters and the key search read. Each later change of the current item runs highlight(), which
 * moves the marking and reports the class code. GoodsPages only lays out the widgets and leaves
 * reacting to the tree to its client.
 */
#include "documents/ui/classtree.h"

#include <QHash>
#include <QSplitter>

#include "platform/ui/grid/datagrid.h"

namespace documents::ui {

ClassTreeView::ClassTreeView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("DBTreeView"));
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::currentItemChanged, this, &ClassTreeView::highlight);
}

void ClassTreeView::load(const QList<GoodsClassNode>& nodes) {
  // Holds back this widget's signals until load() returns, so neither clearing nor the first
  // selection emits classChosen; a client that needs the starting class asks currentClass().
  const QSignalBlocker block(this);
  clear();
  QHash<qlonglong, QTreeWidgetItem*> byKey;
  for (const GoodsClassNode& n : nodes) {
    // A parent must come before its sub-classes in the list: a node whose parent key is not yet in
    // the hash becomes a top-level item.
    QTreeWidgetItem* parentItem = byKey.value(n.parent);
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    item->setText(0, n.name);
    item->setData(0, Qt::UserRole, n.code);
    item->setData(0, kKeyRole, n.key);
    byKey.insert(n.key, item);
  }
  expandAll();
  // The first class in tree order without sub-classes starts selected.
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    if ((*it)->childCount() == 0) {
      setCurrentItem(*it);
      // Called by hand, because the blocked currentItemChanged cannot trigger it.
      highlight(*it, nullptr);
      break;
    }
  }
}

qlonglong ClassTreeView::currentKey() const {
  return currentItem() ? currentItem()->data(0, kKeyRole).toLongLong() : 0;
}

QTreeWidgetItem* ClassTreeView::itemOfKey(qlonglong key) const {
  // The iterator accepts only a non-const tree; nothing is changed through it.
  for (QTreeWidgetItemIterator it(const_cast<ClassTreeView*>(this)); *it; ++it)
    if ((*it)->data(0, kKeyRole).toLongLong() == key) return *it;
  return nullptr;
}

QString ClassTreeView::currentClass() const {
  return currentItem() ? currentItem()->data(0, Qt::UserRole).toString() : QString();
}

void ClassTreeView::highlight(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // Null when no item was current before, so there is no marking to take off.
  if (previous) {
    QFont f = previous->font(0);
    f.setBold(false);
    previous->setFont(0, f);
    previous->setForeground(0, palette().text());
  }
  if (!current) return;
  QFont f = current->font(0);
  f.setBold(true);
  current->setFont(0, f);
  current->setForeground(0, Qt::red);
  emit classChosen(current->data(0, Qt::UserRole).toString());
}

GoodsPages::GoodsPages(const Layout& layout, const ListMaker& makeList, QWidget* parent) : QTabWidget(parent) {
  list = makeList(this, layout.listName);
  addTab(list, layout.listCaption);
  auto* classPage = new QSplitter(this);
  tree = new ClassTreeView(classPage);
  classList = makeList(classPage, layout.classListName);
  classPage->addWidget(tree);
  classPage->addWidget(classList);
  addTab(classPage, layout.classCaption);
}

// Index 1 is the class page because the constructor adds it second; the two must change together.
platform::grid::DataGrid* GoodsPages::activeList() const { return currentIndex() == 1 ? classList : list; }

}  // namespace documents::ui
