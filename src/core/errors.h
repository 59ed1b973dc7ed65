#pragma once
#include <QString>
#include <stdexcept>

// A business rule refused an action (a number range is used up, a date cannot be read).
// The message is the text the operator sees.
class CoreError : public std::runtime_error {
 public:
  explicit CoreError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};
