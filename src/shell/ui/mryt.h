/*
 * Declares the tip dialog, which remembers the tip on show so that paging can continue from it.
 */
#pragma once
#include "shell/tips.h"
#include "core/ui/adminui.h"

class QCheckBox;
class QLabel;
class QPushButton;

// "每日一贴": one tip of the day, with paging through the tips.
class TF_Mryt : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Mryt(QWidget* parent = nullptr);

  void FormActivate();
  void btnNextClick();
  void btnPrevClick();
  void btnExitClick();

 public slots:
  void reject() override;

 private:
  void showTip(const tips::Tip& tip);

  QLabel* Image1_ = nullptr;
  QLabel* lMsg_ = nullptr;
  QCheckBox* chkDisp_ = nullptr;
  QPushButton* btnPrev_ = nullptr;
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnExit_ = nullptr;
  // Replaced by showTip whenever a tip is displayed; an id of 0 stops both paging buttons.
  tips::Tip current_;
};
