/*
 * Shows one tip at a time and lets the operator page forwards and backwards. Opening, next and
 * previous all end in showTip, which keeps the tip as the current one, records it as shown for
 * today and displays its text. Paging starts from the current tip's id, where 0 means there is no
 * tip to page from. Both ways of leaving store the check box.
 */
#include "shell/ui/mryt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/clock.h"

namespace {

// A small light bulb beside the tip.
QPixmap bulb() {
  QPixmap p(48, 64);
  // A new pixmap holds undefined pixels, so it is cleared before painting.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(255, 214, 64));
  g.setPen(QPen(QColor(160, 120, 0), 2));
  g.drawEllipse(QRectF(6, 4, 36, 36));
  g.setBrush(QColor(150, 150, 150));
  g.drawRect(QRectF(16, 42, 16, 14));
  return p;
}

}  // namespace

TF_Mryt::TF_Mryt(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Mryt"));
  setWindowTitle(QStringLiteral("每日一贴"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  Image1_ = new QLabel(this);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setPixmap(bulb());
  body->addWidget(Image1_, 0, Qt::AlignTop);
  auto* box = new QGroupBox(QStringLiteral("操作提示"), this);
  auto* boxLayout = new QVBoxLayout(box);
  lMsg_ = new QLabel(box);
  lMsg_->setObjectName(QStringLiteral("lMsg"));
  lMsg_->setWordWrap(true);
  lMsg_->setFixedWidth(290);
  lMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lMsg_->setMinimumHeight(100);
  boxLayout->addWidget(lMsg_);
  body->addWidget(box, 1);
  layout->addLayout(body);
  auto* buttons = new QHBoxLayout;
  chkDisp_ = new QCheckBox(QStringLiteral("启动时显示"), this);
  chkDisp_->setObjectName(QStringLiteral("chkDisp"));
  buttons->addWidget(chkDisp_);
  buttons->addStretch();
  btnPrev_ = adminui::button(QStringLiteral("上一贴"), QStringLiteral("btnPrev"), this);
  btnNext_ = adminui::button(QStringLiteral("下一贴"), QStringLiteral("btnNext"), this);
  btnExit_ = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  for (QPushButton* b : {btnPrev_, btnNext_, btnExit_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(btnPrev_, &QPushButton::clicked, this, &TF_Mryt::btnPrevClick);
  connect(btnNext_, &QPushButton::clicked, this, &TF_Mryt::btnNextClick);
  connect(btnExit_, &QPushButton::clicked, this, &TF_Mryt::btnExitClick);
  adminui::applyFontSize(this);
  // This writes to the label and the check box, so it runs once they exist. The first tip is
  // therefore already recorded when the constructor returns.
  FormActivate();
}

void TF_Mryt::FormActivate() {
  current_ = {};
  lMsg_->clear();
  // The box is set before showTip, which passes its state on to markShown; the other order would
  // record a stale choice.
  chkDisp_->setChecked(tips::showAtStart());
  showTip(tips::openingTip(platform::clock::today()));
}

void TF_Mryt::showTip(const tips::Tip& tip) {
  current_ = tip;
  tips::markShown(tip, chkDisp_->isChecked(), platform::clock::today());
  lMsg_->setText(tip.text);
}

void TF_Mryt::btnNextClick() {
  // Without a current tip the click does nothing and the text stays as it is.
  if (current_.id == 0) return;
  showTip(tips::nextTip(current_.id));
}

void TF_Mryt::btnPrevClick() {
  if (current_.id == 0) return;
  showTip(tips::previousTip(current_.id));
}

void TF_Mryt::btnExitClick() {
  // Stored here as well, because a change made after the last tip was shown has not reached
  // markShown.
  tips::storeShowAtStart(chkDisp_->isChecked());
  accept();
}

// Esc leaves like "退出".
void TF_Mryt::reject() {
  // QDialog also comes here when the window is closed by its title bar, so the choice is kept then
  // too.
  tips::storeShowAtStart(chkDisp_->isChecked());
  AdminDialog::reject();
}
