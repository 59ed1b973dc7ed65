#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The common form of "建立新帐套" and "修改帐套": name, note and the two marks, which
// exclude each other (a set is default, or disabled, or neither).
class ZtglEditBase : public QDialog {
  Q_OBJECT
 public:
  explicit ZtglEditBase(QWidget* parent = nullptr);

  // Stores the entries; the dialog closes when they were stored.
  virtual void saveValue() = 0;

  QLineEdit* tname() const { return tname_; }
  QLineEdit* tnote() const { return tnote_; }
  QRadioButton* chkDefault() const { return chkDefault_; }
  QRadioButton* chkForbid() const { return chkForbid_; }
  QPushButton* btnOK() const { return btnOK_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  QLineEdit* tname_ = nullptr;
  QLineEdit* tnote_ = nullptr;
  QRadioButton* chkDefault_ = nullptr;
  QRadioButton* chkForbid_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};
