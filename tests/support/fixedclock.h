#pragma once
#include <QDateTime>

#include "platform/clock.h"

namespace testing_support {

// A fixture whose clock stands still at one moment from the end of its base's set-up to the
// start of its base's tear-down, so that the dates a test writes and the ones it expects do
// not depend on the day it runs.  A test may move the clock on (platform::clock::fix); the
// tear-down gives the real time back whatever the test did, also when it failed half-way.
template <class Base>
class FixedClockTest : public Base {
 protected:
  explicit FixedClockTest(const QDateTime& at) : at_(at) {}
  void SetUp() override {
    Base::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    platform::clock::fix(at_);
  }
  void TearDown() override {
    platform::clock::release();
    Base::TearDown();
  }
  // The moment the clock stands at when the test starts.
  const QDateTime at_;
};

}  // namespace testing_support
