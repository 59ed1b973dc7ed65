/*
 * Runs the layout command of the grids in two steps, with gridLayoutConfirmed carrying the state
 * between them. The first gridLayoutCommand shows the hint dialog, and confirming it sets the flag
 * to "1". The operator then rearranges the columns, and the next command finds the flag set and
 * saves the layout. One dialog object serves all calls, so FormActivate must run before each
 * showing to drop the previous answer.
 */
#include "core/ui/gridmsg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/gridlayout.h"
#include "platform/ui/modalhost.h"

namespace {

// A static inside the function is built on first use, so a source can be installed whatever the
// initialisation order of the program's globals.
std::function<int()>& fontSizeSource() {
  static std::function<int()> source;
  return source;
}

// Returns a reference to the pointer so that beginGridLayoutEdit can store the new dialog through
// it.
TF_GridMsg*& keptDialog() {
  static TF_GridMsg* dialog = nullptr;
  return dialog;
}

}  // namespace

TF_GridMsg::TF_GridMsg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_GridMsg"));
  setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
  setFixedSize(349, 205);

  lblTitle = new QLabel(QStringLiteral("操作提示："), this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblLine1 = new QLabel(QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"), this);
  lblLine1->setObjectName(QStringLiteral("lblLine1"));
  lblLine2 = new QLabel(QStringLiteral("可以使用鼠标移动列的位置。"), this);
  lblLine2->setObjectName(QStringLiteral("lblLine2"));
  lblLine3 = new QLabel(this);
  lblLine3->setObjectName(QStringLiteral("lblLine3"));
  lblLine3->setTextFormat(Qt::RichText);
  lblLine3->setText(QStringLiteral("调整结束后使用<span style=\"font-size:large; font-weight:bold; color:blue;\">"
                                   "鼠标右键</span>保存调整的结果。"));

  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // With auto-default off, Enter does not press whichever button has the focus.
  btnOK->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, &TF_GridMsg::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TF_GridMsg::btnCancelClick);

  auto* text = new QVBoxLayout;
  text->addWidget(lblTitle);
  text->addWidget(lblLine1);
  text->addWidget(lblLine2);
  text->addWidget(lblLine3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(text);
  layout->addStretch();
  layout->addLayout(buttons);

  // Centred on the desktop.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Relies on the fixed size set above: the 349 x 205 box has its centre at (174, 102), so an
    // area centred on (959, 519) puts the corner at (785, 417).
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void TF_GridMsg::FormActivate() {
  QFont f = font();
  // The source is tested first because calling an empty std::function throws.
  f.setPointSize(fontSizeSource() ? fontSizeSource()() : 10);
  setFont(f);
  // Without this, a "1" from an earlier confirmation would survive leaving the dialog with Esc.
  gridLayoutConfirmed.clear();
}

void TF_GridMsg::btnOKClick() {
  // Set before accept so that the flag is in place when the modal call returns.
  gridLayoutConfirmed = QStringLiteral("1");
  accept();
}

void TF_GridMsg::btnCancelClick() { reject(); }

void TF_GridMsg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    btnOKClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    btnCancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void beginGridLayoutEdit(platform::grid::LayoutView& view) {
  if (!keptDialog()) keptDialog() = new TF_GridMsg;
  keptDialog()->FormActivate();
  platform::showModal(keptDialog());
  // Runs however the dialog was left, since the result of showModal is not read.
  view.setColumnAutoWidth(false);
}

void gridLayoutCommand(const QString& gridName, platform::grid::LayoutView& view) {
  if (gridLayoutConfirmed != QStringLiteral("1"))
    beginGridLayoutEdit(view);
  else
    saveGridLayout(gridName, view);
}

QString gridLayoutCommandCaption() {
  // Uses the same test as gridLayoutCommand, so the caption names what the next command will do;
  // change both together.
  return gridLayoutConfirmed == QStringLiteral("1") ? QStringLiteral("保存当前列表布局(&B)") : QStringLiteral("定义列表布局(&B)");
}

TF_GridMsg* gridMsgDialog() { return keptDialog(); }

// A new source takes effect at the next FormActivate, not on a dialog already showing.
void setGridMsgFontSizeSource(std::function<int()> source) { fontSizeSource() = std::move(source); }
