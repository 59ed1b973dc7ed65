/*
 * Signs an operator in to an account set. Each showing runs FormActivate, which lists the account
 * sets; setAdminValue then selects one in session_, asks for a server password if needed, and
 * lists its operators. Choosing another set repeats that second part, and choosing an operator
 * refreshes the password hint. btnOKClick checks the password before it calls signIn, and accepts
 * the dialog only when both succeed. The combos show names but carry the database name and the
 * operator's sn as item data, which is what session_ is given.
 */
#include "shell/ui/login.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "db/pgserver.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"
#include "shell/ui/dbpwd.h"

namespace {

QPixmap loginPicture() {
  QPixmap pixmap(160, 220);
  QPainter p(&pixmap);
  QLinearGradient g(0, 0, 0, 220);
  g.setColorAt(0.0, QColor(0x1f, 0x4e, 0x8c));
  g.setColorAt(1.0, QColor(0x4a, 0x90, 0xd9));
  p.fillRect(pixmap.rect(), g);
  p.setPen(Qt::white);
  QFont f(QStringLiteral("微软雅黑"));
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Verinto"));
  return pixmap;
}

}  // namespace

TF_Login::TF_Login(QWidget* parent) : QDialog(parent), session_(std::make_unique<shell::LoginSession>()) {
  setObjectName(QStringLiteral("TF_Login"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Image1_ = new QLabel(this);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setFixedSize(160, 220);

  comZt_ = new QComboBox(this);
  comZt_->setObjectName(QStringLiteral("comZt"));
  comAdmin_ = new QComboBox(this);
  comAdmin_->setObjectName(QStringLiteral("comAdmin"));
  tpwd2_ = new QLineEdit(this);
  tpwd2_->setObjectName(QStringLiteral("tpwd2"));
  tpwd2_->setEchoMode(QLineEdit::Password);
  lMsg_ = new QLabel(this);
  lMsg_->setObjectName(QStringLiteral("lMsg"));
  lMsg_->setStyleSheet(QStringLiteral("color: red;"));
  QFont small = lMsg_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  lMsg_->setFont(small);
  btnOK_ = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  // With auto-default off, QDialog does not press a button on Enter by itself; handleKey decides
  // what Enter does.
  btnOK_->setAutoDefault(false);
  btnCancel_ = new QPushButton(QStringLiteral("取消(Esc)"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setAutoDefault(false);

  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("帐套名称："), this), 0, 0);
  form->addWidget(comZt_, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("用户名称："), this), 1, 0);
  form->addWidget(comAdmin_, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("用户密码："), this), 2, 0);
  form->addWidget(tpwd2_, 2, 1);
  form->addWidget(lMsg_, 3, 1);
  form->setColumnMinimumWidth(1, 220);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* right = new QVBoxLayout;
  right->addStretch();
  right->addLayout(form);
  right->addStretch();
  right->addLayout(buttons);
  auto* main = new QHBoxLayout(this);
  main->addWidget(Image1_);
  main->addLayout(right);

  // A key press goes to the focused control first, so the filter is needed for Enter, F5 and Esc
  // to work the same from each of these five.
  for (QWidget* w : {static_cast<QWidget*>(comZt_), static_cast<QWidget*>(comAdmin_), static_cast<QWidget*>(tpwd2_),
                     static_cast<QWidget*>(btnOK_), static_cast<QWidget*>(btnCancel_)})
    w->installEventFilter(this);
  connect(comZt_, &QComboBox::currentIndexChanged, this, [this] { comZtPropertiesChange(); });
  connect(comAdmin_, &QComboBox::currentIndexChanged, this, [this] { comAdminPropertiesChange(); });
  connect(btnOK_, &QPushButton::clicked, this, &TF_Login::btnOKClick);
  connect(btnCancel_, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
}

TF_Login::~TF_Login() = default;

void TF_Login::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  // Runs on every showing, so a dialog shown again starts with fresh lists and an enabled OK
  // button.
  FormActivate();
}

void TF_Login::FormActivate() {
  signedIn_ = false;
  setWindowTitle(programIdentity().brandWord + QStringLiteral("Verinto管理系统 ---- 操作员登录"));
  Image1_->setPixmap(loginPicture());
  btnOK_->setEnabled(true);
  // While this is "1", comZtPropertiesChange does nothing; the operators are filled by the direct
  // setAdminValue call below instead.
  fillingAccountSets_ = QStringLiteral("1");
  try {
    const std::vector<shell::AccountSetItem> sets = session_->accountSets();
    comZt_->blockSignals(true);
    comZt_->clear();
    for (const auto& set : sets) comZt_->addItem(set.name, set.dbName);
    comZt_->setCurrentIndex(sets.empty() ? -1 : 0);
    comZt_->blockSignals(false);
    setAdminValue();
  } catch (...) {
    // Signals and flag are restored before the error goes on, otherwise the account-set combo
    // would stop reacting for as long as the dialog lives.
    comZt_->blockSignals(false);
    fillingAccountSets_ = QStringLiteral("0");
    throw;
  }
  fillingAccountSets_ = QStringLiteral("0");
  closeKeepsRunning_.clear();
  if (loginState().dialogMode == QStringLiteral("hb")) closeKeepsRunning_ = QStringLiteral("1");
}

