/*
 * Builds the form shared by backup and restore of one account set and routes its buttons and keys.
 * The choice button and OK, or F5, call the derived class's btnPathClick and btnOKClick; tPath_
 * carries the chosen path from the first to the second. Progress goes through ticker_, which works
 * with Timer1_ and is started by the derived class on progressBar_.
 */
#include "shell/ui/ztgl_file.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ui/maintui.h"

// Keeps its own copy of the row, so the dialog does not depend on the caller's variable or on the
// list being read again. The two captions are what differs between the forms; titles and object
// names are set by the derived constructors.
ZtglFileBase::ZtglFileBase(const shell::accountsetadmin::SetRow& row, const QString& pathCaption,
                           const QString& progressCaption, QWidget* parent)
    : QDialog(parent), row_(row) {
  auto* layout = new QVBoxLayout(this);
  auto* info = new QGroupBox(QStringLiteral("帐套信息"), this);
  auto* infoLayout = new QGridLayout(info);
  infoLayout->addWidget(new QLabel(QStringLiteral("帐套名称："), info), 0, 0);
  auto* name = new QLabel(row.entry.name, info);
  name->setObjectName(QStringLiteral("lName"));
  infoLayout->addWidget(name, 0, 1);
  infoLayout->addWidget(new QLabel(QStringLiteral("帐套备注："), info), 1, 0);
  auto* note = new QLabel(row.entry.note, info);
  note->setObjectName(QStringLiteral("lNote"));
  infoLayout->addWidget(note, 1, 1);
  layout->addWidget(info);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(pathCaption, this), 0, 0);
  tPath_ = new QLineEdit(this);
  tPath_->setObjectName(QStringLiteral("tPath"));
  // Read-only stops typing but not setText, which is how btnPathClick fills the box.
  tPath_->setReadOnly(true);
  // The path is chosen with the button only: the box takes no focus, so it never looks as
  // if it accepted typing.
  tPath_->setFocusPolicy(Qt::NoFocus);
  tPath_->setPlaceholderText(QStringLiteral("请点击右侧的“...”按钮选择"));
  grid->addWidget(tPath_, 0, 1);
  btnPath_ = new QToolButton(this);
  btnPath_->setObjectName(QStringLiteral("btnPath"));
  btnPath_->setText(QStringLiteral("..."));
  grid->addWidget(btnPath_, 0, 2);
  grid->addWidget(new QLabel(progressCaption, this), 1, 0);
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  // Row 1, column 1, one row high and two columns wide: the bar runs under both the path box and
  // its button.
  grid->addWidget(progressBar_, 1, 1, 1, 2);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK_ = maintui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  btnExit_ = maintui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnExit_);
  layout->addLayout(buttons);

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  // Needs Timer1_ to exist already. The timer is a child of the dialog and goes away with it.
  ticker_ = new maintui::ProgressTicker(Timer1_, this);
  // Both handlers are pure virtual here, so the derived class decides what a click does; none of
  // them runs during construction.
  connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnPath_, &QToolButton::clicked, this, [this] { btnPathClick(); });
  connect(btnExit_, &QPushButton::clicked, this, &QDialog::reject);
}

void ZtglFileBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  maintui::applyFontSize(this);
}

void ZtglFileBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    // The same call as the OK button makes, so F5 without a chosen path meets the same check for
    // an empty path in btnOKClick.
    btnOKClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
