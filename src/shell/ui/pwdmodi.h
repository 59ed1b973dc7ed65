#pragma once
#include "core/ui/adminui.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "修改密码": the signed-in operator changes his own password.  The main window keeps
// the screen for the whole run; every showing starts with empty boxes.
class TF_PwdModi : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_PwdModi(QWidget* parent = nullptr);

  void FormActivate();
  void btnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  QLabel* lAdmin_ = nullptr;
  QLineEdit* tOldPwd_ = nullptr;
  QLineEdit* tnewpwd_ = nullptr;
  QLineEdit* tnewpwd2_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnExit_ = nullptr;
};
