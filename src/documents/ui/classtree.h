#pragma once
#include <functional>
#include <QTabWidget>
#include <QTreeWidget>

#include "documents/stagingarea.h"

// The goods class tree, read-only: a class without sub-classes shows the leaf image, the
// selected class is drawn bold red.  The editable variant of the goods dialogs and the
// catalogue derives from it.
namespace platform::grid {
class DataGrid;
}

namespace documents::ui {

class ClassTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ClassTreeView(QWidget* parent = nullptr);

  void load(const QList<GoodsClassNode>& nodes);
  // gc_sn of the selected class ("" when none).
  QString currentClass() const;
  // gc_key of the selected class (0 when none), and the item of a key.
  qlonglong currentKey() const;
  QTreeWidgetItem* itemOfKey(qlonglong key) const;

  static constexpr int kKeyRole = Qt::UserRole + 1;

 signals:
  void classChosen(const QString& classCode);

 private:
  void highlight(QTreeWidgetItem* current, QTreeWidgetItem* previous);
};

// A goods list on the first page and, beside the class tree, the goods of a class on the
// second: the goods pages of the pickers and of the opening stock screen.  The client builds
// each list (it gives the parent and the object name) and fills the lists and the tree.
class GoodsPages : public QTabWidget {
  Q_OBJECT
 public:
  using ListMaker = std::function<platform::grid::DataGrid*(QWidget* parent, const char* objectName)>;
  struct Layout {
    QString listCaption = QStringLiteral("商品清单");
    QString classCaption = QStringLiteral("商品列表");
    const char* listName = "cxGridView";
    const char* classListName = "cxGridGoods2View";
  };
  GoodsPages(const Layout& layout, const ListMaker& makeList, QWidget* parent);

  // The list of the page shown.
  platform::grid::DataGrid* activeList() const;

  platform::grid::DataGrid* list = nullptr;
  ClassTreeView* tree = nullptr;
  platform::grid::DataGrid* classList = nullptr;
};

}  // namespace documents::ui
