#pragma once
#include <QDoubleSpinBox>
#include <QString>

#include "core/formats.h"

// A numeric edit for money, prices and quantities: it holds a number with a set number of
// decimals, shows it through a float display format ("￥,0.00;-￥,0.00") and accepts at
// most a set number of characters of digits, sign and point while editing.
class NumberEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit NumberEdit(QWidget* parent = nullptr);

  void setDisplayFormat(const QString& format);
  const QString& displayFormat() const { return displayFormat_; }
  void setMaxLength(int length);
  int maxLength() const { return maxLength_; }
  // Applies a format computed by the format routines.
  void applyFormat(const NumberEditFormat& format);

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  // A number typed and a function key or shortcut pressed at once (F5 saves) reaches the
  // screen as the value: the text is taken before the key goes on to the screen.
  bool event(QEvent* event) override;

 private:
  QString displayFormat_;
  int maxLength_ = 0;
};

// The format routines for numeric edits on screens.
void setMoneyEditFormat(NumberEdit* edit);
void setQtyEditFormat(NumberEdit* edit);
