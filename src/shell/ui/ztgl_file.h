#pragma once
#include <QDialog>

#include "shell/accountsetadmin.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
namespace maintui {
class ProgressTicker;
}

// The common form of one set's backup and restore: the set's name and note under
// "帐套信息", a read-only path filled by a choice button, a progress bar, OK and exit.
class ZtglFileBase : public QDialog {
  Q_OBJECT
 public:
  ZtglFileBase(const shell::accountsetadmin::SetRow& row, const QString& pathCaption, const QString& progressCaption,
               QWidget* parent);

  virtual void btnOKClick() = 0;
  virtual void btnPathClick() = 0;

  QLineEdit* tPath() const { return tPath_; }
  QProgressBar* progressBar() const { return progressBar_; }
  QPushButton* btnOK() const { return btnOK_; }
  QTimer* Timer1() const { return Timer1_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  shell::accountsetadmin::SetRow row_;
  QLineEdit* tPath_ = nullptr;
  QToolButton* btnPath_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnExit_ = nullptr;
  QTimer* Timer1_ = nullptr;
  maintui::ProgressTicker* ticker_ = nullptr;
};
