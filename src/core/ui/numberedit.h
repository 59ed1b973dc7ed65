#pragma once
#include <QDoubleSpinBox>
#include <QLineEdit>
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

  // A stored figure loaded into the edit: shown in the edit's decimals, and figure() gives it
  // back exactly while the operator leaves the text as shown (see ShownFigure).
  void showFigure(double stored);
  // The figure to save: the stored one while untouched, else the typed one rounded by the one
  // rule to the edit's decimals (without a figure loaded, the number its text shows).
  double figure() const;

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
  ShownFigure shown_;
};

// A line edit for a stored figure of a dialog (a header's payable, paid, freight): a number
// with at most `decimals` decimals, shown and given back as ShownFigure says.
class FigureEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit FigureEdit(QWidget* parent = nullptr);
  void showFigure(double stored, int decimals);
  double figure() const;

 private:
  ShownFigure shown_;
};

// The format routines for numeric edits on screens.
void setMoneyEditFormat(NumberEdit* edit);
void setQtyEditFormat(NumberEdit* edit);
// An amount box (freight, packing, invoice amount, payable, paid): the amount decimals.
void setAmountEditFormat(NumberEdit* edit);
