#pragma once
#include <QDialog>

class QRadioButton;
class QPushButton;

// "选择打印单据样式": the operator picks the template of a kind ("cgjh", "spxs") that the next
// prints use.  A click on a radio button chooses at once (documents/printchooser.h); 确定, F5,
// 退出 and Esc all just close.  A template with prices the operator's rights withhold is shown
// disabled.
class TF_PrinSele : public QDialog {
  Q_OBJECT
 public:
  explicit TF_PrinSele(const QString& chooserKind, QWidget* parent = nullptr);

  QRadioButton* rPrin1 = nullptr;
  QRadioButton* rPrin2 = nullptr;
  QRadioButton* rPrin3 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

namespace documents::ui {

// Shows the chooser for a kind; the template name the next print of that kind loads.  Only
// that kind's name can change, nothing else the program hands between screens.
QString choosePrintTemplate(const QString& chooserKind, QWidget* parent = nullptr);

}  // namespace documents::ui
