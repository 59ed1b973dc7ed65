#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "数据库密码": asks the login password of the PostgreSQL server a set lives on, when the
// client's password file holds none for it.  The password is kept for the rest of the run,
// and in that password file when "记住密码" is ticked; never in the account-set list.
class TF_DbPwd : public QDialog {
  Q_OBJECT
 public:
  // `where` names the server and database ("host:port/database").
  TF_DbPwd(const QString& where, const QString& user, QWidget* parent = nullptr);

  QString password() const;
  bool remember() const;

  QLineEdit* tDbPwd() const { return tDbPwd_; }
  QCheckBox* chkRemember() const { return chkRemember_; }
  QPushButton* btnOK() const { return btnOK_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* tDbPwd_ = nullptr;
  QCheckBox* chkRemember_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};
