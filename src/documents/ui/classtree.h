#pragma once
#include <QTreeWidget>

#include "documents/stagingarea.h"

// The goods class tree, read-only: a class without sub-classes shows the leaf image, the
// selected class is drawn bold red.  The goods issue adds the editing commands.
namespace documents::ui {

class ClassTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ClassTreeView(QWidget* parent = nullptr);

  void load(const QList<GoodsClassNode>& nodes);
  // gc_sn of the selected class ("" when none).
  QString currentClass() const;

 signals:
  void classChosen(const QString& classCode);

 private:
  void highlight(QTreeWidgetItem* current, QTreeWidgetItem* previous);
};

}  // namespace documents::ui
