/*
 * A small floating frame takes a barcode and hands it to its owner by signal; it looks up no goods
 * itself. An event filter does the work: for the edit it turns Enter into codeEntered, for the two
 * pictures it turns a left drag into moves of the panel. The two checkable menu items hold the
 * options that the owner reads through the getters. Hiding can come from the menu, the close
 * button or the toggle action, so the toggle's caption is right only after refreshToggle().
 */
#include "documents/ui/barcodepanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace documents::ui {

namespace {

// %1 takes the accelerator letter; with 'Z' the caption ends in "(&Z)", which Qt shows as an
// underlined Z.
const QString kHideCaption = QStringLiteral("隐藏条码输入面板(&%1)");
const QString kShowCaption = QStringLiteral("显示条码输入面板(&%1)");

}  // namespace

BarcodePanel::BarcodePanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RzPanel_Tm"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  const QIcon icons[] = {style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                         style()->standardIcon(QStyle::SP_ArrowRight)};
  QList<QLabel*> pictures;
  for (int i = 0; i < 2; ++i) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image%1").arg(i + 1));
    picture->setPixmap(icons[i].pixmap(16, 16));
    picture->setCursor(Qt::SizeAllCursor);
    // eventFilter() treats every watched object other than the edit as a drag handle, so only such
    // handles may be given this filter.
    picture->installEventFilter(this);
    pictures << picture;
  }
  row->addWidget(pictures[0]);
  auto* caption = new QLabel(QStringLiteral("条码："), this);
  row->addWidget(caption);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("tSptm"));
  edit_->setMinimumWidth(180);
  row->addWidget(edit_);
  row->addWidget(pictures[1]);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("PopupMenu_Tm"));
  QAction* hideItem = menu_->addAction(QStringLiteral("隐藏条码输入面板(&X)"));
  hideItem->setObjectName(QStringLiteral("btnPanelHide"));
  noRepeat_ = menu_->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
  noRepeat_->setObjectName(QStringLiteral("btnPanelAdd"));
  noRepeat_->setCheckable(true);
  openEditor_ = menu_->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
  openEditor_->setObjectName(QStringLiteral("btnPanelModi"));
  openEditor_->setCheckable(true);
  connect(hideItem, &QAction::triggered, this, &QWidget::hide);

  menuButton_ = new QToolButton(this);
  menuButton_->setObjectName(QStringLiteral("btnTmMenu"));
  menuButton_->setArrowType(Qt::DownArrow);
  connect(menuButton_, &QToolButton::clicked, this, &BarcodePanel::openMenu);
  row->addWidget(menuButton_);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("btnTmClose"));
  close->setText(QStringLiteral("X"));
  connect(close, &QToolButton::clicked, this, &QWidget::hide);
  row->addWidget(close);

  toggle_ = new QAction(kHideCaption.arg(toggleKey_), this);
  toggle_->setObjectName(QStringLiteral("btnTmToggle"));
  connect(toggle_, &QAction::triggered, this, [this] {
    // isHidden() tells whether the panel itself was hidden; isVisible() would also be false while
    // just its tab is not shown, and the toggle would then go the wrong way.
    if (!isHidden())
      hide();
    else
      showForEntry();
  });

  edit_->installEventFilter(this);
  // place() only moves the panel, so its size is taken from the row here.
  adjustSize();
}

bool BarcodePanel::refusesRepeats() const { return noRepeat_->isChecked(); }
bool BarcodePanel::opensEditorAfterAdd() const { return openEditor_->isChecked(); }

void BarcodePanel::showForEntry() {
  show();
  // Lifts the panel above sibling widgets that overlap it.
  raise();
  edit_->setFocus();
}

void BarcodePanel::refreshToggle() { toggle_->setText((!isHidden() ? kHideCaption : kShowCaption).arg(toggleKey_)); }

void BarcodePanel::setToggleAccelerator(QChar key) {
  toggleKey_ = key;
  refreshToggle();
}

QPoint BarcodePanel::placement(int formHeight, int tabHeight) {
  // A form 650 high gives y = 388; one of 651 with a tab 600 high gives 600 - 150 = 450.
  return QPoint(16, formHeight <= 650 ? 388 : tabHeight - 150);
}

void BarcodePanel::place(int formHeight) {
  // Without a parent there is no tab height to reckon from, and the panel stays where it is.
  if (parentWidget()) move(placement(formHeight, parentWidget()->height()));
}

void BarcodePanel::openMenu() { menu_->popup(menuButton_->mapToGlobal(QPoint(-40, 13))); }

bool BarcodePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString code = edit_->text().trimmed();
        if (!code.isEmpty()) emit codeEntered(code);
        // Enter is consumed even when the code is blank, so it reaches neither the edit nor a
        // default button of the window. The text stays in the edit; clearing it is left to the
        // receiver.
        return true;
      }
    }
    return QFrame::eventFilter(watched, event);
  }
  // The pictures move the panel with the mouse.
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) break;
      dragging_ = true;
      // The offset joins screen and parent coordinates, and the difference between them cancels
      // out on moving. Pressed at (500, 300) with the panel at (16, 388) it is (484, -88); a move
      // to (510, 320) then puts the panel at (26, 408).
      dragOffset_ = me->globalPosition().toPoint() - pos();
      return true;
    }
    case QEvent::MouseMove:
      // Moves that do not follow a left press on a picture go on to the base class.
      if (dragging_) {
        move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (dragging_) {
        dragging_ = false;
        return true;
      }
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace documents::ui
