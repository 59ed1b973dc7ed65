#pragma once
#include <QDialog>
#include <memory>

#include "shell/signin.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login: signs an operator into one of the account sets that are not disabled.
// Used for the first login (leaving it ends the program) and for the re-login from the
// main window (opened while dialogMode is "hb"; leaving it keeps the operator and the set
// that were signed in).
class TF_Login : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Login(QWidget* parent = nullptr);
  ~TF_Login() override;

  // Fills the lists; runs every time the screen is shown.
  void FormActivate();
  void comZtPropertiesChange();
  void setAdminValue();
  void comAdminPropertiesChange();
  // Asks the password of the selected set's PostgreSQL server when it refused the login.
  void askServerPassword();
  void btnOKClick();
  void btnCancelClick();

  // True when the last showing ended with a successful sign-in.
  bool signedIn() const { return signedIn_; }
  // True when closing the screen must end the program (a first login left unsigned).
  bool closeEndsProgram() const { return closeKeepsRunning_ != QStringLiteral("1"); }

  QComboBox* comZt() const { return comZt_; }
  QComboBox* comAdmin() const { return comAdmin_; }
  QLineEdit* tpwd2() const { return tpwd2_; }
  QLabel* lMsg() const { return lMsg_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnCancel() const { return btnCancel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Enter and F5 sign in, Esc leaves, whichever control has the focus.
  bool handleKey(int key);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  std::unique_ptr<shell::LoginSession> session_;
  QComboBox* comZt_ = nullptr;
  QComboBox* comAdmin_ = nullptr;
  QLineEdit* tpwd2_ = nullptr;
  QLabel* lMsg_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QLabel* Image1_ = nullptr;
  QString closeKeepsRunning_;
  QString fillingAccountSets_;
  bool signedIn_ = false;
};
