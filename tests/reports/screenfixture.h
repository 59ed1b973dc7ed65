#pragma once
// The report screens' test frame: the books, the clock fixed at 2023-05-20 09:00, both price
// rights, every dialog refused unless a test scripts it, and the screen shown as from the menu.
#include <memory>

#include "core/loginstate.h"
#include "platform/clock.h"
#include "platform/ui/modalhost.h"
#include "support/books.h"
#include "support/fixedclock.h"

namespace reportscreens {

class ReportScreenTest : public testing_support::FixedClockTest<testing_support::BooksTest> {
 protected:
  ReportScreenTest() : FixedClockTest(QDateTime(QDate(2023, 5, 20), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loginState().canSeeCostPrice = true;
    loginState().canSeeSalePrice = true;
    previous_ = platform::setModalHook([](QDialog*) { return int(QDialog::Rejected); });
  }
  void TearDown() override {
    platform::setModalHook(previous_);
    FixedClockTest::TearDown();
  }
  template <class Screen>
  static std::unique_ptr<Screen> showScreen() {
    auto s = std::make_unique<Screen>();
    s->show();
    return s;
  }
  platform::ModalHook previous_;
};

}  // namespace reportscreens
