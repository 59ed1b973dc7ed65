/*
 * Drops key presses that would type an unwanted character into a line edit, and offers the same
 * test for cleaning whole texts.
 */
#include "platform/ui/keyfilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

namespace {

class KeyCharFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString typed = static_cast<QKeyEvent*>(event)->text();
      // Keys without text, such as the arrows, pass; one swallowed character drops the whole
      // event.
      if (!typed.isEmpty() && withoutSwallowedKeyChars(typed) != typed) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool isSwallowedKeyChar(QChar c) {
  // Codes 33, 34, 37 to 39, 44, 61, 63, 64 and 91 to 94.
  static const QString swallowed = QStringLiteral("!\"%&',=?@[\\]^");
  return swallowed.contains(c);
}

// Keeps the order of the remaining characters: "a%b=c" gives "abc".
QString withoutSwallowedKeyChars(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!isSwallowedKeyChar(c)) out += c;
  return out;
}

void installKeyCharFilter(QLineEdit* edit) {
  static const QString name = QStringLiteral("keyCharFilter");
  // The named direct child marks an edit that already has the filter; a null edit is ignored.
  if (!edit || edit->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new KeyCharFilter(edit);
  filter->setObjectName(name);
  edit->installEventFilter(filter);
}

}  // namespace platform
