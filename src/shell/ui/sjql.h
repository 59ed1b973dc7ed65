#pragma once
#include <QDialog>

#include "shell/clearing.h"

class QPushButton;
class QRadioButton;

// "软件数据清理(系统初始化)": empties the set in use, keeping the master data or not.
// Nothing is cleared without a verified copy of the set first.
class TF_Sjql : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Sjql(QWidget* parent = nullptr);

  void FormActivate();
  void btnOK2Click();
  void btnExitClick();

  // The mode the radio buttons choose.
  shell::clearing::Mode mode() const;
  // How the last run ended (Declined before any run).
  shell::clearing::Outcome lastOutcome() const { return last_; }
  // True after everything was deleted: the operator must sign in again.
  bool reloginRequired() const { return reloginRequired_; }

  QRadioButton* rSele21() const { return rSele21_; }
  QRadioButton* rSele22() const { return rSele22_; }
  QPushButton* btnOK2() const { return btnOK2_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRadioButton* rSele21_ = nullptr;
  QRadioButton* rSele22_ = nullptr;
  QPushButton* btnOK2_ = nullptr;
  QPushButton* btnExit2_ = nullptr;
  shell::clearing::Outcome last_ = shell::clearing::Outcome::Declined;
  bool reloginRequired_ = false;
};
