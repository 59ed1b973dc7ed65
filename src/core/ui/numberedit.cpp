#include "core/ui/numberedit.h"

#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/rounding.h"

namespace {
// The characters of the number itself: digits, sign and point.
QString bareNumber(const QString& text) {
  QString out;
  for (const QChar c : text)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-')) out.append(c);
  return out;
}
// The characters a person types for the number: the zeros that the display adds after the
// point do not count, so a value of the full length stays editable once it is shown
// ("123456.00" in a box of six characters).
int typedLength(const QString& bare) {
  QString typed = bare;
  if (typed.contains(QLatin1Char('.'))) {
    while (typed.endsWith(QLatin1Char('0'))) typed.chop(1);
    if (typed.endsWith(QLatin1Char('.'))) typed.chop(1);
  }
  return static_cast<int>(typed.size());
}
// Keys that act on the screen rather than on the text: function keys and accelerators (Alt).
bool isScreenKey(const QKeyEvent& key) {
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35) return true;
  return key.modifiers() & Qt::AltModifier;
}
}  // namespace

bool NumberEdit::event(QEvent* event) {
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      isScreenKey(*static_cast<QKeyEvent*>(event)) && !isReadOnly())
    interpretText();
  return QDoubleSpinBox::event(event);
}

NumberEdit::NumberEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setRange(-1e13, 1e13);
  setDecimals(2);
  setKeyboardTracking(false);
}

void NumberEdit::setDisplayFormat(const QString& format) {
  displayFormat_ = format;
  // Redraw the text with the new format.
  lineEdit()->setText(textFromValue(value()));
}

void NumberEdit::setMaxLength(int length) { maxLength_ = length; }

void NumberEdit::applyFormat(const NumberEditFormat& format) {
  if (format.decimals >= 0) setDecimals(format.decimals);
  if (format.maxLength > 0) setMaxLength(format.maxLength);
  if (!format.displayFormat.isEmpty()) setDisplayFormat(format.displayFormat);
}

void NumberEdit::showFigure(double stored) {
  setValue(roundTo(stored, decimals()));
  shown_ = shownFigure(stored, decimals());
  shown_.text = lineEdit()->text();
}

double NumberEdit::figure() const {
  // The text, not value(): a number typed is in the text before the edit interprets it.
  const QString now = lineEdit()->text();
  if (shown_.text.isEmpty()) return roundTo(valueFromText(now), decimals());
  return shown_.figure(now, valueFromText(now));
}

FigureEdit::FigureEdit(QWidget* parent) : QLineEdit(parent) {}

void FigureEdit::showFigure(double stored, int decimals) {
  shown_ = shownFigure(stored, decimals);
  setText(shown_.text);
  auto* v = new QDoubleValidator(-1e13, 1e13, shown_.decimals, this);
  v->setNotation(QDoubleValidator::StandardNotation);
  v->setLocale(QLocale::c());
  setValidator(v);
}

double FigureEdit::figure() const {
  bool ok = false;
  const double typed = text().trimmed().toDouble(&ok);
  return shown_.figure(text(), ok ? typed : 0.0);
}

QString NumberEdit::textFromValue(double value) const {
  if (displayFormat_.isEmpty()) return QDoubleSpinBox::textFromValue(value);
  return formatFloat(displayFormat_, value);
}

double NumberEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const double v = bareNumber(text).toDouble(&ok);
  return ok ? v : 0.0;
}

QValidator::State NumberEdit::validate(QString& input, int& pos) const {
  Q_UNUSED(pos);
  const QString bare = bareNumber(input);
  if (maxLength_ > 0 && typedLength(bare) > maxLength_) return QValidator::Invalid;
  if (bare.isEmpty() || bare == QStringLiteral("-") || bare == QStringLiteral(".") || bare == QStringLiteral("-."))
    return QValidator::Intermediate;
  if (bare.lastIndexOf(QLatin1Char('-')) > 0) return QValidator::Invalid;
  const int dot = static_cast<int>(bare.indexOf(QLatin1Char('.')));
  if (dot >= 0) {
    if (bare.indexOf(QLatin1Char('.'), dot + 1) >= 0) return QValidator::Invalid;
    if (bare.size() - dot - 1 > decimals()) return QValidator::Invalid;
  }
  bool ok = false;
  const double v = bare.toDouble(&ok);
  if (!ok) return QValidator::Intermediate;
  if (v < minimum() || v > maximum()) return QValidator::Invalid;
  return QValidator::Acceptable;
}

void setMoneyEditFormat(NumberEdit* edit) {
  NumberEditFormat f;
  setMoneyEditFormat(f);
  edit->applyFormat(f);
}

void setAmountEditFormat(NumberEdit* edit) {
  NumberEditFormat f;
  setAmountEditFormat(f);
  edit->applyFormat(f);
}

void setQtyEditFormat(NumberEdit* edit) {
  NumberEditFormat f;
  setQtyEditFormat(f);
  edit->applyFormat(f);
}