void TF_Login::comZtPropertiesChange() {
  if (fillingAccountSets_ == QStringLiteral("0")) setAdminValue();
}

// Makes the chosen account set current and rebuilds the operator list. The order matters: the
// password question and operators() both refer to the set selected in session_, and the password
// has to be supplied before the operators are read.
void TF_Login::setAdminValue() {
  session_->selectAccountSet(comZt_->currentData().toString());
  if (session_->needsServerPassword()) askServerPassword();
  comAdmin_->blockSignals(true);
  // Emptied before operators() is called, so if that throws, the operators of the previous set are
  // not left on offer.
  comAdmin_->clear();
  comAdmin_->blockSignals(false);
  if (comZt_->currentIndex() < 0) return;
  const std::vector<shell::OperatorItem> operators = session_->operators();
  comAdmin_->blockSignals(true);
  for (const auto& op : operators) comAdmin_->addItem(op.name, op.sn);
  comAdmin_->setCurrentIndex(operators.empty() ? -1 : 0);
  comAdmin_->blockSignals(false);
  // Signals were blocked during the fill, so the hint is updated once here rather than for each
  // item added.
  comAdminPropertiesChange();
  tpwd2_->clear();
  tpwd2_->setFocus();
}

// Cancelling supplies nothing and returns to setAdminValue, which carries on. An SqlError from the
// supplied password is shown as a message and goes no further, so the caller carries on in that
// case too.
void TF_Login::askServerPassword() {
  const QString locator = session_->selectedDbName();
  const pgserver::Location location = pgserver::parseLocator(locator);
  TF_DbPwd dialog(pgserver::displayText(locator), location.user, this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  try {
    session_->supplyServerPassword(dialog.password(), dialog.remember());
  } catch (const SqlError& e) {
    platform::info(e.message());
  }
}

void TF_Login::comAdminPropertiesChange() {
  // Cleared first so that the previous operator's hint does not stay when nobody is selected.
  lMsg_->clear();
  if (comAdmin_->currentIndex() < 0) return;
  lMsg_->setText(session_->passwordHint(comAdmin_->currentData().toString()));
}

void TF_Login::btnOKClick() {
  // Enter and F5 come here too: while a sign-in runs (or after one) nothing happens.
  if (!btnOK_->isEnabled()) return;
  const QString sn = comAdmin_->currentData().toString();
  // An operator disabled on another computer since the list was filled: said, and the list
  // is filled again.
  const auto refusedAsDisabled = [this](const SqlError& e) {
    // Recognised by its exact text; for other errors the answer is false and the caller throws
    // them on.
    if (e.message() != shell::disabledOperatorText()) return false;
    platform::info(e.message());
    setAdminValue();
    return true;
  };
  bool matches = false;
  try {
    // The index checks come first, so without a set or an operator no password is tested and the
    // attempt ends in the wrong-password message.
    matches = comZt_->currentIndex() >= 0 && comAdmin_->currentIndex() >= 0 && session_->passwordMatches(sn, tpwd2_->text());
  } catch (const SqlError& e) {
    if (refusedAsDisabled(e)) return;
    throw;
  }
  if (!matches) {
    platform::info(shell::wrongPasswordText());
    tpwd2_->clear();
    tpwd2_->setFocus();
    return;
  }
  // Disabled before signIn so that an Enter or F5 arriving meanwhile is stopped by the check at
  // the top. After success it stays disabled until the next FormActivate; after a failure it is
  // enabled again.
  btnOK_->setEnabled(false);
  try {
    session_->signIn(comZt_->currentText(), comZt_->currentData().toString(), sn);
  } catch (const SqlError& e) {
    // The state is back as it was; the operator may try again.
    btnOK_->setEnabled(true);
    if (refusedAsDisabled(e)) return;
    throw;
  } catch (...) {
    btnOK_->setEnabled(true);
    throw;
  }
  signedIn_ = true;
  // Set after signing in, or when dialogMode is "hb"; on a cancel in another mode it stays empty,
  // as FormActivate left it.
  closeKeepsRunning_ = QStringLiteral("1");
  accept();
}

void TF_Login::btnCancelClick() {
  if (loginState().dialogMode == QStringLiteral("hb")) closeKeepsRunning_ = QStringLiteral("1");
  // Names the base class on purpose: the override of reject() calls this method, so a plain
  // reject() would recurse without end.
  QDialog::reject();
}

void TF_Login::reject() { btnCancelClick(); }

// Returns true when the key was used, which tells both callers not to pass it on.
bool TF_Login::handleKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
      btnOKClick();
      return true;
    case Qt::Key_Escape:
      btnCancelClick();
      return true;
    default:
      return false;
  }
}

void TF_Login::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event->key())) QDialog::keyPressEvent(event);
}

bool TF_Login::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the key from the control, so Enter does not also act on a combo or
    // button.
    if (handleKey(key->key())) return true;
  }
  return QDialog::eventFilter(watched, event);
}
