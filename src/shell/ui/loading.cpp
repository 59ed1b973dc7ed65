/*
 * Shows a splash window while start-up values are set, then closes it by timer. Showing the window
 * runs FormActivate, which does the start-up work, paints the picture and starts a one-second
 * timer. From then on Timer1Timer moves splashStep_ from 1 to 3, changing the text on the way, and
 * the tick that finds 3 accepts the dialog. The steps only pace the display; no work is tied to
 * them.
 */
#include "shell/ui/loading.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "db/datamodule.h"
#include "platform/formbounds.h"

namespace {

// The splash picture: drawn here so that the program needs no picture file.
QPixmap splashPicture(const QString& brand) {
  // The painter fills the whole pixmap with the gradient first, so no uninitialised pixel remains.
  QPixmap pixmap(500, 300);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 500, 300);
  g.setColorAt(0.0, QColor(0x1f, 0x4e, 0x8c));
  g.setColorAt(1.0, QColor(0x4a, 0x90, 0xd9));
  p.fillRect(pixmap.rect(), g);
  p.setPen(QColor(255, 255, 255, 60));
  // Six rings share the centre (420, 60), with radii growing by 28 from 30 to 170; the outer ones
  // are cut off at the picture's edge.
  for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(420, 60), 30.0 + i * 28, 30.0 + i * 28);
  p.setPen(Qt::white);
  QFont title(QStringLiteral("微软雅黑"));
  title.setPixelSize(34);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(30, 70, 440, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Verinto管理系统"));
  QFont sub(QStringLiteral("微软雅黑"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.drawText(QRect(32, 122, 440, 30), Qt::AlignLeft | Qt::AlignVCenter, brand);
  return pixmap;
}

}  // namespace

TF_Loading::TF_Loading(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Loading"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(500, 300);
  Image1_ = new QLabel(this);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setGeometry(0, 0, 500, 300);
  Image1_->setScaledContents(true);
  // Created after Image1_, so it lies above the picture, and its transparent background lets the
  // picture show through.
  lMsg_ = new QLabel(this);
  lMsg_->setObjectName(QStringLiteral("lMsg"));
  lMsg_->setGeometry(30, 230, 440, 40);
  QFont font(QStringLiteral("微软雅黑"));
  font.setPixelSize(19);
  font.setBold(true);
  lMsg_->setFont(font);
  lMsg_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1_, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Half of the fixed 500 x 300 size, which puts the window's middle on the screen's middle.
    move(area.center() - QPoint(250, 150));
  }
}

void TF_Loading::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TF_Loading::FormActivate() {
  // Stored dates and times never depend on the machine's formats: every place that
  // writes or reads one uses the program's fixed formats, so nothing is set here.
  dm().setStartupInfo();
  // Without a primary screen a size of 1024 x 768 is assumed, so the child-screen bounds still get
  // usable numbers.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
  platform::initFormBounds(screen.width(), screen.height());
  const ProgramIdentity& id = programIdentity();
  Image1_->setPixmap(splashPicture(id.brandWord));
  setWindowTitle(id.brandWord + QStringLiteral("Verinto管理系统"));
  Timer1_->setInterval(1000);
  Timer1_->start();
  lMsg_->setText(QStringLiteral("正在装载系统......"));
  // Reset together with the timer, so a repeated showing runs through all the texts again.
  splashStep_ = 1;
}

void TF_Loading::Timer1Timer() {
  // Each branch handles one step per tick: the first tick turns 1 into 2, the second 2 into 3, and
  // the third stops the timer and accepts, about three seconds after showing. The timer is stopped
  // before accept() so that no further tick arrives.
  if (splashStep_ == 3) {
    Timer1_->stop();
    accept();
    return;
  }
  if (splashStep_ == 2) {
    lMsg_->setText(QStringLiteral("系统即将启动......"));
    splashStep_ = 3;
    return;
  }
  if (splashStep_ == 1) {
    lMsg_->setText(QStringLiteral("正在设置环境参数......"));
    splashStep_ = 2;
  }
}
