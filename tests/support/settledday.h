#pragma once
// What the tests of the books' closing date share: the refusal they expect and the dates they
// try around a closing date of 2023-12-31.
#include <QString>
#include <exception>
#include <functional>

namespace testing_support {

// "该日期已结算（结算日期：2023-12-31），不能<verb>！", as written out by hand.
inline QString settledRefusal(const char* verb, const char* closed = "2023-12-31") {
  return QStringLiteral("该日期已结算（结算日期：") + QString::fromLatin1(closed) + QStringLiteral("），不能") +
         QString::fromUtf8(verb) + QStringLiteral("！");
}

// What a call raised ("" when it raised nothing).
inline QString raisedBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

// A day before the closing date, the closing date itself (with a time) and the day after it.
struct SettledDay {
  const char* name;
  const char* date;
  bool refused;
};
inline constexpr SettledDay kSettledDays[] = {
    {"before", "2023-06-15", true}, {"on", "2023-12-31 10:00", true}, {"after", "2024-01-01", false}};

}  // namespace testing_support
