/*
 * Asks which way to clear the data, runs the clearing and turns its outcome into the dialog's
 * result. The radio buttons are read through mode(), runClearing gets that mode with the current
 * time, and the outcome is kept for lastOutcome(). A finished or declined run closes the dialog,
 * while a failed one leaves it open with the choice unchanged.
 */
#include "shell/ui/sjql.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "shell/ui/maintui.h"

TF_Sjql::TF_Sjql(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Sjql"));
  setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("操作方式选择"), this);
  group->setObjectName(QStringLiteral("RzGroupBox1"));
  auto* g = new QVBoxLayout(group);
  for (const QString& line : {QStringLiteral("提示："), QStringLiteral("1：系统初始化将删除所有营业数据；"),
                              QStringLiteral("2：数据删除后将不可恢复；"),
                              QStringLiteral("3：保留基本信息是指保留商品信息、用户、客户、供货商等基本信息，并将库存清零。")}) {
    auto* l = new QLabel(line, group);
    l->setWordWrap(true);
    g->addWidget(l);
  }
  rSele21_ = new QRadioButton(QStringLiteral("保留基本信息"), group);
  rSele21_->setObjectName(QStringLiteral("rSele21"));
  rSele22_ = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), group);
  rSele22_->setObjectName(QStringLiteral("rSele22"));
  rSele21_->setChecked(true);
  g->addWidget(rSele21_);
  g->addWidget(rSele22_);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK2_ = maintui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK2"), this);
  btnExit2_ = maintui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit2"), this);
  buttons->addWidget(btnOK2_);
  buttons->addWidget(btnExit2_);
  layout->addLayout(buttons);
  connect(btnOK2_, &QPushButton::clicked, this, &TF_Sjql::btnOK2Click);
  connect(btnExit2_, &QPushButton::clicked, this, &TF_Sjql::btnExitClick);
  FormActivate();
}

void TF_Sjql::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TF_Sjql::FormActivate() {
  maintui::applyFontSize(this);
  // Each show event goes back to keeping the basic data, so a choice to delete everything is not
  // carried over from an earlier showing. The two buttons share a parent and so exclude each
  // other: checking this one unchecks rSele22_.
  rSele21_->setChecked(true);
}

shell::clearing::Mode TF_Sjql::mode() const {
  return rSele22_->isChecked() ? shell::clearing::Mode::DeleteEverything : shell::clearing::Mode::KeepMasters;
}

void TF_Sjql::btnOK2Click() {
  const shell::clearing::Mode chosen = mode();
  const shell::clearing::RunResult result = shell::clearing::runClearing(chosen, platform::clock::now());
  last_ = result.outcome;
  switch (result.outcome) {
    case shell::clearing::Outcome::Cleared:
      // Set before accept(), so that the flag is already right when the dialog's end is signalled.
      // A run that keeps the basic data leaves it false.
      reloginRequired_ = chosen == shell::clearing::Mode::DeleteEverything;
      accept();
      return;
    case shell::clearing::Outcome::Declined:
      reject();
      return;
    case shell::clearing::Outcome::BackupFailed:
    case shell::clearing::Outcome::Failed:
      // The set is as it was; the operator reads why and may try again.
      return;
  }
}

void TF_Sjql::btnExitClick() { reject(); }

void TF_Sjql::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    btnOK2Click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
