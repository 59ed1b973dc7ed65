#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/modalhost.h"

// Scripted answers to the screens shown modally: each handler sees the next dialog shown
// (already built and loaded), drives it and returns its result.  A dialog nobody expected
// fails the test and is rejected.
class ModalScript {
 public:
  using Handler = std::function<int(QDialog*)>;
  ModalScript() {
    previous_ = platform::setModalHook([this](QDialog* d) { return handle(d); });
  }
  ~ModalScript() {
    platform::setModalHook(previous_);
    if (!queue_.empty()) ADD_FAILURE() << queue_.size() << " expected dialog(s) never shown";
  }
  ModalScript& then(Handler handler) {
    queue_.push_back(std::move(handler));
    return *this;
  }
  // The object names of the dialogs shown so far.
  const QStringList& shown() const { return shown_; }

 private:
  int handle(QDialog* d) {
    shown_ << d->objectName();
    if (queue_.empty()) {
      ADD_FAILURE() << "unexpected dialog: " << d->objectName().toStdString();
      return QDialog::Rejected;
    }
    Handler h = std::move(queue_.front());
    queue_.pop_front();
    return h(d);
  }
  std::deque<Handler> queue_;
  QStringList shown_;
  platform::ModalHook previous_;
};

// Opens a screen from the menu and runs `drive` while it is shown; the screen is then closed as
// Esc closes it (the close question is the test's to script).  `more` handles the dialogs it
// opens meanwhile, in order.
template <class Screen>
void showFromMenu(Screen& s, const std::function<void()>& drive, std::vector<ModalScript::Handler> more = {}) {
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d, &s);
    drive();
    return QDialog::Rejected;
  });
  for (auto& h : more) modal.then(std::move(h));
  s.openFromMenu();
}

// A child widget by its objectName; fails the test when it is missing.
template <class T>
T* child(QObject* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << "no child " << name;
  return w;
}

inline void click(QObject* parent, const char* name) {
  if (auto* b = child<QPushButton>(parent, name)) b->click();
}
