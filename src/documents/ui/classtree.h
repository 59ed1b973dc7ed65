#pragma once
#include <QTreeWidget>

#include "documents/stagingarea.h"

// The goods class tree, read-only: a class without sub-classes shows the leaf image, the
// selected class is drawn bold red.  The editable variant of the goods dialogs and the
// catalogue derives from it.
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

}  // namespace documents::ui
