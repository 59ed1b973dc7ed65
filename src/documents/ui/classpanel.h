#pragma once
#include <QFrame>

#include "documents/stagingarea.h"

class QLineEdit;
class QPushButton;

// The goods class panel of the report screens: the class tree with "确定" and "退出", hidden
// until a click into one of its class fields; "确定" or a double click chooses the current
// class and hides the panel, "退出" hides it.
namespace documents::ui {

class ClassTreeView;

class ClassPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ClassPanel(QWidget* parent = nullptr);

  // Loads the classes; the first top-level class (the root, "所有类别") starts current.
  void load(const QList<GoodsClassNode>& nodes);
  // A click into the field shows the panel.
  void openOnClick(QLineEdit* field);
  // gc_sn and name of the current class ("" when none).
  QString currentClass() const;
  QString currentName() const;

  ClassTreeView* DBTreeView = nullptr;
  QPushButton* btnOk2 = nullptr;
  QPushButton* btnExit2 = nullptr;

 signals:
  // A class was chosen; the panel is hidden already.
  void classChosen(const QString& code, const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void choose();
  QList<QObject*> fields_;
};

}  // namespace documents::ui
