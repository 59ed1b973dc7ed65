#pragma once
#include <QDialog>

class QLabel;
class QTimer;

// The start-up splash: a borderless 500 x 300 window on top of the others whose status
// text steps once a second ("正在装载系统......", "正在设置环境参数......",
// "系统即将启动......") and which closes itself on the third tick.  Its activation fills
// the program's identity texts and the standard bounds of child screens.
class TF_Loading : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Loading(QWidget* parent = nullptr);

  // The splash's whole work, run when it becomes active.
  void FormActivate();
  // One status step per tick; the third closes the splash.
  void Timer1Timer();

  QLabel* lMsg() const { return lMsg_; }
  QTimer* timer() const { return Timer1_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* Image1_ = nullptr;
  QLabel* lMsg_ = nullptr;
  QTimer* Timer1_ = nullptr;
  int splashStep_ = 1;
};
