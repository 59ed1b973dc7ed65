#pragma once
#include <QDialog>
#include <QList>
#include <optional>

#include "documents/printchoice.h"

class QRadioButton;
class QPushButton;

// "选择打印单据样式": the operator picks the template of a kind that the next prints use.  A
// click on a radio button chooses at once; 确定, F5, 退出 and Esc all just close.
class TF_PrinSele : public QDialog {
  Q_OBJECT
 public:
  TF_PrinSele(docs::PrintChoiceKind kind, const QString& currentName, QWidget* parent = nullptr);

  // The template name chosen so far (the starting one until a button is clicked).
  const QString& chosenName() const { return chosen_; }

  QRadioButton* rPrin1 = nullptr;
  QRadioButton* rPrin2 = nullptr;
  QRadioButton* rPrin3 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString chosen_;
};

namespace docs::ui {

// Shows the chooser for a kind and keeps the choice in the login state's template name of
// that kind, and only there.  Returns the name the next print loads.
QString choosePrintTemplate(PrintChoiceKind kind, QWidget* parent = nullptr);

}  // namespace docs::ui
