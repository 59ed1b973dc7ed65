/*
 * Lets the user pick a goods class from a tree that pops up on a click into a registered field.
 * The panel does not write into the field: choose() hides it and sends code and name by signal,
 * and the receiver decides what to do with them.
 */
#include "documents/ui/classpanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/adminui.h"
#include "documents/ui/classtree.h"

namespace documents::ui {

ClassPanel::ClassPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RzPanel_GClass"));
  setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(this);
  DBTreeView = new ClassTreeView(this);
  panel->addWidget(DBTreeView);
  auto* buttons = new QHBoxLayout;
  btnOk2 = adminui::button(QStringLiteral("确定"), QStringLiteral("btnOk2"), this);
  btnExit2 = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit2"), this);
  buttons->addWidget(btnOk2);
  buttons->addWidget(btnExit2);
  panel->addLayout(buttons);
  connect(btnOk2, &QPushButton::clicked, this, &ClassPanel::choose);
  // The double-clicked item is not passed on; choose() reads the tree's current item, which the
  // click has already set.
  connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, &ClassPanel::choose);
  connect(btnExit2, &QPushButton::clicked, this, &QWidget::hide);
  // An explicit hide keeps the panel from appearing together with its parent.
  hide();
}

void ClassPanel::load(const QList<GoodsClassNode>& nodes) {
  DBTreeView->load(nodes);
  // The tree's own load() leaves the first class without sub-classes current. Moving on to the
  // top-level item also shifts the bold red, through highlight().
  if (DBTreeView->topLevelItemCount() > 0) DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
}

void ClassPanel::openOnClick(QLineEdit* field) {
  fields_ << field;
  field->installEventFilter(this);
}

QString ClassPanel::currentClass() const { return DBTreeView->currentClass(); }

QString ClassPanel::currentName() const {
  return DBTreeView->currentItem() ? DBTreeView->currentItem()->text(0) : QString();
}

void ClassPanel::choose() {
  hide();
  // With no current class the signal is still sent, with both strings empty.
  emit classChosen(currentClass(), currentName());
}

bool ClassPanel::eventFilter(QObject* watched, QEvent* event) {
  // The click is only observed and still reaches the field.
  if (fields_.contains(watched) && event->type() == QEvent::MouseButtonPress) show();
  return QFrame::eventFilter(watched, event);
}

}  // namespace documents::ui
