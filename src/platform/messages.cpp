/*
 * Funnels each message box and question into one request handed to the installed backend. The
 * public functions differ only in the box kind, the default button and how they read the answer.
 * They share a single backend pointer, so setMessageBackend must run before the first box.
 */
#include "platform/messages.h"

#include <stdexcept>

namespace platform {
namespace {
// Returns a reference to the pointer, so setMessageBackend can assign through the call.
MessageBackend*& current() {
  static MessageBackend* backend = nullptr;
  return backend;
}

Answer dispatch(BoxKind kind, const QString& title, const QString& text, bool defaultNo = false) {
  MessageBackend* backend = current();
  // The box text goes into the exception, so a failing test names the box nobody expected.
  if (!backend)
    throw std::logic_error("message box without a message backend: " + text.toStdString());
  return backend->show(MessageRequest{kind, title, text, defaultNo});
}
}  // namespace

MessageBackend* setMessageBackend(MessageBackend* backend) {
  MessageBackend* previous = current();
  current() = backend;
  return previous;
}

void info(const QString& text, const QString& title) { dispatch(BoxKind::Info, title, text); }
void plain(const QString& text, const QString& title) { dispatch(BoxKind::Plain, title, text); }
bool ask(const QString& text, const QString& title) {
  // Only Yes counts as consent; another answer the backend returns reads as no.
  return dispatch(BoxKind::YesNo, title, text) == Answer::Yes;
}
bool askDestructive(const QString& text, const QString& title) {
  return dispatch(BoxKind::YesNo, title, text, true) == Answer::Yes;
}
Answer askYesNoCancel(const QString& text, const QString& title) {
  return dispatch(BoxKind::YesNoCancel, title, text);
}

}  // namespace platform
