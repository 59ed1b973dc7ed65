#pragma once
// The closing question of a processing screen with one line entered: "是" meets a refused save
// (`refusal` shown) and the screen stays open with its line; "否" then closes it (the line is
// dropped).
#include <QString>
#include <gtest/gtest.h>

#include "support/testsupport.h"

template <class Screen>
void expectRefusedSaveKeepsTheScreen(Screen& s, const QString& refusal) {
  {
    testing_support::ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
    msgs.expectInfo(refusal);
    EXPECT_FALSE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(s.lineGrid()->rowCount(), 1);
  testing_support::ScriptedMessages msgs;
  msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
  EXPECT_TRUE(s.requestClose());
}
