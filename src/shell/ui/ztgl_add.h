#pragma once
#include "shell/ui/ztgl_edit.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace shell::accountsetadmin {
struct ServerSetRequest;
}

// "建立新帐套": a new set with a fresh database of its own on this computer, or a set on a
// PostgreSQL server, either built there ("新建") or one another machine built ("连接已有").
class TF_Ztgl_Add : public ZtglEditBase {
  Q_OBJECT
 public:
  explicit TF_Ztgl_Add(QWidget* parent = nullptr);
  void saveValue() override;
  // Tests the server entries and says how it went.
  void btnTestClick();
  // The code of the set added by the last save ("" before).
  const QString& addedSn() const { return addedSn_; }

  QRadioButton* rbLocal() const { return rbLocal_; }
  QRadioButton* rbServer() const { return rbServer_; }
  QGroupBox* gbServer() const { return gbServer_; }
  QLineEdit* tHost() const { return tHost_; }
  QSpinBox* tPort() const { return tPort_; }
  QLineEdit* tDatabase() const { return tDatabase_; }
  QLineEdit* tUser() const { return tUser_; }
  QLineEdit* tPassword() const { return tPassword_; }
  QLineEdit* tSchema() const { return tSchema_; }
  QCheckBox* chkRememberPwd() const { return chkRememberPwd_; }
  QRadioButton* rbCreate() const { return rbCreate_; }
  QRadioButton* rbJoin() const { return rbJoin_; }
  QPushButton* btnTest() const { return btnTest_; }

 private:
  shell::accountsetadmin::ServerSetRequest serverRequest() const;

  QString addedSn_;
  QRadioButton* rbLocal_ = nullptr;
  QRadioButton* rbServer_ = nullptr;
  QGroupBox* gbServer_ = nullptr;
  QLineEdit* tHost_ = nullptr;
  QSpinBox* tPort_ = nullptr;
  QLineEdit* tDatabase_ = nullptr;
  QLineEdit* tUser_ = nullptr;
  QLineEdit* tPassword_ = nullptr;
  QLineEdit* tSchema_ = nullptr;
  QCheckBox* chkRememberPwd_ = nullptr;
  QRadioButton* rbCreate_ = nullptr;
  QRadioButton* rbJoin_ = nullptr;
  QPushButton* btnTest_ = nullptr;
};
