#pragma once
#include "core/ui/adminui.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;

// "便签记录": the account set's shared rich-text note.  The main window keeps the screen for
// the whole run; every showing reloads the note, closing stores it.
class TF_Bqjl : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Bqjl(QWidget* parent = nullptr);

  void FormActivate();
  void FormClose();
  void btnClockClick();
  void btnJcClick();
  void btnXtClick();
  void btnXhxClick();
  void btnSearchClick();

  QTextEdit* editor() const { return bqNote_; }

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  // Applies the format to the selection (or to what is typed next, without one).
  void mergeFormat(const class QTextCharFormat& format);
  class QTextCharFormat selectionFormat() const;

  QTextEdit* bqNote_ = nullptr;
  QPushButton* btnClock_ = nullptr;
  QFontComboBox* fontName_ = nullptr;
  QSpinBox* fontSize_ = nullptr;
  QComboBox* fontColor_ = nullptr;
  QPushButton* btnJc_ = nullptr;
  QPushButton* btnXt_ = nullptr;
  QPushButton* btnXhx_ = nullptr;
  QLineEdit* tword_ = nullptr;
  QPushButton* btnSearch_ = nullptr;
  bool activating_ = false;
  bool activated_ = false;
};
