#pragma once
#include <optional>

#include "documents/ui/classtree.h"
#include "masterdata/goodsclasses.h"

class QMenu;

namespace masterdata {

// The editable goods class tree of the catalogue's left pane and of the goods dialogs' class
// panel: every class under the root "所有类别", with the commands create, rename (in place) and
// delete in a pop-up menu (the catalogue's captions or the dialogs'); on the root only create
// is offered.  The rules are goodsclasses'; the tree shows and calls them.
class GoodsClassTree : public documents::ui::ClassTreeView {
  Q_OBJECT
 public:
  enum class Place { Catalogue, Dialog };
  GoodsClassTree(Place place, QWidget* parent);

  // Reads the classes again and selects the class of `key` (the node after the root when 0).
  void reload(qint64 key = 0);
  void selectKey(qint64 key);
  std::optional<goodsclasses::ClassRow> currentRow() const;

  // The commands.  Refusals are shown; the delete asks first.
  void createClass();
  void startRename();
  void renameCurrent(const QString& name);
  void deleteCurrent();
  // The find box: selects and expands the class found; on the button, the root when none.
  bool findClass(const QString& text, bool fromButton);

  // The pop-up menu (the dialogs' "操作" button opens it too), its items enabled for the
  // current class.
  QMenu* commandMenu();
  void updateCommands();

 signals:
  // A class was created, renamed or deleted.
  void classesChanged();
  // "类别移动(&Z)" (catalogue only): the screen opens the class move for the current class.
  void moveRequested();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void updateIcons();
  Place place_;
  QMenu* menu_ = nullptr;
  QAction* create_ = nullptr;
  QAction* rename_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* move_ = nullptr;
  bool renaming_ = false;
};

}  // namespace masterdata
