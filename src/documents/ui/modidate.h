#pragma once
#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// TF_ModiDate ("修改开单日期"): proposes a new date, with the number that date gives
// (documents/modidate.h), and a remark for an unchecked document.  It writes nothing: the
// caller reads number(), date() and note() when saved() and rewrites its document itself.
class TF_ModiDate : public QDialog {
  Q_OBJECT
 public:
  TF_ModiDate(const QString& number, const QDate& date, const QString& note, QWidget* parent = nullptr);

  bool saved() const { return saved_; }
  QString number() const;
  QDate date() const;
  QString note() const;

  QLabel* gldjh = nullptr;
  QDateEdit* dateCg = nullptr;
  QLineEdit* tnote = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnExit = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void dateChanged(const QDate& date);

  QString startNumber_;
  QDate startDate_;
  bool saved_ = false;
  bool settingDate_ = false;
};
