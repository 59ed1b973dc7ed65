/*
 * Collects the entries for a new account set and creates it on this computer, creates it on a
 * PostgreSQL server, or joins one that exists there. The name, note, marks and OK handling come
 * from ZtglEditBase; this class puts the choice of place and the server entries between them and
 * the buttons. serverRequest gathers the entries for both the connection test and the save, so
 * both work with the same values. saveValue picks one of three admin calls, and the code it leaves
 * in addedSn_ is read by the caller after the dialog closes.
 */
#include "shell/ui/ztgl_add.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "db/database.h"
#include "platform/messages.h"
#include "shell/accountsetadmin.h"
#include "shell/ui/maintui.h"

namespace asa = shell::accountsetadmin;

namespace {

// Makes a named entry box holding at most 63 characters. A box that needs another limit has to set
// it afterwards, as the password box does.
QLineEdit* lineEdit(const QString& name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(63);
  return box;
}

}  // namespace

TF_Ztgl_Add::TF_Ztgl_Add(QWidget* parent) : ZtglEditBase(parent) {
  setObjectName(QStringLiteral("TF_Ztgl_Add"));
  setWindowTitle(QStringLiteral("建立新帐套"));

  auto* place = new QGroupBox(QStringLiteral("帐套存放位置"), this);
  auto* placeLayout = new QVBoxLayout(place);
  placeLayout->addLayout(maintui::radioPair(place, &rbLocal_, QStringLiteral("本机"), QStringLiteral("rbLocal"),
                                             &rbServer_, QStringLiteral("PostgreSQL 服务器（多台电脑共用）"),
                                             QStringLiteral("rbServer")));
  // Checked before toggled is connected below, so this does not reach gbServer_; its starting
  // state is set by hand further down.
  rbLocal_->setChecked(true);

  gbServer_ = new QGroupBox(place);
  gbServer_->setObjectName(QStringLiteral("gbServer"));
  auto* form = new QFormLayout(gbServer_);
  tHost_ = lineEdit(QStringLiteral("tHost"), gbServer_);
  tPort_ = new QSpinBox(gbServer_);
  tPort_->setObjectName(QStringLiteral("tPort"));
  tPort_->setRange(1, 65535);
  tPort_->setValue(pgserver::kDefaultPort);
  tDatabase_ = lineEdit(QStringLiteral("tDatabase"), gbServer_);
  tUser_ = lineEdit(QStringLiteral("tUser"), gbServer_);
  tPassword_ = lineEdit(QStringLiteral("tPassword"), gbServer_);
  // Replaces the limit of 63 set by lineEdit, so it has to come after that call.
  tPassword_->setMaxLength(200);
  tPassword_->setEchoMode(QLineEdit::Password);
  tSchema_ = lineEdit(QStringLiteral("tSchema"), gbServer_);
  tSchema_->setPlaceholderText(QStringLiteral("可不填"));
  chkRememberPwd_ = new QCheckBox(QStringLiteral("记住密码（存入本机 PostgreSQL 密码文件）"), gbServer_);
  chkRememberPwd_->setObjectName(QStringLiteral("chkRememberPwd"));
  form->addRow(QStringLiteral("服务器地址："), tHost_);
  form->addRow(QStringLiteral("端口："), tPort_);
  form->addRow(QStringLiteral("数据库："), tDatabase_);
  form->addRow(QStringLiteral("用户名："), tUser_);
  form->addRow(QStringLiteral("密码："), tPassword_);
  form->addRow(QStringLiteral("模式："), tSchema_);
  form->addRow(QString(), chkRememberPwd_);
  // This pair sits in gbServer_ and the place pair in the outer box. Radio buttons exclude each
  // other within one parent, so choosing 新建 or 连接已有 does not disturb the choice of place.
  QHBoxLayout* action = maintui::radioPair(gbServer_, &rbCreate_, QStringLiteral("新建"), QStringLiteral("rbCreate"),
                                           &rbJoin_, QStringLiteral("连接已有"), QStringLiteral("rbJoin"));
  rbCreate_->setChecked(true);
  btnTest_ = maintui::button(QStringLiteral("测试连接"), QStringLiteral("btnTest"), gbServer_);
  action->addWidget(btnTest_);
  form->addRow(action);
  placeLayout->addWidget(gbServer_);
  // Matches the local choice made above. Disabling the box disables everything inside it,
  // including the test button and the 新建/连接已有 pair.
  gbServer_->setEnabled(false);

  // Above the row of buttons.
  auto* outer = static_cast<QVBoxLayout*>(layout());
  // The base form has three items: the entries, the marks and the button row. With count() at 3
  // the box goes in at index 2, which pushes the buttons to index 3. This relies on the base using
  // a QVBoxLayout with the buttons last.
  outer->insertWidget(outer->count() - 1, place);

  connect(rbServer_, &QRadioButton::toggled, gbServer_, &QWidget::setEnabled);
  connect(btnTest_, &QPushButton::clicked, this, &TF_Ztgl_Add::btnTestClick);
}

// Takes the texts as typed, without trimming or checking them. Whether to create or to join is not
// part of the request; saveValue reads that from rbJoin_.
asa::ServerSetRequest TF_Ztgl_Add::serverRequest() const {
  asa::ServerSetRequest request;
  request.name = tname_->text();
  request.note = tnote_->text();
  request.isDefault = chkDefault_->isChecked();
  request.forbidden = chkForbid_->isChecked();
  request.location.host = tHost_->text();
  request.location.port = tPort_->value();
  request.location.database = tDatabase_->text();
  request.location.user = tUser_->text();
  request.location.schema = tSchema_->text();
  request.password = tPassword_->text();
  request.rememberPassword = chkRememberPwd_->isChecked();
  return request;
}

// Uses only the location and password of the request. The message is shown for success and failure
// alike, the dialog stays open, and saving does not depend on a test having been made.
void TF_Ztgl_Add::btnTestClick() {
  const asa::ServerSetRequest request = serverRequest();
  platform::info(asa::testServerConnection(request.location, request.password).message);
}

// Failure comes in two forms, an SqlError or an outcome that is not ok. Either one shows its
// message and returns before accept(), so the dialog stays open with its entries for another try.
void TF_Ztgl_Add::saveValue() {
  asa::Outcome outcome;
  try {
    if (rbServer_->isChecked()) {
      const asa::ServerSetRequest request = serverRequest();
      // The server entries are read only on this branch; for a local set they are ignored, even if
      // they were filled in before switching back.
      outcome = rbJoin_->isChecked() ? asa::joinServerSet(request, &addedSn_) : asa::createServerSet(request, &addedSn_);
    } else {
      outcome = asa::addSet(tname_->text(), tnote_->text(), chkDefault_->isChecked(), chkForbid_->isChecked(),
                            &addedSn_);
    }
  } catch (const SqlError& e) {
    // Nothing of the new set remains: the list, the data folder and the server are as before.
    platform::info(QStringLiteral("帐套建立失败：") + e.message());
    return;
  }
  if (!outcome.ok) {
    platform::info(outcome.message);
    return;
  }
  accept();
}
